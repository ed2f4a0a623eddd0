// Hand-made solids for the snap search: planar faces bounded by curves, each with one plane surface, and
// solids of such faces (a box of segments, a disc bounded by a circle, a face bounded by a planar composite
// curve of an arc and a segment).
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "Lib3d/Ge3d/Arc2d.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/CompositeCurve2d.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Ge3d/Plane.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "Solid/FaceA.h"
#include "Solid/SolidA.h"
#include "Solid/SurfaceA.h"

namespace GL3D::TESTING {

using GE3D::Point3d;

// A plane with a representative point.
class FixtureSurface : public LIBSOLIDIF::SurfaceA {
 public:
  FixtureSurface(const Point3d& origin, const GE3D::UnitVector3d& normal, const Point3d& representative)
      : m_plane(origin, normal), m_normal(normal), m_representative(representative) {}
  GE3D::UnitVector3d GetNormal(GE3D::Point3d) const override { return m_normal; }
  std::vector<Point3d> GetIntRay(GE3D::Ray3d ray) const override {
    Point3d hit;
    return m_plane.GetIntPt(ray.m_pt, ray.m_dir, hit) ? std::vector<Point3d>{hit} : std::vector<Point3d>{};
  }
  std::vector<Point3d> GetClosestPoints(Point3d pt) const override { return {m_plane.GetPerpPt(pt)}; }
  Point3d GetPoint() const override { return m_representative; }

  GE3D::Plane m_plane;
  GE3D::UnitVector3d m_normal;
  Point3d m_representative;
};

// A planar face: its boundary curves (owned), its surface and the test of whether a point of its plane lies
// on the face.
class FixtureFace : public LIBSOLIDIF::FaceA {
 public:
  FixtureFace(const Point3d& origin, const GE3D::UnitVector3d& normal, const Point3d& representative,
              std::function<bool(const Point3d&)> inside)
      : m_surface(origin, normal, representative), m_inside(std::move(inside)) {}
  std::vector<GE3D::Curve3d*> GetCurves() const override {
    std::vector<GE3D::Curve3d*> out;
    for (const auto& c : m_curves) out.push_back(c.get());
    return out;
  }
  std::vector<LIBSOLIDIF::SurfaceA*> GetSurfaces() const override { return {const_cast<FixtureSurface*>(&m_surface)}; }

