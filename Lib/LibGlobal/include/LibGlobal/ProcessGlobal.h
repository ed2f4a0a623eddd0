// The process's one definitions object, built with the other global objects of the process.
#pragma once

#include "LibGlobal/Global.h"
#include "Lib3d/Util/GlobalObjects.h"

namespace GLOBAL {

// Joins the definitions object to the list (row kGlobalDefinitions): built empty, after the application
// object and before the display settings, and destroyed in the reverse order, so that it deletes the
// application's settings keys (when that was asked for) after the display settings were written back.
void JoinGlobalObjects(UTIL::GlobalObjects& list);

// The process's definitions object; throws GE3D::Exception outside the lifetime of the global objects.
Global& GetProcessGlobal();

}  // namespace GLOBAL
