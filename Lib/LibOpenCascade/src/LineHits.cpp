// Crossings of a line with the faces of a shape, by OpenCASCADE's face intersector.
#include "LineHits.h"

#include <BRep_Tool.hxx>
#include <GeomLProp_SLProps.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>

#include "Lib3d/Ge3d/Tolerance.h"
#include "LibOpenCascade/OccHelper.h"

namespace LIBOPENCASCADE {

std::vector<LineHit> IntersectLine(const TopoDS_Shape& shape, const GE3D::Ray3d& ray) {
  IntCurvesFace_ShapeIntersector intersector;
  intersector.Load(shape, GTOL::kDefault.GetPtTol());
  intersector.Perform(OccHelper::ConvertToLin(ray), -DBL_MAX, DBL_MAX);
  // Keyed by the signed distance along the line: a point met twice (on the edge between two faces) is kept
  // once, while two points at the same distance on either side of the origin are both kept.
  std::map<double, LineHit> bySignedDistance;
  if (intersector.IsDone()) {
    for (int i = 1; i <= intersector.NbPnt(); ++i) {
      const TopoDS_Face& face = intersector.Face(i);
      GeomLProp_SLProps props(BRep_Tool::Surface(face), intersector.UParameter(i), intersector.VParameter(i), 1, 0.01);
      const GE3D::Point3d point = OccHelper::ConvertToPoint3d(intersector.Pnt(i));
      const double distance = point.distanceTo(ray.m_pt);
      const double signedDistance = ray.m_dir.dotProduct(point - ray.m_pt) < 0.0 ? -distance : distance;
      bySignedDistance.try_emplace(signedDistance,
                                   LineHit{face, point, OccHelper::ConvertToUnitVector3d(props.Normal())});
    }
  }
  std::vector<std::pair<double, LineHit>> hits(bySignedDistance.begin(), bySignedDistance.end());
  std::stable_sort(hits.begin(), hits.end(),
                   [](const auto& a, const auto& b) { return std::fabs(a.first) < std::fabs(b.first); });
  std::vector<LineHit> sorted;
  sorted.reserve(hits.size());
  for (auto& [distance, hit] : hits) sorted.push_back(std::move(hit));
  return sorted;
}

}  // namespace LIBOPENCASCADE
