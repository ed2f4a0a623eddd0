// Mouse and key events as the display engine takes them.
#include "LibMVGL/ViewInput.h"

#include <cmath>

#include "LibMfc/VirtualKeys.h"

namespace MVGL {

// Translates wxWidgets mouse and keyboard state into MFC flag bits and virtual key codes, and
// scales logical points to framebuffer pixels. The functions keep no state.
unsigned MouseFlags(const wxMouseState& state) {
  unsigned flags = 0;
  if (state.LeftIsDown()) flags |= MFC::MK_LBUTTON;
  if (state.RightIsDown()) flags |= MFC::MK_RBUTTON;
  if (state.MiddleIsDown()) flags |= MFC::MK_MBUTTON;
  if (state.ShiftDown()) flags |= MFC::MK_SHIFT;
  // The raw state is the physical Control key; on macOS ControlDown would report Command.
  if (state.RawControlDown()) flags |= MFC::MK_CONTROL;
  return flags;
}

unsigned KeyFlags(const wxKeyboardState& state) {
  unsigned flags = 0;
  if (state.ShiftDown()) flags |= MFC::MK_SHIFT;
  if (state.RawControlDown()) flags |= MFC::MK_CONTROL;
  return flags;
}

unsigned KeyCode(const wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  switch (key) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
      return MFC::VK_RETURN;
    case WXK_ESCAPE:
      return MFC::VK_ESCAPE;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
      return MFC::VK_LEFT;
    case WXK_UP:
    case WXK_NUMPAD_UP:
      return MFC::VK_UP;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
      return MFC::VK_RIGHT;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
      return MFC::VK_DOWN;
    default:
      break;
  }
  // Letters give one code in either case: 'a' is 97 - 97 + 65 = 65, the same as 'A'.
  if (key >= 'a' && key <= 'z') return static_cast<unsigned>(key - 'a' + 'A');
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return static_cast<unsigned>(key);
  // Zero tells the caller that the key has no code here.
  return 0;
}

GL3D::ClientPoint ToFramebuffer(const wxPoint& logical, double scale) {
  // Written as a negation so that NaN falls back to 1 too. Halves round away from zero: 3 at scale
  // 1.5 is 4.5 and gives 5.
  if (!(scale > 0.0)) scale = 1.0;
  return GL3D::ClientPoint{static_cast<int>(std::lround(logical.x * scale)),
                           static_cast<int>(std::lround(logical.y * scale))};
}

}  // namespace MVGL
