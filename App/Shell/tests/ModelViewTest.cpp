// The sample house in the running program's 3D view: the picture of the default isometric overview against the
// committed expected picture, a click that selects an element and shows its attributes, and the right click that
// opens its menu (a drag opens none).
//
// The expected picture is made again with
//   KESTREL_UPDATE_SCREENSHOTS=1 build/test/App/Shell/AppShellTests --gtest_filter='ModelView.*'
// (run from any folder, under scripts/test's environment and display; look at the picture before committing it).
#include <wx/menu.h>

#include <filesystem>
#include <string>

#include "App/VelaAppContextIF.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVMainFrm.h"
#include "App/VelaMVView3D.h"
#include "LibGlobal/SysValHelper.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibMfc/WxText.h"
#include "LibStepcode/Instance.h"
#include "ShellTestSupport.h"

namespace SHELLTEST {
namespace {

void SendMouse(wxWindow* window, wxEventType type, wxPoint position, bool leftDown = false, bool rightDown = false) {
  wxMouseEvent event(type);
  event.SetPosition(position);
  event.SetLeftDown(leftDown);
  event.SetRightDown(rightDown);
  event.SetEventObject(window);
  window->GetEventHandler()->ProcessEvent(event);
}

class ModelView : public AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    // The view's info text counts frames per second: it is left out of the pictures.
    m_info = GLOBAL::SysValHelper::GetBool(L"TextOpenGLInfoDisplay");
    GLOBAL::SysValHelper::SetBool(L"TextOpenGLInfoDisplay", false);
    m_doc = App().OnFileOpen(SampleHouse());
    ASSERT_NE(m_doc, nullptr);
    m_view = View3DOf(m_doc);
    ASSERT_NE(m_view, nullptr);
    ASSERT_TRUE(WaitForFrame(m_view));
    m_view->GLView3dIF_Redraw();
    MFCTESTING::Pump(300);
  }
  void TearDown() override {
    GLOBAL::SysValHelper::SetBool(L"TextOpenGLInfoDisplay", m_info);
    if (VelaMVMainFrm* frame = App().GetMainFrame()) {
      frame->SetMenuPopup([frame](wxMenu& menu) { return frame->GetPopupMenuSelectionFromUser(menu); });
    }
    AppWindowTest::TearDown();
  }

  // A left click at the point of the canvas: press, release, then the selection has gone round.
  void Click(wxPoint point) {
    wxWindow* canvas = m_view->GetCanvas();
    SendMouse(canvas, wxEVT_LEFT_DOWN, point, true);
    SendMouse(canvas, wxEVT_LEFT_UP, point);
    MFCTESTING::Pump(50);
  }
  void RightClick(wxPoint press, wxPoint release) {
    wxWindow* canvas = m_view->GetCanvas();
    SendMouse(canvas, wxEVT_RIGHT_DOWN, press, false, true);
    SendMouse(canvas, wxEVT_MOTION, release, false, true);
    SendMouse(canvas, wxEVT_RIGHT_UP, release);
    MFCTESTING::Pump(50);
  }

  bool m_info = true;
  VelaMVDoc* m_doc = nullptr;
  VelaMVView3D* m_view = nullptr;
};

std::string Expected(const char* name) {
  return (std::filesystem::path(KESTREL_TEST_DATA_DIR) / "screens" / name).string();
}

TEST_F(ModelView, TheSampleHouseInTheIsometricOverviewLooksAsExpected) {
  const wxImage picture = MFCTESTING::CaptureWindow(m_view->GetCanvas());
  ASSERT_TRUE(picture.IsOk());
  EXPECT_TRUE(MFCTESTING::MatchesScreenshot(picture, Expected("sample_house_3d.png")));
}

TEST_F(ModelView, AClickOnAnElementSelectsItShowsItsAttributesAndARightClickOpensItsMenu) {
  // The drawn pixels of the picture (the background is the corner's colour); the first that selects something is
  // the element's.
  const wxImage picture = MFCTESTING::CaptureWindow(m_view->GetCanvas());
  ASSERT_TRUE(picture.IsOk());
  const unsigned background = MFCTESTING::PixelAt(picture, picture.GetWidth() - 2, picture.GetHeight() - 2);
  wxPoint hit(-1, -1);
  std::vector<STPIF::Instance*> selected;
  for (int y = 8; y < picture.GetHeight() && selected.empty(); y += 16) {
    for (int x = 8; x < picture.GetWidth() && selected.empty(); x += 16) {
      if (MFCTESTING::ColoursNear(MFCTESTING::PixelAt(picture, x, y), background, 8)) continue;
      Click(wxPoint(x, y));
      selected = m_view->CollectSelectedInstances();
      if (!selected.empty()) hit = wxPoint(x, y);
    }
  }
  ASSERT_EQ(selected.size(), 1u) << "a click on a drawn pixel selects one element";
  STPIF::Instance* element = selected.front();
  EXPECT_TRUE(element->IsDerivedFrom(L"IfcWall") || element->IsDerivedFrom(L"IfcSlab"));
  VelaMVMainFrm* frame = App().GetMainFrame();
  EXPECT_EQ(frame->GetShownInstance(), element);

  // A right click on it opens the menu of its kind; a right drag of three pixels opens none.
  std::vector<CString> captions;
  int menus = 0;
  frame->SetMenuPopup([&](wxMenu& menu) {
    ++menus;
    for (wxMenuItem* item : menu.GetMenuItems()) captions.push_back(MFC::FromWx(item->GetItemLabel()));
    return static_cast<int>(wxID_NONE);
  });
  RightClick(hit, hit + wxPoint(3, 0));
  EXPECT_EQ(menus, 0);
  RightClick(hit, hit);
  EXPECT_EQ(menus, 1);
  std::vector<CString> expected;
  for (const auto& [caption, command] : frame->GetInstanceMenuItems(element)) expected.push_back(caption);
  EXPECT_EQ(captions, expected);
  EXPECT_FALSE(captions.empty());
}

}  // namespace
}  // namespace SHELLTEST
