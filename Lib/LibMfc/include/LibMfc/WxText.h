// Text between the system's CString and wxWidgets' wxString (both wide on this platform).
#pragma once

#include <wx/string.h>

#include "LibPlatform/CString.h"

namespace MFC {

inline wxString ToWx(const CString& text) { return wxString(text.GetString(), static_cast<size_t>(text.GetLength())); }
inline CString FromWx(const wxString& text) { return CString(text.ToStdWstring()); }

}  // namespace MFC
