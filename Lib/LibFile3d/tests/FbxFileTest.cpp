// FBX files: the binary form read back record by record (offsets, null records, footer) into the tree that was
// written, the ASCII form's text, the scene of an OBJ file as models, geometries, materials and connections, and
// the writes that leave the target as it was.
#include <gtest/gtest.h>

#include <cstring>

#include "Lib3d/Base/Exception.h"
#include "LibFile3d/FileFbx.h"
#include "StlTestSupport.h"

namespace {

using STLTEST::ReadBytes;
using STLTEST::TempDir;

// A reader of the binary form that trusts nothing and checks every record's end offset against what it holds.
class BinaryReader {
 public:
  // Tests the FBX output by parsing it with an independent reader and by comparing text, scene
  // trees and files on disk. The reader walks the bytes with one position, m_at, which the scalar,
  // array and node methods advance; nodes are read recursively until a null record ends their
  // list. Same and Child then compare or search the resulting trees. The later tests build small
  // OBJ scenes, check the nodes made from them, and check what a finished, cancelled or impossible
  // export leaves in the directory.
  explicit BinaryReader(std::string bytes) : m_b(std::move(bytes)) {}

  std::vector<FBX::Node> Read() {
    // The magic contains zero bytes, so it is compared by its length of 23 and not as a C string.
    EXPECT_EQ(0, std::memcmp(m_b.data(), "Kaydara FBX Binary  \x00\x1a\x00", 23));
    m_at = 23;
    EXPECT_EQ(7400u, U32());
    std::vector<FBX::Node> nodes;
    while (true) {
      FBX::Node node;
      // The null record after the last top-level node ends the list; the footer starts right
      // behind it.
      if (!ReadNode(node)) break;
      nodes.push_back(std::move(node));
    }
    // Footer: id, 4 zero bytes, padding to 16, the version, 120 zero bytes, the closing magic; nothing after it.
    m_at += 16 + 4;
    // The padding is 1 to 16 bytes, not 0 to 15: at position 100 it is 12, and at 96, already a
    // multiple of 16, it is a full 16.
    const std::size_t pad = 16 - m_at % 16;
    EXPECT_EQ(std::string(pad, '\0'), m_b.substr(m_at, pad));
    m_at += pad;
    EXPECT_EQ(7400u, U32());
    EXPECT_EQ(std::string(120, '\0'), m_b.substr(m_at, 120));
    m_at += 120;
    // The last 16 bytes are checked by their number, not by their content.
    EXPECT_EQ(m_b.size(), m_at + 16);
    return nodes;
  }

 private:
  std::uint32_t U32() {
    std::uint32_t v = 0;
    // Goes from the highest byte down to build a little-endian value. at() throws past the end, so
    // a truncated file fails the test instead of reading foreign memory.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(m_b.at(m_at + static_cast<std::size_t>(i)));
    m_at += 4;
    return v;
  }
  template <class T>
  T Scalar() {
    std::uint64_t bits = 0;
    for (int i = static_cast<int>(sizeof(T)) - 1; i >= 0; --i) {
      bits = (bits << 8) | static_cast<unsigned char>(m_b.at(m_at + static_cast<std::size_t>(i)));
    }
    m_at += sizeof(T);
    T v;
    // Copies the first sizeof(T) bytes of bits; for a 4-byte type these are the low ones on a
    // little-endian host.
    std::memcpy(&v, &bits, sizeof(T));
    return v;
  }
  template <class T>
  std::vector<T> Array() {
    const std::uint32_t count = U32();
    EXPECT_EQ(0u, U32());  // not compressed
    // The third field is the length of the data in bytes: three doubles give 24.
    EXPECT_EQ(count * sizeof(T), U32());
    std::vector<T> v;
    for (std::uint32_t i = 0; i < count; ++i) v.push_back(Scalar<T>());
    return v;
  }

