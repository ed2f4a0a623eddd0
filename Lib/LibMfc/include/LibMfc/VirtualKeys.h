// The key codes and mouse-button flags that the views hand to the display engine, with their Windows values.
#pragma once

namespace MFC {

// Mouse flags of a button or move event: the buttons held and the modifier keys down.
constexpr unsigned MK_LBUTTON = 0x0001;
constexpr unsigned MK_RBUTTON = 0x0002;
constexpr unsigned MK_SHIFT = 0x0004;
constexpr unsigned MK_CONTROL = 0x0008;
constexpr unsigned MK_MBUTTON = 0x0010;

// Key codes; letters are their upper-case character codes ('A' to 'Z'), digits theirs ('0' to '9').
constexpr unsigned VK_RETURN = 13;
constexpr unsigned VK_ESCAPE = 27;
constexpr unsigned VK_LEFT = 37;
constexpr unsigned VK_UP = 38;
constexpr unsigned VK_RIGHT = 39;
constexpr unsigned VK_DOWN = 40;

}  // namespace MFC
