// System variables by name for add-ins: typed getters and setters over the current definitions object.
//
// The application's add-in interface offers these as its nested SysValHelper. They have default
// visibility and the executable is linked with its symbols exported, so a shared object loaded later
// resolves them in the executable.
#pragma once

#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "LibPlatform/CString.h"

namespace GLOBAL {

class __attribute__((visibility("default"))) SysValHelper {
 public:
  // A name that no definition declares fails the assertion "sysVal", a variable of another type "sysValT".
  static bool GetBool(const CString& name);
  static int GetInt(const CString& name);  // Int, Flg and Color variables
  static double GetReal(const CString& name);
  static CString GetStr(const CString& name);  // Str, FilePath, FolderPath and Font variables
  static GE3D::Point2d GetPt2d(const CString& name);
  static GE3D::Point3d GetPt3d(const CString& name);

  // The setters of the variables: a value outside an Int or Real variable's range throws a CString.
  static void SetBool(const CString& name, bool value);
  static void SetInt(const CString& name, int value);
  static void SetReal(const CString& name, double value);
  static void SetStr(const CString& name, const CString& value);
  static void SetPt2d(const CString& name, const GE3D::Point2d& value);
  static void SetPt3d(const CString& name, const GE3D::Point3d& value);
};

}  // namespace GLOBAL
