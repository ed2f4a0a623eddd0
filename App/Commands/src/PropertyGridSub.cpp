// The structural edits of a property grid of STEP attributes.
#include "App/PropertyGridSub.h"

#include <wx/propgrid/propgrid.h>

#include "App/PropertyGridSubIF.h"
#include "App/VelaAppAccess.h"
#include "App/VelaCommandIfcEditDelete.h"
#include "App/VelaDialogAccess.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaModelChange.h"
#include "Lib3d/Base/Assert.h"
#include "LibIFC/InstanceDeletion.h"
#include "LibMfc/MfcPropertyGridProperty.h"
#include "LibMfc/PropertyGridItems.h"
#include "LibPlatform/Prompt.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/AttrScalar.h"
#include "LibStepcode/AttrSelect.h"
#include "LibStepcode/AttrType.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/WriteCheck.h"

namespace {

wxPGProperty* Selection(PropertyGridSubIF* owner) {
  wxPropertyGrid* grid = owner ? owner->PropertyGridSubIF_GetPropertyGridCtrl() : nullptr;
  return grid ? grid->GetSelection() : nullptr;
}

wxPGProperty* RowParent(wxPGProperty* row) {
  wxPGProperty* parent = row ? row->GetParent() : nullptr;
  return parent && !parent->IsRoot() ? parent : nullptr;
}

// A list grows only up to the upper bound of its type and shrinks only down to the lower one: an edit that would
// pass a bound is refused by the schema's check before anything changes, with the bound.
void CheckListCanGrow(const STPIF::AttrAggr& list) {
  STPIF::CheckWrite(list, STPIF::ProposedWrite::Count(list.size() + 1));
}

void CheckListCanShrink(const STPIF::AttrAggr& list) {
  if (list.size() > 0) STPIF::CheckWrite(list, STPIF::ProposedWrite::Count(list.size() - 1));
}

// An element appended to a list of instances: the list one longer, its new element the instance (null: an element
// without a value, which only a list of optional elements takes; a SET takes no instance it holds already).
void CheckListCanTake(const STPIF::AttrAggr& list, const STPIF::Instance* added) {
  STPIF::CheckWrite(list, STPIF::ProposedWrite::Appended({added}, list.size()));
}

}  // namespace

PropertyGridSub::PropertyGridSub(PropertyGridSubIF* owner)
    : m_selected(Selection(owner)), m_parent(RowParent(m_selected)), m_owner(owner), m_p(m_parent), m_c(m_selected) {
  GE3D_ASSERT_IMPL(m_selected != nullptr, L"m_selected", L"");
  m_helper = GetSTPHelper();
  m_instance = PropertyGridPropInfo(MFC::GetRootProperty(m_selected)).m_instance;
  m_startId = m_owner->PropertyGridSubIF_GetStartForExpand();
}

PropertyGridSub::~PropertyGridSub() = default;

std::vector<STPIF::Instance*> PropertyGridSub::GetEditedInstances() const {
  std::vector<STPIF::Instance*> edited;
  if (m_c.m_attr && m_c.m_attr->GetInstance()) {
    edited.push_back(m_c.m_attr->GetInstance());
  } else if (m_p.m_attr && m_p.m_attr->GetInstance()) {
    edited.push_back(m_p.m_attr->GetInstance());
  }
  return edited;
}

