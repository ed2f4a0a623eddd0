// The 3D view of a model.
#include "App/VelaMVView3D.h"

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/glcanvas.h>
#include <wx/weakref.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <unordered_set>

#include "App/CChildFrame.h"
#include "App/CreateClippinPlaneMultithread.h"
#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaAux.h"
#include "App/VelaCommandViewView.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVMainFrm.h"
#include "App/VelaViewAccess.h"
#include "Lib3d/Base/Assert.h"
#include "LibGL/Facet.h"
#include "LibGL/GLViewPortA.h"
#include "LibGL/LineSegs.h"
#include "LibGL/Model.h"
#include "LibGlobal/SysValHelper.h"
#include "LibMVGL/MVGLDoc.h"
#include "LibMfc/CatchAtEventBoundary.h"
#include "LibMfc/VirtualKeys.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "Solid/SolidA.h"

wxIMPLEMENT_DYNAMIC_CLASS(VelaMVView3D, MVGL::MVGLView);

namespace {

// The automation's identifiers that can be STEP file ids, in order.
std::vector<int> FileIds(const std::vector<std::int64_t>& ids) {
  std::vector<int> fileIds;
  for (const std::int64_t id : ids) {
    if (id >= 0 && id <= INT_MAX) fileIds.push_back(static_cast<int>(id));
  }
  return fileIds;
}

}  // namespace

VelaMVView3D::VelaMVView3D() {
  if (IsUseAsComExeServer()) ComCreate(static_cast<LibComServer::RheaView3DIF*>(this));
}

VelaMVView3D::~VelaMVView3D() {
  if (MFC::MFCChildFrame* frame = GetChildFrame()) frame->Unbind(wxEVT_MENU, &VelaMVView3D::OnViewCommand, this);
  if (wxWindow* canvas = GetCanvas()) {
    canvas->Unbind(wxEVT_CHAR, &VelaMVView3D::OnCanvasChar, this);
    canvas->Unbind(wxEVT_PAINT, &VelaMVView3D::OnCanvasPaint, this);
  }
}

VelaMVDoc* VelaMVView3D::GetVelaMVDoc() const { return dynamic_cast<VelaMVDoc*>(wxView::GetDocument()); }

MFC::MFCChildFrame* VelaMVView3D::CreateChildFrame(wxDocument* document, MFC::MFCMainFrameMDI* mainFrame) {
  auto* frame = new CChildFrame(document, this, mainFrame, kViewName);
  frame->Bind(wxEVT_MENU, &VelaMVView3D::OnViewCommand, this);
  return frame;
}

void VelaMVView3D::OnViewCommand(wxCommandEvent& event) {
  bool handled = false;
  MFC::CatchAtEventBoundary(GetMainFrame(), [&] { handled = RunViewCommand(event.GetId()); });
  if (!handled) event.Skip();
}

bool VelaMVView3D::RunViewCommand(int id) {
  GL3D::GLView3d* engine = GetEngine();
  switch (id) {
    case kIdPrint:
    case kIdPrintDirect:
    case kIdPrintSetup:
    case kIdPrintSetupDirect:
    case kIdPrintPreview: {
      // The document manager's printing, which draws this view's picture on the page (MVGL::MVGLView::OnDraw).
      wxCommandEvent print(wxEVT_MENU, id == kIdPrintPreview ? wxID_PREVIEW : wxID_PRINT);
      if (wxDocManager* manager = GetDocumentManager()) manager->ProcessEvent(print);
      return true;
    }
    case kIdOneViewPort:
    case kIdOneViewPort + 1:
    case kIdOneViewPort + 2:
    case kIdOneViewPort + 3: {
      const std::int64_t count = id - kIdOneViewPort + 1;
      engine->DivideViewPort(&count);
      GLView3dIF_Redraw();
      return true;
    }
    case kIdFiveViewPorts:
      // The engine has no layout of five view ports: the command does nothing.
      return true;
    case kIdOrthographic:
    case kIdPerspective: {
      const int kind = id == kIdOrthographic ? 1 : 0;
      engine->ChangeProjection(&kind);
      GLView3dIF_Redraw();
      return true;
    }
    case kIdDeleteClipPlanes:
      engine->DeleteAllClipPlanes();
      GLView3dIF_Redraw();
      return true;
    default:
      return false;
  }
}

