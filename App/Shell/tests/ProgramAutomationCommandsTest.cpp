// The program on a private session bus with nobody at its window, sent every command of the command table by a
// Python client on a model: each call answers within the budget of a call that answers at once, done, refused at
// once naming what it would wait for (a pick, a typed value, a dialog's answer), or failed with its reason. No call
// waits for a person, nothing is left holding the program afterwards, and the quit ends it with no crash and no
// toolkit assertion. The table is sent in parts, each by a row of its own to a program of its own, side by side.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AutomationProgramTest.h"

namespace SHELLTEST {
namespace {

namespace fs = std::filesystem;

// Every command of the table in its order, as a client with nobody at the window meets it (a part's row starts at its
// first command, with the model just opened).
const std::string kExpected =
    "commands 79\n"
    "name True\n"
    "_CmdCommandList ok\n"
    "_CmdVarList ok\n"
    "_CmdViewID waits a point picked in the view (\"Input point.\")\n"
    "_CmdViewDist waits a point picked in the view (\"Input first point.\")\n"
    "_CmdViewAngle waits a point picked in the view (\"Input first point.\")\n"
    "_CmdViewTreeNodesExpand waits a value typed into the command pane (\"Expand?0 is false, non-zero is true\")\n"
    "_CmdViewTreeNodesCollapse waits a value typed into the command pane (\"Expand?0 is false, non-zero is true\")\n"
    "_CmdExportAsSTL cancelled\n"
    "_CmdExportAsOBJ cancelled\n"
    "_CmdExportAsFBX cancelled\n"
    "_CmdExportAsImage cancelled\n"
    "_CmdFileCloseAll ok\n"
    "_CmdExportAsCSV fails E_FAIL Make a quantity view active.\n"
    "_CmdFileImport fails E_FAIL The command \"_CmdFileImport\" failed: | No file name is asked for while a program's "
    "call is served: give the file's path.\n"
    "_CmdFileNew ok\n"
    "_CmdFileOpen cancelled\n"
    "_CmdFileSave ok\n"
    "_CmdFileSaveAs fails E_FAIL The command \"_CmdFileSaveAs\" failed: | No file name is asked for while a program's "
    "call is served: save under a path.\n"
    "_CmdOption waits the answer of the dialog \"Option\"\n"
    "_CmdVersionInfo waits the answer of the dialog \" Kestrel VERSION\"\n"
    "_CmdDispDocPane waits the answer of the dialog \"Display setting(Tool bars)\"\n"
    "_CmdHelp ok\n"
    "_CmdAddInManager waits the answer of the dialog \"AddIn Manager\"\n"
    "_CmdView3D ok\n"
    "_CmdViewQuantity waits the answer of the dialog \"Quantities\"\n"
    "_CmdViewPlan waits the answer of the dialog \"Add plan\"\n"
    "_CmdViewSection waits the answer of the dialog \"Add section\"\n"
    "_CmdViewElevation fails E_FAIL There's no IfcGridAxis.\n"
    "_CmdViewSearch waits the answer of the dialog \"Search\"\n"
    "_CmdViewChange waits a value typed into the command pane (\"Input the view direction.\")\n"
    "_CmdProjChange waits a value typed into the command pane (\"Input the view direction.\")\n"
    "_CmdShadeModeChange waits a value typed into the command pane (\"Input the shade mode.\")\n"
    "_CmdViewDiv waits a value typed into the command pane (\"Input the number of views.\")\n"
    "_CmdDispSetting waits the answer of the dialog \"Display Setting\"\n"
    "_CmdZoom waits objects picked in the view (\"Select the object to zoomin in the view.\")\n"
    "_CmdZoomWindow waits a point picked in the view (\"Input first point.\")\n"
    "_CmdRedraw ok\n"
    "_CmdClipPlaneAdd waits a point picked in the view (\"Input the origin of the clip plane.\")\n"
    "_CmdRegen ok\n"
    "_CmdDelete waits objects picked in the view (\"Select the object to delete in the view.\")\n"
    "_CmdUndo ok\n"
    "_CmdRedo ok\n"
    "_CmdUndoMark ok\n"
    "_CmdFilter waits objects picked in the view (\"Select the object to filter in the view.\")\n"
    "_CmdEditSelectAll ok\n"
    "_CmdWindowCascade ok\n"
    "_CmdWindowTileHorz ok\n"
    "_CmdWindowTileVert ok\n"
    "_CmdIFCExplore waits the answer of the dialog \"Ifc Explore\"\n"
    "_CmdHyperLink waits a value typed into the command pane (\"Input #id of the IFC element to put Hyperlinks.\")\n"
    "_CmdIFCAddInstance waits the answer of the dialog \"Add new instances\"\n"
    "_CmdIfcHeaders waits the answer of the dialog \"Display headers\"\n"
    "_CmdCreateIfcBuildingStorey waits a value typed into the command pane (\"Input #id of the IfcBuilding.\")\n"
    "_CmdCreateIfcGrid waits a value typed into the command pane (\"Input #id of the IfcBuilding.\")\n"
    "_CmdCreateIfcBuilding waits a value typed into the command pane (\"Input #id of the IfcSite.\")\n"
    "_CmdCreateIfcSite waits a value typed into the command pane (\"Input #id of the IfcProject.\")\n"
    "_CmdCreateFooting waits a point picked in the view (\"Input point.\")\n"
    "_CmdCreateColumn waits a value typed into the command pane (\"Input the x dimention.\")\n"
    "_CmdCreateBeam waits a point picked in the view (\"Input start point.\")\n"
    "_CmdCreateSlab waits a point picked in the view (\"Input point.\")\n"
    "_CmdCreateWall waits a point picked in the view (\"Input point.\")\n"
    "_CmdPropertyGridGroupPropertySelect fails E_FAIL The command is not run: it needs \"PropertyGridSubIF?\", an "
    "object that only the menu or program starting it can give, and was not given it. Start it from its menu.\n"
    "_CmdPropertyGridGroupPropertySelectNULL fails E_FAIL The command is not run: it needs \"PropertyGridSubIF?\", an "
    "object that only the menu or program starting it can give, and was not given it. Start it from its menu.\n"
    "_CmdPropertyGridGroupPropertyNew fails E_FAIL The command is not run: it needs \"PropertyGridSubIF?\", an object "
    "that only the menu or program starting it can give, and was not given it. Start it from its menu.\n"
    "_CmdPropertyGridGroupPropertyAddPrimitiveToList fails E_FAIL The command is not run: it needs "
    "\"PropertyGridSubIF?\", an object that only the menu or program starting it can give, and was not given it. Start "
    "it from its menu.\n"
    "_CmdPropertyGridGroupPropertyDelete fails E_FAIL The command is not run: it needs \"PropertyGridSubIF?\", an "
    "object that only the menu or program starting it can give, and was not given it. Start it from its menu.\n"
    "_CmdPropertyGridGroupPropertyChangeSelectType fails E_FAIL The command is not run: it needs "
    "\"PropertyGridSubIF?\", an object that only the menu or program starting it can give, and was not given it. Start "
    "it from its menu.\n"
    "_CmdPropertyGridGroupPropertyRemoveFromTheList fails E_FAIL The command is not run: it needs "
    "\"PropertyGridSubIF?\", an object that only the menu or program starting it can give, and was not given it. Start "
    "it from its menu.\n"
    "_CmdPropertyGridGroupPropertyCopyTypeName waits a value typed into the command pane (\"TypeName?\")\n"
    "_CmdPropertyGridGroupPropertyCopyDescription waits a value typed into the command pane (\"Description?\")\n"
    "_CmdPropertyGridNodesExpand fails E_FAIL The command is not run: it needs \"PropertyGridSubIF?\", an object that "
    "only the menu or program starting it can give, and was not given it. Start it from its menu.\n"
    "_CmdPropertyGridNodesCollapse fails E_FAIL The command is not run: it needs \"PropertyGridSubIF?\", an object "
    "that only the menu or program starting it can give, and was not given it. Start it from its menu.\n"
    "_CmdCollisionDetection waits the answer of the dialog \"Collision Detection\"\n"
    "_CmdHotSpot ok\n"
    "_CmdUnitTest cancelled\n"
    "_CmdSaveAsImageBatch cancelled\n"
    "_CmdDeleteUnitTest fails E_FAIL The call was not carried out: the program's check "
    "\"FileHelper::IsFileExist(fileNameOrg)\" did not hold.\n"
    "_CmdSaveTakeOffAllAsUnitTest fails E_FAIL These modified models were not closed: [MODEL]\n"
    "_CmdShowInforAbout3DMeshes ok\n"
    "after them ok\n"
    "quit ok\n"
    "ended True\n";

// The parts the table is sent in: each row's program starts, opens the model and ends within the entry's budgets.
constexpr int kParts = 6;

// What the row of part K (1 to kParts) prints: the table's two first lines, its part of the command lines (split as
// the client splits the table) and the three last lines.
std::string ExpectedOfPart(int part) {
  std::vector<std::string> lines;
  std::istringstream text(kExpected);
  for (std::string line; std::getline(text, line);) lines.push_back(line + "\n");
  const size_t head = 2;
  const size_t tail = 3;
  const size_t commands = lines.size() - head - tail;
  std::string expected = lines[0] + lines[1];
  for (size_t i = head + (part - 1) * commands / kParts; i < head + part * commands / kParts; ++i) expected += lines[i];
  for (size_t i = lines.size() - tail; i < lines.size(); ++i) expected += lines[i];
  return expected;
}

// A file of the text given.
void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

class ProgramAutomationCommands : public AutomationProgramTest, public ::testing::WithParamInterface<int> {};

TEST_P(ProgramAutomationCommands, EveryCommandOfTheTableAnswersAClientAtOnce) {
  const fs::path duplex = SharedData() / "ifc" / "duplex.ifc";
  KESTREL_REQUIRE(fs::exists(duplex), "the shared model " + duplex.string());
  const fs::path model = m_root / "duplex.ifc";
  CopyModelToEdit(duplex, model);
  // The self-test commands find an empty self-test folder of their own (they write beside their models); the help
  // goes to a program of the test's own desktop settings, which notes that it was asked, whatever the machine has.
  fs::create_directories(m_root / "unittest");
  m_extraEnvironment.push_back("KESTREL_UNITTEST_ROOT=" + (m_root / "unittest").string());
  WriteText(m_root / "config" / "mimeapps.list", "[Default Applications]\ntext/html=kestrel-test-help.desktop\n");
  WriteText(m_root / "data" / "applications" / "kestrel-test-help.desktop",
            "[Desktop Entry]\nType=Application\nName=Help of the test\nMimeType=text/html;\nExec=/usr/bin/touch " +
                (m_root / "help-opened").string() + "\n");
  const std::string row = "commands-" + std::to_string(GetParam()) + "-" + std::to_string(kParts);
  EXPECT_EQ(ExpectedOfPart(GetParam()), RunClientRow("automation_commands_client.py", {row.c_str(), false, {}}, model));
  // The help is sent in one of the parts.
  const bool helpSent = ExpectedOfPart(GetParam()).find("_CmdHelp ok") != std::string::npos;
  EXPECT_EQ(helpSent, fs::exists(m_root / "help-opened"));
}

INSTANTIATE_TEST_SUITE_P(, ProgramAutomationCommands, ::testing::Range(1, kParts + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "part" + std::to_string(info.param); });

}  // namespace
}  // namespace SHELLTEST
