// The framework document of a model window.
#include "App/VelaShellDoc.h"

#include "LibMfc/WxText.h"

wxIMPLEMENT_DYNAMIC_CLASS(VelaShellDoc, MVGL::MVGLDoc);

// The application document inside a framework document: its path and modified flag are shown by the window.
class VelaShellDoc::ModelSide : public VelaMVDoc {
 public:
  explicit ModelSide(VelaShellDoc* owner) : m_owner(owner) {}
  void SetPathName(const CString& pathName) override {
    VelaMVDoc::SetPathName(pathName);
    m_owner->SetFilename(MFC::ToWx(pathName), true);
  }
  void SetModifiedFlag(BOOL modified) override {
    VelaMVDoc::SetModifiedFlag(modified);
    if ((m_owner->IsModified()) != (modified != FALSE)) m_owner->MVGL::MVGLDoc::SetModifiedFlag(modified);
  }
  VelaShellDoc* m_owner;
};

VelaShellDoc::VelaShellDoc() : m_velaMvDoc(std::make_unique<ModelSide>(this)) {}

VelaShellDoc::~VelaShellDoc() {
  // A document deleted without closing (the framework's teardown) still lets go of its model first.
  m_velaMvDoc->OnCloseDocument();
}

VelaMVDoc* VelaShellDoc::GetVelaMVDoc() const { return m_velaMvDoc.get(); }

VelaShellDoc* VelaShellDoc::FromVelaMVDoc(const VelaMVDoc* doc) {
  const auto* side = dynamic_cast<const ModelSide*>(doc);
  return side ? side->m_owner : nullptr;
}

bool VelaShellDoc::OnOpenDocument(const wxString& path) {
  if (!MVGL::MVGLDoc::OnOpenDocument(path)) return false;
  m_velaMvDoc->VelaMVDoc::SetPathName(MFC::FromWx(path));
  return true;
}

bool VelaShellDoc::DoOpenDocument(const wxString&) { return true; }

bool VelaShellDoc::OnCloseDocument() {
  m_velaMvDoc->OnCloseDocument();
  return MVGL::MVGLDoc::OnCloseDocument();
}

UTIL::DocUndoMgr* VelaShellDoc::ModelIF_GetUndoMgr() { return m_bRecordMeshUndo ? m_velaMvDoc->GetUndoMgr() : nullptr; }
