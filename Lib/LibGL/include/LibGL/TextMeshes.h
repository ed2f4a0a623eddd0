// Text placed in model space as meshes: the outlines of a text as line meshes and its filled face as one facet.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Util/Color.h"

namespace GL3D {

class MeshA;
class Model;

// Meshes in the model from 2D contours (x right, y up; a closed contour repeats its first point), each point
// lifted to z = 0 and moved by the placement. With outline, one line mesh of one strip per contour, in order,
// in the default mesh colour. With filled, one facet of the colour: the contours that bound a plane (at least
// three points apart, the closing repeat not counted) tessellated together by the odd rule, so that counters
// become holes; collinear triangles are dropped and every triangle faces along the placement's z axis. The
// line meshes come first, then the facet (none when no contour bounds a plane). Asserts "!(!outline & !filled)".
std::vector<MeshA*> CreateTextMeshes(Model& model, const std::vector<std::vector<GE3D::Point2d>>& contours,
                                     const GE3D::Matrix3d& placement, const DRAWING::Color& color, bool outline,
                                     bool filled);

}  // namespace GL3D
