// The remembered position of a dialog and the rectangles of anchored controls.
#include "LibDlg/DlgPlacement.h"

#include <algorithm>

#include "Lib3d/Util/RegHelper.h"
#include "LibMfc/WorkArea.h"

namespace DLG {

namespace {

// Keeps dialog rectangles in the settings and computes where windows and anchored controls go.
// There are two stores: one holds a single position per dialog as four integers, the other holds
// named rectangles as edges, in a section of its own. Both readers give nullopt when nothing is
// kept. AnchorRect holds no state and works from the start rectangle and the old and new client
// areas, so a caller that keeps its starting values gathers no rounding error over many resizes.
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
  // A missing entry reads as -1, so one absent or negative value discards the whole placement.
  if (rect.top < 0 || rect.left < 0 || rect.height < 0 || rect.width < 0) return std::nullopt;
  return rect;
}

void WritePlacement(int dialogId, const DlgRect& rect) {
  // The batch must outlive the four writes, so that they reach the settings file together.
  UTIL::RegHelper::Batch batch;
  UTIL::RegHelper settings(PlacementSection(dialogId));
  settings.WriteInt(kTop, rect.top);
  settings.WriteInt(kLeft, rect.left);
  settings.WriteInt(kHeight, rect.height);
  settings.WriteInt(kWidth, rect.width);
}

DlgRect FitToScreen(DlgRect rect, int screenWidth, int screenHeight, int areaLeft, int areaTop) {
  // Both directions are mended: a dialog moved left only could still hide its buttons below the screen. The
  // position is the one every window takes into the work area; the size is the caller's to keep or not.
  const wxRect fitted = MFC::FitIntoArea(wxRect(rect.left, rect.top, rect.width, rect.height),
                                         wxRect(areaLeft, areaTop, screenWidth, screenHeight));
  rect.left = fitted.x;
  rect.top = fitted.y;
  return rect;
}

namespace {

// One direction of an anchored control: its near and far edges (left and right, or top and bottom).
void Follow(int& nearEdge, int& farEdge, bool keepNear, bool keepFar, int oldNear, int oldFar, int newNear,
            int newFar) {
  // With the far side at 300 and then 400, a control from 220 to 290 kept to the far side moves to
  // 320 to 390; kept to both sides, it ends at 220 to 390.
  const int delta = newFar - oldFar;
  if (keepNear && keepFar) {
    farEdge += delta;
  } else if (keepFar) {
    nearEdge += delta;
    farEdge += delta;
  } else if (!keepNear) {
    // Kept to neither side, the control moves by half the growth: 300 to 400 gives 200 - 150 = 50.
    const int half = (newFar - newNear) / 2 - (oldFar - oldNear) / 2;
    nearEdge += half;
    farEdge += half;
  }
}

}  // namespace

DlgRect AnchorRect(const DlgRect& start, int anchors, const DlgRect& oldClient, const DlgRect& newClient) {
  int left = start.left, right = start.left + start.width;
  int top = start.top, bottom = start.top + start.height;
  Follow(left, right, anchors & kAnchorLeft, anchors & kAnchorRight, oldClient.left, oldClient.left + oldClient.width,
         newClient.left, newClient.left + newClient.width);
  Follow(top, bottom, anchors & kAnchorTop, anchors & kAnchorBottom, oldClient.top, oldClient.top + oldClient.height,
         newClient.top, newClient.top + newClient.height);
  // Snapping comes after the anchors and overrides them; the opposite edge stays, so the control
  // stretches or shrinks.
  if (anchors & kSnapTop) top = newClient.top;
  if (anchors & kSnapLeft) left = newClient.left;
  if (anchors & kSnapRight) right = newClient.left + newClient.width;
  if (anchors & kSnapBottom) bottom = newClient.top + newClient.height;
  // In a shrunken client area the edges can cross, which gives size 0 instead of a negative one.
  return DlgRect{left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

CString DlgManSection(int dialogId) {
  CString section;
  section.Format(L"DLGMAN%d", dialogId);
  return section;
}

std::optional<DlgRect> ReadDlgManRect(int dialogId, const CString& name) {
  return ReadDlgManRect(DlgManSection(dialogId), name);
}

void WriteDlgManRect(int dialogId, const CString& name, const DlgRect& rect) {
  WriteDlgManRect(DlgManSection(dialogId), name, rect);
}

std::optional<DlgRect> ReadDlgManRect(const CString& section, const CString& name) {
  // The default has its right edge left of its left one, so an empty rectangle kept at the origin
  // still counts as kept.
  const CRect none(0, 0, -1, -1);
  const CRect rect = UTIL::RegHelper::GetRect(section, name, none);
  if (rect == none) return std::nullopt;
  return DlgRect{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

void WriteDlgManRect(const CString& section, const CString& name, const DlgRect& rect) {
  // Edges are stored, not sizes: {200, 150, 80, 40} is written as 200, 150, 280, 190.
  UTIL::RegHelper::SetRect(section, name, CRect(rect.left, rect.top, rect.left + rect.width, rect.top + rect.height));
}

}  // namespace DLG
