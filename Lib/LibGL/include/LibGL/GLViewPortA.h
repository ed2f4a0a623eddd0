// A view port: a leaf of the view-port tree that owns a view matrix and draws the engine's models into its
// rectangle, with its overlays. The orthographic and the perspective port derive from it.
//
// View matrix convention: model to view coordinates, rotation and translation in the upper three rows, the zoom
// scale s in m[3][3] (OpenGL's division by w divides every view coordinate by s: a larger s shows more).
#pragma once

#include <memory>
#include <vector>

#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Util/Color.h"
#include "LibGL/GLViewPortIF.h"
#include "LibGL/GLViewPortNodeA.h"
#include "LibGL/GLViewPortPoint2d.h"
#include "LibGL/GLWndIF.h"
#include "LibGL/SnapMgr.h"
#include "LibPlatform/CString.h"
#include "LibPlatform/Rect.h"

namespace GL3D {

class GLView3dIF;
class GLViewPortAIF;
class Model;
class TimerMgr;

// Mouse modes of a drag.
enum MouseMode : int { kMousePan = 0, kMouseRotate = 1, kMouseSelect = 2, kMouseZoomWindow = 3, kMouseNone = 4 };

// The key-state flags of a mouse message that the ports read (the view translates its toolkit's modifiers).
constexpr unsigned kFlagShift = 0x4;    // MK_SHIFT
constexpr unsigned kFlagControl = 0x8;  // MK_CONTROL

class GLViewPortA : public GLViewPortNodeA,
                    public TimerMgrIF,
                    public GLTransformIF,
                    public GLSelectionIF,
                    public GLOnePixLenObjIsoIF,
                    public GridMgrIF {
 public:
  GLViewPortA(GLView3dIF* wnd, GLViewPortAIF* engine, GLViewPortNodeA* parent, int splitKind, double ratio);
  ~GLViewPortA() override;

  // Slots in order.
  virtual GLWndIF* GetWnd();
  virtual GLWndIF* GetViewWnd();
  virtual Model* GetModel();
  virtual void SetCapture();
  virtual void ReleaseCapture();
  virtual CRect GetClientRect();
  virtual void OpenGLInitPixelFormat();
  virtual void MakeCurrent();
  virtual void SwapBuffers();
  virtual void Rotate(ClientPoint cursor);
  virtual void Pan(ClientPoint cursor) = 0;
  virtual void UpdateNearFar() = 0;
  virtual void SetProjection() = 0;
  virtual void SetViewMatrix(const GE3D::Matrix3d& matrix);
  virtual void CheangeViewDirection(const int* code, bool immediate);
  // The whole extent of the models fitted into the port in the present direction, whatever is selected.
  void FitAll(bool immediate);
  // The view matrix moved to the target, animated when the display setting asks for it (and not immediate).
  void MoveViewTo(const GE3D::Matrix3d& target, bool immediate);
  virtual void SetShadeMode(const int* mode);
  virtual void SetLights();
  virtual void ZoomToPoints(const GE3D::Point3d& a, const GE3D::Point3d& b) = 0;
  virtual void ZoomRect(ClientPoint p, ClientPoint q) = 0;
  virtual bool IsWindowRect(const GE3D::Point3d& a, const GE3D::Point3d& b);
  virtual GE3D::Matrix3d FitToPoints(const GE3D::Matrix3d& base, const std::vector<GE3D::Point3d>& points) = 0;
  virtual void ResetView() {}
  virtual void BeginPixelDrawing();
  virtual void SetGLMatrix();
  virtual void InitView() {}
  virtual void OnMouseWheel(unsigned flags, short delta, ClientPoint point) = 0;
  virtual void PreMouseWheel(unsigned, short, ClientPoint) {}
  virtual void PostMouseWheel(unsigned flags, short delta, ClientPoint point);
  virtual void OnLButtonDown(unsigned flags, ClientPoint point);
  virtual void OnLButtonUp(unsigned flags, ClientPoint point);
  virtual void OnRButtonDown(unsigned flags, ClientPoint point);
  virtual void OnRButtonUp(unsigned flags, ClientPoint point);
  virtual void OnMButtonDown(unsigned flags, ClientPoint point);
  virtual void OnMButtonUp(unsigned flags, ClientPoint point);
  virtual void OnMouseMove(unsigned flags, ClientPoint point);
  virtual void PreMouseMove(unsigned, ClientPoint) {}
  virtual void PostMouseMove(unsigned flags, ClientPoint point);
  virtual void OnLButtonDblClk(unsigned flags, ClientPoint point);
  virtual void OnRButtonDblClk(unsigned flags, ClientPoint point);
  virtual void OnSize(unsigned, int, int) {}

  // One frame of this port: the visible pass, or the pick pass (the models of groups 0 to 2 only).
  void Draw(bool isCurrent, bool pickPass);
  // The GL state a frame of this port starts from: line width, depth test, blending, front faces, flat shading,
  // culling, the light and this port's matrices.
  void SetFrameState();
  // Animates the view to the target with the view animation's interval and steps of the settings.
  void AnimateTo(const GE3D::Matrix3d& target);
  // A view animation of this port runs: presses and releases are ignored meanwhile.
  bool IsAnimating() const;
  SnapMgr* GetSnapMgr();
  // The rotation of a standard view direction (1 isometric, 2 right, 3 left, 4 front, 5 back, 6 top,
  // 7 bottom); other codes fail "FALSE".
  static GE3D::Matrix3d ViewRotation(int code);
  // The direction code (1 to 7) whose rotation the view has now, or -1 when it looks from no such direction.
  int GetViewDirection() const;
  // The view transform of a view matrix: translation column, rotation of the upper-left block, zoom scale.
  static GE3D::Transform3d ViewTransform(const GE3D::Matrix3d& matrix);
  // Lines of text from a window position (absolute window pixels), each |size| pixels below the one before:
  // the text split at line feeds, each piece trimmed, empty pieces dropped. The face "Arial" when empty. Asserts
  // "iSize > 1" on |size|.
  void DrawText2D(const GE3D::Point2d& position, const CString& text, int size, const DRAWING::Color& color,
                  const CString& face);
  // The caption of a snap at its window point, offset by the settings' StringPt.
  void DrawSnapText2D(const SnapMgr::Snap& snap);
  // The caption text of a snap's kind (with its angle for polar and tracking snaps); other kinds fail "FALSE".
  static CString GetSnapCaption(const SnapMgr::Snap& snap);
  // The pieces DrawText2D writes, in order.
  static std::vector<CString> SplitLines(const CString& text);

  void GLTransformIF_SetMatrices() override { SetGLMatrix(); }
  void GLSelectionIF_SetMatrices() override { SetGLMatrix(); }
  void GLOnePixLenObjIsoIF_SetMatrices() override { SetGLMatrix(); }
  GE3D::Transform3d TimerMgrIF_GetTransform3d() override;
  void TimerMgrIF_SetTransform3d(GLViewPortA* port, const GE3D::Transform3d& transform) override;
  void TimerMgrIF_Redraw() override;
  GE3D::Matrix3d GridMgrIF_GetUCS() override;
  GLTransformIF* GridMgrIF_GetGLTransformIF() override { return this; }

  GLView3dIF* m_pWnd;        // not owned
  GLViewPortAIF* m_pEngine;  // not owned
  int m_dragMode = kMousePan;
  bool m_bPivotValid = false;
  GE3D::Point3d m_pivot;
  bool m_bDragging = false;
  GLViewPortPoint2d m_dragStart;
  GLViewPortPoint2d m_cursor;
  double m_near = -150.0;
  double m_far = 150.0;
  GE3D::Matrix3d m_viewMatrix;
  GE3D::Matrix3d m_dragStartMatrix;
  int m_shadeMode = 0;
  std::unique_ptr<TimerMgr> m_pTimerMgr;  // the port's animations

 protected:
  // One trace line of a mouse handler to the window.
  void Trace(const wchar_t* handler, ClientPoint point);
  // A drag with the button's mode from the point the last move recorded.
  void StartDrag(int button);
  // The end of a drag: a click or rectangle selection in mode 2, a zoom window in mode 3.
  void DragEnd(unsigned flags, ClientPoint point);
  // The selection at the end of a drag in mode 2 (deselection with Shift), passed on to the parent meshes.
  void SelectByDrag(unsigned flags, ClientPoint point);
  // The running command's preview: the current snap's point, else the cursor on the near plane.
  void UpdatePreview();
  // The filled and outlined selection rectangle between two port pixels, in the colour of its direction.
  void DrawRubberBandRect(const GE3D::Point2d& a, const GE3D::Point2d& b);
  // The cursor's point under this port's matrices; it replaces m_cursor where something was drawn.
  void ReadCursorPoint();
  // The window points of the rubber bands and of the listed snaps under the matrices now loaded.
  void RefreshOverlayPoints();
  // Each tool with only its own part meshes shown.
  void DrawTools();
  // A snap's marker and caption, then along its links with their guide lines.
  void DrawSnap(const SnapMgr::Snap* snap);
  // "OpenGL Info" and the engine's statistics in the font of "Font_OpenGLInfo".
  void DrawInfoText();
  static void SetColor(const DRAWING::Color& c);
};

}  // namespace GL3D
