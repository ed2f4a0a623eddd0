// Commands reaching the running application's main frame: its command manager, ribbon buttons and combo boxes,
// typed lines while a command waits, the message bar, the frame's keys, instance menus and their ids, and the
// rungs of the error ladder.
#include <wx/app.h>
#include <wx/arrstr.h>
#include <wx/glcanvas.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "App/CommandInputWx.h"
#include "App/TreeNodeInst.h"
#include "App/VelaAddInMgr.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaCommandA.h"
#include "App/VelaCommandAppFile.h"
#include "App/VelaCommandFactory.h"
#include "App/VelaCommandMgr.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaException.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVMainFrm.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "LibCommand/QueryKinds.h"
#include "LibCtrl/CommandPromptLogic.h"
#include "LibCtrl/CommandPromptWnd.h"
#include "LibCtrl/TreeItemsIF.h"
#include "LibMVGL/MVGLView.h"
#include "LibMfc/CommandIds.h"
#include "LibMfc/DocPaneCommand.h"
#include "LibMfc/DocPaneProperties.h"
#include "LibMfc/DocPaneTree.h"
#include "LibMfc/MFCView.h"
#include "LibMfc/RibbonStatusBar.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/Prompt.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibUnitTest/Prerequisite.h"
#include "ShellTestSupport.h"
#include "TestAddInNames.h"

namespace SHELLTEST {
namespace {

// A command that asks for one point and notes what became of it.
struct Outcome {
  int answered = 0;
  int cancelled = 0;
  GE3D::Point3d point;
};

class AskPoint : public VelaCommandA {
 public:
  static constexpr const wchar_t* kPrompt = L"Corner of the slab:";
  explicit AskPoint(Outcome& outcome) : m_outcome(outcome), m_query(this, nullptr, kPrompt) {}
  COMMAND::Query* GetFirstQuery() override { return &m_query; }
  void OnCancel() override { ++m_outcome.cancelled; }
  int QueryEnd() override {
    ++m_outcome.answered;
    m_outcome.point = m_query.GetValue();
    return 0;
  }

 private:
  Outcome& m_outcome;
  COMMAND::QueryPoint3d m_query;
};

// Runs the work inside the next wait of a command (or the next round of the event loop).
void Later(std::function<void()> work) { wxTheApp->CallAfter(std::move(work)); }

class Dispatch : public AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    m_frame = App().GetMainFrame();
    ASSERT_NE(m_frame, nullptr);
    m_frame->GetCommandMgr()->SetFactory(&m_factory);
  }
  void TearDown() override {
    if (m_frame) {
      m_frame->GetCommandMgr()->SetFactory(nullptr);
      m_frame->SetMenuPopup([frame = m_frame](wxMenu& menu) { return frame->GetPopupMenuSelectionFromUser(menu); });
    }
    AppWindowTest::TearDown();
  }

  // The factory: "_CmdVarList" asks for a point; the other rows note their name and parameters and act at once.
  std::vector<VelaCommandFactory::Row> Rows() {
    std::vector<VelaCommandFactory::Row> rows;
    rows.push_back({L"_CmdVarList", [this](VelaCommandFactory::Call&) -> std::unique_ptr<COMMAND::CommandA> {
                      return std::make_unique<AskPoint>(m_outcome);
                    }});
    rows.push_back({L"_CmdFileCloseAll", [](VelaCommandFactory::Call&) -> std::unique_ptr<COMMAND::CommandA> {
                      return std::make_unique<VelaCommandAppFileCloseAll>();
                    }});
    for (const wchar_t* name : {L"_CmdDelete", L"_CmdUndo", L"_CmdRedo", L"_CmdEditSelectAll", L"_CmdViewChange",
                                L"_CmdViewTreeNodesExpand", L"_CmdZoom"}) {
      rows.push_back({name, [this](VelaCommandFactory::Call& call) -> std::unique_ptr<COMMAND::CommandA> {
                        if (m_undoAction && call.GetName() == L"_CmdUndo") return m_undoAction();
                        CString run = call.GetName();
                        for (const PSET::Property* param : call.GetParameters()) {
                          if (auto* number = dynamic_cast<const PSET::PropertyInt*>(param)) {
                            run.AppendFormat(L" %s=%d", number->GetName().GetString(), number->m_value);
                          }
                        }
                        m_runs.push_back(run);
                        return nullptr;
                      }});
    }
    return rows;
  }

  // The command id of the ribbon element or menu entry that runs the command.
  unsigned IdOf(const CString& name) {
    for (const auto& [id, record] : m_frame->GetCommandMap()) {
      if (record.name == name) return id;
    }
    return 0;
  }

  VelaMVDoc* OpenSampleHouse() {
    VelaMVDoc* doc = App().OnFileOpen(SampleHouse());
    EXPECT_NE(doc, nullptr);
    return doc;
  }

