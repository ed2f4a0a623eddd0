// IFC curves into space curves: polylines, lines, circles, trimmed and composite curves, for sweep
// directrices and other paths.
#include <utility>

#include "Converter.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/CompositeCurve3d.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Ge3d/LineSegments3d.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "Lib3d/Ge3d/PointList.h"
#include "LibStepcode/Instance.h"

namespace LIBIFC {

using STPIF::Instance;

std::vector<GE3D::Point3d> IfcGe3dInterop::Converter::PolylinePoints(const Instance* p) const {
  GE3D_ASSERT_AT(p != nullptr && p->IsDerivedFrom(L"IfcPolyline"), L"instance->IsDerivedFrom(_T(\"IfcPolyline\"))", L"",
                 L"GetPolylinePoints");
  const std::vector<Instance*> points = STPIF::LibStepcodeCommon::GetAttrInstances(p, L"Points");
  std::vector<GE3D::Point3d> pts;
  pts.reserve(points.size());
  for (std::size_t k = 0; k < points.size(); ++k) {
    if (k % kPollPoints == kPollPoints - 1 && m_poll != nullptr && *m_poll) (*m_poll)();
    pts.push_back(m_common.GetVector3dT<GE3D::Point3d>(points[k]));
  }
  return pts;
}

IfcGe3dInterop::Converter::Curve3dPtr IfcGe3dInterop::Converter::Curve3d(const Instance* c) {
  GE3D_ASSERT(c);
  const Visit visit(*this, c);
  if (Is(c, L"IfcPolyline")) {
    // Exporters repeat points; a repeat would make the polyline refuse itself and lose the whole sweep.
    std::vector<GE3D::Point3d> pts = PolylinePoints(c);
    GE3D::RemoveAdjacentDuplicatePts(pts);
    return std::make_unique<GE3D::LineSegments3d>(pts);
  }
  if (Is(c, L"IfcLine")) {
    // The line from its point to parameter 1.
    const GE3D::Point3d start = m_common.GetVector3dT<GE3D::Point3d>(c->GetInstance(L"Pnt"));
    return std::make_unique<GE3D::Line3d>(start, start + LineStep3d(c));
  }
  if (Is(c, L"IfcCircle")) {
    auto circle = std::make_unique<GE3D::Circle2d>(GE3D::Point2d(0.0, 0.0), c->GetReal(L"Radius"));
    auto placed =
        std::make_unique<GE3D::PlanerCurve3d>(circle.get(), m_common.GetMatrix3d(c->GetInstance(L"Position")), 1);
    circle.release();
    return placed;
  }
  if (Is(c, L"IfcCompositeCurve") || Is(c, L"Ifc3DCompositeCurve")) return Composite3d(c);
  if (Is(c, L"IfcTrimmedCurve")) return Trimmed3d(c);
  return nullptr;
}

IfcGe3dInterop::Converter::Curve3dPtr IfcGe3dInterop::Converter::Composite3d(const Instance* c) {
  std::vector<Curve3dPtr> members;
  for (const Instance* segment : STPIF::LibStepcodeCommon::GetAttrInstances(c, L"Segments")) {
    const Instance* parent = segment->GetInstance(L"ParentCurve");
    Curve3dPtr curve = Curve3d(parent);
    // A segment left out would open a gap; the segment's own kind is the better message.
    if (curve == nullptr) throw Error(NoSupportMessage(parent), parent);
    if (!segment->GetBool(L"SameSense")) curve->Reverse();
    members.push_back(std::move(curve));
  }
  return JoinSegments<GE3D::CompositeCurve3d>(std::move(members), c);
}

}  // namespace LIBIFC
