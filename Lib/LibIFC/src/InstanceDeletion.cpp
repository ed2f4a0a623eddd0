// Deleting instances from an IFC model without leaving references to them behind.
#include "LibIFC/InstanceDeletion.h"

#include <algorithm>
#include <chrono>
#include <memory_resource>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "Lib3d/Util/ProgressBar.h"
#include "LibPlatform/CString.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/References.h"
#include "LibStepcode/STPHelper.h"

namespace LIBIFC {

namespace {

// Collects the deletions of one DeleteInstances: each instance once, in order (a deleted or marked instance is
// not taken again). A trial only marks the instances and clears the marks when it ends (also when a refusal or the
// user's Cancel ends it).
class DeletionRecord {
 public:
  DeletionRecord(Deletion& result, DeletionKind kind) : m_result(result), m_trial(kind == DeletionKind::Trial) {}
  DeletionRecord(const DeletionRecord&) = delete;
  DeletionRecord& operator=(const DeletionRecord&) = delete;
  ~DeletionRecord() {
    if (!m_trial) return;
    for (auto it = m_marked.rbegin(); it != m_marked.rend(); ++it) (*it)->MarkForTrial(false);
  }
  bool IsTrial() const { return m_trial; }
  // Deletes a live instance not deleted yet; true when it did.
  bool Delete(STPIF::Instance* instance) {
    if (!instance || instance->IsDeleted()) return false;
    if (m_trial) {
      // Listed before it is marked: the mark is cleared whatever comes next.
      m_marked.push_back(instance);
      instance->MarkForTrial(true);
      m_result.deleted.push_back(instance);
      return true;
    }
    instance->Delete();
    m_result.deleted.push_back(instance);
    return true;
  }

 private:
  Deletion& m_result;
  bool m_trial;
  std::vector<STPIF::Instance*> m_marked;  // by a trial, cleared at its end
};

// The sets of one deletion take their nodes from one arena of the deletion, given back whole at its end: a deletion
// of a whole model fills them with hundreds of thousands of instances, an allocation each otherwise.
using InstanceSet = std::pmr::unordered_set<const STPIF::Instance*>;

// A list of instances, each once, in the order they were added: a deletion of a whole model gathers hundreds of
// thousands.
class OrderedSet {
 public:
  explicit OrderedSet(std::pmr::memory_resource* arena) : m_set(arena) {}
  OrderedSet(const OrderedSet& other) : m_list(other.m_list), m_set(other.m_set, other.m_set.get_allocator()) {}
  OrderedSet& operator=(const OrderedSet&) = delete;
  bool Add(STPIF::Instance* instance) {
    if (!instance || !m_set.insert(instance).second) return false;
    m_list.push_back(instance);
    return true;
  }
  bool Contains(const STPIF::Instance* instance) const { return instance && m_set.contains(instance); }
  const std::vector<STPIF::Instance*>& List() const { return m_list; }
  std::size_t size() const { return m_list.size(); }
  bool empty() const { return m_list.empty(); }
  // Keeps the instances for which keep answers true, in order.
  template <class Keep>
  void KeepIf(Keep keep) {
    std::vector<STPIF::Instance*> kept;
    for (STPIF::Instance* instance : m_list) {
      if (keep(instance))
        kept.push_back(instance);
      else
        m_set.erase(instance);
    }
    m_list = std::move(kept);
  }

 private:
  std::vector<STPIF::Instance*> m_list;
  InstanceSet m_set;
};

// The kinds of entity a deletion tells its instances by, worked out once per entity: a deletion of a whole model
// asks for hundreds of thousands of instances, and the schema answers a name by a lookup of its own.
class EntityKinds {
 public:
  enum Kind : unsigned {
    kRelationship = 1u << 0,
    kRoot = 1u << 1,
    kProduct = 1u << 2,
    kRelVoidsElement = 1u << 3,
    kRelFillsElement = 1u << 4,
    kProductRepresentation = 1u << 5,
  };
  bool Is(const STPIF::Instance& instance, Kind kind) {
    const STPIF::Entity* entity = instance.GetEntity();
    auto [it, inserted] = m_kinds.try_emplace(entity, 0u);
    if (inserted) {
      static constexpr std::pair<Kind, const wchar_t*> kNames[] = {
          {kRelationship, L"IfcRelationship"},
          {kRoot, L"IfcRoot"},
          {kProduct, L"IfcProduct"},
          {kRelVoidsElement, L"IfcRelVoidsElement"},
          {kRelFillsElement, L"IfcRelFillsElement"},
          {kProductRepresentation, L"IfcProductRepresentation"}};
      for (const auto& [bit, name] : kNames)
        if (instance.IsDerivedFrom(name)) it->second |= bit;
    }
    return (it->second & kind) != 0;
  }

