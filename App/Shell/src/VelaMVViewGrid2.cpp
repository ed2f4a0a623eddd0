// The table view and the access functions that find, open and fill table views of the current document.
#include "App/VelaMVViewGrid2.h"

#include <wx/grid.h>
#include <wx/html/htmprint.h>

#include "App/CChildFrame.h"
#include "App/TreeNodeView.h"
#include "App/TreeNodeViewGroup.h"
#include "App/VelaApp.h"
#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaDbDatabaseA.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaErrorLadder.h"
#include "App/VelaException.h"
#include "App/VelaGridAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaTreeAccess.h"
#include "App/VelaTreePaneIF.h"
#include "App/VelaViewAccess.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/TreeNode.h"
#include "LibMfc/MFCChildFrame.h"
#include "LibMfc/MFCMainFrameMDI.h"
#include "LibMfc/WxText.h"
#include "LibSdai/InstMgr.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

// Shows a named table of model data in a read-only grid whose rows may each stand for a model
// instance. Texts and instance keys are held in two parallel lists, and a third list maps each
// grid row to its place in them, so rows can drop out of the grid without the data being touched.
// Updates, activation and printing first compare the model with what was last seen, ask the table
// source for fresh rows if needed, then leave out rows whose instance is gone. Clicks travel the
// other way, from grid row to key to instance, and are broadcast as a selection.
wxIMPLEMENT_DYNAMIC_CLASS(VelaMVViewGrid2, MFC::MFCView);

namespace {

// wxWidgets creates the view through its default constructor, which takes no arguments, so the
// name waits here. It must be set before the view is created, and it stays in force for later
// views until it is set again.
CString& PendingName() {
  static CString name;
  return name;
}

}  // namespace

VelaMVViewGrid2::VelaMVViewGrid2() : m_tableName(PendingName()) {}

VelaMVViewGrid2::~VelaMVViewGrid2() = default;

void VelaMVViewGrid2::SetPendingName(const CString& name) { PendingName() = name; }

wxGrid* VelaMVViewGrid2::GetGrid() const { return dynamic_cast<wxGrid*>(GetViewWindow()); }

MFC::MFCChildFrame* VelaMVViewGrid2::CreateChildFrame(wxDocument* document, MFC::MFCMainFrameMDI* mainFrame) {
  return new CChildFrame(document, this, mainFrame, m_tableName);
}

wxWindow* VelaMVViewGrid2::CreateViewWindow(MFC::MFCChildFrame* frame) {
  auto* grid = new wxGrid(frame, wxID_ANY);
  // The grid starts with no rows or columns; SetTable supplies both. Row selection mode makes a
  // click on any cell select its whole row, which OnGridSelection relies on when it reads the
  // selected rows.
  grid->CreateGrid(0, 0, wxGrid::wxGridSelectRows);
  grid->EnableEditing(false);
  grid->EnableDragGridSize(false);
  grid->SetRowLabelSize(kRowLabelWidth);
  grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &VelaMVViewGrid2::OnGridClick, this);
  grid->Bind(wxEVT_GRID_LABEL_LEFT_CLICK, &VelaMVViewGrid2::OnGridClick, this);
  BindViewWindowEvents(grid);
  return grid;
}

void VelaMVViewGrid2::SetTable(const CString& name, const GridHeader& header,
                               const std::vector<std::vector<PSET::Property*>>& rows,
                               const std::vector<std::int64_t>& keys) {
  m_tableName = name;
  m_columns = header;
  // Keys and texts must stay the same length, because RowsInModel walks the keys and FillRows uses
  // the resulting indices on the texts. Rows without a given key get 0, meaning no instance, and
  // surplus keys are ignored.
  m_keys.assign(rows.size(), 0);
  for (std::size_t j = 0; j < rows.size() && j < keys.size(); ++j) m_keys[j] = keys[j];
  m_texts.assign(rows.size(), {});
  for (std::size_t j = 0; j < rows.size(); ++j) {
    // Cells beyond the last header column are dropped, since the grid has no column to show them
    // in.
    for (std::size_t k = 0; k < rows[j].size() && k < header.size(); ++k)
      m_texts[j].push_back(GetGridCellText(rows[j][k]));
  }
  wxGrid* grid = GetGrid();
  GE3D_ASSERT(grid);
  grid->BeginBatch();
  if (grid->GetNumberCols() > 0) grid->DeleteCols(0, grid->GetNumberCols());
  grid->AppendCols(static_cast<int>(header.size()));
  for (std::size_t i = 0; i < header.size(); ++i) {
    const int col = static_cast<int>(i);
    grid->SetColLabelValue(col, MFC::ToWx(header[i].first));
    // A negative width leaves the column at the grid's default size.
    if (header[i].second >= 0) grid->SetColSize(col, header[i].second);
  }
  grid->EndBatch();
  // New content can yield the same row indices as the old, and FillRows would then take the grid
  // for up to date. Clearing the list makes it write the cells again.
  m_shown.clear();
  FillRows(RowsInModel());
}

