// Deleting instances from an IFC model so that nothing is left referring to them where a validated save would
// refuse it, whoever deletes (the delete command, an automation object).
#pragma once

#include <cstddef>
#include <vector>

namespace UTIL {
class ProgressBarIF1;
}

namespace STPIF {
class Instance;
class STPHelper;
}  // namespace STPIF

namespace LIBIFC {

// What a deletion took out of the model and what it changed.
struct Deletion {
  // Every instance deleted, in order: those asked for first.
  std::vector<STPIF::Instance*> deleted;
  // The live products whose shape changed: the elements a deleted opening voided and the openings whose filling
  // was deleted, each once.
  std::vector<STPIF::Instance*> reshaped;
};

// An instance of a deletion's list that live instances outside the deletion still use, and how many do.
struct InstanceInUse {
  STPIF::Instance* instance;
  std::size_t users;
};

// The instances of the list that a live instance outside the list refers to, each with the number of such
// instances, in the list's order. The relationships that link an object (an IfcRoot) of the list and the presentation
// layers do not count: a deletion takes the object out of them, and so do the instances of the list itself.
std::vector<InstanceInUse> FindInstancesInUse(const STPIF::STPHelper& model,
                                              const std::vector<STPIF::Instance*>& instances);

// Deletes the live instances of the list (each once), and with them:
// - the openings that void a deleted element, and the axes of a deleted grid (an axis belongs to exactly one grid);
// - every relationship left with a mandatory reference to a deleted object or with a list emptied below what its
//   type asks for (without its relating or its last related object), after the references to deleted instances
//   were taken out of its lists; and so on for the relationships that refer to that one;
// - the placement and the product shape of a deleted product, and that shape's representations, when no live
//   instance refers to them any longer but presentation layers;
// - a presentation layer (IfcPresentationLayerAssignment, with style or not) left with no assigned item: a layer keeps
//   nothing alive, the deleted instances are taken out of its AssignedItems;
// - the local placement of a deleted product that only other local placements still use (PlacementRelTo: the
//   placements of a wall's windows relative to its openings', of a storey's elements relative to the storey's): a
//   placement places exactly one product in IFC2X3. Each placement relative to it is placed relative to the first
//   of its ancestors that stays instead (none: to nothing), with the relative placements of those that go composed
//   in front of its own (a new IfcAxis2Placement3D with its point and directions, unless they are all the
//   identity), so that every product stays where it was. A placement that a live product or any other instance
//   uses stays as it is.
// A relationship's optional reference to a deleted object stays; a save writes it as unset.
// A deletion never runs on through the model: when an instance of the list (or an opening or an axis that goes
// with it) is used by other instances (FindInstancesInUse), nothing is deleted and a CString message says which
// instance and how many instances use it; a chain of placements that comes back to itself is refused alike. Every
// change goes through the STEP layer: recorded for undo and told to the model's listener. The time grows with what goes
// and a few passes over the model (for more than a few instances one, STPIF::ReferrerIndex, which then answers who
// refers to what goes, round after round), not with their product: a whole model goes in seconds. With a progress sink
// the position goes from 0 to 1 and the sink's flag (the user's Cancel) is read between steps: once set,
// DeletionCanceled is thrown, and what was deleted up to then is the caller's to take back (its undo units are
// recorded). A trial makes the same decisions over the same passes and answers the same Deletion, but only marks what
// goes while it runs: no list is changed, no placement placed anew, nothing is recorded for undo or told to the
// listener, and every mark it set is cleared before it returns or throws. What a deletion would take (the count of a
// question) is found so.
enum class DeletionKind { Make, Trial };
Deletion DeleteInstances(STPIF::STPHelper* model, const std::vector<STPIF::Instance*>& instances,
                         UTIL::ProgressBarIF1* progress = nullptr, DeletionKind kind = DeletionKind::Make);

// Thrown by DeleteInstances when its progress sink's flag was set.
struct DeletionCanceled {};

}  // namespace LIBIFC
