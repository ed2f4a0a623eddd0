// A node of the view-port tree: a rectangle of the view window in OpenGL window pixels (origin at the lower
// left of the client area, y up), split in two along x or y at a ratio, or a leaf that is a view port.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Util/NodeA.h"

namespace GL3D {

class GLViewPortNodeA : public UTIL::NodeA<GLViewPortNodeA> {
 public:
  // Split kinds: a leaf (view port), children side by side (the first on the left), children one above the
  // other (the first at the bottom).
  enum SplitKind : int { kLeaf = 0, kSplitX = 1, kSplitY = 2 };

  // Registers itself as the parent's child when a parent is given.
  GLViewPortNodeA(GLViewPortNodeA* parent, int splitKind, double ratio);
  ~GLViewPortNodeA() override = default;

  // Stores the rectangle and passes the matching parts to the children. Kinds 1 and 2 assert
  // "vec.size() == 2", kind 0 "vec.size() == 0", any other kind fails "FALSE".
  void SetDimAll(double x, double y, double width, double height);
  // The rectangle truncated toward zero; asserts "IsValid()" (laid out at least once).
  void GetDim(int& x, int& y, int& width, int& height) const;
  bool IsValid() const;
  // Puts the replacement in the child's place (same position in the list) and makes this node its parent; the
  // child leaves the list without being deleted (the caller owns it now). False when it is not a child.
  bool ReplaceChild(GLViewPortNodeA* child, GLViewPortNodeA* replacement);
  // The edges bottom, right, top, left.
  std::vector<GE3D::Line2d> GetBorderLines() const;
  // The edge whose supporting line is nearest to the point; the earlier edge on a tie.
  GE3D::Line2d GetNearestBorderLine(const GE3D::Point2d& point) const;

  double m_x;  // DBL_MAX until laid out
  double m_y;
  double m_width;
  double m_height;
  double m_ratio;  // share of the first child
  int m_splitKind;
};

}  // namespace GL3D
