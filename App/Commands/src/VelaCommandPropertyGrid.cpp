// Commands of a property grid's context menu, and selecting every mesh.
#include "App/VelaCommandPropertyGrid.h"

#include <wx/propgrid/propgrid.h>
#include <wx/window.h>
#include <wx/wupdlock.h>

#include "App/PropertyGridSubIF.h"
#include "App/VelaAppAccess.h"
#include "App/VelaViewAccess.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/Clipboard.h"
#include "LibGL/MeshA.h"
#include "LibMfc/MfcPropertyGridProperty.h"

PropertyGridSubIF* GetPropertyGridSubIF(void* window) {
  // The instance explorer and the main frame are such windows.
  if (auto* host = dynamic_cast<PropertyGridSubIF*>(static_cast<wxWindow*>(window))) return host;
  GE3D_ASSERT_IMPL(false, L"FALSE", L"");
  return nullptr;
}

VelaCommandPropertyGridNodesExpand::VelaCommandPropertyGridNodesExpand()
    : m_expand(this, nullptr, L"Expand?"), m_window(new COMMAND::QueryPtr(this, &m_expand, L"PropertyGridSubIF?")) {}

int VelaCommandPropertyGridNodesExpand::QueryEnd() {
  PropertyGridSubIF* host = GetPropertyGridSubIF(m_window->GetValue());
  wxPropertyGrid* grid = host ? host->PropertyGridSubIF_GetPropertyGridCtrl() : nullptr;
  if (!grid) return 0;
  {
    wxWindowUpdateLocker lock(grid);
    if (wxPGProperty* selected = grid->GetSelection()) MFC::ExpandPropertyTree(selected, m_expand.GetValue());
  }
  grid->Refresh(true);
  return 0;
}

VelaCommandAppPropertyGridGroupPropertyCopy::VelaCommandAppPropertyGridGroupPropertyCopy(const wchar_t* prompt)
    : m_text(this, nullptr, prompt) {}

int VelaCommandAppPropertyGridGroupPropertyCopy::QueryEnd() {
  RunCmdUndoMark();
  const CString& text = m_text.GetValue();
  UTIL::CopyToClipboard(text);
  if (!text.IsEmpty()) PrintMessage(text);
  return 0;
}

int VelaCommandAppEditSelectAll::QueryEnd() {
  SetSelectStateAll(GL3D::MeshA::kStateSelected);
  return 0;
}
