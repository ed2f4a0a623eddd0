// Test support: the program serving automation on a private session bus, run from a folder of its own with
// settings of its own, for the program tests that drive it through a Python client.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "LibUnitTest/Prerequisite.h"
#include "LibUnitTest/PrivateBus.h"
#include "ShellTestSupport.h"

namespace SHELLTEST {

// A copy of a model for the program to edit and save over. Models may come read-only (the shared data), and a
// read-only file is not saved over, so the copy is made the user's to write.
inline void CopyModelToEdit(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::copy_file(from, to);
  std::filesystem::permissions(to, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
}

// A row of a client's table: its name (the client's first argument), whether the program opens the model itself
// (the client then finds it being opened), and the client's lines.
struct ClientRow {
  const char* name;
  bool modelOnCommandLine;
  std::string expected;
};

class AutomationProgramTest : public ::testing::Test {
 protected:
  // The display, the bus daemon and the client's Python module are required; the program is linked (or copied)
  // into a new temporary folder.
  void SetUp() override {
    KESTREL_REQUIRE(std::getenv("DISPLAY") != nullptr, "a display for the program (scripts/test starts Xvfb)");
    KESTREL_REQUIRE(std::system("command -v dbus-daemon >/dev/null 2>&1") == 0,
                    "dbus-daemon (package dbus-daemon, scripts/setup)");
    KESTREL_REQUIRE(std::system("/usr/bin/python3 -c 'import dbus' >/dev/null 2>&1") == 0,
                    "python3-dbus for /usr/bin/python3 (scripts/setup)");
    char pattern[] = "/tmp/kestrel-automation-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_root = pattern;
    std::filesystem::create_directories(m_root / "bin");
    std::error_code linked;
    std::filesystem::create_hard_link(KESTREL_PROGRAM, Program(), linked);
    if (linked) std::filesystem::copy_file(KESTREL_PROGRAM, Program());
  }
  void TearDown() override {
    std::error_code error;
    if (!m_root.empty()) std::filesystem::remove_all(m_root, error);
  }

  std::filesystem::path Program() const { return m_root / "bin" / "Kestrel"; }
  // The program's own folders, and the pane's lines on its output; then the test's own (m_extraEnvironment).
  std::vector<std::string> ProgramEnvironment(const std::string& address) const {
    std::vector<std::string> environment{"DBUS_SESSION_BUS_ADDRESS=" + address,
                                         "XDG_CONFIG_HOME=" + (m_root / "config").string(),
                                         "XDG_STATE_HOME=" + (m_root / "state").string(),
                                         "XDG_CACHE_HOME=" + (m_root / "cache").string(),
                                         "XDG_DATA_HOME=" + (m_root / "data").string(),
                                         "KESTREL_ECHO_COMMAND_PANE=1",
                                         "LIBGL_ALWAYS_SOFTWARE=1"};
    environment.insert(environment.end(), m_extraEnvironment.begin(), m_extraEnvironment.end());
    return environment;
  }

  // One row of a client's table: the program started on a private bus (opening the model itself when asked to), the
  // client of the test data (script ROW MODEL) run to its end; its lines, the model's path written MODEL. The
  // program has ended by itself with no toolkit assertion on the way. Each row's output files are named after it.
  std::string RunClientRow(const char* script, const ClientRow& clientRow, const std::filesystem::path& model) {
    const std::string row = clientRow.name;
    LIBUNITTEST::PrivateBus bus;
    EXPECT_TRUE(bus.Started()) << "dbus-daemon did not start";
    if (!bus.Started()) return {};
    std::vector<std::string> argv{Program().string()};
    if (clientRow.modelOnCommandLine) argv.push_back(model.string());
    const std::filesystem::path programOutput = m_root / (row + "-program.txt");
    Process program(argv, ProgramEnvironment(bus.Address()), programOutput);
    // The client may read what the program printed (KESTREL_TEST_PROGRAM_OUTPUT): a test hook's line.
    std::vector<std::string> clientEnvironment = ProgramBudgets::ClientEnvironment(bus.Address());
    clientEnvironment.push_back("KESTREL_TEST_PROGRAM_OUTPUT=" + programOutput.string());
    Process client({"/usr/bin/python3", std::string(KESTREL_TEST_DATA_DIR) + "/" + script, row, model.string()},
                   clientEnvironment, m_root / (row + "-client.txt"));
    EXPECT_EQ(0, client.Wait(ProgramBudgets::kClient)) << client.Output();
    std::string said = client.Output();
    for (size_t at = said.find(model.string()); at != std::string::npos; at = said.find(model.string()))
      said.replace(at, model.string().size(), "MODEL");
    EXPECT_EQ(0, program.Wait(ProgramBudgets::kProgramEnd)) << program.Output();
    EXPECT_EQ(std::string::npos, program.Output().find("assert")) << program.Output();
    return said;
  }

  std::filesystem::path m_root;
  // More of the program's environment for a row ("NAME=value" each), after its own folders.
  std::vector<std::string> m_extraEnvironment;
};

}  // namespace SHELLTEST
