// The OpenGL view base: a view whose window is an OpenGL canvas drawn by one view engine. It gives the engine
// what only the window can give (the shared OpenGL context, size, capture, redraw, the document's model, the
// running command) and feeds it the canvas's paint, size, mouse, key and cursor events.
#pragma once

#include <wx/glcanvas.h>
#include <wx/image.h>
#include <wx/weakref.h>

#include <memory>
#include <vector>

#include "LibGL/GLView3d.h"
#include "LibGL/GLView3dIF.h"
#include "LibMfc/CatchAtEventBoundary.h"
#include "LibMfc/MFCView.h"

namespace COMMAND {
class CommandMgr;
}

namespace MVGL {

class MVGLDoc;
class MVGLMainFrm;
class ViewCanvas;

class MVGLView : public MFC::MFCView, public GL3D::GLView3dIF {
 public:
  // Makes the view engine; no window and no OpenGL context yet.
  MVGLView();
  // Makes the shared context current on a canvas that has its native window (this view's or another's), deletes the
  // engine, then lets go of the context (the last view deletes it).
  ~MVGLView() override;
  MVGLView(const MVGLView&) = delete;
  MVGLView& operator=(const MVGLView&) = delete;

  // The view's document; asserts that it is an MVGLDoc.
  MVGLDoc* GetDocument() const;
  // The page of a print or its preview: the view's picture (GetPicture), fitted and centred; nothing while the view
  // has no picture.
  void OnDraw(wxDC* dc) override;
  // The view's picture at the canvas's size, drawn by the engine into a framebuffer of its own, so that a covered
  // or hidden canvas gives the same picture; a view not painted yet is set up first. False while drawing is held,
  // or when the context cannot be made current or the engine draws nothing.
  bool GetPicture(wxImage& picture);
  // Asks for a new frame.
  void OnUpdate(wxView* sender, wxObject* hint) override;
  // The cursor over the canvas: 0 cross-hair, 1 four-way move, 2 west-east sizing.
  void SetViewCursor(int kind) override;
  int GetViewCursor() const { return m_cursorKind; }
  // The cursor of a kind; any other kind fails the assertion "FALSE".
  static wxStockCursor StockCursorOfKind(int kind);
  // Keys the frame hands the view (Escape) go to the engine; they are not consumed.
  bool PreTranslateKeyDown(unsigned keyCode) override;

  GL3D::GLView3d* GetEngine() const { return m_pEngine.get(); }
  // The canvas, or null before the view's window is made and after it is gone.
  wxGLCanvas* GetCanvas() const;
  // The OpenGL context of the view, null before its first update.
  wxGLContext* GetGLContext() const { return m_pContext.get(); }
  // While held, the canvas's paints draw nothing and start no OpenGL: a view whose model is still being read
  // starts its drawing at the first paint after it is released (asked for then).
  void HoldDrawing(bool hold);
  bool IsDrawingHeld() const { return m_bDrawingHeld; }
  // While the frame arranges its child windows (tiles or cascades them), the canvas's sizes are only noted and its
  // paints draw nothing: each size the arrangement passes through would give the engine a new layout and a new frame.
  // Released, the view takes the size it ended with once and asks for one frame.
  void HoldLayout(bool hold);
  bool IsLayoutHeld() const { return m_bLayoutHeld; }
  // While a long task works (App's VelaLongTask; nested holds counted), every view's paints draw no new frame: a
  // paint shows the view's last frame when nothing it shows has changed, and otherwise leaves the canvas as it is and
  // notes the frame owed. A frame of a large model takes seconds on the user interface's thread, which the task's
  // progress steps keep answering (a click on Cancel, the window's close). When the last hold ends, each view that
  // owes a frame asks for it.
  static void HoldNewFrames(bool hold);
  static bool AreNewFramesHeld();
  // Whether a size or a paint came while the layout was held, since the hold began or this was asked last: the
  // toolkit lays the moved windows out in frames of its own after the arrangement, and the holder releases the views
  // once they have stopped coming.
  bool TakeHeldActivity();
  // What the view did so far: the sizes it handed the engine (layouts) and the frames the engine drew on the canvas.
  // A paint draws a frame only when one was asked for (GLView3dIF_Redraw: every change of what the view shows asks)
  // or the engine cannot show its last one again (GL3D::GLView3d::PresentLastFrame, GetPresentCount), and only while
  // the canvas is seen (IsSeen).
  int GetLayoutCount() const { return m_layouts; }
  int GetDrawCount() const { return m_draws; }
  // Whether somebody can see the canvas: shown on the screen with its page and window, not empty, the window not
  // minimised.
  bool IsSeen() const;

