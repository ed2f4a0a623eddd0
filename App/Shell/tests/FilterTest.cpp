// The filter command in the running program, on a model of three storeys (two named alike but for case) with
// walls, a slab, a column and a beam: what the dialog lists, what stays selected after OK, and what the properties
// pane shows afterwards.
#include <algorithm>
#include <string>
#include <vector>

#include "App/DlgFilter.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVMainFrm.h"
#include "Lib3d/Pset/PropertySet.h"
#include "LibCtrl/CCheckListBox2.h"
#include "LibDlg/DlgCommon.h"
#include "LibGL/MeshA.h"
#include "LibMfc/DocPaneProperties.h"
#include "LibPlatform/TextConv.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "ShellTestSupport.h"

namespace SHELLTEST {
namespace {

// The file ids of the fixture's products and storeys.
constexpr int kWall1 = 70;   // IfcWall in "Ground floor"
constexpr int kSlab1 = 75;   // IfcSlab in "Ground floor"
constexpr int kWall2 = 78;   // IfcWall in "First floor"
constexpr int kColumn = 81;  // IfcColumn in "First floor", never selected
constexpr int kBeam = 84;    // IfcBeam in "GROUND floor"

class Filter : public AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    ASSERT_NE(App().OnFileOpen(Fixture("filter_storeys.ifc")), nullptr);
  }
  STPIF::Instance* Inst(int id) { return GetSTPHelper()->FindInstanceById(id); }
  bool Selected(int id) {
    const std::vector<GL3D::MeshA*> meshes = GetMeshesOfInstance(Inst(id));
    return std::any_of(meshes.begin(), meshes.end(),
                       [](const GL3D::MeshA* mesh) { return mesh->m_state == GL3D::MeshA::kStateSelected; });
  }
  std::vector<int> SelectedIds() {
    std::vector<int> ids;
    for (int id : {kWall1, kSlab1, kWall2, kColumn, kBeam}) {
      if (Selected(id)) ids.push_back(id);
    }
    return ids;
  }
};

std::vector<std::string> Texts(const DlgFilter::CheckItems& items) {
  std::vector<std::string> texts;
  for (const auto& [text, checked] : items) texts.push_back(PLATFORM::WideToUtf8(text.View()) + (checked ? "+" : "-"));
  return texts;
}

// Unchecks the entries of the list whose texts are given.
void Untick(CT::CCheckListBox2& list, const std::vector<std::string>& texts) {
  for (unsigned i = 0; i < list.GetCount(); ++i) {
    if (std::find(texts.begin(), texts.end(), list.GetString(i).utf8_string()) != texts.end()) list.Check(i, false);
  }
}

TEST_F(Filter, TheSelectionIsNarrowedByTypeAndStoreyAndThePaneFollowsWhatIsLeft) {
  const struct {
    const char* what;
    std::vector<std::string> types;    // unticked
    std::vector<std::string> storeys;  // unticked
    bool ok;
    std::vector<int> left;
    int shown;  // the instance the pane shows afterwards; 0: none (several left: the pane counts them)
  } cases[] = {
      {"nothing unticked", {}, {}, true, {kWall1, kSlab1, kWall2, kBeam}, 0},
      {"two types unticked", {"IfcWall", "IfcBeam"}, {}, true, {kSlab1}, kSlab1},
      {"a storey unticked", {}, {"First floor"}, true, {kWall1, kSlab1, kBeam}, 0},
      {"a storey whose name another ticked one has but for case",
       {},
       {"GROUND floor"},
       true,
       {kWall1, kSlab1, kWall2, kBeam},
       0},
      {"both storeys of that name unticked", {}, {"GROUND floor", "Ground floor"}, true, {kWall2}, kWall2},
      {"cancel", {"IfcWall"}, {"First floor"}, false, {kWall1, kSlab1, kWall2, kBeam}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    App().GetMainFrame()->BroadcastSelection(nullptr, {Inst(kWall1), Inst(kSlab1), Inst(kWall2), Inst(kBeam)}, 2);
    ASSERT_EQ(SelectedIds(), (std::vector<int>{kWall1, kSlab1, kWall2, kBeam}));
    STPIF::Instance* shownBefore = App().GetMainFrame()->GetShownInstance();
    DlgFilter::CheckItems types;
    DlgFilter::CheckItems storeys;
    int dialogs = 0;
    {
      DLG::ModalAnswerScope user([&](DLG::DlgCommon& dialog) {
        auto* filter = dynamic_cast<DlgFilter*>(&dialog);
        if (!filter) return static_cast<int>(wxID_CANCEL);
        ++dialogs;
        types = filter->GetTypesList()->GetItems();
        storeys = filter->GetStoreysList()->GetItems();
        Untick(*filter->GetTypesList(), c.types);
        Untick(*filter->GetStoreysList(), c.storeys);
        return filter->PressButton(c.ok ? wxID_OK : wxID_CANCEL);
      });
      App().GetMainFrame()->RunCommand(L"_CmdFilter");
    }
    ASSERT_EQ(dialogs, 1);
    // Listed as the model spells them, alphabetically, all ticked; every storey with a selected element.
    EXPECT_EQ(Texts(types), (std::vector<std::string>{"IfcBeam+", "IfcSlab+", "IfcWall+"}));
    std::vector<std::string> storeyTexts = Texts(storeys);
    std::sort(storeyTexts.begin(), storeyTexts.end());
    EXPECT_EQ(storeyTexts, (std::vector<std::string>{"First floor+", "GROUND floor+", "Ground floor+"}));
    EXPECT_EQ(SelectedIds(), c.left);
    if (c.shown >= 0) {
      EXPECT_EQ(App().GetMainFrame()->GetShownInstance(), c.shown ? Inst(c.shown) : nullptr);
      // Several left: the pane says how many, as for any selection of several.
      const std::vector<PSET::PropertySet*>& sets =
          App().GetMainFrame()->GetPropertiesWnd()->GetImp().GetPropertySets();
      if (c.left.size() > 1) {
        ASSERT_EQ(sets.size(), 1u);
        CString said;
        said.Format(L"%d elements are selected.", static_cast<int>(c.left.size()));
        EXPECT_EQ(sets.front()->GetName(), said);
      }
    } else {
      EXPECT_EQ(App().GetMainFrame()->GetShownInstance(), shownBefore);
    }
  }
}

}  // namespace
}  // namespace SHELLTEST
