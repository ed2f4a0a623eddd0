// The element creation commands run by name with their answers as parameters over a small model: the beam's frame
// from its points (horizontal, sloped and vertical), what the beam and the column write and where they are
// contained, one undo taking each back whole, and the refusals that leave the model as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "App/VelaCommandIfcElements.h"
#include "App/VelaException.h"
#include "CommandsTestSupport.h"
#include "Lib3d/Pset/PropertyGeom.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "LibStepcode/AttrAggr.h"

namespace {

// Checks how beams and columns are created: first the frame calculation by itself, then the
// commands, run by name on a fixture model. The fixture class wraps typed values as parameters,
// runs the command and then digs the last element and its swept solid out of the model, so the
// tests read back the instances that were written. Counts of live instances and undo units taken
// before a run are compared with those after it, which shows whether undo, redo and a refusal
// cover the whole of what a command does.
std::vector<double> Reals(const STPIF::Instance* instance, const wchar_t* aggregate) {
  return instance->GetAttrAggr(aggregate)->GetValuesAsReal();
}

// Compares by component with a tolerance, since unit axes come out of divisions that may round;
// the label tells which row of a case table failed.
void ExpectNear(const GE3D::Vector3d& actual, const GE3D::Vector3d& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-9) << what;
}

TEST(BeamFrame, RunsFromStartToEndWithTheSectionBelowThePoints) {
  struct Case {
    const char* name;
    GE3D::Point3d start, end;
    // The location is an offset from the start point, not a model coordinate: the first row starts
    // at z = 3000 and still expects -150.
    GE3D::Vector3d axis, ref, location;
    double depth;
  };
  // The offset is half the 300 height, taken against the cross product of axis and ref. For the
  // sloped row (3000, 0, 4000) / 5000 gives the axis (0.6, 0, 0.8); its cross product with (0, 1,
  // 0) is (-0.8, 0, 0.6), and -150 times that is (120, 0, -90). A vertical beam has no lower side,
  // so its ref is x and the offset goes towards -y.
  const Case cases[] = {
      {"along x at 3000", {0, 0, 3000}, {6000, 0, 3000}, {1, 0, 0}, {0, 1, 0}, {0, 0, -150}, 6000},
      {"towards -y", {0, 0, 0}, {0, -4000, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, -150}, 4000},
      {"sloped", {0, 0, 0}, {3000, 0, 4000}, {0.6, 0, 0.8}, {0, 1, 0}, {120, 0, -90}, 5000},
      {"vertical", {5, 5, 0}, {5, 5, 3000}, {0, 0, 1}, {1, 0, 0}, {0, -150, 0}, 3000},
  };
  for (const Case& c : cases) {
    const BeamFrame frame = MakeBeamFrame(c.start, c.end, 300.0);
    ExpectNear(frame.axis, c.axis, c.name);
    ExpectNear(frame.refDirection, c.ref, c.name);
    ExpectNear(frame.location, c.location, c.name);
    EXPECT_NEAR(frame.depth, c.depth, 1e-9) << c.name;
    EXPECT_NEAR(frame.axis.dotProduct(frame.refDirection), 0.0, 1e-12) << c.name;
    EXPECT_NEAR(frame.refDirection.z, 0.0, 1e-12) << c.name << ": the width lies horizontal";
  }
  // The points differ by about 1e-10, so the refusal has to work with a tolerance; an exact
  // comparison would let a beam of almost no length through.
  EXPECT_THROW(MakeBeamFrame({1, 2, 3}, {1, 2, 3 + 1e-10}, 300.0), VelaException);
}

class ElementCommands : public IfcCommandsTest {
 protected:
  ElementCommands()
      : IfcCommandsTest(
            {L"_CmdUndo", L"_CmdRedo", L"_CmdUndoMark", L"_CmdCreateBeam", L"_CmdCreateColumn", L"_CmdCreateWall"}) {}
  // The ids the tests look up, such as 31, 61, 81 and 90, are instances of this file, so
  // renumbering it breaks them.
  void SetUp() override { Open("spatial.ifc"); }

 public:
  // Public, like Column, because the refusal cases call it through an ElementCommands reference,
  // and a test class derived from the fixture can't reach protected members that way.
  void Beam(const GE3D::Point3d& start, const GE3D::Point3d& end) {
    PSET::PropertyPoint3d s(nullptr, L"", start), e(nullptr, L"", end);
    Run(L"_CmdCreateBeam", {&s, &e});
  }
  void Column(double x, double y, double height, const GE3D::Point3d& point) {
    PSET::PropertyReal px(nullptr, L"", x), py(nullptr, L"", y), ph(nullptr, L"", height);
    PSET::PropertyPoint3d pp(nullptr, L"", point);
    Run(L"_CmdCreateColumn", {&px, &py, &ph, &pp});
  }

