// The table view of a result table (quantities, search hits, collisions, mesh statistics): a read-only grid in a
// child frame of the model's window, one row per table row under the column captions, each row keyed by the STEP
// id of its instance. Picking one row selects that instance in the model's other views and shows its properties.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "App/GridData.h"
#include "App/VelaExport.h"
#include "App/VelaMVViewIF.h"
#include "LibMfc/MFCView.h"

class wxGrid;
class wxGridEvent;
class wxGridRangeSelectEvent;
class wxPrintout;
namespace STPIF {
class STPHelper;
}

class VELA_EXPORT VelaMVViewGrid2 : public MFC::MFCView, public VelaMVViewIF {
 public:
  VelaMVViewGrid2();
  ~VelaMVViewGrid2() override;

  // The name the next table view made by the framework takes (its frame's title is "<file>[<name>]").
  static void SetPendingName(const CString& name);

  // Fills the grid: the captions as column labels (a negative width keeps the grid's own), the row numbers as
  // row labels, the cells' texts (GetGridCellText), a row's surplus cells left out; the keys stay with the rows.
  // The cells are only read (their texts are kept). Only the rows of the model as it is are shown (RowsInModel).
  void SetTable(const CString& name, const GridHeader& header, const std::vector<std::vector<PSET::Property*>>& rows,
                const std::vector<std::int64_t>& keys);
  // The table's rows that stand for the model as it is now: a row keyed by an instance that is not in the
  // document's model (deleted, or undone) is left out until an undo or a redo brings the instance back; a row of
  // no instance (key 0) always stays. Indices into the rows SetTable was given, in their order.
  std::vector<std::size_t> RowsInModel() const;
  // The grid shows RowsInModel again (after the model's edits, deletes, undos and redos: OnUpdate, activation);
  // with a source, the rows are worked out again first when the model changed since the view last looked.
  void FollowModel();
  // The rows are worked out again by the source whenever the model changed since the view last looked: it gained
  // instances (more instances, or more that are not deleted: an undo or redo brought some back, or some were made),
  // so that an element deleted when the table was made is in it once it is back; or its document counted a change
  // (VelaMVDoc::NoteModelChanged: any write, a client's, the properties pane's, a command's, and any undo or redo),
  // so that every cell shows the value the model holds now. Without a source the rows of deleted instances are
  // only left out (RowsInModel).
  void VelaMVViewIF_SetTableSource(VelaTableSource source) override;
  void OnUpdate(wxView* sender, wxObject* hint) override;
  // The captions, then the texts of each row of RowsInModel (asked afresh, so an export never holds an element
  // that is not in the model), without the row numbers.
  std::vector<std::vector<CString>> GetTableText() const;
  const CString& GetTableName() const { return m_tableName; }
  wxGrid* GetGrid() const;
  // The instance of the shown row's key is selected in the other views and its properties shown; a row without an
  // instance (key 0, or no such instance in the current model) selects nothing and clears the properties.
  void SelectRow(int row);
  // Broadcasts the selection of the grid: one row selected -> that row; anything else -> nothing.
  void OnGridSelection();

  // VelaMVViewIF: a table has no meshes.
  void VelaMVViewIF_SetSelectStateAll(int) override {}
  void VelaMVViewIF_SetSelectState(std::vector<STPIF::Instance*>, int) override {}
  void VelaMVViewIF_ActivateFrame(bool maximize) override;
  CString VelaMVViewIF_GetTableName() const override { return m_tableName; }
  std::vector<std::vector<CString>> VelaMVViewIF_GetTableText() const override { return GetTableText(); }

  // The view's node leaves the tree with it.
  bool OnClose(bool deleteWindow) override;
  // A new file name or modified mark of the document: the frame's title keeps the table's name
  // (CChildFrame::UpdateTitle).
  void OnChangeFilename() override;
  // The framework's print and print preview commands print the table's texts in pages under the table's name.
  wxPrintout* OnCreatePrintout() override;
  // The table's texts (GetTableText) as one HTML table, the first row as its header; texts are escaped.
  static CString TableAsHtml(const CString& title, const std::vector<std::vector<CString>>& table);

  static constexpr int kRowLabelWidth = 35;

 protected:
  MFC::MFCChildFrame* CreateChildFrame(wxDocument* document, MFC::MFCMainFrameMDI* mainFrame) override;
  wxWindow* CreateViewWindow(MFC::MFCChildFrame* frame) override;

 private:
  void OnGridClick(wxGridEvent& event);
  // The document's IFC model; null without one.
  const STPIF::STPHelper* GetModel() const;
  // The grid's rows made again from the kept texts of the rows given, unless it shows them already.
  void FillRows(const std::vector<std::size_t>& rows);
  // The rows worked out again by the source when the model changed since the last look; the counts looked at are
  // kept.
  void FollowModelChanges() const;
  // The model's count of instances and of those not deleted.
  std::pair<std::size_t, std::size_t> ModelCounts() const;
  // The document's count of model changes (VelaMVDoc::GetModelChanges); 0 without one.
  std::uint64_t ModelChanges() const;

  CString m_tableName;
  GridHeader m_columns;
  // Every row's key and cell texts, as SetTable or the source gave them (the source may give them anew on a look).
  mutable std::vector<std::int64_t> m_keys;
  mutable std::vector<std::vector<CString>> m_texts;
  VelaTableSource m_source;
  mutable std::pair<std::size_t, std::size_t> m_seenCounts{0, 0};  // instances, and those not deleted
  mutable std::uint64_t m_seenChanges = 0;                         // the document's count of model changes
  mutable std::vector<std::size_t> m_shown;  // the rows the grid shows, in its order (none after new rows)

  wxDECLARE_DYNAMIC_CLASS(VelaMVViewGrid2);
};
