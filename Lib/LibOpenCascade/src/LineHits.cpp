// Crossings of a line with the faces of a shape, by OpenCASCADE's face intersector.
#include "LineHits.h"

#include <BRep_Tool.hxx>
#include <GeomLProp_SLProps.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <cfloat>
#include <map>

#include "Lib3d/Ge3d/Tolerance.h"
#include "LibOpenCascade/OccHelper.h"

namespace LIBOPENCASCADE {

std::vector<LineHit> IntersectLine(const TopoDS_Shape& shape, const GE3D::Ray3d& ray) {
  IntCurvesFace_ShapeIntersector intersector;
  intersector.Load(shape, GTOL::kDefault.GetPtTol());
  intersector.Perform(OccHelper::ConvertToLin(ray), -DBL_MAX, DBL_MAX);
  std::map<double, LineHit> byDistance;
  if (intersector.IsDone()) {
    for (int i = 1; i <= intersector.NbPnt(); ++i) {
      const TopoDS_Face& face = intersector.Face(i);
      GeomLProp_SLProps props(BRep_Tool::Surface(face), intersector.UParameter(i), intersector.VParameter(i), 1, 0.01);
      const GE3D::Point3d point = OccHelper::ConvertToPoint3d(intersector.Pnt(i));
      byDistance.try_emplace(point.distanceTo(ray.m_pt),
                             LineHit{face, point, OccHelper::ConvertToUnitVector3d(props.Normal())});
    }
  }
  std::vector<LineHit> hits;
  hits.reserve(byDistance.size());
  for (auto& [distance, hit] : byDistance) hits.push_back(std::move(hit));
  return hits;
}

}  // namespace LIBOPENCASCADE
