// Type descriptors: names in the library spelling, fundamental types, display texts, select member order and
// aggregate bounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LibSdai/AggrTypeDescriptor.h"
#include "LibSdai/EnumTypeDescriptor.h"
#include "LibSdai/Registry.h"
#include "LibSdai/SchemaInit.h"
#include "SchemaRegistries.h"
#include "LibSdai/SelectTypeDescriptor.h"

namespace {

using Strings = std::vector<std::string>;

// The type text an attribute's wrapper shows: the text of its declared type with defined types followed.
std::string AttrTypeString(const Registry& reg, const char* entity, const char* attr) {
  const EntityDescriptor* e = reg.FindEntity(entity);
  // A missing entity or attribute comes back as text, so the comparison fails with a readable
  // message instead of a null dereference.
  if (e == nullptr) return "no entity";
  const AttrDescriptor* a = e->FindAttr(attr);
  if (a == nullptr) return "no attribute";
  return a->NonRefTypeDescriptor()->TypeString();
}

// The registry is given as a function, so listing the cases builds nothing; a schema is built when
// the first test calls its function.
struct TextCase {
  const char* label;
  const Registry& (*reg)();
  const char* entity;
  const char* attr;
  const char* text;
  const char* domainName;  // name of the declared type
};

class AttributeTypeText : public ::testing::TestWithParam<TextCase> {};

// The two checks look at different ends of a reference chain. For the radius of IfcCircle the text
// is that of Ifclengthmeasure, with the reference followed, while the declared type keeps its own
// name, Ifcpositivelengthmeasure. Anonymous aggregates have an empty name.
TEST_P(AttributeTypeText, IsExact) {
  const TextCase& c = GetParam();
  EXPECT_EQ(AttrTypeString(c.reg(), c.entity, c.attr), c.text);
  EXPECT_EQ(c.reg().FindEntity(c.entity)->FindAttr(c.attr)->DomainType()->Name(), c.domainName);
}

// An aggregate's text is its own bounds and element name, then " -- " and the text of the element
// type. A list of lists repeats this for each level, which is why the NestedList text has three
// parts. The IfcValue cases differ between the schemas in member order as well as in registry, so
// one expected text cannot serve both.
INSTANTIATE_TEST_SUITE_P(
    Texts, AttributeTypeText,
    ::testing::Values(
        TextCase{"Timestamp", Ifc2x3, "IfcOwnerHistory", "CreationDate", "TYPE Ifctimestamp = Integer",
                 "Ifctimestamp"},
        TextCase{"Label", Ifc2x3, "IfcRoot", "Name", "TYPE Ifclabel = String", "Ifclabel"},
        // IfcPositiveLengthMeasure = IfcLengthMeasure: the text is that of the type it is defined as.
        TextCase{"Length", Ifc2x3, "IfcCircle", "Radius", "TYPE Ifclengthmeasure = Real", "Ifcpositivelengthmeasure"},
        TextCase{"Logical", Ifc2x3, "IfcCompositeCurve", "SelfIntersect", "Logical: F, T, U", "LOGICAL"},
        TextCase{"Boolean", Ifc2x3, "IfcTrimmedCurve", "SenseAgreement", "Boolean: F, T", "BOOLEAN"},
        TextCase{"Entity", Ifc2x3, "IfcTrimmedCurve", "BasisCurve", "Entity: Ifccurve", "Ifccurve"},
        TextCase{"Ifc2x3Value", Ifc2x3, "IfcPropertySingleValue", "NominalValue",
                 "SELECT (Ifcmeasurevalue, Ifcsimplevalue, Ifcderivedmeasurevalue)", "Ifcvalue"},
        TextCase{"Ifc4Value", Ifc4, "IfcPropertySingleValue", "NominalValue",
                 "SELECT (Ifcderivedmeasurevalue, Ifcmeasurevalue, Ifcsimplevalue)", "Ifcvalue"},
        TextCase{"DirectionRatios", Ifc2x3, "IfcDirection", "DirectionRatios", "LIST [2:3] OF REAL -- Real", ""},
        TextCase{"Ifc4DirectionRatios", Ifc4, "IfcDirection", "DirectionRatios", "LIST [2:3] OF REAL -- Real", ""},
        TextCase{"Points", Ifc2x3, "IfcPolyline", "Points",
                 "LIST [2:?] OF Ifccartesianpoint -- Entity: Ifccartesianpoint", ""},
        TextCase{"NestedList", Ifc4, "IfcBSplineSurface", "ControlPointsList",
                 "LIST [2:?] OF LIST [2:?] OF Ifccartesianpoint -- LIST [2:?] OF Ifccartesianpoint -- Entity: "
                 "Ifccartesianpoint",
                 ""},
        TextCase{"Enumeration", Ifc2x3, "IfcActorRole", "Role",
                 "TYPE Ifcroleenum = ENUMERATION OF (SUPPLIER, MANUFACTURER, CONTRACTOR, SUBCONTRACTOR, ARCHITECT, "
                 "STRUCTURALENGINEER, COSTENGINEER, CLIENT, BUILDINGOWNER, BUILDINGOPERATOR, MECHANICALENGINEER, "
                 "ELECTRICALENGINEER, PROJECTMANAGER, FACILITIESMANAGER, CIVILENGINEER, COMISSIONINGENGINEER, "
                 "ENGINEER, OWNER, CONSULTANT, CONSTRUCTIONMANAGER, FIELDCONSTRUCTIONMANAGER, RESELLER, "
                 "USERDEFINED)",
                 "Ifcroleenum"},
        TextCase{"Ap214Coordinates", Ap214, "cartesian_point", "coordinates",
                 "LIST [1:3] OF Length_measure -- TYPE Length_measure = Real", ""}),
    [](const auto& info) { return std::string(info.param.label); });

// The name and the display text of a built-in are spelled differently: REAL is the name, Real the
// text. Built-ins are shared by all schemas and so carry an empty schema name.
TEST(TypeDescriptor, BuiltinsAreNamedInCapitals) {
  EXPECT_EQ(t_sdaiLOGICAL->Name(), "LOGICAL");
  EXPECT_EQ(t_sdaiBOOLEAN->Name(), "BOOLEAN");
  EXPECT_EQ(t_sdaiREAL->TypeString(), "Real");
  EXPECT_EQ(t_sdaiLOGICAL->schemaName(), "");
  EXPECT_EQ(t_sdaiINTEGER->Type(), sdaiINTEGER);
}

TEST(TypeDescriptor, DefinedTypesResolveToTheirFundamentalType) {
  const TypeDescriptor* label = Ifc2x3().FindType("IfcLabel");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Name(), "Ifclabel");
  EXPECT_EQ(label->Type(), sdaiSTRING);
  // Built-ins are compared by address: the schema's type points at the one global descriptor, not
  // at a copy of it.
  EXPECT_EQ(label->ReferentType(), t_sdaiSTRING);
  // IfcBoxAlignment = IfcLabel: a reference whose non-reference type is IfcLabel.
  const TypeDescriptor* box = Ifc2x3().FindType("ifcboxalignment");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Type(), REFERENCE_TYPE);
  EXPECT_EQ(box->NonRefTypeDescriptor(), label);
  // FundamentalType stops at a type defined as another named type and answers REFERENCE_TYPE. Code
  // that needs the underlying string must ask NonRefType or Kind, which follow the reference.
  EXPECT_EQ(box->FundamentalType(), REFERENCE_TYPE);
  EXPECT_EQ(box->NonRefType(), sdaiSTRING);
  EXPECT_EQ(box->Kind(), SDAI::ValueKind::String);
  // IsA answers with the descriptor it was called on, not with the one asked about, and with null
  // when there is no match. The relation runs one way: a box alignment is a label, but a label is
  // no box alignment.
  EXPECT_EQ(box->IsA(label), box);
  EXPECT_EQ(label->IsA(box), nullptr);
  EXPECT_EQ(box->TypeString(), "TYPE Ifcboxalignment = Ifclabel -- TYPE Ifclabel = String");
  EXPECT_EQ(box->schemaName(), "IFC2X3");
}

