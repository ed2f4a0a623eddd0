// The filter dialog: the entity types and the storeys of a selection, each with a check mark, in two sorted check
// lists; Select All toggles a list's marks; OK hands both lists back as shown (alphabetical, with the user's marks).
#pragma once

#include <utility>
#include <vector>

#include "App/DlgVelaA.h"
#include "App/VelaExport.h"

namespace CT {
class CCheckListBox2;
}

class VELA_EXPORT DlgFilter : public DlgVelaA {
 public:
  static constexpr int kId = 387;
  static constexpr int kIdTypes = 606;
  static constexpr int kIdStoreys = 611;
  static constexpr int kIdTypesAll = 609;
  static constexpr int kIdStoreysAll = 612;

  using CheckItems = std::vector<std::pair<CString, bool>>;
  DlgFilter(CheckItems types, CheckItems storeys);

  // The captions, then each list filled with its items and marks.
  bool OnInitDialog() override;
  // The lists as given, and after OK as the dialog showed them.
  const CheckItems& GetTypes() const { return m_types; }
  const CheckItems& GetStoreys() const { return m_storeys; }
  CT::CCheckListBox2* GetTypesList() const { return m_typesList; }
  CT::CCheckListBox2* GetStoreysList() const { return m_storeysList; }

 protected:
  void BuildControls() override;

 private:
  CheckItems m_types;
  CheckItems m_storeys;
  CT::CCheckListBox2* m_typesList = nullptr;
  CT::CCheckListBox2* m_storeysList = nullptr;
};
