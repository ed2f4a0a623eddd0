// The instance chooser: rows from the current model, the selection by file id.
#include "App/CtIfcInstComboBox.h"

#include <map>

#include "App/VelaAppAccess.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "LibMfc/WxText.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

// Offers the live instances of one entity type and keeps the choice as a row that stands for a
// file id. SetEntityType fills m_items and the attached control with the same rows in the same
// order, so a row number means the same in both. With a control the selection is read from it,
// without one m_selection answers, so the class also works with no window. Attach copies no rows,
// so it has to come before SetEntityType.
void CtIfcInstComboBox::Attach(wxChoice* choice) { m_ctrl = choice; }

void CtIfcInstComboBox::SetEntityType(const CString& entityType, int idToSelect) {
  STPIF::STPHelper* helper = GetSTPHelper();
  // Ascending by file id; the first instance of an id wins.
  std::map<int, CString> rows;
  for (const auto& [sdai, instance] : helper->GetDataInstMgr()->GetInstances()) {
    if (!instance || instance->IsDeleted() || !instance->IsDerivedFrom(entityType)) continue;
    rows.emplace(static_cast<int>(instance->GetId()), GetInstanceDisplayName(instance));
  }
  // Thrown before anything is cleared, so the earlier rows and selection stay as they were.
  if (rows.empty()) throw VelaNotFound(entityType.GetString());

  m_items.clear();
  for (const auto& [id, text] : rows) m_items.push_back({id, text});
  if (wxChoice* choice = m_ctrl.get()) {
    choice->Clear();
    for (const Item& item : m_items) choice->Append(MFC::ToWx(item.text));
  }
  // Starts one past the last row: with three items and an unknown id, row stays 3 and SetSelection
  // turns it into -1, no selection.
  int row = static_cast<int>(m_items.size());
  if (idToSelect <= 0) {
    row = 0;
  } else {
    for (size_t i = 0; i < m_items.size(); ++i) {
      if (m_items[i].id == idToSelect) {
        row = static_cast<int>(i);
        break;
      }
    }
  }
  SetSelection(row);
}

int CtIfcInstComboBox::GetSelection() const {
  if (const wxChoice* choice = m_ctrl.get()) {
    const int row = choice->GetSelection();
    return row >= 0 && row < static_cast<int>(m_items.size()) ? row : -1;
  }
  return m_selection;
}

void CtIfcInstComboBox::SetSelection(int row) {
  m_selection = row >= 0 && row < static_cast<int>(m_items.size()) ? row : -1;
  if (wxChoice* choice = m_ctrl.get()) choice->SetSelection(m_selection);
}

int CtIfcInstComboBox::GetSelectedId() const {
  const int row = GetSelection();
  return row < 0 ? -1 : m_items[static_cast<size_t>(row)].id;
}
