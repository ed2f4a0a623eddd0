// One sample object of every class that can be read back from its polymorphic archive form.
#pragma once

#include <functional>
#include <ostream>
#include <vector>

#include "Lib3d/Ge3d/Arc2d.h"
#include "Lib3d/Ge3d/Bezier2d.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/CompositeCurve2d.h"
#include "Lib3d/Ge3d/CompositeCurve3d.h"
#include "Lib3d/Ge3d/Ellipse2d.h"
#include "Lib3d/Ge3d/EllipseArc2d.h"
#include "Lib3d/Ge3d/Entity.h"
#include "Lib3d/Ge3d/Extent2d.h"
#include "Lib3d/Ge3d/Extent3d.h"
#include "Lib3d/Ge3d/ExtrusionSurface.h"
#include "Lib3d/Ge3d/Helix3d.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Ge3d/LineSegments2d.h"
#include "Lib3d/Ge3d/LineSegments3d.h"
#include "Lib3d/Ge3d/LocalPlacement2d.h"
#include "Lib3d/Ge3d/LocalPlacement3d.h"
#include "Lib3d/Ge3d/Matrix.h"
#include "Lib3d/Ge3d/Matrix2d.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/ParamDomain.h"
#include "Lib3d/Ge3d/Plane.h"
#include "Lib3d/Ge3d/PlaneSurface.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/Polygon2d.h"
#include "Lib3d/Ge3d/Polygon3d.h"
#include "Lib3d/Ge3d/Quaternion.h"
#include "Lib3d/Ge3d/Ray2d.h"
#include "Lib3d/Ge3d/Ray3d.h"
#include "Lib3d/Ge3d/Rect2d.h"
#include "Lib3d/Ge3d/RevolveSurface.h"
#include "Lib3d/Ge3d/Tetra2d.h"
#include "Lib3d/Ge3d/Tetra3d.h"
#include "Lib3d/Ge3d/Transform3d.h"
#include "Lib3d/Ge3d/UnitVector2d.h"
#include "Lib3d/Ge3d/UnitVector3d.h"
#include "Lib3d/Ge3d/Vector2d.h"
#include "Lib3d/Ge3d/Vector3d.h"
#include "SurfaceSupport.h"

