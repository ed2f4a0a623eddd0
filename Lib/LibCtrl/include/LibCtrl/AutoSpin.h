// A numeric edit field with a spin button for real numbers with a range, a number of decimals and a step: the
// edit (AutoEdit) holds the value as text, and the spin button (AutoSpin), the arrow keys and leaving the field
// keep the text inside the range.
//
// Both take over controls that their dialog made (a wxTextCtrl and a wxSpinButton), as the dialog's data exchange
// binds them: Attach binds their events, and a control destroyed first is simply let go. Every step is decided on
// the doubles alone: the spin button's own range and position never limit one.
#pragma once

#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "LibPlatform/CString.h"

namespace CT {

class AutoSpin;

class AutoEdit {
 public:
  AutoEdit() = default;
  virtual ~AutoEdit();
  AutoEdit(const AutoEdit&) = delete;
  AutoEdit& operator=(const AutoEdit&) = delete;

  // Takes over the text control's arrow keys (left and down step down, up and right step up; the caret does not
  // move) and its focus loss (CheckRange). The control is not owned.
  void Attach(wxTextCtrl* edit);
  wxTextCtrl* GetCtrl() const { return m_ctrl.get(); }
  // From now on only what can make a number of the paired spin is typed (CT::TypedNumberKey, asked at every key
  // so that the spin's range and decimals may be set later): digits, the minus sign when its minimum is below 0,
  // the decimal point (or the user's locale's decimal separator, which becomes '.') when it shows decimals.
  // Without a paired spin only digits.
  void AcceptNumbersOnly();

  // The text as a decimal number in the C locale (leading blanks skipped, the longest number prefix read); a
  // text that is not a number gives 0.0.
  double GetValue() const;
  // Leaving the field: asserts "m_Spin", then puts a number out of range back to the nearer bound.
  virtual void OnKillfocus();

  AutoSpin* m_Spin = nullptr;  // the paired spin; not owned

 private:
  void OnKeyDown(wxKeyEvent& event);
  void OnFocusLost(wxFocusEvent& event);
  void OnChar(wxKeyEvent& event);

  wxWeakRef<wxTextCtrl> m_ctrl;
  bool m_numbersOnly = false;
};

class AutoSpin {
 public:
  // Paired with the edit (which gets this spin as its m_Spin); the defaults below.
  explicit AutoSpin(AutoEdit* edit);
  virtual ~AutoSpin();
  AutoSpin(const AutoSpin&) = delete;
  AutoSpin& operator=(const AutoSpin&) = delete;

  // Takes over the spin button's clicks (each one step, the button's own position left as it is). Not owned.
  void Attach(wxSpinButton* spin);
  // Takes over the clicks of any window that sends the spin button's step events (wxEVT_SPIN_UP, wxEVT_SPIN_DOWN),
  // each one step. Not owned; GetCtrl stays null.
  void AttachStepEvents(wxWindow* source);
  wxSpinButton* GetCtrl() const { return m_ctrl.get(); }

  // Asserts the pairing ("m_Edit", "m_Edit->m_Spin"), "m_iDigit > -1" and a step that is not zero
  // ("!_Equal(m_fIncr, 0.0)"), then shows Format(m_fValue) in the edit.
  void Init();
  // One step up or down: a number out of range is put back to the nearer bound instead; otherwise the number
  // plus or minus the step is taken when it lies within the range (to the scale tolerance), else nothing changes.
  virtual void DeltaPos(bool up);
  // x with m_iDigit decimals, in the C locale.
  virtual CString Format(double x) const;
  // Shows x in the edit, then (once the current event is handled) focuses it and selects its text; m_fValue
  // stays.
  void SetValue(double x);
  // True when the edit's number lies in [m_fMin, m_fMax]; otherwise the text becomes the nearer bound and the
  // answer is false.
  bool CheckRange();

  double m_fMin = 0.0;
  double m_fMax = 1000.0;
  double m_fValue = 0.0;  // the value of the last step
  int m_iDigit = 1;
  double m_fIncr = 1.0;
  AutoEdit* m_Edit;  // not owned

 private:
  void OnSpinUp(wxSpinEvent& event);
  void OnSpinDown(wxSpinEvent& event);

  wxWeakRef<wxSpinButton> m_ctrl;
  wxWeakRef<wxWindow> m_source;  // whose step events are bound: the spin button or another window
};

}  // namespace CT
