// OpenCASCADE's own printing kept off the terminal, the program's own kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <BOPDS_DS.hxx>
#include <Message.hxx>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "LibOpenCascade/KernelOutput.h"

namespace {

// What the process writes onto standard output (descriptor 1) while it lives, from every road.
class CapturedOutput {
 public:
  CapturedOutput() {
    std::fflush(stdout);
    char name[] = "/tmp/kernel-output-XXXXXX";
    m_file = mkstemp(name);
    m_path = name;
    m_saved = dup(1);
    dup2(m_file, 1);
  }
  ~CapturedOutput() {
    Restore();
    close(m_file);
    std::remove(m_path.c_str());
  }
  std::string Text() {
    Restore();
    std::ifstream in(m_path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  void Restore() {
    if (m_saved < 0) return;
    std::fflush(stdout);
    dup2(m_saved, 1);
    close(m_saved);
    m_saved = -1;
  }
  int m_file = -1;
  int m_saved = -1;
  std::string m_path;
};

// The kernel's printf (a boolean's data structure dumps itself with it), its messenger and std::cout write nothing;
// the program's printf, fprintf and fwrite go through.
TEST(KernelOutput, TheKernelsPrintingIsDroppedAndTheProgramsKept) {
  LIBOPENCASCADE::SilenceKernelOutput();
  CapturedOutput output;
  BOPDS_DS().Dump();
  Message::SendFail("a kernel failure");
  Message::SendInfo("a kernel message");
  std::cout << "through the C++ stream" << std::endl;
  std::printf("own %d\n", 1);
  std::fprintf(stdout, "own %d\n", 2);
  std::fwrite("own 3\n", 1, 6, stdout);
  EXPECT_EQ("own 1\nown 2\nown 3\n", output.Text());
}

// The kernel's libraries are known by address: their code, not the program's code or data.
TEST(KernelOutput, TheKernelLibrariesAreFoundByAddress) {
  LIBOPENCASCADE::SilenceKernelOutput();
  EXPECT_FALSE(LIBOPENCASCADE::IsKernelAddress(reinterpret_cast<const void*>(&std::printf)));
  int local = 0;
  EXPECT_FALSE(LIBOPENCASCADE::IsKernelAddress(&local));
  EXPECT_TRUE(LIBOPENCASCADE::IsKernelAddress(reinterpret_cast<const void*>(&Message::DefaultMessenger)));
}

}  // namespace
