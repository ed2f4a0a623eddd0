// The view engine through GL3D::OffscreenViewWindow: initial update, frames, picks, extents, deletion, rubber
// bands, colours, clip planes, sizes, a machine without the capabilities, and the order of destruction.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "Lib3d/Base/Exception.h"
#include "Lib3d/Ge3d/LineSegments3d.h"
#include "LibGL/Config.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/GLInfo.h"
#include "LibGL/GLView3d.h"
#include "LibGL/GLView3dImp.h"
#include "LibGL/GLViewPortA.h"
#include "LibGL/Testing/GLTestSupport.h"
#include "LibGL/Testing/OffscreenViewWindow.h"

namespace {

using GE3D::Point3d;

// Triangle i has its right angle at (i, 0, 0) and legs of length one along x and y, so a facet of
// count triangles spans 0 to count in x, 0 to 1 in y, and lies at z = 0. Triangles(4) therefore
// reaches x = 4; the extent tests read their expected maxima off this rule.
std::vector<GL3D::Triangle> Triangles(int count) {
  std::vector<GL3D::Triangle> t;
  for (int i = 0; i < count; ++i) t.push_back({Point3d(i, 0, 0), Point3d(i + 1, 0, 0), Point3d(i, 1, 0)});
  return t;
}

// An empty object used only for its address: meshes get it as their m_parent, and DeleteMeshes is
// given the same address to find them.
struct Source : ABSTRUCT::OBJECT {};

class EngineTest : public ::testing::Test {
 protected:
  // As a member of the base fixture it is built before anything a derived fixture or a test body
  // makes and destroyed after it, so the engines and windows live entirely within its lifetime.
  GL3D::TESTING::EngineGlobals m_globals;
};

// An engine over a window of 200 x 100, initialised.
class EngineOffscreen : public EngineTest {
 protected:
  // Returns false, with nothing built, when there is no context, which is why the tests assert on
  // it first. The initial update runs here, so a test body starts with the layout and the pick
  // buffer already in place.
  bool Make(int width = 200, int height = 100) {
    m_context = GL3D::TESTING::GetContext(width, height);
    if (!m_context) return false;
    m_wnd = std::make_unique<GL3D::OffscreenViewWindow>(m_context, width, height);
    m_engine = std::make_unique<GL3D::GLView3d>(m_wnd.get());
    m_engine->OnInitialUpdate();
    return true;
  }
  // The engine was given a raw pointer to the window, so it has to go first. When Make failed both
  // pointers are null and the resets do nothing.
  void TearDown() override {
    m_engine.reset();
    m_wnd.reset();
  }
  // Usable only after Make has succeeded, as it dereferences the engine.
  GL3D::GLView3d::Imp& Imp() { return m_engine->GetImp(); }

