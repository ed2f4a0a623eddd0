// The program closed by every road in every state it can be in, on a private session bus, one program start a row:
// the window's close (WM_DELETE_WINDOW, as its title bar's button, Alt+F4 and the window manager's close send it), a
// session's end (SIGTERM), a client's quit and the person's Exit (Ctrl+Q), while a model is being opened (its meshing
// threads at work and the status bar pumping events for them), while a command waits for a pick, and while the
// deletion's question waits for the person. Each road takes the quit's: the work is cancelled, its threads, loops and
// questions end, and only then do the models go; the program ends by itself with status 0, no crash and no toolkit
// assertion. (While the question is shown the toolkit keeps its main window, whose close then changes nothing: the
// question stays with its model. A client's quit is refused while a person is asked something, and goes once the
// person has answered.) The rows run side by side, a CTest entry each.
#include <filesystem>
#include <string>

#include "AutomationProgramTest.h"

namespace SHELLTEST {
namespace {

namespace fs = std::filesystem;

// The row's name is the client's ROAD-STATE; a row whose state comes from the command line opens its model there.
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
};

class ProgramClose : public AutomationProgramTest, public ::testing::WithParamInterface<ClientRow> {};

TEST_P(ProgramClose, EveryRoadTakesTheQuitsInEveryState) {
  const fs::path house = SharedData() / "ifc" / "AC20-FZK-Haus.ifc";
  KESTREL_REQUIRE(fs::exists(house), "the shared model " + house.string());
  KESTREL_REQUIRE(
      std::system("/usr/bin/python3 -c 'import ctypes; ctypes.CDLL(\"libXtst.so.6\")' >/dev/null 2>&1") == 0,
      "the X test extension's library libXtst.so.6 (package libxtst6, scripts/setup)");
  const fs::path model = m_root / "AC20-FZK-Haus.ifc";
  CopyModelToEdit(house, model);
  const ClientRow& row = GetParam();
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
