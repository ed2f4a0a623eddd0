// The references between the instances of a document, read for taking instances out of a model without leaving a
// reference to them behind: who refers to given instances, the list elements that refer to deleted ones, and the
// attributes the validated save would refuse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_set>
#include <vector>

#include "LibPlatform/CString.h"

namespace STPIF {

class Instance;
class STPHelper;

// A live data instance and the names of its explicit attributes that refer to instances asked for.
struct Reference {
  Instance* referrer;
  std::vector<CString> attrs;
};

// The live data instances of the document that refer to any of the instances (an entity reference, a SELECT holding
// one, an element of an aggregate, aggregates within aggregates too), in model order, each with the attributes that
// do. Read without attribute wrappers: one pass over the model.
std::vector<Reference> FindReferences(const STPHelper& model, const std::vector<Instance*>& instances);
// The data instances of the document, deleted ones too, that refer to an instance of the STEP id (as
// FindReferences reads references), in model order; one pass.
std::vector<Instance*> FindReferrersOfId(const STPHelper& model, std::int64_t id);
// A data instance and the STEP ids among those asked for that it refers to, each once, in ascending order.
struct ReferrerOfIds {
  Instance* referrer;
  std::vector<std::int64_t> ids;
};
// The data instances of the document, deleted ones too, that refer to an instance of one of the STEP ids (as
// FindReferrersOfId reads them), in model order; one pass for all the ids.
std::vector<ReferrerOfIds> FindReferrersOfIds(const STPHelper& model, const std::unordered_set<std::int64_t>& ids);
// Those of the instances that a live data instance of the document refers to, in the list's order; one pass.
std::vector<Instance*> FindReferenced(const STPHelper& model, const std::vector<Instance*>& instances);
// Who refers to whom among the data instances of a document, read in one pass over the model, for a deletion that
// asks again and again (who refers to what goes, then to what went with it, whether a placement is still used): each
// question is then answered in the time of what it asks about, not of the model. It answers as FindReferences and
// FindReferenced would at the time of the question as long as no reference was added since it was made (a deletion
// only takes references away): the live instances that referred to an instance then are read again.
class ReferrerIndex {
 public:
  explicit ReferrerIndex(const STPHelper& model);
  ReferrerIndex(const ReferrerIndex&) = delete;
  ReferrerIndex& operator=(const ReferrerIndex&) = delete;
  const STPHelper& GetModel() const { return m_model; }
  // The positions (in the document's list of instances) of the live instances that referred to the instance at
  // that position when the index was made, in ascending order (a referrer that refers twice is listed twice, next
  // to itself); none past the end.
  std::span<const std::uint32_t> ReferrersAt(std::size_t position) const;

 private:
  const STPHelper& m_model;
  std::vector<std::uint32_t> m_first;      // per position, where its referrers start in m_referrers
  std::vector<std::uint32_t> m_referrers;  // positions, grouped by the position referred to
};
// FindReferences and FindReferenced answered from the index, in the same order.
std::vector<Reference> FindReferences(const ReferrerIndex& index, const std::vector<Instance*>& instances);
std::vector<Instance*> FindReferenced(const ReferrerIndex& index, const std::vector<Instance*>& instances);

// The data instances that the instance refers to (as FindReferences reads references), each once, in the order of its
// attributes; no pass over the model.
std::vector<Instance*> FindReferredBy(const STPHelper& model, const Instance& referrer);

// Takes the elements that refer to deleted instances (entity references, SELECTs holding one) out of the
// instance's aggregate attribute of that name, with undo and one notice; answers how many went. None for an
// attribute of another kind or a missing name.
std::size_t RemoveDeletedElements(Instance& instance, const CString& name);
// The names of the instance's explicit attributes that keep it from being written validly, as the validated save
// checks them (a mandatory one unset or referring to a deleted instance, an aggregate left with fewer elements than
// its type asks for), in attribute order.
std::vector<CString> GetInvalidAttrs(const Instance& instance);

// A live data instance that edits since the document was read left unfit for a validated save, with the names of
// the attributes that keep it so.
struct LeftByEdits {
  Instance* instance;
  std::vector<CString> attrs;
};
// The instances that edits since the document was read left with a mandatory attribute unset, referring to a
// deleted instance, or with a list shorter than its type asks for, in model order: every invalid attribute of an
// instance made since (STPInstMgr::CreateInstance); of an instance written since (STPInstMgr::NoteWritten), the
// attributes whose problem is not the one they had before the first write; of any other instance, the attributes
// that are invalid through a reference to a deleted instance. One pass over the model when instances were deleted,
// none otherwise.
std::vector<LeftByEdits> FindLeftByEdits(const STPHelper& model);
// What a plain save says of them: empty for none; else a first line with their count ("Saved with 3 instances that
// edits since the open left with a mandatory value unset or referring to a deleted instance (a validated save
// refuses them):"), a line for each of the first `shown` ("#12 IfcWall: OwnerHistory") and a last one with how
// many more there are.
std::vector<CString> DescribeLeftByEdits(const std::vector<LeftByEdits>& found, std::size_t shown = 10);

}  // namespace STPIF
