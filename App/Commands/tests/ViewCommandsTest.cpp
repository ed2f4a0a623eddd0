// The view commands' checks of their answers, refused with sentences and asked again before anything changes, and
// their quiet end without a 3D view; the side an elevation turns to; the guard that puts a boolean setting back.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "App/VelaCommandViewView.h"
#include "App/VelaMVDoc.h"
#include "CommandsTestSupport.h"
#include "Lib3d/Base/Exception.h"
#include "Lib3d/Pset/PropertyGeom.h"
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

// How many lines of the log are the message.
size_t Count(const COMMAND::HostLog& log, const CString& message) {
  return static_cast<size_t>(std::count(log.begin(), log.end(), L"PrintMessage " + message.Str()));
}

// An answer out of range, given as a parameter or typed: refused with the command's sentence, which says what is
// allowed, never an assertion; the command asks again (here answered by Escape) and nothing else happens. In range
// without an active 3D view (a table view, or none): nothing happens after the check.
TEST_F(ViewCommands, RefuseAnAnswerOutOfRangeWithASentenceAndAskAgain) {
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
    for (const bool typed : {false, true}) {
      SCOPED_TRACE(std::wstring(c.command) + L" " + std::to_wstring(c.answer) + (typed ? L" typed" : L" given"));
      m_hosts.log.clear();
      PSET::PropertyInt answer(nullptr, L"", c.answer);
      std::vector<PSET::Property*> params;
      if (typed) {
        m_input.Type(CString(std::to_wstring(c.answer).c_str()));
      } else {
        params.push_back(&answer);
      }
      if (c.refusal) m_input.Escape();
      bool ran = false;
      EXPECT_NO_THROW(ran = m_mgr.RunCommand(c.command, params));
      if (c.refusal) {
        EXPECT_EQ(Count(m_hosts.log, c.refusal), 1u);
      }
      EXPECT_EQ(m_mgr.GetCurrentCommand(), nullptr);
      EXPECT_EQ(ran, c.refusal == nullptr) << "a refused answer is asked again (and Escape ends the question)";
    }
  }
}

// A clip plane's second point on its origin, typed or given: refused with a sentence and asked again; the next
// point apart from the origin ends the command (which, without a 3D view, adds nothing).
TEST_F(ViewCommands, AClipPlanesSecondPointOnItsOriginIsRefusedAndAskedAgain) {
  const CString refusal = L"The direction point must lie apart from the origin of the clip plane.";
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "typed" : "given");
    m_hosts.log.clear();
    PSET::PropertyPoint3d origin(nullptr, L"", GE3D::Point3d(1, 2, 3));
    PSET::PropertyPoint3d same(nullptr, L"", GE3D::Point3d(1, 2, 3));
    std::vector<PSET::Property*> params;
    if (typed) {
      m_input.Type(L"1,2,3").Type(L"1,2,3");
    } else {
      params = {&origin, &same};
    }
    m_input.Type(L"1,2,4");
    bool ran = false;
    EXPECT_NO_THROW(ran = m_mgr.RunCommand(L"_CmdClipPlaneAdd", params));
    EXPECT_EQ(Count(m_hosts.log, refusal), 1u);
    EXPECT_TRUE(ran);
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
