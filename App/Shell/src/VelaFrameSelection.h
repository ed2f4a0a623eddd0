// The main frame's selection and model listener: a selection shown in every view of the active model and in the
// properties pane, the tree pane's selected node, and changes of a model followed by that model's own views and
// tree, whichever model is active.
#pragma once

#include <vector>

class VelaFramePropertiesPane;
class VelaMVViewIF;
namespace STPIF {
class Attr;
class Instance;
}  // namespace STPIF
namespace UTIL {
class TreeNode;
}

class VelaFrameSelection {
 public:
  explicit VelaFrameSelection(VelaFramePropertiesPane& properties) : m_properties(properties) {}

  // See VelaMVMainFrm: BroadcastSelection, DocPaneTreeIF_OnSelChanged.
  void Broadcast(VelaMVViewIF* source, const std::vector<STPIF::Instance*>& instances, int state);
  // The keyboard focus stays where it was (the tree the user chose in).
  void OnTreeSelChanged(UTIL::TreeNode* node);

  // The model listener (VelaMVMainFrm's STPIF::STPHelperIF): the document that owns the instance follows it. A
  // deleted instance loses its meshes in that document's 3D views; the tree follows when the document's tree is
  // the one in the pane (the current document's).
  void OnInstanceDeleted(STPIF::Instance* instance);
  void OnInstanceCreated(STPIF::Instance* instance);
  void OnAttrChanged(STPIF::Attr* attr);

 private:
  // An instance node's instance shown and its meshes selected, a view node's view brought forward.
  void ShowTreeSelection(UTIL::TreeNode* node);
  VelaFramePropertiesPane& m_properties;
};
