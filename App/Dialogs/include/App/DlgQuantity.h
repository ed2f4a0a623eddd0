// The take-off chooser (resource 426, "Quantities"): the element categories of the quantity take-off in a list, in
// the current language; OK or a double click on a row hands back the English key of the chosen row.
#pragma once

#include <vector>

#include "App/DlgVelaA.h"
#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

class wxListBox;

// What the chooser decides, apart from its window.
class VELA_EXPORT DlgQuantityLogic {
 public:
  // "Window", "Door", "Column", "Slab", "Wall", "Beam", "Footing", "ReinforcingBar", "Space", "ALL".
  static const std::vector<CString>& Keys();

  // The captions of the keys (the Msg elements of "VELA_IDD_QUANTITY" in the current language).
  void Start();
  const std::vector<CString>& GetCaptions() const { return m_captions; }
  // OK or a double click with the row chosen: the result is its key. A row out of range changes nothing and
  // answers false.
  bool Ok(int row);
  const CString& GetResult() const { return m_result; }

 private:
  std::vector<CString> m_captions;
  CString m_result;
};

class VELA_EXPORT DlgQuantity : public DlgVelaA {
 public:
  static constexpr int kId = 426;
  static constexpr int kIdList = 431;

  DlgQuantity();

  // The title, then one row per caption in order, the first selected.
  bool OnInitDialog() override;
  DlgQuantityLogic& GetLogic() { return m_logic; }
  const CString& GetResult() const { return m_logic.GetResult(); }
  wxListBox* GetList() const { return m_list; }

 protected:
  void BuildControls() override;

 private:
  void OnOK();

  DlgQuantityLogic m_logic;
  wxListBox* m_list = nullptr;
};
