// The length unit of a model, for lengths the user gives in millimetres.
#pragma once

namespace STPIF {
class STPHelper;
}

namespace LIBIFC {

// One millimetre in the model's length unit: the length unit of the first live project's unit assignment (an SI
// unit with its prefix, or a unit converted from one, such as the foot); the metre, IFC's default, when the model
// names none or its unit cannot be read. A length typed in millimetres is multiplied by this to give model units.
double MillimetreInModelUnits(STPIF::STPHelper* model);

}  // namespace LIBIFC
