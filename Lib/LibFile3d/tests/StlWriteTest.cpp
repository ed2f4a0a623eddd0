// Writing STL files: the byte layout of both forms, numbers as the C locale writes them in any process locale,
// progress, cancel and the failures that leave every file as it was.
#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <locale>

#include "Lib3d/Base/Exception.h"
#include "LibFile3d/FileStl.h"
#include "LibUnitTest/Prerequisite.h"
#include "StlTestSupport.h"

namespace {

using GE3D::Point3d;
using STLTEST::ReadBytes;
using STLTEST::TempDir;

// Picks which of the two reader/writer classes the helpers below call, so one test body can loop
// over both forms and hold them to the same expectations.
enum class Form { Binary, Ascii };

// Returns the writer's own result: true once the file is written, false after a cancel; other
// failures arrive as exceptions. The solid comes by reference, so a null solid can only be tested
// by calling the writer classes directly.
bool Write(Form form, const CString& path, const STL::Solid& solid, UTIL::ProgressBarIF1* sink = nullptr) {
  return form == Form::Binary ? STL::FileReadWriterStlBinary::Write(path, &solid, sink)
                              : STL::FileReadWriterStlAscii::Write(path, &solid, sink);
}

std::unique_ptr<STL::Solid> Read(Form form, const CString& path, UTIL::ProgressBarIF1* sink = nullptr) {
  return form == Form::Binary ? STL::FileReadWriterStlBinary::Read(path, sink)
                              : STL::FileReadWriterStlAscii::Read(path, sink);
}

// Builds the value from the highest byte down, so the result doesn't depend on the host's byte
// order: 00 00 80 3f becomes 0x3f800000, which is 1.0f. The four bytes from offset must exist, as
// the indexing is unchecked.
float FloatAt(const std::string& bytes, std::size_t offset) {
  std::uint32_t u = 0;
  // Without the cast to unsigned char, a byte of 0x80 or more could be sign-extended and overwrite
  // the bits already gathered.
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(i)]);
  return std::bit_cast<float>(u);
}

std::uint32_t U32At(const std::string& bytes, std::size_t offset) {
  std::uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(i)]);
  return u;
}

TEST(StlWrite, EmptySolidGivesTheBareFileInBothForms) {
  TempDir dir;
  const STL::Solid empty(L"TEST", std::vector<Point3d>{});
  ASSERT_TRUE(Write(Form::Binary, dir.Path("e.stl"), empty));
  // An 80-byte header and a 4-byte triangle count; with no triangles the count is zero too, so all
  // 84 bytes are zero.
  EXPECT_EQ(std::string(84, '\0'), ReadBytes(dir.Native("e.stl")));
  ASSERT_TRUE(Write(Form::Ascii, dir.Path("e.txt"), empty));
  // The text ends right after endsolid, with no line end.
  EXPECT_EQ("solid TEST\r\nendsolid", ReadBytes(dir.Native("e.txt")));
}

