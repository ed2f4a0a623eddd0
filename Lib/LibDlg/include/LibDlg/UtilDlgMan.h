// The placement keeper of a resizable dialog: the rectangle of its window and of each of its controls kept in the
// settings between runs, so that a dialog the user laid out comes back as it was left.
#pragma once

#include <memory>

#include "LibPlatform/CString.h"

class wxWindow;

namespace DLG {

class UtilDlgMan {
 public:
  // Brings back what is kept in the settings section (DlgManSection of the dialog's id): the window goes to its
  // rectangle kept under kDlgManWindow, then every child with an id of its own to the rectangle (client
  // coordinates) kept under the id in decimal. With no window rectangle kept nothing moves. A null window fails
  // the assertion "b".
  UtilDlgMan(wxWindow* window, const CString& section);
  virtual ~UtilDlgMan();
  UtilDlgMan(const UtilDlgMan&) = delete;
  UtilDlgMan& operator=(const UtilDlgMan&) = delete;

  // Keeps the window's rectangle and every child's; false when the window is gone (nothing is written then).
  // Children without an id of their own are never kept: the ids 0 and -1, and the negative ids the toolkit gives
  // to controls made with wxID_ANY (which differ from run to run), such as a status bar's.
  bool Save();

 private:
  struct Imp;
  std::unique_ptr<Imp> m_imp;
};

}  // namespace DLG
