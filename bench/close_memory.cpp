// The memory a model takes and gives back, CYCLES times (3 by default) on each road that closes it. Prints one JSON
// line.
// First without windows: the model opened and meshed as the application does (the document and its visual data),
// then closed as its last window closes it: file, cycles, rss_before_mb (before the first open), rss_open_mb (after
// the first open), rss_closed_mb (after the first close), rss_last_open_mb and rss_last_closed_mb (the last
// cycle's), heap_open_mb, heap_closed_mb and heap_last_closed_mb (the bytes the allocator holds in use at those
// points), closed_over_open (rss_last_closed_mb over rss_open_mb less the start), and open_ms and last_open_ms (the
// first and the last cycle's open and meshing: an open after a close that gave the memory back).
// Then in the program's windows (the application started on the display, DISPLAY): the model opened as File >
// Open does and closed, CYCLES times on each road in turn, by its window's tab ("tab"), the ribbon's Close All
// ("close_all"), Close All typed in the command pane ("close_all_typed"), the framework's close of the document
// that automation's Close and a failed open take ("document_close") and the exit's closes ("exit"): <road>_mb,
// the resident memory after the road's last close, and <road>_heap_mb, the bytes in use then (the same as the first
// close's, windows_first_closed_heap_mb, when nothing of the model is kept: what stays resident above them is free
// memory the allocator did not give back); windows_first_closed_mb, after the first close of all; and
// worst_over_first, the largest <road>_mb over windows_first_closed_mb (the goal: at most 1.1, every road gives
// back what the first close did). The allocator is set up as the program's main sets it.
//   close_memory FILE [CYCLES]
#include <wx/docview.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "App/VelaApp.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVMainFrm.h"
#include "App/VelaTestContext.h"
#include "Lib3d/Util/GlobalObjects.h"
#include "Lib3d/Util/RegHelper.h"
#include "LibComServer/ComRegistry.h"
#include "LibGL/Config.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/Testing/GLTestSupport.h"
#include "LibGlobal/GlobalSysValContainer.h"
#include "LibGlobal/ProcessGlobal.h"
#include "LibMVGL/MVGLView.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibOpenCascade/KernelOutput.h"
#include "LibOpenCascade/ProcessMemory.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/Memory.h"
#include "LibUnitTest/UnitTestConfig.h"

