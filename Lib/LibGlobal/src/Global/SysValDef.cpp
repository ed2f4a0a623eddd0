// Making system variables from their definition elements, and the ranges of numeric variables.
#include "LibGlobal/SysValDef.h"

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/TextHelper.h"
#include "Lib3d/XmlIFXml/Element.h"
#include "LibGlobal/Captions.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/SysValBool.h"
#include "LibGlobal/SysValFont.h"
#include "LibGlobal/SysValInt.h"
#include "LibGlobal/SysValPoint.h"
#include "LibGlobal/SysValReal.h"
#include "LibGlobal/SysValStr.h"
#include "LibPlatform/Application.h"
#include "LibPlatform/DataFolder.h"

namespace GLOBAL {

namespace {

// The type is chosen at compile time, which lets the range templates below read int and double
// bounds with the same code.
template <class T>
T ReadNumber(const CString& text) {
  if constexpr (std::is_same_v<T, int>) {
    return UTIL::ReadLeadingInt(text);
  } else {
    return UTIL::ReadLeadingDouble(text);
  }
}

// Cuts text at every delimiter; the pieces between them, empty ones included.
std::vector<CString> Split(const CString& text, wchar_t delimiter) {
  // The result has at least one piece: "a,,b" gives "a", "" and "b", and a text without the
  // delimiter comes back whole.
  std::vector<CString> pieces;
  int start = 0;
  for (;;) {
    const int at = text.Find(delimiter, start);
    if (at < 0) {
      pieces.push_back(text.Mid(start));
      return pieces;
    }
    pieces.push_back(text.Mid(start, at - start));
    start = at + 1;
  }
}

// Accepts the word in any letter case or the bracket itself. An empty word, which is what a
// missing attribute gives, leaves the side unbounded.
int LeftKind(const CString& word) {
  if (word.CompareNoCase(L"Greater") == 0 || word == L"(") return enmRangeExclusive;
  if (word.CompareNoCase(L"GreaterThanEqual") == 0 || word == L"[") return enmRangeInclusive;
  if (word.CompareNoCase(L"Infinit") == 0 || word.IsEmpty()) return enmRangeUnbounded;
  GE3D_ASSERT_FALSE();
  return enmRangeUnbounded;
}

// The mirror of LeftKind with its own words and closing brackets; a left-hand word such as
// "Greater" is not accepted here.
int RightKind(const CString& word) {
  if (word.CompareNoCase(L"Lesser") == 0 || word == L")") return enmRangeExclusive;
  if (word.CompareNoCase(L"LesserThanEqual") == 0 || word == L"]") return enmRangeInclusive;
  if (word.CompareNoCase(L"Infinit") == 0 || word.IsEmpty()) return enmRangeUnbounded;
  GE3D_ASSERT_FALSE();
  return enmRangeUnbounded;
}

// The placeholder in number is first joined into the format string and then filled with the bound,
// so it must suit T. An inclusive 1 and an exclusive 10 give "(1 <= x < 10)". The parentheses are
// round for every kind; only the comparison signs tell whether a bound belongs to the range.
template <class T>
CString RangeText(const RangedValue<T>& range, const wchar_t* number) {
  CString left, right;
  const CString bound = CString(number);
  switch (range.leftKind) {
    case enmRangeExclusive:
      left.Format(CString(L"(") + bound + L" < x ", range.left);
      break;
    case enmRangeInclusive:
      left.Format(CString(L"(") + bound + L" <= x ", range.left);
      break;
    default:
      left = L"(-Infinite < x ";
  }
  switch (range.rightKind) {
    case enmRangeExclusive:
      right.Format(CString(L"< ") + bound + L")", range.right);
      break;
    case enmRangeInclusive:
      right.Format(CString(L"<= ") + bound + L")", range.right);
      break;
    default:
      right = L" < +Infinite)";
  }
  return left + right;
}

CString RangeErrorText(const CString& rangeText) {
  CString text;
  // The wording comes from the library's message definitions, so this needs a current Global that
  // has them loaded.
  text.Format(Global::GetMsgOfLibrary(L"GMSG_SYSVAL_NUM_IS_OUT_OF_RANGE"), rangeText.GetString());
  return text;
}

// Either stores x or throws a CString and leaves the old value in place.
// GlobalSysValContainer::ReadReg catches that type, and the variable then keeps its default.
template <class T>
void SetRanged(RangedValue<T>& range, T x) {
  if (!range.InRange(x)) {
    CString text;
    // The cast lets one %f serve both types, so a refused int 7 is shown as 7.000000.
    text.Format(L"Invalid range value error occured. [%f]", static_cast<double>(x));
    throw text;
  }
  range.value = x;
}

}  // namespace

// Type is matched exactly, letter case included, and a missing or unknown one asserts. A new type
// needs a branch here and, unless its class derives from one handled there, also in LoadValue and
// WriteValue of the container.
std::unique_ptr<SysVal> _GetSysValDef(const XMLIF::Element* elm) {
  const CString type = GetAttrOrEmpty(elm, L"Type");
  if (type == L"Bool") return std::make_unique<SysValBool>(elm);
  if (type == L"Int") return std::make_unique<SysValInt>(elm);
  if (type == L"Flg") return std::make_unique<SysValFlg>(elm);
  if (type == L"Color") return std::make_unique<SysValColor>(elm);
  if (type == L"Font") return std::make_unique<SysValFont>(elm);
  if (type == L"Real") return std::make_unique<SysValReal>(elm);
  if (type == L"Str") return std::make_unique<SysValStr>(elm);
  if (type == L"FilePath") return std::make_unique<SysValFilePath>(elm);
  if (type == L"FolderPath") return std::make_unique<SysValFolderPath>(elm);
  if (type == L"Pt3d") return std::make_unique<SysValPt3d>(elm);
  if (type == L"Pt2d") return std::make_unique<SysValPt2d>(elm);
  if (type == L"Matrix3d") return std::make_unique<SysValMatrix3d>(elm);
  if (type == L"Matrix2d") return std::make_unique<SysValMatrix2d>(elm);
  GE3D_ASSERT_FALSE();
  return nullptr;
}

// Reads the one-attribute form, in which brackets give the kinds: Range "[0,10)" becomes an
// inclusive 0 and an exclusive 10. The default from Value is stored as it stands, without a check
// against the range.
template <class T>
RangedValue<T> _GetRangeValueNew(const XMLIF::Element* elm) {
  GE3D_ASSERT(elm->HasAttr(L"Range"));
  RangedValue<T> range;
  range.value = ReadNumber<T>(GetAttrOrEmpty(elm, L"Value"));
  const std::vector<CString> strs = Split(elm->GetAttr(L"Range"), L',');
  // Exactly one comma is allowed, so the bounds themselves cannot use a decimal comma.
  GE3D_ASSERT(strs.size() == 2);
  const CString& left = strs[0];
  // The bracket is searched for rather than expected at the front, so blanks before it do no harm;
  // the number is read from the character after it.
  if (const int at = left.Find(L'('); at >= 0) {
    range.leftKind = enmRangeExclusive;
    range.left = ReadNumber<T>(left.Mid(at + 1));
  } else if (const int at2 = left.Find(L'['); at2 >= 0) {
    range.leftKind = enmRangeInclusive;
    range.left = ReadNumber<T>(left.Mid(at2 + 1));
  } else {
    // Without a bracket the side is unbounded, and RangeText prints no number for it.
    range.leftKind = enmRangeUnbounded;
    range.left = ReadNumber<T>(left);
  }
  const CString& right = strs[1];
  if (right.Find(L')') >= 0) {
    range.rightKind = enmRangeExclusive;
  } else if (right.Find(L']') >= 0) {
    range.rightKind = enmRangeInclusive;
  } else {
    range.rightKind = enmRangeUnbounded;
  }
  // Drops the closing bracket, so "10)" is read as 10.
  range.right = ReadNumber<T>(right.Left(right.GetLength() - 1));
  return range;
}

// Reads the older form, which spreads the range over separate attributes for the kinds and the
// bounds. An element with none of them gives a range unbounded on both sides.
template <class T>
RangedValue<T> _GetRangeValueOld(const XMLIF::Element* elm) {
  RangedValue<T> range;
  range.leftKind = LeftKind(GetAttrOrEmpty(elm, L"LeftRangeType"));
  range.rightKind = RightKind(GetAttrOrEmpty(elm, L"RightRangeType"));
  range.value = ReadNumber<T>(GetAttrOrEmpty(elm, L"Value"));
  range.left = ReadNumber<T>(GetAttrOrEmpty(elm, L"LeftRange"));
  range.right = ReadNumber<T>(GetAttrOrEmpty(elm, L"RightRange"));
  return range;
}

// The template bodies are visible only in this source file, so other files can link only to the
// types instantiated here.
template RangedValue<int> _GetRangeValueNew<int>(const XMLIF::Element*);
template RangedValue<double> _GetRangeValueNew<double>(const XMLIF::Element*);
template RangedValue<int> _GetRangeValueOld<int>(const XMLIF::Element*);
template RangedValue<double> _GetRangeValueOld<double>(const XMLIF::Element*);

// The placeholder must match the bound's type, %d for int and %f for double, since Format takes
// its arguments unchecked.
CString _GetRangeText(const RangedInt& range) { return RangeText(range, L"%d"); }
CString _GetRangeText(const RangedReal& range) { return RangeText(range, L"%f"); }
CString _GetRangeErrorStr(const RangedInt& range) { return RangeErrorText(_GetRangeText(range)); }
CString _GetRangeErrorStr(const RangedReal& range) { return RangeErrorText(_GetRangeText(range)); }

void SetRangedValue(RangedInt& range, int x) { SetRanged(range, x); }
void SetRangedValue(RangedReal& range, double x) { SetRanged(range, x); }

// Replaces a folder placeholder only at the very start of the text; any other text comes back
// unchanged. The rest is appended directly, with no separator added, so "{DataFolder}Fonts" gives
// the data folder's path followed at once by "Fonts".
CString ResolveDefaultPath(const CString& text) {
  static const CString kState = L"{StateFolder}";
  static const CString kData = L"{DataFolder}";
  if (text.Left(kState.GetLength()) == kState)
    return PLATFORM::GetApplicationStateFolder() + text.Mid(kState.GetLength());
  if (text.Left(kData.GetLength()) == kData) return PLATFORM::GetDataFolder() + text.Mid(kData.GetLength());
  return text;
}

}  // namespace GLOBAL
