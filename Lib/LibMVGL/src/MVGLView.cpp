// The OpenGL view base.
#include "LibMVGL/MVGLView.h"

#include <wx/dcclient.h>
#include <wx/glcanvas.h>
#include <wx/image.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "CommandQueries.h"
#include "EngineInput.h"
#include "Lib3d/Base/Assert.h"
#include "LibGL/GLViewPortA.h"
#include "LibMVGL/MVGLDoc.h"
#include "LibMVGL/MVGLMainFrm.h"
#include "LibMVGL/ViewInput.h"
#include "LibMfc/AppContextIF.h"
#include "LibMfc/MFCChildFrame.h"
#include "LibMfc/MFCMainFrameMDI.h"
#include "ViewCanvas.h"

wxIMPLEMENT_DYNAMIC_CLASS(MVGL::MVGLView, MFC::MFCView);

namespace MVGL {

namespace {

// Calls f with each mouse event of the canvas (all handled by OnCanvasMouse), as typed event tags.
template <class F>
void ForEachMouseEvent(F&& f) {
  f(wxEVT_LEFT_DOWN);
  f(wxEVT_LEFT_UP);
  f(wxEVT_RIGHT_DOWN);
  f(wxEVT_RIGHT_UP);
  f(wxEVT_MIDDLE_DOWN);
  f(wxEVT_MIDDLE_UP);
  f(wxEVT_MOTION);
  f(wxEVT_LEFT_DCLICK);
  f(wxEVT_RIGHT_DCLICK);
  f(wxEVT_MIDDLE_DCLICK);
  f(wxEVT_MOUSEWHEEL);
}

}  // namespace

namespace {
// User-interface thread only: the holds of new frames and the views alive.
int g_newFramesHeld = 0;
std::vector<MVGLView*>& LiveViews() {
  static std::vector<MVGLView*> views;
  return views;
}
}  // namespace

MVGLView::MVGLView() : m_pEngine(std::make_unique<GL3D::GLView3d>(this)) { LiveViews().push_back(this); }

MVGLView::~MVGLView() {
  std::erase(LiveViews(), this);
  UnbindCanvas();
  MakeCurrentForTeardown();
  m_pEngine.reset();
  m_pContext.reset();
}

MVGLDoc* MVGLView::GetDocument() const {
  auto* document = dynamic_cast<MVGLDoc*>(wxView::GetDocument());
  GE3D_ASSERT_IMPL(document, L"m_pDocument->IsKindOf(RUNTIME_CLASS(MVGLDoc))", L"");
  return document;
}

wxGLCanvas* MVGLView::GetCanvas() const { return m_pCanvas.get(); }

ViewCanvas* MVGLView::Canvas() const { return static_cast<ViewCanvas*>(m_pCanvas.get()); }

MVGLMainFrm* MVGLView::GetGLMainFrame() const { return dynamic_cast<MVGLMainFrm*>(GetMainFrame()); }

COMMAND::CommandMgr* MVGLView::GetCommandMgr() const {
  MFC::AppContextIF* context = GetAppContext();
  return context ? context->AppContextIF_GetCommandMgr() : nullptr;
}

int MVGLView::AddClipPlane(const GE3D::Point3d& point, const GE3D::Vector3d& normal) {
  const int number = m_pEngine->AddClipPlane(point, GE3D::UnitVector3d(normal), true);
  GLView3dIF_Redraw();
  return number;
}

void MVGLView::RebuildClipPlanes() {
  m_pEngine->RebuildClipPlanes();
  GLView3dIF_Redraw();
}

bool MVGLView::GetPicture(wxImage& picture) {
  if (m_bDrawingHeld) return false;
  // The picture is drawn into a framebuffer of its own, so the canvas need not be on the screen: a canvas never
  // shown (in a hidden frame, in a tab never chosen) is given its native window, and a view never painted is set
  // up here as its first paint would have (which then only draws).
  if (ViewCanvas* canvas = Canvas(); canvas && !canvas->MakeNativeWindow()) return false;
  if (!m_bInitialUpdateDone) {
    m_bInitialUpdateDone = true;
    OnInitialUpdate();
  }
  if (!GLView3dIF_MakeCurrent()) return false;
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  if (!m_pEngine->DrawPicture(width, height, rgb)) return false;
  auto* pixels = static_cast<unsigned char*>(std::malloc(rgb.size()));
  if (!pixels) return false;
  std::memcpy(pixels, rgb.data(), rgb.size());
  picture = wxImage(width, height, pixels);  // the image frees the pixels
  return true;
}

void MVGLView::OnDraw(wxDC* dc) {
  // Printing and its preview: the view's picture (drawn apart from the window, so a covered canvas prints the
  // same), fitted into the page and centred. The printout scales the page's device context to the printer's
  // resolution (wxDocPrintout): the picture is placed in the page's device pixels, whatever that scale, and drawn
  // at a scale of its own (placed in logical units, it landed far past the page and the page stayed blank).
  if (!dc) return;
  MFC::CatchAtEventBoundary(GetMainFrame(), [&] {
    wxImage picture;
    if (!GetPicture(picture)) return;
    int width = 0;
    int height = 0;
    dc->GetSize(&width, &height);
    const wxSize size = picture.GetSize();
    if (width <= 0 || height <= 0 || size.x <= 0 || size.y <= 0) return;
    const double fit = std::min(static_cast<double>(width) / size.x, static_cast<double>(height) / size.y);
    const int left = static_cast<int>((width - size.x * fit) / 2);
    const int top = static_cast<int>((height - size.y * fit) / 2);
    double scaleX = 1.0;
    double scaleY = 1.0;
    dc->GetUserScale(&scaleX, &scaleY);
    double logicalX = 1.0;
    double logicalY = 1.0;
    dc->GetLogicalScale(&logicalX, &logicalY);
    // One picture pixel is fit device pixels; the origins stay as the printout set them.
    dc->SetUserScale(fit / logicalX, fit / logicalY);
    dc->DrawBitmap(wxBitmap(picture), dc->DeviceToLogicalX(left), dc->DeviceToLogicalY(top));
    dc->SetUserScale(scaleX, scaleY);
  });
}

void MVGLView::OnUpdate(wxView*, wxObject*) { GLView3dIF_Redraw(); }

void MVGLView::SetViewCursor(int kind) { m_cursorKind = kind; }

wxStockCursor MVGLView::StockCursorOfKind(int kind) {
  switch (kind) {
    case 0:
      return wxCURSOR_CROSS;
    case 1:
      return wxCURSOR_SIZING;
    case 2:
      return wxCURSOR_SIZEWE;
    default:
      GE3D_ASSERT_FALSE();
  }
  return wxCURSOR_CROSS;
}

bool MVGLView::PreTranslateKeyDown(unsigned keyCode) {
  // No key event here: the modifiers are read as they are now.
  ENGINEINPUT::KeyDown(*m_pEngine, keyCode, KeyFlags(wxGetMouseState()));
  OnKeyHandled(keyCode);
  return false;
}

wxWindow* MVGLView::CreateViewWindow(MFC::MFCChildFrame* frame) {
  auto* canvas = new ViewCanvas(frame, ViewCanvas::ViewAttributes());
  BindCanvas(canvas);
  return canvas;
}

void MVGLView::BindCanvas(ViewCanvas* canvas) {
  m_pCanvas = canvas;
  canvas->Bind(wxEVT_PAINT, &MVGLView::OnCanvasPaint, this);
  canvas->Bind(wxEVT_SIZE, &MVGLView::OnCanvasSize, this);
  canvas->Bind(wxEVT_ERASE_BACKGROUND, &MVGLView::OnCanvasEraseBackground, this);
  canvas->Bind(wxEVT_SET_CURSOR, &MVGLView::OnCanvasSetCursor, this);
  canvas->Bind(wxEVT_KEY_DOWN, &MVGLView::OnCanvasKeyDown, this);
  canvas->Bind(wxEVT_MOUSE_CAPTURE_LOST, &MVGLView::OnCanvasCaptureLost, this);
  ForEachMouseEvent([&](const auto& type) { canvas->Bind(type, &MVGLView::OnCanvasMouse, this); });
}

void MVGLView::UnbindCanvas() {
  ViewCanvas* canvas = Canvas();
  if (!canvas) return;
  if (m_bCaptured && canvas->HasCapture()) canvas->ReleaseMouse();
  m_bCaptured = false;
  canvas->Unbind(wxEVT_PAINT, &MVGLView::OnCanvasPaint, this);
  canvas->Unbind(wxEVT_SIZE, &MVGLView::OnCanvasSize, this);
  canvas->Unbind(wxEVT_ERASE_BACKGROUND, &MVGLView::OnCanvasEraseBackground, this);
  canvas->Unbind(wxEVT_SET_CURSOR, &MVGLView::OnCanvasSetCursor, this);
  canvas->Unbind(wxEVT_KEY_DOWN, &MVGLView::OnCanvasKeyDown, this);
  canvas->Unbind(wxEVT_MOUSE_CAPTURE_LOST, &MVGLView::OnCanvasCaptureLost, this);
  ForEachMouseEvent([&](const auto& type) { canvas->Unbind(type, &MVGLView::OnCanvasMouse, this); });
}

void MVGLView::OnInitialUpdate() {
  m_pEngine->OnInitialUpdate();
  if (ViewCanvas* canvas = Canvas()) {
    const wxSize size = canvas->GetPixelSize();
    m_pEngine->OnSize(0, size.x, size.y);
    m_laidOutSize = size;
  }
}

void MVGLView::OnButtonDown(int, unsigned, GL3D::ClientPoint) {}

void MVGLView::OnButtonUp(int, unsigned, GL3D::ClientPoint) {}

void MVGLView::OnKeyHandled(unsigned) {}

void MVGLView::OnCanvasPaint(wxPaintEvent&) {
  wxPaintDC dc(m_pCanvas.get());
  if (m_bLayoutHeld) m_bPaintSkipped = m_bHeldActivity = true;
  if (m_bDrawingHeld || m_bLayoutHeld) return;
  // A canvas nobody can see (its page behind another tab, its window minimised) draws nothing: the frame it owes is
  // drawn when it is shown again (the toolkit exposes it then).
  if (!IsSeen()) {
    m_bFrameWanted = true;
    return;
  }
  MFC::CatchAtEventBoundary(
      GetMainFrame(),
      [&] {
        if (!m_bInitialUpdateDone) {
          m_bInitialUpdateDone = true;
          OnInitialUpdate();
        }
        // A canvas shown again may be painted before its new size reaches it: the frame is drawn at the size it has.
        if (ViewCanvas* canvas = Canvas(); canvas && canvas->GetPixelSize() != m_laidOutSize) LayOutAtCanvasSize();
        // The toolkit exposes every canvas of the main window whenever it lays out or repaints around them (a page
        // added, the status bar's gauge and Cancel coming and going): when nothing the view shows has changed since
        // its last frame, that frame is shown again instead of drawing its model anew.
        if (!m_bFrameWanted && m_pEngine->PresentLastFrame()) return;
        if (g_newFramesHeld > 0) {
          m_bFrameOwed = true;
          return;
        }
        m_bFrameWanted = false;
        ++m_draws;
        m_pEngine->OnDraw();
      },
      &m_paintGuard);
}

void MVGLView::HoldDrawing(bool hold) {
  if (hold == m_bDrawingHeld) return;
  m_bDrawingHeld = hold;
  if (!hold) GLView3dIF_Redraw();
}

bool MVGLView::TakeHeldActivity() { return std::exchange(m_bHeldActivity, false); }

void MVGLView::HoldNewFrames(bool hold) {
  if (hold) {
    ++g_newFramesHeld;
    return;
  }
  if (g_newFramesHeld == 0 || --g_newFramesHeld > 0) return;
  for (MVGLView* view : LiveViews()) {
    if (!std::exchange(view->m_bFrameOwed, false)) continue;
    if (ViewCanvas* canvas = view->Canvas()) canvas->Refresh(false);
  }
}

bool MVGLView::AreNewFramesHeld() { return g_newFramesHeld > 0; }

void MVGLView::HoldLayout(bool hold) {
  if (hold == m_bLayoutHeld) return;
  m_bLayoutHeld = hold;
  m_bHeldActivity = false;
  if (hold) {
    m_bSizeNoted = false;
    m_bPaintSkipped = false;
    return;
  }
  const bool sized = std::exchange(m_bSizeNoted, false);
  const bool skipped = std::exchange(m_bPaintSkipped, false);
  if (sized) MFC::CatchAtEventBoundary(GetMainFrame(), [&] { LayOutAtCanvasSize(); });
  // A paint passed over meanwhile is asked for again (a new layout asked for its frame already): an expose, which
  // shows the last frame again when nothing else changed.
  if (skipped && m_pCanvas) m_pCanvas->Refresh(false);
}

void MVGLView::LayOutAtCanvasSize() {
  ViewCanvas* canvas = Canvas();
  if (!canvas) return;
  const wxSize size = canvas->GetPixelSize();
  // The toolkit sends a canvas its size again when its page is shown or its window laid out: the same size is no
  // new layout and asks for no frame.
  if (m_bInitialUpdateDone && size == m_laidOutSize) return;
  ++m_layouts;
  // The engine asks for a frame (a refresh of the canvas), which the next paint draws.
  m_pEngine->OnSize(0, size.x, size.y);
  if (m_bInitialUpdateDone) m_laidOutSize = size;
}

void MVGLView::OnCanvasSize(wxSizeEvent& event) {
  event.Skip();
  if (m_bLayoutHeld) {
    m_bSizeNoted = m_bHeldActivity = true;
    return;
  }
  MFC::CatchAtEventBoundary(GetMainFrame(), [&] { LayOutAtCanvasSize(); });
}

void MVGLView::OnCanvasEraseBackground(wxEraseEvent&) {}

void MVGLView::OnCanvasSetCursor(wxSetCursorEvent& event) {
  MFC::CatchAtEventBoundary(GetMainFrame(), [&] { event.SetCursor(wxCursor(StockCursorOfKind(m_cursorKind))); });
}

void MVGLView::OnCanvasKeyDown(wxKeyEvent& event) {
  const unsigned key = KeyCode(event);
  if (key != 0) {
    MFC::CatchAtEventBoundary(GetMainFrame(), [&] {
      ENGINEINPUT::KeyDown(*m_pEngine, key, KeyFlags(event));
      OnKeyHandled(key);
    });
  }
  event.Skip();
}

void MVGLView::OnCanvasCaptureLost(wxMouseCaptureLostEvent&) {
  // Another window took the mouse (a menu, a dialog): the engine's drag ends with its next press.
  m_bCaptured = false;
}

void MVGLView::OnCanvasMouse(wxMouseEvent& event) {
  const wxEventType type = event.GetEventType();
  const unsigned flags = MouseFlags(event);
  const GL3D::ClientPoint point = Canvas()->ToPixels(event.GetPosition());
  GL3D::GLView3d& engine = *m_pEngine;
  bool skip = true;  // default processing after the engine's
  MFC::CatchAtEventBoundary(
      GetMainFrame(),
      [&] {
        if (type == wxEVT_MOTION) {
          // Moves over a view that is not the active one (two views side by side) are ignored altogether.
          if (IsActiveView()) {
            engine.OnMouseMove(flags, point);
          } else {
            skip = false;
          }
        } else if (type == wxEVT_LEFT_DOWN) {
          ENGINEINPUT::LButtonDown(engine, flags, point);
          FocusCommandPane();
          OnButtonDown(0, flags, point);
        } else if (type == wxEVT_LEFT_UP) {
          ENGINEINPUT::LButtonUp(engine, flags, point);
          // Whatever the left button did (zoom window, for one), it selects by rectangle again.
          engine.SetMouseMode(0, GL3D::kMouseSelect);
          OnButtonUp(0, flags, point);
          skip = false;
        } else if (type == wxEVT_RIGHT_DOWN) {
          ENGINEINPUT::RButtonDown(engine, flags, point);
          FocusCommandPane();
          OnButtonDown(1, flags, point);
        } else if (type == wxEVT_RIGHT_UP) {
          ENGINEINPUT::RButtonUp(engine, flags, point);
          OnButtonUp(1, flags, point);
          skip = false;
        } else if (type == wxEVT_MIDDLE_DOWN) {
          ENGINEINPUT::MButtonDown(engine, flags, point);
          FocusCommandPane();
          OnButtonDown(2, flags, point);
        } else if (type == wxEVT_MIDDLE_UP) {
          ENGINEINPUT::MButtonUp(engine, flags, point);
          OnButtonUp(2, flags, point);
        } else if (type == wxEVT_LEFT_DCLICK) {
          ENGINEINPUT::LButtonDblClk(engine, flags, point);
        } else if (type == wxEVT_RIGHT_DCLICK) {
          ENGINEINPUT::RButtonDblClk(engine, flags, point);
        } else if (type == wxEVT_MIDDLE_DCLICK) {
          // Fits the view to the selection, or to everything when nothing is selected.
          const int code = 0;
          engine.CheangeViewDirection(&code);
          GLView3dIF_Redraw();
        } else if (type == wxEVT_MOUSEWHEEL) {
          if (event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL)
            engine.OnMouseWheel(flags, static_cast<short>(event.GetWheelRotation()), point);
          skip = false;
        }
      },
      type == wxEVT_MOTION ? &m_moveGuard : nullptr);
  if (skip) event.Skip();
}

bool MVGLView::IsSeen() const {
  wxWindow* canvas = m_pCanvas.get();
  if (!canvas || !canvas->IsShownOnScreen()) return false;
  const wxSize size = canvas->GetClientSize();
  if (size.x <= 0 || size.y <= 0) return false;
  auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(canvas));
  return !top || !top->IsIconized();
}