  // A plain pointer, not released here: TearDown leaves the context alone, and with it any GL
  // state a test has changed.
  GL3D::OffscreenContext* m_context = nullptr;
  // Declared before the engine, so that the default destruction order would also take the engine
  // first.
  std::unique_ptr<GL3D::OffscreenViewWindow> m_wnd;
  std::unique_ptr<GL3D::GLView3d> m_engine;
};

struct InfoCase {
  // Milliseconds one frame took. The rate is 1000 / elapsed, so 16 gives 62.5 and 3 gives 333.3; 0
  // cannot be divided by and is answered with 60.0.
  int elapsed;
  const wchar_t* fps;
};

class EngineInfoText : public EngineTest, public ::testing::WithParamInterface<InfoCase> {};

TEST_P(EngineInfoText, CountsTheDocumentModel) {
  KESTREL_REQUIRE_GL_CONTEXT(context, 16, 16);
  GL3D::OffscreenViewWindow wnd(context, 16, 16);
  GL3D::GLView3d engine(&wnd);
  wnd.m_model->CreateFacetFromTriangles(Triangles(12));
  // Marked deleted straight away: neither this facet nor its five triangles may appear in the
  // text.
  wnd.m_model->CreateFacetFromTriangles(Triangles(5))->SetDeleted(true);
  // Entries of two points, one point and none, so the count is also made over degenerate lines.
  wnd.m_model->CreateLineSegs({{Point3d(0, 0, 0), Point3d(1, 0, 0)}, {Point3d(0, 0, 0)}, {}});
  CString expected = GetParam().fps;
  // One facet, as the deleted one is left out. The faces figure is three for each triangle shown,
  // 12 * 3 = 36; with the deleted facet it would have been 51.
  expected += L"#Facets=[1]\n#Faces=[36]\n#Lines=[3]\n";
  EXPECT_EQ(expected, engine.GetImp().MakeInfoText(GetParam().elapsed));
}

INSTANTIATE_TEST_SUITE_P(Frames, EngineInfoText,
                         ::testing::Values(InfoCase{0, L"FPS=[60.0]\n"}, InfoCase{16, L"FPS=[62.5]\n"},
                                           InfoCase{3, L"FPS=[333.3]\n"}));

TEST_F(EngineOffscreen, PicksAFacetByTheColourOfItsId) {
  ASSERT_TRUE(Make()) << GL3D::TESTING::ContextError();
  const int saved = GL3D::Model::GetLastId();
  // The next mesh made takes the id after this one, 261, which is above 255 and so needs two
  // colour channels to be told apart.
  GL3D::Model::SetLastIdForTesting(260);
  GL3D::Facet* f = m_wnd->m_model->CreateFacetFromTriangles(Triangles(1));
  // The counter never goes back below 261, nor below what it was: otherwise a later mesh could get
  // the id of an existing one, and a pick could not tell the two apart.
  GL3D::Model::SetLastIdForTesting(std::max(saved, 261));
  ASSERT_EQ(261, f->m_id);
  GL3D::Facet* overlay = Imp().m_overlayA->CreateFacetFromTriangles(Triangles(1));
  GL3D::GLColorPickFBO* fbo = Imp().GLViewPortAIF_GetColorPickFBO();
  ASSERT_NE(nullptr, fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo->m_fbo);
  // glClear honours the scissor box, so the test must be off for the whole buffer to become black,
  // and on again to paint single pixels.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(10, 90, 1, 1);  // client (10, 10) in a window 100 high: GL (10, 100 - 10)
  // 261 is 5 + 1 * 256: the low byte goes to red and the next to green. Dividing by 255 makes an
  // 8-bit channel store exactly 5 and 1.
  glClearColor(5 / 255.0f, 1 / 255.0f, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  float r, g, b, a;
  // The overlay facet's real id is painted at client (20, 10), so the pick there reads a valid id
  // and has to turn it down because of the group the mesh is in, not because the pixel is empty.
  GL3D::IdToColor(overlay->m_id, r, g, b, a);
  glScissor(20, 90, 1, 1);
  glClearColor(r, g, b, a);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  // The default framebuffer is bound again, so the picks below have to bind the pick buffer
  // themselves.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  EXPECT_EQ(f, Imp().GLViewPortAIF_GetMeshByPick({10, 10}));
  EXPECT_EQ(nullptr, Imp().GLViewPortAIF_GetMeshByPick({30, 10}));  // black
  EXPECT_EQ(nullptr, Imp().GLViewPortAIF_GetMeshByPick({20, 10}));  // the overlay group never
  Imp().m_pickFbo.reset();
  EXPECT_EQ(nullptr, Imp().GLViewPortAIF_GetMeshByPick({10, 10}));  // no pick buffer
}

TEST_F(EngineOffscreen, ExtentsOfNothingShownAndNothingSelected) {
  ASSERT_TRUE(Make()) << GL3D::TESTING::ContextError();
  // One mesh hidden and, in another group, one marked deleted: both exist, but neither may count
  // towards the extent.
  m_wnd->m_model->CreateFacetFromTriangles(Triangles(3))->SetVisible(false);
  Imp().m_overlayB->CreateFacetFromTriangles(Triangles(3))->SetDeleted(true);
  GE3D::Extent3d e = Imp().GLViewPortAIF_GetExtent();
  // With nothing shown the extent falls back to a tiny box about the origin instead of an empty or
  // inverted one, so that fitting a view still has a size to work with.
  EXPECT_DOUBLE_EQ(-0.001, e.m_minX);
  EXPECT_DOUBLE_EQ(0.001, e.m_maxZ);
  // The extent covers the view's own groups as well as the document's model: this facet of four
  // triangles is in the clipped model and brings the maximum x to 4.
  GL3D::Facet* shown = Imp().m_clippedModel->CreateFacetFromTriangles(Triangles(4));
  e = Imp().GLViewPortAIF_GetExtent();
  EXPECT_DOUBLE_EQ(4.0, e.m_maxX);
  // With nothing selected, the selected extent is the extent of everything shown.
  GE3D::Extent3d s = Imp().GLViewPortAIF_GetSelectedExtent();
  EXPECT_DOUBLE_EQ(e.m_minX, s.m_minX);
  EXPECT_DOUBLE_EQ(e.m_maxX, s.m_maxX);
  shown->m_state = GL3D::MeshA::kStateSelected;
  s = Imp().GLViewPortAIF_GetSelectedExtent();
  EXPECT_DOUBLE_EQ(0.0, s.m_minX);
}

// A mesh beyond the drawing bound, or not finite, stays out of the extent that fits the view: the rest is seen.
TEST_F(EngineOffscreen, TheExtentLeavesOutMeshesBeyondTheDrawingBound) {
  ASSERT_TRUE(Make()) << GL3D::TESTING::ContextError();
  m_wnd->m_model->CreateFacetFromTriangles(Triangles(4));
  // Two finite values and infinity, so the check has to be a bound on size and not just a test for
  // finite numbers.
  for (const double far : {1e20, 1e300, std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(far);
    GL3D::Facet* outlier = m_wnd->m_model->CreateFacetFromTriangles(Triangles(1));
    // Only the stored box is changed; the triangle itself still lies between 0 and 1 in x. The
    // mesh is judged by its box, and the whole mesh is left out, not cut down to the bound.
    outlier->m_extent.m_maxX = far;
    EXPECT_DOUBLE_EQ(4.0, Imp().GLViewPortAIF_GetExtent().m_maxX);
    // Taken out so that the next value is tried as the only outlier.
    outlier->SetDeleted(true);
  }
}

// The extent that fits a view and sets its near and far planes is walked once per change of a model, whatever the
// change (a mesh added, freed, moved, shown or hidden, marked deleted, that mark undone or redone), and not again
// for any number of frames, mouse moves and views of the model: with forty models open each frame of each view
// walked every mesh of its model.
TEST_F(EngineOffscreen, TheExtentIsWalkedOncePerChangeOfAModel) {
  ASSERT_TRUE(Make()) << GL3D::TESTING::ContextError();
  UTIL::DocUndoMgr& undo = m_wnd->m_undo;
  GL3D::Model& model = *m_wnd->m_model;
  Source element;
  GL3D::Facet* a = model.CreateFacetFromTriangles(Triangles(3));
  // Only a gets the source, so the deletion by source below takes a and leaves b.
  a->m_parent = &element;
  GL3D::Facet* b = nullptr;
  GE3D::Matrix3d shift;
  // The translation sits in the fourth column: this moves a from 0..3 to 10..13 in x.
  shift.entry[0][3] = 10.0;
  struct Change {
    const char* what;
    std::function<void()> make;
    double maxX;  // of the extent afterwards
  };
  // The steps run in order, each on the state the one before has left. With b at 0..5 and a moved
  // to 10..13, the maximum is 13 while a is shown and 5 while it is not. At the end a is deleted
  // and b freed, so the fallback box with 0.001 remains.
  const std::vector<Change> changes = {
      {"a mesh added", [&] { b = model.CreateFacetFromTriangles(Triangles(5)); }, 5.0},
      {"a mesh moved", [&] { a->transformBy(shift); }, 13.0},
      {"a mesh hidden", [&] { a->SetVisible(false); }, 5.0},
      {"a mesh shown", [&] { a->SetVisible(true); }, 13.0},
      {"a mesh deleted",
       [&] {
         // The mark opens an undo step, so the single Undo and Redo below take back and repeat
         // just this deletion.
         undo.Add(new UTIL::UndoUnitMark());
         model.DeleteMeshes({&element});
       },
       5.0},
      {"the deletion undone", [&] { undo.Undo(); }, 13.0},
      {"the deletion redone", [&] { undo.Redo(); }, 5.0},
      {"a mesh freed", [&] { model.Free({b}); }, 0.001},
  };
  // This first query brings the extent up to date, so the walk caused by making a is not charged
  // to the first change.
  EXPECT_DOUBLE_EQ(3.0, Imp().GLViewPortAIF_GetExtent().m_maxX);
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    const int before = model.GetExtentWalkCount();
    change.make();
    // Each round reads the extent by drawing a frame and again by asking directly; only the first
    // reading after the change may walk the meshes.
    for (int frame = 0; frame < 3; ++frame) {
      m_engine->OnDraw();
      EXPECT_DOUBLE_EQ(change.maxX, Imp().GLViewPortAIF_GetExtent().m_maxX);
    }
    // Exactly one: more would mean a walk repeated without a change, none would mean that the
    // change went unnoticed.
    EXPECT_EQ(model.GetExtentWalkCount() - before, 1);
  }
}

TEST_F(EngineOffscreen, DeleteMeshesOverEveryGroupWithUndo) {
  ASSERT_TRUE(Make()) << GL3D::TESTING::ContextError();
  Source element;
  // One facet in each of the document's model, the clipped model and an overlay, all made from the
  // same source, so a single call on the engine must reach every one of them.
  std::vector<GL3D::Facet*> facets{m_wnd->m_model->CreateFacetFromTriangles(Triangles(1)),
                                   Imp().m_clippedModel->CreateFacetFromTriangles(Triangles(1)),
                                   Imp().m_overlayB->CreateFacetFromTriangles(Triangles(1))};
  // The section planes' caps are view state: deleted with their source, but rebuilt by the planes, not undone.
  GL3D::Facet* cap = Imp().m_clipPlaneMgr->GetModel()->CreateFacetFromTriangles(Triangles(1));
  cap->m_parent = &element;
  for (GL3D::Facet* f : facets) f->m_parent = &element;
  m_wnd->m_undo.Add(new UTIL::UndoUnitMark());
  m_engine->DeleteMeshes({&element});
  for (GL3D::Facet* f : facets) EXPECT_TRUE(f->IsDeleted());
  EXPECT_TRUE(cap->IsDeleted());
  m_wnd->m_undo.Undo();
  for (GL3D::Facet* f : facets) EXPECT_FALSE(f->IsDeleted());
  EXPECT_TRUE(cap->IsDeleted());
}

TEST_F(EngineOffscreen, RubberBandsReplacedWithRedrawAndAddedWithout) {
  ASSERT_TRUE(Make()) << GL3D::TESTING::ContextError();
  const GE3D::LineSegments3d line({Point3d(0, 0, 0), Point3d(1, 1, 0)});
  // Redraws are compared with this count, as making the engine may already have asked for some.
  const int redraws = m_wnd->m_redraws;
  // Adding does not ask for a redraw, so a caller can add several bands and redraw once.
  m_engine->AddRubberBand(&line);
  EXPECT_EQ(redraws, m_wnd->m_redraws);
  EXPECT_EQ(1u, Imp().m_rubberBands.size());
  // Replaces the band added above, so two remain and not three. The same line given twice counts
  // twice.
  m_engine->SetRubberBands({&line, &line});
  EXPECT_EQ(redraws + 1, m_wnd->m_redraws);
  EXPECT_EQ(2u, Imp().m_rubberBands.size());
  // An empty list removes the bands and still asks for a redraw, without which the old ones would
  // stay on the screen.
  m_engine->SetRubberBands({});
  EXPECT_EQ(redraws + 2, m_wnd->m_redraws);
  EXPECT_TRUE(Imp().m_rubberBands.empty());
}

TEST_F(EngineOffscreen, ColoursByIndex) {
  ASSERT_TRUE(Make()) << GL3D::TESTING::ContextError();
  GL3D::Config::ViewConfig& view = *GL3D::GetConfig().m_pView;
  view.m_Color[GL3D::Config::ViewConfig::kSelectedBeam] = DRAWING::Color(0.1f, 0, 0, 1);
  view.m_Color[GL3D::Config::ViewConfig::kSelectedShell] = DRAWING::Color(0.2f, 0, 0, 0.5f);
  view.m_Color[GL3D::Config::ViewConfig::kPreSelect] = DRAWING::Color(0.3f, 0, 0, 0.5f);
  // Each configured colour has its own red value, which tells the entry chosen: 0 is the beam, 1
  // the shell, and both 2 and 3 the pre-selection colour.
  const float reds[4] = {0.1f, 0.2f, 0.3f, 0.3f};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(reds[i], Imp().GLDrawIF_GetColor(&i).m_red) << i;
  // The first index past the range is refused with an exception, not answered with a default
  // colour.
  const int four = 4;
  EXPECT_THROW(Imp().GLDrawIF_GetColor(&four), EXCEPTION::ExceptionAssert);
}

TEST_F(EngineOffscreen, ClipPlaneThroughTheOriginKeepsHalfAUnitBehind) {
  ASSERT_TRUE(Make()) << GL3D::TESTING::ContextError();
  // Its placement is the identity: the visible side is +z.
  m_engine->AddClipPlane(Point3d(0, 0, 0), GE3D::UnitVector3d(0, 0, -1), false);
  glMatrixMode(GL_MODELVIEW);
  // GL transforms a clip plane by the model-view matrix in force when it is set and hands it back
  // in eye coordinates. With the identity, the numbers read below are those of the plane itself.
  glLoadIdentity();
  Imp().GLViewPortAIF_EnableClipPlanes();
  EXPECT_TRUE(glIsEnabled(GL_CLIP_PLANE0));
  EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE1));
  GLdouble eq[4];
  glGetClipPlane(GL_CLIP_PLANE0, eq);
  EXPECT_DOUBLE_EQ(0.0, eq[0]);
  EXPECT_DOUBLE_EQ(0.0, eq[1]);
  EXPECT_DOUBLE_EQ(1.0, eq[2]);
  // A point is kept while z + 0.5 >= 0: z = -0.4 gives 0.1 and stays, z = -0.6 gives -0.1 and is
  // cut.
  EXPECT_DOUBLE_EQ(0.5, eq[3]);
  // The enabled plane is state of the context, which outlives this engine, so it is switched off
  // by hand.
  glDisable(GL_CLIP_PLANE0);
}

