// The common base of the straight-edged planar curves: segment, ray, rectangle and polyline.
#pragma once

#include "Lib3d/Ge3d/Curve2d.h"

namespace GE3D {

class LinearEnt2d : public Curve2d {};

}  // namespace GE3D
