// Building a schema from tables: a small hand-made table set, and damaged tables refused with a message
// instead of read out of bounds.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "LibSdai/AggrTypeDescriptor.h"
#include "LibSdai/Schema.h"
#include "SchemaTables.h"

namespace {

using namespace SDAI::Tables;

// Two entities, Base (Name : Label, Items : LIST [1:?] OF Base) and Sub, which redeclares Name as derived.
struct SmallTables {
  // Names are byte offsets into this pool: 0 is the empty name, 1 Label, 7 Base, 12 Sub, 16 Name,
  // 21 Items, 27 Users. The length is spelled out because a plain C string would end at the
  // leading NUL. A new name shifts the offsets behind it and changes the 33.
  std::string strings{"\0Label\0Base\0Sub\0Name\0Items\0Users\0", 33};
  // Named types come first and anonymous ones last, matching the named count of 1 in Tables(). Row
  // 1 is the unnamed list that Items uses; its referent kEntityBase + 0 means entity row 0, Base.
  std::vector<TypeRow> types{
      {1, kSimple, 0, kString, -1, 0, 0, 0, 0, 0},
      {0, kList, 0, kEntityBase + 0, 1, kBoundInfinite, 0, 0, 0, 0},
  };
  // After the name come first/count pairs into the other arrays. Sub's 0, 1 picks lists[0], which
  // is Base; its 2, 1 picks attrs[2]; its 1, 0 is an empty run of inverses.
  std::vector<EntityRow> entities{
      {7, 0, 0, 0, 0, 2, 0, 1},
      {12, 0, 0, 1, 2, 1, 1, 0},
  };
  // The last column is the entity whose attribute is redeclared, or -1 for a new attribute. Row 2
  // is Sub's Name, taken from entity 0.
  std::vector<AttrRow> attrs{
      {16, 0, 0, -1},
      {21, 1, kOptional, -1},
      {16, 0, kDerived, 0},
  };
  std::vector<InverseRow> inverses{{27, 0, 1, kSet, 0, kBoundInfinite}};
  std::vector<std::int32_t> lists{0};
  // Label's rule "WR1 : {0 < SELF <= 3}" (the label's text is the pool's "Name").
  std::vector<RangeRow> ranges{{0, kHasLower | kLowerOpen | kHasUpper, 0.0, 3.0, 16}};

  // The result holds raw pointers into this object, so it must not outlive it. Changing an element
  // in place shows through the pointers; growing a vector may move its storage and leaves the
  // copied count behind.
  SchemaTables Tables() const {
    return SchemaTables{kTablesVersion,
                        "SMALL",
                        strings.data(),
                        static_cast<std::uint32_t>(strings.size()),
                        types.data(),
                        static_cast<std::uint32_t>(types.size()),
                        1,
                        entities.data(),
                        static_cast<std::uint32_t>(entities.size()),
                        attrs.data(),
                        static_cast<std::uint32_t>(attrs.size()),
                        inverses.data(),
                        static_cast<std::uint32_t>(inverses.size()),
                        lists.data(),
                        static_cast<std::uint32_t>(lists.size()),
                        ranges.data(),
                        static_cast<std::uint32_t>(ranges.size())};
  }
};

TEST(SchemaTables, SmallSchemaIsBuilt) {
  const SmallTables t;
  const std::unique_ptr<Schema> s = BuildSchema(t.Tables());
  ASSERT_EQ(s->Entities().size(), 2u);
  const EntityDescriptor* base = s->FindEntity("BASE");
  const EntityDescriptor* sub = s->FindEntity("sub");
  ASSERT_NE(base, nullptr);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(s->Name(), "SMALL");
  EXPECT_EQ(base->schemaName(), "SMALL");
  EXPECT_TRUE(sub->IsSubtypeOf(base));
  EXPECT_FALSE(base->IsSubtypeOf(sub));
  // Two and not three: the redeclared Name takes the inherited one's place. It gets a descriptor
  // of its own, so Base's Name stays underived, while Items is the very same object in both
  // entities.
  ASSERT_EQ(sub->AttrCount(), 2u);
  EXPECT_TRUE(sub->Part21Attrs()[0]->Derived());
  EXPECT_FALSE(base->Part21Attrs()[0]->Derived());
  EXPECT_EQ(sub->Part21Attrs()[1], base->Part21Attrs()[1]);
  EXPECT_EQ(base->Part21Attrs()[1]->DomainType()->TypeString(), "LIST [1:?] OF Base -- Entity: Base");
  ASSERT_EQ(base->InverseAttr().size(), 1u);
  EXPECT_EQ(base->InverseAttr()[0]->inverted_attr_id_(), "Items");
  EXPECT_EQ(s->Types().size(), 1u) << "anonymous aggregates are not listed";
  EXPECT_EQ(s->FindType("label")->TypeString(), "TYPE Label = String");
  ASSERT_EQ(s->FindType("label")->Ranges().size(), 1u);
  const TypeDescriptor::ValueRange& range = s->FindType("label")->Ranges()[0];
  EXPECT_EQ(range.label, "Name");
  // The bounds as the rule gives them: 0 left out, 3 kept.
  const std::pair<double, bool> values[] = {{-1.0, false}, {0.0, false}, {1e-9, true}, {3.0, true}, {3.000001, false}};
  for (const auto& [value, holds] : values) EXPECT_EQ(range.Holds(value), holds) << value;
}

// The damage function gets both objects because some faults lie in the rows and others in the
// counts, sizes or version of the table header.
struct DamageCase {
  const char* label;
  std::function<void(SmallTables&, SchemaTables&)> damage;
  const char* message;
};

class DamagedTables : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedTables, AreRefused) {
  SmallTables t;
  SchemaTables tables = t.Tables();
  // The header was made before the damage, yet sees changed rows through its pointers.
  GetParam().damage(t, tables);
  try {
    BuildSchema(tables);
    FAIL() << "built from damaged tables: " << GetParam().label;
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("SMALL"), std::string::npos) << e.what();
  }
}