TEST(StlWrite, BinaryRecordsArePackedLittleEndianFieldByField) {
  TempDir dir;
  const STL::Solid solid(L"ignored", std::vector<Point3d>{{0, 0, 0},
                                                          {1, 0, 0},
                                                          {0, 1, 0},  //
                                                          {1.5, -2, 3},
                                                          {1.5, -2, 4},
                                                          {1.5, 1e-3, 3}});
  ASSERT_TRUE(Write(Form::Binary, dir.Path("b.stl"), solid));
  const std::string b = ReadBytes(dir.Native("b.stl"));
  // Each record takes 50 bytes: twelve 4-byte floats and 2 closing bytes. The size is asserted
  // because the offsets below reach up to byte 183 unchecked.
  ASSERT_EQ(84u + 2 * 50, b.size());
  EXPECT_EQ(std::string(80, '\0'), b.substr(0, 80));
  EXPECT_EQ(2u, U32At(b, 80));
  // 1.0f is 00 00 80 3f in the file.
  EXPECT_EQ(std::string("\x00\x00\x80\x3f", 4), b.substr(84 + 8, 4));
  // The normal comes first, then the three corners, in the order the solid holds them.
  const float first[12] = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(first[i], FloatAt(b, 84 + 4 * static_cast<std::size_t>(i))) << i;
  EXPECT_EQ(std::string(2, '\0'), b.substr(84 + 48, 2));
  // The second record: normal (-1, 0, 0) of the triangle in the plane x = 1.5; float32 of each coordinate.
  const std::size_t r = 84 + 50;
  // The edges from the first corner are (0, 0, 1) and (0, 2.001, 0); their cross product is
  // (-2.001, 0, 0), which has the unit vector (-1, 0, 0).
  EXPECT_EQ(-1.0f, FloatAt(b, r));
  EXPECT_EQ(0.0f, FloatAt(b, r + 4));
  EXPECT_EQ(0.0f, FloatAt(b, r + 8));
  // 1e-3 has no exact binary value, so the expected number is the double rounded to float, not the
  // double itself.
  const float second[9] = {1.5f, -2.0f, 3.0f, 1.5f, -2.0f, 4.0f, 1.5f, static_cast<float>(1e-3), 3.0f};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(second[i], FloatAt(b, r + 12 + 4 * static_cast<std::size_t>(i))) << i;
  EXPECT_EQ(std::string(2, '\0'), b.substr(r + 48, 2));
}

TEST(StlWrite, AsciiFileIsTheExactText) {
  TempDir dir;
  const STL::Solid solid(L"TEST", STLTEST::UnitTriangle());
  ASSERT_TRUE(Write(Form::Ascii, dir.Path("a.stl"), solid));
  EXPECT_EQ(
      "solid TEST\r\n"
      "  facet normal 0.000000e+00 0.000000e+00 1.000000e+00\r\n"
      "    outer loop\r\n"
      "      vertex 0.000000 0.000000 0.000000\r\n"
      "      vertex 1.000000 0.000000 0.000000\r\n"
      "      vertex 0.000000 1.000000 0.000000\r\n"
      "    endloop\r\n"
      "  endfacet\r\n"
      "endsolid",
      ReadBytes(dir.Native("a.stl")));
}

// Each value as the first vertex's x and y of a triangle: the written lines equal printf's in the C locale.
TEST(StlWrite, AsciiNumbersAreThoseOfPrintfInTheCLocale) {
  // Chosen for the edges of formatting: the sign of negative zero, values at or near half of the
  // sixth decimal (5e-7, 9.9999995), and 7e150, which %f spells out with 151 digits before the
  // point.
  const double values[] = {0.0,       -0.0,   1e-7,   5e-7, 2.5e-7,  0.1234565,
                           1.0 / 3.0, -3.25,  1234.5, 1e20, -1.5e15, 123456789.123456789,
                           9.9999995, 1e-300, 7e150};
  // The expected text comes from snprintf, which takes its decimal separator from the process
  // locale.
  std::setlocale(LC_ALL, "C");
  for (const double x : values) {
    SCOPED_TRACE(x);
    TempDir dir;
    // The other two corners lie on a line with y = 0 that misses the origin, so no x in the table
    // makes the three corners collinear.
    const STL::Solid solid(L"n", std::vector<Point3d>{{x, x, 0}, {0, 0, 1}, {1, 0, 0}});
    ASSERT_EQ(1u, solid.TriangleCount());
    ASSERT_TRUE(Write(Form::Ascii, dir.Path("n.stl"), solid));
    const std::string text = ReadBytes(dir.Native("n.stl"));
    const Point3d& p = solid.m_vertices[0];
    const GE3D::Vector3d n = STL::Solid::Normal(solid.m_vertices[0], solid.m_vertices[1], solid.m_vertices[2]);
    char expected[2048];
    std::snprintf(expected, sizeof(expected), "  facet normal %e %e %e\r\n    outer loop\r\n      vertex %f %f %f\r\n",
                  n.x, n.y, n.z, p.x, p.y, p.z);
    EXPECT_NE(std::string::npos, text.find(expected)) << text;
  }
}

