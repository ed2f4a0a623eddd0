// The mesher's prisms over polygons: extrusions whose profiles have straight edges only are built face by face
// from their corners.
#include <TopoDS_Solid.hxx>
#include <algorithm>
#include <cmath>
#include <memory>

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

}  // namespace

bool MesherIfcStepcode::Imp::CreateDirectPrism(STPIF::Instance* item, STPIF::Instance* profile, const gp_Vec& sweep,
                                               const GE3D::Matrix3d& placement) {
  if (!m_prismRoads) return false;
  // Profiles whose wires come another way than through their plane outline, and sweeps that run in the
  // profile's plane, stay with the general builder.
  if (std::abs(sweep.Z()) <= kTolerance) return false;
  if (m_common->IsEntity(profile, L"IfcCenterLineProfileDef") || m_common->IsEntity(profile, L"IfcDerivedProfileDef") ||
      m_common->IsEntity(profile, L"IfcCompositeProfileDef")) {
    return false;
  }
  if (m_common->IsEntity(profile, L"IfcArbitraryClosedProfileDef")) {
    const Instance* outer = profile->GetInstance(L"OuterCurve");
    if (outer != nullptr && outer->IsDerivedFrom(L"IfcPolyline")) {
      const double tolerance = GTOL::kDefault.GetSclTol();
      for (const GE3D::Point3d& pt : m_interop->GetPolylinePoints(outer)) {
        if (std::abs(pt.z) >= tolerance) return false;
      }
    }
  }
  // A profile that cannot be converted is left to the general builder, which logs it.
  std::vector<std::unique_ptr<GE3D::Curve2d>> curves;
  try {
    for (GE3D::Curve2d* curve : m_interop->GetGeometory2d(profile)) curves.emplace_back(curve);
  } catch (...) {
    return false;
  }
  if (curves.empty() || (curves.size() != 1 && !IsHollowProfile(profile))) return false;
  auto prism = std::make_shared<ItemPrism>();
  for (const auto& curve : curves) {
    PrismSolid::Loop loop;
    if (!CornersOf(curve.get(), loop)) return false;
    prism->area.push_back(std::move(loop));
  }
  if (!PrismSolid::IsSimpleArea(prism->area, kClearance)) return false;
  PrismSolid::Orient(prism->area);
  prism->sweep = sweep;
  prism->placement = placement;
  const TopoDS_Solid solid = PrismSolid::Make(
      {gp_Pnt(0.0, 0.0, 0.0), gp_Vec(1.0, 0.0, 0.0), gp_Vec(0.0, 1.0, 0.0), sweep}, prism->area, kTolerance);
  AddResultProp(MesherIfcStepcodeResultProp::PROP_AREA, item, PrismSolid::Measure(prism->area));
  AddResultProp(MesherIfcStepcodeResultProp::PROP_EDGE_LENGTH, item, PrismSolid::Perimeter(prism->area));
  AddMapRepShape(item, solid.Moved(OccHelper::ConvertToLocation(placement)));
  const Guard lock(*this);
  m_itemPrisms.emplace(item, std::move(prism));
  return true;
}

std::shared_ptr<const MesherIfcStepcode::Imp::ItemPrism> MesherIfcStepcode::Imp::FindItemPrism(
    const STPIF::Instance* item) {
  const Guard lock(*this);
  const auto found = m_itemPrisms.find(item);
  return found == m_itemPrisms.end() ? nullptr : found->second;
}

}  // namespace LIBIFC
