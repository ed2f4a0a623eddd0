// Commands of a property grid's context menu, and selecting every mesh.
#include "App/VelaCommandPropertyGrid.h"

#include <wx/propgrid/propgrid.h>
#include <wx/window.h>
#include <wx/wupdlock.h>

#include "App/DlgChangeSelectType.h"
#include "App/DlgIFCExplore.h"
#include "App/PropertyGridSub.h"
#include "App/PropertyGridSubIF.h"
#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaException.h"
#include "App/VelaMVDoc.h"
#include "App/VelaModelChange.h"
#include "App/VelaViewAccess.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/Clipboard.h"
#include "Lib3d/Util/DocUndoMgr.h"
#include "LibGL/MeshA.h"
#include "LibMfc/MfcPropertyGridProperty.h"

// Carries out the context menu commands of a property grid, which may sit in the properties pane
// or in an explorer dialog; the window pointer given to the command tells which. Editing commands
// share one path: QueryEnd passes Execute to ChangeModel, Execute wraps the grid found here in a
// PropertyGridSub, and the derived Edit does the actual work on it. Execute then returns the
// instances affected, or none if nothing was recorded. Expanding, copying and selecting all do not
// change the model and so bypass that path.
PropertyGridSubIF* GetPropertyGridSubIF(const void* window) {
  if (window) {
    VelaAppContextIF* context = GetVelaAppContext();
    wxWindow* frame = context ? context->GetMainFrameWindow() : nullptr;
    // Only addresses are compared, so the pointer is not dereferenced here. A main frame without a
    // properties grid falls through to the search among the explorers.
    if (frame && static_cast<const void*>(frame) == window) {
      if (PropertyGridSubIF* pane = context->GetPropertiesPaneGrid()) return pane;
    }
    if (DlgIFCExplore* explorer = DlgIFCExplore::FindOpen(window)) return explorer;
  }
  // Reached for a null window as well as for one that matches no grid.
  GE3D_ASSERT_IMPL(false, L"FALSE", L"");
  return nullptr;
}

int VelaCommandAppPropertyGridGroupPropertyA::QueryEnd() {
  // Execute is handed over as a callback instead of being called directly. It captures this, so
  // the command has to exist until ChangeModel has run it.
  ChangeModel({{}, [this] { return Execute(); }});
  return 0;
}

std::vector<STPIF::Instance*> VelaCommandAppPropertyGridGroupPropertyEditA::Execute() {
  PropertyGridSub sub(GetPropertyGridSubIF(m_window->GetValue()));
  // What the edit changes is read before it: the grid is made again after it.
  const std::vector<STPIF::Instance*> edited = sub.GetEditedInstances();
  VelaMVDoc* doc = GetActiveVelaMVDoc();
  const UTIL::DocUndoMgr* undo = doc ? doc->GetUndoMgr() : nullptr;
  // The undo position tells whether Edit recorded anything: 7 before and 7 after returns an empty
  // list, 7 and then 8 returns the edited instances. Without an undo manager there is nothing to
  // compare, and the edited instances are returned regardless.
  const int before = undo ? undo->GetCurrent() : -1;
  Edit(sub);
  // An edit that recorded nothing (a list of a kind nothing is appended to) changed nothing.
  return undo && undo->GetCurrent() == before ? std::vector<STPIF::Instance*>{} : edited;
}

VelaCommandAppPropertyGridGroupPropertySelect::VelaCommandAppPropertyGridGroupPropertySelect()
    : m_type(Ask<COMMAND::QueryStr>(L"BaseTypeName?")), m_attr(Ask<COMMAND::QueryStr>(L"AttrName?")) {
  // Called in the body, after the member initialisers have asked for the type and attribute, so
  // the window is the last query. The other constructors here that call AskWindow keep this order.
  AskWindow();
}

void VelaCommandAppPropertyGridGroupPropertySelect::Edit(PropertyGridSub& sub) {
  sub.Select(m_type->GetValue(), m_attr->GetValue());
}

VelaCommandAppPropertyGridGroupPropertySelectNULL::VelaCommandAppPropertyGridGroupPropertySelectNULL()
    : m_attr(Ask<COMMAND::QueryStr>(L"AttrName?")) {
  AskWindow();
}

