// The main frame's keys and its message bar.
#include "VelaFrameKeys.h"

#include <wx/accel.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/docview.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textentry.h>

#include <functional>

#include "App/TreeNodeInst.h"
#include "App/VelaAppAccess.h"
#include "App/VelaAppTexts.h"
#include "App/VelaErrorLadder.h"
#include "App/VelaMVMainFrm.h"
#include "LibMfc/CatchAtEventBoundary.h"
#include "LibMfc/DocPaneProperties.h"
#include "LibMfc/DocPaneTree.h"
#include "LibMfc/FixedTopPane.h"
#include "LibMfc/MFCView.h"
#include "LibMfc/WxText.h"

namespace {

// The texts of the message bar.
constexpr const wchar_t* kMessageBarButton = L"save";
constexpr const wchar_t* kMessageBarFirstText = L"DEBUG! ENV(DEV_DEBUG)";

// The text field that has the keyboard focus, or null: its editing keys stay its own.
wxTextEntry* FocusedTextEntry() {
  for (wxWindow* window = wxWindow::FindFocus(); window; window = window->GetParent()) {
    if (auto* entry = dynamic_cast<wxTextEntry*>(window)) return entry;
    if (window->IsTopLevel()) break;
  }
  return nullptr;
}

// Whether the window with the keyboard focus lies in the window (a pane's).
bool FocusIsIn(const wxWindow* window) {
  if (!window) return false;
  for (const wxWindow* focus = wxWindow::FindFocus(); focus; focus = focus->GetParent()) {
    if (focus == window) return true;
    if (focus->IsTopLevel()) break;
  }
  return false;
}

// Delete acts on what is seen selected where the key was pressed: in the project tree its selected node's instance
// (any other node, a view or a group, deletes nothing); in the properties pane nothing (its rows have their menu);
// elsewhere the views' selection.
void DeleteWhereFocused(VelaMVMainFrm& frame) {
  if (MFC::DocPaneTree* tree = frame.GetTreeWnd(); tree && FocusIsIn(tree->GetWindow())) {
    auto* node = dynamic_cast<TreeNodeInst*>(tree->GetImp().GetSelectedNode());
    if (node && node->GetInstance()) frame.DocPaneTreeIF_OnCommand(L"_CmdDelete", node);
    return;
  }
  if (MFC::DocPaneProperties* properties = frame.GetPropertiesWnd(); properties && FocusIsIn(properties->GetWindow()))
    return;
  RunReportingErrors([] { ::RunCommand(L"_CmdDelete"); });
}

}  // namespace

