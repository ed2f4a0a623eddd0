// The main frame's status bar with the progress gauge and the Cancel button.
#include "LibMfc/RibbonStatusBar.h"

#include <wx/accel.h>
#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "LibGlobal/Global.h"
#include "LibGlobal/GlobalGuiDef.h"
#include "LibMfc/CatchAtEventBoundary.h"
#include "LibMfc/WxText.h"

namespace MFC {

RibbonStatusBar::RibbonStatusBar(wxWindow* frame) : wxStatusBar(frame, wxID_ANY) {
  m_pGauge = new wxGauge(this, kGaugeId, 100, wxDefaultPosition, wxSize(kGaugeWidth, -1));
  // The button's text as the definitions give it in the current language, while they are read.
  CString cancel = L"Cancel";
  if (const GLOBAL::Global* global = GLOBAL::Global::Current(); global && global->m_pGuiDef) {
    const CString caption = global->m_pGuiDef->GetCtrlCaption(nullptr, L"Common", L"Cancel");
    if (!caption.IsEmpty()) cancel = caption;
  }
  m_pCancel = new wxButton(this, kCancelButtonId, ToWx(cancel), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
  m_pCancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SetCancel(); });
  // While the bar works the keys come to its Cancel, which has the focus then (YieldIfDue): the frame's Exit (the
  // key its accelerators give wxID_EXIT) goes on to the frame, which quits through its close, and the keys that
  // press the button (Space, Return) to the button; every other key is dropped, as the frame's disabled windows
  // would drop it.
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    if (!m_bWorking || event.GetEventObject() != m_pCancel || IsExitKey(event) || event.GetKeyCode() == WXK_SPACE ||
        event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER)
      event.Skip();
  });
  SetMinHeight(std::max(m_pCancel->GetBestSize().y, m_pGauge->GetBestSize().y) + 4);
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    PlaceControls();
    // A message that waited for a bar large enough to show it.
    if (GetStatusText(0) != ToWxCaption(m_message) && MessageFieldFits()) SetStatusText(ToWxCaption(m_message), 0);
    event.Skip();
  });
  UpdateLayout();
}

void RibbonStatusBar::SetPos(double fraction) {
  const double percent = fraction * 100.0;
  const int shown = std::isnan(percent) ? 0 : static_cast<int>(std::clamp(percent, 0.0, 100.0));
  // Operations report far more often than the gauge can change: only a new whole percent reaches the gauge.
  // The bar is laid out and painted at once only when the Cancel button comes or goes; a new value alone is
  // painted by the next yield, so that an operation does not stop a hundred times to paint the frame.
  if (shown != m_percent) {
    const bool wasRunning = m_percent > 0;
    m_percent = shown;
    m_pGauge->SetValue(m_percent);
    if ((m_percent > 0) != wasRunning) {
      UpdateLayout();
      Repaint();
    }
  }
  YieldIfDue();
}

void RibbonStatusBar::SetMessage(const CString& text) {
  // The field may have been written past this bar (a menu's help text): then the message is shown again.
  if (text != m_message || GetStatusText(0) != ToWxCaption(text)) {
    m_message = text;
    UpdateLayout();
    Repaint();
  }
  YieldIfDue();
}

void RibbonStatusBar::ShowIdle(const CString& text) {
  m_bWorking = false;
  // The keyboard focus goes back to where the work found it.
  if (wxWindow* before = m_focusBefore.get();
      before && wxWindow::FindFocus() == m_pCancel && before->IsEnabled() && before->IsShownOnScreen())
    before->SetFocus();
  m_focusBefore = nullptr;
  m_idleText = text;
  m_message = text;
  m_percent = 0;
  m_pGauge->SetValue(0);
  UpdateLayout();
  Repaint();
}

void RibbonStatusBar::SetCancel() {
  m_bCancel = true;
  m_pCancel->Disable();
}

void RibbonStatusBar::ClearCancel() {
  m_bCancel = false;
  m_pCancel->Enable();
}

void RibbonStatusBar::UpdateLayout() {
  const bool gauge = m_message.IsEmpty();
  // Cancel shows while work is reported: a message of the work, a part done, or yields for it; the idle text ("Ready",
  // also written back by a client's clear of the bar) is no work, and a Cancel beside it would cancel nothing.
  const bool cancel = m_bWorking || m_percent > 0 || (!m_message.IsEmpty() && !ShowsIdleText());
  std::vector<int> widths{-1};
  if (gauge) widths.push_back(kGaugeWidth + 8);
  if (cancel) widths.push_back(m_pCancel->GetBestSize().x + 8);
  if (GetFieldsCount() != static_cast<int>(widths.size())) {
    SetFieldsCount(static_cast<int>(widths.size()), widths.data());
  } else {
    SetStatusWidths(static_cast<int>(widths.size()), widths.data());
  }
  if (MessageFieldFits()) SetStatusText(ToWxCaption(m_message), 0);
  m_pGauge->Show(gauge);
  m_pCancel->Show(cancel);
  PlaceControls();
}

