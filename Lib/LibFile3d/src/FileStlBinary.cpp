// The binary STL form: 80 header bytes, the triangle count, and one 50-byte record per triangle, every number
// little-endian and packed field by field.
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "Lib3d/Base/Assert.h"
#include "LibFile3d/FileStl.h"
#include "StlIo.h"

namespace STL {

namespace {

// Packs a solid into fixed-size binary records and unpacks them again. Writing puts the prefix and
// then one record per triangle into a BufferedFileOut, whose Commit replaces the target. Reading
// checks the count against the file's size, then takes the records block by block and passes the
// points to Solid. Both directions build their numbers byte by byte, so the layout does not depend
// on the machine's byte order or on struct padding. A cancel gives false or null.
constexpr std::size_t kHeaderSize = 80;
constexpr std::size_t kPrefixSize = kHeaderSize + 4;
// Twelve float32 values, for the normal and three vertices, take 48 bytes; two more bytes close
// the record.
constexpr std::size_t kRecordSize = 50;

// The low byte goes first: 0x01020304 is stored as 04 03 02 01.
void PutU32(char* p, std::uint32_t v) {
  p[0] = static_cast<char>(v & 0xff);
  p[1] = static_cast<char>((v >> 8) & 0xff);
  p[2] = static_cast<char>((v >> 16) & 0xff);
  p[3] = static_cast<char>((v >> 24) & 0xff);
}

std::uint32_t GetU32(const unsigned char* p) {
  // The bytes are unsigned and widened before the shift; otherwise a top byte of 0x80 or more
  // would be shifted into the sign of an int.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// A coordinate as float32; a value beyond the float range cannot be stored in this form.
void PutFloat(char* p, double value, const CString& path) {
  const float f = static_cast<float>(value);
  // A double of 1e39 becomes infinity as a float and is refused here, and so is a NaN.
  if (!std::isfinite(f)) {
    ThrowFileError(L"A coordinate lies beyond the range of the binary STL form; nothing was written", path);
  }
  PutU32(p, std::bit_cast<std::uint32_t>(f));
}

// The count of a binary file, checked against the file's size before anything is reserved.
std::uint32_t ReadCount(FileIn& in, const CString& path) {
  if (in.Size() < kPrefixSize) {
    CString what;
    what.Format(L"The file is not a binary STL file: it holds %llu bytes, fewer than the 84 of its header and count",
                static_cast<unsigned long long>(in.Size()));
    ThrowFileError(what, path);
  }
  unsigned char prefix[kPrefixSize];
  // This moves the file position past the prefix, so the caller's next read starts at the first
  // record.
  in.ReadExact(prefix, kPrefixSize);
  const std::int32_t iSize = static_cast<std::int32_t>(GetU32(prefix + kHeaderSize));
  GE3D_ASSERT(iSize > -1);
  // Computed in 64 bits, as a large count times 50 does not fit in 32. Two triangles need 84 + 2 *
  // 50 = 184 bytes.
  const std::uint64_t needed = kPrefixSize + kRecordSize * static_cast<std::uint64_t>(iSize);
  // Only a shortage is refused; bytes after the last record are left unread.
  if (in.Size() < needed) {
    CString what;
    what.Format(L"The binary STL file is cut short: its count of %d triangles needs %llu bytes, it holds %llu", iSize,
                static_cast<unsigned long long>(needed), static_cast<unsigned long long>(in.Size()));
    ThrowFileError(what, path);
  }
  return static_cast<std::uint32_t>(iSize);
}

}  // namespace

FileReadWriterStlBinary::Imp::Imp(UTIL::ProgressBarIF1* progress, const CString& fileName, const Config& config)
    : UTIL::ProgressBar1(progress), m_fileName(fileName), m_config(config) {}

bool FileReadWriterStlBinary::Imp::Write(const Solid* solid) {
  GE3D_ASSERT(solid);
  const std::vector<GE3D::Point3d>& v = solid->m_vertices;
  const std::uint64_t count = v.size() / 3;
  // ReadCount takes the count as a signed 32-bit number, so the limit is 2147483647 and not the
  // full unsigned range.
  if (count > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
    ThrowFileError(L"Too many triangles for the binary STL form; nothing was written", m_fileName);
  }
  BufferedFileOut out(m_fileName);
  std::string& buf = out.Buffer();
  // The header is all zeros: the solid's name is not stored, and Read returns a solid with an
  // empty name.
  buf.append(kHeaderSize, '\0');
  char countBytes[4];
  PutU32(countBytes, static_cast<std::uint32_t>(count));
  buf.append(countBytes, 4);

  ProgressTicker ticker(m_pProgressBar, m_config.m_write.m_progressInterval);
  ticker.Start(L"STL Write[facets]");
  char record[kRecordSize];
  for (std::uint64_t k = 0; k < count; ++k) {
    const GE3D::Point3d& p1 = v[3 * k];
    const GE3D::Point3d& p2 = v[3 * k + 1];
    const GE3D::Point3d& p3 = v[3 * k + 2];
    const GE3D::Vector3d n = Solid::Normal(p1, p2, p3);
    PutU32(record + 0, std::bit_cast<std::uint32_t>(static_cast<float>(n.x)));
    PutU32(record + 4, std::bit_cast<std::uint32_t>(static_cast<float>(n.y)));
    PutU32(record + 8, std::bit_cast<std::uint32_t>(static_cast<float>(n.z)));
    // The vertices start at offsets 12, 24 and 36, and p ends at 48, where the two closing bytes
    // go.
    char* p = record + 12;
    for (const GE3D::Point3d* pt : {&p1, &p2, &p3}) {
      PutFloat(p, pt->x, m_fileName);
      PutFloat(p + 4, pt->y, m_fileName);
      PutFloat(p + 8, pt->z, m_fileName);
      p += 12;
    }
    // The record array is reused and not initialised, so these two bytes must be set.
    record[48] = 0;
    record[49] = 0;
    buf.append(record, kRecordSize);
    out.FlushIfFull();
    if (ticker.Cancelled(k, count)) return false;
  }
  out.Commit();
  return true;
}

std::unique_ptr<Solid> FileReadWriterStlBinary::Imp::Read() {
  ProgressTicker ticker(m_pProgressBar, m_config.m_write.m_progressInterval);
  ticker.Start(L"STL Read[Reading file]");
  FileIn in(m_fileName);
  const std::uint32_t count = ReadCount(in, m_fileName);
  // A file without triangles gives null, the same result as a cancel.
  if (count == 0) return nullptr;

  ticker.Start(L"STL Read[facets]");
  std::vector<GE3D::Point3d> points;
  // The reserve relies on ReadCount: the count has been matched with bytes the file really holds.
  points.reserve(3 * static_cast<std::size_t>(count));
  // Records in blocks, so that a large file costs few reads.
  constexpr std::uint32_t kBlock = 20000;
  std::vector<unsigned char> block(kRecordSize * kBlock);
  for (std::uint32_t first = 0; first < count; first += kBlock) {
    // The last block may be shorter: 45000 triangles are read as 20000, 20000 and 5000.
    const std::uint32_t n = std::min(kBlock, count - first);
    in.ReadExact(block.data(), kRecordSize * n);
    for (std::uint32_t i = 0; i < n; ++i) {
      // The 12 bytes skipped are the stored normal, which is not used.
      const unsigned char* r = block.data() + kRecordSize * i + 12;
      for (int c = 0; c < 3; ++c, r += 12) {
        // The bits are taken as they stand, so a NaN can get this far; Solid's triangle test deals
        // with it.
        points.emplace_back(std::bit_cast<float>(GetU32(r)), std::bit_cast<float>(GetU32(r + 4)),
                            std::bit_cast<float>(GetU32(r + 8)));
      }
      // The index runs on across blocks, so the progress does not start again with each one.
      if (ticker.Cancelled(first + i, count)) return nullptr;
    }
  }
  return std::make_unique<Solid>(CString(), std::move(points), m_config.m_read);
}

bool FileReadWriterStlBinary::Write(const CString& fileName, const Solid* solid, UTIL::ProgressBarIF1* progress) {
  Imp imp(progress, fileName);
  return imp.Write(solid);
}

std::unique_ptr<Solid> FileReadWriterStlBinary::Read(const CString& fileName, UTIL::ProgressBarIF1* progress) {
  Imp imp(progress, fileName);
  return imp.Read();
}

}  // namespace STL
