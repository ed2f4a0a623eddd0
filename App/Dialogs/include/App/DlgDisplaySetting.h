// The display setting (resource 20135, "Display Setting"): the storeys and the element types of a model, each with a
// check mark for shown, in two sorted check lists under their captions; Select All toggles a list's marks; OK hands
// both lists back as shown (alphabetical, with the user's marks).
#pragma once

#include <utility>
#include <vector>

#include "App/DlgVelaA.h"
#include "App/VelaExport.h"

namespace CT {
class CCheckListBox2;
}

class VELA_EXPORT DlgDisplaySetting : public DlgVelaA {
 public:
  static constexpr int kId = 20135;
  static constexpr int kIdStoreys = 20137, kIdTypes = 20136;
  static constexpr int kIdStoreysAll = 20139, kIdTypesAll = 20138;
  static constexpr int kIdStoreysCaption = 490, kIdTypesCaption = 491;
  // The keys of the lists' recorded check states.
  static constexpr const wchar_t* kKeyStoreys = L"DlgDisplaySettingListStories";
  static constexpr const wchar_t* kKeyTypes = L"DlgDisplaySettingListClasses";

  using CheckItems = std::vector<std::pair<CString, bool>>;
  DlgDisplaySetting(CheckItems storeys, CheckItems types);

  // The captions, then each list filled with its items and marks.
  bool OnInitDialog() override;
  // The lists as given, and after OK as the dialog showed them.
  const CheckItems& GetStoreys() const { return m_storeys; }
  const CheckItems& GetTypes() const { return m_types; }
  CT::CCheckListBox2* GetStoreysList() const { return m_storeysList; }
  CT::CCheckListBox2* GetTypesList() const { return m_typesList; }

 protected:
  void BuildControls() override;

 private:
  CheckItems m_storeys;
  CheckItems m_types;
  CT::CCheckListBox2* m_storeysList = nullptr;
  CT::CCheckListBox2* m_typesList = nullptr;
};
