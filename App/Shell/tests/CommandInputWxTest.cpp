// The wait of a running command in the program, on a display: answers arriving through events of the nested
// loop, Escape reaching the focused window before it cancels, modal dialogs and commands started meanwhile
// keeping their own Escape, and an exit request cancelling the command and reaching the application afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "App/CommandInputWx.h"
#include "LibCommand/CommandA.h"
#include "LibCommand/CommandMgr.h"
#include "LibCommand/QueryKinds.h"
#include "LibCommand/QuerySelect.h"
#include "LibCommand/RecordingHosts.h"
#include "LibMfc/MFCApp.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibPlatform/Environment.h"
#include "LibUnitTest/Prerequisite.h"

namespace {

// The settings the user interface stores while the tests run go to a private folder, removed at the end.
class PrivateSettings {
 public:
  PrivateSettings() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-shell-XXXXXX").string();
    if (::mkdtemp(pattern.data())) m_path = pattern;
    PLATFORM::SetEnv(L"XDG_CONFIG_HOME", PLATFORM::FromNativePath((m_path / "config").string()));
    PLATFORM::SetEnv(L"XDG_STATE_HOME", PLATFORM::FromNativePath((m_path / "state").string()));
  }
  ~PrivateSettings() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }

 private:
  std::filesystem::path m_path;
};

// The application of the tests: its exit request goes to the command input first, as the program's does.
class ShellTestApp : public MFC::MFCApp {
 public:
  void ExitMainLoop() override {
    if (m_input && m_input->TakeExitRequest()) return;
    ++m_exitRequests;  // no main loop runs in the tests: the request is only counted
  }
  CommandInputWx* m_input = nullptr;
  int m_exitRequests = 0;  // requests that reached the application
};

// The shared log of the hosts, with the test's own lines.
using Log = COMMAND::HostLog;

class TestCommand : public COMMAND::CommandA {
 public:
  TestCommand(COMMAND::CommandMgr* mgr, Log& log, const CString& prompt) : COMMAND::CommandA(mgr), m_log(log) {
    m_query = std::make_unique<COMMAND::QueryStr>(this, nullptr, prompt);
  }
  COMMAND::Query* GetFirstQuery() override { return m_query.get(); }
  void OnCancel() override { m_log.push_back(L"OnCancel " + m_query->GetPrompt().Str()); }
  int QueryEnd() override {
    m_log.push_back(L"QueryEnd " + m_query->GetValue().Str());
    return 0;
  }

 private:
  Log& m_log;
  std::unique_ptr<COMMAND::QueryStr> m_query;
};

// Runs the action once after the delay, inside whatever event loop runs then.
class Later {
 public:
  Later(int ms, std::function<void()> action) : m_action(std::move(action)) {
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { m_action(); });
    m_timer.StartOnce(ms);
  }

 private:
  wxTimer m_timer;
  std::function<void()> m_action;
};

class CommandInputWxTest : public ::testing::Test {
 protected:
  static ShellTestApp* s_app;

  void SetUp() override {
    static PrivateSettings settings;
    // The user interface starts once per process: after another suite started it with the program's application
    // object, this suite needs a process of its own (as the test runner gives every window suite).
    KESTREL_REQUIRE(MFCTESTING::StartUserInterface([] { return s_app = new ShellTestApp; }) && s_app,
                    "a display for the windows (scripts/test starts Xvfb), in a process of this suite's own");
    s_app->m_input = &m_input;
    s_app->m_exitRequests = 0;
    m_mgr.SetCommandInput(&m_input);
  }
  void TearDown() override {
    m_watchdog.reset();
    if (m_frame) m_frame->Destroy();
    MFCTESTING::Pump(50);
    if (s_app) s_app->m_input = nullptr;
  }

