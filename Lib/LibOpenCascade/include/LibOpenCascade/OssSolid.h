// A solid over an OpenCASCADE shape: plane sections, faces, copies, placement and the hits of a line.
#pragma once

#include <Message_ProgressRange.hxx>
#include <TopoDS_Shape.hxx>
#include <memory>
#include <vector>

#include "Solid/SolidA.h"

namespace LIBOPENCASCADE {

// The mesher makes one for every representation item it triangulates; the document copies and places it,
// the capping cuts it by clip planes on worker threads and the snap hits it with lines on the user-interface
// thread. GetIntWithPlane and GetIntRay read the shape only (the section cut leaves its argument as it was),
// so one solid may be asked from several threads at once. The faces are made on first use.
//
// A compact solid (MakeCompact) keeps a shape bounded by plane polygons as arrays of corners, edges and loops
// with its location, a small share of what the OpenCASCADE shape takes, and makes the shape from them the first
// time anything needs it (a section, a ray, the faces, GetShape; once, whichever thread asks first). The shape
// made has the same faces, orientations, edges and vertices shared as the given one (new topology, not IsSame
// with it). Copies share the arrays, and a rigid TransformBy only composes the location; a matrix that scales
// or mirrors transforms the made shape, which the solid then keeps instead of the arrays.
class OssSolid : public LIBSOLIDIF::SolidA {
 public:
  // Asserts "!shape.IsNull()". The shape's location is the solid's placement.
  explicit OssSolid(TopoDS_Shape shape);
  ~OssSolid() override;

  // A compact solid over the shape when every face of it is a plane bounded by straight edges (and it is made
  // of compounds, solids, shells and faces only); a solid holding the shape otherwise. Null when the range asks to
  // break off while the shape is read. Asserts "!shape.IsNull()".
  static std::unique_ptr<OssSolid> MakeCompact(const TopoDS_Shape& shape,
                                               const Message_ProgressRange& range = Message_ProgressRange());
  // Whether the solid keeps the arrays (the shape made from them may exist besides).
  bool IsCompact() const;

  // The faces of the section that lie in the plane, each triangulated with the deflection 1.0 together with
  // its edge polylines. The section is cut by a half-space tool sized from the solid's bounding box, so solids
  // far from the coordinate origin (georeferenced models) are cut as well as those near it.
  std::vector<SectionFace> GetIntWithPlane(GE3D::Matrix3d placement) const override;
  // The same, the boolean cut breaking off (and the section empty) once stop answers true.
  std::vector<SectionFace> GetIntWithPlaneUntil(GE3D::Matrix3d placement,
                                                const std::function<bool()>& stop) const override;
  // Not computed: fails the assertion "FALSE".
  GProps GetGProps() const override;
  std::vector<LIBSOLIDIF::FaceA*> GetFaces() const override;
  // A deep copy of the shape's topology and geometry (without triangulation) at the same placement.
  LIBSOLIDIF::SolidA* Copy() const override;
  // Composes the matrix with the placement (GetMatrix becomes matrix times the earlier one). A rigid matrix
  // changes the shape's location; one that scales or mirrors transforms the shape's geometry. The faces
  // handed out earlier are deleted. When OpenCASCADE refuses the matrix the solid stays as it was.
  void TransformBy(GE3D::Matrix3d matrix) override;
  GE3D::Matrix3d GetMatrix() const override;
  // Sorted by distance from the ray's origin; a hit whose face is none of GetFaces has a null face.
  std::vector<RayHit> GetIntRay(GE3D::Ray3d ray) const override;

  const TopoDS_Shape& GetShape() const;

 private:
  class Imp;
  OssSolid(TopoDS_Shape shape, const GE3D::Matrix3d& matrix);
  explicit OssSolid(std::unique_ptr<Imp> imp);

  std::unique_ptr<Imp> m_imp;
};

}  // namespace LIBOPENCASCADE
