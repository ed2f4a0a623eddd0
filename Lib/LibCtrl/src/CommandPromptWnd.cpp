// The command pane's window: the notebook with the prompt window, its two edits, their layout and keys.
#include "LibCtrl/CommandPromptWnd.h"

#include <gtk/gtk.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "CtText.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Base/Exception.h"
#include "LibCtrl/CommandPromptLogic.h"
#include "LibGlobal/Captions.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/GlobalGuiDef.h"

namespace CT {

namespace {

CString FromWxText(const wxString& text) { return CString(text.ToStdWstring()); }

// Keys that keep their meaning for the frame after they were redirected to the input line.
bool IsFrameKey(int keyCode) { return keyCode == WXK_ESCAPE || (keyCode >= WXK_F1 && keyCode <= WXK_F24); }

bool IsEnterKey(int keyCode) { return keyCode == WXK_RETURN || keyCode == WXK_NUMPAD_ENTER; }

// The character a key press types, with Shift and the keyboard layout applied, or 0. Key-down events carry
// letters in upper case and symbols without Shift; the X keysym of the press is the character typed (Latin-1
// keysyms are their code points, others are 0x01000000 plus the code point).
wchar_t TypedCharacter(const wxKeyEvent& event) {
  if (event.ControlDown() || event.AltDown()) return 0;
  const unsigned raw = event.GetRawKeyCode();
  if ((raw >= 0x20 && raw <= 0x7e) || (raw >= 0xa0 && raw <= 0xff)) return static_cast<wchar_t>(raw);
  if ((raw & 0xff000000u) == 0x01000000u) return static_cast<wchar_t>(raw & 0x00ffffffu);
  return 0;
}

}  // namespace

// The prompt window: the two edits, laid out one above the other, with the line logic over them.
class CommandPromptWnd::Prompt : public wxPanel, public CommandPromptEditsIF {
 public:
  Prompt(wxWindow* parent, CommandPromptWndIF* owner) : wxPanel(parent, wxID_ANY), m_logic(*this, owner) {
    m_pOutput = new wxTextCtrl(this, kOutputId, wxString(), wxDefaultPosition, wxDefaultSize,
                               wxTE_MULTILINE | wxVSCROLL | wxBORDER_SUNKEN);
    m_pInput = new wxTextCtrl(this, kInputId, wxString(), wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN);
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) { LayoutEdits(); });
    // Realized again (in a floating window, back in the frame): laid out, once GTK is done, at the size it missed,
    // with its newest lines in sight.
    m_pOutput->Bind(wxEVT_CREATE, [this](wxWindowCreateEvent& event) {
      event.Skip();
      if (event.GetWindow() != m_pOutput) return;
      if (m_outputShown) {
        CallAfter([this] {
          LayoutEdits();
          m_pOutput->ShowPosition(m_pOutput->GetLastPosition());  // the newest lines, as before the move
        });
      }
      m_outputShown = true;
    });
    m_pInput->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
      Guard([&] { m_logic.OnInputEdited(FromWxText(m_pInput->GetValue())); });
      event.Skip();
    });
    Bind(wxEVT_CHAR_HOOK, &Prompt::OnCharHook, this);
  }

  CommandPromptLogic& GetLogic() { return m_logic; }
  wxTextCtrl* GetOutputCtrl() const { return m_pOutput; }
  wxTextCtrl* GetInputCtrl() const { return m_pInput; }

  void SetEditFont(const wxFont& font) {
    m_pOutput->SetFont(font);
    m_pInput->SetFont(font);
    LayoutEdits();
    m_pOutput->Refresh();
    m_pInput->Refresh();
  }

  // The input line is as high as a line of its font, and at least as high as the toolkit draws a one-line
  // edit of that font; the output takes the rest.
  void LayoutEdits() {
    const wxSize size = GetClientSize();
    const int line = m_pInput->GetCharHeight();
    const int height = std::min(size.y, std::max(line, m_pInput->GetSizeFromTextSize(line, line).y));
    // Not while the output is unrealized after it was shown once (its pane moving to or from a floating window):
    // GTK keeps its overlay scroll indicators' state then without their windows, and a new width that scrolls the
    // text reaches an indicator without a scroll bar (a row of GTK and GDK criticals). It is laid out again when it
    // is realized.
    auto* output = static_cast<GtkWidget*>(m_pOutput->GetHandle());
    if (!m_outputShown || gtk_widget_get_realized(output)) {
      // The output is never made lower than its scroll bar needs: a pane dragged down to a line and a half gave it
      // less, and GTK printed a critical at every line added. With less room it keeps that least height and reaches
      // up past the top of the pane, which shows its lowest part (it is neither hidden nor shown again: mapping it
      // anew wakes the scroll bar's overlay indicator without its window). With no room at all (the window's first
      // passing size) it has no height, which GTK lays out as nothing.
      const int room = std::max(0, size.y - height);
      int least = 0;
      gtk_widget_get_preferred_height(output, &least, nullptr);
      const int outputHeight = room > 0 ? std::max(room, least) : 0;
      m_pOutput->SetSize(0, room - outputHeight, size.x, outputHeight);
    }
    m_pInput->SetSize(0, size.y - height, size.x, height);
  }

  // CommandPromptEditsIF
  void AppendOutput(const CString& text) override {
    m_pOutput->AppendText(ToWxText(text));
    m_pOutput->ShowPosition(m_pOutput->GetLastPosition());
  }
  CString GetInput() override { return FromWxText(m_pInput->GetValue()); }
  void SetInput(const CString& text) override { m_pInput->ChangeValue(ToWxText(text)); }
  Edit GetFocusedEdit() override { return EditOf(wxWindow::FindFocus()); }
  void SetFocusedEdit(Edit edit) override {
    wxTextCtrl* ctrl = CtrlOf(edit);
    if (!ctrl) return;
    ctrl->SetFocus();
    // The toolkit selects all of a one-line edit that takes the focus: the caret goes to the end instead, so
    // that what is typed next is added to the line rather than replacing it.
    if (ctrl == m_pInput) m_pInput->SetInsertionPointEnd();
  }
  void SelectAll(Edit edit) override {
    if (wxTextCtrl* ctrl = CtrlOf(edit)) {
      ctrl->SelectAll();
      ctrl->ShowPosition(ctrl->GetInsertionPoint());
    }
  }
  void Copy(Edit edit) override {
    if (wxTextCtrl* ctrl = CtrlOf(edit)) ctrl->Copy();
  }
  void PasteIntoInput() override { m_pInput->Paste(); }
  void CutInput() override { m_pInput->Cut(); }

 private:
  Edit EditOf(const wxWindow* window) const {
    if (window == m_pInput) return kInput;
    if (window == m_pOutput) return kOutput;
    return kNone;
  }
  wxTextCtrl* CtrlOf(Edit edit) const { return edit == kInput ? m_pInput : (edit == kOutput ? m_pOutput : nullptr); }

  void OnCharHook(wxKeyEvent& event) {
    const int keyCode = event.GetKeyCode();
    auto result = CommandPromptLogic::KeyResult::kPass;
    Guard([&] {
      result = m_logic.OnKeyDown(keyCode, event.ControlDown(), EditOf(dynamic_cast<wxWindow*>(event.GetEventObject())));
    });
    switch (result) {
      case CommandPromptLogic::KeyResult::kPass:
        event.Skip();
        break;
      case CommandPromptLogic::KeyResult::kConsumed:
        break;
      case CommandPromptLogic::KeyResult::kRedirect:
        // Typed where the input line is not: the key goes to the input line instead. Escape and the function
        // keys go on to the frame; Enter only moved the focus.
        if (IsFrameKey(keyCode)) {
          event.Skip();
        } else if (const wchar_t typed = TypedCharacter(event)) {
          m_pInput->WriteText(wxString(typed));
        } else if (!IsEnterKey(keyCode)) {
          m_pInput->EmulateKeyPress(event);
        }
        break;
    }
  }

  // Errors of the owner's handling of a line are printed to the output: nothing escapes the handler.
  template <class F>
  void Guard(F&& handler) noexcept {
    try {
      try {
        handler();
      } catch (const EXCEPTION::ExceptionA& e) {
        m_logic.Print(e.GetMessage());
      } catch (...) {
        m_logic.Print(L"An unexpected error occurred.");
      }
    } catch (...) {
    }
  }

  wxTextCtrl* m_pOutput;
  bool m_outputShown = false;  // realized once
  wxTextCtrl* m_pInput;
  CommandPromptLogic m_logic;
};

