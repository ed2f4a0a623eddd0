// The ASCII STL form: "solid <name>", six lines per facet, "endsolid" last without a line end; every line ends in
// CR LF and every number is written and read in the C locale.
#include <charconv>
#include <cmath>
#include <string_view>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Base/Exception.h"
#include "LibFile3d/FileStl.h"
#include "LibPlatform/TextConv.h"
#include "StlIo.h"

namespace STL {

namespace {

// Turns a solid into ASCII STL text and back. Writing appends facet text to the buffer of a
// BufferedFileOut, which spills to the atomic writer when full and replaces the target on Commit.
// Reading loads the whole file, cuts it into trimmed, numbered lines that are views into that
// text, scans them for the solid, facet and vertex lines and hands the points to Solid. The public
// Write and Read build one Imp per call; a cancel gives false or null, a malformed vertex line an
// exception that names its line.
constexpr std::string_view kBlanks = " \t\r\n\v\f";

std::string_view Trim(std::string_view s) {
  const std::size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  // A non-blank exists here, so the search from the back finds one too. For two blanks, "ab" and a
  // CR, first is 2, the last is 3 and the length 3 - 2 + 1 = 2.
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// The words of a trimmed line, split at blanks and tabs, empty words dropped; at most max words are taken.
std::size_t SplitWords(std::string_view line, std::string_view* words, std::size_t max) {
  std::size_t n = 0;
  std::size_t pos = 0;
  while (n < max) {
    pos = line.find_first_not_of(" \t", pos);
    if (pos == std::string_view::npos) break;
    // The last word has no blank after it; the minimum turns npos into the end of the line.
    const std::size_t end = std::min(line.find_first_of(" \t", pos), line.size());
    words[n++] = line.substr(pos, end - pos);
    pos = end;
  }
  return n;
}

[[noreturn]] void ThrowLineError(const CString& path, std::size_t line, const CString& what) {
  CString text;
  text.Format(L"The STL file [%s], line %llu: %s", path.GetString(), static_cast<unsigned long long>(line),
              what.GetString());
  throw GE3D::Exception(text);
}

double ReadNumber(std::string_view word, const CString& path, std::size_t line) {
  std::string_view digits = word;
  // from_chars accepts a minus sign but no plus sign, so "+1.5" would be refused without this.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  double value = 0.0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The error code catches "abc" and the out-of-range "1e999", the end pointer catches the tail of
  // "1.5mm", and isfinite catches "inf" and "nan", which from_chars accepts.
  if (result.ec != std::errc() || result.ptr != digits.data() + digits.size() || !std::isfinite(value)) {
    // A long word is cut in the message: the file is the user's, not the message's.
    const std::string shown(word.substr(0, 40));
    ThrowLineError(path, line, CString(L"\"") + CString(PLATFORM::Utf8ToWide(shown)) + L"\" is not a finite number");
  }
  return value;
}

struct Line {
  std::string_view text;  // trimmed
  std::size_t number;     // from 1
};

// The non-empty lines of the text, trimmed, with their numbers in the file.
std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t number = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    ++number;
    const std::string_view line = Trim(text.substr(pos, end - pos));
    if (!line.empty()) lines.push_back({line, number});
    pos = end + 1;
  }
  return lines;
}

// Six fixed decimals bound the precision: a coordinate of 0.0000004 is written as 0.000000.
void AppendVertex(std::string& out, const GE3D::Point3d& p) {
  out += "      vertex ";
  AppendFixed(out, p.x);
  out += ' ';
  AppendFixed(out, p.y);
  out += ' ';
  AppendFixed(out, p.z);
  out += "\r\n";
}

}  // namespace

FileReadWriterStlAscii::Imp::Imp(UTIL::ProgressBarIF1* progress, const CString& fileName, const Config& config)
    : UTIL::ProgressBar1(progress), m_fileName(fileName), m_config(config) {}

