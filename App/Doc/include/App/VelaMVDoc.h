// The framework document of a model: the OpenGL document with its display model and undo manager, its path
// name, title and modified flag, saving through the application document, the meshes that belong to one view
// only, and the selection the command manager asks for. Windows and views attach to it; without them it is a
// document without windows.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "App/VelaExport.h"
#include "LibComServer/AutomationIF.h"
#include "LibCommand/CommandMgrIFDoc.h"
#include "LibMVGL/MVGLDoc.h"
#include "LibPlatform/CString.h"

namespace MVGL {
class MVGLView;
}
namespace GL3D {
class Facet;
class LineSegs;
class MeshA;
}  // namespace GL3D

class VelaDbDocument;
struct VelaProgramState;

class VELA_EXPORT VelaMVDoc : public MVGL::MVGLDoc,
                              public COMMAND::CommandMgrIFDoc,
                              public LibComServer::ComRheaDocument,
                              public LibComServer::RheaDocumentIF,
                              public LibComServer::ComEditor,
                              public LibComServer::EditorIF,
                              public LibComServer::ComUtility,
                              public LibComServer::UtilityIF {
 public:
  // The path name of a model that has no file of its own yet (made from a template); it is never written.
  static constexpr const wchar_t* kUntitledPath = L"*untitled*";

  // The meshes that one view shows and the others hide; they belong to a display model.
  struct ViewMeshLists {
    std::vector<GL3D::LineSegs*> LineSegs;
    std::vector<GL3D::Facet*> Facets;
  };

  // Sets the step length of curve discretisation to 100; with "UseAsComExeServer" on, makes the document's
  // automation objects (when the automation server installed their factory).
  VelaMVDoc();
  // Releases the automation objects; the meshes of the views stay with their models.
  ~VelaMVDoc() override;
  VelaMVDoc(const VelaMVDoc&) = delete;
  VelaMVDoc& operator=(const VelaMVDoc&) = delete;

  CString GetPathName() const;
  // Sets the path name (the title follows it while the document has no title of its own).
  virtual void SetPathName(const CString& pathName);
  bool IsUntitled() const { return GetPathName() == kUntitledPath; }

  // Never makes a model: models are opened, new ones from a template file.
  bool OnNewDocument() override;
  // Checks that the file can be read (the model itself is read by the application document), takes its path
  // and puts it on the recent-file list.
  bool DoOpenDocument(const wxString& path) override;
  // Writes the model to the path through the application document. The file is replaced in one step only
  // after the whole model was written; the path name, the title and the modified flag change only then. On
  // success the child frames' titles follow; any error is reported (the path of the model first) and false
  // returned. Every save reaches it through SaveToFile.
  bool OnSaveDocument(const wxString& path) override;
  // The status bar tells how a save ended: "The file was saved.", "The file was not saved." (cancelled) or "The
  // file could not be saved." (refused or failed).
  void OnSaveEnded(SaveResult result, const CString& path) override;
  // Save: a model without a file (untitled, never saved, or its file gone since) asks for a name first.
  bool Save() override;
  bool SaveAs() override;
  // Modified also while the properties pane holds an edit of its model that is not applied (the window is marked).
  bool IsModified() const override;
  // Whether the model differs from its file (the undo state), edits not applied aside.
  bool IsModelModified() const { return MVGL::MVGLDoc::IsModified(); }
  // Unmodified (an open, a save, a close the user agreed to) also drops the pane's edits of its model not applied.
  void Modify(bool modified) override;
  // The properties pane's edits of its model not applied (VelaAppContextIF::SettlePaneEdits), settled before every
  // save and before the document's windows close.
  bool SettlePendingEdits() override;
  // Those edits settled first (Cancel keeps the document, a refusal is reported), then the question about its
  // changes.
  bool OnSaveModified() override;
  // The pane let go of this document when its model went (VelaAppContextIF::LetPaneGoOf): another document's edit
  // not applied stays in it.
  bool EmptiesPropertiesPaneOnClose() const override { return false; }
  // With a path: saves there. Without: asks for a file name (proposed: the path name, or the title with
  // ".ifc"), adds ".ifc" unless the name ends so (in any case), and saves there; false when cancelled.
  BOOL DoSave(const CString& path, bool replace) override;
  // Beside a closed model and one whose close was granted (the base's): while a model is being opened (this one
  // or another) the answer every call gets then (DescribeProgramHold), so that nothing saves inside an open; and
  // a document that holds no model.
  CString DescribeSaveRefusal() const override;
  // For the automation objects of the document (its own, its editor's and utility's, its views'): a sentence
  // naming the model once it has been closed or its close was granted, which every call of them then fails with;
  // empty while it is open.
  CString CoComIF_DescribeClosed() override;
  // The last window went: the tree pane lets go of the document's tree, the undo history goes, and the
  // document manager deletes the application document with its database (the STEP model, the tree and the
  // measured values), so that a closed model holds no memory; the file can be opened again at once. While a
  // command runs the application document waits for the next close outside a command (or the exit).
  bool OnCloseDocument() override;
  bool IsClosed() const { return m_closed; }
  // A document made by a template of the framework goes with its last view; any other belongs to whoever made it
  // and stays (the framework's manager, when the process has one, would delete it all the same).
  void OnChangedViewList() override;
  // A view that goes takes its mesh lists with it: its meshes are marked deleted, recording no undo unit (an undo
  // does not bring back the aids of a closed view), and its entry is removed, so a later view made at the same
  // address owns nothing.
  bool RemoveView(wxView* view) override;

  // The document's first 3D view (an OpenGL view that is one of the application's views: the main 3D view, or
  // a plan, elevation or section view when that came first), in the document's view order; null when none.
  MVGL::MVGLView* GetView3D() const;
  // The meshes of one view only, by view; an entry is made the first time a mesh is added.
  void AddViewFacet(const wxView* view, GL3D::Facet* facet);
  void AddViewLineSegs(const wxView* view, GL3D::LineSegs* lineSegs);
  // The meshes (facets and line sets; others are left out) become the first 3D view's own, the main view's; nothing
  // happens while the document has no 3D view.
  void AddMainViewMeshes(const std::vector<GL3D::MeshA*>& meshes);
  // The display model lost the meshes of the sources: every view of the document lets go of them too
  // (VelaMVViewIF_DeleteMeshes).
  void OnMeshesDeleted(const std::vector<ABSTRUCT::OBJECT*>& sources);
  // The model changed: an edit's writes were followed (VelaModelNoticeBatch: deleted, created, changed instances,
  // whoever wrote them), or an undo, a redo or a take-back replayed units (UpdateTreeNodeCaptionsOfUnits). Counted, so
  // that what a view read from the model (a result table's rows) is read again at its next look.
  void NoteModelChanged() { ++m_modelChanges; }
  std::uint64_t GetModelChanges() const { return m_modelChanges; }
  // The display model's meshes were made again: the per-view lists let go of the meshes marked deleted, and the
  // section planes of the views are made anew (RebuildClipPlanesOfViews).
  void OnMeshesRebuilt();
  // Every view of the document makes its section planes anew (VelaMVViewIF_RebuildClipPlanes), so that the caps
  // are cut from the meshes as they are now (after a re-mesh, an undo or a redo).
  void RebuildClipPlanesOfViews();
  const std::unordered_map<const wxView*, ViewMeshLists>& GetViewMeshLists() const { return m_viewMeshLists; }

  // COMMAND::CommandMgrIFDoc: mode 1 gives the instances selected in the main 3D view; other modes nothing.
  std::vector<ABSTRUCT::OBJECT*> GetSelection(int arg1, int arg2, int mode) override;
  void ReservedOp2(const std::vector<ABSTRUCT::OBJECT*>&) override {}
  void ReservedOp3(const std::vector<ABSTRUCT::OBJECT*>&) override {}
  void ReservedOp4(const std::vector<ABSTRUCT::OBJECT*>&) override {}

  // Automation of the document. Operations marked guarded assert "IsUseAsComExeServer()" first.
  // Guarded, on this document (made the active one first, ActivateForCommand): the undo mark, undo and redo;
  // refused while a command runs (RefuseCommandWhileOneRuns), while a property of the properties pane is being
  // edited, and (undo, redo) while the pane holds an edit not applied of the model, naming it; a command that did
  // not run to its end fails the call.
  void CoComIF_UndoMark() override;
  void CoComIF_Undo() override;
  void CoComIF_Redo() override;
  // Guarded: the path name; empty for a new model, which has no file of its own.
  CString CoComIF_GetPath() override;
  // Guarded: the frame of the first view comes forward (shown, restored); nothing without views.
  void CoComIF_Activate() override;
  // Guarded: CoComIF_SaveAs of the path name; a model without a file of its own is not saved (false, reported).
  bool CoComIF_Save() override;
  // Guarded: the window's save routine (SaveToFile) of exactly the path (no extension added), which becomes the
  // path name; backups as the settings say. What the window would ask first (the file changed on disk, its read
  // reported problems, another window's model read from the file) and what it refuses (a read-only target) fail it
  // instead, and nothing is written: while a program's call is served the reasons are noted for that call and false
  // returned (as for a write that failed); called otherwise, a VelaException carries them.
  bool CoComIF_SaveAs(const CString& path) override;
  // Guarded: runs the command by name without parameters, on this document (ActivateForCommand); a name that
  // nothing runs raises VelaNotFoundCommand. Refused at once while another command runs
  // (RefuseCommandWhileOneRuns) or a property is being edited; a command that was cancelled instead of ending
  // raises a VelaException that says so.
  void CoComIF_SendCommand(const CString& name) override;
  // Commands run on the active document: this one is made active first, as CoComIF_Activate does, unless it is
  // already the active one, which keeps its active view; one that does not become active is an error, so that a
  // command never runs on another document.
  void ActivateForCommand();
  LibComServer::ComObjectA* CoComIF_GetComUtility() override { return LibComServer::ComUtility::ComGetObject(); }
  LibComServer::ComObjectA* CoComIF_GetComEditor() override { return LibComServer::ComEditor::ComGetObject(); }
  // Guarded: the automation objects of the views that have one, in view order.
  std::vector<LibComServer::ComObjectA*> CoComGetComViews() override;
  // Guarded: the STEP model of this document's IFC database, or null.
  STPIF::STPHelper* CoComIF_GetSTEPModel() override;

  // The editor never asks: the integer result holds 5, the double result 5.55, the others are untouched.
  std::unique_ptr<LibComServer::PromptIntegerAnswer> CoComIF_GetInteger(const CString& prompt) override;
  std::unique_ptr<LibComServer::PromptPointAnswer> CoComIF_GetPoint(const CString& prompt) override;
  std::unique_ptr<LibComServer::PromptDoubleAnswer> CoComIF_GetDouble(const CString& prompt) override;
  std::unique_ptr<LibComServer::PromptAnswer> CoComIF_GetString(const CString& prompt) override;
  std::unique_ptr<LibComServer::PromptAnswer> CoComIF_GetKeywords(const CString& prompt) override;
  std::unique_ptr<LibComServer::PromptEntityAnswer> CoComIF_GetEntity(const CString& prompt) override;

  // Guarded: the command pane (an empty text prints nothing), the status text, the progress fraction
  // (position / count; a count of zero or less shows 0), and "Ready" with 0.
  void CoComIF_Prompt(const CString& message) override;
  void CoComIF_ProgressBarSetMessage(const CString& message) override;
  void CoComIF_ProgressBarSetPos(std::int32_t position, std::int32_t count) override;
  void CoComIF_ProgressBarClear() override;

  // The application document of this framework document; null until the document manager made it.
  VelaDbDocument* m_velaDocument = nullptr;

  // The display setting last chosen for the model: the storeys (and sites) and the element types, each name with
  // its shown flag, as the dialog listed them. Kept while the document lives; none until the first setting.
  struct DisplaySettings {
    std::vector<std::pair<CString, bool>> storeys;
    std::vector<std::pair<CString, bool>> types;
  };
  std::optional<DisplaySettings> m_displaySettings;

 protected:
  // The model goes to the file through the application document (whose STEP writer replaces the file in one
  // step); an error throws.
  bool DoSaveDocument(const wxString& path) override;

 private:
  // The tree pane lets go of the tree, the undo history goes and the application document is deleted; once only.
  void LetGoOfModel();

  bool m_closed = false;
  std::unordered_map<const wxView*, ViewMeshLists> m_viewMeshLists;
  std::uint64_t m_modelChanges = 0;  // NoteModelChanged's count

  wxDECLARE_DYNAMIC_CLASS(VelaMVDoc);
};