CString VelaMVView3D::CoComIF_DescribeClosed() {
  auto* doc = dynamic_cast<VelaMVDoc*>(GetDocument());
  return doc ? doc->CoComIF_DescribeClosed() : CString();
}

void VelaMVView3D::CoComIF_Activate() {
  VELA_ASSERT_AUTOMATION();
  if (MFC::MFCChildFrame* frame = GetChildFrame()) frame->Activate();
}

void VelaMVView3D::CoComIF_Redraw() {
  VELA_ASSERT_AUTOMATION();
  if (wxWindow* canvas = GetCanvas()) canvas->Refresh(true);
}

void VelaMVView3D::ActivateForCommand() {
  CoComIF_Activate();
  VelaAppContextIF* context = GetVelaAppContext();
  if (!context || context->GetActiveMVView() != this)
    throw VelaException(L"The view could not be made the active one: nothing is run.");
}

void VelaMVView3D::CoComIF_Vectorise(const std::vector<std::int64_t>& ids) {
  RefuseWhileProgramIsHeld(L"The meshes are not made again");
  ActivateForCommand();
  const std::vector<int> fileIds = FileIds(ids);
  // Ids that can name no instance make nothing again (no ids at all would make the whole model).
  if (!ids.empty() && fileIds.empty()) return;
  RegenInstancesByIds(fileIds);
  GLView3dIF_Redraw();
}

void VelaMVView3D::CoComIF_Select(const std::vector<std::int64_t>& ids) {
  // A selection made under a command that waits for a pick would answer that command for its person.
  RefuseWhileProgramIsHeld(L"The selection is not changed");
  ActivateForCommand();
  std::vector<STPIF::Instance*> instances;
  if (STPIF::STPHelper* model = GetSTPHelper()) {
    for (const int id : FileIds(ids)) {
      if (STPIF::Instance* instance = model->FindInstanceById(id)) instances.push_back(instance);
    }
  }
  if (auto* frame = dynamic_cast<VelaMVMainFrm*>(GetMainFrame()))
    frame->BroadcastSelection(nullptr, instances, GL3D::MeshA::kStateSelected);
}

void VelaMVView3D::CoComIF_SelectAll() {
  VELA_ASSERT_AUTOMATION();
  RefuseCommandWhileOneRuns(L"_CmdEditSelectAll");
  ActivateForCommand();
  if (auto* frame = dynamic_cast<VelaMVMainFrm*>(GetMainFrame())) frame->RunCommand(L"_CmdEditSelectAll");
}

void VelaMVView3D::CoComIF_Zoom(const std::vector<std::int64_t>& ids) {
  VELA_ASSERT_AUTOMATION();
  RefuseCommandWhileOneRuns(L"_CmdZoom");
  ActivateForCommand();
  ZoomInstances(FileIds(ids));
}

// The whole model, never a question: the zoom command without ids would wait for a pick in the view.
void VelaMVView3D::CoComIF_ZoomAll() {
  ActivateForCommand();
  if (GL3D::GLView3d* engine = GetEngine()) engine->ZoomAll();
  GLView3dIF_Redraw();
}

namespace {

// The view port whose matrix automation reads and sets; a view whose OpenGL has not started yet has none.
GL3D::GLViewPortA* MatrixPort(GL3D::GLView3d* engine) {
  GL3D::GLViewPortA* port = engine ? engine->GetCurrentViewPort() : nullptr;
  if (!port) throw VelaException(L"The view has not been drawn yet: it has no view matrix.");
  return port;
}

}  // namespace

GE3D::Matrix3d VelaMVView3D::CoComIF_GetViewMatrix() { return MatrixPort(GetEngine())->m_viewMatrix; }

void VelaMVView3D::CoComIF_SetViewMatrix(const GE3D::Matrix3d& matrix) {
  MatrixPort(GetEngine());
  GetEngine()->SetViewMatrix(matrix);
}

wxWindow* VelaMVView3D::CreateViewWindow(MFC::MFCChildFrame* frame) {
  wxWindow* window = MVGL::MVGLView::CreateViewWindow(frame);
  window->Bind(wxEVT_CHAR, &VelaMVView3D::OnCanvasChar, this);
  // Bound after the view's own paint handler, so that it runs before the engine draws.
  window->Bind(wxEVT_PAINT, &VelaMVView3D::OnCanvasPaint, this);
  return window;
}