  std::vector<std::unique_ptr<GE3D::Curve3d>> m_curves;
  FixtureSurface m_surface;
  std::function<bool(const Point3d&)> m_inside;
};

// A solid of fixture faces. Its hits with a line are those of the faces' planes within the faces, sorted by
// their distance along the line (as the solids over OpenCASCADE answer).
class FixtureSolid : public LIBSOLIDIF::SolidA {
 public:
  std::vector<SectionFace> GetIntWithPlane(GE3D::Matrix3d) const override { return {}; }
  GProps GetGProps() const override { return {}; }
  std::vector<LIBSOLIDIF::FaceA*> GetFaces() const override {
    std::vector<LIBSOLIDIF::FaceA*> out;
    for (const auto& f : m_faces) out.push_back(f.get());
    return out;
  }
  LIBSOLIDIF::SolidA* Copy() const override { return nullptr; }  // not asked by the snap
  void TransformBy(GE3D::Matrix3d) override {}
  GE3D::Matrix3d GetMatrix() const override { return GE3D::Matrix3d::kIdentity; }
  std::vector<RayHit> GetIntRay(GE3D::Ray3d ray) const override {
    std::vector<std::pair<double, RayHit>> hits;
    for (const auto& f : m_faces) {
      for (const Point3d& p : f->m_surface.GetIntRay(ray)) {
        if (f->m_inside(p)) hits.push_back({(p - ray.m_pt).dotProduct(ray.m_dir), {f.get(), p, f->m_surface.m_normal}});
      }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    std::vector<RayHit> out;
    for (const auto& h : hits) out.push_back(h.second);
    ++m_rayQueries;
    return out;
  }

  std::vector<std::unique_ptr<FixtureFace>> m_faces;
  mutable int m_rayQueries = 0;
};

inline bool Within(double v, double lo, double hi) { return v >= lo - 1e-9 && v <= hi + 1e-9; }

// The box [x0, x1] x [y0, y1] x [z0, z1] of six faces bounded by segments. The top face (z1, normal +z) comes
// first; its edges run bottom, right, top, left, each from the corner before it counter-clockwise.
inline std::unique_ptr<FixtureSolid> MakeBox(double x0, double y0, double x1, double y1, double z0, double z1) {
  auto solid = std::make_unique<FixtureSolid>();
  const auto rectangle = [&](double z, const GE3D::UnitVector3d& n) {
    auto face =
        std::make_unique<FixtureFace>(Point3d(0, 0, z), n, Point3d((x0 + x1) / 2, (y0 + y1) / 2, z),
                                      [=](const Point3d& p) { return Within(p.x, x0, x1) && Within(p.y, y0, y1); });
    const Point3d c[4] = {Point3d(x0, y0, z), Point3d(x1, y0, z), Point3d(x1, y1, z), Point3d(x0, y1, z)};
    for (int i = 0; i < 4; ++i) face->m_curves.push_back(std::make_unique<GE3D::Line3d>(c[i], c[(i + 1) % 4]));
    solid->m_faces.push_back(std::move(face));
  };
  rectangle(z1, GE3D::UnitVector3d(0, 0, 1));
  rectangle(z0, GE3D::UnitVector3d(0, 0, -1));
  // The sides, unbounded by curves of their own: a sight line along z never meets them.
  const auto side = [&](const Point3d& o, const GE3D::UnitVector3d& n) {
    solid->m_faces.push_back(std::make_unique<FixtureFace>(
        o, n, o, [=](const Point3d& p) { return Within(p.x, x0, x1) && Within(p.y, y0, y1) && Within(p.z, z0, z1); }));
  };
  side(Point3d(x0, 0, 0), GE3D::UnitVector3d(-1, 0, 0));
  side(Point3d(x1, 0, 0), GE3D::UnitVector3d(1, 0, 0));
  side(Point3d(0, y0, 0), GE3D::UnitVector3d(0, -1, 0));
  side(Point3d(0, y1, 0), GE3D::UnitVector3d(0, 1, 0));
  return solid;
}

// A disc in the plane z = 0 about (cx, cy), bounded by its circle.
inline std::unique_ptr<FixtureSolid> MakeDisc(double cx, double cy, double radius) {
  auto solid = std::make_unique<FixtureSolid>();
  auto face = std::make_unique<FixtureFace>(
      Point3d(0, 0, 0), GE3D::UnitVector3d(0, 0, 1), Point3d(cx, cy, 0),
      [=](const Point3d& p) { return Point3d(cx, cy, 0).distanceTo(p) <= radius + 1e-9; });
  face->m_curves.push_back(std::make_unique<GE3D::PlanerCurve3d>(new GE3D::Circle2d(GE3D::Point2d(cx, cy), radius),
                                                                 GE3D::Matrix3d::kIdentity, 1));
  solid->m_faces.push_back(std::move(face));
  return solid;
}

// The upper half disc of the radius about (cx, cy) in the plane z = 0, bounded by one planar composite curve:
// the arc from (cx + r, cy) to (cx - r, cy) and the segment back.
inline std::unique_ptr<FixtureSolid> MakeHalfDisc(double cx, double cy, double radius) {
  auto solid = std::make_unique<FixtureSolid>();
  auto face = std::make_unique<FixtureFace>(
      Point3d(0, 0, 0), GE3D::UnitVector3d(0, 0, 1), Point3d(cx, cy + radius / 2, 0),
      [=](const Point3d& p) { return p.y >= cy - 1e-9 && Point3d(cx, cy, 0).distanceTo(p) <= radius + 1e-9; });
  std::vector<GE3D::Curve2d*> chain = {
      new GE3D::Arc2d(GE3D::Point2d(cx, cy), radius, 0.0, std::numbers::pi, true),
      new GE3D::Line2d(GE3D::Point2d(cx - radius, cy), GE3D::Point2d(cx + radius, cy))};
  face->m_curves.push_back(
      std::make_unique<GE3D::PlanerCurve3d>(new GE3D::CompositeCurve2d(chain), GE3D::Matrix3d::kIdentity, 1));
  solid->m_faces.push_back(std::move(face));
  return solid;
}

}  // namespace GL3D::TESTING
