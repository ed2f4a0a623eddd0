// The measuring commands: one point, the distance of two, the angle at a vertex.
#include "App/VelaCommandMeasure.h"

#include <cmath>

#include "App/VelaAppAccess.h"
#include "App/VelaException.h"
#include "Lib3d/Ge3d/GeomFunctions.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Ge3d/NumberText.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "Lib3d/Ge3d/UnitVector3d.h"
#include "Lib3d/Ge3d/Vector3d.h"
#include "LibCommand/CommandMgr.h"
#include "LibCommand/CommandMgrIFFrm.h"
#include "LibCommand/CommandMgrIFView.h"

namespace {

// Turns picked points into a line of text that the command manager's frame prints. Each command
// chains its point queries, a later one being built on the one before, and its QueryEnd hands
// their values to a text function that needs no command to run. MeasureAngle works in radians, and
// this factor (180 / pi) is applied only when the text is made. While points are still being
// picked, GetBasePoint supplies the earlier point that the current one relates to.
constexpr double kDegreesPerRadian = 57.29577951308232;

CString PointText(const GE3D::Point3d& p, int decimals) {
  const double values[3] = {p.x, p.y, p.z};
  return GE3D::NumbersToStr(values, 3, decimals);
}

CString NumberText(double value, int decimals) { return GE3D::NumbersToStr(&value, 1, decimals); }

}  // namespace

CString MeasureIDText(const GE3D::Point3d& p1) {
  CString text;
  text.Format(GetVelaMsg(L"COMMAND_ID_END"), PointText(p1, 4).GetString());
  return text;
}

// The points and their distance are given to 4 decimals: (0,0,0) and (3,4,0) have the distance 5.
CString MeasureDistText(const GE3D::Point3d& p1, const GE3D::Point3d& p2) {
  CString text;
  text.Format(GetVelaMsg(L"COMMAND_DIST_END"), PointText(p1, 4).GetString(), PointText(p2, 4).GetString(),
              NumberText((p1 - p2).length(), 4).GetString());
  return text;
}

// The angle at p2 between the legs to p1 and p3, in radians. With p1 (1,0,0), p2 (0,0,0) and p3
// (0,1,0) the legs are a = (1,0,0) and b = (0,1,0), their normal is (0,0,1) and the result is
// pi/2. Since the normal is a x b itself, the turn from a to b about it is less than half a
// circle, so swapping p1 and p3 gives the same angle.
double MeasureAngle(const GE3D::Point3d& p1, const GE3D::Point3d& p2, const GE3D::Point3d& p3) {
  const GE3D::Vector3d a = p1 - p2;
  const GE3D::Vector3d b = p3 - p2;
  const double ptTol = GTOL::kDefault.GetPtTol();
  // A leg of no length has no direction: any angle printed for it would be made up.
  if (a.length() < ptTol || b.length() < ptTol)
    throw VelaException(GetVelaMsg(L"MSG_MEASURE_POINTS_DIFFER").GetString());
  const GE3D::Vector3d n = a.crossProduct(b);
  // Legs on one line have no usable normal, so the sign of the dot product decides: a = (1,0,0)
  // with b = (2,0,0) gives 2 and so 0, with b = (-2,0,0) gives -2 and so pi.
  if (n.length() < GTOL::kDefault.GetSclTol()) return a.dotProduct(b) > 0 ? 0.0 : M_PI;
  return GE3D::GetAngle(GE3D::UnitVector3d(n), GE3D::UnitVector3d(a), GE3D::UnitVector3d(b), GE3D::ANGLE_RANGE_0_2PI);
}

// Coordinates and degrees are printed without decimals here, unlike the 4 of the other two texts.
CString MeasureAngleText(const GE3D::Point3d& p1, const GE3D::Point3d& p2, const GE3D::Point3d& p3) {
  const double degrees = MeasureAngle(p1, p2, p3) * kDegreesPerRadian;
  CString text;
  text.Format(GetVelaMsg(L"COMMAND_ANGLE_END"), PointText(p1, 0).GetString(), PointText(p2, 0).GetString(),
              PointText(p3, 0).GetString(), NumberText(degrees, 0).GetString());
  return text;
}

VelaCommandMeasureID::VelaCommandMeasureID()
    : m_point(std::make_unique<COMMAND::QueryPoint3d>(this, nullptr, L"Input point.")) {}

int VelaCommandMeasureID::QueryEnd() {
  m_pCommandMgr->GetFrame()->PrintMessage(MeasureIDText(m_point->GetValue()));
  return 0;
}

VelaCommandMeasureDist::VelaCommandMeasureDist()
    : m_first(std::make_unique<COMMAND::QueryPoint3d>(this, nullptr, L"Input first point.")),
      m_second(new COMMAND::QueryPoint3d(this, m_first.get(), L"Input second point.")) {}

// Null while the first point is still being asked for, since there is nothing yet to measure from.
// The pointer refers to the value inside the query, so it is good only as long as the query lives.
const GE3D::Point3d* VelaCommandMeasureDist::GetBasePoint() {
  return m_pCommandMgr->GetCurrentQuery() == m_second ? &m_first->GetValue() : nullptr;
}

int VelaCommandMeasureDist::QueryEnd() {
  m_pCommandMgr->GetFrame()->PrintMessage(MeasureDistText(m_first->GetValue(), m_second->GetValue()));
  return 0;
}

VelaCommandMeasureAngle::VelaCommandMeasureAngle()
    : m_first(std::make_unique<COMMAND::QueryPoint3d>(this, nullptr, L"Input first point.")),
      m_second(new COMMAND::QueryPoint3d(this, m_first.get(), L"Input second point.")),
      m_third(new COMMAND::QueryPoint3d(this, m_second, L"Input third point.")) {}

void VelaCommandMeasureAngle::UpdatePreview(COMMAND::QueryPoint3d* query) {
  VelaCommandMeasureA::UpdatePreview(query);
  // Only the third point has a finished leg to show, from the vertex to the first point.
  if (query != m_third) return;
  const GE3D::Point3d& second = m_second->GetValue();
  const GE3D::Point3d& first = m_first->GetValue();
  // The two points may coincide at this stage; the preview then goes without the leg, and
  // MeasureAngle reports the error at the end.
  if (!GE3D::Line3d::SanityCheck(second, first)) return;
  const GE3D::Line3d leg(second, first);
  m_pCommandMgr->GetView()->AddRubberBand(&leg);
}

// The second point relates to the first, but the third relates to the second, because the vertex
// of the angle is the point picked second.
const GE3D::Point3d* VelaCommandMeasureAngle::GetBasePoint() {
  const COMMAND::Query* current = m_pCommandMgr->GetCurrentQuery();
  if (current == m_second) return &m_first->GetValue();
  if (current == m_third) return &m_second->GetValue();
  return nullptr;
}

int VelaCommandMeasureAngle::QueryEnd() {
  m_pCommandMgr->GetFrame()->PrintMessage(
      MeasureAngleText(m_first->GetValue(), m_second->GetValue(), m_third->GetValue()));
  return 0;
}