  // A frame with a text field that has the focus and logs the Escape keys it receives.
  void ShowFocusedText() {
    m_frame = new wxFrame(nullptr, wxID_ANY, "Command input", wxPoint(0, 0), wxSize(300, 120));
    m_text = new wxTextCtrl(m_frame, wxID_ANY);
    m_text->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
      if (event.GetKeyCode() == WXK_ESCAPE) m_hosts.log.push_back(L"text field Escape");
      event.Skip();
    });
    m_frame->Show();
    m_frame->Raise();
    m_text->SetFocus();
    ASSERT_TRUE(
        MFCTESTING::PumpUntil([this] { return m_frame->IsShownOnScreen() && wxWindow::FindFocus() == m_text; }));
  }

  // Escape pressed in the window as the toolkit delivers it: first the key hook, which goes up to the top-level
  // window (a dialog takes Escape there), then, when nothing took it, the key-down of the window itself. The
  // events go through the application's event filters as real keys do; they are sent in-process, so that the
  // test does not depend on where the X server has put the keyboard focus.
  static void PressEscape(wxWindow* target) {
    ASSERT_NE(target, nullptr);
    wxKeyEvent hook(wxEVT_CHAR_HOOK);
    hook.m_keyCode = WXK_ESCAPE;
    hook.SetEventObject(target);
    if (target->GetEventHandler()->ProcessEvent(hook)) return;
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = WXK_ESCAPE;
    down.SetEventObject(target);
    target->GetEventHandler()->ProcessEvent(down);
  }

  // Runs a test command through the manager, as the frame runs one by name.
  void RunCommand(const CString& prompt) {
    // Should a wait never end, the test fails instead of hanging. Started with the first command, so that a slow
    // first showing of a window on a busy machine does not count.
    if (!m_watchdog) {
      m_watchdog = std::make_unique<Later>(20000, [this] {
        ADD_FAILURE() << "the wait did not end";
        m_input.TakeExitRequest();
      });
    }
    m_mgr.RunCommandObject(std::make_unique<TestCommand>(&m_mgr, m_hosts.log, prompt), {});
  }

  // The log without the hosts' notices of queries and commands: prompts, the test's lines and the commands' own.
  Log Essentials() const {
    Log lines;
    for (const std::wstring& line : m_hosts.log) {
      if (line.rfind(L"On", 0) == 0 && line.rfind(L"OnCancel", 0) != 0) continue;
      if (line.rfind(L"SetRubberBands", 0) == 0) continue;
      lines.push_back(line);
    }
    return lines;
  }

  COMMAND::RecordingHosts m_hosts;
  CommandInputWx m_input;
  COMMAND::CommandMgr m_mgr{nullptr, &m_hosts.frame, &m_hosts.document, &m_hosts.view};
  std::unique_ptr<Later> m_watchdog;
  wxFrame* m_frame = nullptr;
  wxTextCtrl* m_text = nullptr;
};

ShellTestApp* CommandInputWxTest::s_app = nullptr;

TEST_F(CommandInputWxTest, AnEventOfTheNestedLoopAnswersTheQuery) {
  Later typed(100, [this] {
    EXPECT_TRUE(m_input.IsWaiting());
    m_hosts.log.push_back(L"typed");
    m_mgr.SetQueryValueFromText(L"hall");
  });
  RunCommand(L"Name?");
  EXPECT_EQ(Essentials(), (Log{L"PrintPrompt Name?", L"typed", L"QueryEnd hall"}));
  EXPECT_FALSE(m_input.IsWaiting());
}

TEST_F(CommandInputWxTest, AnAnsweredQueryEndsTheWaitAfterTheWaitingEvents) {
  COMMAND::QueryStr query(nullptr, nullptr, L"Name?");
  query.SetValue(L"given");
  bool waitingEventRan = false;
  wxTheApp->CallAfter([&waitingEventRan] { waitingEventRan = true; });
  EXPECT_EQ(m_input.WaitForAnswer(m_mgr, query), COMMAND::CommandInputIF::kAnswered);
  EXPECT_TRUE(waitingEventRan);
}

TEST_F(CommandInputWxTest, EscapeReachesTheFocusedWindowThenCancels) {
  ShowFocusedText();
  Later escape(100, [this] { PressEscape(m_text); });
  RunCommand(L"Name?");
  EXPECT_EQ(Essentials(), (Log{L"PrintPrompt Name?", L"text field Escape", L"OnCancel Name?"}));
}

