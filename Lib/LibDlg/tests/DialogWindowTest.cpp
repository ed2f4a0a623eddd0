// The dialog bases on the screen: the modal run and its end, errors of the start and of handlers reaching the
// opener, the remembered position, and anchored controls following a resize.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

#include <memory>

#include "Lib3d/Base/Exception.h"
#include "LibDlg/DlgPlacement.h"
#include "LibDlg/ResizeDialog.h"
#include "LibDlg/UtilDlgMan.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibPlatform/Unattended.h"
#include "LibUnitTest/Prerequisite.h"
#include "LibUnitTest/TempXdg.h"

namespace {

constexpr int kPressed = 1234;

// A dialog with one button; what the test sets runs when the button is pressed.
class ButtonDialog : public DLG::DlgCommon {
 public:
  explicit ButtonDialog(int id) : DLG::DlgCommon(id) {}
  std::function<void()> m_onPress;
  std::function<void()> m_onStart;
  wxButton* m_button = nullptr;

 protected:
  void BuildControls() override {
    m_button = new wxButton(this, wxID_OK, "OK", wxPoint(10, 10));
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { RunEndingOnError([this] { m_onPress(); }); }, wxID_OK);
    SetClientSize(200, 80);
  }

 public:
  bool OnInitDialog() override {
    DLG::DlgCommon::OnInitDialog();
    if (m_onStart) m_onStart();
    return true;
  }
};

class DialogWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    KESTREL_REQUIRE(MFCTESTING::StartUserInterface(), "a display for the windows (scripts/test starts Xvfb)");
  }
  // Presses the dialog's button once the modal run has started.
  static void PressWhenShown(ButtonDialog& dialog) {
    wxTheApp->CallAfter([&dialog] {
      MFCTESTING::PumpUntil([&dialog] { return dialog.IsShownOnScreen(); });
      wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
      press.SetEventObject(dialog.m_button);
      dialog.m_button->GetEventHandler()->ProcessEvent(press);
    });
  }
  LIBUNITTEST::TempXdg m_folders{"libdlg"};
};

TEST_F(DialogWindow, EndsWithTheCodeOfItsHandler) {
  ButtonDialog dialog(31001);
  dialog.m_onPress = [&dialog] { dialog.EndDialog(kPressed); };
  PressWhenShown(dialog);
  EXPECT_EQ(dialog.DoModal(), kPressed);
}

TEST_F(DialogWindow, AHandlersErrorEndsTheDialogAndReachesTheOpener) {
  ButtonDialog dialog(31002);
  dialog.m_onPress = [] { throw CString(L"refused"); };
  PressWhenShown(dialog);
  try {
    dialog.DoModal();
    ADD_FAILURE() << "no error";
  } catch (const CString& text) {
    EXPECT_EQ(text, CString(L"refused"));
  }
  EXPECT_FALSE(dialog.IsShown());
}

TEST_F(DialogWindow, AnErrorOfTheStartReachesTheOpenerAndNothingShows) {
  ButtonDialog dialog(31003);
  dialog.m_onStart = [] { throw CString(L"There's no IfcSite."); };
  EXPECT_THROW(dialog.DoModal(), CString);
  EXPECT_FALSE(dialog.IsShown());
}

TEST_F(DialogWindow, DuringAProgramsCallItIsRefusedByItsTitleAndNeverShown) {
  ButtonDialog dialog(31005);
  dialog.m_onStart = [&dialog] { dialog.SetTitle("Add plan"); };
  PLATFORM::UnattendedCall call;
  try {
    dialog.DoModal();
    ADD_FAILURE() << "no refusal";
  } catch (const PLATFORM::PersonNeeded& needed) {
    EXPECT_EQ(needed.Awaited(), CString(L"the answer of the dialog \"Add plan\""));
  }
  EXPECT_FALSE(dialog.IsShown());
}

