// libFuzzer entry of the exchange-file reader (built with KESTREL_FUZZ and clang).
#include <cstddef>
#include <cstdint>

#include "ReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SdaiFuzz::ReadOne(data, size);
  return 0;
}
