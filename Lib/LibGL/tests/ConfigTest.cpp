// Display settings: defaults in an empty settings folder, what is written back, the refresh from the system
// variables, and stored values that would break the engine.
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <utility>

#include "LibGL/Config.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/Testing/GLTestSupport.h"
#include "LibGlobal/SysValHelper.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/SettingsFile.h"
#include "LibPlatform/TextConv.h"

namespace {

using GL3D::Config;
constexpr double kPi = std::numbers::pi;

// What the settings file holds under the key, read by a reader of its own: the settings store notes what it reads
// as the value this process knows, and a read of the test's would make that the store's own value.
CString Stored(const wchar_t* section, const wchar_t* key) {
  PLATFORM::SettingsFile file(UTIL::GetSettingsFilePath());
  // The marker keeps a missing key apart from a key stored with empty text.
  return file.Get(section, key).value_or(CString(L"<none>"));
}
// Writes through the settings store of this process, so a Config built afterwards reads the text
// as its stored value.
void Store(const wchar_t* section, const wchar_t* key, const wchar_t* text) {
  UTIL::RegHelper::SetStr(section, key, text);
}
// A missing key gives -12345, which no test expects. Without it the key would parse as 0, and 0 is
// a valid result, such as the count of an empty angle list.
double StoredNumber(const wchar_t* section, const wchar_t* key) {
  const CString text = Stored(section, key);
  return text == L"<none>" ? -12345.0 : std::wcstod(text.GetString(), nullptr);
}

// The raw text of the whole file, for checking that a section name doesn't occur in it. A file
// that can't be opened gives an empty string.
std::string SettingsFileText() {
  std::ifstream in(PLATFORM::WideToUtf8(UTIL::GetSettingsFilePath().View()));
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Collects settings warnings for the test's lifetime.
class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler captures this fixture, so it must be replaced before the fixture is destroyed;
    // TearDown puts the previous one back.
    m_previous = UTIL::RegHelper::SetWarningHandler([this](const CString& w) { m_warnings.push_back(w); });
  }
  void TearDown() override { UTIL::RegHelper::SetWarningHandler(m_previous); }

  // A Config writes its settings when it is destroyed. The folder must still exist then, and it
  // does: the test body's locals go before the fixture's members.
  GL3D::TESTING::TempSettingsFolder m_folder;
  std::vector<CString> m_warnings;
  UTIL::RegHelper::WarningHandler m_previous;
};

// Nothing is stored here, so each value checked is the one the constructor falls back to. Angles
// are in radians: the polar step of pi / 8 is 22.5 degrees.
TEST_F(ConfigTest, DefaultsInAnEmptyStore) {
  Config c;
  EXPECT_TRUE(c.m_pSystem->m_bKeydownFunc[3]);
  EXPECT_TRUE(c.m_pUCS->m_matUCS.isEqualTo(GE3D::Matrix3d::kIdentity));
  EXPECT_TRUE(c.m_pSnap->m_bSnaps[13]);
  EXPECT_EQ(15u, c.m_pSnap->m_SnapDist);
  EXPECT_DOUBLE_EQ(0.0001, c.m_pSnap->m_tolOnUcs);
  EXPECT_EQ(DRAWING::Color(1, 0, 0, 1), c.m_pSnap->m_pMarker->m_ColorMarkers[0]);
  EXPECT_EQ(DRAWING::Color(0.5f, 0.5f, 0, 1), c.m_pSnap->m_pMarker->m_ColorMarkers[14]);
  EXPECT_EQ(15u, c.m_pSnap->m_pMarker->m_MarkerBBoxSize);
  EXPECT_DOUBLE_EQ(20.0, c.m_pSnap->m_pMarker->m_StringPt.y);
  EXPECT_DOUBLE_EQ(kPi / 8, c.m_pSnap->m_pPolar->m_angle);
  EXPECT_TRUE(c.m_pSnap->m_pPolar->m_userAngles.empty());
  EXPECT_EQ(750, c.m_pSnap->m_pTimer->m_evenErapse);
  EXPECT_EQ(9u, c.m_pGrid->m_GridCellTbl.size());
  EXPECT_DOUBLE_EQ(50000.0, c.m_pGrid->m_GridCellTbl[8]);
  EXPECT_EQ(0, c.m_pView->m_PROJ_);
  EXPECT_EQ(L'u', c.m_pView->m_ShortCuts[8]);
  EXPECT_EQ(15, c.m_pView->m_viewTol.m_nearInViewPortPix);
  EXPECT_EQ(60, c.m_pView->m_pTimer->m_evenErapse);
  EXPECT_EQ(7, c.m_pView->m_pTimer->m_evenCnt);
  EXPECT_FALSE(c.m_pView->m_Displays[4]);
  EXPECT_FALSE(c.m_pView->m_Displays[7]);  // the capping switches start off until the first refresh
  EXPECT_FALSE(c.m_pView->m_Displays[8]);
  EXPECT_EQ(DRAWING::Color(1, 0, 0, 0.5f), c.m_pView->m_Color[7]);
  EXPECT_DOUBLE_EQ(1.15, c.m_pIsome->m_zoom_rate);
  EXPECT_DOUBLE_EQ(2000.0, c.m_pParse->m_zoom_step_length);
  EXPECT_TRUE(c.m_pSelection->m_bSelectableFace);
  EXPECT_DOUBLE_EQ(-1.0, c.m_pSelection->m_pRect->m_pNormalTol->m_start);
  EXPECT_DOUBLE_EQ(-kPi / 8, c.m_pSelection->m_pRect->m_pNormalTol->m_end);
  // A missing key is the normal first start and must not warn; warnings are for stored values that
  // can't be used.
  EXPECT_TRUE(m_warnings.empty());
}

