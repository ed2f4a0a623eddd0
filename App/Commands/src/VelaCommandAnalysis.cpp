// The analysis commands: the Misc tables and the quantity take-off.
#include "App/VelaCommandAnalysis.h"

#include <wx/docview.h>

#include <ctime>

#include "App/CollisionDetection.h"
#include "App/DlgCollisionDetection.h"
#include "App/DlgQuantity.h"
#include "App/MeshStatistics.h"
#include "App/TakeOff.h"
#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaCommandAppFileExport.h"
#include "App/VelaErrorLadder.h"
#include "App/VelaException.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVViewIF.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/FileHelper.h"
#include "LibMVGL/MVGLView.h"
#include "LibMfc/MFCApp.h"

// Cancelling the dialog returns quietly, so the calling command still ends with 0;
// RunTakeOffQuantity, by contrast, throws on cancel. The two type lists are copied out of the
// dialog before detection starts.
void RunCollisionDetection() {
  DlgCollisionDetection dialog;
  if (dialog.DoModal() != wxID_OK) return;
  const std::vector<CString> types1 = dialog.GetResult1();
  const std::vector<CString> types2 = dialog.GetResult2();
  ShowCollisions(CollisionDetection::Detect(types1, types2));
}

int VelaCommandCollisionDetection::QueryEnd() {
  RunCollisionDetection();
  return 0;
}

int VelaCommandDebugShowInforAbout3DMeshes::QueryEnd() {
  _CmdShowInforAbout3DMeshes();
  return 0;
}

namespace {

// Takes no document argument: the take-offs build their tables for the active document, so a
// caller working through several models must activate each one first, as SaveTakeOffAllAsUnitTest
// does with MakeActive.
void TakeOffAll() {
  TakeOffWindow();
  TakeOffDoor();
  TakeOffReinforcingBar();
  TakeOffSpace();
  for (const CString& type : TakeOffElementTypes()) TakeOffElementType(type);
}

}  // namespace

// Keys are matched exactly and in this order, so a name in TakeOffElementTypes is taken as an
// element type before "Space" and "ALL" are tried. A key that matches nothing ends in the
// assertion and starts no take-off.
void TakeOffByKey(const CString& key) {
  if (key == L"Window") {
    TakeOffWindow();
  } else if (key == L"Door") {
    TakeOffDoor();
  } else if (key == L"ReinforcingBar") {
    TakeOffReinforcingBar();
  } else if (TakeOffElementTypes().count(key) != 0) {
    TakeOffElementType(key);
  } else if (key == L"Space") {
    TakeOffSpace();
  } else if (key == L"ALL") {
    TakeOffAll();
  } else {
    GE3D_ASSERT_FALSE();
  }
}

void RunTakeOffQuantity() {
  DlgQuantity dialog;
  // Cancel (or Escape) cancels the command: its caller learns it was not carried out.
  if (dialog.DoModal() != wxID_OK) throw VelaExceptionCanceled();
  TakeOffByKey(dialog.GetResult());
}

// A cancelled dialog leaves through the exception from RunTakeOffQuantity, so 0 is returned only
// after a take-off has run.
int VelaCommandViewQuantity::QueryEnd() {
  RunTakeOffQuantity();
  return 0;
}

CString GetTakeOffTestFolder() { return GetUnitTestDataFolder() + L"/TakeOff"; }

// The month is 1-based and the result ends in a slash, because the caller appends file names
// directly. With 2024, 3, 7 and version "1.2" the folder gets "/20240307(1.2)/" added.
CString GetTakeOffOutputFolder(const CString& folder, int year, int month, int day, const CString& version) {
  CString name;
  name.Format(L"/%04d%02d%02d(%s)/", year, month, day, version.GetString());
  return folder + name;
}

namespace {

// Puts the message-box switch back as it was at construction.
class MessageBoxSwitchRestorer {
 public:
  MessageBoxSwitchRestorer() : m_on(GetMessageBoxSwitch()) {}
  ~MessageBoxSwitchRestorer() { SetMessageBoxSwitch(m_on); }
  MessageBoxSwitchRestorer(const MessageBoxSwitchRestorer&) = delete;
  MessageBoxSwitchRestorer& operator=(const MessageBoxSwitchRestorer&) = delete;

 private:
  bool m_on;
};

// The frame of the document's first 3D view comes forward restored and is painted at once; the document must then
// be the active one, so that the take-off builds its tables.
void MakeActive(VelaMVDoc& doc) {
  MVGL::MVGLView* view = doc.GetView3D();
  auto* velaView = dynamic_cast<VelaMVViewIF*>(view);
  // The cast also gives null for a document without a 3D view, so this one test covers both cases
  // and guards the later use of view.
  if (!velaView) throw VelaException((L"The model \"" + doc.GetPathName() + L"\" has no 3D view.").GetString());
  velaView->VelaMVViewIF_ActivateFrame(false);
  if (wxWindow* frame = view->GetFrame()) {
    frame->Refresh();
    frame->Update();
  }
  VelaAppContextIF* context = GetVelaAppContext();
  if (!context || context->GetActiveVelaMVDoc() != &doc)
    throw VelaException((L"The model \"" + doc.GetPathName() + L"\" could not be made the active one.").GetString());
}

// Empty when the application object is not an MFCApp; the output folder's name then ends in "()".
CString ProductVersion() {
  auto* app = dynamic_cast<MFC::MFCApp*>(wxTheApp);
  return app ? app->GetProductVersion() : CString();
}

}  // namespace

CString SaveTakeOffAllAsUnitTest() {
  // Must be constructed before the switch is turned off, since it remembers the state it finds;
  // its destructor puts that back on an exception too.
  const MessageBoxSwitchRestorer restorer;
  SetMessageBoxSwitch(false);
  // Open documents are closed first because the loop below goes through every open document, not
  // just the files opened here.
  RunCmdFileCloseAll();
  const CString folder = GetTakeOffTestFolder();
  for (const CString& path : UTIL::FileHelper::FindFiles(folder + L"/*.ifc")) RunCmdFileOpen(path);

  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // std::tm counts years from 1900 and months from 0: 124 and 2 become 2024 and 3.
  const CString output =
      GetTakeOffOutputFolder(folder, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, ProductVersion());
  for (VelaMVDoc* doc : GetVelaMVDocs()) {
    // Each model has its own call, so an exception abandons only the remaining steps of that
    // model's lambda.
    RunReportingErrors([&] {
      MakeActive(*doc);
      TakeOffAll();
      const CString fileName = UTIL::FileHelper::GetFileName(doc->GetPathName());
      for (wxView* view : doc->GetViewsVector()) {
        const auto* table = dynamic_cast<const VelaMVViewIF*>(view);
        const CString tableName = table ? table->VelaMVViewIF_GetTableName() : CString();
        // Views that are not a VelaMVViewIF, or have no table name, are passed over; the folder is
        // created only once there is a table to write.
        if (tableName.IsEmpty()) continue;
        if (!UTIL::FileHelper::CreateFolders(output))
          throw VelaException((L"The folder \"" + output + L"\" could not be made.").GetString());
        WriteTableViewAsCSV(*table, output + fileName + L"(" + tableName + L").csv");
      }
    });
  }
  return output;
}

int VelaCommandSaveTakeOffAllAsUnitTest::QueryEnd() {
  const CString output = SaveTakeOffAllAsUnitTest();
  CString text;
  text.Format(L"CSV files are Saved in [%s]", output.GetString());
  PrintMessage(text);
  return 0;
}
