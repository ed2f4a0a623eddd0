// The rules of a model's edits: directions normalised or refused, the two directions of a 3D placement, and the
// products an edited instance makes mesh again (edit_rules.ifc: a site, a building and a storey placed one
// relative to the other, a wall and a slab on the storey, and two placements placed relative to each other).
#include <gtest/gtest.h>

#include <algorithm>

#include "Lib3d/Ge3d/Vector3d.h"
#include "LibIFC/EditRules.h"
#include "LibIFC/Exception.h"
#include "TestSupport.h"

namespace {

using LIBIFCTEST::Id;
using LIBIFCTEST::Narrow;
using LIBIFCTEST::OpenFixture;

// The refusal's message, or "" when the call went through.
template <class Call>
std::string Refusal(Call call) {
  try {
    call();
  } catch (const LIBIFC::Exception& e) {
    return Narrow(e.m_msg);
  }
  return "";
}

TEST(EditRules, DirectionsAreNormalisedOrRefused) {
  struct Case {
    std::vector<double> typed;
    std::vector<double> normalised;  // when accepted
    const char* refusal;
  };
  const Case cases[] = {
      {{3, 4, 0}, {0.6, 0.8, 0}, ""},
      {{0, 0, 2}, {0, 0, 1}, ""},
      {{0, -5}, {0, -1}, ""},
      {{0, 0, 0}, {}, "The length of the direction vector is nearly zero."},
      {{1e-12, 0}, {}, "The length of the direction vector is nearly zero."},
      {{1}, {}, "The count of the vector components must be two or three."},
      {{1, 0, 0, 0}, {}, "The count of the vector components must be two or three."},
  };
  for (const Case& c : cases) {
    std::vector<double> components = c.typed;
    EXPECT_EQ(Refusal([&] { LIBIFC::NormaliseDirection(components); }), c.refusal) << ::testing::PrintToString(c.typed);
    if (*c.refusal) {
      EXPECT_EQ(components, c.typed) << "a refused direction is left as it was";
      continue;
    }
    ASSERT_EQ(components.size(), c.normalised.size());
    for (size_t i = 0; i < components.size(); ++i) EXPECT_NEAR(components[i], c.normalised[i], 1e-12);
  }
}

TEST(EditRules, AnAxisParallelToTheRefDirectionIsRefusedInA3DPlacement) {
  const auto model = OpenFixture("edit_rules.ifc");
  ASSERT_TRUE(model);
  const STPIF::Instance& placement3D = *Id(*model, 23);
  const STPIF::Instance& placement2D = *Id(*model, 112);
  const GE3D::Vector3d z(0, 0, 1);
  EXPECT_EQ(Refusal([&] { LIBIFC::CheckAxisPair(placement3D, z, GE3D::Vector3d(1, 0, 0)); }), "");
  EXPECT_EQ(Refusal([&] { LIBIFC::CheckAxisPair(placement3D, z, GE3D::Vector3d(0, 0, -3)); }),
            "The Axis and the RefDirection are parallel in the " + Narrow(placement3D.GetEntName()) + ".");
  EXPECT_EQ(Refusal([&] { LIBIFC::CheckAxisPair(placement2D, z, z); }), "") << "a 2D placement is never refused";
}

TEST(EditRules, PlacementsArePlacedRelativeAlongTheirChain) {
  const auto model = OpenFixture("edit_rules.ifc");
  ASSERT_TRUE(model);
  const STPIF::Instance* site = Id(*model, 40);
  const STPIF::Instance* wall = Id(*model, 69);
  EXPECT_TRUE(LIBIFC::IsPlacedRelativeTo(site, wall));
  EXPECT_TRUE(LIBIFC::IsPlacedRelativeTo(wall, wall));
  EXPECT_FALSE(LIBIFC::IsPlacedRelativeTo(wall, site));
  EXPECT_FALSE(LIBIFC::IsPlacedRelativeTo(nullptr, wall));
  EXPECT_FALSE(LIBIFC::IsPlacedRelativeTo(site, nullptr));
  // Two placements placed relative to each other: the walk ends where it comes back.
  EXPECT_TRUE(LIBIFC::IsPlacedRelativeTo(Id(*model, 111), Id(*model, 110)));
  EXPECT_FALSE(LIBIFC::IsPlacedRelativeTo(site, Id(*model, 110)));
}

std::vector<std::int64_t> SortedIds(const std::vector<STPIF::Instance*>& instances) {
  std::vector<std::int64_t> ids;
  for (const STPIF::Instance* instance : instances) ids.push_back(instance->GetId());
  std::sort(ids.begin(), ids.end());
  return ids;
}

TEST(EditRules, TheProductsThatDependOnAnInstance) {
  const auto model = OpenFixture("edit_rules.ifc");
  ASSERT_TRUE(model);
  const LIBIFC::DependentProducts dependents(model.get());
  struct Case {
    const char* what;
    std::int64_t id;
    std::vector<std::int64_t> products;
  };
  const Case cases[] = {
      {"a wall", 70, {70}},
      {"a storey", 45, {70, 87}},
      {"the storey's placement", 44, {70, 87}},
      {"the site's placement (the storey's is placed relative to it)", 40, {70, 87}},
      {"the wall's placement", 69, {70}},
      {"the slab's placement", 86, {87}},
      {"a placement nothing is placed relative to", 110, {}},
      {"the building (not a storey)", 43, {}},
      {"a direction of every placement and of the slab's extrusion", 21, {70, 87}},
      {"the slab's extruded solid (its depth)", 83, {87}},
      {"the slab's profile", 80, {87}},
      {"the wall's shape representation", 65, {70}},
      {"the wall's product shape", 66, {70}},
      {"the slab's placement's origin", 81, {87}},
      {"the wall's placement's axes", 68, {70}},
      {"a property of the wall (no shape)", 101, {}},
      {"the property set", 102, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SortedIds(dependents.Of(Id(*model, c.id))), c.products) << c.what;
  }
  EXPECT_TRUE(dependents.Of(nullptr).empty());
  // A list: every instance's products, each once.
  EXPECT_EQ(SortedIds(dependents.Of({Id(*model, 69), Id(*model, 45), Id(*model, 21)})),
            (std::vector<std::int64_t>{70, 87}));
  EXPECT_EQ(SortedIds(dependents.Of({Id(*model, 80), Id(*model, 101), Id(*model, 65)})),
            (std::vector<std::int64_t>{70, 87}));
}

}  // namespace
