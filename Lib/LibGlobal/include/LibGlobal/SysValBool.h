// A switch system variable.
#pragma once

#include "LibGlobal/SysVal.h"

namespace GLOBAL {

class SysValBool : public SysVal {
 public:
  // Value: the Value text read as a decimal integer is not 0 (false when empty or absent).
  explicit SysValBool(const XMLIF::Element* elm);

  int GetType() const override { return enmSysValTypeBool; }
  CString GetTypeName() const override { return L"Bool"; }
  bool CheckValue(const VARIANT& candidate, CString& message) override;
  void SetValue(VARIANT value) override;  // what ConvAsBool takes
  VARIANT GetVariant() const override;    // VT_BOOL
  std::unique_ptr<SysVal> Clone() const override;
  virtual void SetValue(bool value) { m_value = value; }

  bool GetValue() const { return m_value; }

 private:
  bool m_value = false;
};

}  // namespace GLOBAL
