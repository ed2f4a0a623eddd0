// The tree pane of the documents as views, the model-change listener, commands and the property grid reach it:
// the node of a closing view goes, instance nodes follow model changes, captions follow renamed instances.
#pragma once

#include <vector>

#include "App/VelaExport.h"
#include "Lib3d/Util/DocUndoMgr.h"

class wxView;
namespace STPIF {
class Instance;
}
namespace UTIL {
class TreeNode;
class UndoUnit;
}  // namespace UTIL

// The closing view's node leaves its own document's tree (not undoably: the window does not come back). Nothing
// happens when the view has no document or its tree is no longer in the pane; a tree without exactly one Views
// group at its root fails the assertion "gs.size() == 1".
VELA_EXPORT void Remove(wxView* view);
// The current IFC database's instance nodes follow the created, deleted and changed instances.
VELA_EXPORT void UpdateTreeNodes(const std::vector<STPIF::Instance*>& instances);
// Per instance and per project of the current IFC database, the first node of the instance gets the instance's
// current display name as its caption and item text.
VELA_EXPORT void UpdateTreeNodeCaptions(const std::vector<STPIF::Instance*>& instances);
// What the model-change listener does after an attribute of the instance changed, when the instance belongs to
// the current IFC database's model (otherwise nothing): the instance nodes follow it (UpdateTreeNodes), its
// first nodes take its new display name (UpdateTreeNodeCaptions), and when it has a node a unit is recorded in
// the current document's undo manager that names it, so that undo and redo of the change refresh its captions
// (UpdateTreeNodeCaptionsOfUnits).
VELA_EXPORT void UpdateTreeNodesOfChangedInstance(STPIF::Instance* instance);
// What the model-change listener does after an instance was deleted: its meshes leave the views of the document
// that holds its model, and the current IFC database's instance nodes follow it when that database holds the model.
VELA_EXPORT void FollowDeletedInstance(STPIF::Instance* instance);
// What it does after an instance was created: the nodes follow it as after a deletion.
VELA_EXPORT void FollowCreatedInstance(STPIF::Instance* instance);

// While a batch lives (the writes of one edit, ChangeModel), FollowDeletedInstance, FollowCreatedInstance and
// UpdateTreeNodesOfChangedInstance only note their instance; Follow then does for all of them at once what each
// would have done: the document of each model changed counts the change (VelaMVDoc::NoteModelChanged), the meshes of
// the deleted instances leave the views in one walk over the meshes, the nodes follow in one pass over the model, the
// captions and their undo units follow. An edit's time thus grows with what it changed, not with that times the model.
// Batches nest (an edit inside a command's edit, the self-tests' edits of other models): each follows what was noted
// since it began, at its end. Used on the user-interface thread only.
class VELA_EXPORT VelaModelNoticeBatch {
 public:
  VelaModelNoticeBatch();
  // Follows what is still noted since it began (an error of that is dropped: nothing escapes a destructor).
  ~VelaModelNoticeBatch();
  VelaModelNoticeBatch(const VelaModelNoticeBatch&) = delete;
  VelaModelNoticeBatch& operator=(const VelaModelNoticeBatch&) = delete;
  // Follows what was noted since the batch began and forgets it.
  void Follow();
  // Forgets what was noted since this batch began: its writes were taken back and the model is as it was then.
  void Drop();

 private:
  std::size_t m_start;
};

// The captions of the instances named by the units recorded by UpdateTreeNodesOfChangedInstance among the units
// first..last (indices into the undo manager's units, either order; out-of-range ones left out), each once.
// The undo and redo commands call it for the units they replayed: the STEP layer's undo units restore values
// without telling the listener. First the document whose undo manager it is (the active one, or the current IFC
// database's) counts the change (VelaMVDoc::NoteModelChanged). Nothing else happens without a current IFC database.
VELA_EXPORT void UpdateTreeNodeCaptionsOfUnits(const UTIL::DocUndoMgr& undo, int first, int last);
// Whether the unit is one that UpdateTreeNodesOfChangedInstance records (it changes nothing itself).
VELA_EXPORT bool IsTreeCaptionUnit(const UTIL::UndoUnit* unit);
// The selected node of the active document's tree: none when nothing is selected (or no document, or no tree in
// the pane), the root alone when the root is selected.
VELA_EXPORT std::vector<UTIL::TreeNode*> GetSelectedTreeNodes();
// Appends the node's children in order, then each child's descendants in order.
VELA_EXPORT void CollectTreeNodeDescendants(UTIL::TreeNode* node, std::vector<UTIL::TreeNode*>& nodes);
