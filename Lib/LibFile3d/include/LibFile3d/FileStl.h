// Reading and writing STL files: the binary form (80-byte header, count, 50-byte records, little-endian) and the
// ASCII form (CR LF lines, numbers in the C locale whatever the process locale).
//
// Writers replace the target only when the whole file is on disk (temporary file beside it, fsync, rename): a
// cancelled or failed write leaves the target as it was. A file that cannot be made or written raises
// GE3D::Exception with the path and the system's reason. Readers never trust the file: a short, truncated,
// hostile or malformed file is refused with a GE3D::Exception that names the file (and the line, for text).
#pragma once

#include <memory>

#include "Lib3d/Util/ProgressBar.h"
#include "LibFile3d/StlConfig.h"
#include "LibFile3d/StlSolid.h"
#include "LibPlatform/CString.h"

namespace STL {

class FileReadWriterStlBinary {
 public:
  // One read or write of one file. Progress ("STL Read[...]", "STL Write[facets]") and the cancel flag go through
  // the sink every m_progressInterval triangles; a null sink reports nothing.
  class Imp : public UTIL::ProgressBar1 {
   public:
    Imp(UTIL::ProgressBarIF1* progress, const CString& fileName, const Config& config = Config::Default());
    ~Imp() override = default;
    // A new solid with an empty name; null when cancelled or when the file holds no triangle (count 0).
    virtual std::unique_ptr<Solid> Read();
    // Asserts "solid". True when written; false when cancelled (the target untouched).
    virtual bool Write(const Solid* solid);

    CString m_fileName;
    Config m_config;
  };

  static bool Write(const CString& fileName, const Solid* solid, UTIL::ProgressBarIF1* progress);
  static std::unique_ptr<Solid> Read(const CString& fileName, UTIL::ProgressBarIF1* progress);
};

class FileReadWriterStlAscii {
 public:
  class Imp : public UTIL::ProgressBar1 {
   public:
    Imp(UTIL::ProgressBarIF1* progress, const CString& fileName, const Config& config = Config::Default());
    ~Imp() override = default;
    // The solid named by the "solid" line (its second word, UTF-8); null when cancelled. Text with no "solid"
    // line, a "vertex" line with fewer than four words or a number that does not read as a finite number, and a
    // facet cut off by the end of the file are refused.
    virtual std::unique_ptr<Solid> Read();
    // Asserts "solid". True when written; false when cancelled (the target untouched).
    virtual bool Write(const Solid* solid);

    CString m_fileName;
    Config m_config;
  };

  static bool Write(const CString& fileName, const Solid* solid, UTIL::ProgressBarIF1* progress);
  static std::unique_ptr<Solid> Read(const CString& fileName, UTIL::ProgressBarIF1* progress);
};

}  // namespace STL
