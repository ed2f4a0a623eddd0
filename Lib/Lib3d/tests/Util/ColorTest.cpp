// Tests of colours in the settings and of the table of colour names.
#include <gtest/gtest.h>

#include "Lib3d/Base/Exception.h"
#include "TempConfigHome.h"
#include "Lib3d/Util/Color.h"
#include "Lib3d/Util/ColorUtils.h"

namespace {

using DRAWING::Color;
using DRAWING::ColorUtils;

struct NamedCase {
  const wchar_t* name;
  int red;
  int green;
  int blue;
};

// GoogleTest finds this overload by the argument's type and uses it to show the case by its name
// when it reports a parameter.
void PrintTo(const NamedCase& c, std::ostream* os) { *os << PLATFORM::WideToUtf8(c.name); }

class ColorName : public ::testing::TestWithParam<NamedCase> {};

TEST_P(ColorName, GivesItsBytes) {
  const NamedCase& c = GetParam();
  const RGBTRIPLE rgb = ColorUtils().GetRGB(c.name);
  EXPECT_EQ(rgb.rgbtRed, c.red) << PLATFORM::WideToUtf8(c.name);
  EXPECT_EQ(rgb.rgbtGreen, c.green) << PLATFORM::WideToUtf8(c.name);
  EXPECT_EQ(rgb.rgbtBlue, c.blue) << PLATFORM::WideToUtf8(c.name);
}

// Names match in any letter case, but a trailing digit makes a different colour: Green is 0, 128,
// 0 while green2 is 102, 153, 153.
INSTANTIATE_TEST_SUITE_P(Names, ColorName,
                         ::testing::Values(NamedCase{L"white", 255, 255, 255}, NamedCase{L"WHITE", 255, 255, 255},
                                           NamedCase{L"White", 255, 255, 255}, NamedCase{L"Orange", 255, 165, 0},
                                           NamedCase{L"Coral", 255, 127, 80}, NamedCase{L"Teal", 0, 128, 128},
                                           NamedCase{L"AliceBlue", 240, 248, 255},
                                           NamedCase{L"YellowGreen", 154, 205, 50},
                                           NamedCase{L"darkgoldenrod", 184, 134, 11}, NamedCase{L"Gray", 128, 128, 128},
                                           NamedCase{L"Green", 0, 128, 0}, NamedCase{L"green2", 102, 153, 153},
                                           NamedCase{L"RED2", 255, 204, 102}, NamedCase{L"Green_Emerald", 0, 1, 1},
                                           NamedCase{L"blue2", 0, 102, 255}, NamedCase{L"BLUE123", 27, 126, 184},
                                           NamedCase{L"gray1", 33, 33, 33}, NamedCase{L"Black", 0, 0, 0}));

TEST(ColorUtilsTest, HoldsTheHtmlNamesAndTheSystemsOwn) {
  const std::vector<CString> names = ColorUtils().GetNames();
  EXPECT_EQ(names.size(), 146u);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  // The names are stored in upper case, so upper-casing a copy must change nothing. A lookup
  // upper-cases its argument, and an entry with a small letter could never be found.
  for (const CString& n : names) EXPECT_EQ(CString(n).MakeUpper(), n);
}

class UnknownColorName : public ::testing::TestWithParam<const wchar_t*> {};

TEST_P(UnknownColorName, ThrowsWithTheUpperCasedName) {
  try {
    ColorUtils().GetRGB(GetParam());
    FAIL() << "no exception";
  } catch (const GE3D::Exception& e) {
    CString expected;
    // The message carries the name as it was looked up, not as it was given: "grey" is reported as
    // "GREY".
    expected.Format(L"The name of color \"%s\" was not found.", CString(GetParam()).MakeUpper());
    EXPECT_EQ(e.m_msg, expected);
  }
}

// Apart from letter case the match is exact: "white " fails because of its trailing space, and the
// empty name is an error instead of a default colour.
INSTANTIATE_TEST_SUITE_P(Names, UnknownColorName,
                         ::testing::Values(L"grey", L"DarkGrey", L"RebeccaPurple", L"", L"white "));

// Each byte is divided by 255: red2 is 255, 204, 102, which gives 1.0, 0.8 and 0.4. The table has
// no alpha, so the colour comes out opaque.
TEST(ColorUtilsTest, GetColorScalesTheBytes) {
  const Color c = ColorUtils().GetColor(L"red2");
  EXPECT_FLOAT_EQ(c.m_red, 1.0f);
  EXPECT_FLOAT_EQ(c.m_green, 0.8f);
  EXPECT_FLOAT_EQ(c.m_blue, 0.4f);
  EXPECT_FLOAT_EQ(c.m_alpha, 1.0f);
}

struct PackCase {
  const wchar_t* name;
  COLORREF packed;
};

void PrintTo(const PackCase& c, std::ostream* os) { *os << PLATFORM::WideToUtf8(c.name); }

class ColorRef : public ::testing::TestWithParam<PackCase> {};

// The layout is 0x00BBGGRR. Orange is 255, 165, 0, that is FF, A5 and 00, and packs to 0x0000A5FF;
// blue123 is 27, 126, 184 and packs to 0x00B87E1B.
TEST_P(ColorRef, PacksRedInTheLowByte) {
  EXPECT_EQ(ColorUtils().GetColorRef(GetParam().name), GetParam().packed) << PLATFORM::WideToUtf8(GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Names, ColorRef,
                         ::testing::Values(PackCase{L"Red", 0x000000FFu}, PackCase{L"Lime", 0x0000FF00u},
                                           PackCase{L"Blue", 0x00FF0000u}, PackCase{L"Orange", 0x0000A5FFu},
                                           PackCase{L"blue123", 0x00B87E1Bu}, PackCase{L"White", 0x00FFFFFFu}));

using ColorRegTest = TempConfigHome;

TEST_F(ColorRegTest, EmptyStoreGivesTheDefault) {
  EXPECT_EQ(Color::ReadReg(L"GLCONFIG_ViewConfig", L"m_ColorLine", Color()), Color(1, 1, 1, 1));
  // Four different values would show a mix-up of components, which the all-ones default above
  // cannot.
  const Color def(0.1f, 0.2f, 0.3f, 0.15f);
  EXPECT_EQ(Color::ReadReg(L"GLCONFIG_ViewConfig", L"m_ColorFace", def), def);
}

// The components are stored as text under the given key plus R, G, B or A, so one colour takes
// four entries.
TEST_F(ColorRegTest, KeepsFourComponentsUnderTheirKeys) {
  const Color c(185 / 255.0f, 209 / 255.0f, 234 / 255.0f, 0.15f);
  c.WriteReg(L"GLCONFIG_ViewConfig", L"m_ColorLine");
  UTIL::RegHelper reg(L"GLCONFIG_ViewConfig");
  // The float nearest to 0.15 is slightly larger, about 0.15000000596, and the stored text keeps
  // those digits instead of a rounded 0.15.
  EXPECT_EQ(reg.Read(L"m_ColorLineA", L""), CString(L"0.15000000596"));
  const Color back = Color::ReadReg(L"GLCONFIG_ViewConfig", L"m_ColorLine", Color());
  // The value passes through decimal text, so the test allows a tiny difference and does not ask
  // for equal bits.
  EXPECT_NEAR(back.m_red, c.m_red, 1e-7);
  EXPECT_NEAR(back.m_green, c.m_green, 1e-7);
  EXPECT_NEAR(back.m_blue, c.m_blue, 1e-7);
  EXPECT_NEAR(back.m_alpha, c.m_alpha, 1e-7);
  // Read returns the given default, here an empty text, when the key is missing, so any other
  // result shows that the key was written.
  EXPECT_NE(reg.Read(L"m_ColorLineR", L""), CString());
  EXPECT_NE(reg.Read(L"m_ColorLineG", L""), CString());
  EXPECT_NE(reg.Read(L"m_ColorLineB", L""), CString());
}

}  // namespace
