// Undo, redo and the undo mark of the active document.
#include "App/VelaCommandAppEditUndoRedo.h"

#include <algorithm>

#include "App/VelaAppContextIF.h"
#include "App/VelaMVDoc.h"
#include "App/VelaTreeAccess.h"
#include "Lib3d/Util/UndoUnit.h"

namespace {

UTIL::DocUndoMgr* ActiveUndoMgr() {
  VelaMVDoc* doc = GetActiveVelaMVDoc();
  return doc ? doc->GetUndoMgr() : nullptr;
}

// Undo or redo (one step of the manager), then the tree captions of the instances whose changes were replayed.
template <class Replay>
void ReplayStep(UTIL::DocUndoMgr& undo, Replay replay) {
  const int before = undo.GetCurrent();
  replay();
  const int after = undo.GetCurrent();
  if (after != before) UpdateTreeNodeCaptionsOfUnits(undo, std::min(before, after) + 1, std::max(before, after));
}

// After undo or redo: the document's views, then the properties pane from fresh sets of the objects it shows.
void RefreshAfterUndoRedo() {
  if (VelaMVDoc* doc = GetActiveVelaMVDoc()) doc->UpdateAllViews();
  if (VelaAppContextIF* context = GetVelaAppContext()) context->UpdatePropertiesPane();
}

}  // namespace

int VelaCommandAppEditUndo::QueryEnd() {
  if (UTIL::DocUndoMgr* undo = ActiveUndoMgr()) ReplayStep(*undo, [&] { undo->Undo(); });
  RefreshAfterUndoRedo();
  return 0;
}

int VelaCommandAppEditRedo::QueryEnd() {
  if (UTIL::DocUndoMgr* undo = ActiveUndoMgr()) ReplayStep(*undo, [&] { undo->Redo(); });
  RefreshAfterUndoRedo();
  return 0;
}

int VelaCommandAppEditUndoMark::QueryEnd() {
  if (UTIL::DocUndoMgr* undo = ActiveUndoMgr()) undo->Add(new UTIL::UndoUnitMark());
  return 0;
}
