// The file dialog without a window: the kinds' filters, the remembered folder and kind, the completion of a save
// name and the question before it replaces a file, answered through the scripted prompt.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/filefn.h>

#include <filesystem>
#include <fstream>

#include "Lib3d/Base/Exception.h"
#include "Lib3d/Util/RegHelper.h"
#include "LibDlg/DlgFile.h"
#include "LibGlobal/Global.h"
#include "LibMfc/WxPrompt.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Prompt.h"
#include "LibPlatform/TextConv.h"
#include "LibUnitTest/TempXdg.h"

namespace {

using DLG::DlgFile;

CString Msg(const wchar_t* name) { return GLOBAL::Global::GetMsgOfLibrary(name); }

// The messages in a fresh settings folder, with a folder of files to choose from.
class DlgFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UTIL::RegHelper::s_bClearAll = false;
    m_global = std::make_unique<GLOBAL::Global>();
    m_global->Initialize({});
    m_dir = std::filesystem::temp_directory_path() / ("kestrel-dlgfile-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override {
    std::filesystem::remove_all(m_dir);
    m_global.reset();
  }
  CString In(const char* name) const { return CString(PLATFORM::Utf8ToWide((m_dir / name).string())); }
  CString Folder() const { return CString(PLATFORM::Utf8ToWide(m_dir.string())) + L"/"; }

  LIBUNITTEST::TempXdg m_folders{"libdlg"};
  std::unique_ptr<GLOBAL::Global> m_global;
  std::filesystem::path m_dir;
};

struct FileCase {
  const char* name;
  std::vector<int> kinds;
  bool open;
  const char* answer;  // in the test folder
  int filterIndex;
  const char* chosen;  // the result, in the test folder
  int rememberedKind;
  std::vector<int> nextKinds;  // the kinds' order at the next use
  const wchar_t* nextExtension;
};

TEST_F(DlgFileTest, ThePartsCasesAsATable) {
  const FileCase cases[] = {
      {"first open for IFC",
       {DlgFile::FILE_IFC},
       true,
       "model.ifc",
       1,
       "model.ifc",
       15,
       {DlgFile::FILE_IFC, DlgFile::FILE_ALL},
       L"ifc"},
      {"save for IFC typed without extension under All files",
       {DlgFile::FILE_IFC},
       false,
       "plan",
       0,
       "plan.ifc",
       15,
       {DlgFile::FILE_IFC, DlgFile::FILE_ALL},
       L"ifc"},
      {"JPG in capitals",
       {DlgFile::FILE_ALL, DlgFile::FILE_JPEG, DlgFile::FILE_PNG},
       true,
       "photo.JPG",
       0,
       "photo.JPG",
       1,
       {DlgFile::FILE_JPEG, DlgFile::FILE_ALL, DlgFile::FILE_PNG},
       L"jpeg"},
      {"no extension and two kinds",
       {DlgFile::FILE_ALL, DlgFile::FILE_PNG, DlgFile::FILE_BMP},
       true,
       "noext",
       0,
       "noext",
       0,
       {DlgFile::FILE_ALL, DlgFile::FILE_PNG, DlgFile::FILE_BMP},
       L"png"},
      {"an IFC dialog saving an STL name",
       {DlgFile::FILE_IFC},
       false,
       "part.stl",
       1,
       "part.stl",
       11,
       {DlgFile::FILE_STL, DlgFile::FILE_ALL, DlgFile::FILE_IFC},
       L"stl"},
      {"EMF alone typed without extension",
       {DlgFile::FILE_EMF},
       false,
       "drawing",
       1,
       "drawing.emf",
       8,
       {DlgFile::FILE_EMF, DlgFile::FILE_ALL},
       L"emf"},
  };
  int n = 0;
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CString key = CString(L"CASE") + CString(std::to_wstring(++n).c_str());
    DlgFile dialog(c.kinds, key.GetString());
    PLATFORM::ScriptedPrompt prompt;
    prompt.AnswerFileName(In(c.answer), c.filterIndex);
    CString path = L"proposed.ifc";
    ASSERT_TRUE(dialog.GetFileNameSub(c.open, path));
    EXPECT_EQ(path, In(c.chosen));
    ASSERT_EQ(prompt.GetFileQuestions().size(), 1u);
    const PLATFORM::FileNameQuestion& first = prompt.GetFileQuestions()[0];
    // First use: All files first, the name proposed as it is, no folder yet.
    EXPECT_EQ(first.filter.Find(Msg(L"GMSG_FILTER_ALL").GetString()), 0);
    EXPECT_EQ(first.proposedName, CString(L"proposed.ifc"));
    EXPECT_EQ(first.folder, CString());
    EXPECT_EQ(first.open, c.open);
    EXPECT_EQ(UTIL::RegHelper::GetInt(L"DlgFileFileFilter", key + L"DefFilter", -1), c.rememberedKind);
    // The next use: the remembered kind first, its extension the default, the folder of the file chosen.
    prompt.AnswerFileName(std::nullopt);
    EXPECT_FALSE(dialog.GetFileNameSub(c.open, path));
    EXPECT_EQ(dialog.GetKinds(), c.nextKinds);
    const PLATFORM::FileNameQuestion& next = prompt.GetFileQuestions()[1];
    EXPECT_EQ(next.defaultExtension, CString(c.nextExtension));
    EXPECT_EQ(next.folder, Folder());
    EXPECT_EQ(next.filter.Find(Msg(c.rememberedKind == 0    ? L"GMSG_FILTER_ALL"
                                   : c.rememberedKind == 1  ? L"GMSG_FILTER_JPEG"
                                   : c.rememberedKind == 8  ? L"GMSG_FILTER_EMF"
                                   : c.rememberedKind == 11 ? L"GMSG_FILTER_STL"
                                                            : L"GMSG_FILTER_IFC")
                                   .GetString()),
              0);
  }
}