TEST(TypeDescriptor, GloballyUniqueIdKeepsItsWidth) {
  const TypeDescriptor* guid = Ifc4().FindType("IfcGloballyUniqueId");
  ASSERT_NE(guid, nullptr);
  EXPECT_EQ(guid->Width(), 22);
  EXPECT_TRUE(guid->FixedWidth());
  // The width shows in the description, which follows the EXPRESS spelling; the display text of
  // IfcLabel, by contrast, is plain "String".
  EXPECT_EQ(guid->Description(), "STRING(22) FIXED");
}

// An upper bound of -1 stands for the "?" of EXPRESS, as in SET [1:?]. The element field holds the
// element's own type code, so a set of entities has sdaiINSTANCE there.
struct BoundsCase {
  const char* label;
  const Registry& (*reg)();
  const char* type;
  PrimitiveType kind;
  std::int64_t bound1;
  std::int64_t bound2;
  PrimitiveType element;
  const char* text;
};

class NamedAggregate : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(NamedAggregate, HasKindBoundsAndElement) {
  const BoundsCase& c = GetParam();
  const TypeDescriptor* t = c.reg().FindType(c.type);
  ASSERT_NE(t, nullptr);
  // This has to stop the test, not just record a failure: the static_cast below is unchecked and
  // is valid only for an aggregate type.
  ASSERT_EQ(t->Type(), c.kind);
  const auto* ag = static_cast<const AggrTypeDescriptor*>(t);
  EXPECT_EQ(ag->Bound1(), c.bound1);
  EXPECT_EQ(ag->Bound2(), c.bound2);
  EXPECT_EQ(ag->ElementType()->Type(), c.element);
  EXPECT_EQ(t->TypeString(), c.text);
  EXPECT_EQ(t->Kind(), SDAI::ValueKind::Aggregate);
}

