// The meshes of design grids: per axis its line with a tag circle at each end and the tag written inside, and
// per grid a translucent area over all axes and a planar solid bounded by the axis curves.
#include <memory>
#include <numbers>
#include <vector>

#include "IfcNames.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Arc2d.h"
#include "Lib3d/Ge3d/Curve2d.h"
#include "Lib3d/Ge3d/Extent2d.h"
#include "Lib3d/Ge3d/GeomFunctions.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "Lib3d/Ge3d/Rect2d.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "Lib3d/Ge3d/UnitVector2d.h"
#include "Lib3d/Util/Color.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibIFC/ModelLengthUnit.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/LibStepcodeCommon.h"
#include "MesherIfcStepcode/MesherIfcStepcodeImp.h"
#include "Solid/MkFace.h"
#include "Solid/MkPlaneSurface.h"
#include "Solid/MkSolid.h"

namespace LIBIFC {

namespace {

using STPIF::Instance;

// The area is drawn see-through over the model.
constexpr float kAreaAlpha = 0.25f;

using Polyline3d = std::vector<GE3D::Point3d>;

// Points of the grid's plane (z = 0 of its coordinate system) in model coordinates.
Polyline3d InModel(const std::vector<GE3D::Point2d>& points, const GE3D::Matrix3d& placement) {
  Polyline3d placed;
  placed.reserve(points.size());
  for (const GE3D::Point2d& pt : points) placed.push_back(GE3D::Point3d(pt.x, pt.y, 0.0).transformBy(placement));
  return placed;
}

std::vector<float> Rgba(const DRAWING::Color& color) {
  return {color.m_red, color.m_green, color.m_blue, color.m_alpha};
}

}  // namespace

std::vector<std::unique_ptr<GE3D::Curve2d>> MesherIfcStepcode::Imp::GetGridAxisCurves(Instance* axis) {
  std::vector<std::unique_ptr<GE3D::Curve2d>> curves;
  Instance* curve = axis->GetInstance(names::kAxisCurve);
  if (curve == nullptr) return curves;
  for (GE3D::Curve2d* converted : GetGeometory2d(curve)) curves.emplace_back(converted);
  return curves;
}

void MesherIfcStepcode::Imp::CreateMeshInstances_IfcGrid(Instance* grid) {
  GE3D_ASSERT(grid->IsDerivedFrom(names::kIfcGrid));
  const Instance* objectPlacement = grid->GetInstance(names::kObjectPlacement);
  const GE3D::Matrix3d placement =
      objectPlacement != nullptr ? m_common->GetMatrix3d(objectPlacement) : GE3D::Matrix3d();
  const std::vector<Instance*> uAxes = STPIF::LibStepcodeCommon::GetAttrInstances(grid, names::kUAxes);
  const std::vector<Instance*> vAxes = STPIF::LibStepcodeCommon::GetAttrInstances(grid, names::kVAxes);
  // The tag circles and the step length are set in millimetres: in model units a model in metres got circles
  // hundreds of metres wide, whose chords crossed the building.
  const double millimetre = LengthUnitScaleFromMillimetres(m_stpHelper);
  CreateMeshInstances_IfcGrid(grid, GE3D::UnitVector2d(1.0, 0.0), uAxes, placement, millimetre);
  CreateMeshInstances_IfcGrid(grid, GE3D::UnitVector2d(0.0, 1.0), vAxes, placement, millimetre);

  // The solid of the axis curves, in the grid's own coordinates; the area's box from their extents (a circle
  // has no end points, an arc may bulge beyond its ends).
  GE3D::Extent2d extent;
  std::vector<std::unique_ptr<GE3D::Curve3d>> boundary;
  for (const std::vector<Instance*>* axes : {&uAxes, &vAxes}) {
    for (Instance* axis : *axes) {
      for (std::unique_ptr<GE3D::Curve2d>& curve : GetGridAxisCurves(axis)) {
        extent.Add(curve->GetExtent());
        // The planar curve owns the 2D curve once it took it; a refused curve stays with the caller.
        boundary.emplace_back(new GE3D::PlanerCurve3d(curve.get(), GE3D::Matrix3d(), 1));
        curve.release();
      }
    }
  }
  std::vector<GE3D::Curve3d*> curves;
  for (std::unique_ptr<GE3D::Curve3d>& curve : boundary) curves.push_back(curve.release());
  auto* surface = new LIBSOLID::MkPlaneSurface(GE3D::Point3d(0.0, 0.0, 0.0), GE3D::UnitVector3d(0.0, 0.0, 1.0));
  auto* face = new LIBSOLID::MkFace({surface}, curves);
  AddResultSolid(grid, new LIBSOLID::MkSolid({face}));

  const double tolerance = GTOL::kDefault.GetSclTol();
  if (!(extent.GetWidth() > tolerance && extent.GetHeight() > tolerance)) {
    throw MesherIfcStepcode::Error(L"The grid's axes lie on one line: they span no area to draw.", grid);
  }
  extent.Emerge(GetSysValReal(L"IFCMesherSettings_GridAreaMerginRatio"));
  const std::unique_ptr<GE3D::Rect2d> rect(extent.CreateRect2d());
  const Polyline3d c = InModel(rect->GetCornerPts(), placement);
  MesherAddFacet(grid, {{c[0], c[1], c[2]}, {c[2], c[3], c[0]}});

  DRAWING::Color color;
  m_common->GetColorForFace(grid, grid, color);
  color.m_alpha = kAreaAlpha;
  // The area's corners are in model coordinates already.
  AddResultInstance(grid, grid, Rgba(color).data(), GE3D::Matrix3d());
}

void MesherIfcStepcode::Imp::CreateMeshInstances_IfcGrid(Instance* grid, const GE3D::UnitVector2d& d0,
                                                         const std::vector<Instance*>& axes,
                                                         const GE3D::Matrix3d& placement, double millimetre) {
  for (const Instance* axis : axes) {
    GE3D_ASSERT_AT(axis->IsDerivedFrom(names::kIfcGridAxis), L"IsDerivedFrom(Axes, _T(\"IfcGridAxis\"))",
                   L"Kindly indicate that the UAxes and VAxes should be specified as IfcGridAxis.", __func__);
  }
  const double radius = m_config.m_gridCircleRad * millimetre;
  for (Instance* axis : axes) {
    const std::vector<std::unique_ptr<GE3D::Curve2d>> ents = GetGridAxisCurves(axis);
    if (ents.size() != 1) throw MesherIfcStepcode::Error(L"The grid axis has no curve (AxisCurve) to draw.", axis);
    const GE3D::Curve2d& curve = *ents.front();
    std::vector<GE3D::Point2d> line;
    VectorizeCurve(curve, line, millimetre);
    if (line.size() < 2) throw MesherIfcStepcode::Error(L"The grid axis's curve has no length.", axis);
    const CString tag = axis->IsNull(names::kAxisTag) ? CString() : axis->GetStr(names::kAxisTag);
    // An open axis has a tag circle beyond each end along its chord. A closed one (a circle: its points end
    // where they start) has no ends: one tag circle lies beyond its start, away from its middle, the tag turned
    // with its direction there.
    GE3D::Vector2d d = line.back() - line.front();
    std::vector<GE3D::Point2d> centres;
    if (d.length() > GTOL::kDefault.GetPtTol()) {
      d.normalize();
      centres = {line.front() - d * radius, line.back() + d * radius};
    } else {
      const GE3D::UnitVector2d tangent = curve.GetTanByParam(curve.GetParamDomain().m_min);
      d = GE3D::Vector2d(tangent.x, tangent.y);
      const GE3D::Extent2d box = curve.GetExtent();
      const GE3D::Point2d middle((box.m_minX + box.m_maxX) / 2.0, (box.m_minY + box.m_maxY) / 2.0);
      GE3D::Vector2d away = line.front() - middle;
      if (away.length() > GTOL::kDefault.GetPtTol()) {
        away.normalize();
      } else {
        away = d.perpVector();
      }
      centres = {line.front() + away * radius};
    }
    const double angle = GE3D::GetAngle(d0, d, GE3D::ANGLE_RANGE_0_2PI);

    std::vector<Polyline3d> polylines{InModel(line, placement)};
    for (const GE3D::Point2d& centre : centres) {
      std::vector<GE3D::Point2d> circle;
      VectorizeCurve(GE3D::Arc2d(centre, radius, 0.0, 2.0 * std::numbers::pi, true), circle, millimetre);
      polylines.push_back(InModel(circle, placement));
      if (tag.IsEmpty()) continue;
      for (const std::vector<GE3D::Point2d>& outline :
           CreateTagOutlines(tag, centre, angle, m_config.m_gridCircleRad, millimetre)) {
        polylines.push_back(InModel(outline, placement));
      }
    }
    AddResultLineSegs(axis, polylines);

    DRAWING::Color color;
    m_common->GetColorForFace(axis, nullptr, color);
    AddResultInstance(grid, axis, Rgba(color).data(), GE3D::Matrix3d());
  }
}

}  // namespace LIBIFC
