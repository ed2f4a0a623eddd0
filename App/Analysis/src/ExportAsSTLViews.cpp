// What the STL export asks of the application's windows: which elements the main 3D view shows, and the file
// name from the save dialog.
#include "App/ExportAsSTL.h"
#include "App/VelaAppAccess.h"
#include "App/VelaDbDocument.h"
#include "App/VelaDlgFile.h"
#include "App/VelaException.h"
#include "App/VelaMVDoc.h"
#include "App/VelaViewAccess.h"
#include "Lib3d/Util/FileHelper.h"
#include "LibGL/Facet.h"
#include "LibGL/Model.h"
#include "LibMVGL/MVGLDoc.h"
#include "LibMVGL/MVGLView.h"
#include "LibStepcode/Instance.h"

bool ExportAsSTL::IsShownInMainView(STPIF::Instance* product) {
  if (!m_shownReady) {
    // Element -> the visible flag of its first facet mesh that is not deleted: after a regeneration the old,
    // deleted copies come first and would answer for the new ones.
    const MVGL::MVGLView* view = GetVelaMVView3DMain();
    const GL3D::Model* model = view && view->GetDocument() ? view->GetDocument()->GetModel() : nullptr;
    if (model) {
      for (const GL3D::Facet* facet : model->m_facets) {
        if (facet && !facet->IsDeleted() && facet->m_parent) m_shown.try_emplace(facet->m_parent, facet->IsVisible());
      }
    }
    m_shownReady = true;
  }
  const auto found = m_shown.find(static_cast<const ABSTRUCT::OBJECT*>(product));
  return found != m_shown.end() && found->second;
}

CString ExportAsSTL::GetOutputFileName() { return GetExportFileName(VelaDlgFile::FILE_STL, L"_CmdExportAsSTL"); }

CString ExportAsSTL::GetExportFileName(int fileKind, const CString& dialogKey) {
  return GetExportFileName(std::vector<int>{fileKind}, dialogKey);
}

CString ExportAsSTL::GetExportFileName(const std::vector<int>& fileKinds, const CString& dialogKey,
                                       const CString& titleSuffix,
                                       const std::function<std::vector<CString>(const CString&)>& companions) {
  CString path;
  if (VelaDbDocument* document = GetCurrentVelaDbDocument()) {
    const VelaMVDoc* doc = document->GetVelaDoc();
    if (doc && !doc->IsUntitled() && !doc->GetPathName().IsEmpty()) {
      path = UTIL::FileHelper::GetFileTitle(doc->GetPathName()) + titleSuffix +
             VelaDlgFile::TableExtension(fileKinds.front());
    }
  }
  // The export's own kinds are offered first, All files after them, until the user chose another kind; a name typed
  // without extension gets the first kind's.
  std::vector<VelaDlgFile::FILE_> kinds;
  for (const int kind : fileKinds) kinds.push_back(static_cast<VelaDlgFile::FILE_>(kind));
  kinds.push_back(VelaDlgFile::FILE_ALL);
  VelaDlgFile dialog(kinds, dialogKey, kinds.front());
  if (companions) dialog.SetCompanions(companions);
  if (!dialog.GetSaveFileNameW(path)) throw VelaExceptionCanceled();
  return path;
}
