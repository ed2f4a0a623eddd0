// Files written here read the same in two independent readers: numpy-stl (Debian's python3-stl) and assimp.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "LibFile3d/FileStl.h"
#include "LibUnitTest/Prerequisite.h"
#include "StlTestSupport.h"

namespace {

constexpr const char* kPython = "/usr/bin/python3";
constexpr const char* kAssimp = "/usr/bin/assimp";

using STLTEST::RunCommand;

// Exit status 0 means that this interpreter could import both modules; the output is thrown away
// because only the status counts.
bool HasNumpyStl() { return std::system("/usr/bin/python3 -c 'import stl, numpy' >/dev/null 2>&1") == 0; }

// A closed box 2 x 3 x 4 placed away from the origin, and one more solid's worth of odd coordinates.
std::vector<GE3D::Point3d> Fixture() {
  std::vector<GE3D::Point3d> v = STLTEST::Box(2, 3, 4);
  // The shift moves the box to (10.125, -7.5, 0.3) up to (12.125, -4.5, 4.3), the corners expected
  // from assimp below. 0.3 has no exact binary form, so rounding to float32 is exercised too.
  for (GE3D::Point3d& p : v) p = p + GE3D::Vector3d(10.125, -7.5, 0.3);
  return v;
}

TEST(StlPeer, NumpyStlReadsBothFormsAlike) {
  KESTREL_REQUIRE(HasNumpyStl(), "python3-stl and python3-numpy for " << kPython << " (scripts/setup)");
  STLTEST::TempDir dir;
  const STL::Solid solid(L"box", Fixture());
  ASSERT_TRUE(STL::FileReadWriterStlBinary::Write(dir.Path("b.stl"), &solid, nullptr));
  ASSERT_TRUE(STL::FileReadWriterStlAscii::Write(dir.Path("a.stl"), &solid, nullptr));
  for (const char* name : {"b.stl", "a.stl"}) {
    SCOPED_TRACE(name);
    // The script's output is read as words: a key, then its values. Its error stream is dropped so
    // that warnings cannot get between them.
    std::istringstream out(RunCommand(std::string(kPython) + " " + STLTEST::DataFile("stl_peer_check.py") + " " +
                                      dir.Native(name) + " 2>/dev/null"));
    std::string key;
    std::size_t count = 0;
    // Starts at 1, far above the limit checked below, so a missing normal_deviation line fails the
    // test instead of passing as 0.
    double deviation = 1, volume = 0;
    std::size_t vertex = 0;
    while (out >> key) {
      if (key == "count") {
        out >> count;
      } else if (key == "normal_deviation") {
        out >> deviation;
      } else if (key == "volume") {
        out >> volume;
      } else if (key == "vertex") {
        double x = 0, y = 0, z = 0;
        out >> x >> y >> z;
        // Stops before the index runs past the list if the peer reports more vertices than were
        // written; too few are caught by the count after the loop.
        ASSERT_LT(vertex, solid.m_vertices.size());
        const GE3D::Point3d& p = solid.m_vertices[vertex++];
        if (name[0] == 'b') {  // float32 of our doubles
          EXPECT_EQ(static_cast<float>(p.x), static_cast<float>(x));
          EXPECT_EQ(static_cast<float>(p.y), static_cast<float>(y));
          EXPECT_EQ(static_cast<float>(p.z), static_cast<float>(z));
        } else {  // six decimals, then read as float32 by the peer
          EXPECT_NEAR(p.x, x, 1e-5);
          EXPECT_NEAR(p.y, y, 1e-5);
          EXPECT_NEAR(p.z, z, 1e-5);
        }
      }
    }
    EXPECT_EQ(12u, count);
    // 12 triangles with 3 corners each, none left out or merged by the peer.
    EXPECT_EQ(36u, vertex);
    EXPECT_LT(deviation, 1e-5);
    // 2 x 3 x 4 = 24; moving a closed box does not change its volume.
    EXPECT_NEAR(24.0, volume, 1e-4);
  }
}

TEST(StlPeer, AssimpReadsBothFormsAlike) {
  KESTREL_REQUIRE(std::system("test -x /usr/bin/assimp") == 0, kAssimp << " (assimp-utils, scripts/setup)");
  STLTEST::TempDir dir;
  const STL::Solid solid(L"box", Fixture());
  ASSERT_TRUE(STL::FileReadWriterStlBinary::Write(dir.Path("b.stl"), &solid, nullptr));
  ASSERT_TRUE(STL::FileReadWriterStlAscii::Write(dir.Path("a.stl"), &solid, nullptr));
  for (const char* name : {"b.stl", "a.stl"}) {
    SCOPED_TRACE(name);
    const std::string info = RunCommand(std::string(kAssimp) + " info " + dir.Native(name) + " -r 2>&1");
    // The searches depend on the exact column spacing and six decimals of assimp's report, so a
    // differently laid out report fails even when the geometry is right. The whole report is
    // printed in that case.
    EXPECT_NE(std::string::npos, info.find("Faces:              12")) << info;
    EXPECT_NE(std::string::npos, info.find("Minimum point      (10.125000 -7.500000 0.300000)")) << info;
    EXPECT_NE(std::string::npos, info.find("Maximum point      (12.125000 -4.500000 4.300000)")) << info;
  }
}

}  // namespace
