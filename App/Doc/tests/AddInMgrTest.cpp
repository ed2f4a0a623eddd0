// The add-in manager: loading a folder of add-in files (the good one joins, each bad one is reported), the
// order of the add-ins, which add-ins accept a file, commands offered to them, and releasing them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "../testing/addins/TestAddInNames.h"
#include "App/AddInIfcIF.h"
#include "App/VelaAddInIF.h"
#include "App/VelaAddInMgr.h"
#include "App/VelaAppDefinitions.h"
#include "App/VelaAppKey.h"
#include "App/VelaDbDocument.h"
#include "App/VelaDbDocumentMgr.h"
#include "App/VelaTestContext.h"
#include "AppTestSupport.h"
#include "Lib3d/Util/FileHelper.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/GlobalGuiDef.h"
#include "LibGlobal/GlobalMsgDef.h"
#include "LibGlobal/SysValBool.h"
#include "LibGlobal/SysValStr.h"
#include "StandInAddIn.h"

using namespace APPTEST;

namespace {

namespace fs = std::filesystem;

// Tests copy modules out of this folder, whose path the build supplies as a macro, instead of
// loading them in place. They can then rename a module or change its permissions without touching
// the built file.
const fs::path kAddInDir = KESTREL_TEST_ADDIN_DIR;

// A folder of add-in files: copies of the test modules, and files written by the test.
class AddInFolder : public TempFolder {
 public:
  // The name is chosen by the caller, so one module can stand in a folder under several names or
  // extensions. The returned path is what a test needs for changing permissions afterwards or for
  // building the expected report.
  fs::path Copy(const char* module, const char* name) const {
    const fs::path target = Path() / name;
    fs::copy_file(kAddInDir / module, target, fs::copy_options::overwrite_existing);
    // This replaces the whole mode, whatever the source file had. Without it a module built with
    // group write permission would be refused like Shared.ruvane, and tests that expect a good
    // file would fail for the wrong reason.
    fs::permissions(target, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    return target;
  }
  fs::path Write(const char* name, const char* text) const {
    const fs::path target = Path() / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // text is on disk before the path is returned.
    std::ofstream(target) << text;
    return target;
  }
};

// The built-in add-in has no file and appears as an empty string. A result of {""} therefore means
// that nothing was loaded besides it.
std::vector<std::string> FileNames(const VelaAddInMgr& mgr) {
  std::vector<std::string> names;
  for (const VelaAddIn* addIn : mgr.GetAddIns()) names.push_back(Utf8(addIn->GetFileName()));
  return names;
}

// Googletest builds a new fixture object for each test, so each one starts with its own context
// and a manager that holds just the built-in add-in. That is why the tests below expect a size of
// 1 after a failed load.
class AddIns : public ::testing::Test {
 protected:
  VelaAddInMgr& Mgr() { return *m_context.GetVelaAddInMgr(); }
  VelaTestContext m_context;
};

TEST_F(AddIns, AFolderLoadsTheGoodAddInsAndReportsEveryBadOne) {
  AddInFolder folder;
  folder.Copy("TestAddInGood.ruvane", "Good.ruvane");
  const fs::path noFactory = folder.Copy("TestAddInNoFactory.ruvane", "NoFactory.ruvane");
  const fs::path nullFactory = folder.Copy("TestAddInNullFactory.ruvane", "NullFactory.ruvane");
  const fs::path text = folder.Write("Notes.ruvane", "not a shared object\n");
  const fs::path groupWritable = folder.Copy("TestAddInGood.ruvane", "Shared.ruvane");
  // The content is that of the good module, so the added write bit is the only reason this file
  // can be refused. The add option keeps the bits that Copy set.
  fs::permissions(groupWritable, fs::perms::group_write, fs::perm_options::add);
  folder.Copy("TestAddInGood.ruvane", "Other.so");  // another extension: not an add-in file

  const std::vector<CString> reports = Mgr().LoadFolder(folder.Text());

  EXPECT_EQ(FileNames(Mgr()), (std::vector<std::string>{"", "Good.ruvane"}));
  // An assertion that ends the test is needed here, because the loop below uses the index of a
  // report to read the array of four paths.
  ASSERT_EQ(reports.size(), 4u);
  // In name order, as the folder is loaded.
  const fs::path bad[] = {noFactory, text, nullFactory, groupWritable};
  // NoFactory sorts before Notes because 'F' is less than 't', and both sort before NullFactory
  // because 'o' is less than 'u'. Shared comes last.
  for (size_t i = 0; i < reports.size(); ++i) {
    SCOPED_TRACE(Utf8(reports[i]));
    // A position of 0 requires the report to begin with this text and the full path. The reason
    // follows after it and is looked for separately below.
    EXPECT_EQ(reports[i].Find(L"Fail to load dll. [" + PLATFORM::FromNativePath(bad[i].string()) + L"] "), 0);
  }
  EXPECT_GE(reports[0].Find(L"CreateInstance"), 0);
  EXPECT_GE(reports[1].Find(L"Notes.ruvane"), 0);
  EXPECT_GE(reports[3].Find(L"other than its owner"), 0);
  // The reports wait for the command pane.
  EXPECT_EQ(Mgr().TakeLoadReports(), reports);
  // Taking the reports empties the store, so a second call has nothing to show again.
  EXPECT_TRUE(Mgr().TakeLoadReports().empty());
}

TEST_F(AddIns, AFolderOthersMayWriteLoadsNothing) {
  AddInFolder folder;
  folder.Copy("TestAddInGood.ruvane", "Good.ruvane");
  // The file itself keeps acceptable permissions. Only the folder is open to its group, and that
  // costs a single report for the folder, with Good.ruvane left unloaded.
  fs::permissions(folder.Path(), fs::perms::group_write, fs::perm_options::add);
  const std::vector<CString> reports = Mgr().LoadFolder(folder.Text());
  EXPECT_EQ(FileNames(Mgr()), (std::vector<std::string>{""}));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_GE(reports[0].Find(L"other than its owner"), 0) << Utf8(reports[0]);
}

TEST_F(AddIns, AnExtensionThatNamesAPathLoadsNothing) {
  AddInFolder folder;
  folder.Copy("TestAddInGood.ruvane", "Good.ruvane");
  // The variable is changed after the context was built and still takes effect, so a test must set
  // it before it calls LoadFolder. The value holds separators and parent steps, and the outcome is
  // one report and an unchanged list.
  GLOBAL::_GetSysVal<GLOBAL::SysValStr>(L"AddInExtension")->SetValue(L"ruvane/../../x");
  const std::vector<CString> reports = Mgr().LoadFolder(folder.Text());
  EXPECT_EQ(FileNames(Mgr()), (std::vector<std::string>{""}));
  EXPECT_EQ(reports.size(), 1u);
}

// Load throws where LoadFolder collects reports. The link points to a module that would load under
// its own path, so being a link is what makes it fail. A missing file ends in the same exception
// type.
TEST_F(AddIns, LoadRefusesRelativePathsAndLinks) {
  AddInFolder folder;
  const fs::path good = folder.Copy("TestAddInGood.ruvane", "Good.ruvane");
  fs::create_symlink(good, folder.Path() / "Link.ruvane");
  EXPECT_THROW(Mgr().Load(L"Good.ruvane"), VelaAddInMgr::ExceptionLoadError);
  EXPECT_THROW(Mgr().Load(folder.File("Link.ruvane")), VelaAddInMgr::ExceptionLoadError);
  EXPECT_THROW(Mgr().Load(folder.File("Missing.ruvane")), VelaAddInMgr::ExceptionLoadError);
  EXPECT_EQ(Mgr().GetAddIns().size(), 1u);
}

// The program's add-in folder is found beside the program, never in the working folder.
TEST_F(AddIns, LoadAllTakesTheFolderBesideTheProgramOnly) {
  EXPECT_EQ(VelaAddInMgr::GetAddInFolder(), UTIL::FileHelper::GetModuleFolder() + L"addins/");
  AddInFolder working;
  fs::create_directory(working.Path() / "addins");
  // This good module is a decoy. It would join the list if the manager resolved "addins" against
  // the working folder.
  fs::copy_file(kAddInDir / "TestAddInGood.ruvane", working.Path() / "addins" / "Good.ruvane");
  const fs::path before = fs::current_path();
  fs::current_path(working.Path());
  // A manager of the test's own is built after the change of folder, so neither its construction
  // nor LoadAll may depend on the working folder.
  VelaAddInMgr mgr;
  mgr.LoadAll();
  // The working folder belongs to the whole process, and the temporary one is removed at the end
  // of the test, so the old one is restored first.
  fs::current_path(before);
  // This also relies on the folder beside the test program holding no add-in files, since LoadAll
  // would load or report them.
  EXPECT_EQ(FileNames(mgr), (std::vector<std::string>{""}));
  EXPECT_TRUE(mgr.TakeLoadReports().empty());
}

TEST_F(AddIns, TheGoodAddInOpensItsFilesAndRunsItsCommand) {
  AddInFolder folder;
  Mgr().Load(PLATFORM::FromNativePath(folder.Copy("TestAddInGood.ruvane", "Good.ruvane").string()));
  // The extension is given in capitals and still matches. The built-in add-in does not take this
  // file, so the list has exactly one entry.
  const std::vector<VelaAddIn*> accepting = Mgr().FindForFile(L"/models/plan.TST");
  ASSERT_EQ(accepting.size(), 1u);
  EXPECT_EQ(Utf8(accepting[0]->GetFileName()), "Good.ruvane");

  EXPECT_TRUE(Mgr().RunCommand(TESTADDIN::kCommand));
  EXPECT_EQ(m_context.GetCommandPane(), (std::vector<CString>{TESTADDIN::kCommandRan}));
  // A name that no add-in handles is an exception carrying that name, not a result of false.
  try {
    Mgr().RunCommand(L"_CmdNobodyKnows");
    ADD_FAILURE() << "no exception";
  } catch (const GE3D::ExceptionNotFound& e) {
    EXPECT_EQ(e.m_name, CString(L"_CmdNobodyKnows"));
  }
}

// A database holds code of the add-in that made it: its documents are deleted before the module closes.
TEST_F(AddIns, UnLoadDeletesTheAddInsDocumentsFirst) {
  AddInFolder folder;
  Mgr().Load(PLATFORM::FromNativePath(folder.Copy("TestAddInGood.ruvane", "Good.ruvane").string()));
  ASSERT_NE(m_context.OpenDocument(L"/models/plan.tst"), nullptr);
  ASSERT_NE(m_context.OpenDocument(Fixture("two_projects.ifc")), nullptr);
  ASSERT_EQ(m_context.GetVelaDbDocumentMgr()->GetDocuments().size(), 2u);
  // Opening the documents may have written to the pane. Clearing it leaves just the messages of
  // the release for the comparison below.
  m_context.ClearCommandPane();

  // Load put the new add-in behind the built-in one, so back() is the test module and front()
  // would be the built-in add-in.
  Mgr().UnLoad(Mgr().GetAddIns().back());

  // The comparison covers the sequence too: the message about the deleted database has to come
  // before the one about termination.
  EXPECT_EQ(m_context.GetCommandPane(), (std::vector<CString>{TESTADDIN::kDeleted, TESTADDIN::kTerminated}));
  const std::vector<VelaDbDocument*> left = m_context.GetVelaDbDocumentMgr()->GetDocuments();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]->GetDatabase()->GetFileName(), Fixture("two_projects.ifc"));
  EXPECT_EQ(FileNames(Mgr()), (std::vector<std::string>{""}));
}

