// A combo box that remembers the last ten texts entered in it across runs of the program, in the settings under a
// section and an entry-name prefix given by its owner (values "<prefix>0" to "<prefix>9", the most recent first).
#pragma once

#include <wx/combobox.h>

#include <vector>

#include "LibPlatform/CString.h"

namespace CT {

// Puts the text first in the history: every equal entry (exact, case-sensitive) is removed, or, when there is none
// and the history holds maxCount - 1 entries or more, its last entry; then the text goes in front.
void AddToHistoryList(std::vector<CString>& history, const CString& text, int maxCount);

class HistroyComboBox : public wxComboBox {
 public:
  static constexpr int kMaxCount = 10;

  // Reads the ten entries (missing ones empty, all kept) from the settings; the window is made by Create.
  HistroyComboBox(const CString& section, const CString& prefix);
  // Writes the ten entries back: entry i, or the empty text where the history is shorter.
  ~HistroyComboBox() override;

  // Makes the editable combo box; the owner then calls UpdateList.
  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize);

  // Puts the text of the edit field first (the owner calls it when the user confirms).
  void AddCurrentText();
  // Puts the text first (AddToHistoryList) and refills the list.
  void AddToHistory(const CString& text);
  // The list becomes the history, empty entries included, and the edit field its first entry.
  void UpdateList();

  const std::vector<CString>& GetHistory() const { return m_history; }

 private:
  std::vector<CString> m_history;
  int m_maxCount = kMaxCount;
  CString m_section;
  CString m_prefix;
};

}  // namespace CT