  static STPIF::Instance* InstanceOf(VelaMVDoc* doc, int id) {
    auto* database = dynamic_cast<VelaDbDatabaseIfc*>(doc->m_velaDocument->FindDatabase());
    return database ? database->m_stp->FindInstanceById(id) : nullptr;
  }

  bool PrintedContains(const CString& text) const {
    for (const CString& line : Printed()) {
      if (line.Find(text) >= 0) return true;
    }
    return false;
  }

  VelaMVMainFrm* m_frame = nullptr;
  Outcome m_outcome;
  std::vector<CString> m_runs;
  // What "_CmdUndo" does instead of noting its run, when set: the command it builds (null: it acted at once).
  std::function<std::unique_ptr<COMMAND::CommandA>()> m_undoAction;
  VelaCommandFactory m_factory{Rows()};
};

// The sample's site and wall (their file ids).
constexpr int kSiteId = 41;
constexpr int kWallId = 70;

TEST_F(Dispatch, TheFramesManagerIsTheOneOfTheContextTheViewsAndTheWait) {
  VelaCommandMgr* manager = m_frame->GetCommandMgr();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(GetVelaAppContext()->GetVelaCommandMgr(), manager);
  EXPECT_EQ(App().AppContextIF_GetCommandMgr(), manager);
  EXPECT_EQ(manager->GetCommandInput(), &m_frame->GetCommandInput());
  EXPECT_EQ(manager->GetFrame(), m_frame);
  EXPECT_FALSE(GetVelaAppContext()->IsPropertyBeingEdited());
}

TEST_F(Dispatch, ATypedLineAnswersTheWaitingQueryWhosePromptTheMessageBarShows) {
  CString shown;
  Later([&] {
    shown = m_frame->GetMessageBarText();
    m_frame->CommandPromptWndIF_OnEnter(L"1,2,3");
  });
  m_frame->RunCommand(L"_CmdVarList");
  EXPECT_EQ(m_outcome.answered, 1);
  EXPECT_TRUE(m_outcome.point.isEqualTo(GE3D::Point3d(1, 2, 3)));
  EXPECT_EQ(shown, AskPoint::kPrompt);
  // The command's end blanks the bar, and the manager holds nothing any more.
  EXPECT_EQ(m_frame->GetMessageBarText(), L" ");
  EXPECT_EQ(m_frame->GetCommandMgr()->GetCurrentCommand(), nullptr);
  EXPECT_EQ(m_frame->GetCommandMgr()->GetCurrentQuery(), nullptr);
}

TEST_F(Dispatch, TextTheQueryCannotReadRunsAsACommandAndTheWaitGoesOn) {
  Later([&] {
    // Letters while a point is asked: a command name, which names no command; the point is still asked.
    m_frame->CommandPromptWndIF_OnEnter(L"NoSuchCommand");
    EXPECT_NE(m_frame->GetCommandMgr()->GetCurrentQuery(), nullptr);
    m_frame->CommandPromptWndIF_OnEnter(L"4,5,6");
  });
  m_frame->RunCommand(L"_CmdVarList");
  EXPECT_EQ(m_outcome.answered, 1);
  EXPECT_TRUE(m_outcome.point.isEqualTo(GE3D::Point3d(4, 5, 6)));
  EXPECT_FALSE(PrintedStartsWith(L"NoSuchCommand"));  // a typed line: the pane printed it as it was entered
  EXPECT_TRUE(PrintedContains(L"There's no NoSuchCommand."));
}

// Each line entered in the command pane, a command's name or a query's answer, and each command run from the
// ribbon shows once in the pane's output.
TEST_F(Dispatch, EveryLineShowsOnceInTheCommandPane) {
  CT::CommandPromptWnd* prompt = m_frame->GetCommandPaneWnd()->GetPromptWnd();
  ASSERT_NE(prompt, nullptr);
  prompt->GetOutputCtrl()->ChangeValue("");
  auto type = [prompt](const wchar_t* line) {
    prompt->GetInputCtrl()->ChangeValue(line);
    prompt->GetLogic().Enter();
  };
  Later([&] { type(L"1,2,3"); });
  type(L"_CmdVarList");
  EXPECT_EQ(m_outcome.answered, 1);
  type(L"NoSuchCommand");
  m_frame->RunCommandId(IdOf(L"_CmdDelete"));
  std::map<wxString, int> shown;
  for (const wxString& line : wxSplit(prompt->GetOutputCtrl()->GetValue(), '\n', '\0')) ++shown[line];
  for (const wchar_t* line : {L"_CmdVarList", L"1,2,3", L"NoSuchCommand", L"_CmdDelete"}) {
    EXPECT_EQ(shown[line], 1) << wxString(line) << " in\n" << prompt->GetOutputCtrl()->GetValue();
  }
}

