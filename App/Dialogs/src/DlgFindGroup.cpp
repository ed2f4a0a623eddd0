// The search dialog: its two pages, the options they share, and OK.
#include "App/DlgFindGroup.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "App/DlgCaptions.h"
#include "Lib3d/Util/RegHelper.h"
#include "LibCtrl/HistroyComboBox.h"
#include "LibMfc/WxText.h"

namespace {

// Runs the search dialog: a notebook with a property page and a hyperlink page, and search options
// that apply to the first. A page reports through IsReady whether it can be searched with, and the
// group enables OK accordingly, on each page switch and on each change in the property page. OK
// stores the options, notes the chosen page and has it collect its input before the dialog ends.
// Checks and options are kept in the settings between runs. This helper reads the text now in a
// combo box.
CString TextOf(const wxComboBox* combo) { return MFC::FromWx(combo->GetValue()); }

}  // namespace

// ---- The property-set page ----

DlgFindByProperty::DlgFindByProperty(DlgFindGroup* group, wxWindow* parent) : wxPanel(parent, kId), m_group(group) {
  const int fieldWidth = FromDIP(260);
  auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
  grid->AddGrowableCol(1);
  // Builds one row, a check box and the combo box it switches on, and hands both back through the
  // reference parameters. The event handlers capture only this, since those references are gone by
  // the time an event arrives.
  const auto field = [&](int checkId, const char* caption, int comboId, const wchar_t* prefix, wxCheckBox*& check,
                         CT::HistroyComboBox*& combo) {
    check = new wxCheckBox(this, checkId, caption);
    combo = new CT::HistroyComboBox(kSection, prefix);
    combo->Create(this, comboId, wxDefaultPosition, wxSize(fieldWidth, -1));
    grid->Add(check, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(combo, 1, wxEXPAND);
    check->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { EnableControls(); });
    const auto changed = [this](wxCommandEvent&) { m_group->EnableOk(IsReady()); };
    // Typing and picking from the history send different events, and either can make the page
    // ready or not.
    combo->Bind(wxEVT_TEXT, changed);
    combo->Bind(wxEVT_COMBOBOX, changed);
  };
  field(kIdChPSetName, "PropertySet Name", kIdPSetName, L"m_cbPSetName", m_checkPSetName, m_cbPSetName);
  field(kIdChPName, "Proprety Name", kIdPName, L"m_cbPName", m_checkPName, m_cbPName);
  field(kIdChPValue, "Property Value", kIdPValue, L"m_cbPValue", m_checkPValue, m_cbPValue);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(grid, 1, wxEXPAND | wxALL, 8);
  SetSizer(sizer);

  // Enter and Escape belong to the group: OK (when it is enabled) and Cancel.
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
      case WXK_RETURN:
      case WXK_NUMPAD_ENTER:
        m_group->RunEndingOnError([this] {
          if (IsReady()) m_group->OnOK();
        });
        break;
      case WXK_ESCAPE:
        m_group->EndDialog(wxID_CANCEL);
        break;
      default:
        event.Skip();
    }
  });
}

void DlgFindByProperty::Start() {
  // The title found here only labels the panel; the text on the tab is set by the group.
  SetDialogCaptions(this, L"VELA_IDD_FIND_BY_PROPERTY",
                    {{kIdChPSetName, L"VELA_IDD_FIND_BY_PROPERTY_CH_PSETNAME"},
                     {kIdChPName, L"VELA_IDD_FIND_BY_PROPERTY_CH_PNAME"},
                     {kIdChPValue, L"VELA_IDD_FIND_BY_PROPERTY_CH_PVALUE"}});
  for (CT::HistroyComboBox* combo : {m_cbPName, m_cbPValue, m_cbPSetName}) combo->UpdateList();
  UTIL::RegHelper settings(kSection);
  m_chPsetName = settings.ReadInt(L"m_chPsetName", m_chPsetName);
  m_chPName = settings.ReadInt(L"m_chPName", m_chPName);
  m_chPValue = settings.ReadInt(L"m_chPValue", m_chPValue);
  m_checkPSetName->SetValue(m_chPsetName != 0);
  m_checkPName->SetValue(m_chPName != 0);
  m_checkPValue->SetValue(m_chPValue != 0);
  // Setting a check box from code sends no event, so the combo boxes and OK have to be brought in
  // line here.
  EnableControls();
}

