// The registry facades: the manager's schema ids, entity lookups in any case, the derived-from test, inheritance
// lists, inverse-attribute groups and type wrappers, also read from several threads.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "LibSdai/EntityDescriptor.h"
#include "LibSdai/InverseAttrDescriptor.h"
#include "LibSdai/Registry.h"
#include "LibStepcode/RegFacade.h"
#include "TestSupport.h"

namespace {

using STPIF::Entity;
using STPIF::RegFacade;
using STPIF::RegFacadeManager;
using STPIFTEST::CaptureAssert;

// Compares each schema's facade with the registry descriptors it wraps, taking expected values
// partly from literals and partly from a direct walk over the descriptors. Reg fills the manager
// before asking it for a facade, so a test that goes through it can run alone or in any order. The
// tests of one process share the same facade objects, which is why many checks compare wrapper
// pointers rather than contents.
RegFacade& Reg(int scm) {
  RegFacadeManager::Fill();
  return *RegFacadeManager::GetReg(scm);
}

// The reference remains valid after the return because the facade owns its entities. An unknown
// name throws, so the test fails with that name in the message instead of dereferencing null.
const Entity& EntityOf(int scm, const wchar_t* name) {
  const Entity* e = Reg(scm).FindEntity(name);
  if (e == nullptr) throw std::runtime_error("no entity " + PLATFORM::WideToUtf8(name));
  return *e;
}

// ---- The manager ----

// Runs in a fresh process (the threadsafe death-test style re-executes the test binary), where no facade exists.
TEST(RegFacadeManagerDeathTest, GetRegFailsBeforeTheFacadesAreBuilt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exit code tells the outcomes apart: 0 when GetReg failed its assertion, 1 when it
  // returned, 2 when the facades already existed. Only 0 passes, and the empty pattern accepts
  // whatever is written to stderr.
  EXPECT_EXIT(
      {
        if (RegFacadeManager::IsFilled()) std::_Exit(2);
        try {
          RegFacadeManager::GetReg(STPIF::kSchemaIFC2X3);
        } catch (const EXCEPTION::ExceptionAssert&) {
          std::_Exit(0);
        }
        std::_Exit(1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(RegFacadeManager, HandsOutOneFacadePerSchemaId) {
  RegFacadeManager::Fill();
  RegFacadeManager::Fill();  // a second call changes nothing
  EXPECT_TRUE(RegFacadeManager::IsFilled());
  for (int scm = 0; scm <= 3; ++scm) {
    RegFacade* reg = RegFacadeManager::GetReg(scm);
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->GetSchemaId(), scm);
    // A repeated request must give the same object, because entity pointers from separate Reg
    // calls are compared further down.
    EXPECT_EQ(RegFacadeManager::GetReg(scm), reg);
  }
}

class GetRegOfUnknownId : public ::testing::TestWithParam<int> {};

TEST_P(GetRegOfUnknownId, FailsItsAssertion) {
  RegFacadeManager::Fill();
  // GetParam is a static member in gtest, so the lambda can call it without capturing anything.
  const auto failure = CaptureAssert([] { RegFacadeManager::GetReg(GetParam()); });
  ASSERT_TRUE(failure.thrown) << GetParam();
  // The asserted expression is compared as text, so rewording the condition in GetReg breaks this
  // line even if its meaning stays the same.
  EXPECT_EQ(failure.expression, L"m_regs.find(scm) != m_regs.end()");
  EXPECT_EQ(failure.message, L"");
  EXPECT_EQ(failure.function, L"GetReg()");
}

// Valid ids run from 0 to 3, so 4 and -1 are the nearest values on either side and 100 lies far
// outside.
INSTANTIATE_TEST_SUITE_P(Ids, GetRegOfUnknownId, ::testing::Values(4, -1, 100));

TEST(RegFacade, RefusesAnUnknownSchemaId) {
  // Constructs a facade without the manager, so it is the constructor's own check that has to fail
  // here, not the lookup in GetReg.
  const auto failure = CaptureAssert([] { RegFacade reg(4); });
  ASSERT_TRUE(failure.thrown);
  EXPECT_EQ(failure.expression, L"FALSE");
  EXPECT_EQ(failure.function, L"RegFacade()");
}

// ---- Entities ----

struct CountCase {
  int scm;
  std::size_t entities;
};

// Three tests share this fixture, so each row of the table below runs three times, once per test.
class FacadeOfSchema : public ::testing::TestWithParam<CountCase> {};

TEST_P(FacadeOfSchema, WrapsEveryEntityOnceInDeclarationOrder) {
  const RegFacade& reg = Reg(GetParam().scm);
  EXPECT_EQ(reg.Entities().size(), GetParam().entities);
  // This one is an ASSERT because the loop indexes the list by position and would read past the
  // end of a shorter one.
  ASSERT_EQ(reg.EntityList().size(), GetParam().entities);
  // The position i ties three orders together: the map's iteration, EntityList and the
  // descriptor's Index. The third map entry, for example, must be EntityList()[2] and have Index
  // 2.
  std::size_t i = 0;
  for (const auto& [descriptor, entity] : reg.Entities()) {
    EXPECT_EQ(entity->GetDescriptor(), descriptor);
    EXPECT_EQ(reg.EntityList()[i], entity.get()) << "map order is declaration order";
    EXPECT_EQ(descriptor->Index(), static_cast<int>(i));
    EXPECT_EQ(entity->GetFacade(), &reg);
    // Looking up by name and by descriptor must both lead back to this wrapper; two entities
    // sharing a name in different case would fail here.
    EXPECT_EQ(reg.FindEntity(entity->GetName()), entity.get()) << PLATFORM::WideToUtf8(entity->GetName().View());
    EXPECT_EQ(reg.FindEntity(descriptor), entity.get());
    EXPECT_FALSE(entity->GetTypeString().IsEmpty());
    ++i;
  }
}

TEST_P(FacadeOfSchema, WrapsEveryNamedTypeOfTheRegistry) {
  RegFacade& reg = Reg(GetParam().scm);
  EXPECT_EQ(static_cast<int>(reg.TypeDescs().size()), reg.GetRegistry().GetTypeCnt());
  for (const auto& [descriptor, type] : reg.TypeDescs()) {
    EXPECT_EQ(type->GetDescriptor(), descriptor);
    EXPECT_EQ(reg.GetTypeDesc(descriptor), type.get());
    EXPECT_EQ(type->GetName(), CString(descriptor->Name()));
  }
}

TEST_P(FacadeOfSchema, HasAWrapperForTheDeclaredTypeOfEveryAttribute) {
  const RegFacade& reg = Reg(GetParam().scm);
  for (const Entity* entity : reg.EntityList()) {
    for (const AttrDescriptor* attr : entity->GetDescriptor()->ExplicitAttr()) {
      const STPIF::TypeDesc* type = reg.GetTypeDesc(attr->DomainType());
      // GetTypeDesc gives null for a null descriptor, so an attribute with no domain type stops
      // here too, before the wrapper is dereferenced.
      ASSERT_NE(type, nullptr) << attr->Name();
      EXPECT_EQ(type->GetDescriptor(), attr->DomainType());
      EXPECT_EQ(reg.GetTypeDesc(attr->DomainType()), type) << "the same wrapper every time";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Schemas, FacadeOfSchema,
                         ::testing::Values(CountCase{0, 6}, CountCase{1, 653}, CountCase{2, 766}, CountCase{3, 915}));

struct FindCase {
  int scm;
  const wchar_t* name;
  const wchar_t* found;  // canonical name of the entity found, null for none
};

class FindEntity : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindEntity, IgnoresCase) {
  const Entity* e = Reg(GetParam().scm).FindEntity(GetParam().name);
  if (GetParam().found == nullptr) {
    EXPECT_EQ(e, nullptr) << PLATFORM::WideToUtf8(GetParam().name);
  } else {
    ASSERT_NE(e, nullptr) << PLATFORM::WideToUtf8(GetParam().name);
    EXPECT_EQ(e->GetName(), CString(GetParam().found));
  }
}

// IfcLabel is a named type, which FindType finds, but it is not an entity, so FindEntity must
// return null for it just as for an unknown or empty name.
INSTANTIATE_TEST_SUITE_P(
    Names, FindEntity,
    ::testing::Values(FindCase{1, L"IFCCOLUMN", L"IfcColumn"}, FindCase{1, L"ifccolumn", L"IfcColumn"},
                      FindCase{1, L"IfcColumn", L"IfcColumn"}, FindCase{1, L"XXX", nullptr}, FindCase{1, L"", nullptr},
                      FindCase{1, L"IfcLabel", nullptr}, FindCase{1, L"IfcIndexedPolyCurve", nullptr},
                      FindCase{2, L"IFCINDEXEDPOLYCURVE", nullptr},
                      FindCase{2, L"IFCRELSPACEBOUNDARY2NDLEVEL", L"IfcRelSpaceBoundary2ndLevel"},
                      FindCase{0, L"FILE_NAME", L"File_name"}, FindCase{0, L"file_schema", L"File_schema"},
                      FindCase{3, L"PRODUCT", L"Product"}, FindCase{3, L"cartesian_point", L"Cartesian_point"}));

TEST(FindEntity, TheSameEntityForEverySpelling) {
  EXPECT_EQ(Reg(1).FindEntity(L"IFCCOLUMN"), Reg(1).FindEntity(L"ifccolumn"));
  EXPECT_EQ(Reg(1).FindEntity(L"IfcColumn"), Reg(1).FindEntity(L"ifccolumn"));
}

struct DerivedCase {
  int scm;
  const wchar_t* entity;
  const wchar_t* name;
  bool derived;
};

class IsDerivedFrom : public ::testing::TestWithParam<DerivedCase> {};

TEST_P(IsDerivedFrom, AnswersForItselfAndItsSupertypes) {
  EXPECT_EQ(EntityOf(GetParam().scm, GetParam().entity).IsDerivedFrom(GetParam().name), GetParam().derived)
      << PLATFORM::WideToUtf8(GetParam().entity) << " from " << PLATFORM::WideToUtf8(GetParam().name);
  // Given the entity the name stands for, the answer is the same.
  if (const STPIF::Entity* other = Reg(GetParam().scm).FindEntity(GetParam().name)) {
    // Names that stand for no entity, such as XXX and IfcLabel, never get here; for them only the
    // overload taking a name is checked.
    EXPECT_EQ(EntityOf(GetParam().scm, GetParam().entity).IsDerivedFrom(*other), GetParam().derived)
        << PLATFORM::WideToUtf8(GetParam().entity) << " from the entity "
        << PLATFORM::WideToUtf8(other->GetName().GetString());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IsDerivedFrom,
    ::testing::Values(
        DerivedCase{1, L"IfcColumn", L"IfcProduct", true}, DerivedCase{1, L"IfcColumn", L"IfcElement", true},
        DerivedCase{1, L"IfcColumn", L"IfcRoot", true}, DerivedCase{1, L"IfcColumn", L"ifccolumn", true},
        DerivedCase{1, L"IfcColumn", L"IFCBUILDINGELEMENT", true}, DerivedCase{1, L"IfcColumn", L"XXX", false},
        DerivedCase{1, L"IfcColumn", L"IfcBeam", false}, DerivedCase{1, L"IfcColumn", L"IfcLabel", false},
        DerivedCase{1, L"IfcRoot", L"IfcColumn", false}, DerivedCase{2, L"IfcWallStandardCase", L"IfcWall", true},
        DerivedCase{2, L"IfcWall", L"IfcWallStandardCase", false}, DerivedCase{0, L"File_name", L"FILE_NAME", true},
        DerivedCase{0, L"File_name", L"File_schema", false}, DerivedCase{3, L"Product", L"PRODUCT", true}));

TEST(GetInheritanceTree, ListsTheSupertypesInTheLibrarySpelling) {
  // The entity itself comes first and the root last. Names are spelled as the descriptor's Name()
  // gives them, with only the first letter in upper case, unlike GetName, which returns IfcColumn.
  const std::vector<CString> expected = {L"Ifccolumn", L"Ifcbuildingelement",  L"Ifcelement", L"Ifcproduct",
                                         L"Ifcobject", L"Ifcobjectdefinition", L"Ifcroot"};
  EXPECT_EQ(EntityOf(1, L"IfcColumn").GetInheritanceTree(), expected);
}

// Multiple supertypes: each supertype's own list follows in declaration order, shared supertypes repeated.
TEST(GetInheritanceTree, FollowsEverySupertypeDepthFirst) {
  for (const Entity* entity : Reg(3).EntityList()) {
    const EntityDescriptor* d = entity->GetDescriptor();
    // With a single supertype the list is a plain chain, so only entities with two or more are of
    // interest here.
    if (d->Supertypes().size() < 2) continue;
    std::vector<CString> expected = {CString(d->Name())};
    for (const EntityDescriptor* super : d->Supertypes()) {
      // Uses the supertype's own list as the expected part. If D has supertypes B and C, both
      // under A, the result is D, B, A, C, A, with A listed twice.
      const auto part = Reg(3).FindEntity(super)->GetInheritanceTree();
      expected.insert(expected.end(), part.begin(), part.end());
    }
    EXPECT_EQ(entity->GetInheritanceTree(), expected) << d->Name();
  }
}

TEST(GetInverseAttrs, ListsOwnGroupsFirstThenEachSupertypeLevel) {
  // Built independently: for each level of the tree, its own inverses grouped by the entity on the other side.
  const Entity& column = EntityOf(1, L"IfcColumn");
  STPIF::InverseAttrGroups expected;
  for (const CString& level : column.GetInheritanceTree()) {
    // Marks where this level's groups begin. Merging looks only from here on, so an entity already
    // grouped at a lower level gets a second group instead of being folded into the first.
    const std::size_t first = expected.size();
    // The level names come in the descriptor spelling, such as Ifccolumn, and are found because
    // FindEntity ignores case.
    for (const Inverse_attribute* inv : Reg(1).FindEntity(level)->GetDescriptor()->InverseAttr()) {
      bool merged = false;
      for (std::size_t k = first; k < expected.size(); ++k) {
        if (expected[k].first == CString(inv->inverted_entity_id_())) {
          expected[k].second.emplace_back(inv->inverted_attr_id_());
          merged = true;
        }
      }
      if (!merged) expected.push_back({CString(inv->inverted_entity_id_()), {CString(inv->inverted_attr_id_())}});
    }
  }
  const STPIF::InverseAttrGroups groups = column.GetInverseAttrs();
  EXPECT_EQ(groups, expected);
  // IfcObjectDefinition is decomposed and decomposes: one group with both attributes of IfcRelDecomposes.
  const std::vector<CString> decomposes = {L"RelatingObject", L"RelatedObjects"};
  bool found = false;
  for (const auto& [name, attrs] : groups) found = found || (name == L"Ifcreldecomposes" && attrs == decomposes);
  EXPECT_TRUE(found);
}

TEST(GetInverseAttrs, PutsTheEntitysOwnGroupsBeforeItsSupertypes) {
  const STPIF::InverseAttrGroups wall = EntityOf(1, L"IfcWall").GetInverseAttrs();
  const STPIF::InverseAttrGroups element = EntityOf(1, L"IfcElement").GetInverseAttrs();
  // Without this, the equality below could hold between two empty lists and prove nothing.
  ASSERT_FALSE(element.empty());
  ASSERT_GE(wall.size(), element.size());
  // IfcWall and IfcBuildingElement declare no inverses of their own: the lists are IfcElement's.
  EXPECT_EQ(wall, element);
  const STPIF::InverseAttrGroups product = EntityOf(1, L"IfcProduct").GetInverseAttrs();
  // The supertype's groups must be the tail of the subtype's list: with 10 groups for the element
  // and 3 for the product, the comparison starts at index 7. It needs the product's list to be no
  // longer than the element's.
  EXPECT_TRUE(std::equal(product.begin(), product.end(), element.end() - static_cast<long>(product.size())));
}

// ---- Type wrappers ----

TEST(TypeDesc, WrapsANamedType) {
  RegFacade& reg = Reg(1);
  const STPIF::TypeDesc* label = reg.GetTypeDesc(reg.GetRegistry().FindType("IfcLabel"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetName(), CString(L"Ifclabel"));
  EXPECT_EQ(label->GetAttrType(), STPIF::ATTRTYPE_STR);
  EXPECT_FALSE(label->GetTypeString().IsEmpty());
}

TEST(TypeDesc, WrapsAnAnonymousAggregateAndABuiltinType) {
  RegFacade& reg = Reg(1);
  const EntityDescriptor* point = reg.GetRegistry().FindEntity("IfcCartesianPoint");
  const AttrDescriptor* coordinates = point->FindAttr("Coordinates");
  const STPIF::TypeDesc* aggregate = reg.GetTypeDesc(coordinates->DomainType());
  ASSERT_NE(aggregate, nullptr);
  EXPECT_EQ(aggregate->GetName(), CString());
  EXPECT_EQ(aggregate->GetAttrType(), STPIF::ATTRTYPE_AGGR);
  // The descriptor of a builtin type is a global, not something found through this schema's
  // registry, yet the facade must still have a wrapper for it.
  const STPIF::TypeDesc* real = reg.GetTypeDesc(t_sdaiREAL);
  ASSERT_NE(real, nullptr);
  EXPECT_EQ(real->GetAttrType(), STPIF::ATTRTYPE_REAL);
  // Null in gives null out here, whereas constructing a TypeDesc from null fails an assertion.
  EXPECT_EQ(reg.GetTypeDesc(nullptr), nullptr);
}

TEST(TypeDesc, OfADescriptorFromElsewhereIsMadeOnceOnRequest) {
  RegFacade& header = Reg(0);
  const TypeDescriptor* foreign = Reg(1).GetRegistry().FindType("IfcLengthMeasure");
  const STPIF::TypeDesc* made = header.GetTypeDesc(foreign);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(header.GetTypeDesc(foreign), made);
  // The foreign wrapper has to be kept apart from TypeDescs, whose size is compared with the
  // registry's type count in another test; counting it there would make that test depend on the
  // run order.
  EXPECT_EQ(header.TypeDescs().count(foreign), 0u) << "the list of the schema's types does not grow";
}

TEST(TypeDesc, RefusesANullDescriptor) {
  const auto failure = CaptureAssert([] { STPIF::TypeDesc type(nullptr); });
  ASSERT_TRUE(failure.thrown);
  EXPECT_EQ(failure.expression, L"m_TypeDescriptor");
  EXPECT_EQ(failure.function, L"Imp()");
}

// ---- Readers on several threads ----

TEST(RegFacade, AnswersTheSameOnManyThreadsAtOnce) {
  // Filling happens before any thread starts, so the threads only read facades that are already
  // built.
  RegFacadeManager::Fill();
  const RegFacade& reg = Reg(1);
  const Entity* column = reg.FindEntity(L"IfcColumn");
  // The threads just count mismatches, and one check after the joins reports them.
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        if (RegFacadeManager::GetReg(1)->FindEntity(i % 2 == 0 ? L"IFCCOLUMN" : L"ifccolumn") != column) ++wrong;
        if (!column->IsDerivedFrom(L"IfcProduct") || column->IsDerivedFrom(L"IfcBeam")) ++wrong;
        // 653 is the number of entities in schema 1. Eight threads of 200 steps give the values 0
        // to 1599, so each entity is visited at least twice; thread 3 at step 53 reaches 653,
        // which wraps to entity 0, also read by thread 0.
        const Entity* e = reg.EntityList()[static_cast<std::size_t>((t * 200 + i) % 653)];
        // Entities without attributes give null and are skipped, so element 0 of an empty list is
        // not read.
        const AttrDescriptor* attr =
            e->GetDescriptor()->AttrCount() > 0 ? e->GetDescriptor()->Part21Attrs()[0] : nullptr;
        if (attr != nullptr && reg.GetTypeDesc(attr->DomainType()) == nullptr) ++wrong;
      }
    });
  }
  // Joining comes before the result is read and before the locals that the threads hold by
  // reference go out of scope.
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

TEST(CStringToLowerStdString, LowerCasesTheNarrowText) {
  EXPECT_EQ(STPIF::CStringToLowerStdString(L"IfcWallStandardCase"), "ifcwallstandardcase");
  EXPECT_EQ(STPIF::CStringToLowerStdString(L""), "");
  EXPECT_EQ(STPIF::CStringToLowerStdString(L"FILE_NAME"), "file_name");
  // Only the A changes: the accented capital keeps its case and comes out as the UTF-8 bytes C3
  // 89. The expected literal is split because a hex escape takes every hex digit that follows, so
  // an adjoining a would become part of \x89.
  EXPECT_EQ(STPIF::CStringToLowerStdString(L"\u00c9A"),
            "\xc3\x89"
            "a");
}

}  // namespace