TEST_F(EngineOffscreen, SizesBelowTenAreIgnored) {
  ASSERT_TRUE(Make()) << GL3D::TESTING::ContextError();
  const GL3D::GLColorPickFBO* before = Imp().m_pickFbo.get();
  const int redraws = m_wnd->m_redraws;
  // Either side below ten is enough for the size to be ignored, so width and height are tried
  // separately.
  m_engine->OnSize(0, 9, 100);
  m_engine->OnSize(0, 100, 9);
  EXPECT_EQ(before, Imp().m_pickFbo.get());
  EXPECT_EQ(redraws, m_wnd->m_redraws);
  // The window gets its new size before the engine is told of it, so that the two agree. Ten by
  // ten is the smallest size accepted.
  m_wnd->SetClientSize(10, 10);
  m_engine->OnSize(0, 10, 10);
  ASSERT_NE(nullptr, Imp().m_pickFbo);
  EXPECT_EQ(10, Imp().m_pickFbo->m_width);
  EXPECT_EQ(redraws + 1, m_wnd->m_redraws);
  int x, y, w, h;
  // The only port fills the client area and has to follow the new size together with the pick
  // buffer.
  m_engine->GetLeaves()[0]->GetDim(x, y, w, h);
  EXPECT_EQ(10, w);
  EXPECT_EQ(10, h);
}

