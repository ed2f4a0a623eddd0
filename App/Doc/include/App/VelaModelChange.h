// The one way an edit changes the current IFC model: as one step to undo, followed by the meshes, the tree and
// the views. The properties pane's Apply goes through it; every edit of the model by the user goes through it.
#pragma once

#include <functional>
#include <vector>

#include "App/VelaExport.h"

namespace STPIF {
class Instance;
class STPHelper;
}  // namespace STPIF

// An edit of the model: a check that refuses it before anything is written (empty: none), and the writes, which
// go through the STEP layer (so each is recorded for undo and told to the model's listener) and return the
// instances they changed.
struct VelaModelEdit {
  std::function<void()> check;
  std::function<std::vector<STPIF::Instance*>()> write;
};
// How the display follows the changed instances.
using VelaModelRemesh = std::function<void(const std::vector<STPIF::Instance*>&)>;

// Makes the edit on the current IFC model (the current IFC database's; its VelaException without one): the check
// (a refusal is thrown on and leaves no mark, nothing written and the document as it was), the undo mark
// ("_CmdUndoMark", so that one undo takes the whole edit back), the writes, then the display (remesh, or the
// products that depend on the changed instances meshed again; nothing meshed and no drawing of the model made
// again when the writes only changed STRING attributes of IfcRoot instances, LIBIFC::StringsOfTheseShapeNothing), the
// tree captions of the changed instances renewed, the active document's views redrawn and the document marked modified.
// Writes that throw take back what they recorded: the units since the mark, the mark included, are undone and dropped,
// the tree follows, the modified flag is as before, and the error is thrown on. Writes that changed nothing (no
// instance returned, no unit recorded) leave no mark and rebuild nothing.
VELA_EXPORT void ChangeModel(const VelaModelEdit& edit, const VelaModelRemesh& remesh = {});
// ChangeModel without its undo mark, for writes whose caller marks its own steps (an automation client's
// UndoMark): one undo then takes back everything since the caller's last mark.
VELA_EXPORT void ChangeModelUnmarked(const VelaModelEdit& edit);
// Runs writes that belong to an edit already under way (a creation dialog's OK inside its command's edit): writes that
// throw take back what they recorded (the units since they began undone and dropped, the tree following) before the
// error goes on, so that a refused OK leaves the model as the dialog found it and the dialog may be answered again.
// Without an active document's undo manager the writes run as they are.
VELA_EXPORT void WriteOrTakeBack(const std::function<void()>& writes);
// The writer of the automation objects (LibComServer::SetComModelWriter): the write as an unmarked edit of the
// document that holds the model, made the active one first; a model no open document holds is written as it is.
// While the properties pane holds an edit not applied of the model, the write is refused naming it
// (RefusePaneEditsNotApplied): a client never changes or removes what a person is editing.
VELA_EXPORT void WriteModelForAutomation(STPIF::STPHelper& model,
                                         const std::function<std::vector<STPIF::Instance*>()>& write);

// The display meshes of the products made again in the current IFC database (an empty list: the whole model); the
// document's views follow, their section planes with them. The re-mesh step of ChangeModel and of the
// regeneration commands. Nothing without a current IFC database.
VELA_EXPORT void MeshProductsAgain(const std::vector<STPIF::Instance*>& products);
