// The process's memory as the system sees it.
#pragma once

#include <cstddef>

namespace PLATFORM {

// Hands the memory the allocator holds free (in the main heap and in every thread's arena, where the mesher's
// workers freed theirs) back to the system: called when a large piece of work has gone, such as a closed model,
// so that the resident memory falls back instead of staying at its peak.
void ReturnFreeMemory();

// The resident memory of the process now, in bytes (0 where the system does not say).
std::size_t ResidentBytes();

// The bytes the allocator has handed out and not taken back now (its free lists left out).
std::size_t AllocatedBytes();

}  // namespace PLATFORM
