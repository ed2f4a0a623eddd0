// A model's life as an automation client meets it, on a private session bus, one program start a row: a changed
// model is never closed by a program (the document's, its view's and the collection's Close are refused naming it,
// as the quit is), a command that needs its menu's window or a person's pick is refused at once instead of waiting
// for nobody, a closed
// document leaves the collection at once and its objects refuse every call with a sentence, a save sent while the
// model is being opened is refused before any copy of the file is made, and the quit while a model opens ends the
// program. No row ends with a crash or a toolkit assertion. Each row is an entry of its own, side by side.
#include <filesystem>
#include <string>

#include "AutomationProgramTest.h"

namespace SHELLTEST {
namespace {

namespace fs = std::filesystem;

const std::string kLifeChanged =
    " the model \"MODEL\" has changes that are not saved. Save it, or undo back to the saved state, first.\n";

const ClientRow kLifeRows[] = {
    {"closechanged", false,
     "name True\nput_Value ok\nClose E_FAIL The model is not closed:" + kLifeChanged +
         "view Close E_FAIL The view is not closed:" + kLifeChanged +
         "Documents.Close E_FAIL The model is not closed:" + kLifeChanged +
         "count 1\nUndo ok\nClose after the undo ok\ncount after close 0\nquit ok\nended True\n"},
    {"closedobject", false,
     "name True\nexpand E_FAIL The command is not run: it needs \"PropertyGridSubIF?\", an object that only the menu "
     "or program starting it can give, and was not given it. Start it from its menu.\n"
     "zoom E_FAIL The command \"_CmdZoom\" is not run: it would wait for objects picked in the view (\"Select the "
     "object to zoomin in the view.\"), and no person answers a program's call. Select the objects through the "
     "view's Select first, or run it from the window.\n"
     "Close ok\ncount after close 0\nSave refused\nSaveAs refused\nget_Path refused\nSendCommand refused\n"
     "Undo refused\nClose refused\nget_Views refused\nViews.get_Count refused\nview Redraw refused\n"
     "get_Editor refused\nUtility.Prompt refused\nnothing written True\nquit ok\nended True\n"},
    {"saveopening", true,
     "name True\nsaved after the open ok\nrefused while opening True\nno copy for a refused save True\nquit ok\n"
     "ended True\n"},
    {"quitopening", true, "name True\nquit ok\nended True\n"},
};

class ProgramAutomationLife : public AutomationProgramTest, public ::testing::WithParamInterface<ClientRow> {};

TEST_P(ProgramAutomationLife, NothingIsLostNoCallWaitsAndAClosedModelAnswersNoMore) {
  const fs::path duplex = SharedData() / "ifc" / "duplex.ifc";
  KESTREL_REQUIRE(fs::exists(duplex), "the shared model " + duplex.string());
  const ClientRow& row = GetParam();
  const fs::path model = m_root / "duplex.ifc";
  CopyModelToEdit(duplex, model);
  EXPECT_EQ(row.expected, RunClientRow("automation_life_client.py", row, model));
}

INSTANTIATE_TEST_SUITE_P(, ProgramAutomationLife, ::testing::ValuesIn(kLifeRows),
                         [](const ::testing::TestParamInfo<ClientRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace SHELLTEST
