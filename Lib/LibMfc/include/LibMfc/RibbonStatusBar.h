// The main frame's status bar: a message field, and on its right the progress gauge and the Cancel button of
// long operations. A message spans the bar in place of the gauge; the Cancel button shows while progress or a
// message is shown, and a click on it sets the cancel flag that the operation asks for. While the bar works the
// frame's keyboard focus is on Cancel, and of the keys only the frame's Exit (and the button's own) are taken.
#pragma once

#include <wx/event.h>
#include <wx/statusbr.h>
#include <wx/weakref.h>

#include <chrono>

#include "LibPlatform/CString.h"

class wxButton;
class wxGauge;

namespace MFC {

class RibbonStatusBar : public wxStatusBar {
 public:
  static constexpr int kCancelButtonId = 7013;
  static constexpr int kGaugeId = 7014;
  static constexpr int kGaugeWidth = 150;
  // A new message repaints at once, a new position at the next yield; between the end of one yield and the next
  // the operation works at least this long.
  static constexpr std::chrono::milliseconds kYieldInterval{100};

  explicit RibbonStatusBar(wxWindow* frame);

  // The gauge takes the fraction (0 to 1) in percent, truncated; values outside are clamped, NaN is 0. The bar
  // is laid out and painted at once only when the Cancel button comes or goes; another new percent shows at the
  // next yield.
  void SetPos(double fraction);
  int GetPercent() const { return m_percent; }
  // A non-empty text spans the bar in place of the gauge; the empty text gives the gauge back. The field shows the
  // text's caption (MFC::ToWxCaption); GetMessage gives the whole text.
  void SetMessage(const CString& text);
  const CString& GetMessage() const { return m_message; }

  // The bar between operations: the text at position 0, without Cancel, laid out and painted at once and never
  // yielding, so that the end of an operation lets no other event (a call of an automation client) run inside it.
  // The same text given again as a message (a client's clear of the bar) is no work either.
  void ShowIdle(const CString& text);

  bool IsCancelSet() const { return m_bCancel; }
  // Sets the flag as a click on Cancel does: the button stays disabled until the flag is cleared.
  void SetCancel();
  void ClearCancel();

  wxGauge* GetGauge() const { return m_pGauge; }
  wxButton* GetCancelButton() const { return m_pCancel; }

 private:
  // Fields, gauge and button for the present message, position and flag.
  void UpdateLayout();
  void PlaceControls();
  // Whether the message's field has a size of its own (not less than nothing); a message waits until it has.
  bool MessageFieldFits() const;
  // Paints the bar now.
  void Repaint();
  // Whether the bar shows its idle text at 0 %: at rest.
  bool ShowsIdleText() const;
  // At most every kYieldInterval, lets the user click Cancel: the frame's other windows are disabled while user
  // input and paint events are handled. The first yield of the work gives the frame's keyboard focus to Cancel
  // (ShowIdle gives it back).
  void YieldIfDue();
  // Whether the key is the one the frame's accelerators give its Exit (wxID_EXIT).
  bool IsExitKey(const wxKeyEvent& event) const;

  wxGauge* m_pGauge;
  wxButton* m_pCancel;
  CString m_message;
  CString m_idleText;  // what the bar shows at rest (ShowIdle)
  int m_percent = 0;
  bool m_bCancel = false;
  bool m_bYielding = false;
  // The bar has kept the window answering for work since it was last idle (ShowIdle): the Cancel button shows,
  // whatever the message and the gauge say, so that work whose first part takes long can be cancelled.
  bool m_bWorking = false;
  std::chrono::steady_clock::time_point m_lastYield{};
  // The frame's window that had the keyboard focus when the work began (Cancel has it meanwhile).
  wxWeakRef<wxWindow> m_focusBefore;
};

}  // namespace MFC