TEST_F(ConfigTest, EveryKeyAndCountIsWrittenBack) {
  { Config c; }
  // Paired by position with countKeys below: the second entry, 17 in the snap section, belongs to
  // bSnaps. A new entry must go into both arrays at the same place, or a count is looked up under
  // the wrong key.
  const std::pair<const wchar_t*, double> counts[] = {
      {L"GLCONFIG_SsytemConfig", 4}, {L"GLCONFIG_SnapConfig", 17}, {L"GLCONFIG_SnapConfig", 3},
      {L"GLCONFIG_ViewConfig", 17},  {L"GLCONFIG_ViewConfig", 3},  {L"GLCONFIG_ViewConfig", 9},
      {L"GLCONFIG_ViewConfig", 9},   {L"GLCONFIG_GridConfig", 9},  {L"GLCONFIG_PolarConfig", 0}};
  const wchar_t* countKeys[] = {L"m_bKeydownFunc", L"bSnaps",    L"bSnapFuncs",  L"m_Color",   L"LineWidth",
                                L"Displays",       L"ShortCuts", L"GridCellTbl", L"userAngles"};
  for (size_t i = 0; i < std::size(counts); ++i) {
    EXPECT_DOUBLE_EQ(counts[i].second, StoredNumber(counts[i].first, countKeys[i])) << countKeys[i];
  }
  // Section and key texts are looked up exactly as spelled here, so a changed spelling names a
  // different key. Many array entries are the last element, such as bSnaps16 for a count of 17,
  // which shows that the writing loop reaches the end.
  const std::pair<const wchar_t*, const wchar_t*> keys[] = {
      {L"GLCONFIG_SsytemConfig", L"m_bKeydownFunc3"},
      {L"GLCONFIG_UCSConfig", L"matUCS"},
      {L"GLCONFIG_SnapConfig", L"bSnaps16"},
      {L"GLCONFIG_SnapConfig", L"bSnapFuncs2"},
      {L"GLCONFIG_SnapConfig", L"SnapDist"},
      {L"GLCONFIG_SnapConfig", L"tolOnUcs"},
      {L"GLCONFIG_SnapConfig", L"maxFarLengthUcsPlane"},
      {L"GLCONFIG_MarkerConfig", L"m_ColorMarkers13A"},
      {L"GLCONFIG_MarkerConfig", L"m_ColorStringR"},
      {L"GLCONFIG_MarkerConfig", L"m_ColorOTrackPointStringG"},
      {L"GLCONFIG_MarkerConfig", L"m_ColorGuideLineB"},
      {L"GLCONFIG_MarkerConfig", L"MarkerBBoxSize"},
      {L"GLCONFIG_MarkerConfig", L"MarkerWidth"},
      {L"GLCONFIG_MarkerConfig", L"GuideLineWidth"},
      {L"GLCONFIG_MarkerConfig", L"StringPt"},
      {L"GLCONFIG_PolarConfig", L"angle"},
      {L"GL_SnapConfig_TimerConfig", L"evenErapse"},
      {L"GLCONFIG_GridConfig", L"bDisplay"},
      {L"GLCONFIG_GridConfig", L"m_ColorFaceA"},
      {L"GLCONFIG_GridConfig", L"LineWidth2"},
      {L"GLCONFIG_GridConfig", L"BoldCnt"},
      {L"GLCONFIG_GridConfig", L"minWidthInViewPort"},
      {L"GLCONFIG_GridConfig", L"GridCellTbl8"},
      {L"GLCONFIG_ViewConfig", L"m_PROJ_"},
      {L"GLCONFIG_ViewConfig", L"m_Color16A"},
      {L"GLCONFIG_ViewConfig", L"LineWidth2"},
      {L"GLCONFIG_ViewConfig", L"Displays8"},
      {L"GLCONFIG_ViewConfig", L"ShortCuts8"},
      {L"GLCONFIG_GlViewTol", L"nearInViewPortPix"},
      {L"GL_ViewConfig_TimerConfig", L"evenErapse"},
      {L"GL_ViewConfig_TimerConfig", L"evenCnt"},
      {L"GLCONFIG_IsomeConfig", L"zoom_rate"},
      {L"GLCONFIG_IsomeConfig", L"rot_rate"},
      {L"GLCONFIG_ParseConfig", L"zoom_step_length"},
      {L"GLCONFIG_ParseConfig", L"rot_rate"},
      {L"GLCONFIG_SelectionConfig", L"bSelectablePoint"},
      {L"GLCONFIG_SelectionConfig_RectConfig", L"bCheckColorPick"},
      {L"GLCONFIG_SelectionConfig_RectConfig_NormalTol", L"buse"},
      {L"GLCONFIG_SelectionConfig_RectConfig_NormalTol", L"start"},
      {L"GLCONFIG_SelectionConfig_RectConfig_NormalTol", L"end"}};
  for (const auto& [section, key] : keys) EXPECT_NE(CString(L"<none>"), Stored(section, key)) << key;
  // Shortcut characters are stored as decimal character codes, not as letters.
  EXPECT_DOUBLE_EQ(117.0, StoredNumber(L"GLCONFIG_ViewConfig", L"ShortCuts8"));  // 'u'
  EXPECT_EQ(std::string::npos, SettingsFileText().find("GLCONFIG_SelectionConfig_PickConfig"));
}

