// The application's errors: their texts, looked up when the error is made, and their report.
#include "App/VelaException.h"

#include "App/VelaAppAccess.h"

namespace {

// Gives each application error its full text while it is being constructed, so a handler needs
// only m_msg. The looked-up message itself serves as the format string, so it must expect just one
// wide string; a null name is formatted as empty.
CString FormatMsg(const wchar_t* messageName, const wchar_t* name) {
  CString text;
  text.Format(GetVelaMsg(messageName).GetString(), name ? name : L"");
  return text;
}

}  // namespace

VelaException::VelaException(const wchar_t* message) : GE3D::Exception(CString(message)) {}
VelaException::~VelaException() = default;

void VelaException::Report() const { PrintMessage(m_msg); }

VelaExceptionCanceled::VelaExceptionCanceled() : VelaException(GetVelaMsg(L"MSG_CANCELED")) {}

CString VelaExceptionCanceled::CallerText() const {
  return L"The call was cancelled before its action was carried out: an input or a dialog it needed was cancelled "
         L"(Escape, Cancel, a closed document or the program's end).";
}

VelaNotFound::VelaNotFound(const wchar_t* name) : VelaException(FormatMsg(L"MSG_NOT_FOUND", name)) {}

// Adds no text of its own: the separate type is what lets a handler tell an unknown command from
// another missing name.
VelaNotFoundCommand::VelaNotFoundCommand(const wchar_t* commandName) : VelaNotFound(commandName) {}

VelaCommandNotOpenDocument::VelaCommandNotOpenDocument(const wchar_t* commandName)
    : VelaException(FormatMsg(L"MSG_COMMAND_NOT_OPEN_DOCUMENT", commandName)) {}
