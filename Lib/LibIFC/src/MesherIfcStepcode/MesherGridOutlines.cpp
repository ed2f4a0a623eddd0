// The points of a grid axis or tag circle at the mesher's vectorize interval, and the outlines of an axis's tag.
#include "Lib3d/Ge3d/Curve2d.h"
#include "Lib3d/Ge3d/Matrix2d.h"
#include "Lib3d/Ge3d/StepData.h"
#include "Lib3d/Ge3d/TextOutline.h"
#include "MesherIfcStepcode/MesherIfcStepcodeImp.h"

namespace LIBIFC {

namespace {

// The text outline's anchor: the middle of the bounding box at the origin.
constexpr int kCentred = 4;

}  // namespace

void MesherIfcStepcode::Imp::VectorizeCurve(const GE3D::Curve2d& curve, std::vector<GE3D::Point2d>& points,
                                            double scale) const {
  const GE3D::ScopedStepData step(m_config.m_vectorizeInterval * scale);
  std::vector<GE3D::Point2d> vectorized = curve.GetVectorizedPt();
  points.insert(points.end(), vectorized.begin(), vectorized.end());
}

std::vector<std::vector<GE3D::Point2d>> MesherIfcStepcode::Imp::CreateTagOutlines(const CString& text,
                                                                                  const GE3D::Point2d& position,
                                                                                  double angle, double height,
                                                                                  double scale) {
  std::vector<std::vector<GE3D::Point2d>> outlines = CreateStrFromGDIPath(text, kCentred, height, CString());
  GE3D::Matrix2d placement;
  placement.setToRotation(angle);
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 2; ++c) placement.entry[r][c] *= scale;
  }
  placement.entry[0][2] = position.x;
  placement.entry[1][2] = position.y;
  for (std::vector<GE3D::Point2d>& outline : outlines) {
    for (GE3D::Point2d& point : outline) point.transformBy(placement);
  }
  return outlines;
}

}  // namespace LIBIFC
