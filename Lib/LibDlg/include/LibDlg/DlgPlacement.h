// Where a dialog stands on the screen: its rectangle remembered in the settings under the dialog's id, brought
// back inside the screen, and the rectangle of a control anchored to the sides of a resized dialog.
#pragma once

#include <optional>

#include "LibPlatform/CString.h"

namespace DLG {

struct DlgRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const DlgRect&) const = default;
};

// The settings section of a dialog's position: "DlgCommon-" and the id in decimal.
CString PlacementSection(int dialogId);
// The rectangle remembered for the dialog ("TOP", "LEFT", "HEIGHT", "WIDTH"); nothing unless all four are there.
std::optional<DlgRect> ReadPlacement(int dialogId);
void WritePlacement(int dialogId, const DlgRect& rect);

// The rectangle moved left when it passes the right edge of the screen and up when it passes the bottom, never
// past the left or top edge; its size stays.
DlgRect FitToScreen(DlgRect rect, int screenWidth, int screenHeight);

// Sides a control keeps its distance to when its dialog is resized.
enum Anchor : int { kAnchorTop = 1, kAnchorLeft = 2, kAnchorRight = 4, kAnchorBottom = 8 };

// The control's rectangle after its dialog's client area grew by (dx, dy) from the size at which the control had
// the start rectangle: anchored left and right it widens, right only it moves; top and bottom it grows, bottom
// only it moves; otherwise it stays. A size never goes below 0.
DlgRect AnchorRect(const DlgRect& start, int anchors, int dx, int dy);

}  // namespace DLG
