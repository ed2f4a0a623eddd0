// Instances as property trees: kinds and null values, names of aggregates and nested sets, SELECT values, and
// reference cycles that end.
#include <gtest/gtest.h>

#include <memory>

#include "DocumentSupport.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Pset/PropertySet.h"
#include "LibStepcode/Attr.h"
#include "LibStepcode/AttributesGet.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "TestSupport.h"

using namespace STPIFTEST;
using namespace STPIFDOCTEST;

namespace {

// The tree as indented lines "name:kind[:null]".
void Dump(const PSET::Property* p, int depth, std::string& out) {
  // A property of none of the kinds below keeps the question mark, so it shows up as a difference
  // in the compared text.
  std::string kind = "?";
  // An aggregate is also a PropertySet, which is how its children get printed further down, so it
  // has to be tested first or it would be dumped as a plain set.
  if (dynamic_cast<const PSET::PropertyAggr*>(p))
    kind = "aggr";
  else if (dynamic_cast<const PSET::PropertySet*>(p))
    kind = "set";
  else if (auto* i = dynamic_cast<const PSET::PropertyInt*>(p))
    kind = "int=" + std::to_string(i->GetValue());
  else if (auto* r = dynamic_cast<const PSET::PropertyReal*>(p))
    kind = "real=" + std::to_string(r->GetValue());
  else if (auto* s = dynamic_cast<const PSET::PropertyStr*>(p))
    kind = "str=" + Text(s->GetValue());
  else if (auto* b = dynamic_cast<const PSET::PropertyBool*>(p))
    kind = std::string("bool=") + (b->GetValue() ? "1" : "0");
  else if (auto* l = dynamic_cast<const PSET::PropertyLogical*>(p))
    kind = "logical=" + std::to_string(l->GetValue());
  else if (auto* e = dynamic_cast<const PSET::PropertyEnum*>(p))
    kind = "enum=" + Text(e->GetValues().empty() ? CString() : e->GetValues()[0]);
  // The null mark follows the value instead of replacing it: an unset real prints as
  // real=0.000000:null.
  out += std::string(2 * depth, ' ') + Text(p->m_name) + ":" + kind + (p->IsNull() ? ":null" : "") + "\n";
  // A null set ends at its own line. A set line with neither the mark nor children is a set that
  // is not null but holds no properties.
  if (auto* set = dynamic_cast<const PSET::PropertySet*>(p); set != nullptr && !set->IsNull()) {
    for (const PSET::Property* child : set->GetProperties()) Dump(child, depth + 1, out);
  }
}

// Each test opens the fixture file anew, so a change one test makes to an instance cannot reach
// another.
struct Trees {
  Trees() {
    const CString path(std::string(KESTREL_TEST_DATA_DIR) + "/properties_ifc4.ifc");
    document.reset(STPIF::STPHelper::Open(path, nullptr, nullptr, nullptr));
  }
  std::string Of(std::int64_t id) {
    STPIF::AttributesGet get(document.get());
    // The caller owns the returned tree, hence the unique_ptr; the instance it describes stays
    // with the document.
    std::unique_ptr<PSET::PropertySet> tree(get.GetPropertySet(document->FindInstanceById(id)));
    // The root carries a pointer back to the instance it was made from.
    EXPECT_EQ(tree->m_pData, document->FindInstanceById(id));
    std::string out;
    Dump(tree.get(), 0, out);
    return out;
  }
  std::unique_ptr<STPIF::STPHelper> document;
};

TEST(AttributesGet, SingleValueWithARealAndUnsetAttributes) {
  Trees trees;
  // The real 2.5 reads 2.500000 because std::to_string writes six decimals. The unset string is
  // empty and marked null, while Unit is a set without the mark.
  EXPECT_EQ(trees.Of(1),
            "IfcPropertySingleValue (#1) Width:set\n"
            "  Name:str=Width\n"
            "  Description:str=:null\n"
            "  NominalValue:real=2.500000\n"
            "  Unit:set\n");
  // The property made for NominalValue takes the kind of the value it holds: a real in #1, a
  // string in #2, a boolean in #10.
  EXPECT_EQ(trees.Of(2).find("  NominalValue:str=abc\n") != std::string::npos, true) << trees.Of(2);
  EXPECT_NE(trees.Of(10).find("  NominalValue:bool=1\n"), std::string::npos) << trees.Of(10);
}

// A set is named by its instance's caption (a one-line list shows it): the label itself, or a name of megabytes cut
// as a caption cuts it.
TEST(AttributesGet, ASetIsNamedByItsInstancesCaption) {
  Trees trees;
  STPIF::Instance* property = trees.document->FindInstanceById(1);
  STPIF::AttributesGet get(trees.document.get());
  for (const CString& name : {CString(L"Width"), CString(L'w', 3000000)}) {
    // The same AttributesGet serves both rounds, so the set's name must come from the instance as
    // it is now, not as it was when the object was made.
    property->SetStr(L"Name", name);
    const std::unique_ptr<PSET::PropertySet> set(get.GetPropertySet(property));
    EXPECT_EQ(set->GetName(), property->GetCaption());
    EXPECT_LE(set->GetName().GetLength(), 1000);
  }
  // The long name is still set after the loop. The prefix takes 28 characters, 971 of the name
  // follow and the ellipsis is one more: 28 + 971 + 1 = 1000, the limit checked above.
  EXPECT_EQ(property->GetCaption(), CString(L"IfcPropertySingleValue (#1) ") + CString(L'w', 971) + L"\u2026");
}

TEST(AttributesGet, AggregatesAndReferencesAreNamedByCountAndIndex) {
  Trees trees;
  const std::string tree = trees.Of(5);
  // An aggregate shows its count, as in Points(2), and its elements an index from 0. An element
  // that is a reference adds its entity and id. The root's caption ends in a blank because no name
  // follows the id.
  EXPECT_EQ(tree,
            "IfcPolyline (#5) :set\n"
            "  Points(2):aggr\n"
            "    Points(0) <IfcCartesianPoint> #4:set\n"
            "      Coordinates(3):aggr\n"
            "        Coordinates(0):real=1.000000\n"
            "        Coordinates(1):real=2.000000\n"
            "        Coordinates(2):real=3.000000\n"
            "    Points(1) <IfcCartesianPoint> #6:set\n"
            "      Coordinates(3):aggr\n"
            "        Coordinates(0):real=4.000000\n"
            "        Coordinates(1):real=5.000000\n"
            "        Coordinates(2):real=6.000000\n");
}

TEST(AttributesGet, PropertySetExpandsItsProperties) {
  Trees trees;
  const std::string tree = trees.Of(3);
  // Searching for both lines as one string also checks that the first element comes directly below
  // its aggregate, one level deeper.
  EXPECT_NE(tree.find("  HasProperties(2):aggr\n    HasProperties(0) <IfcPropertySingleValue> #1:set\n"),
            std::string::npos)
      << tree;
  EXPECT_NE(tree.find("  OwnerHistory:set:null\n"), std::string::npos) << tree;
}

TEST(AttributesGet, EnumerationsAndUnsetKinds) {
  Trees trees;
  const std::string tree = trees.Of(9);
  EXPECT_NE(tree.find("  CompositionType:enum=ELEMENT\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find("  Elevation:real=0.000000:null\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find("  ObjectPlacement:set:null\n"), std::string::npos) << tree;
}

// Two placements relative to each other: each is expanded once on the path, then cut off.
TEST(AttributesGet, ReferenceCyclesEnd) {
  Trees trees;
  // The path runs #7, #8, #7. The second #7 keeps its name but gets no children and no null mark,
  // and #8 still lists its remaining attribute after the cut.
  EXPECT_EQ(trees.Of(7),
            "IfcLocalPlacement (#7) :set\n"
            "  PlacementRelTo <IfcLocalPlacement> #8:set\n"
            "    PlacementRelTo <IfcLocalPlacement> #7:set\n"
            "    RelativePlacement:set\n"
            "  RelativePlacement:set\n");
}

}  // namespace

namespace {

// One attribute's property made alone is the one the whole tree holds under its name (none for a reference,
// whose set is named after the instance too), for every attribute of every instance of the fixture, asked in
// lower case too; a name the instance lacks gives none.
TEST(AttributesGet, OneAttributeAloneAsInTheWholeTree) {
  Trees trees;
  std::size_t compared = 0;
  for (const auto& [sdai, instance] : trees.document->GetInstMgr()->GetInstances()) {
    STPIF::AttributesGet get(trees.document.get());
    std::unique_ptr<PSET::PropertySet> tree(get.GetPropertySet(instance));
    for (const STPIF::Attr* attr : instance->GetAttrs()) {
      const CString name = attr->GetName();
      SCOPED_TRACE(Text(name) + " of #" + std::to_string(instance->GetId()));
      std::string expected;
      // Names are compared whole, so a reference called "PlacementRelTo <IfcLocalPlacement> #8" or
      // an aggregate called "Points(2)" does not match its bare attribute name. The expected text
      // then stays empty, and the property asked for alone must be null.
      for (const PSET::Property* child : tree->GetProperties()) {
        if (child->m_name.CompareNoCase(name) != 0) continue;
        Dump(child, 0, expected);
        break;
      }
      // MakeLower works on a copy, so the attribute's own spelling stays as it is for the first
      // request.
      for (const CString& asked : {name, CString(name).MakeLower()}) {
        std::unique_ptr<PSET::Property> alone(get.GetAttributeProperty(instance, asked));
        std::string got;
        if (alone) Dump(alone.get(), 0, got);
        EXPECT_EQ(got, expected);
        // Pairs of empty texts are not counted; an attribute with a property counts twice, once
        // for each spelling.
        compared += expected.empty() ? 0 : 1;
      }
    }
    EXPECT_EQ(get.GetAttributeProperty(instance, L"NoSuchAttribute"), nullptr);
  }
  // Guards against a run that compared nothing but empty texts: more than 20 means at least 11
  // attributes had a property.
  EXPECT_GT(compared, 20u);
}

}  // namespace
