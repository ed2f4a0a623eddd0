// Edges, wires and faces made from the geometry library's lines, polylines, arcs, circles and composite
// curves, planar (in z = 0) and in space.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRep_Builder.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <ShapeFix_ShapeTolerance.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp.hxx>
#include <gp_Vec.hxx>
#include <memory>

#include "Lib3d/Ge3d/Arc2d.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/CompositeCurve2d.h"
#include "Lib3d/Ge3d/CompositeCurve3d.h"
#include "Lib3d/Ge3d/Ellipse2d.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Ge3d/LineSegments2d.h"
#include "Lib3d/Ge3d/LineSegments3d.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "Lib3d/Ge3d/Rect2d.h"
#include "Lib3d/Ge3d/UnitVector2d.h"
#include "LibOpenCascade/OccHelper.h"

namespace LIBOPENCASCADE {

namespace {

// The conversions' failures, in words for the error line of the item whose curve it is.
constexpr const wchar_t* kOutlineKind = L"The curve is of a kind that cannot be an outline in its plane.";
constexpr const wchar_t* kSpaceKind = L"The curve is of a kind that cannot be a wire in space.";
constexpr const wchar_t* kPlanarKind = L"The curve placed in its plane is of a kind that cannot be an edge in space.";
constexpr const wchar_t* kSegmentKind =
    L"A segment of the composite curve is of a kind that cannot be joined into a wire.";
constexpr const wchar_t* kNoSegments = L"The composite curve has no segments to join.";
constexpr const wchar_t* kDisconnected = L"The segments of the composite curve do not join end to end.";
constexpr const wchar_t* kBranching = L"The segments of the composite curve branch: more than two meet at one point.";
constexpr const wchar_t* kEllipse = L"An ellipse cannot be an outline here.";
constexpr const wchar_t* kNoFace = L"The outline does not bound a face.";

gp_Pnt ToPnt(const GE3D::Point2d& pt) { return gp_Pnt(pt.x, pt.y, 0.0); }
gp_Dir ToDir(const GE3D::Vector3d& v) { return gp_Dir(v.x, v.y, v.z); }

TopoDS_Vertex MakeVertex(const gp_Pnt& pt) {
  TopoDS_Vertex vertex = BRepBuilderAPI_MakeVertex(pt).Vertex();
  ShapeFix_ShapeTolerance().SetTolerance(vertex, OccHelper::kVertexTolerance, TopAbs_VERTEX);
  return vertex;
}

TopoDS_Edge MakeCircleEdge(const gp_Ax2& axes, double radius, const gp_Pnt& from, const gp_Pnt& to) {
  Handle(Geom_Circle) circle = new Geom_Circle(axes, radius);
  return BRepBuilderAPI_MakeEdge(circle, MakeVertex(from), MakeVertex(to)).Edge();
}

// The edge of an arc in the plane z = 0 from its start to its end point, about +z for a counter-clockwise
// arc and about -z for a clockwise one.
TopoDS_Edge MakeArcEdge2d(const GE3D::Arc2d& arc) {
  const gp_Pnt centre = ToPnt(arc.m_pt);
  const gp_Ax2 axes = arc.m_bSense ? gp_Ax2(centre, gp_Dir(0.0, 0.0, 1.0), gp_Dir(1.0, 0.0, 0.0))
                                   : gp_Ax2(centre, gp_Dir(0.0, 0.0, -1.0), gp_Dir(-1.0, 0.0, 0.0));
  return MakeCircleEdge(axes, arc.m_rad, ToPnt(arc.GetPtByParam(arc.m_startAngle)),
                        ToPnt(arc.GetPtByParam(arc.m_endAngle)));
}

// One edge per segment of the polyline, in point order.
void AddSegmentEdges(const std::vector<GE3D::Point2d>& pts, BRepBuilderAPI_MakeWire& wire) {
  for (size_t i = 0; i + 1 < pts.size(); ++i) wire.Add(OccHelper::ConvertToEdge(GE3D::Line2d(pts[i], pts[i + 1])));
}

void AddSegmentEdges(const std::vector<GE3D::Point3d>& pts, BRepBuilderAPI_MakeWire& wire) {
  for (size_t i = 0; i + 1 < pts.size(); ++i) wire.Add(OccHelper::ConvertToEdge(GE3D::Line3d(pts[i], pts[i + 1])));
}

gp_Pnt PntOf(const GE3D::Point2d& pt) { return ToPnt(pt); }
gp_Pnt PntOf(const GE3D::Point3d& pt) { return OccHelper::ConvertToPnt(pt); }

// The wire of a polyline built in one pass: one vertex per point, shared by the two edges that meet there (the
// first vertex shared by the last edge too when the polyline ends where it starts), each edge a line between its
// two vertices. A wire builder that is given the edges one by one searches the wire for each of them: a polyline
// of 100,000 points took minutes so.
template <class Point>
TopoDS_Wire PolylineWire(const std::vector<Point>& pts) {
  BRep_Builder builder;
  TopoDS_Wire wire;
  builder.MakeWire(wire);
  if (pts.size() < 2) throw OccHelper::Error(L"The polyline has fewer than two points.");
  const bool closed = pts.size() > 2 && PntOf(pts.front()).Distance(PntOf(pts.back())) <= OccHelper::kVertexTolerance;
  const std::size_t count = closed ? pts.size() - 1 : pts.size();
  std::vector<TopoDS_Vertex> vertices;
  vertices.reserve(count);
  for (std::size_t i = 0; i < count; ++i) vertices.push_back(MakeVertex(PntOf(pts[i])));
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    const gp_Pnt from = PntOf(pts[i]);
    const gp_Vec along(from, PntOf(pts[i + 1]));
    if (along.Magnitude() <= gp::Resolution()) throw OccHelper::Error(L"The polyline repeats a point.");
    Handle(Geom_Line) line = new Geom_Line(from, gp_Dir(along));
    const TopoDS_Vertex& end = i + 1 < count ? vertices[i + 1] : vertices.front();
    builder.Add(wire, BRepBuilderAPI_MakeEdge(line, vertices[i], end).Edge());
  }
  wire.Closed(closed);
  return wire;
}

// The error of a composite's wire, thrown in words; a finished wire otherwise.
TopoDS_Wire TakeCompositeWire(BRepBuilderAPI_MakeWire& wire) {
  switch (wire.Error()) {
    case BRepBuilderAPI_EmptyWire:
      throw OccHelper::Error(kNoSegments);
    case BRepBuilderAPI_DisconnectedWire:
      throw OccHelper::Error(kDisconnected);
    case BRepBuilderAPI_NonManifoldWire:
      throw OccHelper::Error(kBranching);
    default:
      return wire.Wire();
  }
}

// Outlines of ellipses have no conversion.
TopoDS_Wire ConvertToWire(const GE3D::Ellipse2d& /*ellipse*/) { throw OccHelper::Error(kEllipse); }

TopoDS_Face convert_wire_to_face(const TopoDS_Wire& wire) {
  TopoDS_Wire tolerant = wire;
  ShapeFix_ShapeTolerance().SetTolerance(tolerant, OccHelper::kVertexTolerance, TopAbs_WIRE);
  BRepBuilderAPI_MakeFace face(tolerant, Standard_False);
  if (face.Error() != BRepBuilderAPI_FaceDone) throw OccHelper::Error(kNoFace);
  return face.Face();
}

}  // namespace

