// The main frame's selection and model listener.
#include "VelaFrameSelection.h"

#include <wx/utils.h>
#include <wx/window.h>

#include "App/TreeNodeInst.h"
#include "App/TreeNodeView.h"
#include "App/VelaAppAccess.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVViewIF.h"
#include "App/VelaTreeAccess.h"
#include "LibGL/MeshA.h"
#include "LibGL/Model.h"
#include "LibStepcode/Attr.h"
#include "LibStepcode/Instance.h"
#include "VelaFramePropertiesPane.h"

void VelaFrameSelection::Broadcast(VelaMVViewIF* source, const std::vector<STPIF::Instance*>& instances, int state) {
  if (VelaMVDoc* doc = GetActiveVelaMVDoc()) {
    for (wxView* view : doc->GetViewsVector()) {
      auto* target = dynamic_cast<VelaMVViewIF*>(view);
      if (target && target != source) target->VelaMVViewIF_SetSelectState(instances, state);
    }
  }
  const bool selecting = state == GL3D::MeshA::kStateSelected;
  STPIF::Instance* next = selecting && instances.size() == 1 ? instances.front() : nullptr;
  // The element shown already keeps its rows as the user left them.
  if (next && next == m_properties.GetShownInstance() && m_properties.HasPendingEdits()) return;
  // Cancel keeps the pane with its edits as it is.
  if (!m_properties.SettlePendingEdits(next)) return;
  if (selecting) {
    m_properties.ShowSelection(instances);
  } else if (VelaMVDoc* doc = GetActiveVelaMVDoc()) {
    // Instances deselected: what is still selected.
    m_properties.ShowSelectionOf(doc);
  } else {
    m_properties.ShowSelection({});
  }
}

void VelaFrameSelection::OnTreeSelChanged(UTIL::TreeNode* node) {
  // The keys go on to where the user chose (the tree), whatever the pane's refill and a view brought forward did
  // with the focus: Delete there acts on the chosen node.
  wxWindow* focus = wxWindow::FindFocus();
  ShowTreeSelection(node);
  if (focus && wxWindow::FindFocus() != focus) focus->SetFocus();
}

void VelaFrameSelection::ShowTreeSelection(UTIL::TreeNode* node) {
  if (auto* instNode = dynamic_cast<TreeNodeInst*>(node)) {
    STPIF::Instance* instance = instNode->GetInstance();
    // The element shown already keeps its rows as the user left them.
    if (instance != m_properties.GetShownInstance() || !m_properties.HasPendingEdits()) {
      // Cancel keeps the pane with its edits, and the views' selection, as they are.
      if (!m_properties.SettlePendingEdits(instance)) return;
      m_properties.Show(instance);
    }
    const int state = wxGetKeyState(WXK_SHIFT) ? GL3D::MeshA::kStateNormal : GL3D::MeshA::kStateSelected;
    if (VelaMVDoc* doc = GetActiveVelaMVDoc()) {
      for (GL3D::MeshA* mesh : doc->GetModel()->GetMeshes()) {
        if (mesh->m_parent == instance) mesh->m_state = state;
      }
      doc->UpdateAllViews();
    }
    return;
  }
  // Any other node empties the pane: its edits not applied are asked about first, before a view comes forward.
  if (!m_properties.SettlePendingEdits(nullptr)) return;
  if (auto* viewNode = dynamic_cast<TreeNodeView*>(node)) {
    if (VelaMVViewIF* view = viewNode->GetView()) view->VelaMVViewIF_ActivateFrame(true);
  }
  m_properties.Show(nullptr);
}

void VelaFrameSelection::OnInstanceDeleted(STPIF::Instance* instance) { FollowDeletedInstance(instance); }

void VelaFrameSelection::OnInstanceCreated(STPIF::Instance* instance) { FollowCreatedInstance(instance); }

void VelaFrameSelection::OnAttrChanged(STPIF::Attr* attr) {
  // The tree follows the instance that holds the attribute (an element's: the one holding its aggregate).
  UpdateTreeNodesOfChangedInstance(attr ? attr->GetInstance() : nullptr);
}
