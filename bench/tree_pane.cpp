// The tree pane attaching an office25-sized project tree (25 projects of an office model's shape, about 400,000
// nodes) with AddRoot: once into the wxTreeCtrl-backed control (items mirrored lazily into the widget), once into
// the memory control alone. Needs a display (Xvfb). Prints one JSON line: nodes, attach_ms, memory_ms, rss_mb.
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "BenchClock.h"
#include "Lib3d/Util/TreeNode.h"
#include "LibCtrl/CtTreeCtrlImp.h"
#include "LibCtrl/TreeItemsMemory.h"
#include "LibMfc/DocPaneTree.h"
#include "LibMfc/DocPaneTreeIF.h"

namespace {

using UTIL::TreeNode;

class NoOwner : public MFC::DocPaneTreeIF {
 public:
  UTIL::DocUndoMgr* DocPaneTreeIF_GetUndoMgr() override { return nullptr; }
  void DocPaneTreeIF_OnCommand(const CString&, TreeNode*) override {}
  wxImageList* DocPaneTreeIF_GetImageList() override { return nullptr; }
  void DocPaneTreeIF_OnSelChanged(TreeNode*) override {}
};

// Trees on the screen (in the frame) or in memory.
class Window : public MFC::DocPaneTree::Imp::WindowIF {
 public:
  explicit Window(wxWindow* parent) : m_parent(parent) {}
  std::unique_ptr<CT::TreeItemsIF> CreateTree(CT::CtTreeCtrlIF* owner, wxImageList* images) override {
    if (!m_parent) return std::make_unique<CT::TreeItemsMemory>(owner);
    auto tree = std::make_unique<CT::CtTreeCtrlImp>(m_parent, owner, images);
    tree->GetWidget()->SetSize(m_parent->GetClientSize());
    return tree;
  }
  int PopupMenu(CT::TreeItemsIF*, const std::vector<std::pair<int, CString>>&, const wxPoint&) override { return 0; }
  void AdjustLayout(CT::TreeItemsIF*, const CString&) override {}
  void ReleaseTree(std::unique_ptr<CT::TreeItemsIF>) override {}

 private:
  wxWindow* m_parent;
};

// 25 projects, each a site with a building of 6 storeys, each storey with 10 groups of 266 elements.
std::unique_ptr<TreeNode> MakeOffice25(std::size_t& count) {
  auto root = std::make_unique<TreeNode>(nullptr, L"office25", TreeNode::MenuEntries{}, 0);
  count = 1;
  for (int p = 0; p < 25; ++p) {
    auto* project = new TreeNode(root.get(), L"Project", {{L"Show", L"_CmdShow"}}, 1);
    auto* site = new TreeNode(project, L"Site", {}, 2);
    auto* building = new TreeNode(site, L"Building", {}, 3);
    count += 3;
    for (int s = 0; s < 6; ++s) {
      auto* storey = new TreeNode(building, L"Storey " + CString(std::to_wstring(s)), {}, 4);
      ++count;
      for (int g = 0; g < 10; ++g) {
        auto* group = new TreeNode(storey, L"IfcWallStandardCase", {}, 5);
        ++count;
        for (int e = 0; e < 266; ++e) {
          new TreeNode(group, L"Basic Wall:Interior - 138mm Partition " + CString(std::to_wstring(e)), {}, 6);
          ++count;
        }
      }
    }
  }
  return root;
}

double AttachMs(wxWindow* parent, TreeNode* root) {
  NoOwner owner;
  Window window(parent);
  MFC::DocPaneTree::Imp pane(&owner, &window, L"Project View");
  auto* key = reinterpret_cast<MFC::MFCDoc*>(0x1000);
  const auto start = std::chrono::steady_clock::now();
  pane.AddRoot(key, root);
  if (wxTheApp) wxTheApp->ProcessPendingEvents();
  const auto end = std::chrono::steady_clock::now();
  pane.DetachRoot(key, root);
  return BENCH::Ms(start, end);
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "tree_pane: needs a display (for example Xvfb :99 and DISPLAY=:99)\n");
    return 1;
  }
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "tree_pane: the user interface did not start\n");
    return 1;
  }
  int status = 0;
  try {
    std::size_t nodes = 0;
    std::unique_ptr<TreeNode> root = MakeOffice25(nodes);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "tree_pane", wxPoint(0, 0), wxSize(300, 600));
    frame->Show();
    // Each measured twice, the first run warming the allocator; the second counts.
    AttachMs(nullptr, root.get());
    const double memoryMs = AttachMs(nullptr, root.get());
    AttachMs(frame, root.get());
    const double attachMs = AttachMs(frame, root.get());
    frame->Destroy();
    std::printf("{\"bench\":\"tree_pane\",\"nodes\":%zu,\"attach_ms\":%.1f,\"memory_ms\":%.1f,\"rss_mb\":%ld}\n", nodes,
                attachMs, memoryMs, BENCH::PeakRssMb());
  } catch (...) {
    std::fprintf(stderr, "tree_pane: failed\n");
    status = 1;
  }
  wxEntryCleanup();
  return status;
}
