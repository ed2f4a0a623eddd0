// The elevation view.
#include "App/VelaMVViewElevation.h"

#include <algorithm>
#include <memory>
#include <numbers>
#include <optional>
#include <unordered_set>

#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Arc2d.h"
#include "Lib3d/Ge3d/Curve2d.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "Lib3d/Ge3d/PointList.h"
#include "Lib3d/Ge3d/Polygon3d.h"
#include "Lib3d/Ge3d/StepData.h"
#include "Lib3d/Ge3d/TextOutline.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "Lib3d/Util/DocUndoMgr.h"
#include "LibGL/Config.h"
#include "LibGL/Facet.h"
#include "LibGL/GLView3d.h"
#include "LibGL/Model.h"
#include "LibGlobal/SysValHelper.h"
#include "LibIFC/IfcGe3dInterop.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/LibStepcodeCommon.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "Solid/SolidA.h"

wxIMPLEMENT_DYNAMIC_CLASS(VelaMVViewElevation, VelaMVViewSection);

namespace {

// Text anchors: the storey's name stands on the line's end, its level hangs below it; a tag is centred.
constexpr int kAnchorBottomRight = 8;
constexpr int kAnchorTopRight = 2;
constexpr int kAnchorCentre = 4;

// The converted curves of a grid axis' "AxisCurve" (none without one).
std::vector<std::unique_ptr<GE3D::Curve2d>> AxisCurves(const LIBIFC::IfcGe3dInterop& interop,
                                                       const STPIF::Instance* axis) {
  std::vector<std::unique_ptr<GE3D::Curve2d>> curves;
  const STPIF::Instance* curve = axis->GetInstance(L"AxisCurve");
  if (!curve) return curves;
  for (GE3D::Curve2d* converted : interop.GetGeometory2d(curve)) curves.emplace_back(converted);
  return curves;
}

// The two ends of an axis' one curve, in the plane z = 0 of the grid, placed by the grid's placement.
std::pair<GE3D::Point3d, GE3D::Point3d> AxisEnds(const LIBIFC::IfcGe3dInterop& interop, const STPIF::Instance* axis,
                                                 const GE3D::Matrix3d& placement) {
  const std::vector<std::unique_ptr<GE3D::Curve2d>> curves = AxisCurves(interop, axis);
  GE3D_ASSERT_AT(curves.size() == 1, L"curves.size() == 1", L"", L"AddGridLines");
  std::vector<GE3D::Point2d> ends;
  curves.front()->GetEndPt(ends);
  GE3D_ASSERT_AT(ends.size() >= 2, L"ends.size() >= 2", L"", L"AddGridLines");
  GE3D::Point3d start(ends.front().x, ends.front().y, 0.0);
  GE3D::Point3d end(ends.back().x, ends.back().y, 0.0);
  return {start.transformBy(placement), end.transformBy(placement)};
}

GE3D::Matrix3d PlacementOf(const LIBIFC::LIBIFCCommon& common, const STPIF::Instance* instance) {
  const STPIF::Instance* placement = instance ? instance->GetInstance(L"ObjectPlacement") : nullptr;
  return placement ? common.GetMatrix3d(placement) : GE3D::Matrix3d();
}

}  // namespace

std::vector<STPIF::Instance*> FindOtherGridAxes(int axisId) {
  const STPIF::Instance* axis = GetSTPHelper()->FindInstanceById(axisId);
  const STPIF::Instance* grid = axis ? FindIfcGridOfAxis(axis) : nullptr;
  if (!grid) return {};
  std::vector<STPIF::Instance*> u = STPIF::LibStepcodeCommon::GetAttrInstances(grid, L"UAxes");
  std::vector<STPIF::Instance*> v = STPIF::LibStepcodeCommon::GetAttrInstances(grid, L"VAxes");
  if (std::find(u.begin(), u.end(), axis) != u.end()) return v;
  if (std::find(v.begin(), v.end(), axis) != v.end()) return u;
  return v;
}

VelaMVViewElevation::VelaMVViewElevation() = default;
VelaMVViewElevation::~VelaMVViewElevation() = default;