TEST_F(Dispatch, AnExitRequestDuringAWaitCancelsTheCommand) {
  Later([&] { wxTheApp->ExitMainLoop(); });
  m_frame->RunCommand(L"_CmdVarList");
  EXPECT_EQ(m_outcome.cancelled, 1);
  EXPECT_EQ(m_outcome.answered, 0);
  EXPECT_FALSE(m_frame->GetCommandInput().IsWaiting());
}

// Sees the frame's close events before the frame does. The first goes on to the frame. A later one would close
// the window for good and end the test program's user interface: it is noted (whether a command still waited or
// ran, which is all the frame's own handler asks before it lets the window close) and held back.
class CloseSpy : public wxEvtHandler {
 public:
  CloseSpy(VelaMVMainFrm& frame, const Outcome& outcome) : m_frame(frame), m_outcome(outcome) {
    Bind(wxEVT_CLOSE_WINDOW, &CloseSpy::OnClose, this);
    m_frame.PushEventHandler(this);
  }
  ~CloseSpy() override { m_frame.RemoveEventHandler(this); }
  CloseSpy(const CloseSpy&) = delete;
  CloseSpy& operator=(const CloseSpy&) = delete;

  int m_closes = 0;
  bool m_waitedAtLast = true;
  bool m_ranAtLast = true;
  int m_cancelledAtLast = 0;

 private:
  void OnClose(wxCloseEvent& event) {
    if (++m_closes == 1) {
      event.Skip();
      return;
    }
    m_waitedAtLast = m_frame.GetCommandInput().IsWaiting();
    m_ranAtLast = m_frame.GetCommandMgr()->GetCurrentCommand() != nullptr;
    m_cancelledAtLast = m_outcome.cancelled;
    event.Veto();
  }

  VelaMVMainFrm& m_frame;
  const Outcome& m_outcome;
};

TEST_F(Dispatch, ClosingTheWindowDuringAWaitCancelsTheCommandAndClosesOnceItHasEnded) {
  VelaMVDoc* doc = OpenSampleHouse();
  ASSERT_NE(doc, nullptr);
  const size_t templates = App().GetDocManager()->GetTemplatesVector().size();
  CloseSpy spy(*m_frame, m_outcome);
  bool closed = true;
  size_t docsAfterClose = 0;
  Later([&] {
    closed = m_frame->Close();
    docsAfterClose = ModelDocs().size();
  });
  m_frame->RunCommand(L"_CmdVarList");
  EXPECT_FALSE(closed) << "the window stays while the command waits";
  EXPECT_EQ(docsAfterClose, 1u) << "the model and its views stay while the command waits";
  EXPECT_EQ(App().GetDocManager()->GetTemplatesVector().size(), templates);
  EXPECT_EQ(m_outcome.cancelled, 1);
  EXPECT_EQ(m_outcome.answered, 0);
  EXPECT_EQ(spy.m_closes, 1) << "the close is asked again only after the wait";
  ASSERT_TRUE(MFCTESTING::PumpUntil([&] { return spy.m_closes == 2; }, 5000));
  EXPECT_FALSE(spy.m_waitedAtLast);
  EXPECT_FALSE(spy.m_ranAtLast);
  EXPECT_EQ(spy.m_cancelledAtLast, 1);
  EXPECT_TRUE(m_frame->IsShown());
}

// A model closed by a person while a command waits in it (its window closed, Close All run inside the wait): the
// command is cancelled first and the model closes once the command has ended, so that the command never reaches
// a closed model.
TEST_F(Dispatch, ClosingAModelDuringAWaitCancelsTheCommandFirstAndClosesTheModelOnceItHasEnded) {
  const struct {
    const char* road;
    std::function<void(VelaMVDoc*)> close;
  } roads[] = {
      {"the model's window", [](VelaMVDoc* doc) { doc->GetView3D()->GetFrame()->Close(); }},
      {"Close All", [this](VelaMVDoc*) { m_frame->RunCommand(L"_CmdFileCloseAll"); }},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    VelaMVDoc* doc = OpenSampleHouse();
    ASSERT_NE(doc, nullptr);
    const int cancelled = m_outcome.cancelled;
    size_t docsAfterClose = 0;
    Later([&] {
      road.close(doc);
      docsAfterClose = ModelDocs().size();
    });
    // A close that left the command waiting would hold the test: the wait is ended after a while.
    wxTimer fallback;
    bool fellBack = false;
    fallback.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { fellBack = m_frame->GetCommandInput().TakeRequest([] {}); });
    fallback.StartOnce(10000);
    m_frame->RunCommand(L"_CmdVarList");
    fallback.Stop();
    EXPECT_FALSE(fellBack) << "the close cancelled the command";
    EXPECT_EQ(docsAfterClose, 1u) << "the model stays while the command waits";
    EXPECT_EQ(m_outcome.cancelled, cancelled + 1);
    EXPECT_FALSE(m_frame->GetCommandInput().IsWaiting());
    EXPECT_TRUE(MFCTESTING::PumpUntil([&] { return ModelDocs().empty(); }, 5000)) << "closed once it has ended";
  }
  EXPECT_EQ(m_outcome.answered, 0);
}

