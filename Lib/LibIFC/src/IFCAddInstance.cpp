// The creator of new IFC instances: owner history and GlobalId, geometric helpers, the representation context
// and the spatial relations.
#include "LibIFC/IFCAddInstance.h"

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Common.h"
#include "Lib3d/Ge3d/UnitVector3d.h"
#include "Lib3d/Ge3d/Vector3d.h"
#include "LibIFC/IfcGuid.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibPlatform/Environment.h"
#include "LibStepcode/Attr.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/AttrSelect.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibStepcode/TypeDesc.h"

#ifndef KESTREL_VERSION
// Used when the build defines no version; CreateOwnerHistory writes it into the IfcApplication.
#define KESTREL_VERSION "0.0.0"
#endif

namespace LIBIFC {

namespace {

using STPIF::Instance;

// The first attribute whose declared type has the name (any case), or null.
STPIF::Attr* FindAttrOfType(const Instance* instance, const wchar_t* typeName) {
  // Searches by declared type and not by attribute name, so AddInstance can serve entities of
  // different kinds without a table of their attributes.
  for (STPIF::Attr* attr : instance->GetAttrs()) {
    if (attr->GetTypeDesc()->GetName().CompareNoCase(typeName) == 0) return attr;
  }
  return nullptr;
}

// The date by which owner histories are compared: LastModifiedDate when set, else CreationDate, else 0.
long long HistoryDate(const Instance* history) {
  if (!history->IsNull(L"LastModifiedDate")) return history->GetInt(L"LastModifiedDate");
  if (!history->IsNull(L"CreationDate")) return history->GetInt(L"CreationDate");
  return 0;
}

void AssertUnitLength(double x, double y, double z) {
  GE3D_ASSERT_AT(GE3D::_Equal(GE3D::Vector3d(x, y, z).length(), 1.0), L"_Equal(Vector3d(x, y, z).length(), 1.0)", L"",
                 L"AddIfcDirection3d");
}

}  // namespace

// Building this object can itself add to the model: a context with its placement when none is
// found, and an owner history when the model has none.
IFCAddInstance::IFCAddInstance(STPIF::STPHelper* stpHelper)
    : UTIL::ProgressBar1(nullptr), m_stpHelper(stpHelper), m_common(std::make_unique<LIBIFCCommon>(stpHelper)) {
  const std::vector<Instance*> contexts =
      m_stpHelper->GetDataInstMgr()->FindInstances(L"IfcGeometricRepresentationContext", true);
  if (!contexts.empty()) {
    // An existing context is reused, the first found, so that new shapes share the one the model
    // already has.
    m_context = contexts.front();
  } else {
    // A right-handed system at the origin: the Axis is Z (0,0,1) and the RefDirection is X
    // (1,0,0), both of unit length as the check demands.
    Instance* placement = AddIfcAxis2Placement3D(0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0);
    m_context = AddIfcGeometricRepresentationContext(L"Plan", 1e-09, 3, placement);
  }
  m_ownerHistory = GetOwnerHistory();
}

IFCAddInstance::~IFCAddInstance() = default;

// Fills in what can be known without the caller. An IfcBuilding gets an owner history and a fresh
// GlobalId; an IfcCartesianPoint declares neither attribute and stays bare. The remaining
// attributes are for the caller to set.
Instance* IFCAddInstance::AddInstance(const CString& entityName) {
  Instance* instance = m_stpHelper->GetDataInstMgr()->CreateInstance(entityName);
  if (STPIF::Attr* history = FindAttrOfType(instance, L"IfcOwnerHistory")) {
    // The kind of the attribute is checked before the setter for that kind is used. The history is
    // asked for here, on demand, so entities without one cause no search.
    if (history->GetType() == STPIF::ATTRTYPE_INST) instance->SetInstance(history->GetName(), GetOwnerHistory());
  }
  if (STPIF::Attr* globalId = FindAttrOfType(instance, L"IfcGloballyUniqueId")) {
    // The text is the compressed form of 22 characters: two digits for the first byte of the GUID
    // and four for each of five groups of three bytes.
    if (globalId->GetType() == STPIF::ATTRTYPE_STR) instance->SetStr(globalId->GetName(), CreateIfcGuid());
  }
  return instance;
}

// Each instance goes through AddInstance and so draws its own GlobalId; a count of zero is caught
// by the assertion.
std::vector<Instance*> IFCAddInstance::AddInstances(const CString& entityName, unsigned count) {
  GE3D_ASSERT_AT(count > 0, L"cnt > 0", L"", L"AddInstances");
  std::vector<Instance*> instances;
  instances.reserve(count);
  for (unsigned i = 0; i < count; ++i) instances.push_back(AddInstance(entityName));
  return instances;
}

// Searches the model on every call, so a later history added meanwhile is picked up. With dates
// 100, 300 and 300 the second is returned, because only a strictly later date replaces the current
// choice.
Instance* IFCAddInstance::GetOwnerHistory() {
  Instance* latest = nullptr;
  long long latestDate = 0;
  for (Instance* history : m_stpHelper->GetDataInstMgr()->FindInstances(L"IfcOwnerHistory", true)) {
    const long long date = HistoryDate(history);
    // The null test accepts the first history whatever its date, so one without dates, which
    // counts as 0, is still preferred to making a new one.
    if (latest == nullptr || date > latestDate) {
      latest = history;
      latestDate = date;
    }
  }
  // A new history is made only when there is none; it goes into the same instance manager that is
  // searched above, so later calls find it.
  return latest != nullptr ? latest : CreateOwnerHistory();
}

// Creates its instances through the manager and not through AddInstance, which may ask for an
// owner history, the very thing being made here.
Instance* IFCAddInstance::CreateOwnerHistory() {
  STPIF::STPInstMgr* instances = m_stpHelper->GetDataInstMgr();
  const bool ifc4 = m_stpHelper->GetSchema() == 2;
  CString login = PLATFORM::GetLoginName();
  // Keeps the person identifiable when the platform reports no login name.
  if (login.IsEmpty()) login = L"unknown";

  Instance* person = instances->CreateInstance(L"IfcPerson");
  // IFC4 renamed this attribute, so the name must follow the schema of the model.
  person->SetStr(ifc4 ? L"Identification" : L"Id", login);
  person->SetStr(L"FamilyName", login);
  Instance* organization = instances->CreateInstance(L"IfcOrganization");
  organization->SetStr(L"Name", L"Kestrel");
  Instance* user = instances->CreateInstance(L"IfcPersonAndOrganization");
  user->SetInstance(L"ThePerson", person);
  // The same organization serves as the user's and as the application's developer, so only one is
  // added.
  user->SetInstance(L"TheOrganization", organization);
  Instance* application = instances->CreateInstance(L"IfcApplication");
  application->SetInstance(L"ApplicationDeveloper", organization);
  application->SetStr(L"Version", CString(KESTREL_VERSION));
  application->SetStr(L"ApplicationFullName", L"Kestrel");
  application->SetStr(L"ApplicationIdentifier", L"Kestrel");

  Instance* history = instances->CreateInstance(L"IfcOwnerHistory");
  history->SetInstance(L"OwningUser", user);
  history->SetInstance(L"OwningApplication", application);
  history->SetEnum(L"ChangeAction", L"ADDED");
  const int now = static_cast<int>(PLATFORM::NowSeconds());
  // Both dates hold the same moment, so HistoryDate gives the same value for either schema.
  if (ifc4) history->SetInt(L"LastModifiedDate", now);
  history->SetInt(L"CreationDate", now);
  return history;
}

// For attributes whose declared type is a select, which take their value through AttrSelect. A
// name that belongs to another kind of attribute makes the cast null and trips the assertion.
void IFCAddInstance::SetSelectAttrInst(Instance* instance, const CString& attrName, Instance* value) {
  GE3D_ASSERT(instance);
  auto* attrSelect = dynamic_cast<STPIF::AttrSelect*>(instance->GetAttr(attrName));
  GE3D_ASSERT(attrSelect);
  attrSelect->SetValueAsInst(value);
}

Instance* IFCAddInstance::AddIfcCartesianPoint3d(double x, double y, double z) {
  Instance* point = AddInstance(L"IfcCartesianPoint");
  STPIF::AttrAggr* coordinates = point->GetAttrAggr(L"Coordinates");
  // The values are appended, so the order of the calls decides which is x, y and z, and their
  // number makes the point three-dimensional.
  coordinates->AddValueAsReal(x);
  coordinates->AddValueAsReal(y);
  coordinates->AddValueAsReal(z);
  return point;
}

Instance* IFCAddInstance::AddIfcCartesianPoint2d(double x, double y) {
  Instance* point = AddInstance(L"IfcCartesianPoint");
  STPIF::AttrAggr* coordinates = point->GetAttrAggr(L"Coordinates");
  coordinates->AddValueAsReal(x);
  coordinates->AddValueAsReal(y);
  return point;
}

Instance* IFCAddInstance::AddIfcDirection3d(double x, double y, double z) {
  AssertUnitLength(x, y, z);
  Instance* direction = AddInstance(L"IfcDirection");
  STPIF::AttrAggr* ratios = direction->GetAttrAggr(L"DirectionRatios");
  ratios->AddValueAsReal(x);
  ratios->AddValueAsReal(y);
  ratios->AddValueAsReal(z);
  return direction;
}

Instance* IFCAddInstance::AddIfcAxis2Placement3D(double locationX, double locationY, double locationZ, double axisX,
                                                 double axisY, double axisZ, double refDirectionX, double refDirectionY,
                                                 double refDirectionZ) {
  // Both directions are checked before anything is made, so a refused placement leaves nothing behind.
  (void)GE3D::UnitVector3d(axisX, axisY, axisZ);
  (void)GE3D::UnitVector3d(refDirectionX, refDirectionY, refDirectionZ);
  // AddIfcDirection3d repeats this check, but by then it would be too late for the second
  // direction: the first would already be in the model.
  AssertUnitLength(refDirectionX, refDirectionY, refDirectionZ);
  AssertUnitLength(axisX, axisY, axisZ);
  Instance* refDirection = AddIfcDirection3d(refDirectionX, refDirectionY, refDirectionZ);
  Instance* axis = AddIfcDirection3d(axisX, axisY, axisZ);
  Instance* location = AddIfcCartesianPoint3d(locationX, locationY, locationZ);
  return AddIfcAxis2Placement3DFromInstances(location, axis, refDirection);
}

// The instances are referred to, not copied, so placements can share them. Axis and refDirection
// may be null, as AddIfcGrid passes them; the schema's default directions then apply.
Instance* IFCAddInstance::AddIfcAxis2Placement3DFromInstances(Instance* location, Instance* axis,
                                                              Instance* refDirection) {
  Instance* placement = AddInstance(L"IfcAxis2Placement3D");
  placement->SetInstance(L"Location", location);
  placement->SetInstance(L"Axis", axis);
  placement->SetInstance(L"RefDirection", refDirection);
  return placement;
}

// A null relativeTo makes the placement absolute. The axis placement goes in as a select value
// because the schema allows a 2D or a 3D one.
Instance* IFCAddInstance::AddIfcLocalPlacement(Instance* relativeTo, Instance* axisPlacement) {
  Instance* placement = AddInstance(L"IfcLocalPlacement");
  placement->SetInstance(L"PlacementRelTo", relativeTo);
  SetSelectAttrInst(placement, L"RelativePlacement", axisPlacement);
  return placement;
}

Instance* IFCAddInstance::AddIfcGeometricRepresentationContext(const CString& contextType, double precision,
                                                               int dimension, Instance* worldCoordinateSystem) {
  Instance* context = AddInstance(L"IfcGeometricRepresentationContext");
  context->SetStr(L"ContextType", contextType);
  context->SetReal(L"Precision", precision);
  context->SetInt(L"CoordinateSpaceDimension", dimension);
  SetSelectAttrInst(context, L"WorldCoordinateSystem", worldCoordinateSystem);
  return context;
}

// The relatingObject is the whole and the objects are its parts, stored in the order given and
// without a search for duplicates.
Instance* IFCAddInstance::AddIfcRelAggregates(Instance* relatingObject, const std::vector<Instance*>& objects) {
  Instance* relation = AddInstance(L"IfcRelAggregates");
  relation->SetInstance(L"OwnerHistory", GetOwnerHistory());
  relation->SetInstance(L"RelatingObject", relatingObject);
  STPIF::AttrAggr* related = relation->GetAttrAggr(L"RelatedObjects");
  for (Instance* object : objects) related->AddValueAsInst(object);
  return relation;
}

Instance* IFCAddInstance::AddIfcRelContainedInSpatialStructure(const CString& name,
                                                               const std::vector<Instance*>& elements) {
  Instance* relation = AddInstance(L"IfcRelContainedInSpatialStructure");
  relation->SetInstance(L"OwnerHistory", GetOwnerHistory());
  relation->SetStr(L"Name", name);
  STPIF::AttrAggr* related = relation->GetAttrAggr(L"RelatedElements");
  for (Instance* element : elements) related->AddValueAsInst(element);
  return relation;
}

}  // namespace LIBIFC
