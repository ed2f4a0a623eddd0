// The checks of edited rows of the properties pane and what their written values make the program do.
#include "App/PropertyGridModify.h"

#include <wx/propgrid/property.h>

#include <algorithm>
#include <set>

#include "App/PropertyGridPropInfo.h"
#include "App/VelaAppAccess.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaTreeAccess.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "Lib3d/Ge3d/Vector3d.h"
#include "LibIFC/Building.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibMfc/MfcPropertyGridProperty.h"
#include "LibMfc/PropertyGridItems.h"
#include "LibStepcode/Instance.h"

namespace {

void AddOnce(std::vector<STPIF::Instance*>& list, STPIF::Instance* instance) {
  if (instance && std::find(list.begin(), list.end(), instance) == list.end()) list.push_back(instance);
}

double RealOf(wxPGProperty* row) {
  VARIANT value = MFC::GetPropertyVariant(row);
  VARIANT real;
  const HRESULT hr = VariantChangeType(&real, &value, 0, VT_R8);
  VariantClear(&value);
  return FAILED(hr) ? 0.0 : real.dblVal;
}

// The components of a list row of two or three reals, (x, y, 0) for two.
GE3D::Vector3d VectorOf(wxPGProperty* list) {
  GE3D::Vector3d v(0.0, 0.0, 0.0);
  v.x = RealOf(list->Item(0));
  v.y = RealOf(list->Item(1));
  if (list->GetChildCount() == 3) v.z = RealOf(list->Item(2));
  return v;
}

// The instance whose attribute the edited row is: the row's own instance, or the owner of the list the row is an
// element of (the instance the row above the list stands for).
STPIF::Instance* EditedInstance(wxPGProperty* row, wxPGProperty* group) {
  const PropertyGridPropInfo info(row);
  if (info.m_instance) return info.m_instance;
  const PropertyGridPropInfo groupInfo(group);
  if (!groupInfo.m_attrAggr) return nullptr;
  return PropertyGridPropInfo(group->GetParent()).Referred();
}

bool IsRow(wxPGProperty* row) { return row && !row->IsRoot() && row->GetParent(); }

}  // namespace

void CmdPropertyGridModify(std::vector<wxPGProperty*>& items) {
  if (items.empty()) return;
  wxPGProperty* root = MFC::GetRootProperty(items.front());
  LIBIFC::LIBIFCCommon common(GetSTPHelper());
  std::vector<wxPGProperty*> normalised;
  for (wxPGProperty* row : items) {
    wxPGProperty* group = row->GetParent();
    if (!MFC::GetPsetProperty(row) || !dynamic_cast<MFC::CMFCPropertyGridGroupProperty*>(group)) continue;
    GE3D_ASSERT_IMPL(MFC::GetPsetProperty(group) != nullptr, L"groupPset", L"");
    STPIF::Instance* instance = EditedInstance(row, group);
    if (!instance || !instance->IsDerivedFrom(L"IfcDirection")) continue;
    const unsigned count = group->GetChildCount();
    if (count != 2 && count != 3) throw VelaException(L"The count of the vector components must be two or three.");
    GE3D::Vector3d v = VectorOf(group);
    if (v.length() < GTOL::kDefault.GetSclTol())
      throw VelaException(L"The length of the direction vector is nearly zero.");
    v.normalize();
    const double components[] = {v.x, v.y, v.z};
    for (unsigned i = 0; i < count; ++i) {
      group->Item(i)->SetValue(wxVariant(components[i]));
      normalised.push_back(group->Item(i));
    }
  }
  CheckAxis2Placement(root);
  for (wxPGProperty* row : normalised) {
    if (std::find(items.begin(), items.end(), row) == items.end()) items.push_back(row);
  }
}

void CheckAxis2Placement(wxPGProperty* root) {
  LIBIFC::LIBIFCCommon common(GetSTPHelper());
  std::vector<wxPGProperty*> rows{root};
  for (wxPGProperty* row : MFC::CollectSubItems(root)) rows.push_back(row);
  for (wxPGProperty* row : rows) {
    STPIF::Instance* placement = PropertyGridPropInfo(row).Referred();
    // A 2D placement has one direction: it is never refused.
    if (!placement || !placement->IsDerivedFrom(L"IfcAxis2Placement3D")) continue;
    std::vector<GE3D::Vector3d> directions;
    for (unsigned i = 0; i < row->GetChildCount(); ++i) {
      wxPGProperty* child = row->Item(i);
      STPIF::Instance* direction = PropertyGridPropInfo(child).Referred();
      if (!direction || !direction->IsDerivedFrom(L"IfcDirection")) continue;
      GE3D_ASSERT_IMPL(child->GetChildCount() <= 1, L"v.size() == 0 || v.size() == 1", L"");
      wxPGProperty* list = child->GetChildCount() == 1 ? child->Item(0) : nullptr;
      if (list && (list->GetChildCount() == 2 || list->GetChildCount() == 3)) {
        directions.push_back(VectorOf(list));
      } else {
        directions.push_back(common.GetVector3d(direction));
      }
    }
    if (directions.size() == 2 && directions[0].crossProduct(directions[1]).length() < GTOL::kDefault.GetSclTol()) {
      CString message;
      message.Format(L"The Axis and the RefDirection are parallel in the %s.", placement->GetEntName().GetString());
      throw message;
    }
  }
}

