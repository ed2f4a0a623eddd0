// Free functions shared by curves, surfaces, planes and views: angles of directions, intersections of
// lines, circles and planes, on-line and on-segment tests, the arbitrary-axis rule, the coordinate-system
// check and points from relative steps. Each reads the tolerances of GTOL::kDefault at the moment of the
// call: the point tolerance for distances, the scale tolerance for dot products and cosines.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/Matrix2d.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/UnitVector2d.h"
#include "Lib3d/Ge3d/UnitVector3d.h"
#include "Lib3d/Ge3d/Vector2d.h"
#include "Lib3d/Ge3d/Vector3d.h"

namespace GE3D {

class Circle2d;
class Line2d;

// Range modes of the angle functions: [0, 2 pi) or (-pi, pi]. Any other mode fails "FALSE".
enum AngleRange : int { ANGLE_RANGE_0_2PI = 0, ANGLE_RANGE_MINUS_PI_PI = 1 };

// The direction angle of targetdir in the range of mode; asserts
// "targetdir.length() > GTOL::kDefault.GetPtTol()".
double GetAngle(const Vector2d& targetdir, const int& mode);
// The angle from v1 to v2, counter-clockwise positive, in the range of mode; a zero vector fails "!IsNan()".
double GetAngle(const Vector2d& v1, const Vector2d& v2, const int& mode);
// The angle from v1 to v2 about the axis: counter-clockwise about it gives [0, pi], clockwise (pi, 2 pi) in
// mode 0 and (-pi, 0) in mode 1. Parallel or opposite vectors give 0 or pi whatever the axis.
double GetAngle(const UnitVector3d& axis, const UnitVector3d& v1, const UnitVector3d& v2, const int& mode);

// Whether v lies in the counter-clockwise sweep from v1 to v2, both ends included; asserts
// "!_Equal(v1.dotProduct(v2), 1.0)" (v1 and v2 must differ).
bool IsInsideOfTwoVector(const UnitVector2d& v1, const UnitVector2d& v, const UnitVector2d& v2);

// The x and y axes that complete the unit normal n to a right-handed orthonormal system (the arbitrary axis
// algorithm of the DXF format).
void GetArbitraryAxis(const UnitVector3d& n, Vector3d& x, Vector3d& y);

// Throws ExceptioMatrix3d, with a text naming the fault, unless columns 0 to 2 of mat3d are of unit length
// and pairwise orthogonal within the scale tolerance. Row 3 and column 3 are not examined.
void CheckCoordSystem(Matrix3d mat3d);

// The intersection of the lines p1-p2 and q1-q2 and its parameter t on the first (point = p1 + t (p2 - p1)).
// False, outputs untouched, for lines parallel within the scale tolerance. Unless bInfinite, the point must
// also lie on both segments (tested without tolerance); the outputs are filled even then.
bool GetIntPtLineAndLine(const bool& bInfinite, const Point2d& p1, const Point2d& p2, const Point2d& q1,
                         const Point2d& q2, Point2d& point, double& t);
// The closest points of the lines p1 + t1 d1 and p2 + t2 d2: point is the one on the first line. True when
// the lines meet (closest points within the point tolerance); false at once for parallel directions.
bool GetIntPtLineAndLine(const Point3d& p1, const UnitVector3d& d1, const Point3d& p2, const UnitVector3d& d2,
                         Point3d& point, double& t1, double& t2);
// The intersection of the infinite line through linePt along the unit lineDir with the plane through
// planePt with the unit planeNormal. False when they are parallel within the scale tolerance (also when
// the line lies in the plane); a line point on the plane is itself the answer.
bool GetIntPtLineAndPlane(const Point3d& planePt, const UnitVector3d& planeNormal, const Point3d& linePt,
                          const UnitVector3d& lineDir, Point3d& out);
// The intersections of a circle with a segment (or its infinite line when bInfinite): 0, 1 or 2 points. A
// tangent gives the foot of the perpendicular from the centre; two crossings come further along the
// segment's direction first. A point that only the second crossing gives moves into p1.
int GetIntPtCircleAndLine(const bool& bInfinite, const Circle2d& circle, const Line2d& line, Point2d& p1, Point2d& p2);
// The intersections of two circles: 0 for concentric circles, circles apart and one inside the other; 1 for
// outer tangency; else 2 (equal for inner tangency).
int GetIntPtCircleAndCircle(const Circle2d& c1, const Circle2d& c2, Point2d& p1, Point2d& p2);

// pt lies within the point tolerance of the infinite line through linePt along dir.
bool IsOnLine(const Point2d& linePt, const UnitVector2d& dir, const Point2d& pt);
bool IsOnLine(const Point3d& linePt, const UnitVector3d& dir, const Point3d& pt);
// pt lies on the segment: within the point tolerance of an end, or of its foot on the line between them.
bool IsOnSegment(const Point2d& start, const Point2d& end, const Point2d& pt);
bool IsOnSegment(const Point3d& start, const Point3d& end, const Point3d& pt);

// The running sums of the steps, each less ref, each transformed by mat (its translation too), as points.
std::vector<Point2d> CreatePtsByDelta(const std::vector<Vector2d>& steps, const Point2d& ref, const Matrix2d& mat);

}  // namespace GE3D