// The cases cover a list, an array and a set, with simple, entity and select elements. In the
// AP214 case the bounds are 0 and -1, and the text then reads "LIST OF" with no brackets at all.
INSTANTIATE_TEST_SUITE_P(
    Types, NamedAggregate,
    ::testing::Values(BoundsCase{"Ifc2x3Compound", Ifc2x3, "IfcCompoundPlaneAngleMeasure", LIST_TYPE, 3, 4, sdaiINTEGER,
                                 "TYPE Ifccompoundplaneanglemeasure = LIST [3:4] OF INTEGER -- Integer"},
                      BoundsCase{"Ifc4Compound", Ifc4, "IfcCompoundPlaneAngleMeasure", LIST_TYPE, 3, 4, sdaiINTEGER,
                                 "TYPE Ifccompoundplaneanglemeasure = LIST [3:4] OF INTEGER -- Integer"},
                      BoundsCase{"Complex", Ifc4, "IfcComplexNumber", ARRAY_TYPE, 1, 2, sdaiREAL,
                                 "TYPE Ifccomplexnumber = ARRAY [1:2] OF REAL -- Real"},
                      BoundsCase{"SetOfDefinitions", Ifc4, "IfcPropertySetDefinitionSet", SET_TYPE, 1, -1,
                                 sdaiINSTANCE,
                                 "TYPE Ifcpropertysetdefinitionset = SET [1:?] OF Ifcpropertysetdefinition -- Entity: "
                                 "Ifcpropertysetdefinition"},
                      BoundsCase{"Ap214Unbounded", Ap214, "list_of_reversible_topology_item", LIST_TYPE, 0, -1,
                                 sdaiSELECT,
                                 "TYPE List_of_reversible_topology_item = LIST OF Reversible_topology_item -- "
                                 "SELECT (Edge, Path, Face, Face_bound, Closed_shell, Open_shell)"}),
    [](const auto& info) { return std::string(info.param.label); });

// These bounds are function calls in the schema, so there is no constant to compare. The kind
// Runtime tells a caller to go by the kept text instead of a number.
TEST(AggrTypeDescriptor, BoundGivenAsExpressionKeepsItsText) {
  const auto* ypr = static_cast<const AggrTypeDescriptor*>(Ap214().FindType("ypr_rotation"));
  ASSERT_NE(ypr, nullptr);
  ASSERT_EQ(ypr->Type(), ARRAY_TYPE);
  EXPECT_EQ(ypr->Bound1Kind(), AggrTypeDescriptor::BoundKind::Runtime);
  EXPECT_EQ(ypr->Bound1Text(), "ypr_index(yaw)");
  EXPECT_EQ(ypr->Bound2Text(), "ypr_index(roll)");
}

