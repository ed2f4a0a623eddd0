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
// The rectangle remembered for the dialog ("TOP", "LEFT", "HEIGHT", "WIDTH"); nothing unless all four are there and
// none is negative (a dialog dragged above or left of the screen's origin comes back where its resource puts it).
std::optional<DlgRect> ReadPlacement(int dialogId);
void WritePlacement(int dialogId, const DlgRect& rect);

// The rectangle moved left when it passes the right edge of the work area and up when it passes the bottom, never
// past the left or top edge; its size stays. The work area starts at (areaLeft, areaTop).
DlgRect FitToScreen(DlgRect rect, int screenWidth, int screenHeight, int areaLeft = 0, int areaTop = 0);

// Sides a control keeps its distance to when its dialog is resized, and sides set to the client area's.
enum Anchor : int {
  kAnchorTop = 0x1,
  kAnchorLeft = 0x2,
  kAnchorRight = 0x4,
  kAnchorBottom = 0x8,
  kSnapTop = 0x100,
  kSnapLeft = 0x200,
  kSnapRight = 0x400,
  kSnapBottom = 0x800,
};

// The control's rectangle (in client coordinates) when its dialog's client area goes from oldClient to
// newClient: anchored left and right it widens, right only it moves with the right edge, neither way it moves by
// the difference of the half widths (each halved in whole pixels); likewise top and bottom. Then the snap bits
// set a side to the new client area's. A size never goes below 0.
DlgRect AnchorRect(const DlgRect& start, int anchors, const DlgRect& oldClient, const DlgRect& newClient);

// What the placement keeper (UtilDlgMan) of a resizable dialog keeps: the window's rectangle and each control's
// (client coordinates) in the settings section "DLGMAN<id>", the window under kDlgManWindow and a control under its id
// in decimal.
CString DlgManSection(int dialogId);
inline constexpr const wchar_t* kDlgManWindow = L"Window";
std::optional<DlgRect> ReadDlgManRect(int dialogId, const CString& name);
void WriteDlgManRect(int dialogId, const CString& name, const DlgRect& rect);
// The same in a section given by name.
std::optional<DlgRect> ReadDlgManRect(const CString& section, const CString& name);
void WriteDlgManRect(const CString& section, const CString& name, const DlgRect& rect);

}  // namespace DLG
