// The common base of the straight space curves: segment, ray and polyline.
#pragma once

#include "Ge3d/Curve3d.h"

namespace GE3D {

class LinearEnt3d : public Curve3d {
 public:
  // The base's part of a straight curve's property set: a set named after LinearEnt3d whose only child is
  // the Curve3d set.
  PSET::PropertySet* GetPset() const override;
};

}  // namespace GE3D