// Only the green of marker 3 and the red of marker 8 are stored, with different values. If the two
// markers shared a key, one would show the other's number. The channels nobody stored keep their
// defaults, so marker 3 becomes 1, 0.5, 0, 1.
TEST_F(ConfigTest, MarkerColourThreeHasItsOwnKeys) {
  Store(L"GLCONFIG_MarkerConfig", L"m_ColorMarkers3G", L"0.5");
  Store(L"GLCONFIG_MarkerConfig", L"m_ColorMarkers8R", L"0.25");
  {
    Config c;
    EXPECT_EQ(DRAWING::Color(1, 0.5f, 0, 1), c.m_pSnap->m_pMarker->m_ColorMarkers[3]);
    EXPECT_FLOAT_EQ(0.25f, c.m_pSnap->m_pMarker->m_ColorMarkers[8].m_red);
  }
  // The Config went out of scope above and wrote its values, so all channels of marker 3 are now
  // in the file, the defaults included.
  EXPECT_DOUBLE_EQ(1.0, StoredNumber(L"GLCONFIG_MarkerConfig", L"m_ColorMarkers3R"));
  EXPECT_DOUBLE_EQ(0.5, StoredNumber(L"GLCONFIG_MarkerConfig", L"m_ColorMarkers3G"));
  EXPECT_DOUBLE_EQ(1.0, StoredNumber(L"GLCONFIG_MarkerConfig", L"m_ColorMarkers3A"));
}

