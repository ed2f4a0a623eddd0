// The bounding sphere about the centre of a point set's box.
#include "Lib3d/Ge3d/BoundingSphere.h"

#include <algorithm>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Extent3d.h"
#include "Lib3d/Ge3d/Serialize.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Pset/PropertySet.h"

namespace GE3D {

// Centres a sphere on the middle of the points' box and grows it to the farthest point, so it
// reaches them all without having to be the smallest such sphere; the dump, archive and property
// set then carry that centre and radius.
BoundingSphere::BoundingSphere(const std::vector<Point3d>& pts) : m_pt(), m_rad(-DBL_MAX) {
  GE3D_ASSERT(pts.size() > 0);
  m_pt = Extent3d(pts).GetCenterPt();
  // The radius starts at -DBL_MAX, so the first distance replaces it; one point alone gives 0.
  for (const Point3d& pt : pts) m_rad = std::max(m_rad, m_pt.distanceTo(pt));
}

CString BoundingSphere::Debug() const {
  CString text;
  text.Format(L"BoundingSphere[%d] start\n%s", GetDebugId(this), GetIndentStr(1));
  text.AppendFormat(L"m_pt.x=%f, m_pt.y=%f, m_pt.z=%f, m_rad=%f\n", m_pt.x, m_pt.y, m_pt.z, m_rad);
  return text;
}

void BoundingSphere::Serialize(CArchive& ar) {
  SerializeInt(ar, 0);
  m_pt.Serialize(ar);
  SerializeDouble(ar, m_rad);
}

PSET::PropertySet* BoundingSphere::GetPset() const {
  return new PSET::PropertySet(nullptr, GetPsetName<BoundingSphere>(),
                               {m_pt.GetPset(), new PSET::PropertyReal(nullptr, L"rad", m_rad)});
}

}  // namespace GE3D
