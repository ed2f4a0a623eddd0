// The Kestrel program: the allocator set up for the mesher's threads, the process's global objects (definitions,
// display settings, self-test configuration), then the application's windows until the user ends it.
// "--version" prints the version and ends; "--register" and "--unregister" write and remove the session bus's
// service file through which the bus starts the program for an automation client, for the calling user, and end
// (1 with the reason on failure). They need no display.
#include <wx/app.h>

#include <cstdio>
#include <cstring>

#include "App/VelaApp.h"
#include "Lib3d/Util/GlobalObjects.h"
#include "Lib3d/Util/RegHelper.h"
#include "LibComServer/BusService.h"
#include "LibComServer/ComRegistry.h"
#include "LibGL/GLGlobals.h"
#include "LibGlobal/ProcessGlobal.h"
#include "LibOpenCascade/KernelOutput.h"
#include "LibOpenCascade/ProcessMemory.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/TextConv.h"
#include "LibUnitTest/UnitTestConfig.h"

wxIMPLEMENT_APP_NO_MAIN(VelaApp);

int main(int argc, char** argv) {
  LIBOPENCASCADE::SetUpProcessMemory();
  LIBOPENCASCADE::SilenceKernelOutput();
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("Kestrel %s\n", KESTREL_VERSION);
    return 0;
  }
  if (argc > 1 && (std::strcmp(argv[1], "--register") == 0 || std::strcmp(argv[1], "--unregister") == 0)) {
    CString reason;
    const bool done = std::strcmp(argv[1], "--register") == 0
                          ? LibComServer::RegisterBusService(PLATFORM::GetModulePath(), reason)
                          : LibComServer::UnregisterBusService(reason);
    if (!done) {
      std::fprintf(stderr, "Kestrel %s: %s\n", argv[1], PLATFORM::WideToUtf8(reason.View()).c_str());
      return 1;
    }
    return 0;
  }
  GLOBAL::JoinGlobalObjects(UTIL::GlobalObjects::Get());
  GL3D::JoinGlobalObjects(UTIL::GlobalObjects::Get());
  LIBUNITTEST::JoinGlobalObjects(UTIL::GlobalObjects::Get());
  LibComServer::JoinGlobalObjects(UTIL::GlobalObjects::Get());
  // A desktop session ends its programs with SIGTERM: the program closes as its window's close does.
  VelaApp::EndSessionOnSigterm();
  int code = 0;
  {
    UTIL::GlobalObjectsScope globals;
    code = wxEntry(argc, argv);
  }
  // The settings the exit and the global objects stored are written now, once.
  UTIL::RegHelper::EndExitBatch();
  return code;
}
