// What the window tests of the shell share: the process's global objects over a private settings folder, the
// real application started once on the test display, its documents closed after each test, paths of fixtures
// and shared models, and waiting for a view's frame.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "App/VelaApp.h"
#include "LibPlatform/CString.h"
#include "LibPlatform/TextConv.h"

class VelaDbDocument;
class VelaMVDoc;
class VelaMVView3D;

inline void PrintTo(const CString& text, std::ostream* os) { *os << '"' << PLATFORM::WideToUtf8(text.View()) << '"'; }

namespace SHELLTEST {

// What a shell command writes to its standard output.
inline std::string RunShellCommand(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof(buf), pipe)) out += buf;
    ::pclose(pipe);
  }
  return out;
}

// This process's environment with the changes ("NAME=VALUE") in place of the variables they name, for a program
// the test starts.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes);

// The time budgets of an entry that drives the program in a process of its own (through a client, or as a window
// manager and a person would), in one place. A budget bounds a wait and
// fails the entry when it runs out; it is never a time the entry spends, since every wait ends as soon as the state
// it waits for is reported. The program under the sanitizers runs several times slower than an optimised one, and
// slower again on a busy machine, so the budgets scale with the build. The client gets its own (a call that answers
// at once, a call that works on a whole model, the wait for a state) through KESTREL_TEST_BUDGETS
// (App/Shell/tests/data/automation_bus.py); the test waits for the client's run and then for the program's end.
// Together they stay below the entry's limit in scripts/test (ctest --timeout 600).
struct ProgramBudgets {
#if defined(__SANITIZE_ADDRESS__)
  static constexpr int kScale = 4;
#else
  static constexpr int kScale = 2;
#endif
  static constexpr std::chrono::seconds kCall{20 * kScale};
  static constexpr std::chrono::seconds kWork{60 * kScale};
  static constexpr std::chrono::seconds kState{30 * kScale};
  static constexpr std::chrono::seconds kClient{110 * kScale};
  static constexpr std::chrono::seconds kProgramEnd{25 * kScale};

  // The client's budgets as its environment variable.
  static std::string Environment() {
    return "KESTREL_TEST_BUDGETS=call=" + std::to_string(kCall.count()) + ",work=" + std::to_string(kWork.count()) +
           ",state=" + std::to_string(kState.count());
  }
  // The environment of a client of the bus at the address: the bus, the budgets and the clients' shared module.
  static std::vector<std::string> ClientEnvironment(const std::string& address) {
    return {"DBUS_SESSION_BUS_ADDRESS=" + address, Environment(), "PYTHONPATH=" + std::string(KESTREL_TEST_DATA_DIR)};
  }
};
static_assert((ProgramBudgets::kClient + ProgramBudgets::kProgramEnd).count() < 600);

// A program started with the environment's changes (NAME=VALUE), its output into a file and its errors into the
// same file or, when given, one of their own. A process still running at the end of the test is killed.
class Process {
 public:
  Process(const std::vector<std::string>& argv, const std::vector<std::string>& changes,
          const std::filesystem::path& output, const std::filesystem::path& errors = {});
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process();

  // Its exit status once it has ended by itself within the time, else -1 (still running).
  int Wait(std::chrono::seconds allowed);
  std::string Output() const;
  std::string Errors() const;
  // Its process id, or -1 when it could not be started.
  int Pid() const { return m_pid; }

 private:
  static constexpr int kRunning = -1000;
  int m_pid = -1;
  int m_status = kRunning;
  std::filesystem::path m_output;
  std::filesystem::path m_errors;
};

// A fixture file of the shell's tests, and the bundled sample model.
CString Fixture(const char* name);
CString SampleHouse();
// The shared data folder (KESTREL_SHARED_DATA overrides the built-in path), and the files of one of its folders
// ("ifc", "step") sorted by name (none when the folder is absent).
std::filesystem::path SharedData();

// The lines of GLib's log (a toolkit's criticals and warnings: "(Kestrel:12): Gtk-CRITICAL **: ..."), of pixman's
// complaints (a region of negative size) and of wxWidgets' own log ("12:00:01: Debug: Adding duplicate image
// handler ...") in a text.
std::vector<std::string> ToolkitLogLines(const std::string& text);

// The process's standard error (file descriptor 2) sent to a file of its own while the object lives, so that a
// window test sees what the toolkit printed; put back when it goes (or at Restore).
class StandardErrorCapture {
 public:
  StandardErrorCapture();
  ~StandardErrorCapture();
  StandardErrorCapture(const StandardErrorCapture&) = delete;
  StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;
  bool IsCapturing() const { return m_saved >= 0; }
  void Restore();
  // What was written so far.
  std::string Text() const;

 private:
  std::string m_path;
  int m_saved = -1;
};
std::vector<std::filesystem::path> SharedFiles(const char* folder);

// How many meshes of the document's display model are shown.
size_t ShownFacets(VelaMVDoc* doc);

// The application on the test display: started once per process (global objects in a private settings folder,
// Mesa's software rasteriser), every document closed after each test without asking.
class AppWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  VelaApp& App();
  // The printed lines since the test began.
  std::vector<CString> Printed() const;
  // Whether a printed line since the test began starts with the text.
  bool PrintedStartsWith(const CString& text) const;
  // The framework documents open now.
  std::vector<VelaMVDoc*> ModelDocs();
  // Whether the application's document list holds the document (only compared: it may be deleted).
  bool IsListed(const VelaDbDocument* document);
  // The first 3D view of the document, or null.
  static VelaMVView3D* View3DOf(VelaMVDoc* doc);
  // Runs the event loop until the view's engine has drawn a frame.
  static bool WaitForFrame(VelaMVView3D* view);

  size_t m_printedBefore = 0;
};

}  // namespace SHELLTEST
