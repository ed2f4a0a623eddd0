// The surface intersection over every pair of surface classes: the pairs of a plane with a plane, a sphere or
// a cone give curves on both surfaces, every other pair fails the assertion "FALSE".
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/ExtrusionSurface.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/PlaneSurface.h"
#include "Lib3d/Ge3d/RevolveSurface.h"
#include "SurfaceSupport.h"
#include "TestSupport.h"

namespace {

using GE3D::Matrix3d;

struct SurfaceSample {
  const char* name;
  std::function<GE3D::Surface*()> first;
  std::function<GE3D::Surface*()> second;
};

// Placed so that every supported pair meets: the plane z = 1 and a plane tilted against it, a sphere of radius
// 2 and a cone of radius 1 and 45 degrees about the z axis.
std::vector<SurfaceSample> Samples() {
  using namespace GE3DTEST;
  const auto plane = [] { return new GE3D::PlaneSurface(Placement({0, 0, 1}, {0, 0, 1}, {1, 0, 0})); };
  const auto tilted = [] { return new GE3D::PlaneSurface(Placement({0, 0, 1}, {0.3, 0, 1}, {1, 0, 0})); };
  const auto sphere = [] { return MakeSphere(2).release(); };
  const auto cone = [] { return MakeCone(1, GE3D::kPi / 4).release(); };
  const auto torus = [] { return MakeTorus(3, 1).release(); };
  const auto extrusion = [] {
    return new GE3D::ExtrusionSurface(new GE3D::PlanerCurve3d(new GE3D::Circle2d({0, 0}, 1.5), Matrix3d(), 1));
  };
  const auto revolve = [] {
    return new GE3D::RevolveSurface(
        new GE3D::PlanerCurve3d(new GE3D::Line2d({1, -1}, {2, 1}), Placement({0, 0, 0}, {0, 1, 0}, {1, 0, 0}), 1),
        GE3D::Point3d(), GE3D::UnitVector3d(0, 0, 1));
  };
  return {{"PlaneSurface", plane, tilted},
          {"SphereSurface", sphere, sphere},
          {"ConicalSurface", cone, cone},
          {"ToroidalSurface", torus, torus},
          {"ExtrusionSurface", extrusion, extrusion},
          {"RevolveSurface", revolve, revolve}};
}

const std::set<std::pair<std::string, std::string>> kSupported = {{"PlaneSurface", "PlaneSurface"},
                                                                  {"PlaneSurface", "SphereSurface"},
                                                                  {"PlaneSurface", "ConicalSurface"},
                                                                  {"SphereSurface", "PlaneSurface"},
                                                                  {"ConicalSurface", "PlaneSurface"}};

TEST(SurfaceDispatch, EveryPairOfSurfaceClasses) {
  const std::vector<SurfaceSample> samples = Samples();
  for (const SurfaceSample& a : samples) {
    for (const SurfaceSample& b : samples) {
      SCOPED_TRACE(std::string(a.name) + " with " + b.name);
      const std::unique_ptr<GE3D::Surface> receiver(a.first());
      const std::unique_ptr<GE3D::Surface> partner(b.second());
      std::vector<GE3D::Curve3d*> curves;
      const std::string expression =
          GE3DTEST::AssertExpression([&] { curves = receiver->Surface_GetInt(partner.get()); });
      const std::vector<std::unique_ptr<GE3D::Curve3d>> owned(curves.begin(), curves.end());
      if (!kSupported.count({a.name, b.name})) {
        EXPECT_EQ(expression, "FALSE");
        continue;
      }
      ASSERT_EQ(expression, "(none)");
      ASSERT_EQ(owned.size(), 1u);
      for (const GE3D::Point3d& pt : owned[0]->GetVectorizedPt()) {
        EXPECT_TRUE(receiver->Surface_IsOn(pt));
        EXPECT_TRUE(partner->Surface_IsOn(pt));
      }
    }
  }
}

}  // namespace
