// The child frame that holds every view of the application.
#include "App/CChildFrame.h"

#include "Lib3d/Util/FileHelper.h"
#include "LibMfc/WxText.h"

CChildFrame::CChildFrame(wxDocument* document, wxView* view, wxAuiMDIParentFrame* parent, const CString& viewName)
    : MFC::MFCChildFrame(document, view, parent, viewName), m_view(view) {
  SetViewTitle(viewName);
}

void CChildFrame::SetViewTitle(const CString& viewName) {
  wxDocument* document = m_view ? m_view->GetDocument() : nullptr;
  CString file;
  if (document && !document->GetFilename().empty())
    file = UTIL::FileHelper::GetFileName(MFC::FromWx(document->GetFilename()));
  CString title;
  title.Format(L"%s[%s]", file.GetString(), viewName.GetString());
  SetTitle(MFC::ToWx(title));
}

CString CChildFrame::ViewNameOfTitle(const CString& title) {
  const int open = title.Find(L'[');
  const int begin = open < 0 ? 0 : open + 1;
  const int end = title.Find(L']', begin);
  if (end < 0) return CString();
  return title.Mid(begin, end - begin);
}

void CChildFrame::UpdateTitle() { SetViewTitle(ViewNameOfTitle(MFC::FromWx(GetTitle()))); }
