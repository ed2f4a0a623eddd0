// The OpenGL view on a display: one shared context, the engine fed by the canvas's events, mouse capture and
// cursors, and the engine's teardown.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/print.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "Lib3d/Base/Exception.h"
#include "LibGL/ClipPlaneMgr.h"
#include "LibGL/GLTransform.h"
#include "LibGL/GLView3dImp.h"
#include "LibGL/GLViewPortA.h"
#include "LibGL/ToolMgr.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/SysValBool.h"
#include "LibGlobal/SysValInt.h"
#include "LibMfc/DocPaneCommand.h"
#include "LibMfc/MFCChildFrame.h"
#include "LibMfc/Testing/PictureCompare.h"
#include "MVGLTestSupport.h"

namespace {

using namespace MVGLTEST;

void SendMouse(wxWindow* window, wxEventType type, wxPoint position, bool leftDown = false) {
  wxMouseEvent event(type);
  event.SetPosition(position);
  event.SetLeftDown(leftDown);
  event.SetEventObject(window);
  window->GetEventHandler()->ProcessEvent(event);
}

using MVGLView = GLWindowTest;

TEST_F(MVGLView, ViewsShareOneContextThatTheLastOneDeletes) {
  TwoFacetDoc* first = NewDocument();
  TwoFacetDoc* second = NewDocument();
  ASSERT_TRUE(first && second);
  MVGL::MVGLView* firstView = ViewOf(first);
  MVGL::MVGLView* secondView = ViewOf(second);
  ASSERT_NE(firstView->GetGLContext(), nullptr);
  EXPECT_EQ(firstView->GetGLContext(), secondView->GetGLContext());
  EXPECT_NE(firstView->GetCanvas(), secondView->GetCanvas());
  EXPECT_TRUE(m_frame->GetGLContextShare().IsAlive());
  first->Close();
  first->DeleteAllViews();
  MFCTESTING::Pump(100);
  EXPECT_TRUE(m_frame->GetGLContextShare().IsAlive());
  second->Close();
  second->DeleteAllViews();
  MFCTESTING::Pump(100);
  EXPECT_FALSE(m_frame->GetGLContextShare().IsAlive());
}

// A view whose model is still being read paints nothing and starts no OpenGL; released, it draws at once.
TEST_F(MVGLView, AHeldViewStartsDrawingWhenReleased) {
  auto* document = dynamic_cast<TwoFacetDoc*>(m_manager->CreateDocument(wxString(), wxDOC_NEW));
  ASSERT_NE(document, nullptr);
  MVGL::MVGLView* view = ViewOf(document);
  ASSERT_NE(view, nullptr);
  view->HoldDrawing(true);
  EXPECT_TRUE(view->IsDrawingHeld());
  MFCTESTING::Pump(200);
  view->GetCanvas()->Refresh();
  MFCTESTING::Pump(200);
  EXPECT_FALSE(view->GetEngine()->GetImp().m_bInitialized);
  EXPECT_EQ(view->GetGLContext(), nullptr);
  view->HoldDrawing(false);
  EXPECT_TRUE(WaitForFrame(view));
}

// A printed page (or its preview) shows the view's picture fitted into the page and centred; a held view prints
// nothing. The background is not the page's white (the default background is), so that the picture's extent shows.
TEST_F(MVGLView, APrintedPageShowsTheViewsPictureFittedAndCentred) {
  GLOBAL::_GetSysVal<GLOBAL::SysValColor>(L"ColorBackground")->SetValue(0x00402010);
  TwoFacetDoc* document = NewDocument();
  ASSERT_NE(document, nullptr);
  MVGL::MVGLView* view = ViewOf(document);
  const wxSize canvas = view->GetCanvas()->GetClientSize();
  ASSERT_GT(canvas.x, canvas.y) << "a canvas wider than high";
  auto print = [view](wxSize page) {
    wxBitmap bitmap(page.x, page.y, 24);
    {
      wxMemoryDC dc(bitmap);
      dc.SetBackground(*wxWHITE_BRUSH);
      dc.Clear();
      view->OnDraw(&dc);
    }
    return bitmap.ConvertToImage();
  };
  // A page higher than wide: white above and below the picture, the picture across the middle.
  const wxImage page = print(wxSize(300, 600));
  auto white = [&page](int x, int y) {
    return page.GetRed(x, y) == 255 && page.GetGreen(x, y) == 255 && page.GetBlue(x, y) == 255;
  };
  EXPECT_TRUE(white(150, 3));
  EXPECT_TRUE(white(150, 596));
  EXPECT_FALSE(white(150, 300));
  EXPECT_FALSE(white(2, 300));
  EXPECT_FALSE(white(297, 300));
  view->HoldDrawing(true);
  const wxImage held = print(wxSize(300, 600));
  EXPECT_EQ(held.GetRed(150, 300), 255);
  view->HoldDrawing(false);
}

// The document manager's printout (what Ctrl+P prints and its preview shows) scales the page's device context to the
// printer's resolution; the page still shows the picture across its width (the canvas is wider than high), centred
// from top to bottom. Before, the picture was placed in the scaled units and the page stayed white.
TEST_F(MVGLView, ThePrintoutShowsThePictureFittedAndCentredAtThePrintersScale) {
  GLOBAL::_GetSysVal<GLOBAL::SysValColor>(L"ColorBackground")->SetValue(0x00402010);
  TwoFacetDoc* document = NewDocument();
  ASSERT_NE(document, nullptr);
  MVGL::MVGLView* view = ViewOf(document);
  const wxSize canvas = view->GetCanvas()->GetClientSize();
  ASSERT_GT(canvas.x, canvas.y) << "a canvas wider than high";
  const struct {
    const char* name;
    int printerPpi;
    wxSize pagePixels;  // the page at the printer's resolution
    wxSize dc;          // the device context drawn on: the page, or the preview's smaller picture of it
  } cases[] = {
      {"printer at 600 dots per inch", 600, wxSize(400, 566), wxSize(400, 566)},
      {"preview of a page at 600 dots per inch", 600, wxSize(4960, 7016), wxSize(400, 566)},
      {"printer at the screen's resolution", 96, wxSize(400, 566), wxSize(400, 566)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<wxPrintout> printout(view->OnCreatePrintout());
    ASSERT_NE(printout, nullptr);
    wxBitmap bitmap(c.dc.x, c.dc.y, 24);
    {
      wxMemoryDC dc(bitmap);
      dc.SetBackground(*wxWHITE_BRUSH);
      dc.Clear();
      printout->SetDC(&dc);
      printout->SetPPIScreen(96, 96);
      printout->SetPPIPrinter(c.printerPpi, c.printerPpi);
      printout->SetPageSizePixels(c.pagePixels.x, c.pagePixels.y);
      printout->SetPaperRectPixels(wxRect(c.pagePixels));
      printout->OnPrintPage(1);
      printout->SetDC(nullptr);
    }
    const wxImage page = bitmap.ConvertToImage();
    // The rows and columns that are not the page's white.
    int top = page.GetHeight(), bottom = -1, left = page.GetWidth(), right = -1;
    for (int y = 0; y < page.GetHeight(); ++y) {
      for (int x = 0; x < page.GetWidth(); ++x) {
        if (page.GetRed(x, y) == 255 && page.GetGreen(x, y) == 255 && page.GetBlue(x, y) == 255) continue;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    ASSERT_GE(bottom, 0) << "the page is blank";
    EXPECT_LE(left, 1);
    EXPECT_GE(right, page.GetWidth() - 2);
    EXPECT_NEAR(bottom - top + 1, page.GetWidth() * canvas.y / canvas.x, 3);
    EXPECT_NEAR(top, page.GetHeight() - 1 - bottom, 3);
  }
}

// The view's picture is what the window shows, at the canvas's size; a printed page of that size draws the same
// picture, also while another window covers the canvas.
TEST_F(MVGLView, ThePictureIsTheWindowsAndPrintsAlikeWhenCovered) {
  GLOBAL::_GetSysVal<GLOBAL::SysValColor>(L"ColorBackground")->SetValue(0x00402010);
  GLOBAL::_GetSysVal<GLOBAL::SysValBool>(L"TextOpenGLInfoDisplay")->SetValue(false);  // its figures change
  TwoFacetDoc* document = NewDocument();
  ASSERT_NE(document, nullptr);
  MVGL::MVGLView* view = ViewOf(document);
  view->GetCanvas()->Refresh();
  MFCTESTING::Pump(200);
  const wxSize canvas = view->GetCanvas()->GetClientSize();
  wxImage picture;
  ASSERT_TRUE(view->GetPicture(picture));
  ASSERT_EQ(picture.GetSize(), canvas);
  EXPECT_LT(MFCTESTING::DifferingShare(picture, MFCTESTING::CaptureWindow(view->GetCanvas()), 8), 0.01);

  auto* cover =
      new wxFrame(nullptr, wxID_ANY, "cover", view->GetCanvas()->GetScreenPosition(), canvas + wxSize(40, 40));
  cover->SetBackgroundColour(*wxWHITE);
  cover->Show();
  cover->Raise();
  MFCTESTING::Pump(300);
  EXPECT_TRUE(cover->GetScreenRect().Contains(view->GetCanvas()->GetScreenRect())) << "the cover lies over the canvas";
  wxBitmap bitmap(canvas.x, canvas.y, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    view->OnDraw(&dc);
  }
  cover->Destroy();
  EXPECT_LT(MFCTESTING::DifferingShare(picture, bitmap.ConvertToImage(), 8), 0.01);
  wxImage again;
  ASSERT_TRUE(view->GetPicture(again));
  EXPECT_LT(MFCTESTING::DifferingShare(picture, again, 8), 0.01);
}

// Where a model point shows in the canvas: the view's port projects it (client pixels, y downward).
wxPoint ClientPointOf(MVGL::MVGLView* view, const GE3D::Point3d& model) {
  EXPECT_TRUE(view->GLView3dIF_MakeCurrent());
  const std::vector<GL3D::GLViewPortA*> leaves = view->GetEngine()->GetLeaves();
  EXPECT_EQ(leaves.size(), 1u);
  const GE3D::Point3d window = GL3D::GLTransform(leaves[0])._ObjectToWindow(model);
  const int height = view->GetCanvas()->GetClientSize().y;
  return wxPoint(static_cast<int>(std::lround(window.x)), height - static_cast<int>(std::lround(window.y)));
}

TEST_F(MVGLView, ScreenshotThroughXShowsBackgroundAndFacets) {
  // A background that no other window has: the canvas shows what the engine drew and presented.
  GLOBAL::_GetSysVal<GLOBAL::SysValColor>(L"ColorBackground")->SetValue(0x00402010);
  TwoFacetDoc* document = NewDocument();
  ASSERT_NE(document, nullptr);
  MVGL::MVGLView* view = ViewOf(document);
  MFCTESTING::Pump(200);
  const wxImage shot = MFCTESTING::CaptureWindow(view->GetCanvas());
  ASSERT_EQ(shot.GetSize(), view->GetCanvas()->GetClientSize());
  const wxPoint red = ClientPointOf(view, GE3D::Point3d(-1.125, 0, 0));
  const wxPoint green = ClientPointOf(view, GE3D::Point3d(1.125, 0, 0));
  const wxPoint gap = ClientPointOf(view, GE3D::Point3d(0, 0, 0));
  const wxPoint corner(6, shot.GetHeight() - 7);
  struct Expected {
    const char* what;
    wxPoint at;
    unsigned colour;
  };
  for (const Expected& e : {Expected{"red facet", red, 0xFF0000}, Expected{"green facet", green, 0x00FF00},
                            Expected{"gap between the facets", gap, 0x102040}, Expected{"corner", corner, 0x102040}}) {
    ASSERT_TRUE(wxRect(shot.GetSize()).Contains(e.at)) << e.what;
    const unsigned pixel = MFCTESTING::PixelAt(shot, e.at.x, e.at.y);
    EXPECT_TRUE(MFCTESTING::ColoursNear(pixel, e.colour, 8))
        << e.what << " at " << e.at.x << "," << e.at.y << ": " << std::hex << pixel;
  }
  // The pick buffer of the same frame, drawn with the shared context, finds the facet under each pixel.
  GL3D::GLView3d::Imp& engine = view->GetEngine()->GetImp();
  ASSERT_TRUE(view->GLView3dIF_MakeCurrent());
  EXPECT_EQ(engine.GLViewPortAIF_GetMeshByPick({red.x, red.y}), document->m_red);
  EXPECT_EQ(engine.GLViewPortAIF_GetMeshByPick({green.x, green.y}), document->m_green);
  EXPECT_EQ(engine.GLViewPortAIF_GetMeshByPick({gap.x, gap.y}), nullptr);
}

// Two triangles, counter-clockwise seen from the side the quad faces.
void Quad(std::vector<GL3D::Triangle>& out, double x0, double y0, double z0, double x1, double y1, double z1) {
  const GE3D::Point3d a(x0, y0, z0), b(x1, y1, z0), c(x1, y1, z1), d(x0, y0, z1);
  out.push_back({a, b, c});
  out.push_back({a, c, d});
}

// A section plane added through the view cuts a box open and caps the cut: the box's walls and bottom are one
// yellow facet, its lid a magenta one that the plane removes, so the yellow seen from above is the cap.
TEST_F(MVGLView, ASectionPlaneCutsAndCapsABoxInTheWindow) {
  GLOBAL::_GetSysVal<GLOBAL::SysValColor>(L"ColorBackground")->SetValue(0x00402010);
  TwoFacetDoc* document = NewDocument();
  ASSERT_NE(document, nullptr);
  MVGL::MVGLView* view = ViewOf(document);
  const double h = 0.75, z0 = -1.0, z1 = 2.0;
  std::vector<GL3D::Triangle> walls;
  Quad(walls, -h, -h, z0, h, -h, z1);
  Quad(walls, h, -h, z0, h, h, z1);
  Quad(walls, h, h, z0, -h, h, z1);
  Quad(walls, -h, h, z0, -h, -h, z1);
  walls.push_back({GE3D::Point3d(-h, -h, z0), GE3D::Point3d(h, h, z0), GE3D::Point3d(h, -h, z0)});
  walls.push_back({GE3D::Point3d(-h, -h, z0), GE3D::Point3d(-h, h, z0), GE3D::Point3d(h, h, z0)});
  GL3D::Facet* box = document->GetModel()->CreateFacetFromTriangles(walls);
  box->m_color = DRAWING::Color(1.0f, 1.0f, 0.0f);
  GL3D::Facet* lid = document->GetModel()->CreateFacetFromTriangles(
      {{GE3D::Point3d(-h, -h, z1), GE3D::Point3d(h, -h, z1), GE3D::Point3d(h, h, z1)},
       {GE3D::Point3d(-h, -h, z1), GE3D::Point3d(h, h, z1), GE3D::Point3d(-h, h, z1)}});
  lid->m_color = DRAWING::Color(1.0f, 0.0f, 1.0f);
  // Seen from above, without the frame's statistics text (its figures change from run to run).
  GLOBAL::_GetSysVal<GLOBAL::SysValBool>(L"TextOpenGLInfoDisplay")->SetValue(false);
  const int top = 6;
  view->GetEngine()->GetLeaves()[0]->CheangeViewDirection(&top, true);
  GL3D::GLView3d::Imp& engine = view->GetEngine()->GetImp();
  const auto nextFrame = [&] {
    engine.m_infoText = CString();
    view->GetCanvas()->Refresh();
    return MFCTESTING::PumpUntil([&] { return !engine.m_infoText.IsEmpty(); }) && (MFCTESTING::Pump(100), true);
  };
  // The frame the view's context drew into the canvas, read back from its drawable: under Xvfb the X server keeps
  // showing an earlier frame of the canvas to a capture.
  const auto drawn = [&] {
    EXPECT_TRUE(view->GLView3dIF_MakeCurrent());
    const wxSize size = view->GetCanvas()->GetClientSize();
    auto* pixels = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size.x) * size.y * 3));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    return wxImage(size.x, size.y, pixels).Mirror(false);  // the image frees the pixels
  };
  ASSERT_TRUE(nextFrame());
  // A point of the cap beside the plane's handle, which is drawn at the centre.
  const wxPoint centre = ClientPointOf(view, GE3D::Point3d(0.5, 0, 0.5));
  const wxPoint red = ClientPointOf(view, GE3D::Point3d(-1.6, 0, 0));
  EXPECT_TRUE(MFCTESTING::ColoursNear(MFCTESTING::PixelAt(drawn(), centre.x, centre.y), 0xFF00FF, 8))
      << "the lid before the cut";

  EXPECT_EQ(0, view->AddClipPlane(GE3D::Point3d(0, 0, 0.5), GE3D::Vector3d(0, 0, 3)));
  ASSERT_TRUE(nextFrame());
  const std::vector<GL3D::ClipPlane*>& planes = view->GetEngine()->GetImp().m_clipPlaneMgr->GetClipPlanes();
  ASSERT_EQ(1u, planes.size());
  EXPECT_TRUE(planes[0]->GetHandle()->m_bShown);
  ASSERT_EQ(2u, planes[0]->GetCappingMeshes().size()) << "the box's outline and face";
  EXPECT_EQ(box, planes[0]->GetCappingMeshes()[1]->m_parent);
  const wxImage shot = drawn();
  EXPECT_TRUE(MFCTESTING::ColoursNear(MFCTESTING::PixelAt(shot, centre.x, centre.y), 0xFFFF00, 8))
      << "the cap in the box's colour: " << std::hex << MFCTESTING::PixelAt(shot, centre.x, centre.y);
  EXPECT_TRUE(MFCTESTING::ColoursNear(MFCTESTING::PixelAt(shot, red.x, red.y), 0xFF0000, 8)) << "below the plane";
  EXPECT_TRUE(MFCTESTING::MatchesScreenshot(shot, std::string(KESTREL_TEST_DATA_DIR) + "/screens/section_plane.png"));
  ASSERT_TRUE(view->GLView3dIF_MakeCurrent());
  EXPECT_EQ(engine.GLViewPortAIF_GetMeshByPick({centre.x, centre.y}), planes[0]->GetCappingMeshes()[1]);

  // A rebuild keeps the cut: the plane is made anew, numbered 0, and capped again.
  view->RebuildClipPlanes();
  ASSERT_EQ(1u, planes.size());
  EXPECT_EQ(0, planes[0]->GetNumber());
  EXPECT_EQ(2u, planes[0]->GetCappingMeshes().size());
}

TEST_F(MVGLView, LeftReleaseAlwaysSelectsByRectangleAgain) {
  TwoFacetDoc* document = NewDocument();
  ASSERT_NE(document, nullptr);
  MVGL::MVGLView* view = ViewOf(document);
  int* modes = view->GetEngine()->GetImp().m_modes;
  modes[0] = 3;  // zoom window
  SendMouse(view->GetCanvas(), wxEVT_LEFT_UP, wxPoint(50, 50));
  EXPECT_EQ(modes[0], 2);
}

TEST_F(MVGLView, MovesOverAnInactiveViewAreIgnored) {
  TwoFacetDoc* first = NewDocument();
  TwoFacetDoc* second = NewDocument();
  ASSERT_TRUE(first && second);
  MVGL::MVGLView* active = ViewOf(second);
  MVGL::MVGLView* inactive = ViewOf(first);
  ASSERT_TRUE(MFCTESTING::PumpUntil([&] { return m_frame->GetActiveView() == active; }));
  SendMouse(inactive->GetCanvas(), wxEVT_MOTION, wxPoint(31, 41));
  EXPECT_EQ(inactive->GetEngine()->GetImp().m_cursor, (GL3D::ClientPoint{0, 0}));
  SendMouse(active->GetCanvas(), wxEVT_MOTION, wxPoint(31, 41));
  EXPECT_EQ(active->GetEngine()->GetImp().m_cursor, (GL3D::ClientPoint{31, 41}));
}

TEST_F(MVGLView, UndoAfterClosingAViewIsClean) {
  TwoFacetDoc* document = NewDocument();
  ASSERT_NE(document, nullptr);
  MVGL::MVGLView* second = AddView(document);
  ASSERT_NE(second, nullptr);
  // A mesh of the view's own model records its creation in the document's undo manager.
  GL3D::Model* overlay = second->GetEngine()->GetImp().m_overlayA.get();
  overlay->CreateFacet({GE3D::Polygon3d({GE3D::Point3d(0, 0, 0), GE3D::Point3d(1, 0, 0), GE3D::Point3d(0, 1, 0)})});
  ASSERT_EQ(document->GetUndoMgr()->GetCurrent(), 0);
  ASSERT_TRUE(second->Close(true));
  delete second;
  MFCTESTING::Pump(100);
  document->GetUndoMgr()->Undo();
  document->GetUndoMgr()->Redo();
  EXPECT_EQ(document->GetUndoMgr()->GetCurrent(), 0);
  EXPECT_EQ(ViewOf(document)->GetDocument(), document);
}

TEST_F(MVGLView, CursorFollowsTheKindAndAnUnknownKindIsReported) {
  TwoFacetDoc* document = NewDocument();
  ASSERT_NE(document, nullptr);
  MVGL::MVGLView* view = ViewOf(document);
  struct Case {
    int kind;
    wxStockCursor cursor;
  };
  for (const Case& c : {Case{0, wxCURSOR_CROSS}, Case{1, wxCURSOR_SIZING}, Case{2, wxCURSOR_SIZEWE}}) {
    view->SetViewCursor(c.kind);
    wxSetCursorEvent event(10, 10);
    event.SetEventObject(view->GetCanvas());
    view->GetCanvas()->GetEventHandler()->ProcessEvent(event);
    EXPECT_TRUE(event.HasCursor()) << c.kind;
    EXPECT_EQ(MVGL::MVGLView::StockCursorOfKind(c.kind), c.cursor);
  }
  view->SetViewCursor(7);
  wxSetCursorEvent event(10, 10);
  view->GetCanvas()->GetEventHandler()->ProcessEvent(event);
  ASSERT_EQ(m_owner.m_shown.size(), 1u);
  EXPECT_NE(m_owner.m_shown[0].Find(L"FALSE"), -1);
}

TEST_F(MVGLView, CaptureIsBalancedAndItsLossHandled) {
  TwoFacetDoc* document = NewDocument();
  ASSERT_NE(document, nullptr);
  MVGL::MVGLView* view = ViewOf(document);
  view->GLView3dIF_SetCapture();
  view->GLView3dIF_SetCapture();  // a second capture is not taken again (wxWidgets would assert)
  EXPECT_TRUE(view->GetCanvas()->HasCapture());
  view->GLView3dIF_ReleaseCapture();
  EXPECT_FALSE(view->GetCanvas()->HasCapture());
  view->GLView3dIF_ReleaseCapture();  // nothing to release
  view->GLView3dIF_SetCapture();
  wxMouseCaptureLostEvent lost(view->GetCanvas()->GetId());
  view->GetCanvas()->GetEventHandler()->ProcessEvent(lost);
  view->GetCanvas()->ReleaseMouse();  // what losing it does to wxWidgets' own record
  view->GLView3dIF_ReleaseCapture();  // after the loss there is nothing to release
  view->GLView3dIF_SetCapture();
  EXPECT_TRUE(view->GetCanvas()->HasCapture());
  view->GLView3dIF_ReleaseCapture();
}

TEST_F(MVGLView, APressSendsTheFocusToTheCommandPane) {
  TwoFacetDoc* document = NewDocument();
  ASSERT_NE(document, nullptr);
  MVGL::MVGLView* view = ViewOf(document);
  SendMouse(view->GetCanvas(), wxEVT_LEFT_DOWN, wxPoint(20, 20), true);
  SendMouse(view->GetCanvas(), wxEVT_LEFT_UP, wxPoint(20, 20));
  // The pane hands the focus on to its input line.
  wxWindow* pane = m_frame->GetCommandPaneWnd()->GetWindow();
  EXPECT_TRUE(MFCTESTING::PumpUntil(
      [pane] {
        wxWindow* focus = wxWindow::FindFocus();
        return focus && (focus == pane || pane->IsDescendant(focus));
      },
      2000));
}

TEST_F(MVGLView, WindowInterfaceAnswersInPixelsOfTheCanvas) {
  TwoFacetDoc* document = NewDocument();
  ASSERT_NE(document, nullptr);
  MVGL::MVGLView* view = ViewOf(document);
  double left = -1, top = -1, width = 0, height = 0;
  view->GLView3dIF_GetClientRect(left, top, width, height);
  const wxSize size = view->GetCanvas()->GetClientSize();
  EXPECT_EQ(left, 0);
  EXPECT_EQ(top, 0);
  EXPECT_EQ(width, size.x);
  EXPECT_EQ(height, size.y);
  const wxPoint origin = view->GetCanvas()->ClientToScreen(wxPoint(0, 0));
  EXPECT_EQ(view->GLView3dIF_GetWnd()->GLWndIF_ScreenToClient({origin.x + 7, origin.y + 9}), (GL3D::ClientPoint{7, 9}));
  EXPECT_EQ(view->GLView3dIF_GetModel(), document->GetModel());
  EXPECT_EQ(view->ModelIF_GetUndoMgr(), document->GetUndoMgr());
  EXPECT_EQ(view->GLView3dIF_GetProgressBarIF(), static_cast<UTIL::ProgressBarIF1*>(m_frame));
}

}  // namespace

