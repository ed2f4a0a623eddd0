// Undo, redo and the undo mark of the active document.
#include "App/VelaCommandAppEditUndoRedo.h"

#include "App/VelaMVDoc.h"
#include "App/VelaMVMainFrm.h"
#include "Lib3d/Util/UndoUnit.h"

namespace {

UTIL::DocUndoMgr* ActiveUndoMgr() {
  VelaMVDoc* doc = GetActiveVelaMVDoc();
  return doc ? doc->GetUndoMgr() : nullptr;
}

// After undo or redo: the document's views, then the properties pane from fresh sets of the objects it shows.
void RefreshAfterUndoRedo() {
  if (VelaMVDoc* doc = GetActiveVelaMVDoc()) doc->UpdateAllViews();
  if (VelaMVMainFrm* frame = VelaMVMainFrm::Get()) frame->UpdatePropertiesPane();
}

}  // namespace

int VelaCommandAppEditUndo::QueryEnd() {
  if (UTIL::DocUndoMgr* undo = ActiveUndoMgr()) undo->Undo();
  RefreshAfterUndoRedo();
  return 0;
}

int VelaCommandAppEditRedo::QueryEnd() {
  if (UTIL::DocUndoMgr* undo = ActiveUndoMgr()) undo->Redo();
  RefreshAfterUndoRedo();
  return 0;
}

int VelaCommandAppEditUndoMark::QueryEnd() {
  if (UTIL::DocUndoMgr* undo = ActiveUndoMgr()) undo->Add(new UTIL::UndoUnitMark());
  return 0;
}
