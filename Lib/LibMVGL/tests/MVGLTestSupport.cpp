// Test support of the OpenGL bases.
#include "MVGLTestSupport.h"

#include <wx/glcanvas.h>

#include <cstdlib>

#include "LibGL/GLView3dImp.h"
#include "LibGL/Model.h"
#include "LibUnitTest/Prerequisite.h"

// Runs real windows for the view tests. SetUp starts the user interface, the engine's globals, a
// document manager with one template, and a shown frame; the template then makes TwoFacetDoc
// documents and their views by class information. NewDocument and AddView return after the engine
// has drawn, which WaitForFrame awaits by pumping events.
wxIMPLEMENT_DYNAMIC_CLASS(MVGLTEST::TwoFacetDoc, MVGL::MVGLDoc);

namespace MVGLTEST {

namespace {

GE3D::Polygon3d Square(double left, double right) {
  // Counter-clockwise seen from positive z.
  return GE3D::Polygon3d(
      {GE3D::Point3d(left, -1, 0), GE3D::Point3d(right, -1, 0), GE3D::Point3d(right, 1, 0), GE3D::Point3d(left, 1, 0)});
}

}  // namespace

bool TwoFacetDoc::OnNewDocument() {
  if (!MVGL::MVGLDoc::OnNewDocument()) return false;
  m_red = GetModel()->CreateFacet({Square(-2.0, -0.25)});
  m_red->m_color = DRAWING::Color(1.0f, 0.0f, 0.0f);
  m_green = GetModel()->CreateFacet({Square(0.25, 2.0)});
  m_green->m_color = DRAWING::Color(0.0f, 1.0f, 0.0f);
  // Drops what creating the facets recorded, so a test's own first change starts the undo history.
  GetUndoMgr()->Clear();
  return true;
}

void GLWindowTest::SetUp() {
  // The same pixels on every machine: Mesa's software rasteriser.
  ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  KESTREL_REQUIRE(MFCTESTING::StartUserInterface(), "a display for the windows (scripts/test starts Xvfb)");
  m_globals = std::make_unique<GL3D::TESTING::EngineGlobals>();
  m_manager = std::make_unique<MFC::MFCDocManager>(&MFCTESTING::App());
  m_template = new wxDocTemplate(m_manager.get(), "Facets", "*.fct", "", "fct", "Facet document", "Facet view",
                                 wxCLASSINFO(TwoFacetDoc), wxCLASSINFO(MVGL::MVGLView));
  m_frame = new TestGLFrame(&m_owner);
  ASSERT_TRUE(m_frame->Create(m_manager.get(), L"Kestrel", wxPoint(0, 0), wxSize(1000, 700)));
  m_frame->Show();
  ASSERT_TRUE(MFCTESTING::PumpUntil([this] { return m_frame->IsShownOnScreen(); }));
}

void GLWindowTest::TearDown() {
  // Without a manager SetUp stopped early, and there is nothing to close.
  if (!m_manager) return;
  // Changes made by a test are dropped without asking.
  for (wxDocument* document : m_manager->GetDocumentsVector()) document->Modify(false);
  m_manager->CloseDocuments(true);
  // Destroy only schedules the deletion of a top-level window; the event loop below carries it
  // out.
  for (wxWindow* window : wxTopLevelWindows) window->Destroy();
  MFCTESTING::PumpUntil([] { return wxTopLevelWindows.IsEmpty(); });
  // A template takes itself off its manager's list when deleted, so it must go while the manager
  // lives.
  delete m_template;
  m_manager.reset();
  m_globals.reset();
}

TwoFacetDoc* GLWindowTest::NewDocument() {
  auto* document = dynamic_cast<TwoFacetDoc*>(m_manager->CreateDocument(wxString(), wxDOC_NEW));
  EXPECT_NE(document, nullptr);
  // The expectation above does not stop the function, hence the test for null.
  if (document) {
    EXPECT_TRUE(WaitForFrame(ViewOf(document)));
  }
  return document;
}

MVGL::MVGLView* GLWindowTest::AddView(TwoFacetDoc* document) {
  auto* view = dynamic_cast<MVGL::MVGLView*>(m_template->CreateView(document));
  EXPECT_NE(view, nullptr);
  if (view) {
    EXPECT_TRUE(WaitForFrame(view));
  }
  return view;
}

MVGL::MVGLView* GLWindowTest::ViewOf(wxDocument* document, size_t index) {
  const wxViewVector views = document->GetViewsVector();
  // An index past the last view, or a view of another class, gives null.
  return index < views.size() ? dynamic_cast<MVGL::MVGLView*>(views[index]) : nullptr;
}

bool GLWindowTest::WaitForFrame(MVGL::MVGLView* view) {
  if (!view) return false;
  return MFCTESTING::PumpUntil([view] {
    // The information text is the sign of a drawn frame; initialisation alone comes too early.
    return view->GetEngine()->GetImp().m_bInitialized && !view->GetEngine()->GetImp().m_infoText.IsEmpty();
  });
}

}  // namespace MVGLTEST
