// System variables by type: defaults from their definitions, ranges, typed and VARIANT setting, checks.
#include <gtest/gtest.h>

#include "GlobalFixture.h"
#include "Lib3d/Util/UtilComCommon.h"
#include "LibGlobal/SysValBool.h"
#include "LibGlobal/SysValDef.h"
#include "LibGlobal/SysValFont.h"
#include "LibGlobal/SysValInt.h"
#include "LibGlobal/SysValPoint.h"
#include "LibGlobal/SysValReal.h"
#include "LibGlobal/SysValStr.h"
#include "LibPlatform/Application.h"

namespace {

using namespace GLOBAL;
using GLOBALTEST::GlobalTest;

// A key of its own is needed because a holder refuses a second set under a key already in use, and
// null and the application's key are taken.
const int kTestKey = 0;

// Definitions of the tests' own variables, added to the container beside the program's.
const char* const kDefs = R"xml(<?xml version="1.0" encoding="utf-8" standalone="no"?>
<Root>
  <Group Name="T" Eng="T" Jap="T">
    <SysVal Name="T_Int" Type="Int" Value="5" Range="[1, 10]" Eng="Count" Jap="数" EngExp="" JapExp=""/>
    <SysVal Name="T_IntOpen" Type="Int" Value="15" Eng="Open" Jap="開" EngExp="" JapExp=""/>
    <SysVal Name="T_IntOld" Type="Int" Value="3" LeftRange="0" LeftRangeType="Greater" RightRange="9" RightRangeType="]" Eng="Old" Jap="旧" EngExp="" JapExp=""/>
    <SysVal Name="T_Angle" Type="Real" Value="30" Range="(0, 360)" Eng="Angle" Jap="角度" EngExp="" JapExp=""/>
    <SysVal Name="T_Step" Type="Real" Value="100.0" Range="[1, 10000)" Eng="Step" Jap="間隔" EngExp="" JapExp=""/>
    <SysVal Name="T_Bool" Type="Bool" Value="1" Eng="On" Jap="オン" EngExp="" JapExp=""/>
    <SysVal Name="T_BoolEmpty" Type="Bool" Eng="Off" Jap="オフ" EngExp="" JapExp=""/>
    <SysVal Name="T_Flg" Type="Flg" Value="1" Eng="Style" Jap="スタイル" EngExp="" JapExp="">
      <Item Value="1" Eng="Normal" Jap="標準"/>
      <Item Value="2" Eng="Tab" Jap="タブ"/>
    </SysVal>
    <SysVal Name="T_Color" Type="Color" Value="blue" Eng="Colour" Jap="色" EngExp="" JapExp=""/>
    <SysVal Name="T_Str" Type="Str" Value="text" Eng="Text" Jap="文字" EngExp="" JapExp=""/>
    <SysVal Name="T_File" Type="FilePath" Value="{StateFolder}/a.log" Filter="Log (*.log)|*.log|" Eng="File" Jap="ファイル" EngExp="" JapExp=""/>
    <SysVal Name="T_Font" Type="Font" Value="21" Eng="Font" Jap="フォント" EngExp="" JapExp=""/>
    <SysVal Name="T_Pt2Bad" Type="Pt3d" Value="1,2" Eng="P" Jap="P" EngExp="" JapExp=""/>
    <SysVal Name="T_Pt3" Type="Pt3d" Value="1,2,3" Eng="P" Jap="P" EngExp="" JapExp=""/>
    <SysVal Name="T_Pt2" Type="Pt2d" Value="1,2" Eng="P" Jap="P" EngExp="" JapExp=""/>
    <SysVal Name="T_M2" Type="Matrix2d" Value="1,2,3,4,5,6,7,8,9" Eng="M" Jap="M" EngExp="" JapExp=""/>
    <SysVal Name="T_M3" Type="Matrix3d" Value="1,0,0,5,0,1,0,6,0,0,1,7,0,0,0,1" Eng="M" Jap="M" EngExp="" JapExp=""/>
    <SysVal Name="T_M3Bad" Type="Matrix3d" Value="1,2,3" Eng="M" Jap="M" EngExp="" JapExp=""/>
  </Group>
</Root>)xml";