// The framework document of the active window, or null (none active, or one of another kind).
VELA_EXPORT VelaMVDoc* GetActiveVelaMVDoc();
// The one answer of the automation calls that run something or change something (a command, the undo mark, undo
// and redo, a view's zoom and selection, a write of a model, an open) to the state the program is in
// (VelaAppContextIF::GetProgramState): idle, nothing happens and the call goes on; in every other state (the
// program ending, a model opening, a command waiting for input, showing its dialog or working, a modal window
// waiting for a person, a document waiting to close) the call is refused at once with a VelaException: what was
// refused (the text given, "The command \"_CmdZoom\" is not run"), then what holds the program and what to do.
// Nothing waits and nothing runs nested in another's loop. The calls that close a view or a model (a document's
// close, the documents' close, a view's close: VelaHeldCall::kEnd) are refused alike while a command runs (waits,
// asks or works, whatever else the program does meanwhile, its end included) or a person is asked something, and go
// on to answers of their own in the other states. The quit (VelaHeldCall::kQuit) is refused only while a person is
// asked something (a modal window of the program's, a command's dialog, a command waiting for a pick or a typed
// value): a command that works is cancelled by it. Reads have answers of their own.
enum class VelaHeldCall { kRunOrChange, kEnd, kQuit };
VELA_EXPORT void RefuseWhileProgramIsHeld(const CString& refused, VelaHeldCall call = VelaHeldCall::kRunOrChange);
// The sentence of that refusal for the state ("<refused>: <what holds the program and what to do>"); empty when
// the state is idle.
VELA_EXPORT CString DescribeProgramHold(const CString& refused, const VelaProgramState& state);
// RefuseWhileProgramIsHeld for the command of the name: "The command \"<name>\" is not run: ...".
VELA_EXPORT void RefuseCommandWhileOneRuns(const CString& name);
// The one answer of a program's call that would leave, change, undo or remove what the properties pane shows while
// it holds an edit not applied of the document's model (null: of any model): the pane's gate
// (VelaAppContextIF::SettlePaneEdits) with nobody to answer it, a VelaException naming the edit. Nothing without
// such an edit. Called outside a program's call, it refuses the same way.
VELA_EXPORT void RefusePaneEditsNotApplied(const VelaMVDoc* doc);
// Adds ".ifc" to a chosen file name unless its extension is ".ifc" in any case: plan.IFC stays, plan becomes
// plan.ifc, model.stp becomes model.stp.ifc.
VELA_EXPORT CString WithIfcExtension(const CString& path);
