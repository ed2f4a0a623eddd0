// The window commands in the running application: another 3D view with its node, the three arrangements of the
// child windows, the open command through the frame, operations the user starts after a Cancel, and the panes
// dialog over the frame's docking panes.
#include <wx/aui/framemanager.h>  // first: the MDI header tests wxUSE_AUI before it includes anything
#include <wx/aui/tabmdi.h>
#include <wx/listctrl.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "App/DlgDispDockPane.h"
#include "App/TreeNodeView.h"
#include "App/TreeNodeViewGroup.h"
#include "App/VelaApp.h"
#include "App/VelaDbDatabaseA.h"
#include "App/VelaDbDocument.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVMainFrm.h"
#include "App/VelaMVView3D.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Util/DocUndoMgr.h"
#include "LibDlg/DlgCommon.h"
#include "LibGL/Facet.h"
#include "LibGL/Model.h"
#include "LibGlobal/Global.h"
#include "LibMVGL/MVGLView.h"
#include "LibMfc/DocPaneCommand.h"
#include "LibMfc/DocPaneProperties.h"
#include "LibMfc/DocPaneTree.h"
#include "LibMfc/MDIClientWindow.h"
#include "LibMfc/RibbonStatusBar.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/TextConv.h"
#include "ShellTestSupport.h"

