// The display settings: the sections' stored values, their guards against values that would break the engine,
// and the refresh from the system variables.
#include "LibGL/Config.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <string>
#include <tuple>
#include <utility>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/LocalPlacement3d.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "Lib3d/Util/SplitString.h"
#include "LibGL/GLGlobals.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/SysValBool.h"
#include "LibGlobal/SysValInt.h"
#include "LibGlobal/SysValReal.h"
#include "LibGlobal/SysValStr.h"
#include "LibPlatform/TextConv.h"

namespace GL3D {
namespace {

constexpr double kPi = std::numbers::pi;

// Joins the base name and the index without a separator, so (L"bSnaps", 12) gives the key
// "bSnaps12". The bare base name stays free for the element count that the destructors store
// beside the elements.
CString Indexed(const wchar_t* key, int i) {
  CString k;
  k.Format(L"%s%d", key, i);
  return k;
}

// Only reports; the caller must put the default in place itself. The text in why is the middle of
// a sentence, so it has to begin with a verb or continue from the quoted key, as in "is below 1".
void WarnDefault(const UTIL::RegHelper& reg, const CString& key, const wchar_t* why) {
  CString text;
  text.Format(L"The stored value of \"%s\" in [%s] %s; the default is used.", key, reg.m_section, why);
  UTIL::RegHelper::Warn(text);
}

bool ReadBool(UTIL::RegHelper& reg, const CString& key, bool def) {
  return std::trunc(reg.ReadReal(key, def ? 1.0 : 0.0)) != 0.0;
}

// A number truncated toward zero into [lo, hi]; outside it the default, with a warning.
double ReadWhole(UTIL::RegHelper& reg, const CString& key, double def, double lo, double hi) {
  // Truncating before the range check lets 2147483647.9 pass as 2147483647 and -0.5 pass a lower
  // bound of 0. The check has to come before the callers' casts, because converting a double that
  // lies outside the integer type is undefined behaviour.
  const double v = std::trunc(reg.ReadReal(key, def));
  if (v < lo || v > hi) {
    WarnDefault(reg, key, L"does not fit its type");
    return def;
  }
  return v;
}

// Both limits of a 32-bit int are exact as doubles, so here the bounds are the type's own range.
int ReadInt32(UTIL::RegHelper& reg, const CString& key, int def) {
  return static_cast<int>(ReadWhole(reg, key, def, -2147483648.0, 2147483647.0));
}
// The bounds are the largest doubles inside the types' ranges.
std::int64_t ReadInt64(UTIL::RegHelper& reg, const CString& key, std::int64_t def) {
  // The type's maximum, 2^63 - 1, is no double and would round up to 2^63, which would pass the
  // check and then overflow in the cast. The bound is therefore 2^63 - 1024, the next double
  // below. The default also travels through a double, so it is exact only up to 2^53 in magnitude.
  return static_cast<std::int64_t>(
      ReadWhole(reg, key, static_cast<double>(def), -9223372036854775808.0, 9223372036854774784.0));
}
// The same reasoning for the unsigned type gives 2^64 - 2048 as the upper bound. The lower bound
// of 0 turns a stored -1 into the default with a warning instead of a huge count.
std::uint64_t ReadUInt64(UTIL::RegHelper& reg, const CString& key, std::uint64_t def) {
  return static_cast<std::uint64_t>(ReadWhole(reg, key, static_cast<double>(def), 0.0, 18446744073709549568.0));
}

// Writes the 1 or 0 that ReadBool turns back into the same switch.
void WriteBool(UTIL::RegHelper& reg, const CString& key, bool v) { reg.WriteReal(key, v ? 1.0 : 0.0); }
void WriteNumber(UTIL::RegHelper& reg, const CString& key, double v) { reg.WriteReal(key, v); }

// Colours go through DRAWING::Color, which gets only the section's name; the pair of functions
// here keeps section and key the same for reading and writing.
DRAWING::Color ReadColor(UTIL::RegHelper& reg, const CString& key, const DRAWING::Color& def) {
  return DRAWING::Color::ReadReg(reg.m_section, key, def);
}
void WriteColor(UTIL::RegHelper& reg, const CString& key, const DRAWING::Color& c) { c.WriteReg(reg.m_section, key); }

// A value 0x00BBGGRR of a colour variable, with the given alpha.
DRAWING::Color FromColorRef(int value, float alpha) {
  // Red is the lowest byte: 0x00FF8000 gives red 0, green 128 / 255 = 0.502 and blue 1. The top
  // byte is ignored, which is why the alpha has to come from the caller.
  return DRAWING::Color(static_cast<float>((value & 0xFF) / 255.0), static_cast<float>(((value >> 8) & 0xFF) / 255.0),
                        static_cast<float>(((value >> 16) & 0xFF) / 255.0), alpha);
}

bool SysBool(const wchar_t* name) { return GLOBAL::_GetSysVal<GLOBAL::SysValBool>(name)->GetValue(); }
int SysInt(const wchar_t* name) { return GLOBAL::_GetSysVal<GLOBAL::SysValInt>(name)->GetValue(); }
double SysReal(const wchar_t* name) { return GLOBAL::_GetSysVal<GLOBAL::SysValReal>(name)->GetValue(); }
CString SysStr(const wchar_t* name) { return GLOBAL::_GetSysVal<GLOBAL::SysValStr>(name)->GetValue(); }

// The number at the start of the text, as a decimal number in the C locale; 0 when there is none.
double LeadingNumber(const CStringA& text) {
  // A standard string gives from_chars a plain pointer range, with the index i marking where the
  // number may begin.
  const std::string s(text.GetString());
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  // from_chars accepts neither leading blanks nor a plus sign, so both are stepped over by hand;
  // without this " +22.5" would read as 0.
  if (i < s.size() && s[i] == '+') ++i;
  double v = 0.0;
  // Parsing stops at the first character that cannot belong to the number, so "45abc" gives 45.
  // Text without a number and a number too large for a double both set an error code and end as 0.
  const auto r = std::from_chars(s.data() + i, s.data() + s.size(), v);
  return r.ec == std::errc() ? v : 0.0;
}

// An angle already in [0, 2 pi) is returned untouched and so picks up no rounding; only the
// others, such as -pi / 2 or exactly 2 pi, go through the normalisation.
double IntoFullTurn(double a) { return (a < 0.0 || a >= 2.0 * kPi) ? GE3D::GetNormAngleSub(a) : a; }

}  // namespace

// ----- sections -----

Config::SystemConfig::SystemConfig() : m_reg(L"GLCONFIG_SsytemConfig") {
  // Each section reads its keys in its constructor and writes them in its destructor. The section
  // and key names are therefore the format of the stored settings: both sides must use the same
  // ones, and a renamed key no longer finds the value stored under the old name.
  for (int i = 0; i < 4; ++i) m_bKeydownFunc[i] = ReadBool(m_reg, Indexed(L"m_bKeydownFunc", i), true);
}
Config::SystemConfig::~SystemConfig() {
  // The bare key receives the number of elements. The constructor does not read it back, as the
  // array's size is fixed.
  WriteNumber(m_reg, L"m_bKeydownFunc", 4);
  for (int i = 0; i < 4; ++i) WriteBool(m_reg, Indexed(L"m_bKeydownFunc", i), m_bKeydownFunc[i]);
}

Config::UCSConfig::UCSConfig() : m_reg(L"GLCONFIG_UCSConfig") {
  // The matrix comes from a store that can hold any numbers, so it is checked as a whole. One that
  // fails is replaced by the identity rather than repaired, since a mix of stored and default
  // entries would be no placement either.
  m_reg.Read(L"matUCS", m_matUCS, GE3D::Matrix3d::kIdentity);
  if (!GE3D::LocalPlacement3d::SanityCheck(m_matUCS)) {
    WarnDefault(m_reg, L"matUCS", L"is no orthonormal placement");
    m_matUCS = GE3D::Matrix3d::kIdentity;
  }
}
Config::UCSConfig::~UCSConfig() { m_reg.WriteMatrix3d(L"matUCS", m_matUCS); }

Config::MarkerConfig::MarkerConfig() : m_reg(L"GLCONFIG_MarkerConfig") {
  const auto named = [this](const wchar_t* name) { return m_colorUtils.GetColor(name); };
  // The position in this array is the marker index, the same numbering that kMarkerColors uses
  // further down: 4, 5 and 6 are the three intersections and alike yellow, 14 and 15 are polar and
  // object tracking, and 16 is the grid.
  const DRAWING::Color defaults[17] = {named(L"RED"),
                                       named(L"YELLOW"),
                                       named(L"BLUE123"),
                                       named(L"RED"),
                                       named(L"YELLOW"),
                                       named(L"YELLOW"),
                                       named(L"YELLOW"),
                                       named(L"GREEN"),
                                       named(L"GREEN_EMERALD"),
                                       named(L"BLUE"),
                                       named(L"BLUE"),
                                       named(L"YELLOW"),
                                       named(L"GREEN"),
                                       DRAWING::Color(1, 1, 1, 1),
                                       DRAWING::Color(0.5f, 0.5f, 0, 1),
                                       DRAWING::Color(0.5f, 0.5f, 0, 1),
                                       DRAWING::Color(0.5f, 0.5f, 0.5f, 1)};
  // All 17 entries get their default first, because the loop after this one reads only 16 of them.
  for (int i = 0; i < 17; ++i) m_ColorMarkers[i] = defaults[i];
  // Index 13 is not in the list, so it stays white whatever the store holds. The default handed to
  // each read is that of the same index, so the order of the list does not affect the result.
  for (int i : {4, 5, 6, 0, 2, 1, 9, 7, 8, 3, 10, 11, 12, 16, 14, 15}) {
    m_ColorMarkers[i] = ReadColor(m_reg, Indexed(L"m_ColorMarkers", i), defaults[i]);
  }
  m_ColorString = ReadColor(m_reg, L"m_ColorString", DRAWING::Color(0, 0, 0, 1));
  m_ColorOTrackPointString = ReadColor(m_reg, L"m_ColorOTrackPointString", DRAWING::Color(1, 0, 0, 1));
  m_ColorGuideLine = ReadColor(m_reg, L"m_ColorGuideLine", DRAWING::Color(0, 0, 0, 1));
  // These sizes are unsigned: a negative stored value falls outside the range in ReadUInt64 and
  // gives the default.
  m_MarkerBBoxSize = ReadUInt64(m_reg, L"MarkerBBoxSize", 15);
  m_MarkerWidth = ReadUInt64(m_reg, L"MarkerWidth", 3);
  m_GuideLineWidth = ReadUInt64(m_reg, L"GuideLineWidth", 1);
  m_StringPt = m_reg.GetPt2d(L"StringPt", GE3D::Point2d(20, 20));
}
Config::MarkerConfig::~MarkerConfig() {
  for (int i = 0; i < 17; ++i) WriteColor(m_reg, Indexed(L"m_ColorMarkers", i), m_ColorMarkers[i]);
  WriteColor(m_reg, L"m_ColorString", m_ColorString);
  WriteColor(m_reg, L"m_ColorOTrackPointString", m_ColorOTrackPointString);
  WriteColor(m_reg, L"m_ColorGuideLine", m_ColorGuideLine);
  WriteNumber(m_reg, L"MarkerBBoxSize", static_cast<double>(m_MarkerBBoxSize));
  WriteNumber(m_reg, L"MarkerWidth", static_cast<double>(m_MarkerWidth));
  WriteNumber(m_reg, L"GuideLineWidth", static_cast<double>(m_GuideLineWidth));
  m_reg.WritePt2d(L"StringPt", m_StringPt);
}

Config::PolarConfig::PolarConfig() : m_reg(L"GLCONFIG_PolarConfig") {
  constexpr double kDefault = kPi / 8.0;
  // The angle is in radians; the default of pi / 8 is 22.5 degrees.
  m_angle = m_reg.ReadReal(L"angle", kDefault);
  // The condition is written as a negated "inside the range" so that a NaN, for which both
  // comparisons are false, is replaced as well.
  if (!(m_angle > 0.0 && m_angle < 2.0 * kPi)) {  // a step of 0 would never advance the tracking directions
    WarnDefault(m_reg, L"angle", L"is not an angle in (0, 2 pi)");
    m_angle = kDefault;
  }
  // The count passed is the vector's own size, as Read requires, and each element present serves
  // as the default for its own key.
  Config::Read(m_reg, L"userAngles", m_userAngles, static_cast<unsigned>(m_userAngles.size()));
}
Config::PolarConfig::~PolarConfig() { WriteValues(); }
// Shared by the destructor and NoteFollowedValues, so that both write exactly the same keys. The
// count goes under "userAngles" and the elements under "userAngles0", "userAngles1" and so on;
// nothing is written for an index at or beyond the count.
void Config::PolarConfig::WriteValues() {
  WriteNumber(m_reg, L"angle", m_angle);
  WriteNumber(m_reg, L"userAngles", static_cast<double>(m_userAngles.size()));
  for (size_t i = 0; i < m_userAngles.size(); ++i)
    WriteNumber(m_reg, Indexed(L"userAngles", static_cast<int>(i)), m_userAngles[i]);
}

Config::SnapConfig::TimerConfig::TimerConfig() : m_reg(L"GL_SnapConfig_TimerConfig") {
  m_evenErapse = ReadInt64(m_reg, L"evenErapse", 750);
  // The range check in ReadInt64 only ensures that the number fits the type; this one ensures its
  // meaning. A stored 0.9 is first truncated to 0 and then replaced by 750 here.
  if (m_evenErapse < 1) {
    WarnDefault(m_reg, L"evenErapse", L"is below 1");
    m_evenErapse = 750;
  }
}
Config::SnapConfig::TimerConfig::~TimerConfig() {
  WriteNumber(m_reg, L"evenErapse", static_cast<double>(m_evenErapse));
}

Config::SnapConfig::SnapConfig() : m_reg(L"GLCONFIG_SnapConfig") {
  // The index is the snap kind of kSnapKinds. Kinds 13, 14 and 15 have no system variable there,
  // so for them the value read here lasts until the section goes.
  for (int i = 0; i < 17; ++i) m_bSnaps[i] = ReadBool(m_reg, Indexed(L"bSnaps", i), true);
  for (int i = 0; i < 3; ++i) m_bSnapFuncs[i] = ReadBool(m_reg, Indexed(L"bSnapFuncs", i), true);
  // No system variable overwrites the distance or the two lengths after it, so what is read here
  // is what the destructor stores unless other code changes them.
  m_SnapDist = ReadUInt64(m_reg, L"SnapDist", 15);
  m_tolOnUcs = m_reg.ReadReal(L"tolOnUcs", 0.0001);
  m_maxFarLengthUcsPlane = m_reg.ReadReal(L"maxFarLengthUcsPlane", 1000000.0);
  // The three parts are sections of their own, with their own names in the store. They are owned
  // by this object and read their values as they are created.
  m_pMarker = new MarkerConfig();
  m_pPolar = new PolarConfig();
  m_pTimer = new TimerConfig();
}
Config::SnapConfig::~SnapConfig() {
  WriteNumber(m_reg, L"bSnaps", 17);
  for (int i = 0; i < 17; ++i) WriteBool(m_reg, Indexed(L"bSnaps", i), m_bSnaps[i]);
  WriteNumber(m_reg, L"bSnapFuncs", 3);
  for (int i = 0; i < 3; ++i) WriteBool(m_reg, Indexed(L"bSnapFuncs", i), m_bSnapFuncs[i]);
  WriteNumber(m_reg, L"SnapDist", static_cast<double>(m_SnapDist));
  WriteNumber(m_reg, L"tolOnUcs", m_tolOnUcs);
  WriteNumber(m_reg, L"maxFarLengthUcsPlane", m_maxFarLengthUcsPlane);
  // Deleting a part is what stores its values, so leaving one of these out would lose its settings
  // as well as its memory.
  delete m_pMarker;
  delete m_pPolar;
  delete m_pTimer;
}

Config::GridConfig::GridConfig()
    : m_reg(L"GLCONFIG_GridConfig"), m_GridCellTbl{100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000} {
  m_bDisplay = ReadBool(m_reg, L"bDisplay", false);
  m_ColorLine = ReadColor(m_reg, L"m_ColorLine", DRAWING::Color(185 / 255.0f, 209 / 255.0f, 234 / 255.0f, 1.0f));
  m_ColorFace = ReadColor(m_reg, L"m_ColorFace", DRAWING::Color(215 / 255.0f, 228 / 255.0f, 242 / 255.0f, 0.15f));
  m_LineWidth1 = m_reg.ReadReal(L"LineWidth1", 0.1);
  m_LineWidth2 = m_reg.ReadReal(L"LineWidth2", 2.0);
  m_BoldCnt = ReadInt64(m_reg, L"BoldCnt", 4);
  m_Width = m_reg.ReadReal(L"Width", 20000);
  m_Height = m_reg.ReadReal(L"Height", 20000);
  m_minWidthInViewPort = m_reg.ReadReal(L"minWidthInViewPort", 100);
  // The nine cell sizes from the initialiser list are both the defaults and the count: Read
  // replaces element i only by what the store gives for "GridCellTbl" plus i. The list must be
  // filled before this call, as an empty one would read nothing.
  Config::Read(m_reg, L"GridCellTbl", m_GridCellTbl, static_cast<unsigned>(m_GridCellTbl.size()));
}
Config::GridConfig::~GridConfig() {
  WriteBool(m_reg, L"bDisplay", m_bDisplay);
  WriteColor(m_reg, L"m_ColorLine", m_ColorLine);
  WriteColor(m_reg, L"m_ColorFace", m_ColorFace);
  WriteNumber(m_reg, L"LineWidth1", m_LineWidth1);
  WriteNumber(m_reg, L"LineWidth2", m_LineWidth2);
  WriteNumber(m_reg, L"BoldCnt", static_cast<double>(m_BoldCnt));
  WriteNumber(m_reg, L"Width", m_Width);
  WriteNumber(m_reg, L"Height", m_Height);
  WriteNumber(m_reg, L"minWidthInViewPort", m_minWidthInViewPort);
  // The count goes under the bare key and the elements under the indexed ones, the same layout as
  // for the polar angles.
  WriteNumber(m_reg, L"GridCellTbl", static_cast<double>(m_GridCellTbl.size()));
  for (size_t i = 0; i < m_GridCellTbl.size(); ++i)
    WriteNumber(m_reg, Indexed(L"GridCellTbl", static_cast<int>(i)), m_GridCellTbl[i]);
}

Config::ViewTol::ViewTol() : m_reg(L"GLCONFIG_GlViewTol") {
  m_nearInViewPortPix = ReadInt32(m_reg, L"nearInViewPortPix", 15);
}
Config::ViewTol::~ViewTol() { WriteNumber(m_reg, L"nearInViewPortPix", m_nearInViewPortPix); }

Config::ViewConfig::TimerConfig::TimerConfig() : m_reg(L"GL_ViewConfig_TimerConfig") {
  m_evenErapse = ReadInt64(m_reg, L"evenErapse", 60);
  if (m_evenErapse < 1) {
    WarnDefault(m_reg, L"evenErapse", L"is below 1");
    m_evenErapse = 60;
  }
  m_evenCnt = ReadInt64(m_reg, L"evenCnt", 7);
  // Zero is accepted here, unlike for evenErapse above; only a negative count is replaced.
  if (m_evenCnt < 0) {
    WarnDefault(m_reg, L"evenCnt", L"is below 0");
    m_evenCnt = 7;
  }
}
Config::ViewConfig::TimerConfig::~TimerConfig() {
  WriteNumber(m_reg, L"evenErapse", static_cast<double>(m_evenErapse));
  WriteNumber(m_reg, L"evenCnt", static_cast<double>(m_evenCnt));
}

Config::ViewConfig::ViewConfig() : m_reg(L"GLCONFIG_ViewConfig") {
  // Colours, widths and switches start from their defaults and follow their system variables; their stored
  // values are never read.
  const auto named = [this](const wchar_t* name) { return m_colorUtils.GetColor(name); };
  const DRAWING::Color white(1, 1, 1, 1);
  // The position is the index into m_Color that the ViewConfig constants in kViewColors stand for,
  // so entries must not be reordered. Entry 7 is written out in numbers because it is red at half
  // opacity.
  const DRAWING::Color colors[17] = {named(L"WHITE"),
                                     named(L"BLACK"),
                                     named(L"RED"),
                                     named(L"GREEN"),
                                     named(L"BLUE"),
                                     named(L"YELLOW"),
                                     named(L"RED2"),
                                     DRAWING::Color(1, 0, 0, 0.5f),
                                     named(L"GREEN2"),
                                     named(L"BLUE2"),
                                     named(L"GRAY1"),
                                     named(L"GREEN2"),
                                     named(L"GRAY1"),
                                     white,
                                     white,
                                     white,
                                     white};
  for (int i = 0; i < 17; ++i) m_Color[i] = colors[i];
  // Widths 0 and 2 are later overwritten from their variables through kViewLineWidths. Width 1 has
  // no variable there and keeps the 2.
  m_LineWidth[0] = 3;
  m_LineWidth[1] = 2;
  m_LineWidth[2] = 3;
  // Switches 4, 7 and 8 start off, the others on. Those listed in kViewDisplays change with the
  // first refresh.
  const bool displays[9] = {true, true, true, true, false, true, true, false, false};
  for (int i = 0; i < 9; ++i) m_Displays[i] = displays[i];

  m_PROJ_ = ReadInt32(m_reg, L"m_PROJ_", 0);
  if (m_PROJ_ != 0 && m_PROJ_ != 1) {  // a new view port of no known kind could not be made
    WarnDefault(m_reg, L"m_PROJ_", L"is no projection (0 or 1)");
    m_PROJ_ = 0;
  }
  // The default keys are lower-case letters, and their order fixes which shortcut each stored
  // index belongs to.
  const wchar_t keys[9] = {L'f', L'h', L'e', L'w', L's', L'n', L't', L'd', L'u'};
  for (int i = 0; i < 9; ++i) {
    const CString key = Indexed(L"ShortCuts", i);
    // A shortcut is stored as the number of its character, so 'f' appears in the store as 102. It
    // is read as a whole number first, so 102.7 still means 'f'.
    m_ShortCuts[i] = static_cast<wchar_t>(ReadWhole(m_reg, key, keys[i], 0.0, 0x10FFFF));
  }
  m_pTimer = new TimerConfig();
}
Config::ViewConfig::~ViewConfig() {
  // The projection is read from the store and belongs to this process, so it is written before the
  // scope below begins.
  WriteNumber(m_reg, L"m_PROJ_", m_PROJ_);
  {
    // The colours, widths and switches are never read from the store: they are their defaults or what their system
    // variables give, never this process's change to the settings file. Written so, each key shows in the file where
    // it is not stored, and what a person or another process stored under it stays.
    UTIL::RegHelper::Following following;
    WriteNumber(m_reg, L"m_Color", 17);
    for (int i = 0; i < 17; ++i) WriteColor(m_reg, Indexed(L"m_Color", i), m_Color[i]);
    WriteNumber(m_reg, L"LineWidth", 3);
    for (int i = 0; i < 3; ++i) WriteNumber(m_reg, Indexed(L"LineWidth", i), m_LineWidth[i]);
    WriteNumber(m_reg, L"Displays", 9);
    for (int i = 0; i < 9; ++i) WriteBool(m_reg, Indexed(L"Displays", i), m_Displays[i]);
  }
  // Written after the scope has ended, because the shortcuts are read from the store and a change
  // to them has to be saved as an ordinary value.
  WriteNumber(m_reg, L"ShortCuts", 9);
  for (int i = 0; i < 9; ++i) WriteNumber(m_reg, Indexed(L"ShortCuts", i), static_cast<double>(m_ShortCuts[i]));
  delete m_pTimer;  // then the view tolerance, a member, writes last
}

Config::IsomeConfig::IsomeConfig() : m_reg(L"GLCONFIG_IsomeConfig") {
  m_zoom_rate = m_reg.ReadReal(L"zoom_rate", 1.15);
  m_rot_rate = m_reg.ReadReal(L"rot_rate", 0.125);
}
Config::IsomeConfig::~IsomeConfig() {
  WriteNumber(m_reg, L"zoom_rate", m_zoom_rate);
  WriteNumber(m_reg, L"rot_rate", m_rot_rate);
}

Config::ParseConfig::ParseConfig() : m_reg(L"GLCONFIG_ParseConfig") {
  m_zoom_step_length = m_reg.ReadReal(L"zoom_step_length", 2000);
  m_rot_rate = m_reg.ReadReal(L"rot_rate", 0.125);
}
Config::ParseConfig::~ParseConfig() {
  WriteNumber(m_reg, L"zoom_step_length", m_zoom_step_length);
  WriteNumber(m_reg, L"rot_rate", m_rot_rate);
}

// This section has a name in the store, but its constructor and destructor neither read nor write
// a value.
Config::SelectionConfig::PickConfig::PickConfig() : m_reg(L"GLCONFIG_SelectionConfig_PickConfig") {}
Config::SelectionConfig::PickConfig::~PickConfig() = default;

namespace {
// The start may be exactly -1, but the end must stay below 1 and the two must differ. A NaN in
// either place fails a comparison, so it counts as a broken pair.
bool NormalTolHolds(double start, double end) { return start < end && -1.0 <= start && end < 1.0; }
// The default pair, about -1 and -0.393, satisfies NormalTolHolds itself; new defaults have to do
// so too, since they are put in place without another check.
constexpr double kNormalTolStart = -1.0;
constexpr double kNormalTolEnd = -0.39269908169872414;  // -pi/8
}  // namespace

Config::SelectionConfig::RectConfig::NormalTol::NormalTol() : m_reg(L"GLCONFIG_SelectionConfig_RectConfig_NormalTol") {
  m_buse = ReadBool(m_reg, L"buse", true);
  m_start = m_reg.ReadReal(L"start", kNormalTolStart);
  m_end = m_reg.ReadReal(L"end", kNormalTolEnd);
  // The two numbers are judged and replaced together. With a stored start of -0.2 and no stored
  // end, the end is -0.393 and the order is broken; replacing only one of them could leave a pair
  // that nobody chose.
  if (!NormalTolHolds(m_start, m_end)) {
    WarnDefault(m_reg, L"start", L"and \"end\" break -1 <= start < end < 1");
    m_start = kNormalTolStart;
    m_end = kNormalTolEnd;
  }
}
Config::SelectionConfig::RectConfig::NormalTol::~NormalTol() {
  // The switch does not depend on the pair, so it is written before the check and is stored even
  // when the pair is held back.
  WriteBool(m_reg, L"buse", m_buse);
  // Read values always hold the invariant; should a writer have broken it, the pair is not stored (a destructor
  // must not throw, and the next run starts from the stored or default pair).
  if (!NormalTolHolds(m_start, m_end)) {
    WarnDefault(m_reg, L"start", L"and \"end\" break -1 <= start < end < 1 and are not stored");
    return;
  }
  WriteNumber(m_reg, L"start", m_start);
  WriteNumber(m_reg, L"end", m_end);
}

Config::SelectionConfig::RectConfig::RectConfig() : m_reg(L"GLCONFIG_SelectionConfig_RectConfig") {
  m_bCheckColorPick = ReadBool(m_reg, L"bCheckColorPick", true);
  // The tolerance is a section of its own, owned here; deleting it in the destructor stores it.
  m_pNormalTol = new NormalTol();
}
Config::SelectionConfig::RectConfig::~RectConfig() {
  WriteBool(m_reg, L"bCheckColorPick", m_bCheckColorPick);
  delete m_pNormalTol;
}

Config::SelectionConfig::SelectionConfig() : m_reg(L"GLCONFIG_SelectionConfig") {
  // By default only faces can be selected, while lines and points start off.
  m_bSelectableLine = ReadBool(m_reg, L"bSelectableLine", false);
  m_bSelectableFace = ReadBool(m_reg, L"bSelectableFace", true);
  m_bSelectablePoint = ReadBool(m_reg, L"bSelectablePoint", false);
  m_pPick = new PickConfig();
  m_pRect = new RectConfig();
}
Config::SelectionConfig::~SelectionConfig() {
  WriteBool(m_reg, L"bSelectableLine", m_bSelectableLine);
  WriteBool(m_reg, L"bSelectableFace", m_bSelectableFace);
  WriteBool(m_reg, L"bSelectablePoint", m_bSelectablePoint);
  delete m_pPick;
  delete m_pRect;
}

// ----- the whole -----

Config::Config() {
  // Each section fills itself from the store as it is created, and none is handed another one. The
  // sections hold stored or default values until ReadSysValInto lays the system variables over
  // them.
  m_pSystem = new SystemConfig();
  m_pUCS = new UCSConfig();
  m_pSnap = new SnapConfig();
  m_pGrid = new GridConfig();
  m_pView = new ViewConfig();
  m_pIsome = new IsomeConfig();
  m_pParse = new ParseConfig();
  m_pSelection = new SelectionConfig();
}

Config::~Config() {
  UTIL::RegHelper::Batch batch;  // one rewrite of the settings file for all sections
  // This has to run before the first delete: it reaches the values through the section pointers,
  // and the destructors then write the same keys as ordinary values. The batch above is declared
  // first and so outlives every delete below.
  NoteFollowedValues();
  delete m_pSystem;
  delete m_pUCS;
  delete m_pSnap;
  delete m_pGrid;
  delete m_pView;
  delete m_pIsome;
  delete m_pParse;
  delete m_pSelection;
}

// The vector is input and output at once: each element's present value is the default for its key.
// The count must equal the vector's size, because the loop runs to cnt and indexes the vector with
// it.
void Config::Read(UTIL::RegHelper& reg, const CString& key, std::vector<double>& values, unsigned cnt) {
  GE3D_ASSERT_AT(values.size() == cnt, L"vals.size() == cnt", L"", L"Read");
  for (unsigned i = 0; i < cnt; ++i) values[i] = reg.ReadReal(Indexed(key, static_cast<int>(i)), values[i]);
}

void Config::ReadSysVal() { GetConfig().ReadSysValInto(); }

namespace {

// The display settings that follow a system variable, each with the variable it follows.
constexpr const wchar_t* kKeydownFuncs[4] = {L"KeyDownFuncPan", L"KeyDownFuncRotate", L"KeyDownFuncZoom",
                                             L"KeyDownFuncViewDirection"};
// The order is the index into m_bSnapFuncs: 0 for object snap, 1 for polar and 2 for object
// tracking.
constexpr const wchar_t* kSnapFuncs[3] = {L"Snap_OSnap_Enable", L"Snap_Polar_Enable", L"Snap_OTrack_Enable"};
// The grid uses the same index in the snap switches and in the marker colours, so both tables take
// it from here.
constexpr int kGridSnap = 16;
// The number is the index into m_bSnaps and the suffix of the stored key, so it decides the
// setting; the order of the rows does not matter. The same tables drive the refresh and
// NoteFollowedValues, so a row added here is covered by both.
constexpr std::pair<const wchar_t*, int> kSnapKinds[] = {{L"Snap_Grid_EnableGridSnap", kGridSnap},
                                                         {L"Snap_OSnap_Int_Curves", 4},
                                                         {L"Snap_OSnap_Int_Guides", 6},
                                                         {L"Snap_OSnap_Int_Grids", 5},
                                                         {L"Snap_OSnap_End", 0},
                                                         {L"Snap_OSnap_Near", 9},
                                                         {L"Snap_OSnap_Mid", 1},
                                                         {L"Snap_OSnap_Center", 2},
                                                         {L"Snap_OSnap_Perp", 8},
                                                         {L"Snap_OSnap_Tan", 7},
                                                         {L"Snap_OSnap_Quad", 3},
                                                         {L"Snap_OSnap_Surface_On", 10},
                                                         {L"Snap_OSnap_Surface_Cen", 11},
                                                         {L"Snap_OSnap_Surface_Perp", 12}};
// The three intersection kinds share one colour.
constexpr std::pair<const wchar_t*, int> kMarkerColors[] = {
    {L"SnapColorINT", 4},          {L"SnapColorINT", 5},          {L"SnapColorINT", 6},
    {L"SnapColorEND", 0},          {L"SnapColorCEN", 2},          {L"SnapColorMID", 1},
    {L"SnapColorNEAR", 9},         {L"SnapColorTAN", 7},          {L"SnapColorPERP", 8},
    {L"SnapColorSURFACE_ON", 10},  {L"SnapColorSURFACE_CEN", 11}, {L"SnapColorSURFACE_PERP", 12},
    {L"SnapColorGRID", kGridSnap}, {L"SnapColorPOLAR", 14},       {L"SnapColorOTRACK", 15}};
// The third value is the opacity. A colour variable carries none, since FromColorRef ignores its
// top byte, so the half-transparent entries have to be given here.
constexpr std::tuple<const wchar_t*, int, float> kViewColors[] = {
    {L"ColorBackground", Config::ViewConfig::kBackground, 1.0f},
    {L"ColorRubberbandRectLeft", Config::ViewConfig::kRubberbandRectLeft, 1.0f},
    {L"ColorRubberbandRectRight", Config::ViewConfig::kRubberbandRectRight, 1.0f},
    {L"ColorRubberband", Config::ViewConfig::kRubberband, 1.0f},
    {L"ColorPreSelect", Config::ViewConfig::kPreSelect, 0.5f},
    {L"ColorSelectedShell", Config::ViewConfig::kSelectedShell, 0.5f},
    {L"ColorSelectedBeam", Config::ViewConfig::kSelectedBeam, 1.0f},
    {L"ColorViewPortEdge", Config::ViewConfig::kViewPortEdge, 1.0f},
    {L"ColorViewPortEdgeCurrent", Config::ViewConfig::kViewPortEdgeCurrent, 1.0f},
    {L"ColorDefultMeshLine", Config::ViewConfig::kDefaultMeshLine, 1.0f},
    {L"ColorDefultMeshFace", Config::ViewConfig::kDefaultMeshFace, 1.0f}};
// The number is the index into m_LineWidth.
constexpr std::pair<const wchar_t*, int> kViewLineWidths[] = {{L"LineWidthCenterAxis", 0},
                                                              {L"LineWidthRubberBandRect", 2}};
// A switch without a row here keeps the default that the ViewConfig constructor gave it.
constexpr std::pair<const wchar_t*, int> kViewDisplays[] = {
    {L"DisplaySelectionHandleRotation", Config::ViewConfig::kDisplaySelectionHandleRotation},
    {L"DisplayAnimation", Config::ViewConfig::kDisplayAnimation},
    {L"DisplayAxis", Config::ViewConfig::kDisplayAxis},
    {L"DisplayViewportOutLine", Config::ViewConfig::kDisplayViewportOutLine},
    {L"TextOpenGLInfoDisplay", Config::ViewConfig::kDisplayOpenGLInfo},
    {L"DisplayCappingFacesOfSectionPlane", Config::ViewConfig::kDisplayCappingFaces},
    {L"DisplayCappingEdgesOfSectionPlane", Config::ViewConfig::kDisplayCappingEdges}};

std::uint64_t SysPixels(const wchar_t* name) {
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(SysInt(name)));
}

}  // namespace

