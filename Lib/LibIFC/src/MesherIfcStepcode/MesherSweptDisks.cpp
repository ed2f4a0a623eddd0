// The mesher's sweeps through space: round bars and tubes swept along a directrix, and solids lofted through
// the placed cross sections of a spine.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GProp_GProps.hxx>
#include <Message_ProgressIndicator.hxx>
#include <ShapeFix_Shape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "IfcNames.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/Curve3d.h"
#include "Lib3d/Ge3d/GeomFunctions.h"
#include "Lib3d/Ge3d/LineSegments3d.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "LibIFC/IfcGe3dInterop.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibOpenCascade/OccHelper.h"
#include "LibStepcode/Instance.h"
#include "MesherIfcStepcode/MesherIfcStepcodeImp.h"
#include "MesherIfcStepcode/MesherReaders.h"

namespace LIBIFC {

namespace {

using LIBOPENCASCADE::OccHelper;
using STPIF::Instance;

// The solid of a circle of the radius, in the plane of the frame around its origin, swept along the spine with
// round joints at its corners. The sweep breaks off on a cancel of the mesher's run, which throws.
TopoDS_Shape SweptCircle(const MesherIfcStepcode::Imp& mesher, const TopoDS_Wire& spine, const GE3D::Matrix3d& frame,
                         double radius, const Instance* item) {
  GE3D::PlanerCurve3d circle(new GE3D::Circle2d(GE3D::Point2d(0.0, 0.0), radius), frame, 1);
  const TopoDS_Wire profile = OccHelper::ConvertToWire3D(&circle);
  BRepOffsetAPI_MakePipeShell pipe(spine);
  pipe.Add(profile, Standard_False, Standard_False);
  pipe.SetTransitionMode(BRepBuilderAPI_RoundCorner);
  const Handle(Message_ProgressIndicator) progress = mesher.CancelProgress();
  pipe.Build(progress->Start());
  mesher.ThrowIfCancelled(item);
  if (!pipe.IsDone()) throw MesherIfcStepcode::Error(L"The disk could not be swept along the directrix.", item);
  pipe.MakeSolid();
  return pipe.Shape();
}

// The body less the voids, repaired and checked; a cut that fails or gives an invalid shape throws the message. The
// cut and the repair break off on a cancel of the mesher's run, which throws.
TopoDS_Shape Hollowed(const MesherIfcStepcode::Imp& mesher, const TopoDS_Shape& body, const TopoDS_Shape& voids,
                      const Instance* item, const wchar_t* message) {
  const Handle(Message_ProgressIndicator) progress = mesher.CancelProgress();
  BRepAlgoAPI_Cut cut(body, voids, progress->Start());
  mesher.ThrowIfCancelled(item);
  if (!cut.IsDone() || cut.HasErrors()) throw MesherIfcStepcode::Error(message, item);
  ShapeFix_Shape fix(cut.Shape());
  fix.Perform(progress->Start());
  mesher.ThrowIfCancelled(item);
  TopoDS_Shape result = fix.Shape();
  if (!BRepCheck_Analyzer(result, Standard_True).IsValid()) throw MesherIfcStepcode::Error(message, item);
  return result;
}

// A polyline directrix of more corners than this is swept piece by piece (SweptPolyline): OpenCASCADE's pipe
// rounds each corner with operations of its own, a quarter of a second or more per corner, so that a directrix of
// thousands of points took hours.
constexpr std::size_t kPieceSweepCorners = 32;
// The polyline is followed within this part of the disk's radius: points nearer than that to the line through their
// neighbours kept are dropped.
constexpr double kPolylineTolerance = 1e-3;
// Points a kept segment may stand for at most, so that dropping points stays linear in their number.
constexpr std::size_t kMaxDroppedRun = 256;

// The distance of p from the segment from a to b.
double DistanceToSegment(const gp_Pnt& p, const gp_Pnt& a, const gp_Pnt& b) {
  const gp_Vec ab(a, b);
  const gp_Vec ap(a, p);
  const double length2 = ab.SquareMagnitude();
  if (length2 <= 0.0) return ap.Magnitude();
  const double t = std::clamp(ap.Dot(ab) / length2, 0.0, 1.0);
  return gp_Vec(a.XYZ() + t * ab.XYZ(), p.XYZ()).Magnitude();
}

// The points of the polyline that are kept: its ends and every point whose dropping would move the line by more
// than the tolerance (a segment from a kept point runs on while every point it stands for lies within the tolerance
// of it). Asks cancelled() every few hundred kept points and throws the mesher's error for the item when it says so.
std::vector<gp_Pnt> KeptPoints(const std::vector<gp_Pnt>& points, double tolerance,
                               const std::function<bool()>& cancelled, const Instance* item) {
  std::vector<gp_Pnt> kept{points.front()};
  std::size_t anchor = 0;
  while (anchor + 1 < points.size()) {
    if (kept.size() % 256 == 0 && cancelled()) throw MesherIfcStepcode::Error(L"The run was cancelled.", item);
    std::size_t end = anchor + 1;
    while (end + 1 < points.size() && end + 1 - anchor <= kMaxDroppedRun) {
      const std::size_t next = end + 1;
      bool within = true;
      for (std::size_t k = anchor + 1; k < next && within; ++k)
        within = DistanceToSegment(points[k], points[anchor], points[next]) <= tolerance;
      if (!within) break;
      end = next;
    }
    kept.push_back(points[end]);
    anchor = end;
  }
  return kept;
}

// The face between the radii in the half-plane of the frame's x axis (bounded by its z axis): a half disk, or a half
// ring when inner is above zero.
TopoDS_Face HalfRing(const gp_Ax2& frame, double radius, double inner) {
  const gp_Pnt centre = frame.Location();
  const gp_XYZ x = frame.XDirection().XYZ();
  const gp_XYZ z = frame.Direction().XYZ();
  const gp_XYZ down = z.Reversed();
  const auto at = [&](double r, const gp_XYZ& along) { return gp_Pnt(centre.XYZ() + r * along); };
  BRepBuilderAPI_MakeWire wire;
  wire.Add(BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(at(radius, down), at(radius, x), at(radius, z)).Value()).Edge());
  if (inner > 0.0) {
    wire.Add(BRepBuilderAPI_MakeEdge(at(radius, z), at(inner, z)).Edge());
    wire.Add(BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(at(inner, z), at(inner, x), at(inner, down)).Value()).Edge());
    wire.Add(BRepBuilderAPI_MakeEdge(at(inner, down), at(radius, down)).Edge());
  } else {
    wire.Add(BRepBuilderAPI_MakeEdge(at(radius, z), at(radius, down)).Edge());
  }
  return BRepBuilderAPI_MakeFace(wire.Wire(), Standard_True).Face();
}