CmdIfcModified::CmdIfcModified(std::vector<wxPGProperty*> modified)
    : m_modified(std::move(modified)), m_common(std::make_unique<LIBIFC::LIBIFCCommon>(GetSTPHelper())) {
  m_buildings = m_common->GetBuildings();
}

CmdIfcModified::~CmdIfcModified() {
  m_buildings.clear();
  m_common.reset();
}

void CmdIfcModified::Execute() {
  std::vector<STPIF::Instance*> regen;
  std::vector<STPIF::Instance*> captions;
  for (wxPGProperty* row : m_modified) {
    CollectRegenTargets(row, regen);
    CollectCaptionTargets(row, captions);
  }
  if (!regen.empty()) {
    if (VelaDbDatabaseIfc* database = GetCurrentDbDatabaseIfc()) database->CreateVisualData(regen);
  }
  if (!captions.empty()) UpdateTreeNodeCaptions(captions);
}

void CmdIfcModified::CollectRegenTargets(wxPGProperty* row, std::vector<STPIF::Instance*>& targets) const {
  for (wxPGProperty* at = row; IsRow(at); at = at->GetParent()) {
    STPIF::Instance* instance = PropertyGridPropInfo(at).Referred();
    if (!instance) continue;
    if (instance->IsDerivedFrom(L"IfcElement")) {
      AddOnce(targets, instance);
    } else if (instance->IsDerivedFrom(L"IfcBuildingStorey")) {
      for (STPIF::Instance* product : StoreyProducts(instance)) AddOnce(targets, product);
    } else if (instance->IsDerivedFrom(L"IfcLocalPlacement")) {
      for (STPIF::Instance* product : GetElementsByPlacement(instance)) AddOnce(targets, product);
    } else if (instance->IsDerivedFrom(L"IfcGrid")) {
      AddOnce(targets, instance);
    }
  }
}

void CmdIfcModified::CollectCaptionTargets(wxPGProperty* row, std::vector<STPIF::Instance*>& targets) {
  for (wxPGProperty* at = row; IsRow(at); at = at->GetParent()) AddOnce(targets, PropertyGridPropInfo(at).Referred());
}

std::vector<STPIF::Instance*> CmdIfcModified::GetElementsByPlacement(STPIF::Instance* placement) const {
  std::vector<STPIF::Instance*> elements;
  for (const auto& building : m_buildings) {
    for (const auto& storey : building->m_storeyProducts) {
      if (!IsPlacedRelativeTo(placement, storey->m_storey->GetInstance(L"ObjectPlacement"))) continue;
      const std::vector<STPIF::Instance*>& products = StoreyProducts(storey->m_storey);
      elements.insert(elements.end(), products.begin(), products.end());
    }
  }
  for (const auto& building : m_buildings) {
    for (const auto& storey : building->m_storeyProducts) {
      for (STPIF::Instance* product : storey->m_products) {
        if (IsPlacedRelativeTo(placement, product->GetInstance(L"ObjectPlacement"))) elements.push_back(product);
      }
    }
  }
  return elements;
}

const std::vector<STPIF::Instance*>& CmdIfcModified::StoreyProducts(const STPIF::Instance* storey) const {
  static const std::vector<STPIF::Instance*> kNone;
  for (const auto& building : m_buildings) {
    for (const auto& record : building->m_storeyProducts) {
      if (record->m_storey == storey) return record->m_products;
    }
  }
  return kNone;
}

bool CmdIfcModified::IsPlacedRelativeTo(STPIF::Instance* placement, STPIF::Instance* other) {
  std::set<STPIF::Instance*> passed;
  for (STPIF::Instance* at = other; placement && at; at = at->GetInstance(L"PlacementRelTo")) {
    if (at == placement) return true;
    if (!passed.insert(at).second) return false;
  }
  return false;
}
