// The text dump of point lists, written with the number of decimals of the process's one debug-output object.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "LibPlatform/CString.h"

namespace UTIL_DEBUG {

struct GDEBUG {
  explicit GDEBUG(int decimals) : m_decimals(decimals) {}
  virtual ~GDEBUG() = default;

  // The process's object: 6 decimals. It never changes.
  static const GDEBUG& GetDefault();

  // "_POLYLINE3D\n", then each point's ToStr with the decimals of the default object, each followed by "\n".
  // The planar form writes two coordinates per line under the same first line.
  static CString PolylineStr(const std::vector<GE3D::Point2d>& pts);
  static CString PolylineStr(const std::vector<GE3D::Point3d>& pts);

  int m_decimals;  // decimals of a written coordinate
};

}  // namespace UTIL_DEBUG
