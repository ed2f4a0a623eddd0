// The libraries' embedded definition documents.
#include "LibGlobal/LibraryResources.h"

#include "GetLibGlobalResources.h"
#include "Lib3d/Util/Resources.h"

namespace GLOBAL {

void RegisterLibraryResources() { UTIL::RegisterResources(GetLibGlobalResources()); }

}  // namespace GLOBAL