 protected:
  // Takes the last live match in the manager's order as the one just created, and gives null when
  // there is none.
  STPIF::Instance* Last(const wchar_t* type) const {
    const std::vector<STPIF::Instance*> all = m_model->GetDataInstMgr()->FindInstances(type, true);
    return all.empty() ? nullptr : all.back();
  }
  // Expects an element with at least one representation holding at least one item; front() on an
  // empty list is undefined.
  static STPIF::Instance* SolidOf(const STPIF::Instance* element) {
    return element->GetInstance(L"Representation")
        ->GetInstances(L"Representations")
        .front()
        ->GetInstances(L"Items")
        .front();
  }
};

TEST_F(ElementCommands, ABeamInTheFirstStoreyJoinsItsContainmentAndIsOneUndoStep) {
  // Counted before the first beam, so that it also leaves out the owner history that beam brings.
  const int before = Live();
  Beam({0, 0, 3000}, {6000, 0, 3000});
  STPIF::Instance* beam = Last(L"IfcBeam");
  ASSERT_NE(beam, nullptr);
  EXPECT_EQ(beam->GetStr(L"Name"), CString(L"New Beam"));
  EXPECT_EQ(beam->GetStr(L"GlobalId").GetLength(), 22);
  EXPECT_NE(beam->GetInstance(L"OwnerHistory"), nullptr) << "made for a model without one";
  STPIF::Instance* placement = beam->GetInstance(L"ObjectPlacement");
  EXPECT_EQ(placement->GetInstance(L"PlacementRelTo"), m_model->FindInstanceById(31));
  // The object placement carries the start point and the solid's own position adds the drop of
  // -150. The extrusion therefore runs at z = 2850 within the storey's placement and the top of
  // the section lies at 3000, the height of the points.
  EXPECT_EQ(Reals(placement->GetInstance(L"RelativePlacement")->GetInstance(L"Location"), L"Coordinates"),
            (std::vector<double>{0, 0, 3000}));
  STPIF::Instance* representation = beam->GetInstance(L"Representation")->GetInstances(L"Representations").front();
  EXPECT_EQ(representation->GetStr(L"RepresentationIdentifier"), CString(L"Body"));
  EXPECT_EQ(representation->GetInstance(L"ContextOfItems"), m_model->FindInstanceById(90));
  STPIF::Instance* solid = SolidOf(beam);
  EXPECT_EQ(solid->GetReal(L"Depth"), 6000.0);
  EXPECT_EQ(solid->GetInstance(L"SweptArea")->GetReal(L"XDim"), 150.0);
  EXPECT_EQ(solid->GetInstance(L"SweptArea")->GetReal(L"YDim"), 300.0);
  EXPECT_EQ(Reals(solid->GetInstance(L"Position")->GetInstance(L"Location"), L"Coordinates"),
            (std::vector<double>{0, 0, -150}));
  EXPECT_EQ(Reals(solid->GetInstance(L"Position")->GetInstance(L"Axis"), L"DirectionRatios"),
            (std::vector<double>{1, 0, 0}));
  // The storey's relation lists the wall, then the beam; a second beam joins it.
  Beam({0, 0, 3000}, {0, 5000, 3000});
  std::vector<CString> names;
  for (STPIF::Instance* element : m_model->FindInstanceById(61)->GetInstances(L"RelatedElements"))
    names.push_back(element->GetStr(L"Name"));
  EXPECT_EQ(names, (std::vector<CString>{L"W", L"New Beam", L"New Beam"}));

  // Taken with both beams in place, as the count that two redos must reach again; each beam is its
  // own step, hence two undos first.
  const int twoBeams = Live();
  Run(L"_CmdUndo");
  Run(L"_CmdUndo");
  EXPECT_EQ(Live(), before) << "the owner history the first beam brought goes with it";
  // Undo has to restore the list of the existing relation too, not just remove the new instances;
  // only the wall is left in it.
  EXPECT_EQ(m_model->FindInstanceById(61)->GetInstances(L"RelatedElements").size(), 1u);
  Run(L"_CmdRedo");
  Run(L"_CmdRedo");
  EXPECT_EQ(Live(), twoBeams);
}

