// The base of the surfaces of mesh-based solids: a surface that can be copied, moved and asked for its
// coordinate system.
#pragma once

#include "Lib3d/Ge3d/Matrix3d.h"
#include "Solid/SurfaceA.h"

namespace LIBSOLID {

class MkSurfaceA : public LIBSOLIDIF::SurfaceA {
 public:
  MkSurfaceA() = default;
  ~MkSurfaceA() override;
  // A new surface equal to this one; the caller owns it.
  virtual MkSurfaceA* Copy() const = 0;
  // Moves the surface by matrix.
  virtual void TransformBy(GE3D::Matrix3d matrix) = 0;
  // The surface's coordinate system.
  virtual GE3D::Matrix3d GetMatrix() const = 0;
};

}  // namespace LIBSOLID