// One unusable text and the place in the settings where it is stored before a Config is built.
struct BadValue {
  const wchar_t* section;
  const wchar_t* key;
  const wchar_t* text;
};

// Takes the temporary folder and the warning list from ConfigTest and adds the parameter, so each
// case starts with a store of its own.
class ConfigBadValue : public ConfigTest, public ::testing::WithParamInterface<BadValue> {};

TEST_P(ConfigBadValue, ReadsTheDefaultWithAWarningAndEndsCleanly) {
  const BadValue& v = GetParam();
  Store(v.section, v.key, v.text);
  {
    Config defaults;  // of a store holding only the bad value: everything default
    // The text is converted to UTF-8 because the failure message is a narrow stream.
    EXPECT_FALSE(m_warnings.empty()) << v.key << " = " << PLATFORM::WideToUtf8(CString(v.text).View());
    // The whole list is checked for every case, not just the key that was spoiled, so a bad value
    // that disturbs another setting shows as well. A key added to the cases below needs its
    // default checked here too.
    EXPECT_EQ(7, defaults.m_pView->m_pTimer->m_evenCnt);
    EXPECT_EQ(60, defaults.m_pView->m_pTimer->m_evenErapse);
    EXPECT_EQ(750, defaults.m_pSnap->m_pTimer->m_evenErapse);
    EXPECT_DOUBLE_EQ(kPi / 8, defaults.m_pSnap->m_pPolar->m_angle);
    EXPECT_DOUBLE_EQ(-1.0, defaults.m_pSelection->m_pRect->m_pNormalTol->m_start);
    EXPECT_DOUBLE_EQ(-kPi / 8, defaults.m_pSelection->m_pRect->m_pNormalTol->m_end);
    EXPECT_TRUE(defaults.m_pUCS->m_matUCS.isEqualTo(GE3D::Matrix3d::kIdentity));
    EXPECT_EQ(15u, defaults.m_pSnap->m_SnapDist);
    EXPECT_EQ(15u, defaults.m_pSnap->m_pMarker->m_MarkerBBoxSize);
    EXPECT_EQ(15, defaults.m_pView->m_viewTol.m_nearInViewPortPix);
    EXPECT_EQ(L'f', defaults.m_pView->m_ShortCuts[0]);
    EXPECT_EQ(0, defaults.m_pView->m_PROJ_);
  }              // writing back neither throws nor aborts
  Config again;  // and what was written reads back cleanly
  EXPECT_EQ(7, again.m_pView->m_pTimer->m_evenCnt);
}

// The cases cover several ways to be unusable. An angle of 6.3 is just over a full turn of about
// 6.2832, and nan or inf pass a plain number parse. The three matrices have a scale of 2 in one
// axis, 15 numbers instead of 16, and a nan. 3e9, 1e30 and 1e300 lie beyond the int range, where
// converting a double is undefined behaviour, so the range has to be checked before the cast.
INSTANTIATE_TEST_SUITE_P(
    Values, ConfigBadValue,
    ::testing::Values(
        BadValue{L"GL_ViewConfig_TimerConfig", L"evenCnt", L"-1"},
        BadValue{L"GL_ViewConfig_TimerConfig", L"evenErapse", L"0"},
        BadValue{L"GL_SnapConfig_TimerConfig", L"evenErapse", L"-5"}, BadValue{L"GLCONFIG_PolarConfig", L"angle", L"0"},
        BadValue{L"GLCONFIG_PolarConfig", L"angle", L"6.3"}, BadValue{L"GLCONFIG_PolarConfig", L"angle", L"nan"},
        BadValue{L"GLCONFIG_PolarConfig", L"angle", L"inf"},
        BadValue{L"GLCONFIG_SelectionConfig_RectConfig_NormalTol", L"start", L"0.5"},
        BadValue{L"GLCONFIG_SelectionConfig_RectConfig_NormalTol", L"start", L"-1.5"},
        BadValue{L"GLCONFIG_SelectionConfig_RectConfig_NormalTol", L"end", L"1"},
        BadValue{L"GLCONFIG_UCSConfig", L"matUCS", L"2,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1"},
        BadValue{L"GLCONFIG_UCSConfig", L"matUCS", L"1,0,0,0,0,1,0,0,0,0,1,0,0,0,0"},
        BadValue{L"GLCONFIG_UCSConfig", L"matUCS", L"1,0,0,nan,0,1,0,0,0,0,1,0,0,0,0,1"},
        BadValue{L"GLCONFIG_SnapConfig", L"SnapDist", L"-3"},
        BadValue{L"GLCONFIG_MarkerConfig", L"MarkerBBoxSize", L"1e30"},
        BadValue{L"GLCONFIG_GlViewTol", L"nearInViewPortPix", L"3e9"},
        BadValue{L"GLCONFIG_ViewConfig", L"ShortCuts0", L"-65"}, BadValue{L"GLCONFIG_ViewConfig", L"m_PROJ_", L"7"},
        BadValue{L"GL_ViewConfig_TimerConfig", L"evenCnt", L"1e300"}));