std::optional<GE3D::Matrix3d> VelaMVViewElevation::PlaneView() const {
  const std::vector<GE3D::Matrix3d>& frames = GetClipPlaneFrames();
  return (frames.empty() ? GetSectionMatrix() : frames.front()).inverse();
}

GE3D::Extent3d VelaMVViewElevation::GetVisibleExtent() const {
  GE3D::Extent3d extent;
  VelaMVDoc* doc = GetVelaMVDoc();
  if (!doc) return extent;
  // The aids of the views (this view's own included) are shown or hidden by whichever view drew last: only the
  // model's own facets count.
  std::unordered_set<const GL3D::Facet*> aids;
  for (const auto& [view, lists] : doc->GetViewMeshLists()) aids.insert(lists.Facets.begin(), lists.Facets.end());
  for (const auto& [facet, triangles] : doc->GetModel()->GetVisibleFacetTriangles()) {
    if (aids.count(facet)) continue;
    for (const GL3D::Triangle& triangle : triangles) {
      for (const GE3D::Point3d& corner : triangle) extent.Add(corner);
    }
  }
  return extent;
}

GE3D::Point3d VelaMVViewElevation::ToPlane(const GE3D::Point3d& world) const {
  GE3D::Point3d plane = world;
  return plane.transformBy(GetSectionMatrix().inverse());
}

GE3D::Point3d VelaMVViewElevation::ToWorld(const GE3D::Point3d& plane) const {
  GE3D::Point3d world = plane;
  return world.transformBy(GetSectionMatrix());
}

void VelaMVViewElevation::ResetAids() {
  m_planeExtent = GE3D::Extent2d();
  m_lines.clear();
}

void VelaMVViewElevation::VelaMVViewSectionIF_AddAids(int axisId) {
  std::optional<UTIL::DocUndoMgr::DisableScope> noUndo;
  if (VelaMVDoc* doc = GetVelaMVDoc(); doc && doc->GetUndoMgr()) noUndo.emplace(*doc->GetUndoMgr());
  ResetAids();
  AddStoreyLevelLines();
  AddGridLines(axisId);
  AddExtentFacet();
  SetExtentFacetSolid();
  GLView3dIF_Redraw();
}

void VelaMVViewElevation::AddStoreyLevelLines() {
  const GE3D::Extent3d box = GetVisibleExtent();
  if (!box.IsValid()) return;
  GE3D::Extent2d extent;
  for (const GE3D::Point3d& corner : box.GetCornerPts()) {
    const GE3D::Point3d p = ToPlane(corner);
    extent.Add(GE3D::Point2d(p.x, p.y));
  }
  if (!extent.IsValid()) return;
  // The lengths are set in millimetres: taken as model units, in a model in metres the level lines reached
  // kilometres beyond it and their labels stood hundreds of metres high. The labels are made at the height in
  // millimetres and scaled into the model's unit by their frame; the level is labelled in millimetres.
  const double millimetre = MillimetreInModel();
  const double reach = GLOBAL::SysValHelper::GetReal(L"ViewElevationExtendLengthForElevationLines") * millimetre;
  const double height = GLOBAL::SysValHelper::GetReal(L"ViewElevationTextHeight");
  const DRAWING::Color color = TextColor(L"ViewElevationTextColor");
  const bool outline = GLOBAL::SysValHelper::GetBool(L"ViewElevationTextOutline");
  STPIF::STPHelper* model = GetSTPHelper();
  const LIBIFC::LIBIFCCommon common(model);
  for (const auto& [sdai, storey] : model->GetDataInstMgr()->GetInstances()) {
    if (!storey || storey->IsDeleted() || !storey->IsDerivedFrom(L"IfcBuildingStorey")) continue;
    // A storey without placement has no level to draw.
    const STPIF::Instance* placement = storey->GetInstance(L"ObjectPlacement");
    if (!placement) continue;
    const double level = common.GetMatrix3d(placement).entry[2][3];
    const GE3D::Point3d left = ToWorld(GE3D::Point3d(extent.m_minX - reach, level, 0.0));
    const GE3D::Point3d right = ToWorld(GE3D::Point3d(extent.m_maxX + reach, level, 0.0));
    m_planeExtent.Add(GE3D::Point2d(extent.m_minX - reach, level));
    m_planeExtent.Add(GE3D::Point2d(extent.m_maxX + reach, level));
    if (left.distanceTo(right) < GTOL::kDefault.GetPtTol()) continue;
    AddViewPolyline({left, right});
    m_lines.emplace_back(left, right);
    GE3D::Matrix3d at = ScaledFrame(GetSectionMatrix(), millimetre);
    at.setOrigin(right);
    std::vector<GL3D::MeshA*> made;
    const CString name = storey->IsNull(L"Name") ? CString() : storey->GetStr(L"Name");
    if (!name.IsEmpty()) {
      GetEngine()->CreateStrFromGDIPath(made, name, kAnchorBottomRight, at, height, CString(), color, outline,
                                        !outline);
      m_texts.insert(m_texts.end(), made.begin(), made.end());
    }
    CString levelText;
    levelText.Format(L"%.0f", level / millimetre);
    GetEngine()->CreateStrFromGDIPath(made, levelText, kAnchorTopRight, at, height, CString(), color, outline,
                                      !outline);
    m_texts.insert(m_texts.end(), made.begin(), made.end());
  }
}