// An aggregate written directly in an attribute has no name and cannot be looked up with FindType,
// so the test reaches it through the attribute's declared type.
TEST(AggrTypeDescriptor, DirectionRatiosHaveBoundsTwoToThree) {
  const AttrDescriptor* a = Ifc2x3().FindEntity("IfcDirection")->Part21Attrs()[0];
  const auto* ag = static_cast<const AggrTypeDescriptor*>(a->DomainType());
  ASSERT_EQ(ag->AggrKind(), LIST_TYPE);
  EXPECT_EQ(ag->Name(), "");
  EXPECT_EQ(ag->Bound1(), 2);
  EXPECT_EQ(ag->Bound2(), 3);
  EXPECT_EQ(ag->Bound2Kind(), AggrTypeDescriptor::BoundKind::Constant);
  EXPECT_EQ(ag->ElementType(), t_sdaiREAL);
  EXPECT_FALSE(ag->UniqueElements());
}

TEST(AggrTypeDescriptor, UniqueElementsAreMarked) {
  const AttrDescriptor* ids = Registry(HeaderSchemaInit).FindEntity("FILE_SCHEMA")->Part21Attrs()[0];
  EXPECT_TRUE(static_cast<const AggrTypeDescriptor*>(ids->DomainType())->UniqueElements());
  EXPECT_EQ(ids->DomainType()->Description(), "LIST [1:?] OF UNIQUE STRING");
}

// Order is kept, so comparing the result with a list checks the sequence as well as the
// membership.
std::vector<std::string> MemberNames(const std::vector<const TypeDescriptor*>& list) {
  std::vector<std::string> r;
  for (const TypeDescriptor* t : list) r.push_back(t->Name());
  return r;
}

// Both schemas have the same three members here in a different order. The IFC4 order happens to be
// alphabetical, the IFC2X3 order is not, so sorting the members would break the first check.
TEST(SelectTypeDescriptor, MembersInDeclarationOrder) {
  const auto* v2 = static_cast<const SelectTypeDescriptor*>(Ifc2x3().FindType("IfcValue"));
  const auto* v4 = static_cast<const SelectTypeDescriptor*>(Ifc4().FindType("IfcValue"));
  EXPECT_EQ(MemberNames(v2->Elements()), (Strings{"Ifcmeasurevalue", "Ifcsimplevalue", "Ifcderivedmeasurevalue"}));
  EXPECT_EQ(MemberNames(v4->Elements()), (Strings{"Ifcderivedmeasurevalue", "Ifcmeasurevalue", "Ifcsimplevalue"}));
}

TEST(SelectTypeDescriptor, LeafMembersOpenNestedSelects) {
  const auto* v2 = static_cast<const SelectTypeDescriptor*>(Ifc2x3().FindType("IfcValue"));
  const auto* v4 = static_cast<const SelectTypeDescriptor*>(Ifc4().FindType("IfcValue"));
  // The totals include leaves that refer to another named type: 97 - 93 = 4 of them in IFC2X3 and
  // 106 - 101 = 5 in IFC4.
  EXPECT_EQ(v2->LeafElements().size(), 97u);
  EXPECT_EQ(v4->LeafElements().size(), 106u);
  // Leaves declared as another named type answer REFERENCE_TYPE as their fundamental type; without them the
  // lists hold the 93 and 101 types that a caller opening IfcValue one level deep counts.
  auto direct = [](const SelectTypeDescriptor* s) {
    // The comparison adds 1 for each leaf that is not a reference and 0 for the others.
    int n = 0;
    for (const TypeDescriptor* t : s->LeafElements()) n += t->FundamentalType() != REFERENCE_TYPE;
    return n;
  };
  EXPECT_EQ(direct(v2), 93);
  EXPECT_EQ(direct(v4), 101);
  // One of the leaves left out of the count of 93. It is found under its own name, and its real
  // value type shows through NonRefType.
  const TypeDescriptor* positive = v2->FindLeafElement("IfcPositiveLengthMeasure");
  ASSERT_NE(positive, nullptr);
  EXPECT_EQ(positive->FundamentalType(), REFERENCE_TYPE);
  EXPECT_EQ(positive->NonRefType(), sdaiREAL);
  // Leaf names are matched without regard to case: this lookup is in capitals, the one for the
  // complex number in lower case.
  const TypeDescriptor* area = v2->FindLeafElement("IFCAREAMEASURE");
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->FundamentalType(), sdaiREAL);
  const TypeDescriptor* complex = v4->FindLeafElement("ifccomplexnumber");
  ASSERT_NE(complex, nullptr);
  EXPECT_EQ(complex->FundamentalType(), ARRAY_TYPE);
  EXPECT_EQ(v2->FindLeafElement("IfcValue"), nullptr) << "selects are not leaves";
  // IfcValue and the selects nested in it lead to value types alone, so the list of entity members
  // is empty.
  EXPECT_TRUE(v2->EntityElements().empty());
}

