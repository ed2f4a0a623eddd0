// The entity-type chooser (resource 20007, "Select Type"): the entity type names of the active model's schema,
// or only those of given base types and their subtypes, in an editable combo box; OK takes a typed name too when it
// is one of those offered (in any letter case) and hands it back as typed.
#pragma once

#include <vector>

#include "App/DlgVelaA.h"
#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

class wxComboBox;

namespace STPIF {
class STPHelper;
}

// What the chooser decides, apart from its window.
class VELA_EXPORT DlgSelectTypeLogic {
 public:
  // Over the model (not owned); baseTypes empty: every entity type is offered.
  DlgSelectTypeLogic(STPIF::STPHelper* helper, std::vector<CString> baseTypes);

  // The names offered (GetOfferedEntityNames).
  void Start();
  const std::vector<CString>& GetNames() const { return m_names; }
  const std::vector<CString>& GetBaseTypes() const { return m_baseTypes; }
  // OK with the chooser's text: the result is the text as typed; an offered name answers true, any other text
  // shows "MSG_THERE_IS_NO_TYPE" in a message box (when message boxes are on) and answers false.
  bool Ok(const CString& text);
  const CString& GetResult() const { return m_result; }

 private:
  STPIF::STPHelper* m_helper;
  std::vector<CString> m_baseTypes;
  std::vector<CString> m_names;
  CString m_result;
};

class VELA_EXPORT DlgSelectType : public DlgVelaA {
 public:
  static constexpr int kId = 20007;
  static constexpr int kIdChooser = 498;

  DlgSelectType(STPIF::STPHelper* helper, std::vector<CString> baseTypes);

  // The captions, then the chooser filled with the names, its first row selected.
  bool OnInitDialog() override;
  DlgSelectTypeLogic& GetLogic() { return m_logic; }
  const CString& GetResult() const { return m_logic.GetResult(); }
  wxComboBox* GetChooser() const { return m_chooser; }

 protected:
  void BuildControls() override;

 private:
  void OnOK();

  DlgSelectTypeLogic m_logic;
  wxComboBox* m_chooser = nullptr;
};