namespace {

double Mb(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }
double RssMb() { return Mb(PLATFORM::ResidentBytes()); }
double HeapMb() { return Mb(PLATFORM::AllocatedBytes()); }

// The roads that close a model in the program's windows.
struct Road {
  const char* name;
  std::function<void(VelaApp&, VelaMVDoc*)> close;
};

const std::vector<Road>& Roads() {
  static const std::vector<Road> roads = {
      {"tab", [](VelaApp&, VelaMVDoc* doc) { doc->GetView3D()->GetFrame()->Close(); }},
      {"close_all", [](VelaApp& app, VelaMVDoc*) { app.GetMainFrame()->RunCommand(L"_CmdFileCloseAll"); }},
      {"close_all_typed",
       [](VelaApp& app, VelaMVDoc*) { app.GetMainFrame()->CommandPromptWndIF_OnEnter(L"_CmdFileCloseAll"); }},
      {"document_close", [](VelaApp& app, VelaMVDoc* doc) { app.GetDocManager()->CloseDocument(doc, true); }},
      {"exit", [](VelaApp& app, VelaMVDoc*) { app.GetDocManager()->CloseDocuments(true); }},
  };
  return roads;
}

// The resident memory and the bytes in use after a close.
struct Closed {
  double rss = 0;
  double heap = 0;
};

// Each road's memory after its last close, in the program's windows; false when the program did not start or a
// model did not open or close.
bool MeasureRoads(const std::string& file, int cycles, Closed& firstClosed, std::vector<Closed>& lastClosed) {
  // The process's global objects as the program builds them, in a settings folder of this run; they stay until
  // the process ends, with the windows.
  new GL3D::TESTING::TempSettingsFolder;
  GLOBAL::JoinGlobalObjects(UTIL::GlobalObjects::Get());
  GL3D::JoinGlobalObjects(UTIL::GlobalObjects::Get());
  LibComServer::JoinGlobalObjects(UTIL::GlobalObjects::Get());
  LIBUNITTEST::JoinGlobalObjects(UTIL::GlobalObjects::Get());
  new UTIL::GlobalObjectsScope;
  // No automation served: the program's own windows are measured.
  UTIL::RegHelper(GLOBAL::kSysValSection).WriteInt(L"UseAsComExeServer", 0);
  ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  if (!MFCTESTING::StartUserInterface([] { return new VelaApp; })) {
    std::fprintf(stderr, "close_memory: the program did not start on the display\n");
    return false;
  }
  VelaApp& app = VelaApp::Get();
  const CString path = PLATFORM::FromNativePath(file);
  for (const Road& road : Roads()) {
    for (int cycle = 0; cycle < cycles; ++cycle) {
      VelaMVDoc* doc = app.OnFileOpen(path);
      if (!doc || !doc->GetView3D()) {
        std::fprintf(stderr, "close_memory: %s did not open in the program\n", file.c_str());
        return false;
      }
      road.close(app, doc);
      if (!MFCTESTING::PumpUntil([&] { return app.GetDocManager()->GetDocumentsVector().empty(); }, 60000)) {
        std::fprintf(stderr, "close_memory: the road %s left the model open\n", road.name);
        return false;
      }
      MFCTESTING::Pump(100);
      const Closed closed{RssMb(), HeapMb()};
      if (firstClosed.rss == 0) firstClosed = closed;
      if (cycle == cycles - 1) lastClosed.push_back(closed);
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The allocator set up as the program's main sets it, before anything is allocated.
  LIBOPENCASCADE::SetUpProcessMemory();
  LIBOPENCASCADE::SilenceKernelOutput();
  if (argc < 2) {
    std::fprintf(stderr, "close_memory FILE [CYCLES]\n");
    return 2;
  }
  const std::string file = std::filesystem::absolute(argv[1]).lexically_normal().string();
  const int cycles = argc > 2 ? std::atoi(argv[2]) : 3;
  if (!std::filesystem::exists(file) || cycles < 1) {
    std::fprintf(stderr, "close_memory: no %s, or no cycle\n", file.c_str());
    return 2;
  }
  double before = 0, open = 0, closed = 0, lastOpen = 0, lastClosed = 0, heapOpen = 0, heapClosed = 0, heapLast = 0;
  double openMs = 0, lastOpenMs = 0;
  {
    VelaTestContext app;
    UTIL::GlobalObjects displayObjects;  // after the application, so that it goes first
    GL3D::JoinGlobalObjects(displayObjects);
    displayObjects.Build();
    GL3D::Config::ReadSysVal();
    before = RssMb();
    for (int cycle = 0; cycle < cycles; ++cycle) {
      const auto start = std::chrono::steady_clock::now();
      VelaDbDocument* document = app.OpenDocument(PLATFORM::FromNativePath(file));
      auto* database = document ? dynamic_cast<VelaDbDatabaseIfc*>(document->GetDatabase()) : nullptr;
      if (!database) {
        std::fprintf(stderr, "close_memory: cannot open %s\n", file.c_str());
        return 1;
      }
      VelaMVDoc* doc = document->GetVelaDoc();
      doc->m_velaDocument = document;
      database->CreateVisualData({});
      lastOpenMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      lastOpen = RssMb();
      if (cycle == 0) heapOpen = HeapMb();
      app.CloseDocument(doc);
      app.DeleteClosedDocuments();
      lastClosed = RssMb();
      heapLast = HeapMb();
      if (cycle == 0) {
        open = lastOpen;
        openMs = lastOpenMs;
        closed = lastClosed;
        heapClosed = heapLast;
      }
    }
    displayObjects.Release();
  }
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "close_memory: the program's windows need a display (run under Xvfb)\n");
    return 1;
  }
  Closed windowsFirst;
  std::vector<Closed> roads;
  if (!MeasureRoads(file, cycles, windowsFirst, roads)) return 1;
  std::string roadFigures;
  double worst = 0;
  for (std::size_t i = 0; i < roads.size(); ++i) {
    char figure[96];
    std::snprintf(figure, sizeof figure, ",\"%s_mb\":%.1f", Roads()[i].name, roads[i].rss);
    roadFigures += figure;
    worst = std::max(worst, roads[i].rss);
  }
  for (std::size_t i = 0; i < roads.size(); ++i) {
    char figure[96];
    std::snprintf(figure, sizeof figure, ",\"%s_heap_mb\":%.1f", Roads()[i].name, roads[i].heap);
    roadFigures += figure;
  }
  std::printf(
      "{\"file\":\"%s\",\"cycles\":%d,\"rss_before_mb\":%.1f,\"rss_open_mb\":%.1f,\"rss_closed_mb\":%.1f,"
      "\"rss_last_open_mb\":%.1f,\"rss_last_closed_mb\":%.1f,\"heap_open_mb\":%.1f,\"heap_closed_mb\":%.1f,"
      "\"heap_last_closed_mb\":%.1f,\"closed_over_open\":%.3f,\"open_ms\":%.0f,\"last_open_ms\":%.0f,"
      "\"windows_first_closed_mb\":%.1f,\"windows_first_closed_heap_mb\":%.1f%s,\"worst_over_first\":%.3f}\n",
      std::filesystem::path(file).filename().string().c_str(), cycles, before, open, closed, lastOpen, lastClosed,
      heapOpen, heapClosed, heapLast, open > before ? (lastClosed - before) / (open - before) : 0.0, openMs, lastOpenMs,
      windowsFirst.rss, windowsFirst.heap, roadFigures.c_str(), windowsFirst.rss > 0 ? worst / windowsFirst.rss : 0.0);
  std::fflush(stdout);
  // The program's windows go as the process ends (the user interface stops after main).
  std::quick_exit(0);
}