namespace SHELLTEST {
namespace {

using WindowCommands = AppWindowTest;

// The 3D view nodes under the views group of the document's tree.
std::vector<TreeNodeView3D*> View3DNodes(VelaMVDoc* doc) {
  std::vector<TreeNodeView3D*> nodes;
  std::vector<UTIL::TreeNode*> groups;
  CollectViewGroups<TreeNodeViewGroupViews>(doc->m_velaDocument->GetDatabase()->GetRootNode(), groups);
  for (UTIL::TreeNode* group : groups) {
    for (UTIL::TreeNode* child : group->GetChildren()) {
      if (auto* node = dynamic_cast<TreeNodeView3D*>(child); node && !node->IsDeleted()) nodes.push_back(node);
    }
  }
  return nodes;
}

// The screen rectangles of the child windows' pages.
std::vector<wxRect> PageRects(wxAuiMDIClientWindow* notebook) {
  std::vector<wxRect> rects;
  for (size_t i = 0; i < notebook->GetPageCount(); ++i) rects.push_back(notebook->GetPage(i)->GetScreenRect());
  return rects;
}

TEST_F(WindowCommands, ThreeViewsAreTiledBothWaysAndCascadedIntoOneGroup) {
  VelaMVDoc* doc = App().OnFileOpen(SampleHouse());
  ASSERT_NE(doc, nullptr);
  VelaMVMainFrm* frame = App().GetMainFrame();
  const size_t nodesBefore = View3DNodes(doc).size();
  const size_t unitsBefore = doc->GetUndoMgr()->GetUnits().size();
  frame->RunCommand(L"_CmdView3D");
  frame->RunCommand(L"_CmdView3D");
  MFCTESTING::Pump(100);

  // Two more 3D views, each with its node under the views group; nothing to undo, nothing to save.
  ASSERT_EQ(doc->GetViewsVector().size(), 3u);
  EXPECT_EQ(View3DNodes(doc).size(), nodesBefore + 2);
  EXPECT_EQ(doc->GetUndoMgr()->GetUnits().size(), unitsBefore);
  EXPECT_FALSE(doc->IsModified());

  wxAuiMDIClientWindow* notebook = frame->GetClientWindow();
  ASSERT_EQ(notebook->GetPageCount(), 3u);
  frame->RunCommand(L"_CmdWindowTileVert");
  MFCTESTING::Pump(200);
  // How many different left edges and top edges the pages have.
  const auto edges = [&] {
    std::set<int> lefts, tops;
    for (const wxRect& rect : PageRects(notebook)) lefts.insert(rect.x), tops.insert(rect.y);
    return std::make_pair(lefts.size(), tops.size());
  };
  EXPECT_EQ(edges(), std::make_pair(size_t{3}, size_t{1})) << "side by side";

  frame->RunCommand(L"_CmdWindowTileHorz");
  MFCTESTING::Pump(200);
  EXPECT_EQ(edges(), std::make_pair(size_t{1}, size_t{3})) << "one above the other";

  frame->RunCommand(L"_CmdWindowCascade");
  MFCTESTING::Pump(200);
  const std::vector<wxRect> rects = PageRects(notebook);
  EXPECT_EQ(rects[0], rects[1]);
  EXPECT_EQ(rects[1], rects[2]);
  EXPECT_EQ(notebook->GetPageCount(), 3u);
}

// An arrangement lays each view out once and draws it once, however many steps the child windows go through (each
// page out of its group and back, a split each), whichever arrangement comes after whichever: with many windows the
// layouts and frames of the steps in between held the window for seconds. A view whose page is hidden by the
// arrangement (behind another tab) draws nothing. The views have been shown once before (a view's first showing sets
// its engine up, with frames of its own).
TEST_F(WindowCommands, AnArrangementLaysOutAndDrawsEachViewAtMostOnce) {
  VelaMVDoc* doc = App().OnFileOpen(SampleHouse());
  ASSERT_NE(doc, nullptr);
  VelaMVMainFrm* frame = App().GetMainFrame();
  for (int i = 0; i < 4; ++i) frame->RunCommand(L"_CmdView3D");
  MFCTESTING::Pump(200);
  std::vector<MVGL::MVGLView*> views;
  for (wxView* view : doc->GetViewsVector()) {
    if (auto* glView = dynamic_cast<MVGL::MVGLView*>(view)) views.push_back(glView);
  }
  ASSERT_EQ(views.size(), 5u);
  ASSERT_EQ(frame->GetClientWindow()->GetPageCount(), 5u);
  // Every view shown once first: a view's first showing sets its engine up, with frames of its own.
  frame->RunCommand(L"_CmdWindowTileVert");
  for (MVGL::MVGLView* view : views) EXPECT_TRUE(MFCTESTING::PumpUntil([view] { return !view->IsLayoutHeld(); }));
  for (MVGL::MVGLView* view : views) EXPECT_TRUE(MFCTESTING::PumpUntil([view] { return view->GetDrawCount() > 0; }));
  MFCTESTING::Pump(300);
  const wchar_t* const arrangements[] = {L"_CmdWindowTileVert", L"_CmdWindowTileHorz", L"_CmdWindowCascade",
                                         L"_CmdWindowTileHorz", L"_CmdWindowCascade",  L"_CmdWindowTileVert",
                                         L"_CmdWindowTileVert"};
  for (const wchar_t* command : arrangements) {
    SCOPED_TRACE(PLATFORM::WideToUtf8(command));
    std::vector<std::pair<int, int>> before;
    std::vector<int> presentsBefore;
    for (MVGL::MVGLView* view : views) {
      before.emplace_back(view->GetLayoutCount(), view->GetDrawCount());
      presentsBefore.push_back(view->GetEngine()->GetPresentCount());
    }
    frame->RunCommand(command);
    // The views are released once the toolkit has settled; what they asked for then has been drawn a moment later.
    EXPECT_TRUE(MFCTESTING::PumpUntil([&] {
      return std::none_of(views.begin(), views.end(), [](MVGL::MVGLView* view) { return view->IsLayoutHeld(); });
    }));
    MFCTESTING::Pump(300);
    int drawn = 0;
    for (size_t i = 0; i < views.size(); ++i) {
      EXPECT_LE(views[i]->GetLayoutCount() - before[i].first, 1) << "view " << i;
      EXPECT_LE(views[i]->GetDrawCount() - before[i].second, 1) << "view " << i;
      // A view whose size stayed shows its last frame again.
      drawn +=
          views[i]->GetDrawCount() - before[i].second + views[i]->GetEngine()->GetPresentCount() - presentsBefore[i];
    }
    // The views shown after it are on the screen: all of them side by side, at least the selected one in one group.
    const bool cascade = std::wstring(command) == L"_CmdWindowCascade";
    EXPECT_GE(drawn, cascade ? 1 : 5);
    if (cascade) continue;
    // Side by side the views share the area evenly (the notebook's own splits left the first one no room).
    std::vector<int> lengths;
    for (MVGL::MVGLView* view : views) {
      const wxSize size = view->GetCanvas()->GetSize();
      lengths.push_back(std::wstring(command) == L"_CmdWindowTileVert" ? size.x : size.y);
    }
    const auto [shortest, longest] = std::minmax_element(lengths.begin(), lengths.end());
    EXPECT_GE(*shortest * 10, *longest * 9) << testing::PrintToString(lengths);
  }
}

// Where the area cannot hold a band (row or column) for every group at its least size, the bands hold several groups.
TEST(WindowGrid, TheGroupsTakeAsFewBandsEachAsTheAreaAllows) {
  struct Case {
    int count, length, least, between;
    MFC::MDIClientWindow::Grid grid;
  };
  const Case cases[] = {
      {4, 475, 45, 7, {4, 1}},     // four rows fit
      {9, 475, 45, 7, {9, 1}},     // nine rows of 45 and eight sashes: 469 pixels
      {10, 475, 45, 7, {5, 2}},    // ten do not: five rows of two
      {15, 475, 45, 7, {8, 2}},    // the last row holds one group
      {40, 475, 45, 7, {8, 5}},    //
      {3, 10, 45, 7, {1, 3}},      // not even one band fits: one band of all
      {15, 1331, 45, 7, {15, 1}},  // side by side across a wide area
  };
  for (const Case& c : cases) {
    const MFC::MDIClientWindow::Grid grid = MFC::MDIClientWindow::GridOf(c.count, c.length, c.least, c.between);
    EXPECT_EQ(std::make_pair(grid.bands, grid.perBand), std::make_pair(c.grid.bands, c.grid.perBand))
        << c.count << " groups in " << c.length;
  }
}

// Every arrangement, from every other, shows every child window with its tab on the screen, each page inside the area
// and none over another, however many windows there are: with fifteen rows below their tab rows the pages were given
// no height, and a window the toolkit cannot make that small keeps its former size on the screen, so that the first
// page hid every group after it (and a former column stood over the rows).
class ManyWindows : public WindowCommands, public ::testing::WithParamInterface<int> {};

TEST_P(ManyWindows, EveryArrangementShowsEveryWindowWithItsTab) {
  VelaMVDoc* doc = App().OnFileOpen(SampleHouse());
  ASSERT_NE(doc, nullptr);
  VelaMVMainFrm* frame = App().GetMainFrame();
  // A window of the size a person's is on a screen of 1600 by 1000 with the panes shown: its area about 475 pixels
  // high.
  frame->SetSize(0, 0, 1280, 850);
  for (int i = 1; i < GetParam(); ++i) frame->RunCommand(L"_CmdView3D");
  MFCTESTING::Pump(100);
  auto* notebook = dynamic_cast<MFC::MDIClientWindow*>(frame->GetClientWindow());
  ASSERT_NE(notebook, nullptr);
  ASSERT_EQ(notebook->GetPageCount(), static_cast<size_t>(GetParam()));
  const wchar_t* const arrangements[] = {L"_CmdWindowTileHorz", L"_CmdWindowCascade",  L"_CmdWindowTileHorz",
                                         L"_CmdWindowTileVert", L"_CmdWindowTileHorz", L"_CmdWindowTileVert",
                                         L"_CmdWindowCascade",  L"_CmdWindowTileVert"};
  for (const wchar_t* command : arrangements) {
    SCOPED_TRACE(PLATFORM::WideToUtf8(command));
    frame->RunCommand(command);
    // The views are released once the toolkit has settled.
    EXPECT_TRUE(MFCTESTING::PumpUntil([&] {
      const wxViewVector views = doc->GetViewsVector();
      return std::none_of(views.begin(), views.end(), [](wxView* view) {
        auto* glView = dynamic_cast<MVGL::MVGLView*>(view);
        return glView && glView->IsLayoutHeld();
      });
    }));
    MFCTESTING::Pump(300);
    const wxRect area = notebook->GetScreenRect();
    std::vector<wxAuiTabCtrl*> tabRows;
    for (wxWindow* child : notebook->GetChildren()) {
      if (auto* tabs = dynamic_cast<wxAuiTabCtrl*>(child); tabs && tabs->IsShown()) tabRows.push_back(tabs);
    }
    const bool cascade = std::wstring(command) == L"_CmdWindowCascade";
    EXPECT_EQ(tabRows.size(), cascade ? 1u : notebook->GetPageCount());
    std::vector<wxRect> shown;
    for (size_t i = 0; i < notebook->GetPageCount(); ++i) {
      wxWindow* page = notebook->GetPage(i);
      // Its tab in a tab row on the screen, inside the area.
      const auto row = std::find_if(tabRows.begin(), tabRows.end(),
                                    [page](wxAuiTabCtrl* tabs) { return tabs->GetIdxFromWindow(page) != wxNOT_FOUND; });
      ASSERT_NE(row, tabRows.end()) << "page " << i;
      EXPECT_TRUE(area.Contains((*row)->GetScreenRect())) << "page " << i;
      if (cascade && static_cast<int>(i) != notebook->GetSelection()) continue;
      // The page on the screen, with room for its view, inside the area and over no other.
      const wxRect rect = page->GetScreenRect();
      EXPECT_TRUE(page->IsShownOnScreen()) << "page " << i;
      EXPECT_GE(rect.height, 8) << "page " << i;
      EXPECT_GE(rect.width, 8) << "page " << i;
      EXPECT_TRUE(area.Contains(rect)) << "page " << i;
      for (const wxRect& other : shown) EXPECT_FALSE(other.Intersects(rect)) << "page " << i;
      shown.push_back(rect);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(, ManyWindows, ::testing::Values(4, 15, 24));

TEST_F(WindowCommands, TheOpenCommandOpensItsPathThroughTheFrame) {
  std::vector<PSET::Property*> params{new PSET::PropertyStr(nullptr, L"", SampleHouse())};
  App().GetMainFrame()->RunCommand(L"_CmdFileOpen", params);
  for (PSET::Property* param : params) delete param;
  ASSERT_EQ(ModelDocs().size(), 1u);
  EXPECT_EQ(ModelDocs().front()->GetPathName(), SampleHouse());
  EXPECT_TRUE(PrintedStartsWith(L"The file was opened."));
}

// After a Cancel, an operation the user starts runs to its end: a typed command and a file opened (as a dropped
// file or one of the command line is).
TEST_F(WindowCommands, ACancelDoesNotOutliveItsOperation) {
  VelaMVMainFrm* frame = App().GetMainFrame();
  MFC::RibbonStatusBar* bar = frame->GetRibbonStatusBar();
  ASSERT_NE(bar, nullptr);
  const CString canceled = GLOBAL::Global::GetMsgOfLibrary(L"GMSG_CANCELED");

  bar->SetCancel();
  VelaMVDoc* doc = App().OnFileOpen(SampleHouse());
  ASSERT_NE(doc, nullptr);
  EXPECT_FALSE(bar->IsCancelSet());
  for (const CString& line : Printed()) EXPECT_NE(line, canceled);
  const size_t shown = ShownFacets(doc);
  ASSERT_GT(shown, 0u);

  bar->SetCancel();
  frame->CommandPromptWndIF_OnEnter(L"_CmdRegen");
  EXPECT_FALSE(bar->IsCancelSet());
  EXPECT_EQ(ShownFacets(doc), shown);
  for (const CString& line : Printed()) EXPECT_NE(line, canceled);
}

// The panes dialog lists the frame's three panes, a hidden one unchecked; checking it and OK shows it, Cancel changes
// nothing.
TEST_F(WindowCommands, ThePanesDialogShowsAHiddenPaneCheckedAtOk) {
  VelaMVMainFrm* frame = App().GetMainFrame();
  MFC::DocPaneA* command = frame->GetCommandPaneWnd();
  ASSERT_NE(command, nullptr);
  command->ShowPane(false);
  MFCTESTING::Pump(50);
  ASSERT_FALSE(command->IsPaneVisible());
  const auto run = [&](bool check, int button) {
    std::vector<std::pair<std::wstring, bool>> rows;
    DLG::ModalAnswerScope scope([&](DLG::DlgCommon& dialog) {
      wxListCtrl* list = dynamic_cast<DlgDispDockPane&>(dialog).GetList();
      for (long i = 0; i < list->GetItemCount(); ++i)
        rows.emplace_back(list->GetItemText(i).ToStdWstring(), list->IsItemChecked(i));
      if (check) list->CheckItem(1, true);
      return dialog.PressButton(button);
    });
    frame->RunCommand(L"_CmdDispDocPane");
    MFCTESTING::Pump(50);
    return rows;
  };
  const std::vector<std::pair<std::wstring, bool>> hidden = {
      {L"Property window", true}, {L"Command window", false}, {L"Project window", true}};
  EXPECT_EQ(run(true, DlgDispDockPane::kIdCancel), hidden);
  EXPECT_FALSE(command->IsPaneVisible());
  EXPECT_EQ(run(true, DlgDispDockPane::kIdOk), hidden);
  EXPECT_TRUE(command->IsPaneVisible());
  EXPECT_TRUE(frame->GetPropertiesWnd()->IsPaneVisible() && frame->GetTreeWnd()->IsPaneVisible());
}

}  // namespace
}  // namespace SHELLTEST
