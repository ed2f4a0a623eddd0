// The properties pane's edited rows as an edit of the IFC model.
#include "App/PropertyGridModify.h"

#include <wx/propgrid/property.h>

#include <algorithm>

#include "App/PropertyGridPropInfo.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Vector3d.h"
#include "LibIFC/EditRules.h"
#include "LibIFC/Exception.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibIFC/PropertyAdoptDataSource.h"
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

// The reals of a list row's elements.
std::vector<double> ComponentsOf(wxPGProperty* list) {
  std::vector<double> components;
  for (unsigned i = 0; i < list->GetChildCount(); ++i) components.push_back(RealOf(list->Item(i)));
  return components;
}

// The components of a list row of two or three reals, (x, y, 0) for two.
GE3D::Vector3d VectorOf(wxPGProperty* list) {
  const std::vector<double> c = ComponentsOf(list);
  return GE3D::Vector3d(c[0], c[1], c.size() == 3 ? c[2] : 0.0);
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

namespace {

// The edits of the rows for the adapter: each row's value with the property it was made from.
std::vector<LIBIFC::PropertyEdit> EditsOf(const std::vector<wxPGProperty*>& rows) {
  std::vector<LIBIFC::PropertyEdit> edits;
  for (wxPGProperty* row : rows) {
    if (PSET::Property* property = MFC::GetPsetProperty(row))
      edits.emplace_back(MFC::GetPropertyVariant(row), property);
  }
  return edits;
}

}  // namespace

void CmdPropertyGridModify(std::vector<wxPGProperty*>& items) {
  if (items.empty()) return;
  wxPGProperty* root = MFC::GetRootProperty(items.front());
  GetSTPHelper();  // the current IFC model's VelaException without one
  // What the schema refuses (a GlobalId of another width) is refused before anything is recorded.
  LIBIFC::PropertyAdoptDataSource::Imp().Check(EditsOf(items));
  std::vector<wxPGProperty*> normalised;
  for (wxPGProperty* row : items) {
    wxPGProperty* group = row->GetParent();
    if (!MFC::GetPsetProperty(row) || !dynamic_cast<MFC::CMFCPropertyGridGroupProperty*>(group)) continue;
    GE3D_ASSERT_IMPL(MFC::GetPsetProperty(group) != nullptr, L"groupPset", L"");
    STPIF::Instance* instance = EditedInstance(row, group);
    if (!instance || !instance->IsDerivedFrom(L"IfcDirection")) continue;
    std::vector<double> components = ComponentsOf(group);
    try {
      LIBIFC::NormaliseDirection(components);
    } catch (const LIBIFC::Exception& e) {
      throw VelaException(e.m_msg);
    }
    for (unsigned i = 0; i < group->GetChildCount(); ++i) {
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
    if (directions.size() != 2) continue;
    try {
      LIBIFC::CheckAxisPair(*placement, directions[0], directions[1]);
    } catch (const LIBIFC::Exception& e) {
      throw VelaException(e.m_msg);
    }
  }
}

std::vector<STPIF::Instance*> WritePropertyGridRows(const std::vector<wxPGProperty*>& rows) {
  LIBIFC::PropertyAdoptDataSource::Imp().Execute(EditsOf(rows));
  std::vector<STPIF::Instance*> changed;
  for (wxPGProperty* row : rows) CollectRowInstances(row, changed);
  return changed;
}

void CollectRowInstances(wxPGProperty* row, std::vector<STPIF::Instance*>& instances) {
  for (wxPGProperty* at = row; IsRow(at); at = at->GetParent()) AddOnce(instances, PropertyGridPropInfo(at).Referred());
}