TEST_F(Dispatch, AnUnknownNameIsReportedOnceTheBuiltInsAndTheAddInsRefusedIt) {
  m_frame->CommandPromptWndIF_OnEnter(L"  ");  // a blank line does nothing
  EXPECT_TRUE(Printed().empty());
  m_frame->CommandPromptWndIF_OnEnter(L"NoSuchCommand");
  EXPECT_TRUE(PrintedContains(L"There's no NoSuchCommand.")) << "the message for a command that does not exist";
  EXPECT_FALSE(PrintedContains(L"ExceptionNotFound"));
  EXPECT_TRUE(m_runs.empty());
}

// The table's commands that have no class of their own run as the frame's commands of their aliases, typed under
// the table's name as under the alias: _CmdFileNew makes a new model, _CmdFileSaveAs asks for the file name.
TEST_F(Dispatch, TheTablesFileCommandsRunWhenTypedUnderTheirNames) {
  m_frame->GetCommandMgr()->SetFactory(nullptr);
  PLATFORM::ScriptedPrompt prompt;
  const size_t docs = ModelDocs().size();
  m_frame->CommandPromptWndIF_OnEnter(L"_CmdFileNew");
  EXPECT_EQ(ModelDocs().size(), docs + 1) << "a new model";
  prompt.AnswerFileName(std::nullopt);
  m_frame->CommandPromptWndIF_OnEnter(L"_CmdFileSaveAs");
  EXPECT_EQ(prompt.GetFileQuestions().size(), 1u) << "the file name is asked";
  for (const wchar_t* refusal : {L"ExceptionNotFound", L"There's no"}) {
    EXPECT_FALSE(PrintedContains(refusal)) << PLATFORM::WideToUtf8(refusal);
  }
}

TEST_F(Dispatch, ANameTheBuiltInsRefuseRunsInTheAddInThatKnowsItAndIsReportedOnceNoneDoes) {
  VelaAddInMgr* addIns = App().GetVelaAddInMgr();
  const CString path = PLATFORM::FromNativePath(std::string(KESTREL_TEST_ADDIN_DIR) + "/TestAddInGood.ruvane");
  addIns->Load(path.GetString());
  ASSERT_FALSE(addIns->GetAddIns().empty());
  VelaAddIn* loaded = addIns->GetAddIns().back();
  ASSERT_EQ(loaded->GetPath(), path);

  m_frame->CommandPromptWndIF_OnEnter(TESTADDIN::kCommand);
  EXPECT_TRUE(PrintedContains(TESTADDIN::kCommandRan));
  EXPECT_FALSE(PrintedContains(L"ExceptionNotFound"));
  EXPECT_TRUE(m_runs.empty());

  addIns->UnLoad(loaded);
  m_printedBefore = App().GetPrintedLines().size();
  m_frame->CommandPromptWndIF_OnEnter(TESTADDIN::kCommand);
  EXPECT_FALSE(PrintedContains(TESTADDIN::kCommandRan));
  EXPECT_TRUE(PrintedContains(L"There's no "));
}

TEST_F(Dispatch, ADocumentCommandWithoutAModelPrintsItsMessageAndTheStatusIsReady) {
  const unsigned id = IdOf(L"_CmdDelete");
  ASSERT_NE(id, 0u) << "the ribbon has a Delete button";
  m_frame->ProgressBarIF1_SetMessage(L"Busy");
  m_frame->RunCommandId(id);
  EXPECT_TRUE(m_runs.empty());
  EXPECT_TRUE(PrintedStartsWith(L"_CmdDelete"));
  EXPECT_GE(Printed().size(), 2u);  // the echo, then the message that a model must be open
  ASSERT_NE(m_frame->GetRibbonStatusBar(), nullptr);
  EXPECT_EQ(m_frame->GetRibbonStatusBar()->GetMessage(), L"Ready");
}

