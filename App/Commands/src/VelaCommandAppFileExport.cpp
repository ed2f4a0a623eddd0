// The export commands.
#include "App/VelaCommandAppFileExport.h"

#include "App/ExportAsFBX.h"
#include "App/ExportAsOBJ.h"
#include "App/ExportAsSTL.h"
#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaDlgFile.h"
#include "App/VelaException.h"
#include "App/VelaGridAccess.h"
#include "App/VelaMVViewIF.h"
#include "Lib3d/Util/TableFile.h"
#include "LibGlobal/SysValHelper.h"
#include "LibPlatform/Prompt.h"
#include "LibPlatform/TextConv.h"

// Runs the STL, OBJ, FBX and CSV exports and ends each with a message naming the file. The STL and
// OBJ exporters carry the file name themselves, while FBX and CSV first get a path from
// ExportAsSTL and then write to it. With message boxes switched off the export finishes without
// the message.
void ShowSavedAs(const CString& path) {
  if (!GetMessageBoxSwitch()) return;
  CString text;
  text.Format(L"Saved as[%s]", path.GetString());
  VelaMessageBox(text, MB_OK);
}

void WriteTableViewAsCSV(const VelaMVViewIF& view, const CString& path) {
  std::vector<std::vector<CStringA>> rows;
  for (const std::vector<CString>& texts : view.VelaMVViewIF_GetTableText()) {
    // The reference stays valid because no further row is added while this one is filled.
    std::vector<CStringA>& row = rows.emplace_back();
    for (const CString& text : texts) row.emplace_back(PLATFORM::WideToUtf8(text.GetString()));
  }
  UTIL::WriteTableFile(path, rows, GLOBAL::SysValHelper::GetInt(L"G_CSV_SEP"),
                       GLOBAL::SysValHelper::GetInt(L"G_CSV_QUOTE"));
}

int VelaCommandAppFileExportSTL::QueryEnd() {
  ExportAsSTL exporter;
  exporter.Execute();
  // The name is read from the exporter after Execute has run.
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
  // Setting 0 passes true, any other value false.
  ExportAsFBX(path, GLOBAL::SysValHelper::GetInt(L"G_FBX_FORMAT") == 0);
  ShowSavedAs(path);
  return 0;
}

int VelaCommandAppFileExportCSV::QueryEnd() {
  const CString title = m_title.GetValue();
  const VelaMVViewIF* view = FindVelaMVViewGrid2(title);
  // An unknown title stops the command before a file name is requested.
  if (!view) {
    CString text;
    text.Format(GetVelaMsg(L"MSG_NOT_FOUND").GetString(), title.GetString());
    throw VelaException(text.GetString());
  }
  const CString path = ExportAsSTL::GetExportFileName({VelaDlgFile::FILE_CSV}, L"_CmdExportAsCSV", L"(" + title + L")");
  WriteTableViewAsCSV(*view, path);
  ShowSavedAs(path);
  return 0;
}