TEST_F(DlgFileTest, CancelChangesNothing) {
  DlgFile dialog({DlgFile::FILE_IFC}, L"KEEP");
  PLATFORM::ScriptedPrompt prompt;
  prompt.AnswerFileName(std::nullopt);
  CString path = L"model.ifc";
  EXPECT_FALSE(dialog.GetFileNameSub(true, path));
  EXPECT_EQ(path, CString(L"model.ifc"));
  EXPECT_EQ(UTIL::RegHelper::GetInt(L"DlgFileFileFilter", L"KEEPDefFilter", -1), -1);
  EXPECT_EQ(UTIL::RegHelper::GetStr(L"DlgFileFileFilter", L"KEEPFolder", L"none"), CString(L"none"));
}

TEST_F(DlgFileTest, AKindOutsideTheTableFailsBeforeAnyDialog) {
  for (const int kind : {-1, 21}) {
    DlgFile dialog({DlgFile::FILE_IFC, kind}, L"BAD");
    PLATFORM::ScriptedPrompt prompt;
    CString path;
    try {
      dialog.GetFileNameSub(true, path);
      ADD_FAILURE() << "no assertion for " << kind;
    } catch (const EXCEPTION::ExceptionAssert& e) {
      EXPECT_NE(e.GetMessage().Find(L"FALSE"), -1);
    }
    EXPECT_TRUE(prompt.GetFileQuestions().empty());
  }
}

TEST_F(DlgFileTest, AProposedNameWithAFolderStartsThere) {
  DlgFile dialog({DlgFile::FILE_IFC}, L"FOLDER");
  PLATFORM::ScriptedPrompt prompt;
  prompt.AnswerFileName(std::nullopt);
  CString path = In("sub/model.ifc");
  dialog.GetFileNameSub(false, path);
  EXPECT_EQ(prompt.GetFileQuestions()[0].folder, Folder() + L"sub/");
  EXPECT_EQ(prompt.GetFileQuestions()[0].proposedName, CString(L"model.ifc"));
}

// A completed name never replaces a file unasked: Yes replaces; No asks for another name.
TEST_F(DlgFileTest, ACompletedNameOfAnExistingFileIsConfirmedFirst) {
  std::ofstream(m_dir / "plan.ifc") << "ISO-10303-21;";
  DlgFile dialog({DlgFile::FILE_IFC}, L"SAVE");
  {
    PLATFORM::ScriptedPrompt prompt;
    prompt.AnswerFileName(In("plan"), 1);
    prompt.Answer(IDYES);
    CString path;
    ASSERT_TRUE(dialog.GetFileNameSub(false, path));
    EXPECT_EQ(path, In("plan.ifc"));
    ASSERT_EQ(prompt.GetAsked().size(), 1u);
    EXPECT_NE(prompt.GetAsked()[0].text.Find(In("plan.ifc").GetString()), -1);
    EXPECT_EQ(prompt.GetAsked()[0].type & MB_TYPEMASK, MB_YESNO);
  }
  {
    PLATFORM::ScriptedPrompt prompt;
    prompt.AnswerFileName(In("plan"), 1);
    prompt.Answer(IDNO);
    prompt.AnswerFileName(In("other"), 1);
    CString path;
    ASSERT_TRUE(dialog.GetFileNameSub(false, path));
    EXPECT_EQ(path, In("other.ifc"));
    EXPECT_EQ(prompt.GetAsked().size(), 1u);
  }
  // A name typed with its extension is the toolkit's to confirm; an open takes the file as it is.
  {
    PLATFORM::ScriptedPrompt prompt;
    prompt.AnswerFileName(In("plan.ifc"), 1);
    CString path;
    ASSERT_TRUE(dialog.GetFileNameSub(false, path));
    EXPECT_TRUE(prompt.GetAsked().empty());
    prompt.AnswerFileName(In("plan"), 1);
    ASSERT_TRUE(dialog.GetFileNameSub(true, path));
    EXPECT_EQ(path, In("plan"));
  }
}

