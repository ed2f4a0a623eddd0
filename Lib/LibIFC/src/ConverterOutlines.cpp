// The parametric profiles (I shape, L shape, C shape, hollow rectangle) as outlines: each is a fixed table of
// relative moves walked from a start corner, and one builder turns any table into a closed chain of lines
// and fillet arcs.
#include "Converter.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Arc2d.h"
#include "Lib3d/Ge3d/CompositeCurve2d.h"
#include "Lib3d/Ge3d/GeomFunctions.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "LibStepcode/Instance.h"

namespace LIBIFC {

using STPIF::Instance;

// Appends one relative move to an outline table. With toArcCentre set, the move leads to the
// centre of a fillet arc and the next entry must lead from that centre to the arc's end;
// counterClockwise then gives the turn of the arc and is not read for a straight move.
void IfcGe3dInterop::AddOutlineStep(std::vector<OutlineStep>& steps, double dx, double dy, bool toArcCentre,
                                    bool counterClockwise) {
  steps.push_back({GE3D::Vector2d(dx, dy), toArcCentre, counterClockwise});
}

// Sums the moves into points, then walks them, turning each plain move into a line and each pair
// of centre and end moves into an arc. The first step only sets the start point: the loop begins
// at 1, so its flags are never read. The caller owns the returned curve.
GE3D::CompositeCurve2d* IfcGe3dInterop::CreateOutlineFromSteps(const std::vector<OutlineStep>& steps,
                                                               const GE3D::Point2d& reference,
                                                               const GE3D::Matrix2d& mat) {
  std::vector<GE3D::Vector2d> deltas;
  deltas.reserve(steps.size());
  for (const OutlineStep& step : steps) deltas.push_back(step.delta);
  const std::vector<GE3D::Point2d> pts = GE3D::CreatePtsByDelta(deltas, reference, mat);

  std::vector<std::unique_ptr<GE3D::Curve2d>> members;
  for (std::size_t k = 1; k < pts.size(); ++k) {
    if (steps[k].toArcCentre) {
      // A move to a centre needs the end move after it, so a table cannot finish on a centre.
      GE3D_ASSERT(k + 1 < pts.size());
      const GE3D::Point2d& start = pts[k - 1];
      const GE3D::Point2d& centre = pts[k];
      const GE3D::Point2d& end = pts[k + 1];
      // A fillet of radius 0 leaves a sharp corner: no arc, and the end step goes with it.
      if ((start - centre).length() > 0.0) {
        // Only the start angle can be adjusted here, a1 being const. In an unrotated hollow
        // rectangle the first outer corner turns counter-clockwise from 3π/2 to 0, so the angles
        // as measured would run against the sense.
        double a0 = GE3D::GetAngle(start - centre, GE3D::ANGLE_RANGE_0_2PI);
        const double a1 = GE3D::GetAngle(end - centre, GE3D::ANGLE_RANGE_0_2PI);
        GE3D::GetNormAngle(steps[k].counterClockwise, a0, a1);
        members.push_back(
            std::make_unique<GE3D::Arc2d>(centre, (end - centre).length(), a0, a1, steps[k].counterClockwise));
      }
      // Steps over the arc's end point, so that the next move starts from it and not from the
      // centre.
      ++k;
    } else if ((pts[k] - pts[k - 1]).length() > 0.0) {
      // Moves of no length give no line; in the C shape, for example, the move t - g vanishes when
      // the girth equals the wall thickness.
      members.push_back(std::make_unique<GE3D::Line2d>(pts[k - 1], pts[k]));
    }
  }
  std::vector<GE3D::Curve2d*> curves;
  curves.reserve(members.size());
  for (const auto& member : members) curves.push_back(member.get());
  auto* outline = new GE3D::CompositeCurve2d(curves);
  // The chain holds the curves from here on, so the members must let go of them or they would be
  // deleted twice.
  for (auto& member : members) member.release();
  return outline;
}

namespace {

// The placement of a parametric profile; the identity when its Position is unset.
GE3D::Matrix2d ProfilePlacement(const LIBIFCCommon& common, const Instance* p) {
  const Instance* position = p->GetInstance(L"Position");
  return position != nullptr ? common.GetMatrix2d(position) : GE3D::Matrix2d();
}

// Puts the new outline under a smart pointer at once, for the profile methods to return.
std::unique_ptr<GE3D::Curve2d> Outline(const std::vector<IfcGe3dInterop::OutlineStep>& steps,
                                       const GE3D::Point2d& reference, const GE3D::Matrix2d& mat) {
  return std::unique_ptr<GE3D::Curve2d>(IfcGe3dInterop::CreateOutlineFromSteps(steps, reference, mat));
}

}  // namespace

// Walks the section once round through 20 moves after the start. The fillet radius is taken out of
// both the flange and the web lengths, so that lines and arcs meet exactly and the last move ends
// on the start corner.
IfcGe3dInterop::Converter::Curve2dPtr IfcGe3dInterop::Converter::IShape(const Instance* p) const {
  const double w = p->GetReal(L"OverallWidth");
  const double d = p->GetReal(L"OverallDepth");
  const double tw = p->GetReal(L"WebThickness");
  const double tf = p->GetReal(L"FlangeThickness");
  // An unset radius counts as 0, and the builder then leaves the four root corners sharp.
  const double r = GetRealOrZero(p, L"FilletRadius");
  // o is the straight part of a flange beside the web, h the straight part of the web between the
  // fillets. With w 100, d 200, tw 6, tf 10 and r 12, o is 47 - 12 = 35 and h is 200 - 20 - 24 =
  // 156.
  const double o = (w - tw) / 2.0 - r;
  const double h = d - 2.0 * tf - 2.0 * r;
  // From the bottom-left corner of the lower flange, counter-clockwise; the root fillets turn clockwise.
  std::vector<OutlineStep> s;
  AddOutlineStep(s, 0, 0, false, false);
  AddOutlineStep(s, w, 0, false, false);
  AddOutlineStep(s, 0, tf, false, false);
  AddOutlineStep(s, -o, 0, false, false);
  // Lower right root fillet, with the numbers above: from (65, 10) to the centre (65, 22), then by
  // the next move to (53, 22), the right face of the web.
  AddOutlineStep(s, 0, r, true, false);
  AddOutlineStep(s, -r, 0, false, false);
  AddOutlineStep(s, 0, h, false, false);
  AddOutlineStep(s, r, 0, true, false);
  AddOutlineStep(s, 0, r, false, false);
  AddOutlineStep(s, o, 0, false, false);
  AddOutlineStep(s, 0, tf, false, false);
  AddOutlineStep(s, -w, 0, false, false);
  AddOutlineStep(s, 0, -tf, false, false);
  AddOutlineStep(s, o, 0, false, false);
  AddOutlineStep(s, 0, -r, true, false);
  AddOutlineStep(s, r, 0, false, false);
  AddOutlineStep(s, 0, -h, false, false);
  AddOutlineStep(s, -r, 0, true, false);
  AddOutlineStep(s, 0, -r, false, false);
  AddOutlineStep(s, -o, 0, false, false);
  AddOutlineStep(s, 0, -tf, false, false);
  // The reference is the middle of the section's bounding box, counted from the start corner of
  // the walk.
  return Outline(s, GE3D::Point2d(w / 2.0, d / 2.0), ProfilePlacement(m_common, p));
}

// Straight moves only, so the corners are sharp. With w and d 100 and t 10 the walk passes (100,
// 0), (100, 10), (10, 10), (10, 100) and (0, 100) and ends at (0, 0).
IfcGe3dInterop::Converter::Curve2dPtr IfcGe3dInterop::Converter::LShape(const Instance* p) const {
  const double d = GetRealOrZero(p, L"Depth");
  // An unset Width means an equal-sided angle.
  const double w = p->IsNull(L"Width") ? d : p->GetReal(L"Width");
  const double t = GetRealOrZero(p, L"Thickness");
  // The vertical leg along the left edge, the horizontal one along the bottom.
  std::vector<OutlineStep> s;
  AddOutlineStep(s, 0, 0, false, false);
  AddOutlineStep(s, w, 0, false, false);
  AddOutlineStep(s, 0, t, false, false);
  AddOutlineStep(s, -(w - t), 0, false, false);
  AddOutlineStep(s, 0, d - t, false, false);
  AddOutlineStep(s, -t, 0, false, false);
  AddOutlineStep(s, 0, -d, false, false);
  return Outline(s, GE3D::Point2d(w / 2.0, d / 2.0), ProfilePlacement(m_common, p));
}

// Twelve straight moves with sharp corners. The girth is measured from the outer face of the
// flange, so the inner side of a lip is only g - t long.
IfcGe3dInterop::Converter::Curve2dPtr IfcGe3dInterop::Converter::CShape(const Instance* p) const {
  const double d = GetRealOrZero(p, L"Depth");
  const double w = GetRealOrZero(p, L"Width");
  const double t = GetRealOrZero(p, L"WallThickness");
  const double g = GetRealOrZero(p, L"Girth");
  // The web along the left edge, the flanges along bottom and top, the lips at their right ends turned inwards.
  std::vector<OutlineStep> s;
  AddOutlineStep(s, 0, 0, false, false);
  AddOutlineStep(s, w, 0, false, false);
  AddOutlineStep(s, 0, g, false, false);
  AddOutlineStep(s, -t, 0, false, false);
  // Down the inside of the lower lip to the top of the flange: with w 60, t 3 and g 20, from (57,
  // 20) to (57, 3).
  AddOutlineStep(s, 0, t - g, false, false);
  AddOutlineStep(s, 2.0 * t - w, 0, false, false);
  AddOutlineStep(s, 0, d - 2.0 * t, false, false);
  AddOutlineStep(s, w - 2.0 * t, 0, false, false);
  AddOutlineStep(s, 0, t - g, false, false);
  AddOutlineStep(s, t, 0, false, false);
  AddOutlineStep(s, 0, g, false, false);
  AddOutlineStep(s, -w, 0, false, false);
  AddOutlineStep(s, 0, -d, false, false);
  return Outline(s, GE3D::Point2d(w / 2.0, d / 2.0), ProfilePlacement(m_common, p));
}

// Gives the hole without a second curve, so the result is one outline like those of the other
// profiles here.
IfcGe3dInterop::Converter::Curve2dPtr IfcGe3dInterop::Converter::HollowRectangle(const Instance* p) const {
  const double x = p->GetReal(L"XDim");
  const double y = p->GetReal(L"YDim");
  const double t = p->GetReal(L"WallThickness");
  const double ri = GetRealOrZero(p, L"InnerFilletRadius");
  const double ro = GetRealOrZero(p, L"OuterFilletRadius");
  // The straight parts of the outer (wo, ho) and inner (wi, hi) sides between their fillets. With
  // x 100, y 60, t 5, ri 5 and ro 10, both widths are 80 and both heights 40.
  const double wo = x - 2.0 * ro;
  const double ho = y - 2.0 * ro;
  const double wi = x - 2.0 * t - 2.0 * ri;
  const double hi = y - 2.0 * t - 2.0 * ri;
  // One closed curve: the outer boundary counter-clockwise and the inner one clockwise, joined by a slit
  // 2 * kSlit wide through the bottom wall.
  constexpr double kSlit = 0.001;
  std::vector<OutlineStep> s;
  // The start is the right edge of the slit, just beside the middle of the bottom side; x is
  // counted from that middle.
  AddOutlineStep(s, kSlit, 0, false, false);
  AddOutlineStep(s, wo / 2.0 - kSlit, 0, false, false);
  AddOutlineStep(s, 0, ro, true, true);
  AddOutlineStep(s, ro, 0, false, false);
  AddOutlineStep(s, 0, ho, false, false);
  AddOutlineStep(s, -ro, 0, true, true);
  AddOutlineStep(s, 0, ro, false, false);
  AddOutlineStep(s, -wo, 0, false, false);
  AddOutlineStep(s, 0, -ro, true, true);
  AddOutlineStep(s, -ro, 0, false, false);
  AddOutlineStep(s, 0, -ho, false, false);
  AddOutlineStep(s, ro, 0, true, true);
  AddOutlineStep(s, 0, -ro, false, false);
  AddOutlineStep(s, wo / 2.0 - kSlit, 0, false, false);
  // Up the left edge of the slit, through the wall, onto the inner boundary. The outer walk
  // stopped kSlit short of the middle for this.
  AddOutlineStep(s, 0, t, false, false);
  AddOutlineStep(s, -(wi / 2.0 - kSlit), 0, false, false);
  // The inner fillets turn clockwise, against the outer ones, because the hole is walked the other
  // way round.
  AddOutlineStep(s, 0, ri, true, false);
  AddOutlineStep(s, -ri, 0, false, false);
  AddOutlineStep(s, 0, hi, false, false);
  AddOutlineStep(s, ri, 0, true, false);
  AddOutlineStep(s, 0, ri, false, false);
  AddOutlineStep(s, wi, 0, false, false);
  AddOutlineStep(s, 0, -ri, true, false);
  AddOutlineStep(s, ri, 0, false, false);
  AddOutlineStep(s, 0, -hi, false, false);
  AddOutlineStep(s, -ri, 0, true, false);
  AddOutlineStep(s, 0, -ri, false, false);
  AddOutlineStep(s, -(wi / 2.0 - kSlit), 0, false, false);
  // Back down the right edge of the slit to the start point, which closes the outline.
  AddOutlineStep(s, 0, -t, false, false);
  // Only y needs moving to the middle, since x already runs from -x/2 to x/2.
  return Outline(s, GE3D::Point2d(0.0, y / 2.0), ProfilePlacement(m_common, p));
}

}  // namespace LIBIFC
