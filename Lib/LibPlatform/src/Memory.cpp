// The process's memory through glibc's allocator and /proc.
#include "LibPlatform/Memory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <mutex>

namespace PLATFORM {

namespace {

// The C library's own threshold of free top that a heap gives back, and its own top pad; the threshold also while a
// release runs.
constexpr std::size_t kLibraryTrimThreshold = 128 * 1024;
constexpr std::size_t kLibraryTopPad = 128 * 1024;

std::mutex g_lock;
std::size_t g_keptFree = 0;      // 0: the C library's own settings
bool g_settingsChanged = false;  // the settings of g_keptFree are to be set again when the releases end
int g_releasing = 0;             // releases running (nested)

void SetAllocator(std::size_t topPad, std::size_t trimThreshold) {
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(trimThreshold));
  mallopt(M_TOP_PAD, static_cast<int>(topPad));
}

void SetKeptFree() {
  if (g_keptFree != 0)
    SetAllocator(g_keptFree, g_keptFree);
  else
    SetAllocator(kLibraryTopPad, kLibraryTrimThreshold);
}

}  // namespace

void PreferHugePages(void* block, std::size_t bytes) {
  constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;
  if (block == nullptr || bytes < 2 * kHugePage) return;
  const auto first = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t start = (first + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t end = (first + bytes) & ~(kHugePage - 1);
  if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

void KeepFreeMemory(std::size_t bytes) {
  const std::lock_guard<std::mutex> lock(g_lock);
  g_keptFree = bytes;
  if (g_releasing != 0)
    g_settingsChanged = true;
  else
    SetKeptFree();
}

void BeginReleasingMemory() {
  const std::lock_guard<std::mutex> lock(g_lock);
  if (g_releasing++ == 0 && g_keptFree != 0) {
    SetAllocator(0, kLibraryTrimThreshold);
    g_settingsChanged = true;
  }
}

void EndReleasingMemory() {
  const std::lock_guard<std::mutex> lock(g_lock);
  if (--g_releasing != 0) return;
  malloc_trim(0);
  if (g_settingsChanged) SetKeptFree();
  g_settingsChanged = false;
}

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
