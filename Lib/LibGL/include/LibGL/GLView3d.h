// The view engine of one view window: the layout of view ports, the models it draws besides the document's,
// the drawer, the tool, snap and section-plane managers and the colour-pick buffer. It draws a frame on
// request, answers picks by colour and keeps a statistics text of the last frame.
//
// The window (GL3D::GLView3dIF) gives what only a window can give: its context, size, cursor, redraw, the
// document's model and the running command. All of it runs on the user-interface thread.
#pragma once

#include <memory>
#include <vector>

#include "Lib3d/Ge3d/Extent3d.h"
#include "LibCommand/CommandMgrIFView.h"
#include "LibGL/GLView3dIF.h"
#include "LibGL/GLWndIF.h"
#include "LibPlatform/CString.h"

namespace GL3D {

class GLViewPortA;
class MeshA;

class GLView3d : public COMMAND::CommandMgrIFView {
 public:
  class Imp;

  // One unlaid perspective port as root; no current port until OnInitialUpdate.
  explicit GLView3d(GLView3dIF* wnd);
  // Deletes the implementation: the section-plane manager, the drawer, the port tree, the four models, the
  // pick buffer, the snap and tool managers, the rubber bands.
  ~GLView3d() override;
  GLView3d(const GLView3d&) = delete;
  GLView3d& operator=(const GLView3d&) = delete;

  // COMMAND::CommandMgrIFView.
  void SetRubberBands(const std::vector<const GE3D::Curve3d*>& curves) override;
  void AddRubberBand(const GE3D::Curve3d* curve) override;
  void ZoomToPoints(const GE3D::Point3d& pt1, const GE3D::Point3d& pt2) override;
  bool IsWindowRect(const GE3D::Point3d& pt1, const GE3D::Point3d& pt2) override;
  int ReservedOp5(const GE3D::Matrix3d&, int) override { return 0; }
  void ReservedOp6(int) override {}

  // First set-up of the OpenGL side: settings, context, GLEW, the capability check (its exception reaches the
  // caller and leaves the engine uninitialised), the pick buffer, one port, the axis tool.
  void OnInitialUpdate();
  // One frame: every port to framebuffer 0, then into the pick buffer, then present.
  void OnDraw();
  // A new client size; sizes below 10 x 10 and calls before initialisation are ignored.
  void OnSize(unsigned type, int cx, int cy);
  void OnMouseMove(unsigned flags, ClientPoint point);
  BOOL OnMouseWheel(unsigned flags, short delta, ClientPoint point);
  // Rebuilds the layout with *count ports (1 for now).
  void DivideViewPort(const std::int64_t* count);
  void CheangeViewDirection(const int* code);
  void SetViewMatrix(const GE3D::Matrix3d& matrix);
  void SetShadeMode(const int* mode);
  // Marks deleted, undoably, in every model of groups 0 to 3, the meshes of the sources.
  void DeleteMeshes(const std::vector<ABSTRUCT::OBJECT*>& sources);
  // The leaves of the layout in tree order.
  std::vector<GLViewPortA*> GetLeaves();

  Imp& GetImp() { return *m_imp; }

 private:
  Imp* m_imp;  // owned
};

}  // namespace GL3D
