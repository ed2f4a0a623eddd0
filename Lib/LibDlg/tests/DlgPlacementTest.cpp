// The remembered position of dialogs and the rectangles of anchored controls, without a display.
#include <gtest/gtest.h>

#include "Lib3d/Util/RegHelper.h"
#include "LibDlg/DlgPlacement.h"
#include "LibUnitTest/TempXdg.h"

namespace {

using DLG::DlgRect;

struct FitCase {
  const char* name;
  DlgRect rect;
  DlgRect fitted;
};

class FitToScreen : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitToScreen, BringsTheRectangleInside) {
  EXPECT_EQ(DLG::FitToScreen(GetParam().rect, 1280, 1024), GetParam().fitted) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Cases, FitToScreen,
                         ::testing::Values(FitCase{"inside", {100, 200, 300, 400}, {100, 200, 300, 400}},
                                           FitCase{"touching both edges", {980, 624, 300, 400}, {980, 624, 300, 400}},
                                           FitCase{"past the right edge", {1200, 100, 300, 400}, {980, 100, 300, 400}},
                                           FitCase{"past the bottom", {100, 900, 300, 400}, {100, 624, 300, 400}},
                                           FitCase{"past both", {1200, 900, 300, 400}, {980, 624, 300, 400}},
                                           FitCase{"wider than the screen", {10, 10, 1500, 400}, {0, 10, 1500, 400}}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

struct AnchorCase {
  int anchors;
  DlgRect moved;
};

class AnchorRect : public ::testing::TestWithParam<AnchorCase> {};

// A control at (10, 20) of 100 x 30 in a dialog grown by 50 across and 40 down.
TEST_P(AnchorRect, FollowsTheAnchoredSides) {
  EXPECT_EQ(DLG::AnchorRect({10, 20, 100, 30}, GetParam().anchors, 50, 40), GetParam().moved)
      << "anchors " << GetParam().anchors;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnchorRect,
    ::testing::Values(AnchorCase{0, {10, 20, 100, 30}},
                      AnchorCase{DLG::kAnchorTop | DLG::kAnchorLeft, {10, 20, 100, 30}},
                      AnchorCase{DLG::kAnchorTop | DLG::kAnchorLeft | DLG::kAnchorRight, {10, 20, 150, 30}},
                      AnchorCase{15, {10, 20, 150, 70}},
                      AnchorCase{DLG::kAnchorLeft | DLG::kAnchorRight | DLG::kAnchorBottom, {10, 60, 150, 30}},
                      AnchorCase{DLG::kAnchorRight | DLG::kAnchorBottom, {60, 60, 100, 30}}));

TEST(AnchorRectShrinking, NeverGivesANegativeSize) {
  EXPECT_EQ(DLG::AnchorRect({10, 20, 100, 30}, 15, -500, -500), (DlgRect{10, 20, 0, 0}));
}

TEST(Placement, IsKeptUnderTheDialogsIdAndNeedsAllFourValues) {
  LIBUNITTEST::TempXdg folders("libdlg");
  EXPECT_EQ(DLG::PlacementSection(20143), CString(L"DlgCommon-20143"));
  EXPECT_FALSE(DLG::ReadPlacement(20143));
  DLG::WritePlacement(20143, {11, 22, 333, 444});
  EXPECT_EQ(UTIL::RegHelper::GetInt(L"DlgCommon-20143", L"LEFT", 0), 11);
  EXPECT_EQ(UTIL::RegHelper::GetInt(L"DlgCommon-20143", L"TOP", 0), 22);
  EXPECT_EQ(UTIL::RegHelper::GetInt(L"DlgCommon-20143", L"WIDTH", 0), 333);
  EXPECT_EQ(UTIL::RegHelper::GetInt(L"DlgCommon-20143", L"HEIGHT", 0), 444);
  EXPECT_EQ(DLG::ReadPlacement(20143), (DlgRect{11, 22, 333, 444}));
  // Another dialog's position is its own; one value missing is no position.
  EXPECT_FALSE(DLG::ReadPlacement(20011));
  UTIL::RegHelper::SetInt(L"DlgCommon-20011", L"TOP", 5);
  UTIL::RegHelper::SetInt(L"DlgCommon-20011", L"LEFT", 5);
  UTIL::RegHelper::SetInt(L"DlgCommon-20011", L"WIDTH", 5);
  EXPECT_FALSE(DLG::ReadPlacement(20011));
}

}  // namespace
