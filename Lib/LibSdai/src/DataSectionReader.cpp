// Reads the DATA section of an exchange file in chunks on several threads.
#include "DataSectionReader.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>

#include "Arena.h"
#include "InputFile.h"
#include "P21Scanner.h"

namespace SDAI {

namespace {

// Where the instance after the ';' at or after pos begins: the first character that is neither blank nor
// inside a comment. A guess only: the ';' may stand inside a string or comment.
std::size_t GuessInstanceStart(std::string_view text, std::size_t pos) {
  while (pos < text.size()) {
    const void* hit = std::memchr(text.data() + pos, ';', text.size() - pos);
    if (hit == nullptr) return text.size();
    std::size_t p = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) + 1;
    for (;;) {
      while (p < text.size() && static_cast<unsigned char>(text[p]) <= ' ') ++p;
      if (p + 1 < text.size() && text[p] == '/' && text[p + 1] == '*') {
        const std::size_t close = text.find("*/", p + 2);
        if (close == std::string_view::npos) return text.size();
        p = close + 2;
        continue;
      }
      break;
    }
    if (p < text.size() && text[p] == '#') return p;
    pos = p;
  }
  return text.size();
}

enum class ChunkState { Complete, EndSec, TextEnd, Overrun, Cancelled };

struct ChunkWork {
  std::size_t begin = 0;  // where the reading started
  std::size_t stop = 0;   // read instances that start before this position
  DataSectionReader::Chunk chunk;
  ChunkState state = ChunkState::Complete;
  std::size_t end = 0;  // where the reading stopped (the next instance, or after ENDSEC;)
  std::uint64_t newlines = 0;
};

// Reads instances from begin while they start before stop. With a hard end below the end of the text, an
// instance that runs past it ends the chunk as Overrun.
void ReadChunk(std::string_view text, std::size_t begin, std::size_t stop, std::size_t hardEnd,
               const DataSectionReader::SinkFactory& factory, unsigned worker, Arena& scratch,
               const std::atomic<bool>& cancel, ChunkWork& work) {
  work.begin = begin;
  work.stop = stop;
  work.chunk.sink = factory(worker);
  work.chunk.issues.Clear();
  work.chunk.instances = 0;
  const bool limited = hardEnd < text.size();
  const std::string_view visible = limited ? text.substr(0, hardEnd) : text;
  P21Scanner scanner(visible, begin, scratch, work.chunk.issues);
  scanner.SetLastingArena(work.chunk.sink->LastingArena());
  RawInstance instance;
  for (;;) {
    scanner.SkipSpace();
    if (scanner.Pos() >= stop && !scanner.AtEnd()) {
      work.state = ChunkState::Complete;
      break;
    }
    if (cancel.load(std::memory_order_relaxed)) {
      work.state = ChunkState::Cancelled;
      break;
    }
    const P21Scanner::Result r = scanner.NextInstance(instance);
    if (r == P21Scanner::Result::Instance) {
      if (limited && scanner.AtEnd()) {
        work.state = ChunkState::Overrun;
        break;
      }
      work.chunk.sink->OnInstance(instance, work.chunk.issues);
      ++work.chunk.instances;
      scratch.Reset();
    } else if (r == P21Scanner::Result::EndSec) {
      work.state = ChunkState::EndSec;
      break;
    } else if (r == P21Scanner::Result::End || (limited && scanner.AtEnd())) {
      work.state = limited ? ChunkState::Overrun : ChunkState::TextEnd;
      break;
    }
    // Skipped: the scanner has reported it and stands after its ';'.
  }
  scratch.Reset();
  work.end = scanner.Pos();
  work.newlines = scanner.Lines();
}

}  // namespace

