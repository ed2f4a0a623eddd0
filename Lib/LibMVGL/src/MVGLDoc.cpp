// The OpenGL document base.
#include "LibMVGL/MVGLDoc.h"

#include "CommandQueries.h"
#include "LibMfc/AppContextIF.h"
#include "LibMfc/CatchAtEventBoundary.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Memory.h"

wxIMPLEMENT_DYNAMIC_CLASS(MVGL::MVGLDoc, MFC::MFCDoc);

namespace MVGL {

MVGLDoc::MVGLDoc()
    : m_pUndoMgr(std::make_unique<UTIL::DocUndoMgr>(this)), m_pModel(std::make_unique<GL3D::Model>(this)) {
  Bind(
      wxEVT_MENU,
      [this](wxCommandEvent&) {
        MFC::AppContextIF* context = GetAppContext();
        MFC::CatchAtEventBoundary(context ? context->AppContextIF_GetMainFrame() : nullptr, [&] {
          SetQuerySelectFromPick(context ? context->AppContextIF_GetCommandMgr() : nullptr);
        });
      },
      kIdSelectFromPick);
}

MVGLDoc::~MVGLDoc() {
  // A closed model's memory (its instances, tree and meshes, mostly taken on the mesher's threads) goes back to
  // the system, or the process would stay at the size of the largest model it ever held.
  PLATFORM::ReturnFreeMemory([this] {
    m_pModel.reset();
    m_pUndoMgr.reset();
  });
}

void MVGLDoc::Modify(bool modified) {
  if (!m_pUndoMgr) {
    MFC::MFCDoc::Modify(modified);
  } else if (modified) {
    m_pUndoMgr->MarkChangedOutsideHistory();
  } else {
    m_pUndoMgr->MarkSaved();
  }
}

bool MVGLDoc::OnOpenDocument(const wxString& path) {
  if (!MFC::MFCDoc::OnOpenDocument(path)) return false;
  // The path is the document's now; it goes to the top of the list again.
  if (MFC::AppContextIF* context = GetAppContext()) context->AppContextIF_AddToRecentFileList(MFC::FromWx(path));
  return true;
}

}  // namespace MVGL
