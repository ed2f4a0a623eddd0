// FBX 7.4 binary and ASCII files from a node tree, and the node tree of an OBJ scene.
#include "LibFile3d/FileFbx.h"

#include <charconv>
#include <cstring>
#include <map>
#include <type_traits>

#include "Lib3d/Base/Exception.h"
#include "LibPlatform/Files.h"
#include "LibPlatform/PlatformError.h"
#include "LibPlatform/TextConv.h"
#include "StlIo.h"

namespace FBX {

namespace {

// ---- binary form

constexpr char kBinarySignature[] = "Kaydara FBX Binary  ";  // then NUL, 0x1A, 0x00
// Binary writes this after the signature and again in the footer, and SceneNodes repeats it as
// FBXVersion. The comment line in Ascii spells the version out separately, so a change here must
// be made there too.
constexpr std::uint32_t kVersion = 7400;
// Three 4-byte fields and one length byte, 12 + 1 = 13: the head PutNode writes for a node, with
// all fields zero. An end offset of 0 cannot belong to a real node, so it marks the end of a list.
constexpr std::size_t kNullRecord = 13;  // end offset, property count and list length (0), name length (0)
constexpr unsigned char kFooterId[16] = {0xfa, 0xbc, 0xab, 0x09, 0xd0, 0xc8, 0xd4, 0x66,
                                         0xb1, 0x76, 0xfb, 0x83, 0x1c, 0xf7, 0x26, 0x7e};
constexpr unsigned char kFooterMagic[16] = {0xf8, 0x5a, 0x8c, 0x6a, 0xde, 0xf5, 0xd9, 0x7e,
                                            0xec, 0xe9, 0x0c, 0xe3, 0x75, 0x8f, 0x29, 0x0b};

// Copies the bit pattern into a 64-bit integer and emits its low byte first, so integers and
// doubles take the same path. For example, 7400 is 0x1CE8 and a 32-bit value of it goes out as E8
// 1C 00 00.
template <class T>
void PutLE(std::string& out, T value) {
  std::uint64_t bits = 0;
  static_assert(sizeof(T) <= sizeof(bits));
  std::memcpy(&bits, &value, sizeof(T));
  for (std::size_t i = 0; i < sizeof(T); ++i) out += static_cast<char>((bits >> (8 * i)) & 0xff);
}

// Overwrites four bytes that must already be in the string, so the string's length does not
// change. A value beyond 32 bits throws instead of being cut, because a wrapped offset would send
// a reader to the wrong place.
void PatchU32(std::string& out, std::size_t at, std::size_t value) {
  if (value > 0xffffffffu) throw GE3D::Exception(L"The scene is too large for an FBX 7.4 file (4 GiB)");
  for (std::size_t i = 0; i < 4; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// An array property is its code, the element count, an encoding word, the byte length and then the
// raw elements. Three doubles give count 3, encoding 0, length 24 and 24 bytes of data.
template <class T>
void PutArray(std::string& out, char code, const std::vector<T>& values) {
  out += code;
  PutLE<std::uint32_t>(out, static_cast<std::uint32_t>(values.size()));
  PutLE<std::uint32_t>(out, 0);  // not compressed
  // The casts to 32 bits cannot put a wrapped size into a finished file: an array that large makes
  // the property list exceed 32 bits too, and PutNode's call of PatchU32 then throws.
  PutLE<std::uint32_t>(out, static_cast<std::uint32_t>(values.size() * sizeof(T)));
  for (const T& v : values) PutLE<T>(out, v);
}

// The text is preceded by its length and has no terminator, so it may contain NUL bytes. The
// object names below rely on that.
void PutString(std::string& out, const std::string& text) {
  out += 'S';
  PutLE<std::uint32_t>(out, static_cast<std::uint32_t>(text.size()));
  out += text;
}

// Visitor with an overload for each kind of property value. The C++ type alone picks the type code
// in the file, so callers must build exactly the type they mean: an int32_t becomes 'I' and an
// int64_t becomes 'L'.
struct BinaryValue {
  std::string& out;
  void operator()(std::int32_t v) {
    out += 'I';
    PutLE(out, v);
  }
  void operator()(std::int64_t v) {
    out += 'L';
    PutLE(out, v);
  }
  void operator()(double v) {
    out += 'D';
    PutLE(out, v);
  }
  void operator()(const std::string& v) { PutString(out, v); }
  // The name comes first, then the bytes 0 and 1, then the class: "Box" of class "Model" takes 3 +
  // 2 + 5 = 10 bytes. The explicit length 2 is needed because the literal starts with a NUL and
  // would otherwise read as empty.
  void operator()(const ObjectName& v) { PutString(out, v.name + std::string("\x00\x01", 2) + v.cls); }
  void operator()(const std::vector<double>& v) { PutArray(out, 'd', v); }
  void operator()(const std::vector<std::int32_t>& v) { PutArray(out, 'i', v); }
};

// Writes a node and its subtree depth first. The sizes are known only once the content is out, so
// the head is reserved as zeros and patched afterwards. End offsets count from the start of the
// string, so it must hold the file from its first byte.
void PutNode(std::string& out, const Node& node) {
  const std::size_t start = out.size();
  out.append(12, '\0');  // end offset, property count, property list length: patched below
  out += static_cast<char>(node.name.size() & 0xff);
  out += node.name.substr(0, 255);
  // Marks where the property bytes begin, so that the patched list length leaves out the head, the
  // name and the children.
  const std::size_t props = out.size();
  for (const Value& value : node.props) std::visit(BinaryValue{out}, value);
  PatchU32(out, start + 4, node.props.size());
  PatchU32(out, start + 8, out.size() - props);
  for (const Node& child : node.children) PutNode(out, child);
  // A node with children (or with nothing at all) ends with a null record.
  if (!node.children.empty() || node.props.empty()) out.append(kNullRecord, '\0');
  // Patched last so that the offset covers the children and the null record. A node "Count" with
  // one int32_t that starts at byte 100 takes 12 + 1 + 5 + 5 bytes, so its end offset is 123.
  PatchU32(out, start, out.size());
}

// Builds the whole file in memory, because PutNode goes back to patch earlier bytes. The header
// takes 20 + 3 + 4 bytes, so the first node starts at offset 27.
std::string Binary(const std::vector<Node>& nodes) {
  std::string out(kBinarySignature, sizeof(kBinarySignature) - 1);
  out += std::string("\x00\x1a\x00", 3);
  PutLE(out, kVersion);
  for (const Node& node : nodes) PutNode(out, node);
  // Closes the top-level list of nodes, as the null record in PutNode closes a list of children.
  out.append(kNullRecord, '\0');
  out.append(reinterpret_cast<const char*>(kFooterId), sizeof(kFooterId));
  out.append(4, '\0');
  // The padding runs from 1 to 16 bytes: at 100 bytes it adds 12 to reach 112, and at 96 it adds
  // 16. It depends on the current length, so it must be computed after everything before it has
  // been appended.
  const std::size_t pad = 16 - out.size() % 16;  // a full 16 when already aligned
  out.append(pad, '\0');
  PutLE(out, kVersion);
  out.append(120, '\0');
  out.append(reinterpret_cast<const char*>(kFooterMagic), sizeof(kFooterMagic));
  return out;
}

// ---- ASCII form

void PutNumber(std::string& out, std::int64_t v) {
  // The longest int64_t takes 20 characters, so the buffer cannot run out and the error code of
  // to_chars needs no test.
  char buf[32];
  out.append(buf, std::to_chars(buf, buf + sizeof(buf), v).ptr);
}

void PutNumber(std::string& out, double v) {
  char buf[64];
  // The shortest text that reads back as the same double, in the C locale whatever the process locale.
  out.append(buf, std::to_chars(buf, buf + sizeof(buf), v).ptr);
}

// Keeps the text inside one pair of quotes on one line: a quote becomes an entity and each
// line-end character a blank, so CR LF turns into two blanks.
void PutQuoted(std::string& out, const std::string& text) {
  out += '"';
  for (const char c : text) {
    if (c == '"') {
      out += "&quot;";
    } else if (c == '\r' || c == '\n') {
      out += ' ';
    } else {
      out += c;
    }
  }
  out += '"';
}

// The ASCII counterpart of BinaryValue. It holds references to the output and to the indentation
// of the node being written, so it must not outlive the visit.
struct AsciiValue {
  std::string& out;
  const std::string& indent;
  // The widening is required: an int32_t converts equally well to int64_t and to double, and the
  // call to PutNumber would be ambiguous. The array size below is cast for the same reason.
  void operator()(std::int32_t v) { PutNumber(out, static_cast<std::int64_t>(v)); }
  void operator()(std::int64_t v) { PutNumber(out, v); }
  void operator()(double v) { PutNumber(out, v); }
  void operator()(const std::string& v) { PutQuoted(out, v); }
  // The order is reversed from the binary form: class, two colons, name, as in "Model::Box".
  void operator()(const ObjectName& v) { PutQuoted(out, v.cls + "::" + v.name); }
  // Serves both array types. The values 0, 1, -3 are written as *3 and an opening brace, then a
  // line "a: 0,1,-3" one tab deeper than the node, then the closing brace at the node's own
  // indentation.
  template <class T>
  void operator()(const std::vector<T>& v) {
    out += '*';
    PutNumber(out, static_cast<std::int64_t>(v.size()));
    out += " {\r\n" + indent + "\ta: ";
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i) out += ',';
      if constexpr (std::is_same_v<T, double>) {
        PutNumber(out, v[i]);
      } else {
        PutNumber(out, static_cast<std::int64_t>(v[i]));
      }
    }
    out += "\r\n" + indent + "} ";
  }
};

void PutAsciiNode(std::string& out, const Node& node, const std::string& indent) {
  out += indent + node.name + ": ";
  for (std::size_t i = 0; i < node.props.size(); ++i) {
    if (i) out += ", ";
    std::visit(AsciiValue{out, indent}, node.props[i]);
  }
  // The same condition as for the null record in PutNode, so both forms agree on which nodes have
  // a body. A node with neither properties nor children gets an empty pair of braces.
  if (!node.children.empty() || node.props.empty()) {
    out += " {\r\n";
    for (const Node& child : node.children) PutAsciiNode(out, child, indent + "\t");
    out += indent + "}";
  }
  out += "\r\n";
}

std::string Ascii(const std::vector<Node>& nodes) {
  std::string out = "; FBX 7.4.0 project file\r\n; ";
  out += std::string(kWriterName) + " " + kWriterVersion + "\r\n";
  out += "; ----------------------------------------------------\r\n\r\n";
  for (const Node& node : nodes) PutAsciiNode(out, node, "");
  return out;
}

// ---- the scene

void Property(Node& properties70, std::vector<Value> values) { properties70.Add("P", std::move(values)); }

}  // namespace

// Returns the complete file as one string, so memory use grows with the scene. Only the binary
// form has the 4 GiB limit and can throw because of it.
std::string Serialize(const std::vector<Node>& nodes, Form form) {
  return form == Form::Binary ? Binary(nodes) : Ascii(nodes);
}

// The match is exact, including case and blanks. When it fails, form keeps the value the caller
// gave it.
bool FindWriterByDescription(const std::string& description, Form& form) {
  if (description == "FBX binary (*.fbx)") {
    form = Form::Binary;
  } else if (description == "FBX ascii (*.fbx)") {
    form = Form::Ascii;
  } else {
    return false;
  }
  return true;
}

// Builds the tree for either form and returns null when cancelled. Vertex and normal indices are
// used without a range check, so they must be 0-based and valid, and each group needs as many
// normal indices as vertex indices; ReadObjScene delivers scenes of that kind.
std::unique_ptr<std::vector<Node>> SceneNodes(const OBJ2::ObjScene& scene, UTIL::ProgressBarIF1* progress) {
  auto nodes = std::make_unique<std::vector<Node>>();
  const std::string creator = std::string(kWriterName) + " " + kWriterVersion;

  Node header{"FBXHeaderExtension", {}, {}};
  header.Add("FBXHeaderVersion", {std::int32_t{1003}});
  header.Add("FBXVersion", {std::int32_t{kVersion}});
  header.Add("Creator", {creator});
  nodes->push_back(std::move(header));
  nodes->push_back({"Creator", {creator}, {}});

  Node globals{"GlobalSettings", {}, {}};
  globals.Add("Version", {std::int32_t{1000}});
  // Here and below, a reference returned by Add is used up before the same parent gets another
  // child, so nothing depends on it surviving a later Add. Keep to that when adding nodes.
  Node& p70 = globals.Add("Properties70");
  // The model's z axis is up.
  Property(p70, {std::string("UpAxis"), std::string("int"), std::string("Integer"), std::string(), std::int32_t{2}});
  Property(p70,
           {std::string("UpAxisSign"), std::string("int"), std::string("Integer"), std::string(), std::int32_t{1}});
  // Axes are numbered 0, 1, 2 for x, y, z. With up on 2, front on 1 and the remaining axis on 0,
  // the three stay distinct; changing one means changing another.
  Property(p70, {std::string("FrontAxis"), std::string("int"), std::string("Integer"), std::string(), std::int32_t{1}});
  Property(p70,
           {std::string("FrontAxisSign"), std::string("int"), std::string("Integer"), std::string(), std::int32_t{-1}});
  Property(p70, {std::string("CoordAxis"), std::string("int"), std::string("Integer"), std::string(), std::int32_t{0}});
  Property(p70,
           {std::string("CoordAxisSign"), std::string("int"), std::string("Integer"), std::string(), std::int32_t{1}});
  nodes->push_back(std::move(globals));

  std::uint64_t triangles = 0;
  for (const OBJ2::ObjScene::Group& group : scene.groups) triangles += group.vIdx.size() / 3;
  STL::ProgressTicker ticker(progress, 500);
  ticker.Start(L"Write fbx file...");

  Node objects{"Objects", {}, {}};
  Node connections{"Connections", {}, {}};
  // One counter serves materials, models and geometries, so no id occurs twice. It starts far
  // above 0, which the connections use for the scene root.
  std::int64_t nextId = 1000000;
  std::map<std::string, std::int64_t> materialIds;
  for (const OBJ2::MtlMaterial& m : scene.materials) {
    // The groups hold their material name as UTF-8, so the key is converted to UTF-8 for the
    // lookup below to match.
    const std::string name = PLATFORM::WideToUtf8(m.m_name.View());
    if (materialIds.count(name)) continue;  // the first entry of a name counts, as for a reader of the MTL file
    const std::int64_t id = nextId++;
    materialIds[name] = id;
    Node& material = objects.Add("Material", {id, ObjectName{name, "Material"}, std::string()});
    material.Add("Version", {std::int32_t{102}});
    material.Add("ShadingModel", {std::string("lambert")});
    material.Add("MultiLayer", {std::int32_t{0}});
    Node& props = material.Add("Properties70");
    Property(props, {std::string("DiffuseColor"), std::string("Color"), std::string(), std::string("A"), m.m_red,
                     m.m_green, m.m_blue});
    Property(props, {std::string("Opacity"), std::string("double"), std::string("Number"), std::string(), m.m_alpha});
  }

  std::uint64_t k = 0;
  std::size_t models = 0;
  for (const OBJ2::ObjScene::Group& group : scene.groups) {
    const std::int64_t modelId = nextId++;
    // With two materials the first group gets 1000002 for its model and 1000003 for its geometry.
    const std::int64_t geometryId = nextId++;
    std::vector<double> vertices;
    std::vector<std::int32_t> polygons;
    std::vector<double> normals;
    vertices.reserve(group.vIdx.size() * 3);
    polygons.reserve(group.vIdx.size());
    normals.reserve(group.vIdx.size() * 3);
    // Corners are not shared: each gets its own copy of position and normal, so a triangle adds 9,
    // 3 and 9 entries to the three lists. Testing j + 2 avoids unsigned wrap-around on an empty
    // group and skips an incomplete last triangle.
    for (std::size_t j = 0; j + 2 < group.vIdx.size(); j += 3) {
      for (std::size_t c = j; c < j + 3; ++c) {
        const std::size_t v = static_cast<std::size_t>(group.vIdx[c]) * 3;
        const std::size_t n = static_cast<std::size_t>(group.vnIdx[c]) * 3;
        vertices.insert(vertices.end(), {scene.v[v], scene.v[v + 1], scene.v[v + 2]});
        normals.insert(normals.end(), {scene.vn[n], scene.vn[n + 1], scene.vn[n + 2]});
        const auto index = static_cast<std::int32_t>(c);
        // The second triangle has corners 3, 4, 5 and is stored as 3, 4, -6. A plain minus sign
        // could not mark index 0, the complement can.
        polygons.push_back(c == j + 2 ? ~index : index);  // the last corner of a polygon is stored as -(i+1)
      }
      // k runs on across the groups, so progress refers to the whole scene and not to one group.
      if (ticker.Cancelled(k++, triangles)) return nullptr;
    }
    // An empty or unknown material name finds nothing. The three tests of this iterator below must
    // agree, since the material layer, its reference and the connection only make sense together.
    const auto material = materialIds.find(group.material);

    Node& geometry = objects.Add("Geometry", {geometryId, ObjectName{group.name, "Geometry"}, std::string("Mesh")});
    geometry.Add("Vertices", {std::move(vertices)});
    geometry.Add("PolygonVertexIndex", {std::move(polygons)});
    geometry.Add("GeometryVersion", {std::int32_t{124}});
    Node& normalLayer = geometry.Add("LayerElementNormal", {std::int32_t{0}});
    normalLayer.Add("Version", {std::int32_t{101}});
    normalLayer.Add("Name", {std::string()});
    // One normal per polygon corner, in the order of PolygonVertexIndex, which is how the loop
    // above filled both lists.
    normalLayer.Add("MappingInformationType", {std::string("ByPolygonVertex")});
    normalLayer.Add("ReferenceInformationType", {std::string("Direct")});
    normalLayer.Add("Normals", {std::move(normals)});
    if (material != materialIds.end()) {
      Node& materialLayer = geometry.Add("LayerElementMaterial", {std::int32_t{0}});
      materialLayer.Add("Version", {std::int32_t{101}});
      materialLayer.Add("Name", {std::string()});
      materialLayer.Add("MappingInformationType", {std::string("AllSame")});
      materialLayer.Add("ReferenceInformationType", {std::string("IndexToDirect")});
      // The single entry 0 applies to all polygons and means the first material connected to the
      // model, which is the connection added further down.
      materialLayer.Add("Materials", {std::vector<std::int32_t>{0}});
    }
    Node& layer = geometry.Add("Layer", {std::int32_t{0}});
    layer.Add("Version", {std::int32_t{100}});
    Node& normalRef = layer.Add("LayerElement");
    normalRef.Add("Type", {std::string("LayerElementNormal")});
    normalRef.Add("TypedIndex", {std::int32_t{0}});
    if (material != materialIds.end()) {
      Node& materialRef = layer.Add("LayerElement");
      materialRef.Add("Type", {std::string("LayerElementMaterial")});
      materialRef.Add("TypedIndex", {std::int32_t{0}});
    }

    Node& model = objects.Add("Model", {modelId, ObjectName{group.name, "Model"}, std::string("Mesh")});
    model.Add("Version", {std::int32_t{232}});
    model.Add("Culling", {std::string("CullingOff")});

    // Child first, then parent: the model hangs on the root 0, and the geometry and the material
    // hang on the model.
    connections.Add("C", {std::string("OO"), modelId, std::int64_t{0}});
    connections.Add("C", {std::string("OO"), geometryId, modelId});
    if (material != materialIds.end()) connections.Add("C", {std::string("OO"), material->second, modelId});
    ++models;
  }

  Node definitions{"Definitions", {}, {}};
  definitions.Add("Version", {std::int32_t{100}});
  // Each group adds a model and a geometry, so 3 groups and 2 materials give 8. Materials that no
  // group uses count as well, because they are written to Objects.
  definitions.Add("Count", {static_cast<std::int32_t>(2 * models + materialIds.size())});
  for (const auto& [type, count] :
       {std::pair<const char*, std::size_t>{"Model", models}, {"Geometry", models}, {"Material", materialIds.size()}}) {
    if (count == 0) continue;
    Node& objectType = definitions.Add("ObjectType", {std::string(type)});
    objectType.Add("Count", {static_cast<std::int32_t>(count)});
  }
  // The counts are known only after the objects are built, yet Definitions must stand before
  // Objects in the file, hence the late push in this order.
  nodes->push_back(std::move(definitions));
  nodes->push_back(std::move(objects));
  nodes->push_back(std::move(connections));
  return nodes;
}

// The target is taken here, so a path that cannot be written is reported before any work on the
// scene. Platform errors are rethrown as GE3D::Exception, the type callers of this library expect.
SceneWriter::SceneWriter(const CString& path, Form form) : m_path(path), m_form(form) {
  try {
    m_writer = std::make_unique<PLATFORM::AtomicFileWriter>(path);
  } catch (const PLATFORM::PlatformError& e) {
    throw GE3D::Exception(e.Message());
  }
}

SceneWriter::~SceneWriter() = default;

bool SceneWriter::Export(const OBJ2::ObjScene& scene, UTIL::ProgressBarIF1* progress) {
  const std::unique_ptr<std::vector<Node>> nodes = SceneNodes(scene, progress);
  // A cancelled export returns before anything is handed to the writer, and Commit is not reached.
  if (!nodes) return false;
  try {
    // Serialize finishes before Write is called, so a scene too large for the binary form throws
    // while nothing has been written.
    m_writer->Write(Serialize(*nodes, m_form));
    m_writer->Commit();
  } catch (const PLATFORM::PlatformError& e) {
    throw GE3D::Exception(e.Message());
  }
  return true;
}

}  // namespace FBX
