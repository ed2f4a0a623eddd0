// A document: its construction over a database, and its tree in the tree pane.
#include "App/VelaDbDocument.h"

#include "App/TreeNodeViewGroup.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaDbDatabaseA.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaMVDoc.h"
#include "App/VelaTreePaneIF.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/TreeNode.h"

namespace {

// Binds a database to a framework document: the constructor opens or creates the content and gives
// its tree to the pane, and the destructor undoes these links before the database goes. The
// framework document may close first; OnVelaDocClosed then drops the pointer and marks this object
// closed, and the manager deletes it later.
VelaTreePaneIF* GetTreePane() {
  VelaAppContextIF* context = GetVelaAppContext();
  return context ? context->GetTreePane() : nullptr;
}

}  // namespace

VelaDbDocument::VelaDbDocument(VelaMVDoc* velaMvDoc, std::unique_ptr<VelaDbDatabaseA> database, const CString& path,
                               VelaAddInIF* addIn)
    : m_velaMvDoc(velaMvDoc), m_database(std::move(database)), m_addIn(addIn) {
  GE3D_ASSERT(m_database);
  // Set before Open, because database code reaches the framework document and its model through
  // GetDocument().
  m_database->SetDocument(this);
  VelaTreePaneIF* pane = GetTreePane();
  // Still null in the handler below when Open, New or CreateTreeNode throws.
  UTIL::TreeNode* root = nullptr;
  try {
    if (!path.IsEmpty()) {
      m_database->Open(path);
    } else {
      m_database->New();
    }
    root = m_database->CreateTreeNode();
    if (pane) {
      pane->AddRoot(m_velaMvDoc, root);
      InitialExpandTreeNode(root);
    }
  } catch (...) {
    // Nothing of the failed document stays: the pane lets go of its tree before the database deletes it.
    if (pane) pane->DetachRoot(m_velaMvDoc, root);
    // A throwing constructor skips the destructor; unwinding the m_database member deletes the
    // database.
    throw;
  }
}

VelaDbDocument::~VelaDbDocument() {
  // Cleared only while it points here, so a successor's pointer survives.
  if (m_velaMvDoc && m_velaMvDoc->m_velaDocument == this) m_velaMvDoc->m_velaDocument = nullptr;
  if (VelaTreePaneIF* pane = GetTreePane(); pane && m_database)
    pane->DetachRoot(m_velaMvDoc, m_database->GetRootNode());
  // The panes let go of the model's instances before the database deletes them.
  auto* ifc = dynamic_cast<VelaDbDatabaseIfc*>(m_database.get());
  if (VelaAppContextIF* context = GetVelaAppContext(); context && ifc && ifc->m_stp)
    context->OnModelDeleting(ifc->m_stp);
}

VelaDbDatabaseA* VelaDbDocument::GetDatabase() const {
  GE3D_ASSERT(m_database);
  return m_database.get();
}

UTIL::DocUndoMgr* VelaDbDocument::GetUndoMgr() const { return m_velaMvDoc ? m_velaMvDoc->GetUndoMgr() : nullptr; }

void VelaDbDocument::InitialExpandTreeNode(UTIL::TreeNode* root) {
  VelaTreePaneIF* pane = GetTreePane();
  if (!pane || !root) return;
  pane->Expand(root, true, false);
  for (UTIL::TreeNode* child : root->GetChildren()) {
    if (dynamic_cast<TreeNodeViewGroupViews*>(child)) {
      pane->Expand(child, true, false);
      break;
    }
  }
}

void VelaDbDocument::SaveAs(const CString& path) {
  GE3D_ASSERT(m_velaMvDoc);
  // Saved first: if this throws, the framework document keeps its old path.
  GetDatabase()->SaveAs(path);
  m_velaMvDoc->SetPathName(path);
}

void VelaDbDocument::OnVelaDocClosed(const VelaMVDoc* velaMvDoc) {
  // The null test matters after a close, when a null argument would equal the cleared m_velaMvDoc.
  if (!velaMvDoc || velaMvDoc != m_velaMvDoc) return;
  m_velaMvDoc = nullptr;
  m_closed = true;
}
