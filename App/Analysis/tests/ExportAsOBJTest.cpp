// The OBJ and FBX exports without windows: a fixture model meshed whole (a wall 80 % transparent, a mapped item
// placed twice in one element and once scaled by 2 in another, a hidden wall, an element whose item cannot be
// built), one group per placed item and one material per shown element, normals of unit length perpendicular to
// their faces, the material file's name, and the FBX export's private folder left empty however it ends.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "App/ExportAsFBX.h"
#include "App/ExportAsOBJ.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaException.h"
#include "App/VelaTestContext.h"
#include "ExportTestSupport.h"
#include "Lib3d/Base/Exception.h"
#include "LibFile3d/FileObj.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/TextConv.h"
#include "LibStepcode/Instance.h"
#include "LibUnitTest/Prerequisite.h"

namespace {

using EXPORTTEST::Fixture;
using EXPORTTEST::ReadBytes;
using EXPORTTEST::RecordingSink;
using EXPORTTEST::Utf8;

namespace fs = std::filesystem;

// The export with its questions answered by the test: the elements hidden by STEP id and a fixed header.
class TestExport : public ExportAsOBJ {
 public:
  TestExport(const CString& path, std::set<std::int64_t> hidden) : ExportAsOBJ(path), m_hidden(std::move(hidden)) {}
  bool IsShownInMainView(STPIF::Instance* product) override { return !m_hidden.count(product->GetId()); }
  std::string GetHeader() override { return "# test\n#\n"; }

  std::set<std::int64_t> m_hidden;
};

class ExportAsOBJTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(nullptr, m_context.OpenDocument(Fixture("export_obj.ifc"))); }
  CString Out(const wchar_t* name) const { return m_context.GetFolder() + L"/" + name; }

  VelaTestContext m_context;
};

TEST_F(ExportAsOBJTest, GroupsPerPlacedItemMaterialsPerShownElementAndUnitNormals) {
  TestExport exporter(Out(L"model.obj"), {30});
  exporter.Execute();
  const std::string obj = ReadBytes(Out(L"model.obj"));
  EXPECT_EQ(0u, obj.find("# test\r\n#\r\n#\r\nmtllib model.mtl \r\ng \r\nv ")) << obj.substr(0, 80);
  EXPECT_NE(std::string::npos, obj.find("\r\ng id20\r\nusemtl id20\r\nf 1//1 2//2 3//3\r\n"));

  const OBJ2::ObjScene scene = OBJ2::ReadObjScene(Out(L"model.obj"));
  // The chair placed twice is written once; the hidden wall and the item that cannot be built give no group.
  std::vector<std::string> groups;
  for (const OBJ2::ObjScene::Group& g : scene.groups) groups.push_back(g.name + "/" + g.material);
  EXPECT_EQ((std::vector<std::string>{"id20/id20", "id80/id80", "id95/id95"}), groups);
  for (const OBJ2::ObjScene::Group& g : scene.groups) EXPECT_EQ(36u, g.vIdx.size()) << g.name;

  // One material per shown element, the wall's with its opacity; the element without triangles has one too.
  std::vector<std::string> materials;
  for (const OBJ2::MtlMaterial& m : scene.materials) materials.push_back(Utf8(m.m_name));
  EXPECT_EQ((std::vector<std::string>{"id20", "id80", "id95", "id100"}), materials);
  const std::string mtl = ReadBytes(Out(L"model.mtl"));
  EXPECT_EQ(0u, mtl.find("# test\r\n#\r\nnewmtl id20\r\nKd ")) << mtl;
  EXPECT_NE(std::string::npos, mtl.find("\r\nd 0.200000\r\nnewmtl id80\r\n")) << mtl;
  EXPECT_EQ(1u, [&] {
    std::size_t n = 0;
    for (std::size_t at = mtl.find("\r\nd "); at != std::string::npos; at = mtl.find("\r\nd ", at + 1)) ++n;
    return n;
  }());

  // Under the scaled chair too: each normal of unit length and perpendicular to its face's edges.
  const auto point = [&](int i) { return GE3D::Point3d(scene.v[3 * i], scene.v[3 * i + 1], scene.v[3 * i + 2]); };
  double minX = 1e9, maxX = -1e9;
  for (const OBJ2::ObjScene::Group& g : scene.groups) {
    for (std::size_t j = 0; j < g.vIdx.size(); ++j) {
      const int n = g.vnIdx[j];
      const GE3D::Vector3d normal(scene.vn[3 * n], scene.vn[3 * n + 1], scene.vn[3 * n + 2]);
      EXPECT_NEAR(1.0, normal.length(), 1e-6) << g.name;
      const std::size_t t = j / 3 * 3;
      const GE3D::Vector3d e1 = point(g.vIdx[t + 1]) - point(g.vIdx[t]);
      const GE3D::Vector3d e2 = point(g.vIdx[t + 2]) - point(g.vIdx[t]);
      EXPECT_NEAR(0.0, normal.dotProduct(e1.normalized()), 1e-6) << g.name;
      EXPECT_NEAR(0.0, normal.dotProduct(e2.normalized()), 1e-6) << g.name;
      if (g.name == "id95") {
        minX = std::min(minX, point(g.vIdx[j]).x);
        maxX = std::max(maxX, point(g.vIdx[j]).x);
      }
    }
  }
  EXPECT_NEAR(4.0, maxX - minX, 1e-6);  // the 2 m wide profile scaled by 2
}

