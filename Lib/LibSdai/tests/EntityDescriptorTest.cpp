// Entity descriptors: supertypes, records in exchange-file order with derived slots, inverse attributes and the
// subtype test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LibSdai/Registry.h"
#include "LibSdai/SchemaInit.h"
#include "SchemaRegistries.h"

namespace {

// Looks up entity descriptors by name in the IFC2X3, IFC4 and AP214 registries and checks what
// they say about records, supertypes, inverse attributes and value kinds. Entity throws on an
// unknown name, so a misspelt one fails its own test with a clear message instead of dereferencing
// null. Record and Names turn lists of descriptors into lists of strings, which gtest compares in
// order and prints when they differ. The table-driven cases carry a function that returns the
// registry, and call it only when the test runs.
const EntityDescriptor& Entity(const Registry& reg, const char* name) {
  const EntityDescriptor* e = reg.FindEntity(name);
  if (e == nullptr) throw std::runtime_error(std::string("no entity ") + name);
  return *e;
}

// The record as "Name" for explicit slots and "*Name" for derived ones.
std::vector<std::string> Record(const EntityDescriptor& e) {
  std::vector<std::string> r;
  // Keeps the order of the slots: a derived Dimensions followed by an explicit UnitType gives
  // "*Dimensions", "UnitType".
  for (const AttrDescriptor* a : e.Part21Attrs()) r.push_back((a->Derived() ? "*" : "") + a->Name());
  return r;
}

// Entity names come back with only the first letter in upper case, so looking up
// "IfcBuildingElement" finds an entity that is listed here as "Ifcbuildingelement". Attribute
// names keep their own case, as in "GlobalId".
std::vector<std::string> Names(const std::vector<const EntityDescriptor*>& list) {
  std::vector<std::string> r;
  for (const EntityDescriptor* e : list) r.push_back(e->Name());
  return r;
}

using Strings = std::vector<std::string>;

struct RecordCase {
  const char* label;
  // A function and not a registry, because gtest builds the cases while it registers the tests,
  // before the first one runs.
  const Registry& (*reg)();
  const char* entity;
  Strings record;
};

class EntityRecord : public ::testing::TestWithParam<RecordCase> {};

TEST_P(EntityRecord, IsInExchangeFileOrder) {
  // Compares the whole record, so a missing, extra, swapped or wrongly starred slot fails.
  EXPECT_EQ(Record(Entity(GetParam().reg(), GetParam().entity)), GetParam().record);
}

// The label becomes the last part of the test's name, so it must be unique in the suite and hold
// only letters, digits and underscores. The two context cases belong together: the subcontext
// keeps all six slots of its supertype in place, four of them now derived, and adds four of its
// own, ten in all.
INSTANTIATE_TEST_SUITE_P(
    Entities, EntityRecord,
    ::testing::Values(
        RecordCase{"Ifc2x3SIUnit", Ifc2x3, "IfcSIUnit", {"*Dimensions", "UnitType", "Prefix", "Name"}},
        RecordCase{"Ifc4SIUnit", Ifc4, "IfcSIUnit", {"*Dimensions", "UnitType", "Prefix", "Name"}},
        RecordCase{"Ifc2x3SubContext",
                   Ifc2x3,
                   "IfcGeometricRepresentationSubContext",
                   {"ContextIdentifier", "ContextType", "*CoordinateSpaceDimension", "*Precision",
                    "*WorldCoordinateSystem", "*TrueNorth", "ParentContext", "TargetScale", "TargetView",
                    "UserDefinedTargetView"}},
        RecordCase{"Ifc2x3Context",
                   Ifc2x3,
                   "IfcGeometricRepresentationContext",
                   {"ContextIdentifier", "ContextType", "CoordinateSpaceDimension", "Precision",
                    "WorldCoordinateSystem", "TrueNorth"}},
        RecordCase{"Ifc2x3Direction", Ifc2x3, "IfcDirection", {"DirectionRatios"}},
        RecordCase{"Ifc2x3Wall",
                   Ifc2x3,
                   "IfcWallStandardCase",
                   {"GlobalId", "OwnerHistory", "Name", "Description", "ObjectType", "ObjectPlacement",
                    "Representation", "Tag"}},
        // Two supertypes that share representation_item: its slot comes once, and the redeclared item keeps
        // its place.
        RecordCase{"Ap214AnnotationPlane",
                   Ap214,
                   "annotation_plane",
                   {"name", "styles", "item", "elements"}},
        RecordCase{"Ap214CartesianPoint", Ap214, "cartesian_point", {"name", "coordinates"}}),
    [](const auto& info) { return std::string(info.param.label); });

// The subtype has a descriptor of its own for the redeclared slot, linked to the supertype's one.
TEST(EntityDescriptor, RedeclaredSlotPointsBackToTheSupertypeAttribute) {
  const EntityDescriptor& unit = Entity(Ifc2x3(), "IfcSIUnit");
  const AttrDescriptor* dims = unit.Part21Attrs()[0];
  ASSERT_TRUE(dims->Derived());
  EXPECT_EQ(dims->Owner(), &unit);
  // An ASSERT, since the next lines dereference the pointer; an EXPECT would carry on with null.
  ASSERT_NE(dims->Redeclares(), nullptr);
  EXPECT_EQ(dims->Redeclares()->Owner()->Name(), "Ifcnamedunit");
  EXPECT_FALSE(dims->Redeclares()->Derived());
  // With a single redeclaration, the origin and the attribute redeclared are the same descriptor.
  EXPECT_EQ(dims->Origin(), dims->Redeclares());
  // The redeclared attribute takes over the supertype's position and is not added behind the
  // subtype's own attributes.
  EXPECT_EQ(dims->Slot(), 0);
  // The supertype's own record is untouched.
  EXPECT_FALSE(Entity(Ifc2x3(), "IfcNamedUnit").Part21Attrs()[0]->Derived());
}

TEST(EntityDescriptor, DerivedSlotIsInheritedBySubtypes) {
  // IfcGeometricRepresentationSubContext has no subtypes; IfcSIUnit neither. Take an IFC4 case of a derived
  // slot handed down: IfcOrientedEdge redeclares EdgeStart and EdgeEnd of IfcEdge.
  const EntityDescriptor& oriented = Entity(Ifc4(), "IfcOrientedEdge");
  // The parentheses around Strings{...} are needed: the preprocessor would otherwise split the
  // macro's arguments at the commas inside the braces. A list of one string does without them.
  EXPECT_EQ(Record(oriented), (Strings{"*EdgeStart", "*EdgeEnd", "EdgeElement", "Orientation"}));
  // The supertype's slots must stay explicit, so the derived mark can't sit on a descriptor that
  // both entities share.
  EXPECT_EQ(Record(Entity(Ifc4(), "IfcEdge")), (Strings{"EdgeStart", "EdgeEnd"}));
}

TEST(EntityDescriptor, SupertypesInDeclarationOrder) {
  EXPECT_EQ(Names(Entity(Ifc2x3(), "IfcColumn").Supertypes()), Strings{"Ifcbuildingelement"});
  // The order counts here: it is the order in which the record takes its slots, "styles" and
  // "item" before "elements".
  EXPECT_EQ(Names(Entity(Ap214(), "annotation_plane").Supertypes()),
            (Strings{"Annotation_occurrence", "Geometric_representation_item"}));
  EXPECT_TRUE(Entity(Ifc2x3(), "IfcRoot").Supertypes().empty());
  EXPECT_TRUE(Entity(Ifc2x3(), "IfcRoot").AbstractEntity());
  EXPECT_FALSE(Entity(Ifc2x3(), "IfcWall").AbstractEntity());
}

TEST(EntityDescriptor, SubtypesAreListed) {
  const EntityDescriptor& ctx = Entity(Ifc2x3(), "IfcGeometricRepresentationContext");
  EXPECT_EQ(Names(ctx.Subtypes()), Strings{"Ifcgeometricrepresentationsubcontext"});
}

struct IsACase {
  const char* label;
  const Registry& (*reg)();
  const char* entity;
  const char* other;
  // The one answer expected of all three ways to ask.
  bool expected;
};

class EntityIsA : public ::testing::TestWithParam<IsACase> {};

// IsSubtypeOf answers yes or no, while both forms of IsA, by descriptor and by name, return a
// pointer that is null for no. All three must agree for each pair.
TEST_P(EntityIsA, AnswersForSupertypesOnly) {
  const EntityDescriptor& e = Entity(GetParam().reg(), GetParam().entity);
  const EntityDescriptor& other = Entity(GetParam().reg(), GetParam().other);
  EXPECT_EQ(e.IsSubtypeOf(&other), GetParam().expected);
  EXPECT_EQ(e.IsA(&other) != nullptr, GetParam().expected);
  EXPECT_EQ(e.IsA(GetParam().other) != nullptr, GetParam().expected);
}

// An entity counts as a subtype of itself, and "IFCCOLUMN" shows that names are matched without
// regard to case. The relation runs one way: a column is a product, but a product is not a column.
// For annotation_plane the search has to follow both supertypes, not just the first.
INSTANTIATE_TEST_SUITE_P(
    Pairs, EntityIsA,
    ::testing::Values(IsACase{"ColumnIsProduct", Ifc2x3, "IfcColumn", "IfcProduct", true},
                      IsACase{"ColumnIsRoot", Ifc2x3, "IfcColumn", "IfcRoot", true},
                      IsACase{"ColumnIsItself", Ifc2x3, "IfcColumn", "IFCCOLUMN", true},
                      IsACase{"ProductIsNotColumn", Ifc2x3, "IfcProduct", "IfcColumn", false},
                      IsACase{"ColumnIsNotWall", Ifc2x3, "IfcColumn", "IfcWall", false},
                      IsACase{"PlaneIsBothParents", Ap214, "annotation_plane", "geometric_representation_item", true},
                      IsACase{"PlaneIsStyledItem", Ap214, "annotation_plane", "styled_item", true},
                      IsACase{"PlaneIsCommonRoot", Ap214, "annotation_plane", "representation_item", true},
                      IsACase{"PointIsNotStyled", Ap214, "cartesian_point", "styled_item", false}),
    [](const auto& info) { return std::string(info.param.label); });

// Both registries have an entity of this name, but the descriptors are different objects, and the
// test goes by the object. A null descriptor or an unknown name gives a plain no.
TEST(EntityDescriptor, IsANeverCrossesSchemas) {
  const EntityDescriptor& wall2 = Entity(Ifc2x3(), "IfcWall");
  const EntityDescriptor& wall4 = Entity(Ifc4(), "IfcWall");
  EXPECT_FALSE(wall2.IsSubtypeOf(&wall4));
  EXPECT_EQ(wall2.IsA(&wall4), nullptr);
  EXPECT_FALSE(wall2.IsSubtypeOf(nullptr));
  EXPECT_EQ(wall2.IsA("XXX"), nullptr);
}

TEST(EntityDescriptor, InverseAttributesNameTheOtherSide) {
  const EntityDescriptor& def = Entity(Ifc2x3(), "IfcObjectDefinition");
  std::vector<std::string> inv;
  // Writes each inverse attribute as "Name:Entity.Attribute", where the part behind the colon is
  // the attribute on the other side that it inverts.
  for (const Inverse_attribute* a : def.InverseAttr())
    inv.push_back(a->Name() + ":" + a->inverted_entity_id_() + "." + a->inverted_attr_id_());
  EXPECT_EQ(inv, (Strings{"HasAssignments:Ifcrelassigns.RelatedObjects",
                          "IsDecomposedBy:Ifcreldecomposes.RelatingObject",
                          "Decomposes:Ifcreldecomposes.RelatedObjects",
                          "HasAssociations:Ifcrelassociates.RelatedObjects"}));
  // Index 2 is "Decomposes" in the list checked above.
  const Inverse_attribute* decomposes = def.InverseAttr()[2];
  EXPECT_EQ(decomposes->AggrKind(), SET_TYPE);
  EXPECT_EQ(decomposes->Bound1(), 0);
  // An upper bound of 1 still makes this a set, one that holds at most one element; being an
  // aggregate depends on the declaration, not on the bound.
  EXPECT_EQ(decomposes->Bound2(), 1);
  // An upper bound of -1 means that there is no limit.
  EXPECT_EQ(def.InverseAttr()[0]->Bound2(), -1);
  // Compares addresses: the link leads to the registry's own descriptor of the entity, not to a
  // copy.
  EXPECT_EQ(decomposes->InverseEntity(), Ifc2x3().FindEntity("IfcRelDecomposes"));
  EXPECT_EQ(decomposes->InverseAttribute()->Owner()->Name(), "Ifcreldecomposes");
}

TEST(EntityDescriptor, SingleInverseHasNoAggregateKind) {
  const Inverse_attribute* inv = Entity(Ifc2x3(), "IfcWall").FindInverse("ProvidesBoundaries");
  ASSERT_NE(inv, nullptr) << "inherited inverse attributes are found";
  EXPECT_TRUE(inv->IsAggregate());
  // This inverse is declared as one instance and not as a set, so its aggregate kind is
  // UNKNOWN_TYPE, though the entity and attribute of the other side are still known.
  const Inverse_attribute* single = Entity(Ifc2x3(), "IfcOpeningElement").FindInverse("VoidsElements");
  ASSERT_NE(single, nullptr);
  EXPECT_FALSE(single->IsAggregate());
  EXPECT_EQ(single->AggrKind(), UNKNOWN_TYPE);
  EXPECT_EQ(single->inverted_entity_id_(), "Ifcrelvoidselement");
  EXPECT_EQ(Entity(Ifc2x3(), "IfcWall").FindInverse("XXX"), nullptr);
}

TEST(EntityDescriptor, InverseAttributeFoundInTheSupertypeOfTheOtherSide) {
  // IfcRelAssociates.RelatedObjects is declared there; IfcRelAssociatesMaterial inherits it.
  const Inverse_attribute* inv = Entity(Ifc4(), "IfcMaterial").FindInverse("AssociatedTo");
  ASSERT_NE(inv, nullptr);
  EXPECT_EQ(inv->inverted_entity_id_(), "Ifcrelassociatesmaterial");
  EXPECT_EQ(inv->inverted_attr_id_(), "RelatingMaterial");
}

TEST(EntityDescriptor, FindsAttributesAndSlotsIgnoringCase) {
  const EntityDescriptor& wall = Entity(Ifc2x3(), "IfcWall");
  EXPECT_EQ(wall.FindAttrSlot("globalid"), 0);
  EXPECT_EQ(wall.FindAttrSlot("TAG"), 7);
  // Only the case is ignored: the trailing space makes this another name, and -1 says that no slot
  // has it.
  EXPECT_EQ(wall.FindAttrSlot("Tag "), -1);
  // Slots count from 0, so ObjectPlacement, the sixth attribute of the wall's record, is at index
  // 5.
  EXPECT_EQ(wall.FindAttr("OBJECTPLACEMENT"), wall.Part21Attrs()[5]);
  const AttrDescriptor* dim = Entity(Ifc2x3(), "IfcCartesianPoint").FindAttr("Dim");
  ASSERT_NE(dim, nullptr) << "derived attributes are found too";
  EXPECT_TRUE(dim->Derived());
  // Dim is derived but redeclares nothing, so it has no place in the record and its slot is -1.
  // The derived Dimensions of IfcSIUnit, which redeclares an inherited attribute, keeps slot 0.
  EXPECT_EQ(dim->Slot(), -1);
}

TEST(EntityDescriptor, InheritanceChainOfColumn) {
  std::vector<std::string> chain;
  // Follows the first supertype only, which gives the full chain here because each entity on the
  // way up has at most one. The walk ends at IfcRoot, whose list is empty.
  for (const EntityDescriptor* e = &Entity(Ifc2x3(), "IfcColumn"); e != nullptr;
       e = e->Supertypes().empty() ? nullptr : e->Supertypes()[0])
    chain.push_back(e->Name());
  EXPECT_EQ(chain, (Strings{"Ifccolumn", "Ifcbuildingelement", "Ifcelement", "Ifcproduct", "Ifcobject",
                            "Ifcobjectdefinition", "Ifcroot"}));
}

TEST(EntityDescriptor, IndexIsThePositionInTheSchema) {
  const Schema* s = Ifc4().Schemas()[0];
  // An ASSERT stops at the first wrong index, where an EXPECT could report every entity after it
  // as well.
  for (std::size_t i = 0; i < s->Entities().size(); ++i) ASSERT_EQ(s->Entities()[i]->Index(), static_cast<int>(i));
}

TEST(EntityDescriptor, AttributeKindsArePrecomputed) {
  const EntityDescriptor& wall = Entity(Ifc2x3(), "IfcWallStandardCase");
  // Defined types are followed down to what they are based on, so GlobalId, whose type is a named
  // one in the schema, counts as a String like Tag.
  const std::vector<SDAI::ValueKind> kinds = {
      SDAI::ValueKind::String, SDAI::ValueKind::Entity, SDAI::ValueKind::String, SDAI::ValueKind::String,
      SDAI::ValueKind::String, SDAI::ValueKind::Entity, SDAI::ValueKind::Entity, SDAI::ValueKind::String};
  // Must hold before the loop, which uses the positions of the expected kinds as indexes into the
  // record.
  ASSERT_EQ(wall.AttrCount(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(wall.Part21Attrs()[i]->Kind(), kinds[i]) << i;
  EXPECT_TRUE(wall.Part21Attrs()[2]->Optional());
  EXPECT_FALSE(wall.Part21Attrs()[0]->Optional());
  const AttrDescriptor* ratios = Entity(Ifc2x3(), "IfcDirection").Part21Attrs()[0];
  EXPECT_EQ(ratios->Kind(), SDAI::ValueKind::Aggregate);
  // For an aggregate, Kind tells that it is a list, and BaseType tells what its elements are.
  EXPECT_EQ(ratios->BaseType(), sdaiREAL);
  const AttrDescriptor* nominal = Entity(Ifc2x3(), "IfcPropertySingleValue").FindAttr("NominalValue");
  EXPECT_EQ(nominal->Kind(), SDAI::ValueKind::Select);
  const AttrDescriptor* role = Entity(Ifc2x3(), "IfcActorRole").FindAttr("Role");
  EXPECT_EQ(role->Kind(), SDAI::ValueKind::Enumeration);
  EXPECT_EQ(role->TypeName(), "Ifcroleenum");
}

}  // namespace
