// The export commands: each asks where to save, writes what the user sees into a file for other programs and
// confirms with "Saved as[<path>]" while message boxes are on.
#pragma once

#include "App/VelaCommandFamilies.h"
#include "LibCommand/QueryKinds.h"

class VelaMVViewIF;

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

// "_CmdExportAsCSV": asks "Input the title for the csv file name." (the factory answers with the active table
// view's name) and writes that table view's texts, its captions first, into the file the save dialog gives
// (proposed "<file title>(<table name>).csv"), separated by "G_CSV_SEP" (0 comma, 1 tab) and quoted by
// "G_CSV_QUOTE" (0 single, 1 double quotes, 2 none), in UTF-8. A name that no table view of the current model
// has is "There's no <name>." before any dialog.
class VelaCommandAppFileExportCSV : public VelaCommandAppFileExportA {
 public:
  VelaCommandAppFileExportCSV() : m_title(this, nullptr, L"Input the title for the csv file name.") {}
  COMMAND::Query* GetFirstQuery() override { return &m_title; }
  int QueryEnd() override;

 private:
  COMMAND::QueryStr m_title;
};

// Writes the table view's texts, its captions first, to the path as the CSV export does: separated by "G_CSV_SEP",
// quoted by "G_CSV_QUOTE", in UTF-8.
VELA_EXPORT void WriteTableViewAsCSV(const VelaMVViewIF& view, const CString& path);

// Shows "Saved as[<path>]" with an OK button when message boxes are on; nothing otherwise.
VELA_EXPORT void ShowSavedAs(const CString& path);