void VelaMVView3D::OnCanvasPaint(wxPaintEvent& event) {
  event.Skip();
  MFC::CatchAtEventBoundary(GetMainFrame(), [&] { ShowOwnMeshesOnly(); });
}

GL3D::Model* VelaMVView3D::GLView3dIF_GetModel() {
  // What the engine reads of the model (to draw, to fit, to pick) is what this view shows: its own meshes, not those
  // of the view that drew last. A fit run by a command measured the other view's aids and missed its own.
  ShowOwnMeshesOnly();
  return MVGL::MVGLView::GLView3dIF_GetModel();
}

void VelaMVView3D::ShowOwnMeshesOnly() {
  VelaMVDoc* doc = GetVelaMVDoc();
  if (!doc) return;
  for (const auto& [view, lists] : doc->GetViewMeshLists()) {
    const bool own = view == this;
    for (GL3D::Facet* facet : lists.Facets) facet->SetVisible(own);
    for (GL3D::LineSegs* lines : lists.LineSegs) lines->SetVisible(own);
  }
}

GL3D::MeshA* VelaMVView3D::CopyViewMesh(const GL3D::MeshA* mesh) {
  VelaMVDoc* doc = GetVelaMVDoc();
  GE3D_ASSERT(doc);
  if (const auto* facet = dynamic_cast<const GL3D::Facet*>(mesh)) {
    GL3D::Facet* copy = doc->GetModel()->CopyFacet(*facet);
    doc->AddViewFacet(this, copy);
    return copy;
  }
  if (const auto* lines = dynamic_cast<const GL3D::LineSegs*>(mesh)) {
    GL3D::LineSegs* copy = doc->GetModel()->CopyLineSegs(*lines);
    doc->AddViewLineSegs(this, copy);
    return copy;
  }
  GE3D_ASSERT_AT(false, L"FALSE", L"", L"CopyViewMesh");
  return nullptr;
}

GL3D::LineSegs* VelaMVView3D::AddViewPolyline(const std::vector<GE3D::Point3d>& points) {
  VelaMVDoc* doc = GetVelaMVDoc();
  GE3D_ASSERT(doc);
  GL3D::LineSegs* lines = doc->GetModel()->CreateLineSegsFromPolygons(points);
  doc->AddViewLineSegs(this, lines);
  return lines;
}

std::vector<ABSTRUCT::OBJECT*> VelaMVView3D::GLView3dIF_GetSnapGeometry(GL3D::MeshA* mesh) {
  std::vector<ABSTRUCT::OBJECT*> geometry;
  if (!mesh || !mesh->IsShown() ||
      (mesh->m_state != GL3D::MeshA::kStatePreSelected && mesh->m_state != GL3D::MeshA::kStateSelected)) {
    return geometry;
  }
  if (STPIF::Instance* instance = GetInstanceOfMesh(mesh)) {
    ABSTRUCT::OBJECT* aux = instance->GetAuxData();
    if (auto* element = dynamic_cast<VelaAuxIfcElement*>(aux)) {
      geometry.insert(geometry.end(), element->m_solids.begin(), element->m_solids.end());
    } else if (auto* rep = dynamic_cast<VelaAuxIfcRep*>(aux); rep && rep->m_solid) {
      geometry.push_back(rep->m_solid);
    }
  }
  if (auto* solid = dynamic_cast<LIBSOLIDIF::SolidA*>(mesh->m_parent)) geometry.push_back(solid);
  return geometry;
}

std::vector<GL3D::MeshA*>& VelaMVView3D::GLView3dIF_CreateCappingMeshes(std::vector<GL3D::MeshA*>& out,
                                                                        const std::vector<GL3D::Facet*>& uncapped,
                                                                        GL3D::Model* target,
                                                                        const GE3D::Matrix3d& plane) {
  if (uncapped.empty()) return out;
  CreateClippinPlaneMultithread worker(GLOBAL::SysValHelper::GetBool(L"UseMultiProcesser"),
                                       GLView3dIF_GetProgressBarIF());
  worker.Make(out, uncapped, target, plane);
  if (!worker.GetUncapped().empty()) {
    CString line = L"The section could not be capped at:";
    for (const STPIF::Instance* element : worker.GetUncapped()) {
      line += L" ";
      line += element->GetDispName();
    }
    PrintMessage(line);
  }
  return out;
}

