// The file commands of the application.
#include "App/VelaCommandAppFile.h"

#include <vector>

#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaDlgFile.h"
#include "App/VelaException.h"
#include "App/VelaMVDoc.h"
#include "Lib3d/Base/Exception.h"
#include "LibDlg/HtmlHelp.h"
#include "LibMfc/CommandIds.h"
#include "LibPlatform/Prompt.h"

namespace {

VelaAppContextIF& Context() {
  VelaAppContextIF* context = GetVelaAppContext();
  if (!context) throw GE3D::Exception(L"The application has no main window.");
  return *context;
}

// The pending path of the open-file command goes again however the command ends.
class PendingOpenPath {
 public:
  PendingOpenPath(VelaAppContextIF& context, const CString& path) : m_context(context) {
    m_context.SetPendingOpenPath(path);
  }
  ~PendingOpenPath() { m_context.SetPendingOpenPath(CString()); }
  PendingOpenPath(const PendingOpenPath&) = delete;
  PendingOpenPath& operator=(const PendingOpenPath&) = delete;

 private:
  VelaAppContextIF& m_context;
};

// How the user knows the model: its file, or its title when it has none.
CString NameOfDocument(VelaMVDoc* doc) {
  const CString path = doc->GetPathName();
  return path.IsEmpty() ? doc->GetTitleText() : path;
}

}  // namespace

int VelaCommandAppFileOpen::QueryEnd() {
  VelaAppContextIF& context = Context();
  PendingOpenPath pending(context, m_path.GetValue());
  context.SendFrameCommand(MFC::kIdFileOpen);
  return 0;
}

int VelaCommandAppFileSave::QueryEnd() {
  Context().SendFrameCommand(MFC::kIdFileSave);
  return 0;
}

int VelaCommandAppFileCloseAll::QueryEnd() {
  VelaAppContextIF& context = Context();
  // An edit of the properties pane not applied, of whichever model, is applied or dropped before any model closes
  // (a program's call is refused, naming it); Cancel keeps every model open. The close of another model keeps it.
  if (GetMessageBoxSwitch() && !context.SettlePaneEdits(nullptr)) throw VelaExceptionCanceled();
  std::vector<CString> keptOpen;
  for (VelaMVDoc* doc : context.GetVelaMVDocs()) {
    if (doc->IsModified()) {
      if (!GetMessageBoxSwitch()) {
        keptOpen.push_back(NameOfDocument(doc));
        continue;
      }
      // An edit of the properties pane not applied is applied or dropped first; Cancel keeps every model open.
      if (!doc->SettlePendingEdits()) throw VelaExceptionCanceled();
    }
    if (doc->IsModified()) {
      const int answer =
          VelaMessageBox(NameOfDocument(doc) + L"\n" + GetVelaMsg(L"MSG_CONFIRM_MODIFIED_FILE"), MB_YESNOCANCEL);
      if (answer == IDCANCEL) throw VelaExceptionCanceled();
      // A save the user declined in its own dialog, or that failed, keeps the model and ends here.
      if (answer == IDYES && !doc->Save()) throw VelaExceptionCanceled();
    }
    context.CloseVelaMVDoc(doc);
  }
  if (!keptOpen.empty()) {
    CString text = L"These modified models were not closed:";
    for (const CString& name : keptOpen) text += L" [" + name + L"]";
    throw VelaException(text.GetString());
  }
  return 0;
}

int VelaCommandAppFileImport::QueryEnd() {
  VelaDlgFile dialog({VelaDlgFile::FILE_X, VelaDlgFile::FILE_VRML, VelaDlgFile::FILE_STL, VelaDlgFile::FILE_OBJ,
                      VelaDlgFile::FILE_STEP, VelaDlgFile::FILE_ALL},
                     L"IMPORT", VelaDlgFile::FILE_X);
  CString path;
  if (dialog.GetOpenFileNameW(path) && GetActiveVelaMVDoc()) throw GE3D::ExceptionNotImplemented();
  return 0;
}

int VelaCommandAppFileHelp::QueryEnd() {
  DLG::ShowHtmlHelp(Context().GetMainFrameWindow());
  return 0;
}
