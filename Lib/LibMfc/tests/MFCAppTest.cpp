// The application base without a display: command-line arguments, the documents in template order, the
// version texts and where the settings go, the recent files.
#include <gtest/gtest.h>
#include <wx/filehistory.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "Lib3d/Util/RegHelper.h"
#include "Lib3d/Util/TreeNode.h"
#include "LibMfc/MFCApp.h"
#include "LibMfc/MFCDoc.h"
#include "LibMfc/MFCDocManager.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibMfc/VersionBlock.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Application.h"
#include "LibPlatform/SettingsFile.h"
#include "MfcTestSupport.h"

namespace {

using namespace MFCTEST;

struct ArgsCase {
  const char* name;
  std::vector<const wchar_t*> argv;
  std::vector<CString> args;
};

class CommandLineArgs : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(CommandLineArgs, AreTheTrimmedWordsAfterTheProgram) {
  const ArgsCase& c = GetParam();
  EXPECT_EQ(MFC::MFCApp::CommandLineArgs(static_cast<int>(c.argv.size()), c.argv.data()), c.args) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineArgs,
    ::testing::Values(ArgsCase{"none", {L"kestrel"}, {}}, ArgsCase{"no argv at all", {}, {}},
                      ArgsCase{"blanks around and empty words", {L"kestrel", L"a", L"  ", L"", L" b "}, {L"a", L"b"}},
                      ArgsCase{"a path with blanks stays whole",
                               {L"kestrel", L" /home/me/My Models/hall A.ifc\t"},
                               {L"/home/me/My Models/hall A.ifc"}},
                      ArgsCase{"the program name is never an argument", {L"  ", L"x.ifc"}, {L"x.ifc"}}));

class TestApp : public MFC::MFCApp {
 public:
  MFC::VersionBlock GetVersionBlock() const override { return m_block; }
  MFC::VersionBlock m_block = MFC::GetBuildVersionBlock();
};

// An application object of the test's own. Making one makes it wxWidgets' application object: the one the
// process started with is put back when the test's goes.
class AppUnderTest {
 public:
  AppUnderTest() : m_previous(wxApp::GetInstance()), m_app(std::make_unique<TestApp>()) {}
  ~AppUnderTest() {
    m_app.reset();
    wxApp::SetInstance(m_previous);
  }
  AppUnderTest(const AppUnderTest&) = delete;
  AppUnderTest& operator=(const AppUnderTest&) = delete;
  TestApp* operator->() { return m_app.get(); }
  TestApp& operator*() { return *m_app; }

 private:
  wxAppConsole* m_previous;
  std::unique_ptr<TestApp> m_app;
};

class AppWithoutDisplay : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(MFCTESTING::StartWx()); }
  void TearDown() override { UTIL::SetRegistryKey(CString(), CString()); }
  TestFolder m_folder;
};

TEST_F(AppWithoutDisplay, RootTreeNodeIsTheApplicationsRoot) {
  AppUnderTest app;
  UTIL::TreeNode* root = app->GetRootTreeNode();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->m_name, CString(L"APP"));
  EXPECT_EQ(root->GetParent(), nullptr);
  EXPECT_TRUE(root->m_menus.empty());
  EXPECT_EQ(root->m_iconIndex, -1);
}

TEST_F(AppWithoutDisplay, VersionTextsNameTheSettingsButNoPath) {
  AppUnderTest app;
  EXPECT_TRUE(app->GetProductName().IsEmpty());
  const CString before = UTIL::GetSettingsFilePath();
  app->InitVersionInfo();
  const MFC::VersionBlock build = MFC::GetBuildVersionBlock();
  EXPECT_EQ(app->GetProductName(), build.productName);
  EXPECT_EQ(app->GetProductVersion(), build.productVersion);
  EXPECT_EQ(app->GetCompanyName(), build.companyName);
  EXPECT_EQ(app->GetProductNameAndVersion(), build.productName + L" " + build.productVersion);
  EXPECT_TRUE(UTIL::IsRegistryMode());
  const CString after = UTIL::GetSettingsFilePath();
  EXPECT_EQ(after.Find(build.companyName.GetString()), -1) << after.GetString();
  EXPECT_EQ(after.Find(app->GetProductNameAndVersion().GetString()), -1) << after.GetString();
  EXPECT_EQ(after, PLATFORM::GetApplicationConfigFolder() + L"/Kestrel.ini");
  (void)before;
}

TEST_F(AppWithoutDisplay, MissingTextsKeepTheirFieldsAndNoCompanyMeansNoRegistryKey) {
  AppUnderTest app;
  app->m_block = MFC::VersionBlock{L"Kestrel", L"1.2.3", CString()};
  app->InitVersionInfo();
  EXPECT_EQ(app->GetProductNameAndVersion(), CString(L"Kestrel 1.2.3"));
  EXPECT_TRUE(app->GetCompanyName().IsEmpty());
  EXPECT_FALSE(UTIL::IsRegistryMode());
  app->m_block = MFC::VersionBlock{CString(), L"2.0", L"Someone"};
  app->InitVersionInfo();
  EXPECT_EQ(app->GetProductNameAndVersion(), CString(L"Kestrel 2.0"));
  EXPECT_EQ(app->GetCompanyName(), CString(L"Someone"));
}