// These tests set system variables, call the refresh, and look at the shared Config that the
// refresh fills. The globals member provides the engine state for the length of one test.
class ConfigSysVal : public ::testing::Test {
 protected:
  GL3D::TESTING::EngineGlobals m_globals;
  Config& C() { return GL3D::GetConfig(); }
};

TEST_F(ConfigSysVal, SurfaceSnapsFollowTheirOwnVariables) {
  // Each surface snap gets the opposite of its plain counterpart. If surface centre (11) read the
  // variable of centre (2), or surface perpendicular (12) that of perpendicular (8), one of the
  // pair would come out wrong.
  GLOBAL::SysValHelper::SetBool(L"Snap_OSnap_Surface_Cen", false);
  GLOBAL::SysValHelper::SetBool(L"Snap_OSnap_Center", true);
  GLOBAL::SysValHelper::SetBool(L"Snap_OSnap_Surface_Perp", false);
  GLOBAL::SysValHelper::SetBool(L"Snap_OSnap_Perp", true);
  Config::ReadSysVal();
  EXPECT_FALSE(C().m_pSnap->m_bSnaps[11]);
  EXPECT_TRUE(C().m_pSnap->m_bSnaps[2]);
  EXPECT_FALSE(C().m_pSnap->m_bSnaps[12]);
  EXPECT_TRUE(C().m_pSnap->m_bSnaps[8]);
  // A second refresh must also take a switch back from on to off, not only turn it on.
  GLOBAL::SysValHelper::SetBool(L"Snap_OSnap_Center", false);
  Config::ReadSysVal();
  EXPECT_FALSE(C().m_pSnap->m_bSnaps[2]);
}

// A text for the additional angles and the list expected from it, in the order of the text.
struct AngleCase {
  const wchar_t* text;
  std::vector<double> angles;
};

// The system variable fixture with a text and its angles as the parameter.
class ConfigAdditionalAngles : public ConfigSysVal, public ::testing::WithParamInterface<AngleCase> {};

TEST_P(ConfigAdditionalAngles, AreRadiansReducedIntoOneTurn) {
  GLOBAL::SysValHelper::SetStr(L"Snap_Polar_AdditionalAngle", GetParam().text);
  Config::ReadSysVal();
  const std::vector<double>& got = C().m_pSnap->m_pPolar->m_userAngles;
  // ASSERT rather than EXPECT: with lists of different length the loop below would index past the
  // end of the expected one.
  ASSERT_EQ(GetParam().angles.size(), got.size());
  // Reducing by whole turns rounds in floating point, so the results are compared with a
  // tolerance.
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(GetParam().angles[i], got[i], 1e-12) << i;
}

// Values are radians, brought into one turn: 10 loses one turn and becomes about 3.717, 30 loses
// four and becomes about 4.867, and -1 gains one and becomes about 5.283. Zero, blanks, a full
// turn and text that is no number add no angle, so the second case ends up empty.
INSTANTIATE_TEST_SUITE_P(Texts, ConfigAdditionalAngles,
                         ::testing::Values(AngleCase{L"10,15,30", {10 - 2 * kPi, 15 - 4 * kPi, 30 - 8 * kPi}},
                                           AngleCase{L"0, ,6.283185307179586", {}}, AngleCase{L"", {}},
                                           AngleCase{L" 1.5 ,abc, -1", {1.5, 2 * kPi - 1}}));