void VelaFrameKeys::CreateMessageBar() {
  m_pMessageBar = new wxPanel(&m_frame, VelaMVMainFrm::kIdMessageBar);
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  auto* button = new wxButton(m_pMessageBar, VelaMVMainFrm::kIdMessageBarButton, MFC::ToWx(kMessageBarButton),
                              wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
  button->SetToolTip(MFC::ToWx(VelaAppTexts::Get(VelaAppTexts::kMessageBarButtonTip)));
  auto* image = new wxStaticBitmap(m_pMessageBar, wxID_ANY,
                                   wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MENU, wxSize(16, 16)));
  image->SetToolTip(MFC::ToWx(VelaAppTexts::Get(VelaAppTexts::kMessageBarImageTipTitle) + L"\n" +
                              VelaAppTexts::Get(VelaAppTexts::kMessageBarImageTip)));
  m_pMessageText = new wxStaticText(m_pMessageBar, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                    wxALIGN_LEFT | wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
  sizer->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
  sizer->Add(image, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  sizer->Add(m_pMessageText, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  m_pMessageBar->SetSizer(sizer);
  const int height = m_pMessageBar->GetBestSize().y;
  m_frame.GetAuiManager().AddPane(m_pMessageBar, MFC::FixedTopPane("messagebar", 2, wxSize(-1, height)));
  m_frame.GetAuiManager().Update();
  SetMessageBarText(kMessageBarFirstText);
  // The bar's button has no command of its own.
  VelaMVMainFrm* frame = &m_frame;
  frame->Bind(
      wxEVT_BUTTON, [](wxCommandEvent&) {}, VelaMVMainFrm::kIdMessageBarButton);
  frame->Bind(
      wxEVT_MENU, [frame](wxCommandEvent&) { MFC::CatchAtEventBoundary(frame, [&] { frame->ToggleMessageBar(); }); },
      VelaMVMainFrm::kIdMessageBar);
  frame->Bind(
      wxEVT_UPDATE_UI, [frame](wxUpdateUIEvent& event) { event.Check(frame->IsMessageBarShown()); },
      VelaMVMainFrm::kIdMessageBar);
}

void VelaFrameKeys::SetMessageBarText(const CString& text) {
  if (!m_pMessageText) return;
  m_messageText = text;
  m_pMessageText->SetLabelText(MFC::ToWxCaption(text));
}

CString VelaFrameKeys::GetMessageBarText() const { return m_pMessageText ? m_messageText : CString(); }

bool VelaFrameKeys::IsMessageBarShown() const {
  return m_pMessageBar && m_frame.GetAuiManager().GetPane(m_pMessageBar).IsShown();
}

void VelaFrameKeys::ToggleMessageBar() {
  if (!m_pMessageBar) return;
  wxAuiPaneInfo& pane = m_frame.GetAuiManager().GetPane(m_pMessageBar);
  pane.Show(!pane.IsShown());
  m_frame.GetAuiManager().Update();
}

void VelaFrameKeys::BindKeys() {
  VelaMVMainFrm& frame = m_frame;
  using Ids = VelaMVMainFrm;
  wxAcceleratorEntry entries[] = {
      {wxACCEL_CTRL, 'N', wxID_NEW},
      {wxACCEL_CTRL, 'O', wxID_OPEN},
      {wxACCEL_CTRL, 'S', wxID_SAVE},
      {wxACCEL_CTRL, 'P', wxID_PRINT},
      {wxACCEL_CTRL, 'Z', Ids::kIdUndo},
      {wxACCEL_CTRL, 'Y', Ids::kIdRedo},
      {wxACCEL_CTRL, 'C', Ids::kIdCopy},
      {wxACCEL_CTRL, 'X', Ids::kIdCut},
      {wxACCEL_CTRL, 'V', Ids::kIdPaste},
      {wxACCEL_CTRL, 'A', Ids::kIdSelectAll},
      {wxACCEL_NORMAL, WXK_DELETE, Ids::kIdDelete},
      // The application menu shows Ctrl+Q beside Exit (the toolkit's key of its exit item): the key exits.
      {wxACCEL_CTRL, 'Q', wxID_EXIT},
  };
  frame.SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(entries)), entries));
  auto runByName = [&frame](int id, const wchar_t* name) {
    frame.Bind(
        wxEVT_MENU, [name](wxCommandEvent&) { RunReportingErrors([&] { ::RunCommand(name); }); }, id);
  };
  // A text field with the focus keeps its editing keys: the keys act on its text, not on the model.
  auto textKey = [&frame](int id, const std::function<void(wxTextEntry&)>& edit, const wchar_t* name) {
    frame.Bind(
        wxEVT_MENU,
        [edit, name](wxCommandEvent&) {
          if (wxTextEntry* entry = FocusedTextEntry()) {
            edit(*entry);
          } else if (name) {
            RunReportingErrors([&] { ::RunCommand(name); });
          }
        },
        id);
  };
  // Undo and redo are the model's own (the commands), not the framework's.
  runByName(Ids::kIdUndo, L"_CmdUndo");
  runByName(Ids::kIdRedo, L"_CmdRedo");
  textKey(
      Ids::kIdCopy, [](wxTextEntry& entry) { entry.Copy(); }, nullptr);
  textKey(
      Ids::kIdCut, [](wxTextEntry& entry) { entry.Cut(); }, nullptr);
  textKey(
      Ids::kIdPaste, [](wxTextEntry& entry) { entry.Paste(); }, nullptr);
  textKey(
      Ids::kIdSelectAll, [](wxTextEntry& entry) { entry.SelectAll(); }, L"_CmdEditSelectAll");
  frame.Bind(
      wxEVT_MENU,
      [&frame](wxCommandEvent&) {
        if (wxTextEntry* entry = FocusedTextEntry()) {
          long from = 0;
          long to = 0;
          entry->GetSelection(&from, &to);
          if (from == to) to = from + 1;
          if (from < entry->GetLastPosition()) entry->Remove(from, std::min(to, entry->GetLastPosition()));
        } else {
          DeleteWhereFocused(frame);
        }
      },
      Ids::kIdDelete);
  // A focused window that goes away while the model changes (hidden or made again) leaves the window without a
  // keyboard focus, and then no key reaches the program: the focus goes back to the last window that had it.
  frame.Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
    event.Skip();
    KeepKeyboardFocus();
  });
  // The keys of the table above are taken here first, wherever the focus is in the window: in a pane whose control
  // keeps keys to itself (a grid, a tree), in the command input, on the empty document area (where no window may
  // have the focus that the table would reach). Undo and redo are the active model's also from a text field (whose
  // own lines have no undo). The editing keys (copy, cut, paste, select all) stay with the focused control, and
  // Delete with a focused text field; the table runs them after it.
  frame.Bind(wxEVT_CHAR_HOOK, [this, &frame](wxKeyEvent& event) {
    int id = FrameKeyCommand(event);
    if (id == Ids::kIdCopy || id == Ids::kIdCut || id == Ids::kIdPaste || id == Ids::kIdSelectAll) id = 0;
    if (id == Ids::kIdDelete && FocusedTextEntry()) id = 0;
    if (id == 0) {
      event.Skip();
      return;
    }
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(&frame);
    frame.GetEventHandler()->ProcessEvent(command);
  });
}

