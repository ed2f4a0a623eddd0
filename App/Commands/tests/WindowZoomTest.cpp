// The window zoom on the display engine over the tests' offscreen context: corners typed or picked, the port
// fitted to their box, second corners the view cannot span a window with refused whichever way they came, the
// rubber band while the second corner is asked, Escape.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "App/VelaCommandWindowZoom.h"
#include "CommandsTestSupport.h"
#include "Lib3d/Ge3d/Extent3d.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Util/GlobalObjects.h"
#include "LibGL/Config.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/GLTransform.h"
#include "LibGL/GLView3d.h"
#include "LibGL/GLView3dImp.h"
#include "LibGL/GLViewPortA.h"
#include "LibGL/Testing/GLTestSupport.h"
#include "LibGL/Testing/OffscreenViewWindow.h"
#include "LibGlobal/SysValHelper.h"

namespace {

using P = GE3D::Point3d;

// The engine as the command manager's view, noting the zooms it was asked for and the ends of the rubber band
// each time the bands change.
class EngineView : public COMMAND::CommandMgrIFView {
 public:
  explicit EngineView(GL3D::GLView3d& engine) : m_engine(engine) {}
  void SetRubberBands(const std::vector<const GE3D::Curve3d*>& curves) override {
    m_engine.SetRubberBands(curves);
    std::vector<P> ends;
    for (const GE3D::Curve3d* curve : curves) {
      if (const auto* line = dynamic_cast<const GE3D::Line3d*>(curve)) line->GetEndPt(ends);
    }
    m_bands.push_back(ends);
  }
  void AddRubberBand(const GE3D::Curve3d* curve) override { m_engine.AddRubberBand(curve); }
  void ZoomToPoints(const P& a, const P& b) override {
    m_zooms.push_back({a, b});
    m_engine.ZoomToPoints(a, b);
  }
  bool IsWindowRect(const P& a, const P& b) override { return m_engine.IsWindowRect(a, b); }
  int ReservedOp5(const GE3D::Matrix3d& matrix, int value) override { return m_engine.ReservedOp5(matrix, value); }
  void ReservedOp6(int value) override { m_engine.ReservedOp6(value); }

  std::vector<std::array<P, 2>> m_zooms;
  std::vector<std::vector<P>> m_bands;  // per change, the ends of the lines shown

 private:
  GL3D::GLView3d& m_engine;
};

constexpr int kWidth = 400;
constexpr int kHeight = 300;

class WindowZoom : public ::testing::Test {
 protected:
  void SetUp() override {
    GL3D::JoinGlobalObjects(m_displayObjects);
    m_displayObjects.Build();
    m_context = GL3D::TESTING::GetContext(kWidth, kHeight);
    KESTREL_REQUIRE(m_context != nullptr, GL3D::TESTING::ContextError());
    // An orthographic port that jumps to a zoom; looking down the z axis.
    GLOBAL::SysValHelper::SetBool(L"DisplayAnimation", false);
    GL3D::Config::ReadSysVal();
    GL3D::GetConfig().m_pView->m_PROJ_ = 1;
    m_wnd = std::make_unique<GL3D::OffscreenViewWindow>(m_context, kWidth, kHeight);
    m_engine = std::make_unique<GL3D::GLView3d>(m_wnd.get());
    m_engine->OnInitialUpdate();
    ASSERT_NE(Port(), nullptr);
    Port()->m_viewMatrix = GE3D::Matrix3d::kIdentity;
    Port()->m_viewMatrix.entry[3][3] = 100.0;
    m_view = std::make_unique<EngineView>(*m_engine);
    m_mgr = std::make_unique<VelaCommandMgr>(&m_hosts.frame, &m_hosts.document, m_view.get());
    m_mgr->SetCommandInput(&m_input);
    m_context2.m_commandMgr = m_mgr.get();
    m_context2.SetActiveDocument(m_context2.NewDocument());
  }
  void TearDown() override {
    GLOBAL::SysValHelper::SetBool(L"DisplayAnimation", true);
    GL3D::Config::ReadSysVal();
    m_context2.m_commandMgr = nullptr;
    m_mgr.reset();
    m_view.reset();
    m_engine.reset();
    m_wnd.reset();
  }

  GL3D::GLViewPortA* Port() const { return m_engine->GetImp().m_currentViewPort; }
  // Each case starts from the first view (no zoom yet) with nothing printed.
  void StartCase() {
    Port()->m_viewMatrix = GE3D::Matrix3d::kIdentity;
    Port()->m_viewMatrix.entry[3][3] = 100.0;
    m_view->m_zooms.clear();
    m_hosts.log.clear();
  }

  // The window rectangle (x0, y0, x1, y1) of the box of the points under the port's matrices.
  std::array<double, 4> WindowBox(const std::vector<P>& points) const {
    const GL3D::GLTransform t(Port());
    std::array<double, 4> box{1e300, 1e300, -1e300, -1e300};
    for (const P& w : t._ObjectToWindow(GE3D::Extent3d(points).GetCornerPts())) {
      box = {std::min(box[0], w.x), std::min(box[1], w.y), std::max(box[2], w.x), std::max(box[3], w.y)};
    }
    return box;
  }

  // The lines printed through the frame.
  std::vector<std::wstring> Printed() const {
    std::vector<std::wstring> printed;
    for (const std::wstring& line : m_hosts.log) {
      if (line.rfind(L"PrintMessage ", 0) == 0) printed.push_back(line.substr(13));
    }
    return printed;
  }

