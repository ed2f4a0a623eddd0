// The views of the active document: 3D views, application views, and what is broadcast to them.
#include "App/VelaViewAccess.h"

#include <wx/docview.h>

#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVViewIF.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Base/Exception.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "LibGL/MeshA.h"
#include "LibMVGL/MVGLView.h"

namespace {

// Throws instead of returning null, so callers can use the result unchecked. Functions that should
// do nothing without a document ask GetActiveVelaMVDoc themselves.
VelaMVDoc* RequireActiveDocument() {
  VelaMVDoc* doc = GetActiveVelaMVDoc();
  if (!doc) throw GE3D::Exception(L"Open a ifc file.");
  return doc;
}

}  // namespace

std::vector<MVGL::MVGLView*> GetVelaMVView3Ds() {
  std::vector<MVGL::MVGLView*> views;
  for (MFC::MFCView* view : RequireActiveDocument()->GetMFCViews()) {
    auto* glView = dynamic_cast<MVGL::MVGLView*>(view);
    // Both casts must succeed: a GL view that does not implement VelaMVViewIF is left out, and so
    // is a VelaMVViewIF that is not a GL view.
    if (glView && dynamic_cast<VelaMVViewIF*>(view)) views.push_back(glView);
  }
  return views;
}

// The main view is the first 3D view in the document's own order. It throws without an active
// document and needs at least one 3D view.
MVGL::MVGLView* GetVelaMVView3DMain() {
  const std::vector<MVGL::MVGLView*> views = GetVelaMVView3Ds();
  GE3D_ASSERT(views.size() > 0);
  return views.front();
}

wxView* GetActiveMVView() {
  VelaAppContextIF* context = GetVelaAppContext();
  return context ? context->GetActiveMVView() : nullptr;
}

VelaMVViewIF* CreateNewView(int key, const CString& title) {
  VelaAppContextIF* context = GetVelaAppContext();
  wxDocTemplate* docTemplate = context ? context->FindDoctemplate(key) : nullptr;
  GE3D_ASSERT(docTemplate);
  VelaMVDoc* doc = RequireActiveDocument();
  // The view's tree node and first meshes are no steps to undo.
  UTIL::DocUndoMgr::DisableScope noUndo(*doc->GetUndoMgr());
  // Undo stays disabled until the function returns, so setting the title below is not recorded
  // either. A null result fails the cast and is caught by the assertion before the frame is asked
  // for.
  wxView* created = docTemplate->CreateView(doc, wxDOC_SILENT);
  auto* view = dynamic_cast<VelaMVViewIF*>(created);
  GE3D_ASSERT(view);
  if (auto* frame = dynamic_cast<VelaChildFrameIF*>(created->GetFrame())) frame->VelaChildFrameIF_SetViewTitle(title);
  return view;
}

// Without an active document the list is empty rather than an exception, so broadcasts that loop
// over it simply reach no view.
std::vector<VelaMVViewIF*> GetVelaMVViewIFs() {
  std::vector<VelaMVViewIF*> views;
  VelaMVDoc* doc = GetActiveVelaMVDoc();
  if (!doc) return views;
  for (MFC::MFCView* view : doc->GetMFCViews()) {
    if (auto* velaView = dynamic_cast<VelaMVViewIF*>(view)) views.push_back(velaView);
  }
  return views;
}

void DeleteMeshesInViews3D(const std::vector<ABSTRUCT::OBJECT*>& sources) {
  RequireActiveDocument()->OnMeshesDeleted(sources);
}

void UpdateChildFrameTitles() {
  VelaMVDoc* doc = GetActiveVelaMVDoc();
  if (!doc) return;
  for (wxView* view : doc->GetViews()) {
    // Frames that do not implement VelaChildFrameIF are skipped.
    if (auto* frame = dynamic_cast<VelaChildFrameIF*>(view->GetFrame())) frame->VelaChildFrameIF_UpdateTitle();
  }
}

void SetSelectStateAll(int state) {
  for (VelaMVViewIF* view : GetVelaMVViewIFs()) view->VelaMVViewIF_SetSelectStateAll(state);
  if (VelaMVDoc* doc = GetActiveVelaMVDoc()) doc->UpdateAllViews();
  // The properties pane follows: everything shown selected, or nothing.
  VelaAppContextIF* context = GetVelaAppContext();
  if (context && GetActiveVelaMVDoc() && GetVelaMVView3DMain()) {
    // The selection is read back here, after the loop above has set the state in the views. States
    // other than kStateSelected pass an empty list.
    context->ShowSelectionProperties(state == GL3D::MeshA::kStateSelected ? GetSelectedInstances()
                                                                          : std::vector<STPIF::Instance*>());
  }
}

// The source is skipped because the change started there; a null source matches no view, so every
// view is told. The pane receives just the instances passed in, not the whole selection.
void BroadcastSelection(VelaMVViewIF* source, const std::vector<STPIF::Instance*>& instances, int state) {
  if (!GetActiveVelaMVDoc()) return;
  for (VelaMVViewIF* view : GetVelaMVViewIFs()) {
    if (view != source) view->VelaMVViewIF_SetSelectState(instances, state);
  }
  // A deselection leaves the pane to the caller, which knows what is still selected.
  if (VelaAppContextIF* context = GetVelaAppContext(); context && state == GL3D::MeshA::kStateSelected)
    context->ShowSelectionProperties(instances);
}

void RecreateVisualDataAll() {
  VelaDbDatabaseIfc* database = GetCurrentDbDatabaseIfc();
  GE3D_ASSERT(database);
  database->CreateVisualData({});
  RunCommand(L"_CmdRedraw");
}

void ZoomInstances(const std::vector<int>& ids) {
  std::vector<PSET::Property*> params;
  // One unnamed integer parameter per id, in the order given: {7, 8} becomes two properties.
  // RunCommandWithParams deletes them, even when the command throws, so they are not freed here.
  for (int id : ids) params.push_back(new PSET::PropertyInt(nullptr, L"", id));
  RunCommandWithParams(L"_CmdZoom", params);
}
