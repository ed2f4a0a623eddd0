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
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/UnitVector3d.h"
#include "Lib3d/Util/Color.h"
#include "LibCommand/CommandMgrIFView.h"
#include "LibGL/GLView3dIF.h"
#include "LibGL/GLWndIF.h"
#include "LibPlatform/CString.h"

namespace GL3D {

class GLViewPortA;
class GLViewPortNodeA;
class MeshA;
enum MouseMode : int;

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
  // One frame: every port to framebuffer 0 (kept for PresentLastFrame), then into the pick buffer, then present.
  void OnDraw();
  // Shows the last frame of OnDraw again without drawing anything, when the client size and every model of the frame
  // (Model::GetRevision) are as they were then: what a window shows when the toolkit exposed it and nothing it shows
  // has changed. False, with nothing done, when there is no such frame; the caller then draws (OnDraw).
  bool PresentLastFrame();
  // How many frames PresentLastFrame showed again.
  int GetPresentCount() const;
  // The picture of OnDraw's frame, drawn at the client size into a framebuffer of its own and read back: width x
  // height RGB pixels, rows from the top. The window's buffers are untouched, so a covered or minimised window
  // gives the same picture, and nothing is presented. False (nothing read) before initialisation, at an empty
  // client size or when the framebuffer cannot be made complete.
  bool DrawPicture(int& width, int& height, std::vector<unsigned char>& rgb);
  // A new client size; sizes below 10 x 10 and calls before initialisation are ignored.
  void OnSize(unsigned type, int cx, int cy);

  // Mouse input; flags are the key-state flags of the message (kFlagShift, kFlagControl), points client pixels.
  // A left or right press makes the port under it current; on a border between ports it starts a splitter
  // drag instead of reaching the port.
  void OnLButtonDown(unsigned flags, ClientPoint point);
  void OnLButtonUp(unsigned flags, ClientPoint point);
  void OnRButtonDown(unsigned flags, ClientPoint point);
  void OnRButtonUp(unsigned flags, ClientPoint point);
  // The middle button never changes the current port.
  void OnMButtonDown(unsigned flags, ClientPoint point);
  void OnMButtonUp(unsigned flags, ClientPoint point);
  void OnLButtonDblClk(unsigned flags, ClientPoint point);
  void OnRButtonDblClk(unsigned flags, ClientPoint point);
  // The cursor point, the splitter drag or the pre-selection of the facet under the cursor, the snap, the
  // current port's move; then a redraw.
  void OnMouseMove(unsigned flags, ClientPoint point);
  BOOL OnMouseWheel(unsigned flags, short delta, ClientPoint point);
  // A key: its virtual-key code (13 Enter, 27 Escape, 37 to 40 the arrows, letters as upper-case codes) and the
  // modifiers held at the time of the key (kFlagShift, kFlagControl).
  void OnKeyDown(unsigned key, unsigned flags = 0);
  // Escape's cancel: no drag, no snaps, no selected or pre-selected facet, the left button's default mode. The
  // facets are cleared before the first layout and without the drawing capability too: they are the models' state.
  void Cancel();
  // The press handling of the left and right buttons: the port under the point becomes current; true when the
  // press starts a splitter drag.
  bool ButtonDownSub(ClientPoint point);

  // Rebuilds the layout with *count ports (1 to 4; others fail "FALSE" and keep the layout). Nothing while a
  // port animates.
  void DivideViewPort(const std::int64_t* count);
  // Replaces the current port by one of the kind (0 perspective, 1 orthographic) in its place.
  void ChangeProjection(const int* kind);
  // A new port of the configured projection under the parent.
  GLViewPortA* CreateDefaultView3d(GLViewPortNodeA* parent);
  // The node whose split a drag of the border at the point moves, from start upward; null when none.
  GLViewPortNodeA* MoveViewPortRectSubFindTarget(ClientPoint point, GLViewPortNodeA* start, bool horizontal);
  // One step of a splitter drag: the target's ratio (0.01 to 0.99) follows the point.
  void MoveViewPortRectSub(ClientPoint point);
  void CheangeViewDirection(const int* code);
  // Fits the whole of the models into the current port in its present direction (the selection plays no part).
  void ZoomAll();
  void SetViewMatrix(const GE3D::Matrix3d& matrix);
  void SetShadeMode(const int* mode);
  // A section plane through the point whose visible side is the one the normal points away from, capped at
  // once; its number (Imp's ClipPlaneMgr). At most six.
  int AddClipPlane(const GE3D::Point3d& point, const GE3D::UnitVector3d& normal, bool showHandle);
  // Makes every section plane anew from its placement (numbers from 0), capping each again.
  void RebuildClipPlanes();
  // Removes every section plane with its handle and caps.
  void DeleteAllClipPlanes();
  // Text in model space, in overlay model A (drawn on top, never picked; creations recorded in the document's
  // undo manager): the outlines of the text in the face (empty: "Arial") at the size, anchored by the alignment
  // (0 to 8, as the outline routine takes it) and moved by the placement; line meshes of the outlines and/or
  // one facet of the colour filling them (CreateTextMeshes). out is emptied first and returned. Asserts
  // "!(!outline & !filled)"; an empty text or a size not above 0 fails the outline routine's assertions.
  std::vector<MeshA*>& CreateStrFromGDIPath(std::vector<MeshA*>& out, const CString& text, int alignment,
                                            const GE3D::Matrix3d& placement, double size, const CString& face,
                                            const DRAWING::Color& color, bool outline, bool filled);
  // Marks deleted, undoably, in every model of groups 0 to 3, the meshes of the sources.
  void DeleteMeshes(const std::vector<ABSTRUCT::OBJECT*>& sources);
  // The leaves of the layout in tree order.
  std::vector<GLViewPortA*> GetLeaves();
  // The port that takes the input and the view commands; null before the first layout.
  GLViewPortA* GetCurrentViewPort() const;
  // True once OnInitialUpdate has set up the OpenGL side.
  bool IsInitialized() const;
  // What a drag with the button (0 left, 1 right, 2 middle) does from now on.
  void SetMouseMode(int button, MouseMode mode);

  Imp& GetImp() { return *m_imp; }

 private:
  // The release of a button (0 left, 1 right, 2 middle): the current port's handler, the end of a splitter drag.
  void ButtonUp(int button, unsigned flags, ClientPoint point);
  // The background and every port drawn into the framebuffer (0: the window's); the ports drawn.
  std::vector<GLViewPortA*> DrawLeavesInto(unsigned int framebuffer);

  Imp* m_imp;  // owned
};

}  // namespace GL3D