// Adds the test definitions to the container made by the base SetUp, so that SetUp has to run
// first.
class SysValTest : public GlobalTest {
 protected:
  void SetUp() override {
    GlobalTest::SetUp();
    m_global->m_pSysValContainer->AddXmlDef(&kTestKey, XMLIF::ReadFromXmlStr(kDefs));
  }
  // The returned pointer belongs to the container. An unknown name or a wrong type raises an
  // assertion, so callers use the result without a null check.
  template <class T>
  T* Var(const wchar_t* name) {
    return _GetSysVal<T>(name);
  }
};

// The type tag and the union member have to match, since the setters choose by the tag which
// member they read.
VARIANT I4(int v) {
  VARIANT x;
  x.vt = VT_I4;
  x.lVal = v;
  return x;
}
VARIANT R8(double v) {
  VARIANT x;
  x.vt = VT_R8;
  x.dblVal = v;
  return x;
}
VARIANT Text(const wchar_t* v) { return UTIL::ConvStrToVariant(v); }

// Ranges: accepted and refused candidates of the typed setter.
struct RangeCase {
  const wchar_t* name;
  // Holds candidates for integer and real variables alike; the integer setter receives it cast to
  // int.
  double candidate;
  bool accepted;
};
class SysValRange : public SysValTest, public ::testing::WithParamInterface<RangeCase> {};
TEST_P(SysValRange, TypedSetterChecksTheRange) {
  const RangeCase& c = GetParam();
  SysVal* v = m_global->m_pSysValContainer->Find(c.name);
  ASSERT_NE(nullptr, v) << c.name;
  auto set = [&] {
    // The actual type of the variable selects the setter. The other branch uses its cast
    // unchecked, so the cases may name Int and Real variables only.
    if (auto* i = dynamic_cast<SysValInt*>(v)) {
      i->SetValue(static_cast<int>(c.candidate));
    } else {
      dynamic_cast<SysValReal*>(v)->SetValue(c.candidate);
    }
  };
  if (c.accepted) {
    EXPECT_NO_THROW(set()) << c.name << " " << c.candidate;
  } else {
    // A range refusal is thrown as a CString and not as one of the exception classes.
    EXPECT_THROW(set(), CString) << c.name << " " << c.candidate;
  }
}
// A square bracket includes its limit and a round one excludes it: T_Int takes 1 and 10, T_Angle
// refuses 0 and 360. T_IntOld states its range in separate attributes, where "Greater" excludes 0
// and "]" includes 9. T_IntOpen has no range and takes a very large negative number.
INSTANTIATE_TEST_SUITE_P(Cases, SysValRange,
                         ::testing::Values(RangeCase{L"T_Int", 1, true}, RangeCase{L"T_Int", 10, true},
                                           RangeCase{L"T_Int", 0, false}, RangeCase{L"T_Int", 11, false},
                                           RangeCase{L"T_Angle", 0, false}, RangeCase{L"T_Angle", 360, false},
                                           RangeCase{L"T_Angle", 359.9, true}, RangeCase{L"T_Step", 1, true},
                                           RangeCase{L"T_Step", 10000, false}, RangeCase{L"T_IntOld", 0, false},
                                           RangeCase{L"T_IntOld", 9, true}, RangeCase{L"T_IntOld", 10, false},
                                           RangeCase{L"T_IntOpen", -2000000000, true}));

TEST_F(SysValTest, RefusedValueThrowsTheRangeTextAndKeepsTheOldValue) {
  auto* v = Var<SysValInt>(L"MakeBackUpFileCount");
  EXPECT_EQ(5, v->GetValue());
  try {
    v->SetValue(11);
    FAIL() << "no exception";
  } catch (const CString& text) {
    // The value is printed as a real with six decimals although the variable is an integer.
    EXPECT_EQ(CString(L"Invalid range value error occured. [11.000000]"), text);
  }
  EXPECT_EQ(5, v->GetValue());
}

// CheckValue reports through its result and the message and does not throw, so a candidate can be
// tested before it is set. The message puts the caption in brackets on its own line above the
// range text.
TEST_F(SysValTest, CheckValueExplainsARefusalWithCaptionAndRange) {
  auto* v = Var<SysValInt>(L"MakeBackUpFileCount");
  CString message;
  EXPECT_FALSE(v->CheckValue(I4(11), message));
  EXPECT_EQ(CString(L"[Number of backup files]\r\nThe number is out of range. the range is (1 <= x <= 10)"), message);
  // Emptied so that the text of the refusal cannot be mistaken for output of the accepted call.
  message.Empty();
  EXPECT_TRUE(v->CheckValue(I4(10), message));
  EXPECT_TRUE(message.IsEmpty());
}

