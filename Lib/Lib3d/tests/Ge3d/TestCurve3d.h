// A straight space curve for the tests of the space curve interface and of the solver functions: the line
// through an origin along a direction, parameterised by length over [-100, 100].
#pragma once

#include "Lib3d/Ge3d/Curve3d.h"

namespace GE3DTEST {

class TestLine3d : public GE3D::Curve3d {
 public:
  TestLine3d(GE3D::Point3d origin, GE3D::Vector3d dir) : m_origin(origin), m_dir(dir) {}
  CString Debug() const override { return L""; }
  void Serialize(CArchive&) override {}
  std::int32_t GetType() const override { return GE3D::TypeLine3d; }
  TestLine3d* Copy() const override { return new TestLine3d(*this); }
  bool isEqualTo(const GE3D::Entity*) const override { return false; }
  GE3D::ParamDomain GetParamDomain() const override { return GE3D::ParamDomain(-100, 100, true); }
  std::vector<double> GetParamSegments(const GE3D::ParamDomain& d) const override { return d.GetParamSegments(0); }
  GE3D::Point3d GetPtByParam(const double& t) const override { return m_origin + m_dir * t; }
  GE3D::Vector3d FirstDerivative(const double&) const override { return m_dir; }
  // The foot of the perpendicular when it lies inside the domain.
  void GetPerpPt(const GE3D::Point3d& pt, std::vector<GE3D::Point3d>& perps) const override {
    perps.clear();
    const GE3D::Vector3d u = m_dir.normalized();
    const double s = (pt - m_origin).dotProduct(u) / m_dir.length();
    if (GetParamDomain().IsContain(s, GE3D::BORDER_INCLUDE)) perps.push_back(GetPtByParam(s));
  }
  void GetEndPt(std::vector<GE3D::Point3d>& pts) const override { pts = {GetPtByParam(-100), GetPtByParam(100)}; }

  GE3D::Point3d m_origin;
  GE3D::Vector3d m_dir;
};

}  // namespace GE3DTEST
