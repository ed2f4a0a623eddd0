// Texts of the system (CString, wide) as wxWidgets texts, for the controls of this library.
#pragma once

#include <wx/string.h>

#include "LibPlatform/CString.h"

namespace CT {

inline wxString ToWxText(const CString& text) {
  return wxString(text.GetString(), static_cast<size_t>(text.GetLength()));
}

}  // namespace CT
