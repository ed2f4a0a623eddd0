// The main frame's status bar as the process's progress sink, on a display: the gauge in percent, a message in
// place of the gauge, the Cancel button and its flag (set by a click or the interface, cleared when a command
// starts), a long operation on the user-interface thread cancelled by a real click, and calls from other
// threads refused.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/uiaction.h>

#include <chrono>
#include <memory>
#include <thread>

#include "FrameTestSupport.h"
#include "Lib3d/Base/Exception.h"
#include "LibMfc/MFCMainFrameMDI.h"
#include "LibMfc/RibbonStatusBar.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibPlatform/Prompt.h"
#include "LibPlatform/TextConv.h"

namespace {

using namespace MFCTEST;
using MFCTESTING::PumpUntil;

class StatusBar : public FrameFixture {
 protected:
  MFC::MFCMainFrameMDI* MakeFrame() {
    auto* frame = new MFC::MFCMainFrameMDI(&m_owner, true, true, true, nullptr, nullptr);
    EXPECT_TRUE(frame->Create(m_manager.get(), L"Kestrel", wxPoint(0, 0), wxSize(900, 600)));
    m_pBar = frame->GetRibbonStatusBar();
    return ShowFrame(frame);
  }
  void SetPos(MFC::MFCMainFrameMDI* frame, double fraction) { frame->ProgressBarIF1_SetPos(fraction); }
  bool Shown(wxWindow* window) const { return window->IsShown() && window->IsShownOnScreen(); }

