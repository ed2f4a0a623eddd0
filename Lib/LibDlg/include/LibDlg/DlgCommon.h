// The base of the system's dialogs: made with its resource id and no parent, it builds its controls when its
// window is made, takes the main window's icons, comes back where it stood last time and hands what its
// handlers throw to the one who opened it.
#pragma once

#include <wx/dialog.h>

#include <exception>
#include <functional>

#include "LibPlatform/CString.h"

namespace DLG {

class DlgCommon;

// What answers modal runs in place of a user (tests, callers tested without a blocking window): DoModal calls it
// with the dialog, before any window is made, instead of the modal loop, and the run ends with the code it
// returns. An answerer that looks at the controls starts the window first (StartWindow). Empty: the modal loop.
// Returns the previous one.
using ModalAnswerer = std::function<int(DlgCommon& dialog)>;
ModalAnswerer SetModalAnswerer(ModalAnswerer answerer);
// Installs an answerer for its own life, called with the dialog's window started, and puts the previous one back.
class ModalAnswerScope {
 public:
  explicit ModalAnswerScope(ModalAnswerer answerer);
  ~ModalAnswerScope();
  ModalAnswerScope(const ModalAnswerScope&) = delete;
  ModalAnswerScope& operator=(const ModalAnswerScope&) = delete;

 private:
  ModalAnswerer m_previous;
};
// Whether a modal run can take place: the user interface is running. An answerer stands in for the person, not for
// the toolkit: a process without the user interface (a headless test) makes no dialog window, whose end would reach
// a toolkit that was never started (a GLib critical for each).
bool CanRunModal();

class DlgCommon : public wxDialog {
 public:
  // Not yet a window: DoModal (or CreateDialog) makes it. takeIcons: the dialog shows the main window's icons.
  // Cancel closes without change; Escape while a drop-down list of the dialog is open closes only that list.
  explicit DlgCommon(int dialogId, bool takeIcons = true);
  ~DlgCommon() override;
  DlgCommon(const DlgCommon&) = delete;
  DlgCommon& operator=(const DlgCommon&) = delete;

  int GetDialogId() const { return m_dialogId; }
  // True once the window was made and its start has run.
  bool IsStarted() const { return m_started; }

  // Makes the window (parent null: the main window, as the toolkit chooses for a modal dialog) and then its
  // controls (BuildControls). Once; later calls do nothing.
  void CreateDialog(wxWindow* parent = nullptr);
  // The start of the dialog, before it shows: the product name as title, the main window's icons when asked for,
  // the remembered position. Dialogs run their own start after this one and fill their controls.
  virtual bool OnInitDialog();

  // Makes the window, runs OnInitDialog and shows the dialog modally (or has the modal answerer answer it); the code it
  // ended with (wxID_OK, wxID_CANCEL, or the code of EndDialog). What the start throws reaches the caller and nothing
  // is shown; what a handler run by RunEndingOnError throws ends the dialog and is thrown again here. The position is
  // remembered when the dialog ends and again when its window goes.
  int DoModal();
  // Ends the modal run with the code.
  void EndDialog(int code);
  // Runs the work of an event handler: an exception ends the dialog and DoModal throws it to the opener.
  void RunEndingOnError(const std::function<void()>& work);
  // Makes the window and runs the start, as DoModal does before the modal loop (answerers that look at the
  // controls call it).
  void StartWindow();
  // Sends the dialog the press of its button id, as a click does (answerers press OK and Cancel with it); the
  // code the dialog ended with, or 0 while it stays open.
  int PressButton(int id);
  // A rectangle in dialog units (the layouts of the dialogs are given in them) in pixels of this window.
  wxRect DialogUnitsRect(int x, int y, int width, int height) const;

  // The position is kept under PlacementSection(id); it is written when the dialog ends.
  virtual void SavePlacement();
  void RestorePlacement();

 protected:
  // Makes the dialog's controls in its window; called once by CreateDialog.
  virtual void BuildControls() {}
  // The window style of the dialog.
  virtual long GetDialogStyle() const;

 private:
  int m_dialogId;
  bool m_takeIcons;
  bool m_created = false;
  bool m_started = false;
  bool m_ended = false;
  std::exception_ptr m_error;
};

}  // namespace DLG
