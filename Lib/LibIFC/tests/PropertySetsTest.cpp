// Property sets: the sets of an object in the order of their labels, each once; edited values written back over
// every kind of property into plain attributes, selects and aggregate elements, with the failures that write
// nothing; the text of grid values.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Pset/PropertySet.h"
#include "Lib3d/Util/UndoUnit.h"
#include "LibIFC/IFCAddInstance.h"
#include "LibIFC/PropertyAdoptDataSource.h"
#include "LibIFC/PropertySetGet.h"
#include "LibIFC/VariantText.h"
#include "LibPlatform/ComError.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/AttributesGet.h"
#include "TestSupport.h"

namespace {

using LIBIFCTEST::EditedModel;
using LIBIFCTEST::Narrow;
using STPIF::Instance;

// Loads small IFC models and checks how the property sets of an object are listed and how edited
// values get back into the STEP instances. SetsOf asks for the sets, AttributesGet builds the
// attribute tree of one instance, and Find walks either tree by child names to the property to
// edit. A value packed in a VARIANT and that property go to PropertyAdoptDataSource, and the STEP
// line written afterwards is compared with the expected one. The parameterised test runs one edit
// per fresh model, while the tests after it cover several edits in one call. The property trees
// point into the model, so a model must outlive the sets taken from it.
std::vector<std::unique_ptr<PSET::PropertySet>> SetsOf(STPIF::STPHelper* model, std::int64_t id) {
  LIBIFC::PropertySetGet get(new LIBIFC::PropertySetGet::Imp(model->FindInstanceById(id), model));
  return get.GetImp()->GetPropertySets();
}

// The order is kept and nothing is filtered, so one comparison of the result checks the labels,
// their order and the absence of duplicates together.
std::vector<std::string> Names(const std::vector<std::unique_ptr<PSET::PropertySet>>& sets) {
  std::vector<std::string> names;
  for (const auto& set : sets) names.push_back(Narrow(set->GetName()));
  return names;
}

// The sets by label: id 123 before 45, #123 reached through two relations once, the relation without a
// definition passed over.
TEST(PropertySetsRead, InTheOrderOfTheirLabelsEachOnce) {
  EditedModel model("psets.ifc");
  // The labels are compared as text: "#123" comes before "#45" because '1' sorts before '4'. A
  // sort by id number would put 45 first and fail here.
  EXPECT_EQ(Names(SetsOf(model.Get(), 1)),
            (std::vector<std::string>{"IfcPropertySet (#123) Pset_Other", "IfcPropertySet (#45) Pset_Values"}));
  // The entity name leads the label, so IfcElementQuantity comes before IfcPropertySet although
  // its id 124 is the higher one. #123 shows up again because two objects may share a set.
  EXPECT_EQ(Names(SetsOf(model.Get(), 2)),
            (std::vector<std::string>{"IfcElementQuantity (#124) Qto", "IfcPropertySet (#123) Pset_Other"}));
  // An object without any set gives an empty list, not an error.
  EXPECT_TRUE(SetsOf(model.Get(), 200).empty());
  // The set is the STEP layer's tree of the definition.
  const auto sets = SetsOf(model.Get(), 1);
  // Index 1 is Pset_Values by the order checked above. The pointers are compared, so the set must
  // refer to the model's own instance and not to a copy of it.
  EXPECT_EQ(sets[1]->GetData(), model->FindInstanceById(45));
  // IfcPropertySet has GlobalId, OwnerHistory, Name and Description before HasProperties, which
  // puts the aggregate at index 4. The number in brackets is its element count, here 7, so the
  // label changes when properties are added to the set.
  EXPECT_EQ(Narrow(sets[1]->GetProperties()[4]->GetName()), "HasProperties(7)");
}

// A relation to an IFC4 set of definitions holds no single definition: it is passed over, the object's other
// sets are listed.
TEST(PropertySetsRead, ASetOfDefinitionsIsPassedOver) {
  EditedModel model("psets_ifc4.ifc");
  // The expected list has exactly one entry, so an empty label or a second entry for the
  // passed-over relation would fail as well.
  EXPECT_EQ(Names(SetsOf(model.Get(), 1)), std::vector<std::string>{"IfcPropertySet (#4) Pset_B"});
}

// The answer follows the model: a relation made afterwards counts, a deleted one no longer does.
TEST(PropertySetsRead, RelationsMadeOrDeletedLater) {
  EditedModel model("psets.ifc");
  LIBIFC::IFCAddInstance creator(model.Get());
  Instance* relation = creator.AddInstance(L"IfcRelDefinesByProperties");
  // RelatedObjects is an aggregate and gets an element added, while the relating definition below
  // is a single reference that is set. Both ends are needed before the relation can lead from #200
  // to #45.
  relation->GetAttrAggr(L"RelatedObjects")->AddValueAsInst(model->FindInstanceById(200));
  relation->SetInstance(L"RelatingPropertyDefinition", model->FindInstanceById(45));
  // Instance 200 had no sets in the first test, so this entry can only come from the relation just
  // made.
  EXPECT_EQ(Names(SetsOf(model.Get(), 200)), std::vector<std::string>{"IfcPropertySet (#45) Pset_Values"});
  model->FindInstanceById(131)->Delete();
  // Pset_Values is gone for object 1 but still exists in the model, and Pset_Other stays because
  // it is reached by other relations. SetsOf makes a new getter on each call, so the test covers
  // fresh queries only.
  EXPECT_EQ(Names(SetsOf(model.Get(), 1)), std::vector<std::string>{"IfcPropertySet (#123) Pset_Other"});
}

// vt tells a reader which member of the VARIANT holds the value, so each of these helpers must set
// the pair together. SysAllocString makes a copy, so the literal passed in is not referenced
// later.
VARIANT Text(const wchar_t* text) {
  VARIANT v;
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(text);
  return v;
}

// A double stays a double here; whether it ends as a real, a rounded integer or a measure is
// decided by the attribute it is written to.
VARIANT Real(double value) {
  VARIANT v;
  v.vt = VT_R8;
  v.dblVal = value;
  return v;
}

// VT_I4 is a signed 32-bit integer and goes with lVal. A case uses it on a real attribute too,
// where 4 is written as "4.".
VARIANT Int(int value) {
  VARIANT v;
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

// VARIANT_TRUE is -1 and not 1, since a VARIANT boolean is a 16-bit value with all bits set for
// true. Storing the C++ bool directly would give 1, and the text test at the end expects "-1".
VARIANT Bool(bool value) {
  VARIANT v;
  v.vt = VT_BOOL;
  v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

// A value of a kind that the edits refuse. VT_DATE carries a count of days as a double, and in a
// VARIANT it shares storage with the other members, so code that ignored vt could take 45000 for a
// number instead of reporting a type mismatch.
VARIANT Date() {
  VARIANT v;
  v.vt = VT_DATE;
  v.date = 45000.0;
  return v;
}

// A child named step, or whose name is step followed by "(" (an aggregate's count) or " <" (an instance's set).
PSET::Property* Child(PSET::PropertySet& set, const std::string& step) {
  // The first match in list order is returned, so a step must be specific enough to name one
  // child.
  for (PSET::Property* p : set.GetProperties()) {
    const std::string name = Narrow(p->GetName());
    // The character after the prefix has to be checked, or a step would also match a longer name
    // that merely starts with it. "HasProperties" finds "HasProperties(7)", and "HasProperties(0)"
    // finds an element whose name goes on with a space. An equal name is accepted first, so beyond
    // that test the name is longer than the step and the index lies inside it.
    if (name == step || (name.rfind(step, 0) == 0 && (name[step.size()] == '(' || name[step.size()] == ' '))) {
      return p;
    }
  }
  // The failure is recorded here, where the missing step and the set are known; the null result
  // then only stops the walk.
  ADD_FAILURE() << "no property " << step << " in " << Narrow(set.GetName());
  return nullptr;
}

// Each step goes one level down, so every property on the way except the last must itself be a
// set. An empty path returns the root. A null result must be checked by the caller.
PSET::Property* Find(PSET::PropertySet& root, const std::vector<std::string>& path) {
  PSET::Property* at = &root;
  for (const std::string& step : path) {
    auto* set = dynamic_cast<PSET::PropertySet*>(at);
    // A plain value in the middle of the path ends the walk without a recorded failure, unlike a
    // missing child; the caller's assertion reports it.
    if (set == nullptr) return nullptr;
    at = Child(*set, step);
    if (at == nullptr) return nullptr;
  }
  return at;
}

// "<none>", "assert: <expression>", "error: <text>" or "com: <text>": how the call ended.
template <class Call>
std::string Outcome(Call&& call) {
  // The prefix of the result tells the three kinds of failure apart, so a table row fixes both the
  // kind and the text. An exception of another type is not turned into text and leaves this
  // function.
  try {
    call();
  } catch (const EXCEPTION::ExceptionAssert& e) {
    // The text is the asserted expression itself, so "assert: FALSE" in the table stands for an
    // assertion written with the literal FALSE.
    return "assert: " + LIBIFCTEST::ExpressionOf(e);
  } catch (const GE3D::Exception& e) {
    return "error: " + Narrow(e.m_msg);
  } catch (const PLATFORM::ComError& e) {
    return "com: " + Narrow(e.Description());
  }
  return "<none>";
}

// Rows are filled by position, so the order of the members matters and a new one belongs at the
// end with a default. A row that expects success can stop after the line, and only rows with their
// own property give the last member.
struct EditCase {
  const char* label;
  std::int64_t root;  // the instance whose attribute tree is edited; 1 with a path through a set: its property sets
  std::vector<std::string> path;
  // A function and not a value, so the VARIANT is built when the case runs and not when the table
  // is registered.
  std::function<VARIANT()> value;
  // This can differ from the root: an edit that starts at the sets of #1 and goes down to
  // NominalValue changes the line of #3.
  std::int64_t written;  // the instance whose line is compared
  std::string line;      // its line afterwards (unchanged when the edit fails)
  // The default means success. The test also derives the expected number of listener notices from
  // it, so the exact word matters.
  std::string outcome = "<none>";
  // Instead of a path: a property made by the test under the root set (it takes the property over).
  std::function<PSET::Property*(PSET::PropertySet&)> make = nullptr;
};

class PropertyEdits : public ::testing::TestWithParam<EditCase> {};

// Finds or makes the property, runs a single edit, then checks three things: how the call ended,
// the STEP line of the instance, and the number of change notices.
TEST_P(PropertyEdits, WriteTheValueOrNothing) {
  const EditCase& c = GetParam();
  // A new model for each row keeps the rows independent, so one row's write cannot be another
  // row's starting value.
  EditedModel model("psets.ifc");
  // The root owns the tree that the edited property is part of, so it has to stay alive until the
  // edit has run. It is declared after the model and is therefore destroyed before it.
  std::unique_ptr<PSET::PropertySet> root;
  std::vector<std::unique_ptr<PSET::PropertySet>> sets;
  // The path may be empty for rows that make their own property, and front() on an empty vector is
  // undefined, so the empty test must come first.
  if (!c.path.empty() && c.path.front().rfind("IfcPropertySet", 0) == 0) {
    sets = SetsOf(model.Get(), c.root);
    for (auto& set : sets) {
      // The row gives only the start of the label: "IfcPropertySet (#45)" matches "IfcPropertySet
      // (#45) Pset_Values". The closing bracket keeps it from matching a longer id such as #450.
      // The name is read before the move, which leaves a null pointer behind in the list.
      if (Narrow(set->GetName()).rfind(c.path.front(), 0) == 0) root = std::move(set);
    }
    // Stops the test at once, because the root is dereferenced below.
    ASSERT_TRUE(root) << c.label;
  } else {
    // GetPropertySet hands over a new tree, and the unique_ptr takes charge of freeing it.
    root.reset(STPIF::AttributesGet(model.Get()).GetPropertySet(model->FindInstanceById(c.root)));
  }
  PSET::Property* p = nullptr;
  if (c.make) {
    p = c.make(*root);
  } else {
    // A row without a property of its own must have a path, since front() is called here with no
    // further test.
    const bool throughSet = c.path.front().rfind("IfcPropertySet", 0) == 0;
    // The first step has already chosen the set and is dropped, as the walk starts inside it. A
    // plain attribute path is walked from its first step.
    p = Find(*root, std::vector<std::string>(c.path.begin() + (throughSet ? 1 : 0), c.path.end()));
  }
  // Find can return null without having recorded a failure, so this is the check that keeps a null
  // property out of the edit.
  ASSERT_NE(p, nullptr) << c.label;
  // Taken after loading the model and building the tree, so only notices sent during the edit are
  // counted.
  const int notices = model.m_changed;
  LIBIFC::PropertyAdoptDataSource adopt(new LIBIFC::PropertyAdoptDataSource::Imp());
  // The inner braces are one edit, a value with its property, and the outer ones the list that
  // holds it. The value is made inside the guarded call.
  const std::string outcome = Outcome([&] { adopt.GetImp()->Execute({{c.value(), p}}); });
  EXPECT_EQ(outcome, c.outcome) << c.label;
  // Compared after a refusal too, where the row repeats the line from the file: an error alone
  // would not prove that nothing was written.
  EXPECT_EQ(model->FindInstanceById(c.written)->GetSdaiInstance()->STEPwrite(), c.line) << c.label;
  // A write tells the listener once; a refused edit tells it nothing.
  EXPECT_EQ(model.m_changed - notices, c.outcome == "<none>" ? 1 : 0) << c.label;
}

// A property made by the test as a child of the root set.
template <class P, class... Args>
std::function<PSET::Property*(PSET::PropertySet&)> Made(Args... args) {
  // The arguments are captured by value because the function runs long after the table was built,
  // when references to them would be dead.
  return [=](PSET::PropertySet& root) -> PSET::Property* {
    auto* p = new P(args...);
    // The property is constructed without an instance of its own, and the parent link is what
    // leads a write to one. With it the refusals can name "[IfcWall][#1]"; the orphan property
    // further down has no parent and fails on "inst".
    p->m_pParent = &root;
    root.GetProperties().push_back(p);
    return p;
  };
}

// The lines of #1 and #202 as they stand in the file, shared by the rows whose edit is refused.
// They must be changed together with the model file.
const std::string kWall = "#1=IFCWALL('1WallWallWallWallWall1',$,'Wall',$,$,$,$,$);";
const std::string kContext = "#202=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.E-05,#206,$);";

// The rows fix how values are converted: a double is rounded, so 7.4 gives 7 and 2.6 gives 3,
// while a text is read up to its first unfit character, so "12abc" gives 12 and then breaks the 1
// to 3 rule. #202 already holds 3, so after 2.6 its line looks untouched and only the notice count
// shows that a write took place. For a boolean an unknown word is an error, but for a logical
// attribute it gives .U. instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, PropertyEdits,
    ::testing::Values(
        // Plain attributes of each kind.
        EditCase{"text",
                 1,
                 {"Name"},
                 [] { return Text(L"O'Neil \u00e9"); },
                 1,
                 "#1=IFCWALL('1WallWallWallWallWall1',$,'O''Neil \\X2\\00E9\\X0\\',$,$,$,$,$);"},
        // A GlobalId keeps its 22 characters of the compressed form: the schema's check refuses any other.
        EditCase{"GlobalId of 22 characters",
                 1,
                 {"GlobalId"},
                 [] { return Text(L"3vB2YO$MX4xv5uCqZZG05x"); },
                 1,
                 "#1=IFCWALL('3vB2YO$MX4xv5uCqZZG05x',$,'Wall',$,$,$,$,$);"},
        // A GlobalId is the instance's own: the other wall's is refused.
        EditCase{
            "GlobalId of the other wall",
            1,
            {"GlobalId"},
            [] { return Text(L"2WallWallWallWallWall2"); },
            1,
            kWall,
            "error: The attribute \"GlobalId\" of #1 (IfcWall) takes a GlobalId that no other instance of the model "
            "holds; it was given \"2WallWallWallWallWall2\", which #2 (IfcWall) holds: nothing was written."},
        EditCase{"GlobalId empty",
                 1,
                 {"GlobalId"},
                 [] { return Text(L""); },
                 1,
                 kWall,
                 "error: The attribute \"GlobalId\" of #1 (IfcWall) takes a text of exactly 22 characters "
                 "(IfcGloballyUniqueId); it was given \"\" (0 characters): nothing was written."},
        EditCase{"GlobalId short",
                 1,
                 {"GlobalId"},
                 [] { return Text(L"short"); },
                 1,
                 kWall,
                 "error: The attribute \"GlobalId\" of #1 (IfcWall) takes a text of exactly 22 characters "
                 "(IfcGloballyUniqueId); it was given \"short\" (5 characters): nothing was written."},
        EditCase{"GlobalId with a space",
                 1,
                 {"GlobalId"},
                 [] { return Text(L"3vB2YO$MX4xv5uCqZZG0 x"); },
                 1,
                 kWall,
                 "error: The attribute \"GlobalId\" of #1 (IfcWall) takes only the characters 0-9, A-Z, a-z, _ and $ "
                 "(IfcGloballyUniqueId); it was given \"3vB2YO$MX4xv5uCqZZG0 x\", whose character 21 (' ') is none "
                 "of them: nothing was written."},
        EditCase{"enumeration",
                 201,
                 {"CompositionType"},
                 [] { return Text(L"complex"); },
                 201,
                 "#201=IFCBUILDING('201BuildingBuildingBu',$,'Building',$,$,$,$,$,.COMPLEX.,$,$,$);"},
        EditCase{"integer text",
                 202,
                 {"CoordinateSpaceDimension"},
                 [] { return Text(L"2"); },
                 202,
                 "#202=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',2,1.E-05,#206,$);"},
        EditCase{"integer text by its leading digits",
                 202,
                 {"CoordinateSpaceDimension"},
                 [] { return Text(L"1abc"); },
                 202,
                 "#202=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',1,1.E-05,#206,$);"},
        // A number keeps the range rules of its type (IfcDimensionCount 1 to 3), read as the write would read it.
        EditCase{
            "a dimension count of 0",
            202,
            {"CoordinateSpaceDimension"},
            [] { return Int(0); },
            202,
            kContext,
            "error: The attribute \"CoordinateSpaceDimension\" of #202 (IfcGeometricRepresentationContext) takes a "
            "value of IfcDimensionCount within its rule WR1 (0 < SELF <= 3); it was given 0: nothing was written."},
        EditCase{
            "a dimension count of 12 from a text",
            202,
            {"CoordinateSpaceDimension"},
            [] { return Text(L"12abc"); },
            202,
            kContext,
            "error: The attribute \"CoordinateSpaceDimension\" of #202 (IfcGeometricRepresentationContext) takes a "
            "value of IfcDimensionCount within its rule WR1 (0 < SELF <= 3); it was given 12: nothing was written."},
        EditCase{
            "a colour's red of 1.5",
            214,
            {"Red"},
            [] { return Real(1.5); },
            214,
            "#214=IFCCOLOURRGB($,0.5,0.5,0.5);",
            "error: The attribute \"Red\" of #214 (IfcColourRgb) takes a value of IfcNormalisedRatioMeasure within "
            "its rule WR1 (0 <= SELF <= 1); it was given 1.5: nothing was written."},
        EditCase{
            "a colour's red of 1", 214, {"Red"}, [] { return Real(1.0); }, 214, "#214=IFCCOLOURRGB($,1.,0.5,0.5);"},
        // Converted by its type, never read from a member the type does not fill.
        EditCase{"integer from a double",
                 202,
                 {"CoordinateSpaceDimension"},
                 [] { return Real(2.6); },
                 202,
                 "#202=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.E-05,#206,$);"},
        EditCase{"integer from a date", 202, {"CoordinateSpaceDimension"}, Date, 202, kContext, "com: Type mismatch."},
        EditCase{"real text",
                 200,
                 {"Elevation"},
                 [] { return Text(L"3.25"); },
                 200,
                 "#200=IFCBUILDINGSTOREY('200StoreyStoreyStorey',$,'Storey',$,$,$,$,$,.ELEMENT.,3.25);"},
        EditCase{"real VT_R8 2.5",
                 200,
                 {"Elevation"},
                 [] { return Real(2.5); },
                 200,
                 "#200=IFCBUILDINGSTOREY('200StoreyStoreyStorey',$,'Storey',$,$,$,$,$,.ELEMENT.,2.5);"},
        EditCase{"real from an integer",
                 200,
                 {"Elevation"},
                 [] { return Int(4); },
                 200,
                 "#200=IFCBUILDINGSTOREY('200StoreyStoreyStorey',$,'Storey',$,$,$,$,$,.ELEMENT.,4.);"},
        EditCase{"real infinity",
                 200,
                 {"Elevation"},
                 [] { return Text(L"inf"); },
                 200,
                 "#200=IFCBUILDINGSTOREY('200StoreyStoreyStorey',$,'Storey',$,$,$,$,$,.ELEMENT.,3.);",
                 "error: The value is not a finite number; nothing was written."},
        EditCase{
            "yes any case", 204, {"SameSense"}, [] { return Text(L"YeS"); }, 204, "#204=IFCGRIDAXIS('A',#207,.T.);"},
        EditCase{"true writes true",
                 204,
                 {"SameSense"},
                 [] { return Text(L"true"); },
                 204,
                 "#204=IFCGRIDAXIS('A',#207,.T.);"},
        EditCase{"on", 204, {"SameSense"}, [] { return Text(L" On "); }, 204, "#204=IFCGRIDAXIS('A',#207,.T.);"},
        EditCase{"boolean true", 204, {"SameSense"}, [] { return Bool(true); }, 204, "#204=IFCGRIDAXIS('A',#207,.T.);"},
        EditCase{"no", 212, {"SameSense"}, [] { return Text(L"No"); }, 212, "#212=IFCGRIDAXIS('B',#207,.F.);"},
        EditCase{"off", 212, {"SameSense"}, [] { return Text(L"OFF"); }, 212, "#212=IFCGRIDAXIS('B',#207,.F.);"},
        EditCase{
            "boolean false", 212, {"SameSense"}, [] { return Bool(false); }, 212, "#212=IFCGRIDAXIS('B',#207,.F.);"},
        EditCase{"neither yes nor no",
                 212,
                 {"SameSense"},
                 [] { return Text(L"maybe"); },
                 212,
                 "#212=IFCGRIDAXIS('B',#207,.T.);",
                 "error: \"maybe\" is no yes/no value (yes, true, on, 1, -1 or no, false, off, 0); nothing was "
                 "written."},
        EditCase{"logical true",
                 205,
                 {"SelfIntersect"},
                 [] { return Text(L"TRUE"); },
                 205,
                 "#205=IFCCOMPOSITECURVE((),.T.);"},
        EditCase{"logical none of the words is unknown",
                 205,
                 {"SelfIntersect"},
                 [] { return Text(L"none"); },
                 205,
                 "#205=IFCCOMPOSITECURVE((),.U.);"},
        // Selects keep the type of the value they hold; the first case goes up from the single value through the
        // set's list of properties.
        EditCase{"single value 12.5 keeps its measure",
                 1,
                 {"IfcPropertySet (#45)", "HasProperties", "HasProperties(0)", "NominalValue"},
                 [] { return Text(L"12.5"); },
                 3,
                 "#3=IFCPROPERTYSINGLEVALUE('Width',$,IFCLENGTHMEASURE(12.5),$);"},
        // The value a select holds keeps the rules of its type: a positive length stays above 0.
        EditCase{"single positive length of 0",
                 213,
                 {"NominalValue"},
                 [] { return Real(0.0); },
                 213,
                 "#213=IFCPROPERTYSINGLEVALUE('Thickness',$,IFCPOSITIVELENGTHMEASURE(0.2),$);",
                 "error: The attribute \"NominalValue\" of #213 (IfcPropertySingleValue) takes a value of "
                 "IfcPositiveLengthMeasure within its rule WR1 (SELF > 0); it was given 0: nothing was written."},
        EditCase{"single positive length of -3 from a text",
                 213,
                 {"NominalValue"},
                 [] { return Text(L"-3"); },
                 213,
                 "#213=IFCPROPERTYSINGLEVALUE('Thickness',$,IFCPOSITIVELENGTHMEASURE(0.2),$);",
                 "error: The attribute \"NominalValue\" of #213 (IfcPropertySingleValue) takes a value of "
                 "IfcPositiveLengthMeasure within its rule WR1 (SELF > 0); it was given -3: nothing was written."},
        EditCase{"single positive length of 0.5",
                 213,
                 {"NominalValue"},
                 [] { return Real(0.5); },
                 213,
                 "#213=IFCPROPERTYSINGLEVALUE('Thickness',$,IFCPOSITIVELENGTHMEASURE(0.5),$);"},
        EditCase{"single value yes",
                 4,
                 {"NominalValue"},
                 [] { return Text(L"yes"); },
                 4,
                 "#4=IFCPROPERTYSINGLEVALUE('IsExternal',$,IFCBOOLEAN(.T.),$);"},
        EditCase{"single value integer",
                 5,
                 {"NominalValue"},
                 [] { return Real(7.4); },
                 5,
                 "#5=IFCPROPERTYSINGLEVALUE('Count',$,IFCINTEGER(7),$);"},
        EditCase{"single value text",
                 6,
                 {"NominalValue"},
                 [] { return Text(L"x'y"); },
                 6,
                 "#6=IFCPROPERTYSINGLEVALUE('Label',$,IFCLABEL('x''y'),$);"},
        EditCase{"single value logical",
                 7,
                 {"NominalValue"},
                 [] { return Text(L"false"); },
                 7,
                 "#7=IFCPROPERTYSINGLEVALUE('Checked',$,IFCLOGICAL(.F.),$);"},
        // An unset select is shown as an empty set, which is no value to edit; a value property on it has no type to
        // keep.
        EditCase{"unset single value",
                 9,
                 {"NominalValue"},
                 [] { return Text(L"5"); },
                 9,
                 "#9=IFCPROPERTYSINGLEVALUE('Empty',$,$,$);",
                 "assert: FALSE"},
        EditCase{"a value on an unset select",
                 9,
                 {},
                 [] { return Text(L"5"); },
                 9,
                 "#9=IFCPROPERTYSINGLEVALUE('Empty',$,$,$);",
                 "error: [IfcPropertySingleValue][#9]The attribute \"NominalValue\" is unset, so the type of a new "
                 "value is not known; nothing was written.",
                 Made<PSET::PropertyReal>(nullptr, L"NominalValue", 0.0)},
        // Elements of aggregates, in place.
        EditCase{"real element",
                 203,
                 {"Coordinates", "Coordinates(1)"},
                 [] { return Text(L"5"); },
                 203,
                 "#203=IFCCARTESIANPOINT((1.,5.,3.));"},
        EditCase{"integer element",
                 210,
                 {"RefLatitude", "RefLatitude(1)"},
                 [] { return Text(L"30"); },
                 210,
                 "#210=IFCSITE('210SiteSiteSiteSiteSi',$,'Site',$,$,$,$,$,.ELEMENT.,(1,30,3),$,$,$,$);"},
        EditCase{"text element",
                 211,
                 {"MiddleNames", "MiddleNames(0)"},
                 [] { return Text(L"Q"); },
                 211,
                 "#211=IFCPERSON($,'Family',$,('Q','Second'),$,$,$,$);"},
        EditCase{"text select element",
                 8,
                 {"ListValues", "ListValues(0)"},
                 [] { return Text(L"b'c"); },
                 8,
                 "#8=IFCPROPERTYLISTVALUE('List',$,(IFCLABEL('b''c'),IFCLENGTHMEASURE(1.5),IFCINTEGER(4),"
                 "IFCBOOLEAN(.T.),IFCLOGICAL(.T.)),$);"},
        EditCase{"real select element",
                 8,
                 {"ListValues", "ListValues(1)"},
                 [] { return Text(L"2.5"); },
                 8,
                 "#8=IFCPROPERTYLISTVALUE('List',$,(IFCLABEL('a'),IFCLENGTHMEASURE(2.5),IFCINTEGER(4),"
                 "IFCBOOLEAN(.T.),IFCLOGICAL(.T.)),$);"},
        EditCase{"integer select element",
                 8,
                 {"ListValues", "ListValues(2)"},
                 [] { return Text(L"9"); },
                 8,
                 "#8=IFCPROPERTYLISTVALUE('List',$,(IFCLABEL('a'),IFCLENGTHMEASURE(1.5),IFCINTEGER(9),"
                 "IFCBOOLEAN(.T.),IFCLOGICAL(.T.)),$);"},
        EditCase{"boolean select element",
                 8,
                 {"ListValues", "ListValues(3)"},
                 [] { return Text(L"no"); },
                 8,
                 "#8=IFCPROPERTYLISTVALUE('List',$,(IFCLABEL('a'),IFCLENGTHMEASURE(1.5),IFCINTEGER(4),"
                 "IFCBOOLEAN(.F.),IFCLOGICAL(.T.)),$);"},
        EditCase{"logical element",
                 8,
                 {"ListValues", "ListValues(4)"},
                 [] { return Text(L"false"); },
                 8,
                 "#8=IFCPROPERTYLISTVALUE('List',$,(IFCLABEL('a'),IFCLENGTHMEASURE(1.5),IFCINTEGER(4),"
                 "IFCBOOLEAN(.T.),IFCLOGICAL(.T.)),$);",
                 "assert: FALSE"},
        // Properties that do not fit.
        EditCase{"an attribute the instance lacks",
                 1,
                 {},
                 [] { return Text(L"x"); },
                 1,
                 kWall,
                 "error: [IfcWall][#1]The instance has no attribute \"Nope\"; nothing was written.",
                 Made<PSET::PropertyStr>(nullptr, L"Nope", L"")},
        EditCase{"a kind that does not fit the attribute",
                 1,
                 {},
                 [] { return Text(L"1.5"); },
                 1,
                 kWall,
                 "assert: FALSE",
                 Made<PSET::PropertyReal>(nullptr, L"Name", 0.0)},
        EditCase{"a value that is no text", 1, {"Name"}, Date, 1, kWall, "com: Type mismatch."}),
    [](const ::testing::TestParamInfo<EditCase>& info) {
      // Test names may hold only letters, digits and underscores, so "real VT_R8 2.5" becomes
      // "real_VT_R8_2_5". Labels that differ only in other characters would get the same name,
      // which the framework does not accept.
      std::string name;
      // Labels should stay plain ASCII, because std::isalnum is undefined for a negative char.
      for (const char* c = info.param.label; *c != '\0'; ++c) name.push_back(std::isalnum(*c) ? *c : '_');
      return name;
    });

// A property that stands for no instance cannot be written.
TEST(PropertyEditsFailing, APropertyWithoutInstance) {
  // It lives on the stack and is put under no set, so neither its null first argument nor a parent
  // can lead to an instance.
  PSET::PropertyStr orphan(nullptr, L"Name", L"x");
  LIBIFC::PropertyAdoptDataSource adopt(new LIBIFC::PropertyAdoptDataSource::Imp());
  // The assertion is matched by its expression, so renaming that variable in the write code
  // changes this text.
  EXPECT_EQ(LIBIFCTEST::AssertExpression([&] { adopt.GetImp()->Execute({{Text(L"y"), &orphan}}); }), "inst");
}

// The edits before a failing one stay written, each with its undo unit; the ones after it are not made.
TEST(PropertyEditsFailing, EditsBeforeTheFailureStayWritten) {
  EditedModel model("psets.ifc");
  std::unique_ptr<PSET::PropertySet> wall(STPIF::AttributesGet(model.Get()).GetPropertySet(model->FindInstanceById(1)));
  std::unique_ptr<PSET::PropertySet> axis(
      STPIF::AttributesGet(model.Get()).GetPropertySet(model->FindInstanceById(212)));
  // The mark is set before the edits, so the Undo below has a point to return to and takes back
  // what Execute wrote.
  model.Undo().Add(new UTIL::UndoUnitMark());
  LIBIFC::PropertyAdoptDataSource adopt(new LIBIFC::PropertyAdoptDataSource::Imp());
  std::vector<LIBIFC::PropertyEdit> edits;
  // The order is the point of the test: a good edit, one that fails, and another good one.
  // "perhaps" is none of the yes/no words, which shows only when its turn to be written comes,
  // after the name is already stored.
  edits.emplace_back(Text(L"First"), Find(*wall, {"Name"}));
  edits.emplace_back(Text(L"perhaps"), Find(*axis, {"SameSense"}));
  edits.emplace_back(Text(L"Third"), Find(*wall, {"Description"}));
  // The list is moved into the call and must not be used afterwards.
  EXPECT_THROW(adopt.GetImp()->Execute(std::move(edits)), GE3D::Exception);
  const Instance* wallInstance = model->FindInstanceById(1);
  EXPECT_EQ(wallInstance->GetStr(L"Name"), CString(L"First"));
  // Description is unset in the file, so a value here would mean that the edit after the failure
  // had been made.
  EXPECT_TRUE(wallInstance->IsNull(L"Description"));
  EXPECT_TRUE(model->FindInstanceById(212)->GetBool(L"SameSense"));
  // The first edit left its undo unit although the call as a whole threw, so the old name can be
  // brought back.
  model.Undo().Undo();
  EXPECT_EQ(wallInstance->GetStr(L"Name"), CString(L"Wall"));
}

// A value the schema refuses writes nothing at all, not even the edits before it.
TEST(PropertyEditsFailing, ARefusalOfTheSchemaWritesNothing) {
  EditedModel model("psets.ifc");
  std::unique_ptr<PSET::PropertySet> wall(STPIF::AttributesGet(model.Get()).GetPropertySet(model->FindInstanceById(1)));
  // Counted before the edits, so the last check can show that a refusal leaves no undo unit, not
  // even an empty one.
  const std::size_t units = model.Undo().GetUnits().size();
  LIBIFC::PropertyAdoptDataSource adopt(new LIBIFC::PropertyAdoptDataSource::Imp());
  std::vector<LIBIFC::PropertyEdit> edits;
  // This edit is valid by itself. It comes first so that the test can tell a check of the whole
  // list before writing from a check made edit by edit.
  edits.emplace_back(Text(L"First"), Find(*wall, {"Name"}));
  edits.emplace_back(Text(L"short"), Find(*wall, {"GlobalId"}));
  // Check takes the list without consuming it and has to be called before Execute, which gets it
  // by move. Both must refuse the five-character GlobalId.
  EXPECT_THROW(adopt.GetImp()->Check(edits), GE3D::Exception);
  EXPECT_THROW(adopt.GetImp()->Execute(std::move(edits)), GE3D::Exception);
  // The whole line is compared, which covers the Name of the first edit as well as the refused
  // GlobalId.
  EXPECT_EQ(model->FindInstanceById(1)->GetSdaiInstance()->STEPwrite(), kWall);
  EXPECT_EQ(model.Undo().GetUnits().size(), units);
}

// The cases cover text, a real, a boolean and a kind that has no text form here.
TEST(ConvVariantAsStr, TextOfEachKind) {
  EXPECT_EQ(Narrow(LIBIFC::ConvVariantAsStr(Text(L"abc"))), "abc");
  VARIANT nullText;
  nullText.vt = VT_BSTR;
  EXPECT_EQ(Narrow(LIBIFC::ConvVariantAsStr(nullText)), "");
  // 0.1 has no exact binary form; printed with 17 digits it would read 0.10000000000000001. The
  // short form is required.
  EXPECT_EQ(Narrow(LIBIFC::ConvVariantAsStr(Real(0.1))), "0.1");
  EXPECT_EQ(Narrow(LIBIFC::ConvVariantAsStr(Bool(true))), "-1");
  // Caught by hand and not with EXPECT_THROW, because the error code is checked too. If nothing is
  // thrown, the line after the call records the failure.
  try {
    LIBIFC::ConvVariantAsStr(Date());
    ADD_FAILURE() << "a date became text";
  } catch (const PLATFORM::ComError& e) {
    EXPECT_EQ(e.Error(), DISP_E_TYPEMISMATCH);
  }
}

}  // namespace
