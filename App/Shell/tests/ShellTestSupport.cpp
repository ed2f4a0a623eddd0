// What the window tests of the shell share.
#include "ShellTestSupport.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>

#include "App/VelaDbDocumentMgr.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVMainFrm.h"
#include "App/VelaMVView3D.h"
#include "Lib3d/Util/GlobalObjects.h"
#include "Lib3d/Util/RegHelper.h"
#include "LibComServer/ComRegistry.h"
#include "LibGL/Facet.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/GLView3dImp.h"
#include "LibGL/Model.h"
#include "LibGL/Testing/GLTestSupport.h"
#include "LibGlobal/GlobalSysValContainer.h"
#include "LibGlobal/ProcessGlobal.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibPlatform/Environment.h"
#include "LibUnitTest/Prerequisite.h"
#include "LibUnitTest/UnitTestConfig.h"

// Backs the window tests with one application per process and with helpers to watch it and other
// programs. The first test's SetUp starts the application, and later tests reuse that result; each
// SetUp notes how many lines the application has printed so far, so that the print checks see only
// what came after. TearDown closes the documents but leaves the application running. Separately, a
// child program is spawned with its output in files, polled for its end and killed if it outlives
// its object, and the test process's own standard error can be diverted to a temporary file and
// read back.
extern char** environ;

namespace SHELLTEST {

namespace {

// The process's global objects as the program builds them, in a settings folder of their own; they live until
// the process ends, after the user interface was stopped.
struct ProcessGlobals {
  // The joins run before the scope is created. As the scope is declared after the folder, it is
  // destroyed first, while the settings folder still exists.
  ProcessGlobals() {
    GLOBAL::JoinGlobalObjects(UTIL::GlobalObjects::Get());
    GL3D::JoinGlobalObjects(UTIL::GlobalObjects::Get());
    LIBUNITTEST::JoinGlobalObjects(UTIL::GlobalObjects::Get());
    LibComServer::JoinGlobalObjects(UTIL::GlobalObjects::Get());
    scope = std::make_unique<UTIL::GlobalObjectsScope>();
  }
  GL3D::TESTING::TempSettingsFolder folder;
  std::unique_ptr<UTIL::GlobalObjectsScope> scope;
};

// Remembers the attempt as well as its result: after a failed start every later call returns false
// at once instead of trying again.
bool StartApp() {
  static std::unique_ptr<ProcessGlobals> globals;
  static bool started = false;
  static bool tried = false;
  if (tried) return started;
  tried = true;
  if (!std::getenv("DISPLAY")) return false;
  // The same pixels on every machine: Mesa's software rasteriser.
  ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  globals = std::make_unique<ProcessGlobals>();
  // The shell's tests do not serve automation: the stored "UseAsComExeServer" is off before the application
  // starts (tests of automation turn it on for a while and install their own factories).
  UTIL::RegHelper(GLOBAL::kSysValSection).WriteInt(L"UseAsComExeServer", 0);
  // The user interface starts once per process: a suite that started it with another application object (the
  // shell's own test application) leaves none for these tests, which then need a process of their own.
  started = MFCTESTING::StartUserInterface([] { return new VelaApp; }) && dynamic_cast<VelaApp*>(wxTheApp) != nullptr;
  // The window at 1200 x 800, as a user may have left it: the same layout whatever the display's size.
  if (VelaMVMainFrm* frame = started ? VelaApp::Get().GetMainFrame() : nullptr) {
    frame->SetSize(wxRect(0, 0, 1200, 800));
    // The resize may take effect only after events are handled, so the loop runs until the frame
    // reports the new size. The result is not checked: a frame that never reaches it does not fail
    // the start.
    MFCTESTING::PumpUntil([frame] { return frame->GetSize() == wxSize(1200, 800); });
    MFCTESTING::Pump(50);
  }
  return started;
}

}  // namespace

// Every change must contain '='. The comparison covers the name and the '=' together: for
// "HOME=/x" it is the first 5 characters, "HOME=", so an inherited "HOMEPAGE=..." is kept.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    bool replaced = false;
    for (const std::string& change : changes) {
      replaced = replaced || entry.compare(0, change.find('=') + 1, change, 0, change.find('=') + 1) == 0;
    }
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), changes.begin(), changes.end());
  return env;
}

