// The prompt service: every message box and yes/no/cancel question of the system goes through it.
//
// The user interface installs a service that shows real dialogs; tests install a ScriptedPrompt with the
// answers they expect to give. Without a service the process is headless and an unanswered question is
// an error (PromptUnanswered), never a wait for a user who is not there.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "LibPlatform/CString.h"

// Button sets and icons of a message box, and the answers, with their Windows values.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_TYPEMASK = 0xF;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONSTOP = MB_ICONERROR;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONEXCLAMATION = MB_ICONWARNING;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_ICONMASK = 0xF0;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

namespace PLATFORM {

// A file-name question: an open or a save dialog over file kinds.
struct FileNameQuestion {
  bool open = true;
  // Pairs "caption|patterns|" one after the other ("IFC file (*.ifc)|*.ifc|"); the first is preselected.
  CString filter;
  // Without its dot ("ifc"); empty for none.
  CString defaultExtension;
  // The folder to start in (may be empty) and the name proposed in it (may be empty).
  CString folder;
  CString proposedName;
  // The filter index of a dialog that had none of the filters selected when the name was confirmed (the toolkit's
  // chooser names no filter, or one that is not among them): the name's own extension decides.
  static constexpr int kNoFilter = -1;
  // Called with each name the user confirms and the index of the filter selected then (0 the first, or
  // kNoFilter): it may complete the name, and returns false to ask again (the user declined to replace a file).
  // Empty: every name is taken as it is.
  std::function<bool(CString& path, int filterIndex)> accept;
};

class PromptIF {
 public:
  virtual ~PromptIF() = default;
  // Shows text with a caption and the buttons of type; returns the ID of the chosen button.
  virtual int PromptIF_MessageBox(const CString& text, const CString& caption, unsigned type) = 0;
  // Asks for a file name: the chosen full path, or nothing when the user cancelled. A service that cannot ask
  // (the default) throws PromptUnanswered.
  virtual std::optional<CString> PromptIF_FileName(const FileNameQuestion& question);
};

class PromptUnanswered : public std::runtime_error {
 public:
  explicit PromptUnanswered(const CString& text);
  const CString& Text() const { return m_text; }

 private:
  CString m_text;
};

// Installs the service (nullptr goes back to headless) and returns the previous one.
PromptIF* SetPromptService(PromptIF* service);
PromptIF* GetPromptService();

// Asks the installed service; headless, throws PromptUnanswered. While a program's call is served (Unattended.h)
// nothing is asked: the text is noted for the caller and the answer is UnattendedAnswer's.
int MessageBox(const CString& text, const CString& caption = CString(), unsigned type = MB_OK);

// Asks the installed service for a file name; headless, throws PromptUnanswered. While a program's call is served
// nothing is asked: a note says why, and the answer is that of a cancelled question.
std::optional<CString> AskFileName(const FileNameQuestion& question);

// True when the answer is one of the buttons that the type offers.
bool IsAnswerOf(unsigned type, int answer);

// Answers from a script, in order, and records what was asked. Installs itself for its lifetime.
class ScriptedPrompt : public PromptIF {
 public:
  struct Asked {
    CString text;
    CString caption;
    unsigned type = 0;
  };

  ScriptedPrompt();
  ~ScriptedPrompt() override;
  ScriptedPrompt(const ScriptedPrompt&) = delete;
  ScriptedPrompt& operator=(const ScriptedPrompt&) = delete;

  void Answer(int id) { m_answers.push_back(id); }
  const std::vector<Asked>& GetAsked() const { return m_asked; }
  size_t Pending() const { return m_answers.size() + m_fileAnswers.size(); }
  // The next file-name question gets this path with that filter selected (nothing: the user cancels). A name the
  // question's accept refuses takes the next answer, as a user asked again would give it.
  void AnswerFileName(std::optional<CString> path, int filterIndex = 0) {
    m_fileAnswers.emplace_back(std::move(path), filterIndex);
  }
  const std::vector<FileNameQuestion>& GetFileQuestions() const { return m_fileQuestions; }

  int PromptIF_MessageBox(const CString& text, const CString& caption, unsigned type) override;
  std::optional<CString> PromptIF_FileName(const FileNameQuestion& question) override;

 private:
  std::deque<int> m_answers;
  std::vector<Asked> m_asked;
  std::deque<std::pair<std::optional<CString>, int>> m_fileAnswers;
  std::vector<FileNameQuestion> m_fileQuestions;
  PromptIF* m_previous = nullptr;
};

}  // namespace PLATFORM