  MFC::RibbonStatusBar* m_pBar = nullptr;
};

TEST_F(StatusBar, IsTheFramesWithTheGaugeAndTheCancelButton) {
  MFC::MFCMainFrameMDI* frame = MakeFrame();
  ASSERT_NE(m_pBar, nullptr);
  EXPECT_EQ(frame->GetStatusBar(), m_pBar);
  EXPECT_EQ(m_pBar->GetGauge()->GetId(), 7014);
  EXPECT_EQ(m_pBar->GetGauge()->GetRange(), 100);
  EXPECT_EQ(m_pBar->GetGauge()->GetSize().x, MFC::RibbonStatusBar::kGaugeWidth);
  EXPECT_EQ(m_pBar->GetCancelButton()->GetId(), 7013);
  EXPECT_EQ(m_pBar->GetCancelButton()->GetLabel(), "Cancel");
  // At rest the gauge stands empty on the right; Cancel shows only while something runs.
  EXPECT_TRUE(Shown(m_pBar->GetGauge()));
  EXPECT_FALSE(m_pBar->GetCancelButton()->IsShown());
  EXPECT_GT(m_pBar->GetGauge()->GetScreenRect().x, m_pBar->GetScreenRect().x + m_pBar->GetSize().x / 2);
}

TEST_F(StatusBar, PositionsShowInWholePercentTruncated) {
  MFC::MFCMainFrameMDI* frame = MakeFrame();
  const struct {
    double fraction;
    int percent;
  } cases[] = {{0.999, 99}, {0.5, 50}, {1.0, 100}, {0.0, 0}, {0.014, 1}, {1.5, 100}, {-0.2, 0}};
  for (const auto& c : cases) {
    SetPos(frame, c.fraction);
    EXPECT_EQ(m_pBar->GetGauge()->GetValue(), c.percent) << c.fraction;
    EXPECT_EQ(m_pBar->GetPercent(), c.percent) << c.fraction;
  }
  SetPos(frame, 0.3);
  EXPECT_TRUE(Shown(m_pBar->GetCancelButton()));
  EXPECT_GT(m_pBar->GetCancelButton()->GetScreenRect().x, m_pBar->GetGauge()->GetScreenRect().GetRight());
}

TEST_F(StatusBar, AMessageTakesThePlaceOfTheGaugeAndTheEmptyOneGivesItBack) {
  MFC::MFCMainFrameMDI* frame = MakeFrame();
  SetPos(frame, 0.25);
  frame->ProgressBarIF1_SetMessage(L"Reading the model");
  EXPECT_EQ(m_pBar->GetStatusText(0), "Reading the model");
  EXPECT_FALSE(m_pBar->GetGauge()->IsShown());
  EXPECT_TRUE(Shown(m_pBar->GetCancelButton()));
  wxRect message;
  ASSERT_TRUE(m_pBar->GetFieldRect(0, message));
  EXPECT_GT(message.width, m_pBar->GetSize().x / 2);
  frame->ProgressBarIF1_SetMessage(L"");
  EXPECT_EQ(m_pBar->GetStatusText(0), "");
  EXPECT_TRUE(Shown(m_pBar->GetGauge()));
  EXPECT_EQ(m_pBar->GetGauge()->GetValue(), 25);
}

// An operation reports progress every few items, hundreds of thousands of times on a big model: the bar is
// painted again only for a new whole percent or a new message, not for every call.
TEST_F(StatusBar, RepeatedPositionsAndMessagesDoNotPaintAgain) {
  MFC::MFCMainFrameMDI* frame = MakeFrame();
  SetPos(frame, 0.5);
  frame->ProgressBarIF1_SetMessage(L"Meshing");
  // The counter is shared with the handler, which stays bound to the bar after the test and may see a paint of
  // the frame's closing.
  auto paints = std::make_shared<int>(0);
  m_pBar->Bind(wxEVT_PAINT, [paints](wxPaintEvent& event) {
    ++*paints;
    event.Skip();
  });
  for (int i = 0; i < 2000; ++i) {
    SetPos(frame, 0.5 + i * 1e-6);
    frame->ProgressBarIF1_SetMessage(L"Meshing");
  }
  EXPECT_LT(*paints, 20);
  EXPECT_EQ(m_pBar->GetPercent(), 50);
  EXPECT_EQ(m_pBar->GetStatusText(0), "Meshing");
  // A change still shows at once; a text written past the bar is replaced by the next message.
  SetPos(frame, 0.61);
  EXPECT_EQ(m_pBar->GetGauge()->GetValue(), 61);
  m_pBar->SetStatusText("menu help", 0);
  frame->ProgressBarIF1_SetMessage(L"Meshing");
  EXPECT_EQ(m_pBar->GetStatusText(0), "Meshing");
}

// A run through every percent does not stop to paint the frame each time: a new value is painted by the next
// yield, and only the Cancel button's coming lays the bar out at once.
TEST_F(StatusBar, NewPercentsArePaintedByTheYieldsNotEachAtOnce) {
  MFC::MFCMainFrameMDI* frame = MakeFrame();
  MFCTESTING::Pump(100);
  auto paints = std::make_shared<int>(0);
  m_pBar->Bind(wxEVT_PAINT, [paints](wxPaintEvent& event) {
    ++*paints;
    event.Skip();
  });
  SetPos(frame, 0.01);
  EXPECT_TRUE(Shown(m_pBar->GetCancelButton()));
  for (int i = 2; i < 100; ++i) {
    SetPos(frame, (i + 0.5) / 100.0);
    EXPECT_EQ(m_pBar->GetPercent(), i);
  }
  EXPECT_LT(*paints, 20);
  // Back at 0 % the work may go on (the bar keeps its Cancel while it has yielded for work); the operation's end
  // gives the bar back without it.
  SetPos(frame, 0.0);
  frame->ProgressBarIF1_BeginOperation();
  frame->ProgressBarIF1_EndOperation();
  EXPECT_FALSE(m_pBar->GetCancelButton()->IsShown());
}

// The bar at rest shows its idle text ("Ready" in the program) without a Cancel, whichever road brings it back: the
// operation's end, or the text written again as a message (a client's clear of the bar); any other message is work.
TEST_F(StatusBar, TheIdleTextComesWithoutCancel) {
  MakeFrame();
  m_pBar->ShowIdle(L"Ready");
  EXPECT_EQ(m_pBar->GetStatusText(0), "Ready");
  EXPECT_FALSE(m_pBar->GetCancelButton()->IsShown());
  const struct {
    const wchar_t* message;
    double fraction;
    bool cancel;
  } cases[] = {{L"Reading the model", 0.0, true}, {L"Ready", 0.0, false}, {L"Ready", 0.4, true}, {L"", 0.0, false}};
  for (const auto& c : cases) {
    m_pBar->ShowIdle(L"Ready");
    m_pBar->SetMessage(c.message);
    m_pBar->SetPos(c.fraction);
    EXPECT_EQ(m_pBar->GetCancelButton()->IsShown(), c.cancel) << PLATFORM::WideToUtf8(c.message) << " " << c.fraction;
  }
  m_pBar->ShowIdle(L"Ready");
  EXPECT_FALSE(m_pBar->GetCancelButton()->IsShown());
}

TEST_F(StatusBar, CancelSetsTheFlagUntilTheNextCommandStarts) {
  MFC::MFCMainFrameMDI* frame = MakeFrame();
  EXPECT_FALSE(frame->ProgressBarIF1_IsFlagSet());
  SetPos(frame, 0.1);
  wxCommandEvent click(wxEVT_BUTTON, MFC::RibbonStatusBar::kCancelButtonId);
  click.SetEventObject(m_pBar->GetCancelButton());
  m_pBar->GetCancelButton()->GetEventHandler()->ProcessEvent(click);
  EXPECT_TRUE(frame->ProgressBarIF1_IsFlagSet());
  EXPECT_FALSE(m_pBar->GetCancelButton()->IsEnabled());
  // It stays set for the rest of the operation.
  SetPos(frame, 0.2);
  frame->ProgressBarIF1_SetMessage(L"still");
  EXPECT_TRUE(frame->ProgressBarIF1_IsFlagSet());
  frame->ClearCancelFlag();
  EXPECT_FALSE(frame->ProgressBarIF1_IsFlagSet());
  EXPECT_TRUE(m_pBar->GetCancelButton()->IsEnabled());
  // The interface sets it too; a command run by name or by id starts with it cleared.
  frame->ProgressBarIF1_SetFlag();
  EXPECT_TRUE(frame->ProgressBarIF1_IsFlagSet());
  EXPECT_THROW(frame->RunCommand(L"NoSuchCommand"), GE3D::ExceptionNotFound);
  EXPECT_FALSE(frame->ProgressBarIF1_IsFlagSet());
  frame->ProgressBarIF1_SetFlag();
  PLATFORM::ScriptedPrompt prompt;
  prompt.Answer(IDOK);
  frame->OnCommandRange(8999);  // not mapped: reported, nothing runs
  EXPECT_FALSE(frame->ProgressBarIF1_IsFlagSet());
}

// A long operation on the user-interface thread reports its progress; a real click on Cancel reaches the
// button while it runs, and the operation sees the flag.
TEST_F(StatusBar, ALongOperationIsCancelledByAClickWhileItRuns) {
  MFC::MFCMainFrameMDI* frame = MakeFrame();
  SetPos(frame, 0.01);
  MFCTESTING::Pump(100);
  wxButton* cancel = m_pBar->GetCancelButton();
  ASSERT_TRUE(Shown(cancel));
  const wxPoint target = cancel->GetScreenRect().GetPosition() + cancel->GetSize() / 2;
  wxUIActionSimulator mouse;
  bool clicked = false;
  const auto start = std::chrono::steady_clock::now();
  int steps = 0;
  while (!frame->ProgressBarIF1_IsFlagSet() && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the operation's work
    SetPos(frame, (++steps % 100) / 100.0);
    if (!clicked && steps == 20) {
      mouse.MouseMove(target);
      mouse.MouseClick();
      clicked = true;
    }
  }
  EXPECT_TRUE(frame->ProgressBarIF1_IsFlagSet()) << "after " << steps << " steps";
  // The next operation starts with the flag cleared and runs to its end.
  frame->ClearCancelFlag();
  for (int i = 1; i <= 50; ++i) SetPos(frame, i / 50.0);
  EXPECT_FALSE(frame->ProgressBarIF1_IsFlagSet());
  EXPECT_EQ(m_pBar->GetGauge()->GetValue(), 100);
}

TEST_F(StatusBar, CallsFromAnotherThreadAssert) {
  MFC::MFCMainFrameMDI* frame = MakeFrame();
  int asserted = 0;
  std::thread worker([&] {
    const std::function<void()> calls[] = {
        [&] {
          double half = 0.5;
          frame->ProgressBarIF1_SetPos(half);
        },
        [&] { frame->ProgressBarIF1_SetMessage(L"x"); },
        [&] { frame->ProgressBarIF1_IsFlagSet(); },
        [&] { frame->ProgressBarIF1_SetFlag(); },
    };
    for (const auto& call : calls) {
      try {
        call();
      } catch (const EXCEPTION::ExceptionAssert&) {
        ++asserted;
      }
    }
  });
  worker.join();
  EXPECT_EQ(asserted, 4);
  EXPECT_EQ(m_pBar->GetGauge()->GetValue(), 0);
  EXPECT_FALSE(frame->ProgressBarIF1_IsFlagSet());
}

}  // namespace
