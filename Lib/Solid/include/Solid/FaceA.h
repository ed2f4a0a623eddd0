// A face of a solid: its boundary curves and its surfaces.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/AbstructObject.h"
#include "Lib3d/Ge3d/Curve3d.h"
#include "Solid/SurfaceA.h"

namespace LIBSOLIDIF {

// The lists point to objects the face owns: the caller must not delete them, and they live as long as the
// face (for a face of an OpenCASCADE solid, until the solid's next TransformBy).
class FaceA : public ABSTRUCT::OBJECT {
 public:
  FaceA() = default;
  FaceA(const FaceA&) = delete;
  FaceA& operator=(const FaceA&) = delete;
  ~FaceA() override;

  // The boundary curves, in the face's own order.
  virtual std::vector<GE3D::Curve3d*> GetCurves() const = 0;
  // The surfaces of the face (one for a face of an OpenCASCADE solid).
  virtual std::vector<SurfaceA*> GetSurfaces() const = 0;
};

}  // namespace LIBSOLIDIF