void Config::ReadSysValInto() {
  // Tells the destructor that the followed settings now mirror system variables, which makes
  // NoteFollowedValues do its work.
  m_bFollowing = true;
  SystemConfig& sys = *m_pSystem;
  for (int i = 0; i < 4; ++i) sys.m_bKeydownFunc[i] = SysBool(kKeydownFuncs[i]);

  SnapConfig& snap = *m_pSnap;
  // Only the kinds in the table are overwritten; the others keep what the constructor read.
  for (const auto& [name, kind] : kSnapKinds) snap.m_bSnaps[kind] = SysBool(name);
  for (int i = 0; i < 3; ++i) snap.m_bSnapFuncs[i] = SysBool(kSnapFuncs[i]);

  MarkerConfig& marker = *snap.m_pMarker;
  marker.m_MarkerBBoxSize = SysPixels(L"SnapMarkerBBoxSize");
  marker.m_MarkerWidth = SysPixels(L"SnapMarkerWidth");
  marker.m_GuideLineWidth = SysPixels(L"SnapGuideLineWidth");
  marker.m_ColorString = FromColorRef(SysInt(L"SnapColorString"), 1.0f);
  marker.m_ColorOTrackPointString = FromColorRef(SysInt(L"SnapColorOTrackPointString"), 1.0f);
  marker.m_ColorGuideLine = FromColorRef(SysInt(L"SnapColorGuideLine"), 1.0f);
  // Three rows name SnapColorINT, so that one variable is read three times and sets markers 4, 5
  // and 6. Marker 3 has no row and keeps its stored colour.
  for (const auto& [name, kind] : kMarkerColors) marker.m_ColorMarkers[kind] = FromColorRef(SysInt(name), 1.0f);

  PolarConfig& polar = *snap.m_pPolar;
  std::vector<double> angles;
  // The variable holds a list separated by commas, and each piece counts with the number at its
  // start. From "0.5, x, 1.25" the list becomes 0.5 and 1.25.
  for (const CStringA& piece :
       SplitString(PLATFORM::WideToUtf8(SysStr(L"Snap_Polar_AdditionalAngle").View()).c_str(), ",", false)) {
    const double a = IntoFullTurn(LeadingNumber(piece));
    // LeadingNumber gives 0 for a piece without a number, so this test drops such pieces together
    // with angles that are zero within the tolerance.
    if (a >= GTOL::kDefault.GetSclTol()) angles.push_back(a);
  }
  // The new list replaces the old one completely, so a variable without a usable angle leaves the
  // list empty.
  polar.m_userAngles = std::move(angles);
  // The factor is pi / 180: the variable is in degrees and the setting in radians, so 45 becomes
  // about 0.7854. The range is applied after the conversion, since IntoFullTurn works in radians.
  polar.m_angle = IntoFullTurn(SysReal(L"Snap_Polar_Angle") * 0.017453292519943295);

  m_pGrid->m_bDisplay = SysBool(L"Snap_Grid_Disp");

  ViewConfig& view = *m_pView;
  for (const auto& [name, index, alpha] : kViewColors) view.m_Color[index] = FromColorRef(SysInt(name), alpha);
  // The variable is a whole number, while the width is kept as a float.
  for (const auto& [name, index] : kViewLineWidths) view.m_LineWidth[index] = static_cast<float>(SysInt(name));
  for (const auto& [name, index] : kViewDisplays) view.m_Displays[index] = SysBool(name);
}

