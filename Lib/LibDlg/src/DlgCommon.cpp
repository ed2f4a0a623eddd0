// The dialog base: window, start, modal run, handler errors and the remembered position.
#include "LibDlg/DlgCommon.h"

#include <wx/app.h>
#include <wx/combo.h>
#include <wx/display.h>
#include <wx/toplevel.h>

#include "LibDlg/DlgPlacement.h"
#include "LibMfc/MFCApp.h"
#include "LibMfc/WorkArea.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Unattended.h"

namespace DLG {

namespace {

// Closes the drop-down list that is open in the window or below it (a combo box's, a property grid editor's);
// false when none is open.
bool CloseOpenDropDown(wxWindow* window) {
  if (auto* combo = dynamic_cast<wxComboCtrl*>(window); combo && combo->IsPopupShown()) {
    combo->Dismiss();
    return true;
  }
  for (wxWindow* child : window->GetChildren()) {
    if (!child->IsTopLevel() && CloseOpenDropDown(child)) return true;
  }
  return false;
}

ModalAnswerer& Answerer() {
  static ModalAnswerer answerer;
  return answerer;
}

}  // namespace

ModalAnswerer SetModalAnswerer(ModalAnswerer answerer) {
  ModalAnswerer previous = std::move(Answerer());
  Answerer() = std::move(answerer);
  return previous;
}

ModalAnswerScope::ModalAnswerScope(ModalAnswerer answerer)
    : m_previous(SetModalAnswerer([answerer = std::move(answerer)](DlgCommon& dialog) {
        dialog.StartWindow();
        return answerer(dialog);
      })) {}

ModalAnswerScope::~ModalAnswerScope() { SetModalAnswerer(std::move(m_previous)); }

bool CanRunModal() { return wxTheApp && wxTheApp->IsGUI(); }

DlgCommon::DlgCommon(int dialogId, bool takeIcons) : m_dialogId(dialogId), m_takeIcons(takeIcons) {
  // Cancel closes without change in every dialog.
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { EndDialog(wxID_CANCEL); }, wxID_CANCEL);
  // Escape on an open drop-down list closes the list only: the dialog and what was entered in it stay.
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE && CloseOpenDropDown(this)) return;
    event.Skip();
  });
}

DlgCommon::~DlgCommon() {
  // The window goes with the object: where it stood is kept as at the end of a modal run.
  if (m_started) SavePlacement();
}

long DlgCommon::GetDialogStyle() const { return wxDEFAULT_DIALOG_STYLE; }

void DlgCommon::CreateDialog(wxWindow* parent) {
  if (m_created) return;
  Create(parent, m_dialogId, wxString(), wxDefaultPosition, wxDefaultSize, GetDialogStyle());
  m_created = true;
  BuildControls();
}

bool DlgCommon::OnInitDialog() {
  if (auto* app = dynamic_cast<MFC::MFCApp*>(wxTheApp)) {
    const CString title = app->GetProductName();
    if (!title.IsEmpty()) SetTitle(MFC::ToWx(title));
  }
  if (m_takeIcons && wxTheApp) {
    if (auto* main = dynamic_cast<wxTopLevelWindow*>(wxTheApp->GetTopWindow()); main && main != this)
      SetIcons(main->GetIcons());
  }
  RestorePlacement();
  m_started = true;
  return true;
}

void DlgCommon::StartWindow() {
  CreateDialog();
  OnInitDialog();
}

int DlgCommon::DoModal() {
  m_error = nullptr;
  m_ended = false;
  int code = 0;
  if (const ModalAnswerer answerer = Answerer()) {
    code = answerer(*this);
    if (!m_started) return code;
    Hide();
  } else {
    StartWindow();
    // A program's call has nobody to answer the dialog: refused before it is shown, named by its title.
    PLATFORM::RefuseWaitForPerson(L"the answer of the dialog \"" + MFC::FromWx(GetTitle()) + L"\"");
    code = ShowModal();
  }
  SavePlacement();
  if (m_error) {
    std::exception_ptr error = m_error;
    m_error = nullptr;
    std::rethrow_exception(error);
  }
  return code;
}

void DlgCommon::EndDialog(int code) {
  m_ended = true;
  if (IsModal()) {
    EndModal(code);
  } else {
    SetReturnCode(code);
    Hide();
  }
}

void DlgCommon::RunEndingOnError(const std::function<void()>& work) {
  try {
    work();
  } catch (...) {
    m_error = std::current_exception();
    EndDialog(wxID_CANCEL);
  }
}

int DlgCommon::PressButton(int id) {
  m_ended = false;
  wxWindow* button = FindWindow(id);
  wxCommandEvent press(wxEVT_BUTTON, id);
  press.SetEventObject(button ? button : this);
  (button ? button : this)->GetEventHandler()->ProcessEvent(press);
  return m_ended ? GetReturnCode() : 0;
}

wxRect DlgCommon::DialogUnitsRect(int x, int y, int width, int height) const {
  const wxPoint position = ConvertDialogToPixels(wxPoint(x, y));
  const wxSize size = ConvertDialogToPixels(wxSize(width, height));
  return wxRect(position, size);
}

void DlgCommon::SavePlacement() {
  const wxRect rect = GetRect();
  WritePlacement(m_dialogId, DlgRect{rect.x, rect.y, rect.width, rect.height});
}

void DlgCommon::RestorePlacement() {
  const std::optional<DlgRect> saved = ReadPlacement(m_dialogId);
  if (!saved) return;
  // The work area of the display the dialog is on (the first one when it is on none); under Wayland the
  // toolkit places the window itself and only the size applies.
  const int index = wxDisplay::GetFromWindow(this);
  const wxRect area = wxDisplay(static_cast<unsigned>(index == wxNOT_FOUND ? 0 : index)).GetClientArea();
  // A dialog of fixed size keeps the size its controls need; only a resizable one takes the remembered size, made
  // no larger than the work area.
  if (HasFlag(wxRESIZE_BORDER)) {
    SetSize(MFC::FitIntoArea(wxRect(saved->left, saved->top, saved->width, saved->height), area));
  } else {
    const DlgRect rect = FitToScreen(*saved, area.width, area.height, area.x, area.y);
    Move(rect.left, rect.top);
  }
}

}  // namespace DLG
