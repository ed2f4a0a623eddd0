// Every change of a wrapped instance's deletion mark is counted: a deletion, and the undo and redo of a deletion or
// a creation (a creation itself appends a live instance, which the list's length shows). What is worked out from
// the marks (the positions of the live instances) keeps the count it was worked out at and works itself out again
// when the count has moved.
#pragma once

#include <cstdint>

#include "Lib3d/Util/UndoUnit.h"

namespace STPIF {

// The number of changes so far, in every document.
std::uint64_t DeletionMarkChanges();
void CountDeletionMarkChange();

// An undo unit that flips a deletion mark (UTIL::UndoUnitNew2, UTIL::UndoUnitDel2), counting each flip.
template <class Unit>
class CountedMarkFlip final : public Unit {
 public:
  using Unit::Unit;
  void Undo() override {
    Unit::Undo();
    CountDeletionMarkChange();
  }
  void Redo() override { Undo(); }
};

}  // namespace STPIF