void DlgFindByProperty::ReadControls() {
  m_chPsetName = m_checkPSetName->GetValue() ? 1 : 0;
  m_chPName = m_checkPName->GetValue() ? 1 : 0;
  m_chPValue = m_checkPValue->GetValue() ? 1 : 0;
}

// A combo box can be used only while its check box is set. Its text stays when it is disabled, and
// IsReady then ignores it.
void DlgFindByProperty::EnableControls() {
  ReadControls();
  m_cbPSetName->Enable(m_chPsetName != 0);
  m_cbPName->Enable(m_chPName != 0);
  m_cbPValue->Enable(m_chPValue != 0);
  m_group->EnableOk(IsReady());
}

// Ready means at least one checked field and no checked field without text. Name checked with
// "Width" is ready; with Value also checked but empty it is not, and neither is a page with
// nothing checked.
bool DlgFindByProperty::IsReady() const {
  const std::pair<const wxCheckBox*, const CT::HistroyComboBox*> fields[] = {
      {m_checkPSetName, m_cbPSetName}, {m_checkPName, m_cbPName}, {m_checkPValue, m_cbPValue}};
  bool anyChecked = false;
  for (const auto& [check, combo] : fields) {
    if (!check->GetValue()) continue;
    anyChecked = true;
    if (TextOf(combo).IsEmpty()) return false;
  }
  return anyChecked;
}

// Takes the page's input over into the members and the settings. It checks nothing itself, so OnOK
// asks IsReady first.
void DlgFindByProperty::Collect() {
  ReadControls();
  {
    // The block ends the batch right after the three writes that belong together.
    UTIL::RegHelper::Batch batch;
    UTIL::RegHelper settings(kSection);
    settings.WriteInt(L"m_chPsetName", m_chPsetName);
    settings.WriteInt(L"m_chPName", m_chPName);
    settings.WriteInt(L"m_chPValue", m_chPValue);
  }
  // All three texts are taken, those of unchecked fields too; the flags tell which of them count.
  m_pName = TextOf(m_cbPName);
  m_pValue = TextOf(m_cbPValue);
  m_pSetName = TextOf(m_cbPSetName);
  for (CT::HistroyComboBox* combo : {m_cbPName, m_cbPValue, m_cbPSetName}) combo->AddCurrentText();
}

// ---- The hyperlink page ----

DlgFindByHyperLink::DlgFindByHyperLink(wxWindow* parent) : wxPanel(parent, kId) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(new wxStaticText(this, wxID_ANY, "Search Hyper Link"), 0, wxALL, 12);
  SetSizer(sizer);
}

// ---- The group ----

DlgFindGroup::DlgFindGroup() : DlgVelaA(kId) {}

void DlgFindGroup::BuildControls() {
  m_tab = new wxNotebook(this, kIdTab);
  m_propertyPage = new DlgFindByProperty(this, m_tab);
  m_hyperLinkPage = new DlgFindByHyperLink(m_tab);
  m_tab->AddPage(m_propertyPage, "PropertySet", true);
  m_tab->AddPage(m_hyperLinkPage, "HyperLink");
  // The order must be that of the AddPage calls, because the notebook's page number is used as the
  // index here.
  m_pages = {m_propertyPage, m_hyperLinkPage};

  m_options = new wxStaticBox(this, kIdOptions, "Search Option");
  auto* options = new wxStaticBoxSizer(m_options, wxHORIZONTAL);
  m_checkCase = new wxCheckBox(m_options, kIdCase, "Case Sensitive(&C)");
  m_checkRegExp = new wxCheckBox(m_options, kIdRegExp, "Regular Expressoin(&E)");
  options->Add(m_checkCase, 0, wxALL, 4);
  options->Add(m_checkRegExp, 0, wxALL, 4);

  m_ok = new wxButton(this, kIdOk, "OK");
  m_ok->SetDefault();
  auto* buttons = new wxStdDialogButtonSizer();
  // Named explicitly so that the sizer knows the button whatever its id; Realize then puts the
  // buttons in the platform's order.
  buttons->SetAffirmativeButton(m_ok);
  buttons->SetCancelButton(new wxButton(this, wxID_CANCEL, "Cancel"));
  buttons->Realize();

  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(m_tab, 1, wxEXPAND | wxALL, 10);
  sizer->Add(options, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
  sizer->Add(buttons, 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(sizer);

  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { RunEndingOnError([this] { OnOK(); }); }, kIdOk);
  m_tab->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
    // Book events travel up to parent windows, so one from a book inside a page would arrive here
    // as well.
    if (event.GetEventObject() == m_tab) SwitchPage(event.GetSelection());
    event.Skip();
  });
}

