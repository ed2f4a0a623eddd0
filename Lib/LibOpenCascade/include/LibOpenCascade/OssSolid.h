// A solid over an OpenCASCADE shape: plane sections, faces, copies, placement and the hits of a line.
#pragma once

#include <TopoDS_Shape.hxx>
#include <memory>
#include <vector>

#include "Solid/SolidA.h"

namespace LIBOPENCASCADE {

// The mesher makes one for every representation item it triangulates; the document copies and places it,
// the capping cuts it by clip planes on worker threads and the snap hits it with lines on the user-interface
// thread. GetIntWithPlane and GetIntRay read the shape only (the section cut leaves its argument as it was),
// so one solid may be asked from several threads at once. The faces are made on first use.
class OssSolid : public LIBSOLIDIF::SolidA {
 public:
  // Asserts "!shape.IsNull()". The shape's location is the solid's placement.
  explicit OssSolid(TopoDS_Shape shape);
  ~OssSolid() override;

  // The faces of the section that lie in the plane, each triangulated with the deflection 1.0 together with
  // its edge polylines. The section is cut by a half-space tool sized from the solid's bounding box, so solids
  // far from the coordinate origin (georeferenced models) are cut as well as those near it.
  std::vector<SectionFace> GetIntWithPlane(GE3D::Matrix3d placement) const override;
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

  std::unique_ptr<Imp> m_imp;
};

}  // namespace LIBOPENCASCADE