 private:
  std::unordered_map<const STPIF::Entity*, unsigned> m_kinds;
};

// A relationship that links an object: a deletion of the object takes it out of the relationship.
bool FollowsDeletion(EntityKinds& kinds, const STPIF::Instance& referrer, const STPIF::Instance& referred) {
  return kinds.Is(referrer, EntityKinds::kRelationship) && kinds.Is(referred, EntityKinds::kRoot);
}

// What an attribute of the instance refers to, read without making the instance's attribute wrappers where it can:
// a deletion of a whole model reads tens of thousands of products and shapes. The instance of an entity reference,
// or null.
STPIF::Instance* ReferredBy(const STPIF::Instance& instance, const wchar_t* name) {
  std::vector<STPIF::Instance*> values;
  if (instance.ReadReferences(name, values)) return values.empty() ? nullptr : values.front();
  return instance.GetInstance(name);
}
// The instances of an aggregate of entity references, in element order.
std::vector<STPIF::Instance*> ListedBy(const STPIF::Instance& instance, const wchar_t* name) {
  std::vector<STPIF::Instance*> values;
  if (instance.ReadReferences(name, values)) return values;
  return instance.GetInstances(name);
}

// Who refers to what a deletion takes. A deletion of a few instances asks the model itself, a pass over it per
// question (a few in all); a larger one reads who refers to whom once (STPIF::ReferrerIndex, about two passes'
// work) and then answers every question in the time of what it asks about. Both answer alike.
class Referrers {
 public:
  Referrers(const STPIF::STPHelper& model, std::size_t asked) : m_model(model) {
    if (asked >= kIndexFrom) m_index.emplace(model);
  }
  std::vector<STPIF::Reference> To(const std::vector<STPIF::Instance*>& instances) const {
    return m_index ? STPIF::FindReferences(*m_index, instances) : STPIF::FindReferences(m_model, instances);
  }
  std::vector<STPIF::Instance*> Referenced(const std::vector<STPIF::Instance*>& instances) const {
    return m_index ? STPIF::FindReferenced(*m_index, instances) : STPIF::FindReferenced(m_model, instances);
  }

