// Fonts of the system's font settings (LOGFONTW) as wxWidgets fonts.
#pragma once

#include <wx/font.h>

#include "LibPlatform/CString.h"
#include "LibPlatform/LogFont.h"

namespace MFC {

// The font a LOGFONTW describes. A negative height is the characters' height in pixels, a positive one the
// height of their cells (ascent and descent), 0 the toolkit's default size; the face goes to fontconfig as it
// is (a face that is not installed gives fontconfig's nearest, characters it lacks come from other faces), the
// weight is kept (0: regular), and so are italics, underline and strike-out. Needs the user interface started.
wxFont FontFromLogFont(const LOGFONTW& logFont);
// The font of a font system variable; asserts that the variable exists and is a font.
wxFont FontFromSysVal(const CString& name);

}  // namespace MFC
