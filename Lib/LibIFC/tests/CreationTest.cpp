// Creating IFC instances: the representation context and the owner history found or made, GlobalId and owner
// history set where the entity has them, the geometric helpers with their checks, the relations, sites,
// buildings, polylines and grids, and undo of a creation.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Util/UndoUnit.h"
#include "LibIFC/IFCAddInstance.h"
#include "LibPlatform/Environment.h"
#include "LibStepcode/Attr.h"
#include "LibStepcode/AttrAggr.h"
#include "TestSupport.h"

namespace {

using GE3D::Point2d;
using LIBIFC::IFCAddInstance;
using LIBIFCTEST::AssertExpression;
using LIBIFCTEST::EditedModel;
using LIBIFCTEST::Narrow;
using STPIF::Instance;

// Replaces every run of the text that starts with an opening character, continues with at least count
// characters of the set and ends with one of the closing characters by the replacement (the two ends kept).
void ReplaceRuns(std::string& line, char open, const std::string& set, std::size_t count, std::size_t most,
                 const std::string& close, const std::string& replacement) {
  // The search goes on one character after the opening one, so the closing character of one run
  // can open the next: in ",a,b," the middle comma does both. The loop ends because the
  // replacements used here contain no opening character, and so are never matched again.
  for (std::size_t at = line.find(open); at != std::string::npos; at = line.find(open, at + 1)) {
    // Takes the longest stretch of set characters; end is then the first character outside the
    // set, or the size of the line.
    std::size_t end = at + 1;
    while (end < line.size() && set.find(line[end]) != std::string::npos) ++end;
    const std::size_t length = end - at - 1;
    // The length is tested on the whole stretch, so a longer run is left alone instead of being
    // cut to the maximum. The test of end against the size must come before line[end] is read.
    if (length < count || length > most || end >= line.size() || close.find(line[end]) == std::string::npos) continue;
    line.replace(at + 1, length, replacement);
  }
}

// The exchange-file lines with what changes from run to run replaced: GlobalIds by '<id>', the login name by
// '<login>' and the dates of new owner histories by <now>.
std::vector<std::string> Normalised(std::vector<std::string> lines) {
  // The 64 characters a GlobalId is written with. Exactly 22 of them between quotes count as an
  // id, so short names such as 'Grid' or 'Contents' stay readable in the expected lines.
  const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";
  CString login = PLATFORM::GetLoginName();
  // The same fallback the expected FamilyName has in the owner history test below: a machine
  // without a login name must give the same lines.
  if (login.IsEmpty()) login = L"unknown";
  const std::string quotedLogin = "'" + Narrow(login) + "'";
  for (std::string& line : lines) {
    ReplaceRuns(line, '\'', alphabet, 22, 22, "'", "<id>");
    // The quotes are part of the search, so a login that is merely a piece of a longer text is not
    // touched. The loop is needed because the name stands twice in an IFCPERSON line.
    for (std::size_t at = line.find(quotedLogin); at != std::string::npos; at = line.find(quotedLogin, at)) {
      line.replace(at, quotedLogin.size(), "'<login>'");
    }
    // Restricted to owner histories, so that long whole numbers in other entities are still
    // compared exactly.
    if (line.find("=IFCOWNERHISTORY(") != std::string::npos) {
      // A current time in seconds has ten digits and becomes <now>, as in ",<now>)" at the end of
      // the line. Short dates such as 100 or 200 have fewer than nine digits and remain.
      // References start with '#', so they never match.
      ReplaceRuns(line, ',', "0123456789", 9, 20, ",)", "<now>");
    }
  }
  return lines;
}

// One row of the table below: where the model comes from, what is done to it, and the two results
// compared, the failed assertion's text and the lines of the new instances. A row that expects an
// assertion to fail also lists its lines, so an empty list states that the failure left no
// instance behind.
struct CreationCase {
  const char* label;
  const char* source;                           // a fixture, or "IFC2X3" / "IFC4" for a new model
  std::function<void(IFCAddInstance&)> action;  // null: what the construction makes
  std::string expression;                       // the assertion that fails, or "<none>"
  std::vector<std::string> lines;               // the instances made
};

// Texts other than the two schema names are passed on as the name of a fixture, so a misspelt
// schema would be looked up as a file.
std::unique_ptr<EditedModel> ModelOf(const std::string& source) {
  if (source == "IFC2X3") return std::make_unique<EditedModel>(1);
  if (source == "IFC4") return std::make_unique<EditedModel>(2);
  return std::make_unique<EditedModel>(source);
}

// Each row of the table runs as a test of its own with its own model, so instance numbers in one
// row do not depend on another.
class Creation : public ::testing::TestWithParam<CreationCase> {};

TEST_P(Creation, MakesTheseInstances) {
  const CreationCase& c = GetParam();
  const auto model = ModelOf(c.source);
  // Counted before the creator exists, because its constructor may itself add a context and an
  // owner history.
  const std::size_t before = model->Count();
  IFCAddInstance creator(model->Get());
  // The second starting point, after construction: what the constructor added is left out of the
  // lines of a row with an action.
  const std::size_t constructed = model->Count();
  std::string expression = "<none>";
  if (c.action) expression = AssertExpression([&] { c.action(creator); });
  EXPECT_EQ(expression, c.expression) << c.label;
  // With an action, the lines start after what the constructor made; without one, they start
  // before it. The comparison also runs after a failed assertion, which is how the rows with an
  // empty list show that nothing was added. Instance numbers and order are compared too, so a
  // change in the order of creation fails here.
  EXPECT_EQ(Normalised(model->Lines(c.action ? constructed : before)), c.lines) << c.label;
}

// The rows on this fixture count from #7 for the first new instance, use #2 as a placement and
// expect #5 as the owner history. Adding or renumbering instances in the fixture would change
// nearly all of these rows.
const char* const kHistories = "create_histories.ifc";

// The five instances of the context a model without one gets, then its owner history with what it refers to.
const std::vector<std::string> kNewModelIfc2x3 = {
    "#1=IFCDIRECTION((1.,0.,0.));",
    "#2=IFCDIRECTION((0.,0.,1.));",
    "#3=IFCCARTESIANPOINT((0.,0.,0.));",
    "#4=IFCAXIS2PLACEMENT3D(#3,#2,#1);",
    "#5=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Plan',3,1.E-09,#4,$);",
    "#6=IFCPERSON('<login>','<login>',$,$,$,$,$,$);",
    "#7=IFCORGANIZATION($,'Kestrel',$,$,$);",
    "#8=IFCPERSONANDORGANIZATION(#6,#7,$);",
    "#9=IFCAPPLICATION(#7,'0.1.0','Kestrel','Kestrel');",
    "#10=IFCOWNERHISTORY(#8,#9,$,.ADDED.,$,$,$,<now>);",
};

// The expected lines are in order of creation and fix the numbering, so a helper that makes its
// parts in another order breaks its row even when the resulting geometry is the same. The
// expression column holds the source text of an assertion, so rewording an assertion in the
// library means changing it here too.
INSTANTIATE_TEST_SUITE_P(
    Cases, Creation,
    ::testing::Values(
        CreationCase{"a new model gets a context and an owner history", "IFC2X3", nullptr, "<none>", kNewModelIfc2x3},
        CreationCase{
            "IFC4 allows ADDED with a modification date only",
            "IFC4",
            nullptr,
            "<none>",
            {"#1=IFCDIRECTION((1.,0.,0.));", "#2=IFCDIRECTION((0.,0.,1.));", "#3=IFCCARTESIANPOINT((0.,0.,0.));",
             "#4=IFCAXIS2PLACEMENT3D(#3,#2,#1);", "#5=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Plan',3,1.E-09,#4,$);",
             "#6=IFCPERSON('<login>','<login>',$,$,$,$,$,$);", "#7=IFCORGANIZATION($,'Kestrel',$,$,$);",
             "#8=IFCPERSONANDORGANIZATION(#6,#7,$);", "#9=IFCAPPLICATION(#7,'0.1.0','Kestrel','Kestrel');",
             "#10=IFCOWNERHISTORY(#8,#9,$,.ADDED.,<now>,$,$,<now>);"}},
        CreationCase{"a model with a context and histories gets nothing", kHistories, nullptr, "<none>", {}},
        // Modified at 200 is later than created at 100; the wall refers to #5.
        CreationCase{"the latest history",
                     kHistories,
                     [](IFCAddInstance& c) { c.AddInstance(L"IfcWall"); },
                     "<none>",
                     {"#7=IFCWALL('<id>',#5,$,$,$,$,$,$);"}},
        // Equal dates: the first in model order.
        CreationCase{"equal dates",
                     "create_subcontext.ifc",
                     [](IFCAddInstance& c) { c.AddInstance(L"IfcWall"); },
                     "<none>",
                     {"#7=IFCWALL('<id>',#5,$,$,$,$,$,$,$);"}},
        CreationCase{"no GlobalId or history where the entity has none",
                     kHistories,
                     [](IFCAddInstance& c) { c.AddInstance(L"IfcCartesianPoint"); },
                     "<none>",
                     {"#7=IFCCARTESIANPOINT($);"}},
        CreationCase{
            "an unknown entity", kHistories, [](IFCAddInstance& c) { c.AddInstance(L"IfcNothing"); }, "NULL", {}},
        CreationCase{
            "AddInstances with 0", kHistories, [](IFCAddInstance& c) { c.AddInstances(L"IfcWall", 0); }, "cnt > 0", {}},
        CreationCase{"AddInstances with 2",
                     kHistories,
                     [](IFCAddInstance& c) { c.AddInstances(L"IfcSlab", 2); },
                     "<none>",
                     {"#7=IFCSLAB('<id>',#5,$,$,$,$,$,$,$);", "#8=IFCSLAB('<id>',#5,$,$,$,$,$,$,$);"}},
        CreationCase{"a direction of length sqrt 2",
                     kHistories,
                     [](IFCAddInstance& c) { c.AddIfcDirection3d(1, 1, 0); },
                     "_Equal(Vector3d(x, y, z).length(), 1.0)",
                     {}},
        CreationCase{"a direction of unit length",
                     kHistories,
                     [](IFCAddInstance& c) { c.AddIfcDirection3d(0.6, 0.8, 0); },
                     "<none>",
                     {"#7=IFCDIRECTION((0.6,0.8,0.));"}},
        CreationCase{"a placement with a zero axis",
                     kHistories,
                     [](IFCAddInstance& c) { c.AddIfcAxis2Placement3D(1, 2, 3, 0, 0, 0, 1, 0, 0); },
                     "!IsNan()",
                     {}},
        CreationCase{"a placement with a zero reference direction",
                     kHistories,
                     [](IFCAddInstance& c) { c.AddIfcAxis2Placement3D(1, 2, 3, 0, 0, 1, 0, 0, 0); },
                     "!IsNan()",
                     {}},
        // Both directions are checked first: nothing is left behind.
        CreationCase{"a placement with an axis of length 2",
                     kHistories,
                     [](IFCAddInstance& c) { c.AddIfcAxis2Placement3D(1, 2, 3, 0, 0, 2, 1, 0, 0); },
                     "_Equal(Vector3d(x, y, z).length(), 1.0)",
                     {}},
        CreationCase{"a placement: reference direction, axis, location, placement",
                     kHistories,
                     [](IFCAddInstance& c) { c.AddIfcAxis2Placement3D(1, 2, 3, 0, 0, 1, 0, 1, 0); },
                     "<none>",
                     {"#7=IFCDIRECTION((0.,1.,0.));", "#8=IFCDIRECTION((0.,0.,1.));",
                      "#9=IFCCARTESIANPOINT((1.,2.,3.));", "#10=IFCAXIS2PLACEMENT3D(#9,#8,#7);"}},
        CreationCase{"a local placement",
                     kHistories,
                     [](IFCAddInstance& c) {
                       // A null parent is written as $, giving #7; the next placement is then made
                       // relative to it.
                       Instance* relativeTo = c.AddIfcLocalPlacement(nullptr, c.GetSTPHelper()->FindInstanceById(2));
                       // Both placements refer to the same #2: the helper uses the axis placement
                       // it is given instead of copying it.
                       c.AddIfcLocalPlacement(relativeTo, c.GetSTPHelper()->FindInstanceById(2));
                     },
                     "<none>",
                     {"#7=IFCLOCALPLACEMENT($,#2);", "#8=IFCLOCALPLACEMENT(#7,#2);"}},
        CreationCase{
            "a select set that is no select",
            kHistories,
            [](IFCAddInstance& c) { c.SetSelectAttrInst(c.GetSTPHelper()->FindInstanceById(2), L"Location", nullptr); },
            "attrSelect",
            {}},
        CreationCase{
            "the relations",
            kHistories,
            [](IFCAddInstance& c) {
              Instance* site = c.AddInstance(L"IfcSite");
              Instance* building = c.AddInstance(L"IfcBuilding");
              // The building is passed twice on purpose: the relation keeps the duplicate, as
              // (#8,#8).
              c.AddIfcRelAggregates(site, {building, building});
              // An empty list leaves the related elements unset, written as $ and not as (). The
              // relating structure is unset too.
              c.AddIfcRelContainedInSpatialStructure(L"Contents", {});
            },
            "<none>",
            {"#7=IFCSITE('<id>',#5,$,$,$,$,$,$,$,$,$,$,$,$);", "#8=IFCBUILDING('<id>',#5,$,$,$,$,$,$,$,$,$,$);",
             "#9=IFCRELAGGREGATES('<id>',#5,$,$,#7,(#8,#8));",
             "#10=IFCRELCONTAINEDINSPATIALSTRUCTURE('<id>',#5,'Contents',$,$,$);"}},
        CreationCase{"a site",
                     kHistories,
                     [](IFCAddInstance& c) { c.AddIfcSite(L"Site", c.GetSTPHelper()->FindInstanceById(2)); },
                     "<none>",
                     {"#7=IFCSITE('<id>',#5,'Site',$,$,#2,$,$,.ELEMENT.,(0,0,0),(0,0,0),$,$,$);"}},
        CreationCase{"a building with empty texts",
                     kHistories,
                     [](IFCAddInstance& c) { c.AddIfcBuilding(L"", L"B", L"", nullptr, 12.5); },
                     "<none>",
                     {"#7=IFCBUILDING('<id>',#5,'B','',$,$,$,'',.ELEMENT.,12.5,$,$);"}},
        CreationCase{"a segment of 5e-9",
                     kHistories,
                     [](IFCAddInstance& c) { c.AddIfcPolylineSegment(Point2d(0, 0), Point2d(0, 5e-9)); },
                     "!Common2d::HasShortDistanceSegment(Points)",
                     {}},
        CreationCase{
            "a segment of 2e-8",
            kHistories,
            [](IFCAddInstance& c) { c.AddIfcPolylineSegment(Point2d(0, 0), Point2d(0, 2e-8)); },
            "<none>",
            {"#7=IFCCARTESIANPOINT((0.,0.));", "#8=IFCCARTESIANPOINT((0.,2.E-08));", "#9=IFCPOLYLINE((#7,#8));"}},
        CreationCase{"three points, then the polyline",
                     kHistories,
                     [](IFCAddInstance& c) {
                       // The points are made first, as #7 to #9, so the polyline becomes #10 and
                       // refers back to them in the order given.
                       c.AddIfcPolyline({Point2d(0, 0), Point2d(10, 0), Point2d(10, 5)});
                     },
                     "<none>",
                     {"#7=IFCCARTESIANPOINT((0.,0.));", "#8=IFCCARTESIANPOINT((10.,0.));",
                      "#9=IFCCARTESIANPOINT((10.,5.));", "#10=IFCPOLYLINE((#7,#8,#9));"}},
        // Axes in the order given, SameSense true whatever the direction, the grid placed at the origin.
        CreationCase{
            "a grid",
            kHistories,
            [](IFCAddInstance& c) {
              // The inner call runs first, so each axis follows its two points and its polyline:
              // #7 to #9, then axis #10.
              Instance* a = c.AddIfcGridAxis(L"A", c.AddIfcPolylineSegment(Point2d(0, 5), Point2d(0, 0)));
              Instance* b = c.AddIfcGridAxis(L"B", c.AddIfcPolylineSegment(Point2d(5, 0), Point2d(5, 5)));
              // This line runs from 9 back to 0 along x. Its end point equals that of axis A, yet
              // it gets an instance of its own, #16: equal points are not shared.
              Instance* one = c.AddIfcGridAxis(L"1", c.AddIfcPolylineSegment(Point2d(9, 0), Point2d(0, 0)));
              // b goes before a, so the expected list is (#14,#10); a helper that sorted the axes
              // by number or name would fail. The grid itself is #19, made before the point and
              // placements #20 to #22 it refers to.
              c.AddIfcGrid(L"Grid", {b, a}, {one});
            },
            "<none>",
            {"#7=IFCCARTESIANPOINT((0.,5.));", "#8=IFCCARTESIANPOINT((0.,0.));", "#9=IFCPOLYLINE((#7,#8));",
             "#10=IFCGRIDAXIS('A',#9,.T.);", "#11=IFCCARTESIANPOINT((5.,0.));", "#12=IFCCARTESIANPOINT((5.,5.));",
             "#13=IFCPOLYLINE((#11,#12));", "#14=IFCGRIDAXIS('B',#13,.T.);", "#15=IFCCARTESIANPOINT((9.,0.));",
             "#16=IFCCARTESIANPOINT((0.,0.));", "#17=IFCPOLYLINE((#15,#16));", "#18=IFCGRIDAXIS('1',#17,.T.);",
             "#19=IFCGRID('<id>',#5,'Grid',$,$,#22,$,(#14,#10),(#18),$);", "#20=IFCCARTESIANPOINT((0.,0.,0.));",
             "#21=IFCAXIS2PLACEMENT3D(#20,$,$);", "#22=IFCLOCALPLACEMENT($,#21);"}}),
    [](const ::testing::TestParamInfo<CreationCase>& info) {
      // Test names may hold only letters, digits and underscores, so "equal dates" becomes
      // equal_dates. Two labels that differ only in other characters would give the same name,
      // which GoogleTest rejects.
      std::string name;
      for (const char* c = info.param.label; *c != '\0'; ++c) name.push_back(std::isalnum(*c) ? *c : '_');
      return name;
    });

TEST(CreationContext, ASubContextFirstInModelOrderIsTaken) {
  EditedModel model("create_subcontext.ifc");
  const IFCAddInstance creator(model.Get());
  // The creator takes the existing instance #1 itself, compared by pointer, and does not make a
  // context of its own.
  EXPECT_EQ(creator.GetContext(), model->FindInstanceById(1));
  // The table row on equal dates uses the same fixture and expects its wall to refer to this #5.
  EXPECT_EQ(creator.GetConstructionOwnerHistory(), model->FindInstanceById(5));
}

// GetOwnerHistory answers from the histories as they are now: a later one made afterwards wins, and a new model's
// history is made once.
TEST(CreationOwnerHistory, FoundAfreshOnEveryCall) {
  // A new IFC2X3 model, where the creator has to make the history itself.
  EditedModel model(1);
  IFCAddInstance creator(model.Get());
  Instance* made = creator.GetOwnerHistory();
  // The first call must find the history the constructor made, and the second call the same one
  // again; a second instance would show as a different pointer.
  EXPECT_EQ(made, creator.GetConstructionOwnerHistory());
  EXPECT_EQ(creator.GetOwnerHistory(), made);
  EXPECT_EQ(made->GetInstance(L"OwningUser")->GetInstance(L"ThePerson")->GetStr(L"FamilyName"),
            PLATFORM::GetLoginName().IsEmpty() ? CString(L"unknown") : PLATFORM::GetLoginName());
  const int created = made->GetInt(L"CreationDate");
  // The clock moves on between the creation and this check, so the date may differ by up to a
  // minute.
  EXPECT_NEAR(created, static_cast<double>(PLATFORM::NowSeconds()), 60.0);
  // Made through the model and not through the creator, which is told nothing of it, so only a
  // fresh search can find it.
  Instance* later = model->CreateInstance(L"IfcOwnerHistory");
  // A date 1000 seconds after the first makes this one the latest without waiting for the clock.
  later->SetInt(L"CreationDate", created + 1000);
  EXPECT_EQ(creator.GetOwnerHistory(), later);
  // A new wall takes the history found now, not the one kept from construction.
  EXPECT_EQ(creator.AddInstance(L"IfcWall")->GetInstance(L"OwnerHistory"), later);
}

// Every creation has its undo units and notices: undoing the step marks the new instances deleted, redoing brings
// them back.
TEST(CreationUndo, UndoRemovesTheInstancesAndRedoRestoresThem) {
  EditedModel model("create_histories.ifc");
  IFCAddInstance creator(model.Get());
  // Taken after the creator was constructed, so only what the polyline call adds is counted from
  // here.
  const std::size_t before = model.Count();
  // The mark starts the step: the undo below takes back the whole polyline with its points, not
  // just the last change.
  model.Undo().Add(new UTIL::UndoUnitMark());
  const int created = model.m_created;
  Instance* polyline = creator.AddIfcPolyline({Point2d(0, 0), Point2d(1, 0), Point2d(1, 1)});
  // Three points and the polyline, each with a creation notice of its own.
  EXPECT_EQ(model.m_created - created, 4);
  const std::vector<std::string> made = model.Lines(before);
  // Asserted, not just expected: with an empty list the comparison after the redo could pass
  // without showing anything.
  ASSERT_EQ(made.size(), 4u);
  model.Undo().Undo();
  // The pointer may still be used after the undo, because the instance is only marked as deleted
  // and the object stays in memory.
  EXPECT_TRUE(polyline->IsDeleted());
  EXPECT_TRUE(model.Lines(before).empty());
  // The search by entity has to leave out deleted instances as well, not only the listing of
  // lines.
  EXPECT_TRUE(model->GetDataInstMgr()->FindInstances(L"IfcPolyline", false).empty());
  model.Undo().Redo();
  EXPECT_EQ(model.Lines(before), made);
  // Compares pointers: redo brings back the same object, so references held from before the undo
  // are good again.
  EXPECT_EQ(model->GetDataInstMgr()->FindInstances(L"IfcPolyline", false), std::vector<Instance*>{polyline});
}

}  // namespace
