// The Kestrel program: the allocator set up for the mesher's threads, the process's global objects (definitions,
// display settings, self-test configuration), then the application's windows until the user ends it.
// "--version" prints the version and ends.
#include <wx/app.h>

#include <cstdio>
#include <cstring>

#include "App/VelaApp.h"
#include "Lib3d/Util/GlobalObjects.h"
#include "LibGL/GLGlobals.h"
#include "LibGlobal/ProcessGlobal.h"
#include "LibOpenCascade/ProcessMemory.h"
#include "LibUnitTest/UnitTestConfig.h"

wxIMPLEMENT_APP_NO_MAIN(VelaApp);

int main(int argc, char** argv) {
  LIBOPENCASCADE::SetUpProcessMemory();
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("Kestrel %s\n", KESTREL_VERSION);
    return 0;
  }
  GLOBAL::JoinGlobalObjects(UTIL::GlobalObjects::Get());
  GL3D::JoinGlobalObjects(UTIL::GlobalObjects::Get());
  LIBUNITTEST::JoinGlobalObjects(UTIL::GlobalObjects::Get());
  UTIL::GlobalObjectsScope globals;
  return wxEntry(argc, argv);
}
