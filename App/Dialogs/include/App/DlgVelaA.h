// The bases of the application's dialogs: DlgVelaA for dialogs of fixed size, DlgVelaResizeableA for resizable
// ones. Both take the main window's icons and remember their position under their resource id; the dialogs set
// their captions with SetDialogCaptions in their own start.
#pragma once

#include <wx/defs.h>

#include <functional>

#include "App/VelaExport.h"
#include "LibDlg/DlgCommon.h"
#include "LibDlg/ResizeDialog.h"

class wxButton;
class wxRadioButton;
class wxSizer;
class wxWindow;

namespace CT {
class AutoEdit;
class AutoSpin;
class CCheckListBox2;
}  // namespace CT

class VELA_EXPORT DlgVelaA : public DLG::DlgCommon {
 public:
  explicit DlgVelaA(int dialogId) : DLG::DlgCommon(dialogId, true) {}

 protected:
  // Lays the dialog out: the content (stretched by the proportion) above a row of OK and Cancel, the whole fitted.
  // OK (wxID_OK) calls onOk. Cancel has the id given (a dialog whose caption table names its Cancel by its own id)
  // and ends the dialog with wxID_CANCEL. Answers the OK button.
  wxButton* SetContentWithOkCancel(wxSizer* content, int proportion, std::function<void()> onOk,
                                   int cancelId = wxID_CANCEL);
  // The unit the view dialogs' offsets are typed in (the commands turn them into the model's length unit).
  static constexpr const wchar_t* kOffsetUnit = L"mm";
  // A number field: an edit (right-aligned, taking what can make a number of the spin's range and decimals) with
  // its up-down beside it, attached to the pair; the unit, when one is given, named after them.
  static wxSizer* MakeSpinField(wxWindow* parent, int editId, int spinId, int editWidth, CT::AutoEdit& edit,
                                CT::AutoSpin& spin, const wchar_t* unit = nullptr);
  // The "View projection type" box (its id given) with the radio buttons "Orthogonal" (first of the group) and
  // "Perspective", added to the content below what it holds.
  static void AddProjectionChoice(wxWindow* parent, wxSizer* content, int boxId, int orthographicId, int perspectiveId,
                                  wxRadioButton*& orthographic, wxRadioButton*& perspective);
  // A sorted check list (its check states recorded under the key) with its Select All button (allId, toggling every
  // check of the list) below it, added to the content; above the list its caption (captionId) when one is given.
  CT::CCheckListBox2* AddCheckListWithSelectAll(wxSizer* content, const wchar_t* key, int listId, int allId,
                                                int captionId = wxID_NONE);
  // Gives the spin its value, range, decimals and step, and shows the value in its edit.
  static void InitSpin(CT::AutoSpin& spin, double value, double min, double max, int digits, double step);
};

class VELA_EXPORT DlgVelaResizeableA : public DLG::ResizeDialog {
 public:
  DlgVelaResizeableA(int dialogId, int minWidth, int minHeight, Anchors anchors)
      : DLG::ResizeDialog(dialogId, minWidth, minHeight, std::move(anchors), true) {}
};
