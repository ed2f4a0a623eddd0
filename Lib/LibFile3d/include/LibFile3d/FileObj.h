// Wavefront OBJ files with their MTL material files: a polygon model written as text (CR LF lines, "%f" numbers
// in the C locale whatever the process locale, names as UTF-8), and a reader of exactly what this writer and the
// material writer produce.
//
// Writers replace the target only when the whole file is on disk (temporary file beside it, fsync, rename): a
// cancelled or failed write leaves the target as it was. A file that cannot be made or written raises
// GE3D::Exception with the path and the system's reason; a model that breaks the writer's invariants is refused
// with a GE3D::Exception naming the broken rule before anything is written.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Lib3d/Util/ProgressBar.h"
#include "LibPlatform/CString.h"

namespace OBJ2 {

struct ObjGroup {
  CString m_name;
  CString m_material;  // empty: no "usemtl" line
  int m_start = 0;     // where the group's faces begin in the index lists
};

// The model handed to the writer. Invariants (checked by Check): three values per vertex, texture entry and
// normal; the groups' starts rise, are multiples of 3 and do not pass the number of vertices; that number is a
// multiple of 3 when there are groups; the vertex index list holds at least one entry per vertex and the normal
// index list at least as many as the vertex index list; every index refers to an existing vertex or normal.
struct ObjModel {
  std::string m_header;  // written first, unchanged (comment lines, each ending with a line feed)
  std::vector<CString> m_mtllibs;
  std::vector<double> m_v;
  std::vector<double> m_vt;
  std::vector<double> m_vn;
  std::vector<ObjGroup> m_groups;
  std::vector<int> m_vIdx;   // 0-based, three per triangle
  std::vector<int> m_vtIdx;  // kept, never written
  std::vector<int> m_vnIdx;  // 0-based, parallel to m_vIdx
};

// One entry of a material file.
struct MtlMaterial {
  CString m_name;
  double m_red = 0.0;
  double m_green = 0.0;
  double m_blue = 0.0;
  double m_alpha = 1.0;  // "d" is written only below 0.99
};

// The base of the OBJ file workers.
class FileReadWriterObjA {
 public:
  virtual ~FileReadWriterObjA() = default;
};

class FileReadWriterObjAscii2 {
 public:
  // One write of one file. Progress ("Write obj file...") and the cancel flag go through the sink every 500
  // triangles; a null sink reports nothing.
  class Imp;

  FileReadWriterObjAscii2(const CString& fileName, UTIL::ProgressBarIF1* progress);
  virtual ~FileReadWriterObjAscii2();
  FileReadWriterObjAscii2(const FileReadWriterObjAscii2&) = delete;
  FileReadWriterObjAscii2& operator=(const FileReadWriterObjAscii2&) = delete;

  // True when written; false when cancelled (the target untouched).
  bool Write(const ObjModel& model);
  // The OBJ file and its material file, written all or none: both targets are taken first (a target that cannot
  // be replaced is refused before anything is written), both files are completed on disk, and only then do they
  // replace their targets together (PLATFORM::CommitTogether). True when written; false when cancelled (both
  // targets untouched).
  bool WriteWithMaterials(const ObjModel& model, const CString& mtlPath, const std::string& mtlHeader,
                          const std::vector<MtlMaterial>& materials);
  // The first broken invariant of the model as a GE3D::Exception; nothing when the model is sound.
  static void Check(const ObjModel& model);

 private:
  Imp* m_imp;
};

// The material file: the header, then per material "newmtl", "Kd" and, for an alpha below 0.99, "d".
void WriteMtlFile(const CString& fileName, const std::string& header, const std::vector<MtlMaterial>& materials);

// The material file that goes with an OBJ file: the extension ".obj" (any letter case) of the file's name replaced
// by ".mtl"; a name without it gets ".mtl" appended, so the material file never replaces the OBJ file.
CString MtlPathFor(const CString& objPath);

// What the reader gives back: the vertices and normals of the file and its groups with their triangles.
struct ObjScene {
  struct Group {
    std::string name;
    std::string material;
    std::vector<int> vIdx;   // 0-based, three per triangle
    std::vector<int> vnIdx;  // 0-based, parallel to vIdx
  };
  std::vector<double> v;
  std::vector<double> vn;
  std::vector<Group> groups;  // groups without faces left out
  std::vector<std::string> mtllibs;
  std::vector<MtlMaterial> materials;  // names as UTF-8 in CString
};

// Reads an OBJ file as this library writes it (comments, v, vt, vn, g, usemtl, "f a//b a//b a//b", mtllib) and
// then each material file it names, beside it (comments, newmtl, Kd, d). Anything else, an index outside its list
// or a number that does not read is refused with a GE3D::Exception naming the file and the line.
ObjScene ReadObjScene(const CString& objPath);

}  // namespace OBJ2