std::vector<ABSTRUCT::OBJECT*> VelaMVView3D::GLView3dIF_GetGuideCurves() {
  std::vector<ABSTRUCT::OBJECT*> guides;
  // The grids of this view's own model, in the model's order.
  VelaMVDoc* doc = GetVelaMVDoc();
  auto* database =
      doc && doc->m_velaDocument ? dynamic_cast<VelaDbDatabaseIfc*>(doc->m_velaDocument->FindDatabase()) : nullptr;
  if (!database || !database->m_stp) return guides;
  for (const auto& [sdai, instance] : database->m_stp->GetDataInstMgr()->GetInstances()) {
    // The attached solid first: few instances have one, and the type test is the dearer one.
    auto* rep = instance ? dynamic_cast<VelaAuxIfcRep*>(instance->GetAuxData()) : nullptr;
    if (!rep || !rep->m_solid || instance->IsDeleted() || !instance->IsDerivedFrom(L"IfcGrid")) continue;
    guides.push_back(rep->m_solid);
  }
  return guides;
}

void VelaMVView3D::OnCanvasChar(wxKeyEvent& event) {
  // Enter is swallowed: it must not reach the canvas's default handling.
  if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) return;
  event.Skip();
}

void VelaMVView3D::VelaMVViewIF_DeleteMeshes(const std::vector<ABSTRUCT::OBJECT*>& sources) {
  GetEngine()->DeleteMeshes(sources);
}

void VelaMVView3D::VelaMVViewIF_RebuildClipPlanes() { RebuildClipPlanes(); }

void VelaMVView3D::OnInitialUpdate() {
  MVGL::MVGLView::OnInitialUpdate();
  // The frame keeps the name it was made with, or the one its creator gave it since.
  if (auto* frame = dynamic_cast<CChildFrame*>(GetChildFrame())) frame->UpdateTitle();
  if (m_bFitPending) FitWholeModel();
}

void VelaMVView3D::ShowWholeModel() {
  if (GetEngine()->IsInitialized()) {
    FitWholeModel();
  } else {
    m_bFitPending = true;
  }
}

void VelaMVView3D::FitWholeModel() {
  m_bFitPending = false;
  // The default isometric direction, fitted to the model, at once (no animation into the first picture).
  const int isometric = 1;
  if (GL3D::GLViewPortA* port = GetEngine()->GetCurrentViewPort()) port->CheangeViewDirection(&isometric, true);
  GLView3dIF_Redraw();
}

STPIF::Instance* VelaMVView3D::GetInstanceOfMesh(const GL3D::MeshA* mesh) {
  if (!mesh) return nullptr;
  if (auto* instance = dynamic_cast<STPIF::Instance*>(mesh->m_parent)) return instance;
  if (auto* source = dynamic_cast<const GL3D::MeshA*>(mesh->m_parent))
    return dynamic_cast<STPIF::Instance*>(source->m_parent);
  return nullptr;
}

std::vector<STPIF::Instance*> VelaMVView3D::CollectSelectedInstances() const {
  std::vector<STPIF::Instance*> instances;
  auto* document = dynamic_cast<MVGL::MVGLDoc*>(wxView::GetDocument());
  if (!document) return instances;
  // An element of several facets (a door, a window) is listed once, where its first selected facet stands.
  std::unordered_set<const STPIF::Instance*> seen;
  for (const GL3D::Facet* facet : document->GetModel()->m_facets) {
    if (facet->IsDeleted() || !facet->IsVisible() || facet->m_state != GL3D::MeshA::kStateSelected) continue;
    STPIF::Instance* instance = GetInstanceOfMesh(facet);
    if (instance && seen.insert(instance).second) instances.push_back(instance);
  }
  return instances;
}

void VelaMVView3D::OnButtonDown(int button, unsigned, GL3D::ClientPoint point) {
  if (button == 1) m_rightPress = point;
}

void VelaMVView3D::OnButtonUp(int button, unsigned, GL3D::ClientPoint point) {
  auto* frame = dynamic_cast<VelaMVMainFrm*>(GetMainFrame());
  if (!frame) return;
  if (button == 0) {
    frame->BroadcastSelection(nullptr, CollectSelectedInstances(), GL3D::MeshA::kStateSelected);
  } else if (button == 1) {
    if (std::abs(point.x - m_rightPress.x) >= kClickSlop || std::abs(point.y - m_rightPress.y) >= kClickSlop) return;
    const std::vector<STPIF::Instance*> instances = CollectSelectedInstances();
    if (instances.size() == 1) frame->ShowInstanceContextMenu(instances.front());
  }
}

