// The C library's allocator set up for OpenCASCADE's way of allocating on many threads at once.
#include "LibOpenCascade/ProcessMemory.h"

#include <malloc.h>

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
void SetUpProcessMemory() {
  static const bool done = [] {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);
    return true;
  }();
  (void)done;
}

}  // namespace LIBOPENCASCADE
