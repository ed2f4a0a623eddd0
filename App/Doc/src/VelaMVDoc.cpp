// The framework document of a model: open, save, close, the meshes of one view and the command manager's
// selection.
#include "App/VelaMVDoc.h"

#include <unistd.h>

#include <optional>
#include <vector>

#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaDbDatabaseA.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaDbDocumentMgr.h"
#include "App/VelaDlgFile.h"
#include "App/VelaErrorLadder.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVViewIF.h"
#include "App/VelaTreePaneIF.h"
#include "App/VelaViewAccess.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/StepData.h"
#include "Lib3d/Util/FileHelper.h"
#include "Lib3d/Util/ProgressBar.h"
#include "LibGL/Facet.h"
#include "LibGL/GLView3d.h"
#include "LibGL/LineSegs.h"
#include "LibGL/MeshA.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/SysValBool.h"
#include "LibMVGL/MVGLView.h"
#include "LibMfc/MFCView.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/Files.h"
#include "LibPlatform/Unattended.h"
#include "LibStepcode/Instance.h"

wxIMPLEMENT_DYNAMIC_CLASS(VelaMVDoc, MVGL::MVGLDoc);

namespace {

UTIL::ProgressBarIF1* ProgressSink() {
  VelaAppContextIF* context = GetVelaAppContext();
  return context ? context->GetProgressBar() : nullptr;
}

}  // namespace

VelaMVDoc::VelaMVDoc() {
  GE3D::StepData::kDefault.m_stepLength = 100.0;
  if (IsUseAsComExeServer()) {
    LibComServer::ComRheaDocument::ComCreate(static_cast<LibComServer::RheaDocumentIF*>(this));
    LibComServer::ComEditor::ComCreate(static_cast<LibComServer::EditorIF*>(this));
    LibComServer::ComUtility::ComCreate(static_cast<LibComServer::UtilityIF*>(this));
  }
}

VelaMVDoc::~VelaMVDoc() {
  // A document of the framework deleted without being closed (its manager's teardown) still lets go of its model
  // first. A document no template made belongs to its maker, who may have deleted the application document.
  if (GetDocumentTemplate()) LetGoOfModel();
  m_viewMeshLists.clear();
}

CString VelaMVDoc::GetPathName() const { return MFC::FromWx(GetFilename()); }

void VelaMVDoc::SetPathName(const CString& pathName) { SetFilename(MFC::ToWx(pathName), true); }

bool VelaMVDoc::OnNewDocument() {
  if (!MVGL::MVGLDoc::OnNewDocument()) return false;
  GE3D_ASSERT_FALSE();
  return false;
}

bool VelaMVDoc::DoOpenDocument(const wxString& path) {
  if (::access(PLATFORM::ToNativePath(MFC::FromWx(path)).c_str(), R_OK) != 0) {
    CString text;
    text.Format(L"The file cannot be read.[%s]", MFC::FromWx(path).GetString());
    ReportError(text);
    return false;
  }
  return true;
}

bool VelaMVDoc::DoSaveDocument(const wxString& path) {
  if (!m_velaDocument) throw VelaException(DescribeSaveRefusal().GetString());
  m_velaDocument->SaveAs(MFC::FromWx(path));
  return true;
}

bool VelaMVDoc::OnSaveDocument(const wxString& path) {
  bool saved = false;
  // A write refused because another save replaced the file meanwhile is no error to report: the save routine asks
  // about it as about a file changed on disk.
  const PLATFORM::ReplaceExpectation* expectation = PLATFORM::ReplaceExpectation::For(MFC::FromWx(path));
  RunReportingErrors([&] {
    // Recent files, the write, then (only after it succeeded) the flag and the path name.
    try {
      if (!MVGL::MVGLDoc::OnSaveDocument(path)) return;
    } catch (...) {
      if (expectation && expectation->Refused()) return;
      throw;
    }
    saved = true;
    // The title names the file written.
    SetTitleText(UTIL::FileHelper::GetFileName(MFC::FromWx(path)));
    UpdateChildFrameTitles();
  });
  return saved;
}

