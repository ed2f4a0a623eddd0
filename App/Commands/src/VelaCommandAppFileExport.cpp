// The export commands.
#include "App/VelaCommandAppFileExport.h"

#include "App/ExportAsSTL.h"
#include "App/VelaAppContextIF.h"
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