  bool ReadNode(FBX::Node& node) {
    const std::size_t start = m_at;
    // An offset from the start of the file, not a length, which is why it can be compared with
    // m_at at the end.
    const std::uint32_t end = U32();
    const std::uint32_t count = U32();
    const std::uint32_t length = U32();
    const auto nameLength = static_cast<unsigned char>(m_b.at(m_at++));
    // A null record is 13 zero bytes: three 32-bit fields and the one-byte name length.
    if (end == 0) {
      EXPECT_EQ(0u, count + length + nameLength);
      return false;
    }
    EXPECT_LE(end, m_b.size());
    node.name = m_b.substr(m_at, nameLength);
    m_at += nameLength;
    const std::size_t props = m_at;
    for (std::uint32_t i = 0; i < count; ++i) {
      const char code = m_b.at(m_at++);
      switch (code) {
        case 'I':
          node.props.emplace_back(Scalar<std::int32_t>());
          break;
        case 'L':
          node.props.emplace_back(Scalar<std::int64_t>());
          break;
        case 'D':
          node.props.emplace_back(Scalar<double>());
          break;
        case 'S': {
          const std::uint32_t n = U32();
          std::string text = m_b.substr(m_at, n);
          m_at += n;
          // An object name is stored as name, 00 01, class, under the same code as a plain string;
          // the separator alone tells them apart. The length 2 is given because the literal starts
          // with a zero byte.
          const std::size_t sep = text.find(std::string("\x00\x01", 2));
          if (sep != std::string::npos) {
            node.props.emplace_back(FBX::ObjectName{text.substr(0, sep), text.substr(sep + 2)});
          } else {
            node.props.emplace_back(text);
          }
          break;
        }
        case 'd':
          node.props.emplace_back(Array<double>());
          break;
        case 'i':
          node.props.emplace_back(Array<std::int32_t>());
          break;
        default:
          // The size of an unknown property cannot be known, so the rest of the record cannot be
          // read. The false ends the caller's list as a null record would, but with a failure
          // recorded.
          ADD_FAILURE() << "property type " << code << " at " << m_at;
          return false;
      }
    }
    EXPECT_EQ(length, m_at - props) << node.name;
    // Bytes left before the end offset are the children and their closing null record; a record
    // that stops after its properties has neither.
    if (m_at < end) {
      while (true) {
        FBX::Node child;
        if (!ReadNode(child)) break;
        node.children.push_back(std::move(child));
      }
    }
    EXPECT_EQ(end, m_at) << node.name << " from " << start;
    // Goes on from the declared end even after a mismatch, so that one wrong record does not shift
    // all that follow.
    m_at = end;
    return true;
  }

