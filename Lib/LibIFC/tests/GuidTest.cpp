// GlobalId values: the compressed form of known GUIDs, the null GUID never handed out, and new values that are
// well formed and distinct, also when many threads make them at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "LibIFC/IfcGuid.h"
#include "TestSupport.h"

namespace {

using LIBIFC::GUID;
using LIBIFCTEST::Narrow;

const std::string kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";

std::string Compressed(const GUID& guid) {
  char buffer[23];
  std::fill(std::begin(buffer), std::end(buffer), 'x');
  const char* text = LIBIFC::CompressGuid(guid, buffer);
  EXPECT_EQ(text, buffer);
  return text != nullptr ? std::string(text) : "<null>";
}

TEST(CompressGuid, WorkedValues) {
  const GUID counting{0x12345678u, 0x9ABCu, 0xDEF0u, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
  EXPECT_EQ(Compressed(counting), "0ID5PuchpUy04ZHMU9gytl");
  const GUID ones{0xFFFFFFFFu, 0xFFFFu, 0xFFFFu, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
  EXPECT_EQ(Compressed(ones), "3" + std::string(21, '$'));
  EXPECT_EQ(Compressed(GUID{}), std::string(22, '0'));
}

TEST(CreateIfcGuid, TheNullGuidIsDrawnAgainAndAFailedDrawGivesNoText) {
  int draws = 0;
  const CString drawnAgain = LIBIFC::CreateIfcGuid([&](GUID& guid) {
    guid =
        ++draws == 1 ? GUID{} : GUID{0x12345678u, 0x9ABCu, 0xDEF0u, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
    return true;
  });
  EXPECT_EQ(draws, 2);
  EXPECT_EQ(Narrow(drawnAgain), "0ID5PuchpUy04ZHMU9gytl");
  EXPECT_TRUE(LIBIFC::CreateIfcGuid([](GUID&) { return false; }).IsEmpty());
}

// 22 characters of the alphabet, the first 0 to 3 (it holds 8 bits only).
bool WellFormed(const std::string& id) {
  return id.size() == 22 && id.find_first_not_of(kAlphabet) == std::string::npos && id[0] >= '0' && id[0] <= '3';
}

TEST(CreateIfcGuid, NewValuesAreWellFormedAndDistinct) {
  constexpr int kCount = 100000;
  std::set<std::string> ids;
  std::set<char> firsts;
  for (int i = 0; i < kCount; ++i) {
    const std::string id = Narrow(LIBIFC::CreateIfcGuid());
    ASSERT_TRUE(WellFormed(id)) << id;
    ids.insert(id);
    firsts.insert(id[0]);
  }
  EXPECT_EQ(ids.size(), static_cast<std::size_t>(kCount));
  EXPECT_EQ(firsts, (std::set<char>{'0', '1', '2', '3'}));
}

TEST(CreateIfcGuid, ThreadsMakeDistinctValues) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 5000;
  std::vector<std::vector<std::string>> made(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&made, t] {
      for (int i = 0; i < kPerThread; ++i) made[t].push_back(Narrow(LIBIFC::CreateIfcGuid()));
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::set<std::string> ids;
  for (const auto& list : made) {
    for (const std::string& id : list) {
      EXPECT_TRUE(WellFormed(id)) << id;
      ids.insert(id);
    }
  }
  EXPECT_EQ(ids.size(), static_cast<std::size_t>(kThreads * kPerThread));
}

}  // namespace
