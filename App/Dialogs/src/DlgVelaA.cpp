// The layout the fixed-size dialogs share: their content above OK and Cancel.
#include "App/DlgVelaA.h"

#include <wx/button.h>
#include <wx/sizer.h>

wxButton* DlgVelaA::SetContentWithOkCancel(wxSizer* content, int proportion, std::function<void()> onOk, int cancelId) {
  auto* ok = new wxButton(this, wxID_OK, "OK");
  auto* buttons = new wxStdDialogButtonSizer();
  buttons->AddButton(ok);
  buttons->SetCancelButton(new wxButton(this, cancelId, "Cancel"));
  buttons->Realize();
  if (cancelId != wxID_CANCEL) {
    SetEscapeId(cancelId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndDialog(wxID_CANCEL); }, cancelId);
  }
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(content, proportion, wxEXPAND | wxALL, 10);
  sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
  SetSizerAndFit(sizer);
  Bind(
      wxEVT_BUTTON, [onOk = std::move(onOk)](wxCommandEvent&) { onOk(); }, wxID_OK);
  return ok;
}
