// Angles of directions, intersections of lines, circles and planes, on-line and on-segment tests, the
// arbitrary-axis rule, the coordinate-system check and points from relative steps.
#include "Lib3d/Ge3d/GeomFunctions.h"

#include <algorithm>
#include <cmath>

#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/Common.h"
#include "Lib3d/Base/Exception.h"
#include "Lib3d/Ge3d/Line2d.h"

namespace GE3D {

namespace {

double PtTol() { return GTOL::kDefault.GetPtTol(); }
double SclTol() { return GTOL::kDefault.GetSclTol(); }

// The z component of a x b.
double Cross(const Vector2d& a, const Vector2d& b) { return a.x * b.y - a.y * b.x; }

// The angle between two axes in degrees, from the dot product of their normalised copies.
double AxisAngleDeg(const Vector3d& a, const Vector3d& b) {
  // Rounding can push the dot product of two unit vectors slightly past 1, where acos would return
  // NaN.
  const double c = std::clamp(a.normalized().dotProduct(b.normalized()), -1.0, 1.0);
  return std::acos(c) * kRadToDeg;
}

}  // namespace

double GetAngle(const Vector2d& targetdir, const int& mode) {
  // A vector this short has no dependable direction.
  GE3D_ASSERT(targetdir.length() > GTOL::kDefault.GetPtTol());
  double a = std::atan2(targetdir.y, targetdir.x);
  switch (mode) {
    case ANGLE_RANGE_0_2PI:
      // atan2 yields values from -pi to pi, so directions in the upper half-plane return here and
      // only negative angles need normalising.
      if (0.0 <= a && a < k2Pi) return a;
      return GetNormAngleSub(a);
    case ANGLE_RANGE_MINUS_PI_PI:
      if (!(0.0 <= a && a < k2Pi)) a = GetNormAngleSub(a);
      // Only values above pi are turned down, so the direction (-1, 0) keeps pi rather than
      // becoming -pi.
      return a > kPi ? a - k2Pi : a;
    default:
      GE3D_ASSERT_FALSE();
      return 0.0;
  }
}

// Lifts both vectors into the xy plane and measures about the z axis, so a counter-clockwise turn
// from v1 to v2 is positive. From (1, 0) to (0, -1) the result is -pi/2, or 3pi/2 in the 0 to 2pi
// mode.
double GetAngle(const Vector2d& v1, const Vector2d& v2, const int& mode) {
  const UnitVector3d u1(Vector3d(v1.x, v1.y, 0.0));
  const UnitVector3d u2(Vector3d(v2.x, v2.y, 0.0));
  return GetAngle(UnitVector3d(Vector3d::kZAxis), u1, u2, mode);
}

// The acos gives the size of the turn and the cross product its sense. The sense test relies on
// axis being parallel to v1 x v2: if n is s times the axis, the compared length is |1 - s|, which
// is below 1 for s in (0, 1] and above 1 for negative s.
double GetAngle(const UnitVector3d& axis, const UnitVector3d& v1, const UnitVector3d& v2, const int& mode) {
  double ang = std::acos(std::clamp(v1.dotProduct(v2), -1.0, 1.0));
  const Vector3d n = v1.crossProduct(v2);
  // Parallel or opposite vectors keep 0 or pi; otherwise n points along the axis for a counter-clockwise
  // turn and away from it for a clockwise one.
  if (!(n.length() < SclTol()) && (axis - n).length() > axis.length()) {
    ang = -ang;
    // The mode matters only for clockwise turns; other angles lie between 0 and pi, which belongs
    // to both ranges.
    if (mode == ANGLE_RANGE_0_2PI) {
      ang += k2Pi;
    } else if (mode != ANGLE_RANGE_MINUS_PI_PI) {
      GE3D_ASSERT_FALSE();
    }
  }
  GE3D_ASSERT(!Common::IsNan(ang));
  return ang;
}

// Tests whether v lies in the counter-clockwise sweep from v1 to v2, both ends included. Equal
// ends are refused because they could mean either no sweep or a full turn.
bool IsInsideOfTwoVector(const UnitVector2d& v1, const UnitVector2d& v, const UnitVector2d& v2) {
  GE3D_ASSERT(!_Equal(v1.dotProduct(v2), 1.0));
  const bool afterStart = Cross(v1, v) >= 0.0;
  const bool beforeEnd = Cross(v, v2) >= 0.0;
  // A sweep of up to half a turn is the intersection of the two half-planes; a longer sweep is their union.
  if (Cross(v1, v2) >= 0.0) return afterStart && beforeEnd;
  // Example: from (1, 0) to (0, -1) the sweep is 270 degrees. (-1, 0) passes the first test and is
  // inside; a direction at 315 degrees fails both and is outside.
  return afterStart || beforeEnd;
}

// Derives a repeatable x and y axis from the normal alone, so the same n gives the same frame each
// time. For n = (0, 0, 1) the result is the world x and y axes; for n = (1, 0, 0) it is x = (0, 1,
// 0) and y = (0, 0, 1).
void GetArbitraryAxis(const UnitVector3d& n, Vector3d& x, Vector3d& y) {
  // Close to the z axis, z x n would shrink towards zero and lose its direction, so the world y
  // axis is used as the helper there.
  constexpr double kLimit = 1.0 / 64.0;
  if (std::fabs(n.x) < kLimit && std::fabs(n.y) < kLimit)
    x = Vector3d::kYAxis.crossProduct(n);
  else
    x = Vector3d::kZAxis.crossProduct(n);
  x.normalize();
  y = n.crossProduct(x);
  y.normalize();
}

// Throws on the first failed check, so the message names one problem even if there are several.
// Only lengths and right angles are tested: the origin is not looked at, and a left-handed set of
// axes passes.
void CheckCoordSystem(Matrix3d mat3d) {
  const auto& m = mat3d.entry;
  // entry is indexed by row and then column, and the axes are the columns.
  const auto column = [&m](int c) { return Vector3d(m[0][c], m[1][c], m[2][c]); };
  const Vector3d x = column(0);
  const Vector3d y = column(1);
  const Vector3d z = column(2);
  const double tol = SclTol();
  CString detail;
  // The negated form also catches a length that is NaN, so the dot products further down work on
  // axes already known to have unit length.
  if (!(std::fabs(x.length() - 1.0) < tol)) {
    detail.Format(L"The length of the axis x is not 1. x.length()=%f", x.length());
  } else if (!(std::fabs(y.length() - 1.0) < tol)) {
    detail.Format(L"The length of the axis y is not 1. y.length()=%f", y.length());
  } else if (!(std::fabs(z.length() - 1.0) < tol)) {
    detail.Format(L"The length of the axis z is not 1. z.length()=%f", z.length());
  } else if (std::fabs(x.dotProduct(y)) > tol) {
    detail.Format(L"The axis x and axis y are not orthogonal. ang=%f", AxisAngleDeg(x, y));
  } else if (std::fabs(y.dotProduct(z)) > tol) {
    detail.Format(L"The axis y and axis z are not orthogonal. ang=%f", AxisAngleDeg(y, z));
  } else if (std::fabs(z.dotProduct(x)) > tol) {
    detail.Format(L"The axis z and axis x are not orthogonal. ang=%f", AxisAngleDeg(z, x));
  } else {
    return;
  }
  throw ExceptioMatrix3d(detail);
}

// Solves p1 + dp * t = q1 + dq * s for t by crossing both sides with dq, which removes s. For
// (0,0)-(4,0) and (1,-1)-(1,1), den is 8 and t is 2 / 8 = 0.25, giving (1, 0). When the lines
// cross outside the segments the result is false, but point and t are already set.
bool GetIntPtLineAndLine(const bool& bInfinite, const Point2d& p1, const Point2d& p2, const Point2d& q1,
                         const Point2d& q2, Point2d& point, double& t) {
  const Vector2d dp = p2 - p1;
  const Vector2d dq = q2 - q1;
  const double den = Cross(dp, dq);
  // Parallel lines end here, including collinear segments that overlap. den grows with both
  // lengths, so very short segments can also fall under the tolerance.
  if (std::fabs(den) < SclTol()) return false;
  t = Cross(q1 - p1, dq) / den;
  point = p1 + dp * t;
  if (bInfinite) return true;
  // On both segments, without tolerance.
  if (!((point - p1).dotProduct(dp) >= 0.0 && (point - p1).length() <= dp.length())) return false;
  return (point - q1).dotProduct(dq) >= 0.0 && (point - q1).length() <= dq.length();
}

// Finds the parameters of the points where the two lines come closest, then accepts them if the
// points coincide. Skew lines return false with t1, t2 and point still set to that nearest
// approach.
bool GetIntPtLineAndLine(const Point3d& p1, const UnitVector3d& d1, const Point3d& p2, const UnitVector3d& d2,
                         Point3d& point, double& t1, double& t2) {
  const double g = d1.dotProduct(d2);
  // Parallel and opposite directions would make den, 1 - g * g, vanish.
  if (std::fabs(std::fabs(g) - 1.0) < SclTol()) return false;
  const Vector3d w = p2 - p1;
  const double dw1 = d1.dotProduct(w);
  const double dw2 = d2.dotProduct(w);
  const double den = 1.0 - g * g;
  t1 = (dw1 - dw2 * g) / den;
  t2 = (dw1 * g - dw2) / den;
  point = p1 + d1 * t1;
  return point.distanceTo(p2 + d2 * t2) < PtTol();
}

bool GetIntPtLineAndPlane(const Point3d& planePt, const UnitVector3d& planeNormal, const Point3d& linePt,
                          const UnitVector3d& lineDir, Point3d& out) {
  // The signed distance of linePt from the plane, since the normal has unit length.
  const double f = planeNormal.dotProduct(linePt - planePt);
  if (std::fabs(f) < SclTol()) {
    if (std::fabs(planeNormal.dotProduct(lineDir)) < SclTol()) return false;  // the line lies in the plane
    out = linePt;
    return true;
  }
  // The shortest way from linePt to the plane; dividing its length by the cosine b gives the
  // distance along the line. With linePt 5 above the plane and direction (0.6, 0, -0.8), b is 0.8
  // and the distance 6.25. A negative b places the hit behind linePt, so the line counts as
  // infinite both ways.
  const Vector3d towardsPlane = planeNormal * -f;
  const double b = lineDir.dotProduct(towardsPlane.normalized());
  if (std::fabs(b) < SclTol()) return false;
  out = linePt + lineDir * (towardsPlane.length() / b);
  return true;
}

// Drops the centre onto the line and steps half a chord either way from the foot. Returns the
// number of hits; with two, p1 is the one further along from m_pt1 to m_pt2.
int GetIntPtCircleAndLine(const bool& bInfinite, const Circle2d& circle, const Line2d& line, Point2d& p1, Point2d& p2) {
  const Point2d& a = line.m_pt1;
  const Point2d& c = circle.m_pt;
  const Vector2d u = (line.m_pt2 - a).normalized();
  const Point2d foot = a + u * (c - a).dotProduct(u);
  const double r = foot.distanceTo(c);
  const double radius = circle.m_rad;
  if (std::fabs(r - radius) < SclTol()) {
    p1 = foot;
    p2 = foot;
    // The conditional applies to the whole or-expression: a tangent point counts if the line is
    // infinite or the point lies on the segment.
    return bInfinite || IsOnSegment(line.m_pt1, line.m_pt2, foot) ? 1 : 0;
  }
  if (r > radius) return 0;
  if (r < radius) {
    // Half the chord by Pythagoras: radius 5 at distance 3 gives 4.
    const double h = std::sqrt(radius * radius - r * r);
    p1 = foot + u * h;
    p2 = foot - u * h;
    if (bInfinite) return 2;
    const bool on1 = IsOnSegment(line.m_pt1, line.m_pt2, p1);
    const bool on2 = IsOnSegment(line.m_pt1, line.m_pt2, p2);
    if (on1 && on2) return 2;
    if (on1) return 1;
    if (on2) {
      // A single hit is reported in p1, so a caller that gets 1 need not look at p2.
      p1 = p2;
      return 1;
    }
    return 0;
  }
  GE3D_ASSERT_FALSE();  // a distance that is not a number
  return 0;
}

int GetIntPtCircleAndCircle(const Circle2d& c1, const Circle2d& c2, Point2d& p1, Point2d& p2) {
  const Vector2d between = c2.m_pt - c1.m_pt;
  const double b = between.length();
  const double r1 = c1.m_rad;
  const double r2 = c2.m_rad;
  // Circles with a common centre give no points, even when they are identical.
  if (b < PtTol() || b > r1 + r2) return 0;
  // The cosine of the angle at the first centre, by the law of cosines.
  const double e = (r2 * r2 - r1 * r1 - b * b) / (-2.0 * r1 * b);
  if (Common::IsNan(e)) return 0;
  const double theta = std::acos(e);
  // The cosine leaves the range -1 to 1 here, so acos returns NaN: r1 = 5, r2 = 1 and b = 1 give e
  // = 2.5.
  if (Common::IsNan(theta)) return 0;  // one circle inside the other
  const Vector2d unit = between.normalized();
  // Turns the radius towards the second centre by theta either way. With both radii 5 and the
  // centres 6 apart, e is 0.6, so the points lie 3 along the centre line and 4 to each side.
  Vector3d v1(unit.x * r1, unit.y * r1, 0.0);
  Vector3d v2 = v1;
  v1.rotateBy(theta, Vector3d::kZAxis);
  v2.rotateBy(-theta, Vector3d::kZAxis);
  p1 = c1.m_pt + Vector2d(v1.x, v1.y);
  p2 = c1.m_pt + Vector2d(v2.x, v2.y);
  return std::fabs(b - (r1 + r2)) < SclTol() ? 1 : 2;
}

// dir must have unit length for the dot product to be the distance to the foot. The line is
// unbounded; IsOnSegment also checks the ends.
bool IsOnLine(const Point2d& linePt, const UnitVector2d& dir, const Point2d& pt) {
  const Point2d foot = linePt + dir * (pt - linePt).dotProduct(dir);
  return foot.distanceTo(pt) < PtTol();
}

bool IsOnLine(const Point3d& linePt, const UnitVector3d& dir, const Point3d& pt) {
  const Point3d foot = linePt + dir * (pt - linePt).dotProduct(dir);
  return foot.distanceTo(pt) < PtTol();
}

namespace {

template <class P>
bool IsOnSegmentT(const P& start, const P& end, const P& pt) {
  // Accepts points at the ends within the point tolerance, and lets a zero-length segment match
  // its own point before a direction is needed.
  if (pt.isEqualTo(start) || pt.isEqualTo(end)) return true;
  const auto u = (end - start).normalized();
  const P foot = start + u * (pt - start).dotProduct(u);
  if (foot.distanceTo(pt) > PtTol()) return false;
  // The foot lies between the ends when the vectors to them point apart.
  return !((foot - end).dotProduct(foot - start) > SclTol());
}

}  // namespace

bool IsOnSegment(const Point2d& start, const Point2d& end, const Point2d& pt) { return IsOnSegmentT(start, end, pt); }

bool IsOnSegment(const Point3d& start, const Point3d& end, const Point3d& pt) { return IsOnSegmentT(start, end, pt); }

// Each step is relative to the point before it, while ref is taken off each running sum
// separately. Steps (1, 0) and (0, 2) with ref (1, 1) give (0, -1) and (0, 1) before mat is
// applied.
std::vector<Point2d> CreatePtsByDelta(const std::vector<Vector2d>& steps, const Point2d& ref, const Matrix2d& mat) {
  std::vector<Point2d> pts;
  pts.reserve(steps.size());
  Vector2d sum;
  for (const Vector2d& step : steps) {
    sum = sum + step;
    Vector2d v(sum.x - ref.x, sum.y - ref.y);
    v.transformBy(mat);
    pts.emplace_back(v.x, v.y);
  }
  return pts;
}

}  // namespace GE3D