TEST_F(ExportAsOBJTest, TheMaterialFileLiesBesideAndNeverReplacesTheObjFile) {
  fs::create_directories(PLATFORM::ToNativePath(Out(L"in.obj")));
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"upper.OBJ", L"upper.mtl"},
      {L"in.obj/plain", L"in.obj/plain.mtl"},
      {L"other.txt", L"other.txt.mtl"},
  };
  for (const auto& [obj, mtl] : cases) {
    SCOPED_TRACE(Utf8(obj));
    TestExport exporter(Out(obj), {});
    exporter.Execute();
    EXPECT_EQ(Out(mtl), exporter.GetMtlFileName());
    EXPECT_EQ(0u, ReadBytes(Out(obj)).find("# test\r\n#\r\n#\r\nmtllib " +
                                           Utf8(CString(mtl).Mid(CString(mtl).ReverseFind(L'/') + 1)) + " \r\n"));
    EXPECT_EQ(0u, ReadBytes(Out(mtl)).find("# test\r\n#\r\nnewmtl id20\r\n"));
  }
}

TEST_F(ExportAsOBJTest, CancelKeepsBothFilesAndResetsTheProgress) {
  std::ofstream(PLATFORM::ToNativePath(Out(L"kept.obj"))) << "the user's obj";
  std::ofstream(PLATFORM::ToNativePath(Out(L"kept.mtl"))) << "the user's mtl";
  RecordingSink sink;
  sink.m_flag = true;
  m_context.m_progressBar = &sink;
  TestExport exporter(Out(L"kept.obj"), {});
  EXPECT_THROW(exporter.Execute(), VelaExceptionCanceled);
  EXPECT_EQ("the user's obj", ReadBytes(Out(L"kept.obj")));
  EXPECT_EQ("the user's mtl", ReadBytes(Out(L"kept.mtl")));
  EXPECT_EQ(CString(), sink.m_message);
}

TEST_F(ExportAsOBJTest, AMaterialFileThatCannotBeReplacedLeavesTheObjFileAsItWas) {
  std::ofstream(PLATFORM::ToNativePath(Out(L"half.obj"))) << "the user's obj";
  std::ofstream(PLATFORM::ToNativePath(Out(L"half.mtl"))) << "the user's mtl";
  fs::permissions(PLATFORM::ToNativePath(Out(L"half.mtl")), fs::perms::owner_read | fs::perms::group_read);
  TestExport exporter(Out(L"half.obj"), {});
  try {
    exporter.Execute();
    ADD_FAILURE() << "exported";
  } catch (const GE3D::Exception& e) {
    EXPECT_NE(-1, e.GetMessage().Find(L"read-only")) << Utf8(e.GetMessage());
    EXPECT_NE(-1, e.GetMessage().Find(Out(L"half.mtl"))) << Utf8(e.GetMessage());
  }
  EXPECT_EQ("the user's obj", ReadBytes(Out(L"half.obj")));
  EXPECT_EQ("the user's mtl", ReadBytes(Out(L"half.mtl")));
}

TEST(PlaceNormal, InverseTransposeMadeUnit) {
  struct Case {
    const char* what;
    double m[3][3];
    GE3D::Vector3d normal;
    GE3D::Vector3d expected;
  };
  const double r = std::sqrt(0.5);
  const Case cases[] = {
      {"identity", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 1}, {0, 0, 1}},
      {"a quarter turn about z", {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {1, 0, 0}, {0, 1, 0}},
      {"uniform scale 3", {{3, 0, 0}, {0, 3, 0}, {0, 0, 3}}, {0, 1, 0}, {0, 1, 0}},
      // The plane x + y = c stretched 4 times along y: its normal leans towards x.
      {"non-uniform scale",
       {{1, 0, 0}, {0, 4, 0}, {0, 0, 1}},
       {r, r, 0},
       {4 / std::sqrt(17.0), 1 / std::sqrt(17.0), 0}},
      {"a mirror", {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {1, 0, 0}, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GE3D::Matrix3d m;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) m.entry[i][j] = c.m[i][j];
    }
    m.entry[0][3] = 100;  // the translation never moves a normal
    const GE3D::Vector3d n = PlaceNormal(c.normal, m);
    EXPECT_NEAR(c.expected.x, n.x, 1e-12);
    EXPECT_NEAR(c.expected.y, n.y, 1e-12);
    EXPECT_NEAR(c.expected.z, n.z, 1e-12);
  }
}

