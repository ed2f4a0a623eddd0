// The resizable dialog: a status bar with the size grip, controls anchored to the sides of the client area, a
// smallest size, the size and position remembered as every dialog's are, and the rectangles of the window and of
// its controls kept by the placement keeper (settings section "DLGMAN<id>").
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "LibDlg/DlgCommon.h"
#include "LibDlg/DlgPlacement.h"
#include "LibDlg/UtilDlgMan.h"

namespace DLG {

class ResizeDialog : public DlgCommon {
 public:
  // (control id, anchor bits kAnchorTop | kAnchorLeft | kAnchorRight | kAnchorBottom and the snap bits).
  using Anchors = std::vector<std::pair<int, int>>;

  // minWidth and minHeight: the smallest client size, in pixels, the user can size the dialog to.
  ResizeDialog(int dialogId, int minWidth, int minHeight, Anchors anchors, bool takeIcons = true);
  ~ResizeDialog() override;

  // The placement keeper brings back the window's and the controls' rectangles it kept (controls without an id
  // of their own, the status bar among them, are never kept); the anchored controls' rectangles at that client
  // size are taken as their start, the smallest size set, then the base's start applies the remembered position
  // and size (which lays the anchored controls out); the status bar with its grip goes along the bottom.
  bool OnInitDialog() override;
  // The base's record, then the placement keeper's: the window's rectangle and every control's.
  void SavePlacement() override;
  // Lays the anchored controls out for the present client size (what a size event does).
  virtual void LayoutAnchors();
  bool IsAnchorsReady() const { return m_ready; }
  // The status bar with the size grip along the bottom; null before the start.
  wxWindow* GetStatusBar() const { return m_statusBar; }

 protected:
  long GetDialogStyle() const override;
  // A size event: the anchored controls are laid out, then the event goes on.
  virtual void OnSize(wxSizeEvent& event);

 private:
  struct Anchored {
    int id;
    int anchors;
    DlgRect start;
  };

  int m_minWidth;
  int m_minHeight;
  Anchors m_anchors;
  void PlaceStatusBar();

  std::vector<Anchored> m_started;
  wxSize m_startClient;
  bool m_ready = false;
  wxWindow* m_statusBar = nullptr;
  // Made by the start; saves when the window goes.
  std::unique_ptr<UtilDlgMan> m_keeper;
};

}  // namespace DLG