// The values that follow system variables are kept by the variables themselves: as the sections write everything
// back when they go, these are noted first as the values read, so that the settings file keeps what a person or
// another instance stored under their keys meanwhile.
void Config::NoteFollowedValues() {
  if (!m_bFollowing) return;  // never refreshed: the values are this process's own
  // Lives until the function returns, so every write below falls under it, including those made
  // inside WriteValues.
  UTIL::RegHelper::Following following;
  SystemConfig& sys = *m_pSystem;
  for (int i = 0; i < 4; ++i) WriteBool(sys.m_reg, Indexed(L"m_bKeydownFunc", i), sys.m_bKeydownFunc[i]);

  SnapConfig& snap = *m_pSnap;
  // What is written here must match what ReadSysValInto assigns, under the same keys that the
  // destructors use. A followed setting missing here would later be saved as if this process had
  // changed it.
  for (const auto& [name, kind] : kSnapKinds) WriteBool(snap.m_reg, Indexed(L"bSnaps", kind), snap.m_bSnaps[kind]);
  for (int i = 0; i < 3; ++i) WriteBool(snap.m_reg, Indexed(L"bSnapFuncs", i), snap.m_bSnapFuncs[i]);

  MarkerConfig& marker = *snap.m_pMarker;
  WriteNumber(marker.m_reg, L"MarkerBBoxSize", static_cast<double>(marker.m_MarkerBBoxSize));
  WriteNumber(marker.m_reg, L"MarkerWidth", static_cast<double>(marker.m_MarkerWidth));
  WriteNumber(marker.m_reg, L"GuideLineWidth", static_cast<double>(marker.m_GuideLineWidth));
  WriteColor(marker.m_reg, L"m_ColorString", marker.m_ColorString);
  WriteColor(marker.m_reg, L"m_ColorOTrackPointString", marker.m_ColorOTrackPointString);
  WriteColor(marker.m_reg, L"m_ColorGuideLine", marker.m_ColorGuideLine);
  for (const auto& [name, kind] : kMarkerColors)
    WriteColor(marker.m_reg, Indexed(L"m_ColorMarkers", kind), marker.m_ColorMarkers[kind]);

  // Both polar settings, the angle and the list, follow variables, so the section's complete write
  // can be used.
  snap.m_pPolar->WriteValues();

  WriteBool(m_pGrid->m_reg, L"bDisplay", m_pGrid->m_bDisplay);

  ViewConfig& view = *m_pView;
  // The alpha in the table is not needed here, because the stored colour already contains it.
  for (const auto& [name, index, alpha] : kViewColors)
    WriteColor(view.m_reg, Indexed(L"m_Color", index), view.m_Color[index]);
  for (const auto& [name, index] : kViewLineWidths)
    WriteNumber(view.m_reg, Indexed(L"LineWidth", index), view.m_LineWidth[index]);
  for (const auto& [name, index] : kViewDisplays)
    WriteBool(view.m_reg, Indexed(L"Displays", index), view.m_Displays[index]);
}

}  // namespace GL3D
