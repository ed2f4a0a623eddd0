// The one-operation interfaces a view port implements: loading its matrices for a window/model conversion, a
// pixel-length measurement or a selection test; its animation's view transform; and its grid's frame.
#pragma once

#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Transform3d.h"

namespace GL3D {

// Loads the implementer's projection, model-view matrix and GL viewport into the current context.
class GLTransformIF {
 public:
  virtual void GLTransformIF_SetMatrices() = 0;

 protected:
  ~GLTransformIF() = default;
};

class GLOnePixLenObjIsoIF {
 public:
  virtual void GLOnePixLenObjIsoIF_SetMatrices() = 0;

 protected:
  ~GLOnePixLenObjIsoIF() = default;
};

class GLSelectionIF {
 public:
  virtual void GLSelectionIF_SetMatrices() = 0;

 protected:
  ~GLSelectionIF() = default;
};

class GLViewPortA;

// What a view animation moves: the view transform of a port (point = the translation column, rotation, scale =
// the zoom scale m[3][3]).
class TimerMgrIF {
 public:
  virtual GE3D::Transform3d TimerMgrIF_GetTransform3d() = 0;
  // Makes the transform the view matrix; port is the port the animation was started for.
  virtual void TimerMgrIF_SetTransform3d(GLViewPortA* port, const GE3D::Transform3d& transform) = 0;
  virtual void TimerMgrIF_Redraw() = 0;

 protected:
  ~TimerMgrIF() = default;
};

// The frame of the grid drawn in a port.
class GridMgrIF {
 public:
  virtual GE3D::Matrix3d GridMgrIF_GetUCS() = 0;
  virtual GLTransformIF* GridMgrIF_GetGLTransformIF() = 0;

 protected:
  ~GridMgrIF() = default;
};

}  // namespace GL3D
