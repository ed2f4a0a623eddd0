// Table files: separators, quoting, line ends, and what an independent CSV reader makes of them.
#include <gtest/gtest.h>

#include "LibUnitTest/Prerequisite.h"
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Lib3d/Base/Exception.h"
#include "LibPlatform/Environment.h"
#include "Lib3d/Util/TableFile.h"

namespace fs = std::filesystem;

namespace {

using Rows = std::vector<std::vector<CStringA>>;

// Gives each test an empty folder of its own and removes it afterwards, so the tests can count
// files and reuse the name t.csv.
class TableFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep test processes running at the same time out
    // of each other's folders.
    m_dir = fs::temp_directory_path() / ("kestrel-tf-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier process with the same id would upset the file count; remove_all
    // does not mind if there is none.
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }
  CString Path(const char* name) const { return PLATFORM::FromNativePath((m_dir / name).string()); }
  // Writes the rows and returns the raw bytes of the file. Binary mode keeps each \r\n as written,
  // so the expected strings can spell out the line ends.
  std::string Written(const Rows& rows, int sep, int quote) const {
    UTIL::WriteTableFile(Path("t.csv"), rows, sep, quote);
    std::ifstream in(m_dir / "t.csv", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path m_dir;
};

// The cases fix the meaning of the codes: separator 0 is a comma, 1 a tab and 7 nothing; quote 0
// is single, 1 double and 2 bare. Each row ends in \r\n, so the empty third row is a lone \r\n,
// whereas a table with no rows gives an empty file.
TEST_F(TableFile, SeparatorAndQuoteModes) {
  const Rows rows{{"a", "b"}, {"c"}, {}};
  struct Case {
    int sep;
    int quote;
    const char* expected;
  };
  const Case cases[] = {
      {0, 1, "\"a\",\"b\"\r\n\"c\"\r\n\r\n"},
      {1, 2, "a\tb\r\nc\r\n\r\n"},
      {0, 0, "'a','b'\r\n'c'\r\n\r\n"},
      {7, 2, "ab\r\nc\r\n\r\n"},  // no separator at all
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, Written(rows, c.sep, c.quote)) << c.sep << "/" << c.quote;
  EXPECT_EQ("", Written(Rows{}, 0, 1));
}

TEST_F(TableFile, QuotesAndSeparatorsInsideCellsAreEscaped) {
  // A quote character inside a cell is doubled, and then the whole cell is wrapped.
  EXPECT_EQ("\"say \"\"hi\"\"\"\r\n", Written(Rows{{"say \"hi\""}}, 0, 1));
  // The doubling applies to the quote in use, here the single one.
  EXPECT_EQ("'it''s'\r\n", Written(Rows{{"it's"}}, 0, 0));
  // Bare mode still quotes a cell that would otherwise split or break the row.
  EXPECT_EQ("\"a,b\",plain,\"x\"\"y\",\"l1\nl2\"\r\n", Written(Rows{{"a,b", "plain", "x\"y", "l1\nl2"}}, 0, 2));
  // The need for quoting depends on the separator in use: the same a,b was wrapped above, where
  // the comma separates.
  EXPECT_EQ("a,b\tc\r\n", Written(Rows{{"a,b", "c"}}, 1, 2));  // a comma is harmless between tabs
}

// Reads the file back with Python's csv module; cells joined by US, rows by RS.
std::string ReadWithPython(const fs::path& file, char delimiter, char quote) {
  // The delimiter and quote are passed as letters, which keeps a tab or a quote character out of
  // the shell command. newline='' leaves line ends to the csv module, so a \r\n inside a cell
  // survives, and writing bytes to stdout.buffer avoids the locale's encoding.
  const std::string script =
      "import csv,sys\n"
      "d={'c':',','t':'\\t'}[sys.argv[2]]\n"
      "q={'d':'\"','s':\"'\"}[sys.argv[3]]\n"
      "rows=list(csv.reader(open(sys.argv[1],newline='',encoding='utf-8'),delimiter=d,quotechar=q))\n"
      "sys.stdout.buffer.write('\\x1e'.join('\\x1f'.join(r) for r in rows).encode('utf-8'))\n";
  const fs::path py = file.parent_path() / "read.py";
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before Python starts.
  std::ofstream(py) << script;
  const std::string cmd = "python3 '" + py.string() + "' '" + file.string() + "' " +
                          (delimiter == ',' ? "c" : "t") + " " + (quote == '"' ? "d" : "s");
  FILE* pipe = ::popen(cmd.c_str(), "r");
  // Failures come back as marker texts that match no expected table, so the comparison fails and
  // prints the reason.
  if (!pipe) return "<no python>";
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  // The exit status is known only after the pipe has been read to its end and closed.
  if (::pclose(pipe) != 0) return "<python failed>";
  return out;
}

TEST_F(TableFile, IndependentReaderGetsTheCellsBack) {
  KESTREL_REQUIRE(std::system("python3 -c 'import csv' >/dev/null 2>&1") == 0, "python3");
  // The cells cover what can break a table: both quote characters, a comma, a tab, a line break,
  // non-ASCII bytes, an empty cell and outer spaces.
  const Rows rows{{"name", "value", "note"},
                  {"Wall \"A\"", "1,5", "line one\r\nline two"},
                  {"\xe5\xa3\x81", "it's", "tab\there"},
                  {"", " spaced ", "end"}};
  struct Case {
    int sep;
    int quote;
    char delimiter;
    char quoteChar;
  };
  // Each writer setting is paired with what the reader must be told. Bare mode goes with the
  // double quote, since that is what it falls back on for cells that need wrapping.
  const Case cases[] = {{0, 1, ',', '"'}, {1, 1, '\t', '"'}, {0, 2, ',', '"'}, {1, 2, '\t', '"'}, {0, 0, ',', '\''}};
  // Builds the same joined form that the script prints, with separators only between items: four
  // rows of three cells give 3 row marks and 8 cell marks.
  std::string expected;
  for (size_t r = 0; r < rows.size(); ++r) {
    if (r) expected += '\x1e';
    for (size_t c = 0; c < rows[r].size(); ++c) {
      if (c) expected += '\x1f';
      expected += rows[r][c].Str();
    }
  }
  for (const auto& c : cases) {
    UTIL::WriteTableFile(Path("t.csv"), rows, c.sep, c.quote);
    EXPECT_EQ(expected, ReadWithPython(m_dir / "t.csv", c.delimiter, c.quoteChar)) << c.sep << "/" << c.quote;
  }
}

TEST_F(TableFile, FailedWriteThrowsAndKeepsTheOldFile) {
  // The parent folder does not exist, so the file cannot be created.
  EXPECT_THROW(UTIL::WriteTableFile(Path("missing/t.csv"), Rows{{"a"}}, 0, 1), GE3D::Exception);
  std::ofstream(m_dir / "keep.csv") << "old";
  fs::create_directory(m_dir / "dir.csv");  // a folder cannot be replaced by a file
  EXPECT_THROW(UTIL::WriteTableFile(Path("dir.csv"), Rows{{"a"}}, 0, 1), GE3D::Exception);
  EXPECT_TRUE(fs::is_directory(m_dir / "dir.csv"));
  // The two entries are keep.csv and dir.csv; a leftover from either failed write into this folder
  // would make it three.
  EXPECT_EQ(2u, static_cast<size_t>(std::distance(fs::directory_iterator(m_dir), {})));  // no temp file left
}

}  // namespace
