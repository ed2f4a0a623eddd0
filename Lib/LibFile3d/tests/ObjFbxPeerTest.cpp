// OBJ, MTL and FBX files written here read the same in an independent reader (assimp): the OBJ file with its
// materials and both FBX forms give the same meshes, faces and materials; the binary FBX file's records walk
// cleanly in a reader of its own (Python, no FBX library).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "LibFile3d/FileFbx.h"
#include "LibFile3d/FileObj.h"
#include "LibUnitTest/Prerequisite.h"
#include "StlTestSupport.h"

namespace {

struct Counts {
  long meshes = -1;
  long faces = -1;
  long materials = -1;
  bool operator==(const Counts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Counts& c) {
  return out << c.meshes << " meshes, " << c.faces << " faces, " << c.materials << " materials";
}

Counts AssimpCounts(const std::string& file, std::string& info) {
  info = STLTEST::RunCommand("/usr/bin/assimp info '" + file + "' 2>&1");
  Counts c;
  const auto number = [&](const char* key) {
    const std::size_t at = info.find(key);
    return at == std::string::npos ? -1 : std::strtol(info.c_str() + at + std::strlen(key), nullptr, 10);
  };
  c.meshes = number("Meshes:");
  c.faces = number("Faces:");
  c.materials = number("Materials:");
  return c;
}

// Two elements: a box of 12 triangles in one material, a single triangle in a translucent other one.
OBJ2::ObjModel Model() {
  OBJ2::ObjModel model;
  model.m_header = "# peer\n#\n";
  model.m_mtllibs = {L"m.mtl"};
  const std::vector<GE3D::Point3d> box = STLTEST::Box(2, 3, 4);
  std::vector<GE3D::Point3d> points = box;
  points.insert(points.end(), {{10, 0, 0}, {11, 0, 0}, {10, 1, 0}});
  for (std::size_t i = 0; i < points.size(); ++i) {
    model.m_v.insert(model.m_v.end(), {points[i].x, points[i].y, points[i].z});
    const std::size_t t = i / 3 * 3;
    const GE3D::Vector3d n = (points[t + 1] - points[t]).crossProduct(points[t + 2] - points[t]).normalized();
    model.m_vn.insert(model.m_vn.end(), {n.x, n.y, n.z});
    model.m_vIdx.push_back(static_cast<int>(i));
    model.m_vnIdx.push_back(static_cast<int>(i));
  }
  model.m_groups = {{L"id20", L"id20", 0}, {L"id30", L"id30", 36}};
  return model;
}

TEST(ObjFbxPeer, AssimpReadsTheObjFileAndBothFbxFormsAlike) {
  KESTREL_REQUIRE(std::system("test -x /usr/bin/assimp") == 0, "/usr/bin/assimp (assimp-utils, scripts/setup)");
  KESTREL_REQUIRE(std::system("test -x /usr/bin/python3") == 0, "/usr/bin/python3");
  STLTEST::TempDir dir;
  OBJ2::FileReadWriterObjAscii2 writer(dir.Path("m.obj"), nullptr);
  ASSERT_TRUE(writer.Write(Model()));
  OBJ2::WriteMtlFile(dir.Path("m.mtl"), "# peer\n", {{L"id20", 1, 0, 0, 1}, {L"id30", 0, 0, 1, 0.2}});
  const OBJ2::ObjScene scene = OBJ2::ReadObjScene(dir.Path("m.obj"));
  for (const auto& [name, form] :
       {std::pair<const char*, FBX::Form>{"b.fbx", FBX::Form::Binary}, {"a.fbx", FBX::Form::Ascii}}) {
    FBX::SceneWriter fbx(dir.Path(name), form);
    ASSERT_TRUE(fbx.Export(scene, nullptr));
  }
  const std::pair<const char*, Counts> cases[] = {{"m.obj", {2, 13, 2}}, {"b.fbx", {2, 13, 2}}, {"a.fbx", {2, 13, 2}}};
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    std::string info;
    EXPECT_EQ(expected, AssimpCounts(dir.Native(name), info)) << info;
  }
  // Records, then the objects: two models, two geometries, two materials.
  EXPECT_EQ("ok 99 2 2 2\n", STLTEST::RunCommand("/usr/bin/python3 " + STLTEST::DataFile("fbx_walk.py") + " '" +
                                                 dir.Native("b.fbx") + "' 2>&1"));
}

}  // namespace
