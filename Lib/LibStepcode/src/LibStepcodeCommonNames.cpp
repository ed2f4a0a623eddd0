// Entity and attribute names across the schemas, the exact-entity test and the coordinate attribute of points
// and directions.
#include "Lib3d/Base/Assert.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/AttrScalar.h"
#include "LibStepcode/AttrSelect.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/LibStepcodeCommon.h"
#include "LibStepcode/RegFacade.h"
#include "LibStepcode/STPHelper.h"

namespace STPIF {

namespace {

// Callers give names in the underscored form, and the code here turns them into the spelling of
// the document's schema: Cartesian_Point becomes IfcCartesianPoint for IFC2X3 and IFC4 and stays
// as it is for AP214. The converted names feed the exact entity test, which in turn decides which
// attribute holds the coordinates of a point or direction. Collecting referenced instances does no
// conversion, so its attribute name must already be in the schema's spelling.
CString WithoutUnderscores(CString name) {
  name.Remove(L'_');
  return name;
}

}  // namespace

CString LibStepcodeCommon::ConvClassName(const STPHelper* document, const CString& name) const {
  switch (document->GetSchema()) {
    case kSchemaIFC2X3:
    case kSchemaIFC4:
      return L"Ifc" + WithoutUnderscores(name);
    case kSchemaAP214:
      return name;
    default:
      GE3D_ASSERT_FALSE();
      return CString();
  }
}

CString LibStepcodeCommon::ConvAttrName(const STPHelper* document, const CString& name) const {
  switch (document->GetSchema()) {
    case kSchemaIFC2X3:
    case kSchemaIFC4:
      return WithoutUnderscores(name);
    case kSchemaAP214:
      return name;
    default:
      GE3D_ASSERT_FALSE();
      return CString();
  }
}

// Compares the instance's own entity name, ignoring case, so an instance of a subtype does not
// match its supertype's name.
bool LibStepcodeCommon::IsEntity(const Instance* inst, const CString& name) const {
  GE3D_ASSERT(inst);
  return inst->GetEntName().CompareNoCase(name) == 0;
}

CString LibStepcodeCommon::GetAttrNameForVector(const Instance* inst) const {
  const STPHelper* document = inst->GetSTPHelper();
  if (IsEntity(inst, ConvClassName(document, L"Direction"))) return ConvAttrName(document, L"Direction_Ratios");
  if (IsEntity(inst, ConvClassName(document, L"Cartesian_Point"))) return ConvAttrName(document, L"Coordinates");
  GE3D_ASSERT_FALSE();
  return CString();
}

std::vector<Instance*> LibStepcodeCommon::GetAttrInstances(const Instance* inst, const CString& attrName) {
  std::vector<Instance*> instances;
  // A successful read is final, even with no instances; the attribute wrappers are walked only
  // otherwise.
  if (inst->ReadReferences(attrName, instances)) return instances;
  auto take = [&](const Attr* attr) {
    Instance* found = nullptr;
    if (const auto* reference = dynamic_cast<const AttrInst*>(attr)) {
      found = reference->GetValue();
    } else if (const auto* select = dynamic_cast<const AttrSelect*>(attr)) {
      if (select->GetCurrentSelectType() == ATTRTYPE_INST) found = select->GetValueAsInst();
    }
    // Unset references are dropped, so positions in the result need not match element indices.
    if (found != nullptr) instances.push_back(found);
  };
  const Attr* attr = inst->GetAttr(attrName);
  if (const auto* aggregate = dynamic_cast<const AttrAggr*>(attr)) {
    for (const Attr* element : aggregate->GetAttrs()) take(element);
  } else if (attr != nullptr) {
    take(attr);
  }
  return instances;
}

}  // namespace STPIF