// The window reports its size again after the first paint: a buffer of that size is kept, another size or a
// buffer that failed is built anew.
TEST_F(EngineOffscreen, ThePickBufferIsRebuiltOnlyForANewSize) {
  ASSERT_TRUE(Make()) << GL3D::TESTING::ContextError();
  m_wnd->SetClientSize(40, 30);
  m_engine->OnSize(0, 40, 30);
  ASSERT_NE(nullptr, Imp().m_pickFbo);
  // Builds are counted instead of comparing pointers, because a new buffer may land at the address
  // of the one just freed.
  const int builds = Imp().m_pickBuilds;
  m_engine->OnSize(0, 40, 30);
  EXPECT_EQ(builds, Imp().m_pickBuilds);
  m_wnd->SetClientSize(41, 30);
  m_engine->OnSize(0, 41, 30);
  EXPECT_EQ(builds + 1, Imp().m_pickBuilds);
  ASSERT_NE(nullptr, Imp().m_pickFbo);
  EXPECT_EQ(41, Imp().m_pickFbo->m_width);
  // Puts the engine in the state a failed build leaves, no buffer at all: the same size must then
  // build again.
  Imp().m_pickFbo.reset();
  m_engine->OnSize(0, 41, 30);
  EXPECT_EQ(builds + 2, Imp().m_pickBuilds);
  EXPECT_NE(nullptr, Imp().m_pickFbo);
}

