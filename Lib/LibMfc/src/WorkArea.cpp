// Where a window may stand on the screen.
#include "LibMfc/WorkArea.h"

#include <wx/display.h>

#include <algorithm>

namespace MFC {

// Shrinks before it moves, so that the clamp's upper bound never falls below its lower one. In an
// area from 0 to 1000, a width of 300 at 900 moves to 700.
wxRect FitIntoArea(wxRect rect, const wxRect& area) {
  if (area.IsEmpty()) return rect;
  rect.width = std::min(rect.width, area.width);
  rect.height = std::min(rect.height, area.height);
  rect.x = std::clamp(rect.x, area.x, area.x + area.width - rect.width);
  rect.y = std::clamp(rect.y, area.y, area.y + area.height - rect.height);
  return rect;
}

wxRect WorkAreaFor(const wxRect& rect) {
  unsigned best = 0;
  // Starting below zero lets display 0 win when the rectangle touches none; ties keep the earlier
  // display.
  long long most = -1;
  for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
    const wxRect common = wxDisplay(i).GetGeometry().Intersect(rect);
    const long long shared = common.IsEmpty() ? 0 : static_cast<long long>(common.width) * common.height;
    if (shared > most) {
      most = shared;
      best = i;
    }
  }
  return wxDisplay(best).GetClientArea();
}

}  // namespace MFC
