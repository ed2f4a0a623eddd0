// Where a window may stand on the screen: the work area of a display (its client area, without the panels and
// docks of the desktop) and a rectangle kept inside it. Every window that brings back a remembered rectangle
// (the main window, the dialogs) takes it through FitIntoArea.
#pragma once

#include <wx/gdicmn.h>

namespace MFC {

// The rectangle no larger than the area each way, then moved left and up until it ends inside the area, and never
// left of it or above it. An empty area leaves the rectangle as it is.
wxRect FitIntoArea(wxRect rect, const wxRect& area);

// The work area of the display that holds the largest part of the rectangle; that of the first display when the
// rectangle lies on none.
wxRect WorkAreaFor(const wxRect& rect);

}  // namespace MFC
