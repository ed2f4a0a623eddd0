// The three-valued LOGICAL of STEP models, with the unset state the program tells apart from unknown.
#pragma once

namespace GE3D {

// The same numbers as the STEP data-access library's LOGICAL values.
enum LOGICAL { LOGICAL_FALSE = 0, LOGICAL_TRUE = 1, LOGICAL_UNSET = 2, LOGICAL_UNKNOWN = 3 };

}  // namespace GE3D
