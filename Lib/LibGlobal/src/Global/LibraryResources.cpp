// The libraries' embedded definition documents.
#include "Global/LibraryResources.h"

#include "GetLibGlobalResources.h"
#include "Util/Resources.h"

namespace GLOBAL {

void RegisterLibraryResources() { UTIL::RegisterResources(GetLibGlobalResources()); }

}  // namespace GLOBAL
