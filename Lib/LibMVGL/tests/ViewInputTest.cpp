// Mouse and key events as the views hand them to the display engine.
#include <gtest/gtest.h>

#include "LibGL/GLViewPortA.h"
#include "LibMVGL/ViewInput.h"
#include "LibMfc/VirtualKeys.h"

namespace {

// The cases fill these fields by position, so the order of the five flags here must match the
// order of the values in the case list.
struct MouseCase {
  const char* name;
  bool left, right, middle, shift, control;
  unsigned flags;
};

// The fixture shares its name with the function under test, so the call in the test body needs the
// MVGL qualifier.
class MouseFlags : public ::testing::TestWithParam<MouseCase> {};

TEST_P(MouseFlags, AreWindowsButtonAndModifierFlags) {
  const MouseCase& c = GetParam();
  // Every case uses a left-down event, even those that expect no left flag: the result must come
  // from the held state set below, not from the event type.
  wxMouseEvent event(wxEVT_LEFT_DOWN);
  event.SetLeftDown(c.left);
  event.SetRightDown(c.right);
  event.SetMiddleDown(c.middle);
  event.SetShiftDown(c.shift);
  // On macOS wxWidgets reports the Command key as "control"; the raw state is the physical Control
  // key on every platform.
  event.SetRawControlDown(c.control);
  EXPECT_EQ(MVGL::MouseFlags(event), c.flags) << c.name;
}

// The last case adds up all five flags: 1 + 2 + 4 + 8 + 16 = 31, which is 0x1F.
INSTANTIATE_TEST_SUITE_P(Cases, MouseFlags,
                         ::testing::Values(MouseCase{"nothing held", false, false, false, false, false, 0},
                                           MouseCase{"left", true, false, false, false, false, MFC::MK_LBUTTON},
                                           MouseCase{"right", false, true, false, false, false, MFC::MK_RBUTTON},
                                           MouseCase{"middle", false, false, true, false, false, MFC::MK_MBUTTON},
                                           MouseCase{"shift and left", true, false, false, true, false,
                                                     MFC::MK_LBUTTON | MFC::MK_SHIFT},
                                           MouseCase{"control", false, false, false, false, true, MFC::MK_CONTROL},
                                           MouseCase{"everything", true, true, true, true, true, 0x1F}));

// The cases above mostly compare against the constants by name, so a changed constant could pass
// there; the literals here pin the numbers.
TEST(MouseFlagValues, AreWindowsValues) {
  EXPECT_EQ(MFC::MK_LBUTTON, 1u);
  EXPECT_EQ(MFC::MK_RBUTTON, 2u);
  EXPECT_EQ(MFC::MK_SHIFT, 4u);
  EXPECT_EQ(MFC::MK_CONTROL, 8u);
  EXPECT_EQ(MFC::MK_MBUTTON, 0x10u);
}

TEST(KeyFlags, AreTheModifiersHeldAtTheKey) {
  struct Case {
    bool shift, control;
    unsigned flags;
  };
  for (const Case& c : {Case{false, false, 0}, Case{true, false, MFC::MK_SHIFT}, Case{false, true, MFC::MK_CONTROL},
                        Case{true, true, MFC::MK_SHIFT | MFC::MK_CONTROL}}) {
    wxKeyEvent event(wxEVT_KEY_DOWN);
    // wxKeyEvent has no setter for the key code, so the public member is written directly.
    event.m_keyCode = WXK_LEFT;
    event.SetShiftDown(c.shift);
    event.SetRawControlDown(c.control);
    // A failure prints the two modifiers as digits: "10" is shift without control.
    EXPECT_EQ(MVGL::KeyFlags(event), c.flags) << c.shift << c.control;
  }
  // The engine's flags are these values.
  EXPECT_EQ(GL3D::kFlagShift, MFC::MK_SHIFT);
  EXPECT_EQ(GL3D::kFlagControl, MFC::MK_CONTROL);
}

struct KeyCase {
  int wxKey;
  unsigned code;
};

class KeyCodes : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyCodes, AreWindowsKeyCodes) {
  wxKeyEvent event(wxEVT_KEY_DOWN);
  event.m_keyCode = GetParam().wxKey;
  EXPECT_EQ(MVGL::KeyCode(event), GetParam().code) << GetParam().wxKey;
}

// Numpad keys share the code of their main-block twins, a lower-case letter gives its capital, and
// 0 is expected for keys without a code here, among them space and Shift itself.
INSTANTIATE_TEST_SUITE_P(Cases, KeyCodes,
                         ::testing::Values(KeyCase{WXK_RETURN, 13}, KeyCase{WXK_NUMPAD_ENTER, 13},
                                           KeyCase{WXK_ESCAPE, 27}, KeyCase{WXK_LEFT, 37}, KeyCase{WXK_UP, 38},
                                           KeyCase{WXK_RIGHT, 39}, KeyCase{WXK_DOWN, 40}, KeyCase{WXK_NUMPAD_LEFT, 37},
                                           KeyCase{'A', 'A'}, KeyCase{'z', 'Z'}, KeyCase{'5', '5'}, KeyCase{WXK_F1, 0},
                                           KeyCase{WXK_DELETE, 0}, KeyCase{WXK_SHIFT, 0}, KeyCase{' ', 0}));

TEST(FramebufferPoints, ScaleWithTheContent) {
  EXPECT_EQ(MVGL::ToFramebuffer(wxPoint(10, 20), 1.0), (GL3D::ClientPoint{10, 20}));
  EXPECT_EQ(MVGL::ToFramebuffer(wxPoint(10, 20), 2.0), (GL3D::ClientPoint{20, 40}));
  // Halves round up: 3 * 1.5 = 4.5 gives 5 and 5 * 1.5 = 7.5 gives 8. Truncation would give 4 and
  // 7, and rounding to even would give 4 for the first.
  EXPECT_EQ(MVGL::ToFramebuffer(wxPoint(3, 5), 1.5), (GL3D::ClientPoint{5, 8}));
  EXPECT_EQ(MVGL::ToFramebuffer(wxPoint(3, 5), 0.0), (GL3D::ClientPoint{3, 5})) << "no scale known: 1";
}

}  // namespace
