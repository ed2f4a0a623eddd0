// The statistics of the current document's display meshes: one row per facet mesh, then one per line mesh, with
// its kind, source instance, vertex buffers, flags, colour, extent and placement, in a new table under Misc.
#pragma once

#include <cstdint>
#include <vector>

#include "App/GridData.h"
#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

namespace GL3D {
class Facet;
class LineSegs;
class MeshA;
}  // namespace GL3D
namespace PSET {
class Property;
}

// "%f, %f, %f, %f" of the four components (C locale).
VELA_EXPORT CString ColorToStr(float red, float green, float blue, float alpha);
// The 16 columns: "MESH ID" to "MESH MAT ROW4".
VELA_EXPORT GridHeader MeshStatisticsHeader();
// The 16 cells of a facet's row (normalText: its "MESH NORMAL VBOID" cell) and of a line mesh's row.
VELA_EXPORT std::vector<PSET::Property*> GetFacetInfoRow(const GL3D::Facet& facet, const CString& normalText);
VELA_EXPORT std::vector<PSET::Property*> GetLineSegsInfoRow(const GL3D::LineSegs& lines);
// A row's key: the STEP id of the mesh's source when it is a STEP instance, else 0 (selects nothing).
VELA_EXPORT std::int64_t GetMeshRowKey(const GL3D::MeshA& mesh);
// The next table name, "3DMeshes#%d" numbered from 0 in the order of the runs since the program started.
VELA_EXPORT CString NextMeshStatisticsTitle();
// The whole run: the next table name (taken whatever happens next), the progress message "Information about 3d
// meshes", the rows of every mesh of the current document's display model, deleted and hidden ones too, in the
// model's order, and the table under Misc; then "Ready" at position 0. No document or no database:
// GE3D::Exception "Open a ifc file."; no display model: the assertion "FALSE".
VELA_EXPORT void _CmdShowInforAbout3DMeshes();
