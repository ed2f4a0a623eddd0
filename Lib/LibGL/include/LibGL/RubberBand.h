// The previews commands show while they wait: 3-D curves that the current view port draws as 2-D polylines
// over the scene.
#pragma once

#include <memory>
#include <vector>

#include "Lib3d/Ge3d/Curve3d.h"
#include "Lib3d/Ge3d/Point3d.h"

namespace GL3D {

class RubberBandA {
 public:
  virtual ~RubberBandA() = default;
};

class RubberBandCurve2d : public RubberBandA {
 public:
  // Keeps a copy of the curve. A planar curve whose plane curve is a composite curve fails "FALSE".
  explicit RubberBandCurve2d(const GE3D::Curve3d& curve);
  ~RubberBandCurve2d() override;
  RubberBandCurve2d(const RubberBandCurve2d&) = delete;
  RubberBandCurve2d& operator=(const RubberBandCurve2d&) = delete;

  GE3D::Curve3d* m_curve;                  // owned copy
  std::vector<GE3D::Point3d> m_windowPts;  // window x, y, depth for the port drawn last; empty before a frame
};

}  // namespace GL3D
