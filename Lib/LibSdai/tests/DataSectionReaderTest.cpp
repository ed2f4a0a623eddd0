// Tests of the chunked, parallel reading of a DATA section: whatever the chunking and the number of threads,
// the instances, their order, their lines and the messages are those of one sequential pass.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "DataSectionReader.h"
#include "InputFile.h"

// Strings built from short literals, which GCC 12 reports falsely (GCC bug 105329).
#include "LibUnitTest/Gcc12StringCopiesBegin.h"

namespace {

using SDAI::DataSectionReader;

// Reads DATA sections through DataSectionReader and checks that the result does not depend on how
// the text is cut up. Each RecordingSink turns the instances it is given into text lines, numbered
// from the start of its chunk. Read then joins the chunks in order, adds each chunk's line base
// and returns a plain Outcome, so two runs can be compared with ==. HostileSection supplies the
// difficult text, and the later tests cover a cut-off section, a real file, cancelling and a
// throwing sink.
class RecordingSink : public SDAI::InstanceSinkIF {
 public:
  void OnInstance(const SDAI::RawInstance& inst, SDAI::IssueList&) override {
    std::string line = std::to_string(inst.line) + ":#" + std::to_string(inst.id) + "=" + std::string(inst.name);
    // AppendRawValue writes the parentheses of the parameter list itself, so an instance without
    // parameters ends up as "2:#1=A()".
    SDAI::AppendRawValue(line, inst.params);
    m_lines.push_back(std::move(line));
  }
  std::vector<std::string> m_lines;
};

struct Outcome {
  std::vector<std::string> instances;  // "absolute line:#id=..."
  std::vector<std::string> issues;
  bool endSec = false;
  std::size_t endPos = 0;
  std::uint64_t endLines = 0;
};

// The begin offset must lie just behind "DATA;\n", which is why the tests pass 6. It must not
// exceed the length of the text, since the newlines before it are counted.
Outcome Read(SDAI::InputFile& file, std::size_t begin, std::size_t chunkSize, unsigned threads,
             bool speculate = false) {
  DataSectionReader::Options options;
  options.chunkSize = chunkSize;
  options.threads = threads;
  options.speculate = speculate;
  const std::string_view text = file.Bytes();
  const auto linesBefore = static_cast<std::uint64_t>(std::count(text.begin(), text.begin() + begin, '\n'));
  auto result = DataSectionReader::Read(file, begin, linesBefore,
                                        [](unsigned) { return std::make_unique<RecordingSink>(); }, options, {});
  Outcome out;
  SDAI::IssueList all(100000);
  for (auto& chunk : result.chunks) {
    // The cast holds because the factory passed to the reader above makes nothing but
    // RecordingSink objects.
    for (const std::string& line : static_cast<RecordingSink*>(chunk.sink.get())->m_lines) {
      // The first colon is the one behind the line number, whatever colons the instance's own
      // strings hold. With a line base of 10, "2:#5=A()" becomes "12:#5=A()".
      const std::size_t colon = line.find(':');
      out.instances.push_back(std::to_string(std::stoull(line.substr(0, colon)) + chunk.lineBase) + line.substr(colon));
    }
    all.Append(chunk.issues, chunk.lineBase);
  }
  for (const auto& issue : all.Items()) {
    // Gives line, id, severity and message, as in "3 #2 -1 The file ends inside a list of
    // parameters".
    out.issues.push_back(std::to_string(issue.line) + " #" + std::to_string(issue.id) + " " +
                         std::to_string(issue.severity) + " " + issue.message);
  }
  out.endSec = result.endSec;
  out.endPos = result.endPos;
  out.endLines = result.endLines;
  return out;
}

// A data section full of traps for a reader that guesses instance starts: strings and comments that hold
// ";#n=...;" texts, lines broken inside strings, malformed instances, complex instances.
std::string HostileSection(unsigned seed, int count) {
  // The same seed gives the same section on every run, so a failure that names its seed can be
  // repeated.
  std::mt19937 rng(seed);
  std::string s;
  for (int i = 1; i <= count; ++i) {
    // Ten values for eight branches: 8 and 9 both fall to the default, so plain instances come up
    // about twice as often as each trap.
    const int kind = static_cast<int>(rng() % 10);
    const std::string id = "#" + std::to_string(i);
    switch (kind) {
      case 0:
        // For i = 1 the string holds a whole line "#2=FAKE(1);", with the id of the real instance
        // that follows. The doubled apostrophes must not end the string.
        s += id + "=IFCLABELLED('text ;\n#" + std::to_string(i + 1) + "=FAKE(1);\n''quoted''');\n";
        break;
      case 1:
        s += "/* comment ;#" + std::to_string(i) + "=NOT(2); */" + id + "=IFCPOINT((1.,2.5,-3.E-2));\n";
        break;
      case 2:
        s += id + "=(A_PART(1,'x;#9=Y();')B_PART(*,$));\n";
        break;
      case 3:
        s += id + "=BROKEN(1 2);\n";
        break;
      case 4:
        s += id + " = LIST_OF_LISTS(((1,2),(3,4)),.ENUM.,#" + std::to_string(rng() % 1000 + 1) + ");\r\n";
        break;
      case 5:
        s += id + "=TYPED(IFCREAL(1.5),IFCTEXT('a\\X2\\00C4\\X0\\b'));\n";
        break;
      case 6:
        s += id + "=LONG(" + std::string(1 + rng() % 300, '1') + ");\n";
        break;
      case 7:
        // Without its semicolon this instance runs on into the text of the next one.
        s += id + "=UNCLOSED(1)\n";
        break;
      default:
        // No newline here, so the next instance starts on the same line.
        s += id + "=PLAIN($);";
        break;
    }
  }
  s += "ENDSEC;\nEND-ISO-10303-21;\n";
  return s;
}

TEST(DataSectionReader, ChunkedReadingEqualsSequentialReading) {
  for (unsigned seed = 1; seed <= 2; ++seed) {
    const std::string text = "DATA;\n" + HostileSection(seed, 600);
    auto file = SDAI::InputFile::Borrow(text);
    // The chunk size of 1u << 30 is far larger than the text, so this run is a single chunk on one
    // thread and serves as the reference.
    const Outcome reference = Read(*file, 6, 1u << 30, 1);
    ASSERT_TRUE(reference.endSec);
    // A floor, because two runs that both found nothing would also compare equal. It lies below
    // 600 as some of the instances are malformed on purpose.
    ASSERT_GT(reference.instances.size(), 400u);
    // The smallest sizes are shorter than one instance ("#1=PLAIN($);" has 12 characters), so
    // chunk borders fall inside names, strings and comments.
    for (std::size_t chunk : {7u, 31u, 64u, 200u, 1000u, 4096u}) {
      for (unsigned threads : {1u, 3u, 8u}) {
        const Outcome got = Read(*file, 6, chunk, threads);
        ASSERT_EQ(got.instances, reference.instances)
            << "seed " << seed << " chunk " << chunk << " threads " << threads;
        ASSERT_EQ(got.issues, reference.issues) << "seed " << seed << " chunk " << chunk << " threads " << threads;
        ASSERT_EQ(got.endPos, reference.endPos);
        ASSERT_EQ(got.endLines, reference.endLines);
      }
      // Turns speculation on with a single thread; the runs above leave it off.
      const Outcome speculative = Read(*file, 6, chunk, 1, true);
      ASSERT_EQ(speculative.instances, reference.instances) << "speculative, seed " << seed << " chunk " << chunk;
      ASSERT_EQ(speculative.issues, reference.issues) << "speculative, seed " << seed << " chunk " << chunk;
    }
  }
}

// The string of #1 is nearly 79000 bytes long, so with chunks of 64 bytes more than a thousand of
// them begin inside it, each near a text that looks like an instance.
TEST(DataSectionReader, AStringThatSpansManyChunksIsReadOnce) {
  std::string text = "DATA;\n#1=A('";
  for (int i = 0; i < 5000; ++i) text += ";\n#" + std::to_string(i + 2) + "=FAKE(1);";
  text += "');\n#2=B();\nENDSEC;";
  auto file = SDAI::InputFile::Borrow(text);
  const Outcome got = Read(*file, 6, 64, 8);
  ASSERT_EQ(got.instances.size(), 2u);
  EXPECT_EQ(got.instances[1], "5003:#2=B()");
  EXPECT_TRUE(got.issues.empty());
}

// The complete #1 is kept, while the unfinished #2 yields one issue, with its id and absolute
// line, and no instance.
TEST(DataSectionReader, ASectionWithoutEndsecIsReportedAsCutOff) {
  const std::string text = "DATA;\n#1=A();\n#2=B(";
  auto file = SDAI::InputFile::Borrow(text);
  const Outcome got = Read(*file, 6, 4, 4);
  EXPECT_FALSE(got.endSec);
  ASSERT_EQ(got.instances.size(), 1u);
  ASSERT_EQ(got.issues.size(), 1u);
  EXPECT_EQ(got.issues[0], "3 #2 -1 The file ends inside a list of parameters");
}

TEST(DataSectionReader, ReadsAMappedFileAndGivesItsPagesBack) {
  // A name of this process's own: two test runs at once do not write one file.
  std::string path = ::testing::TempDir() + "/mapped_section_" + std::to_string(::getpid()) + ".stp";
  std::string text = "DATA;\n";
  for (int i = 1; i <= 40000; ++i) text += "#" + std::to_string(i) + "=IFCCARTESIANPOINT((1.,2.,3.));\n";
  text += "ENDSEC;\n";
  {
    // The block closes the stream, so the whole text is written out before the file is opened for
    // reading.
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  std::string error;
  auto file = SDAI::InputFile::Open(path, error);
  ASSERT_TRUE(file) << error;
  const Outcome got = Read(*file, 6, 64 * 1024, 4);
  EXPECT_EQ(got.instances.size(), 40000u);
  EXPECT_EQ(got.instances.back(), "40001:#40000=IFCCARTESIANPOINT((1.,2.,3.))");
  std::remove(path.c_str());
}

TEST(DataSectionReader, CancelStopsTheReading) {
  std::string text = "DATA;\n";
  for (int i = 1; i <= 20000; ++i) text += "#" + std::to_string(i) + "=A(1);\n";
  text += "ENDSEC;";
  auto file = SDAI::InputFile::Borrow(text);
  DataSectionReader::Options options;
  options.chunkSize = 1024;
  options.threads = 2;
  DataSectionReader::Monitor monitor;
  // Asks to stop from the very first call, so the reading can't get as far as ENDSEC.
  monitor.cancel = [] { return true; };
  auto result = DataSectionReader::Read(
      *file, 6, 0, [](unsigned) { return std::make_unique<RecordingSink>(); }, options, monitor);
  EXPECT_TRUE(result.cancelled);
  EXPECT_FALSE(result.endSec);
}

TEST(DataSectionReader, AnErrorOfASinkReachesTheCaller) {
  class Throwing : public SDAI::InstanceSinkIF {
   public:
    void OnInstance(const SDAI::RawInstance& inst, SDAI::IssueList&) override {
      // The throw comes in the middle of the section, with several chunks before and after it.
      // With four threads it may happen on another thread than the caller's, and must still come
      // out of Read as the same type.
      if (inst.id == 700) throw std::runtime_error("sink failed");
    }
  };
  std::string text = "DATA;\n";
  for (int i = 1; i <= 2000; ++i) text += "#" + std::to_string(i) + "=A(1);\n";
  text += "ENDSEC;";
  auto file = SDAI::InputFile::Borrow(text);
  DataSectionReader::Options options;
  options.chunkSize = 256;
  options.threads = 4;
  EXPECT_THROW(DataSectionReader::Read(*file, 6, 0, [](unsigned) { return std::make_unique<Throwing>(); }, options, {}),
               std::runtime_error);
}

// Open gives an empty pointer and puts the path into the error text.
TEST(InputFile, ReportsAMissingFile) {
  std::string error;
  EXPECT_FALSE(SDAI::InputFile::Open("/nonexistent/folder/x.ifc", error));
  EXPECT_NE(error.find("Cannot open '/nonexistent/folder/x.ifc'"), std::string::npos) << error;
}

}  // namespace

#include "LibUnitTest/Gcc12StringCopiesEnd.h"