void PropertyGridSub::Select(const CString& typeName, const CString& /*unused*/) {
  if (m_c.m_attrAggr && !typeName.IsEmpty()) CheckListCanGrow(*m_c.m_attrAggr);
  STPIF::Instance* inst = nullptr;
  if (!typeName.IsEmpty()) {
    const int id = SelectInstanceIdWithExplorer({typeName});
    if (id >= 0) inst = m_helper->FindInstanceById(id);
  }
  // The reference takes only what the schema lets it hold, and nothing only when it is optional.
  if (m_c.m_attrInst) STPIF::CheckWrite(*m_c.m_attrInst, STPIF::ProposedWrite::Reference(inst));
  if (m_c.m_attrSelect) STPIF::CheckWrite(*m_c.m_attrSelect, STPIF::ProposedWrite::Unset());
  if (!m_c.m_attrInst && !m_c.m_attrSelect && m_c.m_attrAggr && inst) CheckListCanTake(*m_c.m_attrAggr, inst);
  if (m_c.m_attrInst) {
    m_c.m_attrInst->SetValue(inst);
  } else if (m_c.m_attrSelect) {
    // Giving a select an instance is the select-type dialog's work.
    GE3D_ASSERT_IMPL(inst == nullptr, L"inst==NULL", L"");
    m_c.m_attrSelect->SetValueAsInst(nullptr);
  } else if (m_c.m_attrAggr && inst) {
    m_c.m_attrAggr->AddValueAsInst(inst);
  }
  RefreshAndSelect(m_p.m_object);
}

void PropertyGridSub::CreateNew(const CString& typeName, bool multi) {
  if (m_c.m_attrAggr && !typeName.IsEmpty()) CheckListCanGrow(*m_c.m_attrAggr);
  STPIF::Instance* inst = nullptr;
  if (!typeName.IsEmpty()) {
    const std::vector<STPIF::Instance*> insts = AddInstance(typeName, multi);
    if (!insts.empty()) {
      GE3D_ASSERT_IMPL(insts.size() == 1, L"insts.size()==1", L"");
      inst = insts.front();
    }
  }
  if (m_c.m_attrInst) STPIF::CheckWrite(*m_c.m_attrInst, STPIF::ProposedWrite::Reference(inst));
  if (!m_c.m_attrInst && m_c.m_attrAggr && inst) CheckListCanTake(*m_c.m_attrAggr, inst);
  if (m_c.m_attrInst) {
    m_c.m_attrInst->SetValue(inst);
  } else if (m_c.m_attrAggr && inst) {
    m_c.m_attrAggr->AddValueAsInst(inst);
  }
  RefreshAndSelect(m_p.m_object);
}

void PropertyGridSub::AddPrimitiveToList() {
  GE3D_ASSERT_IMPL(m_c.m_attrAggr != nullptr, L"m_c.attrAggr", L"");
  STPIF::AttrAggr* list = m_c.m_attrAggr;
  STPIF::AttrAggr::Imp* imp = list->GetAggrImp();
  const STPIF::ATTRTYPE kind = list->GetSubItemType();
  if (kind != STPIF::ATTRTYPE_BOOL && kind != STPIF::ATTRTYPE_SELECT && kind != STPIF::ATTRTYPE_AGGR)
    CheckListCanGrow(*list);
  switch (kind) {
    case STPIF::ATTRTYPE_INT:
      list->AddValueAsInt(0);
      break;
    case STPIF::ATTRTYPE_REAL:
      list->AddValueAsReal(0.0);
      break;
    case STPIF::ATTRTYPE_ENUM:
      imp->AddValueAsEnum(L"", true);
      break;
    case STPIF::ATTRTYPE_STR:
      imp->AddValueAsStr(L"", true);
      break;
    case STPIF::ATTRTYPE_BINARY:
      imp->AddValueAsBinary({}, true);
      break;
    case STPIF::ATTRTYPE_LOGICAL:
      imp->AddValueAsLogical(3, true);
      break;
    case STPIF::ATTRTYPE_BOOL:
    case STPIF::ATTRTYPE_SELECT:
    case STPIF::ATTRTYPE_AGGR:
      // Nothing is appended to lists of these kinds.
      break;
    default:
      // An instance list, or a list whose element type is unknown: a node without a value, which the list takes
      // only when its elements are optional.
      CheckListCanTake(*list, nullptr);
      imp->AddNode();
      imp->NotifyAggrChanged();
      break;
  }
  RefreshAndSelect(m_p.m_object);
}