TEST(StlWrite, BothFormsWriteAndReadTheSameUnderAGermanLocale) {
  // The sizes are sums of powers of two with at most three decimals, so float32 and six-decimal
  // text both hold them exactly. Their fractions would also expose a decimal comma, as in
  // 4,125000.
  const STL::Solid box(L"Kasten", STLTEST::Box(2.25, 3.5, 4.125));
  TempDir dir;
  ASSERT_TRUE(Write(Form::Ascii, dir.Path("c.stl"), box));
  ASSERT_TRUE(Write(Form::Binary, dir.Path("c.bin"), box));
  {
    // Lives for this block only; its destructor puts the locale back even when an ASSERT returns
    // early.
    STLTEST::GermanLocale german;
    KESTREL_REQUIRE(german.Ok(), "the de_DE.UTF-8 locale (scripts/setup generates it)");
    ASSERT_TRUE(Write(Form::Ascii, dir.Path("g.stl"), box));
    ASSERT_TRUE(Write(Form::Binary, dir.Path("g.bin"), box));
    EXPECT_EQ(ReadBytes(dir.Native("c.stl")), ReadBytes(dir.Native("g.stl")));
    EXPECT_EQ(ReadBytes(dir.Native("c.bin")), ReadBytes(dir.Native("g.bin")));
    for (const Form form : {Form::Ascii, Form::Binary}) {
      const auto back = Read(form, dir.Path(form == Form::Ascii ? "g.stl" : "g.bin"));
      ASSERT_TRUE(back);
      // The binary file doesn't carry the solid's name, so it reads back empty.
      EXPECT_EQ(form == Form::Ascii ? CString(L"Kasten") : CString(), back->name);
      ASSERT_EQ(box.m_vertices.size(), back->m_vertices.size());
      for (std::size_t i = 0; i < box.m_vertices.size(); ++i) {
        EXPECT_EQ(box.m_vertices[i].x, back->m_vertices[i].x);  // every coordinate is exact in both forms
        EXPECT_EQ(box.m_vertices[i].y, back->m_vertices[i].y);
        EXPECT_EQ(box.m_vertices[i].z, back->m_vertices[i].z);
      }
    }
  }
}

TEST(StlWrite, NameIsUtf8OnOneLine) {
  TempDir dir;
  // The carriage return and the line feed each become one space, which gives two spaces before x;
  // a raw line break would split the solid line.
  const STL::Solid solid(L"Wand\u00e4\r\nx", STLTEST::UnitTriangle());
  ASSERT_TRUE(Write(Form::Ascii, dir.Path("u.stl"), solid));
  EXPECT_EQ(0u, ReadBytes(dir.Native("u.stl")).find("solid Wand\xc3\xa4  x\r\n  facet normal"));
}

TEST(StlWrite, ProgressIsReportedEveryInterval) {
  for (const Form form : {Form::Binary, Form::Ascii}) {
    TempDir dir;
    std::vector<Point3d> v;
    // 1001 triangles give an index 1000, so the 500-facet interval is reached twice.
    for (int i = 0; i < 1001; ++i) {
      const double x = i;
      v.insert(v.end(), {{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}});
    }
    const STL::Solid solid(L"p", v);
    STLTEST::ScriptedSink sink;
    ASSERT_TRUE(Write(form, dir.Path("p.stl"), solid, &sink));
    ASSERT_EQ(1u, sink.m_messages.size());
    EXPECT_EQ(CString(L"STL Write[facets]"), sink.m_messages[0]);
    // Two reports of zero come first, then one at facet 500 and one at facet 1000; there is no
    // closing report of 1.0.
    const std::vector<double> expected = {0.0, 0.0, 500.0 / 1001, 1000.0 / 1001};
    EXPECT_EQ(expected, sink.m_positions);
  }
}