// Gives null as soon as one link from document to IFC database is absent, and callers treat that
// as having no model to ask.
const STPIF::STPHelper* VelaMVViewGrid2::GetModel() const {
  auto* doc = dynamic_cast<VelaMVDoc*>(wxView::GetDocument());
  VelaDbDocument* document = doc ? doc->m_velaDocument : nullptr;
  auto* database = document ? dynamic_cast<VelaDbDatabaseIfc*>(document->FindDatabase()) : nullptr;
  return database ? database->m_stp : nullptr;
}

std::vector<std::size_t> VelaMVViewGrid2::RowsInModel() const {
  const STPIF::STPHelper* model = GetModel();
  std::vector<std::size_t> rows;
  rows.reserve(m_keys.size());
  for (std::size_t j = 0; j < m_keys.size(); ++j) {
    // A row of no instance (key 0) stays; so does every row while the table has no model to ask.
    const STPIF::Instance* instance = model && m_keys[j] != 0 ? model->FindInstanceById(m_keys[j]) : nullptr;
    if (model && m_keys[j] != 0 && (!instance || instance->IsDeleted())) continue;
    rows.push_back(j);
  }
  return rows;
}

void VelaMVViewGrid2::FillRows(const std::vector<std::size_t>& rows) {
  // The row count is compared as well because a cleared list equals an empty result: a table that
  // has just lost its last row would otherwise keep the old rows on screen.
  if (rows == m_shown && GetGrid() && GetGrid()->GetNumberRows() == static_cast<int>(rows.size())) return;
  wxGrid* grid = GetGrid();
  GE3D_ASSERT(grid);
  // Maps grid rows to table rows. With keys 5, 0, 9 and instance 5 deleted, this holds 1, 2, so
  // grid row 0 shows table row 1 although its label reads 1.
  m_shown = rows;
  grid->BeginBatch();
  grid->ClearSelection();
  if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
  grid->AppendRows(static_cast<int>(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i);
    grid->SetRowLabelValue(row, wxString::Format("%d", row + 1));
    const std::vector<CString>& texts = m_texts[rows[i]];
    for (std::size_t k = 0; k < texts.size(); ++k) grid->SetCellValue(row, static_cast<int>(k), MFC::ToWx(texts[k]));
  }
  grid->EndBatch();
}

std::pair<std::size_t, std::size_t> VelaMVViewGrid2::ModelCounts() const {
  const STPIF::STPHelper* model = GetModel();
  const STPIF::STPInstMgr* instances = model ? model->GetDataInstMgr() : nullptr;
  if (!instances) return {0, 0};
  // The first number is the manager's instance count, the second the live count; growth in either
  // makes FollowModelChanges ask the source again.
  return {static_cast<std::size_t>(instances->GetSdaiInstMgr().InstanceCount()), instances->GetLiveCount()};
}

std::uint64_t VelaMVViewGrid2::ModelChanges() const {
  const auto* doc = dynamic_cast<const VelaMVDoc*>(wxView::GetDocument());
  return doc ? doc->GetModelChanges() : 0;
}

void VelaMVViewGrid2::VelaMVViewIF_SetTableSource(VelaTableSource source) {
  m_source = std::move(source);
  // The present state becomes the baseline, so the source is not called until the model differs
  // from it.
  m_seenCounts = ModelCounts();
  m_seenChanges = ModelChanges();
}

void VelaMVViewGrid2::FollowModelChanges() const {
  if (!m_source) return;
  const std::pair<std::size_t, std::size_t> counts = ModelCounts();
  const std::uint64_t changes = ModelChanges();
  const bool gained = counts.first > m_seenCounts.first || counts.second > m_seenCounts.second;
  if (!gained && changes == m_seenChanges) {
    // A mere loss needs no new rows, as RowsInModel drops them, but the lower count must be
    // remembered. If the live count goes from 10 to 8 and then 9, the last step is seen as a gain
    // only because 8 was stored.
    m_seenCounts = counts;
    return;
  }
  VelaTableRows rows = m_source();
  m_keys = std::move(rows.keys);
  m_texts = std::move(rows.texts);
  // Missing keys become 0 and surplus ones are cut off, which keeps both lists equally long.
  m_keys.resize(m_texts.size(), 0);
  m_shown.clear();  // the grid's rows stand for the old ones: it is filled anew
  // Counted only once the rows are made: a source that failed is asked again at the next look.
  m_seenCounts = counts;
  m_seenChanges = changes;
}

