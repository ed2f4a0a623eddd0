// Undo units: one recorded step of a document's history, the marks that divide the history into user steps,
// and the units that flip an object's deleted mark.
#pragma once

#include "Lib3d/Base/Assert.h"

namespace UTIL {

// Nothing is removed from a model by an undoable operation: a deleted object keeps existing with a deleted
// mark, so most units are their own inverse.
class UndoUnit {
 public:
  explicit UndoUnit(bool mark = false) : m_bMark(mark) {}
  virtual void Undo() = 0;
  virtual void Redo() = 0;
  virtual ~UndoUnit() = default;
  UndoUnit(const UndoUnit&) = delete;
  UndoUnit& operator=(const UndoUnit&) = delete;

  bool IsMark() const { return m_bMark; }
  // Whether the unit records a change of the document's data, what its file holds. A mark records none, nor do the
  // units of what only shows the data (display meshes, tree items and captions), which a regeneration makes again:
  // their classes say so. The document's modified state follows the units that change its data only.
  virtual bool ChangesData() const { return !m_bMark; }

  bool m_bMark;  // true only for UndoUnitMark
};

// Begins a user step: undo goes back through the last mark, redo stops before the next one.
class UndoUnitMark : public UndoUnit {
 public:
  UndoUnitMark() : UndoUnit(true) {}
  void Undo() override {}
  void Redo() override { Undo(); }
};

// How the units reach an object's deleted mark: by default through IsDeleted and SetDeleted members.
// Classes that keep the mark otherwise specialise it.
template <class T>
struct DeletedMark {
  static bool IsDeleted(const T& object) { return object.IsDeleted(); }
  static void SetDeleted(T& object, bool deleted) { object.SetDeleted(deleted); }
};

// Flips the object's deleted mark on undo and again on redo. The object is not owned.
template <class T>
class UndoUnitFlipDeleted : public UndoUnit {
 public:
  explicit UndoUnitFlipDeleted(T* object) : m_pObject(object) { GE3D_ASSERT(m_pObject); }
  void Undo() override { DeletedMark<T>::SetDeleted(*m_pObject, !DeletedMark<T>::IsDeleted(*m_pObject)); }
  void Redo() override { Undo(); }

  T* m_pObject;
};

// Recorded right after an object was created (with a clear mark): its undo marks the object deleted.
template <class T>
class UndoUnitNew2 : public UndoUnitFlipDeleted<T> {
 public:
  using UndoUnitFlipDeleted<T>::UndoUnitFlipDeleted;
};

// Recorded right after an object was marked deleted: its undo clears the mark.
template <class T>
class UndoUnitDel2 : public UndoUnitFlipDeleted<T> {
 public:
  using UndoUnitFlipDeleted<T>::UndoUnitFlipDeleted;
};

}  // namespace UTIL