bool MVGLView::IsActiveView() const {
  MFC::MFCMainFrameMDI* frame = GetMainFrame();
  return frame && frame->GetActiveView() == this;
}

void MVGLView::MakeCurrentForTeardown() {
  if (!m_pContext) return;
  std::vector<wxGLCanvas*> candidates;
  if (wxGLCanvas* own = GetCanvas()) candidates.push_back(own);
  if (MFC::AppContextIF* context = GetAppContext()) {
    for (wxDocument* document : context->AppContextIF_GetDocuments()) {
      for (wxView* view : document->GetViewsVector()) {
        auto* glView = dynamic_cast<MVGLView*>(view);
        if (glView && glView != this && glView->GetGLContext() == m_pContext.get() && glView->GetCanvas())
          candidates.push_back(glView->GetCanvas());
      }
    }
  }
  for (wxGLCanvas* canvas : candidates) {
    if (canvas->GetXWindow() != 0 && m_pContext->SetCurrent(*canvas)) return;
  }
}

UTIL::DocUndoMgr* MVGLView::ModelIF_GetUndoMgr() { return GetDocument()->GetUndoMgr(); }

bool MVGLView::GLView3dIF_IsQueryPoint3d() { return IsQueryPoint3d(GetCommandMgr()); }

void MVGLView::GLView3dIF_UpdatePreview(const GE3D::Point3d& point) { UpdatePreview(GetCommandMgr(), point); }

