// How the DATA section of an exchange file is read: the size of its chunks and the threads that read them.
#pragma once

#include <cstddef>

namespace SDAI {

struct ReadOptions {
  std::size_t chunkSize = 0;  // bytes per chunk; 0 chooses from the size of the section and the threads
  unsigned threads = 0;       // reading threads besides the caller's; 0 chooses from the machine
  bool releaseInput = true;   // give back the pages of the file that are read (see InputFile::Release)
  // With one thread: still read each chunk from its guessed start first, as a worker would, and check it as
  // the threads' results are checked (for tests and fuzzing of that logic without threads).
  bool speculate = false;
};

}  // namespace SDAI
