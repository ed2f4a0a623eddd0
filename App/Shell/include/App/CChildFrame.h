// The child frame that holds every view of the application: a page of the main frame's notebook titled with
// the model's file name and the view's name, "<file>[<view>]".
#pragma once

#include "App/VelaExport.h"
#include "LibMfc/MFCChildFrame.h"

class VELA_EXPORT CChildFrame : public MFC::MFCChildFrame {
 public:
  CChildFrame(wxDocument* document, wxView* view, wxAuiMDIParentFrame* parent, const CString& viewName);

  // "<file name of the document of the frame's view>[<view name>]"; a document without a path shows "[<view>]".
  void SetViewTitle(const CString& viewName);
  // Reads the view name back from the title (the text between the first "[" and the next "]") and sets the
  // title again, so that the file name follows the document's name.
  void UpdateTitle();
  // The view name that UpdateTitle reads out of a title.
  static CString ViewNameOfTitle(const CString& title);

 private:
  wxView* m_view;
};