// Shares Select with the command above, but passes an empty type name, so only the attribute is
// asked for.
void VelaCommandAppPropertyGridGroupPropertySelectNULL::Edit(PropertyGridSub& sub) {
  sub.Select(CString(), m_attr->GetValue());
}

VelaCommandAppPropertyGridGroupPropertySelectNew::VelaCommandAppPropertyGridGroupPropertySelectNew()
    : m_type(Ask<COMMAND::QueryStr>(L"BaseTypeName?")), m_multi(Ask<COMMAND::QueryBool>(L"Multi?")) {
  AskWindow();
}

void VelaCommandAppPropertyGridGroupPropertySelectNew::Edit(PropertyGridSub& sub) {
  sub.CreateNew(m_type->GetValue(), m_multi->GetValue());
}

void VelaCommandAppPropertyGridGroupPropertySelectAddPrimitiveToList::Edit(PropertyGridSub& sub) {
  sub.AddPrimitiveToList();
}

void VelaCommandAppPropertyGridGroupPropertyRemoveFromTheList::Edit(PropertyGridSub& sub) { sub.RemoveFromTheList(); }

VelaCommandAppPropertyGridGroupPropertyDelete::VelaCommandAppPropertyGridGroupPropertyDelete()
    : m_id(Ask<COMMAND::QueryInt>(L"#id?")) {
  AskWindow();
}

void VelaCommandAppPropertyGridGroupPropertyDelete::Edit(PropertyGridSub& sub) { sub.Delete(m_id->GetValue()); }

VelaCommandAppPropertyGridGroupPropertyChangeSelectType::VelaCommandAppPropertyGridGroupPropertyChangeSelectType()
    : m_id(Ask<COMMAND::QueryInt>(L"#id?")), m_name(Ask<COMMAND::QueryStr>(L"name?")) {
  AskWindow();
}

void VelaCommandAppPropertyGridGroupPropertyChangeSelectType::Edit(PropertyGridSub& sub) {
  DlgChangeSelectType dialog(m_id->GetValue(), m_name->GetValue());
  // The exception leaves Execute as well, so a cancelled dialog neither refreshes the grid nor
  // returns any instances.
  if (dialog.DoModal() != wxID_OK) throw VelaExceptionCanceled();
  // The change was made through the dialog and not through sub, so the grid has to be refreshed
  // explicitly. The parent's key is fetched before the refresh starts.
  sub.RefreshAndSelect(sub.GetParentKey());
}

VelaCommandPropertyGridNodesExpand::VelaCommandPropertyGridNodesExpand()
    : m_expand(this, nullptr, L"Expand?"), m_window(new COMMAND::QueryPtr(this, &m_expand, L"PropertyGridSubIF?")) {}

int VelaCommandPropertyGridNodesExpand::QueryEnd() {
  PropertyGridSubIF* host = GetPropertyGridSubIF(m_window->GetValue());
  wxPropertyGrid* grid = host ? host->PropertyGridSubIF_GetPropertyGridCtrl() : nullptr;
  // No grid for the window means nothing to expand, and the command still ends normally.
  if (!grid) return 0;
  {
    // The inner block ends the lock before Refresh is called, because a frozen window does not
    // repaint.
    wxWindowUpdateLocker lock(grid);
    // Only the selected property and what lies below it are expanded or collapsed; without a
    // selection the tree stays as it is.
    if (wxPGProperty* selected = grid->GetSelection()) MFC::ExpandPropertyTree(selected, m_expand.GetValue());
  }
  grid->Refresh(true);
  return 0;
}

VelaCommandAppPropertyGridGroupPropertyCopy::VelaCommandAppPropertyGridGroupPropertyCopy(const wchar_t* prompt)
    : m_text(this, nullptr, prompt) {}

int VelaCommandAppPropertyGridGroupPropertyCopy::QueryEnd() {
  const CString& text = m_text.GetValue();
  UTIL::CopyToClipboard(text);
  // An empty text is still passed to the clipboard call, but prints no blank message.
  if (!text.IsEmpty()) PrintMessage(text);
  return 0;
}

// Changes only the selection state of the meshes, so it needs no grid window and no ChangeModel.
int VelaCommandAppEditSelectAll::QueryEnd() {
  SetSelectStateAll(GL3D::MeshA::kStateSelected);
  return 0;
}
