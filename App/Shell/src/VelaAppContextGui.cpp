// The application context of the running program.
#include "App/VelaAppContextGui.h"

#include <wx/aui/framemanager.h>  // first: the MDI header tests wxUSE_AUI before it includes anything
#include <wx/aui/tabmdi.h>
#include <wx/propgrid/propgrid.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "App/VelaApp.h"
#include "App/VelaCommandMgr.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVMainFrm.h"
#include "App/VelaMVView3D.h"
#include "App/VelaMVViewGrid2.h"
#include "App/VelaTreePaneIF.h"
#include "Lib3d/Base/Assert.h"
#include "LibMVGL/MVGLView.h"
#include "LibMfc/DocPaneCommand.h"
#include "LibMfc/DocPaneProperties.h"
#include "LibMfc/DocPaneTree.h"
#include "LibMfc/MDIClientWindow.h"
#include "LibPlatform/TextConv.h"
#include "LibStepcode/Instance.h"

// The tree pane of the main frame as the application sees it: the application's documents stand for their
// framework documents. Without a pane (no frame yet, or one without a tree pane) nothing is shown.
class VelaAppContextGui::TreePane : public VelaTreePaneIF {
 public:
  explicit TreePane(VelaApp& app) : m_app(app) {}
  void AddRoot(VelaMVDoc* key, UTIL::TreeNode* root) override {
    MFC::DocPaneTree::Imp* pane = Pane();
    if (!pane) return;
    // The pane inserts the whole tree once (its widget makes items only for what is expanded).
    pane->AddRoot(Doc(key), root);
  }
  UTIL::TreeNode* GetRoot(VelaMVDoc* key) override {
    MFC::DocPaneTree::Imp* pane = Pane();
    return pane ? pane->GetRoot(Doc(key)) : nullptr;
  }
  void DetachRoot(VelaMVDoc* key, const UTIL::TreeNode* root) override {
    if (MFC::DocPaneTree::Imp* pane = Pane()) pane->DetachRoot(Doc(key), root);
  }
  void ChangeCurrent(VelaMVDoc* key) override {
    if (MFC::DocPaneTree::Imp* pane = Pane()) pane->ChangeCurrent(Doc(key));
  }
  void AddTreeNode(UTIL::TreeNode* node) override {
    GE3D_ASSERT(node);
    if (MFC::DocPaneTree::Imp* pane = Pane()) pane->AddTreeNode(node);
  }
  void DeleteTreeNode(UTIL::TreeNode* node) override {
    GE3D_ASSERT(node);
    if (MFC::DocPaneTree::Imp* pane = Pane()) pane->DeleteTreeNode(node);
  }
  void Expand(UTIL::TreeNode* node, bool expand, bool recursive) override {
    if (MFC::DocPaneTree::Imp* pane = Pane()) pane->Expand(node, expand, recursive);
  }
  void SortChildren(UTIL::TreeNode* node) override {
    if (MFC::DocPaneTree::Imp* pane = Pane()) pane->SortChildren(node);
  }
  void SetItemText(UTIL::TreeNode* node, const CString& text) override {
    if (MFC::DocPaneTree::Imp* pane = Pane()) pane->SetItemText(node, text);
  }
  UTIL::TreeNode* GetSelectedNode() override {
    MFC::DocPaneTree::Imp* pane = Pane();
    return pane ? pane->GetSelectedNode() : nullptr;
  }

 private:
  static MFC::MFCDoc* Doc(VelaMVDoc* key) { return key; }
  MFC::DocPaneTree::Imp* Pane() {
    VelaMVMainFrm* frame = m_app.GetMainFrame();
    if (!frame || !frame->UsesTreePane() || !frame->GetTreeWnd()) return nullptr;
    return &frame->GetTreeWnd()->GetImp();
  }

  VelaApp& m_app;
};

VelaAppContextGui::VelaAppContextGui(VelaApp& app)
    : m_app(app), m_menus(ReadContextMenus()), m_treePane(std::make_unique<TreePane>(app)) {
  const char* echo = std::getenv("KESTREL_ECHO_COMMAND_PANE");
  m_bEcho = echo && *echo;
  m_previous = SetVelaAppContext(this);
}

VelaAppContextGui::~VelaAppContextGui() { SetVelaAppContext(m_previous); }

VelaDbDocumentMgr* VelaAppContextGui::GetVelaDbDocumentMgr() { return m_app.GetVelaDbDocumentMgr(); }

VelaAddInMgr* VelaAppContextGui::GetVelaAddInMgr() { return m_app.GetVelaAddInMgr(); }

