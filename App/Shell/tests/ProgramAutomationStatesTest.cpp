// The program on a private session bus, met by a Python client in each of its states: a model being opened, a
// command of another client waiting for input or showing its dialog, a person's dialog (its Escape, the File Open
// dialog, a message box), the quit while a model opens. Every call of the table answers within 10 seconds with the one
// answer the state gives it (a command, a write or an open refused with the reason; a close that cancels the command
// working on the document first; a client that leaves taking its command with it), and the quit ends the program
// in every state, with no crash and no toolkit assertion. One program start a row, each row a test of its own (a
// CTest entry each, side by side); the person's keys go through the X server's test extension.
#include <filesystem>
#include <string>

#include "AutomationProgramTest.h"

namespace SHELLTEST {
namespace {

namespace fs = std::filesystem;

const std::string kRunning =
    " is still running (it waits for input or shows a dialog). Answer it, cancel it or wait for its end first.\n";

const ClientRow kRows[] = {
    {"opening", true, "name True\ncommand after the open ok\nrefused while opening True\nquit ok\nended True\n"},
    {"quitopening", true, "name True\nquit ok\nended True\n"},
    {"waiting", false,
     "name True\nwhile waiting E_FAIL The command \"_CmdRedraw\" is not run: the command \"_CmdZoom\"" + kRunning +
         "put_Value E_FAIL The model \"MODEL\" is not changed: the command \"_CmdZoom\"" + kRunning +
         "CreateInstance E_FAIL The model \"MODEL\" is not changed: the command \"_CmdZoom\"" + kRunning +
         "Open E_FAIL The file \"MODEL\" is not opened: the command \"_CmdZoom\"" + kRunning +
         "UndoMark E_FAIL The command \"_CmdUndoMark\" is not run: the command \"_CmdZoom\"" + kRunning +
         "after the sender left ok\nquit ok\nended True\n"},
    {"dialog", false,
     "name True\nwhile the dialog shows E_FAIL The command \"_CmdRedraw\" is not run: the command "
     "\"_CmdIFCAddInstance\"" +
         kRunning + "put_Value E_FAIL The model \"MODEL\" is not changed: the command \"_CmdIFCAddInstance\"" +
         kRunning + "CreateInstance E_FAIL The model \"MODEL\" is not changed: the command \"_CmdIFCAddInstance\"" +
         kRunning +
         "Close ok\nsend E_FAIL The command \"_CmdIFCAddInstance\" was cancelled (Escape, Cancel, a closed document or "
         "the "
         "program's end): its action was not carried out. | The dialog \"Add new instances\" was closed as "
         "cancelled: its model is being closed.\ncount after close 0\nquit ok\nended True\n"},
    {"escape", false,
     "name True\nAdd section shown True\nsend E_FAIL The command \"_CmdViewSection\" was cancelled (Escape, Cancel, a "
     "closed "
     "document or the program's end): its action was not carried out.\n"
     "Add plan shown True\nsend E_FAIL The command \"_CmdViewPlan\" was cancelled (Escape, Cancel, a closed document "
     "or the "
     "program's end): its action was not carried out.\n"
     "Quantities shown True\nsend E_FAIL The command \"_CmdViewQuantity\" was cancelled (Escape, Cancel, a closed "
     "document "
     "or the program's end): its action was not carried out.\nquit ok\nended True\n"},
    {"filedialog", false,
     "name True\nOpen shown True\nSendCommand E_FAIL The command \"_CmdRedraw\" is not run: the window \"Open\" "
     "waits for a person's answer. Answer or close it first.\n"
     "put_Value E_FAIL The model \"MODEL\" is not changed: the window \"Open\" waits for a person's answer. Answer "
     "or close it first.\n"
     "CreateInstance E_FAIL The model \"MODEL\" is not changed: the window \"Open\" waits for a person's answer. "
     "Answer or close it first.\nquit ok\nended True\n"},
    {"messagebox", false,
     "name True\nput_Value ok\nCreateInstance ok\n"
     "SendCommand E_FAIL The command \"_CmdRedraw\" is not run: the window \"Kestrel\" waits for a person's answer. "
     "Answer or close it first.\n"
     "put_Value E_FAIL The model \"MODEL\" is not changed: the window \"Kestrel\" waits for a person's answer. Answer "
     "or close it first.\n"
     "quit with changes E_FAIL The program does not quit: the model \"MODEL\" has changes that are not saved. Save "
     "it, or undo back to the saved state, first.\nSave ok\nquit ok\nended True\n"},
};

class ProgramAutomationStates : public AutomationProgramTest, public ::testing::WithParamInterface<ClientRow> {};

TEST_P(ProgramAutomationStates, EveryCallHasOneAnswerInEveryStateAndTheQuitEndsTheProgram) {
  const fs::path duplex = SharedData() / "ifc" / "duplex.ifc";
  KESTREL_REQUIRE(fs::exists(duplex), "the shared model " + duplex.string());
  KESTREL_REQUIRE(
      std::system("/usr/bin/python3 -c 'import ctypes; ctypes.CDLL(\"libXtst.so.6\")' >/dev/null 2>&1") == 0,
      "the X test extension's library libXtst.so.6 (package libxtst6, scripts/setup)");
  const fs::path model = m_root / "duplex.ifc";
  CopyModelToEdit(duplex, model);
  const ClientRow& row = GetParam();
  EXPECT_EQ(row.expected, RunClientRow("automation_states_client.py", row, model));
}

INSTANTIATE_TEST_SUITE_P(, ProgramAutomationStates, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<ClientRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace SHELLTEST