TEST_F(EngineOffscreen, AFrameIsPresentedAndCounted) {
  ASSERT_TRUE(Make()) << GL3D::TESTING::ContextError();
  m_wnd->m_model->CreateFacetFromTriangles(Triangles(2));
  m_engine->OnDraw();
  // The count is one after the first OnDraw, so the initial update in Make has presented nothing.
  EXPECT_EQ(1, m_wnd->m_swaps);
  EXPECT_NE(-1, Imp().m_infoText.Find(L"#Facets=[1]"));
  Imp().m_pickFbo.reset();  // a failed rebuild: the frame skips the pick pass and still presents
  m_engine->OnDraw();
  EXPECT_EQ(2, m_wnd->m_swaps);
}

// The overlay counts the meshes shown when a frame draws it: a facet deleted (or brought back by an undo) after the
// last frame is counted in the next, not one frame late.
TEST_F(EngineOffscreen, TheOverlayCountsWhatIsShownWhenItIsDrawn) {
  ASSERT_TRUE(Make()) << GL3D::TESTING::ContextError();
  GL3D::Facet* facet = m_wnd->m_model->CreateFacetFromTriangles(Triangles(2));
  m_wnd->m_model->CreateFacetFromTriangles(Triangles(1));
  m_engine->OnDraw();
  GL3D::GLViewPortAIF& overlay = Imp();
  EXPECT_NE(-1, overlay.GLViewPortAIF_GetInfoText().Find(L"#Facets=[2]"));
  // No frame is drawn between this change and the next query, so the text has to be counted on
  // request; a text kept from the last frame would still say 2.
  facet->SetDeleted(true);
  EXPECT_NE(-1, overlay.GLViewPortAIF_GetInfoText().Find(L"#Facets=[1]")) << "after a deletion";
  facet->SetDeleted(false);
  EXPECT_NE(-1, overlay.GLViewPortAIF_GetInfoText().Find(L"#Facets=[2]")) << "after an undo";
}

