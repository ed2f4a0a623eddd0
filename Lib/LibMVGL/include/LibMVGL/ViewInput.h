// What the OpenGL views hand the display engine of a mouse or key event: Windows' button and modifier flags,
// its key codes, and points in framebuffer pixels. Every event of a view is translated here, and only here.
#pragma once

#include <wx/event.h>
#include <wx/gdicmn.h>

#include "LibGL/GLWndIF.h"

namespace MVGL {

// MFC::MK_LBUTTON, MK_RBUTTON and MK_MBUTTON for the buttons held when the event happened (a button being
// pressed counts as held, a button being released not), MK_SHIFT and MK_CONTROL for the modifier keys.
unsigned MouseFlags(const wxMouseState& state);
// MFC::MK_SHIFT and MK_CONTROL for the modifier keys held at the time of a key: what the engine's OnKeyDown takes
// (Ctrl+arrow rotates, Shift+arrow zooms).
unsigned KeyFlags(const wxKeyboardState& state);
// The key code of a key press as the engine takes it: Enter 13 (also on the keypad), Escape 27, the arrows 37 to
// 40, letters as their upper-case character, digits as theirs; 0 for every other key.
unsigned KeyCode(const wxKeyEvent& event);
// A point of the window in framebuffer pixels: logical pixels times the window's content scale factor.
GL3D::ClientPoint ToFramebuffer(const wxPoint& logical, double scale);

}  // namespace MVGL
