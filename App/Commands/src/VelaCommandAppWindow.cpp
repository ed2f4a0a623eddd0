// The model tree's expansion command.
#include "App/VelaCommandAppWindow.h"

#include "App/VelaTreeAccess.h"
#include "App/VelaTreePaneIF.h"
#include "Lib3d/Base/Exception.h"

// Passes the first selected tree node and the value of m_expand to the tree pane; it throws when
// nothing is selected and just returns 0 when there is no pane.
int VelaCommandViewTreeNodesExpand::QueryEnd() {
  const std::vector<UTIL::TreeNode*> selected = GetSelectedTreeNodes();
  if (selected.empty()) throw GE3D::Exception(L"Please select one node from the tree.");
  VelaAppContextIF* context = GetVelaAppContext();
  if (VelaTreePaneIF* pane = context ? context->GetTreePane() : nullptr) {
    pane->Expand(selected.front(), m_expand.GetValue(), true);
  }
  return 0;
}