TEST_F(SysValTest, CheckValueConvertsByTypeTag) {
  // A VT_R8 whose bits would read as an integer in range is still not an integer.
  CString message;
  // 5 is within the range, so the refusal is due to the type tag alone.
  EXPECT_FALSE(Var<SysValInt>(L"T_Int")->CheckValue(R8(5.0), message));
  EXPECT_NE(-1, message.Find(L"not of integer type"));
  VARIANT i2;
  i2.vt = VT_I2;
  i2.iVal = 7;
  message.Empty();
  EXPECT_TRUE(Var<SysValInt>(L"T_Int")->CheckValue(i2, message));
  message.Empty();
  // The strictness works both ways: a real variable refuses an integer even when the number is in
  // range.
  EXPECT_FALSE(Var<SysValReal>(L"T_Angle")->CheckValue(I4(30), message));
  message.Empty();
  EXPECT_FALSE(Var<SysValStr>(L"T_Str")->CheckValue(I4(1), message));
  message.Empty();
  EXPECT_FALSE(Var<SysValColor>(L"T_Color")->CheckValue(Text(L"no-such-colour"), message));
  message.Empty();
  EXPECT_TRUE(Var<SysValColor>(L"T_Color")->CheckValue(Text(L"Teal"), message));
}

TEST_F(SysValTest, RangeTexts) {
  RangedInt closed;
  closed.left = 1;
  closed.leftKind = enmRangeInclusive;
  closed.right = 10;
  closed.rightKind = enmRangeInclusive;
  EXPECT_EQ(CString(L"(1 <= x <= 10)"), _GetRangeText(closed));
  RangedReal open;
  open.left = 100;
  open.leftKind = enmRangeExclusive;
  open.right = 10000;
  open.rightKind = enmRangeExclusive;
  // Real limits are written with six decimals, while integer limits appear as whole numbers.
  EXPECT_EQ(CString(L"(100.000000 < x < 10000.000000)"), _GetRangeText(open));
  // A default-built range has no limit on either side. The two blanks after x belong to the
  // expected text.
  EXPECT_EQ(CString(L"(-Infinite < x  < +Infinite)"), _GetRangeText(RangedInt()));
  EXPECT_EQ(CString(L"The number is out of range. the range is (1 <= x <= 10)"), _GetRangeErrorStr(closed));
}

TEST_F(SysValTest, DefaultsByType) {
  EXPECT_EQ(15, Var<SysValInt>(L"T_IntOpen")->GetValue());
  EXPECT_EQ(enmRangeUnbounded, Var<SysValInt>(L"T_IntOpen")->GetRange().leftKind);
  EXPECT_TRUE(Var<SysValBool>(L"T_Bool")->GetValue());
  // A Bool definition without a Value attribute starts as false.
  EXPECT_FALSE(Var<SysValBool>(L"T_BoolEmpty")->GetValue());
  EXPECT_EQ(100.0, Var<SysValReal>(L"T_Step")->GetValue());
  // Red is in the low byte and blue in the high one, so blue is 0xFF0000 and pure red would be
  // 255.
  EXPECT_EQ(0xFF0000, Var<SysValColor>(L"T_Color")->GetValue());
  const GE3D::Point3d bad = Var<SysValPt3d>(L"T_Pt2Bad")->GetValue();
  // "1,2" has one number too few for a 3D point. The whole text is dropped, as keeping the first
  // two would make the sum 3.
  EXPECT_EQ(0.0, bad.x + bad.y + bad.z);
  const GE3D::Point3d p = Var<SysValPt3d>(L"T_Pt3")->GetValue();
  EXPECT_EQ(3.0, p.z);
  // The numbers fill the matrix row by row: row 2, column 1 of a 3x3 matrix is index 2 * 3 + 1 =
  // 7, the eighth number.
  EXPECT_EQ(8.0, Var<SysValMatrix2d>(L"T_M2")->GetValue().entry[2][1]);
  // With four columns, row 1, column 3 is index 1 * 4 + 3 = 7, which holds 6.
  EXPECT_EQ(6.0, Var<SysValMatrix3d>(L"T_M3")->GetValue().entry[1][3]);
  // Three numbers cannot fill a 4x4 matrix. Taking them in order would put 2 here; the 0, with the
  // 1 on the diagonal below, fits an identity matrix.
  EXPECT_EQ(0.0, Var<SysValMatrix3d>(L"T_M3Bad")->GetValue().entry[0][1]);
  EXPECT_EQ(1.0, Var<SysValMatrix3d>(L"T_M3Bad")->GetValue().entry[3][3]);
}