int VelaFrameKeys::FrameKeyCommand(const wxKeyEvent& event) {
  const wxAcceleratorTable* table = m_frame.GetAcceleratorTable();
  if (!table || !table->IsOk()) return 0;
  // The table reads key-down events; a letter comes in upper case.
  wxKeyEvent key(wxEVT_KEY_DOWN);
  const int code = event.GetKeyCode();
  key.m_keyCode = code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
  if (key.m_keyCode == WXK_NUMPAD_DELETE) key.m_keyCode = WXK_DELETE;
  key.m_controlDown = event.ControlDown();
  key.m_shiftDown = event.ShiftDown();
  key.m_altDown = event.AltDown();
  key.m_metaDown = event.MetaDown();
  const int id = table->GetCommand(key);
  return id == wxNOT_FOUND ? 0 : id;
}

void VelaFrameKeys::KeepKeyboardFocus() {
  if (wxWindow* focus = wxWindow::FindFocus()) {
    if (wxGetTopLevelParent(focus) == &m_frame) m_lastFocus = focus;
    return;
  }
  if (!m_frame.IsActive()) return;
  wxWindow* last = m_lastFocus.get();
  if (!last || !last->IsShownOnScreen() || !last->IsEnabled()) {
    // Nothing had the focus yet (or it has gone): the active view, where the user works, takes it.
    wxView* view = m_frame.GetDocumentManager() ? m_frame.GetDocumentManager()->GetCurrentView() : nullptr;
    auto* mfcView = dynamic_cast<MFC::MFCView*>(view);
    last = mfcView ? mfcView->GetViewWindow() : nullptr;
  }
  if (last && last->IsShownOnScreen() && last->IsEnabled()) last->SetFocus();
}
