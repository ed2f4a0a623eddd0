// The references between the instances of a document.
#include "LibStepcode/References.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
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

// Answers who refers to whom among a document's instances, and builds on this to drop references
// to deleted instances and to list what edits left invalid. One family of searches reads the whole
// model in parallel blocks; the other asks a ReferrerIndex built once, which stores positions in
// the document's instance list and rereads only the candidate referrers. Both walk attributes
// through SDAI::AnyReference, with a callback that either tests a target or notes it and answers
// false to go on. Null entries in the lists asked about are skipped.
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
  // Blocks of 16384 instances, the count rounded up: 40000 instances give (40000 + 16383) / 16384
  // = 3 blocks, an empty document none.
  constexpr std::size_t kBlock = 1 << 14;
  const std::vector<STPInstMgr::Pair>& instances = model.GetDataInstMgr()->GetInstances();
  std::vector<Found> found((instances.size() + kBlock - 1) / kBlock);
  // Each block writes to its own element of found, which is sized beforehand, so no lock is
  // needed. The visit itself must only read what it shares with other blocks.
  PLATFORM::ParallelFor(found.size(), [&](std::size_t block) {
    // The last block is cut at the end of the list: with 40000 instances, block 2 runs from 32768
    // to 40000, not to 49152.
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

// Gives one entry per live referrer, in model order, with the names of the attributes that hold a
// reference to any of the instances. An instance asked about is itself reported when it refers to
// another of them.
std::vector<Reference> FindReferences(const STPHelper& model, const std::vector<Instance*>& instances) {
  std::vector<Reference> found;
  const SdaiSet targets = SdaiInstances(instances);
  // A list that is empty or holds only nulls is answered without reading the model.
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

// The result follows the order of the list asked about, not the model's, and an instance listed
// twice comes back twice.
std::vector<Instance*> FindReferenced(const STPHelper& model, const std::vector<Instance*>& instances) {
  const SdaiSet targets = SdaiInstances(instances);
  std::vector<SdaiSet> referenced;
  if (!targets.empty()) {
    referenced = ForEachInstance<SdaiSet>(model, [&](SdaiSet& block, const SDAI_Application_instance& sdai, Instance*) {
      auto note = [&](const SDAI_Application_instance* target) {
        if (targets.contains(target)) block.insert(target);
        // Answering false even on a hit keeps the walk going, since one attribute may refer to
        // several of the targets.
        return false;
      };
      for (const STEPattribute& attr : sdai.attributes) SDAI::AnyReference(attr, note);
    });
  }
  // The blocks' finds in one set: a large model has a hundred blocks, and a large list would ask each of them.
  SdaiSet all;
  for (const SdaiSet& block : referenced) all.insert(block.begin(), block.end());
  std::vector<Instance*> found;
  for (Instance* instance : instances) {
    if (instance && all.contains(instance->GetSdaiInstance())) found.push_back(instance);
  }
  return found;
}

namespace {

// That an instance refers to another, by their positions in the document's list of instances.
struct Edge {
  // Positions are kept in 32 bits to halve the memory of a large index; the constructor asserts
  // that the list is short enough for them.
  std::uint32_t referred;
  std::uint32_t referrer;
};

// The references of one referrer, noted as edges of its block.
struct EdgesOfReferrer {
  const STPInstMgr& list;
  const SDAI_Application_instance& sdai;
  std::vector<Edge>& block;
  std::size_t position = STPInstMgr::kNoPosition;

  bool Note(const SDAI_Application_instance* target) {
    const std::size_t referred = list.FindPosition(target);
    // A target outside the document's data list has no position to group by and leaves no edge.
    if (referred == STPInstMgr::kNoPosition) return false;
    // The referrer's own position is looked up at its first edge and then reused, so an instance
    // without references costs no lookup.
    if (position == STPInstMgr::kNoPosition) position = list.FindPosition(&sdai);
    block.push_back({static_cast<std::uint32_t>(referred), static_cast<std::uint32_t>(position)});
    return false;
  }
};

}  // namespace

// Builds the groups by a counting sort. If instance 2 refers to 0, and instance 3 to 0 and 1, the
// counts make m_first 0, 2, 1, 0, 0 for four instances; the running sum turns it into 0, 2, 3, 3,
// 3, and m_referrers becomes 2, 3, 3. The group of position 0 is then entries 0 to 1, that of
// position 1 is entry 2, and the others are empty.
ReferrerIndex::ReferrerIndex(const STPHelper& model) : m_model(model) {
  const STPInstMgr& list = *model.GetDataInstMgr();
  const std::vector<STPInstMgr::Pair>& instances = list.GetInstances();
  GE3D_ASSERT(instances.size() < UINT32_MAX);
  const std::vector<std::vector<Edge>> blocks = ForEachInstance<std::vector<Edge>>(
      model, [&](std::vector<Edge>& block, const SDAI_Application_instance& sdai, Instance*) {
        EdgesOfReferrer edges{list, sdai, block};
        // One small capture: the visit is handed over without an allocation.
        const std::function<bool(const SDAI_Application_instance*)> note =
            [&edges](const SDAI_Application_instance* target) { return edges.Note(target); };
        for (const STEPattribute& attr : sdai.attributes) SDAI::AnyReference(attr, note);
      });
  // Grouped by the position referred to, each group in model order (the blocks come in model order).
  m_first.assign(instances.size() + 1, 0);
  // Counts go one place beyond the position referred to, so that after the running sum m_first[p]
  // is the start of group p and m_first[p + 1] its end.
  for (const std::vector<Edge>& block : blocks)
    for (const Edge& edge : block) ++m_first[edge.referred + 1];
  for (std::size_t i = 1; i < m_first.size(); ++i) m_first[i] += m_first[i - 1];
  m_referrers.resize(m_first.back());
  // A separate write cursor for each group, because m_first must keep the starts for later
  // lookups.
  std::vector<std::uint32_t> next(m_first.begin(), m_first.end() - 1);
  // The blocks are passed in the same order as when counting, which keeps each group in model
  // order. A referrer with two references to one target stands twice in its group; LiveReferrers
  // removes the repeat.
  for (const std::vector<Edge>& block : blocks)
    for (const Edge& edge : block) m_referrers[next[edge.referred]++] = edge.referrer;
}

// The span points into the index and is valid only while the index lives. A position the index did
// not cover gives an empty span: for four instances m_first has five entries, so 3 is the last
// position answered.
std::span<const std::uint32_t> ReferrerIndex::ReferrersAt(std::size_t position) const {
  if (position + 1 >= m_first.size()) return {};
  return std::span<const std::uint32_t>(m_referrers)
      .subspan(m_first[position], m_first[position + 1] - m_first[position]);
}

namespace {

// The positions of the live instances that referred to any of the instances when the index was made, each once, in
// model order.
std::vector<std::uint32_t> LiveReferrers(const ReferrerIndex& index, const std::vector<Instance*>& instances) {
  // The index holds positions, not pointers, so it can be used only while the instances it covered
  // keep their places in the document's list.
  const STPInstMgr& list = *index.GetModel().GetDataInstMgr();
  const std::vector<STPInstMgr::Pair>& pairs = list.GetInstances();
  std::vector<std::uint32_t> positions;
  for (const Instance* instance : instances) {
    if (!instance) continue;
    const std::size_t at = list.FindPosition(instance->GetSdaiInstance());
    if (at == STPInstMgr::kNoPosition) continue;
    for (const std::uint32_t referrer : index.ReferrersAt(at)) {
      const auto& [sdai, wrapper] = pairs[referrer];
      // The index is not updated by deletions, so a referrer deleted since it was made is dropped
      // here.
      if (sdai && wrapper && !sdai->IsDeleted()) positions.push_back(referrer);
    }
  }
  // One referrer may be in the groups of several instances asked about: positions 2, 3 and 3
  // become 2 and 3. Sorting first brings equal positions together for unique and gives model
  // order.
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  return positions;
}

}  // namespace

namespace {

// The instances asked about, marked by their positions in the document's list (a flag per instance of the document
// instead of a set of as many entries as are asked about: a round of a deletion asks about hundreds of thousands).
class PositionMarks {
 public:
  // A position's mark is 0 when not asked about, kAsked when asked about, and kFound once a live
  // referrer to it has been met.
  static constexpr std::uint8_t kAsked = 1;
  static constexpr std::uint8_t kFound = 2;
  PositionMarks(const STPInstMgr& list, const std::vector<Instance*>& instances)
      : m_list(list), m_marks(list.GetInstances().size(), 0) {
    for (const Instance* instance : instances) {
      const std::size_t at = instance ? list.FindPosition(instance->GetSdaiInstance()) : STPInstMgr::kNoPosition;
      if (at != STPInstMgr::kNoPosition) m_marks[at] = kAsked;
    }
  }
  // The mark of the instance's position (0 for one not of the list).
  std::uint8_t& At(const SDAI_Application_instance* instance) {
    const std::size_t at = m_list.FindPosition(instance);
    if (at != STPInstMgr::kNoPosition) return m_marks[at];
    // Instances outside the list share this one slot; it is cleared at each call so that nothing
    // written through an earlier reference is read back as a mark.
    m_none = 0;
    return m_none;
  }

 private:
  const STPInstMgr& m_list;
  std::vector<std::uint8_t> m_marks;
  std::uint8_t m_none = 0;
};

}  // namespace

// The index only narrows down the candidates; the attributes are read again for their names and
// present values. A reference added after the index was made is therefore missed when its referrer
// is not already a candidate.
std::vector<Reference> FindReferences(const ReferrerIndex& index, const std::vector<Instance*>& instances) {
  std::vector<Reference> found;
  const STPInstMgr& list = *index.GetModel().GetDataInstMgr();
  PositionMarks marks(list, instances);
  auto isTarget = [&](const SDAI_Application_instance* target) { return marks.At(target) != 0; };
  const std::vector<STPInstMgr::Pair>& pairs = list.GetInstances();
  for (const std::uint32_t position : LiveReferrers(index, instances)) {
    const auto& [sdai, wrapper] = pairs[position];
    std::vector<CString> names;
    for (const STEPattribute& attr : sdai->attributes)
      if (SDAI::AnyReference(attr, isTarget)) names.push_back(NameOf(attr));
    // A candidate whose references have been removed since the index was made ends with no names
    // and is left out.
    if (!names.empty()) found.push_back({wrapper, std::move(names)});
  }
  return found;
}

// Like the search over the whole model, the result keeps the order and the repeats of the list
// asked about.
std::vector<Instance*> FindReferenced(const ReferrerIndex& index, const std::vector<Instance*>& instances) {
  const STPInstMgr& list = *index.GetModel().GetDataInstMgr();
  PositionMarks marks(list, instances);
  const std::vector<STPInstMgr::Pair>& pairs = list.GetInstances();
  // Each live referrer is read once for all the instances (a layer assignment lists thousands of shapes).
  auto note = [&](const SDAI_Application_instance* target) {
    // Only an asked mark is raised, so targets nobody asked about stay at 0 and the shared slot is
    // never written.
    if (std::uint8_t& mark = marks.At(target); mark == PositionMarks::kAsked) mark = PositionMarks::kFound;
    return false;
  };
  for (const std::uint32_t position : LiveReferrers(index, instances))
    for (const STEPattribute& attr : pairs[position].first->attributes) SDAI::AnyReference(attr, note);
  std::vector<Instance*> found;
  for (Instance* instance : instances) {
    if (instance && marks.At(instance->GetSdaiInstance()) == PositionMarks::kFound) found.push_back(instance);
  }
  return found;
}

// Gives each instance referred to once, in the order the attributes first name it. A target for
// which the document's list finds no wrapper is left out.
std::vector<Instance*> FindReferredBy(const STPHelper& model, const Instance& referrer) {
  std::vector<Instance*> found;
  std::unordered_set<const SDAI_Application_instance*> seen;
  const STPInstMgr& list = *model.GetDataInstMgr();
  auto note = [&](const SDAI_Application_instance* target) {
    if (seen.insert(target).second) {
      if (Instance* wrapper = list.FindInstance(target)) found.push_back(wrapper);
    }
    return false;
  };
  for (const STEPattribute& attr : referrer.GetSdaiInstance()->attributes) SDAI::AnyReference(attr, note);
  return found;
}

// Compares instance numbers rather than pointers, and the final true includes deleted referrers
// too. Each referrer comes once, in model order, however many of its attributes match.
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

// As for a single number, deleted referrers are included; each entry also tells which of the
// numbers it refers to.
std::vector<ReferrerOfIds> FindReferrersOfIds(const STPHelper& model, const std::unordered_set<std::int64_t>& ids) {
  std::vector<ReferrerOfIds> found;
  if (ids.empty()) return found;
  std::vector<std::vector<ReferrerOfIds>> blocks = ForEachInstance<std::vector<ReferrerOfIds>>(
      model,
      [&](std::vector<ReferrerOfIds>& block, const SDAI_Application_instance& sdai, Instance* wrapper) {
        std::vector<std::int64_t> referred;
        auto note = [&](const SDAI_Application_instance* target) {
          if (const std::int64_t id = target->StepFileId(); ids.contains(id)) referred.push_back(id);
          return false;
        };
        for (const STEPattribute& attr : sdai.attributes) SDAI::AnyReference(attr, note);
        if (referred.empty()) return;
        // The numbers come out ascending and without repeats: references to 7, 3 and 7 give 3 and
        // 7.
        std::sort(referred.begin(), referred.end());
        referred.erase(std::unique(referred.begin(), referred.end()), referred.end());
        block.push_back({wrapper, std::move(referred)});
      },
      true);
  // The blocks are not needed afterwards, so their entries are moved and the number lists are not
  // copied.
  for (std::vector<ReferrerOfIds>& block : blocks)
    found.insert(found.end(), std::make_move_iterator(block.begin()), std::make_move_iterator(block.end()));
  return found;
}

// Returns how many elements were removed, 0 when the name matches no attribute or nothing in it
// refers to a deleted instance. The name is compared without regard to case.
std::size_t RemoveDeletedElements(Instance& instance, const CString& name) {
  std::vector<std::size_t> positions;
  for (const STEPattribute& attr : instance.GetSdaiInstance()->attributes) {
    // Derived attributes are passed over, and the first other attribute of that name decides; the
    // search stops there even if it has nothing to remove.
    if (!attr.IsDerived() && NameOf(attr).CompareNoCase(name) == 0) {
      positions = SDAI::ElementsReferringToDeleted(attr);
      break;
    }
  }
  if (positions.empty()) return 0;
  AttrAggr* aggregate = instance.FindAttrAggr(name);
  GE3D_ASSERT(aggregate);
  // The count is taken first because the list of positions is moved into the deletion.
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

// Reports only problems that edits brought about. A created instance answers for all its problems,
// a written one for those it did not have before its first write, and an untouched one only for
// references to deleted instances.
std::vector<LeftByEdits> FindLeftByEdits(const STPHelper& model) {
  const STPInstMgr& list = *model.GetDataInstMgr();
  std::unordered_set<const Instance*> created;
  for (const Instance* instance : list.GetCreatedInstances()) created.insert(instance);
  // Fewer live instances than entries in the list means that some are deleted, which can affect
  // referrers no edit touched.
  const bool deletions = list.GetLiveCount() < list.GetInstances().size();
  std::vector<LeftByEdits> found;
  if (created.empty() && !list.AnyWritten() && !deletions) return found;
  const auto isDeleted = [](const SDAI_Application_instance* target) { return target->IsDeleted(); };
  const auto visit = [&](std::vector<LeftByEdits>& block, const SDAI_Application_instance& sdai, Instance* wrapper) {
    const bool made = created.contains(wrapper);
    // Null for a created instance, which has no earlier state to compare with, and for one never
    // written; made tells the two apart below.
    const STPInstMgr::AttrProblems* before = made ? nullptr : list.ProblemsBeforeFirstWrite(wrapper);
    if (!made && before == nullptr && !deletions) return;
    std::vector<CString> names;
    for (const STEPattribute& attr : sdai.attributes) {
      // Only what refers to a deleted instance can be wrong with an instance no edit touched.
      if (!made && before == nullptr && !SDAI::AnyReference(attr, isDeleted)) continue;
      const std::string problem = SDAI::AttributeProblem(attr);
      if (problem.empty()) continue;
      if (before != nullptr) {
        const CString name = NameOf(attr);
        // Both the attribute and the problem's text must match. An attribute that was already
        // invalid is reported again if it is now invalid for another reason.
        const bool had = std::any_of(before->begin(), before->end(),
                                     [&](const auto& old) { return old.first == name && old.second == problem; });
        if (had) continue;
      }
      names.push_back(NameOf(attr));
    }
    if (!names.empty()) block.push_back({wrapper, std::move(names)});
  };
  // Any instance may refer to a deleted one, so the whole model is read. The visit runs on several
  // threads here and writes only to its block.
  if (deletions) {
    for (std::vector<LeftByEdits>& block : ForEachInstance<std::vector<LeftByEdits>>(model, visit))
      found.insert(found.end(), std::make_move_iterator(block.begin()), std::make_move_iterator(block.end()));
    return found;
  }
  // Without deletions only the instances made or written can be concerned: those alone, in model order.
  std::vector<std::pair<std::size_t, Instance*>> touched;
  const std::vector<STPInstMgr::Pair>& instances = list.GetInstances();
  for (std::size_t i = 0; i < instances.size(); ++i) {
    const auto& [sdai, wrapper] = instances[i];
    if (sdai == nullptr || wrapper == nullptr || sdai->IsDeleted()) continue;
    // The same visit runs on this thread and adds straight to the result, so both ways apply the
    // same rules.
    if (created.contains(wrapper) || list.ProblemsBeforeFirstWrite(wrapper) != nullptr) visit(found, *sdai, wrapper);
  }
  return found;
}

// Gives a heading, at most shown instances, and a closing line for the rest: five found with shown
// at 2 make four lines, the last being "and 3 more." Nothing found gives no lines, not even the
// heading.
std::vector<CString> DescribeLeftByEdits(const std::vector<LeftByEdits>& found, std::size_t shown) {
  std::vector<CString> lines;
  if (found.empty()) return lines;
  CString head;
  head.Format(
      L"Saved with %d instance%s that edits since the open left with a mandatory value unset or referring to a "
      L"deleted instance (a validated save refuses them):",
      static_cast<int>(found.size()), found.size() == 1 ? L"" : L"s");
  lines.push_back(head);
  for (std::size_t i = 0; i < found.size() && i < shown; ++i) {
    CString line;
    // The casts make the arguments match the format's %lld and %d, since variable arguments are
    // not converted to the type the format expects.
    line.Format(L"#%lld %s:", static_cast<long long>(found[i].instance->GetId()),
                found[i].instance->GetEntName().GetString());
    for (const CString& name : found[i].attrs) line += L" " + name;
    lines.push_back(line);
  }
  if (found.size() > shown) {
    CString more;
    more.Format(L"and %d more.", static_cast<int>(found.size() - shown));
    lines.push_back(more);
  }
  return lines;
}

}  // namespace STPIF
