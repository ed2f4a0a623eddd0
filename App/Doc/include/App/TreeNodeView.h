// The project-tree nodes of view windows: the 3D views, plans, elevations, sections and table views of a
// document. A node refers to its view without owning it.
#pragma once

#include "App/VelaTreeNodeA.h"

class VelaMVViewIF;

class VELA_EXPORT TreeNodeView : public VelaTreeNodeA {
 public:
  TreeNodeView(UTIL::TreeNode* parent, VelaMVViewIF* view, CString caption, CString key, int icon);
  virtual VelaMVViewIF* GetView() const { return m_view; }

 protected:
  TreeNodeView(CopyOf tag, const TreeNodeView& other) : VelaTreeNodeA(tag, other), m_view(other.m_view) {}

 private:
  VelaMVViewIF* m_view;
};

// "3D", no key, icon 3.
class VELA_EXPORT TreeNodeView3D : public TreeNodeView {
 public:
  TreeNodeView3D(UTIL::TreeNode* parent, VelaMVViewIF* view);
  UTIL::TreeNode* Copy() const override;

 private:
  TreeNodeView3D(CopyOf tag, const TreeNodeView3D& other) : TreeNodeView(tag, other) {}
};

#define VELA_TREE_NODE_NAMED_VIEW(Name)                                        \
  class VELA_EXPORT Name : public TreeNodeView {                               \
   public:                                                                     \
    Name(UTIL::TreeNode* parent, VelaMVViewIF* view, const CString& viewName); \
    UTIL::TreeNode* Copy() const override;                                     \
                                                                               \
   private:                                                                    \
    Name(CopyOf tag, const Name& other) : TreeNodeView(tag, other) {}          \
  }

VELA_TREE_NODE_NAMED_VIEW(TreeNodeViewPlan);       // the view's name, no key, icon 4
VELA_TREE_NODE_NAMED_VIEW(TreeNodeViewElevation);  // the view's name, no key, icon 5
VELA_TREE_NODE_NAMED_VIEW(TreeNodeViewSection);    // the view's name, no key, icon 6
VELA_TREE_NODE_NAMED_VIEW(TreeNodeViewSpread);     // the view's name, "Spread", icon 2

#undef VELA_TREE_NODE_NAMED_VIEW
