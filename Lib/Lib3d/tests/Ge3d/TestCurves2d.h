// Planar curves for the tests of the solver functions and of containment: a parabola, a closed polygon of
// segments and an arc that may run clockwise. Each answers only what those routines ask of a curve.
#pragma once

#include <cmath>
#include <utility>
#include <vector>

#include "Lib3d/Ge3d/Curve2d.h"
#include "Lib3d/Ge3d/CurveContain.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/Ray2d.h"

namespace GE3DTEST {

// (t, t^2) over [lo, hi]; its intersections with a ray are solved in closed form.
class TestParabola2d : public GE3D::Curve2d {
 public:
  TestParabola2d(double lo, double hi) : m_lo(lo), m_hi(hi) {}
  CString Debug() const override { return L""; }
  void Serialize(CArchive&) override {}
  std::int32_t GetType() const override { return GE3D::TypeBezier2d; }
  TestParabola2d* Copy() const override { return new TestParabola2d(*this); }
  bool isEqualTo(const GE3D::Entity*) const override { return false; }
  GE3D::ParamDomain GetParamDomain() const override { return GE3D::ParamDomain(m_lo, m_hi, true); }
  bool IsPeriodic() const override { return false; }
  GE3D::Point2d GetPtByParam(const double& t) const override { return GE3D::Point2d(t, t * t); }
  GE3D::Vector2d FirstDerivative(const double& t) const override { return GE3D::Vector2d(1, 2 * t); }
  GE3D::UnitVector2d GetTanByParam(const double& t) const override { return FirstDerivative(t); }
  // (t - ox) dy - (t^2 - oy) dx = 0.
  void GetIntPt(const GE3D::Curve2d* other, std::vector<GE3D::Point2d>& pts) const override {
    pts.clear();
    const auto* ray = dynamic_cast<const GE3D::Ray2d*>(other);
    if (!ray) return;
    const double a = -ray->m_dir.x;
    const double b = ray->m_dir.y;
    const double c = -ray->m_pt.x * ray->m_dir.y + ray->m_pt.y * ray->m_dir.x;
    std::vector<double> roots;
    if (std::fabs(a) < 1e-15) {
      roots.push_back(-c / b);
    } else {
      const double disc = b * b - 4 * a * c;
      if (disc < 0) return;
      roots.push_back((-b + std::sqrt(disc)) / (2 * a));
      roots.push_back((-b - std::sqrt(disc)) / (2 * a));
    }
    for (double t : roots) {
      if (GetParamDomain().IsContain(t, GE3D::BORDER_INCLUDE)) pts.push_back(GetPtByParam(t));
    }
  }

  double m_lo;
  double m_hi;
};

// A closed polygon made of segments; its ray intersections are those of its segments, appended without
// merging (a vertex on the ray comes twice), and its point test is the parity test.
class TestPolygon2d : public GE3D::Curve2d {
 public:
  explicit TestPolygon2d(std::vector<GE3D::Point2d> pts) : m_pts(std::move(pts)) {}
  CString Debug() const override { return L""; }
  void Serialize(CArchive&) override {}
  std::int32_t GetType() const override { return GE3D::TypeLineSegments2d; }
  TestPolygon2d* Copy() const override { return new TestPolygon2d(*this); }
  bool isEqualTo(const GE3D::Entity*) const override { return false; }
  GE3D::ParamDomain GetParamDomain() const override { return GE3D::ParamDomain(0, 1, true); }
  bool IsClosed() const override { return true; }
  bool IsPeriodic() const override { return false; }
  std::vector<GE3D::Line2d> Sides() const {
    std::vector<GE3D::Line2d> sides;
    for (std::size_t i = 0; i < m_pts.size(); ++i) sides.emplace_back(m_pts[i], m_pts[(i + 1) % m_pts.size()]);
    return sides;
  }
  void GetIntPt(const GE3D::Curve2d* other, std::vector<GE3D::Point2d>& pts) const override {
    pts.clear();
    for (const GE3D::Line2d& side : Sides()) {
      const auto found = side.GetIntPts(other);
      pts.insert(pts.end(), found.begin(), found.end());
    }
  }
  void GetPerpPt(const GE3D::Point2d& pt, std::vector<GE3D::Point2d>& feet) const override {
    feet.clear();
    for (const GE3D::Line2d& side : Sides()) {
      std::vector<GE3D::Point2d> foot;
      side.GetPerpPt(pt, foot);
      feet.insert(feet.end(), foot.begin(), foot.end());
    }
  }
  void GetEndPt(std::vector<GE3D::Point2d>& pts) const override { pts = m_pts; }
  std::vector<GE3D::Point2d> GetVectorizedPt() const override {
    std::vector<GE3D::Point2d> pts = m_pts;
    pts.push_back(m_pts.front());
    return pts;
  }
  bool IsOn(const GE3D::Point2d& pt) const override {
    for (const GE3D::Line2d& side : Sides()) {
      if (side.IsOn(pt)) return true;
    }
    return false;
  }
  bool IsContain(const GE3D::Point2d& pt, const int& mode) const override {
    return GE3D::IsContainByPoly(this, pt, mode);
  }
  using GE3D::Curve2d::IsContain;

  std::vector<GE3D::Point2d> m_pts;
};

// The arc of the circle (centre, radius) from angle start to angle end: counter-clockwise when start < end,
// clockwise (a downward domain) otherwise. Used as an inner curve of containment.
class TestArc2d : public GE3D::Curve2d {
 public:
  TestArc2d(GE3D::Point2d centre, double radius, double start, double end)
      : m_centre(centre), m_radius(radius), m_start(start), m_end(end) {}
  CString Debug() const override { return L""; }
  void Serialize(CArchive&) override {}
  std::int32_t GetType() const override { return GE3D::TypeArc2d; }
  TestArc2d* Copy() const override { return new TestArc2d(*this); }
  bool isEqualTo(const GE3D::Entity*) const override { return false; }
  GE3D::ParamDomain GetParamDomain() const override { return GE3D::ParamDomain(m_start, m_end, m_start < m_end); }
  bool IsPeriodic() const override { return false; }
  GE3D::Point2d GetPtByParam(const double& t) const override {
    return m_centre + GE3D::Vector2d(std::cos(t), std::sin(t)) * m_radius;
  }

  GE3D::Point2d m_centre;
  double m_radius;
  double m_start;
  double m_end;
};

}  // namespace GE3DTEST
