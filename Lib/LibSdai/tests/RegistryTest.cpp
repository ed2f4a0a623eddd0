// Registries of the four schemas: sizes, schema names, lookups without regard to case, list cursors.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "LibSdai/Registry.h"
#include "LibSdai/SchemaInit.h"

namespace {

struct SchemaCase {
  const char* label;
  CF_init init;
  const char* schemaName;
  int entityCount;
};

class RegistryOfSchema : public ::testing::TestWithParam<SchemaCase> {};

TEST_P(RegistryOfSchema, ListsEveryEntityOnce) {
  Registry reg(GetParam().init);
  EXPECT_EQ(reg.GetEntityCnt(), GetParam().entityCount);
  std::set<const EntityDescriptor*> seen;
  reg.ResetEntities();
  while (const EntityDescriptor* e = reg.NextEntity()) {
    EXPECT_TRUE(seen.insert(e).second) << e->Name();
    EXPECT_EQ(e->schemaName(), GetParam().schemaName) << e->Name();
    EXPECT_EQ(reg.FindEntity(e->Name()), e) << e->Name();
    EXPECT_EQ(reg.FindEntity(e->UpperName()), e) << e->Name();
  }
  EXPECT_EQ(static_cast<int>(seen.size()), GetParam().entityCount);
  EXPECT_EQ(reg.NextEntity(), nullptr) << "the cursor stays at the end";
  reg.ResetEntities();
  EXPECT_NE(reg.NextEntity(), nullptr) << "Reset starts over";
}

TEST_P(RegistryOfSchema, ListsEveryNamedTypeAndFindsIt) {
  Registry reg(GetParam().init);
  int count = 0;
  reg.ResetTypes();
  while (const TypeDescriptor* t = reg.NextType()) {
    ++count;
    EXPECT_FALSE(t->Name().empty());
    EXPECT_EQ(reg.FindType(t->Name()), t) << t->Name();
    EXPECT_EQ(reg.FindEntity(t->Name()), nullptr) << "types are not entities: " << t->Name();
  }
  EXPECT_EQ(count, reg.GetTypeCnt());
}

TEST_P(RegistryOfSchema, HasOneSchemaOfItsName) {
  Registry reg(GetParam().init);
  reg.ResetSchemas();
  const Schema* s = reg.NextSchema();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Name(), GetParam().schemaName);
  EXPECT_EQ(reg.NextSchema(), nullptr);
  EXPECT_EQ(reg.FindSchema(GetParam().schemaName), s);
}

TEST_P(RegistryOfSchema, SharesDescriptorsBetweenRegistries) {
  Registry a(GetParam().init);
  Registry b(GetParam().init);
  a.ResetEntities();
  b.ResetEntities();
  EXPECT_EQ(a.NextEntity(), b.NextEntity());
}

INSTANTIATE_TEST_SUITE_P(Schemas, RegistryOfSchema,
                         ::testing::Values(SchemaCase{"Header", HeaderSchemaInit, "HEADER", 6},
                                           SchemaCase{"Ifc2x3", ifc2x3::SchemaInit_IFC2X3, "IFC2X3", 653},
                                           SchemaCase{"Ifc4", ifc4::SchemaInit_IFC4, "IFC4", 766},
                                           SchemaCase{"Ap214", SchemaInit_AP214, "AUTOMOTIVE_DESIGN", 915}),
                         [](const auto& info) { return std::string(info.param.label); });

struct LookupCase {
  const char* query;
  const char* found;  // library spelling, or nullptr when nothing is found
};

class Ifc2x3EntityLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(Ifc2x3EntityLookup, IgnoresCase) {
  Registry reg(ifc2x3::SchemaInit_IFC2X3);
  const EntityDescriptor* e = reg.FindEntity(GetParam().query);
  if (GetParam().found == nullptr) {
    EXPECT_EQ(e, nullptr) << GetParam().query;
  } else {
    ASSERT_NE(e, nullptr) << GetParam().query;
    EXPECT_EQ(e->Name(), GetParam().found);
  }
}

INSTANTIATE_TEST_SUITE_P(Names, Ifc2x3EntityLookup,
                         ::testing::Values(LookupCase{"IFCCOLUMN", "Ifccolumn"}, LookupCase{"ifccolumn", "Ifccolumn"},
                                           LookupCase{"IfcColumn", "Ifccolumn"},
                                           LookupCase{"IFCWALLSTANDARDCASE", "Ifcwallstandardcase"},
                                           LookupCase{"IfcAxis2Placement3D", "Ifcaxis2placement3d"},
                                           LookupCase{"XXX", nullptr}, LookupCase{"", nullptr},
                                           LookupCase{"IfcColumn ", nullptr}, LookupCase{"IfcLabel", nullptr},
                                           LookupCase{"IfcIndexedPolyCurve", nullptr}));

TEST(Registry, FindsEntityOnlyInTheNamedSchema) {
  Registry reg(ifc4::SchemaInit_IFC4);
  EXPECT_NE(reg.FindEntity("IfcWall", "ifc4"), nullptr);
  EXPECT_EQ(reg.FindEntity("IfcWall", "IFC2X3"), nullptr);
}

TEST(Registry, CanHoldSeveralSchemas) {
  Registry reg(HeaderSchemaInit);
  ifc2x3::SchemaInit_IFC2X3(reg);
  HeaderSchemaInit(reg);  // a second time changes nothing
  EXPECT_EQ(reg.GetEntityCnt(), 6 + 653);
  EXPECT_NE(reg.FindEntity("FILE_NAME"), nullptr);
  EXPECT_NE(reg.FindEntity("IFCWALL"), nullptr);
}

TEST(Registry, HeaderSchemaHasTheSixEntitiesInLibrarySpelling) {
  Registry reg(HeaderSchemaInit);
  for (const char* name :
       {"Section_language", "File_population", "File_name", "Section_context", "File_description", "File_schema"}) {
    const EntityDescriptor* e = reg.FindEntity(name);
    ASSERT_NE(e, nullptr) << name;
    EXPECT_EQ(e->Name(), name);
  }
  const EntityDescriptor* schema = reg.FindEntity("FILE_SCHEMA");
  ASSERT_EQ(schema->AttrCount(), 1u);
  const AttrDescriptor* ids = schema->Part21Attrs()[0];
  EXPECT_EQ(ids->Name(), "schema_identifiers");
  ASSERT_EQ(ids->NonRefType(), LIST_TYPE);
  EXPECT_EQ(ids->BaseType(), sdaiSTRING);
  EXPECT_EQ(ids->DomainType()->ReferentType(), t_sdaiSTRING);
  const EntityDescriptor* fileName = reg.FindEntity("FILE_NAME");
  ASSERT_EQ(fileName->AttrCount(), 7u);
  EXPECT_EQ(fileName->Part21Attrs()[1]->Name(), "time_stamp");
}

}  // namespace