TEST_F(DialogWindow, ComesBackWhereItStoodAndInsideTheScreen) {
  {
    ButtonDialog dialog(31004);
    dialog.m_onPress = [&dialog] {
      dialog.Move(120, 140);
      dialog.EndDialog(wxID_OK);
    };
    PressWhenShown(dialog);
    dialog.DoModal();
  }
  const std::optional<DLG::DlgRect> saved = DLG::ReadPlacement(31004);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->left, 120);
  EXPECT_EQ(saved->top, 140);
  {
    ButtonDialog dialog(31004);
    dialog.CreateDialog();
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.GetPosition(), wxPoint(120, 140));
    dialog.Destroy();
  }
  DLG::WritePlacement(31004, {5000, 5000, saved->width, saved->height});
  ButtonDialog dialog(31004);
  dialog.CreateDialog();
  dialog.OnInitDialog();
  const wxRect screen = wxDisplay(static_cast<unsigned>(0)).GetGeometry();
  EXPECT_EQ(dialog.GetPosition(), wxPoint(screen.width - saved->width, screen.height - saved->height));
}

// A resizable dialog with a full-size panel and a button along the bottom, as the instance explorer has.
class AnchoredDialog : public DLG::ResizeDialog {
 public:
  AnchoredDialog()
      : DLG::ResizeDialog(31010, 100, 100,
                          {{11, DLG::kAnchorTop | DLG::kAnchorLeft | DLG::kAnchorRight | DLG::kAnchorBottom},
                           {12, DLG::kAnchorLeft | DLG::kAnchorRight | DLG::kAnchorBottom},
                           {13, DLG::kAnchorRight | DLG::kAnchorBottom},
                           {14, DLG::kAnchorRight}}) {}

 protected:
  void BuildControls() override {
    SetClientSize(300, 200);
    new wxStaticText(this, 11, "panel", wxPoint(10, 10), wxSize(280, 140));
    new wxButton(this, 12, "wide", wxPoint(10, 160), wxSize(200, 30));
    new wxButton(this, 13, "corner", wxPoint(220, 160), wxSize(70, 30));
    // Static texts, which the placement keeper leaves alone; control 14 of the anchor list is missing.
    new wxStaticText(this, 0, "zero", wxPoint(10, 190));
    new wxStaticText(this, wxID_ANY, "any", wxPoint(60, 190));
  }
};

using ResizeDialogWindow = DialogWindow;

TEST_F(ResizeDialogWindow, AnchoredControlsFollowTheSides) {
  AnchoredDialog dialog;
  dialog.CreateDialog();
  dialog.OnInitDialog();
  dialog.SetClientSize(400, 260);
  dialog.LayoutAnchors();
  EXPECT_EQ(dialog.FindWindow(11)->GetRect(), wxRect(10, 10, 380, 200));
  EXPECT_EQ(dialog.FindWindow(12)->GetRect(), wxRect(10, 220, 300, 30));
  EXPECT_EQ(dialog.FindWindow(13)->GetRect(), wxRect(320, 220, 70, 30));
  EXPECT_TRUE(dialog.HasFlag(wxRESIZE_BORDER));
  EXPECT_EQ(dialog.GetMinClientSize(), wxSize(100, 100));
  // The status bar with its grip lies along the bottom.
  wxWindow* status = dialog.GetStatusBar();
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(status->HasFlag(wxSTB_SIZEGRIP));
  EXPECT_EQ(status->GetRect().GetBottom(), dialog.GetClientSize().y - 1);
  dialog.Destroy();
}

