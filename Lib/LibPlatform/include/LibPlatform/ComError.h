// The error of a failed automation-value operation: its HRESULT and a text for the user.
#pragma once

#include <stdexcept>

#include "LibPlatform/CString.h"
#include "LibPlatform/Variant.h"

namespace PLATFORM {

class ComError : public std::runtime_error {
 public:
  // With the text that DescribeHResult gives the code.
  explicit ComError(HRESULT hr);
  ComError(HRESULT hr, const CString& text);

  HRESULT Error() const { return m_hr; }
  const CString& Description() const { return m_text; }

 private:
  HRESULT m_hr;
  CString m_text;
};

// The system's text of the codes that the automation values give ("Type mismatch.", "Out of present range." ...);
// "Error 0x80004005." (the code in hexadecimal) for any other.
CString DescribeHResult(HRESULT hr);

}  // namespace PLATFORM
