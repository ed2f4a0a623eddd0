// The table views of the current document as the analysis functions reach them: find one by name, open a new one
// from a table model under a view group, and the display model of the main 3D view.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "App/GridData.h"
#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

namespace GL3D {
class Model;
}
namespace UTIL {
class TreeNode;
}

class VelaMVViewIF;

// The current document's table view of that name, or null; VelaException "Open a ifc file." without a document.
VELA_EXPORT VelaMVViewIF* FindVelaMVViewGrid2(const CString& name);
// How a table's rows are worked out over its model as it is now (the search or take-off run again).
using GridSource = std::function<std::unique_ptr<GridData>()>;
// A new table view of the name in the current document, filled with the header and the rows (the data stay the
// caller's), with its node under the view group of the kind: 0 Searches, 1 Quantities, 2 Misc (any other kind
// fails the assertion "FALSE"). The rows' cells and keys go to _AddGrid. With a source, the view works its rows
// out again whenever the model gains instances (undo or redo of a deletion, a creation): a table made while an
// element was deleted holds it once it is back.
VELA_EXPORT void AddGrid(int kind, const CString& name, const GridHeader& header, const GridData* data,
                         GridSource source = {});
// The one group of the kind within two levels of the current document's tree root (assertion
// "viewGroups.size() == 1") becomes the parent of _addGrid. The cells are only read. Both return the view.
VELA_EXPORT VelaMVViewIF* _AddGrid(int kind, const CString& name, const GridHeader& header,
                                   const std::vector<std::vector<PSET::Property*>>& rows,
                                   const std::vector<std::int64_t>& keys);
// Opens the table view of the name (none of that name may exist yet: assertion "!view_grid"), fills it and
// shows its node under the parent. The view and its node are view state: no undo unit is recorded and the
// document's modified flag stays as it was.
VELA_EXPORT VelaMVViewIF* _addGrid(UTIL::TreeNode* parent, const CString& name, const GridHeader& header,
                                   const std::vector<std::vector<PSET::Property*>>& rows,
                                   const std::vector<std::int64_t>& keys);
// The display model of the current document's main 3D view; null when there is none.
VELA_EXPORT GL3D::Model* GetMainDisplayModel();
