// Opens a model as the application does and meshes every product, printing one JSON line: file, bytes, open_ms
// (STPIF::STPHelper::Open), mesh_ms (CreateMeshInstances over the whole model), products, products_meshed
// (elements and sites with a triangle drawn, openings and spaces left out), spaces_meshed, items, triangles,
// errors, unsupported, threads (distinct threads that built or meshed items) and the peak resident memory.
//   mesh_model FILE [--sequential]

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "BenchClock.h"
#include "Lib3d/Util/GlobalObjects.h"
#include "Lib3d/Util/Logger.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/ProcessGlobal.h"
#include "LibIFC/MesherIfcStepcode.h"
#include "LibIFC/MesherIfcStepcodeResult.h"
#include "LibIFC/MesherRunSummary.h"
#include "LibOpenCascade/KernelOutput.h"
#include "LibOpenCascade/ProcessMemory.h"
#include "LibPlatform/CString.h"
#include "LibStepcode/STPHelper.h"
#include "Solid/SolidA.h"

namespace {

// Keeps the error lines the mesher hands over at the end of its run.
class Lines : public UTIL::LoggerIF {
 public:
  void LoggerIF_Log(const CString& message) override { m_lines.push_back(message); }
  std::vector<CString> m_lines;
};

}  // namespace

int main(int argc, char** argv) {
  // The allocator as the program sets it up, before the model is read.
  LIBOPENCASCADE::SetUpProcessMemory();
  LIBOPENCASCADE::SilenceKernelOutput();
  if (argc < 2) {
    std::fprintf(stderr, "usage: mesh_model FILE [--sequential]\n");
    return 2;
  }
  const char* path = argv[1];
  const bool parallel = !(argc > 2 && std::strcmp(argv[2], "--sequential") == 0);
  std::error_code error;
  const auto bytes = std::filesystem::file_size(path, error);
  if (error) {
    std::fprintf(stderr, "mesh_model: cannot read %s\n", path);
    return 1;
  }
  GLOBAL::JoinGlobalObjects(UTIL::GlobalObjects::Get());
  UTIL::GlobalObjectsScope globals;
  GLOBAL::GetProcessGlobal().Initialize({});

  const auto t0 = std::chrono::steady_clock::now();
  std::unique_ptr<STPIF::STPHelper> document;
  try {
    document.reset(STPIF::STPHelper::Open(CString(path), nullptr, nullptr, nullptr));
  } catch (const CString& message) {
    std::fprintf(stderr, "mesh_model: %s\n", CStringA(message).GetString());
    return 1;
  }
  const auto t1 = std::chrono::steady_clock::now();
  Lines lines;
  LIBIFC::MesherIfcStepcode mesher(document.get(), parallel, &lines, nullptr);
  std::vector<LIBIFC::MesherIfcStepcodeResultA*> records = mesher.CreateMeshInstances({});
  const auto t2 = std::chrono::steady_clock::now();
  const LIBIFC::MesherIfcStepcode::RunFigures figures = mesher.GetRunFigures();
  const LIBIFC::MesherRunSummary summary = LIBIFC::SummarizeMesherRun(*document, records, lines.m_lines);
  std::printf(
      "{\"tool\":\"mesh_model\",\"file\":\"%s\",\"bytes\":%llu,\"open_ms\":%.1f,\"mesh_ms\":%.1f,\"products\":%zu,"
      "\"products_meshed\":%zu,\"spaces_meshed\":%zu,\"items\":%zu,\"triangles\":%zu,\"errors\":%zu,"
      "\"unsupported\":%zu,\"threads\":%zu,\"rss_mb\":%ld}\n",
      path, static_cast<unsigned long long>(bytes), BENCH::Ms(t0, t1), BENCH::Ms(t1, t2), summary.products,
      summary.productsMeshed, summary.spacesMeshed, figures.items, summary.triangles, summary.errors,
      summary.unsupported, figures.threads, BENCH::PeakRssMb());
  std::fflush(stdout);
  // The records and the model go with the process: freeing a million small objects only costs time here.
  std::quick_exit(0);
}
