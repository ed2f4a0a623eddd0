// Reads the DATA section of an exchange file in chunks on several threads. Each chunk starts at a guessed
// instance start; chunks are checked in file order and one whose guess fell inside a string, a comment or an
// instance is read again from where its predecessor really ended, so the result is exactly that of one
// sequential pass: the same instances in file order and the same messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "LibSdai/RawValue.h"
#include "LibSdai/ReadIssue.h"
#include "LibSdai/ReadOptions.h"

namespace SDAI {

class InputFile;

// Receives the instances of one chunk, on the thread that reads the chunk, in file order. The raw instance and
// its texts are valid only during the call: keep copies.
class InstanceSinkIF {
 public:
  virtual ~InstanceSinkIF() = default;
  // issues collects the chunk's messages; their lines are relative to the chunk (RawInstance::line likewise).
  virtual void OnInstance(const RawInstance& instance, IssueList& issues) = 0;
  // The arena of what the sink makes, where the scanner may put large values (packed numbers) for the sink to use
  // in place; null: none.
  virtual Arena* LastingArena() { return nullptr; }
};

class DataSectionReader {
 public:
  using Options = ReadOptions;

  // Asked on the calling thread only, between chunks and about every 50 ms while workers read.
  struct Monitor {
    std::function<void(double)> progress;  // 0..1 over the section
    std::function<bool()> cancel;          // true stops the read
  };

  struct Chunk {
    std::unique_ptr<InstanceSinkIF> sink;
    IssueList issues;
    std::uint64_t lineBase = 0;  // add to the chunk's relative lines (1-based) to get lines of the file
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t instances = 0;
  };

  struct Result {
    std::vector<Chunk> chunks;  // in file order; they tile the section
    bool endSec = false;        // ENDSEC was found
    bool cancelled = false;
    std::size_t endPos = 0;      // just after "ENDSEC;", or the end of the text
    std::uint64_t endLines = 0;  // newlines between the start of the text and endPos
  };

  // Makes the sink of a chunk on the thread that reads it; worker numbers the threads from 0 (below kMaxWorkers),
  // so that a factory can give each thread memory of its own.
  using SinkFactory = std::function<std::unique_ptr<InstanceSinkIF>(unsigned worker)>;
  static constexpr unsigned kMaxThreads = 16;
  static constexpr unsigned kMaxWorkers = kMaxThreads + 1;

  // Reads the section that starts at begin (just after "DATA;"); linesBefore is the number of newlines before
  // begin. The factory is called on worker threads and must be safe to call concurrently.
  static Result Read(InputFile& file, std::size_t begin, std::uint64_t linesBefore, const SinkFactory& factory,
                     const Options& options, const Monitor& monitor);
};

}  // namespace SDAI
