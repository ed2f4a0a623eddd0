// Rectangle selection: the facets of a set of display models that lie in a window rectangle under a port's
// matrices, every corner inside (window selection) or, in crossing selection, also those with a triangle edge
// across the rectangle's outline at a point that the section planes do not cut away. Runs on the
// user-interface thread with the view's context current.
#pragma once

#include <memory>
#include <vector>

#include "Lib3d/Ge3d/Plane.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "LibGL/GLTransform.h"
#include "LibGL/GLViewPortIF.h"

namespace GL3D {

class Facet;
class Model;

class GLSelection : public GLTransformIF {
 public:
  // Keeps the three and makes the port's matrices current (they stay current for the selections that follow).
  // Asserts "m_IF".
  GLSelection(std::vector<Model*> models, std::vector<GE3D::Plane> planes, GLSelectionIF* source);
  virtual ~GLSelection();
  GLSelection(const GLSelection&) = delete;
  GLSelection& operator=(const GLSelection&) = delete;

  void GLTransformIF_SetMatrices() override;

  // The shown facets of the models, in model and facet order, that lie in the rectangle between the two
  // window points (GL window coordinates). Empty when the points coincide. Throws _WindowToObjectError when a
  // crossing cannot be taken back into the model with section planes present.
  std::vector<Facet*> SelectFacets(const GE3D::Point2d& p1, const GE3D::Point2d& p2, bool crossing);

  // The test of one facet against the box (min x, min y, max x, max y) and the closed outline (five points)
  // under the matrices of projection.
  bool IsFacetSelected(const Facet& facet, bool crossing, const std::vector<GE3D::Plane>& planes, const double box[4],
                       const std::vector<GE3D::Point2d>& outline, const GLProjection& projection);

  GLSelectionIF* m_IF;  // not owned
  std::vector<Model*> m_models;
  std::vector<GE3D::Plane> m_planes;
  std::unique_ptr<GLTransform> m_transform;

 private:
  std::vector<double> m_window;  // the projected corners of the facet being tested: x, y, depth each
};

}  // namespace GL3D
