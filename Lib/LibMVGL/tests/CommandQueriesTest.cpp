// What an OpenGL view does for the running command, without a window: no command, a command waiting for a point,
// and one waiting for a selection, answered and then refused.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "LibCommand/CommandA.h"
#include "LibCommand/CommandInputIF.h"
#include "LibCommand/CommandMgr.h"
#include "LibCommand/QueryKinds.h"
#include "LibCommand/QuerySelect.h"
#include "LibCommand/RecordingHosts.h"
#include "LibGL/Testing/GLTestSupport.h"
#include "LibMVGL/MVGLDoc.h"
#include "LibMVGL/MVGLView.h"
#include "LibMfc/AppContextIF.h"
#include "LibMfc/MFCDocManager.h"
#include "LibMfc/Testing/UiTesting.h"

namespace {

// The application context of the test: the command manager and nothing else.
class CommandContext : public MFC::AppContextIF {
 public:
  MFC::MFCMainFrameMDI* AppContextIF_GetMainFrame() override { return nullptr; }
  COMMAND::CommandMgr* AppContextIF_GetCommandMgr() override { return m_pCommandMgr; }
  MFC::MFCView* AppContextIF_GetActiveView() override { return nullptr; }
  void AppContextIF_AddToRecentFileList(const CString&) override {}
  std::vector<CString> AppContextIF_GetRecentFiles() override { return {}; }
  std::vector<wxDocument*> AppContextIF_GetDocuments() override { return {}; }
  // Null until a test sets it. The document manager holds the context's address, so a test can
  // change the pointer after SetUp and the view finds the new one.
  COMMAND::CommandMgr* m_pCommandMgr = nullptr;
};

// Runs the test's probe while the command waits, then ends the wait (answered, or by Escape).
class ProbeInput : public COMMAND::CommandInputIF {
 public:
  // No event loop runs here: the probe plays the user and calls the view while the query is the
  // waiting one.
  WaitEnd WaitForAnswer(COMMAND::CommandMgr&, COMMAND::Query& query) override {
    ++m_waits;
    if (m_probe) m_probe();
    // Read after the probe, because the probe may have answered the query through the view. An
    // unanswered query ends as Escape, so a test cannot hang.
    return query.IsAnswered() ? kAnswered : kEscape;
  }
  void Idle() override {}
  std::function<void()> m_probe;
  // Lets a test prove that its probe ran; expectations inside a probe that is never called would
  // pass unnoticed.
  int m_waits = 0;
};

// A command that asks one point, has a base point, and records its previews.
class PointCommand : public COMMAND::CommandA {
 public:
  explicit PointCommand(COMMAND::CommandMgr* manager)
      : COMMAND::CommandA(manager), m_query(std::make_unique<COMMAND::QueryPoint3d>(this, nullptr, L"Point:")) {}
  COMMAND::Query* GetFirstQuery() override { return m_query.get(); }
  // Records the query's own cursor at the time of the call, so a recorded point shows that the
  // cursor was moved before the preview was asked for.
  void UpdatePreview(COMMAND::QueryPoint3d* query) override { m_previews.push_back(query->GetCursor()); }
  const GE3D::Point3d* GetBasePoint() override { return &m_base; }
  void OnCancel() override {}
  int QueryEnd() override { return 1; }

  std::unique_ptr<COMMAND::QueryPoint3d> m_query;
  // Differs from the other points of the test, so a base point read back as (1, 2, 3) can only
  // come from here.
  GE3D::Point3d m_base{1, 2, 3};
  std::vector<GE3D::Point3d> m_previews;
};

// A command that asks for a selection and answers it with what the test says.
class SelectCommand : public COMMAND::CommandA {
 public:
  explicit SelectCommand(COMMAND::CommandMgr* manager)
      : COMMAND::CommandA(manager), m_query(std::make_unique<COMMAND::QuerySelect>(this, nullptr, L"Objects:")) {}
  COMMAND::Query* GetFirstQuery() override { return m_query.get(); }
  int SetQuerySelect(COMMAND::QuerySelect* query) override {
    ++m_asked;
    // A result of 0 leaves the answered flag as it was. If an earlier answer is gone after a
    // refused pick, it was the caller that cleared it.
    if (m_result != 0) query->SetAnswered(true);
    return m_result;
  }
  void OnCancel() override {}
  int QueryEnd() override { return 1; }

  std::unique_ptr<COMMAND::QuerySelect> m_query;
  int m_result = 0;
  int m_asked = 0;
};

// Builds a view and its document with no canvas, beside a command manager over recording hosts.
// The context starts without that manager; each test puts it in when it wants the view to see it.
class ViewCommandQueries : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here skips the test body, but TearDown still runs; it copes because
    // resetting an empty unique_ptr does nothing.
    ASSERT_TRUE(MFCTESTING::StartWx());
    m_globals = std::make_unique<GL3D::TESTING::EngineGlobals>();
    m_docManager = std::make_unique<MFC::MFCDocManager>(&m_context);
    m_commandMgr = std::make_unique<COMMAND::CommandMgr>(nullptr, &m_hosts.frame, &m_hosts.document, &m_hosts.view);
    m_commandMgr->SetCommandInput(&m_input);
    m_document = new MVGL::MVGLDoc;
    m_view = std::make_unique<MVGL::MVGLView>();
    m_view->SetDocument(m_document);
  }
  // Undoes SetUp in reverse: the view and its document go while the managers and the engine's
  // globals they were built over still exist.
  void TearDown() override {
    m_view.reset();  // wxWidgets deletes a document with its last view
    m_commandMgr.reset();
    m_docManager.reset();
    m_globals.reset();
  }

  std::unique_ptr<GL3D::TESTING::EngineGlobals> m_globals;
  // The context, hosts and input are declared before the managers that receive their addresses, so
  // they are destroyed after them.
  CommandContext m_context;
  std::unique_ptr<MFC::MFCDocManager> m_docManager;
  COMMAND::RecordingHosts m_hosts;
  ProbeInput m_input;
  std::unique_ptr<COMMAND::CommandMgr> m_commandMgr;
  MVGL::MVGLDoc* m_document = nullptr;  // deleted with the view
  std::unique_ptr<MVGL::MVGLView> m_view;
};