void VelaMVDoc::OnSaveEnded(SaveResult result, const CString&) {
  switch (result) {
    case SaveResult::kSaved:
      ShowStatusText(GetVelaMsg(L"MSG_FILE_SAVED"));
      break;
    case SaveResult::kCancelled:
      ShowStatusText(GetVelaMsg(L"MSG_FILE_NOT_SAVED"));
      break;
    case SaveResult::kFailed:
      ShowStatusText(GetVelaMsg(L"MSG_FILE_SAVE_FAILED"));
      break;
  }
}

bool VelaMVDoc::Save() {
  if (IsUntitled()) return SaveAs();
  return MVGL::MVGLDoc::Save();
}

bool VelaMVDoc::SaveAs() { return DoSave(CString(), true) != FALSE; }

CString VelaMVDoc::DescribeSaveRefusal() const {
  if (CString refusal = MVGL::MVGLDoc::DescribeSaveRefusal(); !refusal.IsEmpty()) return refusal;
  const CString refused = L"The model \"" + GetSaveRefusalName() + L"\" is not saved";
  VelaAppContextIF* context = GetVelaAppContext();
  if (const VelaProgramState state = context ? context->GetProgramState() : VelaProgramState{};
      state.kind == VelaProgramState::kOpening)
    return DescribeProgramHold(refused, state);
  if (!m_velaDocument) return refused + L": it holds no model.";
  return CString();
}

CString VelaMVDoc::CoComIF_DescribeClosed() {
  if (!IsCloseGranted() && !m_closed) return CString();
  return L"The model \"" + GetSaveRefusalName() + L"\" has been closed: its automation objects answer no more calls.";
}

bool VelaMVDoc::IsModified() const {
  if (MVGL::MVGLDoc::IsModified()) return true;
  VelaAppContextIF* context = m_closed ? nullptr : GetVelaAppContext();
  return context && context->HasPaneEditsNotApplied(this);
}

void VelaMVDoc::Modify(bool modified) {
  VelaAppContextIF* context = modified || m_closed ? nullptr : GetVelaAppContext();
  if (context) context->DropPaneEdits(this);
  MVGL::MVGLDoc::Modify(modified);
}

bool VelaMVDoc::SettlePendingEdits() {
  VelaAppContextIF* context = m_closed ? nullptr : GetVelaAppContext();
  return !context || context->SettlePaneEdits(this);
}

bool VelaMVDoc::OnSaveModified() {
  bool settled = false;
  RunReportingErrors([&] { settled = SettlePendingEdits(); });
  return settled && MVGL::MVGLDoc::OnSaveModified();
}

BOOL VelaMVDoc::DoSave(const CString& path, bool replace) {
  // Refused (by the one save routine, which refuses first) before a file name is asked for.
  if (path.IsEmpty() && !DescribeSaveRefusal().IsEmpty()) return SaveToFile(CString());
  if (!path.IsEmpty()) return MVGL::MVGLDoc::DoSave(path, replace);
  CString proposed = IsUntitled() ? CString() : GetPathName();
  if (proposed.IsEmpty()) {
    CString title = GetTitleText();
    if (title.GetLength() >= 2 && title.Right(2) == L" *") title = title.Left(title.GetLength() - 2);
    const int cut = title.FindOneOf(L":/\\");
    if (cut >= 0) title = title.Left(cut);
    if (title.GetLength() > 256) title = title.Left(256);
    if (title == kUntitledPath) title.Empty();
    if (!title.IsEmpty()) proposed = title + L".ifc";
  }
  VelaDlgFile dialog({VelaDlgFile::FILE_IFC}, L"APP");
  CString chosen = proposed;
  if (!dialog.GetSaveFileNameW(chosen)) {
    OnSaveEnded(SaveResult::kCancelled, CString());
    return FALSE;
  }
  // The file chosen goes through the one save routine: the model's own file (by any name) is a Save. A name that is
  // no file's (a folder, an extension alone) gets no extension added, so that the routine refuses it as it is.
  const bool fit = MFC::MFCDoc::DescribeUnfitTarget(chosen).IsEmpty();
  return MVGL::MVGLDoc::DoSave(fit ? WithIfcExtension(chosen) : chosen, replace);
}

bool VelaMVDoc::OnCloseDocument() {
  if (m_closed) return true;
  LetGoOfModel();
  return MVGL::MVGLDoc::OnCloseDocument();
}

