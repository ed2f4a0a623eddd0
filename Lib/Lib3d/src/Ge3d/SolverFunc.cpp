// The Newton functions of curve intersections with circles and planes and of tangents from a point.
#include "Lib3d/Ge3d/SolverFunc.h"

#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/Curve2d.h"
#include "Lib3d/Ge3d/Curve3d.h"
#include "Lib3d/Ge3d/Plane.h"

namespace GE3D {

double CurveCircleIntFunc::GetValue(const double& t) {
  return m_curve->GetPtByParam(t).distanceTo(m_circle->m_pt) - m_circle->m_rad;
}

double CurvePlaneIntFunc::GetValue(const double& t) {
  const Point3d c = m_curve->GetPtByParam(t);
  return c.distanceTo(m_plane->GetPerpPt(c));
}

double TanFunc2d::GetValue(const double& t) {
  const Point2d c = m_curve->GetPtByParam(t);
  const UnitVector2d tan = m_curve->GetTanByParam(t);
  return (m_pt.x - c.x) * tan.y - (m_pt.y - c.y) * tan.x;
}

double TanFunc3d::GetValue(const double& t) {
  const Point3d c = m_curve->GetPtByParam(t);
  const UnitVector3d tan = m_curve->GetTanByParam(t);
  return (m_pt - c).crossProduct(tan).length();
}

}  // namespace GE3D