namespace {

// What a view did: frames drawn and frames shown again.
struct Activity {
  int draws;
  int presents;
  bool operator==(const Activity&) const = default;
};

Activity ActivityOf(MVGL::MVGLView* view) { return {view->GetDrawCount(), view->GetEngine()->GetPresentCount()}; }

}  // namespace

// A view draws only when what it shows changed and somebody can see it: a change to one model draws the seen views
// of that model once and no other view; the toolkit's exposes of every canvas (a page added, the status bar's gauge
// and Cancel coming and going lay the window out again) show each seen view's last frame again; a view behind
// another tab draws nothing until its tab is chosen; while a long task works no view draws, and the frames owed are
// drawn when it ends. With forty models open side by side every expose drew every model again, and a client's
// Documents.Add took minutes.
TEST_F(MVGLView, AViewDrawsOnlyWhatChangedAndOnlyWhenSeen) {
  TwoFacetDoc* changed = NewDocument();
  TwoFacetDoc* other = NewDocument();
  TwoFacetDoc* behind = NewDocument();
  ASSERT_TRUE(changed && other && behind);
  MVGL::MVGLView* changedView = ViewOf(changed);
  MVGL::MVGLView* otherView = ViewOf(other);
  MVGL::MVGLView* behindView = ViewOf(behind);
  // The first two side by side, the third behind the first one's tab.
  wxAuiMDIClientWindow* notebook = m_frame->GetClientWindow();
  notebook->Split(notebook->GetPageIndex(otherView->GetFrame()), wxRIGHT);
  notebook->SetSelection(notebook->GetPageIndex(changedView->GetFrame()));
  ASSERT_TRUE(MFCTESTING::PumpUntil([&] { return changedView->IsSeen() && otherView->IsSeen(); }));
  ASSERT_FALSE(behindView->IsSeen());
  ASSERT_TRUE(WaitForFrame(changedView) && WaitForFrame(otherView));
  MFCTESTING::Pump(300);
  const std::vector<MVGL::MVGLView*> views = {changedView, otherView, behindView};
  struct Road {
    const char* what;
    std::function<void()> take;
    std::vector<int> draws;  // of each view afterwards
    bool presents;           // whether the seen views showed their last frame again
  };
  const std::vector<Road> roads = {
      {"the toolkit exposes every canvas", [&] { m_frame->Refresh(); }, {0, 0, 0}, true},
      {"one model changes",
       [&] {
         GE3D::Matrix3d shift;
         shift.entry[0][3] = 3.0;
         changed->GetModel()->CopyFacet(*changed->m_red)->transformBy(shift);
         changed->UpdateAllViews();
         behind->GetModel()->CopyFacet(*behind->m_red)->transformBy(shift);
         behind->UpdateAllViews();
       },
       {1, 0, 0},
       false},
      // A long task's steps let the window answer: a model changed meanwhile is not drawn until the task ends.
      {"one model changes while a long task holds new frames",
       [&] {
         MVGL::MVGLView::HoldNewFrames(true);
         GE3D::Matrix3d shift;
         shift.entry[1][3] = 3.0;
         changed->GetModel()->CopyFacet(*changed->m_red)->transformBy(shift);
         changed->UpdateAllViews();
       },
       {0, 0, 0},
       false},
      {"the long task ends", [&] { MVGL::MVGLView::HoldNewFrames(false); }, {1, 0, 0}, false},
      {"the tab behind is chosen",
       [&] { notebook->SetSelection(notebook->GetPageIndex(behindView->GetFrame())); },
       {0, 0, 1},
       false},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.what);
    std::vector<Activity> before;
    for (MVGL::MVGLView* view : views) before.push_back(ActivityOf(view));
    road.take();
    // Each view whose frame is due has drawn it; the rest have had the time to do what they would.
    EXPECT_TRUE(MFCTESTING::PumpUntil([&] {
      for (size_t i = 0; i < views.size(); ++i) {
        if (views[i]->GetDrawCount() - before[i].draws < road.draws[i]) return false;
      }
      return true;
    }));
    MFCTESTING::Pump(300);
    int presents = 0;
    for (size_t i = 0; i < views.size(); ++i) {
      EXPECT_EQ(views[i]->GetDrawCount() - before[i].draws, road.draws[i]) << "view " << i;
      presents += ActivityOf(views[i]).presents - before[i].presents;
    }
    if (road.presents) {
      EXPECT_GE(presents, 2) << "both seen views show their last frame again";
    }
  }
  // A frame shown again is the frame drawn: the canvas still shows the model.
  const wxImage shot = MFCTESTING::CaptureWindow(otherView->GetCanvas());
  const wxPoint red = ClientPointOf(otherView, GE3D::Point3d(-1.125, 0, 0));
  EXPECT_TRUE(MFCTESTING::ColoursNear(MFCTESTING::PixelAt(shot, red.x, red.y), 0xFF0000, 8));
}
