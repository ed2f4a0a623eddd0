// The memory a model takes and gives back: the model opened and meshed as the application does (the document and
// its visual data, without windows), then closed as its last window closes it, CYCLES times (3 by default). Prints
// one JSON line: file, cycles, rss_before_mb (before the first open), rss_open_mb (after the first open),
// rss_closed_mb (after the first close), rss_last_open_mb and rss_last_closed_mb (the last cycle's), heap_open_mb,
// heap_closed_mb and heap_last_closed_mb (the bytes the allocator holds in use at those points) and
// closed_over_open (rss_last_closed_mb over rss_open_mb less the start).
//   close_memory FILE [CYCLES]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaMVDoc.h"
#include "App/VelaTestContext.h"
#include "Lib3d/Util/GlobalObjects.h"
#include "LibGL/Config.h"
#include "LibGL/GLGlobals.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/Memory.h"

namespace {

double Mb(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }
double RssMb() { return Mb(PLATFORM::ResidentBytes()); }
double HeapMb() { return Mb(PLATFORM::AllocatedBytes()); }

}  // namespace

int main(int argc, char** argv) {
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
  {
    VelaTestContext app;
    UTIL::GlobalObjects displayObjects;  // after the application, so that it goes first
    GL3D::JoinGlobalObjects(displayObjects);
    displayObjects.Build();
    GL3D::Config::ReadSysVal();
    before = RssMb();
    for (int cycle = 0; cycle < cycles; ++cycle) {
      VelaDbDocument* document = app.OpenDocument(PLATFORM::FromNativePath(file));
      auto* database = document ? dynamic_cast<VelaDbDatabaseIfc*>(document->GetDatabase()) : nullptr;
      if (!database) {
        std::fprintf(stderr, "close_memory: cannot open %s\n", file.c_str());
        return 1;
      }
      VelaMVDoc* doc = document->GetVelaDoc();
      doc->m_velaDocument = document;
      database->CreateVisualData({});
      lastOpen = RssMb();
      if (cycle == 0) heapOpen = HeapMb();
      app.CloseDocument(doc);
      app.DeleteClosedDocuments();
      lastClosed = RssMb();
      heapLast = HeapMb();
      if (cycle == 0) {
        open = lastOpen;
        closed = lastClosed;
        heapClosed = heapLast;
      }
    }
    displayObjects.Release();
  }
  std::printf(
      "{\"file\":\"%s\",\"cycles\":%d,\"rss_before_mb\":%.1f,\"rss_open_mb\":%.1f,\"rss_closed_mb\":%.1f,"
      "\"rss_last_open_mb\":%.1f,\"rss_last_closed_mb\":%.1f,\"heap_open_mb\":%.1f,\"heap_closed_mb\":%.1f,"
      "\"heap_last_closed_mb\":%.1f,\"closed_over_open\":%.3f}\n",
      std::filesystem::path(file).filename().string().c_str(), cycles, before, open, closed, lastOpen, lastClosed,
      heapOpen, heapClosed, heapLast, open > before ? (lastClosed - before) / (open - before) : 0.0);
  return 0;
}
