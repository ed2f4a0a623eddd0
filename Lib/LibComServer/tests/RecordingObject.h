// The base of the recording objects (generated/RecordingObjects.h): an automation object of one interface whose
// members record their names and in values, and fill their outs from their vtable slot, so that a test sees which
// member a late-bound call reached and with what.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "LibComServer/TCoClass.h"
#include "LibComServer/generated/Interfaces.h"
#include "LibUnitTest/CountingDispatch.h"

namespace LibComServer::Testing {

class RecordingLog {
 public:
  virtual ~RecordingLog() = default;
  virtual IDispatch* Dispatch() = 0;
  virtual LONG Count() const = 0;
  virtual ComHandle Handle() const = 0;

  std::vector<std::string> calls;  // the members reached, as get_X, put_X or the method's name
  std::vector<VARIANT> args;       // the in values of the last call

  // What an out of a member in that slot receives.
  static CString TextOf(int slot) { return CString(L"slot ") + CString(std::to_wstring(slot).c_str()); }
  static LONG NumberOf(int slot) { return slot; }
  static DOUBLE RealOf(int slot) { return slot + 0.5; }
};

template <class I>
class RecordingBase : public TCoClass<I>, public RecordingLog {
 public:
  explicit RecordingBase(REFIID iid) : TCoClass<I>(iid) {}
  IDispatch* Dispatch() override { return this; }
  LONG Count() const override { return this->RefCount(); }
  ComHandle Handle() const override { return TCoClass<I>::Handle(); }
  const char* GetCoClassName() override { return "Recording"; }

 protected:
  template <class... Ins>
  void Record(const char* name, const Ins&... ins) {
    calls.emplace_back(name);
    args.clear();
    (args.push_back(ToVariant(ins)), ...);
  }

  static VARIANT ToVariant(BSTR text) {
    VARIANT v;
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocStringLen(text, SysStringLen(text));
    return v;
  }
  static VARIANT ToVariant(const VARIANT& value) { return value; }
  static VARIANT ToVariant(DOUBLE value) {
    VARIANT v;
    v.vt = VT_R8;
    v.dblVal = value;
    return v;
  }
  static VARIANT ToVariant(VARIANT_BOOL value) {
    VARIANT v;
    v.vt = VT_BOOL;
    v.boolVal = value;
    return v;
  }
  template <class T>
  requires std::is_integral_v<T> || std::is_enum_v<T>
  static VARIANT ToVariant(T value) {
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = static_cast<LONG>(value);
    return v;
  }
  template <class T>
  static VARIANT ToVariant(T* object) {
    return LIBUNITTEST::DispatchVariant(object);
  }

  static void Fill(int slot, BSTR* out) { *out = SysAllocString(TextOf(slot).GetString()); }
  static void Fill(int slot, DOUBLE* out) { *out = RealOf(slot); }
  static void Fill(int, VARIANT_BOOL* out) { *out = VARIANT_TRUE; }
  static void Fill(int slot, VARIANT* out) {
    VariantClear(out);
    out->vt = VT_I4;
    out->lVal = NumberOf(slot);
  }
  template <class T>
  requires std::is_integral_v<T> || std::is_enum_v<T>
  static void Fill(int slot, T* out) { *out = static_cast<T>(NumberOf(slot)); }
  template <class T>
  static void Fill(int, T** out) {
    *out = nullptr;
  }
};

}  // namespace LibComServer::Testing
