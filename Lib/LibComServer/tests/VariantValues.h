// Test support: automation values the tests pass to the objects' members.
#pragma once

#include "LibPlatform/Variant.h"

namespace LibComServer::Testing {

inline VARIANT Long(LONG value) {
  VARIANT v;
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

inline VARIANT Real(double value) {
  VARIANT v;
  v.vt = VT_R8;
  v.dblVal = value;
  return v;
}

// A VT_BSTR value owning a new copy of text.
inline VARIANT Text(const wchar_t* text) {
  VARIANT v;
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(text);
  return v;
}

// A BSTR argument owning its text, freed after the call.
class BstrArg {
 public:
  explicit BstrArg(const wchar_t* text) : m_text(SysAllocString(text)) {}
  BstrArg(const BstrArg&) = delete;
  BstrArg& operator=(const BstrArg&) = delete;
  ~BstrArg() { SysFreeString(m_text); }
  operator BSTR() const { return m_text; }

 private:
  BSTR m_text;
};

}  // namespace LibComServer::Testing
