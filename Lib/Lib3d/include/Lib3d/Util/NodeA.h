// The generic node of the system's trees: children in the order they were added, owned, and a parent.
#pragma once

#include <algorithm>
#include <vector>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/AbstructObject.h"

namespace UTIL {

// T derives from NodeA<T>. A node deletes the children it owns. A copy (copy construction or assignment)
// lists the same children as its source but does not own them, so that the two never both delete them;
// the source stays their owner. Deleting a tree and walking it need no recursion, however deep it is.
template <class T>
class NodeA : public ABSTRUCT::OBJECT {
 public:
  NodeA() = default;

  NodeA(const NodeA& other) : m_children(other.m_children), m_parent(other.m_parent), m_borrowed(other.m_children) {}

  // Lists the other node's children without owning them. Children this node owned and the other does not
  // list are deleted (nobody would list them any more); those the other lists too stay owned here.
  NodeA& operator=(const NodeA& other) {
    if (this == &other) return *this;
    std::vector<T*> keep;
    std::vector<T*> drop;
    for (T* child : m_children) {
      if (IsBorrowed(child)) continue;
      (Contains(other.m_children, child) ? keep : drop).push_back(child);
    }
    m_children = other.m_children;
    m_borrowed.clear();
    for (T* child : m_children) {
      if (!Contains(keep, child)) m_borrowed.push_back(child);
    }
    m_parent = other.m_parent;
    std::reverse(drop.begin(), drop.end());  // deleted from the back: the first child first
    for (T* child : drop) static_cast<NodeA*>(child)->m_parent = nullptr;
    DeleteTrees(std::move(drop));
    return *this;
  }

  // Deletes the owned children and their subtrees: each node before its children, children in list order.
  // A node's children are taken from it (and told they have no parent) before it is deleted.
  ~NodeA() override { DeleteTrees(TakeOwnedChildren()); }

  // Appends the child; its parent pointer is left as it is. A child already listed fails the assertion
  // "!HasChild(child)" and the list is unchanged.
  void AddChildren(T* child) {
    GE3D_ASSERT_AT(!HasChild(child), L"!HasChild(child)", L"", L"AddChildren");
    m_children.push_back(child);
  }

  bool HasChild(const T* child) const { return Contains(m_children, child); }

  // Takes the child out of the list without deleting it: the caller owns it now. False when it is not listed.
  bool ReleaseChild(T* child) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return false;
    m_children.erase(it);
    std::erase(m_borrowed, child);
    return true;
  }

  // Whether this node deletes that child (a listed child that came from a copied node is not owned).
  bool OwnsChild(const T* child) const { return HasChild(child) && !IsBorrowed(child); }

  const std::vector<T*>& GetChildren() const { return m_children; }
  T* GetParent() const { return m_parent; }
  void SetParent(T* parent) { m_parent = parent; }

  // Visits this node and every node below it, depth first, each node before its children and the children
  // in list order. visit(T&) returns false to skip the node's subtree.
  template <class Visit>
  void Walk(Visit visit) {
    std::vector<T*> pending{static_cast<T*>(this)};
    while (!pending.empty()) {
      T* node = pending.back();
      pending.pop_back();
      if (!visit(*node)) continue;
      const std::vector<T*>& children = static_cast<NodeA*>(node)->m_children;
      pending.insert(pending.end(), children.rbegin(), children.rend());
    }
  }

 protected:
  std::vector<T*> m_children;  // in the order they were added
  T* m_parent = nullptr;       // not owned; null for a root

 private:
  static bool Contains(const std::vector<T*>& list, const T* node) {
    return std::find(list.begin(), list.end(), node) != list.end();
  }
  bool IsBorrowed(const T* child) const {
    return std::find(m_borrowed.begin(), m_borrowed.end(), child) != m_borrowed.end();
  }

  // The owned children, last first (so the first is deleted first), leaving this node without children.
  std::vector<T*> TakeOwnedChildren() {
    std::vector<T*> owned;
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
      if (IsBorrowed(*it)) continue;
      static_cast<NodeA*>(*it)->m_parent = nullptr;
      owned.push_back(*it);
    }
    m_children.clear();
    m_borrowed.clear();
    return owned;
  }

  // Deletes the nodes (the next one at the back) with their owned subtrees, without recursion.
  static void DeleteTrees(std::vector<T*> pending) {
    while (!pending.empty()) {
      T* node = pending.back();
      pending.pop_back();
      std::vector<T*> children = static_cast<NodeA*>(node)->TakeOwnedChildren();
      pending.insert(pending.end(), children.begin(), children.end());
      delete node;
    }
  }

  std::vector<T*> m_borrowed;  // listed children this node does not own (taken over from a copied node)
};

}  // namespace UTIL
