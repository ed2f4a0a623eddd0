// The wait of a running command in the program: a nested wxWidgets event loop with an event filter that notes
// Escape.
#include "App/CommandInputWx.h"

#include <wx/app.h>
#include <wx/event.h>
#include <wx/evtloop.h>

#include <functional>
#include <utility>
#include <vector>

#include "LibCommand/Query.h"
#include "LibCommand/QueryKinds.h"
#include "LibCommand/QueryOption.h"
#include "LibCommand/QuerySelect.h"
#include "LibPlatform/Unattended.h"

// One wait: its event loop, made the active one for the wait's length, and a filter that sees every event of
// the application before any handler does.
class CommandInputWx::Wait : public wxEventFilter {
 public:
  Wait() : m_activator(&m_loop) { wxEvtHandler::AddFilter(this); }
  ~Wait() override { wxEvtHandler::RemoveFilter(this); }
  Wait(const Wait&) = delete;
  Wait& operator=(const Wait&) = delete;

  // Notes Escape and lets the event go on to its window. A key of a loop nested in this one is not ours.
  int FilterEvent(wxEvent& event) override {
    const wxEventType type = event.GetEventType();
    if ((type == wxEVT_CHAR_HOOK || type == wxEVT_KEY_DOWN) && wxEventLoopBase::GetActive() == &m_loop &&
        static_cast<wxKeyEvent&>(event).GetKeyCode() == WXK_ESCAPE) {
      m_escape = true;
    }
    return Event_Skip;
  }

  // Handles the next event, sleeping until there is one. What Dispatch returns says whether the toolkit's own
  // main loop was asked to quit, which is not this wait's business: the application's exit request reaches the
  // wait through TakeExitRequest.
  void Dispatch() { m_loop.Dispatch(); }

  wxGUIEventLoop& Loop() { return m_loop; }
  bool Ended() const { return m_escape || m_quit; }

  bool m_escape = false;
  bool m_quit = false;
  // What is asked again once the wait has ended, however it ended (a quit, an Escape pressed meanwhile, an answer
  // that came first): every request taken, none replacing another, so that a close waiting for the command's end
  // is never dropped by a cancel that came after it.
  std::vector<std::function<void()>> m_again;

 private:
  wxGUIEventLoop m_loop;
  wxEventLoopActivator m_activator;
};

namespace {

// Refused at once during a program's call: nobody would pick or type the answer. The refusal names what a person
// would give the query, and for a pick of objects what a program can do instead.
void RefuseWaitDuringCall(COMMAND::Query& query) {
  CString awaited = L"a value typed into the command pane";
  CString instead;
  if (dynamic_cast<COMMAND::QuerySelect*>(&query)) {
    awaited = L"objects picked in the view";
    instead = L"Select the objects through the view's Select first, or run it from the window.";
  } else if (dynamic_cast<COMMAND::QueryPoint3d*>(&query) || dynamic_cast<COMMAND::QueryPoint2d*>(&query)) {
    awaited = L"a point picked in the view";
  } else if (dynamic_cast<COMMAND::QueryOption*>(&query)) {
    awaited = L"an option typed into the command pane";
  }
  PLATFORM::RefuseWaitForPerson(awaited + L" (\"" + query.GetPrompt() + L"\")", instead);
}

}  // namespace

CommandInputWx::CommandInputWx() = default;
CommandInputWx::~CommandInputWx() = default;

COMMAND::CommandInputIF::WaitEnd CommandInputWx::WaitForAnswer(COMMAND::CommandMgr&, COMMAND::Query& query) {
  // A program's call has nobody to pick or type the answer: refused before anything waits.
  if (!query.IsAnswered()) RefuseWaitDuringCall(query);
  WaitEnd end = kAnswered;
  std::vector<std::function<void()>> again;
  {
    Wait wait;
    m_waits.push_back(&wait);
    try {
      end = Pump(wait, query);
    } catch (...) {
      m_waits.pop_back();
      for (std::function<void()>& request : wait.m_again) wxTheApp->CallAfter(std::move(request));
      throw;
    }
    m_waits.pop_back();
    again = std::move(wait.m_again);
  }
  // Posted rather than made at once, so that the command is cancelled and cleaned up before the application
  // (or the wait of a command further out) sees the request.
  for (std::function<void()>& request : again) {
    if (request) wxTheApp->CallAfter(std::move(request));
  }
  return end;
}

COMMAND::CommandInputIF::WaitEnd CommandInputWx::Pump(Wait& wait, COMMAND::Query& query) {
  wxGUIEventLoop& loop = wait.Loop();
  for (;;) {
    // One round: the events that wait in the window system, then the events posted within the application
    // (CallAfter, queued events) and the idle work; at least once, then as long as the idle work wants more and
    // nothing else is to do.
    while (!wait.Ended() && loop.Pending()) wait.Dispatch();
    bool more = true;
    while (more && !wait.Ended()) {
      if (wxTheApp) wxTheApp->ProcessPendingEvents();
      more = loop.ProcessIdle() && !query.IsAnswered() && !loop.Pending();
    }
    if (wait.m_escape) return kEscape;
    if (wait.m_quit) return kQuit;
    if (query.IsAnswered()) return kAnswered;
    wait.Dispatch();
  }
}

void CommandInputWx::Idle() {
  if (wxTheApp) wxTheApp->ProcessIdle();
}

bool CommandInputWx::TakeExitRequest() {
  return TakeRequest([] { wxTheApp->ExitMainLoop(); });
}

bool CommandInputWx::TakeRequest(std::function<void()> again) {
  if (m_waits.empty()) return false;
  m_waits.back()->m_quit = true;
  m_waits.back()->m_again.push_back(std::move(again));
  return true;
}
