// The C library's allocator set up for OpenCASCADE's way of allocating on many threads at once.
#pragma once

namespace LIBOPENCASCADE {

// Sets the allocator of the C library, once per process (later calls do nothing): freed blocks of up to 32 MB
// stay in the arenas, an arena keeps up to 64 MB of free top, and a new arena heap is made writable whole.
// Heaps made before the call keep growing page by page, so programs call it first thing in main(); the mesher
// calls it too, before its first run, for every other host.
void SetUpProcessMemory();

}  // namespace LIBOPENCASCADE