// The tube of the radii (a bar when inner is zero) along a polyline, built as a compound of solids: a cylinder per
// segment and, at each corner, the wedge of a ball the disk turns through from one segment to the next (the round
// joint a pipe makes there; on the inner side of the bend the two cylinders overlap). Points within
// kPolylineTolerance of the radius of the line kept are dropped first. Asks cancelled() every few hundred segments
// and throws the mesher's error for the item when it says so.
TopoDS_Shape SweptPolyline(const std::vector<gp_Pnt>& polyline, double radius, double inner,
                           const std::function<bool()>& cancelled, const Instance* item) {
  std::vector<gp_Pnt> points = KeptPoints(polyline, kPolylineTolerance * radius, cancelled, item);
  const bool closed = points.size() > 3 && points.front().Distance(points.back()) <= OccHelper::kVertexTolerance;
  BRep_Builder builder;
  TopoDS_Compound pieces;
  builder.MakeCompound(pieces);
  // A corner turns the disk about the normal of its two segments, from the outer side of the earlier one.
  const auto addCorner = [&](const gp_Pnt& at, const gp_Dir& before, const gp_Dir& after) {
    const double angle = before.Angle(after);
    if (angle <= 1e-9 || angle >= M_PI - 1e-9) return;
    const gp_Dir normal = before.Crossed(after);
    const gp_Ax2 frame(at, normal, before.Crossed(normal));
    if (inner > 0.0) {
      builder.Add(pieces, BRepPrimAPI_MakeRevol(HalfRing(frame, radius, inner), gp_Ax1(at, normal), angle).Shape());
    } else {
      builder.Add(pieces, BRepPrimAPI_MakeSphere(frame, radius, angle).Shape());
    }
  };
  std::vector<gp_Dir> along;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    if (i % 256 == 255 && cancelled()) throw MesherIfcStepcode::Error(L"The run was cancelled.", item);
    const gp_Vec segment(points[i], points[i + 1]);
    const double length = segment.Magnitude();
    if (length <= gp::Resolution()) continue;
    const gp_Dir d(segment);
    if (!along.empty()) addCorner(points[i], along.back(), d);
    along.push_back(d);
    const gp_Ax2 axis(points[i], d);
    if (inner > 0.0) {
      const gp_XYZ out = axis.XDirection().XYZ();
      BRepBuilderAPI_MakePolygon section(gp_Pnt(points[i].XYZ() + inner * out), gp_Pnt(points[i].XYZ() + radius * out),
                                         gp_Pnt(points[i + 1].XYZ() + radius * out),
                                         gp_Pnt(points[i + 1].XYZ() + inner * out), Standard_True);
      builder.Add(pieces, BRepPrimAPI_MakeRevol(BRepBuilderAPI_MakeFace(section.Wire(), Standard_True).Face(),
                                                gp_Ax1(points[i], d))
                              .Shape());
    } else {
      builder.Add(pieces, BRepPrimAPI_MakeCylinder(axis, radius, length).Shape());
    }
  }
  if (closed && along.size() > 1) addCorner(points.front(), along.back(), along.front());
  return pieces;
}

}  // namespace

