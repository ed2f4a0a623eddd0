// A solid of planar faces bounded by curves: the solid of a grid and of a section outline.
#pragma once

#include <vector>

#include "Solid/SolidA.h"

namespace LIBSOLID {

// Every face is an MkFace. The placement is the matrix last given to TransformBy (the identity at first and
// in a copy): the next TransformBy undoes it before it applies its own, so it must stay invertible.
class MkSolid : public LIBSOLIDIF::SolidA {
 public:
  // Takes over the faces.
  explicit MkSolid(std::vector<LIBSOLIDIF::FaceA*> faces);
  ~MkSolid() override;

  // Empty: a mesh-based solid has no volume to cut.
  std::vector<SectionFace> GetIntWithPlane(GE3D::Matrix3d placement) const override;
  // Four zeros.
  GProps GetGProps() const override;
  std::vector<LIBSOLIDIF::FaceA*> GetFaces() const override { return m_faces; }
  // Copies of the faces where this solid's lie, with the identity as placement.
  MkSolid* Copy() const override;
  // The faces are brought back by the inverse of the placement and moved by matrix, which becomes the
  // placement: they end where matrix puts the geometry the solid was built with.
  void TransformBy(GE3D::Matrix3d matrix) override;
  GE3D::Matrix3d GetMatrix() const override { return m_placement; }
  // Per face and surface, in order, the first point where the line meets the surface with the surface's
  // normal there; the face's outline is not tested.
  std::vector<RayHit> GetIntRay(GE3D::Ray3d ray) const override;

 private:
  std::vector<LIBSOLIDIF::FaceA*> m_faces;
  GE3D::Matrix3d m_placement;
};

}  // namespace LIBSOLID