TEST_F(AddIns, UnLoadOfAnAddInNotInTheListFails) {
  // The object was never put in the manager's list. UnLoad has to stop at its lookup, and the size
  // check shows that the list was not changed.
  VelaAddIn stranger(nullptr, nullptr, L"/x/Stranger.ruvane");
  EXPECT_EQ(FailedAssertion([&] { Mgr().UnLoad(&stranger); }), "UTIL::_FIND(m_addIns, addIn) > -1");
  EXPECT_EQ(Mgr().GetAddIns().size(), 1u);
}

// Releasing the built-in add-in stores the application's variables and takes its definitions away.
TEST_F(AddIns, ReleasingTheBuiltInAddInStoresTheVariablesAndRemovesTheDefinitions) {
  GLOBAL::Global& global = m_context.GetGlobal();
  GLOBAL::_GetSysVal<GLOBAL::SysValBool>(L"DispErrorDlg")->SetValue(true);
  Mgr().UnLoad(Mgr().GetAddIns().front());
  EXPECT_TRUE(Mgr().GetAddIns().empty());
  EXPECT_EQ(global.m_pSysValContainer->FindXmlDef(GetVelaAppKey()), nullptr);
  EXPECT_EQ(global.m_pGuiDef->FindXmlDef(GetVelaAppKey()), nullptr);
  EXPECT_EQ(global.m_pMsgDef->FindXmlDef(GetVelaAppKey()), nullptr);

  // A later start reads the stored value.
  GLOBAL::Global next;
  // The definitions were removed along with the built-in add-in, so they are added again before
  // the variable is looked up by name.
  next.Initialize({});
  AddVelaAppDefinitions(next);
  EXPECT_TRUE(GLOBAL::_GetSysVal<GLOBAL::SysValBool>(L"DispErrorDlg")->GetValue());
}

