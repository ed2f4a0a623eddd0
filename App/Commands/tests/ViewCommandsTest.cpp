// The view commands' checks of their answers, refused with their texts before anything changes, and their quiet
// end without a 3D view; the side an elevation turns to; the guard that puts a boolean setting back.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "App/VelaCommandViewView.h"
#include "App/VelaMVDoc.h"
#include "CommandsTestSupport.h"
#include "Lib3d/Base/Exception.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Util/GlobalObjects.h"
#include "LibGL/GLGlobals.h"
#include "LibGlobal/SysValHelper.h"

namespace {

class ViewCommands : public ::testing::Test {
 protected:
  ViewCommands() : m_mgr(&m_hosts.frame, &m_hosts.document, &m_hosts.view) {
    m_mgr.SetCommandInput(&m_input);
    m_context.m_commandMgr = &m_mgr;
    m_context.SetActiveDocument(m_context.NewDocument());
    // The display settings the projection reads again.
    GL3D::JoinGlobalObjects(m_gl);
    m_gl.Build();
  }
  ~ViewCommands() override { m_gl.Release(); }

  COMMAND::RecordingHosts m_hosts;
  LoggingTestContext m_context{m_hosts.log};
  COMMAND::ScriptedInput m_input;
  VelaCommandMgr m_mgr;
  UTIL::GlobalObjects m_gl;
};

// Out of range: the assertion with the command's text, nothing else. In range without an active 3D view (a table
// view, or none): nothing happens after the check.
TEST_F(ViewCommands, CheckTheirAnswersAndDoNothingWithoutA3DView) {
  const struct {
    const wchar_t* command;
    int answer;
    const wchar_t* refusal;  // null: accepted
  } cases[] = {
      {L"_CmdViewChange", 9, L"The input number must be between zero and 8."},
      {L"_CmdViewChange", -1, L"The input number must be between zero and 8."},
      {L"_CmdViewChange", 8, nullptr},
      {L"_CmdProjChange", 2, L"The input number must be between zero and 1."},
      {L"_CmdProjChange", 1, nullptr},
      {L"_CmdShadeModeChange", 3, L"The input number must be between zero and two."},
      {L"_CmdShadeModeChange", 2, nullptr},
      {L"_CmdViewDiv", 0, L"The number of viewports must be between one and four."},
      {L"_CmdViewDiv", 5, L"The number of viewports must be between one and four."},
      {L"_CmdViewDiv", 4, nullptr},
  };
  for (const auto& c : cases) {
    PSET::PropertyInt answer(nullptr, L"", c.answer);
    if (c.refusal) {
      try {
        m_mgr.RunCommand(c.command, {&answer});
        ADD_FAILURE() << "accepted " << c.answer << " for " << c.command;
      } catch (const EXCEPTION::ExceptionAssert& e) {
        EXPECT_NE(std::wstring(e.GetMessage().GetString()).find(c.refusal), std::wstring::npos)
            << c.command << " " << c.answer;
      }
    } else {
      EXPECT_NO_THROW(m_mgr.RunCommand(c.command, {&answer})) << c.command << " " << c.answer;
    }
    EXPECT_EQ(m_mgr.GetCurrentCommand(), nullptr);
  }
}

// The isometric code on an elevation: the side its plane's normal points most along, of right, left, back and
// front in that order; the earlier wins a tie.
TEST(ElevationViewDirection, FacesTheSideItsNormalPointsMostAlong) {
  const struct {
    GE3D::Vector3d z;
    int code;
  } cases[] = {
      {{0.6, -0.8, 0}, 4}, {{0.7071, 0.7071, 0}, 2}, {{1, 0, 0}, 2},      {{-1, 0, 0}, 3},
      {{0, 1, 0}, 5},      {{0, -1, 0}, 4},          {{-0.6, 0.8, 0}, 5}, {{-0.7071, -0.7071, 0}, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(ElevationViewDirection(c.z), c.code) << c.z.x << ", " << c.z.y;
}

// The guard puts the setting back however its scope ends.
TEST_F(ViewCommands, TheSettingGuardRestoresTheValueAlsoWhenTheScopeThrows) {
  for (const bool value : {true, false}) {
    GLOBAL::SysValHelper::SetBool(L"DisplayAnimation", value);
    try {
      SysValBoolRestorer guard(L"DisplayAnimation");
      GLOBAL::SysValHelper::SetBool(L"DisplayAnimation", !value);
      throw std::runtime_error("the engine failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(GLOBAL::SysValHelper::GetBool(L"DisplayAnimation"), value);
  }
}

}  // namespace