  // GL3D::GLView3dIF.
  UTIL::DocUndoMgr* ModelIF_GetUndoMgr() override;
  bool GLView3dIF_IsQueryPoint3d() override;
  void GLView3dIF_UpdatePreview(const GE3D::Point3d& point) override;
  bool GLView3dIF_GetBasePoint(GE3D::Point3d& point) override;
  void GLView3dIF_SetQueryPoint3d(const GE3D::Point3d& point, const std::vector<ABSTRUCT::OBJECT*>& objects) override;
  int GLView3dIF_SetQuerySelectFromPick() override;
  void GLView3dIF_SetCursorKind(int kind) override;
  void GLView3dIF_TraceMessage(const CString& text) override;
  GL3D::GLWndIF* GLView3dIF_GetWnd() override;
  GL3D::Model* GLView3dIF_GetModel() override;
  void GLView3dIF_Redraw() override;
  void GLView3dIF_SetCapture() override;
  void GLView3dIF_ReleaseCapture() override;
  void GLView3dIF_GetClientRect(double& left, double& top, double& width, double& height) override;
  // Takes the main frame's shared context, made for this view's canvas when no view holds one yet.
  void GLView3dIF_OpenGLInitPixelFormat() override;
  // Makes the context current on the canvas; FALSE while the canvas has no native window (never shown).
  BOOL GLView3dIF_MakeCurrent() override;
  void GLView3dIF_SwapBuffers() override;
  UTIL::ProgressBarIF1* GLView3dIF_GetProgressBarIF() override;
  std::vector<GL3D::MeshA*>& GLView3dIF_CreateCappingMeshes(std::vector<GL3D::MeshA*>& out,
                                                            const std::vector<GL3D::Facet*>& uncapped,
                                                            GL3D::Model* target, const GE3D::Matrix3d& plane) override;
  std::vector<ABSTRUCT::OBJECT*> GLView3dIF_GetGuideCurves() override;
  std::vector<ABSTRUCT::OBJECT*> GLView3dIF_GetSnapGeometry(GL3D::MeshA* mesh) override;

  // The command manager of the application context, or null.
  COMMAND::CommandMgr* GetCommandMgr() const;

  // A section plane through the point, its visible side the one the normal (made a unit vector) points away
  // from, with its handle shown; capped at once, then redrawn. Its number.
  virtual int AddClipPlane(const GE3D::Point3d& point, const GE3D::Vector3d& normal);
  // Makes every section plane anew, so that the capping follows the document's meshes; the application calls
  // it after it rebuilt them.
  virtual void RebuildClipPlanes();

 protected:
  // The canvas: RGBA, double-buffered, at least 16 depth bits.
  wxWindow* CreateViewWindow(MFC::MFCChildFrame* frame) override;
  // The engine's first set-up, at the canvas's first paint (the canvas is shown then): the shared context,
  // OpenGL's entry points, the first layout; then the engine gets the canvas's size. Runs once, also when it
  // fails (the engine then draws nothing and the failure is reported).
  virtual void OnInitialUpdate();
  // After the engine took a press or a release of a mouse button (0 left, 1 right, 2 middle) on the canvas,
  // inside the same event boundary; nothing in this base.
  virtual void OnButtonDown(int button, unsigned flags, GL3D::ClientPoint point);
  virtual void OnButtonUp(int button, unsigned flags, GL3D::ClientPoint point);
  // After the engine took a key (MFC::VK_ codes), from the canvas or handed on by the frame (Escape), inside the
  // same event boundary; nothing in this base.
  virtual void OnKeyHandled(unsigned key);

 private:
  // The engine takes the canvas's present size (a layout).
  void LayOutAtCanvasSize();
  void BindCanvas(ViewCanvas* canvas);
  void UnbindCanvas();
  void OnCanvasPaint(wxPaintEvent& event);
  void OnCanvasSize(wxSizeEvent& event);
  void OnCanvasEraseBackground(wxEraseEvent& event);
  void OnCanvasSetCursor(wxSetCursorEvent& event);
  void OnCanvasMouse(wxMouseEvent& event);
  void OnCanvasKeyDown(wxKeyEvent& event);
  void OnCanvasCaptureLost(wxMouseCaptureLostEvent& event);
  // Whether this view is the active view of the main frame's active child frame.
  bool IsActiveView() const;
  // Makes the shared context current on a canvas with its native window before the engine deletes its OpenGL objects.
  void MakeCurrentForTeardown();
  MVGLMainFrm* GetGLMainFrame() const;

  std::unique_ptr<GL3D::GLView3d> m_pEngine;
  ViewCanvas* Canvas() const;

  wxWeakRef<wxGLCanvas> m_pCanvas;          // a ViewCanvas, owned by the child frame
  std::shared_ptr<wxGLContext> m_pContext;  // the main frame's shared context; null until the first update
  int m_cursorKind = 0;
  bool m_bCaptured = false;
  bool m_bInitialUpdateDone = false;
  bool m_bDrawingHeld = false;
  bool m_bLayoutHeld = false;
  bool m_bSizeNoted = false;     // a size came while the layout was held
  bool m_bPaintSkipped = false;  // a paint came while the layout was held
  bool m_bHeldActivity = false;  // a size or a paint came since TakeHeldActivity was asked last
  bool m_bFrameWanted = true;    // a frame was asked for (GLView3dIF_Redraw) and not drawn yet
  bool m_bFrameOwed = false;     // a paint passed over a new frame while new frames were held
  wxSize m_laidOutSize;          // the canvas's size in pixels the engine was last given
  int m_layouts = 0;
  int m_draws = 0;
  MFC::RepeatGuard m_paintGuard;
  MFC::RepeatGuard m_moveGuard;

  wxDECLARE_DYNAMIC_CLASS(MVGLView);
};

}  // namespace MVGL
