// The remembered position of a dialog and the rectangles of anchored controls.
#include "LibDlg/DlgPlacement.h"

#include <algorithm>

#include "Lib3d/Util/RegHelper.h"

namespace DLG {

namespace {

constexpr const wchar_t* kTop = L"TOP";
constexpr const wchar_t* kLeft = L"LEFT";
constexpr const wchar_t* kHeight = L"HEIGHT";
constexpr const wchar_t* kWidth = L"WIDTH";

}  // namespace

CString PlacementSection(int dialogId) {
  CString section;
  section.Format(L"DlgCommon-%d", dialogId);
  return section;
}

std::optional<DlgRect> ReadPlacement(int dialogId) {
  UTIL::RegHelper settings(PlacementSection(dialogId));
  DlgRect rect;
  rect.top = settings.ReadInt(kTop, -1);
  rect.left = settings.ReadInt(kLeft, -1);
  rect.height = settings.ReadInt(kHeight, -1);
  rect.width = settings.ReadInt(kWidth, -1);
  if (rect.top == -1 || rect.left == -1 || rect.height == -1 || rect.width == -1) return std::nullopt;
  return rect;
}

void WritePlacement(int dialogId, const DlgRect& rect) {
  UTIL::RegHelper settings(PlacementSection(dialogId));
  settings.WriteInt(kTop, rect.top);
  settings.WriteInt(kLeft, rect.left);
  settings.WriteInt(kHeight, rect.height);
  settings.WriteInt(kWidth, rect.width);
}

DlgRect FitToScreen(DlgRect rect, int screenWidth, int screenHeight) {
  // Both directions are mended: a dialog moved left only could still hide its buttons below the screen.
  if (rect.left + rect.width > screenWidth) rect.left = screenWidth - rect.width;
  if (rect.top + rect.height > screenHeight) rect.top = screenHeight - rect.height;
  rect.left = std::max(rect.left, 0);
  rect.top = std::max(rect.top, 0);
  return rect;
}

DlgRect AnchorRect(const DlgRect& start, int anchors, int dx, int dy) {
  DlgRect rect = start;
  const bool left = anchors & kAnchorLeft, right = anchors & kAnchorRight;
  const bool top = anchors & kAnchorTop, bottom = anchors & kAnchorBottom;
  if (left && right) {
    rect.width = std::max(start.width + dx, 0);
  } else if (right) {
    rect.left = start.left + dx;
  }
  if (top && bottom) {
    rect.height = std::max(start.height + dy, 0);
  } else if (bottom) {
    rect.top = start.top + dy;
  }
  return rect;
}

}  // namespace DLG