TEST_F(CommandInputWxTest, EscapeInAModalDialogIsTheDialogs) {
  ShowFocusedText();
  Later modal(100, [this] {
    wxDialog dialog(m_frame, wxID_ANY, "Modal");
    auto* field = new wxTextCtrl(&dialog, wxID_ANY);
    new wxButton(&dialog, wxID_CANCEL, "Cancel", wxPoint(0, 40));  // what Escape presses in a dialog
    std::unique_ptr<Later> escape;
    // The dialog's field takes the keyboard once the dialog is shown, then Escape is pressed.
    Later focus(100, [&] {
      dialog.Raise();
      field->SetFocus();
      escape = std::make_unique<Later>(200, [field] { PressEscape(field); });
    });
    const int result = dialog.ShowModal();
    m_hosts.log.push_back(result == wxID_CANCEL ? L"dialog cancelled" : L"dialog ended otherwise");
    m_text->SetFocus();
    m_mgr.SetQueryValueFromText(L"after the dialog");
  });
  RunCommand(L"Name?");
  EXPECT_EQ(Essentials(), (Log{L"PrintPrompt Name?", L"dialog cancelled", L"QueryEnd after the dialog"}));
}

TEST_F(CommandInputWxTest, EscapeCancelsOnlyACommandStartedWhileAnotherWaits) {
  ShowFocusedText();
  std::unique_ptr<Later> escape;
  std::unique_ptr<Later> answer;
  Later inner(100, [&] {
    escape = std::make_unique<Later>(100, [this] { PressEscape(m_text); });
    RunCommand(L"Inner?");
    answer = std::make_unique<Later>(100, [this] { m_mgr.SetQueryValueFromText(L"outer answer"); });
  });
  RunCommand(L"Outer?");
  EXPECT_EQ(Essentials(), (Log{L"PrintPrompt Outer?", L"PrintPrompt Inner?", L"text field Escape", L"OnCancel Inner?",
                               L"QueryEnd outer answer"}));
}

TEST_F(CommandInputWxTest, AnExitRequestCancelsTheCommandAndReachesTheApplicationAfterwards) {
  int requestsDuringWait = -1;
  Later exit(100, [&] {
    wxTheApp->ExitMainLoop();
    requestsDuringWait = s_app->m_exitRequests;
  });
  RunCommand(L"Name?");
  EXPECT_EQ(requestsDuringWait, 0);  // the wait took it
  EXPECT_EQ(Essentials(), (Log{L"PrintPrompt Name?", L"OnCancel Name?"}));
  EXPECT_TRUE(MFCTESTING::PumpUntil([] { return s_app->m_exitRequests == 1; }));
}

TEST_F(CommandInputWxTest, AnExitRequestDuringANestedCommandCancelsBothInTurn) {
  Later inner(100, [&] {
    Later exit(100, [] { wxTheApp->ExitMainLoop(); });
    RunCommand(L"Inner?");
  });
  RunCommand(L"Outer?");
  EXPECT_EQ(Essentials(), (Log{L"PrintPrompt Outer?", L"PrintPrompt Inner?", L"OnCancel Inner?", L"OnCancel Outer?"}));
  EXPECT_TRUE(MFCTESTING::PumpUntil([] { return s_app->m_exitRequests == 1; }));
  MFCTESTING::Pump(50);
  EXPECT_EQ(s_app->m_exitRequests, 1);
}

// A request that waits for the command's end (the window's close) is never dropped by what comes after it while the
// command waits: a cancel's request taken after it (a model closed under the command), an Escape pressed before the
// wait saw the request, or an answer typed meanwhile. Each road ends the wait, and the exit still reaches the
// application, once.
TEST_F(CommandInputWxTest, ARequestTakenIsKeptWhateverEndsTheWait) {
  ShowFocusedText();
  const struct {
    const char* name;
    std::function<void(CommandInputWx&, wxWindow*)> after;  // what comes after the exit request, at once
  } roads[] = {
      {"a cancel's request", [](CommandInputWx& input, wxWindow*) { input.TakeRequest([] {}); }},
      {"Escape", [](CommandInputWx&, wxWindow* target) { PressEscape(target); }},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.name);
    const int before = s_app->m_exitRequests;
    Later exit(100, [&] {
      wxTheApp->ExitMainLoop();
      road.after(m_input, m_text);
    });
    RunCommand(L"Waits?");
    EXPECT_TRUE(MFCTESTING::PumpUntil([&] { return s_app->m_exitRequests == before + 1; }));
    MFCTESTING::Pump(50);
    EXPECT_EQ(s_app->m_exitRequests, before + 1);
  }
}

TEST_F(CommandInputWxTest, WithoutAWaitTheExitRequestIsTheApplications) {
  EXPECT_FALSE(m_input.TakeExitRequest());
  wxTheApp->ExitMainLoop();
  EXPECT_EQ(s_app->m_exitRequests, 1);
}

}  // namespace
