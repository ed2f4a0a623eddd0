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

MFCChildFrame::MFCChildFrame(wxDocument* document, wxView* view, wxAuiMDIParentFrame* parent, const CString& title)
    : MFCChildFrameBase(document, view, parent, wxID_ANY, ToWx(title)) {
  GE3D_ASSERT(m_iSplitRowCnt > 0);
  GE3D_ASSERT(m_iSplitColCnt > 0);
}

MFCChildFrame::~MFCChildFrame() = default;

}  // namespace MFC
