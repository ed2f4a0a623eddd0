// The prompt service: every message box and yes/no/cancel question of the system goes through it.
#include "LibPlatform/Prompt.h"

#include <atomic>

#include "LibPlatform/Unattended.h"

namespace PLATFORM {

namespace {
// Message boxes and file-name questions both end at one process-wide service pointer, read and
// swapped atomically. In unattended mode the two asking functions leave a note for the caller and
// return without touching the service; otherwise a missing service makes them throw
// PromptUnanswered. ScriptedPrompt puts itself in as the service for its lifetime and answers from
// queues, throwing the same exception once they run out.
std::atomic<PromptIF*> g_service{nullptr};
}

PromptUnanswered::PromptUnanswered(const CString& text)
    : std::runtime_error("No answer for the question: " + WideToUtf8(text.View())), m_text(text) {}

// Hands back the service replaced, so the caller can restore it; nothing here deletes either one.
PromptIF* SetPromptService(PromptIF* service) { return g_service.exchange(service); }
PromptIF* GetPromptService() { return g_service.load(); }

int MessageBox(const CString& text, const CString& caption, unsigned type) {
  // Nobody would answer the box: its text is kept for the calling program, and the box is taken as closed.
  if (IsUnattended()) {
    // A question or a warning is a failure of the call; only a box marked as information is not.
    const bool informs = (type & MB_TYPEMASK) == MB_OK && (type & MB_ICONMASK) == MB_ICONINFORMATION;
    // MB_YESNO with MB_ICONINFORMATION still counts as a failure, because its button bits are not
    // MB_OK.
    NoteForCaller(text, !informs);
    return UnattendedAnswer(type);
  }
  PromptIF* service = g_service.load();
  if (!service) throw PromptUnanswered(text);
  return service->PromptIF_MessageBox(text, caption, type);
}

// A service that does not override this fails as if none were set.
std::optional<CString> PromptIF::PromptIF_FileName(const FileNameQuestion& question) {
  throw PromptUnanswered(question.open ? L"Open file" : L"Save file as");
}

std::optional<CString> AskFileName(const FileNameQuestion& question) {
  if (IsUnattended()) {
    NoteForCaller(question.open ? L"No file name is asked for while a program's call is served: give the file's path."
                                : L"No file name is asked for while a program's call is served: save under a path.");
    return std::nullopt;
  }
  PromptIF* service = g_service.load();
  if (!service) throw PromptUnanswered(question.open ? L"Open file" : L"Save file as");
  return service->PromptIF_FileName(question);
}

// Icon bits are masked off first; an unknown button set accepts no answer.
bool IsAnswerOf(unsigned type, int answer) {
  switch (type & MB_TYPEMASK) {
    case MB_OK:
      return answer == IDOK;
    case MB_OKCANCEL:
      return answer == IDOK || answer == IDCANCEL;
    case MB_ABORTRETRYIGNORE:
      return answer == IDABORT || answer == IDRETRY || answer == IDIGNORE;
    case MB_YESNOCANCEL:
      return answer == IDYES || answer == IDNO || answer == IDCANCEL;
    case MB_YESNO:
      return answer == IDYES || answer == IDNO;
    case MB_RETRYCANCEL:
      return answer == IDRETRY || answer == IDCANCEL;
    default:
      return false;
  }
}

// Scripts may nest, but must end in reverse order, or a destructor puts back a pointer to one
// already gone.
ScriptedPrompt::ScriptedPrompt() { m_previous = SetPromptService(this); }
ScriptedPrompt::~ScriptedPrompt() { SetPromptService(m_previous); }

int ScriptedPrompt::PromptIF_MessageBox(const CString& text, const CString& caption, unsigned type) {
  // Recorded before the queue is checked, so an unanswered box is listed too.
  m_asked.push_back({text, caption, type});
  if (m_answers.empty()) throw PromptUnanswered(text);
  const int answer = m_answers.front();
  m_answers.pop_front();
  return answer;
}

std::optional<CString> ScriptedPrompt::PromptIF_FileName(const FileNameQuestion& question) {
  m_fileQuestions.push_back(question);
  for (;;) {
    if (m_fileAnswers.empty()) throw PromptUnanswered(question.open ? L"Open file" : L"Save file as");
    auto [answer, filterIndex] = std::move(m_fileAnswers.front());
    m_fileAnswers.pop_front();
    // A refused name moves on to the next queued answer: with two queued and both refused, the
    // third round throws. An empty answer skips the check.
    if (!answer || !question.accept || question.accept(*answer, filterIndex)) return answer;
  }
}

}  // namespace PLATFORM