// The codes are written as plain numbers, not as enumerators, so that renumbering the types makes
// the test fail.
TEST_F(SysValTest, TypeNamesAndCodes) {
  struct Expect {
    const wchar_t* name;
    int type;
    const wchar_t* word;
  };
  for (const Expect& e : {Expect{L"T_Bool", 0, L"Bool"}, Expect{L"T_Int", 1, L"Int"}, Expect{L"T_Flg", 2, L"Flg"},
                          Expect{L"T_Color", 3, L"Color"}, Expect{L"T_Angle", 4, L"Real"}, Expect{L"T_Str", 5, L"Str"},
                          Expect{L"T_File", 6, L"FilePath"}, Expect{L"DebugUnitTest_FolderPath", 7, L"FolderPath"},
                          Expect{L"T_Font", 8, L"Font"}, Expect{L"T_Pt2", 9, L"Pt2d"}, Expect{L"T_Pt3", 10, L"Pt3d"},
                          Expect{L"T_M2", 11, L"Matrix2d"}, Expect{L"T_M3", 12, L"Matrix3d"}}) {
    SysVal* v = m_global->m_pSysValContainer->Find(e.name);
    ASSERT_NE(nullptr, v) << e.name;
    EXPECT_EQ(e.type, v->GetType()) << e.name;
    EXPECT_EQ(CString(e.word), v->GetTypeName()) << e.name;
    // Every type's value goes out as a VARIANT and comes back unchanged.
    const VARIANT out = v->GetVariant();
    // The value is set on a copy, which leaves the container's variable untouched.
    std::unique_ptr<SysVal> copy = v->Clone();
    EXPECT_NO_THROW(copy->SetValue(out)) << e.name;
    const VARIANT back = copy->GetVariant();
    EXPECT_EQ(out.vt, back.vt) << e.name;
  }
}

TEST_F(SysValTest, BoolFromVariants) {
  auto* v = Var<SysValBool>(L"T_Bool");
  // Words are accepted regardless of this capitalisation: "FALSE" and "Yes" both work.
  v->SetValue(Text(L"FALSE"));
  EXPECT_FALSE(v->GetValue());
  v->SetValue(Text(L"Yes"));
  EXPECT_TRUE(v->GetValue());
  VARIANT b;
  b.vt = VT_BOOL;
  b.boolVal = 1;  // only VARIANT_TRUE is true
  v->SetValue(b);
  EXPECT_FALSE(v->GetValue());
  // An integer of 2 counts as true, unlike the VT_BOOL of 1 above, so the tag decides how the
  // number is judged.
  v->SetValue(I4(2));
  EXPECT_TRUE(v->GetValue());
  const VARIANT out = v->GetVariant();
  EXPECT_EQ(VT_BOOL, out.vt);
  EXPECT_EQ(VARIANT_TRUE, out.boolVal);
  try {
    v->SetValue(Text(L"maybe"));
    FAIL();
  } catch (const GE3D::Exception& e) {
    EXPECT_EQ(CString(L"The input variant parameter \"maybe\"is not of bool type."), e.m_msg);
  }
  EXPECT_THROW(v->SetValue(R8(1)), GE3D::Exception);
}

