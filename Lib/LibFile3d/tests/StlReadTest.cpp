// Reading STL files that cannot be trusted: short, truncated, hostile and malformed files are refused with an
// error that names the file (and the line of a text file); sound files read whatever their oddities.
#include <gtest/gtest.h>

#include "Lib3d/Base/Exception.h"
#include "LibFile3d/FileStl.h"
#include "StlTestSupport.h"

namespace {

using STLTEST::DataFile;

enum class Form { Binary, Ascii };

// One entry for both formats, so a test can run the same checks on either. An empty or cancelled
// read shows as a null pointer, a refused file as an exception.
std::unique_ptr<STL::Solid> Read(Form form, const std::string& path, UTIL::ProgressBarIF1* sink = nullptr) {
  const CString p(path.c_str());
  return form == Form::Binary ? STL::FileReadWriterStlBinary::Read(p, sink)
                              : STL::FileReadWriterStlAscii::Read(p, sink);
}

struct Refusal {
  const char* file;
  Form form;
  bool assertion;       // refused by an assertion (EXCEPTION::ExceptionAssert) rather than the file error
  const char* message;  // a part of the message
};

// A binary file needs 84 bytes plus 50 for each triangle: 2 x 50 + 84 = 184, so the file with 164
// is 20 short. For 2147483647 triangles the sum is 107374182434, which does not fit in 32 bits;
// the exact number in the message shows that it was not cut off.
const Refusal kRefusals[] = {
    {"short_header.stl", Form::Binary, false, "holds 40 bytes, fewer than the 84 of its header and count"},
    {"count_too_large.stl", Form::Binary, false, "count of 2147483647 triangles needs 107374182434 bytes, it holds 84"},
    {"count_negative.stl", Form::Binary, true, "Expression=[iSize > -1]"},
    {"short_record.stl", Form::Binary, false, "count of 2 triangles needs 184 bytes, it holds 164"},
    {"not_stl.txt", Form::Ascii, false, "not an ASCII STL file: it has no \"solid\" line"},
    {"two_word_vertex.stl", Form::Ascii, false, "line 4: a vertex needs three numbers"},
    {"bad_number.stl", Form::Ascii, false, "line 5: \"abc\" is not a finite number"},
    {"infinite_number.stl", Form::Ascii, false, "line 5: \"inf\" is not a finite number"},
    {"facet_at_end.stl", Form::Ascii, false, "line 9: the facet is cut off by the end of the file"},
    {"no_such_file.stl", Form::Binary, false, "Cannot open"},
    {"no_such_file.stl", Form::Ascii, false, "Cannot open"},
    {"", Form::Binary, false, "not a regular file"},  // the data folder itself
    {"", Form::Ascii, false, "not a regular file"},
};

TEST(StlRead, MalformedFilesAreRefusedWithAClearError) {
  for (const Refusal& r : kRefusals) {
    const std::string path = DataFile(r.file);
    SCOPED_TRACE(path);
    // If nothing is thrown this text remains, and the search for the expected message fails and
    // prints it.
    std::string message = "read";
    bool assertion = false;
    try {
      Read(r.form, path);
    } catch (const EXCEPTION::ExceptionAssert& e) {
      // Assertions are kept apart because their text carries the failed expression; only the file
      // errors are required to name the path.
      assertion = true;
      message = PLATFORM::WideToUtf8(e.GetMessage().View());
    } catch (const GE3D::Exception& e) {
      message = PLATFORM::WideToUtf8(e.GetMessage().View());
      EXPECT_NE(std::string::npos, message.find(path)) << "the file is named: " << message;
    }
    // Checks the kind of refusal as well as its text, so a count that passes from the assertion to
    // the file error, or back, is noticed.
    EXPECT_EQ(r.assertion, assertion) << message;
    EXPECT_NE(std::string::npos, message.find(r.message)) << message;
  }
}

// A file that states no triangles is neither an error nor an empty solid: the caller gets null and
// has to test for it.
TEST(StlRead, BinaryCountZeroReadsAsNull) { EXPECT_EQ(nullptr, Read(Form::Binary, DataFile("count_zero.stl"))); }

TEST(StlRead, BinaryBytesAfterTheStatedRecordsAreIgnored) {
  // The stated count decides how much is read: a file longer than that is accepted, while one that
  // is shorter is refused.
  const auto solid = Read(Form::Binary, DataFile("trailing_bytes.stl"));
  ASSERT_TRUE(solid);
  // The binary form hands back an empty name here, unlike the ASCII form, which takes it from the
  // solid line.
  EXPECT_EQ(CString(), solid->name);
  ASSERT_EQ(3u, solid->m_vertices.size());
  EXPECT_EQ(1.0, solid->m_vertices[1].x);
  EXPECT_EQ(1.0, solid->m_vertices[2].y);
}

// Zero normals, blank lines, CR LF, signs and exponents read; the collinear third facet is dropped.
TEST(StlRead, AsciiReadsVerticesOnly) {
  const auto solid = Read(Form::Ascii, DataFile("zero_normals.stl"));
  ASSERT_TRUE(solid);
  EXPECT_EQ(CString(L"part"), solid->name);
  // Two facets of three vertices remain, so entries 3 to 5 belong to the second one.
  ASSERT_EQ(6u, solid->m_vertices.size());
  EXPECT_EQ(1.5, solid->m_vertices[3].x);
  EXPECT_EQ(2.5, solid->m_vertices[4].y);
  EXPECT_EQ(-10.0, solid->m_vertices[5].z);
}

TEST(StlRead, CancelHandsBackNull) {
  STLTEST::TempDir dir;
  const STL::Solid box(L"box", STLTEST::Box(1, 2, 3));
  ASSERT_TRUE(STL::FileReadWriterStlBinary::Write(dir.Path("b.stl"), &box, nullptr));
  ASSERT_TRUE(STL::FileReadWriterStlAscii::Write(dir.Path("a.stl"), &box, nullptr));
  for (const char* name : {"b.stl", "a.stl"}) {
    // The argument makes the sink cancel early. The reader answers with null instead of an
    // exception, the same result as for a file without triangles.
    STLTEST::ScriptedSink sink(1);
    EXPECT_EQ(nullptr, Read(name[0] == 'b' ? Form::Binary : Form::Ascii, dir.Native(name), &sink)) << name;
    // Must hold before the first message is looked at; an empty list would make the index below
    // invalid.
    ASSERT_FALSE(sink.m_messages.empty());
    EXPECT_EQ(CString(L"STL Read[Reading file]"), sink.m_messages[0]);
  }
}

}  // namespace
