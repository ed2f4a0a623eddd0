// The table views of the current document as the analysis functions reach them, through the application context.
#include "App/VelaGridAccess.h"

#include <cstdint>
#include <vector>

#include "App/TreeNodeView.h"
#include "App/TreeNodeViewGroup.h"
#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaDbDatabaseA.h"
#include "App/VelaDbDocument.h"
#include "App/VelaException.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVViewIF.h"
#include "App/VelaTreePaneIF.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/DocUndoMgr.h"
#include "Lib3d/Util/TreeNode.h"

namespace {

// The current document's framework document, or null.
VelaMVDoc* CurrentVelaMVDoc() {
  VelaDbDocument* document = GetCurrentVelaDbDocument();
  return document ? document->GetVelaDoc() : nullptr;
}

}  // namespace

// A missing document throws, while a missing context comes back as null, so callers have both
// outcomes to handle.
VelaMVViewIF* FindVelaMVViewGrid2(const CString& name) {
  VelaMVDoc* doc = CurrentVelaMVDoc();
  if (!doc) throw VelaException(L"Open a ifc file.");
  VelaAppContextIF* context = GetVelaAppContext();
  return context ? context->FindTableView(doc, name) : nullptr;
}

// Unlike FindVelaMVViewGrid2, this reports a missing document as null instead of throwing.
GL3D::Model* GetMainDisplayModel() {
  VelaMVDoc* doc = CurrentVelaMVDoc();
  return doc ? doc->GetModel() : nullptr;
}

namespace {

// The active framework document with its application document, which table views open over.
VelaMVDoc* CurrentTableDocument() {
  VelaAppContextIF* context = GetVelaAppContext();
  VelaMVDoc* doc = context ? context->GetActiveVelaMVDoc() : nullptr;
  // One check covers a missing context, no active document and no application document, so callers
  // may use the context and m_velaDocument without testing them again.
  if (!doc || !doc->m_velaDocument) throw VelaException(L"Open a ifc file.");
  return doc;
}

}  // namespace

// Splits the records into two parallel vectors, where keys[i] belongs to rows[i], and opens the
// table with them; null data opens it without rows. A non-empty source is then installed on the
// view to produce the rows anew as text.
void AddGrid(int kind, const CString& name, const GridHeader& header, const GridData* data, GridSource source) {
  std::vector<std::vector<PSET::Property*>> rows;
  std::vector<std::int64_t> keys;
  if (data) {
    for (const GridRec* row : data->m_recs) {
      rows.push_back(row->m_recs);
      keys.push_back(row->m_key);
    }
  }
  VelaMVViewIF* view = _AddGrid(kind, name, header, rows, keys);
  if (!view || !source) return;
  // Counted now and captured by value, because the callback can run after the caller's header is
  // gone.
  const std::size_t columns = header.size();
  view->VelaMVViewIF_SetTableSource([source = std::move(source), columns] {
    VelaTableRows table;
    // The data lives only for this call, so the cells leave as text and not as Property pointers,
    // which could dangle.
    const std::unique_ptr<GridData> made = source();
    if (!made) return table;
    for (const GridRec* row : made->m_recs) {
      std::vector<CString> texts;
      // Cells beyond the header are dropped and short rows are not padded: with 3 columns, 5 cells
      // give 3 texts and 2 cells give 2.
      for (std::size_t k = 0; k < row->m_recs.size() && k < columns; ++k)
        texts.push_back(GetGridCellText(row->m_recs[k]));
      table.texts.push_back(std::move(texts));
      table.keys.push_back(row->m_key);
    }
    return table;
  });
}

VelaMVViewIF* _AddGrid(int kind, const CString& name, const GridHeader& header,
                       const std::vector<std::vector<PSET::Property*>>& rows, const std::vector<std::int64_t>& keys) {
  VelaMVDoc* doc = CurrentTableDocument();
  UTIL::TreeNode* root =
      doc->m_velaDocument->GetDatabase() ? doc->m_velaDocument->GetDatabase()->GetRootNode() : nullptr;
  std::vector<UTIL::TreeNode*> viewGroups;
  switch (kind) {
    case 0:
      CollectViewGroups<TreeNodeViewGroupSearch>(root, viewGroups);
      break;
    case 1:
      CollectViewGroups<TreeNodeViewGroupQuantity>(root, viewGroups);
      break;
    case 2:
      CollectViewGroups<TreeNodeViewGroupMisc>(root, viewGroups);
      break;
    default:
      GE3D_ASSERT_FALSE();
  }
  // An unknown kind collects nothing and fails here too; front() below needs the one group.
  GE3D_ASSERT_IMPL(viewGroups.size() == 1, L"viewGroups.size() == 1", L"");
  return _addGrid(viewGroups.front(), name, header, rows, keys);
}

VelaMVViewIF* _addGrid(UTIL::TreeNode* parent, const CString& name, const GridHeader& header,
                       const std::vector<std::vector<PSET::Property*>>& rows, const std::vector<std::int64_t>& keys) {
  VelaMVDoc* doc = CurrentTableDocument();
  // Not tested for null, since CurrentTableDocument has already thrown in that case.
  VelaAppContextIF* context = GetVelaAppContext();
  // A name identifies one table per document, so callers look it up before adding.
  const VelaMVViewIF* existing = context->FindTableView(doc, name);
  GE3D_ASSERT_IMPL(!existing, L"!view_grid", L"");
  // A table and its node are view state: opening one is no step to undo and leaves the model unmodified.
  UTIL::DocUndoMgr::DisableScope noUndo(*doc->GetUndoMgr());
  VelaMVViewIF* view = context->OpenTableView(doc, name, header, rows, keys);
  // Thrown before the node is built, so a failed opening leaves no entry in the tree.
  if (!view) throw VelaException(L"The table view could not be opened.");
  auto* node = new TreeNodeViewSpread(parent, view, name);
  // The node is created under its parent even when there is no pane to show it.
  if (VelaTreePaneIF* pane = context->GetTreePane()) pane->AddTreeNode(node);
  doc->UpdateAllViews();
  return view;
}