// However a command ends (done, refused, an assertion, cancelled in its wait) and wherever it came from (the
// ribbon, a typed line, the frame's keys), the status bar is "Ready" at position 0 afterwards, never the gauge the
// command's work left; a command that the action of another runs leaves the bar to the outer one.
TEST_F(Dispatch, EveryCommandEndsItsProgressHoweverItEndsAndWhereverItCameFrom) {
  ASSERT_NE(OpenSampleHouse(), nullptr);
  MFC::RibbonStatusBar* bar = m_frame->GetRibbonStatusBar();
  ASSERT_NE(bar, nullptr);
  enum class End { kDone, kRefused, kAssertion, kCancelled, kNested };
  const struct {
    End end;
    const char* name;
  } ends[] = {{End::kDone, "done"},
              {End::kRefused, "refused"},
              {End::kAssertion, "assertion"},
              {End::kCancelled, "cancelled"},
              {End::kNested, "nested"}};
  const struct {
    const char* name;
    std::function<void()> run;
  } roads[] = {
      {"ribbon", [this] { m_frame->RunCommandId(IdOf(L"_CmdUndo")); }},
      {"typed line", [this] { m_frame->CommandPromptWndIF_OnEnter(L"_CmdUndo"); }},
      {"key",
       [this] {
         wxCommandEvent key(wxEVT_MENU, VelaMVMainFrm::kIdUndo);
         key.SetEventObject(m_frame);
         m_frame->GetEventHandler()->ProcessEvent(key);
       }},
  };
  int ran = 0;
  for (const auto& road : roads) {
    for (const auto& end : ends) {
      SCOPED_TRACE(std::string(road.name) + ", " + end.name);
      CString duringNested;
      m_undoAction = [&]() -> std::unique_ptr<COMMAND::CommandA> {
        ++ran;
        // The work of the command: a message, then the gauge at 40 %, Cancel shown.
        m_frame->ProgressBarIF1_SetMessage(L"Undoing");
        m_frame->ProgressBarIF1_SetMessage(CString());
        double part = 0.4;
        m_frame->ProgressBarIF1_SetPos(part);
        switch (end.end) {
          case End::kRefused:
            throw VelaException(L"Nothing to undo.");
          case End::kAssertion:
            GE3D_ASSERT_FALSE();
            return nullptr;
          case End::kCancelled:
            Later([this] {
              wxKeyEvent escape(wxEVT_CHAR_HOOK);
              escape.m_keyCode = WXK_ESCAPE;
              escape.SetEventObject(m_frame);
              m_frame->GetEventHandler()->ProcessEvent(escape);
            });
            return std::make_unique<AskPoint>(m_outcome);
          case End::kNested:
            m_frame->RunCommand(L"_CmdRedo");
            duringNested = bar->GetMessage();
            duringNested.AppendFormat(L" %d", bar->GetPercent());
            return nullptr;
          case End::kDone:
            return nullptr;
        }
        return nullptr;
      };
      road.run();
      m_undoAction = nullptr;
      EXPECT_EQ(bar->GetMessage(), L"Ready");
      EXPECT_EQ(bar->GetPercent(), 0);
      EXPECT_EQ(m_frame->GetOperationDepth(), 0);
      if (end.end == End::kNested) {
        EXPECT_EQ(duringNested, CString(L" 40")) << "the inner command's end kept the bar";
      }
    }
  }
  EXPECT_EQ(ran, 15) << "every road ran the command each time";
  EXPECT_EQ(m_outcome.cancelled, 3);
}

TEST_F(Dispatch, RibbonButtonsRunTheirCommandsWithAModel) {
  ASSERT_NE(OpenSampleHouse(), nullptr);
  m_frame->RunCommandId(IdOf(L"_CmdDelete"));
  m_frame->RunCommandId(IdOf(L"_CmdUndo"));
  EXPECT_EQ(m_runs, (std::vector<CString>{L"_CmdDelete", L"_CmdUndo"}));
}

// Every element of the ribbon whose name is a defined command runs that command (its alias's target) through the
// id the builder gave it. The frame's own commands (file, window) are left out: they open dialogs.
TEST_F(Dispatch, EveryRibbonElementRunsItsOwnCommand) {
  ASSERT_NE(OpenSampleHouse(), nullptr);
  VelaCommandMgr* manager = m_frame->GetCommandMgr();
  std::vector<std::pair<unsigned, CString>> elements;
  std::set<CString> names;
  for (const auto& [id, record] : m_frame->GetCommandMap()) {
    if (!record.element || !manager->FindCommandDef(record.name)) continue;
    const CString name = manager->GetNameFromAlias(record.name);
    elements.emplace_back(id, name);
    names.insert(name);
  }
  ASSERT_GT(elements.size(), 20u);
  std::vector<CString> ran;
  std::vector<VelaCommandFactory::Row> rows;
  for (const CString& name : names) {
    rows.push_back({name, [&ran](VelaCommandFactory::Call& call) -> std::unique_ptr<COMMAND::CommandA> {
                      ran.push_back(call.GetName());
                      return nullptr;
                    }});
  }
  VelaCommandFactory everyName(std::move(rows));
  manager->SetFactory(&everyName);
  for (const auto& [id, name] : elements) {
    // A combo box runs with its first entry chosen (nothing chosen is refused before the command runs).
    auto& params = m_frame->GetCommandMap().at(id).params;
    auto* index = params.empty() ? nullptr : dynamic_cast<PSET::PropertyInt*>(params.front());
    const int chosen = index ? index->m_value : 0;
    if (index) index->m_value = 0;
    ran.clear();
    m_frame->RunCommandId(id);
    EXPECT_EQ(ran, std::vector<CString>{name}) << "id " << id;
    if (index) index->m_value = chosen;
  }
  manager->SetFactory(&m_factory);
}

