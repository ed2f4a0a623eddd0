// The base of the application's MDI child frame: a page of the main frame's document notebook that shows one
// view. The split counts stay as fields: several views of a model in one window are the view ports of the
// OpenGL view.
#pragma once

#include <wx/aui/auibook.h>  // first: the MDI header tests wxUSE_AUI before it includes anything
#include <wx/aui/tabmdi.h>
#include <wx/docview.h>

#include "LibPlatform/CString.h"

namespace MFC {

using MFCChildFrameBase = wxDocChildFrameAny<wxAuiMDIChildFrame, wxAuiMDIParentFrame>;

class MFCChildFrame : public MFCChildFrameBase {
 public:
  MFCChildFrame();
  // Creates the frame as a page of the parent's notebook, showing the view of the document.
  MFCChildFrame(wxDocument* document, wxView* view, wxAuiMDIParentFrame* parent, const CString& title);
  ~MFCChildFrame() override;

  int m_iSplitRowCnt = 2;  // most rows of views
  int m_iSplitColCnt = 2;  // most columns of views

#ifdef __WXGTK__
  // The frame is a page of the notebook, a child window: its realisation is a child window's. (The top-level
  // window's would take the page's widget for a GtkWindow: GTK reported the invalid cast and the failed assertion
  // of gtk_window_get_has_resize_grip for each child frame.)
  void GTKHandleRealized() override;
#endif

 private:
  wxDECLARE_DYNAMIC_CLASS(MFCChildFrame);
};

}  // namespace MFC
