// The export commands: each asks where to save, writes what the user sees into a file for other programs and
// confirms with "Saved as[<path>]" while message boxes are on.
#pragma once

#include "App/VelaCommandFamilies.h"

// "_CmdExportAsSTL": the shown elements of the active document as one STL file.
class VelaCommandAppFileExportSTL : public VelaCommandAppFileExportA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};

// "_CmdExportAsOBJ": the shown elements as an OBJ file with its material file.
class VelaCommandAppFileExportOBJ : public VelaCommandAppFileExportA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};

// "_CmdExportAsFBX": the shown elements as an FBX file, binary or ASCII by "G_FBX_FORMAT" (0 binary, 1 ASCII).
class VelaCommandAppFileExportFBX : public VelaCommandAppFileExportA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};

// Shows "Saved as[<path>]" with an OK button when message boxes are on; nothing otherwise.
VELA_EXPORT void ShowSavedAs(const CString& path);
