// The rules every edit of an IFC model keeps.
#include "LibIFC/EditRules.h"

#include <algorithm>
#include <set>

#include "Lib3d/Ge3d/Tolerance.h"
#include "Lib3d/Ge3d/Vector3d.h"
#include "LibIFC/Building.h"
#include "LibIFC/Exception.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/References.h"

namespace LIBIFC {

namespace {

// Keeps the order of first appearance, which a set of pointers would lose. Each call searches the
// whole list, so the cost grows with the products gathered.
void AddOnce(std::vector<STPIF::Instance*>& list, STPIF::Instance* instance) {
  if (std::find(list.begin(), list.end(), instance) == list.end()) list.push_back(instance);
}

// A part of a product's shape: what a product's Representation reaches through the representations' items.
bool IsShapePart(const STPIF::Instance* instance) {
  // Null and deleted instances are refused here, so a walk up the references neither starts from
  // nor passes through a deleted part.
  return instance && !instance->IsDeleted() &&
         (instance->IsDerivedFrom(L"IfcRepresentationItem") || instance->IsDerivedFrom(L"IfcProfileDef") ||
          instance->IsDerivedFrom(L"IfcRepresentation") || instance->IsDerivedFrom(L"IfcProductRepresentation") ||
          instance->IsDerivedFrom(L"IfcRepresentationMap"));
}

}  // namespace

// Two components are padded with z = 0 and only the first two are written back: {3, 4} has length
// 5 and becomes {0.6, 0.8}. Both checks throw before the first write, so a refused direction keeps
// its old values.
void NormaliseDirection(std::vector<double>& components) {
  const size_t count = components.size();
  if (count != 2 && count != 3) throw Exception(L"The count of the vector components must be two or three.");
  GE3D::Vector3d v(components[0], components[1], count == 3 ? components[2] : 0.0);
  // Must come before normalize(), which would otherwise divide by a length near zero.
  if (v.length() < GTOL::kDefault.GetSclTol()) throw Exception(L"The length of the direction vector is nearly zero.");
  v.normalize();
  const double normalised[] = {v.x, v.y, v.z};
  for (size_t i = 0; i < count; ++i) components[i] = normalised[i];
}

void CheckAxisPair(const STPIF::Instance& placement, const GE3D::Vector3d& axis, const GE3D::Vector3d& refDirection) {
  if (!placement.IsDerivedFrom(L"IfcAxis2Placement3D")) return;
  // The cross product's length is |a||b| times the sine of the angle, so opposite directions are
  // refused as well as equal ones: (0,0,1) with (0,0,-1) gives 0, with (1,0,0) it gives 1.
  if (axis.crossProduct(refDirection).length() >= GTOL::kDefault.GetSclTol()) return;
  CString message;
  message.Format(L"The Axis and the RefDirection are parallel in the %s.", placement.GetEntName().GetString());
  throw Exception(message);
}

// Climbs from other through PlacementRelTo until it meets placement. A placement counts as
// relative to itself, and a null on either side gives false.
bool IsPlacedRelativeTo(const STPIF::Instance* placement, const STPIF::Instance* other) {
  std::set<const STPIF::Instance*> passed;
  for (const STPIF::Instance* at = other; placement && at; at = at->GetInstance(L"PlacementRelTo")) {
    if (at == placement) return true;
    // Stops on a chain that loops: for A to B to A, the second insertion of A fails and the walk
    // ends instead of running forever.
    if (!passed.insert(at).second) return false;
  }
  return false;
}

bool StringsOfTheseShapeNothing(const std::vector<STPIF::Instance*>& instances) {
  // Without this test an empty list would fall through the loop and give true.
  if (instances.empty()) return false;
  for (const STPIF::Instance* instance : instances) {
    if (instance == nullptr || !instance->IsDerivedFrom(L"IfcRoot")) return false;
  }
  return true;
}

// The buildings are fetched once, here. The storeys and products searched later come from these
// records, while placements and references are read from the instances at the time of the call.
DependentProducts::DependentProducts(STPIF::STPHelper* model)
    : m_model(model), m_buildings(LIBIFCCommon(model).GetBuildings()) {}

DependentProducts::~DependentProducts() = default;

std::vector<STPIF::Instance*> DependentProducts::Of(STPIF::Instance* instance) const {
  if (!instance) return {};
  if (instance->IsDerivedFrom(L"IfcElement") || instance->IsDerivedFrom(L"IfcGrid")) return {instance};
  if (instance->IsDerivedFrom(L"IfcBuildingStorey")) return OfStorey(instance);
  if (instance->IsDerivedFrom(L"IfcLocalPlacement")) return OfPlacement(instance);
  std::vector<STPIF::Instance*> products;
  if (IsShapePart(instance)) AddUsersOfShapeParts({instance}, products);
  return products;
}

// Shape parts are set aside and climbed together, so the references are searched once per level
// for the whole group, not once per part. Products found through other instances therefore come
// first in the result.
std::vector<STPIF::Instance*> DependentProducts::Of(const std::vector<STPIF::Instance*>& instances) const {
  std::vector<STPIF::Instance*> products;
  std::vector<STPIF::Instance*> parts;
  for (STPIF::Instance* instance : instances) {
    if (IsShapePart(instance)) {
      AddOnce(parts, instance);
    } else {
      for (STPIF::Instance* product : Of(instance)) AddOnce(products, product);
    }
  }
  if (!parts.empty()) AddUsersOfShapeParts(std::move(parts), products);
  return products;
}

void DependentProducts::AddUsersOfShapeParts(std::vector<STPIF::Instance*> parts,
                                             std::vector<STPIF::Instance*>& products) const {
  if (!m_model) return;
  // Up from the parts, one level per pass: a product that holds one as its Representation is a user, a local
  // placement made of one moves what is placed by it, a part of a shape leads further up; anything else (a
  // relationship, a type, a style, a representation context) ends the walk there.
  std::set<const STPIF::Instance*> passed(parts.begin(), parts.end());
  // Ends even on circular references, since a part enters the next level only if it was not in
  // passed, which already holds the starting parts.
  while (!parts.empty()) {
    std::vector<STPIF::Instance*> above;
    for (const STPIF::Reference& reference : STPIF::FindReferences(*m_model, parts)) {
      STPIF::Instance* referrer = reference.referrer;
      if (referrer->IsDerivedFrom(L"IfcProduct")) {
        const bool shape = std::any_of(reference.attrs.begin(), reference.attrs.end(),
                                       [](const CString& name) { return name.CompareNoCase(L"Representation") == 0; });
        // A product that refers to the part by another attribute, such as ObjectPlacement, does
        // not have it in its shape and is not added.
        if (shape) AddOnce(products, referrer);
      } else if (referrer->IsDerivedFrom(L"IfcLocalPlacement")) {
        // An IfcAxis2Placement3D is itself a representation item, so changing one leads through
        // RelativePlacement to this branch and to the products that move with it.
        for (STPIF::Instance* product : OfPlacement(referrer)) AddOnce(products, product);
      } else if (IsShapePart(referrer) && passed.insert(referrer).second) {
        above.push_back(referrer);
      }
    }
    parts = std::move(above);
  }
}

// Returns a reference, so the empty case needs a static list that outlives the call.
const std::vector<STPIF::Instance*>& DependentProducts::OfStorey(const STPIF::Instance* storey) const {
  static const std::vector<STPIF::Instance*> kNone;
  for (const auto& building : m_buildings) {
    for (const auto& record : building->m_storeyProducts) {
      if (record->m_storey == storey) return record->m_products;
    }
  }
  return kNone;
}

// Works in two passes. The first takes whole storeys whose placement hangs from the given one,
// with their products whatever those are placed by; the second adds single products whose own
// chain reaches it. AddOnce keeps a product found by both from appearing twice.
std::vector<STPIF::Instance*> DependentProducts::OfPlacement(const STPIF::Instance* placement) const {
  std::vector<STPIF::Instance*> products;
  for (const auto& building : m_buildings) {
    for (const auto& storey : building->m_storeyProducts) {
      if (!IsPlacedRelativeTo(placement, storey->m_storey->GetInstance(L"ObjectPlacement"))) continue;
      for (STPIF::Instance* product : OfStorey(storey->m_storey)) AddOnce(products, product);
    }
  }
  for (const auto& building : m_buildings) {
    for (const auto& storey : building->m_storeyProducts) {
      for (STPIF::Instance* product : storey->m_products) {
        if (IsPlacedRelativeTo(placement, product->GetInstance(L"ObjectPlacement"))) AddOnce(products, product);
      }
    }
  }
  return products;
}

}  // namespace LIBIFC