TEST_F(ConfigSysVal, PolarStepColoursAndSwitches) {
  // This variable is in degrees, unlike the additional angles, and the refresh converts it: 30
  // becomes pi / 6.
  GLOBAL::SysValHelper::SetReal(L"Snap_Polar_Angle", 30);
  // Colour variables hold red in the lowest byte, then green, then blue: 0x00332211 is red 0x11,
  // green 0x22, blue 0x33. Read in the opposite order, red and blue would swap, which the
  // different bytes reveal.
  GLOBAL::SysValHelper::SetInt(L"ColorBackground", 0x00332211);
  GLOBAL::SysValHelper::SetInt(L"ColorPreSelect", 0x000000FF);
  GLOBAL::SysValHelper::SetInt(L"ColorSelectedShell", 0x00FF0000);
  GLOBAL::SysValHelper::SetInt(L"SnapColorINT", 0x0000FF00);
  GLOBAL::SysValHelper::SetBool(L"DisplayCappingFacesOfSectionPlane", true);
  GLOBAL::SysValHelper::SetInt(L"LineWidthRubberBandRect", 5);
  Config::ReadSysVal();
  EXPECT_NEAR(kPi / 6, C().m_pSnap->m_pPolar->m_angle, 1e-15);
  const Config::ViewConfig& view = *C().m_pView;
  EXPECT_EQ(DRAWING::Color(0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 1.0f), view.m_Color[0]);
  // The variable has no alpha, so the refresh supplies it by use: 0.5 for the preselection and the
  // selected shell, 1 for the background and the selected beam.
  EXPECT_EQ(DRAWING::Color(1, 0, 0, 0.5f), view.m_Color[Config::ViewConfig::kPreSelect]);
  EXPECT_EQ(DRAWING::Color(0, 0, 1, 0.5f), view.m_Color[Config::ViewConfig::kSelectedShell]);
  EXPECT_EQ(1.0f, view.m_Color[Config::ViewConfig::kSelectedBeam].m_alpha);
  // One variable colours three markers.
  for (int k : {4, 5, 6}) EXPECT_EQ(DRAWING::Color(0, 1, 0, 1), C().m_pSnap->m_pMarker->m_ColorMarkers[k]);
  EXPECT_TRUE(view.m_Displays[7]);
  EXPECT_EQ(5.0f, view.m_LineWidth[2]);
}

TEST_F(ConfigSysVal, StoredShortCutsAreReadAndStoredViewColoursIgnored) {
  // A new display-settings object over a store that holds them.
  Store(L"GLCONFIG_ViewConfig", L"ShortCuts3", L"120");
  // The refresh takes view colours and display switches from elsewhere, so the constructor doesn't
  // read their stored values: red stays 1 instead of 0.25, and switch 4 stays off. The shortcut
  // stored as 120, the code of x, is read.
  Store(L"GLCONFIG_ViewConfig", L"m_Color5R", L"0.25");
  Store(L"GLCONFIG_ViewConfig", L"Displays4", L"1");
  Config c;
  EXPECT_EQ(L'x', c.m_pView->m_ShortCuts[3]);
  EXPECT_EQ(DRAWING::Color(1, 1, 0, 1), c.m_pView->m_Color[5]);
  EXPECT_FALSE(c.m_pView->m_Displays[4]);
}

