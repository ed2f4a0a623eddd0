// Start-up cost of the STEP data-access library: building the header, IFC2X3, IFC4 and AP214 registries in a
// fresh process (the schemas are built once per process, so every sample runs in a child of its own), and the
// size the library adds to an executable (loadable sections against a baseline without it).
//   sdai_registry [SAMPLES]
#include <elf.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "LibSdai/Registry.h"
#include "LibSdai/SchemaInit.h"

namespace {

double BuildAllMs() {
  const auto start = std::chrono::steady_clock::now();
  Registry header(HeaderSchemaInit);
  Registry ifc2x3(ifc2x3::SchemaInit_IFC2X3);
  Registry ifc4(ifc4::SchemaInit_IFC4);
  Registry ap214(SchemaInit_AP214);
  const auto end = std::chrono::steady_clock::now();
  if (header.GetEntityCnt() + ifc2x3.GetEntityCnt() + ifc4.GetEntityCnt() + ap214.GetEntityCnt() != 6 + 653 + 766 + 915)
    std::abort();
  return std::chrono::duration<double, std::milli>(end - start).count();
}

// Sum of the sections loaded into memory (code and data), without symbols and debug information.
long LoadedBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  Elf64_Ehdr eh{};
  if (!in.read(reinterpret_cast<char*>(&eh), sizeof eh) || eh.e_ident[EI_CLASS] != ELFCLASS64) return -1;
  long total = 0;
  for (int i = 0; i < eh.e_shnum; ++i) {
    Elf64_Shdr sh{};
    in.seekg(static_cast<std::streamoff>(eh.e_shoff + static_cast<std::uint64_t>(i) * eh.e_shentsize));
    if (!in.read(reinterpret_cast<char*>(&sh), sizeof sh)) return -1;
    if (sh.sh_flags & SHF_ALLOC) total += static_cast<long>(sh.sh_size);
  }
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  const int samples = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
  std::vector<double> ms;
  for (int i = 0; i < samples; ++i) {
    int fds[2];
    if (pipe(fds) != 0) return 1;
    const pid_t pid = fork();
    if (pid == 0) {
      const double t = BuildAllMs();
      const ssize_t n = write(fds[1], &t, sizeof t);
      _exit(n == sizeof t ? 0 : 1);
    }
    double t = -1;
    const ssize_t n = read(fds[0], &t, sizeof t);
    close(fds[0]);
    close(fds[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (n != sizeof t || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
    ms.push_back(t);
  }
  std::sort(ms.begin(), ms.end());
  const long self = LoadedBytes("/proc/self/exe");
  const long base = LoadedBytes(SDAI_BASELINE_EXE);
  std::printf(
      "{\"bench\":\"sdai_registry\",\"samples\":%d,\"build_all_ms_median\":%.3f,\"build_all_ms_min\":%.3f,"
      "\"build_all_ms_max\":%.3f,\"library_loaded_bytes\":%ld}\n",
      samples, ms[ms.size() / 2], ms.front(), ms.back(), self >= 0 && base >= 0 ? self - base : -1);
  return 0;
}
