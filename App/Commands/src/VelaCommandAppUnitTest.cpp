// The self-test sequence, the image batch, the version dialog, the hot spot and the listings.
#include "App/VelaCommandAppUnitTest.h"

#include <wx/app.h>

#include <chrono>
#include <memory>

#include "App/CAboutDlg.h"
#include "App/GridData.h"
#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaCommandFactory.h"
#include "App/VelaCommandViewView.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDialogAccess.h"
#include "App/VelaException.h"
#include "App/VelaMVDoc.h"
#include "Lib3d/Pset/PropertyGeom.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Util/FileHelper.h"
#include "LibCommand/CommandMgr.h"
#include "LibCommand/CommandMgrIFFrm.h"
#include "LibGL/Config.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/GlobalSysValContainer.h"
#include "LibGlobal/SysValHelper.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibIFC/LibIFCUnitTest.h"
#include "LibMfc/MFCApp.h"
#include "LibPlatform/Files.h"
#include "LibPlatform/LogFile.h"
#include "LibPlatform/Prompt.h"
#include "LibPlatform/TextConv.h"
#include "LibStepcode/LibStepcodeTestMain.h"

namespace {

// A step that runs a command by name: refused, naming the command, when the program has no row for it.
VelaUnitTestStep CommandStep(const wchar_t* name) {
  // The lambda copies the pointer and not the text, so the name must outlive the step, as a string
  // literal does. The command is looked up when the step runs, so a missing one does not prevent
  // the list from being built.
  return {name, [name] {
            if (!GetVelaCommandFactory().Find(name)) {
              CString text;
              text.Format(L"The self-test step \"%s\" is not in this program.", name);
              throw VelaException(text);
            }
            RunCommand(name);
          }};
}

}  // namespace

// The steps run in the order listed here. Commands go through CommandStep and are found by name,
// while the library tests are called directly.
std::vector<VelaUnitTestStep> GetUnitTestSteps() {
  return {
      CommandStep(L"_CmdSaveAsImageBatch"),
      CommandStep(L"_CmdDeleteUnitTest"),
      {L"IFC4Test", &STPIF::IFC4Test},
      {L"IFC2x3Test", &STPIF::IFC2x3Test},
      {L"AP214Test", &STPIF::AP214Test},
      {L"DoUnitTestGetBuildings", &LIBIFC::DoUnitTestGetBuildings},
      {L"UnitTest00_柱", &LIBIFC::UnitTest00_柱},
      {L"UnitTest00_ドア", &LIBIFC::UnitTest00_ドア},
      CommandStep(L"_CmdSaveTakeOffAllAsUnitTest"),
      {L"VelaDbDatabaseIfc::UnitTest(1)", [] { VelaDbDatabaseIfc::UnitTestStep(1); }},
      {L"VelaDbDatabaseIfc::UnitTest(2)", [] { VelaDbDatabaseIfc::UnitTestStep(2); }},
      {L"UnitTest1", &UnitTest1},
      {L"UnitTestGridData", &UnitTestGridData},
  };
}

// A step that ends because no document is open only prints its message, and the next step follows.
// Any other exception leaves the loop, so the remaining steps do not run.
void RunUnitTestSteps(const std::vector<VelaUnitTestStep>& steps) {
  for (const VelaUnitTestStep& step : steps) {
    try {
      step.run();
    } catch (const VelaCommandNotOpenDocument& e) {
      PrintMessage(e.m_msg);
    }
  }
}

int VelaCommandAppUnitTestTestAll::QueryEnd() {
  // The run ends with a line that says how it ended; a failed step's error follows its line.
  const std::vector<VelaUnitTestStep> steps = GetUnitTestSteps();
  try {
    RunUnitTestSteps(steps);
  } catch (...) {
    PrintMessage(L"The self-tests failed.");
    // Rethrows the same exception, so the caller still gets the error of the failed step.
    throw;
  }
  CString passed;
  // The count is the length of the list, 13 with the steps above.
  passed.Format(L"The self-tests passed (%d steps).", static_cast<int>(steps.size()));
  PrintMessage(passed);
  return 0;
}

CString GetImageBatchFolder() { return GetUnitTestDataFolder() + L"/ImageBatch"; }

CString ImageBatchOutputFolder(const CString& folder, const std::tm& date, const CString& version) {
  CString path;
  // A tm counts years from 1900 and months from 0: tm_year 100 and tm_mon 1 print as 2000 and 02.
  path.Format(L"%s/%04d%02d%02d(%s)", folder.GetString(), date.tm_year + 1900, date.tm_mon + 1, date.tm_mday,
              version.GetString());
  return path;
}

namespace {

// The batch's end, however it ends: "DisplayAnimation" back to its value, then the display settings read again.
class AnimationOff {
 public:
  // The restorer is made in the initialiser list, before the body switches the animation off, so
  // that it can take the earlier value. The display settings are read again afterwards to pick up
  // the change.
  AnimationOff() : m_restorer(std::make_unique<SysValBoolRestorer>(L"DisplayAnimation")) {
    GLOBAL::SysValHelper::SetBool(L"DisplayAnimation", false);
    GL3D::Config::ReadSysVal();
  }
  ~AnimationOff() {
    // Reset by hand because members are destroyed only after the destructor's body; without it the
    // settings below would be read while the animation is still off.
    m_restorer.reset();
    // An exception leaving a destructor would end the program, so none may pass.
    try {
      GL3D::Config::ReadSysVal();
    } catch (...) {
      // The settings stay as they were read last; the batch's own outcome goes on.
    }
  }
  AnimationOff(const AnimationOff&) = delete;
  AnimationOff& operator=(const AnimationOff&) = delete;

