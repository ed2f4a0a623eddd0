// Integer system variables with an optional range: Int, Flg and Color.
#include "LibGlobal/SysValInt.h"

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Base/Exception.h"
#include "Lib3d/Util/ColorUtils.h"
#include "Lib3d/Util/TextHelper.h"
#include "Lib3d/Util/UtilComCommon.h"
#include "Lib3d/XmlIFXml/XmlIF.h"
#include "LibGlobal/Captions.h"
#include "LibGlobal/SysValDef.h"

namespace GLOBAL {

namespace {

// Holds integer variables whose value lives in m_range beside its limits. An incoming VARIANT is
// first turned into an int, by a converter that differs between plain integers, flags and colours,
// and then goes through SysValInt::SetValue into SetRangedValue. The CheckValue methods use the
// same converters to judge a candidate without storing it. A flag reads its items from the
// definition element at each call, so that element has to outlive the variable.
RangedInt ReadRange(const XMLIF::Element* elm) {
  return elm->HasAttr(L"Range") ? _GetRangeValueNew<int>(elm) : _GetRangeValueOld<int>(elm);
}

// The colour-name table of the colour variables.
const DRAWING::ColorUtils& ColorTable() {
  // Built on first use and then shared by the colour variables, so the table is not made again for
  // each name.
  static const DRAWING::ColorUtils table;
  return table;
}

}  // namespace

// Int

SysValInt::SysValInt(const XMLIF::Element* elm) : SysVal(elm), m_range(ReadRange(elm)) {}

// Accepts integer types alone; a text, a real or a VT_BOOL throws. Unsigned values keep their
// bits, so a VT_UI4 of 0xFFFFFFFF becomes -1.
int SysValInt::ConvAsInt(const VARIANT& v) {
  switch (v.vt) {
    case VT_I2:
      return v.iVal;
    case VT_UI2:
      return v.uiVal;
    case VT_I4:
      return v.lVal;
    case VT_UI4:
      return static_cast<int>(v.ulVal);
    case VT_INT:
      return v.intVal;
    case VT_UINT:
      return static_cast<int>(v.uintVal);
    case VT_I8:
      // Keeps the low 32 bits: 0x100000005 gives 5, and -1 stays -1.
      return static_cast<int>(static_cast<uint32_t>(v.llVal & 0xFFFFFFFF));
    case VT_UI8:
      return static_cast<int>(static_cast<uint32_t>(v.ullVal & 0xFFFFFFFF));
    default:
      throw GE3D::Exception(L"The input variant parameter is not of integer type.");
  }
}

bool SysValInt::CheckValue(const VARIANT& candidate, CString& message) {
  return ConvertsIntoRange(candidate, message, m_range, ConvAsInt);
}

void SysValInt::SetValue(VARIANT value) { SetValue(ConvAsInt(value)); }

void SysValInt::SetValue(int value) { SetRangedValue(m_range, value); }

VARIANT SysValInt::GetVariant() const {
  VARIANT v;
  // The result is VT_I4 whichever integer type the value was set from.
  v.vt = VT_I4;
  v.lVal = m_range.value;
  return v;
}

std::unique_ptr<SysVal> SysValInt::Clone() const { return std::make_unique<SysValInt>(*this); }

// Flg

SysValFlg::SysValFlg(const XMLIF::Element* elm) : SysValInt(elm) {}

// Maps each item's value to its caption, in ascending order of value. When two items share a
// value, emplace keeps the first one found.
std::map<int, CString> SysValFlg::GetItems() const {
  std::map<int, CString> items;
  auto* elm = const_cast<XMLIF::Element*>(m_elm);
  for (const XMLIF::Element* item : XMLIF::FindElementsByAttr(elm, 1, -1, L"Item", {}, 1))
    items.emplace(UTIL::ReadLeadingInt(GetAttrOrEmpty(item, L"Value")), GetCaptionAttr(item));
  return items;
}

CString SysValFlg::GetItemCaption() const {
  const auto items = GetItems();
  const auto it = items.find(m_range.value);
  // A value without an item gives an empty caption, not an error.
  return it == items.end() ? CString() : it->second;
}

// Captions are compared exactly, case included. If two items have the same caption, the one with
// the lower value wins, because the map is walked in ascending order. On failure the output value
// is left alone.
bool SysValFlg::FindItemValue(const CString& caption, int& value) const {
  for (const auto& [key, text] : GetItems()) {
    if (text == caption) {
      value = key;
      return true;
    }
  }
  return false;
}

// Looks at the Value attributes only, so unlike GetItems it needs no caption and does not depend
// on the language.
bool SysValFlg::HasItemValue(int value) const {
  auto* elm = const_cast<XMLIF::Element*>(m_elm);
  for (const XMLIF::Element* item : XMLIF::FindElementsByAttr(elm, 1, -1, L"Item", {}, 1))
    if (UTIL::ReadLeadingInt(GetAttrOrEmpty(item, L"Value")) == value) return true;
  return false;
}

// An integer passes through without a look at the items; a text has to be the caption of one of
// them.
int SysValFlg::ConvAsItemValue(const VARIANT& v) const {
  switch (v.vt) {
    case VT_I2:
      return v.iVal;
    case VT_I4:
      return v.lVal;
    case VT_BSTR: {
      const CString caption = UTIL::ConvAsStr(v);
      int value = 0;
      if (FindItemValue(caption, value)) return value;
      // The error text lists the captions in order of value: items 0 "Off" and 1 "On" give
      // "Off,On".
      CString choices;
      for (const auto& [key, text] : GetItems()) {
        if (!choices.IsEmpty()) choices += L",";
        choices += text;
      }
      throw GE3D::Exception(CString(L"The value \"") + caption +
                            L"\" cannot be set as the flag. Please choose one of the following: " + choices);
    }
    default:
      throw GE3D::Exception(L"The input variant parameter is not of string or integer type.");
  }
}

bool SysValFlg::CheckValue(const VARIANT& candidate, CString& message) {
  try {
    // The test is against the range, not against the items, so an integer in range passes even if
    // no item has it.
    if (m_range.InRange(ConvAsItemValue(candidate))) return true;
  } catch (const GE3D::Exception&) {
  }
  // Replaces what the message held, and the reason carried by a conversion exception is dropped.
  message = L"Out of range";
  return false;
}

void SysValFlg::SetValue(VARIANT value) { SysValInt::SetValue(ConvAsItemValue(value)); }

// A flag goes out as its caption rather than its number, so the text a caller receives depends on
// the language.
VARIANT SysValFlg::GetVariant() const { return UTIL::ConvStrToVariant(GetItemCaption()); }

std::unique_ptr<SysVal> SysValFlg::Clone() const { return std::make_unique<SysValFlg>(*this); }

// Color

SysValColor::SysValColor(const XMLIF::Element* elm) : SysValInt(elm) {
  GE3D_ASSERT(elm->HasAttr(L"Value"));
  // For a colour the Value attribute is a colour name. The range was already read by the base
  // constructor, so the colour goes through it like a later value.
  SysValInt::SetValue(ColorOfName(elm->GetAttr(L"Value")));
}

int SysValColor::ColorOfName(const CString& name) { return static_cast<int>(ColorTable().GetColorRef(name)); }

// A text is taken as a colour name, even if it consists of digits; other types have to be
// integers.
int SysValColor::ConvAsColor(const VARIANT& v) {
  if (v.vt == VT_BSTR) return ColorOfName(UTIL::ConvAsStr(v));
  return ConvAsInt(v);
}

bool SysValColor::CheckValue(const VARIANT& candidate, CString& message) {
  return ConvertsIntoRange(candidate, message, m_range, ConvAsColor);
}

void SysValColor::SetValue(VARIANT value) { SysValInt::SetValue(ConvAsColor(value)); }

std::unique_ptr<SysVal> SysValColor::Clone() const { return std::make_unique<SysValColor>(*this); }

}  // namespace GLOBAL
