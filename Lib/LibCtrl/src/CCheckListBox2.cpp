// The check list box: toggling, bulk reading and filling, and the record of its check states.
#include "LibCtrl/CCheckListBox2.h"

#include "CtText.h"
#include "Lib3d/Util/RegHelper.h"
#include "LibCtrl/EventGuard.h"

namespace CT {

CCheckListBox2::CCheckListBox2(const CString& key) : m_key(key) {}

CCheckListBox2::CCheckListBox2(const CString& key, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxSize& size, long style)
    : wxCheckListBox(parent, id, pos, size, 0, nullptr, style), m_key(key) {}

CCheckListBox2::~CCheckListBox2() {
  // The window still exists here: the toolkit's part is destroyed after this body.
  GuardEvent([&] { UTIL::RegHelper(kSection).Write(m_key, StateText()); });
}

void CCheckListBox2::ToggleCheckAll() {
  const unsigned count = GetCount();
  bool allChecked = true;
  for (unsigned i = 0; i < count && allChecked; ++i) allChecked = IsChecked(i);
  for (unsigned i = 0; i < count; ++i) Check(i, !allChecked);
}

std::vector<std::pair<CString, bool>> CCheckListBox2::GetItems() const {
  std::vector<std::pair<CString, bool>> items;
  const unsigned count = GetCount();
  items.reserve(count);
  for (unsigned i = 0; i < count; ++i) items.emplace_back(CString(GetString(i).ToStdWstring()), IsChecked(i));
  return items;
}

void CCheckListBox2::SetItems(const std::vector<std::pair<CString, bool>>& items) {
  Clear();
  // A sorted list puts each text in its place: its mark goes where the text went.
  for (const auto& [text, checked] : items) Check(static_cast<unsigned>(Append(ToWxText(text))), checked);
}

CString CCheckListBox2::StateText() const {
  CString text;
  const unsigned count = GetCount();
  for (unsigned i = 0; i < count; ++i) {
    if (i > 0) text += L",";
    text += IsChecked(i) ? L"1" : L"0";
  }
  return text;
}

}  // namespace CT