TEST_F(SysValTest, IntFromIntegerVariants) {
  auto* v = Var<SysValInt>(L"T_IntOpen");
  VARIANT i2;
  i2.vt = VT_I2;
  i2.iVal = -3;
  v->SetValue(i2);
  EXPECT_EQ(-3, v->GetValue());
  VARIANT ui2;
  ui2.vt = VT_UI2;
  // The tag marks the number as unsigned. Read as a signed 16-bit number, the same bits would give
  // -1.
  ui2.uiVal = 65535;
  v->SetValue(ui2);
  EXPECT_EQ(65535, v->GetValue());
  VARIANT i8;
  i8.vt = VT_I8;
  // This is 2^32 + 7. The value is stored as 32 bits, so the low part, 7, remains.
  i8.llVal = 0x100000007LL;
  v->SetValue(i8);
  EXPECT_EQ(7, v->GetValue());
  try {
    v->SetValue(R8(1));
    FAIL();
  } catch (const GE3D::Exception& e) {
    EXPECT_EQ(CString(L"The input variant parameter is not of integer type."), e.m_msg);
  }
  // The refused real left the previous value in place.
  EXPECT_EQ(7, v->GetValue());
  const VARIANT out = v->GetVariant();
  EXPECT_EQ(VT_I4, out.vt);
  EXPECT_EQ(7, out.lVal);
}

TEST_F(SysValTest, FlagByCaption) {
  auto* v = Var<SysValFlg>(L"WindowStyle");
  v->SetValue(Text(L"Tab"));
  EXPECT_EQ(2, v->GetValue());
  try {
    // Captions are compared with their case, so "tab" does not match "Tab". The error lists the
    // captions that can be chosen.
    v->SetValue(Text(L"tab"));
    FAIL();
  } catch (const GE3D::Exception& e) {
    EXPECT_EQ(CString(L"The value \"tab\" cannot be set as the flag. Please choose one of the following: Normal,Tab"),
              e.m_msg);
  }
  EXPECT_EQ(2, v->GetValue());
  EXPECT_THROW(v->SetValue(R8(1)), GE3D::Exception);
  v->SetValue(I4(1));
  const VARIANT out = v->GetVariant();
  // A flag goes out as its caption and not as its number, so the text depends on the language.
  ASSERT_EQ(VT_BSTR, out.vt);
  EXPECT_EQ(CString(L"Normal"), UTIL::ConvAsStr(out));
  // Setting by number does not look the value up among the items; by caption it does.
  v->SetValue(I4(9));  // no item has it: an empty caption
  EXPECT_EQ(CString(), UTIL::ConvAsStr(v->GetVariant()));
  // Filled beforehand to show that the refusal replaces the text and does not append to it.
  CString message = L"before";
  EXPECT_FALSE(v->CheckValue(Text(L"Neither"), message));
  EXPECT_EQ(CString(L"Out of range"), message);
}

TEST_F(SysValTest, FlagCaptionsFollowTheLanguage) {
  auto* v = Var<SysValFlg>(L"WindowStyle");
  v->SetValue(1);
  EXPECT_EQ(CString(L"Normal"), v->GetItemCaption());
  // The language is read at each caption request, so a variable fetched before the change answers
  // in Japanese from here on.
  SetLanguage(1);
  EXPECT_EQ(CString(L"標準"), v->GetItemCaption());
  int value = 0;
  // The search by caption also uses the current language.
  EXPECT_TRUE(v->FindItemValue(L"タブ", value));
  EXPECT_EQ(2, value);
  SetLanguage(0);
}

TEST_F(SysValTest, ColorByNameOrNumber) {
  auto* v = Var<SysValColor>(L"T_Color");
  v->SetValue(Text(L"Blue"));
  EXPECT_EQ(16711680, v->GetValue());
  v->SetValue(I4(255));
  EXPECT_EQ(255, v->GetValue());
  try {
    v->SetValue(R8(1));
    FAIL();
  } catch (const GE3D::Exception& e) {
    EXPECT_EQ(CString(L"The input variant parameter is not of integer type."), e.m_msg);
  }
  // An unknown colour name is refused, and the earlier 255 stays.
  EXPECT_THROW(v->SetValue(Text(L"grey")), GE3D::Exception);
  EXPECT_EQ(255, v->GetValue());
  EXPECT_EQ(VT_I4, v->GetVariant().vt);
}

