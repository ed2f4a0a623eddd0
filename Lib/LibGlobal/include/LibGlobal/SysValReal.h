// A real-number system variable with an optional range.
#pragma once

#include "LibGlobal/RangedValue.h"
#include "LibGlobal/SysVal.h"

namespace GLOBAL {

class SysValReal : public SysVal {
 public:
  explicit SysValReal(const XMLIF::Element* elm);

  int GetType() const override { return enmSysValTypeReal; }
  CString GetTypeName() const override { return L"Real"; }
  bool CheckValue(const VARIANT& candidate, CString& message) override;
  void SetValue(VARIANT value) override;  // VT_R4 and VT_R8
  VARIANT GetVariant() const override;    // VT_R8
  std::unique_ptr<SysVal> Clone() const override;
  virtual void SetValue(double value);  // checks the range

  double GetValue() const { return m_range.value; }
  const RangedReal& GetRange() const { return m_range; }

  // VT_R4 (widened) and VT_R8; another type throws GE3D::Exception "The input variant parameter is not of
  // real type.".
  static double ConvAsReal(const VARIANT& v);

 private:
  RangedReal m_range;
};

}  // namespace GLOBAL
