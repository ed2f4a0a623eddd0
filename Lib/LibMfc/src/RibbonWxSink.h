// The ribbon's widgets made from what the builder reads: a wxRibbonPage per category, a wxRibbonPanel per
// panel, buttons in wxRibbonButtonBars, combo boxes as wxChoice, and the application button with its menu.
#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>

#include "LibMfc/RibbonSinkIF.h"

class wxRibbonBar;
class wxRibbonButtonBar;
class wxRibbonPage;
class wxRibbonPanel;

namespace MFC {

class RibbonApplicationButton;

// A picture of the builder as a bitmap with an alpha channel.
wxImage ToWxImage(const UTIL::Bitmap& bitmap);

class RibbonWxSink : public RibbonSinkIF {
 public:
  explicit RibbonWxSink(wxRibbonBar* bar);

  // The application button made (null: none).
  RibbonApplicationButton* GetApplicationButton() const { return m_pAppButton; }
  // Once the ribbon is realised: puts the application button left of the tab row, which keeps room for it.
  void PlaceApplicationButton();

  void RibbonSinkIF_ApplicationButton(const UTIL::Bitmap& image, const CString& tooltip) override;
  void RibbonSinkIF_BeginApplicationMenu() override;
  void RibbonSinkIF_AddRecentFiles(const CString& label) override;
  void RibbonSinkIF_AddExit(int id, const CString& caption, const UTIL::Bitmap* small) override;
  void RibbonSinkIF_EndApplicationMenu() override;
  void RibbonSinkIF_BeginCategory(const CString& caption) override;
  void RibbonSinkIF_EndCategory() override;
  void RibbonSinkIF_BeginPanel(const CString& caption) override;
  void RibbonSinkIF_EndPanel() override;
  void* RibbonSinkIF_AddButton(const RibbonButton& button) override;
  void RibbonSinkIF_AddSeparator() override;
  void* RibbonSinkIF_AddComboBox(const RibbonComboBox& comboBox) override;

 private:
  wxRibbonBar* m_pBar;
  RibbonApplicationButton* m_pAppButton = nullptr;
  bool m_inApplicationMenu = false;
  wxRibbonPage* m_pPage = nullptr;
  wxRibbonPanel* m_pPanel = nullptr;
  wxRibbonButtonBar* m_pButtons = nullptr;  // the panel's current button bar, null after a separator
};

}  // namespace MFC
