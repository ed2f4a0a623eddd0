// The program started as a user starts it, in a process of its own on the test display: add-in files that cannot
// be loaded are reported and start-up finishes; start-up deletes the duration logs in the program's state folder
// and leaves a log named anywhere else in place with a warning. The program runs from a folder of its own (a link
// to the built program, its add-in folder beside it) with settings and state folders of its own, opens a model of
// the good add-in's kind and the sample house, prints its command pane to its output and ends after the first
// frame; at exit the add-in's database goes before the add-in. Opened with a shared model, resized small and large
// and closed, it leaves no toolkit critical or warning on its standard error; so it does on screens of the common
// sizes under a window manager, as a user starts it. A settings file it cannot use is said in its command pane.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "LibPlatform/Environment.h"
#include "LibUnitTest/Prerequisite.h"
#include "ShellTestSupport.h"
#include "TestAddInNames.h"
#include "TestDisplay.h"

namespace SHELLTEST {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;  // the exit status, -1 when the program did not end by itself
  std::string output;
};

// Runs the program with the arguments and the environment's changes (NAME=VALUE), its output and errors into one
// file; stops it after the time allowed.
Outcome RunProgram(const fs::path& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& environment, const fs::path& outputFile) {
  std::vector<std::string> argv{program.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  Process process(argv, environment, outputFile);
  Outcome outcome;
  outcome.status = process.Wait(std::chrono::minutes(5));
  outcome.output = process.Output();
  return outcome;
}

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

bool HasLine(const std::string& output, const std::string& line) {
  std::istringstream lines(output);
  for (std::string l; std::getline(lines, l);) {
    if (l == line) return true;
  }
  return false;
}

// One start of the program: where its two duration-log variables point (below the run's folder; "{state}"
// stands for the program's state folder) and which of those files start-up must delete.
struct DurationLogs {
  const char* name;
  const char* ifcLog;
  bool ifcLogDeleted;
  const char* viewLog;
  bool viewLogDeleted;
};

const DurationLogs kRuns[] = {
    {"outside and own", "elsewhere/open.log", false, "{state}/view.log", true},
    {"below and through a step back", "{state}/logs/open.log", false, "{state}/../Kestrel/view.log", true},
};

class ProgramStart : public ::testing::Test {
 protected:
  void SetUp() override {
    KESTREL_REQUIRE(std::getenv("DISPLAY") != nullptr, "a display for the program (scripts/test starts Xvfb)");
  }
  // A fresh folder for one start of the program.
  void Fresh() {
    TearDown();
    char pattern[] = "/tmp/kestrel-start-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_root = pattern;
  }
  void TearDown() override {
    std::error_code error;
    if (!m_root.empty()) fs::remove_all(m_root, error);
    m_root.clear();
  }
  void Start(const DurationLogs& run);
  // The program from a folder of its own (a link to the built program, an empty add-in folder beside it) started
  // on the model with the run's own settings, state and cache folders and the environment's further changes; its
  // output and errors in files of their own.
  std::unique_ptr<Process> StartOn(const fs::path& model, const std::vector<std::string>& changes) {
    const fs::path bin = m_root / "bin";
    fs::create_directories(bin / "addins");
    std::error_code linked;
    fs::create_hard_link(KESTREL_PROGRAM, bin / "Kestrel", linked);
    if (linked) fs::copy_file(KESTREL_PROGRAM, bin / "Kestrel");
    std::vector<std::string> environment{
        "XDG_CONFIG_HOME=" + (m_root / "config").string(), "XDG_STATE_HOME=" + (m_root / "state").string(),
        "XDG_CACHE_HOME=" + (m_root / "cache").string(), "KESTREL_ECHO_COMMAND_PANE=1", "LIBGL_ALWAYS_SOFTWARE=1"};
    environment.insert(environment.end(), changes.begin(), changes.end());
    return std::make_unique<Process>(std::vector<std::string>{(bin / "Kestrel").string(), model.string()}, environment,
                                     m_root / "output.txt", m_root / "errors.txt");
  }
  // The window made each size in turn, as a user drags its edge, each taken by the program (it answers a ping sent
  // after it), then closed as the window's close does: the program ends by itself, with nothing from the toolkit on
  // its standard error all the while.
  static void ResizeAndClose(const TestDisplay& display, unsigned long window, Process& program,
                             const std::vector<std::pair<int, int>>& sizes) {
    for (const auto& [width, height] : sizes) {
      display.Resize(window, width, height);
      EXPECT_TRUE(display.Answers(window, ProgramBudgets::kState)) << width << "x" << height;
    }
    display.Close(window);
    EXPECT_EQ(program.Wait(ProgramBudgets::kProgramEnd), 0) << program.Output() << program.Errors();
    const std::string errors = program.Errors();
    EXPECT_EQ(ToolkitLogLines(errors), std::vector<std::string>()) << errors;
  }
  // Whether the program says it opened its file within the budget of work (false as soon as it ends).
  static bool WaitUntilOpened(Process& program) {
    const auto opened = [&] { return program.Output().find("The file was opened. [") != std::string::npos; };
    const auto deadline = std::chrono::steady_clock::now() + ProgramBudgets::kWork;
    while (!opened() && program.Wait(std::chrono::seconds(0)) == -1 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return opened();
  }

  // The run's own path for a log value.
  fs::path LogPath(const std::string& value) const {
    const std::string state = (m_root / "state" / "Kestrel").string();
    std::string path = value;
    if (path.rfind("{state}", 0) == 0) return fs::path(state + path.substr(7));
    return m_root / path;
  }

  fs::path m_root;
};

void ProgramStart::Start(const DurationLogs& run) {
  Fresh();
  // The program from a folder of its own: the add-in folder is the one beside the program.
  const fs::path bin = m_root / "bin";
  fs::create_directories(bin / "addins");
  fs::permissions(bin / "addins", fs::perms::owner_all);
  std::error_code linked;
  fs::create_hard_link(KESTREL_PROGRAM, bin / "Kestrel", linked);
  if (linked) fs::copy_file(KESTREL_PROGRAM, bin / "Kestrel");
  const fs::path addIns(KESTREL_TEST_ADDIN_DIR);
  fs::copy_file(addIns / "TestAddInGood.ruvane", bin / "addins" / "TestAddInGood.ruvane");
  // What cannot be loaded: a text file, a library without the factory function, a factory that gives nothing.
  const std::vector<fs::path> bad = {bin / "addins" / "NotALibrary.ruvane",
                                     bin / "addins" / "TestAddInNoFactory.ruvane",
                                     bin / "addins" / "TestAddInNullFactory.ruvane"};
  WriteFile(bad[0], "this is no shared object\n");
  fs::copy_file(addIns / "TestAddInNoFactory.ruvane", bad[1]);
  fs::copy_file(addIns / "TestAddInNullFactory.ruvane", bad[2]);

  const fs::path ifcLog = LogPath(run.ifcLog);
  const fs::path viewLog = LogPath(run.viewLog);
  WriteFile(ifcLog, "an earlier run\n");
  WriteFile(viewLog, "an earlier run\n");
  WriteFile(m_root / "config" / "Kestrel" / "Kestrel.ini",
            "[REG_SEC_SYSVALCONTAINER]\nDebugIfcDurationTimeLogFileName=" + ifcLog.string() +
                "\nDebug3DViewDurationTimeLogFileName=" + viewLog.string() + "\n");

  // A model of the good add-in's kind, opened first: its database holds the add-in's code.
  const fs::path plan = m_root / ("plan" + PLATFORM::WideToUtf8(TESTADDIN::kExtension));
  WriteFile(plan, "a model of the test add-in\n");

  const Outcome outcome =
      RunProgram(bin / "Kestrel", {plan.string(), PLATFORM::ToNativePath(SampleHouse())},
                 {"XDG_CONFIG_HOME=" + (m_root / "config").string(), "XDG_STATE_HOME=" + (m_root / "state").string(),
                  "XDG_CACHE_HOME=" + (m_root / "cache").string(), "KESTREL_ECHO_COMMAND_PANE=1",
                  "KESTREL_EXIT_AFTER_FIRST_FRAME=1", "LIBGL_ALWAYS_SOFTWARE=1"},
                 m_root / "output.txt");
  SCOPED_TRACE(outcome.output);
  EXPECT_EQ(outcome.status, 0);
  // Start-up went on to the end: the file of the command line opened and was drawn.
  EXPECT_TRUE(HasLine(outcome.output, "first frame drawn"));
  EXPECT_NE(outcome.output.find("The file was opened. [" + PLATFORM::ToNativePath(SampleHouse()) + "]"),
            std::string::npos);
  for (const fs::path& file : bad) {
    EXPECT_NE(outcome.output.find("Fail to load dll. [" + file.string() + "] "), std::string::npos) << file;
  }
  EXPECT_EQ(outcome.output.find("TestAddInGood"), std::string::npos) << "the good add-in loads without a report";
  // At exit the add-in's database goes before the add-in's module.
  const size_t deleted = outcome.output.find(PLATFORM::WideToUtf8(TESTADDIN::kDeleted));
  const size_t terminated = outcome.output.find(PLATFORM::WideToUtf8(TESTADDIN::kTerminated));
  EXPECT_NE(deleted, std::string::npos);
  EXPECT_NE(terminated, std::string::npos);
  EXPECT_LT(deleted, terminated);

  const struct {
    const char* variable;
    fs::path path;
    bool deleted;
  } logs[] = {{"DebugIfcDurationTimeLogFileName", ifcLog, run.ifcLogDeleted},
              {"Debug3DViewDurationTimeLogFileName", viewLog, run.viewLogDeleted}};
  for (const auto& log : logs) {
    SCOPED_TRACE(log.variable);
    EXPECT_EQ(fs::exists(log.path), !log.deleted);
    const std::string warning = "The log " + log.path.lexically_normal().string() + " (" + log.variable + ") is not in";
    EXPECT_EQ(outcome.output.find(warning) != std::string::npos, !log.deleted);
  }
}

TEST_F(ProgramStart, BadAddInsAreReportedOwnLogsDeletedOthersKeptAndStartUpFinishes) {
  for (const DurationLogs& run : kRuns) {
    SCOPED_TRACE(run.name);
    Start(run);
  }
}

// "--register" writes the session bus's service file naming the program by its absolute path, without a display
// and without starting the application; "--unregister" removes it, also when it is already gone; a folder that
// cannot be made ends the command with 1 and the reason.
TEST_F(ProgramStart, RegisterAndUnregisterTheBusServiceFileOnly) {
  Fresh();
  const fs::path bin = m_root / "bin";
  fs::create_directories(bin);
  std::error_code linked;
  fs::create_hard_link(KESTREL_PROGRAM, bin / "Kestrel", linked);
  if (linked) fs::copy_file(KESTREL_PROGRAM, bin / "Kestrel");
  const fs::path file = m_root / "data" / "dbus-1" / "services" / "Kestrel.Automation.service";
  const std::vector<std::string> env{"XDG_DATA_HOME=" + (m_root / "data").string(),
                                     "DISPLAY=", "XDG_CONFIG_HOME=" + (m_root / "config").string()};

  Outcome outcome = RunProgram(bin / "Kestrel", {"--register"}, env, m_root / "output.txt");
  EXPECT_EQ(0, outcome.status) << outcome.output;
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ("[D-BUS Service]\nName=Kestrel.Automation\nExec=\"" + (bin / "Kestrel").string() + "\"\n", text);
  EXPECT_FALSE(fs::exists(m_root / "config")) << "the application did not start";

  for (int run = 0; run < 2; ++run) {
    outcome = RunProgram(bin / "Kestrel", {"--unregister"}, env, m_root / "output.txt");
    EXPECT_EQ(0, outcome.status) << outcome.output;
    EXPECT_FALSE(fs::exists(file));
  }

  WriteFile(m_root / "blocked", "a file where the data folder belongs\n");
  outcome = RunProgram(bin / "Kestrel", {"--register"}, {"XDG_DATA_HOME=" + (m_root / "blocked").string()},
                       m_root / "output.txt");
  EXPECT_EQ(1, outcome.status);
  EXPECT_NE(outcome.output.find("Kestrel --register: Cannot create the folder [" + (m_root / "blocked").string()),
            std::string::npos)
      << outcome.output;
}

// A settings file that holds no settings (binary data) is kept aside under a name of its own, and one that cannot
// be read (a pipe where the file belongs) is left alone: either way the program starts and says so in its command
// pane (the echoed pane's line, not only the standard error stream's "Kestrel: ..." line).
TEST_F(ProgramStart, ASettingsFileThatCannotBeUsedIsSaidInTheCommandPane) {
  std::string garbage;
  for (unsigned x = 7, i = 0; i < 2048; ++i) {
    x = x * 1103515245u + 12345u;
    garbage.push_back(static_cast<char>(x >> 16));
  }
  const struct {
    const char* name;
    bool pipe;
    const char* said;  // the start of the pane's line
  } cases[] = {{"binary data", false, "The settings file ["}, {"a pipe", true, "The settings file cannot be read"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    const fs::path bin = m_root / "bin";
    fs::create_directories(bin / "addins");
    std::error_code linked;
    fs::create_hard_link(KESTREL_PROGRAM, bin / "Kestrel", linked);
    if (linked) fs::copy_file(KESTREL_PROGRAM, bin / "Kestrel");
    const fs::path settings = m_root / "config" / "Kestrel" / "Kestrel.ini";
    fs::create_directories(settings.parent_path());
    if (c.pipe) {
      ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
    } else {
      std::ofstream(settings, std::ios::binary) << garbage;
    }
    const Outcome outcome =
        RunProgram(bin / "Kestrel", {PLATFORM::ToNativePath(SampleHouse())},
                   {"XDG_CONFIG_HOME=" + (m_root / "config").string(), "XDG_STATE_HOME=" + (m_root / "state").string(),
                    "XDG_CACHE_HOME=" + (m_root / "cache").string(), "KESTREL_ECHO_COMMAND_PANE=1",
                    "KESTREL_EXIT_AFTER_FIRST_FRAME=1", "LIBGL_ALWAYS_SOFTWARE=1"},
                   m_root / "output.txt");
    SCOPED_TRACE(outcome.output);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(HasLine(outcome.output, "first frame drawn"));
    std::istringstream lines(outcome.output);
    bool said = false;
    for (std::string line; std::getline(lines, line);) {
      said |= line.rfind(c.said, 0) == 0 && line.find(settings.string()) != std::string::npos;
    }
    EXPECT_TRUE(said);
    if (c.pipe) {
      EXPECT_TRUE(fs::is_fifo(settings));
    } else {
      const fs::path aside = settings.string() + ".unreadable-1";
      std::ifstream in(aside, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
      EXPECT_NE(outcome.output.find("kept as [" + aside.string() + "]"), std::string::npos);
    }
  }
}

// The program opens duplex.ifc, its window is made small and large as a user drags its edge, and it is closed as
// the window's close does: all the while GTK and GLib have nothing to say on standard error (a child frame taken
// for a top-level window, a size below -1 asked of a widget, a pane laid out at a negative size each printed one).
TEST_F(ProgramStart, OpensAModelAndResizesWithoutToolkitCriticalsOrWarnings) {
  Fresh();
  const fs::path model = SharedData() / "ifc" / "duplex.ifc";
  KESTREL_REQUIRE(fs::is_regular_file(model), "the shared model " + model.string());
  const std::unique_ptr<Process> started = StartOn(model, {});
  Process& program = *started;
  ASSERT_GT(program.Pid(), 0);
  ASSERT_TRUE(WaitUntilOpened(program)) << program.Output() << program.Errors();

  const TestDisplay display;
  ASSERT_TRUE(display.IsOpen());
  const unsigned long window = display.MainWindowOf(program.Pid());
  ASSERT_NE(window, 0u) << "no window of the program on the display";
  // The window asks to be kept at least as large as its panes need; smaller is made that size, as a window manager
  // does. Then larger than the display, then as before.
  const wxSize least = display.LeastSizeOf(window);
  EXPECT_GE(least.x, 640);
  EXPECT_GE(least.y, 480);
  ResizeAndClose(display, window, program, {{320, 240}, {120, 90}, {1, 1}, {1260, 1000}, {2400, 1800}, {1000, 700}});
}

// The program's absolute path on PATH; empty when it is not there.
fs::path OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const fs::path candidate = fs::path(folder) / name;
    if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// A screen of the test's own: a private X server of the size (on a display number it finds free) with a window
// manager on it, so that the program's window is placed, decorated and sized as on a user's desktop.
class OwnScreen {
 public:
  OwnScreen(const fs::path& folder, const std::string& size) {
    const fs::path server = OnPath("Xvfb");
    const fs::path manager = OnPath("openbox");
    if (server.empty() || manager.empty()) return;
    // The server writes its display number to the output once it listens.
    m_server = std::make_unique<Process>(
        std::vector<std::string>{server.string(), "-displayfd", "1", "-screen", "0", size + "x24", "-nolisten", "tcp"},
        std::vector<std::string>{}, folder / "server.out", folder / "server.err");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline && m_server->Wait(std::chrono::seconds(0)) == -1) {
      const std::string out = m_server->Output();
      if (!out.empty() && out.back() == '\n') {
        m_display = ":" + out.substr(0, out.size() - 1);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (m_display.empty()) return;
    m_manager = std::make_unique<Process>(
        std::vector<std::string>{manager.string()},
        std::vector<std::string>{"DISPLAY=" + m_display, "XDG_CONFIG_HOME=" + (folder / "config").string(),
                                 "XDG_CACHE_HOME=" + (folder / "cache").string()},
        folder / "manager.out");
    const TestDisplay display(m_display);
    while (std::chrono::steady_clock::now() < deadline && !display.HasWindowManager()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!display.HasWindowManager()) m_display.clear();
  }
  // ":N", or empty when the server or the window manager did not start.
  const std::string& Display() const { return m_display; }

 private:
  std::unique_ptr<Process> m_server;
  std::unique_ptr<Process> m_manager;  // goes first, before its server
  std::string m_display;
};

class ProgramScreens : public ProgramStart, public ::testing::WithParamInterface<const char*> {};

// On a screen of the size under a window manager the program starts with duplex.ifc, its window is made small and
// large as a user drags its edge and back, and it is closed: nothing from GTK, GLib, pixman or wxWidgets on its
// standard error all the while (the panes laid out while the window manager first decorated the window printed
// criticals of negative sizes, the status bar's message field pixman's invalid rectangles).
TEST_P(ProgramScreens, StartWithoutToolkitLinesUnderAWindowManager) {
  Fresh();
  const fs::path model = SharedData() / "ifc" / "duplex.ifc";
  KESTREL_REQUIRE(fs::is_regular_file(model), "the shared model " + model.string());
  KESTREL_REQUIRE(!OnPath("Xvfb").empty() && !OnPath("openbox").empty(),
                  "Xvfb and openbox on PATH for a screen of the test's own (scripts/setup installs them)");
  const OwnScreen screen(m_root, GetParam());
  ASSERT_FALSE(screen.Display().empty()) << "the test's screen " << GetParam() << " did not start";
  const std::unique_ptr<Process> started = StartOn(model, {"DISPLAY=" + screen.Display()});
  Process& program = *started;
  ASSERT_GT(program.Pid(), 0);
  ASSERT_TRUE(WaitUntilOpened(program)) << program.Output() << program.Errors();
  const TestDisplay display(screen.Display());
  ASSERT_TRUE(display.IsOpen());
  unsigned long window = 0;
  for (int tries = 0; tries < 50 && window == 0; ++tries) {
    window = display.MainWindowOf(program.Pid());
    if (window == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_NE(window, 0u) << "no window of the program on the screen";
  // The window manager's first placement and decoration taken.
  EXPECT_TRUE(display.Answers(window, ProgramBudgets::kState));
  ResizeAndClose(display, window, program, {{320, 240}, {2400, 1800}, {1000, 700}});
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProgramScreens, ::testing::Values("1280x1024", "1600x1000", "1920x1080"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), 'x', '_');
                           return "Screen" + name;
                         });

}  // namespace
}  // namespace SHELLTEST
