// The export commands.
#include "App/VelaCommandAppFileExport.h"

#include "App/ExportAsFBX.h"
#include "App/ExportAsOBJ.h"
#include "App/ExportAsSTL.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaDlgFile.h"
#include "LibGlobal/SysValHelper.h"
#include "LibPlatform/Prompt.h"

void ShowSavedAs(const CString& path) {
  if (!GetMessageBoxSwitch()) return;
  CString text;
  text.Format(L"Saved as[%s]", path.GetString());
  VelaMessageBox(text, MB_OK);
}

int VelaCommandAppFileExportSTL::QueryEnd() {
  ExportAsSTL exporter;
  exporter.Execute();
  ShowSavedAs(exporter.m_fileName);
  return 0;
}

int VelaCommandAppFileExportOBJ::QueryEnd() {
  ExportAsOBJ exporter;
  exporter.Execute();
  ShowSavedAs(exporter.m_fileName);
  return 0;
}

int VelaCommandAppFileExportFBX::QueryEnd() {
  const CString path = ExportAsSTL::GetExportFileName(VelaDlgFile::FILE_FBX, L"_CmdExportAsFBX");
  ExportAsFBX(path, GLOBAL::SysValHelper::GetInt(L"G_FBX_FORMAT") == 0);
  ShowSavedAs(path);
  return 0;
}