bool MVGLView::GLView3dIF_GetBasePoint(GE3D::Point3d& point) { return GetBasePoint(GetCommandMgr(), point); }

void MVGLView::GLView3dIF_SetQueryPoint3d(const GE3D::Point3d& point, const std::vector<ABSTRUCT::OBJECT*>& objects) {
  SetQueryPoint3d(GetCommandMgr(), point, objects);
}

int MVGLView::GLView3dIF_SetQuerySelectFromPick() { return SetQuerySelectFromPick(GetCommandMgr()); }

void MVGLView::GLView3dIF_SetCursorKind(int) {}

void MVGLView::GLView3dIF_TraceMessage(const CString&) {}

GL3D::GLWndIF* MVGLView::GLView3dIF_GetWnd() {
  ViewCanvas* wnd = Canvas();
  GE3D_ASSERT(wnd);
  return wnd;
}

GL3D::Model* MVGLView::GLView3dIF_GetModel() { return GetDocument()->GetModel(); }

void MVGLView::GLView3dIF_Redraw() {
  m_bFrameWanted = true;
  if (ViewCanvas* canvas = Canvas()) canvas->Refresh(false);
}

void MVGLView::GLView3dIF_SetCapture() {
  ViewCanvas* canvas = Canvas();
  // wxWidgets insists on balanced captures: a second capture without release is not taken.
  if (!canvas || m_bCaptured) return;
  canvas->CaptureMouse();
  m_bCaptured = true;
}