VelaMVDoc* VelaAppContextGui::GetActiveVelaMVDoc() {
  VelaMVMainFrm* frame = m_app.GetMainFrame();
  MFC::MFCView* view = frame ? frame->GetActiveView() : nullptr;
  return view ? dynamic_cast<VelaMVDoc*>(view->wxView::GetDocument()) : nullptr;
}

std::vector<VelaMVDoc*> VelaAppContextGui::GetVelaMVDocs() {
  std::vector<VelaMVDoc*> docs;
  for (wxDocument* document : m_app.GetDocuments()) {
    if (auto* doc = dynamic_cast<VelaMVDoc*>(document)) docs.push_back(doc);
  }
  return docs;
}

VelaMVViewIF* VelaAppContextGui::GetVelaMVView3DMain() {
  VelaMVDoc* doc = GetActiveVelaMVDoc();
  if (!doc) return nullptr;
  for (wxView* view : doc->GetViewsVector()) {
    if (auto* view3D = dynamic_cast<VelaMVView3D*>(view)) return view3D;
  }
  return nullptr;
}

wxView* VelaAppContextGui::GetActiveMVView() {
  VelaMVMainFrm* frame = m_app.GetMainFrame();
  return frame ? frame->GetActiveView() : nullptr;
}

wxDocTemplate* VelaAppContextGui::FindDoctemplate(int key) { return m_app.FindDoctemplate(key); }

void VelaAppContextGui::PrintToCommandPane(const CString& text) {
  m_printed.push_back(text);
  if (m_bEcho) {
    std::printf("%s\n", PLATFORM::WideToUtf8(text.View()).c_str());
    std::fflush(stdout);
  }
  VelaMVMainFrm* frame = m_app.GetMainFrame();
  if (frame && frame->UsesCommandPane() && frame->GetCommandPaneWnd()) frame->GetCommandPaneWnd()->Print(text);
}

UTIL::ProgressBarIF1* VelaAppContextGui::GetProgressBar() { return m_app.GetMainFrame(); }

STPIF::STPHelperIF* VelaAppContextGui::GetModelListener() { return m_app.GetMainFrame(); }

VelaTreePaneIF* VelaAppContextGui::GetTreePane() { return m_treePane.get(); }

void VelaAppContextGui::ShowInstanceProperties(STPIF::Instance* instance) {
  if (VelaMVMainFrm* frame = m_app.GetMainFrame()) frame->ShowInstanceProperties(instance);
}

void VelaAppContextGui::ShowSelectionProperties(const std::vector<STPIF::Instance*>& selected) {
  if (VelaMVMainFrm* frame = m_app.GetMainFrame()) frame->ShowSelectionProperties(selected);
}

void VelaAppContextGui::UpdatePropertiesPane() {
  if (VelaMVMainFrm* frame = m_app.GetMainFrame()) frame->UpdatePropertiesPane();
}

MFC::DocPanePropertiesIF* VelaAppContextGui::GetPropertiesPaneOwner() { return m_app.GetMainFrame(); }

wxWindow* VelaAppContextGui::GetMainFrameWindow() { return m_app.GetMainFrame(); }

PropertyGridSubIF* VelaAppContextGui::GetPropertiesPaneGrid() { return m_app.GetMainFrame(); }

VelaMVViewIF* VelaAppContextGui::FindTableView(VelaMVDoc* doc, const CString& name) {
  if (!doc) return nullptr;
  for (wxView* view : doc->GetViewsVector()) {
    auto* grid = dynamic_cast<VelaMVViewGrid2*>(view);
    if (grid && grid->GetTableName() == name) return grid;
  }
  return nullptr;
}

VelaMVViewIF* VelaAppContextGui::OpenTableView(VelaMVDoc* doc, const CString& name,
                                               const std::vector<std::pair<CString, int>>& columns,
                                               const std::vector<std::vector<PSET::Property*>>& rows,
                                               const std::vector<std::int64_t>& keys) {
  wxDocTemplate* tables = m_app.FindDoctemplate(VelaApp::kTemplateGrid);
  if (!doc || !tables) return nullptr;
  VelaMVViewGrid2::SetPendingName(name);
  wxView* made = tables->CreateView(doc, 0);
  VelaMVViewGrid2::SetPendingName(CString());
  auto* view = dynamic_cast<VelaMVViewGrid2*>(made);
  if (view) view->SetTable(name, columns, rows, keys);
  return view;
}

void VelaAppContextGui::OnModelDeleting(const STPIF::STPHelper* model) {
  VelaMVMainFrm* frame = m_app.GetMainFrame();
  STPIF::Instance* shown = frame ? frame->GetShownInstance() : nullptr;
  if (shown && shown->GetSTPHelper() == model) frame->ShowInstanceProperties(nullptr);
}

