// The base of the application's MDI child frame.
#include "LibMfc/MFCChildFrame.h"

#include "Lib3d/Base/Assert.h"
#include "LibMfc/WxText.h"

wxIMPLEMENT_DYNAMIC_CLASS(MFC::MFCChildFrame, wxAuiMDIChildFrame);

namespace MFC {

MFCChildFrame::MFCChildFrame() {
  GE3D_ASSERT(m_iSplitRowCnt > 0);
  GE3D_ASSERT(m_iSplitColCnt > 0);
}

MFCChildFrame::MFCChildFrame(wxDocument* document, wxView* view, wxAuiMDIParentFrame* parent, const CString& title) {
  GE3D_ASSERT(m_iSplitRowCnt > 0);
  GE3D_ASSERT(m_iSplitColCnt > 0);
  // Made here, not by the base's constructor: the window is realised while it is made (the notebook is), and only
  // from here does that reach this class's GTKHandleRealized.
  Create(document, view, parent, wxID_ANY, ToWx(title));
}

MFCChildFrame::~MFCChildFrame() = default;

#ifdef __WXGTK__
void MFCChildFrame::GTKHandleRealized() { wxWindow::GTKHandleRealized(); }
#endif

}  // namespace MFC