 private:
  std::unique_ptr<SysValBoolRestorer> m_restorer;
};

// Whether a document of the file is open (the paths compared as the file system names them).
bool IsOpen(const CString& file) {
  const CString wanted = PLATFORM::AbsolutePath(file);
  for (VelaMVDoc* doc : GetVelaMVDocs()) {
    if (PLATFORM::AbsolutePath(doc->GetPathName()) == wanted) return true;
  }
  return false;
}

}  // namespace

// Closes the open models, opens each IFC file of the folder, saves a picture of each and logs the
// time taken. The returned text is the one logged and shown. An error on the way leaves by
// exception, and the guard object still puts the animation setting back.
CString SaveImageBatch(const CString& folder, const std::tm& date, const CString& version) {
  const auto start = std::chrono::steady_clock::now();
  // Must stay a named local: a temporary would restore the setting at the end of this statement,
  // before any picture is taken.
  const AnimationOff animationOff;
  // The picture loop below takes every open document, so models left open from before would be
  // drawn as well.
  RunCmdFileCloseAll();
  for (const CString& file : UTIL::FileHelper::FindFiles(folder + L"/*.ifc")) {
    RunCmdFileOpen(file);
    // Opening reports a model it cannot read in the command pane and leaves no document: the batch ends there.
    if (!IsOpen(file)) throw VelaException(L"The image batch ends: the model [" + file + L"] could not be opened.");
  }
  const CString output = ImageBatchOutputFolder(folder, date, version);
  // Made first, so that the time log is written also when no model was opened.
  if (!UTIL::FileHelper::CreateFolders(output)) {
    throw VelaException(L"The folder [" + output + L"] cannot be created.");
  }
  for (VelaMVDoc* doc : GetVelaMVDocs()) {
    const CString path = output + L"/" + UTIL::FileHelper::GetFileName(doc->GetPathName()) + L".png";
    // The values answer the image export's queries in order, the view first and then the path.
    // With a view given, that command uses this path and does not ask for a file name.
    std::vector<PSET::Property*> params = {new PSET::PropertyPtr(nullptr, L"", doc->GetView3D()),
                                           new PSET::PropertyStr(nullptr, L"", path)};
    RunCommandWithParams(L"_CmdExportAsImage", params);
  }
  // The time covers closing, opening and drawing, but not the message box at the end.
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  CString text;
  text.Format(L"%s\n[%d]ms", GetVelaMsg(L"MSG_SAVED_AS_IMAGES").GetString(), static_cast<int>(elapsed));
  // Written before the message box, so the log does not wait for an answer.
  PLATFORM::AppendToLogFile(output + L"/time.log", PLATFORM::WideToUtf8(text.View()));
  VelaMessageBox(text, MB_OK);
  return text;
}

int VelaCommandAppFileExportImageBatch::QueryEnd() {
  const std::time_t now = std::time(nullptr);
  std::tm date{};
  if (!localtime_r(&now, &date)) {
    // With no local time the fields are chosen to cancel the offsets added in the folder name:
    // -1900 + 1900, -1 + 1 and day 0 give "00000000".
    date = std::tm{};
    date.tm_year = -1900;
    date.tm_mon = -1;
  }
  auto* app = dynamic_cast<MFC::MFCApp*>(wxTheApp);
  // If the application object is not an MFCApp the version is empty and the folder name ends in
  // "()".
  SaveImageBatch(GetImageBatchFolder(), date, app ? app->GetProductVersion() : CString());
  return 0;
}

int VelaCommandAppVersionInfo::QueryEnd() {
  CAboutDlg dialog;
  dialog.DoModal();
  return 0;
}

void RunHotSpot() {
  // The column command receives three reals and then a point; the order decides which of its
  // queries each value answers.
  std::vector<PSET::Property*> params = {new PSET::PropertyReal(nullptr, L"", 300.0),
                                         new PSET::PropertyReal(nullptr, L"", 150.0),
                                         new PSET::PropertyReal(nullptr, L"", 5000.0),
                                         new PSET::PropertyPoint3d(nullptr, L"", GE3D::Point3d(100.0, 100.0, 100.0))};
  RunCommandWithParams(L"_CmdCreateColumn", params);
}

// Gives one line per command, with aliases only where there are some: a command Draw with the
// aliases d and dr becomes "Draw(alias=[d,dr])".
CString CommandListText(const COMMAND::CommandMgr& manager) {
  CString text;
  for (const auto& definition : manager.GetCommandDefs()) {
    text += definition->GetName();
    const std::vector<CString>& aliases = definition->GetAliases();
    if (!aliases.empty()) {
      text += L"(alias=[";
      for (size_t i = 0; i < aliases.size(); ++i) {
        if (i > 0) text += L",";
        text += aliases[i];
      }
      text += L"])";
    }
    text += L"\r\n";
  }
  return text;
}

CString VarListText() {
  CString text;
  const GLOBAL::Global* global = GLOBAL::Global::Current();
  // Without a current Global or its container the list is empty and no error is raised.
  if (!global || !global->m_pSysValContainer) return text;
  // Only the names are listed; the values are left out.
  for (const auto& [name, value] : global->m_pSysValContainer->GetSysVals()) text += name + L"\r\n";
  return text;
}

int VelaCommandManageCmdList::QueryEnd() {
  m_pCommandMgr->GetFrame()->PrintMessage(CommandListText(*m_pCommandMgr));
  return 0;
}

int VelaCommandManageVarList::QueryEnd() {
  m_pCommandMgr->GetFrame()->PrintMessage(VarListText());
  return 0;
}
