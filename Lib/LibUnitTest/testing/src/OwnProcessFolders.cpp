// Linked into every test executable and every benchmark (KestrelOwnFolders): the process's settings, state, data
// and cache folders, HOME and TMPDIR are folders of its own, made before anything of it runs and removed at its
// end, also when a person runs it by hand; under scripts/test-process the runner's are kept (LibUnitTest/TempXdg.h).
#include <errno.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "LibUnitTest/TempXdg.h"

namespace {

std::unique_ptr<LIBUNITTEST::TempXdg> MakeOwnFolders() {
  try {
    return LIBUNITTEST::TempXdg::ForProcess(program_invocation_short_name);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: cannot make folders of its own for its settings and files: %s\n",
                 program_invocation_short_name, e.what());
    std::exit(1);
  }
}

// Made before every other static object of the executable, and so removed after them all: nothing of the process
// reads or writes a per-user folder before it is moved. A benchmark that ends with std::quick_exit (leaving its
// model to the end of the process) removes them too.
__attribute__((init_priority(101))) std::unique_ptr<LIBUNITTEST::TempXdg> g_ownFolders = MakeOwnFolders();
const int g_removedAtQuickExit = std::at_quick_exit([] { g_ownFolders.reset(); });

}  // namespace
