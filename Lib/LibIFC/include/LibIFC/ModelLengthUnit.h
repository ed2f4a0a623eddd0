// The length unit of a model, for the sizes and default lengths the program writes on its own (fixed in
// millimetres: a beam's section, a grid's overhang, a dialog's default level) and for the dialogs that name the
// unit of the lengths a user types (those stay in the model's unit).
#pragma once

#include "LibPlatform/CString.h"

namespace STPIF {
class STPHelper;
}

namespace LIBIFC {

struct ModelLengthUnit {
  double millimetres = 1000.0;  // one model length unit in millimetres
  CString name = L"m";          // the unit's short name: "mm", "cm", "m", "ft", ...

  // A length given in millimetres, in this unit.
  double FromMillimetres(double length) const { return length / millimetres; }
};

// The length unit of the first project's unit assignment: an SI length unit with its prefix, or a conversion-based
// length unit over one (its own name, lower case). The metre, IFC's default, for a null model, a model that names
// no length unit and a unit that cannot be read.
ModelLengthUnit GetModelLengthUnit(const STPIF::STPHelper* model);

// Model length units in one millimetre (1 for a model in millimetres, 0.001 for one in metres): a size fixed in
// millimetres times this is the size in the model's unit.
double LengthUnitScaleFromMillimetres(const STPIF::STPHelper* model);

// The short name of the model's length unit ("mm", "m"), for the captions of length fields.
CString LengthUnitName(const STPIF::STPHelper* model);

}  // namespace LIBIFC