// An add-in of the tests' own, without a module: only its file name matters to the order.
class NamedAddIn : public StandInAddIn {
 public:
  NamedAddIn() : StandInAddIn(L".none") {}
};

// The starting list is the built-in add-in, then a, b and c. The order is the text put in
// AddinFilenameOrder, and sorted is the expected result, with "" for the built-in add-in.
struct OrderCase {
  const char* name;
  const wchar_t* order;
  std::vector<std::string> sorted;
};

// In "Listed", c and a are moved to the front as named, and the rest, "" and b, keep their places
// relative to each other. A repeated name counts once, at its first place. Empty entries do not
// match the built-in add-in, although its name is empty too. Names compare with their letter case,
// so C.RUVANE matches nothing and c stays last. Unknown names are skipped.
const OrderCase kOrders[] = {
    {"NoOrder", L"", {"", "a.ruvane", "b.ruvane", "c.ruvane"}},
    {"Listed", L"c.ruvane,a.ruvane", {"c.ruvane", "a.ruvane", "", "b.ruvane"}},
    {"ListedTwice", L"b.ruvane,c.ruvane,b.ruvane", {"b.ruvane", "c.ruvane", "", "a.ruvane"}},
    {"EmptyEntries", L",,c.ruvane,,a.ruvane,", {"c.ruvane", "a.ruvane", "", "b.ruvane"}},
    {"LetterCase", L"C.RUVANE,a.ruvane", {"a.ruvane", "", "b.ruvane", "c.ruvane"}},
    {"UnknownNames", L"z.ruvane,b.ruvane", {"b.ruvane", "", "a.ruvane", "c.ruvane"}},
};

