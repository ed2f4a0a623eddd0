// Polygons in the plane and in space: dumps, archives and property sets.
#include <cstdint>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Polygon2d.h"
#include "Lib3d/Ge3d/Polygon3d.h"
#include "Lib3d/Ge3d/Serialize.h"
#include "Lib3d/Pset/PropertySet.h"
#include "Lib3d/Util/GDebug.h"

namespace GE3D {

namespace {

// The count (64-bit), then each point. Loading replaces the list; a count that the remaining data cannot
// hold raises the archive's end-of-file error before anything is allocated.
template <class P>
void SerializePointList(CArchive& ar, std::vector<P>& pts, std::uint64_t bytesPerPoint) {
  if (ar.IsStoring()) {
    ar << static_cast<std::uint64_t>(pts.size());
    for (P& pt : pts) pt.Serialize(ar);
    return;
  }
  std::uint64_t count = 0;
  ar >> count;
  if (count > ar.GetRemaining() / bytesPerPoint) throw CArchiveException(CArchiveException::endOfFile);
  pts.clear();
  pts.reserve(count);
  for (std::uint64_t i = 0; i < count; ++i) pts.emplace_back(ar);
}

template <class P>
PSET::PropertySet* NewPointsSet(const CString& name, const std::vector<P>& pts) {
  std::vector<PSET::Property*> children;
  children.reserve(pts.size());
  for (const P& pt : pts) children.push_back(pt.GetPset());
  return new PSET::PropertySet(nullptr, name, std::move(children));
}

// The archive form of one point: the version word and its doubles.
constexpr std::uint64_t kPoint2dBytes = 4 + 2 * 8;
constexpr std::uint64_t kPoint3dBytes = 4 + 3 * 8;

}  // namespace

Polygon2d::Polygon2d(CArchive& ar) {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

CString Polygon2d::Debug() const { return UTIL_DEBUG::GDEBUG::PolylineStr(m_pts); }

void Polygon2d::Serialize(CArchive& ar) {
  SerializeInt(ar, 0);
  SerializePointList(ar, m_pts, kPoint2dBytes);
}

PSET::PropertySet* Polygon2d::GetPset() const { return NewPointsSet(GetPsetName<Polygon2d>(), m_pts); }

Polygon3d::Polygon3d(CArchive& ar) {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

CString Polygon3d::Debug() const { return UTIL_DEBUG::GDEBUG::PolylineStr(m_pts); }

void Polygon3d::Serialize(CArchive& ar) {
  SerializeInt(ar, 0);
  SerializePointList(ar, m_pts, kPoint3dBytes);
}

PSET::PropertySet* Polygon3d::GetPset() const { return NewPointsSet(GetPsetName<Polygon3d>(), m_pts); }

}  // namespace GE3D
