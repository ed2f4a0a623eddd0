// Opening a model in the real program against the sum of its parts, each measured in a process of its own after a
// warm-up read of the file. Prints one JSON line: file, bytes, open_ms (STPIF::STPHelper::Open alone, the schema
// registries included), mesh_ms (the mesher over the whole model alone), first_frame_ms (the display model built
// from those results and drawn once offscreen), parts_ms (their sum), app_ms (App/Kestrel with FILE on its command
// line under the display, from the start of the process to the end of the first frame that shows the model),
// tree_ms (the project tree, as the program reports it), ratio = app_ms / parts_ms and rss_mb (the program's peak
// resident memory). Needs a display (Xvfb).
//   app_open FILE [--program PATH]
//   app_open --part open|mesh|frame FILE   (one part; prints its milliseconds)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "App/VelaApp.h"
#include "App/VelaAppDefinitions.h"
#include "App/VisualDataCreator.h"
#include "BenchClock.h"
#include "Lib3d/Util/GlobalObjects.h"
#include "Lib3d/Util/Logger.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/GLView3d.h"
#include "LibGL/GLViewPortA.h"
#include "LibGL/OffscreenContext.h"
#include "LibGL/Testing/OffscreenViewWindow.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/ProcessGlobal.h"
#include "LibIFC/MesherIfcStepcode.h"
#include "LibIFC/MesherIfcStepcodeResult.h"
#include "LibPlatform/CString.h"
#include "LibStepcode/STPHelper.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr const char* kFirstFrameLine = VelaApp::kFirstFrameLine;

using Clock = std::chrono::steady_clock;

class Lines : public UTIL::LoggerIF {
 public:
  void LoggerIF_Log(const CString&) override {}
};

// Reads the whole file once, so that every measured process finds it in the page cache.
void WarmUp(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> buffer(1 << 20);
  while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
  }
}

// A settings folder of its own: a benchmark leaves the user's settings alone.
void PrivateSettings() {
  static char folder[] = "/tmp/kestrel-app-open-XXXXXX";
  if (!mkdtemp(folder)) return;
  setenv("XDG_CONFIG_HOME", folder, 1);
  setenv("XDG_STATE_HOME", folder, 1);
}

std::unique_ptr<STPIF::STPHelper> OpenModel(const char* path) {
  return std::unique_ptr<STPIF::STPHelper>(STPIF::STPHelper::Open(CString(path), nullptr, nullptr, nullptr));
}

// One part in this process; its milliseconds on standard output.
int RunPart(const std::string& part, const char* path) {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  PrivateSettings();
  GLOBAL::JoinGlobalObjects(UTIL::GlobalObjects::Get());
  GL3D::JoinGlobalObjects(UTIL::GlobalObjects::Get());
  UTIL::GlobalObjectsScope globals;
  GLOBAL::Global& global = GLOBAL::GetProcessGlobal();
  global.Initialize({});
  AddVelaAppDefinitions(global);
  double ms = 0.0;
  try {
    const auto t0 = Clock::now();
    std::unique_ptr<STPIF::STPHelper> model = OpenModel(path);
    const auto t1 = Clock::now();
    if (part == "open") {
      ms = BENCH::Ms(t0, t1);
    } else {
      Lines lines;
      LIBIFC::MesherIfcStepcode mesher(model.get(), true, &lines, nullptr);
      std::vector<LIBIFC::MesherIfcStepcodeResultA*> results = mesher.CreateMeshInstances({});
      const auto t2 = Clock::now();
      if (part == "mesh") {
        ms = BENCH::Ms(t1, t2);
      } else if (part == "frame") {
        GL3D::OffscreenContext context(kWidth, kHeight);
        GL3D::OffscreenViewWindow wnd(&context, kWidth, kHeight);
        const auto t3 = Clock::now();
        VisualDataCreator::Imp creator(model.get(), wnd.m_model.get(), nullptr);
        creator.CreateFromResults(std::move(results));
        GL3D::GLView3d engine(&wnd);
        engine.OnInitialUpdate();
        // The program's first picture: the isometric direction fitted to the model.
        const int isometric = 1;
        engine.GetCurrentViewPort()->CheangeViewDirection(&isometric, true);
        engine.OnDraw();
        ms = BENCH::Ms(t3, Clock::now());
      } else {
        std::fprintf(stderr, "app_open: unknown part %s\n", part.c_str());
        return 2;
      }
    }
  } catch (const CString& message) {
    std::fprintf(stderr, "app_open: %s\n", CStringA(message).GetString());
    return 1;
  }
  std::printf("%.1f\n", ms);
  std::fflush(stdout);
  // The model and the meshes go with the process: freeing them only costs time here.
  std::quick_exit(0);
}

