// The program closed by every road in every state it can be in, on a private session bus, one program start a row:
// the window's close (WM_DELETE_WINDOW, as its title bar's button, Alt+F4 and the window manager's close send it), a
// session's end (SIGTERM), a client's quit and the person's Exit (Ctrl+Q), while a model is being opened (its meshing
// threads at work and the status bar pumping events for them), while a command waits for a pick, while the deletion's
// question waits for the person, and while a long task works (VelaLongTask). Each road takes the quit's: the work is
// cancelled, its threads, loops and questions end, and only then do the models go; the program ends by itself with
// status 0, no crash and no toolkit assertion. (While the question is shown the toolkit keeps its main window, whose
// close then changes nothing: the question stays with its model. A client's quit is refused while a person is asked
// something, and goes once the person has answered.)
// The long tasks' rows, ROAD-working-KIND, cover every kind of long task: the section, plan and elevation views' cut
// (under their dialog), the take-off, the search, the collision check, the STL export and the project tree's build on
// an open. The test hook KESTREL_HOLD_LONG_TASKS holds the row's kind at its first step until it is cancelled, so that
// the task is met at work on a small model: started as a person starts it (the command typed into the command pane,
// its dialogs answered by keys; the tree by the model opened from the command line, then by a client's Open), the
// person's click on the status bar's Cancel ends it (its dialog gone, the program free and still running, an export
// with no file), then the task started again is ended by the window's close, SIGTERM, a client's quit (which cancels
// a command that only works) or the person's Exit (Ctrl+Q: the frame's keyboard focus is on the status bar's Cancel
// while the work lasts, the frame's other windows being disabled; not for the cut under its modal dialog, where the
// frame's keys are not taken, as under every modal window). In the rows ROAD-closing-KIND the person closes the cut's
// dialog instead (its title bar's close, Alt+F4 on it), which is its Cancel: the toolkit dropped that close while the
// cut worked. The rows run side by side, a CTest entry each.
#include <filesystem>
#include <string>

#include "AutomationProgramTest.h"

namespace SHELLTEST {
namespace {

namespace fs = std::filesystem;

// A long task's row (ROAD-working-KIND): the task held at work, the status bar's Cancel (ROAD-closing-KIND: the close
// of the task's dialog), the task again, the road.
ClientRow Working(const char* name, const std::string& roadLines) {
  const std::string kind = std::string(name).substr(std::string(name).rfind('-') + 1);
  return {name, kind == "tree",
          "name True\nworking True\ncancelled True\n" + std::string(kind == "export" ? "no file True\n" : "") +
              "working again True\n" + roadLines};
}

// The row's name is the client's ROAD-STATE (ROAD-working-KIND); a row whose state comes from the command line opens
// its model there.
const ClientRow kCloseRows[] = {
    {"window-opening", true, "name True\nopening True\nended True\n"},
    {"session-opening", true, "name True\nopening True\nended True\n"},
    {"client-opening", true, "name True\nopening True\nquit ok\nended True\n"},
    {"window-waiting", false, "name True\nwaiting True\nended True\n"},
    {"session-waiting", false, "name True\nwaiting True\nended True\n"},
    {"client-waiting", false, "name True\nwaiting True\nquit refused True\nfree True\nquit ok\nended True\n"},
    {"exit-waiting", false, "name True\nwaiting True\nended True\n"},
    {"window-question", false, "name True\nquestion True\nquestion kept True\nfree True\nended True\n"},
    {"session-question", false, "name True\nquestion True\nended True\n"},
    {"client-question", false, "name True\nquestion True\nquit refused True\nfree True\nquit ok\nended True\n"},
    Working("window-working-section", "ended True\n"),
    Working("session-working-section", "ended True\n"),
    Working("client-working-section", "quit ok\nended True\n"),
    Working("window-working-plan", "ended True\n"),
    Working("session-working-plan", "ended True\n"),
    Working("client-working-plan", "quit ok\nended True\n"),
    Working("window-working-elevation", "ended True\n"),
    Working("session-working-elevation", "ended True\n"),
    Working("client-working-elevation", "quit ok\nended True\n"),
    Working("window-working-takeoff", "ended True\n"),
    Working("session-working-takeoff", "ended True\n"),
    Working("client-working-takeoff", "quit ok\nended True\n"),
    Working("exit-working-takeoff", "ended True\n"),
    Working("window-working-search", "ended True\n"),
    Working("session-working-search", "ended True\n"),
    Working("client-working-search", "quit ok\nended True\n"),
    Working("exit-working-search", "ended True\n"),
    Working("window-working-collision", "ended True\n"),
    Working("session-working-collision", "ended True\n"),
    Working("client-working-collision", "quit ok\nended True\n"),
    Working("exit-working-collision", "ended True\n"),
    Working("window-working-export", "ended True\n"),
    Working("session-working-export", "ended True\n"),
    Working("client-working-export", "quit ok\nended True\n"),
    Working("exit-working-export", "ended True\n"),
    Working("window-working-tree", "ended True\n"),
    Working("session-working-tree", "ended True\n"),
    Working("client-working-tree", "quit ok\nended True\n"),
    Working("exit-working-tree", "ended True\n"),
    // The close of the dialog a cut works under is its Cancel.
    Working("window-closing-section", "ended True\n"),
    Working("client-closing-plan", "quit ok\nended True\n"),
    Working("session-closing-elevation", "ended True\n"),
};

class ProgramClose : public AutomationProgramTest, public ::testing::WithParamInterface<ClientRow> {};

TEST_P(ProgramClose, EveryRoadTakesTheQuitsInEveryState) {
  KESTREL_REQUIRE(
      std::system("/usr/bin/python3 -c 'import ctypes; ctypes.CDLL(\"libXtst.so.6\")' >/dev/null 2>&1") == 0,
      "the X test extension's library libXtst.so.6 (package libxtst6, scripts/setup)");
  const ClientRow& row = GetParam();
  const std::string name = row.name;
  fs::path source;
  if (name.find("-working-") != std::string::npos || name.find("-closing-") != std::string::npos) {
    // A small model with storeys, grid axes and walls for every kind of task, which the test hook holds at work.
    m_extraEnvironment.push_back("KESTREL_HOLD_LONG_TASKS=" + name.substr(name.rfind('-') + 1));
    source = fs::path(KESTREL_TEST_DATA_DIR) / "views_grid_on_storey.ifc";
  } else {
    source = SharedData() / "ifc" / "AC20-FZK-Haus.ifc";
    KESTREL_REQUIRE(fs::exists(source), "the shared model " + source.string());
  }
  const fs::path model = m_root / source.filename();
  CopyModelToEdit(source, model);
  EXPECT_EQ(row.expected, RunClientRow("automation_close_client.py", row, model));
}

INSTANTIATE_TEST_SUITE_P(, ProgramClose, ::testing::ValuesIn(kCloseRows),
                         [](const ::testing::TestParamInfo<ClientRow>& info) {
                           std::string name = info.param.name;
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace SHELLTEST
