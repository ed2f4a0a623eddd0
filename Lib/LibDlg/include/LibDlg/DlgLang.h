// The language dialog: the user chooses the language of the user interface, the value of the system variable
// "Language"; texts looked up afterwards come in that language.
#pragma once

#include <memory>

#include "LibDlg/DlgCommon.h"

class wxChoice;

namespace DLG {

// The window of the language dialog (resource 5075): the languages in a list, 5002, with OK and Cancel.
class DlgLangImp : public DlgCommon {
 public:
  static constexpr int kId = 5075;
  static constexpr int kIdList = 5002;

  DlgLangImp();
  // The caption of "DlgLang", the languages' captions in value order, the present language selected.
  bool OnInitDialog() override;
  // Stores the selected entry's value as "Language" and closes with OK.
  void OnOK();

 protected:
  void BuildControls() override;

 private:
  wxChoice* m_list = nullptr;
};

// The public face of the language dialog.
class DlgLang {
 public:
  DlgLang();
  virtual ~DlgLang();
  DlgLang(const DlgLang&) = delete;
  DlgLang& operator=(const DlgLang&) = delete;

  int DoModal();

 private:
  std::unique_ptr<DlgLangImp> m_imp;
};

}  // namespace DLG
