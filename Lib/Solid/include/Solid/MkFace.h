// A face of a mesh-based solid: its surfaces and boundary curves, owned.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/Curve3d.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Solid/FaceA.h"

namespace LIBSOLID {

// Every surface is an MkSurfaceA: copies and moves ask that of them.
class MkFace : public LIBSOLIDIF::FaceA {
 public:
  // Takes over the surfaces and curves.
  MkFace(std::vector<LIBSOLIDIF::SurfaceA*> surfaces, std::vector<GE3D::Curve3d*> curves);
  ~MkFace() override;

  std::vector<GE3D::Curve3d*> GetCurves() const override { return m_curves; }
  std::vector<LIBSOLIDIF::SurfaceA*> GetSurfaces() const override { return m_surfaces; }

  // A new face over copies of the surfaces and curves, in the same orders; the caller owns it.
  MkFace* Copy() const;
  // Moves every surface, then every curve, by matrix.
  void TransformBy(const GE3D::Matrix3d& matrix);

 private:
  std::vector<GE3D::Curve3d*> m_curves;
  std::vector<LIBSOLIDIF::SurfaceA*> m_surfaces;
};

}  // namespace LIBSOLID
