// The command pane, error reports, the status text and texts by name, through the installed context.
#include "App/VelaAppAccess.h"

#include "App/VelaAppContextIF.h"
#include "App/VelaAppKey.h"
#include "App/VelaDbDatabaseA.h"
#include "App/VelaDbDocument.h"
#include "App/VelaDbDocumentMgr.h"
#include "App/VelaMVDoc.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/ProgressBar.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/GlobalGuiDef.h"
#include "LibGlobal/GlobalMsgDef.h"
#include "LibGlobal/SysValBool.h"
#include "LibPlatform/Prompt.h"

namespace {

const GLOBAL::Global& CurrentGlobal() {
  const GLOBAL::Global* global = GLOBAL::Global::Current();
  GE3D_ASSERT(global);
  return *global;
}

}  // namespace

void PrintMessage(const CString& text) {
  if (text.IsEmpty()) return;
  if (VelaAppContextIF* context = GetVelaAppContext()) context->PrintToCommandPane(text);
}

void PrintMessages(const std::vector<CString>& texts) {
  CString joined;
  for (const CString& text : texts) joined.AppendFormat(L"%s\r\n", text.GetString());
  PrintMessage(joined);
}

void ReportErrors(std::vector<CString> texts) {
  VelaAppContextIF* context = GetVelaAppContext();
  VelaDbDocumentMgr* documents = context ? context->GetVelaDbDocumentMgr() : nullptr;
  if (VelaDbDocument* document = documents ? documents->GetCurrentDocument() : nullptr) {
    if (VelaDbDatabaseA* database = document->FindDatabase()) texts.insert(texts.begin(), database->GetFileName());
  }
  PrintMessages(texts);
  if (GLOBAL::_GetSysVal<GLOBAL::SysValBool>(L"DispErrorDlg")->GetValue()) {
    CString box;
    for (const CString& text : texts) box.AppendFormat(L"%s\n", text.GetString());
    VelaMessageBox(box, MB_OK | MB_ICONERROR);
  }
}

void ReportError(const CString& text) { ReportErrors({text}); }

void ShowStatusText(const CString& text) {
  VelaAppContextIF* context = GetVelaAppContext();
  if (UTIL::ProgressBarIF1* progress = context ? context->GetProgressBar() : nullptr) {
    progress->ProgressBarIF1_SetMessage(text);
  }
}

void SetStatusMessage(const CString& messageName) { ShowStatusText(GetVelaMsg(messageName)); }

CString GetVelaMsg(const CString& messageName) {
  const GLOBAL::Global& global = CurrentGlobal();
  GE3D_ASSERT(global.m_pMsgDef);
  return global.m_pMsgDef->GetMsg(GetVelaAppKey(), messageName);
}

CString GetTreeNodeCaption(const CString& ctrlName) {
  const GLOBAL::Global& global = CurrentGlobal();
  GE3D_ASSERT(global.m_pGuiDef);
  return global.m_pGuiDef->GetCtrlCaption(GetVelaAppKey(), L"TREENODE", ctrlName);
}
