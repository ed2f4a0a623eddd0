// The line logic of the command pane.
#include "LibCtrl/CommandPromptLogic.h"

#include <wx/defs.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "Lib3d/Base/Assert.h"
#include "LibCtrl/CommandPromptWndIF.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/GlobalGuiDef.h"
#include "LibPlatform/Caption.h"

namespace CT {

namespace {

// Line breaks of the system's texts ("\r\n", and a lone "\r") as the edits keep them.
CString ToEditLineBreaks(const CString& text) {
  CString result(text);
  result.Replace(L"\r\n", L"\n");
  result.Replace(L"\r", L"\n");
  return result;
}

// The text as the output shows it, with one line break after it: each of its lines as its caption
// (PLATFORM::CaptionText), since the toolkit lays out a line of the output as a whole, in time that grows with the
// square of a run of combining marks.
CString OutputLines(const CString& text) {
  const CString lines = ToEditLineBreaks(text);
  const std::wstring_view view = lines.View();
  std::wstring shown;
  bool cut = false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(view.find(L'\n', start), view.size());
    const std::wstring_view line = view.substr(start, end - start);
    if (!PLATFORM::IsItsOwnCaption(line)) {
      if (!cut) shown.assign(view.substr(0, start));
      cut = true;
      shown.append(PLATFORM::CaptionText(line));
    } else if (cut) {
      shown.append(line);
    }
    if (end == view.size()) break;
    if (cut) shown.push_back(L'\n');
    start = end + 1;
  }
  if (!cut) return lines + L"\n";
  shown.push_back(L'\n');
  return CString(std::move(shown));
}

bool IsEnter(int keyCode) { return keyCode == WXK_RETURN || keyCode == WXK_NUMPAD_ENTER; }

}  // namespace

CommandPromptLogic::CommandPromptLogic(CommandPromptEditsIF& edits, CommandPromptWndIF* owner)
    : m_edits(edits), m_pOwner(owner) {}

void CommandPromptLogic::Print(const CString& text) { m_edits.AppendOutput(OutputLines(text)); }

void CommandPromptLogic::Cancel() {
  const CString text = m_edits.GetInput();
  SetInputSilently(CString());
  GLOBAL::Global* global = GLOBAL::Global::Current();
  GE3D_ASSERT(global && global->m_pGuiDef);
  Print(text + global->m_pGuiDef->GetDlgMsg(nullptr, L"CommandPromptWnd", L"Cancel"));
}

void CommandPromptLogic::Enter() {
  const CString text = m_edits.GetInput();
  SetInputSilently(CString());
  Print(text);
  // The owner may wait for more input in a nested event loop: nothing of this object is used after the call.
  if (CommandPromptWndIF* owner = m_pOwner) owner->CommandPromptWndIF_OnEnter(text);
}

CommandPromptLogic::KeyResult CommandPromptLogic::OnKeyDown(int keyCode, bool ctrl, CommandPromptEditsIF::Edit target) {
  using Edit = CommandPromptEditsIF::Edit;
  if (ctrl) {
    const Edit focused = m_edits.GetFocusedEdit();
    if (focused == Edit::kNone) return KeyResult::kPass;
    switch (keyCode) {
      case 'A':
        m_edits.SelectAll(focused);
        return KeyResult::kConsumed;
      case 'C':
        m_edits.Copy(focused);
        return KeyResult::kConsumed;
      case 'V':
        m_edits.PasteIntoInput();
        return KeyResult::kConsumed;
      case 'X':
        m_edits.CutInput();
        return KeyResult::kConsumed;
      case 'Z':
        Undo();
        return KeyResult::kConsumed;
      default:
        return KeyResult::kPass;
    }
  }
  if (target != Edit::kInput) {
    m_edits.SetFocusedEdit(Edit::kInput);
    return KeyResult::kRedirect;
  }
  if (IsEnter(keyCode)) {
    Enter();
    return KeyResult::kConsumed;
  }
  return KeyResult::kPass;
}

void CommandPromptLogic::OnInputEdited(const CString& text) {
  if (text == m_inputText) return;
  m_undoText = m_inputText;
  m_inputText = text;
}

void CommandPromptLogic::Undo() {
  const CString previous = m_undoText;
  m_undoText = m_edits.GetInput();
  m_inputText = previous;
  m_edits.SetInput(previous);
}

void CommandPromptLogic::SetInputSilently(const CString& text) {
  m_edits.SetInput(text);
  // A text set by the pane starts the undo history afresh.
  m_inputText = text;
  m_undoText = text;
}

}  // namespace CT
