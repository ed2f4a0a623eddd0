// Replays every input of the reader's fuzzing corpus (the seeds and each input that once made the reader fail):
// none may crash, hang or break the round trip again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ReaderFuzz.h"

namespace {

TEST(FuzzCorpus, EveryInputReadsAndRoundTrips) {
  const std::filesystem::path folder(KESTREL_FUZZ_CORPUS_DIR);
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    SCOPED_TRACE(entry.path().filename().string());
    SdaiFuzz::ReadOne(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
    ++inputs;
  }
  EXPECT_GT(inputs, 10);
}

}  // namespace