// The end writes only what this process changed, merged into the file as it is on disk: what another instance or a
// person stored while this one ran stays (the snap timer's interval), and so does what they stored under a key that
// follows a system variable, whatever the variable gives (the polar step, a view colour, the grid switch): that value
// is the variable's to keep, and what they stored under a view colour, width or switch that follows no variable (its
// default is no change of this process's). A value this process changed is written, and the keys nobody stored show
// in the file.
TEST_F(ConfigSysVal, TheEndKeepsWhatOthersStoredAndWritesWhatThisProcessChanged) {
  // View colours, a width and a switch that follow no system variable: their defaults are no change either.
  const std::pair<const wchar_t*, const wchar_t*> kViewKeysOfNoVariable[] = {
      {L"m_Color1G", L"0.3"}, {L"m_Color5B", L"0.3"}, {L"m_Color10A", L"0.25"},
      {L"LineWidth1", L"7"},  {L"Displays4", L"1"},   {L"m_Color", L"4"}};
  // These three give values that differ from what is stored further down: about 0.5236 against 0.5
  // for the polar step, about 0.067 against 0.75 for the background red, and on against 0 for the
  // grid.
  GLOBAL::SysValHelper::SetReal(L"Snap_Polar_Angle", 30);
  GLOBAL::SysValHelper::SetInt(L"ColorBackground", 0x00332211);
  GLOBAL::SysValHelper::SetBool(L"Snap_Grid_Disp", true);
  // Nothing stored first: the keys of a settings file this process wrote stay known to it.
  for (const bool earlierRun : {false, true}) {
    SCOPED_TRACE(earlierRun ? "every key stored by an earlier run" : "nothing stored");
    // Each round starts without a file, so nothing from the round before can satisfy the checks.
    std::filesystem::remove(PLATFORM::ToNativePath(UTIL::GetSettingsFilePath()));
    // Built and destroyed in this one statement, which writes out the full set of keys as a
    // finished run would.
    if (earlierRun) Config earlier;
    {
      Config c;
      c.ReadSysValInto();
      // The second refresh finds the values the first one set. It must not make them count as
      // changes of this process, or the end would overwrite what others stored.
      c.ReadSysValInto();          // as every frame does
      c.m_pSnap->m_SnapDist = 21;  // this process's change
      // Stands for another instance: it writes to the file directly, past this process's settings
      // store, and after c has read its values. It is declared after c and so destroyed before it,
      // which means c's final write meets these entries on disk.
      PLATFORM::SettingsFile other(UTIL::GetSettingsFilePath());
      other.Set(L"GL_SnapConfig_TimerConfig", L"evenErapse", L"500");
      // The one key both sides changed, 30 on disk and 21 in c. This process's own change wins, as
      // checked below.
      other.Set(L"GLCONFIG_SnapConfig", L"SnapDist", L"30");
      other.Set(L"GLCONFIG_PolarConfig", L"angle", L"0.5");
      other.Set(L"GLCONFIG_ViewConfig", L"m_Color0R", L"0.75");
      other.Set(L"GLCONFIG_GridConfig", L"bDisplay", L"0");
      // Among these is m_Color, the count of the colour array, normally 17; the 4 stored here must
      // survive as well.
      for (const auto& [key, text] : kViewKeysOfNoVariable) other.Set(L"GLCONFIG_ViewConfig", key, text);
    }
    EXPECT_EQ(CString(L"500"), Stored(L"GL_SnapConfig_TimerConfig", L"evenErapse"));
    EXPECT_DOUBLE_EQ(21.0, StoredNumber(L"GLCONFIG_SnapConfig", L"SnapDist"));
    // The stored text itself is compared, not its number, so even rewriting the same value in
    // another format would fail.
    EXPECT_EQ(CString(L"0.5"), Stored(L"GLCONFIG_PolarConfig", L"angle"));
    EXPECT_EQ(CString(L"0.75"), Stored(L"GLCONFIG_ViewConfig", L"m_Color0R"));
    EXPECT_EQ(CString(L"0"), Stored(L"GLCONFIG_GridConfig", L"bDisplay"));
    for (const auto& [key, text] : kViewKeysOfNoVariable)
      EXPECT_EQ(CString(text), Stored(L"GLCONFIG_ViewConfig", key)) << PLATFORM::WideToUtf8(key);
    // Nobody stored this key in either round's last step, yet the file must show it, here with its
    // default of 60.
    EXPECT_DOUBLE_EQ(60.0, StoredNumber(L"GL_ViewConfig_TimerConfig", L"evenErapse"));
    // Both keys follow system variables and were left alone by the other writer. They must be in
    // the file all the same, also in the round that began with nothing stored.
    EXPECT_NE(CString(L"<none>"), Stored(L"GLCONFIG_ViewConfig", L"Displays7"));
    EXPECT_NE(CString(L"<none>"), Stored(L"GLCONFIG_MarkerConfig", L"m_ColorMarkers4G"));
  }
}

}  // namespace