// A read-only file is refused with the reason and the question stays open for another name, typed with its
// extension or completed; 0444 is read-only for root too.
TEST_F(DlgFileTest, AReadOnlyFileIsRefusedAndTheQuestionStaysOpen) {
  std::ofstream(m_dir / "plan.ifc") << "ISO-10303-21;";
  std::filesystem::permissions(m_dir / "plan.ifc", std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::group_read |
                                                       std::filesystem::perms::others_read);
  DlgFile dialog({DlgFile::FILE_IFC}, L"SAVE");
  for (const char* typed : {"plan.ifc", "plan"}) {
    PLATFORM::ScriptedPrompt prompt;
    prompt.AnswerFileName(In(typed), 1);
    prompt.Answer(IDOK);
    prompt.AnswerFileName(In("other.ifc"), 1);
    CString path;
    ASSERT_TRUE(dialog.GetFileNameSub(false, path)) << typed;
    EXPECT_EQ(path, In("other.ifc")) << typed;
    ASSERT_EQ(prompt.GetAsked().size(), 1u) << typed;
    EXPECT_NE(prompt.GetAsked()[0].text.Find(L"read-only"), -1) << prompt.GetAsked()[0].text.GetString();
    EXPECT_NE(prompt.GetAsked()[0].text.Find(In("plan.ifc").GetString()), -1);
    EXPECT_EQ(prompt.Pending(), 0u) << typed;
  }
}

