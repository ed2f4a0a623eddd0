// Integer system variables with an optional range: Int, and the Flg (a choice among items) and Color
// (0x00BBGGRR) variables derived from it.
#pragma once

#include <map>

#include "LibGlobal/RangedValue.h"
#include "LibGlobal/SysVal.h"

namespace GLOBAL {

class SysValInt : public SysVal {
 public:
  // Value and range from Range, or from the attribute form of the range when there is no Range.
  explicit SysValInt(const XMLIF::Element* elm);

  int GetType() const override { return enmSysValTypeInt; }
  CString GetTypeName() const override { return L"Int"; }
  bool CheckValue(const VARIANT& candidate, CString& message) override;
  // VT_I2 (sign-extended), VT_UI2, VT_I4, VT_UI4, VT_INT, VT_UINT, VT_I8 and VT_UI8 (the low 32 bits).
  void SetValue(VARIANT value) override;
  VARIANT GetVariant() const override;  // VT_I4
  std::unique_ptr<SysVal> Clone() const override;
  // Checks the range (see SetRangedValue).
  virtual void SetValue(int value);

  int GetValue() const { return m_range.value; }
  const RangedInt& GetRange() const { return m_range; }

  // The integer of a VARIANT as SetValue takes it; another type throws GE3D::Exception
  // "The input variant parameter is not of integer type.".
  static int ConvAsInt(const VARIANT& v);

 protected:
  RangedInt m_range;
};

class SysValFlg : public SysValInt {
 public:
  explicit SysValFlg(const XMLIF::Element* elm);

  int GetType() const override { return enmSysValTypeFlg; }
  CString GetTypeName() const override { return L"Flg"; }
  bool CheckValue(const VARIANT& candidate, CString& message) override;
  // VT_I2 and VT_I4: the number; VT_BSTR: the caption of an item in the current language.
  void SetValue(VARIANT value) override;
  VARIANT GetVariant() const override;  // VT_BSTR with the caption of the current value
  std::unique_ptr<SysVal> Clone() const override;
  using SysValInt::SetValue;
  // The caption of the item whose value is the current value; empty when no item has it.
  virtual CString GetItemCaption() const;

  // Item value to caption, from the Item elements below the definition, read anew on every call; of two
  // items with one value the first wins.
  std::map<int, CString> GetItems() const;
  // The value of the first item (in ascending value order) whose caption is exactly caption.
  bool FindItemValue(const CString& caption, int& value) const;
  // Whether an item has the value (reads no caption, so it works before the language is known).
  bool HasItemValue(int value) const;

 private:
  int ConvAsItemValue(const VARIANT& v) const;
};

class SysValColor : public SysValInt {
 public:
  // The Value attribute must exist and name a colour of the colour table.
  explicit SysValColor(const XMLIF::Element* elm);

  int GetType() const override { return enmSysValTypeColor; }
  CString GetTypeName() const override { return L"Color"; }
  bool CheckValue(const VARIANT& candidate, CString& message) override;
  // VT_BSTR: a colour name; any other type: the integer types of Int.
  void SetValue(VARIANT value) override;
  std::unique_ptr<SysVal> Clone() const override;
  using SysValInt::SetValue;

  // red + 256 x green + 65536 x blue of a colour name; an unknown name throws GE3D::Exception.
  static int ColorOfName(const CString& name);

 private:
  static int ConvAsColor(const VARIANT& v);
};

}  // namespace GLOBAL