void VelaMVViewGrid2::FollowModel() {
  if (!GetGrid()) return;
  FollowModelChanges();
  FillRows(RowsInModel());
}

void VelaMVViewGrid2::OnUpdate(wxView* sender, wxObject* hint) {
  MFC::MFCView::OnUpdate(sender, hint);
  RunReportingErrors([&] { FollowModel(); });
}

std::vector<std::vector<CString>> VelaMVViewGrid2::GetTableText() const {
  std::vector<std::vector<CString>> table;
  std::vector<CString> captions;
  for (const auto& column : m_columns) captions.push_back(column.first);
  table.push_back(captions);
  // The rows of the model as it is now, whatever the grid last showed.
  FollowModelChanges();
  for (const std::size_t row : RowsInModel()) table.push_back(m_texts[row]);
  return table;
}

void VelaMVViewGrid2::SelectRow(int row) {
  std::vector<STPIF::Instance*> instances;
  // A row outside the shown list, such as -1, maps to one past the last key, which gives key 0 and
  // so an empty selection.
  const std::size_t shown = row >= 0 && static_cast<std::size_t>(row) < m_shown.size() ? m_shown[row] : m_keys.size();
  const std::int64_t key = shown < m_keys.size() ? m_keys[shown] : 0;
  VelaDbDatabaseIfc* database = GetCurrentDbDatabaseIfc();
  // Without a current IFC model, or for a key that names no instance of it (any more), nothing is selected.
  if (key != 0 && database && database->m_stp) {
    STPIF::Instance* instance = database->m_stp->FindInstanceById(key);
    if (instance && !instance->IsDeleted()) instances.push_back(instance);
  }
  BroadcastSelection(this, instances, 2);
}

void VelaMVViewGrid2::OnGridSelection() {
  const wxGrid* grid = GetGrid();
  if (!grid) return;
  const wxArrayInt rows = grid->GetSelectedRows();
  if (rows.size() == 1) {
    SelectRow(rows[0]);
  } else {
    // With no row or several rows selected, an empty selection is broadcast.
    BroadcastSelection(this, {}, 2);
  }
}

void VelaMVViewGrid2::OnGridClick(wxGridEvent& event) {
  // Without this the grid would not handle the click itself and no row would become selected.
  event.Skip();
  // The grid selects the row in its own handling of the click, after this handler.
  CallAfter([this] { RunReportingErrors([&] { OnGridSelection(); }); });
}

void VelaMVViewGrid2::VelaMVViewIF_ActivateFrame(bool maximize) {
  MFC::MFCChildFrame* frame = GetChildFrame();
  if (!frame) return;
  frame->Activate();
  if (maximize) frame->Maximize(true);
  // Rows are brought up to date before the repaint below, so the forced update paints current
  // content.
  FollowModel();
  if (wxWindow* window = GetViewWindow()) {
    window->Refresh();
    window->Update();
  }
}

bool VelaMVViewGrid2::OnClose(bool deleteWindow) {
  RunReportingErrors([&] { Remove(this); });
  return MFC::MFCView::OnClose(deleteWindow);
}

void VelaMVViewGrid2::OnChangeFilename() {
  if (auto* frame = dynamic_cast<CChildFrame*>(GetFrame())) {
    frame->UpdateTitle();
  } else {
    MFC::MFCView::OnChangeFilename();
  }
}

CString VelaMVViewGrid2::TableAsHtml(const CString& title, const std::vector<std::vector<CString>>& table) {
  const auto escaped = [](const CString& text) {
    CString out;
    // Each character is replaced once in a single pass, so the ampersands of inserted entities are
    // not escaped again: "A<B" becomes "A&lt;B".
    for (const wchar_t c : text.View()) {
      switch (c) {
        case L'&':
          out += L"&amp;";
          break;
        case L'<':
          out += L"&lt;";
          break;
        case L'>':
          out += L"&gt;";
          break;
        case L'"':
          out += L"&quot;";
          break;
        default:
          out += c;
      }
    }
    return out;
  };
  CString html =
      L"<html><body><h3>" + escaped(title) + L"</h3><table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">";
  for (std::size_t row = 0; row < table.size(); ++row) {
    // The first row holds the captions, as GetTableText puts them there, and is set as header
    // cells.
    const wchar_t* cell = row == 0 ? L"th" : L"td";
    html += L"<tr>";
    for (const CString& text : table[row]) html += CString(L"<") + cell + L">" + escaped(text) + L"</" + cell + L">";
    html += L"</tr>";
  }
  html += L"</table></body></html>";
  return html;
}

wxPrintout* VelaMVViewGrid2::OnCreatePrintout() {
  auto* printout = new wxHtmlPrintout(MFC::ToWx(m_tableName));
  printout->SetHtmlText(MFC::ToWx(TableAsHtml(m_tableName, GetTableText())));
  return printout;
}