// A save that also writes other files (an OBJ file's material file) asks before it replaces any of them and keeps
// a read-only one from being chosen, whether the name was typed with its extension or completed.
TEST_F(DlgFileTest, TheOtherFilesASaveWritesAreConfirmedLikeTheFileItself) {
  std::ofstream(m_dir / "both.obj") << "obj";
  std::ofstream(m_dir / "both.mtl") << "mtl";
  std::ofstream(m_dir / "ro.mtl") << "mtl";
  std::filesystem::permissions(m_dir / "ro.mtl", std::filesystem::perms::owner_read);
  struct Case {
    const char* name;
    const char* typed;
    std::vector<int> answers;        // to the boxes, in order
    const char* chosen;              // the name given back (the question asked again answers "other.obj")
    std::vector<const char*> asked;  // the files the boxes name
  };
  const Case cases[] = {
      {"typed, material file replaced", "both.obj", {IDYES}, "both.obj", {"both.mtl"}},
      {"typed, material file kept", "both.obj", {IDNO}, "other.obj", {"both.mtl"}},
      {"completed, both replaced", "both", {IDYES, IDYES}, "both.obj", {"both.obj", "both.mtl"}},
      {"completed, the OBJ file kept", "both", {IDNO}, "other.obj", {"both.obj"}},
      {"no material file yet", "new.obj", {}, "new.obj", {}},
      {"read-only material file", "ro.obj", {IDOK}, "other.obj", {"ro.mtl"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DlgFile dialog({DlgFile::FILE_OBJ}, L"OBJ");
    dialog.SetCompanions(
        [](const CString& path) { return std::vector<CString>{path.Left(path.ReverseFind(L'.')) + L".mtl"}; });
    PLATFORM::ScriptedPrompt prompt;
    prompt.AnswerFileName(In(c.typed), 1);
    for (const int answer : c.answers) prompt.Answer(answer);
    prompt.AnswerFileName(In("other.obj"), 1);
    CString path;
    ASSERT_TRUE(dialog.GetFileNameSub(false, path));
    EXPECT_EQ(path, In(c.chosen));
    ASSERT_EQ(prompt.GetAsked().size(), c.asked.size());
    for (std::size_t k = 0; k < c.asked.size(); ++k)
      EXPECT_NE(prompt.GetAsked()[k].text.Find(In(c.asked[k]).GetString()), -1)
          << prompt.GetAsked()[k].text.GetString();
  }
}

TEST(DlgFileKinds, ExtensionsMapToKindsWithoutRegardToCase) {
  EXPECT_EQ(DlgFile::KindOfPath(L"/a/photo.JPG"), DlgFile::FILE_JPEG);
  EXPECT_EQ(DlgFile::KindOfPath(L"a.tif"), DlgFile::FILE_TIFF);
  EXPECT_EQ(DlgFile::KindOfPath(L"a.STP"), DlgFile::FILE_STEP);
  EXPECT_EQ(DlgFile::KindOfPath(L"a"), DlgFile::FILE_ALL);
  EXPECT_EQ(DlgFile::KindOfPath(L"a.xyz"), DlgFile::FILE_ALL);
}

TEST(DlgFileKinds, TheSelectedFiltersExtension) {
  const CString filter = L"IFC file (*.ifc)|*.ifc|All files (*.*)|*.*|STEP file (*.step;*.stp)|*.step; *.stp|";
  EXPECT_EQ(DlgFile::ExtensionOfFilter(filter, 0), CString(L"ifc"));
  EXPECT_EQ(DlgFile::ExtensionOfFilter(filter, 1), CString());
  EXPECT_EQ(DlgFile::ExtensionOfFilter(filter, 2), CString(L"step"));
  EXPECT_EQ(DlgFile::ExtensionOfFilter(filter, 3), CString());
}

// The one decision of every save dialog on a confirmed name: its own extension stands; else the selected filter's,
// or the default one when that filter gives none or the dialog had no filter selected (the toolkit's chooser names
// none after a typed location, kNoFilter), never the first filter's by mistake.
TEST(DlgFileKinds, TheExtensionOfASaveNameIsItsOwnOrTheSelectedFiltersOrTheDefault) {
  PLATFORM::FileNameQuestion stl;
  stl.open = false;
  stl.filter = L"All files (*.*)|*.*|STL file (*.stl)|*.stl|FBX file (*.fbx)|*.fbx|";
  stl.defaultExtension = L"stl";
  PLATFORM::FileNameQuestion noDefault = stl;
  noDefault.defaultExtension = CString();
  constexpr int kNone = PLATFORM::FileNameQuestion::kNoFilter;
  const struct {
    const char* what;
    const wchar_t* path;
    int filterIndex;
    const PLATFORM::FileNameQuestion* question;
    const wchar_t* extension;
  } cases[] = {
      {"own extension, a filter selected", L"/d/part.fbx", 1, &stl, L""},
      {"own extension, no filter selected", L"/d/part.fbx", kNone, &stl, L""},
      {"own extension, no default", L"/d/part.obj", kNone, &noDefault, L""},
      {"none, the STL filter", L"/d/part", 1, &stl, L"stl"},
      {"none, the FBX filter", L"/d/part", 2, &stl, L"fbx"},
      {"none, All files", L"/d/part", 0, &stl, L"stl"},
      {"none, no filter selected", L"/d/part", kNone, &stl, L"stl"},
      {"none, no filter selected and no default", L"/d/part", kNone, &noDefault, L""},
      {"none, an index past the filters", L"/d/part", 7, &stl, L"stl"},
      {"a typed backslash, no filter selected", L"/d/part\\", kNone, &stl, L"stl"},
      {"a dot in the folder only", L"/d.v2/part", kNone, &stl, L"stl"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DlgFile::ExtensionOfSaveName(c.path, c.filterIndex, *c.question), CString(c.extension));
  }
  EXPECT_EQ(DlgFile::ExtensionOfFilter(stl.filter, kNone), CString());
}

TEST(DlgFileKinds, TheToolkitsWildcardMatchesUpperCaseToo) {
  const CString wildcard = MFC::WxPrompt::WildcardOfFilter(
      L"IFC file (*.ifc)|*.ifc|All files (*.*)|*.*|STEP file (*.step;*.stp)|*.step; *.stp|");
  EXPECT_EQ(
      wildcard,
      CString(L"IFC file (*.ifc)|*.ifc;*.IFC|All files (*.*)|*.*|STEP file (*.step;*.stp)|*.step;*.STEP;*.stp;*.STP"));
  // {IFC, ALL}: the IFC filter alone takes a.IFC.
  const int bar = wildcard.Find(L'|');
  const CString ifcPatterns = wildcard.Mid(bar + 1, wildcard.Find(L'|', bar + 1) - bar - 1);
  bool matched = false;
  int start = 0;
  for (CString pattern = ifcPatterns.Tokenize(L";", start); start >= 0; pattern = ifcPatterns.Tokenize(L";", start))
    matched = matched || wxMatchWild(MFC::ToWx(pattern), "a.IFC");
  EXPECT_TRUE(matched);
}

}  // namespace
