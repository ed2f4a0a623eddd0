// The OBJ export: the STL export's collection with normals and colours, written as an OBJ file and its material
// file.
#include "App/ExportAsOBJ.h"

#include <wx/app.h>

#include <cmath>
#include <ctime>
#include <map>

#include "App/VelaDlgFile.h"
#include "App/VelaException.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/FileHelper.h"
#include "LibFile3d/FileObj.h"
#include "LibPlatform/TextConv.h"
#include "LibStepcode/Instance.h"

namespace {

bool IsFinite(const GE3D::Point3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Groups and materials both take their names from here, which is what ties a group to its colour:
// STEP id 42 gives "id42" in both files.
CString IdName(const STPIF::Instance* product) {
  CString name;
  name.Format(L"id%lld", static_cast<long long>(product->GetId()));
  return name;
}

}  // namespace

// Normals need the inverse transpose, not the matrix itself, to stay perpendicular under uneven
// scaling. With a scale of 2 along x, the normal (1,1,0) becomes (1,2,0) before it is scaled to
// unit length, and the surface direction (1,-1,0) becomes (2,-1,0): their dot product is still 0.
// The translation plays no part.
GE3D::Vector3d PlaceNormal(const GE3D::Vector3d& normal, const GE3D::Matrix3d& placement) {
  const auto& a = placement.entry;
  // The cofactors of the 3x3 part: (A^-1)^T = C / det(A); only the sign of the determinant matters here.
  double c[3][3];
  // Taking the indices modulo 3 yields the cofactors with their signs already in place, so no
  // alternating factor is needed.
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      c[i][j] = a[(i + 1) % 3][(j + 1) % 3] * a[(i + 2) % 3][(j + 2) % 3] -
                a[(i + 1) % 3][(j + 2) % 3] * a[(i + 2) % 3][(j + 1) % 3];
    }
  }
  const double det = a[0][0] * c[0][0] + a[0][1] * c[0][1] + a[0][2] * c[0][2];
  const double n[3] = {normal.x, normal.y, normal.z};
  double out[3];
  for (int i = 0; i < 3; ++i) {
    // A mirroring placement has a negative determinant, and without the sign change its normals
    // would point to the wrong side: mirroring x must turn (1,0,0) into (-1,0,0). A singular or
    // non-finite determinant falls back to the plain matrix.
    out[i] = det != 0.0 && std::isfinite(det) ? (c[i][0] * n[0] + c[i][1] * n[1] + c[i][2] * n[2]) * (det < 0 ? -1 : 1)
                                              : a[i][0] * n[0] + a[i][1] * n[1] + a[i][2] * n[2];
  }
  GE3D::Vector3d placed(out[0], out[1], out[2]);
  const double length = placed.length();
  // A zero vector, as a degenerate triangle gives, is returned as it is, since dividing by its
  // length would give nan.
  if (length > 0.0 && std::isfinite(length)) placed = GE3D::Vector3d(out[0] / length, out[1] / length, out[2] / length);
  return placed;
}

ExportAsOBJ::ExportAsOBJ(const CString& fileName) { m_fileName = fileName; }

ExportAsOBJ::~ExportAsOBJ() = default;

// The count is of floats, not points: 9 floats are one triangle. The base class stores the points
// and this override the normals, one list per call each, so that the same index finds both in
// WriteExportFile.
void ExportAsOBJ::MesherIfcStepcodeIF_AddFacet(STPIF::Instance* item, std::uint64_t count, const float* vertices,
                                               const float* normals) {
  ExportAsSTL::MesherIfcStepcodeIF_AddFacet(item, count, vertices, normals);
  GE3D_ASSERT_IMPL(count % 3 == 0, L"iBufferVerticesCnt % 3 == 0", L"");
  std::vector<GE3D::Vector3d> list;
  list.reserve(count / 3);
  for (std::uint64_t i = 0; normals && i + 2 < count; i += 3)
    list.emplace_back(normals[i], normals[i + 1], normals[i + 2]);
  // Pushed even when there are no normals: the empty list keeps later meshes of the item in step
  // with their facets.
  m_mapItemNormals[item].push_back(std::move(list));
}

void ExportAsOBJ::MesherIfcStepcodeIF_AddInstance(STPIF::Instance* product, STPIF::Instance* item, const float rgba[4],
                                                  const GE3D::Matrix3d& placement) {
  ExportAsSTL::MesherIfcStepcodeIF_AddInstance(product, item, rgba, placement);
  // Recorded even when the base class drops the instance for want of facets, so an element can get
  // a material without having a group.
  m_colors.push_back({product, rgba[0], rgba[1], rgba[2], rgba[3]});
}

