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
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

wxIMPLEMENT_DYNAMIC_CLASS(VelaMVViewGrid2, MFC::MFCView);

namespace {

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
  m_keys.assign(rows.size(), 0);
  for (std::size_t j = 0; j < rows.size() && j < keys.size(); ++j) m_keys[j] = keys[j];
  wxGrid* grid = GetGrid();
  GE3D_ASSERT(grid);
  grid->BeginBatch();
  if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
  if (grid->GetNumberCols() > 0) grid->DeleteCols(0, grid->GetNumberCols());
  grid->AppendCols(static_cast<int>(header.size()));
  grid->AppendRows(static_cast<int>(rows.size()));
  for (std::size_t i = 0; i < header.size(); ++i) {
    const int col = static_cast<int>(i);
    grid->SetColLabelValue(col, MFC::ToWx(header[i].first));
    if (header[i].second >= 0) grid->SetColSize(col, header[i].second);
  }
  for (std::size_t j = 0; j < rows.size(); ++j) {
    const int row = static_cast<int>(j);
    grid->SetRowLabelValue(row, wxString::Format("%d", row + 1));
    for (std::size_t k = 0; k < rows[j].size() && k < header.size(); ++k) {
      grid->SetCellValue(row, static_cast<int>(k), MFC::ToWx(GetGridCellText(rows[j][k])));
    }
  }
  grid->EndBatch();
}

std::vector<std::vector<CString>> VelaMVViewGrid2::GetTableText() const {
  std::vector<std::vector<CString>> table;
  const wxGrid* grid = GetGrid();
  if (!grid) return table;
  std::vector<CString> captions;
  for (int col = 0; col < grid->GetNumberCols(); ++col) captions.push_back(MFC::FromWx(grid->GetColLabelValue(col)));
  table.push_back(captions);
  for (int row = 0; row < grid->GetNumberRows(); ++row) {
    std::vector<CString> cells;
    for (int col = 0; col < grid->GetNumberCols(); ++col) cells.push_back(MFC::FromWx(grid->GetCellValue(row, col)));
    table.push_back(cells);
  }
  return table;
}

void VelaMVViewGrid2::SelectRow(int row) {
  std::vector<STPIF::Instance*> instances;
  const std::int64_t key = row >= 0 && static_cast<std::size_t>(row) < m_keys.size() ? m_keys[row] : 0;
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
    BroadcastSelection(this, {}, 2);
  }
}

void VelaMVViewGrid2::OnGridClick(wxGridEvent& event) {
  event.Skip();
  // The grid selects the row in its own handling of the click, after this handler.
  CallAfter([this] { RunReportingErrors([&] { OnGridSelection(); }); });
}

void VelaMVViewGrid2::VelaMVViewIF_ActivateFrame(bool maximize) {
  MFC::MFCChildFrame* frame = GetChildFrame();
  if (!frame) return;
  frame->Activate();
  if (maximize) frame->Maximize(true);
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
