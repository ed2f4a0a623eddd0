// The system-variable container: defaults, stored values, lookups, removed documents and write-back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "GlobalFixture.h"
#include "Lib3d/Util/ColorUtils.h"
#include "LibGlobal/GlobalSysValContainer.h"
#include "LibGlobal/LibraryResources.h"
#include "LibGlobal/SysValBool.h"
#include "LibGlobal/SysValFont.h"
#include "LibGlobal/SysValInt.h"
#include "LibGlobal/SysValPoint.h"
#include "LibGlobal/SysValReal.h"
#include "LibGlobal/SysValStr.h"
#include "LibPlatform/Application.h"
#include "LibPlatform/DataFolder.h"
#include "LibPlatform/SettingsFile.h"
#include "LibPlatform/TextConv.h"
#include "LibUnitTest/SettingsOnDisk.h"

namespace {

using namespace GLOBAL;
using GLOBALTEST::App;
using GLOBALTEST::TempXdg;

// A private settings folder with the warnings of the settings store collected.
class ContainerTest : public ::testing::Test {
 protected:
  // The clear flag is static and outlives a test, so it is reset here and again in TearDown. The
  // warning handler is set before any container is made, so that warnings from loading are
  // collected too.
  void SetUp() override {
    UTIL::RegHelper::s_bClearAll = false;
    RegisterLibraryResources();
    GLOBALTEST::RegisterAppResources();
    m_previous = UTIL::RegHelper::SetWarningHandler([this](const CString& w) { m_warnings.push_back(w); });
  }
  void TearDown() override {
    // The handler captures this fixture and must not outlive it. The container may still be alive
    // at this point, so warnings from its closing write go to the previous handler and not into
    // m_warnings.
    UTIL::RegHelper::SetWarningHandler(m_previous);
    UTIL::RegHelper::s_bClearAll = false;
  }
  // Goes straight to the settings store, past the container. Called before Make, it sets up what
  // the container will load.
  static void Store(const wchar_t* name, const wchar_t* text) { UTIL::RegHelper::SetStr(kSysValSection, name, text); }
  static CString Stored(const wchar_t* name) { return UTIL::RegHelper::GetStr(kSysValSection, name, L"<none>"); }
  // A new container, held by the test's definitions object so that captions can read "Language".
  GlobalSysValContainer& Make() {
    // The new container is built, and loads its values, before the assignment destroys an old one.
    // A test that needs the old one's closing write to come first has to call Destroy beforehand.
    m_global.m_pSysValContainer = std::make_unique<GlobalSysValContainer>();
    return *m_global.m_pSysValContainer;
  }
  // Destroying the container is what triggers its closing write. References and pointers into it
  // are dead afterwards.
  void Destroy() { m_global.m_pSysValContainer.reset(); }

