// The options command without windows: the dialog's groups, the colours given back to every mesh of a product of
// two differently coloured items, the panes' fonts and the restart message when automation is turned on.
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "App/VelaAppAccess.h"
#include "App/VelaCommandManageOption.h"
#include "App/VelaDbDatabaseIfc.h"
#include "CommandsTestSupport.h"
#include "Lib3d/Util/GlobalObjects.h"
#include "Lib3d/XmlIFXml/Element.h"
#include "LibDlg/DlgCommon.h"
#include "LibGL/Facet.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/Model.h"
#include "LibGlobal/Captions.h"
#include "LibGlobal/SysValHelper.h"
#include "LibPlatform/Prompt.h"

namespace {

class OptionCommand : public IfcCommandsTest {
 protected:
  OptionCommand() : IfcCommandsTest({L"_CmdOption"}) {}
  void SetUp() override {
    GL3D::JoinGlobalObjects(m_displayObjects);
    m_displayObjects.Build();
    m_automation = GLOBAL::SysValHelper::GetBool(L"UseAsComExeServer");
  }
  void TearDown() override {
    DLG::SetModalAnswerer(nullptr);
    GLOBAL::SysValHelper::SetBool(L"UseAsComExeServer", m_automation);
    m_displayObjects.Release();
  }
  // The options dialog answered with OK after the change.
  void RunWithDialog(std::function<void()> change = {}) {
    DLG::SetModalAnswerer([change](DLG::DlgCommon&) {
      if (change) change();
      return wxID_OK;
    });
    std::vector<PSET::Property*> params;
    m_mgr.RunCommand(L"_CmdOption", params);
  }
  // The colours of the shown meshes of the instance, as (red, green, blue, alpha).
  std::set<std::tuple<float, float, float, float>> ShownColours(int id) const {
    std::set<std::tuple<float, float, float, float>> colours;
    for (const GL3D::Facet* facet : m_doc->GetModel()->m_facets) {
      if (facet->IsShown() && facet->m_parent == m_model->FindInstanceById(id)) {
        const DRAWING::Color& c = facet->m_color;
        colours.emplace(c.m_red, c.m_green, c.m_blue, c.m_alpha);
      }
    }
    return colours;
  }

  UTIL::GlobalObjects m_displayObjects;
  bool m_automation = false;
};

TEST_F(OptionCommand, TheDialogGetsTheTopGroupsOfBothDefinitionSetsOrderedByCaption) {
  const std::vector<std::unique_ptr<XMLIF::Element>> groups = GetOptionGroups();
  ASSERT_GE(groups.size(), 2u);
  std::set<CString> names;
  for (size_t i = 0; i < groups.size(); ++i) {
    EXPECT_TRUE(names.insert(groups[i]->GetAttr(L"Name")).second) << "one group per name";
    EXPECT_FALSE(groups[i]->GetChildren().empty());
    if (i > 0) {
      EXPECT_LE(GLOBAL::GetCaptionAttr(groups[i - 1].get()).Compare(GLOBAL::GetCaptionAttr(groups[i].get())), 0);
    }
  }
}

TEST_F(OptionCommand, EveryMeshOfATwoItemProductTakesItsOwnItemsColourAgain) {
  Open("two_colours.ifc");
  GetCurrentDbDatabaseIfc()->CreateVisualData({});
  const std::set<std::tuple<float, float, float, float>> made = ShownColours(20);
  ASSERT_EQ(made, (std::set<std::tuple<float, float, float, float>>{{1.f, 0.f, 0.f, 1.f}, {0.f, 0.f, 1.f, 0.5f}}));
  // Colours changed since the meshes were made: the command gives every mesh its item's colour again.
  for (GL3D::Facet* facet : m_doc->GetModel()->m_facets) facet->m_color = DRAWING::Color(0.5f, 0.5f, 0.5f);
  RunWithDialog();
  EXPECT_EQ(ShownColours(20), made);
  EXPECT_EQ(m_context.m_paneFontsApplied, 1);
}

TEST_F(OptionCommand, TurningAutomationOnSaysOnceToRestart) {
  const CString restart = GetVelaMsg(L"RESTART_AS_ADMIN_FOR_COM_EXE_SERVER");
  EXPECT_EQ(restart.Find(L"administrator"), -1) << restart.Str();
  GLOBAL::SysValHelper::SetBool(L"UseAsComExeServer", false);
  PLATFORM::ScriptedPrompt& prompt = m_context.GetPrompt();
  RunWithDialog();  // off and off
  prompt.Answer(IDOK);
  RunWithDialog([] { GLOBAL::SysValHelper::SetBool(L"UseAsComExeServer", true); });
  RunWithDialog();  // on and on
  RunWithDialog([] { GLOBAL::SysValHelper::SetBool(L"UseAsComExeServer", false); });
  ASSERT_EQ(prompt.GetAsked().size(), 1u);
  EXPECT_EQ(prompt.GetAsked()[0].text, restart);
}

}  // namespace
