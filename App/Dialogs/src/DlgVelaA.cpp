// The layout the fixed-size dialogs share: their content above OK and Cancel.
#include "App/DlgVelaA.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "LibCtrl/AutoSpin.h"
#include "LibCtrl/CCheckListBox2.h"

// Builds the pieces that dialogs have in common: the frame with OK and Cancel, a number field with
// its up-down, the projection choice and a check list with a button for all rows. A dialog makes
// its content first and passes it to SetContentWithOkCancel, which fits the window to what the
// sizer holds at that moment. MakeSpinField connects the controls to the caller's edit and spin
// objects, and InitSpin gives such a spin its value and range.
wxButton* DlgVelaA::SetContentWithOkCancel(wxSizer* content, int proportion, std::function<void()> onOk, int cancelId) {
  auto* ok = new wxButton(this, wxID_OK, "OK");
  auto* buttons = new wxStdDialogButtonSizer();
  buttons->AddButton(ok);
  buttons->SetCancelButton(new wxButton(this, cancelId, "Cancel"));
  buttons->Realize();
  // The toolkit handles Escape and the ending by itself for wxID_CANCEL. Another id needs both set
  // up here, and it still ends with wxID_CANCEL, so callers of DoModal test a single code.
  if (cancelId != wxID_CANCEL) {
    SetEscapeId(cancelId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndDialog(wxID_CANCEL); }, cancelId);
  }
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(content, proportion, wxEXPAND | wxALL, 10);
  sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
  SetSizerAndFit(sizer);
  // The handler does not skip the event, so the toolkit's own OK handling does not run and onOk
  // has to end the dialog itself.
  Bind(
      wxEVT_BUTTON, [onOk = std::move(onOk)](wxCommandEvent&) { onOk(); }, wxID_OK);
  return ok;
}

// The row is returned without being placed, so the caller adds it to a sizer. The edit and spin
// objects stay the caller's; a null unit leaves out the label.
wxSizer* DlgVelaA::MakeSpinField(wxWindow* parent, int editId, int spinId, int editWidth, CT::AutoEdit& edit,
                                 CT::AutoSpin& spin, const wchar_t* unit) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  auto* text = new wxTextCtrl(parent, editId, wxString(), wxDefaultPosition, wxSize(editWidth, -1), wxTE_RIGHT);
  auto* button = new wxSpinButton(parent, spinId, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
  row->Add(text, 0, wxALIGN_CENTER_VERTICAL);
  row->Add(button, 0, wxALIGN_CENTER_VERTICAL);
  if (unit) row->Add(new wxStaticText(parent, wxID_ANY, unit), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
  edit.Attach(text);
  edit.AcceptNumbersOnly();
  spin.Attach(button);
  return row;
}

void DlgVelaA::AddProjectionChoice(wxWindow* parent, wxSizer* content, int boxId, int orthographicId, int perspectiveId,
                                   wxRadioButton*& orthographic, wxRadioButton*& perspective) {
  auto* projection = new wxStaticBoxSizer(new wxStaticBox(parent, boxId, "View projection type"), wxHORIZONTAL);
  // wxRB_GROUP starts a new group that the second button joins, so choosing one clears the other.
  orthographic = new wxRadioButton(projection->GetStaticBox(), orthographicId, "Orthogonal", wxDefaultPosition,
                                   wxDefaultSize, wxRB_GROUP);
  perspective = new wxRadioButton(projection->GetStaticBox(), perspectiveId, "Perspective");
  projection->Add(orthographic, 0, wxALL, 4);
  projection->Add(perspective, 0, wxALL, 4);
  content->Add(projection, 0, wxEXPAND);
}

CT::CCheckListBox2* DlgVelaA::AddCheckListWithSelectAll(wxSizer* content, const wchar_t* key, int listId, int allId,
                                                        int captionId) {
  if (captionId != wxID_NONE) content->Add(new wxStaticText(this, captionId, wxString()), 0, wxBOTTOM, 4);
  // wxLB_SORT orders the rows by text, so a row's index need not match the order of adding.
  auto* list =
      new CT::CCheckListBox2(key, this, listId, wxDefaultPosition, ConvertDialogToPixels(wxSize(160, 80)), wxLB_SORT);
  auto* all = new wxButton(this, allId, wxString());
  // The button and the list are children of the same dialog, so the captured pointer holds as long
  // as the button can be pressed.
  all->Bind(wxEVT_BUTTON, [list](wxCommandEvent&) { list->ToggleCheckAll(); });
  content->Add(list, 1, wxEXPAND | wxBOTTOM, 4);
  content->Add(all, 0, wxALIGN_RIGHT | wxBOTTOM, 8);
  return list;
}

void DlgVelaA::InitSpin(CT::AutoSpin& spin, double value, double min, double max, int digits, double step) {
  spin.m_fValue = value;
  spin.m_fMin = min;
  spin.m_fMax = max;
  spin.m_iDigit = digits;
  spin.m_fIncr = step;
  spin.Init();
}
