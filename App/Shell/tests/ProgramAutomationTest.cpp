// The program serving automation on a private session bus, in processes of their own on the test display, with
// settings of their own ("UseAsComExeServer" on, its default): a Python client reaches the running program's
// application object by name and by DISPID with its errors; a second instance cannot have the name, says so in
// one line and goes on; the client ends the program. After "--register" the bus starts the program for a client's
// first method call to the name; "--unregister" takes that away again. A client drives the documents and views of
// the running program (every failure reaching it as an error, with its reasons in words) and closes a document while
// a command waits in it; no call waits for a person, commands are never nested and the client's quit always ends
// the program.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "AutomationProgramTest.h"
#include "LibPlatform/Environment.h"
#include "LibUnitTest/PrivateBus.h"
#include "ShellTestSupport.h"

namespace SHELLTEST {
namespace {

namespace fs = std::filesystem;

// What the client reads and writes of the system variables, a case of every type a line: each write, then the value
// read back.
const char* const kVariables = R"(name True
UseAsComExeServer get True
MakeBackUpFile set "No" ok
MakeBackUpFile get False
MakeBackUpFile set "maybe" E_FAIL The input variant parameter "maybe"is not of bool type.
MakeBackUpFile get False
MakeBackUpFile set True ok
MakeBackUpFile get True
MakeBackUpFileCount set 11 E_FAIL Invalid range value error occured. [11.000000]
MakeBackUpFileCount get 5
MakeBackUpFileCount set 0 E_FAIL Invalid range value error occured. [0.000000]
MakeBackUpFileCount get 5
MakeBackUpFileCount set 10 ok
MakeBackUpFileCount get 10
MakeBackUpFileCount set 7 ok
MakeBackUpFileCount get 7
MakeBackUpFileCount set "7" E_FAIL The input variant parameter is not of integer type.
MakeBackUpFileCount get 7
MakeBackUpFileCount set 2.5 E_FAIL The input variant parameter is not of integer type.
MakeBackUpFileCount get 7
Language get "English"
Language set 1 ok
Language get "日本語"
Language set "x" E_FAIL The value "x" cannot be set as the flag. Please choose one of the following: English,日本語
Language get "日本語"
Language set 2 E_FAIL The value "2" cannot be set as the flag. Please choose one of the following: English,日本語
Language get "日本語"
Language set 1.0 E_FAIL The input variant parameter is not of string or integer type.
Language get "日本語"
Language set "English" ok
Language get "English"
ColorBackground get 16777215
ColorBackground set "Red" ok
ColorBackground get 255
ColorBackground set "NoSuchColour" E_FAIL The name of color "NOSUCHCOLOUR" was not found.
ColorBackground get 255
ColorBackground set 65280 ok
ColorBackground get 65280
ColorBackground set 2.5 E_FAIL The input variant parameter is not of integer type.
ColorBackground get 65280
ColorBackground set "white" ok
ColorBackground get 16777215
DebugUnitTest_Real get 30.0
DebugUnitTest_Real set 45.5 ok
DebugUnitTest_Real get 45.5
DebugUnitTest_Real set 360.0 E_FAIL Invalid range value error occured. [360.000000]
DebugUnitTest_Real get 45.5
DebugUnitTest_Real set 5 E_FAIL The input variant parameter is not of real type.
DebugUnitTest_Real get 45.5
DebugUnitTest_Real set "5" E_FAIL The input variant parameter is not of real type.
DebugUnitTest_Real get 45.5
DebugUnitTest_Str set "Wand ä" ok
DebugUnitTest_Str get "Wand ä"
DebugUnitTest_Str set 3 E_FAIL The input variant parameter is not of string type.
DebugUnitTest_Str get "Wand ä"
DebugUnitTest_FilePath set "/tmp/model.ifc" ok
DebugUnitTest_FilePath get "/tmp/model.ifc"
DebugUnitTest_FilePath set 3.0 E_FAIL The input variant parameter is not of string type.
DebugUnitTest_FilePath get "/tmp/model.ifc"
DebugUnitTest_FolderPath set "/tmp" ok
DebugUnitTest_FolderPath get "/tmp"
Font_PropertyWindow get E_FAIL Font type variable is not supported at this time.
Font_PropertyWindow set "Sans 12" E_FAIL Font type variable is not supported at this time.
Font_PropertyWindow get E_FAIL Font type variable is not supported at this time.
DebugUnitTest_Point2d get [1.0, 2.0]
DebugUnitTest_Point2d set [3.5, -4.0] ok
DebugUnitTest_Point2d get [3.5, -4.0]
DebugUnitTest_Point2d set [1.0, 2.0, 3.0] E_FAIL The input value cannot be converted to a two dimensional point type.
DebugUnitTest_Point2d get [3.5, -4.0]
DebugUnitTest_Point3d get [1.0, 2.0, 3.0]
DebugUnitTest_Point3d set [0.5, 0.0, -2.0] ok
DebugUnitTest_Point3d get [0.5, 0.0, -2.0]
DebugUnitTest_Point3d set [1.0, 2.0] E_FAIL The input value cannot be converted to a three dimensional point type.
DebugUnitTest_Point3d get [0.5, 0.0, -2.0]
DebugUnitTest_Point3d set "1,2,3" E_FAIL The input value cannot be converted to a three dimensional point type.
DebugUnitTest_Point3d get [0.5, 0.0, -2.0]
DebugUnitTest_Matrix2d get [1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0]
DebugUnitTest_Matrix2d set [0.0, -1.0, 5.0, 1.0, 0.0, 6.0, 0.0, 0.0, 1.0] ok
DebugUnitTest_Matrix2d get [0.0, -1.0, 5.0, 1.0, 0.0, 6.0, 0.0, 0.0, 1.0]
DebugUnitTest_Matrix2d set [1.0, 0.0, 0.0, 1.0] E_FAIL The input value cannot be converted to a two dimensional matrix type.
DebugUnitTest_Matrix2d get [0.0, -1.0, 5.0, 1.0, 0.0, 6.0, 0.0, 0.0, 1.0]
Ucs get [1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0]
Ucs set [1.0, 0.0, 0.0, 100.0, 0.0, 1.0, 0.0, 200.0, 0.0, 0.0, 1.0, 300.0, 0.0, 0.0, 0.0, 1.0] ok
Ucs get [1.0, 0.0, 0.0, 100.0, 0.0, 1.0, 0.0, 200.0, 0.0, 0.0, 1.0, 300.0, 0.0, 0.0, 0.0, 1.0]
Ucs set [1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0] E_FAIL The input value cannot be converted to a three dimensional matrix type.
Ucs get [1.0, 0.0, 0.0, 100.0, 0.0, 1.0, 0.0, 200.0, 0.0, 0.0, 1.0, 300.0, 0.0, 0.0, 0.0, 1.0]
Ucs set [1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0] ok
Ucs get [1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0]
NoSuchVariable get E_FAIL No variables were found with the specified name "NoSuchVariable".
NoSuchVariable set 1 E_FAIL No variables were found with the specified name "NoSuchVariable".
NoSuchVariable get E_FAIL No variables were found with the specified name "NoSuchVariable".
exists [True, True, False, False]
)";

class ProgramAutomation : public AutomationProgramTest {
 protected:
  // A copy of the shared duplex model in the test's folder, beside an empty "work" folder; empty when the shared
  // model is missing (the test is skipped then, or fails under CI).
  void CopyDuplex(fs::path& model) {
    const fs::path duplex = SharedData() / "ifc" / "duplex.ifc";
    KESTREL_REQUIRE(fs::exists(duplex), "the shared model " + duplex.string());
    model = m_root / "duplex.ifc";
    CopyModelToEdit(duplex, model);
    fs::create_directories(m_root / "work");
  }

