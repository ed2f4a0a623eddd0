// The length unit of a model.
#include "LibIFC/ModelLengthUnit.h"

#include <cmath>
#include <utility>
#include <vector>

#include "Lib3d/Base/Exception.h"
#include "LibStepcode/AttrSelect.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/LibStepcodeCommon.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibStepcode/SelectText.h"

namespace LIBIFC {

namespace {

using STPIF::Instance;

// An enumeration's item without dots, in capitals; empty when unset.
CString EnumItem(const Instance* instance, const wchar_t* name) {
  // An unset attribute is answered here, before GetEnum; ReadSIUnit relies on the empty result to
  // find the row without a prefix.
  if (instance->IsNull(name)) return CString();
  CString value = instance->GetEnum(name);
  // STEP writes enumeration items between dots, so ".milli." becomes "MILLI", the form the
  // comparisons here expect.
  value.Trim(L'.');
  value.MakeUpper();
  return value;
}

bool IsLengthUnit(const Instance* unit) { return EnumItem(unit, L"UnitType") == L"LENGTHUNIT"; }

// An SI length unit: the metre times its prefix, named by the prefix's symbol; false for another SI unit.
bool ReadSIUnit(const Instance* unit, ModelLengthUnit& length) {
  if (EnumItem(unit, L"Name") != L"METRE") return false;
  static const struct {
    const wchar_t* prefix;
    double metres;
    const wchar_t* symbol;
  } kPrefixes[] = {{L"", 1.0, L"m"},        {L"EXA", 1e18, L"Em"},  {L"PETA", 1e15, L"Pm"},  {L"TERA", 1e12, L"Tm"},
                   {L"GIGA", 1e9, L"Gm"},   {L"MEGA", 1e6, L"Mm"},  {L"KILO", 1e3, L"km"},   {L"HECTO", 1e2, L"hm"},
                   {L"DECA", 1e1, L"dam"},  {L"DECI", 1e-1, L"dm"}, {L"CENTI", 1e-2, L"cm"}, {L"MILLI", 1e-3, L"mm"},
                   {L"MICRO", 1e-6, L"um"}, {L"NANO", 1e-9, L"nm"}, {L"PICO", 1e-12, L"pm"}, {L"FEMTO", 1e-15, L"fm"},
                   {L"ATTO", 1e-18, L"am"}};
  // An SI unit without a prefix gives an empty string, which matches the first row and so means
  // plain metres.
  const CString prefix = EnumItem(unit, L"Prefix");
  for (const auto& row : kPrefixes) {
    if (prefix == row.prefix) {
      // The table counts in metres and the result in millimetres: MILLI gives 1e-3 * 1000 = 1 with
      // "mm", no prefix gives 1000 with "m".
      length = {row.metres * 1000.0, row.symbol};
      return true;
    }
  }
  // A prefix outside the table fails the read instead of passing for a plain metre; length is left
  // untouched.
  return false;
}

// A conversion-based length unit ("FOOT"): its factor times the SI unit it is measured in.
bool ReadConversionBasedUnit(const Instance* unit, ModelLengthUnit& length) {
  const Instance* measure = unit->GetInstance(L"ConversionFactor");
  if (measure == nullptr) return false;
  // The cast yields null when the attribute is of another kind, which the test below turns into a
  // failed read.
  const auto* value = dynamic_cast<const STPIF::AttrSelect*>(measure->GetAttr(L"ValueComponent"));
  const Instance* base = measure->GetInstance(L"UnitComponent");
  // The base has to be an SI unit itself; a conversion unit built on another conversion unit is
  // refused.
  if (value == nullptr || value->IsNull() || base == nullptr || !base->IsDerivedFrom(L"IfcSIUnit")) return false;
  ModelLengthUnit baseUnit;
  if (!ReadSIUnit(base, baseUnit)) return false;
  const double factor = STPIF::__GetValueAsReal(value->GetValueText());
  // LengthUnitScaleFromMillimetres divides by the resulting size, so a zero, negative or
  // non-finite factor must not get through.
  if (!std::isfinite(factor) || factor <= 0.0) return false;
  CString name = unit->IsNull(L"Name") ? CString() : unit->GetStr(L"Name");
  name.MakeLower();
  if (name == L"foot" || name == L"feet") name = L"ft";
  if (name == L"inch" || name == L"inches") name = L"in";
  // A foot given as 0.3048 of a metre becomes 0.3048 * 1000 = 304.8 millimetres, named "ft".
  length = {factor * baseUnit.millimetres, name.IsEmpty() ? baseUnit.name : name};
  return true;
}

}  // namespace

ModelLengthUnit GetModelLengthUnit(const STPIF::STPHelper* model) {
  ModelLengthUnit length;
  if (model == nullptr) return length;
  // A malformed unit assignment leaves the default unit: the sizes the program writes stay usable.
  try {
    // Only the first project found is asked for its units.
    const std::vector<Instance*> projects = model->GetDataInstMgr()->FindInstances(L"IfcProject", true);
    const Instance* assignment = projects.empty() ? nullptr : projects.front()->GetInstance(L"UnitsInContext");
    if (assignment == nullptr) return length;
    for (const Instance* unit : STPIF::LibStepcodeCommon::GetAttrInstances(assignment, L"Units")) {
      if (unit == nullptr || unit->IsDeleted() || !IsLengthUnit(unit)) continue;
      ModelLengthUnit read;
      const bool known = unit->IsDerivedFrom(L"IfcSIUnit")                ? ReadSIUnit(unit, read)
                         : unit->IsDerivedFrom(L"IfcConversionBasedUnit") ? ReadConversionBasedUnit(unit, read)
                                                                          : false;
      // The first length unit that can be read wins; one that cannot be read does not end the
      // search.
      if (known) return read;
    }
  } catch (const EXCEPTION::ExceptionA&) {
  } catch (const CString&) {
  }
  return length;
}

double LengthUnitScaleFromMillimetres(const STPIF::STPHelper* model) {
  // Multiplying a size in millimetres by this gives model units: 1 / 1000 = 0.001 for a model in
  // metres.
  return 1.0 / GetModelLengthUnit(model).millimetres;
}

CString LengthUnitName(const STPIF::STPHelper* model) { return GetModelLengthUnit(model).name; }

}  // namespace LIBIFC