// Each case breaks one rule and names a part of the message that tells it from the others. For
// example, a pool cut to 3 bytes ends in the 'a' of Label instead of a NUL, and attrCount 9
// starting at row 2 runs past the 3 attribute rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedTables,
    ::testing::Values(
        DamageCase{"Version", [](SmallTables&, SchemaTables& s) { s.version = 99; }, "layout version"},
        DamageCase{"UnterminatedStrings", [](SmallTables&, SchemaTables& s) { s.stringsSize = 3; }, "not terminated"},
        DamageCase{"StringOffset", [](SmallTables& t, SchemaTables&) { t.entities[1].name = 9999; }, "string offset"},
        DamageCase{"EntityReference", [](SmallTables& t, SchemaTables&) { t.types[1].referent = kEntityBase + 7; },
                   "entity reference"},
        DamageCase{"TypeReference", [](SmallTables& t, SchemaTables&) { t.attrs[0].type = 55; }, "type reference"},
        DamageCase{"BuiltinCode", [](SmallTables& t, SchemaTables&) { t.types[0].referent = -40; }, "built-in"},
        DamageCase{"Supertype", [](SmallTables& t, SchemaTables&) { t.lists[0] = 5; }, "supertype index"},
        DamageCase{"SupertypeCycle",
                   [](SmallTables& t, SchemaTables& s) {
                     // The lists become {0, 1}: Sub still has Base as supertype, and Base now
                     // takes lists[1], which is Sub.
                     t.lists.push_back(1);
                     t.entities[0].superFirst = 1;
                     t.entities[0].superCount = 1;
                     // The push_back may have moved the storage, so pointer and count are both set
                     // again.
                     s.lists = t.lists.data();
                     s.listCount = 2;
                   },
                   "its own supertype"},
        DamageCase{"AttributeRange", [](SmallTables& t, SchemaTables&) { t.entities[1].attrCount = 9; }, "attributes"},
        DamageCase{"RangeOfAnonymousType", [](SmallTables& t, SchemaTables&) { t.ranges[0].type = 1; },
                   "range rule of no named type"},
        DamageCase{"Redeclaration",
                   [](SmallTables& t, SchemaTables&) { t.attrs[2].name = 27; },  // "Users" is no attribute of Base
                   "redeclared attribute Users"},
        DamageCase{"InverseAttribute", [](SmallTables& t, SchemaTables&) { t.inverses[0].attr = 12; },
                   "inverse attribute"},
        DamageCase{"TypeCycle",
                   [](SmallTables& t, SchemaTables& s) {
                     // Two defined types over each other; the anonymous list moves to the end.
                     const TypeRow list = t.types[1];
                     // Row 1 refers to row 2 and row 2 back to row 1, so following the references
                     // would not end.
                     t.types = {t.types[0],
                                {7, kReference, 0, 2, 0, 0, 0, 0, 0, 0},
                                {12, kReference, 0, 1, 0, 0, 0, 0, 0, 0},
                                list};
                     // Items must follow its list from row 1 to row 3.
                     t.attrs[1].type = 3;
                     s.types = t.types.data();
                     s.typeCount = 4;
                     // Rows 0 to 2 have names and the list at row 3 has none, so the named count
                     // stays right and the cycle is what gets reported.
                     s.namedTypeCount = 3;
                   },
                   "cycle"},
        DamageCase{"NamedCount", [](SmallTables&, SchemaTables& s) { s.namedTypeCount = 2; }, "mixed"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