// The beam's section is 150 x 300 millimetres in the model's length unit (here the centimetre); the points and the
// column's typed sizes are taken as they are.
TEST_F(ElementCommands, TheBeamsSectionIsInTheModelsLengthUnit) {
  // Changed before the beam is made, so that the command meets the new unit: 150 and 300 become 15
  // and 30, and the half-height offset becomes -15.
  m_model->FindInstanceById(81)->SetEnum(L"Prefix", L"CENTI");
  Beam({0, 0, 300}, {600, 0, 300});
  STPIF::Instance* solid = SolidOf(Last(L"IfcBeam"));
  EXPECT_EQ(solid->GetReal(L"Depth"), 600.0);
  EXPECT_DOUBLE_EQ(solid->GetInstance(L"SweptArea")->GetReal(L"XDim"), 15.0);
  EXPECT_DOUBLE_EQ(solid->GetInstance(L"SweptArea")->GetReal(L"YDim"), 30.0);
  EXPECT_EQ(Reals(solid->GetInstance(L"Position")->GetInstance(L"Location"), L"Coordinates"),
            (std::vector<double>{0, 0, -15}));
  Column(30.0, 40.0, 250.0, {0, 0, 0});
  STPIF::Instance* column = SolidOf(Last(L"IfcColumn"));
  EXPECT_EQ(column->GetInstance(L"SweptArea")->GetReal(L"XDim"), 30.0);
  EXPECT_EQ(column->GetReal(L"Depth"), 250.0);
}

TEST_F(ElementCommands, TheColumnStandsOnItsPointWithItsSection) {
  Column(300.0, 150.0, 5000.0, {100, 100, 100});
  STPIF::Instance* column = Last(L"IfcColumn");
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->GetStr(L"Name"), CString(L"New Column"));
  EXPECT_EQ(column->GetStr(L"Tag"), CString(L"Tag"));
  STPIF::Instance* solid = SolidOf(column);
  EXPECT_EQ(solid->GetInstance(L"SweptArea")->GetReal(L"XDim"), 300.0);
  EXPECT_EQ(solid->GetInstance(L"SweptArea")->GetReal(L"YDim"), 150.0);
  EXPECT_EQ(solid->GetReal(L"Depth"), 5000.0);
  // Unlike the beam, whose start goes into the object placement, the column has its point in the
  // position of the solid.
  EXPECT_EQ(Reals(solid->GetInstance(L"Position")->GetInstance(L"Location"), L"Coordinates"),
            (std::vector<double>{100, 100, 100}));
  EXPECT_EQ(column->GetInstance(L"ObjectPlacement")->GetInstance(L"PlacementRelTo"), m_model->FindInstanceById(31));
}

TEST_F(ElementCommands, RefusalsLeaveTheModelTheUndoListAndTheFlagAsTheyWere) {
  struct Case {
    const char* name;
    const char* fixture;
    // Each case brings its own call, so beams and columns share one loop.
    std::function<void(ElementCommands&)> run;
    const wchar_t* message;
  };
  const Case cases[] = {
      {"equal points", "spatial.ifc",
       [](ElementCommands& t) {
         t.Beam({1, 1, 1}, {1, 1, 1});
       },
       L"The start point and the end point are the same."},
      {"a beam without a storey", "walls.ifc",
       [](ElementCommands& t) {
         t.Beam({0, 0, 0}, {1000, 0, 0});
       },
       L"There's no IfcBuildingStorey."},
      {"a column without a storey", "walls.ifc",
       [](ElementCommands& t) {
         t.Column(300, 300, 3000, {0, 0, 0});
       },
       L"There's no IfcBuildingStorey."},
      {"a flat column", "spatial.ifc",
       [](ElementCommands& t) {
         t.Column(300, 0, 3000, {0, 0, 0});
       },
       L"The dimensions and the height of a column must be greater than 0."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reopening gives each case a fresh, unmodified document; the counts must be read after it, as
    // they belong to the document just opened.
    Open(c.fixture);
    const int live = Live();
    const std::size_t units = Units();
    c.run(*this);
    // The refusal arrives as the last line of the command pane; Run itself lets no exception out
    // to the test.
    EXPECT_EQ(m_context.GetCommandPane().back(), CString(c.message));
    EXPECT_EQ(Live(), live);
    EXPECT_EQ(Units(), units);
    EXPECT_FALSE(m_doc->IsModified());
  }
}

TEST_F(ElementCommands, AWallAsksForAPointAndLeavesNoStep) {
  PSET::PropertyPoint3d point(nullptr, L"", GE3D::Point3d(0, 0, 0));
  const std::size_t units = Units();
  Run(L"_CmdCreateWall", {&point});
  // Even an empty undo unit would raise this count, so the command must not leave one behind.
  EXPECT_EQ(Units(), units);
  EXPECT_FALSE(m_doc->IsModified());
}

}  // namespace
