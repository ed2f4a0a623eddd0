// The mesher's prisms over polygons: extrusions whose profiles have straight edges only are built face by face
// from their corners, and openings that run through such a prism along a direction it is a prism along are
// taken out of its base as a polygon difference, giving prisms again.
#include <Standard_Failure.hxx>
#include <TopoDS_Solid.hxx>
#include <algorithm>
#include <cmath>
#include <memory>

#include "IfcNames.h"
#include "Lib3d/Ge3d/CompositeCurve2d.h"
#include "Lib3d/Ge3d/Curve2d.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/LineSegments2d.h"
#include "Lib3d/Ge3d/Rect2d.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "LibIFC/IfcGe3dInterop.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibOpenCascade/OccHelper.h"
#include "LibStepcode/Instance.h"
#include "MesherIfcStepcode/MesherIfcStepcodeImp.h"
#include "MesherIfcStepcode/PrismSolid.h"

namespace LIBIFC {

struct MesherIfcStepcode::Imp::ItemPrism {
  PrismSolid::Area area;     // the profile in the plane z = 0 of the item, oriented
  gp_Vec sweep;              // the extrusion in the item's coordinates
  GE3D::Matrix3d placement;  // the item's Position
};

namespace {

using LIBOPENCASCADE::OccHelper;
using STPIF::Instance;

// Corners and edges the general builders would merge (each vertex carries this tolerance) are left to them.
constexpr double kTolerance = OccHelper::kVertexTolerance;
constexpr double kClearance = 4.0 * kTolerance;
// Corners nearer than this are one: where the pieces of an outline meet, and where it closes.
constexpr double kSameCorner = 1e-7;

void AppendCorner(PrismSolid::Loop& loop, const GE3D::Point2d& p) {
  const gp_XY corner(p.x, p.y);
  if (!loop.empty() && (loop.back() - corner).Modulus() <= kSameCorner) return;
  loop.push_back(corner);
}

// The corners of a closed outline made of straight pieces, the closing corner not repeated; false for one with
// an arc or a circle, or one whose pieces do not join or close.
bool CornersOf(const GE3D::Curve2d* curve, PrismSolid::Loop& loop) {
  loop.clear();
  const auto appendPolyline = [&](const std::vector<GE3D::Point2d>& pts) {
    if (pts.empty()) return false;
    if (!loop.empty() && (loop.back() - gp_XY(pts.front().x, pts.front().y)).Modulus() > kSameCorner) return false;
    for (const GE3D::Point2d& p : pts) AppendCorner(loop, p);
    return true;
  };
  if (const auto* rect = dynamic_cast<const GE3D::Rect2d*>(curve)) {
    const std::unique_ptr<GE3D::LineSegments2d> outline(rect->CreateLineSegments());
    if (!appendPolyline(outline->GetPtsRef())) return false;
  } else if (const auto* polyline = dynamic_cast<const GE3D::LineSegments2d*>(curve)) {
    if (!appendPolyline(polyline->GetPtsRef())) return false;
  } else if (const auto* composite = dynamic_cast<const GE3D::CompositeCurve2d*>(curve)) {
    for (const GE3D::Curve2d* member : composite->GetCurves()) {
      if (const auto* line = dynamic_cast<const GE3D::Line2d*>(member)) {
        if (!appendPolyline({line->m_pt1, line->m_pt2})) return false;
      } else if (const auto* segments = dynamic_cast<const GE3D::LineSegments2d*>(member)) {
        if (!appendPolyline(segments->GetPtsRef())) return false;
      } else {
        return false;
      }
    }
  } else {
    return false;
  }
  if (loop.size() < 4 || (loop.back() - loop.front()).Modulus() > kSameCorner) return false;
  loop.pop_back();
  return true;
}

gp_Pnt Apply(const GE3D::Matrix3d& m, const gp_XYZ& p) {
  return gp_Pnt(m.entry[0][0] * p.X() + m.entry[0][1] * p.Y() + m.entry[0][2] * p.Z() + m.entry[0][3],
                m.entry[1][0] * p.X() + m.entry[1][1] * p.Y() + m.entry[1][2] * p.Z() + m.entry[1][3],
                m.entry[2][0] * p.X() + m.entry[2][1] * p.Y() + m.entry[2][2] * p.Z() + m.entry[2][3]);
}

gp_Vec ApplyToVector(const GE3D::Matrix3d& m, const gp_Vec& v) {
  return gp_Vec(m.entry[0][0] * v.X() + m.entry[0][1] * v.Y() + m.entry[0][2] * v.Z(),
                m.entry[1][0] * v.X() + m.entry[1][1] * v.Y() + m.entry[1][2] * v.Z(),
                m.entry[2][0] * v.X() + m.entry[2][1] * v.Y() + m.entry[2][2] * v.Z());
}

// A prism seen along one direction it is a prism along: the base area in a plane and the sweep through it.
struct PrismView {
  PrismSolid::Frame frame;
  PrismSolid::Area area;
};

// The views of a placed prism: along its extrusion, and, for a base with four corners that is a parallelogram
// (a box, square or slanted), along each pair of its sides as well.
std::vector<PrismView> ViewsOf(const MesherIfcStepcode::Imp::ItemPrism& prism, const GE3D::Matrix3d& matrix) {
  const GE3D::Matrix3d m = matrix * prism.placement;
  std::vector<std::vector<gp_Pnt>> loops;
  for (const PrismSolid::Loop& loop : prism.area) {
    loops.emplace_back();
    for (const gp_XY& p : loop) loops.back().push_back(Apply(m, gp_XYZ(p.X(), p.Y(), 0.0)));
  }
  const gp_Vec sweep = ApplyToVector(m, prism.sweep);
  std::vector<PrismView> views;
  PrismView view;
  if (PrismSolid::FrameOfLoops(loops, sweep, kTolerance, view.frame, view.area)) views.push_back(view);
  const std::vector<gp_Pnt>& c = loops.front();
  if (loops.size() != 1 || c.size() != 4) return views;
  if ((c[0].XYZ() + c[2].XYZ() - c[1].XYZ() - c[3].XYZ()).Modulus() > kTolerance) return views;
  for (const auto& [side, other] : {std::pair{1, 3}, std::pair{3, 1}}) {
    // Along the side from corner 0 to the other: the base spanned by the remaining side and the extrusion.
    const gp_Vec along(c[0], c[other]);
    const gp_Pnt next = c[side];
    const std::vector<gp_Pnt> base{c[0], next, next.Translated(sweep), c[0].Translated(sweep)};
    if (PrismSolid::FrameOfLoops({base}, along, kTolerance, view.frame, view.area)) views.push_back(view);
  }
  return views;
}

// The opening's base carried along the body's sweep onto the body's base, when the opening runs the same way
// and through the whole body: across the body's base and past its far face at every corner of the opening's
// outline (within the tolerance). False otherwise.
bool ThroughCut(const PrismView& body, const PrismView& opening, PrismSolid::Area& cut) {
  const gp_Vec& sweep = body.frame.sweep;
  const gp_Vec& runs = opening.frame.sweep;
  // The two sweeps part by no more than the tolerance over the length of either.
  if (sweep.Crossed(runs).Magnitude() > kTolerance * std::min(sweep.Magnitude(), runs.Magnitude())) return false;
  const gp_Vec normal = body.frame.u.Crossed(body.frame.w);
  const double lift = normal.Dot(sweep);
  const double reach = normal.Dot(runs) / lift;
  const double slack = kTolerance / sweep.Magnitude();
  cut.clear();
  for (std::size_t k = 0; k < opening.area.size(); ++k) {
    PrismSolid::Loop loop;
    for (const gp_XY& p : opening.area[k]) {
      const gp_Pnt corner = opening.frame.origin.Translated(opening.frame.u * p.X() + opening.frame.w * p.Y());
      const gp_Vec offset(body.frame.origin, corner);
      // Where the corner's line along the sweep crosses the body: t = 0 at the base, 1 at the far face.
      const double t = normal.Dot(offset) / lift;
      if (k == 0 && (std::min(t, t + reach) > slack || std::max(t, t + reach) < 1.0 - slack)) return false;
      const gp_Vec inPlane = offset - sweep * t;
      loop.emplace_back(inPlane.Dot(body.frame.u), inPlane.Dot(body.frame.w));
    }
    cut.push_back(std::move(loop));
  }
  return true;
}

}  // namespace

void MesherIfcStepcode::Imp::RefuseCrossingOutline(STPIF::Instance* profile) {
  if (!profile->IsDerivedFrom(names::kIfcArbitraryClosedProfileDef)) return;
  // A profile that cannot be converted is left to the builder, which logs it.
  std::vector<std::unique_ptr<GE3D::Curve2d>> curves;
  try {
    for (GE3D::Curve2d* curve : m_interop->GetGeometory2d(profile, CancelPoll(profile))) curves.emplace_back(curve);
  } catch (...) {
    ThrowIfCancelled(profile);
    return;
  }
  PrismSolid::Loop loop;
  for (const auto& curve : curves) {
    if (CornersOf(curve.get(), loop) && PrismSolid::LoopCrossesItself(loop)) {
      throw MesherIfcStepcode::Error(
          L"The profile's outline crosses itself: it bounds no area, and the solid is not drawn.", profile);
    }
  }
}

bool MesherIfcStepcode::Imp::CreateDirectPrism(STPIF::Instance* item, STPIF::Instance* profile, const gp_Vec& sweep,
                                               const GE3D::Matrix3d& placement) {
  if (!m_prismRoads) return false;
  // Profiles whose wires come another way than through their plane outline, and sweeps that run in the
  // profile's plane, stay with the general builder.
  if (std::abs(sweep.Z()) <= kTolerance) return false;
  if (m_common->IsEntity(profile, names::kIfcCenterLineProfileDef) ||
      m_common->IsEntity(profile, names::kIfcDerivedProfileDef) ||
      m_common->IsEntity(profile, names::kIfcCompositeProfileDef)) {
    return false;
  }
  // Reading, checking and building a profile of 100,000 corners each take a good part of a second: a Cancel
  // is heeded between and within them.
  ThrowIfCancelled(item);
  const IfcGe3dInterop::Poll poll = CancelPoll(item);
  // A profile that cannot be converted is left to the general builder, which logs it (a Cancel ends the run).
  std::vector<std::unique_ptr<GE3D::Curve2d>> curves;
  const Instance* outer = m_common->IsEntity(profile, names::kIfcArbitraryClosedProfileDef)
                              ? profile->GetInstance(names::kOuterCurve)
                              : nullptr;
  if (outer != nullptr && outer->IsDerivedFrom(names::kIfcPolyline)) {
    // A polyline outline is read once: its points are checked to lie in the profile's plane and make the outline.
    const std::vector<GE3D::Point3d> points = m_interop->GetPolylinePoints(outer, poll);
    const double tolerance = GTOL::kDefault.GetSclTol();
    if (std::any_of(points.begin(), points.end(),
                    [&](const GE3D::Point3d& pt) { return std::abs(pt.z) >= tolerance; })) {
      return false;
    }
    try {
      curves.emplace_back(m_interop->GetClosedPolylineOutline(points));
    } catch (...) {
      return false;
    }
  } else {
    try {
      for (GE3D::Curve2d* curve : m_interop->GetGeometory2d(profile, poll)) curves.emplace_back(curve);
    } catch (...) {
      ThrowIfCancelled(item);
      return false;
    }
  }
  if (curves.empty() || (curves.size() != 1 && !IsHollowProfile(profile))) return false;
  auto prism = std::make_shared<ItemPrism>();
  for (const auto& curve : curves) {
    PrismSolid::Loop loop;
    if (!CornersOf(curve.get(), loop)) return false;
    prism->area.push_back(std::move(loop));
  }
  ThrowIfCancelled(item);
  const Handle(Message_ProgressIndicator) progress = CancelProgress();
  if (!PrismSolid::IsSimpleArea(prism->area, kClearance, progress->Start())) {
    ThrowIfCancelled(item);
    return false;
  }
  PrismSolid::Orient(prism->area);
  prism->sweep = sweep;
  prism->placement = placement;
  const TopoDS_Solid solid =
      PrismSolid::Make({gp_Pnt(0.0, 0.0, 0.0), gp_Vec(1.0, 0.0, 0.0), gp_Vec(0.0, 1.0, 0.0), sweep}, prism->area,
                       kTolerance, progress->Start());
  if (solid.IsNull()) ThrowIfCancelled(item);
  AddResultProp(MesherIfcStepcodeResultProp::PROP_AREA, item, PrismSolid::Measure(prism->area));
  AddResultProp(MesherIfcStepcodeResultProp::PROP_EDGE_LENGTH, item, PrismSolid::Perimeter(prism->area));
  AddMapRepShape(item, solid.Moved(OccHelper::ConvertToLocation(placement)));
  const UTIL::CriticalSection::Guard lock(m_lock);
  m_itemPrisms.emplace(item, std::move(prism));
  return true;
}

std::shared_ptr<const MesherIfcStepcode::Imp::ItemPrism> MesherIfcStepcode::Imp::FindItemPrism(
    const STPIF::Instance* item) {
  const UTIL::CriticalSection::Guard lock(m_lock);
  const auto found = m_itemPrisms.find(item);
  return found == m_itemPrisms.end() ? nullptr : found->second;
}

bool MesherIfcStepcode::Imp::DirectPrismVolume(const STPIF::Instance* item, double& volume) {
  const std::shared_ptr<const ItemPrism> prism = FindItemPrism(item);
  if (!prism) return false;
  // The base lies in the plane z = 0 of the item, which its placement only moves and turns.
  volume = PrismSolid::Measure(prism->area) * std::abs(prism->sweep.Z());
  return true;
}

bool MesherIfcStepcode::Imp::CutPrismOpenings(const PlacedShape& body, const std::vector<const PlacedShape*>& openings,
                                              TopoDS_Shape& result) {
  if (!m_prismRoads || openings.empty()) return false;
  const std::shared_ptr<const ItemPrism> bodyPrism = FindItemPrism(body.sourceItem);
  if (!bodyPrism) return false;
  std::vector<std::vector<PrismView>> openingViews;
  for (const PlacedShape* opening : openings) {
    const std::shared_ptr<const ItemPrism> prism = FindItemPrism(opening->sourceItem);
    if (!prism) return false;
    openingViews.push_back(ViewsOf(*prism, opening->matrix));
  }
  try {
    for (const PrismView& view : ViewsOf(*bodyPrism, body.matrix)) {
      std::vector<PrismSolid::Area> cuts;
      for (const std::vector<PrismView>& views : openingViews) {
        PrismSolid::Area cut;
        if (std::none_of(views.begin(), views.end(),
                         [&](const PrismView& each) { return ThroughCut(view, each, cut); })) {
          break;
        }
        cuts.push_back(std::move(cut));
      }
      if (cuts.size() != openings.size()) continue;
      // Nothing left of the body, or pieces too thin to tell from the tolerance: the general cut decides.
      std::vector<PrismSolid::Area> pieces;
      if (!PrismSolid::Subtract(view.area, cuts, kClearance, pieces) || pieces.empty()) return false;
      std::vector<TopoDS_Shape> solids;
      const Handle(Message_ProgressIndicator) progress = CancelProgress();
      for (const PrismSolid::Area& piece : pieces) {
        solids.push_back(PrismSolid::Make(view.frame, piece, kTolerance, progress->Start()));
        if (solids.back().IsNull()) ThrowIfCancelled(body.sourceItem);
      }
      result = OneShape(solids);
      ++m_prismCuts;
      return true;
    }
  } catch (const Standard_Failure&) {
    // A degenerate frame: the general cut takes it.
  }
  return false;
}

}  // namespace LIBIFC
