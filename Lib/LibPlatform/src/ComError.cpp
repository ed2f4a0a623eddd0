// The error of a failed automation-value operation.
#include "LibPlatform/ComError.h"

#include "LibPlatform/TextConv.h"

namespace PLATFORM {

// Carries a failed HRESULT as an exception, with its text held twice: wide as given, and converted
// to UTF-8 for what(). The constructor that gets only a code takes its text from DescribeHResult
// and delegates to the other, so both fill the same members.
ComError::ComError(HRESULT hr) : ComError(hr, DescribeHResult(hr)) {}

ComError::ComError(HRESULT hr, const CString& text)
    : std::runtime_error(WideToUtf8(text.View())), m_hr(hr), m_text(text) {}

CString DescribeHResult(HRESULT hr) {
  switch (hr) {
    case DISP_E_TYPEMISMATCH:
      return L"Type mismatch.";
    case DISP_E_OVERFLOW:
      return L"Out of present range.";
    case DISP_E_BADVARTYPE:
      return L"Bad variable type.";
    case DISP_E_BADINDEX:
      return L"Invalid index.";
    case E_INVALIDARG:
      return L"The parameter is incorrect.";
    case E_POINTER:
      return L"Invalid pointer.";
    case E_FAIL:
      return L"Unspecified error.";
    case E_NOINTERFACE:
      return L"No such interface supported.";
    case DISP_E_MEMBERNOTFOUND:
      return L"Member not found.";
    case DISP_E_UNKNOWNNAME:
      return L"Unknown name.";
    case DISP_E_BADPARAMCOUNT:
      return L"Invalid number of parameters.";
    case E_OUTOFMEMORY:
      return L"Not enough memory resources are available to complete this operation.";
    default: {
      // Any code not listed, success codes included, is shown by number. The cast is there because
      // HRESULT is signed and %X takes an unsigned value: E_UNEXPECTED gives "Error 0x8000FFFF."
      CString text;
      text.Format(L"Error 0x%08X.", static_cast<unsigned>(hr));
      return text;
    }
  }
}

}  // namespace PLATFORM