void PropertyGridSub::RemoveFromTheList() {
  GE3D_ASSERT_IMPL(m_p.m_attrAggr != nullptr, L"m_p.attrAggr", L"");
  CheckListCanShrink(*m_p.m_attrAggr);
  if (m_c.m_attrInst) m_c.m_attrInst->SetValue(nullptr);
  m_p.m_attrAggr->GetAggrImp()->DeleteByIndices({m_selected->GetIndexInParent()}, true);
  RefreshAndSelect(m_p.m_object);
}

void PropertyGridSub::Delete(int id) {
  // The row goes with the pane's refill during the deletion: its place is read first.
  const unsigned index = m_selected->GetIndexInParent();
  if (m_c.m_attrInst) {
    m_c.m_attrInst->SetValue(nullptr);
  } else if (m_c.m_attrSelect) {
    m_c.m_attrSelect->SetValueAsInst(nullptr);
  }
  if (m_p.m_attrAggr) m_p.m_attrAggr->GetAggrImp()->DeleteByIndices({index}, true);
  STPIF::Instance* deleted = m_helper->FindInstanceById(id);
  if (deleted && !deleted->IsDeleted()) {
    // Asked as every delete asks, once the reference is cleared (an instance still used elsewhere is refused
    // before the question); the delete command then takes the agreed deletion as it is.
    if (!AgreeToDeletion(m_helper, {deleted})) throw VelaExceptionCanceled();
    const DeletionAgreed agreed({deleted});
    RunCmdDelete({deleted});
  }
  if (deleted && deleted == m_instance) {
    m_owner->PropertyGridSubIF_ShowInstance(nullptr);
  } else {
    RefreshAndSelect(m_p.m_object);
  }
}

void PropertyGridSub::RefreshAndSelect(const STPIF::OBJECT* key) {
  const int startId = m_startId;
  m_owner->PropertyGridSubIF_ShowInstance(m_instance);
  // The grid was made again: only the key is used from here on.
  m_selected = m_parent = nullptr;
  wxPGProperty* row = GetPropByKey(startId, key);
  if (!row) return;
  wxPropertyGrid* grid = m_owner->PropertyGridSubIF_GetPropertyGridCtrl();
  if (!grid) return;
  grid->SelectProperty(row, false);
  if (wxPGProperty* parent = RowParent(row)) MFC::ExpandWithParents(parent);
  grid->Expand(row);
  m_owner->PropertyGridSubIF_Redraw();
}

wxPGProperty* PropertyGridSub::GetPropByKey(int startId, const STPIF::OBJECT* key) const {
  if (!key) return nullptr;
  wxPropertyGrid* grid = m_owner->PropertyGridSubIF_GetPropertyGridCtrl();
  if (!grid || grid->GetRoot()->GetChildCount() == 0) return nullptr;
  wxPGProperty* root = grid->GetRoot()->Item(0);
  const PropertyGridPropInfo rootInfo(root);
  const int rootId = rootInfo.m_instance ? static_cast<int>(rootInfo.m_instance->GetId()) : -1;
  wxPGProperty* start = root;
  if (startId != rootId) {
    if (auto* group = dynamic_cast<MFC::CMFCPropertyGridGroupProperty*>(root)) group->CreateSubItems();
    start = nullptr;
    for (unsigned i = 0; i < root->GetChildCount() && !start; ++i) {
      const PropertyGridPropInfo info(root->Item(i));
      if (info.m_instance && static_cast<int>(info.m_instance->GetId()) == startId) start = root->Item(i);
    }
    GE3D_ASSERT_IMPL(start != nullptr, L"bFind", L"");
  }
  return FindPropByKey(start, key);
}

wxPGProperty* PropertyGridSub::FindPropByKey(wxPGProperty* row, const STPIF::OBJECT* key) {
  if (!row) return nullptr;
  if (PropertyGridPropInfo(row).m_object == key) return row;
  if (auto* group = dynamic_cast<MFC::CMFCPropertyGridGroupProperty*>(row)) group->CreateSubItems();
  for (unsigned i = 0; i < row->GetChildCount(); ++i) {
    if (wxPGProperty* found = FindPropByKey(row->Item(i), key)) return found;
  }
  return nullptr;
}
