// The exception classes of the library layer: the root with its message, the assertion failure,
// and the geometry library's error family from which the other layers derive theirs.
#pragma once

#include "LibPlatform/CString.h"

namespace EXCEPTION {

class ExceptionA {
 public:
  explicit ExceptionA(CString message) : m_msg(std::move(message)) {}
  virtual ~ExceptionA() = default;
  ExceptionA(const ExceptionA&) = default;
  ExceptionA& operator=(const ExceptionA&) = default;

  const CString& GetMessage() const { return m_msg; }

  CString m_msg;  // the text shown to the user; catchers read it directly
};

// Thrown by the assertion routine; its text is built by FormatAssertMessage.
class ExceptionAssert : public ExceptionA {
 public:
  ExceptionAssert(CString expression, CString message, CString function, CString file, int line, CString date,
                  CString time);
};

}  // namespace EXCEPTION

namespace GE3D {

class Exception : public EXCEPTION::ExceptionA {
 public:
  explicit Exception(CString message) : EXCEPTION::ExceptionA(std::move(message)) {}
};

class ExceptionNotImplemented : public Exception {
 public:
  ExceptionNotImplemented() : Exception(L"ExceptionNotImplemented") {}
  CString m_detail;  // empty
};

class ExceptionNotFound : public Exception {
 public:
  explicit ExceptionNotFound(CString name) : Exception(L"ExceptionNotFound"), m_name(std::move(name)) {}
  CString m_name;  // what was not found
};

class ExceptionNotFoundFille : public Exception {
 public:
  explicit ExceptionNotFoundFille(const wchar_t* fileName);
  CString m_fileName;
};

class ExceptioMatrix3d : public Exception {
 public:
  explicit ExceptioMatrix3d(CString detail) : Exception(L"ExceptioMatrix3d"), m_detail(std::move(detail)) {}
  CString m_detail;  // what is wrong with the matrix
};

class ExceptionRegistry : public Exception {
 public:
  ExceptionRegistry() : Exception(L"Restart as Administrator.") {}
};

}  // namespace GE3D
