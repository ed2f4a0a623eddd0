// The self-test, image batch, version and listing commands: "_CmdUnitTest" runs the self-tests of every layer in
// a fixed order, "_CmdSaveAsImageBatch" saves a picture of every model of the self-tests' image folder,
// "_CmdVersionInfo" shows the about dialog, "_CmdCommandList" and "_CmdVarList" print the command table and the
// system variables.
#pragma once

#include <ctime>
#include <functional>
#include <vector>

#include "App/VelaCommandFamilies.h"
#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

// One step of the self-test sequence: its name (a command's name for the steps that run commands) and its run.
struct VelaUnitTestStep {
  CString name;
  std::function<void()> run;
};

// The self-test sequence in its order: the image batch, the delete self-tests, the STEP layer's suites on IFC4,
// IFC2x3 and AP214 models, the building query, the mesher on the column and the door, the take-off batch, the
// database's two visual-data tests (door, window), the IFC access test and the table model's test. A step that
// runs a command the program has no factory row for fails, naming the command, before anything of it runs.
VELA_EXPORT std::vector<VelaUnitTestStep> GetUnitTestSteps();
// Runs the steps in order, each after the previous one returned; the first that throws ends the run and its error
// reaches the caller. The error of a command that needs an open document while none is open is printed and the run
// goes on, as the main frame's command runner does.
VELA_EXPORT void RunUnitTestSteps(const std::vector<VelaUnitTestStep>& steps);

// "_CmdUnitTest": RunUnitTestSteps(GetUnitTestSteps()).
class VELA_EXPORT VelaCommandAppUnitTestTestAll : public VelaCommandAppUnitTestA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};

// The image batch's models: "<self-test IFC folder>/ImageBatch".
VELA_EXPORT CString GetImageBatchFolder();
// The batch's output folder: "<folder>/<yyyymmdd>(<version>)" of the date.
VELA_EXPORT CString ImageBatchOutputFolder(const CString& folder, const std::tm& date, const CString& version);
// The image batch over the folder, dated and versioned as given: with "DisplayAnimation" off (its value written
// back and the display settings read again however the batch ends), every model is closed (asking about modified
// ones), each "*.ifc" of the folder opened in name order, the output folder made, then each open document's first
// 3D view saved as "<output>/<file name>.png" ("_CmdExportAsImage"; the path is used as composed). The text
// "Saved as images.\n[<ms>]ms" is appended to "<output>/time.log" (UTF-8, no line end added), shown in a message
// box while the message-box switch is on, and returned. An error of an open or an export ends the batch.
VELA_EXPORT CString SaveImageBatch(const CString& folder, const std::tm& date, const CString& version);

// "_CmdSaveAsImageBatch": SaveImageBatch over GetImageBatchFolder, today's local date and the program's product
// version.
class VELA_EXPORT VelaCommandAppFileExportImageBatch : public VelaCommandAppFileExportA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};

// "_CmdVersionInfo": the about dialog, modal.
class VELA_EXPORT VelaCommandAppVersionInfo : public VelaCommandAppA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};

// "_CmdHotSpot": "_CmdCreateColumn" with 300 by 150, height 5000, at (100, 100, 100); nothing is asked.
VELA_EXPORT void RunHotSpot();

// "_CmdCommandList": every command of the manager's table in its order, each "<name>" or
// "<name>(alias=[<a>,<b>])" and CR LF, printed in one message.
class VELA_EXPORT VelaCommandManageCmdList : public VelaCommandManageA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};
// "_CmdVarList": the names of the system variables of both definition sets in the container's order, each followed by
// CR LF, printed in one message.
class VELA_EXPORT VelaCommandManageVarList : public VelaCommandManageA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};
// The texts the two listings print.
VELA_EXPORT CString CommandListText(const COMMAND::CommandMgr& manager);
VELA_EXPORT CString VarListText();
