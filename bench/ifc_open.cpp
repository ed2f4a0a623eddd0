// Opens a model as the application does, through the STEP document (schema detection, the library's read, every
// instance wrapped), and prints one JSON line: bytes, instances, open_ms for STPIF::STPHelper::Open, the time
// the registries took before it (registry_ms, paid once per process) and the peak resident memory rss_mb.
//   ifc_open FILE

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "BenchClock.h"
#include "LibPlatform/CString.h"
#include "LibStepcode/RegFacade.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: ifc_open FILE\n");
    return 2;
  }
  const char* path = argv[1];
  std::error_code error;
  const auto bytes = std::filesystem::file_size(path, error);
  if (error) {
    std::fprintf(stderr, "ifc_open: cannot read %s\n", path);
    return 1;
  }
  // The schema registries are built by the first document of a process; measured apart from the open.
  const auto t0 = std::chrono::steady_clock::now();
  STPIF::RegFacadeManager::Fill();
  const auto t1 = std::chrono::steady_clock::now();
  std::unique_ptr<STPIF::STPHelper> document;
  try {
    document.reset(STPIF::STPHelper::Open(CString(path), nullptr, nullptr, nullptr));
  } catch (const CString& message) {
    std::fprintf(stderr, "ifc_open: %s\n", CStringA(message).GetString());
    return 1;
  }
  const auto t2 = std::chrono::steady_clock::now();
  std::printf(
      "{\"tool\":\"ifc_open\",\"file\":\"%s\",\"bytes\":%llu,\"instances\":%zu,\"read_issues\":%zu,"
      "\"registry_ms\":%.1f,\"open_ms\":%.1f,\"rss_mb\":%ld}\n",
      path, static_cast<unsigned long long>(bytes), document->GetInstMgr()->GetInstances().size(),
      document->GetReadIssues().Count(), BENCH::Ms(t0, t1), BENCH::Ms(t1, t2), BENCH::PeakRssMb());
  return 0;
}
