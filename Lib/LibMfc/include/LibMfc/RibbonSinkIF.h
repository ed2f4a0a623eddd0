// What the ribbon builder makes of the GUI definition, told element by element: the application button and
// its menu, then the categories with their panels, buttons, separators and combo boxes. The frame's sink makes
// the widgets; a recording sink serves tests without a display.
#pragma once

#include <vector>

#include "Lib3d/Util/Bitmap.h"
#include "LibPlatform/CString.h"

namespace MFC {

// A command button: its command id and name, its caption in the current language, and its pictures as
// indexes into the small (16 x 16) and large (32 x 32) image lists (-1: none) with the pictures themselves
// (null: none; they live as long as the builder).
struct RibbonButton {
  unsigned id = 0;
  CString name;
  CString caption;
  int smallImage = -1;
  int largeImage = -1;
  const UTIL::Bitmap* small = nullptr;
  const UTIL::Bitmap* large = nullptr;
};

// A drop-down list without label whose selection runs the command with the selected index.
struct RibbonComboBox {
  unsigned id = 0;
  CString name;
  std::vector<CString> items;  // captions in the current language
};

class RibbonSinkIF {
 public:
  // The application button, with its picture and tooltip.
  virtual void RibbonSinkIF_ApplicationButton(const UTIL::Bitmap& image, const CString& tooltip) = 0;
  // The application menu: its items come between these two calls, as panel items, followed by the list of
  // recent files and the exit item.
  virtual void RibbonSinkIF_BeginApplicationMenu() = 0;
  virtual void RibbonSinkIF_AddRecentFiles(const CString& label) = 0;
  virtual void RibbonSinkIF_AddExit(int id, const CString& caption, const UTIL::Bitmap* small) = 0;
  virtual void RibbonSinkIF_EndApplicationMenu() = 0;

  // A category (ribbon page) with its caption; its panels come before EndCategory.
  virtual void RibbonSinkIF_BeginCategory(const CString& caption) = 0;
  virtual void RibbonSinkIF_EndCategory() = 0;
  // A panel of the category; its items come before EndPanel.
  virtual void RibbonSinkIF_BeginPanel(const CString& caption) = 0;
  virtual void RibbonSinkIF_EndPanel() = 0;

  // Items of a panel or of the application menu. The two that carry a command id return the element that
  // carries it (kept in the frame's command map, not owned), or null.
  virtual void* RibbonSinkIF_AddButton(const RibbonButton& button) = 0;
  virtual void RibbonSinkIF_AddSeparator() = 0;
  virtual void* RibbonSinkIF_AddComboBox(const RibbonComboBox& comboBox) = 0;

 protected:
  ~RibbonSinkIF() = default;
};

}  // namespace MFC
