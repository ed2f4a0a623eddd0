// The curve interfaces: the answer of an operation a class does not support, and the implementations that
// the planar and space curve classes share.
#include "Lib3d/Ge3d/Curve.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Curve2d.h"
#include "Lib3d/Ge3d/Curve3d.h"
#include "Lib3d/Ge3d/CurveContain.h"
#include "Lib3d/Ge3d/CurveSolverFunc.h"
#include "Lib3d/Ge3d/LinearEnt3d.h"
#include "Lib3d/Ge3d/Ray3d.h"
#include "Lib3d/Pset/PropertySet.h"

namespace GE3D {

// ---- Curve ---------------------------------------------------------------------------------------------
// Each body below is reached only by a class that does not answer the operation.

double Curve::GetParamByLength(const double& /*len*/) const {
  // The return only supplies a value should the assert hand control back. 0.0 is no signal to the
  // caller, as it can also be a genuine parameter.
  GE3D_ASSERT_FALSE();
  return 0.0;
}

std::vector<double> Curve::GetParamSegments(const ParamDomain& /*paramDomain*/) const {
  GE3D_ASSERT_FALSE();
  return {};
}

double Curve::GetLength() const {
  GE3D_ASSERT_FALSE();
  return 0.0;
}

bool Curve::IsClosed() const {
  GE3D_ASSERT_FALSE();
  return false;
}

bool Curve::IsPeriodic() const {
  // IsContainParam asks this question first, so a class that relies on it must answer here even
  // when its curve is not periodic.
  GE3D_ASSERT_FALSE();
  return false;
}

void Curve::Reverse() { GE3D_ASSERT_FALSE(); }

double Curve::GetCurvature(const double& /*t*/) const {
  GE3D_ASSERT_FALSE();
  return 0.0;
}

bool Curve::IsContainParam(const double& t, const int& mode) const {
  // On a periodic curve any parameter counts as contained, and neither the domain nor mode is
  // looked at.
  if (IsPeriodic()) return true;
  return GetParamDomain().IsContain(t, mode);
}

// ---- Curve2d -------------------------------------------------------------------------------------------

PSET::PropertySet* Curve2d::GetPset() const { return new PSET::PropertySet(nullptr, GetPsetName<Curve2d>(), {}); }

Vector2d Curve2d::FirstDerivative(const double& /*t*/) const {
  GE3D_ASSERT_FALSE();
  return {};
}

Vector2d Curve2d::SecondDerivative(const double& /*t*/) const {
  GE3D_ASSERT_FALSE();
  return {};
}

Curve2d* Curve2d::CreateSubCurve(const ParamDomain& /*paramInterval*/) const {
  GE3D_ASSERT_FALSE();
  return nullptr;
}

double Curve2d::GetParamByPt(const Point2d& /*pt*/) const {
  GE3D_ASSERT_FALSE();
  return 0.0;
}

double Curve2d::GetLengthByPt(const Point2d& /*pt*/) const {
  GE3D_ASSERT_FALSE();
  return 0.0;
}

Point2d Curve2d::GetPtByParam(const double& /*param*/) const {
  GE3D_ASSERT_FALSE();
  return {};
}

UnitVector2d Curve2d::GetTanByParam(const double& /*param*/) const {
  // The planar default does not fall back on FirstDerivative as the space curve's does, so a
  // planar class has to give its own tangent.
  GE3D_ASSERT_FALSE();
  return {};
}

UnitVector2d Curve2d::GetNormalByParam(const double& /*param*/) const {
  GE3D_ASSERT_FALSE();
  return {};
}

std::vector<Point2d> Curve2d::GetVectorizedPt(const std::vector<double>& /*params*/) const {
  GE3D_ASSERT_FALSE();
  return {};
}

std::vector<Point2d> Curve2d::GetVectorizedPt() const {
  GE3D_ASSERT_FALSE();
  return {};
}

void Curve2d::GetEndPt(std::vector<Point2d>& /*pts*/) const { GE3D_ASSERT_FALSE(); }

// The end points stand in as the defining points unless a class has others to report.
void Curve2d::GetDefiningPts(std::vector<Point2d>& pts) const { GetEndPt(pts); }

void Curve2d::GetMidPt(std::vector<Point2d>& /*pts*/) const { GE3D_ASSERT_FALSE(); }

void Curve2d::GetQuadPt(std::vector<Point2d>& /*pts*/) const { GE3D_ASSERT_FALSE(); }

void Curve2d::GetPerpPt(const Point2d& /*pt*/, std::vector<Point2d>& /*feet*/) const { GE3D_ASSERT_FALSE(); }

void Curve2d::GetTanPt(const Point2d& /*pt*/, std::vector<Point2d>& /*pts*/) const { GE3D_ASSERT_FALSE(); }

void Curve2d::GetIntPt(const Curve2d* /*ptrOther*/, std::vector<Point2d>& /*pts*/) const { GE3D_ASSERT_FALSE(); }

double Curve2d::GetDistanceToRay(const Ray2d& /*ray*/, NEARFAR /*nf*/) const {
  GE3D_ASSERT_FALSE();
  return 0.0;
}

// Takes the nearest of the perpendicular feet, or of the end points when there are none. For a
// segment from (0,0) to (10,0) and the point (13,4), which has no foot on it, the ends are about
// 13.6 and 5 away, so the result is 5.
double Curve2d::GetDistanceTo(const Point2d& pt) const {
  std::vector<Point2d> perps;
  GetPerpPt(pt, perps);
  // Past the ends of an open curve the nearer end decides, but only when no foot exists at all.
  if (perps.empty()) GetEndPt(perps);
  // With neither a foot nor an end point the loop would not run and DBL_MAX would come back as a
  // distance.
  GE3D_ASSERT(perps.size() > 0);
  double minDist = DBL_MAX;
  for (const Point2d& p : perps) minDist = std::min(minDist, pt.distanceTo(p));
  return minDist;
}

bool Curve2d::IsOn(const Point2d& /*pt*/) const {
  GE3D_ASSERT_FALSE();
  return false;
}

bool Curve2d::IsContain(const Point2d& /*pt*/, const int& /*mode*/) const {
  GE3D_ASSERT_FALSE();
  return false;
}

// The free function takes the curves the other way round, other first and this curve second. The
// GE3D:: qualifier is needed because the plain name would find the member overloads.
bool Curve2d::IsContain(const Curve2d* other, const int& mode) const { return GE3D::IsContain(other, this, mode); }

void Curve2d::transformBy(const Matrix2d& /*mat2d*/) { GE3D_ASSERT_FALSE(); }

void Curve2d::OffSet(const double& /*dist*/, const bool& /*side*/) { GE3D_ASSERT_FALSE(); }

Extent2d Curve2d::GetExtent() const {
  GE3D_ASSERT_FALSE();
  return {};
}

std::vector<Curve2d*> Curve2d::Split(const double& /*param*/) const {
  GE3D_ASSERT_FALSE();
  return {};
}

// The result has one tangent per parameter in the same order, so callers can pair them by index;
// an empty list gives an empty result.
std::vector<UnitVector2d> Curve2d::GetTanByParams(const std::vector<double>& params) const {
  std::vector<UnitVector2d> tans(params.size());
  for (std::size_t i = 0; i < params.size(); ++i) tans[i] = GetTanByParam(params[i]);
  return tans;
}

// Evaluates at the parameters that GetParamSegments picks over the whole domain, so a class needs
// both that method and GetTanByParam for this to work.
std::vector<UnitVector2d> Curve2d::GetTanBySegments() const {
  return GetTanByParams(GetParamSegments(GetParamDomain()));
}

std::vector<UnitVector2d> Curve2d::GetNormalByParams(const std::vector<double>& params) const {
  std::vector<UnitVector2d> normals(params.size());
  for (std::size_t i = 0; i < params.size(); ++i) normals[i] = GetNormalByParam(params[i]);
  return normals;
}

// Uses the same parameters as GetTanBySegments, so tangent i and normal i belong to the same place
// on the curve.
std::vector<UnitVector2d> Curve2d::GetNormalBySegments() const {
  return GetNormalByParams(GetParamSegments(GetParamDomain()));
}

std::vector<Point2d> Curve2d::GetPtsByParams(const std::vector<double>& params) const {
  std::vector<Point2d> pts(params.size());
  for (std::size_t i = 0; i < params.size(); ++i) pts[i] = GetPtByParam(params[i]);
  return pts;
}

std::vector<Point2d> Curve2d::GetIntPts(const Curve2d* ptrOther) const {
  std::vector<Point2d> pts;
  GetIntPt(ptrOther, pts);
  return pts;
}

// True means the boxes do not overlap and the intersection can be skipped. False proves nothing:
// it is also the answer when the test was not tried.
bool Curve2d::IsExtentApart(const Curve2d* ptrOther) const {
  const std::int32_t type1 = GetType();
  const std::int32_t type2 = ptrOther->GetType();
  // Rays leave before GetExtent is asked of either curve.
  if (type1 == TypeRay2d || type2 == TypeRay2d) return false;
  // Only the classes whose intersections are solved numerically gain from the pre-test.
  const auto solved = [](std::int32_t type) {
    return type == TypeEllipse2d || type == TypeEllipseArc2d || type == TypeCompositeCurve2d || type == TypeBezier2d;
  };
  // One such curve in the pair is enough: an ellipse against a line goes on to the boxes, while
  // two lines stop here.
  if (!solved(type1) && !solved(type2)) return false;
  return !GetExtent().IsOverlap(ptrOther->GetExtent());
}

double Curve2d::GetCurvatureSub(const double& t) const {
  GE3D_ASSERT(IsContainParam(t, BORDER_INCLUDE));
  const Vector2d d1 = FirstDerivative(t);
  const Vector2d d2 = SecondDerivative(t);
  // The curvature is signed, positive where the curve turns left, and holds for any speed of the
  // parameter. A counterclockwise circle of radius 2 with t as its angle gives 4 / 4^1.5 = 0.5,
  // and run clockwise -0.5. The first derivative must not be zero at t.
  return (d1.x * d2.y - d1.y * d2.x) / std::pow(d1.x * d1.x + d1.y * d1.y, 1.5);
}

bool Curve2d::AreEndsTogether() const {
  std::vector<Point2d> pts;
  GetEndPt(pts);
  // The comparison reads exactly two points, so a class calling this must report both ends from
  // GetEndPt, even when they coincide.
  GE3D_ASSERT(pts.size() == 2);
  return pts[0].distanceTo(pts[1]) < GTOL::kDefault.GetPtTol();
}

// ---- Curve3d -------------------------------------------------------------------------------------------

PSET::PropertySet* Curve3d::GetPset() const { return new PSET::PropertySet(nullptr, GetPsetName<Curve3d>(), {}); }

// Nests the Curve3d set inside its own, so the property tree follows the class hierarchy.
PSET::PropertySet* LinearEnt3d::GetPset() const {
  return new PSET::PropertySet(nullptr, GetPsetName<LinearEnt3d>(), {Curve3d::GetPset()});
}

Vector3d Curve3d::FirstDerivative(const double& /*t*/) const {
  // GetTanByParam below depends on this, so a space class must supply the derivative or override
  // the tangent as well.
  GE3D_ASSERT_FALSE();
  return {};
}

Vector3d Curve3d::SecondDerivative(const double& /*t*/) const {
  GE3D_ASSERT_FALSE();
  return {};
}

double Curve3d::GetParamByPt(const Point3d& /*pt*/) const {
  GE3D_ASSERT_FALSE();
  return 0.0;
}

double Curve3d::GetLengthByPt(const Point3d& /*pt*/) const {
  GE3D_ASSERT_FALSE();
  return 0.0;
}

Point3d Curve3d::GetPtByParam(const double& /*t*/) const {
  GE3D_ASSERT_FALSE();
  return {};
}

// Normalises the first derivative, so the tangent points towards growing t. Where the derivative
// vanishes there is no direction to take.
UnitVector3d Curve3d::GetTanByParam(const double& t) const { return UnitVector3d(FirstDerivative(t)); }

UnitVector3d Curve3d::GetNormalByParam(const double& /*t*/) const {
  GE3D_ASSERT_FALSE();
  return {};
}

std::vector<Point3d> Curve3d::GetVectorizedPt(const std::vector<double>& /*params*/) const {
  GE3D_ASSERT_FALSE();
  return {};
}

std::vector<Point3d> Curve3d::GetVectorizedPt() const {
  GE3D_ASSERT_FALSE();
  return {};
}

void Curve3d::GetEndPt(std::vector<Point3d>& /*pts*/) const { GE3D_ASSERT_FALSE(); }

void Curve3d::GetMidPt(std::vector<Point3d>& /*pts*/) const { GE3D_ASSERT_FALSE(); }

void Curve3d::GetPerpPt(const Point3d& /*pt*/, std::vector<Point3d>& /*perps*/) const { GE3D_ASSERT_FALSE(); }

void Curve3d::GetTanPt(const Point3d& /*pt*/, std::vector<Point3d>& /*tans*/) const { GE3D_ASSERT_FALSE(); }

void Curve3d::GetIntPt(const Curve3d* /*ptrOther*/, std::vector<Point3d>& /*pts*/) const { GE3D_ASSERT_FALSE(); }

// Space curves share one template for this, whereas a planar class has to bring its own version.
double Curve3d::GetDistanceToRay(const Ray3d& ray, NEARFAR nf) const {
  return _GetDistanceToRayT<Curve3d, Ray3d, Point3d>(*this, ray, nf);
}

double Curve3d::GetDistanceTo(const Point3d& pt) const {
  std::vector<Point3d> perps;
  GetPerpPt(pt, perps);
  // The ends are considered only when no foot exists, so a foot wins even if an end point is
  // nearer.
  if (perps.empty()) GetEndPt(perps);
  double min_dist = DBL_MAX;
  for (const Point3d& p : perps) min_dist = std::min(min_dist, pt.distanceTo(p));
  // The value is still DBL_MAX when neither feet nor ends were found, so this one test covers an
  // empty list.
  GE3D_ASSERT(min_dist != DBL_MAX);
  return min_dist;
}

// A point is on the curve when one of its own feet lies closer than the point tolerance. Unlike
// GetDistanceTo there is no fallback to the end points, so a point without a foot is reported as
// off the curve.
bool Curve3d::IsOn(const Point3d& pt) const {
  std::vector<Point3d> perps;
  GetPerpPt(pt, perps);
  for (const Point3d& p : perps) {
    if (pt.distanceTo(p) < GTOL::kDefault.GetPtTol()) return true;
  }
  return false;
}

void Curve3d::transformBy(const Matrix3d& /*mat3d*/) { GE3D_ASSERT_FALSE(); }

Extent3d Curve3d::GetExtent() const {
  GE3D_ASSERT_FALSE();
  return {};
}

std::vector<Curve3d*> Curve3d::Split(const double& /*param*/) const {
  GE3D_ASSERT_FALSE();
  return {};
}

Curve3d* Curve3d::CreateSubCurve(const ParamDomain& /*paramInterval*/) const {
  GE3D_ASSERT_FALSE();
  return nullptr;
}

// Goes through GetTanByParam for each entry, so a class that overrides the single tangent changes
// this list too.
std::vector<UnitVector3d> Curve3d::GetTanByParams(const std::vector<double>& params) const {
  std::vector<UnitVector3d> tans(params.size());
  for (std::size_t i = 0; i < params.size(); ++i) tans[i] = GetTanByParam(params[i]);
  return tans;
}

std::vector<UnitVector3d> Curve3d::GetTanBySegments() const {
  return GetTanByParams(GetParamSegments(GetParamDomain()));
}

std::vector<UnitVector3d> Curve3d::GetNormalByParams(const std::vector<double>& params) const {
  std::vector<UnitVector3d> normals(params.size());
  for (std::size_t i = 0; i < params.size(); ++i) normals[i] = GetNormalByParam(params[i]);
  return normals;
}

// Needs GetParamSegments and GetNormalByParam from the class; the space curve default of the
// latter only asserts.
std::vector<UnitVector3d> Curve3d::GetNormalBySegments() const {
  return GetNormalByParams(GetParamSegments(GetParamDomain()));
}

// Starts from an empty list, so the result holds the feet of this one call, whereas GetPerpPt
// fills a list the caller provides.
std::vector<Point3d> Curve3d::GetPerpPts(const Point3d& pt) const {
  std::vector<Point3d> perps;
  GetPerpPt(pt, perps);
  return perps;
}

// Point i belongs to params[i]. The parameters are not checked here; any range test is up to the
// class's GetPtByParam.
std::vector<Point3d> Curve3d::GetPtsByParams(const std::vector<double>& params) const {
  std::vector<Point3d> pts(params.size());
  for (std::size_t i = 0; i < params.size(); ++i) pts[i] = GetPtByParam(params[i]);
  return pts;
}

}  // namespace GE3D
