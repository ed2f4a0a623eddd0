// The inputs of the plan and elevation view dialog.
#include "App/DlgAddPlanLogic.h"

#include "App/VelaAppAccess.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "Lib3d/Util/RegHelper.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"

// Holds the inputs of one dialog that serves two kinds of view, and hands them to the callback. A
// kind other than kElevation counts as a plan, and the kind selects the settings section, the
// caption prefix and the entity type of the choosers. ReadRemembered comes first, the dialog then
// changes the fields, and Ok executes and remembers them.
DlgAddPlanLogic::DlgAddPlanLogic(int kind, DlgAddPlanIF* callback)
    : m_kind(kind == kElevation ? kElevation : kPlan), m_callback(callback) {}

const wchar_t* DlgAddPlanLogic::GetSection() const { return m_kind == kPlan ? L"DlgAddPlan" : L"DlgAddElevation"; }

const wchar_t* DlgAddPlanLogic::GetDlgName() const { return m_kind == kPlan ? L"IDD_ADDPLAN" : L"IDD_ADDELEVATION"; }

const wchar_t* DlgAddPlanLogic::GetEntityType() const {
  return m_kind == kPlan ? L"IfcBuildingStorey" : L"IfcGridAxis";
}

// The ids are those the dialog gives its controls. The key is the dialog name, an underscore and
// the suffix, so 543 gets IDD_ADDPLAN_GROUP_UP for a plan and IDD_ADDELEVATION_GROUP_UP for an
// elevation.
DlgCaptionTable DlgAddPlanLogic::GetCaptionTable() const {
  const std::pair<int, const wchar_t*> rows[] = {{543, L"GROUP_UP"},
                                                 {544, L"GROUP_WKP"},
                                                 {545, L"GROUP_LOW"},
                                                 {540, L"LABEL_UP"},
                                                 {571, L"LABEL_WK"},
                                                 {555, L"LABEL_LOW"},
                                                 {582, L"CLIPPLANE_INTERLOCK_COMBOBOXES"},
                                                 {541, L"LABEL_OFFSET_UP"},
                                                 {574, L"LABEL_OFFSET_WP"},
                                                 {557, L"LABEL_OFFSET_LOW"},
                                                 {546, L"CANCEL"},
                                                 {586, L"NEGATE"},
                                                 {548, L"GROUP_VIEWTYPE_ORTHO"},
                                                 {578, L"GROUP_VIEWTYPE_PARSE"}};
  DlgCaptionTable table;
  for (const auto& [id, suffix] : rows) table.emplace_back(id, CString(GetDlgName()) + L"_" + suffix);
  return table;
}

void DlgAddPlanLogic::ReadRemembered() {
  UTIL::RegHelper settings(GetSection());
  // The kind is tested first, so a plan never takes over a stored negation.
  m_negate = m_kind == kElevation && settings.ReadInt(L"m_iNegate", 0) != 0;
  m_interlock = settings.ReadInt(L"m_iInterLockComboBoxes", 1) != 0;
  m_viewType = settings.ReadInt(L"m_ViewType", 0);
  m_offsets[0] = settings.ReadReal(L"m_spinOffsetUp", 1200.0);
  m_offsets[1] = settings.ReadReal(L"m_spinOffsetWp", 0.0);
  m_offsets[2] = settings.ReadReal(L"m_spinOffsetLow", -200.0);
  // Whether a clipping plane is on is not remembered: both start switched on, and Ok stores
  // neither flag.
  m_upperOn = true;
  m_lowerOn = true;
}

void DlgAddPlanLogic::FillChoosers() {
  for (CtIfcInstComboBox& chooser : m_choosers) chooser.SetEntityType(GetEntityType(), 0);
}

// Copies the row number, not the instance, which works because the three choosers are given the
// same entity type. With row 2 picked in chooser 0, all three end on row 2. An index outside 0 to
// 2 is ignored.
void DlgAddPlanLogic::ChooserChanged(int chooser) {
  if (!m_interlock || chooser < 0 || chooser > 2) return;
  const int row = m_choosers[chooser].GetSelection();
  for (CtIfcInstComboBox& other : m_choosers) other.SetSelection(row);
}

bool DlgAddPlanLogic::Ok() {
  const int upperId = m_choosers[0].GetSelectedId();
  const int workId = m_choosers[1].GetSelectedId();
  const int lowerId = m_choosers[2].GetSelectedId();
  // With no instance found for the id, the work plane's name is passed on empty.
  const STPIF::Instance* work = GetSTPHelper()->FindInstanceById(workId);
  const CString workName = work ? GetInstanceDisplayName(work) : CString();
  try {
    // The ids and offsets of the clipping planes are passed even when their flags are off, so the
    // callback has to look at the flags.
    m_callback->DlgAddPlanIF_Execute(workName, m_upperOn, upperId, m_offsets[0], workId, m_offsets[1], m_lowerOn,
                                     lowerId, m_offsets[2], m_negate, m_viewType == 0);
  } catch (const VelaExceptionCanceled&) {
    // The work was cancelled (the status bar's Cancel, the quit): the dialog ends as cancelled, and its command.
    throw;
  } catch (const VelaException& e) {
    PrintMessage(e.GetMessage());
    // Returning here skips the settings below, so a refused input is not remembered.
    return false;
  }
  UTIL::RegHelper settings(GetSection());
  settings.WriteInt(L"m_iInterLockComboBoxes", m_interlock ? 1 : 0);
  settings.WriteInt(L"m_iNegate", m_negate ? 1 : 0);
  settings.WriteInt(L"m_ViewType", m_viewType);
  settings.WriteReal(L"m_spinOffsetUp", m_offsets[0]);
  settings.WriteReal(L"m_spinOffsetWp", m_offsets[1]);
  settings.WriteReal(L"m_spinOffsetLow", m_offsets[2]);
  return true;
}