bool VelaAppContextGui::IsCommandRunning() {
  VelaCommandMgr* commands = GetVelaCommandMgr();
  return commands && commands->GetCurrentCommand();
}

CString VelaAppContextGui::GetRunningCommandName() {
  VelaCommandMgr* commands = GetVelaCommandMgr();
  return commands ? commands->GetRunningName() : CString();
}

VelaProgramState VelaAppContextGui::GetProgramState() { return m_app.GetProgramState(); }

void VelaAppContextGui::RunWhenNoCommandWorks(const std::function<void()>& action, const CString& reason) {
  m_app.RunWhenNoCommandWorks(action, reason);
}

bool VelaAppContextGui::CommandWorks() { return m_app.CommandWorks(); }

VelaCommandMgr* VelaAppContextGui::GetVelaCommandMgr() {
  VelaMVMainFrm* frame = m_app.GetMainFrame();
  return frame ? frame->GetCommandMgr() : nullptr;
}

std::map<unsigned, MFC::CommandRecord>* VelaAppContextGui::GetCommandMap() {
  VelaMVMainFrm* frame = m_app.GetMainFrame();
  return frame ? &frame->GetCommandMap() : nullptr;
}

bool VelaAppContextGui::IsPropertyBeingEdited() {
  VelaMVMainFrm* frame = m_app.GetMainFrame();
  if (!frame || !frame->UsesPropertiesPane() || !frame->GetPropertiesWnd()) return false;
  wxPropertyGrid* grid = frame->GetPropertiesWnd()->GetGrid();
  // Without any focus the grid would count its missing editor as focused.
  return grid && wxWindow::FindFocus() && grid->GetEditorControl() && grid->IsEditorFocused();
}

bool VelaAppContextGui::HasPaneEditsNotApplied(const VelaMVDoc* doc) {
  VelaMVMainFrm* frame = m_app.GetMainFrame();
  return frame && frame->HasPaneEditsNotApplied(doc);
}

bool VelaAppContextGui::SettlePaneEdits(const VelaMVDoc* doc) {
  VelaMVMainFrm* frame = m_app.GetMainFrame();
  return !frame || frame->SettlePaneEdits(doc);
}

void VelaAppContextGui::DropPaneEdits(const VelaMVDoc* doc) {
  if (VelaMVMainFrm* frame = m_app.GetMainFrame()) frame->DropPaneEdits(doc);
}

void VelaAppContextGui::LetPaneGoOf(const VelaMVDoc* doc) {
  if (VelaMVMainFrm* frame = m_app.GetMainFrame()) frame->LetPaneGoOf(doc);
}

bool VelaAppContextGui::RunCommandWithParams(const CString& name, std::vector<PSET::Property*>& params) {
  VelaMVMainFrm* frame = m_app.GetMainFrame();
  if (!frame) throw GE3D::Exception(L"There is no main window to run " + name + L" in.");
  return frame->RunCommand(name, params);
}

void VelaAppContextGui::SendFrameCommand(int id) {
  VelaMVMainFrm* frame = m_app.GetMainFrame();
  if (!frame) return;
  wxCommandEvent event(wxEVT_MENU, id);
  event.SetEventObject(frame);
  frame->GetEventHandler()->ProcessEvent(event);
}

void VelaAppContextGui::SetPendingOpenPath(const CString& path) { m_app.SetPendingOpenPath(path); }

namespace {

// Releases the views an arrangement held once the toolkit has settled: it lays the moved windows out in frames of its
// own after the arrangement (sizes and exposes), so the views stay held until a check interval passes with no size and
// no paint for any of them (at most kMostChecks intervals). Released, each lays out once at the size it ended with and
// draws once. Deletes itself when done.
class ArrangementRelease : public wxTimer {
 public:
  static constexpr int kCheckMs = 60;
  static constexpr int kMostChecks = 30;

  explicit ArrangementRelease(std::vector<MVGL::MVGLView*> views) : m_views(views.begin(), views.end()) {
    Start(kCheckMs, wxTIMER_CONTINUOUS);
  }
  void Notify() override {
    bool active = false;
    for (wxWeakRef<MVGL::MVGLView>& view : m_views) {
      if (view && view->TakeHeldActivity()) active = true;
    }
    if (active && ++m_checks < kMostChecks) return;
    Stop();
    for (wxWeakRef<MVGL::MVGLView>& view : m_views) {
      if (view) view->HoldLayout(false);
    }
    delete this;
  }

