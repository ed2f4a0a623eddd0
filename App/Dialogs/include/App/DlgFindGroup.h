// The search dialog (resource 20003, "Search"): a tab per kind of search, the property-set page and the hyperlink
// page, above the two options the pages share (case sensitivity and regular expressions). OK records the chosen
// page and has that page collect its input; every input is remembered in the settings, and nothing is stored when
// the dialog is cancelled.
#pragma once

#include <wx/panel.h>

#include <vector>

#include "App/DlgVelaA.h"
#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

class wxButton;
class wxCheckBox;
class wxNotebook;
class wxStaticBox;

namespace CT {
class HistroyComboBox;
}

class DlgFindGroup;

// A page of the search dialog. The tabs show and hide the pages themselves (a page hidden by hand could not be
// chosen any more).
class VELA_EXPORT DlgFindBase {
 public:
  virtual ~DlgFindBase() = default;
  // Whether the page's input is complete (the group's OK is enabled exactly then).
  virtual bool IsReady() const = 0;
  // Keeps the page's input for the caller and remembers it.
  virtual void Collect() = 0;
};

// The property-set page (resource 379): the set's name, the property's name and its value, each searched only when
// its box is ticked, each with the last ten texts entered. Enter and Escape in the page act as the group's OK and
// Cancel.
class VELA_EXPORT DlgFindByProperty : public wxPanel, public DlgFindBase {
 public:
  static constexpr int kId = 379;
  static constexpr int kIdPName = 464, kIdPValue = 466, kIdPSetName = 470;
  static constexpr int kIdChPSetName = 473, kIdChPName = 469, kIdChPValue = 432;
  static constexpr const wchar_t* kSection = L"DlgFindByProperty";

  DlgFindByProperty(DlgFindGroup* group, wxWindow* parent);
  // The page's start: captions, the histories with their newest texts shown, the remembered boxes, the fields
  // and the group's OK enabled accordingly.
  void Start();

  bool IsReady() const override;
  void Collect() override;

  // The collected texts (empty until Collect).
  const CString& GetPropertyName() const { return m_pName; }
  const CString& GetPropertyValue() const { return m_pValue; }
  const CString& GetPropertySetName() const { return m_pSetName; }
  // The check states as the page last read or collected them.
  bool IsPropertySetNameChecked() const { return m_chPsetName != 0; }
  bool IsPropertyNameChecked() const { return m_chPName != 0; }
  bool IsPropertyValueChecked() const { return m_chPValue != 0; }

 private:
  void ReadControls();
  // Each field enabled exactly when its box is ticked; the group's OK enabled exactly when the page is ready.
  void EnableControls();

  DlgFindGroup* m_group;
  CT::HistroyComboBox* m_cbPName = nullptr;
  CT::HistroyComboBox* m_cbPValue = nullptr;
  CT::HistroyComboBox* m_cbPSetName = nullptr;
  wxCheckBox* m_checkPSetName = nullptr;
  wxCheckBox* m_checkPName = nullptr;
  wxCheckBox* m_checkPValue = nullptr;
  CString m_pName;
  CString m_pValue;
  CString m_pSetName;
  int m_chPsetName = 1;
  int m_chPName = 1;
  int m_chPValue = 1;
};

// The hyperlink page (resource 382): no input of its own, always ready.
class VELA_EXPORT DlgFindByHyperLink : public wxPanel, public DlgFindBase {
 public:
  static constexpr int kId = 382;

  explicit DlgFindByHyperLink(wxWindow* parent);

  bool IsReady() const override { return true; }
  void Collect() override {}
};

class VELA_EXPORT DlgFindGroup : public DlgVelaA {
 public:
  static constexpr int kId = 20003;
  static constexpr int kIdTab = 468, kIdCase = 467, kIdRegExp = 427, kIdOk = 471, kIdOptions = 492;
  static constexpr int kPageProperty = 0, kPageHyperLink = 1;
  static constexpr const wchar_t* kSection = L"DlgFindGroup";

  DlgFindGroup();

  bool OnInitDialog() override;
  // OK: the options are remembered, the chosen page collects its input and the dialog ends with wxID_OK.
  void OnOK();
  // Shows the page of the tab, the options enabled unless it is the hyperlink page, OK enabled exactly when the
  // page is ready.
  void SwitchPage(int page);
  // Enables or disables OK (the pages call it as their input changes).
  void EnableOk(bool enable);

  // The page chosen at OK: kPageProperty or kPageHyperLink; 2 (none) until then.
  int GetChosenPage() const { return m_chosenPage; }
  bool IsCaseSensitive() const { return m_chCase != 0; }
  bool IsRegularExpression() const { return m_chRegExp != 0; }
  DlgFindByProperty* GetPropertyPage() const { return m_propertyPage; }
  DlgFindByHyperLink* GetHyperLinkPage() const { return m_hyperLinkPage; }

 protected:
  void BuildControls() override;

 private:
  void ReadControls();

  DlgFindByProperty* m_propertyPage = nullptr;
  DlgFindByHyperLink* m_hyperLinkPage = nullptr;
  std::vector<DlgFindBase*> m_pages;
  int m_chosenPage = 2;
  wxNotebook* m_tab = nullptr;
  wxCheckBox* m_checkCase = nullptr;
  wxCheckBox* m_checkRegExp = nullptr;
  wxStaticBox* m_options = nullptr;
  wxButton* m_ok = nullptr;
  int m_chCase = 0;
  int m_chRegExp = 1;
};
