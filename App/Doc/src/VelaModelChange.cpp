// The one way an edit changes the current IFC model.
#include "App/VelaModelChange.h"

#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaTreeAccess.h"
#include "Lib3d/Util/DocUndoMgr.h"
#include "Lib3d/Util/ProgressBar.h"
#include "Lib3d/Util/UndoUnit.h"
#include "LibIFC/EditRules.h"
#include "LibMVGL/MVGLView.h"
#include "LibStepcode/AttrScalar.h"
#include "LibStepcode/Instance.h"

namespace {

// True when every unit recorded after the position is a mark (none recorded counts too).
bool OnlyMarksAfter(const UTIL::DocUndoMgr& undo, int position) {
  for (int i = position + 1; i <= undo.GetCurrent(); ++i)
    if (!undo.GetUnits()[static_cast<std::size_t>(i)]->IsMark()) return false;
  return true;
}

// True when none of the units recorded after the position changes the model's data (marks, display meshes and tree
// items only).
bool NoDataChangeAfter(const UTIL::DocUndoMgr& undo, int position) {
  for (int i = position + 1; i <= undo.GetCurrent(); ++i)
    if (undo.GetUnits()[static_cast<std::size_t>(i)]->ChangesData()) return false;
  return true;
}

// True when the units recorded after the position are marks, the tree's caption notes and value changes of STRING
// attributes, at least one.
bool OnlyStringWritesAfter(const UTIL::DocUndoMgr& undo, int position) {
  bool written = false;
  for (int i = position + 1; i <= undo.GetCurrent(); ++i) {
    const UTIL::UndoUnit* unit = undo.GetUnits()[static_cast<std::size_t>(i)];
    if (unit->IsMark()) continue;
    if (IsTreeCaptionUnit(unit)) continue;
    if (!dynamic_cast<const STPIF::AttrStr::Imp::UndoUnitModSTEPattributeStr*>(unit)) return false;
    written = true;
  }
  return written;
}

}  // namespace

namespace {

void ChangeModelSub(const VelaModelEdit& edit, const VelaModelRemesh& remesh, bool mark) {
  STPIF::STPHelper* model = GetSTPHelper();
  if (edit.check) edit.check();
  VelaMVDoc* doc = GetActiveVelaMVDoc();
  UTIL::DocUndoMgr* undo = doc ? doc->GetUndoMgr() : nullptr;
  const int before = undo ? undo->GetCurrent() : -1;
  auto rollBack = [&] {
    undo->RollBack(before, [&](int first, int last) { UpdateTreeNodeCaptionsOfUnits(*undo, first, last); });
  };
  if (mark) RunCmdUndoMark();
  std::vector<STPIF::Instance*> changed;
  {
    // The meshes and the tree follow the writes once they all are made, not once per write.
    VelaModelNoticeBatch notices;
    try {
      changed = edit.write();
    } catch (...) {
      if (undo) {
        // Taken back: nothing the writes did is left to follow.
        notices.Drop();
        rollBack();
        doc->UpdateAllViews();
      }
      throw;
    }
    notices.Follow();
  }
  if (changed.empty() && undo && OnlyMarksAfter(*undo, before)) {
    rollBack();
    return;
  }
  // A name, a description or a tag changes no shape: the meshes stay as they are and the drawings of the model
  // are not made again; the captions and the other views follow below.
  const bool namesOnly =
      !remesh && undo && OnlyStringWritesAfter(*undo, before) && LIBIFC::StringsOfTheseShapeNothing(changed);
  if (remesh) {
    remesh(changed);
  } else if (!namesOnly) {
    // What depends on the changed instances is read from the model as the writes left it.
    const std::vector<STPIF::Instance*> products = LIBIFC::DependentProducts(model).Of(changed);
    if (!products.empty()) MeshProductsAgain(products);
  }
  // A deleted instance's nodes left the tree with it and its name stays as it was: the live ones take their names
  // (a deletion of a whole model changes hundreds of thousands).
  const bool instancesChanged = !changed.empty();
  std::erase_if(changed, [](const STPIF::Instance* instance) { return !instance || instance->IsDeleted(); });
  if (!changed.empty()) UpdateTreeNodeCaptions(changed);
  if (doc) {
    if (namesOnly) {
      for (wxView* view : doc->GetViewsVector())
        if (!dynamic_cast<MVGL::MVGLView*>(view)) view->OnUpdate(nullptr, nullptr);
    } else {
      doc->UpdateAllViews();
    }
    // The recorded units mark the model (the undo manager tells it from its position); a change of instances that
    // recorded none can be undone by nobody and marks it until the next save. Units of the display alone are no
    // change of the model.
    if (!undo || (NoDataChangeAfter(*undo, before) && instancesChanged))
      doc->Modify(true);
    else
      undo->SyncModifiedFlag();
  }
}

}  // namespace

void ChangeModel(const VelaModelEdit& edit, const VelaModelRemesh& remesh) {
  // The user's edit is an operation of its own: the meshing it starts ends its progress with it.
  VelaAppContextIF* context = GetVelaAppContext();
  const UTIL::ProgressOperation operation(context ? context->GetProgressBar() : nullptr);
  ChangeModelSub(edit, remesh, true);
}

void ChangeModelUnmarked(const VelaModelEdit& edit) { ChangeModelSub(edit, {}, false); }

void WriteOrTakeBack(const std::function<void()>& writes) {
  VelaMVDoc* doc = GetActiveVelaMVDoc();
  UTIL::DocUndoMgr* undo = doc ? doc->GetUndoMgr() : nullptr;
  if (!undo) {
    writes();
    return;
  }
  const int before = undo->GetCurrent();
  VelaModelNoticeBatch notices;
  try {
    writes();
  } catch (...) {
    notices.Drop();
    undo->RollBack(before, [&](int first, int last) { UpdateTreeNodeCaptionsOfUnits(*undo, first, last); });
    doc->UpdateAllViews();
    throw;
  }
  notices.Follow();
}

void WriteModelForAutomation(STPIF::STPHelper& model, const std::function<std::vector<STPIF::Instance*>()>& write) {
  VelaMVDoc* doc = GetVelaMVDocOfModel(&model);
  // A write that a running command would take back with its own undo (or that would run inside a person's dialog)
  // is not made at all.
  RefuseWhileProgramIsHeld(doc ? L"The model \"" +
                                     (doc->IsUntitled() ? CString(VelaMVDoc::kUntitledPath) : doc->GetPathName()) +
                                     L"\" is not changed"
                               : CString(L"The model is not changed"));
  if (doc == nullptr) {
    write();
    return;
  }
  // What the properties pane shows of the model may change or go (an attribute written, an instance deleted): a
  // person's edit of it not applied refuses the write, naming the edit.
  RefusePaneEditsNotApplied(doc);
  // The active document is left as it is: making its frame active again would redraw its view for nothing.
  if (GetActiveVelaMVDoc() != doc) doc->ActivateForCommand();
  ChangeModelUnmarked({{}, write});
}

void MeshProductsAgain(const std::vector<STPIF::Instance*>& products) {
  if (VelaDbDatabaseIfc* database = GetCurrentDbDatabaseIfc()) database->CreateVisualData(products);
}
