// Undo units of one element of an aggregate: each swaps the value of a library node with a saved snapshot, so
// that undo and redo alternate between the two values. The snapshot keeps the node's null flag with its value.
#pragma once

#include "LibSdai/SingleLinkNode.h"
#include "LibStepcode/Attr.h"
#include "Util/UndoUnit.h"

namespace STPIF {

// A new node of the node's class holding its value and null flag: numbers copied, enumeration and select values
// copied into objects of their own, the same referenced instance. Made by the library, which also frees nodes.
template <class T>
T* SnapshotOf(const T* node) {
  T* copy = static_cast<T*>(node->Clone());
  copy->SetNull(node->is_null());
  return copy;
}

// Integer and real nodes: the snapshot is made from the node's number.
template <class T>
class Attr::Imp::UndoUnitModAttrNode1 : public UTIL::UndoUnit {
 public:
  explicit UndoUnitModAttrNode1(T* node) : m_node(node), m_saved(Snapshot(node)) {}
  ~UndoUnitModAttrNode1() override { delete m_saved; }
  void Undo() override { Swap(); }
  void Redo() override { Undo(); }

  static T* Snapshot(const T* node) { return SnapshotOf(node); }
  void Swap() {
    T* current = Snapshot(m_node);
    *m_node = *m_saved;
    delete m_saved;
    m_saved = current;
  }

  T* m_node;   // not owned: it belongs to the library's aggregate
  T* m_saved;  // owned
};

// Enumeration, entity-reference and select nodes: the snapshot is made from the object the node holds (a copy
// of an enumeration or select value; the same referenced instance).
template <class T>
class Attr::Imp::UndoUnitModAttrNode2 : public UTIL::UndoUnit {
 public:
  explicit UndoUnitModAttrNode2(T* node) : m_node(node), m_saved(Snapshot(node)) {}
  ~UndoUnitModAttrNode2() override { delete m_saved; }
  void Undo() override { Swap(); }
  void Redo() override { Undo(); }

  static T* Snapshot(const T* node) { return SnapshotOf(node); }
  void Swap() {
    T* current = Snapshot(m_node);
    *m_node = *m_saved;
    delete m_saved;
    m_saved = current;
  }

  T* m_node;
  T* m_saved;
};

// String and binary nodes: the snapshot is a copy of the node.
template <class T>
class Attr::Imp::UndoUnitModAttrNode3 : public UTIL::UndoUnit {
 public:
  explicit UndoUnitModAttrNode3(T* node) : m_node(node), m_saved(SnapshotOf(node)) {}
  ~UndoUnitModAttrNode3() override { delete m_saved; }
  void Undo() override {
    T* current = SnapshotOf(m_node);
    *m_node = *m_saved;
    delete m_saved;
    m_saved = current;
  }
  void Redo() override { Undo(); }

  T* m_node;
  T* m_saved;
};

}  // namespace STPIF
