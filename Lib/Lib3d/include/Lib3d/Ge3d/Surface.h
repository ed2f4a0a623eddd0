// The root of the surfaces: the property set of a surface without values of its own.
#pragma once

#include "Lib3d/Ge3d/Entity.h"

namespace GE3D {

// The surfaces (plane, cone, sphere, torus, extrusion and revolution) derive from it.
class Surface : public Entity {
 public:
  // A new empty set named after Surface; the swept and revolved surfaces take it for their base's part.
  PSET::PropertySet* GetPset() const override;
};

}  // namespace GE3D
