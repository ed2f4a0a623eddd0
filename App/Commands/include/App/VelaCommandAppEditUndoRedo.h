// Undo, redo and the undo mark of the active document: the mark starts the group of changes that one undo takes
// back; undo and redo step over whole groups and then show the document's views and the properties pane anew.
#pragma once

#include "App/VelaCommandFamilies.h"

// "_CmdUndo": takes the newest group of changes back.
class VelaCommandAppEditUndo : public VelaCommandAppEditUndoRedoA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};

// "_CmdRedo": makes the next undone group of changes again.
class VelaCommandAppEditRedo : public VelaCommandAppEditUndoRedoA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};

// "_CmdUndoMark": starts a new group of changes (and drops what could be redone). Only the outermost command
// marks: run by a command that the action of another command runs, it marks nothing, so that one undo takes the
// outer command back whole.
class VelaCommandAppEditUndoMark : public VelaCommandAppEditUndoRedoA {
 public:
  // The action depth (COMMAND::CommandMgr::GetActionDepth) of the mark run by the outermost command's action.
  static constexpr int kOutermostMarkDepth = 2;
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};