void VelaMVView3D::OnKeyHandled(unsigned key) {
  if (key != MFC::VK_ESCAPE) return;
  if (auto* frame = dynamic_cast<VelaMVMainFrm*>(GetMainFrame()))
    frame->BroadcastSelection(nullptr, CollectSelectedInstances(), GL3D::MeshA::kStateSelected);
}

bool VelaMVView3D::OnClose(bool deleteWindow) {
  // The other views of the model (plans, sections, tables) go with its 3D view, and the model with them: the
  // question about unsaved changes is asked here, before anything closes (its "Cancel" keeps every view). Asked
  // only when the last view closes, it came after the 3D view was gone and its "Cancel" left the model open
  // in a table alone. The others close after this close is over, so that no view is deleted while the framework
  // walks the document's views (a closing document, another view closing its own others); a frame gone by then
  // is left alone.
  wxDocument* document = wxView::GetDocument();
  // A command that waits (or shows its dialog) works on the model: it is cancelled first, and the window is closed
  // again once the command has ended, so that no command runs on a closed model.
  if (VelaAppContextIF* context = GetVelaAppContext(); context && context->CommandWorks() && !m_bClosingOthers) {
    wxWeakRef<wxWindow> frame = GetFrame();
    context->RunWhenNoCommandWorks(
        [frame] {
          if (frame && !frame->IsBeingDeleted()) frame->Close();
        },
        L"its model is being closed.");
    return false;
  }
  if (document && !m_bClosingOthers && wxTheApp) {
    std::vector<wxWeakRef<wxWindow>> frames;
    for (wxView* view : document->GetViewsVector()) {
      if (view == this) continue;
      if (wxWindow* frame = view->GetFrame()) frames.emplace_back(frame);
    }
    if (!frames.empty()) {
      bool agreed = false;
      MFC::CatchAtEventBoundary(GetMainFrame(), [&] { agreed = document->OnSaveModified(); });
      if (!agreed) return false;
      m_bClosingOthers = true;
      wxTheApp->CallAfter([frames] {
        for (const wxWeakRef<wxWindow>& frame : frames) {
          if (frame && !frame->IsBeingDeleted()) frame->Close(true);
        }
      });
    }
  }
  return MVGL::MVGLView::OnClose(deleteWindow);
}

void VelaMVView3D::OnChangeFilename() {
  if (auto* frame = dynamic_cast<CChildFrame*>(GetChildFrame())) {
    frame->UpdateTitle();
  } else {
    MVGL::MVGLView::OnChangeFilename();
  }
}

void VelaMVView3D::VelaMVViewIF_SetSelectStateAll(int state) {
  auto* document = dynamic_cast<MVGL::MVGLDoc*>(wxView::GetDocument());
  if (!document) return;
  // Only what is shown can be selected: a hidden prototype, whose source is a representation item, selected with
  // the rest would be deleted with the elements selected after it.
  for (GL3D::MeshA* mesh : document->GetModel()->GetMeshes()) {
    if (state == GL3D::MeshA::kStateNormal || mesh->IsShown()) mesh->m_state = state;
  }
  GLView3dIF_Redraw();
}

void VelaMVView3D::VelaMVViewIF_SetSelectState(std::vector<STPIF::Instance*> instances, int state) {
  auto* document = dynamic_cast<MVGL::MVGLDoc*>(wxView::GetDocument());
  if (!document) return;
  const std::unordered_set<const ABSTRUCT::OBJECT*> sources(instances.begin(), instances.end());
  for (GL3D::MeshA* mesh : document->GetModel()->GetMeshes()) {
    if (sources.count(mesh->m_parent)) mesh->m_state = state;
  }
  GLView3dIF_Redraw();
}

void VelaMVView3D::VelaMVViewIF_ActivateFrame(bool maximize) {
  MFC::MFCChildFrame* frame = GetChildFrame();
  if (!frame) return;
  frame->Activate();
  if (maximize) frame->Maximize(true);
  if (wxWindow* canvas = GetCanvas()) canvas->Refresh();
}
