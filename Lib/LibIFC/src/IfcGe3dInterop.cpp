// The IFC converter's entry points, its units, its error and the text of the IFC services' errors.
#include "LibIFC/IfcGe3dInterop.h"

#include <cmath>

#include "Converter.h"
#include "ErrorMessage.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/CompositeCurve2d.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibStepcode/AttrSelect.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibStepcode/SelectText.h"

namespace LIBIFC {

using STPIF::Instance;

CString FormatErrorMessage(const CString& message, const Instance* instance) {
  CString text;
  if (instance == nullptr) {
    text.Format(L"[][#0]%s", message);
  } else {
    text.Format(L"[%s][#%d]%s", instance->GetEntName(), instance->GetId(), message);
  }
  return text;
}

// Needs an instance, unlike FormatErrorMessage, which accepts null. An IfcCircle with id 57 gives
// "No support[57][" followed by its entity name and "]".
CString NoSupportMessage(const Instance* instance) {
  CString text;
  text.Format(L"No support[%d][%s]", instance->GetId(), instance->GetEntName());
  return text;
}

// The entity name and id are put into the text before the base class gets it, so a handler that
// knows only GE3D::Exception still sees which instance failed.
IfcGe3dInterop::Error::Error(const CString& message, const Instance* instance)
    : GE3D::Exception(FormatErrorMessage(message, instance)) {}

IfcGe3dInterop::IfcGe3dInterop(LIBIFCCommon* common) : m_common(common) { GE3D_ASSERT(common); }

IfcGe3dInterop::~IfcGe3dInterop() = default;

// Problems are collected in m_unitProblems and not thrown, so a bad unit does not keep the model
// from being read. If several plane angle units are valid, the last one sets the factor.
void IfcGe3dInterop::ReadUnits() {
  m_unitProblems.clear();
  // A model holds one project; a malformed one with several is read through the first.
  const std::vector<Instance*> projects =
      m_common->GetSTPHelper()->GetDataInstMgr()->FindInstances(L"IfcProject", true);
  if (projects.empty()) return;
  std::vector<Instance*> units;
  try {
    // Stored in the member before its Units are read: when that reading throws, the handler can
    // tell a broken unit assignment from a project whose assignment could not be reached.
    m_unitsInContext = projects.front()->GetInstance(L"UnitsInContext");
    if (m_unitsInContext == nullptr) return;
    units = STPIF::LibStepcodeCommon::GetAttrInstances(m_unitsInContext, L"Units");
  } catch (...) {
    // A malformed project or unit assignment costs its units, not the model.
    Instance* broken = m_unitsInContext != nullptr ? m_unitsInContext : projects.front();
    m_unitProblems.push_back({broken, L"The units of the project cannot be read: the default units are used."});
    return;
  }
  for (Instance* unit : units) {
    try {
      // Other units are passed over without a report; an SI radian needs no factor, so
      // m_angleFactor stays as it is.
      if (!m_common->IsEntity(unit, L"IfcConversionBasedUnit")) continue;
      // Only a plane angle unit says how angles are measured; time, length or area units converted the same
      // way have factors of their own that mean nothing for angles.
      if (unit->GetEnum(L"UnitType").CompareNoCase(L"PLANEANGLEUNIT") != 0) continue;
      const Instance* measure = unit->GetInstance(L"ConversionFactor");
      if (measure == nullptr) continue;
      const auto* value = dynamic_cast<const STPIF::AttrSelect*>(measure->GetAttr(L"ValueComponent"));
      if (value == nullptr || value->IsNull()) continue;
      // The ValueComponent is a select, so its number is taken from the value's text. For degrees
      // the factor is about 0.0174533, which turns 90 into 1.5708 radians.
      const double factor = STPIF::__GetValueAsReal(value->GetValueText());
      // The finiteness test is needed for NaN, which compares false with 0 and would slip past the
      // second condition.
      if (!std::isfinite(factor) || factor <= 0.0) {
        m_unitProblems.push_back({unit, L"The unit's conversion factor is not a positive number: it is left out."});
        continue;
      }
      m_angleFactor = factor;
    } catch (...) {
      // Caught inside the loop so that one unreadable unit does not stop the units after it.
      m_unitProblems.push_back({unit, L"The unit cannot be read: it is left out."});
    }
  }
}

// The caller owns the returned curves and must delete them. The converter lives only for this one
// statement, so its pointer to poll does not outlast the call.
std::vector<GE3D::Curve2d*> IfcGe3dInterop::GetGeometory2d(const Instance* instance, const Poll& poll) const {
  std::vector<Converter::Curve2dPtr> curves = Converter(*this, &poll).Curves2d(instance);
  std::vector<GE3D::Curve2d*> result;
  // Reserved before any curve is released: push_back then cannot reallocate and throw, which would
  // leak a curve that no longer has an owner.
  result.reserve(curves.size());
  for (auto& curve : curves) result.push_back(curve.release());
  return result;
}

GE3D::Curve2d* IfcGe3dInterop::GetGeometory2dSub(const Instance* instance) const {
  return Converter(*this).Curve2dSub(instance).release();
}

GE3D::Curve2d* IfcGe3dInterop::GetGeometory2d_IfcTrimmedCurve(const Instance* instance) const {
  return Converter(*this).Trimmed2d(instance).release();
}

GE3D::Curve2d* IfcGe3dInterop::GetGeometory2d_IfcLShapeProfileDef(const Instance* instance) const {
  return Converter(*this).LShape(instance).release();
}

GE3D::Curve2d* IfcGe3dInterop::GetGeometory2d_IfcCShapeProfileDef(const Instance* instance) const {
  return Converter(*this).CShape(instance).release();
}

// Returns the points by value, so unlike the curve methods it leaves nothing for the caller to
// delete.
std::vector<GE3D::Point3d> IfcGe3dInterop::GetPolylinePoints(const Instance* instance, const Poll& poll) const {
  return Converter(*this, &poll).PolylinePoints(instance);
}

// Works on points already read, without an instance or this object's units. The polyline is built
// first and then closed, and the caller owns the result.
GE3D::Curve2d* IfcGe3dInterop::GetClosedPolylineOutline(const std::vector<GE3D::Point3d>& points) const {
  return Converter::Closed(Converter::Polyline2d(points)).release();
}

GE3D::Curve3d* IfcGe3dInterop::GetGeometory3d(const Instance* instance, const Poll& poll) const {
  return Converter(*this, &poll).Curve3d(instance).release();
}

// For optional attributes where unset means none. The null test comes first, so GetReal is called
// only when there is a value.
double IfcGe3dInterop::GetRealOrZero(const Instance* instance, const CString& attrName) {
  return instance->IsNull(attrName) ? 0.0 : instance->GetReal(attrName);
}

}  // namespace LIBIFC