  // Declared before m_global and so destroyed after it: a container still alive at the end of a
  // test writes into the private folder, not into the user's settings.
  TempXdg m_xdg;
  GLOBAL::Global m_global;  // current while the test runs (captions need it)
  std::vector<CString> m_warnings;
  UTIL::RegHelper::WarningHandler m_previous;
};

// Gives null both for an unknown name and for a variable of another type, so a call also checks
// the type.
template <class T>
T* Get(GlobalSysValContainer& c, const wchar_t* name) {
  return dynamic_cast<T*>(c.Find(name));
}

TEST_F(ContainerTest, DefaultsWithoutStoredValues) {
  auto& c = Make();
  GLOBALTEST::AddAppDef(c, 301);
  // The library defines 95 variables and the application 33. Adding or removing one in either
  // definition means changing its number here.
  EXPECT_EQ(95u + 33u, c.GetSysVals().size());
  EXPECT_EQ(5, Get<SysValInt>(c, L"MakeBackUpFileCount")->GetValue());
  EXPECT_EQ(0, Get<SysValInt>(c, L"Language")->GetValue());
  EXPECT_EQ(1, Get<SysValInt>(c, L"WindowStyle")->GetValue());
  EXPECT_EQ(1, Get<SysValInt>(c, L"G_CSV_QUOTE")->GetValue());
  EXPECT_EQ(100.0, Get<SysValReal>(c, L"IFCMesherSettings_VectorizeInterval")->GetValue());
  // The definition gives this colour by name, so the expected number is taken from the colour
  // table instead of being written out.
  EXPECT_EQ(static_cast<int>(DRAWING::ColorUtils().GetColorRef(L"blue")),
            Get<SysValInt>(c, L"IFCFileColor_IfcWindow")->GetValue());
  EXPECT_EQ(CString(L"ruvane"), Get<SysValStr>(c, L"AddInExtension")->GetValue());
  const GE3D::Point2d p = Get<SysValPt2d>(c, L"DebugUnitTest_Point2d")->GetValue();
  EXPECT_EQ(2.0, p.y);
}

TEST_F(ContainerTest, DefaultPathsPointIntoTheStateAndDataFolders) {
  auto& c = Make();
  GLOBALTEST::AddAppDef(c, 301);
  // Compared with the folder functions and not with fixed paths, because the folders depend on
  // where the test runs.
  EXPECT_EQ(PLATFORM::GetApplicationStateFolder() + L"/kestrelOpenIFC.log",
            Get<SysValStr>(c, L"DebugIfcDurationTimeLogFileName")->GetValue());
  EXPECT_EQ(PLATFORM::GetApplicationStateFolder() + L"/kestrel3d.log",
            Get<SysValStr>(c, L"Debug3DViewDurationTimeLogFileName")->GetValue());
  const CString templ = Get<SysValStr>(c, L"TemplateFileNameForIFC")->GetValue();
  EXPECT_EQ(PLATFORM::GetDataFolder() + L"/Template/Template_Metric_ENG.ifc", templ);
  // The shipped template: an IFC4 model with a project, its units and an owner history.
  std::ifstream in(PLATFORM::ToNativePath(templ), std::ios::binary);
  // The file is read whole and searched for exact pieces, spaces included, so reformatting the
  // template could fail the test without changing its meaning.
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  for (const char* needle : {"FILE_SCHEMA(('IFC4'))", "IFCPROJECT(", "IFCOWNERHISTORY(", "IFCUNITASSIGNMENT(",
                             "IFCSIUNIT(*,.LENGTHUNIT.,.MILLI.,.METRE.)"})
    EXPECT_NE(std::string::npos, text.find(needle)) << needle;
  // The expected text really holds two backslashes in a row, and this default is not moved into
  // the state or data folder.
  EXPECT_EQ(CString(L"C:\\\\temp"), Get<SysValStr>(c, L"DebugUnitTest_FilePath")->GetValue());
}

TEST_F(ContainerTest, StoredValuesAreLoaded) {
  // The values are stored before Make because the container loads its own variables while it is
  // being built. Integers are stored with eleven decimals, like reals.
  Store(L"MakeBackUpFileCount", L"7.00000000000");
  Store(L"Language", L"1.00000000000");
  Store(L"Ucs", L"1,0,0,10,0,1,0,20,0,0,1,30,0,0,0,1");
  auto& c = Make();
  EXPECT_EQ(7, Get<SysValInt>(c, L"MakeBackUpFileCount")->GetValue());
  EXPECT_EQ(1, Get<SysValInt>(c, L"Language")->GetValue());
  // The sixteen stored numbers fill the matrix row by row: the eighth, 20, has index 7 = 1 * 4 + 3
  // and so lands in entry[1][3].
  EXPECT_EQ(20.0, Get<SysValMatrix3d>(c, L"Ucs")->GetValue().entry[1][3]);
  EXPECT_TRUE(m_warnings.empty());
}

// One stored text that loading has to refuse, with the default that must remain.
struct RefusedCase {
  const wchar_t* name;
  const wchar_t* stored;
  int expected;
};
class ContainerRefusedValue : public ContainerTest, public ::testing::WithParamInterface<RefusedCase> {};
TEST_P(ContainerRefusedValue, KeepsTheDefaultWithAWarning) {
  Store(GetParam().name, GetParam().stored);
  auto& c = Make();  // does not throw: a bad stored value never stops start-up
  EXPECT_EQ(GetParam().expected, Get<SysValInt>(c, GetParam().name)->GetValue());
  // Stops the test if there is no warning, since back() must not be called on an empty list.
  ASSERT_FALSE(m_warnings.empty());
  EXPECT_NE(-1, m_warnings.back().Find(GetParam().name));
}
// Two numbers that are refused and a text that is no number. The defaults 5, 0 and 3 differ from
// what was stored, so a value that slipped through would show.
INSTANTIATE_TEST_SUITE_P(Cases, ContainerRefusedValue,
                         ::testing::Values(RefusedCase{L"MakeBackUpFileCount", L"50.00000000000", 5},
                                           RefusedCase{L"Language", L"7.00000000000", 0},
                                           RefusedCase{L"SnapMarkerWidth", L"abc", 3}));

TEST_F(ContainerTest, FindIsExact) {
  auto& c = Make();
  EXPECT_EQ(nullptr, c.Find(L"language"));
  EXPECT_NE(nullptr, c.Find(L"Language"));
  // The variable's name is spelt this way in the definition, and the lookup neither ignores case
  // nor corrects spelling. Changing the name would also cut it off from values already stored
  // under it.
  EXPECT_NE(nullptr, c.Find(L"Font_ComamndPane"));
  EXPECT_EQ(nullptr, c.Find(L"Font_CommandPane"));
}

TEST_F(ContainerTest, AddingTheApplicationLoadsOnlyItsVariables) {
  auto& c = Make();
  Get<SysValInt>(c, L"MakeBackUpFileCount")->SetValue(9);  // not stored yet: a second read would undo it
  // Stored after Make, so the value can only have been read when the application's definition was
  // added.
  Store(L"DispErrorDlg", L"1.00000000000");
  GLOBALTEST::AddAppDef(c, 301);
  EXPECT_EQ(9, Get<SysValInt>(c, L"MakeBackUpFileCount")->GetValue());
  EXPECT_TRUE(Get<SysValBool>(c, L"DispErrorDlg")->GetValue());
}

// At the end (the container goes; the application's variables are written as its add-in ends) only what this
// process changed is written, into the settings file as it is then: a value another process stored meanwhile,
// which this one only loaded, stays.
TEST_F(ContainerTest, TheEndWritesWhatThisProcessChangedAndKeepsAnotherProcesssValues) {
  // One way of ending, with the variable that the other process changes in the meantime.
  struct Case {
    const char* name;
    const wchar_t* theirs;  // the variable another process stores while this one runs
    std::function<void(GlobalSysValContainer&)> end;
  };
  // The first case uses a library variable and the second one of the application, so that each
  // ending has to deal with a foreign change among the variables it writes.
  const std::vector<Case> cases{
      {"the container goes", L"MakeBackUpFileCount", [this](GlobalSysValContainer&) { Destroy(); }},
      {"the application's variables are written", L"ViewIfcSpaceTextHeight",
       [](GlobalSysValContainer& c) { c.WriteReg(App()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This process loads 5 for the variable and does not change it afterwards. Writing it back at
    // the end would overwrite the 3 stored below.
    UTIL::RegHelper(kSysValSection).Write(c.theirs, L"5.00000000000");
    auto& container = Make();
    GLOBALTEST::AddAppDef(container, 301);
    Get<SysValPt3d>(container, L"DebugUnitTest_Point3d")->SetValue(GE3D::Point3d(4, 5, 6));
    // Written through a separate SettingsFile object on the same path, as another process would do
    // it, while the container keeps the 5 it loaded.
    PLATFORM::SettingsFile(UTIL::GetSettingsFilePath()).Set(kSysValSection, c.theirs, L"3.00000000000");
    c.end(container);
    EXPECT_EQ(CString(L"3.00000000000"), Stored(c.theirs)) << "the other process's value stays";
    EXPECT_EQ(CString(L"<none>"), Stored(L"AddInExtension")) << "unchanged: not written";
    // The point is checked only where the container was destroyed; the other case writes just the
    // application's variables and leaves the container alive.
    if (m_global.m_pSysValContainer == nullptr) {
      EXPECT_EQ(CString(L"4.00000000000,5.00000000000,6.00000000000"), Stored(L"DebugUnitTest_Point3d"))
          << "this process's change is written";
    }
    // In the second case the container is still alive and must finish its closing write before the
    // next round stores and loads its values. In the first case it is already gone and this does
    // nothing.
    Destroy();
  }
}

using LIBUNITTEST::SettingsOnDisk;

// What changed since the values were loaded is stored at once, and only that; a store with nothing changed writes
// nothing, also after a value was set to what it was, or a font was read (its short text becomes the full one).
TEST_F(ContainerTest, StoreChangedValuesWritesWhatChangedAndNothingElse) {
  // A stored value that differs from the default gives the file something that the later stores
  // must keep.
  Store(L"Language", L"1.00000000000");
  auto& c = Make();
  GLOBALTEST::AddAppDef(c, 301);
  // Taken after loading and before the first store, so any write by a store without changes would
  // show as a difference.
  const LIBUNITTEST::SettingsFileState loaded = SettingsOnDisk();
  c.StoreChangedValues();
  EXPECT_EQ(SettingsOnDisk(), loaded);

  Get<SysValInt>(c, L"MakeBackUpFileCount")->SetValue(7);
  Get<SysValPt3d>(c, L"DebugUnitTest_Point3d")->SetValue(GE3D::Point3d(4, 5, 6));
  c.StoreChangedValues();
  const std::string text = SettingsOnDisk().text;
  // The line breaks on both sides make this match a whole line, so neither a longer name nor a
  // longer number can pass for it.
  EXPECT_NE(text.find("\nMakeBackUpFileCount=7.00000000000\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nDebugUnitTest_Point3d=4.00000000000,5.00000000000,6.00000000000\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("\nLanguage=1.00000000000\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("AddInExtension"), std::string::npos) << text;  // unchanged: not written

  const LIBUNITTEST::SettingsFileState stored = SettingsOnDisk();
  // 7 is no longer a change, as the store above has written it: values are compared with what was
  // last stored, not with the default. Language goes away from 1 and back, so only its final value
  // may count.
  Get<SysValInt>(c, L"MakeBackUpFileCount")->SetValue(7);
  Get<SysValInt>(c, L"Language")->SetValue(0);
  Get<SysValInt>(c, L"Language")->SetValue(1);
  LOGFONTW font;
  int colour = 0;
  // GetFont passes a short text through SetFont, which rewrites it as fifteen fields. The
  // variable's text now differs from the loaded one although nobody set it, and the store must not
  // take that for a change.
  Get<SysValFont>(c, L"Font_ComamndPane")->GetFont(font, colour);
  c.StoreChangedValues();
  EXPECT_EQ(SettingsOnDisk(), stored);
  EXPECT_TRUE(m_warnings.empty());
}

// A settings file that cannot be written is said through the warning handler, and the value stays.
TEST_F(ContainerTest, AStoreThatCannotBeWrittenIsSaid) {
  auto& c = Make();
  const std::filesystem::path file(PLATFORM::ToNativePath(UTIL::GetSettingsFilePath()));
  std::filesystem::create_directories(file.parent_path());
  // A named pipe in place of the settings file makes the store fail. Removing write permission
  // would not do, since it does not stop a test run as root.
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  // Drops warnings given while loading, so that what is found below comes from the store.
  m_warnings.clear();
  Get<SysValInt>(c, L"MakeBackUpFileCount")->SetValue(6);
  c.StoreChangedValues();
  bool said = false;
  // One warning naming the settings path is enough; others may come with it.
  for (const CString& w : m_warnings) said |= w.Find(UTIL::GetSettingsFilePath()) != -1;
  EXPECT_TRUE(said) << m_warnings.size();
  // The store must not have replaced the pipe with a regular file.
  EXPECT_TRUE(std::filesystem::is_fifo(file));
  EXPECT_EQ(6, Get<SysValInt>(c, L"MakeBackUpFileCount")->GetValue());
  // Removed before the fixture ends, because the container still holds the unsaved 6 and its
  // closing write would meet the pipe again.
  std::filesystem::remove(file);
}

TEST_F(ContainerTest, RemovedDocumentKeepsItsVariablesAndTheirDefinitions) {
  {
    auto& c = Make();
    GLOBALTEST::AddAppDef(c, 301);
    // Takes the document out of the lookup by key, while its variables stay in the container and
    // can still be found by name.
    c.RemoveXmlDef(App());
    EXPECT_EQ(nullptr, c.FindXmlDef(App()));
    auto* style = Get<SysValFlg>(c, L"WindowStyle");
    ASSERT_NE(nullptr, style);
    // Reads its items from the definition element: alive until the container goes (the sanitizer checks).
    EXPECT_EQ(CString(L"Normal"), style->GetItemCaption());
    // The default is 1, so 2 counts as a change and has to be written at the end.
    style->SetValue(2);
    // The container goes inside the block, so that c and style, which now dangle, cannot be used
    // after it.
    Destroy();
  }
  // Variables of a removed document still take part in the closing write.
  EXPECT_EQ(CString(L"2.00000000000"), Stored(L"WindowStyle"));
}

TEST_F(ContainerTest, NothingIsWrittenWhileSettingsAreCleared) {
  {
    auto& c = Make();
    // Differs from the default of 5, so without the flag the closing write would store it.
    Get<SysValInt>(c, L"MakeBackUpFileCount")->SetValue(4);
    // Set after the change and just before the end, so it is the closing write that the flag has
    // to stop.
    UTIL::RegHelper::s_bClearAll = true;
    Destroy();
  }
  UTIL::RegHelper::s_bClearAll = false;
  EXPECT_EQ(CString(L"<none>"), Stored(L"MakeBackUpFileCount"));
}

TEST_F(ContainerTest, DuplicateNameFailsAndKeepsTheFirst) {
  auto& c = Make();
  const int addIn = 0;
  // The new variable comes before the duplicate on purpose: it is already in when the second one
  // fails.
  const char* doc =
      R"(<Root><SysVal Name="AddIn_A" Type="Int" Value="1"/><SysVal Name="Language" Type="Int" Value="3"/></Root>)";
  try {
    c.AddXmlDef(&addIn, XMLIF::ReadFromXmlStr(doc));
    FAIL();
  } catch (const EXCEPTION::ExceptionAssert& e) {
    // Looks for the failed expression in the text, to be sure that the duplicate check threw and
    // not something else.
    EXPECT_NE(-1, e.m_msg.Find(L"!Find(ptr->GetName())"));
  }
  EXPECT_EQ(0, Get<SysValInt>(c, L"Language")->GetValue());
  // Adding is not undone on failure; what came before the duplicate stays in the container.
  EXPECT_NE(nullptr, c.Find(L"AddIn_A"));
}

TEST_F(ContainerTest, RootThatIsASysValDefinesIt) {
  auto& c = Make();
  const int addIn = 0;
  // The document is a single SysVal without a surrounding element, so the search for definitions
  // has to include the root itself.
  c.AddXmlDef(&addIn, XMLIF::ReadFromXmlStr(R"(<SysVal Name="Lonely" Type="Real" Value="2.5"/>)"));
  EXPECT_EQ(2.5, Get<SysValReal>(c, L"Lonely")->GetValue());
}

TEST_F(ContainerTest, WriteRegOfTheApplication) {
  auto& c = Make();
  GLOBALTEST::AddAppDef(c, 301);
  // Changed first, because WriteReg skips variables that still have their loaded value.
  Get<SysValReal>(c, L"ViewIfcSpaceTextHeight")->SetValue(250.0);
  c.WriteReg(App());
  EXPECT_EQ(CString(L"250.00000000000"), Stored(L"ViewIfcSpaceTextHeight"));
  EXPECT_EQ(CString(L"<none>"), Stored(L"MakeBackUpFileCount"));  // a library variable: not the application's
  const int other = 0;
  // Writing for a key without a definition is an error, not a silent no-op.
  EXPECT_THROW(c.WriteReg(&other), EXCEPTION::ExceptionAssert);
}

}  // namespace