TopoDS_Edge OccHelper::ConvertToEdge(const GE3D::Line2d& line) {
  const GE3D::UnitVector2d dir(line.m_pt2 - line.m_pt1);
  Handle(Geom_Line) curve = new Geom_Line(ToPnt(line.m_pt1), gp_Dir(dir.x, dir.y, 0.0));
  return BRepBuilderAPI_MakeEdge(curve, MakeVertex(ToPnt(line.m_pt1)), MakeVertex(ToPnt(line.m_pt2))).Edge();
}

TopoDS_Edge OccHelper::ConvertToEdge(const GE3D::Line3d& line) {
  const GE3D::UnitVector3d dir(line.m_pt2 - line.m_pt1);
  Handle(Geom_Line) curve = new Geom_Line(ConvertToPnt(line.m_pt1), ToDir(dir));
  return BRepBuilderAPI_MakeEdge(curve, MakeVertex(ConvertToPnt(line.m_pt1)), MakeVertex(ConvertToPnt(line.m_pt2)))
      .Edge();
}

std::vector<TopoDS_Edge> OccHelper::ConvertToEdges(const GE3D::PlanerCurve3d& curve) {
  GE3D::Point3d origin;
  GE3D::Vector3d x, y, z;
  curve.m_mat3d.getCoordSystem(origin, x, y, z);
  const GE3D::ParamDomain domain = curve.GetParamDomain();
  // The circle is centred on the planar curve's centre carried into space (the placement's origin when the
  // curve is centred at (0, 0), as the converted IFC circles are).
  if (const auto* arc = dynamic_cast<const GE3D::Arc2d*>(curve.m_curve)) {
    if (!arc->m_bSense) {
      x = -x;
      z = -z;
    }
    const gp_Ax2 axes(ConvertToPnt(curve.ToSpace(arc->m_pt)), ToDir(z), ToDir(x));
    // From the start to the end of the domain, running the way of the arc.
    return {MakeCircleEdge(axes, arc->m_rad, ConvertToPnt(curve.GetPtByParam(domain.m_min)),
                           ConvertToPnt(curve.GetPtByParam(domain.m_max)))};
  }
  if (const auto* circle = dynamic_cast<const GE3D::Circle2d*>(curve.m_curve)) {
    const gp_Ax2 axes(ConvertToPnt(curve.ToSpace(circle->m_pt)), ToDir(z), ToDir(x));
    const gp_Pnt first = ConvertToPnt(curve.GetPtByParam(domain.m_min));
    const gp_Pnt middle = ConvertToPnt(curve.GetPtByParam((domain.m_min + domain.m_max) * 0.5));
    Handle(Geom_Circle) geom = new Geom_Circle(axes, circle->m_rad);
    const TopoDS_Vertex v1 = MakeVertex(first);
    const TopoDS_Vertex v2 = MakeVertex(middle);
    return {BRepBuilderAPI_MakeEdge(geom, v1, v2).Edge(), BRepBuilderAPI_MakeEdge(geom, v2, v1).Edge()};
  }
  throw Error(kPlanarKind);
}

