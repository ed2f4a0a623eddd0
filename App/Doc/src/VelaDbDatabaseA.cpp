// The model database base: the tree it owns and its owning document's framework document.
#include "App/VelaDbDatabaseA.h"

#include "App/VelaDbDocument.h"
#include "App/VelaMVDoc.h"
#include "Lib3d/Util/TreeNode.h"

namespace {

// Null when the database has no document yet; the accessors below then give an empty name, report
// unmodified, or do nothing.
VelaMVDoc* FrameworkDocument(const VelaDbDocument* document) { return document ? document->GetVelaDoc() : nullptr; }

}  // namespace

VelaDbDatabaseA::VelaDbDatabaseA() = default;

// VelaDbDatabaseIfc has already set the root to null by now, because its nodes must go before its
// model, so this delete then has nothing to do.
VelaDbDatabaseA::~VelaDbDatabaseA() { delete m_root; }

UTIL::TreeNode* VelaDbDatabaseA::CreateTreeNode() { return nullptr; }

void VelaDbDatabaseA::SetRootNode(UTIL::TreeNode* root) {
  // Without this check, setting the current root again would delete the tree and keep a dangling
  // pointer to it.
  if (root == m_root) return;
  delete m_root;
  m_root = root;
}

CString VelaDbDatabaseA::GetFileName() const {
  const VelaMVDoc* doc = FrameworkDocument(m_document);
  return doc ? doc->GetPathName() : CString();
}

bool VelaDbDatabaseA::GetModifiedFlag() const {
  const VelaMVDoc* doc = FrameworkDocument(m_document);
  return doc && doc->IsModified();
}

void VelaDbDatabaseA::SetModifiedFlag(bool modified) {
  if (VelaMVDoc* doc = FrameworkDocument(m_document)) doc->Modify(modified);
}