  std::string Client(const std::string& mode, const std::string& address, const std::string& name,
                     const std::vector<std::string>& more = {}) {
    std::vector<std::string> argv{"/usr/bin/python3", std::string(KESTREL_TEST_DATA_DIR) + "/automation_client.py",
                                  mode};
    argv.insert(argv.end(), more.begin(), more.end());
    Process client(argv, ProgramBudgets::ClientEnvironment(address), m_root / (name + ".txt"));
    EXPECT_EQ(0, client.Wait(ProgramBudgets::kClient)) << client.Output();
    return client.Output();
  }
};

TEST_F(ProgramAutomation, ClientReachesTheRunningProgramASecondInstanceSaysWhyAndTheClientEndsIt) {
  LIBUNITTEST::PrivateBus bus;
  ASSERT_TRUE(bus.Started()) << "dbus-daemon did not start";
  Process first({Program().string()}, ProgramEnvironment(bus.Address()), m_root / "first.txt");

  EXPECT_EQ(
      "name True\ncoclass RheaApplication\nserver True\nexists True\nrefused Kestrel.Error.E_FAIL\n"
      "error Kestrel.Error.E_FAIL True\nerrorinfo Kestrel\n",
      Client("calls", bus.Address(), "calls"));

  EXPECT_EQ(kVariables, Client("variables", bus.Address(), "variables"));

  // A second instance opens its file and ends after drawing it; the name stays with the first.
  std::vector<std::string> env = ProgramEnvironment(bus.Address());
  env.push_back("KESTREL_EXIT_AFTER_FIRST_FRAME=1");
  Process second({Program().string(), PLATFORM::ToNativePath(SampleHouse())}, env, m_root / "second.txt");
  EXPECT_EQ(0, second.Wait(ProgramBudgets::kWork)) << second.Output();
  EXPECT_NE(std::string::npos,
            second.Output().find("Automation is not offered: another Kestrel holds the bus name Kestrel.Automation."))
      << second.Output();
  EXPECT_NE(std::string::npos, second.Output().find("first frame drawn")) << second.Output();

  EXPECT_EQ("name True\nquit\n", Client("quit", bus.Address(), "quit"));
  EXPECT_EQ(0, first.Wait(ProgramBudgets::kProgramEnd)) << first.Output();
  // The refused value and the unknown name reached the first program's pane too.
  EXPECT_NE(std::string::npos, first.Output().find("No variables were found with the specified name"))
      << first.Output();
}

TEST_F(ProgramAutomation, AClientDrivesTheDocumentsAndViewsAndEveryFailureReachesIt) {
  fs::path model;
  ASSERT_NO_FATAL_FAILURE(CopyDuplex(model));
  if (model.empty()) return;  // skipped: no shared model here
  LIBUNITTEST::PrivateBus bus;
  ASSERT_TRUE(bus.Started()) << "dbus-daemon did not start";
  Process program({Program().string(), model.string()}, ProgramEnvironment(bus.Address()), m_root / "program.txt");

  const std::string work = (m_root / "work").string();
  EXPECT_EQ(
      "name True\nclosed while opening 0 True\nopened True\ncount 1\nitem 1 path True\nactive is item 1 True\nitem 0 "
      "E_INVALIDARG\n"
      "item 2 E_INVALIDARG\nitem text E_FAIL\nitem 1.4 True\n"
      "enum next True 1\nenum after end 0 1\nenum skip 1 1\nenum clone True\n"
      "open missing E_FAIL The file \"" +
          work + "/missing.ifc\" could not be opened. | The file dose not exist.[" + work +
          "/missing.ifc]\n"
          "open again True\nviews 1\nviews enum True\nview class RheaView3D\nmatrix 16\n"
          "matrix 12 E_FAIL The input value cannot be converted to a three dimensional matrix type.\n"
          "matrix stretched E_FAIL ExceptioMatrix3d\nmatrix kept True\nmatrix back True\n"
          "utility True editor True\n"
          "step 1 True True Ifclabel 3 TYPE Ifclabel = String /\n"
          "entities 653 IfcColumn 7 True False\n"
          "walls True IfcWallStandardCase 1 1 True /\n"
          "created IfcWall 1\nundone 0\nunknown entity E_FAIL\ndelete nothing E_POINTER\n"
          "name put True undone True\nas int E_FAIL\n"
          "unknown command E_FAIL There's no _CmdNoSuchCommand.\n"
          "save below a file E_FAIL The model could not be saved to \"" +
          work +
          "/blocker/copy.ifc\". why True\n"
          "blocker kept True\nsave as ok True\npath now True\ncount after add 2\n"
          "save new E_FAIL The model could not be saved: it has no file yet. | *untitled* | The model has no file yet: "
          "save it under a name first.\n"
          "client's document E_FAIL This object is not bound to a document.\ncount after close 1\n"
          "closed object ObjectGone\ncount after close all 0\nended True\n",
      Client("documents", bus.Address(), "documents", {model.string(), work}));
  EXPECT_EQ(0, program.Wait(ProgramBudgets::kProgramEnd)) << program.Output();
  EXPECT_NE(std::string::npos, program.Output().find("A line from the client.")) << program.Output();
}

// Every scalar attribute kind of a real model written over the bus, each taken back by one undo behind the client's
// mark; the refusals (a cycle, another model's instance, an item the enumeration lacks, a text for a binary); a
// wall with openings deleted as the program deletes (16 instances go: its openings, the relations left without it,
// the shapes and placements only they used): the validated save writes it; a new wall without its GlobalId: the
// validated save refuses it, naming the wall, and leaves the file as it was, and after the undo it passes.
TEST_F(ProgramAutomation, AClientWritesEveryScalarKindWithUndoAndADeletedWallNeverBreaksTheValidatedSave) {
  fs::path model;
  ASSERT_NO_FATAL_FAILURE(CopyDuplex(model));
  if (model.empty()) return;  // skipped: no shared model here
  LIBUNITTEST::PrivateBus bus;
  ASSERT_TRUE(bus.Started()) << "dbus-daemon did not start";
  Process program({Program().string()}, ProgramEnvironment(bus.Address()), m_root / "program.txt");

  const std::string blobs = std::string(KESTREL_TEST_DATA_DIR) + "/blob_textures.ifc";
  EXPECT_EQ(
      "name True\nint 0 2 -7 undone 0\nreal 2.581 3.25 undone 2.581\n"
      "bool False True False undone False\nbool invoked 1 False True undone False\n"
      "logical 0 1 3 2 0 1 undone 0\nenums [COMPLEX ELEMENT PARTIAL]\n"
      "enum [ELEMENT] [PARTIAL] E_FAIL [XXX] is not an item of the enumeration. undone [ELEMENT]\n"
      "accepts IfcObjectPlacement description unset True\ninstance #38 #1917 / undone #38\n"
      "cycle #25 E_FAIL There are infinite loops. undone #25\n"
      "foreign #38 E_INVALIDARG The value is no instance of this attribute's model. undone #38\n"
      "binary unset E_FAIL The attribute \"RasterCode\" of the instance #2 (IfcBlobTexture) has no value.\n"
      "binary [0a ff] [0b fe 01] E_INVALIDARG The value is no array of bytes. undone [0a ff]\n"
      "binary set True False undone True\n"
      "delete wall ok True 20\ndelete again ok\nsave validated ok True\n"
      "save refused E_FAIL The model could not be saved to \"TARGET\". why True kept True\n"
      "undone False 0\nsave after undo ok True\nended True\n",
      Client("edits", bus.Address(), "edits", {model.string(), blobs, (m_root / "work").string()}));
  EXPECT_EQ(0, program.Wait(ProgramBudgets::kProgramEnd)) << program.Output();
  // The refusal's own words reached the pane as well as the client: the new wall has no GlobalId.
  EXPECT_NE(std::string::npos, program.Output().find(": Ifcwall attribute 'GlobalId'")) << program.Output();
}

TEST_F(ProgramAutomation, AClientDrivesTheUtilityEditorPointsOptionsAndResultsAndEnumeratesAttributes) {
  const fs::path duplex = SharedData() / "ifc" / "duplex.ifc";
  KESTREL_REQUIRE(fs::exists(duplex), "the shared model " + duplex.string());
  LIBUNITTEST::PrivateBus bus;
  ASSERT_TRUE(bus.Started()) << "dbus-daemon did not start";
  Process program({Program().string()}, ProgramEnvironment(bus.Address()), m_root / "program.txt");

  EXPECT_EQ(
      "name True\nprogress ok ok ok ok\noptions How many? True 9 ['A', 'B']\n"
      "integer [5, 5] ['', ''] True PromptIntegerResult\nothers / / / / /\npoint 0.0 0.0 0.0 1.5\n"
      "base point [1.5, 0.0, -2.0] False\npoint result [0.0, 0.0, 0.0]\nnew integer result 0\n"
      "point 2d 0.0 0.25\n"
      "client's utility E_FAIL This object is not bound to a document.\n"
      "client's editor E_FAIL This object is not bound to a document.\n"
      "attributes 8 True 1 8\n"
      "attribute classes ['STEPAttributeStr', 'STEPAttributeInst', 'STEPAttributeStr', 'STEPAttributeStr', "
      "'STEPAttributeStr', 'STEPAttributeInst', 'STEPAttributeInst', 'STEPAttributeStr']\n"
      "attributes again True\nended True\n",
      Client("prompts", bus.Address(), "prompts", {duplex.string()}));
  EXPECT_EQ(0, program.Wait(ProgramBudgets::kProgramEnd)) << program.Output();
  EXPECT_NE(std::string::npos, program.Output().find("A line from the utility.")) << program.Output();
}

TEST_F(ProgramAutomation, TheObjectsOfTheSecondModelActOnTheSecondModelAlone) {
  const fs::path duplex = SharedData() / "ifc" / "duplex.ifc";
  KESTREL_REQUIRE(fs::exists(duplex), "the shared model " + duplex.string());
  const fs::path second = m_root / "duplex.ifc";
  CopyModelToEdit(duplex, second);
  const fs::path first = m_root / "house.ifc";
  CopyModelToEdit(PLATFORM::ToNativePath(SampleHouse()), first);
  fs::create_directories(m_root / "work");
  LIBUNITTEST::PrivateBus bus;
  ASSERT_TRUE(bus.Started()) << "dbus-daemon did not start";
  Process program({Program().string()}, ProgramEnvironment(bus.Address()), m_root / "program.txt");

  EXPECT_EQ(
      "name True\ncount 2 items True\npaths True True\nfirst active True made (1, 0)\nsecond made (1, 1)\n"
      "second undone (1, 0) active is second True\nsecond redone (1, 1)\nsecond's command (1, 0)\n"
      "unknown command E_FAIL There's no _CmdNoSuchCommand.\ndeleted True first unchanged 1\nundone False\n"
      "zoomed True True first's view kept True\n"
      "zoom object ok zoom ids ok ids in variants E_FAIL\nselect all ok select object ok\n"
      "first's view kept True first unchanged 1\ncount after close all 0\nended True\n",
      Client("twomodels", bus.Address(), "twomodels", {first.string(), second.string(), (m_root / "work").string()}));
  EXPECT_EQ(0, program.Wait(ProgramBudgets::kProgramEnd)) << program.Output();
}

// A client's command that would wait for a point is refused at once; nothing holds the document, and its close goes
// at once.
TEST_F(ProgramAutomation, AClientsCommandThatWouldWaitForInputIsRefusedAndTheCloseGoesAtOnce) {
  LIBUNITTEST::PrivateBus bus;
  ASSERT_TRUE(bus.Started()) << "dbus-daemon did not start";
  Process program({Program().string()}, ProgramEnvironment(bus.Address()), m_root / "program.txt");
  EXPECT_EQ(
      "name True\ncount 1\nsend E_FAIL The command \"_CmdCreateFooting\" is not run: it would wait for a point "
      "picked in the view (\"Input point.\"), and no person answers a program's call. Run it from the window.\n"
      "close ok\ncount after close 0\nended True\n",
      Client("closewaiting", bus.Address(), "closewaiting", {PLATFORM::ToNativePath(SampleHouse())}));
  EXPECT_EQ(0, program.Wait(ProgramBudgets::kProgramEnd)) << program.Output();
  EXPECT_NE(std::string::npos, program.Output().find("Input point.")) << program.Output();
}

// No call waits for a person, and the client's quit ends the program every time. Each call of the client has a
// time limit of its own (a minute) and the whole run one of minutes: a hang fails the test instead of blocking it.
// What is no IFC model is refused with the reason (no message box); a changed model keeps the program running,
// named; a command's file question is not asked; a command that would wait for a pick, a dialog's answer or a typed
// value is refused at once, naming it, and leaves nothing holding the program; the quit ends it.
TEST_F(ProgramAutomation, NoCallWaitsForAPersonAndTheQuitEndsTheProgramEveryTime) {
  fs::path model;
  ASSERT_NO_FATAL_FAILURE(CopyDuplex(model));
  if (model.empty()) return;  // skipped: no shared model here
  LIBUNITTEST::PrivateBus bus;
  ASSERT_TRUE(bus.Started()) << "dbus-daemon did not start";
  Process program({Program().string()}, ProgramEnvironment(bus.Address()), m_root / "program.txt");

  const std::string nobody = ", and no person answers a program's call. ";
  EXPECT_EQ(
      "name True\n"
      "open models E_FAIL The file \"F/models\" could not be opened: it is a folder.\n"
      "open notes.txt E_FAIL The file \"F/notes.txt\" could not be opened. | unknown file type.\n"
      "open part.stp E_FAIL The file \"F/part.stp\" could not be opened. | unknown file type. | STEP files of AP214 "
      "(.stp, .step) are not opened as documents: this version opens IFC files (.ifc).\n"
      "open binary.ifc E_FAIL The file \"F/binary.ifc\" could not be opened. | ISO - 10303 - 21 not found in the "
      "file.\n"
      "count 0\n"
      "item text E_FAIL The documents are found by their number, not by a name (\"abc\"): there are none.\n"
      "item 3 E_INVALIDARG There is no element 3 of the documents: there are none.\n"
      "quit changed E_FAIL The program does not quit: the model \"MODEL\" has changes that are not saved. Save it, "
      "or undo back to the saved state, first.\n"
      "file question E_FAIL The command \"_CmdExportAsSTL\" was cancelled (Escape, Cancel, a closed document or the "
      "program's end): its action was not carried out. | No file name is asked for while a program's call is served: "
      "save under a path.\n"
      "save ok\n"
      "quit new changed E_FAIL The program does not quit: the model \"*untitled*\" has changes that are not saved. "
      "Save it, or undo back to the saved state, first.\n"
      "_CmdZoom E_FAIL The command \"_CmdZoom\" is not run: it would wait for objects picked in the view (\"Select "
      "the object to zoomin in the view.\")" +
          nobody + "Select the objects through the view's Select first, or run it from the window.\n" +
          "_CmdViewSection E_FAIL The command \"_CmdViewSection\" is not run: it would wait for the answer of the "
          "dialog \"Add section\"" +
          nobody + "Run it from the window.\n" +
          "_CmdViewDiv E_FAIL The command \"_CmdViewDiv\" is not run: it would wait for a value typed into the "
          "command pane (\"Input the number of views.\")" +
          nobody + "Run it from the window.\nundo mark ok\ncount 1\nended True\n",
      Client("nowait", bus.Address(), "nowait", {model.string(), (m_root / "work").string()}));
  EXPECT_EQ(0, program.Wait(ProgramBudgets::kProgramEnd)) << program.Output();
  // The reasons reached the pane as well.
  EXPECT_NE(std::string::npos, program.Output().find("unknown file type.")) << program.Output();
}

// A client's command that would show its dialog is refused at once, naming the dialog: no dialog holds the program,
// a command runs after it, and the quit ends the program.
TEST_F(ProgramAutomation, AClientsCommandThatWouldShowADialogIsRefusedAndTheQuitEndsTheProgram) {
  LIBUNITTEST::PrivateBus bus;
  ASSERT_TRUE(bus.Started()) << "dbus-daemon did not start";
  Process program({Program().string()}, ProgramEnvironment(bus.Address()), m_root / "program.txt");
  EXPECT_EQ(
      "name True\n"
      "send E_FAIL The command \"_CmdViewSection\" is not run: it would wait for the answer of the dialog \"Add "
      "section\", and no person answers a program's call. Run it from the window.\n"
      "while no dialog shows ok\n"
      "ended True\n",
      Client("quitdialog", bus.Address(), "quitdialog", {PLATFORM::ToNativePath(SampleHouse())}));
  EXPECT_EQ(0, program.Wait(ProgramBudgets::kProgramEnd)) << program.Output();
}

// An address where no bus listens (an unset or empty one would let the toolkit's accessibility bridge launch a bus on
// the display; the message for an unset address is the bus library's own test's).
TEST_F(ProgramAutomation, WithoutABusTheProgramSaysSoInOneLineAndGoesOn) {
  std::vector<std::string> env = ProgramEnvironment("unix:path=" + (m_root / "no-session-bus").string());
  env.push_back("KESTREL_EXIT_AFTER_FIRST_FRAME=1");
  Process program({Program().string(), PLATFORM::ToNativePath(SampleHouse())}, env, m_root / "nobus.txt");
  EXPECT_EQ(0, program.Wait(ProgramBudgets::kWork)) << program.Output();
  EXPECT_NE(std::string::npos, program.Output().find("Automation is not offered: the session bus cannot be reached ("))
      << program.Output();
  EXPECT_NE(std::string::npos, program.Output().find("first frame drawn")) << program.Output();
}

TEST_F(ProgramAutomation, AfterRegisterTheBusStartsTheProgramForAClient) {
  const fs::path data = m_root / "data";
  Process reg({Program().string(), "--register"}, {"XDG_DATA_HOME=" + data.string()}, m_root / "register.txt");
  ASSERT_EQ(0, reg.Wait(ProgramBudgets::kWork)) << reg.Output();
  const fs::path service = data / "dbus-1" / "services" / "Kestrel.Automation.service";
  ASSERT_TRUE(fs::exists(service));

  // The bus reads the user's service folder at its start; the program it starts gets the display and folders
  // of this test, as a desktop puts them into its bus's activation environment.
  LIBUNITTEST::PrivateBus bus({"XDG_DATA_HOME=" + data.string()});
  ASSERT_TRUE(bus.Started()) << "dbus-daemon did not start";
  std::string update =
      "/usr/bin/python3 -c \"import dbus, sys; b = dbus.bus.BusConnection(sys.argv[1]); "
      "dbus.Interface(b.get_object('org.freedesktop.DBus', '/org/freedesktop/DBus'), 'org.freedesktop.DBus')"
      ".UpdateActivationEnvironment(dict(a.split('=', 1) for a in sys.argv[2:]))\" '" +
      bus.Address() + "'";
  for (const std::string& entry : ProgramEnvironment(bus.Address())) {
    if (entry.rfind("KESTREL_ECHO", 0) != 0) update += " '" + entry + "'";
  }
  update += std::string(" 'DISPLAY=") + std::getenv("DISPLAY") + "'";
  ASSERT_EQ(0, std::system(update.c_str()));

  EXPECT_EQ(
      "owned before False\ncoclass RheaApplication\nserver True\nexists True\nrefused Kestrel.Error.E_FAIL\n"
      "error Kestrel.Error.E_FAIL True\nerrorinfo Kestrel\nquit True\n",
      Client("start", bus.Address(), "start"));

  Process unreg({Program().string(), "--unregister"}, {"XDG_DATA_HOME=" + data.string()}, m_root / "unregister.txt");
  EXPECT_EQ(0, unreg.Wait(ProgramBudgets::kWork)) << unreg.Output();
  EXPECT_FALSE(fs::exists(service));
}

}  // namespace
}  // namespace SHELLTEST
