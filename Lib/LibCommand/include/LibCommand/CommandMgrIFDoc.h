// What the command manager asks of the active document: the objects a selection query takes.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/AbstructObject.h"

namespace COMMAND {

class CommandMgrIFDoc {
 public:
  // Selection mode 1: the instances selected in the document's main 3D view. The two first arguments come
  // unchanged from the selection query.
  static constexpr int kSelectionMainView = 1;

  // The selected objects for the mode (kSelectionMainView); any other mode gives none, and so does a frame
  // without an active document.
  virtual std::vector<ABSTRUCT::OBJECT*> GetSelection(int arg1, int arg2, int mode) = 0;
  // Reserved slots: the documents of this system answer them without effect.
  virtual void ReservedOp2(const std::vector<ABSTRUCT::OBJECT*>& objects) = 0;
  virtual void ReservedOp3(const std::vector<ABSTRUCT::OBJECT*>& objects) = 0;
  virtual void ReservedOp4(const std::vector<ABSTRUCT::OBJECT*>& objects) = 0;
  virtual ~CommandMgrIFDoc() = default;
};

}  // namespace COMMAND