class AddInOrder : public ::testing::TestWithParam<OrderCase> {};

// Named add-ins come first in the order's sequence, then all others (the built-in one among them, whose
// name is never listed) in the order they had.
TEST_P(AddInOrder, SortByOrderPutsNamedAddInsFirst) {
  VelaTestContext context;
  VelaAddInMgr& mgr = *context.GetVelaAddInMgr();
  for (const wchar_t* name : {L"/x/a.ruvane", L"/x/b.ruvane", L"/x/c.ruvane"}) {
    // The folder part is there to be dropped: GetFileName gives "a.ruvane" for "/x/a.ruvane", and
    // that short form is what the order lists. The module is null because no file was loaded.
    mgr.m_addIns.push_back(new VelaAddIn(new NamedAddIn(), nullptr, name));
  }
  GLOBAL::_GetSysVal<GLOBAL::SysValStr>(L"AddinFilenameOrder")->SetValue(GetParam().order);
  mgr.SortByOrder();
  EXPECT_EQ(FileNames(mgr), GetParam().sorted) << GetParam().name;
}

// The last argument builds the test names from the case names, so these must be unique and free of
// blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(Orders, AddInOrder, ::testing::ValuesIn(kOrders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AddInStoreOrder, WritesEachFileNameWithACommaAndNothingForTheBuiltInAddIn) {
  VelaTestContext context;
  VelaAddInMgr& mgr = *context.GetVelaAddInMgr();
  // Inserting at the front puts the built-in add-in in the middle, so its entry shows up as the
  // two adjoining commas in the expected text. SortByOrder passes over such an empty entry when it
  // reads the value.
  mgr.m_addIns.insert(mgr.m_addIns.begin(), new VelaAddIn(new NamedAddIn(), nullptr, L"/x/b.ruvane"));
  mgr.m_addIns.push_back(new VelaAddIn(new NamedAddIn(), nullptr, L"/x/a.ruvane"));
  mgr.StoreOrder();
  EXPECT_EQ(GLOBAL::_GetSysVal<GLOBAL::SysValStr>(L"AddinFilenameOrder")->GetValue(), CString(L"b.ruvane,,a.ruvane,"));
}

