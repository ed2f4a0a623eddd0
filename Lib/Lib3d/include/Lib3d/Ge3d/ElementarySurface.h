// The common base of the analytic surfaces (plane, cone, sphere and torus): the first part of their property
// sets.
#pragma once

#include <initializer_list>

#include "Lib3d/Ge3d/Surface.h"

namespace GE3D {

class ElementarySurface : public Surface {
 public:
  // A new empty set named after ElementarySurface: the first child of every analytic surface's set.
  PSET::PropertySet* GetPset() const override;

 protected:
  // The archive form of the analytic surfaces: three zero words (read and ignored when loading), the
  // placement, then the values as doubles. Loading reads everything before it changes anything.
  static void SerializePlacement(CArchive& ar, Matrix3d& mat3d, std::initializer_list<double*> values);
};

}  // namespace GE3D
