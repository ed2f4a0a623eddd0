// The mesher's set-up: its settings, type lists and item-to-shape map, the error log and the handler list
// that turns every failure of a step into one line.
#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <Standard_DomainError.hxx>
#include <Standard_Failure.hxx>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Base/Exception.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/SysValReal.h"
#include "LibIFC/Exception.h"
#include "LibIFC/IfcGe3dInterop.h"
#include "LibIFC/MesherIfcStepcode.h"
#include "LibOpenCascade/OccHelper.h"
#include "MesherIfcStepcode/MesherIfcStepcodeImp.h"
#include "MesherRecords.h"
#include "TestSupport.h"

namespace {

using LIBIFC::MesherIfcStepcode;
using LIBIFCTEST::Id;
using LIBIFCTEST::Narrow;
using LIBIFCTEST::RecordingLogger;

// Checks the state a mesher starts with and how a failing step ends up as a line of text.
// RunLogged runs a step, catches what it throws and has a line stored in m_errorLines;
// LogErrorLines later passes the stored lines to the logger, if there is one. StartRun clears the
// shapes, lines and results of the run before. The fixture only opens the model: each test makes
// its own mesher, because the settings are copied at construction and the logger is given there.
class MesherSetUp : public ::testing::Test {
 protected:
  LIBIFCTEST::Definitions m_definitions;
  std::unique_ptr<STPIF::STPHelper> m_model = LIBIFCTEST::OpenFixture("mesher_items.ifc");
};

TEST_F(MesherSetUp, SettingsAreReadWhenTheMesherIsMade) {
  GLOBAL::_GetSysVal<GLOBAL::SysValReal>(L"IFCMesherSettings_GridCircleRad")->SetValue(150.0);
  const MesherIfcStepcode mesher(m_model.get(), false, nullptr, nullptr);
  // Changed after the mesher was made: the 150 expected below shows that it works on its own copy
  // of the setting.
  GLOBAL::_GetSysVal<GLOBAL::SysValReal>(L"IFCMesherSettings_GridCircleRad")->SetValue(300.0);
  EXPECT_EQ(150.0, mesher.m_imp->m_config.m_gridCircleRad);
  EXPECT_EQ(100.0, mesher.m_imp->m_config.m_vectorizeInterval);
  EXPECT_EQ(m_model.get(), mesher.m_imp->m_stpHelper);
  EXPECT_EQ(&mesher, mesher.m_imp->m_owner);
  EXPECT_EQ(3u, mesher.m_imp->m_hollowProfileTypes.size());
  // Pins the length of the list, so a type added to it or removed from it has to be counted here
  // too.
  EXPECT_EQ(21u, mesher.m_imp->m_skipItemTypes.size());
}

// The item's own type name is compared, not its ancestors. IfcBooleanClippingResult derives from
// IfcBooleanResult, so a test that accepted subtypes would skip #23 along with #24.
TEST_F(MesherSetUp, SkipListMatchesNamesInAnyCaseButNotSubtypes) {
  const MesherIfcStepcode mesher(m_model.get(), false, nullptr, nullptr);
  struct SkipCase {
    std::int64_t id;
    bool skipped;
  };
  const SkipCase cases[] = {
      {1, true},    // IfcCartesianPoint
      {3, true},    // IfcPolyline against "Ifcpolyline"
      {21, true},   // IfcPlane
      {24, true},   // IfcBooleanResult
      {23, false},  // IfcBooleanClippingResult: a subtype reaches the boolean pass
      {14, false},  // IfcFacetedBrep
      {22, false},  // IfcHalfSpaceSolid
  };
  for (const SkipCase& c : cases) EXPECT_EQ(c.skipped, mesher.m_imp->IsSkipItemType(Id(*m_model, c.id))) << "#" << c.id;
}

TEST_F(MesherSetUp, AnItemGetsOneShape) {
  MesherIfcStepcode mesher(m_model.get(), false, nullptr, nullptr);
  MesherIfcStepcode::Imp& imp = *mesher.m_imp;
  STPIF::Instance* item = Id(*m_model, 14);
  // A null shape is refused and not stored, so a null result of FindMapRepShape can only mean that
  // the item has no shape yet. AssertExpression returns the text of the failed condition, so these
  // strings must follow the wording of the assertions in the mesher, member names included.
  EXPECT_EQ("!shape.IsNull()", LIBIFCTEST::AssertExpression([&] { imp.AddMapRepShape(item, TopoDS_Shape()); }));
  EXPECT_TRUE(imp.FindMapRepShape(item).IsNull());
  const TopoDS_Shape first = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
  imp.AddMapRepShape(item, first);
  EXPECT_EQ(
      "m_mapIfcGeometricRepresentationItem_OccShapes.find(inst) == "
      "m_mapIfcGeometricRepresentationItem_OccShapes.end()",
      LIBIFCTEST::AssertExpression([&] { imp.AddMapRepShape(item, BRepPrimAPI_MakeBox(2, 2, 2).Shape()); }));
  // IsSame compares the identity of the underlying shape and its location, not its measurements,
  // so it proves that the first box was kept.
  EXPECT_TRUE(imp.FindMapRepShape(item).IsSame(first));
  EXPECT_EQ(1u, imp.m_mapIfcGeometricRepresentationItem_OccShapes.size());
}

// One way for a step to fail and the text that must come of it.
struct LadderCase {
  const char* name;
  // Gets the wall because some error types carry an instance of their own.
  std::function<void(STPIF::Instance* wall)> fail;
  const char* logged;  // the text after "Error=["
};

// The lambdas are only stored here; they throw when the test runs them inside RunLogged. For
// OpenCASCADE failures the exception type alone does not choose the text: Standard_DomainError
// gives the sentence about a missing length with the zero norm message, but the general sentence
// with a null one. An empty or blank message is replaced by a general sentence, so no line ends up
// without a reason.
const LadderCase kLadder[] = {
    {"a text", [](STPIF::Instance*) { throw CString(L"profile has no points"); }, "profile has no points"},
    {"the IFC services' plain error", [](STPIF::Instance*) { throw LIBIFC::Exception(L"no body"); }, "no body"},
    {"a conversion error", [](STPIF::Instance*) { throw LIBOPENCASCADE::OccHelper::Error(L"DisconnectedWire Error!"); },
     "DisconnectedWire Error!"},
    {"an OpenCASCADE failure",
     [](STPIF::Instance*) { throw Standard_DomainError("gp_Dir() - input vector has zero norm"); },
     "A direction or axis of it has no length."},
    {"another OpenCASCADE failure", [](STPIF::Instance*) { throw Standard_Failure("BRep_API: command not done"); },
     "Its geometry could not be built (the geometry kernel refused it)."},
    {"an OpenCASCADE failure without a message", [](STPIF::Instance*) { throw Standard_Failure(""); },
     "Its geometry could not be built (the geometry kernel refused it)."},
    {"an OpenCASCADE failure with a null message", [](STPIF::Instance*) { throw Standard_DomainError(); },
     "Its geometry could not be built (the geometry kernel refused it)."},
    {"the mesher's error",
     [](STPIF::Instance* wall) {
       // This error puts the type and number of its instance before the text, so they appear
       // inside the brackets of Error as well as at the start of the line.
       throw MesherIfcStepcode::Error(L"CreateOccShape_IfcBooleanResult operand error", wall);
     },
     "[IfcWall][#31]CreateOccShape_IfcBooleanResult operand error"},
    {"the converters' error",
     [](STPIF::Instance* wall) { throw LIBIFC::IfcGe3dInterop::Error(L"No support class.", wall); },
     "[IfcWall][#31]No support class."},
    {"a failed assertion with a message", [](STPIF::Instance*) { GE3D_ASSERT_MSG(1 == 2, L"never"); }, "never"},
    {"a failed assertion without one", [](STPIF::Instance*) { GE3D_ASSERT(1 == 2); },
     "It could not be built: its data are not what this kind of item needs."},
    {"a blank message", [](STPIF::Instance*) { throw GE3D::Exception(L" "); }, "It could not be built."},
    {"a standard exception", [](STPIF::Instance*) { throw std::bad_alloc(); }, "std::bad_alloc"},
    {"a standard error with a text", [](STPIF::Instance*) { throw std::runtime_error("disk full"); }, "disk full"},
    {"anything else", [](STPIF::Instance*) { throw 42; }, "It could not be built."},
};

class MesherHandlerList : public MesherSetUp, public ::testing::WithParamInterface<LadderCase> {};

TEST_P(MesherHandlerList, LogsOneLineForTheInstance) {
  const LadderCase& c = GetParam();
  MesherIfcStepcode mesher(m_model.get(), false, nullptr, nullptr);
  STPIF::Instance* wall = Id(*m_model, 31);
  // The wall is passed twice: RunLogged needs it for the start of the line, the step for errors
  // that name an instance. The exception must not escape; false is the only sign of failure the
  // caller gets.
  EXPECT_FALSE(mesher.m_imp->RunLogged(wall, [&] { c.fail(wall); })) << c.name;
  ASSERT_EQ(1u, mesher.m_imp->m_errorLines.size()) << c.name;
  EXPECT_EQ(std::string("IFC Instance id=[31]. Entity Type=[IfcWall]. Error=[") + c.logged + "]",
            Narrow(mesher.m_imp->m_errorLines[0]))
      << c.name;
}

// The cases are numbered by their place in the table, so a row put in the middle shifts the test
// names after it; the name streamed into each check tells which row failed.
INSTANTIATE_TEST_SUITE_P(Cases, MesherHandlerList, ::testing::ValuesIn(kLadder));

TEST_F(MesherSetUp, StepThatSucceedsLogsNothing) {
  MesherIfcStepcode mesher(m_model.get(), false, nullptr, nullptr);
  bool ran = false;
  EXPECT_TRUE(mesher.m_imp->RunLogged(Id(*m_model, 31), [&] { ran = true; }));
  // The return value alone would not show that the step was run at all.
  EXPECT_TRUE(ran);
  EXPECT_TRUE(mesher.m_imp->m_errorLines.empty());
}

TEST_F(MesherSetUp, ErrorLinesGoToTheLoggerOrNowhere) {
  RecordingLogger logger;
  MesherIfcStepcode logged(m_model.get(), false, &logger, nullptr);
  logged.m_imp->AddErrorLog(Id(*m_model, 14), L"first");
  logged.m_imp->AddErrorLog(Id(*m_model, 3), L"second");
  // The lines reach the logger in the order they were added. Passing them on does not remove them
  // from m_errorLines, as the count after it shows.
  logged.m_imp->LogErrorLines();
  ASSERT_EQ(2u, logger.m_lines.size());
  EXPECT_EQ("IFC Instance id=[14]. Entity Type=[IfcFacetedBrep]. Error=[first]", logger.m_lines[0]);
  EXPECT_EQ("IFC Instance id=[3]. Entity Type=[IfcPolyline]. Error=[second]", logger.m_lines[1]);
  EXPECT_EQ(2u, logged.m_imp->m_errorLines.size());

  // A null logger is allowed: the line is still stored, and LogErrorLines has nowhere to send it.
  MesherIfcStepcode silent(m_model.get(), false, nullptr, nullptr);
  silent.m_imp->AddErrorLog(Id(*m_model, 14), L"dropped");
  silent.m_imp->LogErrorLines();
  EXPECT_EQ(1u, silent.m_imp->m_errorLines.size());
}

TEST_F(MesherSetUp, EveryRunStartsAfresh) {
  MesherIfcStepcode mesher(m_model.get(), false, nullptr, nullptr);
  MesherIfcStepcode::Imp& imp = *mesher.m_imp;
  imp.AddMapRepShape(Id(*m_model, 14), BRepPrimAPI_MakeBox(1, 1, 1).Shape());
  imp.AddErrorLog(Id(*m_model, 14), L"old");
  const float rgba[4] = {1, 1, 1, 1};
  imp.AddResultInstance(Id(*m_model, 31), Id(*m_model, 14), rgba, GE3D::Matrix3d());
  imp.StartRun();
  EXPECT_TRUE(imp.m_mapIfcGeometricRepresentationItem_OccShapes.empty());
  EXPECT_TRUE(imp.m_errorLines.empty());
  EXPECT_TRUE(imp.TakeResults().empty());
  // The same item again: this would fail the assertion of one shape per item if StartRun had left
  // the old entry in the map.
  imp.AddMapRepShape(Id(*m_model, 14), BRepPrimAPI_MakeBox(1, 1, 1).Shape());
}

TEST_F(MesherSetUp, WorkersShareTheMapAndTheLog) {
  MesherIfcStepcode mesher(m_model.get(), true, nullptr, nullptr);
  MesherIfcStepcode::Imp& imp = *mesher.m_imp;
  // Keys only need to be distinct: the map never follows them.
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
  std::vector<std::thread> threads;
  // One byte for each of the 8 * 50 insertions. The index t * 50 + i runs from 0 to 399 without
  // repeats, which matters because a second shape for the same key is an assertion failure.
  std::vector<char> keys(8 * 50);
  for (int t = 0; t < 8; ++t) {
    // t is captured by value, since the loop goes on changing it while the threads run. The rest
    // is captured by reference and outlives them because of the joins below.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        imp.AddMapRepShape(reinterpret_cast<STPIF::Instance*>(&keys[t * 50 + i]), box);
        CString line;
        line.Format(L"line %d", t * 50 + i);
        // The same line again is said once.
        imp.AddErrorLog(nullptr, line);
        imp.AddErrorLog(nullptr, line);
      }
    });
  }
  // The map and the lines are read directly below, so all workers must have finished first.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(400u, imp.m_mapIfcGeometricRepresentationItem_OccShapes.size());
  // 800 calls leave 400 lines, because each text was added twice.
  EXPECT_EQ(400u, imp.m_errorLines.size());
  // Which thread logs first is open, so only the part before the number is compared. A null
  // instance is written as id 0 with an empty type.
  EXPECT_EQ(0u, Narrow(imp.m_errorLines[0]).find("IFC Instance id=[0]. Entity Type=[]. Error=[line "));
}

}  // namespace
