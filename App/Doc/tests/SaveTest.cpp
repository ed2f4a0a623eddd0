// Saving a model through its framework document: the names Save As writes, Save of a model without a file, and
// failed writes that keep the file, the modified flag, the path name and the title.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "App/VelaDbDocument.h"
#include "App/VelaDlgFile.h"
#include "App/VelaMVDoc.h"
#include "App/VelaTestContext.h"
#include "AppTestSupport.h"
#include "Lib3d/Util/FileHelper.h"
#include "LibPlatform/Prompt.h"

namespace {

using namespace APPTEST;
namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A model opened from a copy of the fixture in a folder of the test's own, marked modified.
struct OpenModel {
  VelaTestContext context;
  TempFolder folder;
  VelaMVDoc* doc = nullptr;

  OpenModel() {
    fs::copy_file(Utf8(Fixture("tree_basic.ifc")), folder.Path() / "plan.ifc");
    VelaDbDocument* document = context.OpenDocument(folder.File("plan.ifc"));
    if (!document) throw std::runtime_error("the fixture did not open");
    doc = document->GetVelaDoc();
    doc->m_velaDocument = document;
    doc->SetModifiedFlag(TRUE);
  }
};

struct SaveAsCase {
  const char* chosen;
  const char* written;
};

class SaveAsNames : public testing::TestWithParam<SaveAsCase> {};

TEST_P(SaveAsNames, EndInIfcWhateverTheCase) {
  OpenModel model;
  const CString chosen = model.folder.File(GetParam().chosen);
  model.context.GetPrompt().AnswerFileName(chosen);
  ASSERT_TRUE(model.doc->SaveAs());
  const CString written = model.folder.File(GetParam().written);
  EXPECT_TRUE(fs::is_regular_file(Utf8(written)));
  EXPECT_EQ(model.doc->GetPathName(), written);
  EXPECT_FALSE(model.doc->IsModified());
  EXPECT_EQ(model.doc->GetTitleText(), UTIL::FileHelper::GetFileName(written));
  // The question proposed the model's own name in its folder and offered IFC files.
  ASSERT_EQ(model.context.GetPrompt().GetFileQuestions().size(), 1u);
  const PLATFORM::FileNameQuestion& question = model.context.GetPrompt().GetFileQuestions()[0];
  EXPECT_FALSE(question.open);
  EXPECT_EQ(question.proposedName, CString(L"plan.ifc"));
  EXPECT_EQ(question.folder + question.proposedName, model.folder.File("plan.ifc"));
  EXPECT_EQ(question.defaultExtension, CString(L"ifc"));
  EXPECT_NE(question.filter.Find(L"*.ifc"), -1);
}

INSTANTIATE_TEST_SUITE_P(Save, SaveAsNames,
                         testing::Values(SaveAsCase{"other.IFC", "other.IFC"}, SaveAsCase{"other", "other.ifc"},
                                         SaveAsCase{"other.ifcxml", "other.ifcxml.ifc"},
                                         SaveAsCase{"model.stp", "model.stp.ifc"}));

TEST(Save, OverTheFileKeepsTheModelAndClearsTheFlag) {
  OpenModel model;
  ASSERT_TRUE(model.doc->Save());
  EXPECT_TRUE(model.context.GetPrompt().GetFileQuestions().empty());
  EXPECT_FALSE(model.doc->IsModified());
  EXPECT_EQ(model.doc->GetPathName(), model.folder.File("plan.ifc"));
  EXPECT_NE(Bytes(model.folder.Path() / "plan.ifc").find("IFCPROJECT"), std::string::npos);
}

TEST(Save, OfAFileDeletedSinceOpeningAsksForAName) {
  OpenModel model;
  fs::remove(model.folder.Path() / "plan.ifc");
  model.context.GetPrompt().AnswerFileName(std::nullopt);
  EXPECT_FALSE(model.doc->Save());
  EXPECT_EQ(model.context.GetPrompt().GetFileQuestions().size(), 1u);
  EXPECT_TRUE(model.doc->IsModified());
  EXPECT_FALSE(fs::exists(model.folder.Path() / "plan.ifc"));
}

// A model made from a template has no file: Save asks for one, and nothing named "*untitled*" is ever written.
TEST(Save, AnUntitledModelIsNeverWrittenUnderThatName) {
  OpenModel model;
  const fs::path before = fs::current_path();
  fs::current_path(model.folder.Path());
  model.doc->SetPathName(VelaMVDoc::kUntitledPath);
  model.doc->SetTitleText(L"House");
  std::ofstream(model.folder.Path() / "*untitled*").put('x');  // even when such a file exists
  model.context.GetPrompt().AnswerFileName(std::nullopt);
  EXPECT_FALSE(model.doc->Save());
  ASSERT_EQ(model.context.GetPrompt().GetFileQuestions().size(), 1u);
  EXPECT_EQ(model.context.GetPrompt().GetFileQuestions()[0].proposedName, CString(L"House.ifc"));
  EXPECT_EQ(Bytes(model.folder.Path() / "*untitled*"), "x");
  fs::current_path(before);
}

// A write that fails leaves the old file byte for byte, the flag, the path name and the title's marker.
TEST(Save, AFailedWriteKeepsFileFlagPathAndTitle) {
  OpenModel model;
  const std::string bytes = Bytes(model.folder.Path() / "plan.ifc");
  const CString title = model.doc->GetTitleText();
  ASSERT_EQ(title.Right(2), CString(L" *"));

  model.context.GetPrompt().AnswerFileName(model.folder.File("missing/plan.ifc"));
  EXPECT_FALSE(model.doc->SaveAs());
  EXPECT_FALSE(fs::exists(model.folder.Path() / "missing"));

  // A document without its model is refused with the reason before anything is written: the file stays as it was.
  VelaDbDocument* document = model.doc->m_velaDocument;
  model.doc->m_velaDocument = nullptr;
  EXPECT_FALSE(model.doc->Save());
  model.doc->m_velaDocument = document;

  EXPECT_EQ(Bytes(model.folder.Path() / "plan.ifc"), bytes);
  EXPECT_TRUE(model.doc->IsModified());
  EXPECT_EQ(model.doc->GetPathName(), model.folder.File("plan.ifc"));
  EXPECT_EQ(model.doc->GetTitleText(), title);
  // No backup or temporary file stays beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(model.folder.Path()), fs::directory_iterator()), 1);
}

// The read of the file lost a line: Save says how many problems the read had before it writes the model as read,
// and keeps the file's backup when it does.
TEST(Save, OverAFileWhoseReadHadProblemsAsksFirst) {
  VelaTestContext context;
  TempFolder folder;
  const fs::path file = folder.Path() / "plan.ifc";
  fs::copy_file(Utf8(Fixture("read_problems.ifc")), file);
  const std::string original = Bytes(file);
  VelaDbDocument* document = context.OpenDocument(folder.File("plan.ifc"));
  ASSERT_NE(document, nullptr);
  VelaMVDoc* doc = document->GetVelaDoc();
  doc->m_velaDocument = document;
  ASSERT_GT(doc->GetFileReadProblems(), 0);
  context.GetPrompt().Answer(IDCANCEL);
  EXPECT_FALSE(doc->Save());
  EXPECT_EQ(Bytes(file), original);
  context.GetPrompt().Answer(IDYES);
  EXPECT_TRUE(doc->Save());
  ASSERT_EQ(context.GetPrompt().GetAsked().size(), 2u);
  for (const auto& asked : context.GetPrompt().GetAsked()) {
    EXPECT_NE(asked.text.Find(L"problem(s)"), -1) << asked.text.GetString();
    EXPECT_NE(asked.text.Find(folder.File("plan.ifc")), -1) << asked.text.GetString();
  }
  EXPECT_NE(Bytes(file), original);
  EXPECT_EQ(Bytes(folder.Path() / "plan.ifc.1~"), original) << "the file as it was is kept";
  // The file now holds the model as it is: the next save asks nothing.
  EXPECT_EQ(doc->GetFileReadProblems(), 0);
  EXPECT_TRUE(doc->Save());
  EXPECT_EQ(context.GetPrompt().GetAsked().size(), 2u);
}

TEST(Save, ACancelledQuestionWritesNothing) {
  OpenModel model;
  model.context.GetPrompt().AnswerFileName(std::nullopt);
  EXPECT_FALSE(model.doc->SaveAs());
  EXPECT_TRUE(model.doc->IsModified());
  EXPECT_EQ(std::distance(fs::directory_iterator(model.folder.Path()), fs::directory_iterator()), 1);
}

}  // namespace