TEST(SelectTypeDescriptor, MetricValueMembersInBothSchemas) {
  const auto* m2 = static_cast<const SelectTypeDescriptor*>(Ifc2x3().FindType("IfcMetricValueSelect"));
  EXPECT_EQ(MemberNames(m2->Elements()), (Strings{"Ifcdatetimeselect", "Ifcmeasurewithunit", "Ifctable", "Ifctext",
                                                  "Ifctimeseries", "Ifccostvalue"}));
  // A nested select is replaced by its members at its own position. Ifcdatetimeselect gives way to
  // three entities at the front, so 6 members become 8 leaves and the rest keep their order.
  // Entities count as leaves too.
  EXPECT_EQ(MemberNames(m2->LeafElements()),
            (Strings{"Ifccalendardate", "Ifclocaltime", "Ifcdateandtime", "Ifcmeasurewithunit", "Ifctable",
                     "Ifctext", "Ifctimeseries", "Ifccostvalue"}));
  const auto* m4 = static_cast<const SelectTypeDescriptor*>(Ifc4().FindType("IfcMetricValueSelect"));
  EXPECT_EQ(MemberNames(m4->Elements()), (Strings{"Ifcappliedvalue", "Ifcmeasurewithunit", "Ifcreference", "Ifctable",
                                                  "Ifctimeseries", "Ifcvalue"}));
  // Index 5 is Ifcvalue, the last name in the list above: a nested select stays a single member in
  // Elements.
  EXPECT_EQ(m4->Elements()[5]->FundamentalType(), sdaiSELECT);
}

TEST(SelectTypeDescriptor, HoldsSubtypesOfItsEntityMembers) {
  const auto* sel = static_cast<const SelectTypeDescriptor*>(Ifc2x3().FindType("IfcAxis2Placement"));
  ASSERT_NE(sel, nullptr);
  EXPECT_TRUE(sel->CanHoldEntity(Ifc2x3().FindEntity("IfcAxis2Placement3D")));
  // Both placements are subtypes of IfcPlacement, so sharing a supertype with a member is not
  // enough.
  EXPECT_FALSE(sel->CanHoldEntity(Ifc2x3().FindEntity("IfcAxis1Placement")));
  const auto* measure = static_cast<const SelectTypeDescriptor*>(Ifc2x3().FindType("IfcMetricValueSelect"));
  // IfcCalendarDate is not a direct member of this select. It is accepted through the nested
  // IfcDateTimeSelect, so the check must look into nested selects.
  EXPECT_TRUE(measure->CanHoldEntity(Ifc2x3().FindEntity("IfcCalendarDate")));
}

TEST(EnumTypeDescriptor, ItemsInOrderFoundIgnoringCase) {
  const auto* role = static_cast<const EnumTypeDescriptor*>(Ifc2x3().FindType("IfcRoleEnum"));
  ASSERT_NE(role, nullptr);
  ASSERT_EQ(role->Type(), sdaiENUMERATION);
  EXPECT_EQ(role->Elements().front(), "SUPPLIER");
  EXPECT_EQ(role->Elements().back(), "USERDEFINED");
  // Positions count from 0, and the whole item must match: "engineer" gives 16, not the 5 of
  // STRUCTURALENGINEER, which ends in the same word. An unknown item gives -1, even if it begins
  // with a known one as ENGINEERS does.
  EXPECT_EQ(role->FindElement("engineer"), 16);
  EXPECT_EQ(role->FindElement("ENGINEERS"), -1);
  // AP214 writes its items in lower case; they are kept as an exchange file writes them.
  const auto* ap = static_cast<const EnumTypeDescriptor*>(Ap214().FindType("knot_type"));
  ASSERT_NE(ap, nullptr);
  // The stored item is in capitals, so code comparing items directly, without FindElement, has to
  // use capitals for AP214 as well.
  EXPECT_EQ(ap->Elements().front(), "UNIFORM_KNOTS");
}

}  // namespace