  UTIL::GlobalObjects m_displayObjects;
  GL3D::OffscreenContext* m_context = nullptr;
  std::unique_ptr<GL3D::OffscreenViewWindow> m_wnd;
  std::unique_ptr<GL3D::GLView3d> m_engine;
  std::unique_ptr<EngineView> m_view;
  COMMAND::RecordingHosts m_hosts;
  LoggingTestContext m_context2{m_hosts.log};
  COMMAND::ScriptedInput m_input;
  std::unique_ptr<VelaCommandMgr> m_mgr;
};

TEST_F(WindowZoom, FitsThePortToTheBoxOfTheCornersTypedOrPicked) {
  const struct {
    const char* what;
    std::function<void(COMMAND::ScriptedInput&)> corners;
  } cases[] = {
      {"typed", [](COMMAND::ScriptedInput& in) { in.Type(L"0,0,0").Type(L"1000,1000,0"); }},
      {"picked", [](COMMAND::ScriptedInput& in) { in.Pick(P(0, 0, 0)).Pick(P(1000, 1000, 0)); }},
      {"typed then picked", [](COMMAND::ScriptedInput& in) { in.Type(L"0,0,0").Pick(P(1000, 1000, 0)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartCase();
    c.corners(m_input);
    m_mgr->RunCommand(L"_CmdZoomWindow", {});
    EXPECT_EQ(m_mgr->GetCurrentCommand(), nullptr);
    ASSERT_EQ(m_view->m_zooms.size(), 1u);
    EXPECT_TRUE(m_view->m_zooms[0][0].isEqualTo(P(0, 0, 0)));
    EXPECT_TRUE(m_view->m_zooms[0][1].isEqualTo(P(1000, 1000, 0)));
    // The square fills the port's height, centred.
    const std::array<double, 4> box = WindowBox({P(0, 0, 0), P(1000, 1000, 0)});
    EXPECT_NEAR(box[3] - box[1], kHeight, 1e-3);
    EXPECT_NEAR(box[2] - box[0], kHeight, 1e-3);
    EXPECT_NEAR((box[0] + box[2]) / 2, kWidth / 2.0, 1e-3);
    EXPECT_NEAR((box[1] + box[3]) / 2, kHeight / 2.0, 1e-3);
    EXPECT_TRUE(Printed().empty()) << "nothing refused";
    EXPECT_TRUE(m_engine->GetImp().m_rubberBands.empty()) << "the band goes with the command";
  }
}

TEST_F(WindowZoom, RefusesASecondCornerThatSpansNoWindowAndKeepsAsking) {
  const struct {
    const char* what;
    std::function<void(COMMAND::ScriptedInput&)> second;
  } cases[] = {
      {"typed on the first", [](COMMAND::ScriptedInput& in) { in.Type(L"0,0,0"); }},
      {"typed within the point tolerance", [](COMMAND::ScriptedInput& in) { in.Type(L"0.000000001,0,0"); }},
      {"typed straight above on the screen", [](COMMAND::ScriptedInput& in) { in.Type(L"0,1000,0"); }},
      {"typed straight behind along the sight", [](COMMAND::ScriptedInput& in) { in.Type(L"0,0,1000"); }},
      {"typed as a distance along a vertical cursor",
       [](COMMAND::ScriptedInput& in) { in.Move(P(0, 500, 0)).Type(L"250"); }},
      {"picked on the first", [](COMMAND::ScriptedInput& in) { in.Pick(P(0, 0, 0)); }},
      {"picked level on the screen", [](COMMAND::ScriptedInput& in) { in.Pick(P(1000, 0, 0)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartCase();
    m_input.Type(L"0,0,0");
    c.second(m_input);
    m_input.Type(L"1000,1000,0");  // asked again: a corner that spans a window
    m_mgr->RunCommand(L"_CmdZoomWindow", {});
    EXPECT_EQ(Printed(), std::vector<std::wstring>{L"Please specify other point."});
    ASSERT_EQ(m_view->m_zooms.size(), 1u);
    EXPECT_TRUE(m_view->m_zooms[0][1].isEqualTo(P(1000, 1000, 0))) << "the refused corner reached no zoom";
  }
}

TEST_F(WindowZoom, TheRubberBandFollowsTheCursorOnlyWhileTheSecondCornerIsAskedAndEscapeEndsWithoutAZoom) {
  m_input.Move(P(5, 5, 0)).Type(L"0,0,0").Move(P(0, 0, 1e-9)).Move(P(300, 200, 0));
  bool bandShown = false;
  m_input.SetLineHandler([&](const CString&) { bandShown = m_engine->GetImp().m_rubberBands.size() == 1u; });
  m_input.Type(L"not a point").Escape();
  const GE3D::Matrix3d before = Port()->m_viewMatrix;
  m_mgr->RunCommand(L"_CmdZoomWindow", {});
  // No band while the first corner was asked, none for a cursor on the first corner.
  ASSERT_GE(m_view->m_bands.size(), 2u);
  ASSERT_EQ(m_view->m_bands[0].size(), 2u) << "one line";
  EXPECT_TRUE(m_view->m_bands[0][0].isEqualTo(P(0, 0, 0)));
  EXPECT_TRUE(m_view->m_bands[0][1].isEqualTo(P(300, 200, 0)));
  EXPECT_TRUE(bandShown) << "the engine drew the band while the second corner was asked";
  for (size_t i = 1; i < m_view->m_bands.size(); ++i) {
    EXPECT_TRUE(m_view->m_bands[i].empty()) << "after the band, only the command's end cleared the bands";
  }
  EXPECT_TRUE(m_engine->GetImp().m_rubberBands.empty());
  EXPECT_TRUE(m_view->m_zooms.empty());
  EXPECT_TRUE(before.isEqualTo(Port()->m_viewMatrix));
  EXPECT_EQ(m_mgr->GetCurrentCommand(), nullptr);
}

}  // namespace
