// The add-instance dialog: an editable chooser of entity type names (its list sorted) and, when shown, the
// number of instances with a spin. OK (or Enter in the chooser or the count) creates the instances, or refuses the
// name or the count as typed (DlgAddInstanceLogic::Ok); Escape and Cancel end the dialog.
#pragma once

#include <vector>

#include "App/DlgAddInstanceLogic.h"
#include "App/DlgVelaA.h"
#include "App/VelaExport.h"
#include "LibCtrl/AutoSpin.h"

class wxComboBox;

class VELA_EXPORT DlgAddInstance : public DlgVelaA {
 public:
  static constexpr int kId = 380;
  static constexpr int kIdChooser = 474;
  static constexpr int kIdSpin = 475;
  static constexpr int kIdCount = 476;

  DlgAddInstance(STPIF::STPHelper* helper, std::vector<CString> baseTypes, bool showCount);
  ~DlgAddInstance() override;

  // The base's start, the title, the count's spin (hidden with the count), the offered names, row 0 selected.
  bool OnInitDialog() override;
  // OK (and Enter): ends the dialog with wxID_OK once the instances were made; a refused name leaves it open.
  // What the creation throws ends the dialog and reaches the opener through DoModal.
  void OnOK();

  const std::vector<STPIF::Instance*>& GetResult() const { return m_logic.GetResult(); }
  DlgAddInstanceLogic& GetLogic() { return m_logic; }
  wxComboBox* GetChooser() const { return m_chooser; }
  wxTextCtrl* GetCountEdit() const { return m_countEdit; }

 protected:
  void BuildControls() override;

 private:
  // The count's field: a number out of the spin's range stays as typed when the field loses focus (clicking OK takes
  // the focus first), so that OK sees it: a count below 1 is refused there, as the other bad values are.
  class CountEdit : public CT::AutoEdit {
   public:
    void OnKillfocus() override {}
  };

  DlgAddInstanceLogic m_logic;
  CountEdit m_edit;
  CT::AutoSpin m_spin{&m_edit};
  wxComboBox* m_chooser = nullptr;
  wxTextCtrl* m_countEdit = nullptr;
  wxWindow* m_spinButton = nullptr;
};