namespace {

// The file dialog of model files remembers, per key, the folder and the kind of the file chosen last.
TEST(DlgFile, RemembersFolderAndKindPerKey) {
  VelaTestContext context;
  TempFolder folder;
  PLATFORM::ScriptedPrompt& prompt = context.GetPrompt();
  {
    VelaDlgFile dialog({VelaDlgFile::FILE_IFC}, L"TEST");
    CString path = L"plan";
    prompt.AnswerFileName(folder.File("plan"));
    ASSERT_TRUE(dialog.GetSaveFileNameW(path));
    EXPECT_EQ(path, folder.File("plan.ifc"));
    const PLATFORM::FileNameQuestion& first = prompt.GetFileQuestions().back();
    EXPECT_EQ(first.filter.Find(L"All files"), 0);  // nothing remembered yet: all files first
    EXPECT_NE(first.filter.Find(L"IFC file (*.ifc)|*.ifc|"), -1);
    EXPECT_EQ(first.defaultExtension, CString(L"ifc"));
    EXPECT_EQ(first.proposedName, CString(L"plan"));
    EXPECT_TRUE(first.folder.IsEmpty());
  }
  {
    VelaDlgFile dialog({VelaDlgFile::FILE_IFC}, L"TEST");
    CString path;
    prompt.AnswerFileName(std::nullopt);
    EXPECT_FALSE(dialog.GetOpenFileNameW(path));
    EXPECT_TRUE(path.IsEmpty());
    const PLATFORM::FileNameQuestion& second = prompt.GetFileQuestions().back();
    EXPECT_EQ(second.filter.Find(L"IFC file"), 0);
    EXPECT_EQ(second.folder, folder.Text() + L"/");
  }
  // Another key remembers nothing of it; a name with an extension gets none added.
  VelaDlgFile images({VelaDlgFile::FILE_ALL, VelaDlgFile::FILE_JPEG, VelaDlgFile::FILE_PNG}, L"IMAGES");
  CString image;
  prompt.AnswerFileName(folder.File("shot.JPG"));
  ASSERT_TRUE(images.GetSaveFileNameW(image));
  EXPECT_EQ(image, folder.File("shot.JPG"));
  EXPECT_TRUE(prompt.GetFileQuestions().back().folder.IsEmpty());
  EXPECT_EQ(VelaDlgFile::KindOfPath(image), VelaDlgFile::FILE_JPEG);
  EXPECT_EQ(VelaDlgFile::KindOfPath(L"a.tif"), VelaDlgFile::FILE_TIFF);
  EXPECT_EQ(VelaDlgFile::KindOfPath(L"a"), VelaDlgFile::FILE_ALL);
}

}  // namespace