 private:
  static constexpr std::size_t kIndexFrom = 100;
  const STPIF::STPHelper& m_model;
  std::optional<STPIF::ReferrerIndex> m_index;
};

// The refusal of a deletion whose instance is still used.
CString InUseMessage(const InstanceInUse& inUse) {
  CString text;
  text.Format(L"#%d (%s) is used by %d other instances: nothing is deleted.", static_cast<int>(inUse.instance->GetId()),
              inUse.instance->GetEntName().GetString(), static_cast<int>(inUse.users));
  return text;
}

}  // namespace

namespace {

// FindInstancesInUse with the references to the instances already found (every live instance that refers to one of
// them): each referrer's own references tell which of the instances it uses, so that the count takes no further pass
// over the model.
std::vector<InstanceInUse> InstancesInUse(const STPIF::STPHelper& model, const std::vector<STPIF::Instance*>& instances,
                                          const std::vector<STPIF::Reference>& references, EntityKinds& kinds,
                                          std::pmr::memory_resource* arena) {
  std::vector<InstanceInUse> inUse;
  const InstanceSet listed(instances.begin(), instances.end(), 0, arena);
  // The usual deletion of objects, which only relationships refer to, is answered from the references alone.
  const bool allObjects = std::all_of(instances.begin(), instances.end(), [&](const STPIF::Instance* instance) {
    return !instance || instance->IsDeleted() || kinds.Is(*instance, EntityKinds::kRoot);
  });
  const bool anyUser = std::any_of(references.begin(), references.end(), [&](const STPIF::Reference& reference) {
    return !listed.contains(reference.referrer) &&
           !(allObjects && kinds.Is(*reference.referrer, EntityKinds::kRelationship));
  });
  if (!anyUser) return inUse;
  std::pmr::unordered_map<const STPIF::Instance*, std::size_t> users(arena);
  for (const STPIF::Reference& reference : references) {
    if (listed.contains(reference.referrer)) continue;
    for (const STPIF::Instance* used : STPIF::FindReferredBy(model, *reference.referrer)) {
      if (listed.contains(used) && !FollowsDeletion(kinds, *reference.referrer, *used)) ++users[used];
    }
  }
  InstanceSet reported(arena);
  for (STPIF::Instance* instance : instances) {
    if (!instance || instance->IsDeleted() || !reported.insert(instance).second) continue;
    if (const auto found = users.find(instance); found != users.end()) inUse.push_back({instance, found->second});
  }
  return inUse;
}

// The progress of one deletion: the phases' share of the bar, shown once the deletion has taken longer than a
// moment (a small one does not flash the bar), and the user's Cancel between steps.
class DeletionProgress {
 public:
  explicit DeletionProgress(UTIL::ProgressBarIF1* sink) : m_sink(sink) {}
  // The position within the phase [from, to) at done of total; throws DeletionCanceled once the user cancelled.
  void Step(double from, double to, std::size_t done, std::size_t total) {
    if (!m_sink) return;
    if (++m_calls % kEvery == 0) {
      if (!m_shown) m_shown = std::chrono::steady_clock::now() - m_start >= kShowAfter;
      if (m_shown) {
        double fraction =
            from + (to - from) * (total == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(total));
        m_sink->ProgressBarIF1_SetPos(fraction);
      }
    }
    if (m_sink->ProgressBarIF1_IsFlagSet()) throw DeletionCanceled{};
  }

