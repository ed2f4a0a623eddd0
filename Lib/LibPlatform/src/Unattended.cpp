// The calls of programs: no question waits for a person, and what went wrong is kept for the caller.
#include "LibPlatform/Unattended.h"

#include <algorithm>
#include <string>

#include "LibPlatform/Prompt.h"
#include "LibPlatform/TextConv.h"

namespace PLATFORM {

namespace {
// Head of this thread's chain of calls, linked through m_outer. Being per thread, a call served on
// one thread doesn't make another unattended.
thread_local UnattendedCall* t_innermost = nullptr;
}

UnattendedCall::UnattendedCall() : m_outer(t_innermost) { t_innermost = this; }

// Restoring the outer call is right only if calls end in reverse order on the thread that began
// them, as scoped objects do.
UnattendedCall::~UnattendedCall() { t_innermost = m_outer; }

bool IsUnattended() { return t_innermost != nullptr; }

int CountFailuresNoted() { return t_innermost ? t_innermost->CountFailures() : 0; }

void NoteForCaller(const CString& text, bool failure) {
  UnattendedCall* call = t_innermost;
  if (call == nullptr) return;
  // Counted once per note, before the lines are split, so a repeated or blank text still counts as
  // a failure.
  if (failure) ++call->m_failures;
  int start = 0;
  // The <= lets empty text pass once, adding nothing. At the last line end is the length, so start
  // becomes length + 1 and the loop stops.
  while (start <= text.GetLength()) {
    int end = text.Find(L'\n', start);
    if (end < 0) end = text.GetLength();
    CString line = text.Mid(start, end - start);
    line.Trim();
    if (!line.IsEmpty() && std::find(call->m_notes.begin(), call->m_notes.end(), line) == call->m_notes.end())
      call->m_notes.push_back(line);
    start = end + 1;
  }
}

namespace {

std::string PersonNeededText(const CString& awaited, const CString& instead) {
  std::string text = "Not done: it would wait for ";
  text += WideToUtf8(awaited.View());
  text += ", and no person answers while a program's call is served.";
  if (!instead.IsEmpty()) {
    text += ' ';
    text += WideToUtf8(instead.View());
  }
  return text;
}

}  // namespace

PersonNeeded::PersonNeeded(const CString& awaited, const CString& instead)
    : std::runtime_error(PersonNeededText(awaited, instead)), m_awaited(awaited), m_instead(instead) {}

void RefuseWaitForPerson(const CString& awaited, const CString& instead) {
  if (IsUnattended()) throw PersonNeeded(awaited, instead);
}

int UnattendedAnswer(unsigned type) {
  // The mask drops icon and default-button flags. Where the box offers a way out, that is the
  // answer; a plain notice gets IDOK.
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
      return IDCANCEL;
    case MB_YESNO:
      return IDNO;
    case MB_ABORTRETRYIGNORE:
      return IDABORT;
    default:
      return IDOK;
  }
}

}  // namespace PLATFORM