TEST_F(SysValTest, RealFromVariants) {
  auto* v = Var<SysValReal>(L"T_Angle");
  VARIANT r4;
  r4.vt = VT_R4;
  // 45.5 is exact in binary, so widening it from float to double allows an exact comparison.
  r4.fltVal = 45.5f;
  v->SetValue(r4);
  EXPECT_EQ(45.5, v->GetValue());
  // The two refusals have different types: a real outside the range throws a CString, a value of
  // the wrong type a GE3D::Exception.
  EXPECT_THROW(v->SetValue(R8(400)), CString);
  EXPECT_EQ(45.5, v->GetValue());
  EXPECT_THROW(v->SetValue(I4(4)), GE3D::Exception);
}

TEST_F(SysValTest, TextsAndPaths) {
  auto* s = Var<SysValStr>(L"T_Str");
  // A null pointer is accepted and gives an empty text.
  s->SetValue(nullptr);
  EXPECT_TRUE(s->GetValue().IsEmpty());
  s->SetValue(Text(L"日本語"));
  EXPECT_EQ(CString(L"日本語"), s->GetValue());
  EXPECT_THROW(s->SetValue(I4(1)), GE3D::Exception);
  auto* f = Var<SysValFilePath>(L"T_File");
  EXPECT_EQ(CString(L"Log (*.log)|*.log|"), f->GetFilter());
  // The placeholder in the definition is replaced by the application's state folder by the time
  // the value is read.
  EXPECT_EQ(PLATFORM::GetApplicationStateFolder() + L"/a.log", f->GetValue());
}

TEST_F(SysValTest, PointsAndMatricesAsArrays) {
  auto* p = Var<SysValPt3d>(L"T_Pt3");
  p->SetValue(UTIL::ConvRealsToVariant({4, 5, 6}));
  EXPECT_EQ(5.0, p->GetValue().y);
  // The array has to hold exactly as many numbers as the point has coordinates.
  EXPECT_THROW(p->SetValue(UTIL::ConvRealsToVariant({4, 5})), GE3D::Exception);
  std::vector<double> back;
  ASSERT_EQ(S_OK, UTIL::ConvAsReals(p->GetVariant(), back));
  EXPECT_EQ((std::vector<double>{4, 5, 6}), back);
  auto* m = Var<SysValMatrix3d>(L"T_M3");
  std::vector<double> entries(16, 0.0);
  // Index 3 is row 0, column 3, as the check below reads it.
  entries[3] = 9;
  m->SetValue(UTIL::ConvRealsToVariant(entries));
  EXPECT_EQ(9.0, m->GetValue().entry[0][3]);
  CString message;
  EXPECT_FALSE(m->CheckValue(UTIL::ConvRealsToVariant({1, 2}), message));
  EXPECT_NE(-1, message.Find(L"three dimensional matrix"));
}

TEST_F(SysValTest, FontTextParsedOnceAndReparsedAfterSetValue) {
  auto* v = Var<SysValFont>(L"T_Font");
  LOGFONTW font;
  // Starts at -1 so that the 0 expected below must have been written by GetFont.
  int color = -1;
  v->GetFont(font, color);
  // The definition "21" gives the height alone. The weight, checked below, comes from the default
  // font.
  EXPECT_EQ(21, font.lfHeight);
  EXPECT_EQ(0, color);
  EXPECT_EQ(SysValFont::GetDefaultFont().lfWeight, font.lfWeight);
  // After GetFont the value holds the completed text: thirteen numbers in LOGFONTW order, then the
  // face name and the colour.
  EXPECT_EQ(CString(L"21/0/0/0/400/0/0/0/1/0/0/0/0/DejaVu Sans/0"), v->GetValue());
  // A text set by the typed setter is read by the next GetFont.
  v->SetValue(L"-15/0/0/0/700/1/0/0/128/0/0/0/0/Noto Sans CJK JP/255");
  // A cached font would still give 21 here, so the setter has to discard what was parsed before.
  v->GetFont(font, color);
  EXPECT_EQ(-15, font.lfHeight);
  EXPECT_EQ(700, font.lfWeight);
  EXPECT_EQ(1, font.lfItalic);
  EXPECT_EQ(std::wstring(L"Noto Sans CJK JP"), std::wstring(font.lfFaceName));
  EXPECT_EQ(255, color);
  // A VARIANT text sets the font, or is refused.
  v->SetValue(Text(L"30"));
  v->GetFont(font, color);
  EXPECT_EQ(30, font.lfHeight);
  // A height alone is accepted, but three fields are neither that form nor the complete one. The
  // refused text leaves the font at 30.
  EXPECT_THROW(v->SetValue(Text(L"1/2/3")), GE3D::Exception);
  EXPECT_THROW(v->SetValue(I4(30)), GE3D::Exception);
  v->GetFont(font, color);
  EXPECT_EQ(30, font.lfHeight);
}