TEST(StlWrite, CancelLeavesTheTargetAsItWas) {
  for (const Form form : {Form::Binary, Form::Ascii}) {
    // The sink sets its flag when the count of reports exceeds cancelAfter: 1 cancels at the
    // second report, still at position zero, and 2 at the third, at facet 500. The solid needs
    // more than 500 triangles for that third report to come.
    for (const int cancelAfter : {1, 2}) {
      SCOPED_TRACE(cancelAfter);
      TempDir dir;
      STLTEST::WriteBytes(dir.Native("t.stl"), "the user's own file");
      std::vector<Point3d> v;
      for (int i = 0; i < 700; ++i) {
        const double x = i;
        v.insert(v.end(), {{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}});
      }
      const STL::Solid solid(L"c", v);
      STLTEST::ScriptedSink sink(cancelAfter);
      EXPECT_FALSE(Write(form, dir.Path("t.stl"), solid, &sink));
      EXPECT_EQ("the user's own file", ReadBytes(dir.Native("t.stl")));
      // A temporary file left by the cancelled write would show up as a second entry.
      EXPECT_EQ(std::vector<std::string>{"t.stl"}, dir.Entries());
    }
  }
}

TEST(StlWrite, AnExistingFileIsReplacedWhole) {
  TempDir dir;
  // Much longer than the new file of 84 + 50 = 134 bytes, so any old content left at the end would
  // show in the size.
  STLTEST::WriteBytes(dir.Native("r.stl"), std::string(10000, 'x'));
  ASSERT_TRUE(Write(Form::Binary, dir.Path("r.stl"), STL::Solid(L"r", STLTEST::UnitTriangle())));
  EXPECT_EQ(134u, ReadBytes(dir.Native("r.stl")).size());
  EXPECT_EQ(std::vector<std::string>{"r.stl"}, dir.Entries());
}

// CI runs as root, so permission bits prove nothing: a missing folder and a folder that is a file do.
TEST(StlWrite, PathsThatCannotBeWrittenFailAndCreateNothing) {
  const STL::Solid solid(L"f", STLTEST::UnitTriangle());
  for (const Form form : {Form::Binary, Form::Ascii}) {
    for (const char* name : {"missing/out.stl", "plain.txt/out.stl"}) {
      SCOPED_TRACE(name);
      TempDir dir;
      STLTEST::WriteBytes(dir.Native("plain.txt"), "text");
      try {
        Write(form, dir.Path(name), solid);
        // Reached only when Write returns instead of throwing.
        ADD_FAILURE() << "written";
      } catch (const GE3D::Exception& e) {
        const std::string message = PLATFORM::WideToUtf8(e.GetMessage().View());
        EXPECT_NE(std::string::npos, message.find(dir.Native(name))) << message;
        EXPECT_NE(std::string::npos, message.find(": ")) << message;  // the system's reason follows
      }
      EXPECT_EQ(std::vector<std::string>{"plain.txt"}, dir.Entries());
      EXPECT_EQ("text", ReadBytes(dir.Native("plain.txt")));
    }
  }
}

TEST(StlWrite, NullSolidFailsTheAssertion) {
  TempDir dir;
  EXPECT_THROW(STL::FileReadWriterStlBinary::Write(dir.Path("n.stl"), nullptr, nullptr), EXCEPTION::ExceptionAssert);
  EXPECT_THROW(STL::FileReadWriterStlAscii::Write(dir.Path("n.stl"), nullptr, nullptr), EXCEPTION::ExceptionAssert);
  // The assertion must fire before anything is created in the folder.
  EXPECT_TRUE(dir.Entries().empty());
}

TEST(StlWrite, CoordinatesBeyondTheFloatRangeAreRefusedInTheBinaryForm) {
  TempDir dir;
  // 1e39 is an ordinary double but exceeds the largest float, about 3.4e38. The normal is still
  // (0, 0, 1), so the coordinate alone causes the refusal.
  const STL::Solid solid(L"big", std::vector<Point3d>{{0, 0, 0}, {1e39, 0, 0}, {0, 1, 0}});
  ASSERT_EQ(1u, solid.TriangleCount());
  EXPECT_THROW(Write(Form::Binary, dir.Path("big.stl"), solid), GE3D::Exception);
  EXPECT_TRUE(dir.Entries().empty());
}

}  // namespace
