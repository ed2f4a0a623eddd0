// The ribbon's widgets and the application button with its menu.
#include <wx/choice.h>
#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>

#include <algorithm>

#include "Lib3d/Base/Assert.h"
#include "LibMfc/RibbonApplicationButton.h"
#include "LibMfc/WxText.h"
#include "RibbonWxSink.h"

namespace MFC {

namespace {

// The panel of a ribbon page: it lays out its button bars, separators and combo boxes in a row.
constexpr long kPanelStyle = wxRIBBON_PANEL_NO_AUTO_MINIMISE;

// The result is always size by size pixels, so every picture in a button bar has the bar's size: a
// 16 by 16 picture asked for at 32 is scaled up to 32 by 32. A null or invalid picture is no
// error.
wxBitmap ToWxBitmap(const UTIL::Bitmap* bitmap, int size) {
  if (!bitmap || !bitmap->IsValid()) {
    // A transparent picture: the button shows its caption alone.
    wxImage blank(size, size);
    // The alpha plane has to exist before the fill: without it GetAlpha returns null.
    blank.InitAlpha();
    std::fill(blank.GetAlpha(), blank.GetAlpha() + static_cast<size_t>(size) * size, 0);
    return wxBitmap(blank);
  }
  wxImage image = ToWxImage(*bitmap);
  if (image.GetWidth() != size || image.GetHeight() != size) image.Rescale(size, size, wxIMAGE_QUALITY_HIGH);
  return wxBitmap(image);
}

// Ribbon buttons show their captions as they are: the mnemonic of a menu caption is dropped.
wxString ButtonLabel(const CString& caption) { return wxStripMenuCodes(ToWx(caption), wxStrip_Mnemonics); }

}  // namespace

// wxImage keeps colour and alpha in two separate planes, so each source pixel is split: three
// bytes go to the one, one byte to the other.
wxImage ToWxImage(const UTIL::Bitmap& bitmap) {
  wxImage image(bitmap.GetWidth(), bitmap.GetHeight());
  image.InitAlpha();
  unsigned char* rgb = image.GetData();
  unsigned char* alpha = image.GetAlpha();
  for (int y = 0; y < bitmap.GetHeight(); ++y) {
    for (int x = 0; x < bitmap.GetWidth(); ++x) {
      // The pixel's index counted row by row: in a picture 16 wide, x 2 and y 1 give 18, so its
      // colour is at bytes 54 to 56 and its alpha at byte 18.
      const size_t i = static_cast<size_t>(y) * bitmap.GetWidth() + x;
      const uint8_t* p = bitmap.GetPixel(x, y);
      rgb[i * 3] = p[0];
      rgb[i * 3 + 1] = p[1];
      rgb[i * 3 + 2] = p[2];
      // Only 32-bit pixels have a fourth byte to read; others become opaque.
      alpha[i] = bitmap.GetBitsPerPixel() == 32 ? p[3] : 0xFF;
    }
  }
  return image;
}

RibbonApplicationButton::RibbonApplicationButton(wxWindow* parent, const wxBitmap& picture, const CString& tooltip)
    : wxBitmapButton(parent, wxID_ANY, picture, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE) {
  SetToolTip(ToWx(tooltip));
}

// Builds a new menu from the collected entries at each call and leaves the entries as they are, so
// the recent files are those of the history at that moment. The caller owns the menu.
std::unique_ptr<wxMenu> RibbonApplicationButton::MakeMenu(wxFileHistory* history) const {
  auto menu = std::make_unique<wxMenu>();
  for (const ApplicationMenuEntry& entry : m_entries) {
    switch (entry.kind) {
      case ApplicationMenuEntry::Kind::kSeparator:
        menu->AppendSeparator();
        break;
      case ApplicationMenuEntry::Kind::kRecentFiles: {
        auto* recent = new wxMenu;
        if (history) history->AddFilesToMenu(recent);
        wxMenuItem* item = menu->AppendSubMenu(recent, ToWx(entry.caption));
        // Without a history, or with an empty one, the submenu has no items and its entry is
        // greyed instead of left out.
        item->Enable(recent->GetMenuItemCount() > 0);
        break;
      }
      case ApplicationMenuEntry::Kind::kItem:
      case ApplicationMenuEntry::Kind::kExit: {
        auto* item = new wxMenuItem(menu.get(), entry.id, ToWx(entry.caption));
        if (entry.picture.IsOk()) item->SetBitmap(entry.picture);
        menu->Append(item);
        break;
      }
    }
  }
  return menu;
}

RibbonWxSink::RibbonWxSink(wxRibbonBar* bar) : m_pBar(bar) { GE3D_ASSERT(bar); }

void RibbonWxSink::RibbonSinkIF_ApplicationButton(const UTIL::Bitmap& image, const CString& tooltip) {
  m_pAppButton = new RibbonApplicationButton(m_pBar, wxBitmap(ToWxImage(image)), tooltip);
}

// The flag routes the Add calls that follow to the menu's entries. It stays false without an
// application button, so the recent files and the exit entry are then dropped.
void RibbonWxSink::RibbonSinkIF_BeginApplicationMenu() { m_inApplicationMenu = m_pAppButton != nullptr; }

void RibbonWxSink::RibbonSinkIF_AddRecentFiles(const CString& label) {
  if (m_inApplicationMenu)
    m_pAppButton->GetEntries().push_back({ApplicationMenuEntry::Kind::kRecentFiles, 0, label, {}});
}

void RibbonWxSink::RibbonSinkIF_AddExit(int id, const CString& caption, const UTIL::Bitmap* small) {
  if (!m_inApplicationMenu) return;
  m_pAppButton->GetEntries().push_back(
      {ApplicationMenuEntry::Kind::kExit, id, caption, small ? ToWxBitmap(small, 16) : wxBitmap()});
}

void RibbonWxSink::RibbonSinkIF_EndApplicationMenu() { m_inApplicationMenu = false; }

void RibbonWxSink::RibbonSinkIF_BeginCategory(const CString& caption) {
  m_pPage = new wxRibbonPage(m_pBar, wxID_ANY, ToWx(caption));
}

void RibbonWxSink::RibbonSinkIF_EndCategory() { m_pPage = nullptr; }

void RibbonWxSink::RibbonSinkIF_BeginPanel(const CString& caption) {
  GE3D_ASSERT(m_pPage);
  m_pPanel =
      new wxRibbonPanel(m_pPage, wxID_ANY, ToWx(caption), wxNullBitmap, wxDefaultPosition, wxDefaultSize, kPanelStyle);
  m_pPanel->SetSizer(new wxBoxSizer(wxHORIZONTAL));
  // The first button of the new panel must make its own bar, not join that of the panel before.
  m_pButtons = nullptr;
}

void RibbonWxSink::RibbonSinkIF_EndPanel() {
  m_pPanel = nullptr;
  m_pButtons = nullptr;
}

// Returns the widget that carries the button, not one of its own: buttons of one bar share the
// pointer, as do all menu entries, and only the id tells them apart.
void* RibbonWxSink::RibbonSinkIF_AddButton(const RibbonButton& button) {
  if (m_inApplicationMenu) {
    const UTIL::Bitmap* picture = button.small ? button.small : button.large;
    m_pAppButton->GetEntries().push_back({ApplicationMenuEntry::Kind::kItem, static_cast<int>(button.id),
                                          button.caption, picture ? ToWxBitmap(picture, 16) : wxBitmap()});
    return m_pAppButton;
  }
  GE3D_ASSERT(m_pPanel);
  // A bar is made only when a button needs one, and neighbouring buttons share it: two buttons, a
  // separator and a button make two bars.
  if (!m_pButtons) {
    m_pButtons = new wxRibbonButtonBar(m_pPanel);
    m_pPanel->GetSizer()->Add(m_pButtons, 0, wxEXPAND);
  }
  // A button with a small picture only shows it in its large form too, enlarged.
  const UTIL::Bitmap* large = button.large ? button.large : button.small;
  const UTIL::Bitmap* small = button.small ? button.small : button.large;
  m_pButtons->AddButton(static_cast<int>(button.id), ButtonLabel(button.caption), ToWxBitmap(large, 32),
                        ToWxBitmap(small, 16), wxNullBitmap, wxNullBitmap, wxRIBBON_BUTTON_NORMAL,
                        ToWx(button.caption));
  return m_pButtons;
}

void RibbonWxSink::RibbonSinkIF_AddSeparator() {
  if (m_inApplicationMenu) {
    m_pAppButton->GetEntries().push_back({ApplicationMenuEntry::Kind::kSeparator, 0, {}, {}});
    return;
  }
  GE3D_ASSERT(m_pPanel);
  // Button bars have no separators: the bar ends, and a thin vertical line stands before the next one.
  m_pButtons = nullptr;
  m_pPanel->GetSizer()->Add(new wxStaticLine(m_pPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL), 0,
                            wxEXPAND | wxLEFT | wxRIGHT, 3);
}

void* RibbonWxSink::RibbonSinkIF_AddComboBox(const RibbonComboBox& comboBox) {
  if (m_inApplicationMenu) return nullptr;  // a menu has no place for a list
  GE3D_ASSERT(m_pPanel);
  // Ends the current bar, so that buttons added later stand to the right of the list and not in
  // the bar before it.
  m_pButtons = nullptr;
  wxArrayString items;
  for (const CString& item : comboBox.items) items.Add(ToWx(item));
  auto* choice = new wxChoice(m_pPanel, static_cast<int>(comboBox.id), wxDefaultPosition, wxDefaultSize, items);
  // A new wxChoice has nothing selected; an empty one has no item 0 to select.
  if (!items.IsEmpty()) choice->SetSelection(0);
  m_pPanel->GetSizer()->Add(choice, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 3);
  return choice;
}

void RibbonWxSink::PlaceApplicationButton() {
  if (!m_pAppButton) return;
  // The tab row is as high as the pages are below the bar's top.
  int tabRow = 24;
  // The lower limit of 16 keeps the side positive when the first page still stands at the top.
  if (m_pBar->GetPageCount() > 0) tabRow = std::max(16, m_pBar->GetPage(0)->GetPosition().y);
  // A tab row of 24 gives a side of 22 and a top of 1; one of 40 gives 32 and 4.
  const int side = std::min(32, tabRow - 2);
  wxImage image = m_pAppButton->GetBitmapLabel().ConvertToImage();
  if (image.GetWidth() != side) image.Rescale(side, side, wxIMAGE_QUALITY_HIGH);
  m_pAppButton->SetBitmapLabel(wxBitmap(image));
  m_pAppButton->SetSize(2, (tabRow - side) / 2, side + 4, side);
  // The button ends at side + 6, which leaves 4 pixels before the first tab.
  m_pBar->SetTabCtrlMargins(side + 10, 0);
  m_pAppButton->Raise();
}

}  // namespace MFC