TEST_F(Dispatch, AComboBoxRunsItsCommandWithTheIndexChosenEachTime) {
  ASSERT_NE(OpenSampleHouse(), nullptr);
  const unsigned id = IdOf(L"_CmdViewChange");
  ASSERT_NE(id, 0u) << "the ribbon has the view-direction combo box";
  auto& record = m_frame->GetCommandMap().at(id);
  ASSERT_FALSE(record.params.empty());
  auto* index = dynamic_cast<PSET::PropertyInt*>(record.params.front());
  ASSERT_NE(index, nullptr);
  for (int chosen : {3, 3, 8, 0}) {
    index->m_value = chosen;
    m_frame->RunCommandId(id);
  }
  ASSERT_EQ(m_runs.size(), 4u);
  for (size_t i = 0; i < m_runs.size(); ++i) EXPECT_EQ(m_runs[i].Left(14), CString(L"_CmdViewChange"));
  EXPECT_TRUE(m_runs[0].Find(L"=3") > 0 && m_runs[1].Find(L"=3") > 0 && m_runs[2].Find(L"=8") > 0 &&
              m_runs[3].Find(L"=0") > 0);
  // An index past the nine view directions is refused before the command runs.
  index->m_value = 9;
  m_frame->RunCommandId(id);
  EXPECT_EQ(m_runs.size(), 4u);
  EXPECT_TRUE(PrintedContains(L"-1 < i && i < (int)GL3D::VIEW_DIRECTION_END"));
  index->m_value = 0;
}

TEST_F(Dispatch, TheFramesKeysRunTheirCommandsButLeaveATextFieldItsEditingKeys) {
  ASSERT_NE(OpenSampleHouse(), nullptr);
  auto send = [this](int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(m_frame);
    m_frame->GetEventHandler()->ProcessEvent(event);
  };
  send(VelaMVMainFrm::kIdUndo);
  send(VelaMVMainFrm::kIdRedo);
  send(VelaMVMainFrm::kIdSelectAll);
  send(VelaMVMainFrm::kIdDelete);
  send(VelaMVMainFrm::kIdCopy);  // nothing
  EXPECT_EQ(m_runs, (std::vector<CString>{L"_CmdUndo", L"_CmdRedo", L"_CmdEditSelectAll", L"_CmdDelete"}));

  // With the command line focused, Delete removes the character after the caret and runs nothing.
  wxTextCtrl* input = m_frame->GetCommandPaneWnd()->GetPromptWnd()->GetInputCtrl();
  ASSERT_NE(input, nullptr);
  input->SetValue("abc");
  input->SetFocus();
  KESTREL_REQUIRE(MFCTESTING::PumpUntil([input] { return wxWindow::FindFocus() == input; }, 2000),
                  "a display that gives a window the keyboard focus");
  input->SetInsertionPoint(1);
  send(VelaMVMainFrm::kIdDelete);
  EXPECT_EQ(input->GetValue(), "ac");
  EXPECT_EQ(m_runs.size(), 4u);
  input->SetValue("");
}

// The first window of the class in the window's tree, the window itself first.
template <class W>
W* FindBelow(wxWindow* window) {
  if (auto* found = dynamic_cast<W*>(window)) return found;
  for (wxWindow* child : window->GetChildren()) {
    if (W* found = FindBelow<W>(child)) return found;
  }
  return nullptr;
}