 private:
  static constexpr std::size_t kEvery = 256;
  static constexpr std::chrono::milliseconds kShowAfter{300};
  UTIL::ProgressBarIF1* m_sink;
  std::size_t m_calls = 0;
  bool m_shown = false;
  std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

}  // namespace

std::vector<InstanceInUse> FindInstancesInUse(const STPIF::STPHelper& model,
                                              const std::vector<STPIF::Instance*>& instances) {
  EntityKinds kinds;
  std::pmr::monotonic_buffer_resource arena;
  return InstancesInUse(model, instances, STPIF::FindReferences(model, instances), kinds, &arena);
}

Deletion DeleteInstances(STPIF::STPHelper* model, const std::vector<STPIF::Instance*>& instances,
                         UTIL::ProgressBarIF1* progress, DeletionKind kind) {
  Deletion result;
  DeletionRecord record(result, kind);
  EntityKinds kinds;
  std::pmr::monotonic_buffer_resource arena;
  DeletionProgress steps(progress);
  OrderedSet asked(&arena);
  for (STPIF::Instance* instance : instances) {
    if (instance && !instance->IsDeleted()) asked.Add(instance);
  }
  if (asked.empty()) return result;
  steps.Step(0.0, 0.1, 0, 1);
  // The openings that exist for an element asked for.
  const Referrers referrers(*model, asked.size());
  std::vector<STPIF::Reference> references = referrers.To(asked.List());
  OrderedSet openings(&arena);
  for (const STPIF::Reference& reference : references) {
    STPIF::Instance* relation = reference.referrer;
    if (kinds.Is(*relation, EntityKinds::kRelVoidsElement) &&
        asked.Contains(ReferredBy(*relation, L"RelatingBuildingElement")))
      openings.Add(ReferredBy(*relation, L"RelatedOpeningElement"));
  }
  // Nothing goes while an instance that would go is used by one that would stay.
  OrderedSet going = asked;
  std::vector<STPIF::Instance*> added;
  for (STPIF::Instance* opening : openings.List())
    if (going.Add(opening)) added.push_back(opening);
  if (!added.empty()) {
    std::vector<STPIF::Reference> toOpenings = referrers.To(added);
    references.insert(references.end(), toOpenings.begin(), toOpenings.end());
  }
  steps.Step(0.1, 0.2, 0, 1);
  if (const std::vector<InstanceInUse> inUse = InstancesInUse(*model, going.List(), references, kinds, &arena);
      !inUse.empty())
    throw InUseMessage(inUse.front());
  std::vector<STPIF::Instance*> batch;
  const std::size_t first = asked.size() + openings.size();
  for (STPIF::Instance* instance : asked.List()) {
    steps.Step(0.2, 0.4, batch.size(), first);
    if (record.Delete(instance)) batch.push_back(instance);
  }
  for (STPIF::Instance* opening : openings.List())
    if (record.Delete(opening)) batch.push_back(opening);

  // What refers to the deleted ones: a relationship left invalid by them goes too, and then the relationships that
  // refer to it; what stays has the references to deleted instances taken out of its lists. Anything else was
  // refused above. A list's references to deleted instances count as left out (STPIF::GetInvalidAttrs), so that
  // the decision is the same before the lists are cleaned, and in a trial, which leaves them as they are: a
  // relationship that goes keeps its lists (most relationships of a large deletion go with it).
  // The first batch is the instances checked above: their references are known.
  bool firstBatch = true;
  while (!batch.empty()) {
    std::vector<STPIF::Instance*> next;
    const std::vector<STPIF::Reference> found = firstBatch ? std::move(references) : referrers.To(batch);
    firstBatch = false;
    std::size_t done = 0;
    for (const STPIF::Reference& reference : found) {
      steps.Step(0.4, 0.7, done++, found.size());
      STPIF::Instance* referrer = reference.referrer;
      if (referrer->IsDeleted()) continue;  // going already
      const std::vector<CString> invalid = STPIF::GetInvalidAttrs(*referrer);
      const bool broken = std::any_of(invalid.begin(), invalid.end(), [&](const CString& name) {
        return std::find(reference.attrs.begin(), reference.attrs.end(), name) != reference.attrs.end();
      });
      if (broken && kinds.Is(*referrer, EntityKinds::kRelationship)) {
        if (record.Delete(referrer)) next.push_back(referrer);
        continue;
      }
      if (!record.IsTrial())
        for (const CString& name : reference.attrs) STPIF::RemoveDeletedElements(*referrer, name);
    }
    batch = std::move(next);
  }

  // The placements and shapes that existed only for a deleted product: a placement that another deleted
  // placement was relative to is free once that one went, a shape's representations once the shape went.
  OrderedSet owned(&arena);
  for (STPIF::Instance* instance : result.deleted) {
    if (!kinds.Is(*instance, EntityKinds::kProduct)) continue;
    for (const wchar_t* name : {L"ObjectPlacement", L"Representation"}) owned.Add(ReferredBy(*instance, name));
  }
  for (;;) {
    owned.KeepIf([](const STPIF::Instance* part) { return !part->IsDeleted(); });
    const std::vector<STPIF::Instance*> usedList = referrers.Referenced(owned.List());
    const InstanceSet used(usedList.begin(), usedList.end(), 0, &arena);
    std::vector<STPIF::Instance*> free;
    for (STPIF::Instance* part : owned.List())
      if (!used.contains(part)) free.push_back(part);
    if (free.empty()) break;
    std::size_t done = 0;
    for (STPIF::Instance* part : free) {
      steps.Step(0.7, 1.0, done++, free.size());
      record.Delete(part);
      if (kinds.Is(*part, EntityKinds::kProductRepresentation))
        for (STPIF::Instance* representation : ListedBy(*part, L"Representations")) owned.Add(representation);
    }
  }

  // The shapes that change: the elements whose opening went, the openings whose filling went.
  OrderedSet reshaped(&arena);
  for (STPIF::Instance* instance : result.deleted) {
    STPIF::Instance* product = nullptr;
    if (kinds.Is(*instance, EntityKinds::kRelVoidsElement))
      product = ReferredBy(*instance, L"RelatingBuildingElement");
    else if (kinds.Is(*instance, EntityKinds::kRelFillsElement))
      product = ReferredBy(*instance, L"RelatingOpeningElement");
    if (product && !product->IsDeleted()) reshaped.Add(product);
  }
  result.reshaped = reshaped.List();
  return result;
}

}  // namespace LIBIFC