TEST_F(EngineTest, WithoutCapabilitiesTheEntryPointsDoNothingAndTheInitialUpdateThrows) {
  KESTREL_REQUIRE_GL_CONTEXT(context, 64, 64);
  // Reports one unknown extension and no entry points, so the capability check fails on any
  // machine.
  struct Failing : GL3D::GLCapabilitySourceIF {
    const char* GetExtensions() override { return "GL_EXT_nothing"; }
    bool HasEntryPoint(const char*) override { return false; }
  };
  // Set before the engine exists, so its very first check already meets the failing source.
  GL3D::GetGLInfo().SetSource(std::make_unique<Failing>());
  GL3D::OffscreenViewWindow wnd(context, 64, 64);
  {
    GL3D::GLView3d engine(&wnd);
    // Only the initial update reports the failure. The calls after it come as they would from a
    // window that is still open, and must return without a port to work on.
    EXPECT_THROW(engine.OnInitialUpdate(), GE3D::Exception);
    engine.OnDraw();
    engine.OnSize(0, 64, 64);
    engine.OnMouseMove(0, {5, 6});
    // The wheel message is still reported as handled.
    EXPECT_EQ(TRUE, engine.OnMouseWheel(0, 120, {5, 6}));
    const std::int64_t one = 1;
    engine.DivideViewPort(&one);
    const int code = 1;
    engine.CheangeViewDirection(&code);
    engine.SetViewMatrix(GE3D::Matrix3d::kIdentity);
    engine.SetShadeMode(&code);
    EXPECT_EQ(0, wnd.m_swaps);
    EXPECT_EQ(0, wnd.m_redraws);
    // Not even the cursor position is recorded: the move to (5, 6) has left it at its default.
    EXPECT_EQ(GL3D::ClientPoint{}, engine.GetImp().m_cursor);
    EXPECT_EQ(nullptr, engine.GetImp().m_currentViewPort);
    EXPECT_EQ(nullptr, engine.GetImp().m_pickFbo);
  }
  // The source is global, so Failing is taken out again once the engine is gone.
  GL3D::GetGLInfo().SetSource(nullptr);
}

