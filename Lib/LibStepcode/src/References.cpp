// The references between the instances of a document.
#include "LibStepcode/References.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "Lib3d/Base/Assert.h"
#include "LibPlatform/ParallelFor.h"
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

// The live data instances of the document (with deletedToo, the deleted ones as well) in blocks, each block
// read on one of several threads: visit(found, sdai, wrapper) notes what it finds in its block's own result; the
// results come back in model order. A pass reads every attribute of a large model (millions of instances) and
// changes nothing.
template <class Found, class Visit>
std::vector<Found> ForEachInstance(const STPHelper& model, Visit&& visit, bool deletedToo = false) {
  constexpr std::size_t kBlock = 1 << 14;
  const std::vector<STPInstMgr::Pair>& instances = model.GetDataInstMgr()->GetInstances();
  std::vector<Found> found((instances.size() + kBlock - 1) / kBlock);
  PLATFORM::ParallelFor(found.size(), [&](std::size_t block) {
    const std::size_t end = std::min(instances.size(), (block + 1) * kBlock);
    for (std::size_t i = block * kBlock; i < end; ++i) {
      const auto& [sdai, wrapper] = instances[i];
      if (sdai && wrapper && (deletedToo || !sdai->IsDeleted())) visit(found[block], *sdai, wrapper);
    }
  });
  return found;
}

CString NameOf(const STEPattribute& attr) { return CString(attr.Name()); }

}  // namespace

std::vector<Reference> FindReferences(const STPHelper& model, const std::vector<Instance*>& instances) {
  std::vector<Reference> found;
  const SdaiSet targets = SdaiInstances(instances);
  if (targets.empty()) return found;
  auto isTarget = [&](const SDAI_Application_instance* target) { return targets.contains(target); };
  const std::vector<std::vector<Reference>> blocks = ForEachInstance<std::vector<Reference>>(
      model, [&](std::vector<Reference>& block, const SDAI_Application_instance& sdai, Instance* wrapper) {
        std::vector<CString> names;
        for (const STEPattribute& attr : sdai.attributes)
          if (SDAI::AnyReference(attr, isTarget)) names.push_back(NameOf(attr));
        if (!names.empty()) block.push_back({wrapper, std::move(names)});
      });
  for (const std::vector<Reference>& block : blocks) found.insert(found.end(), block.begin(), block.end());
  return found;
}

std::vector<Instance*> FindReferenced(const STPHelper& model, const std::vector<Instance*>& instances) {
  const SdaiSet targets = SdaiInstances(instances);
  std::vector<SdaiSet> referenced;
  if (!targets.empty()) {
    referenced = ForEachInstance<SdaiSet>(model, [&](SdaiSet& block, const SDAI_Application_instance& sdai, Instance*) {
      auto note = [&](const SDAI_Application_instance* target) {
        if (targets.contains(target)) block.insert(target);
        return false;
      };
      for (const STEPattribute& attr : sdai.attributes) SDAI::AnyReference(attr, note);
    });
  }
  std::vector<Instance*> found;
  for (Instance* instance : instances) {
    if (!instance) continue;
    const SDAI_Application_instance* sdai = instance->GetSdaiInstance();
    if (std::any_of(referenced.begin(), referenced.end(), [&](const SdaiSet& block) { return block.contains(sdai); }))
      found.push_back(instance);
  }
  return found;
}

std::vector<Instance*> FindReferrersOfId(const STPHelper& model, std::int64_t id) {
  const std::vector<std::vector<Instance*>> blocks = ForEachInstance<std::vector<Instance*>>(
      model,
      [&](std::vector<Instance*>& block, const SDAI_Application_instance& sdai, Instance* wrapper) {
        auto hasId = [&](const SDAI_Application_instance* target) { return target->StepFileId() == id; };
        if (std::any_of(sdai.attributes.begin(), sdai.attributes.end(),
                        [&](const STEPattribute& attr) { return SDAI::AnyReference(attr, hasId); }))
          block.push_back(wrapper);
      },
      true);
  std::vector<Instance*> found;
  for (const std::vector<Instance*>& block : blocks) found.insert(found.end(), block.begin(), block.end());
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
