// The collision detection of a whole model between two groups of entity types, as the collision command runs it
// up to its pair list: the products of both groups meshed by the mesher (mesh_ms) and everything after it, the
// placing of the triangles, the sort-and-sweep and the exact test of the candidates (detect_ms), with the parallel
// loop as "UseMultiProcesser" says (on by default). Prints one JSON line: file, elements1, elements2,
// candidate_pairs, collisions, mesh_ms, detect_ms, detect_over_mesh and rss_mb.
//   collision FILE TYPES1 TYPES2      (each a comma-separated list of entity type names, for example IfcWall)

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "App/CollisionDetection.h"
#include "App/VelaDbDocument.h"
#include "App/VelaTestContext.h"
#include "BenchClock.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/TextConv.h"

namespace {

std::vector<CString> Types(const char* list) {
  std::vector<CString> types;
  std::string text = list;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) types.emplace_back(PLATFORM::Utf8ToWide(text.substr(start, end - start)).c_str());
    start = end + 1;
  }
  return types;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: collision FILE TYPES1 TYPES2\n");
    return 2;
  }
  VelaTestContext context;
  if (!context.OpenDocument(PLATFORM::FromNativePath(argv[1]))) {
    std::fprintf(stderr, "collision: cannot open %s\n", argv[1]);
    return 1;
  }
  CollisionDetection detection;
  detection.m_types1 = Types(argv[2]);
  detection.m_types2 = Types(argv[3]);
  CollisionDetection::RunFigures figures;
  detection.Run(&figures);
  std::printf(
      "{\"file\":\"%s\",\"elements1\":%zu,\"elements2\":%zu,\"candidate_pairs\":%zu,\"collisions\":%zu,"
      "\"mesh_ms\":%.1f,\"detect_ms\":%.1f,\"detect_over_mesh\":%.3f,\"rss_mb\":%ld}\n",
      std::filesystem::path(argv[1]).filename().string().c_str(), detection.m_instances1.size(),
      detection.m_instances2.size(), figures.candidatePairs, detection.m_collisions.size(), figures.meshMs,
      figures.detectMs, figures.meshMs > 0 ? figures.detectMs / figures.meshMs : 0.0, BENCH::PeakRssMb());
  return 0;
}