bool FileReadWriterStlAscii::Imp::Write(const Solid* solid) {
  GE3D_ASSERT(solid);
  const std::vector<GE3D::Point3d>& v = solid->m_vertices;
  const std::uint64_t count = v.size() / 3;
  ProgressTicker ticker(m_pProgressBar, m_config.m_write.m_progressInterval);
  ticker.Start(L"STL Write[facets]");

  BufferedFileOut out(m_fileName);
  // The same string for the whole loop: a flush empties it in place, so the reference stays good.
  std::string& buf = out.Buffer();
  // A line end inside the name would break the first line.
  std::string name = PLATFORM::WideToUtf8(solid->name.View());
  // In UTF-8 the CR and LF bytes do not occur inside a longer character, so replacing single bytes
  // leaves the other characters whole.
  for (char& c : name) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  buf += "solid ";
  buf += name;
  buf += "\r\n";
  for (std::uint64_t k = 0; k < count; ++k) {
    const GE3D::Point3d& p1 = v[3 * k];
    const GE3D::Point3d& p2 = v[3 * k + 1];
    const GE3D::Point3d& p3 = v[3 * k + 2];
    const GE3D::Vector3d n = Solid::Normal(p1, p2, p3);
    buf += "  facet normal ";
    AppendScientific(buf, n.x);
    buf += ' ';
    AppendScientific(buf, n.y);
    buf += ' ';
    AppendScientific(buf, n.z);
    buf += "\r\n    outer loop\r\n";
    AppendVertex(buf, p1);
    AppendVertex(buf, p2);
    AppendVertex(buf, p3);
    buf += "    endloop\r\n  endfacet\r\n";
    out.FlushIfFull();
    // Leaving without Commit discards what was flushed so far and keeps the old target.
    if (ticker.Cancelled(k, count)) return false;
  }
  buf += "endsolid";
  out.Commit();
  return true;
}

std::unique_ptr<Solid> FileReadWriterStlAscii::Imp::Read() {
  ProgressTicker ticker(m_pProgressBar, m_config.m_write.m_progressInterval);
  ticker.Start(L"STL Read[Reading file]");
  // Declared outside the block, which closes the file early: the lines and words below are views
  // into this string and it must outlive them.
  std::string text;
  {
    FileIn in(m_fileName);
    text = in.ReadAll();
  }
  const std::vector<Line> lines = SplitLines(text);

  std::size_t i = 0;
  while (i < lines.size() && lines[i].text.find("solid") == std::string_view::npos) ++i;
  if (i == lines.size()) ThrowFileError(L"The file is not an ASCII STL file: it has no \"solid\" line", m_fileName);
  std::string_view words[4];
  CString name;
  // The name is the second word alone: "solid my part" gives "my", and a bare "solid" leaves the
  // name empty.
  if (SplitWords(lines[i].text, words, 2) == 2) name = CString(PLATFORM::Utf8ToWide(words[1]));
  ++i;

  std::vector<GE3D::Point3d> points;
  std::uint64_t k = 0;
  for (; i < lines.size(); ++i) {
    // The normal's numbers are not read; the solid is built from the vertices alone.
    if (lines[i].text.find("facet normal") == std::string_view::npos) continue;
    const std::size_t facetLine = lines[i].number;
    for (int corner = 0; corner < 3; ++corner) {
      // Steps off the facet line, or off the vertex just read, before the search passes over lines
      // such as "outer loop".
      ++i;
      while (i < lines.size() && lines[i].text.find("vertex") == std::string_view::npos) ++i;
      if (i == lines.size()) {
        ThrowLineError(m_fileName, facetLine, L"the facet is cut off by the end of the file before its three vertices");
      }
      // The keyword and three numbers make four words; whatever follows them on the line is
      // ignored.
      if (SplitWords(lines[i].text, words, 4) < 4) {
        ThrowLineError(m_fileName, lines[i].number, L"a vertex needs three numbers");
      }
      points.emplace_back(ReadNumber(words[1], m_fileName, lines[i].number),
                          ReadNumber(words[2], m_fileName, lines[i].number),
                          ReadNumber(words[3], m_fileName, lines[i].number));
    }
    if (ticker.Cancelled(k++, lines.size())) return nullptr;
  }
  // The points are moved, so Solid tests or compacts them without a second copy of the list.
  return std::make_unique<Solid>(name, std::move(points), m_config.m_read);
}

bool FileReadWriterStlAscii::Write(const CString& fileName, const Solid* solid, UTIL::ProgressBarIF1* progress) {
  Imp imp(progress, fileName);
  return imp.Write(solid);
}

std::unique_ptr<Solid> FileReadWriterStlAscii::Read(const CString& fileName, UTIL::ProgressBarIF1* progress) {
  Imp imp(progress, fileName);
  return imp.Read();
}

}  // namespace STL