// The program is started from argv[0] as a path, with no search through PATH, so argv must not be
// empty. A failed spawn leaves m_pid at -1, which the other methods test for.
Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& changes,
                 const std::filesystem::path& output, const std::filesystem::path& errors)
    : m_output(output), m_errors(errors) {
  // The spawn call takes arrays of mutable char pointers ended by a null. They point into these
  // local copies, which must stay alive and unchanged until the call returns.
  std::vector<std::string> env = EnvironmentWith(changes);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  for (std::string& a : args) argp.push_back(a.data());
  argp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (errors.empty()) {
    // File actions run in the order they were added, so descriptor 1 is already the output file
    // here. Duplicating it makes both streams share one file position, so neither overwrites the
    // other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  pid_t pid = -1;
  if (::posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data()) == 0) m_pid = pid;
  posix_spawn_file_actions_destroy(&actions);
}

Process::~Process() {
  // Both tests matter: kill with -1 would signal every process this user may signal, and the id of
  // a child already reaped by Wait may belong to another process.
  if (m_pid > 0 && m_status == kRunning) {
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
  }
}

// Polls about every 100 ms and keeps the first status it gets, so a later call returns it at once
// without waiting on a reaped child. It also returns -1 when the process was never started.
int Process::Wait(std::chrono::seconds allowed) {
  const auto deadline = std::chrono::steady_clock::now() + allowed;
  while (m_pid > 0 && m_status == kRunning && std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
      // An end by signal is reported as shells do: SIGKILL, 9, gives 137.
      m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  return m_status == kRunning ? -1 : m_status;
}

namespace {

// Gives an empty string when the file cannot be opened.
std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::string Process::Output() const { return ReadWhole(m_output); }

// Without a file of their own the errors are mixed into Output, and this is empty.
std::string Process::Errors() const { return m_errors.empty() ? std::string() : ReadWhole(m_errors); }

CString Fixture(const char* name) {
  return PLATFORM::FromNativePath((std::filesystem::path(KESTREL_TEST_DATA_DIR) / name).string());
}

// The four ".." are resolved in the text of the path alone, without looking at the disk.
CString SampleHouse() {
  return PLATFORM::FromNativePath((std::filesystem::path(KESTREL_TEST_DATA_DIR) / ".." / ".." / ".." / ".." / "data" /
                                   "samples" / "SampleHouse.ifc")
                                      .lexically_normal()
                                      .string());
}

std::filesystem::path SharedData() { return LIBUNITTEST::SharedDataFolder(KESTREL_SHARED_DATA_DIR); }

std::vector<std::filesystem::path> SharedFiles(const char* folder) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // With the error code an absent folder gives an empty range instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(SharedData() / folder, error)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  // Directory order is unspecified; sorting keeps the order of the tests the same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

void AppWindowTest::SetUp() {
  KESTREL_REQUIRE(StartApp(),
                  "a display for the windows (scripts/test starts Xvfb), in a process of the program's own tests");
  m_printedBefore = App().GetPrintedLines().size();
}

void AppWindowTest::TearDown() {
  // Nothing to close where the program's application did not start (no display, or another suite's application).
  if (!dynamic_cast<VelaApp*>(wxTheApp)) return;
  if (MFC::MFCDocManager* manager = App().GetDocManager()) {
    // Clearing the modified flag keeps the closing from asking whether to save.
    for (wxDocument* document : manager->GetDocumentsVector()) document->Modify(false);
    manager->CloseDocuments(true);
  }
  MFCTESTING::Pump(20);
}

VelaApp& AppWindowTest::App() { return VelaApp::Get(); }

std::vector<CString> AppWindowTest::Printed() const {
  const std::vector<CString>& all = VelaApp::Get().GetPrintedLines();
  // The minimum keeps the start within the list should it have become shorter than the noted
  // count.
  return std::vector<CString>(all.begin() + static_cast<std::ptrdiff_t>(std::min(m_printedBefore, all.size())),
                              all.end());
}

// An empty text matches as soon as one line was printed.
bool AppWindowTest::PrintedStartsWith(const CString& text) const {
  for (const CString& line : Printed()) {
    if (line.Left(text.GetLength()) == text) return true;
  }
  return false;
}

bool AppWindowTest::IsListed(const VelaDbDocument* document) {
  const std::vector<VelaDbDocument*> documents = App().GetVelaDbDocumentMgr()->GetDocuments();
  return std::find(documents.begin(), documents.end(), document) != documents.end();
}

std::vector<VelaMVDoc*> AppWindowTest::ModelDocs() {
  std::vector<VelaMVDoc*> docs;
  // Documents of other types are skipped by the cast.
  for (wxDocument* document : App().GetDocuments()) {
    if (auto* doc = dynamic_cast<VelaMVDoc*>(document)) docs.push_back(doc);
  }
  return docs;
}

VelaMVView3D* AppWindowTest::View3DOf(VelaMVDoc* doc) {
  if (!doc) return nullptr;
  for (wxView* view : doc->GetViewsVector()) {
    if (auto* view3D = dynamic_cast<VelaMVView3D*>(view)) return view3D;
  }
  return nullptr;
}

bool AppWindowTest::WaitForFrame(VelaMVView3D* view) {
  if (!view) return false;
  return MFCTESTING::PumpUntil([view] {
    // Initialization alone is not enough: the info text must be filled too before a frame counts
    // as drawn.
    return view->GetEngine()->GetImp().m_bInitialized && !view->GetEngine()->GetImp().m_infoText.IsEmpty();
  });
}

// The document and its model must exist; neither is tested for null.
size_t ShownFacets(VelaMVDoc* doc) {
  size_t shown = 0;
  for (const GL3D::Facet* facet : doc->GetModel()->m_facets) shown += facet->IsShown() ? 1 : 0;
  return shown;
}

std::vector<std::string> ToolkitLogLines(const std::string& text) {
  std::vector<std::string> found;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    for (const char* level :
         {"-CRITICAL **", "-WARNING **", "-ERROR **", "*** BUG ***", ": Debug: ", ": Warning: ", ": Error: "}) {
      if (line.find(level) != std::string::npos) {
        found.push_back(line);
        // A line with several markers is listed once.
        break;
      }
    }
  }
  return found;
}

StandardErrorCapture::StandardErrorCapture() {
  char pattern[] = "/tmp/kestrel-stderr-XXXXXX";
  const int file = ::mkstemp(pattern);
  if (file < 0) return;
  m_path = pattern;
  // Text buffered before the capture goes to the original standard error, not into the file.
  std::fflush(stderr);
  // The duplicate keeps the original descriptor open for Restore. When no temporary file could be
  // made, m_saved stays -1 and nothing is redirected.
  m_saved = ::dup(2);
  ::dup2(file, 2);
  ::close(file);
}

StandardErrorCapture::~StandardErrorCapture() {
  // Descriptor 2 is put back before the file is removed.
  Restore();
  if (!m_path.empty()) ::unlink(m_path.c_str());
}

void StandardErrorCapture::Restore() {
  if (m_saved < 0) return;
  // Flushing first sends what is still buffered to the capture file.
  std::fflush(stderr);
  ::dup2(m_saved, 2);
  ::close(m_saved);
  // Marks the capture as over, so that the destructor after an explicit Restore does nothing to
  // descriptor 2.
  m_saved = -1;
}

// Also works after Restore, since the file stays until the object is destroyed.
std::string StandardErrorCapture::Text() const {
  std::fflush(stderr);
  std::ifstream in(m_path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace SHELLTEST
