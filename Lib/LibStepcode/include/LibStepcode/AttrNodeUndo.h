// Undo units of one element of an aggregate: each swaps the value of a library node with a saved snapshot, so
// that undo and redo alternate between the two values. The snapshot keeps the node's null flag with its value.
#pragma once

#include "LibSdai/SingleLinkNode.h"
#include "LibStepcode/Attr.h"
#include "Lib3d/Util/UndoUnit.h"

namespace STPIF {

// A new node of the node's class holding its value and null flag: numbers copied, texts, enumeration and select
// values copied into objects of their own, the same referenced instance. Made by the library, which also frees
// nodes.
template <class T>
T* SnapshotOf(const T* node) {
  T* copy = static_cast<T*>(node->Clone());
  copy->SetNull(node->is_null());
  return copy;
}

// The swap the three element units share.
template <class T>
class UndoUnitModNodeT : public UTIL::UndoUnit {
 public:
  explicit UndoUnitModNodeT(T* node) : m_node(node), m_saved(SnapshotOf(node)) {}
  ~UndoUnitModNodeT() override { delete m_saved; }
  void Undo() override {
    T* current = SnapshotOf(m_node);
    *m_node = *m_saved;  // the node keeps its place, links and deletion mark
    delete m_saved;
    m_saved = current;
  }
  void Redo() override { Undo(); }

  T* m_node;   // not owned: it belongs to the library's aggregate
  T* m_saved;  // owned
};

// Integer and real nodes.
template <class T>
class Attr::Imp::UndoUnitModAttrNode1 : public UndoUnitModNodeT<T> {
 public:
  using UndoUnitModNodeT<T>::UndoUnitModNodeT;
};

// Enumeration (also BOOLEAN and LOGICAL), entity-reference and select nodes.
template <class T>
class Attr::Imp::UndoUnitModAttrNode2 : public UndoUnitModNodeT<T> {
 public:
  using UndoUnitModNodeT<T>::UndoUnitModNodeT;
};

// String and binary nodes.
template <class T>
class Attr::Imp::UndoUnitModAttrNode3 : public UndoUnitModNodeT<T> {
 public:
  using UndoUnitModNodeT<T>::UndoUnitModNodeT;
};

}  // namespace STPIF
