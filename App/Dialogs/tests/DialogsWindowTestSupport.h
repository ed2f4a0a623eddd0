// What the dialogs' window tests share: the user interface started once, the fixture over a small model, a modal
// run driven from inside its own event loop, button presses, and the screenshots.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>

#include "App/VelaTestContext.h"
#include "DialogsTestSupport.h"
#include "LibDlg/DlgCommon.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibUnitTest/Prerequisite.h"

namespace DLGTEST {

inline bool StartDisplay() { return MFCTESTING::StartUserInterface(); }

// A window test with a context of its own for each test, no model open.
class ContextWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KESTREL_REQUIRE(StartDisplay(), "a display for the windows (scripts/test starts Xvfb)");
    m_context = std::make_unique<VelaTestContext>();
  }
  void TearDown() override {
    m_context.reset();
    MFCTESTING::Pump(20);
  }

  std::unique_ptr<VelaTestContext> m_context;
};

// A window test over the small model explore.ifc, opened in a context of its own for each test.
class DialogWindowTest : public ContextWindowTest {
 protected:
  void SetUp() override {
    ContextWindowTest::SetUp();
    if (!m_context) return;
    ASSERT_NE(m_context->OpenDocument(Fixture("explore.ifc")), nullptr);
  }
};

// Runs the dialog modally; once it shows on the screen, whileShown runs inside the modal loop (it must end the
// dialog, or the dialog is cancelled after it). What DoModal throws reaches the caller.
inline int RunModal(DLG::DlgCommon& dialog, const std::function<void()>& whileShown) {
  // The dialog's window is made over a frame of its own, which the X server shows and paints reliably.
  auto* owner = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(0, 0), wxSize(600, 400));
  owner->Show();
  MFCTESTING::PumpUntil([owner] { return owner->IsShownOnScreen(); });
  dialog.CreateDialog(owner);
  struct Close {
    wxFrame* frame;
    ~Close() { frame->Destroy(); }
  } close{owner};
  // The work starts from a timer of the dialog's own modal loop, once the dialog has been shown, moved to a fixed
  // place (without a window manager the toolkit's idea of where a centred dialog stands can be off) and painted
  // by that loop.
  wxTimer timer;
  int ticks = 0;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (!dialog.IsShownOnScreen()) return;
    if (ticks++ == 0) {
      dialog.Move(20, 20);
      return;
    }
    if (ticks < 4) return;
    timer.Stop();
    whileShown();
    if (dialog.IsModal()) dialog.EndModal(wxID_CANCEL);
  });
  timer.Start(100);
  struct Hide {
    DLG::DlgCommon& dialog;
    ~Hide() {
      dialog.Hide();
      MFCTESTING::Pump(50);
    }
  } hide{dialog};
  return dialog.DoModal();
}

// Presses the button of that id as a click would.
inline void Press(wxWindow* dialog, int id) {
  wxWindow* button = dialog->FindWindow(id);
  ASSERT_NE(button, nullptr) << "button " << id;
  wxCommandEvent press(wxEVT_BUTTON, id);
  press.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(press);
}

inline std::string Screen(const char* name) { return std::string(KESTREL_TEST_DATA_DIR) + "/screens/" + name; }

// Runs the dialog modally and compares its picture with the expected one, after prepare (if any) has run.
inline void ExpectScreen(DLG::DlgCommon& dialog, const char* picture, const std::function<void()>& prepare = {}) {
  RunModal(dialog, [&] {
    if (prepare) {
      prepare();
      MFCTESTING::Pump(100);
    }
    EXPECT_TRUE(MFCTESTING::MatchesScreenshot(MFCTESTING::CaptureWindow(&dialog), Screen(picture)));
  });
}

}  // namespace DLGTEST
