// The one check of the long tasks (VelaLongTask): its steps stop once the Cancel flag is set, however the flag came
// (set before the task, or by a click the status bar took while it answered); and the program's state it makes,
// which the automation calls' one answer reads: a client's close of a view or a model is refused while any
// command runs, the quit only while a person is asked something.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "App/VelaException.h"
#include "App/VelaLongTask.h"
#include "App/VelaMVDoc.h"
#include "App/VelaTestContext.h"
#include "Lib3d/Util/ProgressBar.h"
#include "LibPlatform/TextConv.h"

namespace {

// A status bar without windows: its Cancel flag set before the task or at the position report of the number given
// (as a click the bar took while it answered), its message kept.
class FlagSink : public UTIL::ProgressBarIF1 {
 public:
  void ProgressBarIF1_SetPos(double&) override {
    if (++m_reports == m_flagAtReport) m_flag = true;
  }
  void ProgressBarIF1_SetMessage(const CString& text) override { m_message = text; }
  bool ProgressBarIF1_IsFlagSet() override { return m_flag; }
  void ProgressBarIF1_SetFlag() override { m_flag = true; }

  bool m_flag = false;
  int m_flagAtReport = 0;  // 0: never
  int m_reports = 0;
  CString m_message;
};

struct StopCase {
  const char* name;
  bool withSink;
  bool flagBefore;   // the flag was set before the task began
  int flagAtReport;  // the bar sets the flag at this report (0: never)
  int stepsDone;     // the steps of ten that returned
};

class LongTaskStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(LongTaskStops, AtTheStepThatFindsTheFlag) {
  const StopCase& c = GetParam();
  VelaTestContext context;
  FlagSink sink;
  sink.m_flag = c.flagBefore;
  sink.m_flagAtReport = c.flagAtReport;
  if (c.withSink) context.m_progressBar = &sink;
  int done = 0;
  {
    VelaLongTask task(L"test", L"Testing");
    EXPECT_TRUE(VelaLongTask::IsLongTaskRunning());
    if (c.withSink) {
      EXPECT_EQ(sink.m_message, CString(L"Testing"));
    }
    try {
      for (int i = 0; i < 10; ++i) {
        task.Step(i, 10);
        ++done;
      }
    } catch (const VelaExceptionCanceled&) {
      EXPECT_TRUE(task.IsCancelled());
    }
  }
  EXPECT_EQ(done, c.stepsDone);
  EXPECT_FALSE(VelaLongTask::IsLongTaskRunning());
  // The outermost task leaves the bar without its text.
  EXPECT_TRUE(sink.m_message.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(, LongTaskStops,
                         ::testing::Values(StopCase{"NoFlag", true, false, 0, 10},
                                           StopCase{"FlagBeforeTheTask", true, true, 0, 0},
                                           StopCase{"FlagTakenAtTheFourthReport", true, false, 4, 3},
                                           StopCase{"NoStatusBar", false, true, 0, 10}),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// The program's state while a command runs: working while its long task runs, else waiting (for a person).
TEST(LongTask, MakesTheRunningCommandWork) {
  VelaTestContext context;
  EXPECT_EQ(context.GetProgramState().kind, VelaProgramState::kIdle);
  context.m_commandRunning = true;
  EXPECT_EQ(context.GetProgramState().kind, VelaProgramState::kCommandWaiting);
  {
    const VelaLongTask task(L"test");
    EXPECT_EQ(context.GetProgramState().kind, VelaProgramState::kCommandWorking);
  }
  EXPECT_EQ(context.GetProgramState().kind, VelaProgramState::kCommandWaiting);
}

// Every kind of automation call in every state a command puts the program in: refused (with the reason) or not.
TEST(LongTask, AClientsCloseIsRefusedWhileAnyCommandRuns) {
  const struct {
    const char* name;
    bool command;
    bool longTask;
    VelaHeldCall call;
    const wchar_t* refusal;  // a part of the refusal; null: the call goes on
  } cases[] = {
      {"a close, nothing runs", false, false, VelaHeldCall::kEnd, nullptr},
      {"the quit, nothing runs", false, false, VelaHeldCall::kQuit, nullptr},
      {"a command, nothing runs", false, false, VelaHeldCall::kRunOrChange, nullptr},
      {"a close, a command waits", true, false, VelaHeldCall::kEnd, L"it waits for input or shows a dialog"},
      {"the quit, a command waits", true, false, VelaHeldCall::kQuit, L"it waits for input or shows a dialog"},
      {"a close, a command works", true, true, VelaHeldCall::kEnd, L"it is working"},
      {"a command, a command works", true, true, VelaHeldCall::kRunOrChange, L"it is working"},
      // The quit cancels the work and ends the program once it has stopped.
      {"the quit, a command works", true, true, VelaHeldCall::kQuit, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VelaTestContext context;
    context.m_commandRunning = c.command;
    std::optional<VelaLongTask> task;
    if (c.longTask) task.emplace(L"test");
    CString refusal;
    try {
      RefuseWhileProgramIsHeld(L"Refused", c.call);
    } catch (const VelaException& e) {
      refusal = e.m_msg;
    }
    if (!c.refusal) {
      EXPECT_TRUE(refusal.IsEmpty()) << PLATFORM::WideToUtf8(refusal.View());
    } else {
      EXPECT_GE(refusal.Find(c.refusal), 0) << PLATFORM::WideToUtf8(refusal.View());
    }
  }
}

}  // namespace
