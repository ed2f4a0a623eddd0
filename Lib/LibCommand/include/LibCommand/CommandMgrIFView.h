// What the command manager asks of the active 3D view: rubber-band previews, zooming to two points and the
// window-rectangle test. The display engine implements it; the main frame forwards it to the active view.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/Curve3d.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Point3d.h"

namespace COMMAND {

class CommandMgrIFView {
 public:
  // Replaces the view's preview curves by copies of these, in order, and redraws; an empty list clears the
  // previews (every command does so when it is destroyed). The curves stay the caller's.
  virtual void SetRubberBands(const std::vector<const GE3D::Curve3d*>& curves) = 0;
  // Adds a copy of one preview curve, without redrawing. The curve stays the caller's.
  virtual void AddRubberBand(const GE3D::Curve3d* curve) = 0;
  // Zooms to the box that the two points span.
  virtual void ZoomToPoints(const GE3D::Point3d& pt1, const GE3D::Point3d& pt2) = 0;
  // True when the two points span a rectangle in the window.
  virtual bool IsWindowRect(const GE3D::Point3d& pt1, const GE3D::Point3d& pt2) = 0;
  // Reserved slots: the views of this system answer them without effect (the first returns 0).
  virtual int ReservedOp5(const GE3D::Matrix3d& matrix, int value) = 0;
  virtual void ReservedOp6(int value) = 0;
  virtual ~CommandMgrIFView();
};

}  // namespace COMMAND
