// The process's memory as the system sees it.
#pragma once

#include <cstddef>

namespace PLATFORM {

// Lets every heap of the allocator keep up to `bytes` of free memory at its top while work runs, and grow by at
// least that much at once (fewer calls into the system on the mesher's threads). Set once, first thing in a
// program; ReturnFreeMemory lifts it while a large piece of work goes. 0: the C library's own settings again.
void KeepFreeMemory(std::size_t bytes);

// The start and the end of a release (ReturnFreeMemory): the free tops are lifted at the start of the outermost,
// and the free memory goes back to the system at its end.
void BeginReleasingMemory();
void EndReleasingMemory();

// Runs release, which frees a large piece of work such as a closed model, and hands the memory it freed back to the
// system, so that the resident memory falls back instead of staying at its peak: while release runs no heap keeps
// free memory at its top (a thread's arena, where the mesher's and the reader's workers took theirs, gives back its
// top only as memory is freed into it: the C library's trim reaches the main heap's top alone), and afterwards the
// free memory left in every heap goes back too. Calls may nest; the memory goes back when the outermost ends.
template <class Release>
void ReturnFreeMemory(Release&& release) {
  BeginReleasingMemory();
  struct End {
    ~End() { EndReleasingMemory(); }
  } end;
  release();
}

// Hands the free memory left in every heap back to the system (a release that frees nothing itself).
inline void ReturnFreeMemory() {
  ReturnFreeMemory([] {});
}

// Asks the system to back a block of megabytes (a text of any length made in one piece) with huge pages where it
// offers them on request: its first writes then fault a page in per 2 MB instead of per 4 KB, which can cost more
// than the writing itself. Only the block's whole huge pages are advised; a smaller block, or a system without
// them, is left as it is. Advice only: nothing in the block changes.
void PreferHugePages(void* block, std::size_t bytes);

// The resident memory of the process now, in bytes (0 where the system does not say).
std::size_t ResidentBytes();

// The bytes the allocator has handed out and not taken back now (its free lists left out).
std::size_t AllocatedBytes();

}  // namespace PLATFORM