void VelaMVDoc::LetGoOfModel() {
  if (m_closed) return;
  VelaAppContextIF* context = GetVelaAppContext();
  // While the model is still there (the pane tells its instances' documents apart by it): the pane forgets what
  // it shows of this document, and keeps another document's edit not applied.
  if (context) context->LetPaneGoOf(this);
  m_closed = true;
  if (VelaTreePaneIF* pane = context ? context->GetTreePane() : nullptr) {
    if (m_velaDocument && m_velaDocument->FindDatabase())
      pane->DetachRoot(this, m_velaDocument->FindDatabase()->GetRootNode());
  }
  // The units refer to the model and the tree of this document; nothing may undo into it any more.
  GetUndoMgr()->Clear();
  VelaDbDocument* document = m_velaDocument;
  m_velaDocument = nullptr;
  if (!document) return;
  document->OnVelaDocClosed(this);
  // Nothing refers to the model any more: the tree is off the pane, the undo units are gone and the views go
  // with this document. The manager deletes the application document with its database now, or, while a command
  // runs (Close All, a window closed while a command waits), as soon as the command has ended.
  if (VelaDbDocumentMgr* documents = context ? context->GetVelaDbDocumentMgr() : nullptr)
    documents->ReleaseClosedDocuments();
}

void VelaMVDoc::OnChangedViewList() {
  if (GetDocumentTemplate()) MVGL::MVGLDoc::OnChangedViewList();
}

bool VelaMVDoc::RemoveView(wxView* view) {
  // Before the base: the last view's removal may delete this document.
  // The view's own meshes go with it, marked deleted without undo units: an undo must not bring back the aids of
  // a view that is gone.
  if (const auto it = m_viewMeshLists.find(view); it != m_viewMeshLists.end()) {
    for (GL3D::Facet* facet : it->second.Facets) facet->SetDeleted(true);
    for (GL3D::LineSegs* lines : it->second.LineSegs) lines->SetDeleted(true);
    m_viewMeshLists.erase(it);
  }
  return MVGL::MVGLDoc::RemoveView(view);
}

void VelaMVDoc::AddViewFacet(const wxView* view, GL3D::Facet* facet) { m_viewMeshLists[view].Facets.push_back(facet); }

void VelaMVDoc::AddViewLineSegs(const wxView* view, GL3D::LineSegs* lineSegs) {
  m_viewMeshLists[view].LineSegs.push_back(lineSegs);
}

MVGL::MVGLView* VelaMVDoc::GetView3D() const {
  for (MFC::MFCView* view : GetMFCViews()) {
    auto* glView = dynamic_cast<MVGL::MVGLView*>(view);
    if (glView && dynamic_cast<VelaMVViewIF*>(view)) return glView;
  }
  return nullptr;
}

void VelaMVDoc::AddMainViewMeshes(const std::vector<GL3D::MeshA*>& meshes) {
  const wxView* main = GetView3D();
  if (!main) return;
  for (GL3D::MeshA* mesh : meshes) {
    if (auto* facet = dynamic_cast<GL3D::Facet*>(mesh)) AddViewFacet(main, facet);
    if (auto* lines = dynamic_cast<GL3D::LineSegs*>(mesh)) AddViewLineSegs(main, lines);
  }
}

void VelaMVDoc::OnMeshesDeleted(const std::vector<ABSTRUCT::OBJECT*>& sources) {
  for (MFC::MFCView* view : GetMFCViews()) {
    if (auto* velaView = dynamic_cast<VelaMVViewIF*>(view)) velaView->VelaMVViewIF_DeleteMeshes(sources);
  }
}

void VelaMVDoc::OnMeshesRebuilt() {
  for (auto& [view, lists] : m_viewMeshLists) {
    std::erase_if(lists.Facets, [](const GL3D::Facet* facet) { return facet->IsDeleted(); });
    std::erase_if(lists.LineSegs, [](const GL3D::LineSegs* lines) { return lines->IsDeleted(); });
  }
  RebuildClipPlanesOfViews();
}

void VelaMVDoc::RebuildClipPlanesOfViews() {
  for (MFC::MFCView* view : GetMFCViews()) {
    if (auto* velaView = dynamic_cast<VelaMVViewIF*>(view)) velaView->VelaMVViewIF_RebuildClipPlanes();
  }
}

