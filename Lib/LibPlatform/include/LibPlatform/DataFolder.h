// The folder of the data that the program ships (the template model of new documents and the like).
#pragma once

#include "LibPlatform/CString.h"

namespace PLATFORM {

// The first of, without a trailing '/':
// - $KESTREL_DATA_DIR when it is set and not empty;
// - <folder of the executable>/../share/kestrel when that folder exists (the installed layout);
// - the data folder of the source tree the program was built from (a build that was not installed).
CString GetDataFolder();

}  // namespace PLATFORM
