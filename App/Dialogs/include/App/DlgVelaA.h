// The bases of the application's dialogs: DlgVelaA for dialogs of fixed size, DlgVelaResizeableA for resizable
// ones. Both take the main window's icons and remember their position under their resource id; the dialogs set
// their captions with SetDialogCaptions in their own start.
#pragma once

#include "App/VelaExport.h"
#include "LibDlg/DlgCommon.h"
#include "LibDlg/ResizeDialog.h"

class VELA_EXPORT DlgVelaA : public DLG::DlgCommon {
 public:
  explicit DlgVelaA(int dialogId) : DLG::DlgCommon(dialogId, true) {}
};

class VELA_EXPORT DlgVelaResizeableA : public DLG::ResizeDialog {
 public:
  DlgVelaResizeableA(int dialogId, int minWidth, int minHeight, Anchors anchors)
      : DLG::ResizeDialog(dialogId, minWidth, minHeight, std::move(anchors), true) {}
};