std::vector<ABSTRUCT::OBJECT*> VelaMVDoc::GetSelection(int, int, int mode) {
  std::vector<ABSTRUCT::OBJECT*> objects;
  if (mode != kSelectionMainView) return objects;
  for (STPIF::Instance* instance : GetSelectedInstances()) objects.push_back(instance);
  return objects;
}

void VelaMVDoc::ActivateForCommand() {
  VELA_ASSERT_AUTOMATION();
  VelaAppContextIF* context = GetVelaAppContext();
  // The active document keeps its active view: a command runs against the view as it stands (a quantity table
  // for its export, for example).
  if (context && context->GetActiveVelaMVDoc() == this) return;
  CoComIF_Activate();
  if (!context || context->GetActiveVelaMVDoc() != this)
    throw VelaException(
        (L"The model \"" + GetPathName() + L"\" could not be made the active one: nothing is run.").GetString());
}

void RefuseWhileProgramIsHeld(const CString& refused, VelaHeldCall call) {
  VelaAppContextIF* context = GetVelaAppContext();
  if (!context) return;
  const VelaProgramState state = context->GetProgramState();
  const bool personAsked = state.kind == VelaProgramState::kCommandWaiting ||
                           state.kind == VelaProgramState::kCommandDialog ||
                           state.kind == VelaProgramState::kModalWindow;
  if (call == VelaHeldCall::kQuit) {
    // The quit goes on, to answers of its own, unless a person is asked something (it would end their window
    // under them): a command that only works is cancelled by it, and the program ends once the command has.
    if (!personAsked) return;
  } else if (call == VelaHeldCall::kEnd) {
    // A close of a view or a model goes on, to answers of its own, in the states that hold no command and ask no
    // person (a model being opened, one waiting to close, the program ending with nothing running); while a
    // command runs (waits, asks or works, the program's end meanwhile included) it would pull the model from under
    // it, and under a window it would pull it from under what the person sees.
    if (!personAsked && state.kind != VelaProgramState::kCommandWorking && !context->IsCommandRunning()) return;
  }
  const CString refusal = DescribeProgramHold(refused, state);
  if (!refusal.IsEmpty()) throw VelaException(refusal.GetString());
}

CString DescribeProgramHold(const CString& refused, const VelaProgramState& state) {
  const auto quoted = [](const CString& name, const wchar_t* without) {
    return name.IsEmpty() ? CString(without) : L"\"" + name + L"\"";
  };
  CString reason;
  switch (state.kind) {
    case VelaProgramState::kIdle:
      return CString();
    case VelaProgramState::kQuitting:
      reason = L"the program is ending.";
      break;
    case VelaProgramState::kOpening:
      reason = L"the model " + quoted(state.name, L"") + L" is still being opened. Wait for its end first.";
      break;
    case VelaProgramState::kCommandWaiting:
    case VelaProgramState::kCommandDialog:
      reason = L"the command " + quoted(state.name, L"started before") +
               L" is still running (it waits for input or shows a dialog). Answer it, cancel it or wait for its end "
               L"first.";
      break;
    case VelaProgramState::kCommandWorking:
      reason = L"the command " + quoted(state.name, L"started before") +
               L" is still running (it is working). Cancel it (the status bar's Cancel) or wait for its end first.";
      break;
    case VelaProgramState::kModalWindow:
      reason = L"the window " + quoted(state.name, L"shown before") +
               L" waits for a person's answer. Answer or close it first.";
      break;
    case VelaProgramState::kClosing:
      reason = L"the model " + quoted(state.name, L"") + L" is being closed. Wait for its end first.";
      break;
  }
  reason.Replace(L"model  is", L"model is");
  return refused + L": " + reason;
}

void RefuseCommandWhileOneRuns(const CString& name) {
  RefuseWhileProgramIsHeld(L"The command \"" + name + L"\" is not run");
}

void RefusePaneEditsNotApplied(const VelaMVDoc* doc) {
  VelaAppContextIF* context = GetVelaAppContext();
  if (!context || !context->HasPaneEditsNotApplied(doc)) return;
  // Nobody answers the gate's question during a program's call: it throws the refusal.
  if (PLATFORM::IsUnattended()) {
    context->SettlePaneEdits(doc);
    return;
  }
  // Called directly: the same refusal, as if nobody answered.
  PLATFORM::UnattendedCall call;
  context->SettlePaneEdits(doc);
}