 private:
  std::vector<wxWeakRef<MVGL::MVGLView>> m_views;
  int m_checks = 0;
};

// The views of the open models held in their layout (MVGL::MVGLView::HoldLayout) while the child windows are arranged:
// that takes many steps (each page out of its group and back, then a split each), each of which gives every page a
// size of its own, and each size would give the view a new layout and a new frame. The notebook is frozen while the
// object lives, so that neither it nor its tab groups are painted in between; the views are released once the toolkit
// has settled (ArrangementRelease).
class ArrangementHold {
 public:
  ArrangementHold(wxWindow& notebook, const std::vector<VelaMVDoc*>& docs) : m_notebook(notebook) {
    for (VelaMVDoc* doc : docs) {
      for (wxView* view : doc->GetViewsVector()) {
        if (auto* glView = dynamic_cast<MVGL::MVGLView*>(view); glView && !glView->IsLayoutHeld()) {
          glView->HoldLayout(true);
          m_views.push_back(glView);
        }
      }
    }
    m_notebook.Freeze();
  }
  ~ArrangementHold() {
    m_notebook.Thaw();
    if (!m_views.empty()) new ArrangementRelease(std::move(m_views));
  }
  ArrangementHold(const ArrangementHold&) = delete;
  ArrangementHold& operator=(const ArrangementHold&) = delete;

 private:
  wxWindow& m_notebook;
  std::vector<MVGL::MVGLView*> m_views;
};

}  // namespace

void VelaAppContextGui::ArrangeChildWindows(WindowArrangement arrangement) {
  VelaMVMainFrm* frame = m_app.GetMainFrame();
  auto* notebook = frame ? dynamic_cast<MFC::MDIClientWindow*>(frame->GetClientWindow()) : nullptr;
  if (!notebook || notebook->GetPageCount() < 2) return;
  const ArrangementHold hold(*notebook, GetVelaMVDocs());
  wxWindow* selected = notebook->GetCurrentPage();
  // One tab group first: the pages after the first come out and go back into the first page's group, in order.
  struct Page {
    wxWindow* window;
    wxString text;
    wxBitmap bitmap;
  };
  std::vector<Page> pages;
  for (size_t i = notebook->GetPageCount(); i-- > 1;) {
    pages.insert(pages.begin(), Page{notebook->GetPage(i), notebook->GetPageText(i), notebook->GetPageBitmap(i)});
    notebook->RemovePage(i);
  }
  notebook->SetSelection(0);
  for (const Page& page : pages) notebook->AddPage(page.window, page.text, false, page.bitmap);
  if (arrangement != WindowArrangement::kCascade) {
    notebook->SplitEvenly(arrangement == WindowArrangement::kTileHorizontal ? wxBOTTOM : wxRIGHT);
  }
  const int index = selected ? notebook->GetPageIndex(selected) : wxNOT_FOUND;
  if (index != wxNOT_FOUND) notebook->SetSelection(static_cast<size_t>(index));
}

void VelaAppContextGui::CloseVelaMVDoc(VelaMVDoc* doc) {
  if (!doc) return;
  // A command that waits in the document (Close All run inside its wait) is cancelled first: the document closes
  // once it has ended.
  m_app.RunWhenNoCommandWorks(
      [this, doc] {
        wxDocManager* manager = m_app.GetDocManager();
        const std::vector<VelaMVDoc*> docs = GetVelaMVDocs();
        if (!manager || std::find(docs.begin(), docs.end(), doc) == docs.end()) return;
        doc->Modify(false);
        manager->CloseDocument(doc, true);
      },
      L"its model is being closed.");
}

void VelaAppContextGui::ApplyPaneFonts() {
  VelaMVMainFrm* frame = m_app.GetMainFrame();
  if (!frame) return;
  if (frame->UsesPropertiesPane() && frame->GetPropertiesWnd()) frame->GetPropertiesWnd()->SetFontFromSysVal();
  if (frame->UsesTreePane() && frame->GetTreeWnd()) frame->GetTreeWnd()->SetFontFromSysVal();
  if (frame->UsesCommandPane() && frame->GetCommandPaneWnd()) frame->GetCommandPaneWnd()->SetFontFromSysVal();
}

std::vector<std::pair<CString, MFC::DocPaneA*>> VelaAppContextGui::GetDockingPanes() {
  std::vector<std::pair<CString, MFC::DocPaneA*>> panes;
  VelaMVMainFrm* frame = m_app.GetMainFrame();
  if (!frame) return panes;
  if (frame->UsesPropertiesPane() && frame->GetPropertiesWnd()) panes.emplace_back(L"prop", frame->GetPropertiesWnd());
  if (frame->UsesCommandPane() && frame->GetCommandPaneWnd())
    panes.emplace_back(L"command", frame->GetCommandPaneWnd());
  if (frame->UsesTreePane() && frame->GetTreeWnd()) panes.emplace_back(L"proj", frame->GetTreeWnd());
  return panes;
}
