// Writes checked against the schema before anything is recorded (a reference of the declared type and never to a
// deleted instance, no unset value in a mandatory attribute, a list within its bounds, a text within its width, a SET
// of distinct instances or values, a GlobalId of its own), alone or the several writes of one edit together, and
// what a plain save names: the instances that edits since the open left with a mandatory value unset or referring to
// a deleted instance.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "DocumentSupport.h"
#include "Lib3d/Base/Exception.h"
#include "LibPlatform/TextConv.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/AttrScalar.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/References.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibStepcode/WriteCheck.h"

// Strings built from short literals, which GCC 12 reports falsely (GCC bug 105329).
#include "LibUnitTest/Gcc12StringCopiesBegin.h"

using namespace STPIFDOCTEST;

namespace {

// Asks the write checks for their verdict on proposed writes and compares the exact sentence of
// each refusal, an empty one meaning that the write is taken. Tables hold the cases; a loop
// resolves the attribute in a loaded model, builds the proposal and asks. Single writes share one
// model per table, so deletions made by a case stay for those after it, while batches and edits
// load a fresh model each time. The last tests really edit a model and check which instances a
// save would name.
std::string Utf8(const CString& text) { return PLATFORM::WideToUtf8(text.View()); }

// Bundles a loaded document with its undo manager. A constructor cannot use the fatal assertions
// of the test library, so each test asserts stp itself before it uses the model.
struct Model {
  // Declared before the document, which is opened with a pointer to its manager, so that it is
  // destroyed after the document.
  UndoSetup undo;
  std::unique_ptr<STPIF::STPHelper> stp;
  explicit Model(const char* file = "writes_ifc2x3.ifc") {
    const CString path(std::string(KESTREL_TEST_DATA_DIR) + "/" + file);
    stp.reset(STPIF::STPHelper::Open(path, nullptr, &undo.mgr, nullptr));
  }
  // The instance comes back non-const even from a const model, which lets the cases of a table
  // delete instances although they only receive a const reference. A deleted instance is still
  // found by its id.
  STPIF::Instance* operator[](std::int64_t id) const { return stp->FindInstanceById(id); }
  // The id must be one the model holds; only a wrong attribute name is left for the caller to
  // check.
  STPIF::Attr* Attr(std::int64_t id, const wchar_t* name) const { return (*this)[id]->GetAttr(name); }
};

// One write: the attribute (an element of a list with element >= 0), what it is given, and the refusal expected
// (empty: taken). A refusal of "*" is checked for its beginning only: the attribute and its instance.
struct WriteCase {
  // Shown in the trace of a failure; it has no effect on the check.
  const char* what;
  std::int64_t id;
  const wchar_t* attr;
  int element;
  // A function instead of a ready proposal, because references need the instances of a loaded
  // model, and because a case that deletes something must do so only when its turn comes.
  std::function<STPIF::ProposedWrite(const Model&)> value;
  const char* refusal;
};

// Looks the instance up in the model of the running test, so a case can name its target by the
// number it has in the file.
STPIF::ProposedWrite Ref(const Model& m, std::int64_t id) { return STPIF::ProposedWrite::Reference(m[id]); }

// An instance of the type made and deleted again (the model keeps it, marked).
const STPIF::Instance* Deleted(const Model& m, const wchar_t* type) {
  // Each call takes the next free number. The file ends at #17, so the deleted direction is #18,
  // the two placements #19 and #20, and the point #21. Two expected sentences quote such numbers,
  // so a new case that creates an instance before them, or a change of their order, changes those
  // sentences.
  STPIF::Instance* made = m.stp->CreateInstance(type);
  // Deletion only marks the instance, so the pointer returned below stays valid and can be offered
  // as a reference.
  made->Delete();
  return made;
}

// Covers one rule after the other with a value that keeps it and one that breaks it: the declared
// type and its subtypes, selects, mandatory and optional attributes, list bounds, and the length
// and characters of a GlobalId. Clearing is taken for the optional PlacementRelTo and refused for
// SweptArea, but a deleted instance is refused for both, since being optional allows no value, not
// a dead one.
const std::vector<WriteCase>& WriteCases() {
  using W = STPIF::ProposedWrite;
  // Counts are proposed without elements, so the bounds are tested on the number alone:
  // Coordinates takes 1 to 3, so 0, 4 and a million are refused while 1 and 3 pass. Built once on
  // first use; the functions inside still run anew for each model they are given.
  static const std::vector<WriteCase> cases = {
      {"a direction where a direction belongs", 11, L"ExtrudedDirection", -1, [](const Model& m) { return Ref(m, 6); },
       ""},
      {"an owner history where a direction belongs", 11, L"ExtrudedDirection", -1,
       [](const Model& m) { return Ref(m, 1); },
       "The attribute \"ExtrudedDirection\" of #11 (IfcExtrudedAreaSolid) takes an instance of IfcDirection; it was "
       "given #1 (IfcOwnerHistory): nothing was written."},
      {"no profile in the mandatory SweptArea", 11, L"SweptArea", -1, [](const Model&) { return W::Unset(); },
       "The attribute \"SweptArea\" of #11 (IfcExtrudedAreaSolid) is not optional: it takes an instance of "
       "IfcProfileDef; it was given none (an unset value): nothing was written."},
      {"a null reference into SweptArea", 11, L"SweptArea", -1, [](const Model&) { return W::Reference(nullptr); },
       "*"},
      {"a subtype of the declared type", 11, L"SweptArea", -1, [](const Model& m) { return Ref(m, 10); }, ""},
      {"a 3D placement in the select of placements", 12, L"RelativePlacement", -1,
       [](const Model& m) { return Ref(m, 7); }, ""},
      {"a 2D placement in the select of placements", 12, L"RelativePlacement", -1,
       [](const Model& m) { return Ref(m, 9); }, ""},
      {"an owner history in the select of placements", 12, L"RelativePlacement", -1,
       [](const Model& m) { return Ref(m, 1); },
       "The attribute \"RelativePlacement\" of #12 (IfcLocalPlacement) takes a value of IfcAxis2Placement (an "
       "instance of IfcAxis2Placement2D, IfcAxis2Placement3D, or a typed value); it was given #1 (IfcOwnerHistory): "
       "nothing was written."},
      {"a deleted direction", 11, L"ExtrudedDirection", -1,
       [](const Model& m) { return W::Reference(Deleted(m, L"IfcDirection")); },
       "The attribute \"ExtrudedDirection\" of #11 (IfcExtrudedAreaSolid) takes an instance of the model; it was "
       "given #18 (IfcDirection), which was deleted: nothing was written."},
      {"a deleted placement in the select of placements", 12, L"RelativePlacement", -1,
       [](const Model& m) { return W::Reference(Deleted(m, L"IfcAxis2Placement3D")); }, "*"},
      {"the optional PlacementRelTo given a deleted placement", 12, L"PlacementRelTo", -1,
       [](const Model& m) { return W::Reference(Deleted(m, L"IfcLocalPlacement")); }, "*"},
      {"the optional PlacementRelTo cleared", 12, L"PlacementRelTo", -1, [](const Model&) { return W::Unset(); }, ""},
      {"an instance into a text", 13, L"Name", -1, [](const Model& m) { return Ref(m, 1); },
       "The attribute \"Name\" of #13 (IfcWall) takes a value of IfcLabel, no instance; it was given #1 "
       "(IfcOwnerHistory): nothing was written."},
      {"the mandatory OwnerHistory cleared (IFC2X3)", 14, L"OwnerHistory", -1, [](const Model&) { return W::Unset(); },
       "*"},
      {"one coordinate", 5, L"Coordinates", -1, [](const Model&) { return W::Count(1); }, ""},
      {"three coordinates", 5, L"Coordinates", -1, [](const Model&) { return W::Count(3); }, ""},
      {"no coordinate", 5, L"Coordinates", -1, [](const Model&) { return W::Count(0); },
       "The attribute \"Coordinates\" of #5 (IfcCartesianPoint) takes 1 to 3 elements; it was given 0: nothing was "
       "written."},
      {"four coordinates", 5, L"Coordinates", -1, [](const Model&) { return W::Count(4); }, "*"},
      {"a million coordinates", 5, L"Coordinates", -1, [](const Model&) { return W::Count(1000000); }, "*"},
      {"a polyline of two points", 15, L"Points", -1,
       [](const Model& m) {
         // Two points are the fewest that Points takes, so this case sits on the lower bound; the
         // case with one point lies just below it.
         return W::References({m[5], m[8]});
       },
       ""},
      {"a polyline with a deleted point", 15, L"Points", -1,
       [](const Model& m) {
         // The number of elements is in order here, so the refusal can only come from the deleted
         // second point. One bad element is enough to refuse the whole list.
         return W::References({m[5], Deleted(m, L"IfcCartesianPoint")});
       },
       "An element of the attribute \"Points\" of #15 (IfcPolyline) takes an instance of the model; it was given #21 "
       "(IfcCartesianPoint), which was deleted: nothing was written."},
      {"a polyline of one point", 15, L"Points", -1, [](const Model& m) { return W::References({m[5]}); },
       "The attribute \"Points\" of #15 (IfcPolyline) takes at least 2 elements; it was given 1: nothing was "
       "written."},
      {"a polyline with an owner history among its points", 15, L"Points", -1,
       [](const Model& m) {
         // Each element is held against the element type of the list, IfcCartesianPoint, and the
         // sentence therefore speaks of an element and not of the attribute.
         return W::References({m[5], m[1]});
       },
       "An element of the attribute \"Points\" of #15 (IfcPolyline) takes an instance of IfcCartesianPoint; it was "
       "given #1 (IfcOwnerHistory): nothing was written."},
      {"an element of a list of products given an owner history", 16, L"RelatedElements", 0,
       [](const Model& m) { return Ref(m, 1); },
       "An element of the attribute \"RelatedElements\" of #16 (IfcRelContainedInSpatialStructure) takes an "
       "instance of IfcProduct; it was given #1 (IfcOwnerHistory): nothing was written."},
      // A product the SET lacks (#14, the footing, is its other element: see RuleCases for a member given twice).
      {"an element of a list of products given a wall", 16, L"RelatedElements", 0,
       [](const Model& m) { return Ref(m, 17); }, ""},
      {"an element of a list of products given a deleted wall", 16, L"RelatedElements", 0,
       [](const Model& m) { return W::Reference(Deleted(m, L"IfcWall")); }, "*"},
      {"an element of a list cleared", 16, L"RelatedElements", 0, [](const Model&) { return W::Unset(); }, "*"},
      {"a GlobalId of 22 characters", 13, L"GlobalId", -1,
       [](const Model&) { return W::Text(L"3vB2YO$MX4xv5uCqZZG05x"); }, ""},
      {"an empty GlobalId", 13, L"GlobalId", -1, [](const Model&) { return W::Text(L""); },
       "The attribute \"GlobalId\" of #13 (IfcWall) takes a text of exactly 22 characters (IfcGloballyUniqueId); it "
       "was given \"\" (0 characters): nothing was written."},
      {"a short GlobalId", 13, L"GlobalId", -1, [](const Model&) { return W::Text(L"short"); },
       "The attribute \"GlobalId\" of #13 (IfcWall) takes a text of exactly 22 characters (IfcGloballyUniqueId); it "
       "was given \"short\" (5 characters): nothing was written."},
      {"a GlobalId of 23 characters", 13, L"GlobalId", -1,
       [](const Model&) { return W::Text(L"3vB2YO$MX4xv5uCqZZG05xA"); }, "*"},
      {"a GlobalId with a character of no base-64 digit", 13, L"GlobalId", -1,
       [](const Model&) { return W::Text(L"3vB2YO$MX4xv5uCqZZG05!"); },
       "The attribute \"GlobalId\" of #13 (IfcWall) takes only the characters 0-9, A-Z, a-z, _ and $ "
       "(IfcGloballyUniqueId); it was given \"3vB2YO$MX4xv5uCqZZG05!\", whose character 22 ('!') is none of them: "
       "nothing was written."},
      {"any name", 13, L"Name", -1,
       [](const Model&) {
         // 300 characters are taken because this model is IFC2X3, where the label has no width;
         // the IFC4 test below refuses 256 for the same attribute.
         static const CString name(L'x', 300);  // a proposal views its text: the text outlives it
         return W::Text(name);
       },
       ""},
  };
  return cases;
}

// Values against the range rules of their defined types (and those of the types they are defined over), a SET's
// members, and GlobalIds already in the model (rules_ifc2x3.ifc). The last case deletes #8.
const std::vector<WriteCase>& RuleCases() {
  using W = STPIF::ProposedWrite;
  // Builds a proposal from the GlobalId another instance stores. The text is shared by all calls
  // and overwritten by the next one, so a proposal must be used up before guidOf is called again;
  // the loop over the table does that, one case at a time.
  const auto guidOf = [](const Model& m, std::int64_t id) {
    static CString text;  // a proposal views its text: the text outlives it
    const std::string stored = m[id]->GetSdaiInstance()->attributes[0].String()->asStr();  // between quotes
    // Drops the first and last character: from 24 stored characters the 22 between the apostrophes
    // remain.
    text = CString(stored.substr(1, stored.size() - 2).c_str());
    return W::Text(text);
  };
  // Ranges are tried on and just beyond their limits: for 0 < SELF <= 3 the values 1 and 3 pass, 0
  // and 4 do not. A NaN is refused too, although every ordering comparison with it is false, so a
  // check that only looked for values too small would let it through. In a select the type named
  // with the value picks the rule: 0 is refused as IfcPositiveLengthMeasure and taken as
  // IfcLengthMeasure.
  static const std::vector<WriteCase> cases = {
      {"a profile's XDim of 0 (IfcPositiveLengthMeasure)", 11, L"XDim", -1, [](const Model&) { return W::Real(0.0); },
       "The attribute \"XDim\" of #11 (IfcRectangleProfileDef) takes a value of IfcPositiveLengthMeasure within its "
       "rule WR1 (SELF > 0); it was given 0: nothing was written."},
      {"a profile's XDim of -1", 11, L"XDim", -1, [](const Model&) { return W::Real(-1.0); }, "*"},
      {"a profile's XDim that is no number", 11, L"XDim", -1,
       [](const Model&) { return W::Real(std::numeric_limits<double>::quiet_NaN()); }, "*"},
      {"a profile's XDim of 1e-9", 11, L"XDim", -1, [](const Model&) { return W::Real(1e-9); }, ""},
      {"a CoordinateSpaceDimension of 0 (IfcDimensionCount)", 5, L"CoordinateSpaceDimension", -1,
       [](const Model&) { return W::Integer(0); },
       "The attribute \"CoordinateSpaceDimension\" of #5 (IfcGeometricRepresentationContext) takes a value of "
       "IfcDimensionCount within its rule WR1 (0 < SELF <= 3); it was given 0: nothing was written."},
      {"a CoordinateSpaceDimension of 4", 5, L"CoordinateSpaceDimension", -1,
       [](const Model&) { return W::Integer(4); }, "*"},
      {"a CoordinateSpaceDimension of -1", 5, L"CoordinateSpaceDimension", -1,
       [](const Model&) { return W::Integer(-1); }, "*"},
      {"a CoordinateSpaceDimension of 1", 5, L"CoordinateSpaceDimension", -1,
       [](const Model&) { return W::Integer(1); }, ""},
      {"a CoordinateSpaceDimension of 3", 5, L"CoordinateSpaceDimension", -1,
       [](const Model&) { return W::Integer(3); }, ""},
      {"a red of 1.5 (IfcNormalisedRatioMeasure)", 12, L"Red", -1, [](const Model&) { return W::Real(1.5); },
       "The attribute \"Red\" of #12 (IfcColourRgb) takes a value of IfcNormalisedRatioMeasure within its rule WR1 "
       "(0 <= SELF <= 1); it was given 1.5: nothing was written."},
      {"a red of 1", 12, L"Red", -1, [](const Model&) { return W::Real(1.0); }, ""},
      {"a red of 0", 12, L"Red", -1, [](const Model&) { return W::Real(0.0); }, ""},
      {"a month of 13 (IfcMonthInYearNumber)", 13, L"MonthComponent", -1, [](const Model&) { return W::Integer(13); },
       "*"},
      {"a month of 12", 13, L"MonthComponent", -1, [](const Model&) { return W::Integer(12); }, ""},
      // IFC2X3 gives IfcDayInMonthNumber no rule (IFC4 does): each schema's own rules hold.
      {"a day of 32 in IFC2X3", 13, L"DayComponent", -1, [](const Model&) { return W::Integer(32); }, ""},
      {"a positive length of 0 in a select", 10, L"NominalValue", -1,
       [](const Model&) { return W::Real(0.0, L"IfcPositiveLengthMeasure"); },
       "The attribute \"NominalValue\" of #10 (IfcPropertySingleValue) takes a value of IfcPositiveLengthMeasure "
       "within its rule WR1 (SELF > 0); it was given 0: nothing was written."},
      {"a positive length of 0.2 in a select", 10, L"NominalValue", -1,
       [](const Model&) { return W::Real(0.2, L"IfcPositiveLengthMeasure"); }, ""},
      {"a length of 0 in a select", 10, L"NominalValue", -1,
       [](const Model&) { return W::Real(0.0, L"IfcLengthMeasure"); }, ""},
      {"a SET given one wall twice", 9, L"RelatedObjects", -1,
       [](const Model& m) {
         // The wall is in the SET already, but that is not the reason for the refusal: a list
         // given whole is compared only with itself, and here it names #6 twice.
         return W::References({m[6], m[6]});
       },
       "An element of the attribute \"RelatedObjects\" of #9 (IfcRelAggregates) takes an instance the SET does not "
       "hold yet; it was given #6 (IfcWall), which it would hold twice: nothing was written."},
      {"a SET given two walls", 9, L"RelatedObjects", -1,
       [](const Model& m) {
         // Taken although the SET holds #6 now, because the new list takes the place of the old
         // one. An append is different: it is also compared with the members that stay, so #7 is
         // refused there.
         return W::References({m[6], m[8]});
       },
       ""},
      {"a wall the SET holds appended", 9, L"RelatedObjects", -1, [](const Model& m) { return W::Appended({m[7]}, 2); },
       "An element of the attribute \"RelatedObjects\" of #9 (IfcRelAggregates) takes an instance the SET does not "
       "hold yet; it was given #7 (IfcWall), which it would hold twice: nothing was written."},
      {"another wall appended to the SET", 9, L"RelatedObjects", -1,
       [](const Model& m) { return W::Appended({m[8]}, 2); }, ""},
      {"a SET's element given the wall of the other", 9, L"RelatedObjects", 0, [](const Model& m) { return Ref(m, 7); },
       "*"},
      {"a SET's element given its own wall", 9, L"RelatedObjects", 0, [](const Model& m) { return Ref(m, 6); }, ""},
      {"a SET's element given a wall it lacks", 9, L"RelatedObjects", 0, [](const Model& m) { return Ref(m, 8); }, ""},
      {"a LIST given one point twice", 14, L"Points", -1,
       [](const Model& m) {
         // The same pair of equal references that a SET refuses is taken here, as a LIST may
         // repeat its elements.
         return W::References({m[3], m[3]});
       },
       ""},
      {"the GlobalId of another wall", 6, L"GlobalId", -1, [guidOf](const Model& m) { return guidOf(m, 7); },
       "The attribute \"GlobalId\" of #6 (IfcWall) takes a GlobalId that no other instance of the model holds; it "
       "was given \"2O2Fr$t4X7Zf8NOew3FLOJ\", which #7 (IfcWall) holds: nothing was written."},
      {"the GlobalId of a relationship", 6, L"GlobalId", -1, [guidOf](const Model& m) { return guidOf(m, 9); }, "*"},
      {"its own GlobalId", 6, L"GlobalId", -1, [guidOf](const Model& m) { return guidOf(m, 6); }, ""},
      {"a new GlobalId", 6, L"GlobalId", -1, [](const Model&) { return W::Text(L"3vB2YO$MX4xv5uCqZZG05x"); }, ""},
      {"the GlobalId of a deleted wall", 6, L"GlobalId", -1,
       [guidOf](const Model& m) {
         // This has to remain the last case: earlier ones offer #8 as a living wall, and the table
         // runs on one model in which the deletion stays.
         m[8]->Delete();
         // The lookup still works after the deletion. The case expects that a GlobalId held only
         // by a deleted instance is free to be used again.
         return guidOf(m, 8);
       },
       ""},
  };
  return cases;
}

// Runs a table on one model. WriteRefusal only judges and records nothing, so an accepted case
// leaves no trace: after the SET was offered #6 and #8, the next case still finds #7 in it. What
// does carry over are the instances that the case functions create or delete.
void ExpectDecisions(const Model& model, const std::vector<WriteCase>& table) {
  for (const WriteCase& c : table) {
    SCOPED_TRACE(c.what);
    STPIF::Attr* attr = model.Attr(c.id, c.attr);
    ASSERT_TRUE(attr);
    if (c.element >= 0) {
      // For a case on an element the attribute found by name is the list, and the check has to be
      // asked about the element's own attribute. A fixture without that element makes at() throw
      // instead of testing something else.
      auto* list = dynamic_cast<STPIF::AttrAggr*>(attr);
      ASSERT_TRUE(list);
      attr = list->GetAttrs().at(static_cast<std::size_t>(c.element));
    }
    // The proposal is built in the same expression that uses it and exactly once per case, which
    // keeps the numbers of newly made instances predictable.
    const std::string refusal = Utf8(STPIF::WriteRefusal(*attr, c.value(model)));
    if (std::string(c.refusal) == "*") {
      EXPECT_FALSE(refusal.empty());
      // The beginning that a shortened expectation still demands, for example: The attribute
      // "XDim" of #11 (. It proves that the right attribute and instance are blamed without
      // repeating the rest of the sentence.
      const std::string subject = std::string(c.element >= 0 ? "An element of the attribute \"" : "The attribute \"") +
                                  Utf8(CString(c.attr)) + "\" of #" + std::to_string(c.id) + " (";
      // With the start position 0 rfind can match only at the very beginning, so this is a test
      // for a prefix.
      EXPECT_EQ(refusal.rfind(subject, 0), 0u) << refusal;
      EXPECT_NE(refusal.find(": nothing was written."), std::string::npos) << refusal;
    } else {
      EXPECT_EQ(refusal, c.refusal);
    }
  }
}

TEST(WriteCheck, TheSchemaDecidesEveryWrite) {
  const Model model;
  ASSERT_TRUE(model.stp);
  ExpectDecisions(model, WriteCases());
}

TEST(WriteCheck, ValuesKeepTheRulesOfTheirTypesSetsTheirMembersOnceAndGlobalIdsAreTheirOwn) {
  const Model model("rules_ifc2x3.ifc");
  ASSERT_TRUE(model.stp);
  ExpectDecisions(model, RuleCases());
}

// IFC4 gives its texts widths (IfcLabel and IfcIdentifier STRING(255)); IfcText has none, so a text of any length
// is taken, 2 million characters too, and a label one character too long is refused with the sentence.
TEST(WriteCheck, TextsKeepTheWidthsOfTheirIfc4Types) {
  UndoSetup undo;
  const CString path(std::string(KESTREL_TEST_DATA_DIR) + "/instance_ifc4.ifc");
  std::unique_ptr<STPIF::STPHelper> model(STPIF::STPHelper::Open(path, nullptr, &undo.mgr, nullptr));
  ASSERT_TRUE(model);
  // A refused text is quoted with its first 40 characters followed by dots, which keeps the
  // sentence short even for 2 million characters; the true length is given separately.
  const CString x40(L'x', 40);
  // The lengths lie on both sides of the limit, 255 and 256. The description has the same 2
  // million characters as a refused name, so only the declared type of the attribute makes the
  // difference.
  const struct {
    const char* what;
    std::int64_t id;
    const wchar_t* attr;
    int length;
    // A string and not a literal, because the expected sentences are put together with the 40
    // characters above.
    std::string refusal;
  } cases[] = {
      {"a name of 255 characters", 1, L"Name", 255, ""},
      {"a name of 256 characters", 1, L"Name", 256,
       "The attribute \"Name\" of #1 (IfcWall) takes a text of at most 255 characters (IfcLabel); it was given \"" +
           Utf8(x40) + "...\" (256 characters): nothing was written."},
      {"a name of 2 million characters", 1, L"Name", 2000000,
       "The attribute \"Name\" of #1 (IfcWall) takes a text of at most 255 characters (IfcLabel); it was given \"" +
           Utf8(x40) + "...\" (2000000 characters): nothing was written."},
      {"a property's name of 256 characters", 5, L"Name", 256, "*"},
      {"a description of 2 million characters", 1, L"Description", 2000000, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    STPIF::Instance* instance = model->FindInstanceById(c.id);
    ASSERT_TRUE(instance);
    STPIF::Attr* attr = instance->GetAttr(c.attr);
    ASSERT_TRUE(attr);
    // The proposal only views its text. The temporary lives until the end of this full expression,
    // so it outlasts the check; kept in a variable, the proposal would point at a text that is
    // gone.
    const std::string refusal = Utf8(STPIF::WriteRefusal(*attr, STPIF::ProposedWrite::Text(CString(L'x', c.length))));
    if (c.refusal == "*") {
      // In this table the star stands for a looser check than above: only the width and the type
      // name must appear. It shows that the name of a property is limited through IfcIdentifier,
      // not IfcLabel.
      EXPECT_NE(refusal.find("takes a text of at most 255 characters (IfcIdentifier)"), std::string::npos) << refusal;
    } else {
      EXPECT_EQ(refusal, c.refusal);
    }
  }
}

// The writes of one edit, checked together (sets_ifc4.ifc, sets_ifc2x3.ifc): the values of a SET (a list given whole
// by a client, or its elements written one by one, several in one edit), and GlobalIds given to several instances at
// once, against each other and against the model as the edit leaves it.
struct BatchWrite {
  std::int64_t id;
  const wchar_t* attr;
  int element;  // -1: the attribute itself
  // A ready proposal is enough here, as the cases use only numbers and texts and no instance of a
  // loaded model.
  STPIF::ProposedWrite write;
};
// Each case names its own file and gets a freshly opened model, so the order of the cases does not
// matter.
struct BatchCase {
  const char* what;
  const char* file;
  std::vector<BatchWrite> writes;
  const char* refusal;  // empty: taken; "*": refused, naming the attribute of the first write's instance
};

// The days of #1 are 1 and 15, in that order. The SET is judged as the whole edit leaves it:
// giving 15 to the first element and 1 to the second is taken, although after the first write
// alone it would hold 15 twice. Giving 20 to both is refused, though neither write clashes with a
// stored value. Values are compared by number across types, so 31 and 31.0 are equal, while texts
// that differ in case are distinct.
const std::vector<BatchCase>& BatchCases() {
  using W = STPIF::ProposedWrite;
  // Wraps the elements of a list given whole; despite its name it serves the lists of integers and
  // texts as well.
  const auto days = [](std::vector<W> values) { return W::Values(std::move(values)); };
  // GlobalIds follow the same principle across instances. #2, #3 and #4 hold the ones ending in H,
  // J and K. #2 may take K when #4 gets a new one in the same edit, but not J, which #3 still
  // holds. If one attribute is written twice the last write counts: #2 ends with the C text, so #3
  // may take the A text that #2 was given first.
  static const std::vector<BatchCase> cases = {
      {"a SET of days given 31 twice",
       "sets_ifc4.ifc",
       {{1, L"DayComponent", -1, days({W::Integer(31), W::Integer(31)})}},
       "An element of the attribute \"DayComponent\" of #1 (IfcRecurrencePattern) takes a value the SET does not hold "
       "yet; it was given 31, which it would hold twice: nothing was written."},
      {"a SET of days given 31 and 31.0",
       "sets_ifc4.ifc",
       {{1, L"DayComponent", -1, days({W::Integer(31), W::Real(31.0)})}},
       "*"},
      {"a SET of days given 1 and 31",
       "sets_ifc4.ifc",
       {{1, L"DayComponent", -1, days({W::Integer(1), W::Integer(31)})}},
       ""},
      {"a SET of days given 32",
       "sets_ifc4.ifc",
       {{1, L"DayComponent", -1, days({W::Integer(32)})}},
       "An element of the attribute \"DayComponent\" of #1 (IfcRecurrencePattern) takes a value of "
       "IfcDayInMonthNumber within its rule ValidRange (1 <= SELF <= 31); it was given 32: nothing was written."},
      {"a SET of days given nothing",
       "sets_ifc4.ifc",
       {{1, L"DayComponent", -1, days({})}},
       "The attribute \"DayComponent\" of #1 (IfcRecurrencePattern) takes at least 1 element; it was given 0: "
       "nothing was written."},
      {"a LIST of integers given 1 twice",
       "sets_ifc4.ifc",
       {{5, L"ListPositions", -1, days({W::Integer(1), W::Integer(1)})}},
       ""},
      {"a SET's element given the day of the other",
       "sets_ifc4.ifc",
       {{1, L"DayComponent", 1, W::Integer(1)}},
       "An element of the attribute \"DayComponent\" of #1 (IfcRecurrencePattern) takes a value the SET does not hold "
       "yet; it was given 1, which it would hold twice: nothing was written."},
      {"a SET's element given its own day", "sets_ifc4.ifc", {{1, L"DayComponent", 0, W::Integer(1)}}, ""},
      {"a SET's element given a day it lacks", "sets_ifc4.ifc", {{1, L"DayComponent", 0, W::Integer(3)}}, ""},
      {"a SET's elements swapped in one edit",
       "sets_ifc4.ifc",
       {{1, L"DayComponent", 0, W::Integer(15)}, {1, L"DayComponent", 1, W::Integer(1)}},
       ""},
      {"a SET's two elements given one day in one edit",
       "sets_ifc4.ifc",
       {{1, L"DayComponent", 0, W::Integer(20)}, {1, L"DayComponent", 1, W::Integer(20)}},
       "An element of the attribute \"DayComponent\" of #1 (IfcRecurrencePattern) takes a value the SET does not hold "
       "yet; it was given 20, which it would hold twice: nothing was written."},
      {"a SET's element and another SET's in one edit",
       "sets_ifc4.ifc",
       {{1, L"DayComponent", 0, W::Integer(2)}, {1, L"MonthComponent", 0, W::Integer(2)}},
       "*"},
      {"a list of unique texts given one text twice",
       "sets_ifc2x3.ifc",
       {{3, L"PunchList", -1, days({W::Text(L"a"), W::Text(L"a")})}},
       "An element of the attribute \"PunchList\" of #3 (IfcMove) takes a value the list of unique elements does not "
       "hold yet; it was given \"a\", which it would hold twice: nothing was written."},
      {"a list of unique texts given texts that differ in case",
       "sets_ifc2x3.ifc",
       {{3, L"PunchList", -1, days({W::Text(L"a"), W::Text(L"A")})}},
       ""},
      {"a list of unique texts with an element given the other's text",
       "sets_ifc2x3.ifc",
       {{3, L"PunchList", 0, W::Text(L"b")}},
       "*"},
      {"two walls given one new GlobalId in one edit",
       "sets_ifc4.ifc",
       {{2, L"GlobalId", -1, W::Text(L"0AAAAAAAAAAAAAAAAAAAAA")},
        {3, L"GlobalId", -1, W::Text(L"0AAAAAAAAAAAAAAAAAAAAA")}},
       "The attribute \"GlobalId\" of #3 (IfcWall) takes a GlobalId that no other instance of the model holds; it was "
       "given \"0AAAAAAAAAAAAAAAAAAAAA\", which the same edit gives #2 (IfcWall): nothing was written."},
      {"two walls swapping their GlobalIds",
       "sets_ifc4.ifc",
       {{2, L"GlobalId", -1, W::Text(L"2O2Fr$t4X7Zf8NOew3FLOJ")},
        {3, L"GlobalId", -1, W::Text(L"2O2Fr$t4X7Zf8NOew3FLOH")}},
       ""},
      {"a wall given the GlobalId of another",
       "sets_ifc4.ifc",
       {{2, L"GlobalId", -1, W::Text(L"2O2Fr$t4X7Zf8NOew3FLOJ")}},
       "The attribute \"GlobalId\" of #2 (IfcWall) takes a GlobalId that no other instance of the model holds; it was "
       "given \"2O2Fr$t4X7Zf8NOew3FLOJ\", which #3 (IfcWall) holds: nothing was written."},
      {"a wall given the GlobalId another gives up in the same edit",
       "sets_ifc4.ifc",
       {{2, L"GlobalId", -1, W::Text(L"2O2Fr$t4X7Zf8NOew3FLOK")},
        {4, L"GlobalId", -1, W::Text(L"0BBBBBBBBBBBBBBBBBBBBB")}},
       ""},
      {"a wall given the GlobalId of another while a third gets a new one",
       "sets_ifc4.ifc",
       {{2, L"GlobalId", -1, W::Text(L"2O2Fr$t4X7Zf8NOew3FLOJ")},
        {4, L"GlobalId", -1, W::Text(L"0BBBBBBBBBBBBBBBBBBBBB")}},
       "*"},
      {"a wall's GlobalId written twice, the last taken",
       "sets_ifc4.ifc",
       {{2, L"GlobalId", -1, W::Text(L"0AAAAAAAAAAAAAAAAAAAAA")},
        {2, L"GlobalId", -1, W::Text(L"0CCCCCCCCCCCCCCCCCCCCC")},
        {3, L"GlobalId", -1, W::Text(L"0AAAAAAAAAAAAAAAAAAAAA")}},
       ""},
  };
  return cases;
}

TEST(WriteCheck, TheWritesOfOneEditAreCheckedTogether) {
  for (const BatchCase& c : BatchCases()) {
    SCOPED_TRACE(c.what);
    // Opened anew for each case, because the cases come from two schemas.
    const Model model(c.file);
    ASSERT_TRUE(model.stp);
    // All writes are collected before anything is asked, since the verdict on one can depend on
    // those after it, as in a swap.
    std::vector<STPIF::AttributeWrite> writes;
    for (const BatchWrite& w : c.writes) {
      STPIF::Attr* attr = model.Attr(w.id, w.attr);
      ASSERT_TRUE(attr);
      if (w.element >= 0) {
        auto* list = dynamic_cast<STPIF::AttrAggr*>(attr);
        ASSERT_TRUE(list);
        // The batch then addresses the element itself, so two elements of one SET are two separate
        // writes that the check has to bring together through their list.
        attr = list->GetAttrs().at(static_cast<std::size_t>(w.element));
      }
      writes.push_back({attr, w.write});
    }
    const std::string refusal = Utf8(STPIF::WriteRefusal(writes));
    if (std::string(c.refusal) == "*") {
      // Looser than for single writes: the id may appear anywhere in the sentence, so the
      // attribute and the wording before it are left open.
      EXPECT_NE(refusal.find(" of #" + std::to_string(c.writes.front().id) + " ("), std::string::npos) << refusal;
      EXPECT_NE(refusal.find(": nothing was written."), std::string::npos) << refusal;
    } else {
      EXPECT_EQ(refusal, c.refusal);
    }
    // A write alone is the batch of that write.
    if (writes.size() == 1) {
      // Holds the two overloads to the same sentence, not just to the same verdict, so a rule
      // added to one of them alone shows up here.
      EXPECT_EQ(Utf8(STPIF::WriteRefusal(*writes[0].attr, writes[0].write)), refusal);
    }
  }
}

TEST(WriteCheck, CheckWriteThrowsTheRefusalAndPassesWhatTheSchemaTakes) {
  const Model model;
  ASSERT_TRUE(model.stp);
  STPIF::Attr* direction = model.Attr(11, L"ExtrudedDirection");
  // #6 is a direction, the same reference that the first case of the table expects to be taken.
  EXPECT_NO_THROW(STPIF::CheckWrite(*direction, STPIF::ProposedWrite::Reference(model[6])));
  try {
    STPIF::CheckWrite(*direction, STPIF::ProposedWrite::Reference(model[1]));
    // Reached only if the call above did not throw; without it a check that lets everything pass
    // would go unnoticed.
    ADD_FAILURE() << "not refused";
  } catch (const GE3D::Exception& e) {
    // The message is compared with what WriteRefusal says about the same write, so the wording is
    // fixed in the tables alone and the two functions cannot drift apart.
    EXPECT_EQ(e.m_msg, STPIF::WriteRefusal(*direction, STPIF::ProposedWrite::Reference(model[1])));
  }
}

// ---- what a plain save names

std::vector<std::string> Left(const STPIF::STPHelper& model) {
  // Turns each finding into one line of the instance number and its attribute names, such as #18
  // SweptArea Position ExtrudedDirection Depth. The order of instances and attributes is kept, so
  // the comparisons below depend on it too.
  std::vector<std::string> texts;
  for (const STPIF::LeftByEdits& left : STPIF::FindLeftByEdits(model)) {
    std::string text = "#" + std::to_string(left.instance->GetId());
    for (const CString& name : left.attrs) text += " " + Utf8(name);
    texts.push_back(text);
  }
  return texts;
}

struct EditCase {
  const char* what;
  // Takes the model as non-const because an edit may also use its undo manager.
  std::function<void(Model&)> edit;
  std::vector<std::string> left;
};

TEST(LeftByEdits, ASaveNamesWhatTheEditsLeftAndNothingTheFileHeld) {
  // Only what the edits caused is listed: #17 came from the file without an owner history, so it
  // appears neither when it is renamed nor when the shared history #1 is deleted. A deleted
  // instance is not listed itself, only those that referred to it. After the wall #13 is gone #16
  // still holds the footing, so its list is in order and nothing is named, whereas a new solid is
  // named with all four of its unset attributes.
  const std::vector<EditCase> cases = {
      {"nothing edited", [](Model&) {}, {}},
      {"the shared owner history deleted",
       [](Model& m) { m[1]->Delete(); },
       {"#2 OwnerHistory", "#3 OwnerHistory", "#4 OwnerHistory", "#13 OwnerHistory", "#14 OwnerHistory",
        "#16 OwnerHistory"}},
      {"the storey deleted", [](Model& m) { m[3]->Delete(); }, {"#4 RelatedObjects", "#16 RelatingStructure"}},
      {"the project deleted", [](Model& m) { m[2]->Delete(); }, {"#4 RelatingObject"}},
      {"a wall deleted: its list keeps the footing", [](Model& m) { m[13]->Delete(); }, {}},
      {"the footing's owner history set to nothing",
       [](Model& m) { m[14]->SetInstance(L"OwnerHistory", nullptr); },
       {"#14 OwnerHistory"}},
      {"a wall whose owner history the file left unset renamed",
       [](Model& m) { m[17]->SetStr(L"Name", L"Renamed"); },
       {}},
      {"a new extruded solid",
       [](Model& m) { m.stp->CreateInstance(L"IfcExtrudedAreaSolid"); },
       {"#18 SweptArea Position ExtrudedDirection Depth"}},
      {"a deletion taken back",
       [](Model& m) {
         // The mark has to be added before the deletion: it starts the step that Undo takes back,
         // and with it the references to #1 are whole again.
         m.undo.mgr.Add(new UTIL::UndoUnitMark());
         m[1]->Delete();
         m.undo.mgr.Undo();
       },
       {}},
      {"a reference set and set back",
       [](Model& m) {
         // This state alone would be named, as the case of the footing above shows. Setting the
         // reference again clears it, so what counts is the state at the time of asking and not
         // that an attribute was touched.
         m[14]->SetInstance(L"OwnerHistory", nullptr);
         m[14]->SetInstance(L"OwnerHistory", m[1]);
       },
       {}},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new model for each edit, since these cases really change it and the expected list covers
    // all edits since the open.
    Model model;
    ASSERT_TRUE(model.stp);
    c.edit(model);
    EXPECT_EQ(Left(*model.stp), c.left);
  }
}

TEST(LeftByEdits, TheTextCountsThemAndNamesTheFirstFew) {
  Model model;
  ASSERT_TRUE(model.stp);
  model[1]->Delete();
  // The limit of 2 applies to the instances named, not to the count in the first line: of the 6
  // that referred to #1 two are listed and the closing line accounts for the other 4.
  const std::vector<CString> lines = STPIF::DescribeLeftByEdits(STPIF::FindLeftByEdits(*model.stp), 2);
  std::vector<std::string> texts;
  for (const CString& line : lines) texts.push_back(Utf8(line));
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "Saved with 6 instances that edits since the open left with a mandatory value unset or "
                       "referring to a deleted instance (a validated save refuses them):",
                       "#2 IfcProject: OwnerHistory", "#3 IfcBuildingStorey: OwnerHistory", "and 4 more."}));
  // With nothing left by the edits there is no text at all, not a heading that counts 0.
  EXPECT_TRUE(STPIF::DescribeLeftByEdits({}).empty());
}

}  // namespace

#include "LibUnitTest/Gcc12StringCopiesEnd.h"