DataSectionReader::Result DataSectionReader::Read(InputFile& file, std::size_t begin, std::uint64_t linesBefore,
                                                  const SinkFactory& factory, const Options& options,
                                                  const Monitor& monitor) {
  const std::string_view text = file.Bytes();
  Result result;
  if (begin > text.size()) begin = text.size();
  const std::size_t sectionBytes = text.size() - begin;

  unsigned threads = options.threads;
  if (threads == 0) {
    const unsigned hw = std::thread::hardware_concurrency();
    threads = hw == 0 ? 1 : hw;
  }
  threads = std::min(threads, kMaxThreads);
  std::size_t chunkSize = options.chunkSize;
  if (chunkSize == 0) {
    // Enough chunks to balance the threads, none so small that guessing costs more than reading.
    chunkSize = std::clamp<std::size_t>(sectionBytes / (static_cast<std::size_t>(threads) * 8), 256 * 1024, 4u << 20);
  }
  if (sectionBytes <= chunkSize) threads = 1;

  // Guessed chunk starts, strictly increasing; the first is the true start of the section.
  std::vector<std::size_t> starts{begin};
  for (std::size_t nominal = begin + chunkSize; nominal < text.size();) {
    const std::size_t guess = GuessInstanceStart(text, nominal);
    if (guess >= text.size()) break;
    starts.push_back(guess);
    nominal = guess + chunkSize;
  }
  const std::size_t count = starts.size();
  auto stopOf = [&](std::size_t k) { return k + 1 < count ? starts[k + 1] : text.size(); };

  std::vector<ChunkWork> works(count);
  std::atomic<bool> cancel{false};
  std::atomic<bool> noMore{false};
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> bytesDone{0};
  std::vector<std::atomic<bool>> done(count);
  for (auto& d : done) d.store(false);
  std::mutex mutex;
  std::condition_variable wake;

  const std::size_t overrun = std::max<std::size_t>(2 * chunkSize, 1u << 20);
  std::exception_ptr failure;  // written under the mutex, read after the workers have stopped
  std::atomic<bool> failed{false};
  auto worker = [&](unsigned index) {
    try {
      Arena scratch(16 * 1024);
      for (;;) {
        if (noMore.load(std::memory_order_relaxed)) break;
        const std::size_t k = next.fetch_add(1);
        if (k >= count) break;
        const std::size_t hardEnd = k == 0 ? text.size() : std::min(text.size(), stopOf(k) + overrun);
        ReadChunk(text, starts[k], stopOf(k), hardEnd, factory, index, scratch, cancel, works[k]);
        bytesDone.fetch_add(stopOf(k) - starts[k], std::memory_order_relaxed);
        {
          std::lock_guard<std::mutex> lock(mutex);
          done[k].store(true);
        }
        wake.notify_all();
      }
    } catch (...) {
      // Nothing may leave a worker: the caller's thread rethrows it once every worker has stopped.
      std::lock_guard<std::mutex> lock(mutex);
      if (!failure) failure = std::current_exception();
      failed.store(true);
      cancel.store(true);
      noMore.store(true);
      for (auto& d : done) d.store(true);
      wake.notify_all();
    }
  };

  std::vector<std::thread> pool;
  const bool parallel = threads > 1 && count > 1;
  if (parallel) {
    const unsigned n = static_cast<unsigned>(std::min<std::size_t>(threads, count));
    pool.reserve(n);
    for (unsigned i = 0; i < n; ++i) pool.emplace_back(worker, i);
  }

  auto report = [&](double fraction) {
    if (monitor.progress) monitor.progress(std::clamp(fraction, 0.0, 1.0));
    if (monitor.cancel && monitor.cancel()) cancel.store(true);
  };

  // Check the chunks in order. 'expected' is where the previous chunk really ended.
  Arena scratch(16 * 1024);
  std::size_t expected = begin;
  std::uint64_t newlines = linesBefore;
  ChunkState last = ChunkState::TextEnd;
  auto finish = [&] {
    noMore.store(true);
    cancel.store(true);  // stops speculative work beyond the section
    for (std::thread& t : pool) t.join();
    pool.clear();
  };
  try {
    for (std::size_t k = 0; k < count; ++k) {
      ChunkWork& work = works[k];
      if (parallel) {
        // The Cancel is looked at before every chunk is taken, even when the workers have already read it, so a
        // Cancel pressed during the read is never lost to fast workers.
        std::unique_lock<std::mutex> lock(mutex);
        do {
          lock.unlock();
          report(static_cast<double>(bytesDone.load(std::memory_order_relaxed)) /
                 static_cast<double>(std::max<std::size_t>(sectionBytes, 1)));
          lock.lock();
          if (done[k].load() || cancel.load()) break;
          wake.wait_for(lock, std::chrono::milliseconds(50), [&] { return done[k].load(); });
        } while (!done[k].load());
      } else {
        report(static_cast<double>(expected - begin) / static_cast<double>(std::max<std::size_t>(sectionBytes, 1)));
        if (options.speculate) {
          const std::size_t hardEnd = k == 0 ? text.size() : std::min(text.size(), stopOf(k) + overrun);
          ReadChunk(text, starts[k], stopOf(k), hardEnd, factory, kMaxThreads, scratch, cancel, work);
        }
      }
      if (failed.load() || cancel.load()) {
        result.cancelled = !failed.load();
        last = ChunkState::Cancelled;
        break;
      }
      if (expected >= stopOf(k) && k + 1 < count) {
        // The previous chunk's last instance covered this chunk's whole range.
        work.chunk.sink.reset();
        continue;
      }
      if ((!parallel && !options.speculate) || work.begin != expected || work.state == ChunkState::Overrun) {
        // Sequential reading, or the guess was wrong, or the speculative reading gave up: read from the true
        // start, on this thread.
        ReadChunk(text, expected, stopOf(k), text.size(), factory, kMaxThreads, scratch, cancel, work);
        if (cancel.load()) {
          result.cancelled = true;
          last = ChunkState::Cancelled;
          break;
        }
      }
      work.chunk.lineBase = newlines;
      work.chunk.begin = work.begin;
      work.chunk.end = work.end;
      newlines += work.newlines;
      expected = work.end;
      last = work.state;
      result.chunks.push_back(std::move(work.chunk));
      if (options.releaseInput) file.Release(work.begin, work.end);
      if (last == ChunkState::EndSec || last == ChunkState::TextEnd) break;
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
  if (failure) std::rethrow_exception(failure);

  result.endSec = last == ChunkState::EndSec;
  result.endPos = expected;
  result.endLines = newlines;
  if (!result.cancelled) report(1.0);
  return result;
}

}  // namespace SDAI
