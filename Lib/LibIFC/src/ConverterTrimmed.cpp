// Trimmed circles and lines, in the plane and in space: the choice of a trimming value, and the rule that a
// circle's trim parameter above one turn in radians is an angle in degrees.
#include <cmath>

#include "Converter.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Arc2d.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/GeomFunctions.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "Lib3d/Ge3d/Ray2d.h"
#include "Lib3d/Ge3d/Ray3d.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/AttrSelect.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/SelectText.h"

namespace LIBIFC {

using STPIF::Instance;

namespace {

// A circle, or the arc from t1 to t2 in the given sense; the full circle when the trims coincide or the arc
// closes.
std::unique_ptr<GE3D::Circle2d> CircleOrArc(const GE3D::Point2d& centre, double radius, double t1, double t2,
                                            bool sense) {
  if (std::abs(t1 - t2) < GTOL::kDefault.GetSclTol()) return std::make_unique<GE3D::Circle2d>(centre, radius);
  auto arc = std::make_unique<GE3D::Arc2d>(centre, radius, t1, t2, sense);
  if (arc->IsClosed()) return std::make_unique<GE3D::Circle2d>(centre, radius);
  return arc;
}

}  // namespace

double IfcGe3dInterop::Converter::ParameterToAngle(double parameter) const {
  // Exporters write circle trims in degrees whatever the model's unit says; a value beyond one turn in
  // radians can only be meant so.
  if (parameter > GE3D::k2Pi) return parameter * GE3D::kPi / 180.0;
  return parameter * m_interop.m_angleFactor;
}

IfcGe3dInterop::Converter::Trim IfcGe3dInterop::Converter::ReadTrim(const Instance* trimmed,
                                                                    const wchar_t* attrName) const {
  const auto valueOf = [](const STPIF::AttrSelect* sel) {
    Trim value;
    switch (sel->GetCurrentSelectType()) {
      case STPIF::ATTRTYPE_REAL:
        value.parameter = STPIF::__GetValueAsReal(sel->GetValueText());
        break;
      case STPIF::ATTRTYPE_INST:
        value.isPoint = true;
        value.point = sel->GetValueAsInst();
        GE3D_ASSERT(value.point);
        break;
      default:
        GE3D_ASSERT_FALSE();
    }
    return value;
  };
  STPIF::Attr* attr = trimmed->GetAttr(attrName);
  if (const auto* aggr = dynamic_cast<const STPIF::AttrAggr*>(attr)) {
    const CString master = trimmed->GetEnum(L"MasterRepresentation");
    Trim value;
    for (STPIF::Attr* element : aggr->GetAttrs()) {
      const STPIF::ATTRTYPE type = element->GetType();
      GE3D_ASSERT(type == STPIF::ATTRTYPE_SELECT);
      value = valueOf(static_cast<const STPIF::AttrSelect*>(element));
      if ((master.CompareNoCase(L"PARAMETER") == 0 && !value.isPoint) ||
          (master.CompareNoCase(L"CARTESIAN") == 0 && value.isPoint)) {
        break;
      }
    }
    return value;
  }
  const auto* sel = dynamic_cast<const STPIF::AttrSelect*>(attr);
  GE3D_ASSERT(sel);
  return valueOf(sel);
}

IfcGe3dInterop::Converter::Trimmed IfcGe3dInterop::Converter::ReadTrimmed(const Instance* trimmed) const {
  GE3D_ASSERT(trimmed);
  Trimmed t;
  t.basis = trimmed->GetInstance(L"BasisCurve");
  GE3D_ASSERT(t.basis);
  t.trim1 = ReadTrim(trimmed, L"Trim1");
  t.trim2 = ReadTrim(trimmed, L"Trim2");
  t.sense = trimmed->GetBool(L"SenseAgreement");
  return t;
}

namespace {

// The factor that takes the vector read from a line's Dir, of the given length, to the line's step: Dir's
// magnitude (1 for a plain direction) over that length. A magnitude of 0 leaves no length either.
double StepScale(const LIBIFCCommon& common, const Instance* line, const Instance* dir, double length) {
  const double magnitude = common.IsEntity(dir, L"IfcVector") ? dir->GetReal(L"Magnitude") : 1.0;
  if (!(length > 0.0) || !std::isfinite(length) || !std::isfinite(magnitude)) {
    throw IfcGe3dInterop::Error(L"The line's direction has no length.", line);
  }
  return magnitude / length;
}

}  // namespace

GE3D::Vector2d IfcGe3dInterop::Converter::LineStep2d(const Instance* line) const {
  const Instance* dir = line->GetInstance(L"Dir");
  GE3D_ASSERT(dir);
  // The vector as read is the orientation as stored (of any length) times the magnitude.
  const GE3D::Vector2d vector = Vector2d(dir);
  return vector * StepScale(m_common, line, dir, vector.length());
}

GE3D::Vector3d IfcGe3dInterop::Converter::LineStep3d(const Instance* line) const {
  const Instance* dir = line->GetInstance(L"Dir");
  GE3D_ASSERT(dir);
  const GE3D::Vector3d vector = m_common.GetVector3d(dir);
  return vector * StepScale(m_common, line, dir, vector.length());
}

IfcGe3dInterop::Converter::Curve2dPtr IfcGe3dInterop::Converter::Trimmed2d(const Instance* p) {
  const Trimmed t = ReadTrimmed(p);
  const Instance* basis = t.basis;
  if (basis->IsDerivedFrom(L"IfcCircle")) {
    const GE3D::Matrix2d m = Position2d(basis);
    const GE3D::Point2d centre(m.entry[0][2], m.entry[1][2]);
    // Global angles in (-pi, pi]: a parameter is measured from the placement's x axis.
    const auto angleOf = [&](const Trim& trim) {
      if (trim.isPoint) return GE3D::GetAngle(Point2d(trim.point) - centre, GE3D::ANGLE_RANGE_MINUS_PI_PI);
      const double a = ParameterToAngle(trim.parameter);
      const GE3D::Vector2d local(std::cos(a), std::sin(a));
      const GE3D::Vector2d global(m.entry[0][0] * local.x + m.entry[0][1] * local.y,
                                  m.entry[1][0] * local.x + m.entry[1][1] * local.y);
      return GE3D::GetAngle(global, GE3D::ANGLE_RANGE_MINUS_PI_PI);
    };
    return CircleOrArc(centre, basis->GetReal(L"Radius"), angleOf(t.trim1), angleOf(t.trim2), t.sense);
  }
  if (basis->IsDerivedFrom(L"IfcLine")) {
    const GE3D::Point2d start = Point2d(basis->GetInstance(L"Pnt"));
    const GE3D::Vector2d step = LineStep2d(basis);
    // A parameter counts in steps of the line; a point must lie on the ray from its start.
    const auto pointOf = [&](const Trim& trim) {
      if (!trim.isPoint) return start + step * trim.parameter;
      const GE3D::UnitVector2d dir(step);
      return start + dir * GE3D::Ray2d(start, dir).GetParamByPt(Point2d(trim.point));
    };
    return std::make_unique<GE3D::Line2d>(pointOf(t.trim1), pointOf(t.trim2));
  }
  throw Error(L"No support class.", p);
}

IfcGe3dInterop::Converter::Curve3dPtr IfcGe3dInterop::Converter::Trimmed3d(const Instance* c) const {
  const Trimmed t = ReadTrimmed(c);
  const Instance* basis = t.basis;
  if (basis->IsDerivedFrom(L"IfcCircle")) {
    const GE3D::Matrix3d m = m_common.GetMatrix3d(basis->GetInstance(L"Position"));
    GE3D::Point3d origin;
    GE3D::Vector3d x, y, z;
    m.getCoordSystem(origin, x, y, z);
    // Angles in the circle's own plane, from the placement's x axis.
    const auto angleOf = [&](const Trim& trim) {
      if (!trim.isPoint) return ParameterToAngle(trim.parameter);
      const GE3D::Point3d q = m_common.GetVector3dT<GE3D::Point3d>(trim.point);
      return GE3D::GetAngle(GE3D::UnitVector3d(z), GE3D::UnitVector3d(x), GE3D::UnitVector3d(q - origin),
                            GE3D::ANGLE_RANGE_MINUS_PI_PI);
    };
    std::unique_ptr<GE3D::Curve2d> curve =
        CircleOrArc(GE3D::Point2d(0.0, 0.0), basis->GetReal(L"Radius"), angleOf(t.trim1), angleOf(t.trim2), t.sense);
    auto placed = std::make_unique<GE3D::PlanerCurve3d>(curve.get(), m, 1);
    curve.release();
    return placed;
  }
  if (basis->IsDerivedFrom(L"IfcLine")) {
    const GE3D::Point3d start = m_common.GetVector3dT<GE3D::Point3d>(basis->GetInstance(L"Pnt"));
    const GE3D::Vector3d step = LineStep3d(basis);
    const auto pointOf = [&](const Trim& trim) {
      if (!trim.isPoint) return start + step * trim.parameter;
      const GE3D::UnitVector3d dir(step);
      return start + dir * GE3D::Ray3d(start, dir).GetParamByPt(m_common.GetVector3dT<GE3D::Point3d>(trim.point));
    };
    return std::make_unique<GE3D::Line3d>(pointOf(t.trim1), pointOf(t.trim2));
  }
  throw Error(L"No support class.", c);
}

}  // namespace LIBIFC
