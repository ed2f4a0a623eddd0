// The memory that a large piece of work freed goes back to the system, even where the allocator keeps free memory
// at the top of its heaps while work runs (as the program sets it up), and where a worker thread took it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "LibPlatform/Memory.h"

namespace {

constexpr std::size_t kMb = 1024 * 1024;
constexpr std::size_t kKept = 64 * kMb;    // the free top every heap may keep while work runs, as in the program
constexpr std::size_t kBlock = 64 * 1024;  // below the allocator's threshold for blocks mapped on their own
constexpr std::size_t kTaken = 48 * kMb;

// The program's setting while the test runs; the C library's own afterwards.
struct KeptFree {
  KeptFree() { PLATFORM::KeepFreeMemory(kKept); }
  ~KeptFree() { PLATFORM::KeepFreeMemory(0); }
};

// Blocks taken and written on a worker thread of their own (its own arena of the allocator), as the mesher's and
// the reader's workers take a model's memory.
std::vector<char*> TakeOnWorker() {
  std::vector<char*> blocks;
  blocks.reserve(kTaken / kBlock);  // here: the blocks alone are in the worker's heap, its free top once freed
  std::thread worker([&] {
    for (std::size_t taken = 0; taken < kTaken; taken += kBlock) {
      char* block = new char[kBlock];
      std::memset(block, 1, kBlock);
      blocks.push_back(block);
    }
  });
  worker.join();
  return blocks;
}

void Free(std::vector<char*>& blocks) {
  for (char* block : blocks) delete[] block;
  blocks.clear();
}

struct ReleaseCase {
  const char* name;
  bool nested;  // freed in a release inside another, which gives the memory back as it ends
};

TEST(ReturnFreeMemory, WhatAReleaseFreesOnAWorkerGoesBackToTheSystem) {
  const KeptFree kept;
  const ReleaseCase cases[] = {{"one release", false}, {"a release inside another", true}};
  for (const ReleaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<char*> blocks = TakeOnWorker();
    const std::size_t taken = PLATFORM::ResidentBytes();
    if (c.nested) {
      PLATFORM::ReturnFreeMemory([&] { PLATFORM::ReturnFreeMemory([&] { Free(blocks); }); });
    } else {
      PLATFORM::ReturnFreeMemory([&] { Free(blocks); });
    }
    const std::size_t given = PLATFORM::ResidentBytes();
    ASSERT_GT(taken, 0u);
    // Nearly all of it: a heap keeps less than a page and a block's header at its top.
    EXPECT_GT(static_cast<double>(taken) - static_cast<double>(given), 0.8 * kTaken)
        << taken / kMb << " MB before the release, " << given / kMb << " MB after";
  }
}

}  // namespace
