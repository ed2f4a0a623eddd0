// Conversions between the geometry library's values and curves and OpenCASCADE geometry and topology:
// points, directions, lines, placements, edges, wires and faces, and the faces and edges of a shape.
#pragma once

#include <TopLoc_Location.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Dir.hxx>
#include <gp_Lin.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>
#include <vector>

#include "Lib3d/Ge3d/Matrix2d.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/UnitVector3d.h"
#include "Lib3d/Ge3d/Vector3d.h"
#include "LibPlatform/CString.h"

namespace GE3D {
class Curve2d;
class Curve3d;
class Line2d;
class Line3d;
class PlanerCurve3d;
class Ray3d;
}  // namespace GE3D

namespace LIBOPENCASCADE {

// Every operation is static and keeps no state, so the mesher's workers call them at the same time. Planar
// curves are converted in the plane z = 0. Every vertex made here gets the tolerance kVertexTolerance, in
// model length units, whatever the size of the model.
//
// Failures: OccHelper::Error for a curve that has no conversion; the assertion "FALSE" for an ellipse
// outline and for a wire that gives no face; OpenCASCADE's own exceptions (Standard_Failure) pass through.
class OccHelper {
 public:
  // The error of the conversions. It derives from nothing on purpose: handlers of the library's exception
  // family do not catch it, the mesher has a clause of its own for it.
  class Error {
   public:
    // A null text gives an empty message.
    explicit Error(const wchar_t* message) : m_msg(message ? message : L"") {}
    CString m_msg;
  };

  static constexpr double kVertexTolerance = 0.001;

  static gp_Pnt ConvertToPnt(const GE3D::Point3d& pt) { return gp_Pnt(pt.x, pt.y, pt.z); }
  static GE3D::Point3d ConvertToPoint3d(const gp_Pnt& pt) { return GE3D::Point3d(pt.X(), pt.Y(), pt.Z()); }
  static GE3D::Vector3d ConvertToVector3d(const gp_Vec& v) { return GE3D::Vector3d(v.X(), v.Y(), v.Z()); }
  static GE3D::UnitVector3d ConvertToUnitVector3d(const gp_Dir& d) { return GE3D::UnitVector3d(d.X(), d.Y(), d.Z()); }
  static gp_Ax1 ConvertToAx1(const GE3D::Point3d& pt, const GE3D::UnitVector3d& dir);
  // The whole line through the ray's origin along its direction.
  static gp_Lin ConvertToLin(const GE3D::Ray3d& ray);

  // Origin = location; columns: X direction, Y direction, main direction.
  static GE3D::Matrix3d ConvertToMatrix3d(const gp_Ax2& axes);
  // Origin = the translation; axis j = column j of the linear part, scale factor included.
  static GE3D::Matrix3d ConvertToMatrix3d(const gp_Trsf& trsf);
  static GE3D::Matrix3d ConvertToMatrix3d(const TopLoc_Location& location);

  // From the upper three rows of the matrix (the last row is not read). A matrix whose axes are of unit
  // length and orthogonal within 1e-6 (directions written with few digits in a model) is made exactly
  // orthonormal first: OpenCASCADE refuses to place a shape by a transformation whose scale differs from 1 by
  // more than 1e-14. A singular matrix raises OpenCASCADE's Standard_ConstructionError.
  static gp_Trsf ConvertToTrsf(const GE3D::Matrix3d& matrix);
  static gp_Trsf ConvertToTrsf(const GE3D::Matrix2d& matrix);
  static TopLoc_Location ConvertToLocation(const GE3D::Matrix3d& matrix);

  // The shape placed by the matrix, whatever the matrix holds: a new location when it is rigid (the
  // topology is shared with the argument), transformed geometry when it scales uniformly or mirrors, and
  // general affine geometry when it scales differently along its axes (new topology in both cases). Every
  // caller that places a shape by a matrix that may come from a transformation operator uses this.
  static TopoDS_Shape TransformShape(const TopoDS_Shape& shape, const GE3D::Matrix3d& matrix);

  // The edge of a segment, in the plane z = 0 for the planar one.
  static TopoDS_Edge ConvertToEdge(const GE3D::Line2d& line);
  static TopoDS_Edge ConvertToEdge(const GE3D::Line3d& line);
  // A placed arc gives one edge, a placed full circle two half edges (first to middle of the domain and
  // back). Another planar curve throws Error "The curve placed in its plane is of a kind that cannot be an edge in
  // space.".
  static std::vector<TopoDS_Edge> ConvertToEdges(const GE3D::PlanerCurve3d& curve);
  // The wire of an arc, a circle, a rectangle, a polyline or a composite of lines, polylines and arcs, in
  // the plane z = 0. Throws Error in words for another class (an ellipse included), a composite member that is
  // not a line, polyline or arc, and a composite whose segments are none, do not join or branch.
  static TopoDS_Wire ConvertToWire2D(const GE3D::Curve2d* curve);
  // The wire of a placed arc or circle, a composite of lines, polylines and placed arcs and circles, or a
  // polyline. Throws Error in words for another class (a lone line included) and the composite's failures as
  // ConvertToWire2D.
  static TopoDS_Wire ConvertToWire3D(const GE3D::Curve3d* curve);
  // The face bounded by the wire (planar or not); throws Error "The outline does not bound a face." when none can
  // be made.
  static TopoDS_Face ConvertToFace(const TopoDS_Wire& wire);

  // The edges (faces) of the shape in explorer order: an edge comes once for every face that uses it.
  static std::vector<TopoDS_Edge> GetEdges(const TopoDS_Shape& shape);
  static std::vector<TopoDS_Face> GetFaces(const TopoDS_Shape& shape);

  // The volume of a shape whose faces are all planes bounded by straight edges, from their corners: what
  // OpenCASCADE's volume integration gives (closed or not, every face occurrence counted, about the mean of
  // the vertex occurrences), without its work per face. False, volume untouched, for any other shape.
  static bool PolyhedronVolume(const TopoDS_Shape& shape, double& volume);
};

}  // namespace LIBOPENCASCADE
