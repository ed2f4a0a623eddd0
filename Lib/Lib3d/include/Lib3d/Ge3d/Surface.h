// The parametric surface: a map from a parameter pair (u, v) to a point in space, the operations every surface
// answers, and those answered once for all of them (domains, parameter and on-surface tests, the trim loops
// in parameter space and both tessellations).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "Lib3d/Ge3d/Entity.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Param2d.h"
#include "Lib3d/Ge3d/ParamDomain.h"
#include "Lib3d/Ge3d/ParamDomainUV.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/UnitVector3d.h"
#include "Lib3d/Ge3d/Vector3d.h"

namespace GE3D {

class Curve;
class Curve3d;
class LineSegments2d;
class Ray3d;

// The surfaces (plane, cone, sphere, torus, extrusion and revolution) derive from it. On angular directions
// u and v are angles in radians; an unbounded straight direction runs over +/-kSurfaceParamLimit. Results
// marked new are heap objects the caller owns. An operation that a class does not answer fails the
// assertion "FALSE". Every tolerance and the default step length are those of the calling thread, read at
// the moment of the call.
class Surface : public Entity {
 public:
  // A new empty set named after Surface; the swept and revolved surfaces take it for their base's part.
  PSET::PropertySet* GetPset() const override;

  virtual double GetMinU() const = 0;
  virtual double GetMinV() const = 0;
  virtual double GetMaxU() const = 0;
  virtual double GetMaxV() const = 0;
  virtual bool IsClosedU() const = 0;
  virtual bool IsClosedV() const = 0;

  virtual Point3d Surface_PointOn(const double& u, const double& v) const = 0;
  virtual Vector3d Surface_DeriveU(const double& u, const double& v) const = 0;
  virtual Vector3d Surface_DeriveV(const double& u, const double& v) const = 0;
  virtual Vector3d Surface_DeriveUU(const double& u, const double& v) const = 0;
  virtual Vector3d Surface_DeriveVV(const double& u, const double& v) const = 0;
  virtual Vector3d Surface_DeriveUV(const double& u, const double& v) const = 0;
  virtual UnitVector3d Surface_GetNormal(const double& u, const double& v) const = 0;
  // The points where a planar or a space curve meets the surface.
  virtual std::vector<Point3d> Surface_GetInt(const Curve* curve) const = 0;
  // new: the curves where another surface meets this one.
  virtual std::vector<Curve3d*> Surface_GetInt(const Surface* other) const = 0;
  // The feet of the perpendiculars from pt on the surface.
  virtual std::vector<Point3d> Surface_GetPerp(const Point3d& pt) const = 0;
  // The grid of parameter pairs covering domain (x = u, y = v): one row per v value, each row every u value,
  // all rows of one length. A grid that could hold more than kMaxParamMeshPairs pairs is refused before it
  // is built.
  virtual std::vector<std::vector<Point2d>> Surface_GetParamMesh(const ParamDomainUV& domain) const = 0;
  // The parameters of a point on the surface.
  virtual Param2d Surface_GetParamByPt(const Point3d& pt) const = 0;
  // param moved across the periodic seams of the class so that it lies next to ref.
  virtual Param2d Surface_AdjustParam(const Param2d& param, const Param2d& ref) const = 0;
  // Moves the surface by a rigid placement; a matrix that is not one fails "LocalPlacement3d::SanityCheck(mat3d)"
  // and leaves the surface as it was.
  virtual void transformBy(const Matrix3d& mat3d) = 0;

  // Appends the triangles of the region that the closed trim curves bound on the surface (a region inside an
  // even number of loops is a hole); each triangle's corners keep the order of the parameter plane unless
  // keepOrientation is false. Triangles whose corners are collinear are left out.
  virtual void Surface_GetTesselation(const std::vector<Curve3d*>& trimCurves, bool keepOrientation,
                                      std::vector<std::array<Point3d, 3>>& triangles) const;
  // The surface over the parameter grid of domain: points row by row, and two triangles per grid cell as
  // index triples into points.
  virtual void Surface_GetTesselation(ParamDomainUV domain, std::vector<Point3d>& points,
                                      std::vector<std::uint64_t>& indices) const;
  // The u range, the v range and the pair, upward from the minimum to the maximum.
  virtual ParamDomain Surface_GetDomainU() const;
  virtual ParamDomain Surface_GetDomainV() const;
  virtual ParamDomainUV Surface_GetDomainUV() const;
  // Whether (u, v) lies in the domain; a value within the scale tolerance of a bound counts only for
  // BORDER_INCLUDE.
  virtual bool Surface_IsInParam(const double& u, const double& v, int borderMode) const;
  // Whether a foot of the perpendiculars from pt lies nearer to it than the point tolerance.
  virtual bool Surface_IsOn(const Point3d& pt) const;

  // new: one closed loop of parameter pairs per trim curve, in order; a loop that crosses a periodic seam
  // stays continuous. Asserts "GE3D::LineSegments2d::SanityCheck(uvs)" and "lseg->IsClosed()".
  std::vector<LineSegments2d*> GetTrimUVTrimCurve(const std::vector<Curve3d*>& trimCurves) const;

  // The bound of an unbounded straight parameter direction.
  static constexpr double kSurfaceParamLimit = 999999999999.0;
  // The most parameter pairs that Surface_GetParamMesh hands out.
  static constexpr double kMaxParamMeshPairs = 10'000'000;

 protected:
  // The dump of a surface: "<className>[%d] start", a line break and body, every later line indented once.
  static CString DumpSurface(const wchar_t* className, const void* object, const CString& body);
  // The angle that turns from onto to about axis, right-handed, in [0, 2 pi); from and to need not be of unit
  // length. By the arc tangent of sine and cosine, so that it keeps its precision near 0 and pi.
  static double GetAngleAbout(const Vector3d& axis, const Vector3d& from, const Vector3d& to);
  // Column col of the matrix: an axis (0 to 2) or the origin (3) of a placement.
  static Vector3d GetColumn(const Matrix3d& mat3d, int col) {
    return Vector3d(mat3d.entry[0][col], mat3d.entry[1][col], mat3d.entry[2][col]);
  }
  // Asserts "countU * countV <= kMaxParamMeshPairs" for a grid of the given row and column counts.
  static void CheckParamMeshSize(double countU, double countV);
  // The most values ParamDomain::GetParamSegments gives for the domain and the interval, found without
  // building them.
  static double CountParamSegments(const ParamDomain& domain, double interval);
  // The grid of ParamDomainUV::GetParamMesh with the two intervals, refused by CheckParamMeshSize first.
  static std::vector<std::vector<Point2d>> GetCheckedParamMesh(const ParamDomainUV& domain, double stepU, double stepV);
  // The curve intersection of the surfaces that meet straight lines only: a planar curve lies in z = 0; a
  // segment is met along its ray and keeps the points on it; a polyline segment by segment; a planar curve
  // over a segment or a ray as that segment or ray in space. rayInt meets the whole line of a ray. Other
  // curves fail "FALSE"; a curve of neither dimension gives nothing.
  static std::vector<Point3d> GetIntPtsThroughRays(const Curve* curve,
                                                   const std::function<std::vector<Point3d>(const Ray3d&)>& rayInt);
};

}  // namespace GE3D
