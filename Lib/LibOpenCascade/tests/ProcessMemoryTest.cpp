// The allocator set-up of the program and the mesher's hosts: OpenCASCADE's memory manager hands out its blocks
// without clearing them unless the environment asks for it, and the program's getenv answers as the C
// library's does for every other variable.
#include <gtest/gtest.h>
#include <unistd.h>

#include <Standard.hxx>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "LibOpenCascade/ProcessMemory.h"

namespace {

// Sets or unsets a variable for one case and restores the environment's own entry afterwards (read from environ
// itself: getenv answers for an unset MMGT_CLEAR).
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : m_name(name) {
    const std::string prefix = m_name + "=";
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
      if (std::strncmp(*entry, prefix.c_str(), prefix.size()) == 0) {
        m_old = *entry + prefix.size();
        m_hadOld = true;
      }
    }
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (m_hadOld) {
      setenv(m_name.c_str(), m_old.c_str(), 1);
    } else {
      unsetenv(m_name.c_str());
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string m_name;
  std::string m_old;
  bool m_hadOld = false;
};

struct GetenvCase {
  const char* name;
  const char* set;       // the environment's value, null for unset
  const char* expected;  // getenv's answer, null for none
};

TEST(ProcessMemory, GetenvAnswersFromTheEnvironmentAndClearsNothingByDefault) {
  LIBOPENCASCADE::SetUpProcessMemory();
  const GetenvCase cases[] = {
      {"MMGT_CLEAR", nullptr, "0"},  // unset: OpenCASCADE does not clear its blocks
      {"MMGT_CLEAR", "1", "1"},      // the environment's choice stands
      {"MMGT_CLEAR", "", ""},
      {"KESTREL_PROCESS_MEMORY_TEST", "a=b", "a=b"},
      {"KESTREL_PROCESS_MEMORY_TEST", nullptr, nullptr},
      {"KESTREL_PROCESS_MEMORY_TES", nullptr, nullptr},  // a prefix of a set name is not that name
  };
  for (const GetenvCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " = " + (c.set != nullptr ? c.set : "(unset)"));
    const ScopedVariable variable(c.name, c.set);
    // The prefix case needs the longer name set.
    const ScopedVariable longer("KESTREL_PROCESS_MEMORY_TEST_LONGER", "x");
    const char* value = std::getenv(c.name);
    if (c.expected == nullptr) {
      EXPECT_EQ(value, nullptr);
    } else {
      ASSERT_NE(value, nullptr);
      EXPECT_STREQ(value, c.expected);
    }
  }
  // Names that no variable can have.
  EXPECT_EQ(std::getenv(""), nullptr);
  EXPECT_EQ(std::getenv("PATH=/usr/bin"), nullptr);
}

TEST(ProcessMemory, OpenCascadeBlocksAreNotCleared) {
  // OpenCASCADE chose its memory manager while it was loaded, before main: a block filled and given back is
  // handed out again by the C library with its bytes (or, under the address checker, a fresh block filled with
  // its marker byte). A clearing manager would give zeros either way.
  constexpr std::size_t kSize = 256;
  bool anyNonZero = false;
  for (int round = 0; round < 4 && !anyNonZero; ++round) {
    auto* first = static_cast<unsigned char*>(Standard::Allocate(kSize));
    std::memset(first, 0x5a, kSize);
    Standard::Free(first);
    auto* second = static_cast<unsigned char*>(Standard::Allocate(kSize));
    // The first 16 bytes of a freed block hold the C library's list links.
    anyNonZero = std::any_of(second + 32, second + kSize, [](unsigned char b) { return b != 0; });
    Standard::Free(second);
  }
  EXPECT_TRUE(anyNonZero) << "OpenCASCADE clears every block it hands out (MMGT_CLEAR is not 0 at its start)";
}

}  // namespace
