// The perspective view port: a field of view of 60 degrees, near and far planes from the engine's extent.
#pragma once

#include "LibGL/GLViewPortA.h"

namespace GL3D {

class GLViewPortParse : public GLViewPortA {
 public:
  GLViewPortParse(GLView3dIF* wnd, GLViewPortAIF* engine, GLViewPortNodeA* parent, int splitKind, double ratio);

  // The matrix of a new port before it is fitted.
  static GE3D::Matrix3d DefaultViewMatrix();

  void Pan(ClientPoint cursor) override;
  void UpdateNearFar() override;
  void SetProjection() override;
  void ZoomToPoints(const GE3D::Point3d& a, const GE3D::Point3d& b) override;
  void ZoomRect(ClientPoint p, ClientPoint q) override;
  GE3D::Matrix3d FitToPoints(const GE3D::Matrix3d& base, const std::vector<GE3D::Point3d>& points) override;
  void ResetView() override;
  void InitView() override { ResetView(); }
  void OnMouseWheel(unsigned flags, short delta, ClientPoint point) override;
  virtual void LoadProjection() { SetProjection(); }
  virtual void LoadGLMatrix() { SetGLMatrix(); }

  double m_fov = 1.0471975511965976;  // pi / 3
};

}  // namespace GL3D