// The model's keys as the window system hands them over, to the focused window first: Ctrl+Z and Ctrl+Y undo and
// redo from every pane, also from one whose control keeps its keys (the properties grid, the tree); Delete deletes
// what is seen selected where it was pressed: the tree's instance node (by its id), nothing for a view node or in
// the properties pane, the views' selection in a view.
TEST_F(Dispatch, TheModelKeysHoldInEveryPaneAndDeleteActsOnWhatIsSelectedWhereItWasPressed) {
  VelaMVDoc* doc = OpenSampleHouse();
  ASSERT_NE(doc, nullptr);
  auto focus = [](wxWindow* window) {
    window->SetFocus();
    return MFCTESTING::PumpUntil([window] { return wxWindow::FindFocus() == window; }, 2000);
  };
  auto press = [](int key, int modifiers) {
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = key;
    event.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
    wxWindow* target = wxWindow::FindFocus();
    ASSERT_NE(target, nullptr) << "no window has the keyboard focus";
    event.SetEventObject(target);
    target->GetEventHandler()->ProcessEvent(event);
  };
  wxPropertyGrid* grid = m_frame->GetPropertiesWnd()->GetImp().GetGrid();
  auto* tree = FindBelow<wxTreeCtrl>(m_frame->GetTreeWnd()->GetWindow());
  auto* view = FindBelow<wxGLCanvas>(doc->GetFirstView() ? doc->GetFirstView()->GetFrame() : nullptr);
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(tree, nullptr);
  ASSERT_NE(view, nullptr);

  ASSERT_TRUE(focus(grid)) << "the display gives the properties grid no keyboard focus";
  press('Z', wxMOD_CONTROL);
  press('Y', wxMOD_CONTROL);
  press(WXK_DELETE, wxMOD_NONE);
  EXPECT_EQ(m_runs, (std::vector<CString>{L"_CmdUndo", L"_CmdRedo"}));

  CT::TreeItemsIF* items = m_frame->GetTreeWnd()->GetImp().GetCurrentTree();
  ASSERT_NE(items, nullptr);
  auto* database = dynamic_cast<VelaDbDatabaseIfc*>(doc->m_velaDocument->FindDatabase());
  TreeNodeInst* wall = database->FindTreeNodeInst(InstanceOf(doc, kWallId));
  ASSERT_NE(wall, nullptr);
  CT::TreeItemId viewItem = 0;
  std::function<void(CT::TreeItemId)> findView = [&](CT::TreeItemId item) {
    for (CT::TreeItemId child : items->GetChildItems(item)) {
      if (items->GetItemText(child) == L"3D") viewItem = child;
      findView(child);
    }
  };
  findView(0);
  ASSERT_NE(viewItem, 0u);
  ASSERT_TRUE(focus(tree)) << "the display gives the tree no keyboard focus";
  m_runs.clear();
  items->SelectItem(viewItem);
  press(WXK_DELETE, wxMOD_NONE);
  EXPECT_TRUE(m_runs.empty()) << "a view node deletes nothing";
  items->SelectItem(wall->m_hItem);
  press(WXK_DELETE, wxMOD_NONE);
  press('Z', wxMOD_CONTROL);
  CString deleted;
  deleted.Format(L"_CmdDelete id=%d", kWallId);
  EXPECT_EQ(m_runs, (std::vector<CString>{deleted, L"_CmdUndo"}));

  ASSERT_TRUE(focus(view)) << "the display gives the 3D view no keyboard focus";
  m_runs.clear();
  press(WXK_DELETE, wxMOD_NONE);
  EXPECT_EQ(m_runs, (std::vector<CString>{L"_CmdDelete"}));

  // A focused window that goes away for a moment (hidden as a model change redraws) leaves no window focused,
  // where no key would reach the program: the focus comes back to it.
  view->Hide();
  view->Show();
  EXPECT_TRUE(MFCTESTING::PumpUntil([view] { return wxWindow::FindFocus() == view; }, 2000))
      << "the keyboard focus is back in the view";
}

// When no window has the keyboard focus (none had it yet, or the one that had it is gone), the active view takes
// it, so that Escape, pressed wherever the pointer is, reaches the program and cancels the waiting command.
TEST_F(Dispatch, EscapeCancelsAWaitingCommandAlsoWhenNoWindowHadTheFocus) {
  VelaMVDoc* doc = OpenSampleHouse();
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<MFC::MFCView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  auto* gone = new wxPanel(m_frame);
  gone->SetFocus();
  ASSERT_TRUE(MFCTESTING::PumpUntil([gone] { return wxWindow::FindFocus() == gone; }, 2000))
      << "the display gives no window the keyboard focus";
  gone->Destroy();
  EXPECT_TRUE(MFCTESTING::PumpUntil([view] { return wxWindow::FindFocus() == view->GetViewWindow(); }, 2000))
      << "the active view has the keyboard focus";
  Later([this] {
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    if (wxWindow* focus = wxWindow::FindFocus()) {
      escape.SetEventObject(focus);
      focus->GetEventHandler()->ProcessEvent(escape);
    } else {
      m_frame->CommandPromptWndIF_OnEnter(L"1,2,3");  // no window to press the key in: the wait ends answered
    }
  });
  m_frame->RunCommand(L"_CmdVarList");
  EXPECT_EQ(m_outcome.cancelled, 1);
  EXPECT_EQ(m_outcome.answered, 0);
}

TEST_F(Dispatch, TheMessageBarCommandHidesAndShowsTheBar) {
  ASSERT_TRUE(m_frame->IsMessageBarShown());
  wxCommandEvent toggle(wxEVT_MENU, VelaMVMainFrm::kIdMessageBar);
  m_frame->GetEventHandler()->ProcessEvent(toggle);
  EXPECT_FALSE(m_frame->IsMessageBarShown());
  m_frame->GetEventHandler()->ProcessEvent(toggle);
  EXPECT_TRUE(m_frame->IsMessageBarShown());
}