// Knows every command and counts the calls.
class GreedyAddIn : public NamedAddIn {
 public:
  // The counter belongs to the test, which can still read it after the add-in has gone to the
  // manager. It has to outlive the last RunCommand.
  explicit GreedyAddIn(int* calls) : m_calls(calls) {}
  bool RunCommand(const CString&) override {
    ++*m_calls;
    return true;
  }
  int* m_calls;
};

TEST(AddInRunCommand, TheFirstAddInThatHandlesTheNameWins) {
  VelaTestContext context;
  VelaAddInMgr& mgr = *context.GetVelaAddInMgr();
  int first = 0;
  int second = 0;
  mgr.m_addIns.push_back(new VelaAddIn(new GreedyAddIn(&first), nullptr, L"/x/a.ruvane"));
  mgr.m_addIns.push_back(new VelaAddIn(new GreedyAddIn(&second), nullptr, L"/x/b.ruvane"));
  // The built-in add-in is first in the list but declines the name, so the search moves on to
  // a.ruvane. Its true ends the search, and b.ruvane is not asked.
  EXPECT_TRUE(mgr.RunCommand(L"_CmdAnything"));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

struct FileCase {
  const char* name;
  const wchar_t* path;
  bool builtIn;
};

// In "DottedFolder" the only dot is in the folder's name, so the extension has to come from the
// last part of the path. An empty path is accepted by nobody and raises no error.
const FileCase kFiles[] = {
    {"Lower", L"/models/plan.ifc", true},    {"Upper", L"/models/PLAN.IFC", true},
    {"NoExtension", L"/models/plan", false}, {"Empty", L"", false},
    {"Other", L"/models/plan.stp", false},   {"DottedFolder", L"/models.ifc/plan", false},
};

class AddInFindForFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(AddInFindForFile, TheBuiltInAddInTakesIfcFilesInAnyCase) {
  VelaTestContext context;
  const std::vector<VelaAddIn*> accepting = context.GetVelaAddInMgr()->FindForFile(GetParam().path);
  EXPECT_EQ(accepting.size(), GetParam().builtIn ? 1u : 0u) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Files, AddInFindForFile, ::testing::ValuesIn(kFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AddInIfc, AnswersAsTheBuiltInAddIn) {
  VelaTestContext context;
  VelaAddInIF* addIn = context.GetVelaAddInMgr()->GetAddIns().front()->GetAddIn();
  EXPECT_EQ(addIn->GetName(), CString(L"ifc"));
  EXPECT_EQ(addIn->GetDescription(), CString(L"ifc commands"));
  EXPECT_EQ(addIn->GetAuthor(), CString(L"system"));
  EXPECT_EQ(addIn->GetApp(), GetVelaAppKey());
  // An add-in declines a command by returning false. The exception for an unknown name comes from
  // the manager, once no add-in has taken it.
  EXPECT_FALSE(addIn->RunCommand(L"_CmdZoom"));
  // The caller owns the new database, so the smart pointer deletes it when the test ends.
  std::unique_ptr<VelaDbDatabaseA> db(addIn->CreateDatabase());
  EXPECT_NE(dynamic_cast<VelaDbDatabaseIfc*>(db.get()), nullptr);
  EXPECT_EQ(addIn->GetVelaDbDocumentMgr(), context.GetVelaDbDocumentMgr());
  EXPECT_EQ(FailedAssertion([&] { addIn->GetGL3DConfig(); }), "FALSE");
  // The answer has to be prepared before ShowInfo puts its question.
  context.GetPrompt().Answer(IDOK);
  addIn->ShowInfo();
  ASSERT_EQ(context.GetPrompt().GetAsked().size(), 1u);
  EXPECT_EQ(context.GetPrompt().GetAsked()[0].text, CString(L"AddInIfcIF"));
  // With the switch off ShowInfo asks nothing, so the count stays at 1. The switch is not part of
  // the context and is turned on again for the tests that follow.
  SetMessageBoxSwitch(false);
  addIn->ShowInfo();
  SetMessageBoxSwitch(true);
  EXPECT_EQ(context.GetPrompt().GetAsked().size(), 1u);
}

}  // namespace
