// The child frame that holds every view of the application: a page of the main frame's notebook titled with
// the model's file name and the view's name, "<file>[<view>]", and " *" after them while the model is modified.
#pragma once

#include "App/VelaExport.h"
#include "App/VelaMVViewIF.h"
#include "LibMfc/MFCChildFrame.h"

class VELA_EXPORT CChildFrame : public MFC::MFCChildFrame, public VelaChildFrameIF {
 public:
  CChildFrame(wxDocument* document, wxView* view, wxAuiMDIParentFrame* parent, const CString& viewName);
  // The main window's title follows the pages left (VelaMVMainFrm::UpdateFrameTitle, once this page is gone).
  ~CChildFrame() override;

  // Keeps the view name and sets the title "<file name of the document of the frame's view>[<view name>]", with
  // " *" after it while the document is modified; a document without a path shows "[<view>]". Only this sets the
  // title: the views' reaction to a new file name or a change of the modified flag goes through UpdateTitle. The
  // main window's title follows (VelaMVMainFrm::UpdateFrameTitle).
  void SetViewTitle(const CString& viewName);
  // Sets the title again with the view name kept, so that the file name follows the document's name.
  void UpdateTitle();
  const CString& GetViewName() const { return m_viewName; }

  void VelaChildFrameIF_SetViewTitle(const CString& viewName) override { SetViewTitle(viewName); }
  void VelaChildFrameIF_UpdateTitle() override { UpdateTitle(); }

 private:
  wxView* m_view;
  CString m_viewName;
};