void VelaMVViewElevation::AddGridLines(int axisId) {
  // The lengths are set in millimetres, as the grids' own tag circles and step are: taken as model units, in a
  // model in metres the grid lines reached kilometres beyond it and the tag circles were 800 m wide. The step is
  // scaled with the radius, so that a circle keeps its points. The tags are made at the radius in millimetres and
  // scaled into the model's unit by their frame.
  const double millimetre = MillimetreInModel();
  const double reach = GLOBAL::SysValHelper::GetReal(L"ViewElevationExtendLengthForGridLines") * millimetre;
  const double tagHeight = GLOBAL::SysValHelper::GetReal(L"IFCMesherSettings_GridCircleRad");
  const double radius = tagHeight * millimetre;
  const double step = GLOBAL::SysValHelper::GetReal(L"IFCMesherSettings_VectorizeInterval") * millimetre;
  const GE3D::Extent3d box = GetVisibleExtent();
  if (!box.IsValid()) return;
  STPIF::STPHelper* model = GetSTPHelper();
  const STPIF::Instance* axis = model->FindInstanceById(axisId);
  const STPIF::Instance* grid = axis ? FindIfcGridOfAxis(axis) : nullptr;
  // An axis that no grid lists in its U or V axes has no crossing axes.
  if (!grid) return;
  LIBIFC::LIBIFCCommon common(model);
  LIBIFC::IfcGe3dInterop interop(&common);
  interop.ReadUnits();
  const GE3D::Matrix3d placement = PlacementOf(common, grid);
  const auto [axisStart, axisEnd] = AxisEnds(interop, axis, placement);
  const GE3D::Vector3d d = axisEnd - axisStart;
  const GE3D::Matrix3d& frame = GetSectionMatrix();
  const GE3D::Vector3d normal = frame.getZAxis().normalized();
  const GE3D::Point3d origin = frame.getOrigin();
  auto onPlane = [&](GE3D::Point3d p) {
    // A quarter turn about the line through the world's origin along the cut axis stands the crossing axis up;
    // then it is laid onto the plane.
    p.rotateBy(std::numbers::pi / 2.0, d);
    return p - normal * (p - origin).dotProduct(normal);
  };
  const GE3D::Vector3d up(0.0, 0.0, radius);
  for (const STPIF::Instance* crossing : FindOtherGridAxes(axisId)) {
    const auto [start, end] = AxisEnds(interop, crossing, placement);
    const GE3D::Point3d g1 = onPlane(start);
    const GE3D::Point3d g2 = onPlane(end);
    if (g1.distanceTo(g2) < GTOL::kDefault.GetPtTol()) continue;
    GE3D::Vector3d down = (g2 - g1).normalized();
    if (down.z > 0) down = down * -1.0;
    const GE3D::Point3d top(g1.x - down.x * reach, g1.y - down.y * reach, box.m_maxZ - down.z * reach);
    const GE3D::Point3d bottom(g2.x + down.x * reach, g2.y + down.y * reach, box.m_minZ + down.z * reach);
    AddViewPolyline({top - up, bottom + up});
    if (top.distanceTo(bottom) < GTOL::kDefault.GetPtTol()) continue;
    m_lines.emplace_back(top, bottom);
    for (const GE3D::Point3d& end : {top - up, bottom + up}) {
      const GE3D::Point3d p = ToPlane(end);
      m_planeExtent.Add(GE3D::Point2d(p.x, p.y));
    }
    const CString tag = crossing->IsNull(L"AxisTag") ? CString() : crossing->GetStr(L"AxisTag");
    if (tag.IsEmpty()) continue;
    for (const GE3D::Point3d& centre : {bottom, top}) {
      GE3D::Matrix3d at = frame;
      at.setOrigin(centre);
      auto placed = [](const std::vector<GE3D::Point2d>& points, const GE3D::Matrix3d& by) {
        std::vector<GE3D::Point3d> out;
        out.reserve(points.size());
        for (const GE3D::Point2d& p : points) out.push_back(GE3D::Point3d(p.x, p.y, 0.0).transformBy(by));
        return out;
      };
      std::vector<GE3D::Point2d> circle;
      {
        const GE3D::ScopedStepData stepping(step);
        circle = GE3D::Arc2d(GE3D::Point2d(0.0, 0.0), radius, 0.0, 2.0 * std::numbers::pi, true).GetVectorizedPt();
      }
      AddViewPolyline(placed(circle, at));
      const GE3D::Matrix3d tagAt = ScaledFrame(at, millimetre);
      std::vector<std::vector<GE3D::Point3d>> strips;
      for (const std::vector<GE3D::Point2d>& outline : CreateStrFromGDIPath(tag, kAnchorCentre, tagHeight, CString())) {
        strips.push_back(placed(outline, tagAt));
      }
      if (VelaMVDoc* doc = GetVelaMVDoc(); doc && !strips.empty()) {
        doc->AddViewLineSegs(this, doc->GetModel()->CreateLineSegs(strips));
      }
    }
  }
}

