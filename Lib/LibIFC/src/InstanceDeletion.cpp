// Deleting instances from an IFC model without leaving references to them behind.
#include "LibIFC/InstanceDeletion.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory_resource>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/Vector3d.h"
#include "Lib3d/Util/ProgressBar.h"
#include "LibPlatform/CString.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/AttrSelect.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/LibStepcodeCommon.h"
#include "LibStepcode/References.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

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
    kGrid = 1u << 6,
    kLocalPlacement = 1u << 7,
    kLayerAssignment = 1u << 8,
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
          {kProductRepresentation, L"IfcProductRepresentation"},
          {kGrid, L"IfcGrid"},
          {kLocalPlacement, L"IfcLocalPlacement"},
          {kLayerAssignment, L"IfcPresentationLayerAssignment"}};
      for (const auto& [bit, name] : kNames)
        if (instance.IsDerivedFrom(name)) it->second |= bit;
    }
    return (it->second & kind) != 0;
  }

 private:
  std::unordered_map<const STPIF::Entity*, unsigned> m_kinds;
};

// A referrer that follows the deletion of what it refers to instead of keeping it: a relationship that links an
// object (a deletion of the object takes it out of the relationship), and a presentation layer (with style or not),
// which only groups representations and their items for display: a deletion takes them out of its AssignedItems, and
// a layer left with none goes too.
bool FollowsDeletion(EntityKinds& kinds, const STPIF::Instance& referrer, const STPIF::Instance& referred) {
  return kinds.Is(referrer, EntityKinds::kLayerAssignment) ||
         (kinds.Is(referrer, EntityKinds::kRelationship) && kinds.Is(referred, EntityKinds::kRoot));
}
// A referrer that goes once what it refers to went and left it invalid (an emptied list, a mandatory reference to a
// deleted instance): a relationship, a presentation layer.
bool GoesWhenBroken(EntityKinds& kinds, const STPIF::Instance& referrer) {
  return kinds.Is(referrer, EntityKinds::kRelationship) || kinds.Is(referrer, EntityKinds::kLayerAssignment);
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
    return !listed.contains(reference.referrer) && !kinds.Is(*reference.referrer, EntityKinds::kLayerAssignment) &&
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

// The relative placement of a local placement that is placed, with its own placement composed in, relative to the
// placement's parent: a point, two directions and the axis placement over them, made in the model. The directions
// are the matrix's z and x columns (a placement is a rigid motion: they are unit and perpendicular); components
// that are only rounding left of zero are zero.
STPIF::Instance* MakeAxisPlacement(STPIF::STPHelper& model, const GE3D::Matrix3d& matrix) {
  const auto clean = [](double value) { return std::abs(value) < 1e-12 ? 0.0 : value; };
  const auto list = [&](STPIF::Instance* instance, const wchar_t* name, double a, double b, double c) {
    STPIF::AttrAggr* values = instance->GetAttrAggr(name);
    for (const double value : {a, b, c}) values->AddValueAsReal(clean(value));
  };
  STPIF::STPInstMgr& instances = *model.GetDataInstMgr();
  STPIF::Instance* location = instances.CreateInstance(L"IfcCartesianPoint");
  list(location, L"Coordinates", matrix.entry[0][3], matrix.entry[1][3], matrix.entry[2][3]);
  STPIF::Instance* axis = instances.CreateInstance(L"IfcDirection");
  list(axis, L"DirectionRatios", matrix.entry[0][2], matrix.entry[1][2], matrix.entry[2][2]);
  STPIF::Instance* refDirection = instances.CreateInstance(L"IfcDirection");
  list(refDirection, L"DirectionRatios", matrix.entry[0][0], matrix.entry[1][0], matrix.entry[2][0]);
  STPIF::Instance* placement = instances.CreateInstance(L"IfcAxis2Placement3D");
  placement->SetInstance(L"Location", location);
  placement->SetInstance(L"Axis", axis);
  placement->SetInstance(L"RefDirection", refDirection);
  return placement;
}

// How a live local placement keeps its position once the placements it is relative to go: relative to the first
// of its ancestors that stays (null: to nothing), with the relative placements of those that go composed in front
// of its own (identity: its own relative placement stays as it is).
struct Rebase {
  STPIF::Instance* placement;
  STPIF::Instance* parent;
  GE3D::Matrix3d composed;
  bool identity;
};

// The placements of the owned instances (the placements of deleted products that the earlier steps left) that go:
// those that only local placements still use, relative to them (PlacementRelTo). A placement with another user (a
// live product placed by it, anything else that refers to it) stays as it is. The live local placements relative
// to one that goes are placed relative to the first ancestor that stays, their relative placement composed with
// those of the ancestors that go, so that every product stays where it was; then the placements go. A trial works
// out the same and only marks them. A chain of placements that comes back to itself is refused (a CString) before
// anything of this step is written.
void FreePlacements(STPIF::STPHelper& model, DeletionRecord& record, EntityKinds& kinds, const Referrers& referrers,
                    const std::vector<STPIF::Instance*>& owned, DeletionProgress& steps,
                    std::pmr::memory_resource* arena) {
  std::vector<STPIF::Instance*> candidates;
  for (STPIF::Instance* part : owned)
    if (part && !part->IsDeleted() && kinds.Is(*part, EntityKinds::kLocalPlacement)) candidates.push_back(part);
  if (candidates.empty()) return;
  const std::vector<STPIF::Reference> references = referrers.To(candidates);
  const InstanceSet asked(candidates.begin(), candidates.end(), 0, arena);
  // A local placement that refers to them by its PlacementRelTo alone is one that depends on them; any other live
  // user keeps the placements it refers to.
  const auto dependsOnly = [&](const STPIF::Reference& reference) {
    return kinds.Is(*reference.referrer, EntityKinds::kLocalPlacement) && reference.attrs.size() == 1 &&
           reference.attrs.front().CompareNoCase(L"PlacementRelTo") == 0;
  };
  InstanceSet kept(arena);
  for (const STPIF::Reference& reference : references) {
    if (reference.referrer->IsDeleted() || dependsOnly(reference)) continue;
    for (const STPIF::Instance* used : STPIF::FindReferredBy(model, *reference.referrer))
      if (asked.contains(used)) kept.insert(used);
  }
  OrderedSet going(arena);
  for (STPIF::Instance* candidate : candidates)
    if (!kept.contains(candidate)) going.Add(candidate);
  if (going.empty()) return;

  // Worked out in full before anything is written: the matrices are read from the model as it stands.
  STPIF::LibStepcodeCommon common;
  std::vector<Rebase> rebases;
  InstanceSet placedAnew(arena);  // each placement once, however its references were listed
  for (const STPIF::Reference& reference : references) {
    STPIF::Instance* placement = reference.referrer;
    if (placement->IsDeleted() || going.Contains(placement) || !dependsOnly(reference)) continue;
    if (placedAnew.contains(placement)) continue;
    Rebase rebase{placement, ReferredBy(*placement, L"PlacementRelTo"), GE3D::Matrix3d(), true};
    if (!going.Contains(rebase.parent)) continue;
    InstanceSet passed(arena);
    while (going.Contains(rebase.parent)) {
      if (!passed.insert(rebase.parent).second) {
        CString text;
        text.Format(L"The placement #%d is placed relative to itself: nothing is deleted.",
                    static_cast<int>(rebase.parent->GetId()));
        throw text;
      }
      const GE3D::Matrix3d relative = common.GetMatrix3d(ReferredBy(*rebase.parent, L"RelativePlacement"));
      if (!relative.isEqualTo(GE3D::Matrix3d::kIdentity)) rebase.identity = false;
      rebase.composed = relative * rebase.composed;
      rebase.parent = ReferredBy(*rebase.parent, L"PlacementRelTo");
    }
    if (!rebase.identity)
      rebase.composed = rebase.composed * common.GetMatrix3d(ReferredBy(*placement, L"RelativePlacement"));
    placedAnew.insert(placement);
    rebases.push_back(rebase);
  }
  std::size_t done = 0;
  const std::size_t total = rebases.size() + going.size();
  if (!record.IsTrial()) {
    for (const Rebase& rebase : rebases) {
      steps.Step(0.85, 1.0, done++, total);
      rebase.placement->SetInstance(L"PlacementRelTo", rebase.parent);
      if (rebase.identity) continue;
      auto* relative = dynamic_cast<STPIF::AttrSelect*>(rebase.placement->GetAttr(L"RelativePlacement"));
      if (relative) relative->SetValueAsInst(MakeAxisPlacement(model, rebase.composed));
    }
  }
  for (STPIF::Instance* placement : going.List()) {
    steps.Step(0.85, 1.0, done++, total);
    record.Delete(placement);
  }
}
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
  // What exists only for an instance asked for and goes with it: the openings that void an element, the axes of a
  // grid (an axis belongs to exactly one grid).
  const Referrers referrers(*model, asked.size());
  std::vector<STPIF::Reference> references = referrers.To(asked.List());
  OrderedSet dependents(&arena);
  for (const STPIF::Reference& reference : references) {
    STPIF::Instance* relation = reference.referrer;
    if (kinds.Is(*relation, EntityKinds::kRelVoidsElement) &&
        asked.Contains(ReferredBy(*relation, L"RelatingBuildingElement")))
      dependents.Add(ReferredBy(*relation, L"RelatedOpeningElement"));
  }
  for (STPIF::Instance* instance : asked.List()) {
    if (!kinds.Is(*instance, EntityKinds::kGrid)) continue;
    for (const wchar_t* axes : {L"UAxes", L"VAxes", L"WAxes"})
      for (STPIF::Instance* axis : ListedBy(*instance, axes))
        if (axis && !axis->IsDeleted()) dependents.Add(axis);
  }
  // Nothing goes while an instance that would go is used by one that would stay.
  OrderedSet going = asked;
  std::vector<STPIF::Instance*> added;
  for (STPIF::Instance* dependent : dependents.List())
    if (going.Add(dependent)) added.push_back(dependent);
  if (!added.empty()) {
    std::vector<STPIF::Reference> toDependents = referrers.To(added);
    references.insert(references.end(), toDependents.begin(), toDependents.end());
  }
  steps.Step(0.1, 0.2, 0, 1);
  if (const std::vector<InstanceInUse> inUse = InstancesInUse(*model, going.List(), references, kinds, &arena);
      !inUse.empty())
    throw InUseMessage(inUse.front());
  std::vector<STPIF::Instance*> batch;
  const std::size_t first = asked.size() + dependents.size();
  for (STPIF::Instance* instance : asked.List()) {
    steps.Step(0.2, 0.4, batch.size(), first);
    if (record.Delete(instance)) batch.push_back(instance);
  }
  for (STPIF::Instance* dependent : dependents.List())
    if (record.Delete(dependent)) batch.push_back(dependent);

  // What refers to the deleted ones: a relationship or a presentation layer left invalid by them goes too, and then
  // the relationships that refer to it; what stays has the references to deleted instances taken out of its lists.
  // Anything else was refused above. A list's references to deleted instances count as left out
  // (STPIF::GetInvalidAttrs), so that the decision is the same before the lists are cleaned, and in a trial, which
  // leaves them as they are: a relationship that goes keeps its lists (most relationships of a large deletion go with
  // it). The references to the first batch may be known already.
  const auto followReferrers = [&](std::vector<STPIF::Instance*> batch, std::vector<STPIF::Reference>* known,
                                   double from, double to) {
    while (!batch.empty()) {
      std::vector<STPIF::Instance*> next;
      const std::vector<STPIF::Reference> found = known ? std::move(*known) : referrers.To(batch);
      known = nullptr;
      std::size_t done = 0;
      for (const STPIF::Reference& reference : found) {
        steps.Step(from, to, done++, found.size());
        STPIF::Instance* referrer = reference.referrer;
        if (referrer->IsDeleted()) continue;  // going already
        const std::vector<CString> invalid = STPIF::GetInvalidAttrs(*referrer);
        const bool broken = std::any_of(invalid.begin(), invalid.end(), [&](const CString& name) {
          return std::find(reference.attrs.begin(), reference.attrs.end(), name) != reference.attrs.end();
        });
        if (broken && GoesWhenBroken(kinds, *referrer)) {
          if (record.Delete(referrer)) next.push_back(referrer);
          continue;
        }
        if (!record.IsTrial())
          for (const CString& name : reference.attrs) STPIF::RemoveDeletedElements(*referrer, name);
      }
      batch = std::move(next);
    }
  };
  followReferrers(std::move(batch), &references, 0.4, 0.7);

  // The placements and shapes that existed only for a deleted product: a placement that another deleted
  // placement was relative to is free once that one went, a shape's representations once the shape went. A
  // presentation layer that names a part keeps it no more than it keeps an item of a deleted representation: the
  // parts go, and the layers follow them afterwards.
  OrderedSet owned(&arena);
  for (STPIF::Instance* instance : result.deleted) {
    if (!kinds.Is(*instance, EntityKinds::kProduct)) continue;
    for (const wchar_t* name : {L"ObjectPlacement", L"Representation"}) owned.Add(ReferredBy(*instance, name));
  }
  std::vector<STPIF::Instance*> freed;
  for (;;) {
    owned.KeepIf([](const STPIF::Instance* part) { return !part->IsDeleted(); });
    InstanceSet used(&arena);
    for (const STPIF::Reference& reference : referrers.To(owned.List())) {
      if (kinds.Is(*reference.referrer, EntityKinds::kLayerAssignment)) continue;
      for (const STPIF::Instance* part : STPIF::FindReferredBy(*model, *reference.referrer))
        if (owned.Contains(part)) used.insert(part);
    }
    std::vector<STPIF::Instance*> free;
    for (STPIF::Instance* part : owned.List())
      if (!used.contains(part)) free.push_back(part);
    if (free.empty()) break;
    std::size_t done = 0;
    for (STPIF::Instance* part : free) {
      steps.Step(0.7, 0.8, done++, free.size());
      if (record.Delete(part)) freed.push_back(part);
      if (kinds.Is(*part, EntityKinds::kProductRepresentation))
        for (STPIF::Instance* representation : ListedBy(*part, L"Representations")) owned.Add(representation);
    }
  }
  followReferrers(std::move(freed), nullptr, 0.8, 0.85);

  // The placements of deleted products that only other placements still use (the placement of a wall that its
  // openings' placements are relative to, a storey's that its elements' are relative to).
  FreePlacements(*model, record, kinds, referrers, owned.List(), steps, &arena);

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
