// The table views of the current document as the analysis functions reach them: find one by name, open a new one
// from a table model under a view group, and the display model of the main 3D view.
#pragma once

#include "App/GridData.h"
#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

namespace GL3D {
class Model;
}

class VelaMVViewIF;

// The current document's table view of that name, or null; VelaException "Open a ifc file." without a document.
VELA_EXPORT VelaMVViewIF* FindVelaMVViewGrid2(const CString& name);
// A new table view of the name in the current document (assertion "!view_grid" when one exists), filled with the
// header and the rows (the data stay the caller's), with its node under the view group of the kind: 0 Searches,
// 1 Quantities, 2 Misc (any other kind fails the assertion "FALSE").
VELA_EXPORT void AddGrid(int kind, const CString& name, const GridHeader& header, const GridData* data);
// The display model of the current document's main 3D view; null when there is none.
VELA_EXPORT GL3D::Model* GetMainDisplayModel();