namespace GE3DTEST {

// Provides the table of sample objects that drives the archive round trip and truncation tests.
// ArchiveSamples builds a fresh list on each call, and an entry creates its object when make is
// called, so tests share no objects. The equal function is a second check on top of comparing
// stored bytes, and is null where the bytes have to do. A new entry is thus picked up by the tests
// that go through the list.
struct ArchiveSample {
  // Used as the suffix of the generated test name, so it has to be unique in the table and made of
  // letters, digits and underscores, as GoogleTest demands.
  const char* name;
  // Returns a new object that the caller must delete. The helpers for cones, tori and spheres hand
  // back a smart pointer, so their entries release it to follow the same rule.
  std::function<GE3D::Object*()> make;
  // For entities: whether the loaded object equals the stored one by its own test.
  std::function<bool(const GE3D::Object&, const GE3D::Object&)> equal;
  // GoogleTest finds this by argument lookup when it prints a parameter; without it the raw bytes
  // of the struct would appear in the test output.
  friend void PrintTo(const ArchiveSample& s, std::ostream* os) { *os << s.name; }
};

// Asks in both directions, so that a comparison which holds one way only is caught. An argument
// that is not an Entity gives a null pointer and the result false, since && stops before the call.
inline bool EntitiesEqual(const GE3D::Object& a, const GE3D::Object& b) {
  const auto* ea = dynamic_cast<const GE3D::Entity*>(&a);
  const auto* eb = dynamic_cast<const GE3D::Entity*>(&b);
  return ea && eb && ea->isEqualTo(eb) && eb->isEqualTo(ea);
}

// Every loadable class once; a class that joins the loaders adds its sample here.
inline std::vector<ArchiveSample> ArchiveSamples() {
  using namespace GE3D;
  // The order of entries has no meaning for the tests. EveryCodeWithALoaderIsSampled creates each
  // object to collect the type codes, and fails for a loader whose code is not produced here.
  return {
      {"ParamDomain", [] { return new ParamDomain(1, 4, true); }, nullptr},
      {"Matrix",
       [] {
         // Rows and columns differ, and 2 x 3 matches the six values. A loader that swapped the
         // two dimensions would store other bytes the second time.
         return new Matrix(2, 3, {1, 2, 3, 4, 5, 6});
       },
       nullptr},
      {"Matrix2d", [] { return new Matrix2d(Matrix2d().setToRotation(0.5)); }, nullptr},
      {"Matrix3d",
       [] {
         // The heap object is copied from the temporary matrix while that still exists, before the
         // end of the full expression.
         return new Matrix3d(Matrix3d().setOrigin({4, 5, 6}));
       },
       nullptr},
      {"LocalPlacement2d", [] { return new LocalPlacement2d(); }, nullptr},
      {"LocalPlacement3d", [] { return new LocalPlacement3d(); }, nullptr},
      {"Vector2d", [] { return new Vector2d(1, -2); }, nullptr},
      {"Vector3d", [] { return new Vector3d(1, -2, 3); }, nullptr},
      {"UnitVector2d", [] { return new UnitVector2d(3, 4); }, nullptr},
      {"UnitVector3d", [] { return new UnitVector3d(0, 3, 4); }, nullptr},
      {"Point2d", [] { return new Point2d(1, 2); }, nullptr},
      {"Point3d", [] { return new Point3d(1, 2, 3); }, nullptr},
      {"Quaternion", [] { return new Quaternion(0.5, 0.5, 0.5, 0.5); }, nullptr},
      {"Plane", [] { return new Plane(Point3d(0, 0, 2), UnitVector3d(0, 0, 1)); }, nullptr},
      {"Transform3d", [] { return new Transform3d(); }, nullptr},
      {"Extent2d",
       [] {
         // The vector type is written out, which settles the constructor that the nested braces
         // are meant for.
         return new Extent2d(std::vector<Point2d>{{0, 0}, {2, 3}});
       },
       nullptr},
      {"Extent3d",
       [] {
         return new Extent3d(std::vector<Point3d>{{0, 0, 0}, {2, 3, 4}});
       },
       nullptr},
      {"Tetra2d",
       [] {
         return new Tetra2d({0, 0}, {1, 0}, {0, 1});
       },
       nullptr},
      {"Tetra3d",
       [] {
         return new Tetra3d({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true);
       },
       nullptr},
      {"Polygon2d",
       [] {
         // Three points, so that the cuts also fall inside the list. The polygon without points
         // has its own test, EmptyPolygonIsCodeVersionAndZeroCount.
         return new Polygon2d({{0, 0}, {1, 0}, {0, 1}});
       },
       nullptr},
      {"Polygon3d",
       [] {
         return new Polygon3d({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
       },
       nullptr},
      // Planar curves.
      {"Line2d",
       [] {
         return new Line2d({0, 0}, {3, 4});
       },
       EntitiesEqual},
      {"Ray2d",
       [] {
         return new Ray2d({1, 2}, UnitVector2d(3, 4));
       },
       EntitiesEqual},
      {"Rect2d",
       [] {
         // The numbers 0.5, 4 and 3 all differ, so fields read in another order than they were
         // written cannot go unnoticed.
         return new Rect2d({1, 2}, 0.5, 4, 3);
       },
       EntitiesEqual},
      {"Circle2d",
       [] {
         return new Circle2d({1, 2}, 3);
       },
       EntitiesEqual},
      {"Arc2d",
       [] {
         return new Arc2d({1, 2}, 3, 0.5, 2, true);
       },
       nullptr},
      {"LineSegments2d",
       [] {
         return new LineSegments2d({{0, 0}, {1, 0}, {1, 1}});
       },
       nullptr},
      {"CompositeCurve2d",
       [] {
         // The two lines meet at (1, 0), the end of the first and the start of the second. They
         // are created here and no other pointer to them is kept, so the curve is their only
         // holder.
         return new CompositeCurve2d({new Line2d({0, 0}, {1, 0}), new Line2d({1, 0}, {1, 2})});
       },
       nullptr},
      {"Ellipse2d",
       [] {
         // The two axis vectors are perpendicular, with lengths 3 and 1, and the second is a
         // quarter turn counterclockwise from the first.
         return new Ellipse2d({1, 2}, {0, 3}, {-1, 0});
       },
       EntitiesEqual},
      {"EllipseArc2d",
       [] {
         // Here the second axis, (0, -1), is clockwise from the first, (2, 0). Together with the
         // full ellipse above, both senses go through the archive.
         return new EllipseArc2d({1, 2}, {2, 0}, {0, -1}, 0.5, -1, false);
       },
       EntitiesEqual},
      {"Bezier2d",
       [] {
         // Four control points, the count that the loading constructor of this curve insists on.
         return new Bezier2d({{0, 0}, {1, 1}, {2, 1}, {3, 0}});
       },
       EntitiesEqual},
      // Space curves.
      {"Line3d",
       [] {
         return new Line3d({0, 0, 0}, {1, 2, 3});
       },
       EntitiesEqual},
      {"Ray3d",
       [] {
         return new Ray3d({1, 2, 3}, UnitVector3d(0, 0, 1));
       },
       EntitiesEqual},
      {"CompositeCurve3d",
       [] {
         // As with the plane composite, the segments join end to start, here at (1, 0, 0).
         return new CompositeCurve3d({new Line3d({0, 0, 0}, {1, 0, 0}), new Line3d({1, 0, 0}, {1, 2, 0})});
       },
       nullptr},
      {"PlanerCurve3d",
       [] {
         // An object inside an object: the circle is created for this curve and handed over, and
         // the matrix with origin (0, 0, 4) places it in space.
         return new PlanerCurve3d(new Circle2d({1, 2}, 3), Matrix3d().setOrigin({0, 0, 4}), 1);
       },
       nullptr},
      {"LineSegments3d",
       [] {
         return new LineSegments3d({{0, 0, 0}, {1, 0, 0}, {1, 1, 1}});
       },
       nullptr},
      {"Helix3d",
       [] {
         // Four different numbers after the matrix, so that two of them exchanged on loading would
         // change the bytes stored again.
         return new Helix3d(Matrix3d().setOrigin({1, 2, 3}), 2, 5, 0.5, 9);
       },
       EntitiesEqual},
      // Surfaces.
      {"PlaneSurface", [] { return new PlaneSurface(TiltedPlacement()); }, EntitiesEqual},
      {"ExtrusionSurface",
       [] {
         // Three objects deep, surface, space curve and circle, so a cut archive can end while the
         // innermost one is being read.
         return new ExtrusionSurface(new PlanerCurve3d(new Circle2d({1, 2}, 3), TiltedPlacement(), 1));
       },
       EntitiesEqual},
      {"ConicalSurface", [] { return MakeCone(2, 0.4, TiltedPlacement()).release(); }, EntitiesEqual},
      {"ToroidalSurface", [] { return MakeTorus(5, 1.5, TiltedPlacement()).release(); }, EntitiesEqual},
      {"SphereSurface", [] { return MakeSphere(2.5, TiltedPlacement()).release(); }, EntitiesEqual},
      {"RevolveSurface",
       [] {
         // In its own plane the line runs from x = 1 to x = 3 and keeps clear of x = 0, while the
         // axis passes through the origin along y.
         return new RevolveSurface(new PlanerCurve3d(new Line2d({1, 0}, {3, 2}), Matrix3d(), 1), Point3d(0, 0, 0),
                                   UnitVector3d(0, 1, 0));
       },
       EntitiesEqual},
  };
}

}  // namespace GE3DTEST
