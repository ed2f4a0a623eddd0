// The combo box with a remembered history.
#include "LibCtrl/HistroyComboBox.h"

#include <algorithm>

#include "CtText.h"
#include "Lib3d/Util/RegHelper.h"

namespace CT {

namespace {

CString EntryName(const CString& prefix, int index) {
  CString name;
  name.Format(L"%s%d", prefix.GetString(), index);
  return name;
}

}  // namespace

// Keeps the newest text first and each added text once: adding c to a, b, c gives c, a, b. A new
// text pushes out the last entry once maxCount - 1 are held, so with maxCount 10 a list of 9 stays
// at 9 and one of 10 at 10.
void AddToHistoryList(std::vector<CString>& history, const CString& text, int maxCount) {
  const auto equal = std::count(history.begin(), history.end(), text);
  if (equal > 0) {
    std::erase(history, text);
  } else if (static_cast<int>(history.size()) >= maxCount - 1 && !history.empty()) {
    history.pop_back();
  }
  history.insert(history.begin(), text);
}

HistroyComboBox::HistroyComboBox(const CString& section, const CString& prefix) : m_section(section), m_prefix(prefix) {
  UTIL::RegHelper settings(m_section);
  // A slot with no stored value is read with the empty default and still takes its place in the
  // list.
  for (int i = 0; i < m_maxCount; ++i) m_history.push_back(settings.Read(EntryName(m_prefix, i), CString()));
}

HistroyComboBox::~HistroyComboBox() {
  try {
    UTIL::RegHelper::Batch batch;
    UTIL::RegHelper settings(m_section);
    // Slots past the end of the list are written blank, so that entries stored earlier do not come
    // back at the next start.
    for (int i = 0; i < m_maxCount; ++i)
      settings.Write(EntryName(m_prefix, i), i < static_cast<int>(m_history.size()) ? m_history[i] : CString());
  } catch (...) {
    // A history that cannot be stored is lost; the window goes all the same.
  }
}

bool HistroyComboBox::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
  return wxComboBox::Create(parent, id, wxString(), pos, size, 0, nullptr, wxCB_DROPDOWN);
}

void HistroyComboBox::AddCurrentText() { AddToHistory(CString(GetValue().ToStdWstring())); }

void HistroyComboBox::AddToHistory(const CString& text) {
  AddToHistoryList(m_history, text, m_maxCount);
  UpdateList();
}

void HistroyComboBox::UpdateList() {
  Clear();
  for (const CString& entry : m_history) Append(ToWxText(entry));
  // Clear also empties the edit field, so the newest entry is put back, with ChangeValue because
  // it sends no text event.
  ChangeValue(m_history.empty() ? wxString() : ToWxText(m_history.front()));
}

}  // namespace CT
