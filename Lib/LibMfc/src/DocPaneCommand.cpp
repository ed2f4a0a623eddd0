// The command pane of the main frame.
#include "LibMfc/DocPaneCommand.h"

#include <wx/aui/framemanager.h>

#include "LibCtrl/CommandPromptWnd.h"
#include "LibMfc/MFCMainFrameMDI.h"
#include "LibMfc/WxFont.h"
#include "PaneInfo.h"

namespace MFC {

// Docks a command prompt window at the bottom of the main frame and passes text, cancelling and
// the font on to it. The base takes the window first, since setting the font already reaches it
// through m_pWindow.
DocPaneCommand::DocPaneCommand(CT::CommandPromptWndIF* owner, MFCMainFrameMDI* frame, const CString& caption)
    : DockedPane(frame->GetAuiManager(), new CT::CommandPromptWnd(frame, kPaneId, owner),
                 PaneInfo(L"command", caption).Bottom().Layer(0).Row(0).BestSize(400, 140)) {
  SetFontFromSysVal();
}

void DocPaneCommand::Print(const CString& text) { GetPromptWnd()->Print(text); }

void DocPaneCommand::Cancel() { GetPromptWnd()->Cancel(); }

void DocPaneCommand::SetFontFromSysVal() { GetPromptWnd()->SetPromptFont(FontFromSysVal(L"Font_ComamndPane")); }

// The unchecked cast relies on the constructor, which hands the base a CT::CommandPromptWnd.
CT::CommandPromptWnd* DocPaneCommand::GetPromptWnd() const { return static_cast<CT::CommandPromptWnd*>(m_pWindow); }

}  // namespace MFC
