// The application and IFC access functions: the command pane and error reports, the status text, commands by
// name with their parameters, the documents, the debug log, the self-test folder, and the IFC side of the current
// document.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "App/VelaAppAccess.h"
#include "App/VelaDbDocument.h"
#include "App/VelaDbDocumentMgr.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaTestContext.h"
#include "AppTestSupport.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Util/ProgressBar.h"
#include "LibIFC/Building.h"
#include "StandInAddIn.h"

using namespace APPTEST;

namespace {

namespace fs = std::filesystem;

// Each test gets a new context of its own, with an empty command pane and no document open at the
// start.
class Access : public ::testing::Test {
 protected:
  VelaTestContext m_context;
};

TEST_F(Access, PrintMessageLeavesOutEmptyTextsAndPrintMessagesJoinsLines) {
  PrintMessage(L"");
  EXPECT_TRUE(m_context.GetCommandPane().empty());
  PrintMessages({L"a", L"", L"b"});
  // The three texts become one pane entry. Each is followed by its own line break, so the empty
  // middle text survives as a blank line, although PrintMessage drops an empty text given alone.
  EXPECT_EQ(m_context.GetCommandPane(), (std::vector<CString>{L"a\r\n\r\nb\r\n"}));
  PrintMessages({});
  // An empty list adds no entry, so the count stays at the one from before.
  EXPECT_EQ(m_context.GetCommandPane().size(), 1u);
}

TEST_F(Access, ReportErrorPutsTheModelsPathFirst) {
  ReportError(L"x");
  ASSERT_EQ(m_context.GetCommandPane().size(), 1u);
  EXPECT_EQ(m_context.GetCommandPane()[0], CString(L"x\r\n"));
  ASSERT_NE(m_context.OpenDocument(Fixture("two_projects.ifc")), nullptr);
  // Drops whatever the open printed, so that the comparison below sees the next report alone.
  m_context.ClearCommandPane();
  ReportError(L"x");
  EXPECT_EQ(m_context.GetCommandPane(), (std::vector<CString>{Fixture("two_projects.ifc") + L"\r\nx\r\n"}));
}

TEST_F(Access, ReadProblemsAreReportedAndTheOpenGoesOn) {
  const CString path = Fixture("read_problems.ifc");
  VelaDbDocument* document = m_context.OpenDocument(path);
  ASSERT_NE(document, nullptr);
  ASSERT_FALSE(m_context.GetCommandPane().empty());
  // Find returning 0 means the report starts with the path; the check below accepts any position,
  // since it only asks that the report names instance #2.
  EXPECT_EQ(m_context.GetCommandPane()[0].Find(path + L"\r\n"), 0) << Utf8(m_context.GetCommandPane()[0]);
  EXPECT_GE(m_context.GetCommandPane()[0].Find(L"#2"), 0) << Utf8(m_context.GetCommandPane()[0]);
}

// A progress sink that keeps the last position and message it was given and never asks for a
// cancel. The position starts at -1, outside the range of a fraction, so an untouched sink can be
// told from one set to 0.
class RecordingProgress : public UTIL::ProgressBarIF1 {
 public:
  void ProgressBarIF1_SetPos(double& fraction) override { m_fraction = fraction; }
  void ProgressBarIF1_SetMessage(const CString& text) override { m_message = text; }
  bool ProgressBarIF1_IsFlagSet() override { return false; }
  void ProgressBarIF1_SetFlag() override {}
  double m_fraction = -1;
  CString m_message;
};

TEST_F(Access, StatusTextsGoToTheProgressSink) {
  ShowStatusText(L"nowhere");  // no sink: nothing happens
  RecordingProgress progress;
  m_context.m_progressBar = &progress;
  // SetStatusMessage takes a key and shows the text found for it, while ShowStatusText further
  // down shows its argument unchanged.
  SetStatusMessage(L"MSG_FILE_SAVED");
  EXPECT_EQ(progress.m_message, CString(L"The file was saved."));
  ShowStatusText(L"Ready");
  EXPECT_EQ(progress.m_message, CString(L"Ready"));
}

TEST_F(Access, CommandsRunByNameWithTheirParameters) {
  std::vector<std::pair<CString, CString>> seen;  // (parameter name, text value)
  m_context.m_commandHandler = [&](const CString&, std::vector<PSET::Property*>& params) {
    for (PSET::Property* param : params) {
      auto* text = dynamic_cast<PSET::PropertyStr*>(param);
      // A parameter of another kind is recorded with a marker instead of being skipped, so it
      // would show up in the comparison at the end.
      seen.emplace_back(param->m_name, text ? text->GetValue() : CString(L"<not text>"));
    }
  };
  RunCmdFileOpen(L"/models/plan.ifc");
  RunCmdFileSave();
  RunCmdFileCloseAll();
  RunCmdUndo();
  RunCmdUndoMark();
  RunCmdRedo();
  RunCmdHelp();
  EXPECT_EQ(m_context.m_commandsRun, (std::vector<CString>{L"_CmdFileOpen", L"_CmdFileSave", L"_CmdFileCloseAll",
                                                           L"_CmdUndo", L"_CmdUndoMark", L"_CmdRedo", L"_CmdHelp"}));
  // Seven commands ran but one pair was seen: the path travels as an unnamed text parameter, and
  // the other six commands carry none.
  EXPECT_EQ(seen, (std::vector<std::pair<CString, CString>>{{L"", L"/models/plan.ifc"}}));
}

TEST_F(Access, ParametersAreDeletedAlsoWhenTheCommandThrows) {
  m_context.m_commandHandler = [](const CString&, std::vector<PSET::Property*>&) {
    throw VelaException(L"Please open document.");
  };
  std::vector<PSET::Property*> params{new PSET::PropertyStr(nullptr, L"title", L"t"),
                                      new PSET::PropertyStr(nullptr, L"", L"u")};
  // The exception must still reach the caller; the cleanup does not swallow it.
  // RunCommandWithParams empties the caller's own vector, so no pointer to a deleted property is
  // left behind.
  EXPECT_THROW(RunCommandWithParams(L"_CmdExportAsCSV", params), VelaException);
  EXPECT_TRUE(params.empty());  // the sanitizer finds the two properties deleted, not leaked
}

TEST_F(Access, DocumentsAreThoseOpenAndTheCurrentIfcDatabase) {
  EXPECT_EQ(GetCurrentDbDatabaseIfc(), nullptr);
  VelaDbDocument* first = m_context.OpenDocument(Fixture("two_projects.ifc"));
  VelaDbDocument* second = m_context.OpenDocument(Fixture("tree_basic.ifc"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Documents are listed in the order they were opened, and the one opened last is the current
  // one.
  EXPECT_EQ(GetVelaMVDocs(), (std::vector<VelaMVDoc*>{first->GetVelaDoc(), second->GetVelaDoc()}));
  EXPECT_EQ(GetCurrentDbDatabaseIfc(), second->GetDatabase());
  m_context.CloseDocument(first->GetVelaDoc());
  EXPECT_EQ(GetVelaMVDocs(), (std::vector<VelaMVDoc*>{second->GetVelaDoc()}));

  // A database of another kind is no IFC database.
  AddStandIn(m_context, L".x");
  ASSERT_NE(m_context.OpenDocument(L"/x/plan.x"), nullptr);
  EXPECT_NE(GetCurrentDbDatabaseIfc(), nullptr);  // the stand-in's database is an IFC database without a model
  // A non-null IFC database therefore does not prove that there is a model: code that needs one
  // must check m_stp too.
  EXPECT_EQ(GetCurrentDbDatabaseIfc()->m_stp, nullptr);
}

TEST_F(Access, TheDebugLogLivesInTheStateFolderAndStartsEmpty) {
  const CString path = GetDebugLogPath();
  EXPECT_EQ(path, m_context.GetFolder() + L"/state/Kestrel/AppDocTests.log");
  WriteDebugLog(L"first");
  WriteDebugLog(L"zweite \u00e4");
  std::ifstream in(PLATFORM::ToNativePath(path), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  // Each call adds one line ending in a bare newline, and the text is written as UTF-8: the single
  // character U+00E4 becomes the two bytes C3 A4. The file is read in binary mode so that the
  // comparison sees the exact bytes.
  EXPECT_EQ(text, "first\nzweite \xc3\xa4\n");
  // Initialising returns the same path but removes the log written above, which the next line
  // checks.
  EXPECT_EQ(InitDebugLogPath(), path);
  EXPECT_FALSE(fs::exists(PLATFORM::ToNativePath(path)));
  EXPECT_TRUE(m_context.GetCommandPane().empty());

  // A log that cannot be deleted is reported and start-up goes on.
  fs::create_directories(PLATFORM::ToNativePath(path) + "/blocked");
  EXPECT_EQ(InitDebugLogPath(), path);
  ASSERT_EQ(m_context.GetCommandPane().size(), 1u);
  EXPECT_EQ(m_context.GetCommandPane()[0].Find(L"The debug log " + path), 0);
}

TEST_F(Access, TheSelfTestFolderIsBelowTheSelfTestRoot) {
  // The environment belongs to the whole process, so the old value is kept and put back, or the
  // variable unset if there was none. The check between uses EXPECT, not ASSERT, so that a failure
  // does not skip the restoring.
  const std::optional<CString> old = PLATFORM::GetEnv(L"KESTREL_UNITTEST_ROOT");
  PLATFORM::SetEnv(L"KESTREL_UNITTEST_ROOT", L"/data/selftest/");
  // The root is given with a trailing slash, and the result must not double it.
  EXPECT_EQ(GetUnitTestDataFolder(), CString(L"/data/selftest/Projects/Data/IFC/TestData"));
  if (old) {
    PLATFORM::SetEnv(L"KESTREL_UNITTEST_ROOT", *old);
  } else {
    PLATFORM::UnsetEnv(L"KESTREL_UNITTEST_ROOT");
  }
}

TEST_F(Access, WithoutACurrentIfcModelEachFunctionSaysWhy) {
  // Turns the outcome of a call into one string holding exception type and text, so a single
  // comparison checks both. The last return names std::string because all returns of a lambda must
  // deduce the same type.
  const auto message = [](const auto& call) {
    try {
      call();
    } catch (const VelaException& e) {
      return "VelaException: " + Utf8(e.m_msg);
    } catch (const GE3D::Exception& e) {
      return "GE3D::Exception: " + Utf8(e.m_msg);
    }
    return std::string("no exception");
  };
  EXPECT_EQ(message([] { GetSTPHelper(); }), "VelaException: Open a ifc file.");
  // With no document open, the functions differ: this one and the next report a document that is
  // not IFC through GE3D::Exception, while GetSTPHelper and GetEntityNamesSorted ask for a file
  // through VelaException.
  EXPECT_EQ(message([] { GetIfcBuildings(); }), "GE3D::Exception: This document is not a IFC file.");
  EXPECT_EQ(message([] { GetEntityNamesOfKind(L"IfcWall"); }), "GE3D::Exception: This document is not a IFC file.");
  EXPECT_EQ(message([] { GetEntityNamesSorted(); }), "VelaException: Open a ifc file.");

  AddStandIn(m_context, L".x");
  ASSERT_NE(m_context.OpenDocument(L"/x/plan.x"), nullptr);
  // A document is open now, but its database has no model, so the same call gives the other
  // message.
  EXPECT_EQ(message([] { GetSTPHelper(); }), "VelaException: This document is not a IFC file.");
}

class IfcAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    m_document = m_context.OpenDocument(Fixture("grid.ifc"));
    // A fatal failure in SetUp keeps the test body from running, so the tests can use m_db without
    // checking it.
    ASSERT_NE(m_document, nullptr);
    m_db = GetCurrentDbDatabaseIfc();
    ASSERT_NE(m_db, nullptr);
  }
  STPIF::Instance* Instance(std::int64_t id) { return InstanceById(*m_db, id); }

  VelaTestContext m_context;
  VelaDbDocument* m_document = nullptr;
  VelaDbDatabaseIfc* m_db = nullptr;
};

TEST_F(IfcAccess, EntityNamesOfAKindEachOnceSorted) {
  // Asking for a supertype finds the entities below it that have instances. The model holds at
  // least two walls, #7 and #8, yet the name appears once.
  EXPECT_EQ(GetEntityNamesOfKind(L"IfcBuildingElement"), (std::vector<CString>{L"IfcSlab", L"IfcWall"}));
  EXPECT_EQ(GetEntityNamesOfKind(L"ifcgridaxis"), (std::vector<CString>{L"IfcGridAxis"}));
  // Instance #30 is the only slab, so deleting it must make IfcSlab disappear from the names.
  Instance(30)->Delete();
  EXPECT_EQ(GetEntityNamesOfKind(L"IfcBuildingElement"), (std::vector<CString>{L"IfcWall"}));
  const std::vector<CString> all = GetEntityNamesSorted();
  // Checked first because binary_search below gives a meaningful answer only on a sorted range.
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
  EXPECT_TRUE(std::binary_search(all.begin(), all.end(), CString(L"IfcWall")));
  EXPECT_EQ(GetSTPHelper(), m_db->m_stp);
}

TEST_F(IfcAccess, DisplayNamesUseTheAxisTagOfAxesAndTheNameOfOthers) {
  EXPECT_EQ(GetInstanceDisplayName(Instance(12)), CString(L"IfcGridAxis(#12) A"));
  EXPECT_EQ(GetInstanceDisplayName(Instance(7)), CString(L"IfcWall(#7) W"));
  // With no name to show, the space after the bracket stays.
  EXPECT_EQ(GetInstanceDisplayName(Instance(8)), CString(L"IfcWall(#8) "));
}

TEST_F(IfcAccess, GridsAreFoundByTheirUAndVAxes) {
  EXPECT_EQ(FindIfcGridOfAxis(Instance(12)), Instance(20));
  EXPECT_EQ(FindIfcGridOfAxis(Instance(13)), Instance(20));
  EXPECT_EQ(FindIfcGridOfAxis(Instance(14)), nullptr);  // a W axis
  Instance(20)->Delete();
  // The axis itself still exists; only its grid was deleted, and a deleted grid must no longer be
  // found.
  EXPECT_EQ(FindIfcGridOfAxis(Instance(12)), nullptr);
}

TEST_F(IfcAccess, MeasuredValuesAreSummedOrTheLargestTaken) {
  STPIF::Instance* item = Instance(7);
  VelaDbDatabaseIfc::PropertyMap areas{{item, 1.5}, {item, 2.5}, {Instance(8), 9.0}};
  // 1.5 + 2.5 = 4.0: both entries of the item are added, and the 9.0 stored under another instance
  // is left out.
  EXPECT_DOUBLE_EQ(SumPropertyValues(item, areas), 4.0);
  try {
    // An item without an entry is an exception, not a sum of 0, so callers can tell "not measured"
    // from "measured as nothing".
    SumPropertyValues(Instance(30), areas);
    ADD_FAILURE() << "no exception";
  } catch (const VelaNotFound& e) {
    EXPECT_EQ(e.m_msg, CString(L"There's no Property."));
  }
  // GetMaxSpineLength reads slot 3 of the property maps. The largest value, 7.5, stands between
  // 3.0 and 2.0, so taking just the first or last entry would fail.
  m_db->m_propertyMaps[3] = {{item, 3.0}, {item, 7.5}, {item, 2.0}};
  EXPECT_DOUBLE_EQ(GetMaxSpineLength(item), 7.5);
  try {
    GetMaxSpineLength(Instance(8));
    ADD_FAILURE() << "no exception";
  } catch (const VelaNotFound& e) {
    EXPECT_EQ(e.m_msg, CString(L"There's no SpineLength."));
  }
}

TEST(IfcAccessBuildings, AreTheBuildingsOfTheCurrentModel) {
  VelaTestContext context;
  ASSERT_NE(context.OpenDocument(Fixture("tree_basic.ifc")), nullptr);
  const auto buildings = GetIfcBuildings();
  // The sizes are asserted before indexing, so a wrong count ends the test instead of reading past
  // the end.
  ASSERT_EQ(buildings.size(), 1u);
  ASSERT_EQ(buildings[0]->m_storeyProducts.size(), 2u);
  EXPECT_EQ(buildings[0]->m_storeyProducts[0]->m_products.size(), 3u);
}

}  // namespace
