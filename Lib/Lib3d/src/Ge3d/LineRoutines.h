// The routines that the planar and the space line segment share: the distance to a ray and the split at a
// parameter. Each template has an instance for Line2d and one for Line3d.
#pragma once

#include <algorithm>
#include <vector>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Curve.h"
#include "Lib3d/Ge3d/ParamDomain.h"

namespace GE3D {

// 0 when the segment meets the ray's line (for either nf); else the ray's distance to the nearer
// (NEARFAR_NEAR) or the farther (NEARFAR_FAR) end point. Another nf fails "FALSE".
template <class LineT, class RayT>
double _Line2d3dGetDistanceToRayT(const LineT& line, const RayT& ray, NEARFAR nf) {
  std::vector<decltype(line.m_pt1)> pts;
  line.GetIntPt(&ray, pts);
  if (!pts.empty()) return 0.0;
  const double d1 = ray.GetDistanceTo(line.m_pt1);
  const double d2 = ray.GetDistanceTo(line.m_pt2);
  if (nf == NEARFAR_NEAR) return std::min(d1, d2);
  if (nf == NEARFAR_FAR) return std::max(d1, d2);
  GE3D_ASSERT_FALSE();
  return 0.0;
}

// new segments of the line cut at param, asserted to lie in its domain: one copy when param is within the
// scale tolerance of an end, else the part before and the part after it. A piece shorter than the point
// tolerance fails the segment's "SanityCheck(pt1, pt2)".
template <class LineT, class CurveT>
std::vector<CurveT*> Split(const LineT& line, const double& param) {
  const ParamDomain pd = line.GetParamDomain();
  GE3D_ASSERT(pd.IsContain(param, BORDER_INCLUDE));
  const std::vector<ParamDomain> pds = pd.Split(param);
  GE3D_ASSERT(pds.size() == 1 || pds.size() == 2);
  std::vector<CurveT*> pieces;
  try {
    for (const ParamDomain& piece : pds)
      pieces.push_back(new LineT(line.GetPtByParam(piece.m_min), line.GetPtByParam(piece.m_max)));
  } catch (...) {
    for (CurveT* done : pieces) delete done;
    throw;
  }
  return pieces;
}

}  // namespace GE3D
