// OpenCASCADE's own messages kept off the terminal: its messenger's printers, its writes to std::cout and its
// printf-family calls.
#include "LibOpenCascade/KernelOutput.h"

#include <dlfcn.h>
#include <link.h>

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_SequenceOfPrinters.hxx>
#include <array>
#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <streambuf>

namespace {

// The address ranges of OpenCASCADE's libraries' code and constants (their segments that are not written): written once
// by SilenceKernelOutput before `ready` is set, then only read (from any thread).
struct Range {
  std::uintptr_t begin;
  std::uintptr_t end;
};
constexpr std::size_t kMaxRanges = 256;
std::array<Range, kMaxRanges> g_ranges{};
std::size_t g_rangeCount = 0;
std::atomic<bool> g_ready{false};

// Whether the loaded object's file is one of OpenCASCADE's toolkits: ".../libTK<name>.so...".
bool IsKernelLibrary(const char* path) {
  if (path == nullptr) return false;
  const char* slash = std::strrchr(path, '/');
  const char* name = slash != nullptr ? slash + 1 : path;
  return std::strncmp(name, "libTK", 5) == 0 && std::strstr(name, ".so") != nullptr;
}

int NoteKernelLibrary(dl_phdr_info* info, std::size_t, void*) {
  if (!IsKernelLibrary(info->dlpi_name)) return 0;
  for (int k = 0; k < info->dlpi_phnum; ++k) {
    const ElfW(Phdr)& header = info->dlpi_phdr[k];
    if (header.p_type != PT_LOAD || (header.p_flags & PF_W) != 0 || g_rangeCount == kMaxRanges) continue;
    const std::uintptr_t begin = info->dlpi_addr + header.p_vaddr;
    g_ranges[g_rangeCount++] = {begin, begin + header.p_memsz};
  }
  return 0;
}

// A stream buffer that takes everything and keeps nothing; it has no state, so threads may write at once.
class Discard final : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char_type*, std::streamsize count) override { return count; }
};

// Whether a call onto the stream comes from the kernel: its caller's address, or the address of its format or text
// (a constant of the library), lies in one of the kernel's libraries. The text covers a call the compiler made the
// last step of a kernel function (a tail call), whose return address is that function's caller's.
bool FromKernel(const void* caller, const void* text, FILE* stream) {
  return (stream == stdout || stream == stderr) &&
         (LIBOPENCASCADE::IsKernelAddress(caller) || LIBOPENCASCADE::IsKernelAddress(text));
}

template <class Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

namespace LIBOPENCASCADE {

bool IsKernelAddress(const void* address) {
  if (!g_ready.load(std::memory_order_acquire)) return false;
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  for (std::size_t k = 0; k < g_rangeCount; ++k) {
    if (at >= g_ranges[k].begin && at < g_ranges[k].end) return true;
  }
  return false;
}

void SilenceKernelOutput() {
  static const bool done = [] {
    const Handle(Message_Messenger)& messenger = Message::DefaultMessenger();
    messenger->ChangePrinters().Clear();
    static Discard discard;
    std::cout.rdbuf(&discard);
    dl_iterate_phdr(NoteKernelLibrary, nullptr);
    g_ready.store(true, std::memory_order_release);
    return true;
  }();
  (void)done;
}

}  // namespace LIBOPENCASCADE

// The C library's printing functions that OpenCASCADE's libraries call (printf with a format is compiled to
// __printf_chk, fprintf to __fprintf_chk, a constant text to fwrite). Linked into every program that silences the
// kernel: the dynamic linker binds the libraries' calls to these, which drop a kernel library's writes to standard
// output or standard error and hand everything else to the C library.
extern "C" {

int __vprintf_chk(int flag, const char* format, va_list arguments);
int __vfprintf_chk(FILE* stream, int flag, const char* format, va_list arguments);

int __printf_chk(int flag, const char* format, ...) {
  if (FromKernel(__builtin_return_address(0), format, stdout)) return 0;
  va_list arguments;
  va_start(arguments, format);
  const int written = __vprintf_chk(flag, format, arguments);
  va_end(arguments);
  return written;
}

int __fprintf_chk(FILE* stream, int flag, const char* format, ...) {
  if (FromKernel(__builtin_return_address(0), format, stream)) return 0;
  va_list arguments;
  va_start(arguments, format);
  const int written = __vfprintf_chk(stream, flag, format, arguments);
  va_end(arguments);
  return written;
}

size_t fwrite(const void* data, size_t size, size_t count, FILE* stream) {
  if (FromKernel(__builtin_return_address(0), data, stream)) return count;
  using Fwrite = size_t (*)(const void*, size_t, size_t, FILE*);
  static const Fwrite next = Next<Fwrite>("fwrite");
  return next(data, size, count, stream);
}

}  // extern "C"