bool DlgFindGroup::OnInitDialog() {
  DlgVelaA::OnInitDialog();
  SetDialogCaptions(this, L"VELA_IDD_FIND_GROUP",
                    {{kIdOptions, L"VELA_IDD_FIND_GROUP_SEARCH_OPTION"},
                     {kIdCase, L"VELA_IDD_FIND_BY_PROPERTY_CH_CASE"},
                     {kIdRegExp, L"VELA_IDD_FIND_BY_PROPERTY_REGEXP"},
                     {kIdOk, L"VELA_IDD_FIND_GROUP_OK"}});
  m_tab->SetPageText(kPageProperty, MFC::ToWx(GetDialogCaptions(L"VELA_IDD_FIND_BY_PROPERTY", {}).title));
  m_tab->SetPageText(kPageHyperLink, MFC::ToWx(GetDialogCaptions(L"VELA_IDD_FIND_BY_HYPERLINK", {}).title));
  m_propertyPage->Start();
  m_tab->ChangeSelection(kPageProperty);
  // ChangeSelection sends no page event, so the options and OK are set by a direct call.
  SwitchPage(kPageProperty);
  UTIL::RegHelper settings(kSection);
  m_chCase = settings.ReadInt(L"m_chCase", m_chCase);
  m_chRegExp = settings.ReadInt(L"m_chRegExp", m_chRegExp);
  m_checkCase->SetValue(m_chCase != 0);
  m_checkRegExp->SetValue(m_chRegExp != 0);
  GetSizer()->SetSizeHints(this);
  Layout();
  return true;
}

void DlgFindGroup::SwitchPage(int page) {
  // The notebook reports -1 when no page is selected.
  if (page < 0 || page >= static_cast<int>(m_pages.size())) return;
  // Used instead of SetSelection because it sends no event, which would call this method again.
  if (m_tab->GetSelection() != page) m_tab->ChangeSelection(static_cast<std::size_t>(page));
  // Case and regular expression have no part in the hyperlink page, so they are greyed out there
  // but keep their values.
  const bool options = page != kPageHyperLink;
  m_options->Enable(options);
  m_checkCase->Enable(options);
  m_checkRegExp->Enable(options);
  EnableOk(m_pages[page]->IsReady());
}

void DlgFindGroup::EnableOk(bool enable) {
  // The pages are built before the OK button, and their handlers can call this while it does not
  // exist yet.
  if (m_ok) m_ok->Enable(enable);
}

void DlgFindGroup::ReadControls() {
  m_chCase = m_checkCase->GetValue() ? 1 : 0;
  m_chRegExp = m_checkRegExp->GetValue() ? 1 : 0;
}

void DlgFindGroup::OnOK() {
  const int page = m_tab->GetSelection();
  // OK stays disabled while the page is not ready; a press that comes all the same changes nothing.
  if (page < 0 || page >= static_cast<int>(m_pages.size()) || !m_pages[page]->IsReady()) return;
  ReadControls();
  {
    UTIL::RegHelper::Batch batch;
    UTIL::RegHelper settings(kSection);
    settings.WriteInt(L"m_chCase", m_chCase);
    settings.WriteInt(L"m_chRegExp", m_chRegExp);
  }
  // Noted before the dialog closes, so that the page used for the search is known afterwards.
  m_chosenPage = page;
  m_pages[page]->Collect();
  EndDialog(wxID_OK);
}
