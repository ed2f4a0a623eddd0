// The framework document of a model.
#include "App/VelaMVDoc.h"

#include "App/VelaAppContextIF.h"
#include "App/VelaDbDatabaseA.h"
#include "App/VelaDbDocument.h"
#include "App/VelaTreePaneIF.h"

VelaMVDoc::VelaMVDoc() = default;
VelaMVDoc::~VelaMVDoc() = default;

void VelaMVDoc::SetPathName(const CString& pathName) { m_pathName = pathName; }

void VelaMVDoc::SetModifiedFlag(BOOL modified) { m_modified = modified != FALSE; }

void VelaMVDoc::OnCloseDocument() {
  if (m_closed) return;
  m_closed = true;
  VelaAppContextIF* context = GetVelaAppContext();
  if (VelaTreePaneIF* pane = context ? context->GetTreePane() : nullptr) {
    if (m_velaDocument && m_velaDocument->FindDatabase())
      pane->DetachRoot(this, m_velaDocument->FindDatabase()->GetRootNode());
  }
  // The units refer to the model and the tree of this document; nothing may undo into it any more.
  m_undoMgr.Clear();
  if (m_velaDocument) m_velaDocument->OnVelaDocClosed(this);
  m_velaDocument = nullptr;
}

VelaMVDoc* GetActiveVelaMVDoc() {
  VelaAppContextIF* context = GetVelaAppContext();
  return context ? context->GetActiveVelaMVDoc() : nullptr;
}
