// The remembered position of dialogs and the rectangles of anchored controls, without a display.
#include <gtest/gtest.h>

#include "Lib3d/Util/RegHelper.h"
#include "LibDlg/DlgPlacement.h"
#include "LibUnitTest/TempXdg.h"

namespace {

using DLG::DlgRect;

// Checks the rectangle arithmetic behind dialog placement and control anchoring by value alone, so
// no window has to be created. Two tables of cases drive the fitting of a rectangle into a screen
// and the moving of a control when its client area changes size. The placement tests then send
// rectangles through the settings store: what is written under a dialog id is read back, and only
// a position that reads back is fitted. Those tests depend on order, since a read that expects
// nothing has to come before the write for the same id.
struct FitCase {
  const char* name;
  DlgRect rect;
  DlgRect fitted;
};

// The fixture shares its name with the function under test, so the test body has to call the
// function as DLG::FitToScreen.
class FitToScreen : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitToScreen, BringsTheRectangleInside) {
  EXPECT_EQ(DLG::FitToScreen(GetParam().rect, 1280, 1024), GetParam().fitted) << GetParam().name;
}

// A rectangle past an edge is moved, not shrunk: 1200 + 300 exceeds 1280, so the left becomes 1280
// - 300 = 980. For the width of 1500 that would give -220, so the left stops at 0 and the width
// stays.
INSTANTIATE_TEST_SUITE_P(Cases, FitToScreen,
                         ::testing::Values(FitCase{"inside", {100, 200, 300, 400}, {100, 200, 300, 400}},
                                           FitCase{"touching both edges", {980, 624, 300, 400}, {980, 624, 300, 400}},
                                           FitCase{"past the right edge", {1200, 100, 300, 400}, {980, 100, 300, 400}},
                                           FitCase{"past the bottom", {100, 900, 300, 400}, {100, 624, 300, 400}},
                                           FitCase{"past both", {1200, 900, 300, 400}, {980, 624, 300, 400}},
                                           FitCase{"wider than the screen", {10, 10, 1500, 400}, {0, 10, 1500, 400}}),
                         [](const auto& info) {
                           // gtest accepts only letters, digits and underscores in a parameterized
                           // test's name, and names within a suite must differ, also after this
                           // replacement.
                           std::string name = info.param.name;
                           for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

struct AnchorCase {
  const char* name;
  // Anchor and snap flags combined with a bitwise or.
  int anchors;
  DlgRect newClient;
  DlgRect moved;
};

class AnchorRect : public ::testing::TestWithParam<AnchorCase> {};

// A control at (10, 20) of 100 x 30 in a client area of 301 x 201.
TEST_P(AnchorRect, FollowsTheAnchoredSides) {
  EXPECT_EQ(DLG::AnchorRect({10, 20, 100, 30}, GetParam().anchors, {0, 0, 301, 201}, GetParam().newClient),
            GetParam().moved)
      << GetParam().name;
}

using DLG::kAnchorBottom;
using DLG::kAnchorLeft;
using DLG::kAnchorRight;
using DLG::kAnchorTop;

// An anchored side keeps its distance to the client's edge, while a snapped side goes onto the
// edge itself: snapped right and bottom gives 401 - 10 = 391 by 241 - 20 = 221. In the last case
// the width would be 100 - 200 = -100 and is held at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnchorRect,
    ::testing::Values(
        // 100 wider: 401 / 2 - 301 / 2 = 200 - 150 = 50 for a control anchored neither way.
        AnchorCase{
            "wider, left and right", kAnchorTop | kAnchorLeft | kAnchorRight, {0, 0, 401, 201}, {10, 20, 200, 30}},
        AnchorCase{"wider, right only", kAnchorTop | kAnchorRight, {0, 0, 401, 201}, {110, 20, 100, 30}},
        AnchorCase{"wider, left only", kAnchorTop | kAnchorLeft, {0, 0, 401, 201}, {10, 20, 100, 30}},
        AnchorCase{"wider, neither", kAnchorTop, {0, 0, 401, 201}, {60, 20, 100, 30}},
        AnchorCase{
            "taller, top and bottom", kAnchorLeft | kAnchorTop | kAnchorBottom, {0, 0, 301, 241}, {10, 20, 100, 70}},
        AnchorCase{"taller, bottom only", kAnchorLeft | kAnchorBottom, {0, 0, 301, 241}, {10, 60, 100, 30}},
        AnchorCase{"taller, neither", kAnchorLeft, {0, 0, 301, 241}, {10, 40, 100, 30}},
        AnchorCase{"all four", 15, {0, 0, 401, 241}, {10, 20, 200, 70}},
        AnchorCase{"snapped to the client's right and bottom",
                   kAnchorTop | kAnchorLeft | DLG::kSnapRight | DLG::kSnapBottom,
                   {0, 0, 401, 241},
                   {10, 20, 391, 221}},
        AnchorCase{"snapped to the client's top and left",
                   DLG::kSnapTop | DLG::kSnapLeft | kAnchorRight | kAnchorBottom,
                   {0, 0, 401, 241},
                   {0, 0, 210, 90}},
        AnchorCase{"narrower than the control", kAnchorLeft | kAnchorRight, {0, 0, 101, 201}, {10, 20, 0, 30}}),
    [](const auto& info) {
      std::string name = info.param.name;
      // The cast matters because std::isalnum is undefined for a negative char.
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// What comes back of a stored position: nothing on the first start or with a negative TOP or LEFT (a dialog
// dragged above or left of the screen's origin), the rectangle fitted into the screen otherwise.
TEST(Placement, ComesBackFittedIntoTheScreen) {
  LIBUNITTEST::TempXdg folders("libdlg");
  struct Case {
    const char* name;
    std::optional<DlgRect> stored;
    std::optional<DlgRect> restored;
  };
  const Case cases[] = {
      {"first start", std::nullopt, std::nullopt},
      {"negative top", DlgRect{100, -20, 300, 400}, std::nullopt},
      {"negative left", DlgRect{-5, 100, 300, 400}, std::nullopt},
      {"inside", DlgRect{100, 200, 300, 400}, DlgRect{100, 200, 300, 400}},
      {"past the right and the bottom", DlgRect{1200, 900, 300, 400}, DlgRect{980, 624, 300, 400}},
  };
  int id = 20200;
  for (const Case& c : cases) {
    // A fresh id for each case, 20201 to 20205, keeps one case from reading the rectangle another
    // has stored.
    ++id;
    if (c.stored) DLG::WritePlacement(id, *c.stored);
    const std::optional<DlgRect> read = DLG::ReadPlacement(id);
    // A negative position is already turned away by ReadPlacement, so it never reaches the
    // fitting.
    const std::optional<DlgRect> restored = read ? std::optional(DLG::FitToScreen(*read, 1280, 1024)) : std::nullopt;
    EXPECT_EQ(restored, c.restored) << c.name;
  }
  // A work area that does not start at the origin (a panel on the left or at the top).
  EXPECT_EQ(DLG::FitToScreen({0, 0, 300, 400}, 1200, 1000, 80, 24), (DlgRect{80, 24, 300, 400}));
  // The size is counted from the origin: the right edge is 80 + 1200 = 1280, so the left becomes
  // 980, and the bottom is 24 + 1000 = 1024, so the top becomes 624.
  EXPECT_EQ(DLG::FitToScreen({1100, 900, 300, 400}, 1200, 1000, 80, 24), (DlgRect{980, 624, 300, 400}));
}

TEST(Placement, IsKeptUnderTheDialogsIdAndNeedsAllFourValues) {
  LIBUNITTEST::TempXdg folders("libdlg");
  EXPECT_EQ(DLG::PlacementSection(20143), CString(L"DlgCommon-20143"));
  EXPECT_FALSE(DLG::ReadPlacement(20143));
  DLG::WritePlacement(20143, {11, 22, 333, 444});
  // Reading the raw entries pins the section and key names, which a write and read through DLG
  // alone would not. Four different values, none equal to the default 0, expose swapped or absent
  // keys.
  EXPECT_EQ(UTIL::RegHelper::GetInt(L"DlgCommon-20143", L"LEFT", 0), 11);
  EXPECT_EQ(UTIL::RegHelper::GetInt(L"DlgCommon-20143", L"TOP", 0), 22);
  EXPECT_EQ(UTIL::RegHelper::GetInt(L"DlgCommon-20143", L"WIDTH", 0), 333);
  EXPECT_EQ(UTIL::RegHelper::GetInt(L"DlgCommon-20143", L"HEIGHT", 0), 444);
  EXPECT_EQ(DLG::ReadPlacement(20143), (DlgRect{11, 22, 333, 444}));
  // Another dialog's position is its own; one value missing is no position.
  EXPECT_FALSE(DLG::ReadPlacement(20011));
  // HEIGHT is left out on purpose, so the section exists but is incomplete.
  UTIL::RegHelper::SetInt(L"DlgCommon-20011", L"TOP", 5);
  UTIL::RegHelper::SetInt(L"DlgCommon-20011", L"LEFT", 5);
  UTIL::RegHelper::SetInt(L"DlgCommon-20011", L"WIDTH", 5);
  EXPECT_FALSE(DLG::ReadPlacement(20011));
}

}  // namespace
