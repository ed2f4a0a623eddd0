// The spatial structure commands run by name over a small model with their dialogs answered: the parent id from
// the parameter chosen in the dialog, the created instance, one undo taking the whole creation back (also the
// owner history the creator added) and redo making it again; a cancelled dialog leaves the model, the undo list
// and the modified flag as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "App/CtIfcCCheckListBox.h"
#include "App/DlgAddGrid.h"
#include "App/DlgAddSpatial.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "CommandsTestSupport.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Util/DocUndoMgr.h"
#include "LibDlg/DlgCommon.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibPlatform/Environment.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibUnitTest/Prerequisite.h"
#include "LibUnitTest/TempXdg.h"

namespace {

class IfcCreateWindow : public IfcCommandsTest {
 protected:
  IfcCreateWindow()
      : IfcCommandsTest({L"_CmdUndo", L"_CmdRedo", L"_CmdUndoMark", L"_CmdCreateIfcSite", L"_CmdCreateIfcBuilding",
                         L"_CmdCreateIfcBuildingStorey", L"_CmdCreateIfcGrid"}) {}
  void SetUp() override {
    KESTREL_REQUIRE(MFCTESTING::StartUserInterface(), "a display for the dialogs (scripts/test starts Xvfb)");
    Open("spatial.ifc");
  }
  // Runs the command with the parent id as its parameter.
  void RunWith(const CString& name, int parentId) {
    PSET::PropertyInt id(nullptr, L"", parentId);
    Run(name, {&id});
  }

  LIBUNITTEST::TempXdg m_folders{"create"};
};

TEST_F(IfcCreateWindow, EachCreationIsOneUndoStepWithWhatTheCreatorAdded) {
  struct Case {
    const wchar_t* command;
    int parentId;
    const wchar_t* type;  // of the created instance
    int chosen;           // the parent the dialog shows chosen
  };
  const Case cases[] = {{L"_CmdCreateIfcSite", 1, L"IfcSite", 1},
                        {L"_CmdCreateIfcBuilding", 10, L"IfcBuilding", 10},
                        {L"_CmdCreateIfcBuildingStorey", 20, L"IfcBuildingStorey", 20},
                        {L"_CmdCreateIfcGrid", 20, L"IfcGrid", 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(PLATFORM::WideToUtf8(c.command));
    const int all = Live();
    const int ofType = Live(c.type);
    int chosen = -2;
    {
      DLG::ModalAnswerScope answer([&](DLG::DlgCommon& dialog) {
        if (auto* spatial = dynamic_cast<DlgAddSpatialA*>(&dialog))
          chosen = spatial->GetLogic().m_parents.GetSelectedId();
        if (auto* grid = dynamic_cast<DlgAddGrid*>(&dialog)) chosen = grid->GetLogic().m_buildings.GetSelectedId();
        return dialog.PressButton(wxID_OK);
      });
      RunWith(c.command, c.parentId);
    }
    EXPECT_EQ(chosen, c.chosen);
    EXPECT_EQ(Live(c.type), ofType + 1);
    EXPECT_TRUE(m_doc->IsModified());
    const int created = Live();
    Run(L"_CmdUndo");
    EXPECT_EQ(Live(), all) << "everything the command wrote goes, the owner history the first one added too";
    EXPECT_FALSE(m_doc->IsModified());
    Run(L"_CmdRedo");
    EXPECT_EQ(Live(), created);
    Run(L"_CmdUndo");
  }
}

TEST_F(IfcCreateWindow, ACancelledDialogLeavesTheModelTheUndoListAndTheFlagAsTheyWere) {
  // An earlier creation, so that there is a step to keep.
  {
    DLG::ModalAnswerScope answer([](DLG::DlgCommon& dialog) { return dialog.PressButton(wxID_OK); });
    RunWith(L"_CmdCreateIfcBuildingStorey", 20);
  }
  for (const wchar_t* command : {L"_CmdCreateIfcSite", L"_CmdCreateIfcGrid"}) {
    SCOPED_TRACE(PLATFORM::WideToUtf8(command));
    const int all = Live();
    const std::size_t units = m_doc->GetUndoMgr()->GetUnits().size();
    const bool modified = m_doc->IsModified();
    {
      DLG::ModalAnswerScope answer([](DLG::DlgCommon& dialog) { return dialog.PressButton(wxID_CANCEL); });
      RunWith(command, command == CString(L"_CmdCreateIfcSite") ? 1 : 20);
    }
    EXPECT_EQ(Live(), all);
    EXPECT_EQ(m_doc->GetUndoMgr()->GetUnits().size(), units);
    EXPECT_EQ(m_doc->IsModified(), modified);
  }
  Run(L"_CmdUndo");
  EXPECT_EQ(Live(L"IfcBuildingStorey"), 3) << "the earlier creation is still one step";
}

TEST_F(IfcCreateWindow, TheGridGoesOnTheCheckedStoreysOfTheChosenBuilding) {
  {
    DLG::ModalAnswerScope answer([](DLG::DlgCommon& dialog) {
      auto& grid = dynamic_cast<DlgAddGrid&>(dialog);
      grid.GetStoreyList()->Check(1, false);  // First
      return dialog.PressButton(wxID_OK);
    });
    RunWith(L"_CmdCreateIfcGrid", 20);
  }
  const std::vector<STPIF::Instance*> grids = m_model->GetDataInstMgr()->FindInstances(L"IfcGrid", true);
  ASSERT_EQ(grids.size(), 1u);
  // Contained in the first storey checked, referred to by the other.
  const auto storeys = [&](const wchar_t* type) {
    std::vector<int> ids;
    for (STPIF::Instance* relation : m_model->GetDataInstMgr()->FindInstances(type, true)) {
      const std::vector<STPIF::Instance*> elements = relation->GetInstances(L"RelatedElements");
      if (std::find(elements.begin(), elements.end(), grids[0]) != elements.end())
        ids.push_back(static_cast<int>(relation->GetInstance(L"RelatingStructure")->GetId()));
    }
    return ids;
  };
  EXPECT_EQ(storeys(L"IfcRelContainedInSpatialStructure"), (std::vector<int>{30}));
  EXPECT_EQ(storeys(L"IfcRelReferencedInSpatialStructure"), (std::vector<int>{50}));
}

}  // namespace
