// The undo manager as the libraries below the application see it: over any document that keeps a modified flag.
#pragma once

#include "LibPlatform/WinTypes.h"
#include "Lib3d/Util/UndoMgr.h"

namespace UTIL {

// What the undo manager asks of the document that owns it. The application's document base implements it.
class ModifiedFlagIF {
 public:
  virtual void SetModifiedFlag(BOOL modified) = 0;

 protected:
  ~ModifiedFlagIF() = default;
};

// The per-document undo manager that the STEP layer and the model tree record their units into.
using DocUndoMgr = TUndoMgr<ModifiedFlagIF>;

}  // namespace UTIL