// ---- FBX

std::string RunCommand(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof(buf), pipe)) > 0) out.append(buf, n);
    ::pclose(pipe);
  }
  return out;
}

// "meshes faces materials" as `assimp info` counts them.
std::string AssimpCounts(const std::string& file) {
  const std::string info = RunCommand("/usr/bin/assimp info '" + file + "' 2>&1");
  std::string counts;
  for (const char* key : {"Meshes:", "Faces:", "Materials:"}) {
    const std::size_t at = info.find(key);
    counts +=
        (counts.empty() ? "" : " ") +
        std::to_string(at == std::string::npos ? -1 : std::strtol(info.c_str() + at + std::strlen(key), nullptr, 10));
  }
  return counts;
}

class ExportAsFBXTest : public ExportAsOBJTest {
 protected:
  void SetUp() override {
    ExportAsOBJTest::SetUp();
    fs::create_directories(Temp());
  }
  std::string Temp() const { return PLATFORM::ToNativePath(Out(L"tmp")); }
  std::vector<std::string> TempEntries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(Temp())) names.push_back(e.path().string());
    return names;
  }
  void Export(const CString& path, bool binary) {
    ExportAsFBX(
        path, binary, [](const CString& obj) { return std::make_unique<TestExport>(obj, std::set<std::int64_t>{30}); },
        Out(L"tmp"));
  }
};

TEST_F(ExportAsFBXTest, BothFormsReadAsTheObjFileAndNothingIsLeftBehind) {
  KESTREL_REQUIRE(std::system("test -x /usr/bin/assimp") == 0, "/usr/bin/assimp (assimp-utils, scripts/setup)");
  Export(Out(L"b.fbx"), true);
  EXPECT_TRUE(TempEntries().empty());
  Export(Out(L"a.fbx"), false);
  EXPECT_TRUE(TempEntries().empty());
  TestExport obj(Out(L"m.obj"), {30});
  obj.Execute();
  EXPECT_EQ(0u, ReadBytes(Out(L"b.fbx")).find(std::string("Kaydara FBX Binary  \0\x1a\0", 23)));
  EXPECT_EQ(0u, ReadBytes(Out(L"a.fbx")).find("; FBX 7.4.0 project file\r\n"));
  // Three groups of 12 triangles in all three files; assimp's info merges materials of the same colour, which
  // leaves the wall's translucent one and the chairs' one.
  for (const wchar_t* name : {L"m.obj", L"b.fbx", L"a.fbx"}) {
    EXPECT_EQ("3 36 2", AssimpCounts(PLATFORM::ToNativePath(Out(name)))) << Utf8(name);
  }
}

TEST_F(ExportAsFBXTest, AFailedTargetAndACancelLeaveNothingBehind) {
  std::ofstream(PLATFORM::ToNativePath(Out(L"plain.txt"))) << "x";
  try {
    Export(Out(L"plain.txt/x.fbx"), true);
    ADD_FAILURE() << "exported";
  } catch (const GE3D::Exception& e) {
    EXPECT_EQ(0, e.GetMessage().Find(L"FBX binary (*.fbx):\tCall to FbxExporter::Initialize() failed.\n"))
        << Utf8(e.GetMessage());
    EXPECT_GE(e.GetMessage().Find(Out(L"plain.txt/x.fbx")), 0) << Utf8(e.GetMessage());
  }
  EXPECT_TRUE(TempEntries().empty());

  std::ofstream(PLATFORM::ToNativePath(Out(L"kept.fbx"))) << "the user's fbx";
  RecordingSink sink;
  sink.m_flag = true;
  m_context.m_progressBar = &sink;
  EXPECT_THROW(Export(Out(L"kept.fbx"), false), VelaExceptionCanceled);
  EXPECT_EQ("the user's fbx", ReadBytes(Out(L"kept.fbx")));
  EXPECT_TRUE(TempEntries().empty());
}

TEST_F(ExportAsFBXTest, AnObjFileTheReaderRefusesFailsTheImport) {
  std::ofstream(PLATFORM::ToNativePath(Out(L"bad.obj"))) << "v 0 0 0\r\ns off\r\n";
  try {
    ConvertObjToFbx(Out(L"bad.obj"), Out(L"bad.fbx"), true);
    ADD_FAILURE() << "converted";
  } catch (const GE3D::Exception& e) {
    EXPECT_EQ(CString(L"Call to LoadScene() failed.\n"), e.GetMessage());
  }
  EXPECT_FALSE(fs::exists(PLATFORM::ToNativePath(Out(L"bad.fbx"))));
}

}  // namespace
