// The about dialog and its texts.
#include "App/CAboutDlg.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "LibMfc/MFCApp.h"
#include "LibMfc/WxText.h"

namespace {

// The components this build is made with, in the order they are listed.
constexpr const wchar_t* kTools[] = {L"STEP data access (own reader and writer of ISO 10303-21)",
                                     L"Open CASCADE Technology",
                                     L"Xerces-C++",
                                     L"GLEW",
                                     L"wxWidgets " wxVERSION_NUM_DOT_STRING_T,
                                     L"oneTBB",
                                     L"FreeType",
                                     L"fontconfig",
                                     L"libpng"};

}  // namespace

// The title format starts with a space, so a name "P" and version "2.1" give " P 2.1". Each tool
// is followed by CR LF, the last one too, so the tools text ends with a line break.
AboutTexts MakeAboutTexts(const CString& productName, const CString& productVersion) {
  AboutTexts texts;
  texts.title.Format(L" %s %s", productName.GetString(), productVersion.GetString());
  texts.version = productVersion;
  // The compiler fixes both macros when it compiles this source file, so the date shown moves on
  // only when this file is compiled again, not with each link of the program. They are narrow
  // literals, hence the CString round them for the wide format.
  texts.buildDate.Format(L"Build date [%s %s]", CString(__DATE__).GetString(), CString(__TIME__).GetString());
  for (const wchar_t* tool : kTools) texts.tools += CString(tool) + L"\r\n";
  return texts;
}

void CAboutDlg::BuildControls() {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  auto* head = new wxBoxSizer(wxHORIZONTAL);
  head->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX)), 0,
            wxALL, 8);
  auto* lines = new wxBoxSizer(wxVERTICAL);
  // The four texts start empty and are found again by id in OnInitDialog. An id left out here
  // would make FindWindow answer null there, and the SetLabel on it would crash.
  for (int id : {kIdTarget, kIdVersion, kIdBuildDate, kIdCopyright})
    lines->Add(new wxStaticText(this, id, wxString()), 0, wxBOTTOM, 4);
  head->Add(lines, 1, wxALL, 8);
  sizer->Add(head, 0, wxEXPAND);
  sizer->Add(new wxStaticText(this, kIdToolsLabel, "This software uses following tools."), 0, wxLEFT | wxRIGHT, 8);
  sizer->Add(new wxTextCtrl(this, kIdTools, wxString(), wxDefaultPosition, ConvertDialogToPixels(wxSize(180, 70)),
                            wxTE_MULTILINE | wxTE_READONLY),
             1, wxEXPAND | wxALL, 8);
  sizer->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALIGN_RIGHT | wxALL, 8);
  SetSizerAndFit(sizer);
}

bool CAboutDlg::OnInitDialog() {
  DlgVelaA::OnInitDialog();
  CString name, version, company;
  if (auto* app = dynamic_cast<MFC::MFCApp*>(wxTheApp)) {
    name = app->GetProductName();
    version = app->GetProductVersion();
    company = app->GetCompanyName();
  }
  const AboutTexts texts = MakeAboutTexts(name, version);
  SetTitle(MFC::ToWx(texts.title));
  FindWindow(kIdTarget)->SetLabel(MFC::ToWx(texts.title));
  FindWindow(kIdVersion)->SetLabel(MFC::ToWx(texts.version));
  FindWindow(kIdBuildDate)->SetLabel(MFC::ToWx(texts.buildDate));
  FindWindow(kIdCopyright)->SetLabel(MFC::ToWx(L"Copyright (C) " + company));
  // ChangeValue sets the text without sending a text event, which SetValue would do.
  static_cast<wxTextCtrl*>(FindWindow(kIdTools))->ChangeValue(MFC::ToWx(texts.tools));
  // BuildControls sized the dialog while the texts were still empty, so it has to be fitted again
  // now that they have their real widths.
  Fit();
  return true;
}