namespace {

// A client's command that did not run to its end (cancelled, or not run at all) fails the call: a call that did
// nothing never answers as done.
void RunCommandForClient(const CString& name) {
  std::vector<PSET::Property*> params;
  if (!RunCommandWithParams(name, params))
    throw VelaException((L"The command \"" + name + L"\" did not run to its end: nothing was done.").GetString());
}

}  // namespace

void VelaMVDoc::CoComIF_UndoMark() {
  RefuseCommandWhileOneRuns(L"_CmdUndoMark");
  ActivateForCommand();
  RunCommandForClient(L"_CmdUndoMark");
}
void VelaMVDoc::CoComIF_Undo() {
  RefuseCommandWhileOneRuns(L"_CmdUndo");
  ActivateForCommand();
  RunCommandForClient(L"_CmdUndo");
}
void VelaMVDoc::CoComIF_Redo() {
  RefuseCommandWhileOneRuns(L"_CmdRedo");
  ActivateForCommand();
  RunCommandForClient(L"_CmdRedo");
}

CString VelaMVDoc::CoComIF_GetPath() {
  VELA_ASSERT_AUTOMATION();
  return IsUntitled() ? CString() : GetPathName();
}

void VelaMVDoc::CoComIF_Activate() {
  VELA_ASSERT_AUTOMATION();
  const std::vector<wxView*> views = GetViews();
  if (views.empty()) return;
  if (auto* velaView = dynamic_cast<VelaMVViewIF*>(views.front())) {
    velaView->VelaMVViewIF_ActivateFrame(false);
  } else if (wxWindow* frame = views.front()->GetFrame()) {
    frame->Show();
    frame->Raise();
  }
}

bool VelaMVDoc::CoComIF_Save() {
  VELA_ASSERT_AUTOMATION();
  if (IsUntitled()) {
    ReportError(L"The model has no file yet: save it under a name first.");
    return false;
  }
  return CoComIF_SaveAs(GetPathName());
}

bool VelaMVDoc::CoComIF_SaveAs(const CString& path) {
  VELA_ASSERT_AUTOMATION();
  // The window's save routine, with nobody to answer its questions: what it would ask the user fails the call
  // with the reasons it gave, and nothing is written. Served for a program, the reasons are noted for its call;
  // called directly, they make the error thrown.
  std::optional<PLATFORM::UnattendedCall> served;
  if (!PLATFORM::IsUnattended()) served.emplace();
  if (SaveToFile(path)) return true;
  if (!served) return false;
  CString text;
  for (const CString& note : served->GetNotes()) text += (text.IsEmpty() ? L"" : L" ") + note;
  if (text.IsEmpty()) text.Format(L"The model could not be saved to \"%s\".", path.GetString());
  throw VelaException(text.GetString());
}

void VelaMVDoc::CoComIF_SendCommand(const CString& name) {
  VELA_ASSERT_AUTOMATION();
  RefuseCommandWhileOneRuns(name);
  VelaAppContextIF* context = GetVelaAppContext();
  if (context && context->IsPropertyBeingEdited())
    throw VelaException((L"The command \"" + name +
                         L"\" is not run: a property of the properties pane is being edited. End the edit first.")
                            .GetString());
  ActivateForCommand();
  std::vector<PSET::Property*> params;
  bool ended = false;
  // A command that reports its failure rather than throwing it (a save that did not write, a question nobody
  // answers) fails the call as well, with the reasons it reported (noted for the caller).
  const int failuresBefore = PLATFORM::CountFailuresNoted();
  try {
    ended = RunCommandWithParams(name, params);
  } catch (const VelaExceptionCanceled&) {
    // A dialog's Cancel (or Escape) is a cancel as Escape in a wait is one: the same answer.
    ended = false;
  } catch (const GE3D::ExceptionNotFound&) {
    // Neither the commands nor the frame nor the add-ins know the name: the caller learns it in the command
    // manager's words.
    throw VelaNotFoundCommand(name.GetString());
  } catch (const PLATFORM::PersonNeeded& needed) {
    // A pick, a typed value or a dialog's answer that nobody would give: refused at once, before the command acted.
    const CString instead = needed.Instead().IsEmpty() ? CString(L"Run it from the window.") : needed.Instead();
    throw VelaException((L"The command \"" + name + L"\" is not run: it would wait for " + needed.Awaited() +
                         L", and no person answers a program's call. " + instead)
                            .GetString());
  }
  if (!ended)
    throw VelaException((L"The command \"" + name +
                         L"\" was cancelled (Escape, Cancel, a closed document or the program's end): its action "
                         L"was not carried out.")
                            .GetString());
  if (PLATFORM::CountFailuresNoted() > failuresBefore)
    throw VelaException((L"The command \"" + name + L"\" failed:").GetString());
}

