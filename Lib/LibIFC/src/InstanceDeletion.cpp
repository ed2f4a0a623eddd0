// Deleting instances from an IFC model without leaving references to them behind.
#include "LibIFC/InstanceDeletion.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "LibPlatform/CString.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/References.h"
#include "LibStepcode/STPHelper.h"

namespace LIBIFC {

namespace {

// Collects the deletions of one DeleteInstances: each instance once, in order.
class DeletionRecord {
 public:
  explicit DeletionRecord(Deletion& result) : m_result(result) {}
  // Deletes a live instance not deleted yet; true when it did.
  bool Delete(STPIF::Instance* instance) {
    if (!instance || instance->IsDeleted() || !m_done.insert(instance).second) return false;
    instance->Delete();
    m_result.deleted.push_back(instance);
    return true;
  }

 private:
  Deletion& m_result;
  std::unordered_set<const STPIF::Instance*> m_done;
};

bool Contains(const std::vector<STPIF::Instance*>& list, const STPIF::Instance* instance) {
  return instance && std::find(list.begin(), list.end(), instance) != list.end();
}

void AddOnce(std::vector<STPIF::Instance*>& list, STPIF::Instance* instance) {
  if (instance && !Contains(list, instance)) list.push_back(instance);
}

// A relationship that links an object: a deletion of the object takes it out of the relationship.
bool FollowsDeletion(const STPIF::Instance& referrer, const STPIF::Instance& referred) {
  return referrer.IsDerivedFrom(L"IfcRelationship") && referred.IsDerivedFrom(L"IfcRoot");
}

// The refusal of a deletion whose instance is still used.
CString InUseMessage(const InstanceInUse& inUse) {
  CString text;
  text.Format(L"#%d (%s) is used by %d other instances: nothing is deleted.", static_cast<int>(inUse.instance->GetId()),
              inUse.instance->GetEntName().GetString(), static_cast<int>(inUse.users));
  return text;
}

}  // namespace

namespace {

// FindInstancesInUse with the references to the instances already found.
std::vector<InstanceInUse> InstancesInUse(const STPIF::STPHelper& model, const std::vector<STPIF::Instance*>& instances,
                                          const std::vector<STPIF::Reference>& references) {
  std::vector<InstanceInUse> inUse;
  // The usual deletion of objects, which only relationships refer to, is answered from the references; the count
  // per instance takes a pass over the model each.
  const bool allObjects = std::all_of(instances.begin(), instances.end(), [](const STPIF::Instance* instance) {
    return !instance || instance->IsDeleted() || instance->IsDerivedFrom(L"IfcRoot");
  });
  const bool anyUser = std::any_of(references.begin(), references.end(), [&](const STPIF::Reference& reference) {
    return !Contains(instances, reference.referrer) &&
           !(allObjects && reference.referrer->IsDerivedFrom(L"IfcRelationship"));
  });
  if (!anyUser) return inUse;
  for (STPIF::Instance* instance : instances) {
    if (!instance || instance->IsDeleted()) continue;
    std::size_t users = 0;
    for (const STPIF::Reference& reference : STPIF::FindReferences(model, {instance})) {
      if (!Contains(instances, reference.referrer) && !FollowsDeletion(*reference.referrer, *instance)) ++users;
    }
    if (users > 0) inUse.push_back({instance, users});
  }
  return inUse;
}

}  // namespace

std::vector<InstanceInUse> FindInstancesInUse(const STPIF::STPHelper& model,
                                              const std::vector<STPIF::Instance*>& instances) {
  return InstancesInUse(model, instances, STPIF::FindReferences(model, instances));
}

Deletion DeleteInstances(STPIF::STPHelper* model, const std::vector<STPIF::Instance*>& instances) {
  Deletion result;
  DeletionRecord record(result);
  std::vector<STPIF::Instance*> asked;
  for (STPIF::Instance* instance : instances) {
    if (instance && !instance->IsDeleted()) AddOnce(asked, instance);
  }
  if (asked.empty()) return result;
  // The openings that exist for an element asked for.
  std::vector<STPIF::Reference> references = STPIF::FindReferences(*model, asked);
  std::vector<STPIF::Instance*> openings;
  for (const STPIF::Reference& reference : references) {
    STPIF::Instance* relation = reference.referrer;
    if (relation->IsDerivedFrom(L"IfcRelVoidsElement") &&
        Contains(asked, relation->GetInstance(L"RelatingBuildingElement")))
      AddOnce(openings, relation->GetInstance(L"RelatedOpeningElement"));
  }
  // Nothing goes while an instance that would go is used by one that would stay.
  std::vector<STPIF::Instance*> going = asked;
  for (STPIF::Instance* opening : openings) AddOnce(going, opening);
  if (going.size() > asked.size()) {
    std::vector<STPIF::Reference> toOpenings =
        STPIF::FindReferences(*model, std::vector<STPIF::Instance*>(going.begin() + asked.size(), going.end()));
    references.insert(references.end(), toOpenings.begin(), toOpenings.end());
  }
  if (const std::vector<InstanceInUse> inUse = InstancesInUse(*model, going, references); !inUse.empty())
    throw InUseMessage(inUse.front());
  std::vector<STPIF::Instance*> batch;
  for (STPIF::Instance* instance : asked)
    if (record.Delete(instance)) batch.push_back(instance);
  for (STPIF::Instance* opening : openings)
    if (record.Delete(opening)) batch.push_back(opening);

  // What refers to the deleted ones: references taken out of lists; a relationship left invalid by them goes too,
  // and then the relationships that refer to it. Anything else was refused above.
  // The first batch is the instances checked above: their references are known.
  bool first = true;
  while (!batch.empty()) {
    std::vector<STPIF::Instance*> next;
    const std::vector<STPIF::Reference> found = first ? std::move(references) : STPIF::FindReferences(*model, batch);
    first = false;
    for (const STPIF::Reference& reference : found) {
      STPIF::Instance* referrer = reference.referrer;
      for (const CString& name : reference.attrs) STPIF::RemoveDeletedElements(*referrer, name);
      const std::vector<CString> invalid = STPIF::GetInvalidAttrs(*referrer);
      const bool broken = std::any_of(invalid.begin(), invalid.end(), [&](const CString& name) {
        return std::find(reference.attrs.begin(), reference.attrs.end(), name) != reference.attrs.end();
      });
      if (broken && referrer->IsDerivedFrom(L"IfcRelationship") && record.Delete(referrer)) next.push_back(referrer);
    }
    batch = std::move(next);
  }

  // The placements and shapes that existed only for a deleted product: a placement that another deleted
  // placement was relative to is free once that one went, a shape's representations once the shape went.
  std::vector<STPIF::Instance*> owned;
  for (STPIF::Instance* instance : result.deleted) {
    if (!instance->IsDerivedFrom(L"IfcProduct")) continue;
    for (const wchar_t* name : {L"ObjectPlacement", L"Representation"}) {
      AddOnce(owned, instance->GetInstance(name));
    }
  }
  for (;;) {
    std::erase_if(owned, [](const STPIF::Instance* part) { return part->IsDeleted(); });
    const std::vector<STPIF::Instance*> used = STPIF::FindReferenced(*model, owned);
    std::vector<STPIF::Instance*> free;
    for (STPIF::Instance* part : owned)
      if (!Contains(used, part)) free.push_back(part);
    if (free.empty()) break;
    for (STPIF::Instance* part : free) {
      record.Delete(part);
      if (part->IsDerivedFrom(L"IfcProductRepresentation"))
        for (STPIF::Instance* representation : part->GetInstances(L"Representations")) AddOnce(owned, representation);
    }
  }

  // The shapes that change: the elements whose opening went, the openings whose filling went.
  for (STPIF::Instance* instance : result.deleted) {
    STPIF::Instance* product = nullptr;
    if (instance->IsDerivedFrom(L"IfcRelVoidsElement"))
      product = instance->GetInstance(L"RelatingBuildingElement");
    else if (instance->IsDerivedFrom(L"IfcRelFillsElement"))
      product = instance->GetInstance(L"RelatingOpeningElement");
    if (product && !product->IsDeleted()) AddOnce(result.reshaped, product);
  }
  return result;
}

}  // namespace LIBIFC