void MVGLView::GLView3dIF_ReleaseCapture() {
  ViewCanvas* canvas = Canvas();
  if (!m_bCaptured) return;
  m_bCaptured = false;
  if (canvas && canvas->HasCapture()) canvas->ReleaseMouse();
}

void MVGLView::GLView3dIF_GetClientRect(double& left, double& top, double& width, double& height) {
  const CRect rect = GLView3dIF_GetWnd()->GLWndIF_GetClientRect();
  left = rect.left;
  top = rect.top;
  width = rect.Width();
  height = rect.Height();
}

void MVGLView::GLView3dIF_OpenGLInitPixelFormat() {
  if (m_pContext) return;
  MVGLMainFrm* frame = GetGLMainFrame();
  GE3D_ASSERT(frame);
  ViewCanvas* canvas = Canvas();
  GE3D_ASSERT(canvas);
  m_pContext = frame->GetGLContextShare().Acquire(canvas);
  GE3D_ASSERT_IMPL(m_pContext && m_pContext->IsOK(), L"m_hGLRC", L"");
}

BOOL MVGLView::GLView3dIF_MakeCurrent() {
  ViewCanvas* canvas = Canvas();
  if (!m_pContext || !canvas || !canvas->HasNativeWindow()) return FALSE;
  return m_pContext->SetCurrent(*canvas) ? TRUE : FALSE;
}

void MVGLView::GLView3dIF_SwapBuffers() {
  if (ViewCanvas* canvas = Canvas()) canvas->SwapBuffers();
}

UTIL::ProgressBarIF1* MVGLView::GLView3dIF_GetProgressBarIF() { return GetMainFrame(); }

std::vector<GL3D::MeshA*>& MVGLView::GLView3dIF_CreateCappingMeshes(std::vector<GL3D::MeshA*>& out,
                                                                    const std::vector<GL3D::Facet*>&, GL3D::Model*,
                                                                    const GE3D::Matrix3d&) {
  return out;
}

std::vector<ABSTRUCT::OBJECT*> MVGLView::GLView3dIF_GetGuideCurves() { return {}; }

std::vector<ABSTRUCT::OBJECT*> MVGLView::GLView3dIF_GetSnapGeometry(GL3D::MeshA*) { return {}; }

}  // namespace MVGL