// The placement keeper records the window and its controls when the window goes and brings them back for a
// window of that size; static texts (id 0, or an id the toolkit gave) are not kept.
TEST_F(ResizeDialogWindow, TheKeeperBringsBackTheControls) {
  {
    AnchoredDialog dialog;
    dialog.StartWindow();
    dialog.FindWindow(13)->SetSize(200, 150, 80, 40);
  }
  EXPECT_TRUE(DLG::ReadDlgManRect(31010, DLG::kDlgManWindow));
  EXPECT_EQ(DLG::ReadDlgManRect(31010, L"13"), (DLG::DlgRect{200, 150, 80, 40}));
  EXPECT_TRUE(DLG::ReadDlgManRect(31010, L"11"));
  EXPECT_FALSE(DLG::ReadDlgManRect(31010, L"0"));
  EXPECT_FALSE(DLG::ReadDlgManRect(31010, L"-1"));
  AnchoredDialog dialog;
  dialog.StartWindow();
  EXPECT_EQ(dialog.FindWindow(13)->GetRect(), wxRect(200, 150, 80, 40));
  // The anchored controls follow the sides from where the keeper put them.
  const wxSize client = dialog.GetClientSize();
  dialog.SetClientSize(client.x + 100, client.y + 60);
  dialog.LayoutAnchors();
  EXPECT_EQ(dialog.FindWindow(13)->GetRect(), wxRect(300, 210, 80, 40));
  dialog.Destroy();
}

// The keeper on its own, over a plain window: nothing moves while nothing is kept; Save keeps the window and the
// controls with an id of their own (never 0, -1 or an id the toolkit gave), a keeper made later brings them back,
// and once the window is gone Save fails and writes nothing.
TEST_F(ResizeDialogWindow, UtilDlgManKeepsTheWindowAndItsControls) {
  const CString section = DLG::DlgManSection(31020);
  auto* window = new wxDialog(nullptr, 31020, "keeper", wxPoint(30, 40), wxSize(320, 240),
                              wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  wxWindow* button = new wxButton(window, 21, "kept", wxPoint(10, 10), wxSize(60, 30));
  wxWindow* zero = new wxStaticText(window, 0, "zero", wxPoint(10, 50), wxSize(40, 20));
  wxWindow* minusOne = new wxStaticText(window, wxID_ANY, "minus one", wxPoint(10, 80), wxSize(40, 20));
  minusOne->SetId(-1);
  wxWindow* any = new wxStaticText(window, wxID_ANY, "any", wxPoint(10, 110), wxSize(40, 20));
  ASSERT_LT(any->GetId(), -1);
  const wxRect started = window->GetRect();
  auto keeper = std::make_unique<DLG::UtilDlgMan>(window, section);
  EXPECT_EQ(window->GetRect(), started);
  EXPECT_EQ(button->GetRect(), wxRect(10, 10, 60, 30));

  window->SetSize(100, 120, 360, 260);
  button->SetSize(40, 50, 70, 20);
  EXPECT_TRUE(keeper->Save());
  EXPECT_EQ(DLG::ReadDlgManRect(section, DLG::kDlgManWindow), (DLG::DlgRect{100, 120, 360, 260}));
  EXPECT_EQ(DLG::ReadDlgManRect(section, L"21"), (DLG::DlgRect{40, 50, 70, 20}));
  for (const wxWindow* unkept : {zero, minusOne, any}) {
    CString name;
    name.Format(L"%d", unkept->GetId());
    EXPECT_FALSE(DLG::ReadDlgManRect(section, name)) << unkept->GetId();
  }

  window->SetSize(0, 0, 300, 200);
  button->SetSize(5, 5, 20, 20);
  zero->SetSize(1, 2, 3, 4);
  DLG::UtilDlgMan restoring(window, section);
  EXPECT_EQ(window->GetRect(), wxRect(100, 120, 360, 260));
  EXPECT_EQ(button->GetRect(), wxRect(40, 50, 70, 20));
  EXPECT_EQ(zero->GetRect(), wxRect(1, 2, 3, 4));

  delete window;
  DLG::WriteDlgManRect(section, DLG::kDlgManWindow, DLG::DlgRect{1, 2, 3, 4});
  EXPECT_FALSE(keeper->Save());
  EXPECT_FALSE(restoring.Save());
  EXPECT_EQ(DLG::ReadDlgManRect(section, DLG::kDlgManWindow), (DLG::DlgRect{1, 2, 3, 4}));
  // Without a window there is nothing to restore to: the assertion of the start.
  EXPECT_THROW(DLG::UtilDlgMan(nullptr, section), EXCEPTION::ExceptionAssert);
}

}  // namespace
