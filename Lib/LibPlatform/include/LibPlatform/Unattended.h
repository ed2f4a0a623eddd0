// Calls that a program makes rather than a person (automation clients): while one is served, no message box or
// file-name question waits for an answer, and the texts of the boxes and of the errors reported meanwhile are
// kept, so that the call's failure can tell its caller why.
#pragma once

#include <stdexcept>
#include <vector>

#include "LibPlatform/CString.h"

namespace PLATFORM {

// Open for the length of one call on the user-interface thread. Calls may nest (a call served while another
// waits in a nested event loop): a text is noted in the innermost one only.
class UnattendedCall {
 public:
  UnattendedCall();
  ~UnattendedCall();
  UnattendedCall(const UnattendedCall&) = delete;
  UnattendedCall& operator=(const UnattendedCall&) = delete;

  // The texts noted during this call, in order, each once.
  const std::vector<CString>& GetNotes() const { return m_notes; }
  // How many of the notes told of a failure (an error reported, an error box, a question nobody answered).
  int CountFailures() const { return m_failures; }

 private:
  friend void NoteForCaller(const CString& text, bool failure);
  std::vector<CString> m_notes;
  int m_failures = 0;
  UnattendedCall* m_outer;
};

// True while a call of a program is served on this thread.
bool IsUnattended();
// Keeps the text (each line of it, blank ones left out) for the innermost unattended call; nothing when none is
// served. A failure is counted once per call of this function.
void NoteForCaller(const CString& text, bool failure = true);
// The failures noted so far in the innermost unattended call; 0 when none is served.
int CountFailuresNoted();
// A wait for a person refused during a program's call (RefuseWaitForPerson): what the wait was for, in words that
// follow "it would wait for" ("objects picked in the view (\"Select the object to delete in the view.\")"), and
// what a program can do instead, a sentence ("Select the objects through the view's Select first."; empty: none).
class PersonNeeded : public std::runtime_error {
 public:
  PersonNeeded(const CString& awaited, const CString& instead);
  const CString& Awaited() const { return m_awaited; }
  const CString& Instead() const { return m_instead; }

 private:
  CString m_awaited;
  CString m_instead;
};
// The one answer to every wait for a person (a command's pick or typed value, a dialog's answer) met while a
// program's call is served: nobody would ever answer it, so it is refused at once with PersonNeeded, naming what
// it would wait for; with no call served (a person is there) nothing happens and the wait goes on. A message box
// and the file-name question have answers of their own (MessageBox, AskFileName).
void RefuseWaitForPerson(const CString& awaited, const CString& instead = CString());
// The answer of a message box of the type that nobody answers, as if it had been closed: Cancel where the box
// has it, else No, else Abort for Abort/Retry/Ignore, else OK.
int UnattendedAnswer(unsigned type);

}  // namespace PLATFORM
