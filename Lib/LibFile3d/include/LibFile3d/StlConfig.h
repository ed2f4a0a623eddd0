// The fixed settings of the STL files: dropping degenerate triangles and the interval of progress reports.
#pragma once

#include <cstdint>

namespace STL {

// The process keeps one immutable default (Default()); a caller that needs other settings (tests, a tool) makes
// a copy and passes it to the Solid constructor or sets it on a reader/writer object.
struct Config {
  struct ReadConfig {
    // Degenerate triangles are left out while a Solid is built (otherwise they fail its check).
    bool m_bDropDegenerate = true;
  };
  struct WriteConfig {
    // Triangles between two progress reports and cancel checks, in reading and writing alike.
    std::uint64_t m_progressInterval = 500;
  };

  ReadConfig m_read;
  WriteConfig m_write;

  static const Config& Default();
};

}  // namespace STL
