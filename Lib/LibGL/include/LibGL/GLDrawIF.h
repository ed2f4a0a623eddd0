// The drawer's colour source: the selection and pre-selection colours and the shade mode of the port drawn.
#pragma once

#include "Lib3d/Util/Color.h"

namespace GL3D {

class GLDrawIF {
 public:
  // 0 selected lines, 1 selected faces, 2 and 3 pre-selection; other indexes fail "FALSE".
  virtual DRAWING::Color GLDrawIF_GetColor(const int* index) = 0;
  // 0 faces with edges, 1 translucent, 2 lines only.
  virtual int GLDrawIF_GetShadeMode() = 0;

 protected:
  ~GLDrawIF() = default;
};

}  // namespace GL3D
