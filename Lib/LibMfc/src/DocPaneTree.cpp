// The project-tree pane's window: a panel docked in the main frame that holds one tree widget per document.
#include "LibMfc/DocPaneTree.h"

#include <wx/app.h>
#include <wx/aui/framemanager.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <memory>

#include "Lib3d/Base/Assert.h"
#include "LibCtrl/CtTreeCtrlImp.h"
#include "LibMfc/CatchAtEventBoundary.h"
#include "LibMfc/DocPaneTreeIF.h"
#include "LibMfc/MFCMainFrameMDI.h"
#include "LibMfc/WxFont.h"
#include "LibMfc/WxText.h"
#include "PaneInfo.h"

namespace MFC {

namespace {

constexpr int kIdTreePane = 7017;

// The owner of a pane in a frame used without one: no undo, no images, nobody to tell.
class NoTreeOwner : public DocPaneTreeIF {
 public:
  UTIL::DocUndoMgr* DocPaneTreeIF_GetUndoMgr() override { return nullptr; }
  void DocPaneTreeIF_OnCommand(const CString&, UTIL::TreeNode*) override {}
  wxImageList* DocPaneTreeIF_GetImageList() override { return nullptr; }
  void DocPaneTreeIF_OnSelChanged(UTIL::TreeNode*) override {}
};

NoTreeOwner g_noTreeOwner;

wxWindow* MakePanel(MFCMainFrameMDI* frame) {
  auto* panel = new wxPanel(frame, kIdTreePane);
  // Before the first document the pane shows no tree: an empty tree's colour.
  panel->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
  panel->SetSizer(new wxBoxSizer(wxVERTICAL));
  return panel;
}

}  // namespace

// The window side of the pane: it makes the tree widgets in the panel, lays them out, pops up their menus and
// is the boundary of their events.
class DocPaneTree::Window : public Imp::WindowIF, public CT::CtTreeCtrlIF {
 public:
  Window(DockedPane& pane, MFCMainFrameMDI* frame) : m_pane(pane), m_frame(frame) {
    m_popup = [](wxWindow* tree, wxMenu& menu, const wxPoint& point) {
      const int id = tree->GetPopupMenuSelectionFromUser(menu, point);
      return id == wxID_NONE ? 0 : id;
    };
  }

  std::unique_ptr<CT::TreeItemsIF> CreateTree(CT::CtTreeCtrlIF* owner, wxImageList* images) override {
    m_logic = owner;
    wxWindow* panel = m_pane.GetWindow();
    auto tree = std::make_unique<CT::CtTreeCtrlImp>(panel, this, images);
    tree->SetTreeFont(m_font.IsOk() ? m_font : panel->GetFont());
    panel->GetSizer()->Add(tree->GetWidget(), 1, wxEXPAND);
    return tree;
  }

  void ReleaseTree(std::unique_ptr<CT::TreeItemsIF> tree) override {
    // Deleted after the event: the widget may be the one whose key or menu closed the document. Should the
    // program end first, the pane's window has taken the widget with it, and only the items' memory is left.
    wxTheApp->CallAfter([released = std::shared_ptr<CT::TreeItemsIF>(std::move(tree))] {});
  }

  int PopupMenu(CT::TreeItemsIF* tree, const std::vector<std::pair<int, CString>>& entries,
                const wxPoint& clientPoint) override {
    auto* control = dynamic_cast<CT::CtTreeCtrlImp*>(tree);
    if (!control || !control->GetWidget()) return 0;
    // wxWidgets takes menu ids below 32767 only: the menu numbers its entries from 1, and the chosen entry's
    // number turns back into the pane's id.
    wxMenu menu;
    for (std::size_t i = 0; i < entries.size(); ++i) menu.Append(static_cast<int>(i) + 1, ToWx(entries[i].second));
    const int chosen = m_popup(control->GetWidget(), menu, clientPoint);
    return chosen >= 1 && chosen <= static_cast<int>(entries.size()) ? entries[chosen - 1].first : 0;
  }

  void AdjustLayout(CT::TreeItemsIF* current, const CString& caption) override {
    wxWindow* panel = m_pane.GetWindow();
    panel->Layout();
    if (auto* control = dynamic_cast<CT::CtTreeCtrlImp*>(current); control && control->GetWidget()) {
      control->GetWidget()->Refresh();
      control->GetWidget()->Update();
    }
    wxAuiPaneInfo& info = m_frame->GetAuiManager().GetPane(panel);
    if (info.IsOk() && info.caption != ToWx(caption)) {
      info.Caption(ToWx(caption));
      m_frame->GetAuiManager().Update();
    }
  }

  void CtTreeCtrlIF_Selchanged(CT::TreeItemId item) override {
    CatchAtEventBoundary(m_frame, [&] { m_logic->CtTreeCtrlIF_Selchanged(item); });
  }
  void CtTreeCtrlIF_RightClick(const wxPoint& clientPoint) override {
    CatchAtEventBoundary(m_frame, [&] { m_logic->CtTreeCtrlIF_RightClick(clientPoint); });
  }
  bool CtTreeCtrlIF_PreTranslateKeyDown(int keyCode) override {
    bool taken = false;
    CatchAtEventBoundary(m_frame, [&] { taken = m_logic->CtTreeCtrlIF_PreTranslateKeyDown(keyCode); });
    return taken;
  }

  DockedPane& m_pane;
  MFCMainFrameMDI* m_frame;
  CT::CtTreeCtrlIF* m_logic = nullptr;
  MenuPopup m_popup;
  wxFont m_font;
};

DocPaneTree::DocPaneTree(DocPaneTreeIF* owner, MFCMainFrameMDI* frame, const CString& caption)
    : DockedPane(frame->GetAuiManager(), MakePanel(frame), RightColumnPaneInfo(L"tree", caption, 0, 100000)),
      m_pWindowSide(std::make_unique<Window>(*this, frame)),
      m_pImp(std::make_unique<Imp>(owner ? owner : &g_noTreeOwner, m_pWindowSide.get(), caption)) {
  SetFontFromSysVal();
}

DocPaneTree::~DocPaneTree() { m_pImp.reset(); }

void DocPaneTree::AddRoot(MFCDoc* key, UTIL::TreeNode* root) { m_pImp->AddRoot(key, root); }

void DocPaneTree::ChangeCurrent(MFCDoc* key) { m_pImp->ChangeCurrent(key); }

void DocPaneTree::RemoveDocument(MFCDoc* key) { m_pImp->RemoveDocument(key); }

void DocPaneTree::SetFontFromSysVal() {
  m_pWindowSide->m_font = FontFromSysVal(L"Font_TreeWindow");
  for (const auto& [key, tree] : m_pImp->GetTrees()) {
    if (auto* control = dynamic_cast<CT::CtTreeCtrlImp*>(tree.get())) control->SetTreeFont(m_pWindowSide->m_font);
  }
}

void DocPaneTree::SetMenuPopup(MenuPopup popup) { m_pWindowSide->m_popup = std::move(popup); }

}  // namespace MFC