TEST_F(Dispatch, TheMenuOfASiteListsItsOwnItemsThenTheProductsAndOfAWallOnlyTheProducts) {
  VelaMVDoc* doc = OpenSampleHouse();
  ASSERT_NE(doc, nullptr);
  STPIF::Instance* site = InstanceOf(doc, kSiteId);
  STPIF::Instance* wall = InstanceOf(doc, kWallId);
  ASSERT_NE(site, nullptr);
  ASSERT_NE(wall, nullptr);
  const VelaKeyedMenus& table = GetVelaAppContext()->GetContextMenus().m_ifcMenus;
  auto itemsOf = [&table](const wchar_t* type) {
    for (const auto& [entityType, items] : table) {
      if (entityType.CompareNoCase(type) == 0) return items.GetEntries();
    }
    return std::vector<std::pair<CString, CString>>();
  };
  auto siteItems = itemsOf(L"IfcSite");
  const auto productItems = itemsOf(L"IfcProduct");
  ASSERT_FALSE(siteItems.empty());
  ASSERT_FALSE(productItems.empty());
  siteItems.insert(siteItems.end(), productItems.begin(), productItems.end());
  EXPECT_EQ(m_frame->GetInstanceMenuItems(site), siteItems);
  EXPECT_EQ(m_frame->GetInstanceMenuItems(wall), productItems);
}

TEST_F(Dispatch, MenuIdsAreGivenBackSoThatMenusStillRunAfterThousandsOfThem) {
  VelaMVDoc* doc = OpenSampleHouse();
  ASSERT_NE(doc, nullptr);
  STPIF::Instance* wall = InstanceOf(doc, kWallId);
  ASSERT_NE(wall, nullptr);
  const size_t mapped = m_frame->GetCommandMap().size();
  int dismissed = 0;
  m_frame->SetMenuPopup([&](wxMenu&) {
    ++dismissed;
    return static_cast<int>(wxID_NONE);
  });
  // More menus than the 2001 ids of the range could serve if each kept its ids.
  for (int i = 0; i < 2100; ++i) m_frame->ShowInstanceContextMenu(wall);
  EXPECT_EQ(dismissed, 2100);
  EXPECT_EQ(m_frame->GetCommandMap().size(), mapped);

  // The next menu's Zoom entry still runs, with the wall's id.
  m_frame->SetMenuPopup([](wxMenu& menu) {
    for (wxMenuItem* item : menu.GetMenuItems()) {
      if (item->GetItemLabelText().StartsWith("Zoom")) return item->GetId();
    }
    return static_cast<int>(wxID_NONE);
  });
  m_frame->ShowInstanceContextMenu(wall);
  EXPECT_EQ(m_runs, (std::vector<CString>{L"_CmdZoom id=70"}));
  EXPECT_EQ(m_frame->GetCommandMap().size(), mapped);
}

// A tree menu's command gets the parameters of its node, by the command's name in any case; the wall's node
// here. Through the pane's callback the parameters reach the command.
TEST_F(Dispatch, TreeMenuCommandsGetTheirNodesParameters) {
  VelaMVDoc* doc = OpenSampleHouse();
  ASSERT_NE(doc, nullptr);
  auto* database = dynamic_cast<VelaDbDatabaseIfc*>(doc->m_velaDocument->FindDatabase());
  ASSERT_NE(database, nullptr);
  TreeNodeInst* node = database->FindTreeNodeInst(InstanceOf(doc, kWallId));
  ASSERT_NE(node, nullptr);
  const CString id = L"id=70";
  const struct {
    const wchar_t* command;
    CString parameters;  // "name=value" each, joined by blanks
  } cases[] = {
      {L"_CmdExportAsCSV", L"title=" + node->m_name},
      {L"_cmdexportascsv", L"title=" + node->m_name},
      {L"_CmdZoom", id},
      {L"_CmdDelete", id},
      {L"_CmdRegen", id},
      {L"_CmdHyperLink", id},
      {L"_CmdCreateIfcBuildingStorey", id},
      {L"_CmdCreateIfcGrid", id},
      {L"_CmdCreateIfcBuilding", id},
      {L"_CMDCREATEIFCSITE", id},
      {L"_CmdViewTreeNodesExpand", L"Expand=true"},
      {L"_CmdViewTreeNodesCollapse", L"Expand=false"},
      {L"_CmdViewChange", L""},
      {L"_CmdZoomAll", L""},
  };
  for (const auto& c : cases) {
    std::vector<PSET::Property*> params = VelaMVMainFrm::TreeCommandParams(c.command, node);
    CString text;
    for (PSET::Property* param : params) {
      if (!text.IsEmpty()) text += L" ";
      text += param->GetName() + L"=";
      if (auto* number = dynamic_cast<PSET::PropertyInt*>(param)) text.AppendFormat(L"%d", number->GetValue());
      if (auto* flag = dynamic_cast<PSET::PropertyBool*>(param)) text += flag->GetValue() ? L"true" : L"false";
      if (auto* str = dynamic_cast<PSET::PropertyStr*>(param)) text += str->GetValue();
      delete param;
    }
    EXPECT_EQ(text, c.parameters) << PLATFORM::WideToUtf8(c.command);
  }
  m_frame->DocPaneTreeIF_OnCommand(L"_CmdZoom", node);
  EXPECT_EQ(m_runs, (std::vector<CString>{L"_CmdZoom id=70"}));
}

}  // namespace
}  // namespace SHELLTEST