TEST_F(SysValTest, FontFaceNameLongerThanTheRecordIsCut) {
  auto* v = Var<SysValFont>(L"T_Font");
  v->SetValue(L"10/0/0/0/400/0/0/0/1/0/0/0/0/ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/0");
  LOGFONTW font;
  int color = 0;
  v->GetFont(font, color);
  // lfFaceName has room for 32 characters including the terminator, so 31 remain: the 26 letters
  // and 01234.
  EXPECT_EQ(std::wstring(L"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"), std::wstring(font.lfFaceName));
}

TEST_F(SysValTest, CloneSharesTheDefinitionAndCopiesTheValue) {
  auto* v = Var<SysValInt>(L"T_Int");
  v->SetValue(7);
  std::unique_ptr<SysVal> copy = v->Clone();
  // Changes the original after the copy was made, so the 7 below shows that the copy holds its own
  // value.
  v->SetValue(8);
  EXPECT_EQ(7, dynamic_cast<SysValInt&>(*copy).GetValue());
  // Both point at the same definition element, so the copy still relies on the document held by
  // the container.
  EXPECT_EQ(v->GetDefElement(), copy->GetDefElement());
  EXPECT_EQ(CString(L"T_Int"), copy->GetName());
}

TEST_F(SysValTest, Description) {
  // T_Int has empty explanation texts, and then the Desc line is left out altogether.
  EXPECT_EQ(CString(L"Name=[T_Int]\r\n"), Var<SysValInt>(L"T_Int")->GetDescription());
  EXPECT_EQ(CString(L"Name=[Snap_Polar_AdditionalAngle]\r\nDesc=[input example=10,15,30]\r\n"),
            Var<SysValStr>(L"Snap_Polar_AdditionalAngle")->GetDescription());
}

// A faulty definition and a piece of the assertion text it has to produce, which tells at which
// check the reading stopped.
struct BadDefCase {
  const char* xml;
  const wchar_t* expression;
};
class SysValBadDefinition : public SysValTest, public ::testing::WithParamInterface<BadDefCase> {};
TEST_P(SysValBadDefinition, FailsTheAssertion) {
  // The tree is kept in a variable because the reader receives a raw pointer into it.
  const auto root = XMLIF::ReadFromXmlStr(GetParam().xml);
  try {
    _GetSysValDef(root.get());
    FAIL() << GetParam().xml;
  } catch (const EXCEPTION::ExceptionAssert& e) {
    EXPECT_NE(-1, e.m_msg.Find(GetParam().expression)) << e.m_msg.GetString();
  }
}
// Type names are matched with their case, so "bool" is unknown. A range needs two limits, and an
// unknown range kind or existence range is refused. A Color needs its Value attribute, while a
// Bool may omit it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SysValBadDefinition,
    ::testing::Values(BadDefCase{R"(<SysVal Name="a" Type="bool"/>)", L"Expression=[FALSE]"},
                      BadDefCase{R"(<SysVal Name="a" Type="Int" ExistenceRange="Forever"/>)", L"Error Sysval range"},
                      BadDefCase{R"(<SysVal Name="a" Type="Int" Range="[1, 2, 3]"/>)", L"strs.size() == 2"},
                      BadDefCase{R"(<SysVal Name="a" Type="Int" LeftRangeType="Above"/>)", L"Expression=[FALSE]"},
                      BadDefCase{R"(<SysVal Name="a" Type="Color"/>)", L"HasAttr"}));

// An attribute that is present but empty falls back to the system range, while an unknown word
// there is an error.
TEST_F(SysValTest, EmptyExistenceRangeIsSystem) {
  const auto root = XMLIF::ReadFromXmlStr(R"(<SysVal Name="a" Type="Int" ExistenceRange=""/>)");
  EXPECT_EQ(enmExistenceSystem, _GetSysValDef(root.get())->GetExistenceRange());
}

}  // namespace
