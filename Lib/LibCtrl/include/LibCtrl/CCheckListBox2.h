// A check list box with check-all toggling, reading and filling its items in one call, and a record of its check
// states written to the settings when it is destroyed.
#pragma once

#include <wx/checklst.h>

#include <utility>
#include <vector>

#include "LibPlatform/CString.h"

namespace CT {

class CCheckListBox2 : public wxCheckListBox {
 public:
  // The settings section of the recorded check states.
  static constexpr const wchar_t* kSection = L"CHECKLISTBOX_SEC";

  // Not yet a window (two-step creation, as the toolkit's own controls); key names the recorded states.
  explicit CCheckListBox2(const CString& key);
  CCheckListBox2(const CString& key, wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = 0);
  // Records the check states (StateText) under the key in section kSection.
  ~CCheckListBox2() override;

  // Checks every item when at least one is unchecked, otherwise unchecks every item.
  void ToggleCheckAll();
  // The items in list order with their check marks.
  std::vector<std::pair<CString, bool>> GetItems() const;
  // Empties the list, then appends the texts in order (no sorting) with their check marks.
  void SetItems(const std::vector<std::pair<CString, bool>>& items);
  // The check state of every item in list order, 0 or 1, joined by "," ("" for an empty list). The toolkit's
  // check list knows two states; its 4 pixels of extra room per item are the toolkit's own padding.
  CString StateText() const;

  const CString& GetKey() const { return m_key; }

 private:
  CString m_key;
};

}  // namespace CT