TEST_F(ViewCommandQueries, WithoutARunningCommandNothingHappens) {
  // Two ways of having no command: no manager at all, and a manager that is running nothing. The
  // view must answer alike for both.
  for (COMMAND::CommandMgr* manager : {static_cast<COMMAND::CommandMgr*>(nullptr), m_commandMgr.get()}) {
    m_context.m_pCommandMgr = manager;
    EXPECT_FALSE(m_view->GLView3dIF_IsQueryPoint3d());
    // A recognisable value, so that a write to the output would show even though the call returns
    // false.
    GE3D::Point3d base(7, 8, 9);
    EXPECT_FALSE(m_view->GLView3dIF_GetBasePoint(base));
    EXPECT_TRUE(base.isEqualTo(GE3D::Point3d(7, 8, 9))) << "the output stays as it was";
    m_view->GLView3dIF_UpdatePreview(GE3D::Point3d(1, 1, 1));
    m_view->GLView3dIF_SetQueryPoint3d(GE3D::Point3d(1, 1, 1), {});
    EXPECT_EQ(m_view->GLView3dIF_SetQuerySelectFromPick(), 0);
  }
}

TEST_F(ViewCommandQueries, APointQueryFollowsTheCursorAndTakesThePick) {
  m_context.m_pCommandMgr = m_commandMgr.get();
  auto command = std::make_unique<PointCommand>(m_commandMgr.get());
  // RunCommandObject takes the command over, so this plain pointer is good only while the command
  // runs; it is used inside the probe alone.
  PointCommand* running = command.get();
  // The steps follow a user: the view reports the waiting query, offers its base point, moves the
  // cursor to (4, 5, 6) for a preview, and then picks (7, 8, 9) as the answer.
  m_input.m_probe = [&] {
    EXPECT_TRUE(m_view->GLView3dIF_IsQueryPoint3d());
    GE3D::Point3d base;
    EXPECT_TRUE(m_view->GLView3dIF_GetBasePoint(base));
    EXPECT_TRUE(base.isEqualTo(GE3D::Point3d(1, 2, 3)));
    m_view->GLView3dIF_UpdatePreview(GE3D::Point3d(4, 5, 6));
    EXPECT_TRUE(running->m_query->GetCursor().isEqualTo(GE3D::Point3d(4, 5, 6)));
    // Fatal because the next line reads element 0. Inside the lambda it leaves only the probe, not
    // the test.
    ASSERT_EQ(running->m_previews.size(), 1u);
    EXPECT_TRUE((running->m_previews[0]).isEqualTo(GE3D::Point3d(4, 5, 6)));
    EXPECT_EQ(m_view->GLView3dIF_SetQuerySelectFromPick(), 0) << "no selection query waits";
    m_view->GLView3dIF_SetQueryPoint3d(GE3D::Point3d(7, 8, 9), {});
    EXPECT_TRUE(running->m_query->IsAnswered());
    EXPECT_TRUE(running->m_query->GetValue().isEqualTo(GE3D::Point3d(7, 8, 9)));
  };
  EXPECT_EQ(m_commandMgr->RunCommandObject(std::move(command), {}), 1);
  // One wait means that the answer given in the probe was taken and the point was not asked for
  // again.
  EXPECT_EQ(m_input.m_waits, 1);
  EXPECT_FALSE(m_view->GLView3dIF_IsQueryPoint3d()) << "the command has ended";
}

TEST_F(ViewCommandQueries, ASelectionQueryAnsweredThenRefusedEndsUnanswered) {
  m_context.m_pCommandMgr = m_commandMgr.get();
  auto command = std::make_unique<SelectCommand>(m_commandMgr.get());
  SelectCommand* running = command.get();
  m_input.m_probe = [&] {
    // A command is waiting, but for a selection, so it must not pass for a point query.
    EXPECT_FALSE(m_view->GLView3dIF_IsQueryPoint3d());
    // The probe decides each pick's outcome: 1 makes the command mark its query answered, 0 makes
    // it refuse.
    running->m_result = 1;
    EXPECT_EQ(m_view->GLView3dIF_SetQuerySelectFromPick(), 1);
    EXPECT_TRUE(running->m_query->IsAnswered());
    // The next pick brings nothing: the query is not answered any more, although it was before.
    running->m_result = 0;
    EXPECT_EQ(m_view->GLView3dIF_SetQuerySelectFromPick(), 0);
    EXPECT_FALSE(running->m_query->IsAnswered());
  };
  // The refused pick leaves the query unanswered, so the wait ends as Escape; the single wait
  // shows that the command does not ask again after it.
  m_commandMgr->RunCommandObject(std::move(command), {});
  EXPECT_EQ(m_input.m_waits, 1);
}

}  // namespace
