// The file commands of the application: open, save, close all, import and the user manual.
#pragma once

#include "App/VelaCommandFamilies.h"
#include "LibCommand/QueryKinds.h"

// "_CmdFileOpen": asks "Input the file name." and has the application's open-file command open that file instead
// of asking (the pending path is emptied again whatever the open did). A file that cannot be opened is reported
// by the open itself. Run without parameters, the factory answers with the open dialog's path.
class VELA_EXPORT VelaCommandAppFileOpen : public VelaCommandAppFileA {
 public:
  VelaCommandAppFileOpen() : m_path(this, nullptr, L"Input the file name.") {}
  COMMAND::Query* GetFirstQuery() override { return &m_path; }
  int QueryEnd() override;

 private:
  COMMAND::QueryStr m_path;
};

// "_CmdFileSave": the framework's save of the active document (a model without a file asks for a name).
class VELA_EXPORT VelaCommandAppFileSave : public VelaCommandAppFileA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};

// "_CmdFileCloseAll": closes the window of every open model. An edit of the properties pane not applied, of
// whichever model, is settled first (VelaAppContextIF::SettlePaneEdits; Cancel closes nothing). A modified model asks
// first whether to save it
// ("MSG_CONFIRM_MODIFIED_FILE" with Yes, No and Cancel): Yes saves it (a save that does not happen ends the
// command as Cancel does), No drops the changes, Cancel ends the command with VelaExceptionCanceled and leaves the
// models not yet closed open. While message boxes are off nobody is asked: a modified model stays open, and once
// the others are closed the command fails naming every model it left open.
class VELA_EXPORT VelaCommandAppFileCloseAll : public VelaCommandAppFileA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};

// "_CmdFileImport": the open dialog under the key "IMPORT" for X, VRML, STL, OBJ, STEP and all files. Importing
// is not implemented: a file confirmed while a model is active raises GE3D::ExceptionNotImplemented; otherwise
// nothing further happens.
class VELA_EXPORT VelaCommandAppFileImport : public VelaCommandAppFileA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};

// "_CmdHelp": the shipped user manual (the data folder's "doc/UserManual.html") opened by the desktop, without a
// question. A missing manual is an error naming its path; what the desktop refuses is an error too.
class VELA_EXPORT VelaCommandAppFileHelp : public VelaCommandAppFileA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};
