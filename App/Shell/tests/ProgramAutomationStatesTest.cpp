// The program on a private session bus, met by a Python client in each of its states: a model being opened, a
// person asked something (a command of the person's waiting for a pick or asking its question, the Print dialog, the
// File Open dialog, the exit's message box), the quit while a model opens, and commands sent by a client that would
// wait for a person. Every call answers within its budget with the one answer the state gives it: while a person is
// asked something, every call that would run, change or end a model, and the quit, is refused with the reason and
// the person's window stays; a client's command that would wait for a person is refused at once, naming what it would
// wait for. The quit ends the program in every state, with no crash and no toolkit assertion. One program start a
// row, each row a test of its own (a CTest entry each, side by side); the person's keys go through the X server's
// test extension.
#include <filesystem>
#include <string>

#include "AutomationProgramTest.h"

namespace SHELLTEST {
namespace {

namespace fs = std::filesystem;

const std::string kRunning =
    " is still running (it waits for input or shows a dialog). Answer it, cancel it or wait for its end first.\n";

// The members' table of the client while a person is asked something: each refused with the reason written HELD;
// no model has gone.
const std::string kMembersHeld =
    "SendCommand E_FAIL The command \"_CmdRedraw\" is not run: HELD\n"
    "UndoMark E_FAIL The command \"_CmdUndoMark\" is not run: HELD\n"
    "Undo E_FAIL The command \"_CmdUndo\" is not run: HELD\n"
    "Redo E_FAIL The command \"_CmdRedo\" is not run: HELD\n"
    "put_Value E_FAIL The model \"MODEL\" is not changed: HELD\n"
    "CreateInstance E_FAIL The model \"MODEL\" is not changed: HELD\n"
    "DeleteInstance E_FAIL The model \"MODEL\" is not changed: HELD\n"
    "Select E_FAIL The selection is not changed: HELD\n"
    "Vectorize E_FAIL The meshes are not made again: HELD\n"
    "Zoom E_FAIL The command \"_CmdZoom\" is not run: HELD\n"
    "Open E_FAIL The file \"MODEL\" is not opened: HELD\n"
    "Add E_FAIL No new model is made: HELD\n"
    "View.Close E_FAIL The view is not closed: HELD\n"
    "Document.Close E_FAIL The model \"MODEL\" is not closed: HELD\n"
    "Documents.Close E_FAIL The model \"MODEL\" is not closed: HELD\n"
    "Quit E_FAIL The program does not quit: HELD\n"
    "count 1\n";

// A client's command refused at once: what it would wait for, and what to do instead.
std::string RefusedWaiting(const std::string& command, const std::string& awaited) {
  const bool picks = awaited.starts_with("objects picked");
  return command + " E_FAIL The command \"" + command + "\" is not run: it would wait for " + awaited +
         ", and no person answers a program's call. " +
         (picks ? "Select the objects through the view's Select first, or run it from the window.\n"
                : "Run it from the window.\n");
}

const ClientRow kRows[] = {
    {"opening", true, "name True\ncommand after the open ok\nrefused while opening True\nquit ok\nended True\n"},
    {"quitopening", true, "name True\nquit ok\nended True\n"},
    {"clientdialog", false,
     "name True\n" + RefusedWaiting("_CmdIFCAddInstance", "the answer of the dialog \"Add new instances\"") +
         RefusedWaiting("_CmdViewSection", "the answer of the dialog \"Add section\"") +
         RefusedWaiting("_CmdViewPlan", "the answer of the dialog \"Add plan\"") +
         RefusedWaiting("_CmdViewQuantity", "the answer of the dialog \"Quantities\"") +
         RefusedWaiting("_CmdOption", "the answer of the dialog \"Option\"") +
         RefusedWaiting("_CmdZoom", "objects picked in the view (\"Select the object to zoomin in the view.\")") +
         RefusedWaiting("_CmdDelete", "objects picked in the view (\"Select the object to delete in the view.\")") +
         // An opening has no mesh of its own to select: the delete finds nothing chosen and asks for a pick.
         "Select opening ok\n" +
         RefusedWaiting("_CmdDelete", "objects picked in the view (\"Select the object to delete in the view.\")") +
         "after them ok\nquit ok\nended True\n"},
    {"waiting", false, "name True\nheld True\n" + kMembersHeld + "after Escape ok\nquit ok\nended True\n"},
    {"question", false,
     "name True\nheld True\n" + kMembersHeld + "box gone True\nafter Escape ok\nquit ok\nended True\n"},
    {"print", false,
     "name True\nPrint shown True\n" + kMembersHeld + "Print still shown True\nPrint gone True\nquit ok\nended True\n"},
    {"filedialog", false, "name True\nOpen shown True\n" + kMembersHeld + "Open gone True\nquit ok\nended True\n"},
    {"messagebox", false,
     "name True\nput_Value ok\nCreateInstance ok\nbox shown True\n" + kMembersHeld +
         "Save ok\nafter Escape ok\nquit ok\nended True\n"},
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