CString ExportAsOBJ::GetOutputFileName() {
  if (!m_fileName.IsEmpty()) return m_fileName;
  // The material file is written too: the dialog asks before it replaces one, as it does for the OBJ file.
  return GetExportFileName({VelaDlgFile::FILE_OBJ}, L"_CmdExportAsOBJ", CString(),
                           [](const CString& path) { return std::vector<CString>{OBJ2::MtlPathFor(path)}; });
}

CString ExportAsOBJ::GetMtlFileName() const { return OBJ2::MtlPathFor(m_fileName); }

std::string ExportAsOBJ::GetHeader() {
  const CString title = wxTheApp ? CString(wxTheApp->GetAppDisplayName().ToStdWstring()) : CString(L"Kestrel");
  return "# " + PLATFORM::WideToUtf8(UTIL::FormatTime(static_cast<long long>(std::time(nullptr))).View()) + "\n# " +
         PLATFORM::WideToUtf8(title.View()) + "\n#\n";
}

void ExportAsOBJ::WriteExportFile() {
  const std::string header = GetHeader();
  const CString mtlPath = GetMtlFileName();
  OBJ2::ObjModel model;
  model.m_header = header;
  // Only the name after the last slash is written, so the reference does not depend on the folder:
  // "/a/b.mtl" becomes "b.mtl". Without a slash the whole name is kept.
  model.m_mtllibs = {mtlPath.Mid(mtlPath.ReverseFind(L'/') + 1)};

  // Counts the corners written so far over all groups, from 0. Corners are not shared between
  // triangles, so one number serves as both the vertex and the normal index.
  int w = 0;
  for (const Placement* record : ShownPlacements()) {
    const auto facets = m_mapItemFacets.find(record->item);
    if (facets == m_mapItemFacets.end()) continue;
    const auto normals = m_mapItemNormals.find(record->item);
    const CString name = IdName(record->product);
    // The group records the index of its first corner, so it must be added before its triangles:
    // after a first group of two triangles the next one starts at 6.
    model.m_groups.push_back({name, name, w});
    for (std::size_t m = 0; m < facets->second.size(); ++m) {
      const std::vector<GE3D::Point3d>& points = facets->second[m];
      const std::vector<GE3D::Vector3d>* meshNormals =
          normals != m_mapItemNormals.end() && m < normals->second.size() ? &normals->second[m] : nullptr;
      for (std::size_t t = 0; t + 2 < points.size(); t += 3) {
        GE3D::Point3d placed[3];
        bool finite = true;
        for (int c = 0; c < 3; ++c) {
          // Works on a copy because transformBy changes the point in place, and the stored points
          // are needed again for other placements of the same item.
          placed[c] = points[t + c];
          placed[c].transformBy(record->mat);
          finite = finite && IsFinite(placed[c]);
        }
        if (!finite) continue;  // a point the mesher could not compute: no reader takes "nan"
        for (int c = 0; c < 3; ++c) {
          model.m_v.insert(model.m_v.end(), {placed[c].x, placed[c].y, placed[c].z});
          GE3D::Vector3d n;
          if (meshNormals && t + c < meshNormals->size()) {
            n = PlaceNormal((*meshNormals)[t + c], record->mat);
          } else {
            // With no stored normal for the corner, the flat normal of the unplaced triangle is
            // used; it goes through the same placement as a stored one.
            n = PlaceNormal((points[t + 1] - points[t]).crossProduct(points[t + 2] - points[t]), record->mat);
          }
          model.m_vn.insert(model.m_vn.end(), {n.x, n.y, n.z});
          model.m_vIdx.push_back(w);
          model.m_vnIdx.push_back(w);
          ++w;
        }
      }
    }
  }
  // One material per shown element, its first colour, in the order of the elements' STEP ids.
  std::map<std::int64_t, const Color*> firstColor;
  // try_emplace keeps the first colour of an id and ignores later ones. The map holds pointers
  // into m_colors, which must not grow while they are in use.
  for (const Color& color : m_colors) firstColor.try_emplace(color.product->GetId(), &color);
  std::vector<OBJ2::MtlMaterial> materials;
  for (const auto& [id, color] : firstColor) {
    if (!IsShownInMainView(color->product)) continue;
    materials.push_back({IdName(color->product), color->red, color->green, color->blue, color->alpha});
  }
  // Both files or neither: a material file that cannot be replaced leaves the OBJ file as it was too.
  OBJ2::FileReadWriterObjAscii2 writer(m_fileName, m_pProgressBar);
  if (!writer.WriteWithMaterials(model, mtlPath, header, materials)) throw VelaExceptionCanceled();
}

// The base Execute calls back into the overrides above while meshing and then into
// WriteExportFile, so the lists must be emptied first. Normals left from an earlier run would
// shift the indices against the new facets.
void ExportAsOBJ::Execute() {
  m_colors.clear();
  m_mapItemNormals.clear();
  ExportAsSTL::Execute();
}
