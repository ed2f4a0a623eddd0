// The model queries: buildings, storeys and their products, representation items, surface styles, colours.
#include <gtest/gtest.h>

#include <thread>

#include "LibIFC/LIBIFCCommon.h"
#include "LibStepcode/STPInstMgr.h"
#include "TestSupport.h"

// Strings built from short literals, which GCC 12 reports falsely (GCC bug 105329).
#include "LibUnitTest/Gcc12StringCopiesBegin.h"

namespace {

using LIBIFC::LIBIFCCommon;
using LIBIFCTEST::Id;
using LIBIFCTEST::Narrow;
using LIBIFCTEST::OpenFixture;

std::string NameOf(const STPIF::Instance* instance) { return Narrow(instance->GetStr(L"Name")); }

std::string Names(const std::vector<STPIF::Instance*>& instances) {
  std::string text;
  for (const STPIF::Instance* instance : instances) text += (text.empty() ? "" : ",") + NameOf(instance);
  return text;
}

// "Building{Storey:product,product;Storey:...}" for every building record in order.
std::string Dump(const std::vector<std::unique_ptr<LIBIFC::Building>>& buildings) {
  std::string text;
  for (const auto& building : buildings) {
    text += NameOf(building->m_building) + "{";
    for (std::size_t i = 0; i < building->m_storeyProducts.size(); ++i) {
      const auto& record = building->m_storeyProducts[i];
      EXPECT_EQ(record->m_building, building->m_building);
      text += (i > 0 ? ";" : "") + NameOf(record->m_storey) + ":" + Names(record->m_products);
    }
    text += "}";
  }
  return text;
}

struct BuildingCase {
  const char* fixture;
  const char* expected;
};

class Buildings : public ::testing::TestWithParam<BuildingCase> {};

TEST_P(Buildings, RecordsInOrder) {
  const auto model = OpenFixture(GetParam().fixture);
  const LIBIFCCommon common(model.get());
  EXPECT_EQ(Dump(common.GetBuildings()), GetParam().expected) << GetParam().fixture;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Buildings,
    ::testing::Values(
        // No aggregation names the building: it is not listed.
        BuildingCase{"bld_none.ifc", ""},
        // An aggregation without storeys still gives its building.
        BuildingCase{"bld_empty.ifc", "B{}"},
        // By name in character-code order, "B" before "a", unnamed first, equal names in relation order.
        BuildingCase{"bld_names.ifc", "{S3:}B{S2:}B{S4:}a{S1:}"},
        // Two containments and the aggregated spaces, sorted by type name; a space both contained and
        // aggregated twice; an aggregated non-space left out.
        BuildingCase{"bld_products.ifc", "B{S:SL1,SP1,SP1,SP2,W1,W2}"},
        // One record per aggregation, a storey listed under both.
        BuildingCase{"bld_two_aggregations.ifc", "B{S1:W1}B{S2:W2;S1:W1}"},
        // Storeys keep the aggregation's order, whatever their elevations.
        BuildingCase{"bld_elevation.ifc", "B{Upper:W1;Lower:W2}"}));

TEST(Storeys, ProductsOfTheLastRecordAndStoreysOfABuilding) {
  const auto model = OpenFixture("bld_two_aggregations.ifc");
  const LIBIFCCommon common(model.get());
  EXPECT_EQ(Names(common.GetStoreyProducts(Id(*model, 11))), "W1");
  EXPECT_EQ(Names(common.GetStoreyProducts(Id(*model, 20))), "");
  EXPECT_EQ(Names(common.GetBuildingStoreys(Id(*model, 10))), "S1,S2,S1");
  EXPECT_EQ(Names(common.GetBuildingStoreys(Id(*model, 11))), "");

  const auto buildings = common.GetBuildings();
  ASSERT_EQ(buildings.size(), 2u);
  EXPECT_EQ(buildings[1]->m_storeyProducts[0]->FindByType(L"IfcBuildingElement"), Id(*model, 21));
  EXPECT_EQ(buildings[1]->m_storeyProducts[0]->FindByType(L"IfcSlab"), nullptr);
}

TEST(Storeys, AStoreyPlacementThatCannotBeComputedFailsTheQuery) {
  const auto model = OpenFixture("bld_bad_placement.ifc");
  const LIBIFCCommon common(model.get());
  try {
    common.GetBuildings();
    FAIL() << "no exception";
  } catch (const CString& message) {
    EXPECT_NE(Narrow(message).find("RefDirection"), std::string::npos) << Narrow(message);
  }
  // The object stays usable.
  EXPECT_EQ(Names(common.GetBuildingStoreys(Id(*model, 10))), "S");
}

std::string Ids(const std::vector<STPIF::Instance*>& instances) {
  std::string text;
  for (const STPIF::Instance* instance : instances) {
    text += (text.empty() ? "#" : ",#") + std::to_string(instance->GetId());
  }
  return text;
}

TEST(RepresentationItems, ByIdentifierInAnyCase) {
  const auto model = OpenFixture("repr_items.ifc");
  const LIBIFCCommon common(model.get());
  const STPIF::Instance* wall = Id(*model, 24);
  EXPECT_EQ(Ids(common.GetRepresentationItems(wall, L"Body")), "#10,#13");
  EXPECT_EQ(Ids(common.GetRepresentationItems(wall, L"AXIS")), "#12");
  // "Body" before "BodyEx", whatever the order of the representations.
  EXPECT_EQ(Ids(common.GetBodyRepresentationItems(wall)), "#10,#13,#11");
  EXPECT_EQ(Ids(common.GetBodyRepresentationItems(Id(*model, 25))), "");
  EXPECT_EQ(LIBIFCTEST::AssertExpression([&] { common.GetBodyRepresentationItems(Id(*model, 10)); }),
            "IfcProduct->IsDerivedFrom(_T(\"IfcProduct\"))");
}

TEST(RepresentationItems, MappedItemsExpandThroughNestedMaps) {
  const auto model = OpenFixture("repr_items.ifc");
  const LIBIFCCommon common(model.get());
  const STPIF::Instance* column = Id(*model, 39);
  EXPECT_EQ(Ids(common.GetBodyRepresentationItems(column)), "#36,#16");
  // The inner mapped item #33 gives its own items in its place.
  EXPECT_EQ(Ids(common.GetRepresentationItemsWithMappedItems(column)), "#14,#15,#16");
  EXPECT_EQ(Ids(common.GetRepresentationItemsWithMappedItems(Id(*model, 24))), "#10,#13,#11");
}

// The definitions object with the default colour variables, for the colour tests.
class Colours : public ::testing::Test {
 protected:
  LIBIFCTEST::Definitions m_definitions;
};

struct StyleCase {
  int item;
  const char* style;  // the style's name, "" for none
};

class SurfaceStyles : public Colours, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(SurfaceStyles, Found) {
  const auto model = OpenFixture("styles.ifc");
  const LIBIFCCommon common(model.get());
  const STPIF::Instance* style = common.FindIfcSurfaceStyle(Id(*model, GetParam().item));
  EXPECT_EQ(style != nullptr ? NameOf(style) : "", GetParam().style) << "#" << GetParam().item;
}

INSTANTIATE_TEST_SUITE_P(Cases, SurfaceStyles,
                         ::testing::Values(StyleCase{10, "half"},  // the first styled item wins
                                           StyleCase{11, "colour"}, StyleCase{13, "shading"},
                                           StyleCase{15, ""},          // not styled
                                           StyleCase{40, "half"},      // the first operand's, both styled
                                           StyleCase{41, "colour"}));  // the second operand's

TEST_F(Colours, ABooleanResultThatLeadsBackToItselfIsAnError) {
  const auto model = OpenFixture("styles.ifc");
  const LIBIFCCommon common(model.get());
  EXPECT_EQ(LIBIFCTEST::ErrorText([&] { common.FindIfcSurfaceStyle(Id(*model, 42)); }),
            "[IfcBooleanResult][#42]The boolean result #42 refers to itself through #43.");
  DRAWING::Color colour;
  EXPECT_EQ(LIBIFCTEST::ErrorText([&] { common.GetColorForFace(Id(*model, 54), Id(*model, 43), colour); }),
            "[IfcBooleanResult][#43]The boolean result #43 refers to itself through #42.");
}

TEST_F(Colours, StylesOfIfc4NamedDirectlyOrThroughAnAssignment) {
  const auto model = OpenFixture("styles_ifc4.ifc");
  const LIBIFCCommon common(model.get());
  for (int item : {10, 11, 13}) {
    const STPIF::Instance* style = common.FindIfcSurfaceStyle(Id(*model, item));
    EXPECT_EQ(style != nullptr ? NameOf(style) : "", "direct") << "#" << item;
  }
  // A curve style holds no surface style.
  EXPECT_EQ(common.FindIfcSurfaceStyle(Id(*model, 12)), nullptr);
  DRAWING::Color colour;
  common.GetColorForFace(Id(*model, 30), Id(*model, 10), colour);
  EXPECT_EQ(colour, DRAWING::Color(0.2f, 0.4f, 0.6f, 0.5f));
}

struct ColourCase {
  int product;
  int item;  // 0: none
  DRAWING::Color expected;
};

class FaceColours : public Colours, public ::testing::WithParamInterface<ColourCase> {};

DRAWING::Color Named(int rgb, float alpha) {
  return DRAWING::Color((rgb & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, ((rgb >> 16) & 0xFF) / 255.0f, alpha);
}

TEST_P(FaceColours, FromStyleOrType) {
  const auto model = OpenFixture("styles.ifc");
  const LIBIFCCommon common(model.get());
  DRAWING::Color colour(0.5f, 0.5f, 0.5f, 0.5f);
  const ColourCase& c = GetParam();
  common.GetColorForFace(Id(*model, c.product), c.item != 0 ? Id(*model, c.item) : nullptr, colour);
  EXPECT_FLOAT_EQ(colour.m_red, c.expected.m_red) << "#" << c.item;
  EXPECT_FLOAT_EQ(colour.m_green, c.expected.m_green) << "#" << c.item;
  EXPECT_FLOAT_EQ(colour.m_blue, c.expected.m_blue) << "#" << c.item;
  EXPECT_FLOAT_EQ(colour.m_alpha, c.expected.m_alpha) << "#" << c.item;
}

// The default colours: blue 0xFF0000, yellow 0x00FFFF, white 0xFFFFFF, gray 0x808080.
INSTANTIATE_TEST_SUITE_P(
    Cases, FaceColours,
    ::testing::Values(ColourCase{54, 10, DRAWING::Color(0.1f, 0.2f, 0.3f, 0.75f)},  // factor 0.5, transparency
                      ColourCase{54, 11, DRAWING::Color(0.2f, 0.4f, 0.6f, 1.0f)},   // diffuse given as a colour
                      ColourCase{54, 12, DRAWING::Color(0.2f, 0.4f, 0.6f, 1.0f)},   // factor 0
                      ColourCase{54, 13, DRAWING::Color(0.5f, 0.5f, 0.5f, 0.5f)},   // no rendering: as passed
                      ColourCase{54, 40, DRAWING::Color(0.1f, 0.2f, 0.3f, 0.75f)},  // boolean: first operand
                      ColourCase{50, 0, Named(0xFF0000, 0.2f)},                     // window
                      ColourCase{50, 15, Named(0xFF0000, 0.2f)},                    // window, unstyled item
                      ColourCase{53, 0, Named(0xFF0000, 0.2f)},                     // space
                      ColourCase{51, 0, Named(0x00FFFF, 1.0f)},                     // door
                      ColourCase{52, 0, Named(0xFFFFFF, 1.0f)},                     // furnishing: "Other"
                      ColourCase{54, 0, Named(0x808080, 1.0f)}));                   // slab

TEST(TypeColours, WithoutTheOtherColourAnUnknownTypeIsAnError) {
  // No definitions object: no colour variables at all.
  const auto model = OpenFixture("styles.ifc");
  const LIBIFCCommon common(model.get());
  EXPECT_TRUE(common.GetTypeColors().empty());
  DRAWING::Color colour;
  EXPECT_EQ(LIBIFCTEST::ErrorText([&] { common.GetColorForFace(Id(*model, 52), nullptr, colour); }),
            "Other color not found.");
}

TEST_F(Colours, TheTypeColoursOfTheDefinitions) {
  const auto model = OpenFixture("styles.ifc");
  const LIBIFCCommon common(model.get());
  const auto& colours = common.GetTypeColors();
  EXPECT_EQ(colours.size(), 10u);
  EXPECT_EQ(colours.count(L"Other"), 1u);
  EXPECT_EQ(colours.count(L"IfcReinforcingBar"), 1u);
}

// Every product of a real model asked for its colour and body items from 8 threads at once answers as on one
// thread.
TEST_F(Colours, ManyThreadsAskAtOnce) {
  const std::filesystem::path path = LIBIFCTEST::SharedData() / "ifc" / "duplex.ifc";
  KESTREL_REQUIRE(std::filesystem::exists(path), "the shared model ifc/duplex.ifc");
  const auto model = LIBIFCTEST::Open(path);
  const LIBIFCCommon common(model.get());
  const std::vector<STPIF::Instance*> products = model->GetDataInstMgr()->FindInstances(L"IfcProduct", true);
  const auto answer = [&](std::size_t from, std::size_t step) {
    std::string text;
    for (std::size_t i = from; i < products.size(); i += step) {
      const STPIF::Instance* product = products[i];
      for (STPIF::Instance* item : common.GetRepresentationItemsWithMappedItems(product)) {
        DRAWING::Color colour;
        common.GetColorForFace(product, item, colour);
        text += std::to_string(item->GetId()) + ":" + std::to_string(colour.m_red) + std::to_string(colour.m_alpha);
      }
      text += Ids(common.GetBodyRepresentationItems(product)) + ";";
    }
    return text;
  };
  const std::string expected = answer(0, 1);
  ASSERT_GT(expected.size(), 1000u);
  std::vector<std::string> answers(8);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < answers.size(); ++t) {
    threads.emplace_back([&, t] { answers[t] = answer(0, 1); });
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::string& text : answers) EXPECT_EQ(text, expected);
}

}  // namespace

#include "LibUnitTest/Gcc12StringCopiesEnd.h"