void VelaMVViewElevation::AddExtentFacet() {
  // An extent without width or height (a single storey and no crossing axis) spans no facet: the view keeps its
  // lines and labels without one.
  if (!m_planeExtent.IsValid() || m_planeExtent.GetWidth() < GTOL::kDefault.GetPtTol() ||
      m_planeExtent.GetHeight() < GTOL::kDefault.GetPtTol()) {
    return;
  }
  VelaMVDoc* doc = GetVelaMVDoc();
  if (!doc) return;
  std::vector<GE3D::Point3d> corners;
  for (const GE3D::Point2d& corner : {GE3D::Point2d(m_planeExtent.m_minX, m_planeExtent.m_minY),
                                      GE3D::Point2d(m_planeExtent.m_maxX, m_planeExtent.m_minY),
                                      GE3D::Point2d(m_planeExtent.m_maxX, m_planeExtent.m_maxY),
                                      GE3D::Point2d(m_planeExtent.m_minX, m_planeExtent.m_maxY)}) {
    corners.push_back(ToWorld(GE3D::Point3d(corner.x, corner.y, 0.0)));
  }
  if (!GE3D::CanCreatePlane(corners)) return;
  m_extentFacet = doc->GetModel()->CreateFacet({GE3D::Polygon3d(corners)});
  doc->AddViewFacet(this, m_extentFacet);
}

void VelaMVViewElevation::SetExtentFacetSolid() {
  if (!m_extentFacet) return;
  std::vector<GE3D::Curve3d*> curves;
  for (const GE3D::Line3d& line : m_lines) {
    const GE3D::Point3d p1 = ToPlane(line.m_pt1);
    const GE3D::Point3d p2 = ToPlane(line.m_pt2);
    curves.push_back(new GE3D::PlanerCurve3d(new GE3D::Line2d(GE3D::Point2d(p1.x, p1.y), GE3D::Point2d(p2.x, p2.y)),
                                             GetSectionMatrix(), 1));
  }
  m_extentFacet->m_parent = MakeSectionSolid(curves);
}
