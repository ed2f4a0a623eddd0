// The generic operations of a space curve evaluated elsewhere.
#include "Lib3d/Ge3d/PCurveA.h"

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/CurveSolverFunc.h"
#include "Lib3d/Ge3d/Ray3d.h"
#include "Lib3d/Ge3d/Solver1d.h"
#include "Lib3d/Ge3d/SolverFunc.h"
#include "Lib3d/Ge3d/StepData.h"
#include "Lib3d/Pset/PropertySet.h"

namespace GE3D {

namespace {

// Segment counts of the multi-start solver: feet and tangent points, and parameters by length.
constexpr std::uint64_t kSearchSegments = 12;
constexpr std::uint64_t kLengthSegments = 4;
// Simpson panels of a length.
constexpr std::uint64_t kLengthPanels = 20;

// The length of the curve from the start of its domain to t.
double LengthTo(const PCurveA& curve, double t) {
  LengthOfPCurve speed(&curve);
  Integral integral(speed);
  double value = 0.0;
  const int state = integral.Execute(curve.GetParamDomain().m_min, t, value, kLengthPanels);
  GE3D_ASSERT(state == Integral::STATE_OK);
  return value;
}

}  // namespace

double LengthOfPCurve::GetValue(const double& t) { return m_curve->FirstDerivative(t).length(); }

PSET::PropertySet* PCurveA::GetPset() const { return new PSET::PropertySet(nullptr, GetPsetName<Curve3d>(), {}); }

double PCurveA::GetParamByLength(const double& len) const {
  // The length from the start to t, integrated directly: measuring it through the point at t would look
  // that point up again, and on a closed curve the end point would be found at the start.
  class ParamByLength : public Solver1d::func {
   public:
    ParamByLength(const PCurveA* curve, double s) : m_curve(curve), m_s(s) {}
    double GetValue(const double& t) override { return LengthTo(*m_curve, t) - m_s; }

    const PCurveA* m_curve;
    double m_s;
  };
  ParamByLength func(this, len);
  const std::vector<double> params = Solver1dVec(kLengthSegments, func, GetParamDomain()).Execute();
  GE3D_ASSERT(params.size() > 0);
  return params.front();
}

std::vector<double> PCurveA::GetParamSegments(const ParamDomain& paramDomain) const {
  GE3D_ASSERT(GetParamDomain().IsContain(paramDomain, BORDER_INCLUDE));
  return paramDomain.GetParamSegments(StepData::kDefault.m_stepLength);
}

double PCurveA::GetLength() const { return LengthTo(*this, GetParamDomain().m_max); }

std::vector<double> PCurveA::GetPerpParams(const Point3d& pt) const {
  PerpFuncT<Point3d, Curve3d> func(this, pt);
  return Solver1dVec(kSearchSegments, func, GetParamDomain()).Execute();
}

double PCurveA::GetParamByPt(const Point3d& pt) const {
  for (double t : GetPerpParams(pt)) {
    if (GetPtByParam(t).distanceTo(pt) < GTOL::kDefault.GetPtTol()) return t;
  }
  GE3D_ASSERT_FALSE();
  return 0.0;
}

double PCurveA::GetLengthByPt(const Point3d& pt) const { return LengthTo(*this, GetParamByPt(pt)); }

UnitVector3d PCurveA::GetNormalByParam(const double& /*t*/) const { return UnitVector3d(Vector3d(0, 0, 0)); }

std::vector<Point3d> PCurveA::GetVectorizedPt(const std::vector<double>& /*params*/) const { return {}; }

std::vector<Point3d> PCurveA::GetVectorizedPt() const { return {}; }

void PCurveA::GetEndPt(std::vector<Point3d>& pts) const {
  const ParamDomain domain = GetParamDomain();
  pts.push_back(GetPtByParam(domain.m_min));
  pts.push_back(GetPtByParam(domain.m_max));
}

void PCurveA::GetMidPt(std::vector<Point3d>& pts) const {
  const ParamDomain domain = GetParamDomain();
  pts.push_back(GetPtByParam((domain.m_min + domain.m_max) / 2.0));
}

void PCurveA::GetPerpPt(const Point3d& pt, std::vector<Point3d>& perps) const {
  perps = GetPtsByParams(GetPerpParams(pt));
}

void PCurveA::GetTanPt(const Point3d& pt, std::vector<Point3d>& tans) const {
  TanFunc3d func(this, pt);
  tans = GetPtsByParams(Solver1dVec(kSearchSegments, func, GetParamDomain()).Execute());
}

void PCurveA::GetIntPt(const Curve3d* /*ptrOther*/, std::vector<Point3d>& /*pts*/) const {}

double PCurveA::GetDistanceToRay(const Ray3d& ray, NEARFAR nf) const {
  return _GetDistanceToRayT<Curve3d, Ray3d, Point3d>(*this, ray, nf);
}

void PCurveA::transformBy(const Matrix3d& /*mat3d*/) {}

Extent3d PCurveA::GetExtent() const { return Extent3d(); }

std::vector<Curve3d*> PCurveA::Split(const double& /*param*/) const { return {}; }

Curve3d* PCurveA::CreateSubCurve(const ParamDomain& /*paramInterval*/) const {
  GE3D_ASSERT_FALSE();
  return nullptr;
}

}  // namespace GE3D