  std::string m_b;
  std::size_t m_at = 0;
};

// Children must match in order as well as in content. Comparing props compares the stored types
// too, so an int32 1 differs from an int64 1.
bool Same(const FBX::Node& a, const FBX::Node& b) {
  if (a.name != b.name || a.props != b.props || a.children.size() != b.children.size()) return false;
  for (std::size_t i = 0; i < a.children.size(); ++i) {
    if (!Same(a.children[i], b.children[i])) return false;
  }
  return true;
}

// Finds the first direct child of that name and does not search deeper. The pointer leads into the
// given vector and is good as long as that vector is unchanged.
const FBX::Node* Child(const std::vector<FBX::Node>& nodes, const std::string& name) {
  for (const FBX::Node& n : nodes) {
    if (n.name == name) return &n;
  }
  return nullptr;
}

TEST(FbxWrite, TheBinaryFormReadsBackAsTheTreeThatWasWritten) {
  std::vector<FBX::Node> nodes(3);
  nodes[0].name = "Empty";
  nodes[1].name = "Leaf";
  // One value for each property code the reader knows, with S used twice. 1 << 40 does not fit in
  // 32 bits, the text holds a zero byte that must not end it or split it, and ~2 is -3, a
  // polygon's closing index.
  nodes[1].props = {std::int32_t{-7},
                    std::int64_t{1} << 40,
                    2.5,
                    std::string("t\x00x", 3),
                    FBX::ObjectName{"id20", "Model"},
                    std::vector<double>{1, -2.25},
                    std::vector<std::int32_t>{0, ~2}};
  nodes[2].name = "Parent";
  nodes[2].props = {std::int32_t{1}};
  FBX::Node& child = nodes[2].Add("Child");
  // The child is filled before its sibling is added, since a growing vector may move its elements
  // and leave the reference dangling.
  child.Add("Grandchild", {std::string("g")});
  nodes[2].Add("Bare");
  const std::vector<FBX::Node> back = BinaryReader(FBX::Serialize(nodes, FBX::Form::Binary)).Read();
  ASSERT_EQ(nodes.size(), back.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) EXPECT_TRUE(Same(nodes[i], back[i])) << nodes[i].name;
}

TEST(FbxWrite, TheAsciiFormIsTheProjectFileText) {
  std::vector<FBX::Node> nodes(1);
  nodes[0].name = "Objects";
  FBX::Node& geometry =
      nodes[0].Add("Geometry", {std::int64_t{5}, FBX::ObjectName{"a\"b", "Geometry"}, std::string("Mesh")});
  geometry.Add("Vertices", {std::vector<double>{0.5, -1, 1e-05}});
  geometry.Add("PolygonVertexIndex", {std::vector<std::int32_t>{0, 1, -3}});
  EXPECT_EQ(
      "; FBX 7.4.0 project file\r\n; Kestrel FBX writer 1.0\r\n"
      "; ----------------------------------------------------\r\n\r\n"
      "Objects:  {\r\n"
      "\tGeometry: 5, \"Geometry::a&quot;b\", \"Mesh\" {\r\n"
      "\t\tVertices: *3 {\r\n\t\t\ta: 0.5,-1,1e-05\r\n\t\t} \r\n"
      "\t\tPolygonVertexIndex: *3 {\r\n\t\t\ta: 0,1,-3\r\n\t\t} \r\n"
      "\t}\r\n"
      "}\r\n",
      FBX::Serialize(nodes, FBX::Form::Ascii));
}

OBJ2::ObjScene TwoGroups() {
  OBJ2::ObjScene scene;
  scene.v = {0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 5, 5, 6, 5, 5, 5, 6, 5};
  scene.vn = {0, 0, 1, 0, 0, -1};
  // The second group uses its three points twice, the second time in reverse order and with the
  // opposite normal. Its material "none" is not in the list, while id40 is listed but used by no
  // group.
  scene.groups = {{"id20", "id20", {0, 1, 2}, {0, 0, 0}}, {"id30", "none", {3, 4, 5, 5, 4, 3}, {1, 1, 1, 0, 0, 0}}};
  scene.materials = {{L"id20", 1, 0.5, 0.25, 0.2}, {L"id40", 0, 1, 0, 1}};
  return scene;
}

TEST(FbxScene, ModelsGeometriesMaterialsAndConnections) {
  const auto nodes = FBX::SceneNodes(TwoGroups(), nullptr);
  ASSERT_TRUE(nodes);
  const FBX::Node* header = Child(*nodes, "FBXHeaderExtension");
  ASSERT_TRUE(header);
  // Child is dereferenced without a check here: a missing node would crash the test, not just fail
  // it.
  EXPECT_EQ(std::vector<FBX::Value>{std::int32_t{7400}}, Child(header->children, "FBXVersion")->props);
  const FBX::Node* objects = Child(*nodes, "Objects");
  ASSERT_TRUE(objects);
  std::map<std::int64_t, const FBX::Node*> byId;
  std::map<std::string, int> kinds;
  for (const FBX::Node& object : objects->children) {
    // The first property of an object is its id, by which the connections refer to it further
    // down.
    byId[std::get<std::int64_t>(object.props[0])] = &object;
    ++kinds[object.name];
  }
  // Both materials are present, although no group uses id40.
  EXPECT_EQ((std::map<std::string, int>{{"Geometry", 2}, {"Material", 2}, {"Model", 2}}), kinds);

  // The second group: two triangles, each corner its own vertex, the last corner of each stored as -(i+1), one
  // normal per corner; its material is not in the material file, so it has no material layer.
  const FBX::Node* second = nullptr;
  for (const FBX::Node& object : objects->children) {
    if (object.name == "Geometry" && std::get<FBX::ObjectName>(object.props[1]).name == "id30") second = &object;
  }
  ASSERT_TRUE(second);
  // Scene indices 3, 4, 5, 5, 4, 3 are resolved to coordinates, so the geometry has six vertices
  // of its own, numbered from 0.
  EXPECT_EQ((std::vector<double>{5, 5, 5, 6, 5, 5, 5, 6, 5, 5, 6, 5, 6, 5, 5, 5, 5, 5}),
            std::get<std::vector<double>>(Child(second->children, "Vertices")->props[0]));
  // The last corner closes its triangle as -(i+1): 2 becomes -3 and 5 becomes -6.
  EXPECT_EQ((std::vector<std::int32_t>{0, 1, -3, 3, 4, -6}),
            std::get<std::vector<std::int32_t>>(Child(second->children, "PolygonVertexIndex")->props[0]));
  const FBX::Node* normals = Child(second->children, "LayerElementNormal");
  ASSERT_TRUE(normals);
  EXPECT_EQ(std::vector<FBX::Value>{std::string("ByPolygonVertex")},
            Child(normals->children, "MappingInformationType")->props);
  EXPECT_EQ((std::vector<double>{0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 1}),
            std::get<std::vector<double>>(Child(normals->children, "Normals")->props[0]));
  EXPECT_FALSE(Child(second->children, "LayerElementMaterial"));

  // Connections: each model to the root, each geometry to its model, the material id20 to the model id20.
  std::vector<std::string> links;
  for (const FBX::Node& c : Child(*nodes, "Connections")->children) {
    const auto name = [&](std::int64_t id) {
      if (id == 0) return std::string("root");
      // at() throws for an id that no object has, so a connection to a missing object fails the
      // test.
      return byId.at(id)->name + " " + std::get<FBX::ObjectName>(byId.at(id)->props[1]).name;
    };
    links.push_back(name(std::get<std::int64_t>(c.props[1])) + " -> " + name(std::get<std::int64_t>(c.props[2])));
  }
  // The vectors are compared in order, so the sequence of the connections is fixed as well.
  EXPECT_EQ(
      (std::vector<std::string>{"Model id20 -> root", "Geometry id20 -> Model id20", "Material id20 -> Model id20",
                                "Model id30 -> root", "Geometry id30 -> Model id30"}),
      links);
  // The material's colour and opacity.
  for (const FBX::Node& object : objects->children) {
    if (object.name != "Material" || std::get<FBX::ObjectName>(object.props[1]).name != "id20") continue;
    const FBX::Node* props = Child(object.children, "Properties70");
    ASSERT_TRUE(props);
    // The values of a property start at index 4: 4 and 6 are the first and third colour parts, 1
    // and 0.25. The second property holds the opacity, 0.2.
    EXPECT_EQ(1.0, std::get<double>(props->children[0].props[4]));
    EXPECT_EQ(0.25, std::get<double>(props->children[0].props[6]));
    EXPECT_EQ(0.2, std::get<double>(props->children[1].props[4]));
  }
}

TEST(FbxScene, WritersByDescriptionProgressAndCancel) {
  // Starts as the opposite of the first expected form, so a lookup that leaves form alone is
  // noticed.
  FBX::Form form = FBX::Form::Ascii;
  EXPECT_TRUE(FBX::FindWriterByDescription("FBX binary (*.fbx)", form));
  EXPECT_EQ(FBX::Form::Binary, form);
  EXPECT_TRUE(FBX::FindWriterByDescription("FBX ascii (*.fbx)", form));
  EXPECT_EQ(FBX::Form::Ascii, form);
  EXPECT_FALSE(FBX::FindWriterByDescription("FBX 6.0 binary (*.fbx)", form));

  OBJ2::ObjScene scene;
  scene.vn = {0, 0, 1};
  OBJ2::ObjScene::Group group{"g", "", {}, {}};
  // With 1001 triangles the last one has index 1000, so a report falls exactly on it.
  for (int t = 0; t < 1001; ++t) {
    for (int c = 0; c < 3; ++c) {
      scene.v.insert(scene.v.end(), {static_cast<double>(t), static_cast<double>(c), 0});
      group.vIdx.push_back(3 * t + c);
      group.vnIdx.push_back(0);
    }
  }
  scene.groups = {group};
  {
    STLTEST::ScriptedSink sink;
    EXPECT_TRUE(FBX::SceneNodes(scene, &sink));
    // Two reports at zero, then one at triangle 500 and one at 1000; the fractions stay below 1
    // because the index counts from 0.
    EXPECT_EQ((std::vector<double>{0.0, 0.0, 500.0 / 1001, 1000.0 / 1001}), sink.m_positions);
  }
  for (const FBX::Form f : {FBX::Form::Binary, FBX::Form::Ascii}) {
    TempDir dir;
    // The old content shows whether a cancelled export touched the target, in the binary and in
    // the text form.
    STLTEST::WriteBytes(dir.Native("t.fbx"), "the user's own file");
    STLTEST::ScriptedSink sink(2);
    FBX::SceneWriter writer(dir.Path("t.fbx"), f);
    EXPECT_FALSE(writer.Export(scene, &sink));
    EXPECT_EQ("the user's own file", ReadBytes(dir.Native("t.fbx")));
  }
}

TEST(FbxScene, WrittenAtomicallyAndRefusedWhereNoFileCanBe) {
  TempDir dir;
  STLTEST::WriteBytes(dir.Native("plain.txt"), "x");
  // The parent is a plain file, so no file can exist below it; the constructor already throws,
  // before any export.
  EXPECT_THROW(FBX::SceneWriter(dir.Path("plain.txt/a.fbx"), FBX::Form::Binary), GE3D::Exception);
  // A long old file: if it were overwritten in place by a shorter one, the leftover bytes would
  // break the reader's check of the file's end.
  STLTEST::WriteBytes(dir.Native("s.fbx"), std::string(100000, 'x'));
  {
    FBX::SceneWriter writer(dir.Path("s.fbx"), FBX::Form::Binary);
    ASSERT_TRUE(writer.Export(TwoGroups(), nullptr));
  }
  const std::vector<FBX::Node> back = BinaryReader(ReadBytes(dir.Native("s.fbx"))).Read();
  EXPECT_TRUE(Child(back, "Objects"));
  // Two entries mean that no temporary file was left behind. They are sorted because a directory
  // lists its entries in no fixed order.
  EXPECT_EQ((std::vector<std::string>{"plain.txt", "s.fbx"}), [&] {
    auto e = dir.Entries();
    std::sort(e.begin(), e.end());
    return e;
  }());
}

}  // namespace
