// The references between the instances of a document.
#include "LibStepcode/References.h"

#include <unordered_set>
#include <utility>

#include "Lib3d/Base/Assert.h"
#include "LibSdai/References.h"
#include "LibSdai/SDAI_Application_instance.h"
#include "LibSdai/STEPattribute.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

namespace STPIF {

namespace {

using SdaiSet = std::unordered_set<const SDAI_Application_instance*>;

SdaiSet SdaiInstances(const std::vector<Instance*>& instances) {
  SdaiSet set;
  for (const Instance* instance : instances)
    if (instance) set.insert(instance->GetSdaiInstance());
  return set;
}

// Hands visit every live data instance of the document with its wrapper.
template <class Visit>
void ForEachLive(const STPHelper& model, Visit&& visit) {
  for (const auto& [sdai, wrapper] : model.GetDataInstMgr()->GetInstances())
    if (sdai && wrapper && !sdai->IsDeleted()) visit(*sdai, wrapper);
}

CString NameOf(const STEPattribute& attr) { return CString(attr.Name()); }

}  // namespace

std::vector<Reference> FindReferences(const STPHelper& model, const std::vector<Instance*>& instances) {
  std::vector<Reference> found;
  const SdaiSet targets = SdaiInstances(instances);
  if (targets.empty()) return found;
  auto isTarget = [&](const SDAI_Application_instance* target) { return targets.contains(target); };
  ForEachLive(model, [&](const SDAI_Application_instance& sdai, Instance* wrapper) {
    std::vector<CString> names;
    for (const STEPattribute& attr : sdai.attributes)
      if (SDAI::AnyReference(attr, isTarget)) names.push_back(NameOf(attr));
    if (!names.empty()) found.push_back({wrapper, std::move(names)});
  });
  return found;
}

std::vector<Instance*> FindReferenced(const STPHelper& model, const std::vector<Instance*>& instances) {
  const SdaiSet targets = SdaiInstances(instances);
  SdaiSet referenced;
  auto note = [&](const SDAI_Application_instance* target) {
    if (targets.contains(target)) referenced.insert(target);
    return false;
  };
  if (!targets.empty()) {
    ForEachLive(model, [&](const SDAI_Application_instance& sdai, Instance*) {
      for (const STEPattribute& attr : sdai.attributes) SDAI::AnyReference(attr, note);
    });
  }
  std::vector<Instance*> found;
  for (Instance* instance : instances)
    if (instance && referenced.contains(instance->GetSdaiInstance())) found.push_back(instance);
  return found;
}

std::size_t RemoveDeletedElements(Instance& instance, const CString& name) {
  std::vector<std::size_t> positions;
  for (const STEPattribute& attr : instance.GetSdaiInstance()->attributes) {
    if (!attr.IsDerived() && NameOf(attr).CompareNoCase(name) == 0) {
      positions = SDAI::ElementsReferringToDeleted(attr);
      break;
    }
  }
  if (positions.empty()) return 0;
  AttrAggr* aggregate = instance.FindAttrAggr(name);
  GE3D_ASSERT(aggregate);
  const std::size_t count = positions.size();
  aggregate->GetAggrImp()->DeleteByIndices(std::move(positions), true);
  return count;
}

std::vector<CString> GetInvalidAttrs(const Instance& instance) {
  std::vector<CString> names;
  for (const STEPattribute& attr : instance.GetSdaiInstance()->attributes)
    if (!SDAI::AttributeProblem(attr).empty()) names.push_back(NameOf(attr));
  return names;
}

}  // namespace STPIF
