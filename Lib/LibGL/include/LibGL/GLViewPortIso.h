// The orthographic view port: parallel projection, one unit of view coordinates half the port height.
#pragma once

#include "LibGL/GLViewPortA.h"

namespace GL3D {

class GLViewPortIso : public GLViewPortA {
 public:
  GLViewPortIso(GLView3dIF* wnd, GLViewPortAIF* engine, GLViewPortNodeA* parent, int splitKind, double ratio);

  // The matrix of a new port before it is fitted.
  static GE3D::Matrix3d DefaultViewMatrix();
  // The factor that fits a projected box (bw x bh) into a port (aw x ah) both ways: the smaller of the two
  // ratios. Asserts "retScale != 0".
  static double CalcFitZoom(double aw, double ah, double bw, double bh);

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
};

}  // namespace GL3D
