// Undo, redo and the undo mark of the active document.
#include "App/VelaCommandAppEditUndoRedo.h"

#include <algorithm>

#include "App/VelaAppContextIF.h"
#include "App/VelaException.h"
#include "App/VelaMVDoc.h"
#include "App/VelaTreeAccess.h"
#include "Lib3d/Util/UndoUnit.h"
#include "LibCommand/CommandMgr.h"

namespace {

UTIL::DocUndoMgr* ActiveUndoMgr() {
  VelaMVDoc* doc = GetActiveVelaMVDoc();
  return doc ? doc->GetUndoMgr() : nullptr;
}

// Undo or redo (one step of the manager), then the tree captions of the instances whose changes were replayed.
// What the properties pane shows of the model may change or go: its edit not applied is settled first, through
// the pane's gate (a person is asked, Cancel replays nothing; a program's call is refused, naming the edit).
template <class Replay>
void ReplayStep(VelaMVDoc& doc, UTIL::DocUndoMgr& undo, Replay replay) {
  if (!doc.SettlePendingEdits()) throw VelaExceptionCanceled();
  const int before = undo.GetCurrent();
  replay();
  const int after = undo.GetCurrent();
  if (after != before) UpdateTreeNodeCaptionsOfUnits(undo, std::min(before, after) + 1, std::max(before, after));
}

// After undo or redo: the document's views, whose section planes are made anew (their caps are view state, which
// no undo takes back, cut from the meshes as the replay left them), then the properties pane from fresh sets of
// the objects it shows.
void RefreshAfterUndoRedo() {
  if (VelaMVDoc* doc = GetActiveVelaMVDoc()) {
    doc->RebuildClipPlanesOfViews();
    doc->UpdateAllViews();
  }
  if (VelaAppContextIF* context = GetVelaAppContext()) context->UpdatePropertiesPane();
}

}  // namespace

int VelaCommandAppEditUndo::QueryEnd() {
  if (UTIL::DocUndoMgr* undo = ActiveUndoMgr()) ReplayStep(*GetActiveVelaMVDoc(), *undo, [&] { undo->Undo(); });
  RefreshAfterUndoRedo();
  return 0;
}

int VelaCommandAppEditRedo::QueryEnd() {
  if (UTIL::DocUndoMgr* undo = ActiveUndoMgr()) ReplayStep(*GetActiveVelaMVDoc(), *undo, [&] { undo->Redo(); });
  RefreshAfterUndoRedo();
  return 0;
}

int VelaCommandAppEditUndoMark::QueryEnd() {
  // One undo step per command: a mark asked for by a command that another command's action runs (the delete that
  // a properties-pane command runs) would split the outer command's step.
  const COMMAND::CommandMgr* mgr = GetCommandMgr();
  if (mgr && mgr->GetActionDepth() > kOutermostMarkDepth) return 0;
  if (UTIL::DocUndoMgr* undo = ActiveUndoMgr()) undo->Add(new UTIL::UndoUnitMark());
  return 0;
}