CommandPromptWnd::CommandPromptWnd(wxWindow* parent, wxWindowID id, CommandPromptWndIF* owner) : wxPanel(parent, id) {
  m_pNotebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNB_BOTTOM);
  m_pPrompt = new Prompt(m_pNotebook, owner);
  GLOBAL::Global* global = GLOBAL::Global::Current();
  GE3D_ASSERT(global && global->m_pGuiDef);
  m_pNotebook->AddPage(
      m_pPrompt, ToWxText(GLOBAL::GetCaptionAttr(global->m_pGuiDef->GetDlgElement(nullptr, L"CommandPromptWnd"))));
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(m_pNotebook, 1, wxEXPAND);
  SetSizer(sizer);
}

CommandPromptWnd::~CommandPromptWnd() = default;

void CommandPromptWnd::Print(const CString& text) { m_pPrompt->GetLogic().Print(text); }

void CommandPromptWnd::Cancel() { m_pPrompt->GetLogic().Cancel(); }

void CommandPromptWnd::SetPromptFont(const wxFont& font) { m_pPrompt->SetEditFont(font); }

void CommandPromptWnd::SetFocus() { m_pPrompt->GetInputCtrl()->SetFocus(); }

wxTextCtrl* CommandPromptWnd::GetOutputCtrl() const { return m_pPrompt->GetOutputCtrl(); }

wxTextCtrl* CommandPromptWnd::GetInputCtrl() const { return m_pPrompt->GetInputCtrl(); }

CommandPromptLogic& CommandPromptWnd::GetLogic() { return m_pPrompt->GetLogic(); }

}  // namespace CT
