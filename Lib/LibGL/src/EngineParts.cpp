// The rubber bands of the view engine.
#include <algorithm>

#include "GLApi.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/CompositeCurve2d.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "LibGL/GLViewPortA.h"
#include "LibGL/MeshA.h"
#include "LibGL/RubberBand.h"

namespace GL3D {

// Keeps a rubber band's curve as the result of Copy(), which the destructor deletes, so that
// pointer must belong to this object alone; a planar curve over a composite 2D curve trips an
// assertion first.
RubberBandCurve2d::RubberBandCurve2d(const GE3D::Curve3d& curve) : m_curve(nullptr) {
  if (const auto* planar = dynamic_cast<const GE3D::PlanerCurve3d*>(&curve)) {
    if (dynamic_cast<const GE3D::CompositeCurve2d*>(planar->GetCurve2d())) {
      GE3D_ASSERT_AT(false, L"FALSE", L"", L"RubberBandCurve2d");
    }
  }
  m_curve = static_cast<GE3D::Curve3d*>(curve.Copy());
}

RubberBandCurve2d::~RubberBandCurve2d() { delete m_curve; }

}  // namespace GL3D
