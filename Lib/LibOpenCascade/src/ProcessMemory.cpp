// The C library's allocator set up for OpenCASCADE's way of allocating on many threads at once, and the
// environment that OpenCASCADE's memory manager reads before main.
#include "LibOpenCascade/ProcessMemory.h"

#include <malloc.h>
#include <unistd.h>

#include <cstring>

#include "LibPlatform/Memory.h"

namespace {

// OpenCASCADE's memory manager takes its settings from the environment at the first allocation, which its own
// library makes while it is loaded, before any code of the program runs. With MMGT_CLEAR unset it clears every
// block it hands out (calloc): 4 % of a parallel mesher run in calloc alone, 6-7 % with the frees of cleared
// blocks, for memory that OpenCASCADE writes before it reads it (valgrind finds no read of an unset byte in a
// run over duplex.ifc without the clearing). The program's getenv therefore answers "0" for MMGT_CLEAR while the
// environment does not set it; a value set in the environment is used as it stands.
constexpr char kClearName[] = "MMGT_CLEAR";
char kClearDefault[] = "0";

// The value of the variable name in the process's environment, as the C library's getenv finds it.
char* FindInEnvironment(const char* name) {
  if (environ == nullptr || name == nullptr) return nullptr;
  const std::size_t length = std::strlen(name);
  if (length == 0 || std::strchr(name, '=') != nullptr) return nullptr;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, name, length) == 0 && (*entry)[length] == '=') return *entry + length + 1;
  }
  return nullptr;
}

// Whether the name is MMGT_CLEAR. A function of its own: the C library declares getenv's argument never null, so the
// test for null there warns when a file of the same unity batch includes that declaration first.
bool IsClearName(const char* name) { return name != nullptr && std::strcmp(name, kClearName) == 0; }

}  // namespace

// Linked into every program that sets the allocator up (the program, the benchmarks, the mesher's hosts): the
// dynamic linker binds every library's getenv to this one, OpenCASCADE's start-up included.
extern "C" char* getenv(const char* name) noexcept {
  char* value = FindInEnvironment(name);
  if (value == nullptr && IsClearName(name)) return kClearDefault;
  return value;
}

namespace LIBOPENCASCADE {

// The triangulator and the booleans take and give back blocks of half a megabyte per face on every worker.
// With the C library's defaults each block is mapped and unmapped, or the arena's top trimmed, on its own:
// every one a TLB flush on all the cores the process runs on, which made the meshing passes slower than one
// thread. Blocks up to 32 MB therefore come from the arenas, and an arena keeps up to 64 MB of free top instead
// of returning it at once.
// A worker's arena also grows its heap by just the pages an allocation lacks, one mprotect call each: 12,400
// calls in a parallel mesher run over a 4 MB model, every one holding the process's memory-map lock that the
// page faults of all workers wait on, and flushing the TLB of every core. With a top pad of 64 MB a new heap
// is made writable in one call (190 calls in that run); its pages still become resident only when touched.
// The free tops kept go back to the system when a model closes (PLATFORM::ReturnFreeMemory).
void SetUpProcessMemory() {
  static const bool done = [] {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    PLATFORM::KeepFreeMemory(64 * 1024 * 1024);
    return true;
  }();
  (void)done;
}

}  // namespace LIBOPENCASCADE