TEST_F(EngineTest, OperationsOnTheCurrentPortWaitForTheFirstLayout) {
  KESTREL_REQUIRE_GL_CONTEXT(context, 64, 64);
  GL3D::OffscreenViewWindow wnd(context, 64, 64);
  GL3D::GLView3d engine(&wnd);
  const int code = 2;
  // OnInitialUpdate has not been called, so there is no current port here. The calls must neither
  // fail nor ask for a redraw.
  engine.SetShadeMode(&code);
  engine.SetViewMatrix(GE3D::Matrix3d::kIdentity);
  engine.ZoomToPoints(Point3d(0, 0, 0), Point3d(1, 1, 1));
  EXPECT_FALSE(engine.IsWindowRect(Point3d(0, 0, 0), Point3d(1, 1, 1)));
  engine.OnDraw();
  EXPECT_EQ(0, wnd.m_redraws);
  EXPECT_EQ(0, wnd.m_swaps);
}

// Escape clears the selected and pre-selected facets and restores the left button's mode whatever the engine
// has drawn: before its first layout (its window not painted yet), and where the capability check fails.
TEST_F(EngineTest, EscapeClearsTheSelectionBeforeTheFirstLayoutAndWithoutCapabilities) {
  KESTREL_REQUIRE_GL_CONTEXT(context, 64, 64);
  struct Failing : GL3D::GLCapabilitySourceIF {
    const char* GetExtensions() override { return "GL_EXT_nothing"; }
    bool HasEntryPoint(const char*) override { return false; }
  };
  // The first pass has the capabilities but no layout, the second has neither.
  for (const bool capable : {true, false}) {
    if (!capable) GL3D::GetGLInfo().SetSource(std::make_unique<Failing>());
    GL3D::OffscreenViewWindow wnd(context, 64, 64);
    {
      GL3D::GLView3d engine(&wnd);
      // The meshes are in the document's model, which can be reached without any port; that is why
      // clearing the selection needs no layout.
      GL3D::Facet* selected = wnd.m_model->CreateFacetFromTriangles(Triangles(2));
      GL3D::Facet* preSelected = wnd.m_model->CreateFacetFromTriangles(Triangles(1));
      selected->m_state = GL3D::MeshA::kStateSelected;
      preSelected->m_state = GL3D::MeshA::kStatePreSelected;
      // A mode other than selection, so that its return to kMouseSelect can be seen.
      engine.GetImp().m_modes[0] = GL3D::kMouseZoomWindow;
      ASSERT_EQ(nullptr, engine.GetImp().m_currentViewPort) << capable;
      engine.OnKeyDown(27);
      EXPECT_EQ(GL3D::MeshA::kStateNormal, selected->m_state) << capable;
      EXPECT_EQ(GL3D::MeshA::kStateNormal, preSelected->m_state) << capable;
      EXPECT_EQ(GL3D::kMouseSelect, engine.GetImp().m_modes[0]) << capable;
      EXPECT_EQ(0, wnd.m_releases) << "no port, no capture to release";
    }
    GL3D::GetGLInfo().SetSource(nullptr);
  }
}

TEST_F(EngineTest, DestroyedInOrderWithUnitsLeftInTheDocument) {
  KESTREL_REQUIRE_GL_CONTEXT(context, 64, 64);
  GL3D::OffscreenViewWindow wnd(context, 64, 64);
  Source element;
  {
    GL3D::GLView3d engine(&wnd);
    engine.OnInitialUpdate();
    // This mesh is in a model of the view and goes with the engine, while the undo manager is the
    // window's and lives on with a unit for the mesh's deletion.
    engine.GetImp().m_overlayA->CreateFacetFromTriangles(Triangles(2))->m_parent = &element;
    engine.GetImp().m_clipPlaneMgr->GetModel()->CreateLineSegs({{Point3d(), Point3d(1, 0, 0)}});
    const GE3D::LineSegments3d line({Point3d(0, 0, 0), Point3d(1, 1, 0)});
    engine.AddRubberBand(&line);
    wnd.m_undo.Add(new UTIL::UndoUnitMark());
    engine.DeleteMeshes({&element});
    engine.OnDraw();
  }
  wnd.m_undo.Undo();  // units of the view's models: their meshes are gone, nothing happens
  wnd.m_undo.Undo();
  wnd.m_undo.Redo();
  // The units are still listed after the engine has gone, so the undo and redo above really ran
  // over them.
  EXPECT_FALSE(wnd.m_undo.GetUnits().empty());
}

}  // namespace