// The program reads settings while its global objects are built, before the application names the settings
// after its version block, and writes them back after that. For the program (named after the application) both
// are one file. The check runs in a copy of this test program named so, in the settings folder given to it.
TEST(AppSettingsFile, BeforeAndAfterStartUpIsOneFile) {
  if (PLATFORM::GetEnv(L"KESTREL_SETTINGS_CHILD")) {
    ASSERT_TRUE(MFCTESTING::StartWx());
    UTIL::RegHelper settings(L"StartUp");
    settings.Write(L"before", L"read at static start-up");
    {
      AppUnderTest app;
      app->InitVersionInfo();
    }
    EXPECT_EQ(settings.Read(L"before", CString()), CString(L"read at static start-up"));
    settings.Write(L"after", L"written at the end");
    UTIL::SetRegistryKey(CString(), CString());
    return;
  }
  TestFolder folder;
  const fs::path program = folder.Dir() / "Kestrel";
  std::error_code ec;
  fs::create_hard_link(fs::read_symlink("/proc/self/exe"), program, ec);
  if (ec) fs::copy_file(fs::read_symlink("/proc/self/exe"), program);
  const std::string command = "KESTREL_SETTINGS_CHILD=1 '" + program.string() +
                              "' --gtest_filter=AppSettingsFile.BeforeAndAfterStartUpIsOneFile >'" +
                              (folder.Dir() / "child.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(folder.Dir() / "child.log");
  const fs::path settingsFolder = folder.Dir() / "config" / "Kestrel";
  ASSERT_TRUE(fs::is_directory(settingsFolder)) << ReadFile(folder.Dir() / "child.log");
  EXPECT_EQ(TestFolder::Names(settingsFolder), std::vector<std::string>{"Kestrel.ini"});
  const std::string text = ReadFile(settingsFolder / "Kestrel.ini");
  EXPECT_NE(text.find("read at static start-up"), std::string::npos) << text;
  EXPECT_NE(text.find("written at the end"), std::string::npos) << text;
}

class PlainDoc : public MFC::MFCDoc {};

TEST_F(AppWithoutDisplay, DocumentsComeInTemplateOrder) {
  AppUnderTest app;
  MFC::MFCDocManager* manager = app->GetDocManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(app->GetDocuments().empty());
  // Templates are not made through the class table here: their documents are added by hand.
  auto* first = new wxDocTemplate(manager, "First", "*.a", "", "a", "PlainDoc", "View", nullptr, nullptr);
  auto* second = new wxDocTemplate(manager, "Second", "*.b", "", "b", "PlainDoc", "View", nullptr, nullptr);
  std::vector<PlainDoc*> docs;
  for (wxDocTemplate* docTemplate : {second, first, second, first}) {
    auto* doc = new PlainDoc;
    doc->SetDocumentTemplate(docTemplate);
    manager->AddDocument(doc);
    docs.push_back(doc);
  }
  const std::vector<wxDocument*> expected = {docs[1], docs[3], docs[0], docs[2]};
  EXPECT_EQ(app->GetDocuments(), expected);
  EXPECT_EQ(app->AppContextIF_GetDocuments(), expected);
  for (PlainDoc* doc : docs) {
    manager->RemoveDocument(doc);
    delete doc;
  }
}

TEST_F(AppWithoutDisplay, RecentFilesKeepFourNewestFirst) {
  AppUnderTest app;
  for (const wchar_t* path : {L"/m/1.ifc", L"/m/2.ifc", L"/m/3.ifc", L"/m/4.ifc", L"/m/5.ifc", L"/m/3.ifc"})
    app->AddToRecentFileList(path);
  const std::vector<CString> expected = {L"/m/3.ifc", L"/m/5.ifc", L"/m/4.ifc", L"/m/2.ifc"};
  EXPECT_EQ(app->AppContextIF_GetRecentFiles(), expected);
}

TEST_F(AppWithoutDisplay, RecentFilesAreKeptBetweenRuns) {
  {
    AppUnderTest first;
    first->AddToRecentFileList(L"/m/old.ifc");
    first->AddToRecentFileList(L"/m/new.ifc");
    first->SaveRecentFiles();
  }
  AppUnderTest second;
  second->LoadRecentFiles();
  const std::vector<CString> expected = {L"/m/new.ifc", L"/m/old.ifc"};
  EXPECT_EQ(second->AppContextIF_GetRecentFiles(), expected);
  EXPECT_EQ(UTIL::RegHelper::GetStr(MFC::MFCApp::kRecentFileSection, L"File1", CString()), CString(L"/m/new.ifc"));
}

// What a save of the recent-file list stores: this process's additions (on top) and removals, applied to the list
// on disk; entries that fell off the end of a full list are not removals.
TEST(RecentFilesMerge, AppliesWhatThisProcessChangedToTheListOnDisk) {
  using List = std::vector<CString>;
  const struct {
    const char* what;
    List known, current, onDisk, merged;
  } cases[] = {
      {"nothing changed here: the disk's list", {L"a"}, {L"a"}, {L"b", L"a"}, {L"b", L"a"}},
      {"one opened here goes on top", {}, {L"d"}, {L"h"}, {L"d", L"h"}},
      {"one opened again here goes on top", {L"a", L"b"}, {L"b", L"a"}, {L"c", L"a", L"b"}, {L"b", L"c", L"a"}},
      {"one taken out here stays out", {L"a", L"b", L"c"}, {L"a", L"c"}, {L"x", L"a", L"b", L"c"}, {L"x", L"a", L"c"}},
      {"fallen off a full list: not taken out",
       {L"a", L"b", L"c", L"d"},
       {L"e", L"a", L"b", L"c"},
       {L"x", L"a", L"b", L"c"},
       {L"e", L"x", L"a", L"b"}},
      {"taken out of a full list, then one opened",
       {L"a", L"b", L"c", L"d"},
       {L"e", L"a", L"c", L"d"},
       {L"a", L"b", L"c", L"d"},
       {L"e", L"a", L"c", L"d"}},
      {"the disk's entries taken out elsewhere stay out", {L"a", L"b"}, {L"n", L"a", L"b"}, {L"b"}, {L"n", L"b"}},
      {"never more than four", {}, {L"1", L"2", L"3"}, {L"4", L"5"}, {L"1", L"2", L"3", L"4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MFC::MFCApp::MergeRecentFiles(c.known, c.current, c.onDisk, 4), c.merged);
  }
}

// Two instances on one settings file: each stores only what it changed in the list, so that what the other
// stored meanwhile stays (A opens duplex; B opens a house model and quits; A quits: both are in the list). The
// roads: an open in each, an open in one and a failed one taken out of the list in the other, a list edited by
// hand while A runs.
TEST_F(AppWithoutDisplay, RecentFilesOfTwoInstancesAreMerged) {
  const CString duplex = L"/m/duplex.ifc", house = L"/m/house.ifc", old = L"/m/old.ifc", gone = L"/m/gone.ifc";
  struct Case {
    const char* what;
    std::vector<CString> before;  // the list on disk when both start, newest first
    std::function<void(MFC::MFCApp&)> a, b;
    const wchar_t* byHand;  // File1 written by a person while A runs, or null
    std::vector<CString> expected;
  };
  const auto opens = [](CString path) { return [path](MFC::MFCApp& app) { app.AddToRecentFileList(path); }; };
  const auto takesOut = [](CString path) {
    return [path](MFC::MFCApp& app) {
      wxFileHistory* history = app.GetDocManager()->GetFileHistory();
      for (size_t i = 0; i < history->GetCount(); ++i)
        if (MFC::FromWx(history->GetHistoryFile(i)) == path) history->RemoveFileFromHistory(i);
    };
  };
  const auto nothing = [](MFC::MFCApp&) {};
  const std::vector<Case> cases{
      {"each opens one", {old}, opens(duplex), opens(house), nullptr, {duplex, house, old}},
      {"B takes one out, A opens one", {gone, old}, opens(duplex), takesOut(gone), nullptr, {duplex, old}},
      {"A changes nothing", {old}, nothing, opens(house), nullptr, {house, old}},
      {"a person edits the list, A changes nothing", {old}, nothing, nothing, L"/m/typed.ifc", {L"/m/typed.ifc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int i = 1; i <= 4; ++i) {
      CString key;
      key.Format(L"File%d", i);
      UTIL::RegHelper::SetStr(MFC::MFCApp::kRecentFileSection, key,
                              i <= static_cast<int>(c.before.size()) ? c.before[i - 1] : CString());
    }
    AppUnderTest a;
    a->LoadRecentFiles();
    c.a(*a);
    {
      AppUnderTest b;
      b->LoadRecentFiles();
      c.b(*b);
      b->SaveRecentFiles();
    }
    if (c.byHand) {
      PLATFORM::SettingsFile file(UTIL::GetSettingsFilePath());
      file.Set(MFC::MFCApp::kRecentFileSection, L"File1", c.byHand);
      file.Set(MFC::MFCApp::kRecentFileSection, L"File2", L"");
    }
    a->SaveRecentFiles();
    AppUnderTest next;
    next->LoadRecentFiles();
    EXPECT_EQ(next->AppContextIF_GetRecentFiles(), c.expected);
  }
}

}  // namespace
