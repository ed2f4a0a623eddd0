// FBX 7.4 files, binary (signature "Kaydara FBX Binary", version 7400, 32-bit node records, footer) or ASCII
// ("; FBX 7.4.0 project file"), written from a tree of nodes; and the scene of an OBJ file with its materials as
// such a tree: one Model with its Geometry per group (vertices, polygon indices, normals by polygon vertex), one
// Material per material entry (diffuse colour, opacity), and their connections.
//
// Files are written through an atomic replace: the target changes only when the whole file is on disk; a
// cancelled or failed write leaves it as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Lib3d/Util/ProgressBar.h"
#include "LibFile3d/FileObj.h"
#include "LibPlatform/CString.h"

namespace PLATFORM {
class AtomicFileWriter;
}

namespace FBX {

// The writer's name and version, for diagnostics and the files' "Creator".
inline constexpr const char* kWriterName = "Kestrel FBX writer";
inline constexpr const char* kWriterVersion = "1.0";

enum class Form { Binary, Ascii };

// An object's name with its class: "name\x00\x01Class" in the binary form, "Class::name" in the ASCII form.
struct ObjectName {
  std::string name;
  std::string cls;
  bool operator==(const ObjectName&) const = default;
};

using Value = std::variant<std::int32_t, std::int64_t, double, std::string, ObjectName, std::vector<double>,
                           std::vector<std::int32_t>>;

struct Node {
  std::string name;
  std::vector<Value> props;
  std::vector<Node> children;

  Node& Add(std::string childName, std::vector<Value> childProps = {}) {
    children.push_back({std::move(childName), std::move(childProps), {}});
    return children.back();
  }
};

// The whole file of the top-level nodes in either form.
std::string Serialize(const std::vector<Node>& nodes, Form form);

// The FBX writer of one file: the target is opened (a temporary beside it) when the writer is made, which raises
// GE3D::Exception with the path and the system's reason when it cannot be; Export builds and writes the scene.
class SceneWriter {
 public:
  SceneWriter(const CString& path, Form form);
  ~SceneWriter();
  SceneWriter(const SceneWriter&) = delete;
  SceneWriter& operator=(const SceneWriter&) = delete;

  // True when written; false when cancelled through the sink, asked every 500 triangles (the target untouched).
  bool Export(const OBJ2::ObjScene& scene, UTIL::ProgressBarIF1* progress);

 private:
  CString m_path;
  Form m_form;
  std::unique_ptr<PLATFORM::AtomicFileWriter> m_writer;
};

// The nodes of the scene (FBXHeaderExtension, GlobalSettings, Definitions, Objects, Connections); null when
// cancelled through the sink.
std::unique_ptr<std::vector<Node>> SceneNodes(const OBJ2::ObjScene& scene, UTIL::ProgressBarIF1* progress);

// The writers by their descriptions, "FBX binary (*.fbx)" and "FBX ascii (*.fbx)"; false for any other.
bool FindWriterByDescription(const std::string& description, Form& form);

}  // namespace FBX
