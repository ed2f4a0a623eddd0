// The model's length unit measured in millimetres.
#include "LibIFC/ModelUnits.h"

#include <cmath>
#include <utility>

#include "Lib3d/Base/Exception.h"
#include "LibStepcode/AttrSelect.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/LibStepcodeCommon.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibStepcode/SelectText.h"

namespace LIBIFC {

namespace {

// An enumeration's value without dots, in capitals.
CString EnumValue(const STPIF::Instance* instance, const CString& name) {
  if (instance->IsNull(name)) return CString();
  CString value = instance->GetEnum(name);
  value.Trim(L'.');
  value.MakeUpper();
  return value;
}

// Metres per unit of an SI length unit's prefix (1 without one).
double PrefixFactor(const CString& name) {
  static const std::pair<const wchar_t*, double> kPrefixes[] = {
      {L"EXA", 1e18},  {L"PETA", 1e15},  {L"TERA", 1e12},   {L"GIGA", 1e9},   {L"MEGA", 1e6},   {L"KILO", 1e3},
      {L"HECTO", 1e2}, {L"DECA", 1e1},   {L"DECI", 1e-1},   {L"CENTI", 1e-2}, {L"MILLI", 1e-3}, {L"MICRO", 1e-6},
      {L"NANO", 1e-9}, {L"PICO", 1e-12}, {L"FEMTO", 1e-15}, {L"ATTO", 1e-18}};
  for (const auto& [text, factor] : kPrefixes) {
    if (name == text) return factor;
  }
  return 1.0;
}

// Metres per one of the length unit; 0 when the unit is not a length unit this can measure.
double MetresPerUnit(const STPIF::Instance* unit, int depth = 0) {
  if (!unit || depth > 4) return 0.0;
  if (unit->IsDerivedFrom(L"IfcSIUnit")) {
    if (EnumValue(unit, L"Name") != L"METRE") return 0.0;
    return PrefixFactor(EnumValue(unit, L"Prefix"));
  }
  if (unit->IsDerivedFrom(L"IfcConversionBasedUnit")) {
    // The factor is a measure with the unit it counts in: a foot is 0.3048 of a metre.
    const STPIF::Instance* measure = unit->GetInstance(L"ConversionFactor");
    if (!measure) return 0.0;
    const auto* value = dynamic_cast<const STPIF::AttrSelect*>(measure->GetAttr(L"ValueComponent"));
    if (!value || value->IsNull()) return 0.0;
    const double factor = STPIF::__GetValueAsReal(value->GetValueText());
    const double base = MetresPerUnit(measure->GetInstance(L"UnitComponent"), depth + 1);
    return std::isfinite(factor) && factor > 0.0 ? factor * base : 0.0;
  }
  return 0.0;
}

}  // namespace

double MillimetreInModelUnits(STPIF::STPHelper* model) {
  constexpr double kInMetres = 0.001;  // a millimetre where the model counts in metres, IFC's default
  if (!model) return kInMetres;
  try {
    const std::vector<STPIF::Instance*> projects = model->GetDataInstMgr()->FindInstances(L"IfcProject", true);
    STPIF::Instance* assignment = projects.empty() ? nullptr : projects.front()->GetInstance(L"UnitsInContext");
    if (!assignment) return kInMetres;
    for (STPIF::Instance* unit : STPIF::LibStepcodeCommon::GetAttrInstances(assignment, L"Units")) {
      if (!unit || unit->IsDeleted() || !unit->IsDerivedFrom(L"IfcNamedUnit")) continue;
      if (EnumValue(unit, L"UnitType") != L"LENGTHUNIT") continue;
      const double metres = MetresPerUnit(unit);
      return metres > 0.0 ? 0.001 / metres : kInMetres;
    }
  } catch (const EXCEPTION::ExceptionA&) {
    // A malformed unit assignment leaves the default unit.
  }
  return kInMetres;
}

}  // namespace LIBIFC