TopoDS_Wire OccHelper::ConvertToWire2D(const GE3D::Curve2d* curve) {
  if (const auto* arc = dynamic_cast<const GE3D::Arc2d*>(curve)) {
    return BRepBuilderAPI_MakeWire(MakeArcEdge2d(*arc)).Wire();
  }
  if (const auto* circle = dynamic_cast<const GE3D::Circle2d*>(curve)) {
    const gp_Ax2 axes(ToPnt(circle->m_pt), gp_Dir(0.0, 0.0, 1.0), gp_Dir(1.0, 0.0, 0.0));
    Handle(Geom_Circle) geom = new Geom_Circle(axes, circle->m_rad);
    const TopoDS_Vertex v1 = MakeVertex(ToPnt(circle->GetPtByParam(0.0)));
    const TopoDS_Vertex v2 = MakeVertex(ToPnt(circle->GetPtByParam(M_PI)));
    BRepBuilderAPI_MakeWire wire;
    wire.Add(BRepBuilderAPI_MakeEdge(geom, v1, v2).Edge());
    wire.Add(BRepBuilderAPI_MakeEdge(geom, v2, v1).Edge());
    return wire.Wire();
  }
  if (const auto* ellipse = dynamic_cast<const GE3D::Ellipse2d*>(curve)) {
    return ConvertToWire(*ellipse);
  }
  if (const auto* rect = dynamic_cast<const GE3D::Rect2d*>(curve)) {
    const std::unique_ptr<GE3D::LineSegments2d> outline(rect->CreateLineSegments());
    return ConvertToWire2D(outline.get());
  }
  if (const auto* polyline = dynamic_cast<const GE3D::LineSegments2d*>(curve))
    return PolylineWire(polyline->GetPtsRef());
  if (const auto* composite = dynamic_cast<const GE3D::CompositeCurve2d*>(curve)) {
    BRepBuilderAPI_MakeWire wire;
    for (const GE3D::Curve2d* member : composite->GetCurves()) {
      if (const auto* line = dynamic_cast<const GE3D::Line2d*>(member)) {
        wire.Add(ConvertToEdge(*line));
      } else if (const auto* segments = dynamic_cast<const GE3D::LineSegments2d*>(member)) {
        AddSegmentEdges(segments->GetPtsRef(), wire);
      } else if (const auto* memberArc = dynamic_cast<const GE3D::Arc2d*>(member)) {
        wire.Add(MakeArcEdge2d(*memberArc));
      } else {
        throw Error(kSegmentKind);
      }
    }
    return TakeCompositeWire(wire);
  }
  throw Error(kOutlineKind);
}

TopoDS_Wire OccHelper::ConvertToWire3D(const GE3D::Curve3d* curve) {
  if (const auto* planar = dynamic_cast<const GE3D::PlanerCurve3d*>(curve)) {
    BRepBuilderAPI_MakeWire wire;
    for (const TopoDS_Edge& edge : ConvertToEdges(*planar)) wire.Add(edge);
    return wire.Wire();
  }
  if (const auto* composite = dynamic_cast<const GE3D::CompositeCurve3d*>(curve)) {
    BRepBuilderAPI_MakeWire wire;
    for (const GE3D::Curve3d* member : composite->GetCurves()) {
      if (const auto* line = dynamic_cast<const GE3D::Line3d*>(member)) {
        wire.Add(ConvertToEdge(*line));
      } else if (const auto* segments = dynamic_cast<const GE3D::LineSegments3d*>(member)) {
        AddSegmentEdges(segments->GetPtsRef(), wire);
      } else if (const auto* memberPlanar = dynamic_cast<const GE3D::PlanerCurve3d*>(member)) {
        for (const TopoDS_Edge& edge : ConvertToEdges(*memberPlanar)) wire.Add(edge);
      } else {
        throw Error(kSegmentKind);
      }
    }
    return TakeCompositeWire(wire);
  }
  if (const auto* polyline = dynamic_cast<const GE3D::LineSegments3d*>(curve))
    return PolylineWire(polyline->GetPtsRef());
  throw Error(kSpaceKind);
}

TopoDS_Face OccHelper::ConvertToFace(const TopoDS_Wire& wire) { return convert_wire_to_face(wire); }

}  // namespace LIBOPENCASCADE
