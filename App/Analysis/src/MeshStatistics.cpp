// The statistics of the display meshes of the current document.
#include "App/MeshStatistics.h"

#include <cstdint>

#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaDbDocument.h"
#include "App/VelaGridAccess.h"
#include "App/VelaMVDoc.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Base/Exception.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/Vector4d.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Util/ProgressBar.h"
#include "LibGL/Facet.h"
#include "LibGL/LineSegs.h"
#include "LibGL/Model.h"
#include "LibStepcode/Instance.h"

namespace {

// Cells are made without a parent or a name: the row that receives them owns them, and the header
// gives the columns their titles.
PSET::Property* Text(const CString& text) { return new PSET::PropertyStr(nullptr, L"", text); }
PSET::Property* Flag(bool value) { return new PSET::PropertyBool(nullptr, L"", value); }

CString IntText(long long value) {
  CString text;
  text.Format(L"%lld", value);
  return text;
}

// A mesh whose parent is missing or is no STEP instance gives null, so callers test the result
// before they read an id or a type.
const STPIF::Instance* SourceInstance(const GL3D::MeshA& mesh) {
  return dynamic_cast<const STPIF::Instance*>(mesh.m_parent);
}

// The cells every row has, around the kind's own: id, kind, source, then after the buffers the flags, colour,
// extent and placement.
std::vector<PSET::Property*> Row(const GL3D::MeshA& mesh, const wchar_t* kind, unsigned vertexName,
                                 const CString& normalText) {
  // The order of the pushes must match MeshStatisticsHeader, which has sixteen columns: nine up to
  // the deleted flag, then colour, minimum, maximum and the four matrix rows.
  std::vector<PSET::Property*> cells;
  cells.reserve(16);
  // The id is the low 32 bits of the mesh's address read as a signed number: low bits 0xFFFFFFF0
  // show as -16. It identifies a mesh for display and cannot be turned back into a pointer.
  const auto address = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&mesh));
  cells.push_back(Text(IntText(static_cast<std::int32_t>(address))));
  cells.push_back(Text(kind));
  const STPIF::Instance* source = SourceInstance(mesh);
  cells.push_back(Text(source ? source->GetEntName() : CString()));
  cells.push_back(Text(source ? IntText(source->GetId()) : CString()));
  cells.push_back(new PSET::PropertyInt(nullptr, L"", static_cast<std::int32_t>(vertexName)));
  cells.push_back(Text(normalText));
  // Every state other than the normal one counts as selected here.
  cells.push_back(Flag(mesh.m_state != GL3D::MeshA::kStateNormal));
  cells.push_back(Flag(mesh.IsVisible()));
  cells.push_back(Flag(mesh.IsDeleted()));
  cells.push_back(
      Text(ColorToStr(mesh.m_color.m_red, mesh.m_color.m_green, mesh.m_color.m_blue, mesh.m_color.m_alpha)));
  const GE3D::Extent3d& e = mesh.m_extent;
  cells.push_back(Text(GE3D::Point3d(e.m_minX, e.m_minY, e.m_minZ).ToStr(4)));
  cells.push_back(Text(GE3D::Point3d(e.m_maxX, e.m_maxY, e.m_maxZ).ToStr(4)));
  const GE3D::Matrix3d placement = mesh.GetPlacement();
  for (const auto& row : placement.entry) {
    cells.push_back(Text(GE3D::Vector4d(row[0], row[1], row[2], row[3]).ToStr(4)));
  }
  return cells;
}

// The progress message and position of the frame, when there is one.
void ShowProgress(const CString& text) {
  // Without an application context or a progress bar this does nothing, so the command also runs
  // where there is no frame.
  VelaAppContextIF* context = GetVelaAppContext();
  if (UTIL::ProgressBarIF1* progress = context ? context->GetProgressBar() : nullptr) {
    progress->ProgressBarIF1_SetMessage(text);
    double zero = 0.0;
    progress->ProgressBarIF1_SetPos(zero);
  }
}

}  // namespace

CString ColorToStr(float red, float green, float blue, float alpha) {
  CString text;
  text.Format(L"%f, %f, %f, %f", static_cast<double>(red), static_cast<double>(green), static_cast<double>(blue),
              static_cast<double>(alpha));
  return text;
}

GridHeader MeshStatisticsHeader() {
  return {
      {L"MESH ID", 150},           {L"MESH TYPE", 150},         {L"MESH SOURCE TYPE", 150}, {L"MESH SOURCE ID", 150},
      {L"MESH VERTEX VBOID", 150}, {L"MESH NORMAL VBOID", 150}, {L"MESH SELECTED", 150},    {L"MESH DISPLAY", 150},
      {L"MESH DELETED", 150},      {L"MESH COLOR", 250},        {L"MESH MIN", 250},         {L"MESH MAX", 250},
      {L"MESH MAT ROW1", 250},     {L"MESH MAT ROW2", 250},     {L"MESH MAT ROW3", 250},    {L"MESH MAT ROW4", 250}};
}

std::vector<PSET::Property*> GetFacetInfoRow(const GL3D::Facet& facet, const CString& normalText) {
  return Row(facet, L"FACET", facet.m_vboVertex.GetName(), normalText);
}

// Line meshes pass an empty normal text, which keeps the cell in place so that the later cells
// stay under their own headings.
std::vector<PSET::Property*> GetLineSegsInfoRow(const GL3D::LineSegs& lines) {
  return Row(lines, L"LINE", lines.m_vbo.GetName(), CString());
}

// Meshes without a source instance share the key 0, so the key does not identify a single row;
// several meshes of one source share its id too.
std::int64_t GetMeshRowKey(const GL3D::MeshA& mesh) {
  const STPIF::Instance* source = SourceInstance(mesh);
  return source ? source->GetId() : 0;
}

CString NextMeshStatisticsTitle() {
  // The counter lives as long as the process and is not tied to a document: the first title is
  // 3DMeshes#0, the next 3DMeshes#1.
  static int count = 0;
  CString title;
  title.Format(L"3DMeshes#%d", count++);
  return title;
}

void _CmdShowInforAbout3DMeshes() {
  // The title is taken before the checks below, so a run that ends in an exception still uses up
  // its number.
  const CString title = NextMeshStatisticsTitle();
  ShowProgress(L"Information about 3d meshes");
  VelaDbDocument* document = GetCurrentVelaDbDocument();
  if (!document || !document->FindDatabase()) throw GE3D::Exception(L"Open a ifc file.");
  const GL3D::Model* model = document->GetVelaDoc() ? document->GetVelaDoc()->GetModel() : nullptr;
  GE3D_ASSERT_IMPL(model != nullptr, L"FALSE", L"");
  std::vector<GridRec*> rows;
  // Deleted meshes are listed as well; their row says so in the MESH DELETED cell.
  for (const GL3D::Facet* facet : model->m_facets) {
    rows.push_back(new GridRec(GetFacetInfoRow(*facet, IntText(facet->m_vboNormal.GetName())), GetMeshRowKey(*facet)));
  }
  for (const GL3D::LineSegs* lines : model->m_lineSegs) {
    rows.push_back(new GridRec(GetLineSegsInfoRow(*lines), GetMeshRowKey(*lines)));
  }
  // With no sort keys the rows keep the order in which they were added, facets before lines. The
  // table takes over the raw rows and deletes them when the command returns.
  const GridData data(std::move(rows), {});
  AddGrid(2, title, MeshStatisticsHeader(), &data);
  ShowProgress(GetReadyText());
}