// Runs the command and returns what it printed; a failure is -1.
double PartMs(const std::string& self, const std::string& part, const char* path) {
  const std::string command = "'" + self + "' --part " + part + " '" + path + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1.0;
  double ms = -1.0;
  if (std::fscanf(pipe, "%lf", &ms) != 1) ms = -1.0;
  if (pclose(pipe) != 0) return -1.0;
  return ms;
}

struct AppFigures {
  double appMs = -1.0;
  double treeMs = -1.0;
  long rssMb = -1;
};

// The program with the file on its command line: the time until it reports the first frame that shows the model,
// the tree's time from its command-pane lines, and its peak memory once it has ended.
AppFigures RunProgram(const std::string& program, const char* path) {
  AppFigures figures;
  int out[2];
  if (pipe(out) != 0) return figures;
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("KESTREL_ECHO_COMMAND_PANE", "1", 1);
    setenv("KESTREL_EXIT_AFTER_FIRST_FRAME", "1", 1);
    PrivateSettings();
    execl(program.c_str(), program.c_str(), path, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  FILE* lines = fdopen(out[0], "r");
  char line[4096];
  while (lines && std::fgets(line, sizeof line, lines)) {
    int tree = 0;
    if (const char* at = std::strstr(line, "CreateTreeNode=[");
        at && std::sscanf(at, "CreateTreeNode=[%d]", &tree) == 1)
      figures.treeMs = tree;
    if (std::strncmp(line, kFirstFrameLine, std::strlen(kFirstFrameLine)) == 0) {
      figures.appMs = BENCH::Ms(start, Clock::now());
    }
  }
  if (lines) std::fclose(lines);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  figures.rssMb = usage.ru_maxrss / 1024;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) figures.appMs = -1.0;
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--part") == 0) return RunPart(argv[2], argv[3]);
  if (argc < 2) {
    std::fprintf(stderr, "usage: app_open FILE [--program PATH]\n");
    return 2;
  }
  const char* path = argv[1];
  std::string program = KESTREL_PROGRAM;
  if (argc > 3 && std::strcmp(argv[2], "--program") == 0) program = argv[3];
  std::error_code error;
  const auto bytes = std::filesystem::file_size(path, error);
  if (error) {
    std::fprintf(stderr, "app_open: cannot read %s\n", path);
    return 1;
  }
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "app_open: the program needs a display (run under Xvfb)\n");
    return 1;
  }
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  WarmUp(path);
  const double openMs = PartMs(self, "open", path);
  const double meshMs = PartMs(self, "mesh", path);
  const double frameMs = PartMs(self, "frame", path);
  const AppFigures app = RunProgram(program, path);
  if (openMs < 0 || meshMs < 0 || frameMs < 0 || app.appMs < 0) {
    std::fprintf(stderr, "app_open: a part failed (open %.1f, mesh %.1f, frame %.1f, app %.1f)\n", openMs, meshMs,
                 frameMs, app.appMs);
    return 1;
  }
  const double partsMs = openMs + meshMs + frameMs;
  std::printf(
      "{\"tool\":\"app_open\",\"file\":\"%s\",\"bytes\":%llu,\"open_ms\":%.1f,\"mesh_ms\":%.1f,"
      "\"first_frame_ms\":%.1f,\"parts_ms\":%.1f,\"app_ms\":%.1f,\"tree_ms\":%.1f,\"ratio\":%.3f,\"rss_mb\":%ld}\n",
      path, static_cast<unsigned long long>(bytes), openMs, meshMs, frameMs, partsMs, app.appMs, app.treeMs,
      app.appMs / partsMs, app.rssMb);
  return 0;
}