void MesherIfcStepcode::Imp::CreateOccShape_Ifcsweptdisksolid(STPIF::Instance* Ifcsweptdisksolid) {
  GE3D_ASSERT_IMPL(Ifcsweptdisksolid->IsDerivedFrom(names::kIfcSweptDiskSolid),
                   L"Ifcsweptdisksolid->IsDerivedFrom(_T(\"Ifcsweptdisksolid\"))", L"");
  Instance* item = Ifcsweptdisksolid;
  const SweptDiskInput input = ReadSweptDisk(item);
  const double radius = input.radius;
  const bool hollow = input.hollow;
  const double innerRadius = input.innerRadius;
  Instance* directrix = input.directrix;
  // A directrix that cannot be read fails the item with the converter's error; one of a kind the converter gives
  // no curve for fails it too.
  const std::unique_ptr<GE3D::Curve3d> curve(m_interop->GetGeometory3d(directrix, CancelPoll(item)));
  if (!curve) {
    CString message;
    message.Format(L"The directrix #%lld (%s) is a kind of curve a disk is not swept along.",
                   static_cast<long long>(directrix->GetId()), directrix->GetEntName().GetString());
    throw MesherIfcStepcode::Error(message, item);
  }
  // The profile's frame at the start of the directrix, its z axis along the directrix there.
  const double start = curve->GetParamDomain().m_min;
  const GE3D::Point3d origin = curve->GetPtByParam(start);
  const GE3D::Vector3d tangent = curve->FirstDerivative(start);
  const double tangentLength = std::sqrt(tangent.x * tangent.x + tangent.y * tangent.y + tangent.z * tangent.z);
  if (!std::isfinite(tangentLength) || tangentLength <= GTOL::kDefault.GetSclTol()) {
    throw MesherIfcStepcode::Error(L"The directrix has no direction at its start.", item);
  }
  const GE3D::UnitVector3d zAxis(tangent.x / tangentLength, tangent.y / tangentLength, tangent.z / tangentLength);
  GE3D::Vector3d xAxis;
  GE3D::Vector3d yAxis;
  GE3D::GetArbitraryAxis(zAxis, xAxis, yAxis);
  GE3D::Matrix3d frame;
  frame.setCoordSystem(origin, xAxis, yAxis, GE3D::Vector3d(zAxis.x, zAxis.y, zAxis.z));

  // A long polyline is swept piece by piece (its wire is not built: OpenCASCADE's pipe is what it would be for).
  if (const auto* polyline = dynamic_cast<const GE3D::LineSegments3d*>(curve.get());
      polyline != nullptr && polyline->GetPtsRef().size() > kPieceSweepCorners + 2) {
    std::vector<gp_Pnt> points;
    points.reserve(polyline->GetPtsRef().size());
    double length = 0.0;
    for (const GE3D::Point3d& p : polyline->GetPtsRef()) {
      points.push_back(OccHelper::ConvertToPnt(p));
      if (points.size() > 1) length += points[points.size() - 2].Distance(points.back());
    }
    AddResultProp(MesherIfcStepcodeResultProp::PROP_SWEEP_LENGTH, item, length);
    AddMapRepShape(item, SweptPolyline(
                             points, radius, hollow && innerRadius > GTOL::kDefault.GetPtTol() ? innerRadius : 0.0,
                             [this] { return IsCancelled(); }, item));
    return;
  }
  const TopoDS_Wire spine = OccHelper::ConvertToWire3D(curve.get());
  GProp_GProps length;
  BRepGProp::LinearProperties(spine, length);
  AddResultProp(MesherIfcStepcodeResultProp::PROP_SWEEP_LENGTH, item, length.Mass());
  TopoDS_Shape result = SweptCircle(*this, spine, frame, radius, item);
  if (hollow && innerRadius > GTOL::kDefault.GetPtTol()) {
    const TopoDS_Shape inner = SweptCircle(*this, spine, frame, innerRadius, item);
    result =
        Hollowed(*this, result, inner, item, L"The tube's hollow (InnerRadius) could not be cut from the swept disk.");
  }
  AddMapRepShape(item, result);
}

