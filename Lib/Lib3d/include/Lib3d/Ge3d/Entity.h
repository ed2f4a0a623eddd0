// The root of the curves and surfaces: a geometric object that can be compared with another of its class.
#pragma once

#include "Lib3d/Ge3d/Object.h"

namespace GE3D {

class Entity : public Object {
 public:
  // False unless other is of this object's class (or derived from it); then whether the defining values
  // agree within the tolerances the class names.
  virtual bool isEqualTo(const Entity* other) const = 0;
};

}  // namespace GE3D
