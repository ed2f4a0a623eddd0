// The application button of the ribbon: a picture button left of the ribbon's tabs whose click (or Alt+F)
// opens the application menu: the items of the definition's application panel, the recent files and Exit.
#pragma once

#include <wx/bmpbuttn.h>

#include <memory>
#include <vector>

#include "LibPlatform/CString.h"

class wxFileHistory;
class wxMenu;

namespace MFC {

// One entry of the application menu.
struct ApplicationMenuEntry {
  enum class Kind { kItem, kSeparator, kRecentFiles, kExit };
  Kind kind = Kind::kItem;
  int id = 0;        // the command id of an item, wxID_EXIT for Exit
  CString caption;   // the caption of an item (with its mnemonic), the label of the recent files
  wxBitmap picture;  // the item's picture, or none
};

class RibbonApplicationButton : public wxBitmapButton {
 public:
  RibbonApplicationButton(wxWindow* parent, const wxBitmap& picture, const CString& tooltip);

  std::vector<ApplicationMenuEntry>& GetEntries() { return m_entries; }
  // The menu of the entries, with the recent files of history (null: none) as a submenu.
  std::unique_ptr<wxMenu> MakeMenu(wxFileHistory* history) const;

 private:
  std::vector<ApplicationMenuEntry> m_entries;
};

}  // namespace MFC
