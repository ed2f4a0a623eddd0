// System variables by name for add-ins: typed getters and setters over the current definitions object.
#include "LibGlobal/SysValHelper.h"

#include "LibGlobal/Global.h"
#include "LibGlobal/GlobalSysValContainer.h"
#include "LibGlobal/SysValBool.h"
#include "LibGlobal/SysValInt.h"
#include "LibGlobal/SysValPoint.h"
#include "LibGlobal/SysValReal.h"
#include "LibGlobal/SysValStr.h"

namespace GLOBAL {

// Reads and writes system variables by name for callers that know the type they want. A getter
// looks the variable up as that type and returns its value. A setter passes the value to the
// variable's own SetValue, so the rules of that type apply, and then calls StoreChangedSysVals.
// The order matters: the store has to see the new value, and if SetValue throws, the store is not
// reached. Setting several variables in a row runs the store once for each.
bool SysValHelper::GetBool(const CString& name) { return _GetSysVal<SysValBool>(name)->GetValue(); }
int SysValHelper::GetInt(const CString& name) { return _GetSysVal<SysValInt>(name)->GetValue(); }
double SysValHelper::GetReal(const CString& name) { return _GetSysVal<SysValReal>(name)->GetValue(); }
CString SysValHelper::GetStr(const CString& name) { return _GetSysVal<SysValStr>(name)->GetValue(); }
GE3D::Point2d SysValHelper::GetPt2d(const CString& name) { return _GetSysVal<SysValPt2d>(name)->GetValue(); }
GE3D::Point3d SysValHelper::GetPt3d(const CString& name) { return _GetSysVal<SysValPt3d>(name)->GetValue(); }

// Each setter stores what it changed at once, as the options dialog does.
void SysValHelper::SetBool(const CString& name, bool value) {
  _GetSysVal<SysValBool>(name)->SetValue(value);
  StoreChangedSysVals();
}
void SysValHelper::SetInt(const CString& name, int value) {
  _GetSysVal<SysValInt>(name)->SetValue(value);
  StoreChangedSysVals();
}
void SysValHelper::SetReal(const CString& name, double value) {
  _GetSysVal<SysValReal>(name)->SetValue(value);
  StoreChangedSysVals();
}
void SysValHelper::SetStr(const CString& name, const CString& value) {
  // GetString picks the text overload of SetValue, so no VARIANT has to be built and released for
  // the call.
  _GetSysVal<SysValStr>(name)->SetValue(value.GetString());
  StoreChangedSysVals();
}
void SysValHelper::SetPt2d(const CString& name, const GE3D::Point2d& value) {
  _GetSysVal<SysValPt2d>(name)->SetValue(value);
  StoreChangedSysVals();
}
void SysValHelper::SetPt3d(const CString& name, const GE3D::Point3d& value) {
  _GetSysVal<SysValPt3d>(name)->SetValue(value);
  StoreChangedSysVals();
}

}  // namespace GLOBAL
