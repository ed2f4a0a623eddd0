// What a display model asks of its owner: the undo manager that records the creation and deletion of meshes.
#pragma once

#include "Lib3d/Util/DocUndoMgr.h"

namespace GL3D {

class ModelIF {
 public:
  // The undo manager of the owner's document, or null when nothing is to be recorded.
  virtual UTIL::DocUndoMgr* ModelIF_GetUndoMgr() = 0;

 protected:
  ~ModelIF() = default;
};

// The owner of a model that records nothing: view state such as the tools' meshes and the section caps.
class ModelNoUndo : public ModelIF {
 public:
  UTIL::DocUndoMgr* ModelIF_GetUndoMgr() override { return nullptr; }
};

}  // namespace GL3D
