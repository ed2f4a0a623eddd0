// Profile definitions and planar curves into 2D curves: the kinds, the closing of arbitrary profiles and the
// joint check of composite curves.
#include <algorithm>

#include "Converter.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/CompositeCurve2d.h"
#include "Lib3d/Ge3d/Ellipse2d.h"
#include "Lib3d/Ge3d/GeomFunctions.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/LineSegments2d.h"
#include "Lib3d/Ge3d/PointList.h"
#include "Lib3d/Ge3d/Rect2d.h"
#include "LibStepcode/Instance.h"
#include "ReferencePath.h"

namespace LIBIFC {

namespace {

using STPIF::Instance;

// Profiles and curves nested deeper than this are refused rather than followed.
constexpr std::size_t kMaxNesting = 256;

// The translation column of the placement matrix.
GE3D::Point2d OriginOf(const GE3D::Matrix2d& m) { return GE3D::Point2d(m.entry[0][2], m.entry[1][2]); }

}  // namespace

// The check comes before the push: when it throws, no destructor runs, so nothing may have been
// added to the path yet.
IfcGe3dInterop::Converter::Visit::Visit(Converter& converter, const Instance* instance) : m_converter(converter) {
  GE3D_ASSERT(instance);
  std::vector<const Instance*>& path = converter.m_path;
  const CString problem = ReferencePathProblem(path, instance, kMaxNesting, L"profile or curve");
  if (!problem.IsEmpty()) throw Error(problem, instance);
  path.push_back(instance);
}

GE3D::Matrix2d IfcGe3dInterop::Converter::Position2d(const Instance* p) const {
  const Instance* position = p->GetInstance(L"Position");
  return position != nullptr ? m_common.GetMatrix2d(position) : GE3D::Matrix2d();
}

GE3D::Point2d IfcGe3dInterop::Converter::Point2d(const Instance* point) const {
  GE3D_ASSERT(point);
  return m_common.GetVector2dT<GE3D::Point2d>(point);
}

GE3D::Vector2d IfcGe3dInterop::Converter::Vector2d(const Instance* vector) const {
  GE3D_ASSERT(vector);
  return m_common.GetVector2dT<GE3D::Vector2d>(vector);
}

// Handles the kinds that can give several curves and leaves the rest to Curve2dSub. The result is
// one flat list: nested composite profiles are unfolded in order, and a profile with holes gives
// its outer boundary before the inner ones.
std::vector<IfcGe3dInterop::Converter::Curve2dPtr> IfcGe3dInterop::Converter::Curves2d(const Instance* p) {
  GE3D_ASSERT(p);
  std::vector<Curve2dPtr> curves;
  const auto append = [&curves](std::vector<Curve2dPtr> more) {
    for (auto& curve : more) curves.push_back(std::move(curve));
  };
  if (Is(p, L"IfcCompositeProfileDef")) {
    // The visit is made in the branches that recurse and not for the whole method: Curve2dSub
    // visits the same instance itself, and a second entry would be refused as a profile containing
    // itself.
    const Visit visit(*this, p);
    for (const Instance* profile : STPIF::LibStepcodeCommon::GetAttrInstances(p, L"Profiles")) {
      append(Curves2d(profile));
    }
  } else if (Is(p, L"IfcCircleHollowProfileDef")) {
    const GE3D::Point2d centre = OriginOf(Position2d(p));
    const double radius = p->GetReal(L"Radius");
    const double wall = p->GetReal(L"WallThickness");
    // The inner circle would have no radius or turn inside out.
    if (!(wall < radius)) throw Error(L"The wall of the hollow circle is not thinner than its radius.", p);
    curves.push_back(std::make_unique<GE3D::Circle2d>(centre, radius));
    curves.push_back(std::make_unique<GE3D::Circle2d>(centre, radius - wall));
  } else if (Is(p, L"Ifcarbitraryprofiledefwithvoids")) {
    const Visit visit(*this, p);
    append(Curves2d(p->GetInstance(L"OuterCurve")));
    for (const Instance* inner : STPIF::LibStepcodeCommon::GetAttrInstances(p, L"InnerCurves")) {
      append(Curves2d(inner));
    }
  } else {
    curves.push_back(Curve2dSub(p));
  }
  return curves;
}

// Converts a profile or curve that yields exactly one curve. The instance stays on the path while
// its parts are converted, so a loop through any of them is caught. An unknown kind throws instead
// of giving null, so callers use the result unchecked.
IfcGe3dInterop::Converter::Curve2dPtr IfcGe3dInterop::Converter::Curve2dSub(const Instance* p) {
  GE3D_ASSERT(p);
  const Visit visit(*this, p);
  // An open profile is passed on as its curve is, without the closing step of the closed profile
  // below.
  if (Is(p, L"IfcArbitraryOpenProfileDef")) return Curve2dSub(p->GetInstance(L"Curve"));
  if (Is(p, L"IfcCircleProfileDef")) {
    return std::make_unique<GE3D::Circle2d>(OriginOf(Position2d(p)), p->GetReal(L"Radius"));
  }
  if (Is(p, L"IfcArbitraryClosedProfileDef")) {
    const Instance* outer = p->GetInstance(L"OuterCurve");
    GE3D_ASSERT(outer);
    // Only a polyline or a composite curve, subtypes included, is accepted as the outline; any
    // other curve fails the assertion.
    if (!outer->IsDerivedFrom(L"IfcPolyline") && !outer->IsDerivedFrom(L"IfcCompositeCurve")) GE3D_ASSERT_FALSE();
    return Closed(Curve2dSub(outer));
  }
  if (Is(p, L"IfcRectangleProfileDef")) {
    const GE3D::Matrix2d m = Position2d(p);
    // The first matrix column is the placement's x axis, so its angle is the turn of the
    // rectangle: a column of (0, 1) gives π/2.
    const double angle = GE3D::GetAngle(GE3D::Vector2d(m.entry[0][0], m.entry[1][0]), GE3D::ANGLE_RANGE_0_2PI);
    return std::make_unique<GE3D::Rect2d>(OriginOf(m), angle, p->GetReal(L"XDim"), p->GetReal(L"YDim"));
  }
  if (Is(p, L"IfcLShapeProfileDef")) return LShape(p);
  if (Is(p, L"IfcCshapeProfiledef")) return CShape(p);
  if (Is(p, L"IfcRectangleHollowProfileDef")) return HollowRectangle(p);
  if (Is(p, L"IfcIShapeProfileDef")) return IShape(p);
  if (Is(p, L"IfcCircle")) return std::make_unique<GE3D::Circle2d>(OriginOf(Position2d(p)), p->GetReal(L"Radius"));
  if (Is(p, L"IfcEllipse")) {
    const GE3D::Matrix2d m = Position2d(p);
    // The x axis is made unit length so that the semi-axes alone set the size; y is derived from
    // it and not read from the matrix.
    const GE3D::Vector2d x = GE3D::Vector2d(m.entry[0][0], m.entry[1][0]).normalized();
    const GE3D::Vector2d y = x.perpVector();
    return std::make_unique<GE3D::Ellipse2d>(OriginOf(m), x * p->GetReal(L"SemiAxis1"), y * p->GetReal(L"SemiAxis2"));
  }
  if (Is(p, L"IfcLine")) {
    // The line from its point to parameter 1.
    const GE3D::Point2d start = Point2d(p->GetInstance(L"Pnt"));
    return std::make_unique<GE3D::Line2d>(start, start + LineStep2d(p));
  }
  if (Is(p, L"IfcPolyline")) return Polyline2d(PolylinePoints(p));
  if (Is(p, L"IfcTrimmedCurve")) return Trimmed2d(p);
  if (Is(p, L"IfcCompositeCurve") || Is(p, L"Ifc2DCompositeCurve")) return Composite2d(p);
  throw Error(NoSupportMessage(p), p);
}

IfcGe3dInterop::Converter::Curve2dPtr IfcGe3dInterop::Converter::Polyline2d(const std::vector<GE3D::Point3d>& points) {
  // The points come in 3D because the same reader serves space curves; z is dropped here.
  std::vector<GE3D::Point2d> pts = GE3D::ConvertPts3dTo2d(points);
  if (!GE3D::LineSegments2d::SanityCheck(pts)) GE3D::RemoveAdjacentDuplicatePts(pts);
  return std::make_unique<GE3D::LineSegments2d>(pts);
}

// Takes the curve over and gives back either the same one or a closed replacement. The corners (0,
// 0), (4, 0), (4, 3), (0, 3) get (0, 0) as a fifth point.
IfcGe3dInterop::Converter::Curve2dPtr IfcGe3dInterop::Converter::Closed(Curve2dPtr curve) {
  const auto* polyline = dynamic_cast<const GE3D::LineSegments2d*>(curve.get());
  if (polyline != nullptr && !polyline->IsClosed()) {
    // A copy, because a point is added. The polyline pointer refers into the old curve and must
    // not be used after the assignment below, which deletes that curve.
    std::vector<GE3D::Point2d> pts = polyline->GetPtsRef();
    pts.push_back(pts.front());
    curve = std::make_unique<GE3D::LineSegments2d>(pts);
  }
  return curve;
}

// Converts the segments in their listed order and leaves the joint check to JoinSegments. The
// composite is already on the path from Curve2dSub, so a segment that leads back to it is refused.
IfcGe3dInterop::Converter::Curve2dPtr IfcGe3dInterop::Converter::Composite2d(const Instance* p) {
  std::vector<Curve2dPtr> members;
  for (const Instance* segment : STPIF::LibStepcodeCommon::GetAttrInstances(p, L"Segments")) {
    std::vector<Curve2dPtr> cv = Curves2d(segment->GetInstance(L"ParentCurve"));
    // A segment must be one curve; a parent that gives several, such as a hollow circle, fails
    // here.
    GE3D_ASSERT(cv.size() == 1);
    // Must happen before the joining, which expects each segment to start where the last one
    // ended: after A to B, a segment stored as C to B is turned into B to C.
    if (!segment->GetBool(L"SameSense")) cv.front()->Reverse();
    members.push_back(std::move(cv.front()));
  }
  return JoinSegments<GE3D::CompositeCurve2d>(std::move(members), p);
}

}  // namespace LIBIFC
