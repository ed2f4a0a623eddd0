// The main frame's status bar and the progress interface with its cancel flag.
#include <wx/button.h>
#include <wx/thread.h>

#include "Lib3d/Base/Assert.h"
#include "LibMfc/MFCMainFrameMDI.h"
#include "LibMfc/MFCView.h"
#include "LibMfc/RibbonStatusBar.h"

namespace MFC {

void MFCMainFrameMDI::CreateRibbonStatusBar() {
  m_pStatusBar = new RibbonStatusBar(this);
  SetStatusBar(m_pStatusBar);
}

void MFCMainFrameMDI::ClearCancelFlag() {
  if (m_pStatusBar) m_pStatusBar->ClearCancel();
}

void MFCMainFrameMDI::CommandPromptWndIF_OnEnter(const CString&) {}

void MFCMainFrameMDI::ProgressBarIF1_SetPos(double& fraction) {
  GE3D_ASSERT(wxIsMainThread());
  if (m_pStatusBar) m_pStatusBar->SetPos(fraction);
}

void MFCMainFrameMDI::ProgressBarIF1_SetMessage(const CString& text) {
  GE3D_ASSERT(wxIsMainThread());
  if (m_pStatusBar) m_pStatusBar->SetMessage(text);
}

bool MFCMainFrameMDI::ProgressBarIF1_IsFlagSet() {
  GE3D_ASSERT(wxIsMainThread());
  return m_pStatusBar && m_pStatusBar->IsCancelSet();
}

void MFCMainFrameMDI::ProgressBarIF1_SetFlag() {
  GE3D_ASSERT(wxIsMainThread());
  if (m_pStatusBar) m_pStatusBar->SetCancel();
}

void MFCMainFrameMDI::ProgressBarIF1_BeginOperation() {
  GE3D_ASSERT(wxIsMainThread());
  ++m_operationDepth;
}

void MFCMainFrameMDI::ProgressBarIF1_EndOperation() {
  GE3D_ASSERT(wxIsMainThread());
  if (m_operationDepth > 0) --m_operationDepth;
  // An operation inside another (a command that an action runs) leaves the bar to the outer one.
  if (m_operationDepth > 0 || !m_pStatusBar) return;
  m_pStatusBar->ShowIdle(GetIdleStatusText());
  // The work gave the keyboard focus to Cancel and found none of the frame's to give back: the active view takes it.
  if (wxWindow::FindFocus() == m_pStatusBar->GetCancelButton()) {
    if (MFCView* view = GetActiveView(); view && view->GetViewWindow()) view->GetViewWindow()->SetFocus();
  }
}

}  // namespace MFC
