// The application's errors: notices the user is meant to read (no model open, a name that does not exist, a
// cancelled input), printed to the command pane as they stand when they reach a user-level entry point.
#pragma once

#include "App/VelaExport.h"
#include "Lib3d/Base/Exception.h"
#include "LibComServer/ComError.h"
#include "LibPlatform/CString.h"

class VELA_EXPORT VelaException : public GE3D::Exception {
 public:
  explicit VelaException(const wchar_t* message);
  VelaException(const VelaException&) = default;
  VelaException& operator=(const VelaException&) = default;
  ~VelaException() override;

  // Prints the message to the command pane.
  virtual void Report() const;
};

// The user cancelled an input: "MSG_CANCELED".
class VELA_EXPORT VelaExceptionCanceled : public VelaException, public LibComServer::CallerTextIF {
 public:
  VelaExceptionCanceled();
  // A program's caller reads a sentence of what was cancelled: "The call was cancelled before its action was
  // carried out: an input or a dialog it needed was cancelled (Escape, Cancel, a closed document or the program's
  // end)."
  CString CallerText() const override;
};

// A named thing does not exist: "MSG_NOT_FOUND" with the name.
class VELA_EXPORT VelaNotFound : public VelaException {
 public:
  explicit VelaNotFound(const wchar_t* name);
};

// A command name that no command has: the text of VelaNotFound with the command name.
class VELA_EXPORT VelaNotFoundCommand : public VelaNotFound {
 public:
  explicit VelaNotFoundCommand(const wchar_t* commandName);
};

// A command that needs an open document ran without one: "MSG_COMMAND_NOT_OPEN_DOCUMENT", formatted with the
// command name (the text shows no name).
class VELA_EXPORT VelaCommandNotOpenDocument : public VelaException {
 public:
  explicit VelaCommandNotOpenDocument(const wchar_t* commandName);
};
