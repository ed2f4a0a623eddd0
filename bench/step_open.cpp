// Opens an exchange file with the STEP data-access library and prints one JSON line: bytes, instances,
// parse_ms (the whole read: every instance and attribute materialised, references resolved), write_ms and
// write_mb_s when --write OUT is given, and the peak resident memory rss_mb.
//   step_open FILE [--write OUT] [--threads N]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "BenchClock.h"
#include "LibSdai/InstMgr.h"
#include "LibSdai/Registry.h"
#include "LibSdai/STEPfile.h"
#include "LibSdai/SchemaInit.h"

namespace {

// The schema the header names, from the first FILE_SCHEMA of the file's first 64 KiB.
CF_init SchemaOf(const char* path) {
  // A file shorter than 64 KiB ends the read early. gcount still gives the bytes that arrived, and
  // the resize below cuts off the unused zero padding.
  std::ifstream in(path, std::ios::binary);
  std::string head(64 * 1024, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  const std::size_t at = head.find("FILE_SCHEMA");
  // Only 200 characters from the keyword on are searched, so a schema name elsewhere in the header
  // cannot decide the choice. Without the keyword the entry is empty, no test matches and the
  // result is null.
  const std::string entry = at == std::string::npos ? std::string() : head.substr(at, 200);
  if (entry.find("IFC2X3") != std::string::npos) return ifc2x3::SchemaInit_IFC2X3;
  if (entry.find("IFC4") != std::string::npos) return ifc4::SchemaInit_IFC4;
  if (entry.find("AUTOMOTIVE_DESIGN") != std::string::npos) return SchemaInit_AP214;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: step_open FILE [--write OUT] [--threads N]\n");
    return 2;
  }
  const char* path = argv[1];
  const char* out = nullptr;
  unsigned threads = 0;
  // Options are taken as pairs of name and value. A last name without its value ends the loop
  // unread, and a pair with an unknown name is skipped.
  for (int i = 2; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--write") == 0)
      out = argv[i + 1];
    else if (std::strcmp(argv[i], "--threads") == 0)
      threads = static_cast<unsigned>(std::atoi(argv[i + 1]));
  }
  CF_init init = SchemaOf(path);
  if (init == nullptr) {
    std::fprintf(stderr, "step_open: no IFC2X3, IFC4 or AUTOMOTIVE_DESIGN schema named in %s\n", path);
    return 1;
  }
  // Built before the clock starts, so parse_ms leaves out the cost of the schema. Being declared
  // first, the registry is also destroyed last, after the file and the instances set up on it.
  Registry registry(init);
  InstMgr instances;
  STEPfile file(nullptr, nullptr, registry, instances);
  SDAI::ReadOptions options;
  options.threads = threads;
  // The options have to be in place before ReadExchangeFile, which runs the whole read in one
  // call.
  file.SetReadOptions(options);

  const auto t0 = std::chrono::steady_clock::now();
  file.ReadExchangeFile(path);
  const auto t1 = std::chrono::steady_clock::now();
  // Lower severities are the worse ones, hence the <=. The message goes to standard error to keep
  // the JSON line on standard output intact, and the run continues with whatever was read.
  if (file.Error().severity() <= SEVERITY_INPUT_ERROR) {
    std::fprintf(stderr, "step_open: %s\n", file.Error().UserMsg().c_str());
  }
  std::size_t bytes = 0;
  if (std::FILE* f = std::fopen(path, "rb")) {
    std::fseek(f, 0, SEEK_END);
    bytes = static_cast<std::size_t>(std::ftell(f));
    std::fclose(f);
  }
  const std::size_t count = instances.Instances().size() + instances.OpaqueInstances().size();
  // The JSON object stays open here: the write figures are appended only with --write, and the
  // last printf adds the closing brace.
  std::printf("{\"tool\":\"kestrel-sdai\",\"file\":\"%s\",\"bytes\":%zu,\"instances\":%zu,\"parse_ms\":%.1f", path,
              bytes, count, BENCH::Ms(t0, t1));
  if (out != nullptr) {
    const auto t2 = std::chrono::steady_clock::now();
    const Severity s = file.WriteExchangeFile(std::string(out), 0);
    const auto t3 = std::chrono::steady_clock::now();
    std::size_t written = 0;
    if (std::FILE* f = std::fopen(out, "rb")) {
      std::fseek(f, 0, SEEK_END);
      written = static_cast<std::size_t>(std::ftell(f));
      std::fclose(f);
    }
    // MB means 10^6 bytes: 50,000,000 bytes written in 250 ms give 50 / 0.25 = 200 MB/s.
    std::printf(",\"write_ms\":%.1f,\"written_bytes\":%zu,\"write_mb_s\":%.1f", BENCH::Ms(t2, t3), written,
                static_cast<double>(written) / 1e6 / (BENCH::Ms(t2, t3) / 1000.0));
    if (s < SEVERITY_USERMSG) std::fprintf(stderr, "step_open: %s\n", file.Error().UserMsg().c_str());
  }
  const STEPfile::ReadStats& stats = file.Stats();
  // The shift turns bytes into whole MiB, rounding down: 3,500,000 bytes print as 3.
  std::printf(",\"data_ms\":%.1f,\"merge_ms\":%.1f,\"resolve_ms\":%.1f,\"model_mb\":%zu,\"rss_mb\":%ld}\n",
              stats.dataMs, stats.mergeMs, stats.resolveMs, stats.modelBytes >> 20, BENCH::PeakRssMb());
  return 0;
}