void MesherIfcStepcode::Imp::CreateOccShape_IfcSectionedSpine(STPIF::Instance* IfcSectionedSpine) {
  GE3D_ASSERT_IMPL(IfcSectionedSpine->IsDerivedFrom(names::kIfcSectionedSpine),
                   L"IfcSectionedSpine->IsDerivedFrom(_T(\"IfcSectionedSpine\"))", L"");
  Instance* item = IfcSectionedSpine;
  std::vector<GE3D::Matrix3d> positions;
  for (Instance* position : STPIF::LibStepcodeCommon::GetAttrInstances(item, names::kCrossSectionPositions)) {
    positions.push_back(m_common->GetMatrix3d(position));
  }
  std::vector<std::vector<TopoDS_Wire>> sections;
  bool hollow = false;
  for (Instance* section : STPIF::LibStepcodeCommon::GetAttrInstances(item, names::kCrossSections)) {
    if (sections.empty()) hollow = IsHollowProfile(section);
    sections.push_back(CreateOccWires(section));
  }
  if (sections.size() != positions.size()) {
    throw MesherIfcStepcode::Error(L"CrossSections and CrossSectionPositions differ in count.", item);
  }
  if (sections.size() < 2) throw MesherIfcStepcode::Error(L"The spine has fewer than two sections.", item);
  const std::size_t outlines = sections.front().size();
  if (outlines == 0) throw MesherIfcStepcode::Error(L"The first section gives no outline.", item);
  for (const std::vector<TopoDS_Wire>& wires : sections) {
    if (wires.size() < outlines) {
      throw MesherIfcStepcode::Error(L"A section gives fewer outlines than the first.", item);
    }
  }
  // One loft per outline. Sections of hollow profiles (the first outline the outer boundary, the others its
  // voids) give the outer loft less the voids' lofts; any other outlines are lofted side by side into one shape.
  std::vector<TopoDS_Shape> lofts;
  for (std::size_t k = 0; k < outlines; ++k) {
    BRepOffsetAPI_ThruSections loft(Standard_True, Standard_True, 1e-6);
    for (std::size_t i = 0; i < sections.size(); ++i) {
      loft.AddWire(TopoDS::Wire(sections[i][k].Moved(OccHelper::ConvertToLocation(positions[i]))));
    }
    const Handle(Message_ProgressIndicator) progress = CancelProgress();
    loft.Build(progress->Start());
    ThrowIfCancelled(item);
    if (!loft.IsDone()) throw MesherIfcStepcode::Error(L"The sections could not be lofted.", item);
    lofts.push_back(loft.Shape());
  }
  if (hollow && lofts.size() > 1) {
    const std::vector<TopoDS_Shape> voids(lofts.begin() + 1, lofts.end());
    AddMapRepShape(item,
                   Hollowed(*this, lofts.front(), OneShape(voids), item, L"The voids could not be cut from the loft."));
    return;
  }
  AddMapRepShape(item, OneShape(lofts));
}

}  // namespace LIBIFC
