// Deleting instances from an IFC model so that nothing is left referring to them where a validated save would
// refuse it, whoever deletes (the delete command, an automation object).
#pragma once

#include <vector>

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

// Deletes the live instances of the list (each once), and with them:
// - the openings that void a deleted element;
// - every instance left with a mandatory reference to a deleted one or with a list emptied below what its type
//   asks for (a relationship without its relating or its last related instance), after the references to deleted
//   instances were taken out of its lists; and so on for what refers to that one;
// - the placement and the product shape of a deleted product, and that shape's representations, when no live
//   instance refers to them any longer.
// An optional reference to a deleted instance stays; a save writes it as unset. Every change goes through the STEP
// layer: recorded for undo and told to the model's listener.
Deletion DeleteInstances(STPIF::STPHelper* model, const std::vector<STPIF::Instance*>& instances);

}  // namespace LIBIFC