std::vector<LibComServer::ComObjectA*> VelaMVDoc::CoComGetComViews() {
  VELA_ASSERT_AUTOMATION();
  std::vector<LibComServer::ComObjectA*> objects;
  for (MFC::MFCView* view : GetMFCViews()) {
    if (auto* comView = dynamic_cast<LibComServer::ComRheaView*>(view)) objects.push_back(comView->ComGetComView());
  }
  return objects;
}

STPIF::STPHelper* VelaMVDoc::CoComIF_GetSTEPModel() {
  VELA_ASSERT_AUTOMATION();
  auto* database = m_velaDocument ? dynamic_cast<VelaDbDatabaseIfc*>(m_velaDocument->FindDatabase()) : nullptr;
  return database ? database->m_stp : nullptr;
}

std::unique_ptr<LibComServer::PromptIntegerAnswer> VelaMVDoc::CoComIF_GetInteger(const CString&) {
  return std::make_unique<LibComServer::PromptIntegerAnswer>(5);
}
std::unique_ptr<LibComServer::PromptPointAnswer> VelaMVDoc::CoComIF_GetPoint(const CString&) {
  return std::make_unique<LibComServer::PromptPointAnswer>();
}
std::unique_ptr<LibComServer::PromptDoubleAnswer> VelaMVDoc::CoComIF_GetDouble(const CString&) {
  return std::make_unique<LibComServer::PromptDoubleAnswer>(5.55);
}
std::unique_ptr<LibComServer::PromptAnswer> VelaMVDoc::CoComIF_GetString(const CString&) {
  return std::make_unique<LibComServer::PromptAnswer>();
}
std::unique_ptr<LibComServer::PromptAnswer> VelaMVDoc::CoComIF_GetKeywords(const CString& prompt) {
  return CoComIF_GetString(prompt);
}
std::unique_ptr<LibComServer::PromptEntityAnswer> VelaMVDoc::CoComIF_GetEntity(const CString&) {
  return std::make_unique<LibComServer::PromptEntityAnswer>();
}

void VelaMVDoc::CoComIF_Prompt(const CString& message) {
  VELA_ASSERT_AUTOMATION();
  PrintMessage(message);
}

void VelaMVDoc::CoComIF_ProgressBarSetMessage(const CString& message) {
  VELA_ASSERT_AUTOMATION();
  ShowStatusText(message);
}

void VelaMVDoc::CoComIF_ProgressBarSetPos(std::int32_t position, std::int32_t count) {
  VELA_ASSERT_AUTOMATION();
  double fraction = count > 0 ? static_cast<double>(position) / static_cast<double>(count) : 0.0;
  if (UTIL::ProgressBarIF1* sink = ProgressSink()) sink->ProgressBarIF1_SetPos(fraction);
}

void VelaMVDoc::CoComIF_ProgressBarClear() {
  VELA_ASSERT_AUTOMATION();
  UTIL::ProgressBarIF1* sink = ProgressSink();
  if (!sink) return;
  double zero = 0.0;
  sink->ProgressBarIF1_SetMessage(GetReadyText());
  sink->ProgressBarIF1_SetPos(zero);
}

VelaMVDoc* GetActiveVelaMVDoc() {
  VelaAppContextIF* context = GetVelaAppContext();
  return context ? context->GetActiveVelaMVDoc() : nullptr;
}

CString WithIfcExtension(const CString& path) {
  CString extension = UTIL::FileHelper::GetExt(path);
  extension.MakeLower();
  return extension == L".ifc" ? path : path + L".ifc";
}
