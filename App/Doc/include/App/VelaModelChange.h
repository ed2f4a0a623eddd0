// The one way an edit changes the current IFC model: as one step to undo, followed by the meshes, the tree and
// the views. The properties pane's Apply goes through it; every edit of the model by the user goes through it.
#pragma once

#include <functional>
#include <vector>

#include "App/VelaExport.h"

namespace STPIF {
class Instance;
}

// An edit of the model: a check that refuses it before anything is written (empty: none), and the writes, which
// go through the STEP layer (so each is recorded for undo and told to the model's listener) and return the
// instances they changed.
struct VelaModelEdit {
  std::function<void()> check;
  std::function<std::vector<STPIF::Instance*>()> write;
};

// Makes the edit on the current IFC model (the current IFC database's; its VelaException without one): the check
// (a refusal is thrown on and leaves no mark, nothing written and the document as it was), the undo mark
// ("_CmdUndoMark", so that one undo takes the whole edit back), the writes, then the products that depend on the
// changed instances (LIBIFC::DependentProducts) meshed again, the tree captions of the changed instances renewed,
// the active document's views redrawn and the document marked modified.
VELA_EXPORT void ChangeModel(const VelaModelEdit& edit);

// The display meshes of the products made again in the current IFC database (an empty list: the whole model); the
// document's views follow, their section planes with them. The re-mesh step of ChangeModel and of the
// regeneration commands. Nothing without a current IFC database.
VELA_EXPORT void MeshProductsAgain(const std::vector<STPIF::Instance*>& products);