bool RibbonStatusBar::MessageFieldFits() const {
  // GTK allocates the bar for a moment less than its borders (when the window manager first decorates the window):
  // its fields have negative sizes then, and writing one would ask to repaint a rectangle of negative size.
  wxRect field;
  return GetFieldRect(0, field) && field.width >= 0 && field.height >= 0;
}

void RibbonStatusBar::PlaceControls() {
  int field = 1;
  auto place = [&](wxWindow* control) {
    if (!control->IsShown() || field >= GetFieldsCount()) return;
    wxRect rect;
    if (!GetFieldRect(field++, rect)) return;
    const wxSize best = control->GetBestSize();
    const int height = std::min(rect.height, best.y);
    control->SetSize(rect.x + 2, rect.y + (rect.height - height) / 2, std::max(0, rect.width - 4), std::max(0, height));
  };
  place(m_pGauge);
  place(m_pCancel);
}

bool RibbonStatusBar::IsExitKey(const wxKeyEvent& event) const {
  wxWindow* frame = GetParent();
  const wxAcceleratorTable* table = frame ? frame->GetAcceleratorTable() : nullptr;
  if (!table || !table->IsOk()) return false;
  // The table reads key-down events; a letter comes in upper case.
  wxKeyEvent key(wxEVT_KEY_DOWN);
  const int code = event.GetKeyCode();
  key.m_keyCode = code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
  key.m_controlDown = event.ControlDown();
  key.m_shiftDown = event.ShiftDown();
  key.m_altDown = event.AltDown();
  key.m_metaDown = event.MetaDown();
  return table->GetCommand(key) == wxID_EXIT;
}

bool RibbonStatusBar::ShowsIdleText() const {
  return !m_idleText.IsEmpty() && m_message == m_idleText && m_percent == 0;
}

void RibbonStatusBar::Repaint() {
  Refresh();
  Update();
}

void RibbonStatusBar::YieldIfDue() {
  const auto now = std::chrono::steady_clock::now();
  if (m_bYielding || now - m_lastYield < kYieldInterval) return;
  if (!wxTheApp || !IsShownOnScreen()) return;
  // A yield for the idle text written again (a client's clear of the bar) is no work.
  if (!m_bWorking && !ShowsIdleText()) {
    m_bWorking = true;
    UpdateLayout();
    Repaint();
    // The keyboard focus of the frame goes to Cancel for the work: a key given to a disabled window goes nowhere
    // (the toolkit stops it there), so the frame's Exit would be lost while the work lasts. The focus in another
    // top-level window (a dialog the work runs under) stays there.
    wxWindow* focus = wxWindow::FindFocus();
    if (!focus || (wxGetTopLevelParent(focus) == wxGetTopLevelParent(this) && focus != m_pCancel)) {
      m_focusBefore = focus;
      m_pCancel->SetFocus();
    }
  }
  // Only the status bar takes input meanwhile: every other window of the frame is disabled for the time.
  std::vector<wxWeakRef<wxWindow>> disabled;
  if (wxWindow* frame = GetParent()) {
    for (wxWindow* child : frame->GetChildren()) {
      if (child != this && !child->IsTopLevel() && child->IsEnabled()) {
        child->Disable();
        disabled.emplace_back(child);
      }
    }
  }
  m_bYielding = true;
  // Through the running event loop, or a temporary one while none runs yet (a file opened at start-up).
  CatchAtEventBoundary(nullptr, [&] {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    std::unique_ptr<wxEventLoopBase> temporary;
    if (!loop) {
      temporary.reset(wxTheApp->GetTraits()->CreateEventLoop());
      loop = temporary.get();
    }
    if (loop) loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
  });
  m_bYielding = false;
  // The interval counts the operation's own work: a yield that took long (the first paint of a new window) is
  // not followed by another at once.
  m_lastYield = std::chrono::steady_clock::now();
  for (wxWeakRef<wxWindow>& child : disabled) {
    if (child) child->Enable();
  }
}

}  // namespace MFC
