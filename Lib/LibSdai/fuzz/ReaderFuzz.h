// One run of the exchange-file reader on arbitrary bytes, shared by the fuzzing executable and the regression test
// that replays the fuzzing corpus.
#pragma once

#include <cstddef>
#include <cstdint>

namespace SdaiFuzz {

// Reads the bytes as an exchange file (IFC2X3, IFC4 or AP214, chosen by the bytes) in small speculative chunks, writes
// the model, reads that again and writes it once more. Aborts when the second text differs from the first, since
// a written file must read back as it was written.
void ReadOne(const std::uint8_t* data, std::size_t size);

}  // namespace SdaiFuzz
