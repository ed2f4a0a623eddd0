// The common base of the straight space curves: segment, ray and polyline.
#pragma once

#include "Lib3d/Ge3d/Curve3d.h"

namespace GE3D {

class LinearEnt3d : public Curve3d {
 public:
  // The base's part of a straight curve's property set: a set named after LinearEnt3d whose only child is
  // the Curve3d set.
  PSET::PropertySet* GetPset() const override;

  using Curve3d::GetVectorizedPt;
  // The straight classes' whole curve: the first form with an empty list (their defining points).
  std::vector<Point3d> GetVectorizedPt() const override { return GetVectorizedPt(std::vector<double>()); }
};

}  // namespace GE3D
