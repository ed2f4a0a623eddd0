// The numeric edit field with its spin button: steps, range checks and the keys of the edit.
#include "LibCtrl/AutoSpin.h"

#include <cmath>

#include "CtText.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Common.h"
#include "Lib3d/Util/TextHelper.h"
#include "LibCtrl/DigitsFilter.h"
#include "LibCtrl/EventGuard.h"

namespace CT {

namespace {

// The spin button stays in the middle of its range, so that its own limits never stop a click.
constexpr int kSpinRange = 100;

}  // namespace

AutoEdit::~AutoEdit() {
  if (wxTextCtrl* ctrl = m_ctrl.get()) {
    ctrl->Unbind(wxEVT_KEY_DOWN, &AutoEdit::OnKeyDown, this);
    ctrl->Unbind(wxEVT_KILL_FOCUS, &AutoEdit::OnFocusLost, this);
    if (m_numbersOnly) ctrl->Unbind(wxEVT_CHAR, &AutoEdit::OnChar, this);
  }
}

void AutoEdit::Attach(wxTextCtrl* edit) {
  m_ctrl = edit;
  edit->Bind(wxEVT_KEY_DOWN, &AutoEdit::OnKeyDown, this);
  edit->Bind(wxEVT_KILL_FOCUS, &AutoEdit::OnFocusLost, this);
}

void AutoEdit::AcceptNumbersOnly() {
  wxTextCtrl* ctrl = m_ctrl.get();
  if (!ctrl || m_numbersOnly) return;
  m_numbersOnly = true;
  ctrl->Bind(wxEVT_CHAR, &AutoEdit::OnChar, this);
}

void AutoEdit::OnChar(wxKeyEvent& event) {
  const int key = event.GetUnicodeKey();
  // Keys without a character (arrows, Delete) and control characters (Backspace, Tab, Ctrl+V) pass.
  wxTextCtrl* ctrl = m_ctrl.get();
  if (!ctrl || key == WXK_NONE || key < WXK_SPACE || key == WXK_DELETE || event.HasAnyModifiers()) {
    event.Skip();
    return;
  }
  GuardEvent([&] {
    long from = 0;
    long to = 0;
    ctrl->GetSelection(&from, &to);
    const bool decimals = m_Spin && m_Spin->m_iDigit > 0;
    const bool negatives = m_Spin && m_Spin->m_fMin < 0.0;
    switch (TypedNumberKey(static_cast<wchar_t>(key), ctrl->GetValue().ToStdWstring(), from, to, decimals, negatives,
                           UserDecimalSeparator())) {
      case NumberKey::kPass:
        event.Skip();
        break;
      case NumberKey::kDecimalPoint:
        ctrl->WriteText(".");
        break;
      case NumberKey::kDrop:
        break;
    }
  });
}

double AutoEdit::GetValue() const {
  const wxTextCtrl* ctrl = m_ctrl.get();
  return ctrl ? UTIL::ReadLeadingDouble(CString(ctrl->GetValue().ToStdWstring())) : 0.0;
}

void AutoEdit::OnKillfocus() {
  GE3D_ASSERT(m_Spin);
  m_Spin->CheckRange();
}

void AutoEdit::OnKeyDown(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  const bool down = key == WXK_LEFT || key == WXK_DOWN || key == WXK_NUMPAD_LEFT || key == WXK_NUMPAD_DOWN;
  const bool up = key == WXK_RIGHT || key == WXK_UP || key == WXK_NUMPAD_RIGHT || key == WXK_NUMPAD_UP;
  if (!down && !up) {
    event.Skip();
    return;
  }
  GuardEvent([&] {
    GE3D_ASSERT(m_Spin);
    m_Spin->DeltaPos(up);
  });
}

void AutoEdit::OnFocusLost(wxFocusEvent& event) {
  event.Skip();  // the control's own handling (the caret, the selection) goes on
  GuardEvent([&] { OnKillfocus(); });
}

AutoSpin::AutoSpin(AutoEdit* edit) : m_Edit(edit) {
  if (edit) edit->m_Spin = this;
}

AutoSpin::~AutoSpin() {
  if (m_Edit && m_Edit->m_Spin == this) m_Edit->m_Spin = nullptr;
  if (wxWindow* source = m_source.get()) {
    source->Unbind(wxEVT_SPIN_UP, &AutoSpin::OnSpinUp, this);
    source->Unbind(wxEVT_SPIN_DOWN, &AutoSpin::OnSpinDown, this);
  }
}

void AutoSpin::Attach(wxSpinButton* spin) {
  m_ctrl = spin;
  spin->SetRange(-kSpinRange, kSpinRange);
  spin->SetValue(0);
  AttachStepEvents(spin);
}

void AutoSpin::AttachStepEvents(wxWindow* source) {
  m_source = source;
  source->Bind(wxEVT_SPIN_UP, &AutoSpin::OnSpinUp, this);
  source->Bind(wxEVT_SPIN_DOWN, &AutoSpin::OnSpinDown, this);
}

void AutoSpin::Init() {
  GE3D_ASSERT(m_Edit);
  GE3D_ASSERT_IMPL(m_Edit->m_Spin, L"m_Edit->m_Spin", L"");
  GE3D_ASSERT(m_iDigit > -1);
  GE3D_ASSERT_IMPL(!GE3D::_Equal(m_fIncr, 0.0), L"!_Equal(m_fIncr, 0.0)", L"");
  if (wxSpinButton* ctrl = m_ctrl.get()) ctrl->SetValue(0);
  if (wxTextCtrl* edit = m_Edit->GetCtrl()) edit->ChangeValue(ToWxText(Format(m_fValue)));
}

void AutoSpin::DeltaPos(bool up) {
  GE3D_ASSERT(m_Edit);
  if (!CheckRange()) return;
  const double value = m_Edit->GetValue();
  const double next = up ? value + m_fIncr : value - m_fIncr;
  const double tol = GTOL::kDefault.GetSclTol();
  const bool aboveMin = std::fabs(m_fMin - next) < tol || next - m_fMin > tol;
  const bool belowMax = std::fabs(next - m_fMax) < tol || m_fMax - next > tol;
  if (!aboveMin || !belowMax) return;
  m_fValue = next;
  SetValue(next);
}

CString AutoSpin::Format(double x) const {
  CString format;
  format.Format(L"%%.%df", m_iDigit);
  CString text;
  text.Format(format.GetString(), x);
  return text;
}

void AutoSpin::SetValue(double x) {
  wxTextCtrl* edit = m_Edit ? m_Edit->GetCtrl() : nullptr;
  if (!edit) return;
  edit->ChangeValue(ToWxText(Format(x)));
  // Not inside the handling of the focus loss that may have brought us here: the toolkit finishes moving the
  // focus first, then it comes back to the corrected field.
  edit->CallAfter([edit] {
    edit->SetFocus();
    edit->SelectAll();
    edit->ShowPosition(edit->GetLastPosition());
  });
}

bool AutoSpin::CheckRange() {
  const double value = m_Edit ? m_Edit->GetValue() : 0.0;
  if (value > m_fMax) {
    SetValue(m_fMax);
    return false;
  }
  if (value < m_fMin) {
    SetValue(m_fMin);
    return false;
  }
  return true;
}

void AutoSpin::OnSpinUp(wxSpinEvent& event) {
  event.Veto();  // the button keeps its position: the doubles alone decide
  GuardEvent([&] { DeltaPos(true); });
}

void AutoSpin::OnSpinDown(wxSpinEvent& event) {
  event.Veto();
  GuardEvent([&] { DeltaPos(false); });
}

}  // namespace CT
