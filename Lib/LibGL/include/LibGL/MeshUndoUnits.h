// The undo units of display meshes: a mesh created, a mesh marked deleted. Each flips the mesh's deleted mark
// on undo and on redo, and does nothing once the mesh's model is gone.
#pragma once

#include <memory>

#include "Lib3d/Util/UndoUnit.h"
#include "LibGL/Facet.h"
#include "LibGL/LineSegs.h"

namespace GL3D {

class MeshUndoUnit : public UTIL::UndoUnit {
 public:
  // Watches the lifetime token of the mesh's model.
  explicit MeshUndoUnit(MeshA* mesh);
  void Undo() override;
  void Redo() override { Undo(); }
  // A display mesh shows the model's data and is made again from it: it is no change of the data.
  bool ChangesData() const override { return false; }
  // False once the mesh's model (and the mesh with it) is gone.
  bool IsAlive() const { return !m_modelAlive.expired(); }

  MeshA* m_pObject;  // not owned
  std::weak_ptr<const int> m_modelAlive;
};

}  // namespace GL3D

namespace UTIL {

template <>
class UndoUnitNew2<GL3D::Facet> : public GL3D::MeshUndoUnit {
 public:
  explicit UndoUnitNew2(GL3D::Facet* facet) : GL3D::MeshUndoUnit(facet) {}
};

template <>
class UndoUnitNew2<GL3D::LineSegs> : public GL3D::MeshUndoUnit {
 public:
  explicit UndoUnitNew2(GL3D::LineSegs* lines) : GL3D::MeshUndoUnit(lines) {}
};

template <>
class UndoUnitDel2<GL3D::MeshA> : public GL3D::MeshUndoUnit {
 public:
  explicit UndoUnitDel2(GL3D::MeshA* mesh) : GL3D::MeshUndoUnit(mesh) {}
};

}  // namespace UTIL
