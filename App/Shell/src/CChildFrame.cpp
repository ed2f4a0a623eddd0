// The child frame that holds every view of the application.
#include "App/CChildFrame.h"

#include "App/VelaMVMainFrm.h"
#include "Lib3d/Util/FileHelper.h"
#include "LibMfc/CatchAtEventBoundary.h"
#include "LibMfc/WxText.h"

CChildFrame::CChildFrame(wxDocument* document, wxView* view, wxAuiMDIParentFrame* parent, const CString& viewName)
    : MFC::MFCChildFrame(document, view, parent, viewName), m_view(view) {
  SetViewTitle(viewName);
}

CChildFrame::~CChildFrame() {
  // The main window's title names the model in front: once this frame's page is gone (a model that could not be
  // read closes its window without the notebook's close event), it is made again from the pages left.
  wxWindow* parent = GetMDIParentFrame();
  if (!parent || parent->IsBeingDeleted()) return;
  if (auto* main = dynamic_cast<VelaMVMainFrm*>(parent)) {
    main->CallAfter([main] { MFC::CatchAtEventBoundary(main, [&] { main->UpdateFrameTitle(); }); });
  }
}

void CChildFrame::SetViewTitle(const CString& viewName) {
  m_viewName = viewName;
  wxDocument* document = m_view ? m_view->GetDocument() : nullptr;
  CString file;
  if (document && !document->GetFilename().empty())
    file = UTIL::FileHelper::GetFileName(MFC::FromWx(document->GetFilename()));
  CString title;
  title.Format(L"%s[%s]", file.GetString(), m_viewName.GetString());
  if (document && document->IsModified()) title += L" *";
  SetTitle(MFC::ToWx(title));
  if (auto* main = dynamic_cast<VelaMVMainFrm*>(GetMDIParentFrame())) main->UpdateFrameTitle();
}

void CChildFrame::UpdateTitle() { SetViewTitle(m_viewName); }
