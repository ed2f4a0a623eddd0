// The process's memory through glibc's allocator and /proc.
#include "LibPlatform/Memory.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>

namespace PLATFORM {

void ReturnFreeMemory() { malloc_trim(0); }

std::size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  std::size_t resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

std::size_t AllocatedBytes() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

}  // namespace PLATFORM
