// The text dump of point lists.
#include "Lib3d/Util/GDebug.h"

namespace UTIL_DEBUG {

namespace {

// Both overloads go through one template, so lists of 2d and 3d points get the same _POLYLINE3D
// heading, then one line per point; an empty list gives the heading alone.
template <class P>
CString PolylineStrT(const std::vector<P>& pts) {
  const int decimals = GDEBUG::GetDefault().m_decimals;
  CString text(L"_POLYLINE3D\n");
  for (const P& pt : pts) text += pt.ToStr(decimals) + L"\n";
  return text;
}

}  // namespace

const GDEBUG& GDEBUG::GetDefault() {
  static const GDEBUG instance(6);
  return instance;
}

CString GDEBUG::PolylineStr(const std::vector<GE3D::Point2d>& pts) { return PolylineStrT(pts); }

CString GDEBUG::PolylineStr(const std::vector<GE3D::Point3d>& pts) { return PolylineStrT(pts); }

}  // namespace UTIL_DEBUG
