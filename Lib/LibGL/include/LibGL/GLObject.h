// The base of the display engine's drawable objects: models, meshes and clip planes.
#pragma once

#include "Lib3d/Ge3d/AbstructObject.h"

namespace GL3D {

class Object : public ABSTRUCT::OBJECT {
 public:
  Object() = default;
  Object(const Object&) = default;
  Object& operator=(const Object&) = default;
  ~Object() override = default;
};

}  // namespace GL3D
