// The inputs of the site, building and storey dialogs.
#include "App/DlgAddSpatialLogic.h"

#include <algorithm>
#include <cmath>

#include "App/DlgRememberedLengths.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaModelChange.h"
#include "Lib3d/Util/RegHelper.h"

// Describes site, building and storey as three constant tables, so that one logic class can serve
// them all. The factories pair a table with a function that calls the matching callback.
// ReadRemembered and FillParents prepare the start, and Ok takes the inputs, executes them and
// then stores them in the kind's own settings section. A site has no number: its number key and
// label name are null and the ids concerned are 0, so code that uses them asks HasNumber first.
const DlgAddSpatialKind DlgAddSpatialLogic::kSite = {20011,
                                                     L"IDD_ADDSITE",
                                                     L"DlgAddSite",
                                                     L"IfcProject",
                                                     L"New Site",
                                                     nullptr,
                                                     0.0,
                                                     20033,
                                                     20034,
                                                     0,
                                                     526,
                                                     524,
                                                     0,
                                                     0,
                                                     L"IDD_ADDSITE_STATIC_PROJECT",
                                                     L"IDD_ADDSITE_STATIC_NAME",
                                                     nullptr};
// The number is stored under m_GL and starts at 0 millimetres; the parent is chosen among the
// IfcSite instances.
const DlgAddSpatialKind DlgAddSpatialLogic::kBuilding = {20010,
                                                         L"IDD_ADDBUILDING",
                                                         L"DlgAddBuilding",
                                                         L"IfcSite",
                                                         L"New Building",
                                                         L"m_GL",
                                                         0.0,
                                                         534,
                                                         535,
                                                         536,
                                                         516,
                                                         519,
                                                         521,
                                                         522,
                                                         L"IDD_ADDBUILDING_STATIC_SITE",
                                                         L"IDD_ADDBUILDING_STATIC_NAME",
                                                         L"IDD_ADDBUILDING_STATIC_GL_NUM"};
// The number is the level, stored under m_level. Its default of 4000 is in millimetres and is
// converted to the model's unit in ReadRemembered.
const DlgAddSpatialKind DlgAddSpatialLogic::kStorey = {20004,
                                                       L"IDD_ADDSTORY",
                                                       L"DlgAddStorey",
                                                       L"IfcBuilding",
                                                       L"New Storey",
                                                       L"m_level",
                                                       4000.0,
                                                       532,
                                                       531,
                                                       533,
                                                       511,
                                                       513,
                                                       478,
                                                       479,
                                                       L"IDD_ADDSTORY_STATIC_BUILDING",
                                                       L"IDD_ADDSTORY_STATIC_NAME",
                                                       L"IDD_ADDSTORY_STATIC_LEVEL"};

// The execute function receives parent id, name and number in this order for every kind; the
// factories adapt it to their callbacks.
DlgAddSpatialLogic::DlgAddSpatialLogic(const DlgAddSpatialKind& kind, int parentId, Execute execute)
    : m_parentId(parentId), m_kind(kind), m_execute(std::move(execute)) {}

// The third argument is dropped, as the site's callback takes no number. The callback is held as a
// plain pointer and must outlive the logic.
DlgAddSpatialLogic DlgAddSpatialLogic::ForSite(DlgAddSiteIF* callback, int projectId) {
  return DlgAddSpatialLogic(kSite, projectId, [callback](int parentId, const CString& name, double) {
    return callback->DlgAddSiteIF_Execute(parentId, name);
  });
}

DlgAddSpatialLogic DlgAddSpatialLogic::ForBuilding(DlgAddBuildingIF* callback, int siteId) {
  return DlgAddSpatialLogic(kBuilding, siteId, [callback](int parentId, const CString& name, double number) {
    return callback->DlgAddBuildingIF_Execute(parentId, name, number);
  });
}

// This callback takes the number before the name, unlike the building's, so the lambda changes the
// order.
DlgAddSpatialLogic DlgAddSpatialLogic::ForStorey(DlgAddStoreyIF* callback, int buildingId) {
  return DlgAddSpatialLogic(kStorey, buildingId, [callback](int parentId, const CString& name, double number) {
    return callback->DlgAddStoreyIF_Execute(parentId, number, name);
  });
}

DlgAddSpatialLogic::NumberSpin DlgAddSpatialLogic::GetNumberSpin(const LIBIFC::ModelLengthUnit& unit) {
  // A millimetre in the unit needs this many decimals; one at least.
  const double places = std::log10(unit.millimetres);
  // With millimetres the logarithm is 0 and the clamp raises it to 1 digit; a metre gives 3, an
  // inch of 25.4 gives 1.40 and so 2. Subtracting 1e-9 keeps a rounding error just above 3 from
  // becoming 4. A unit size of 0 or below has no finite logarithm and gets 1 digit.
  const int digits = std::isfinite(places) ? std::clamp(static_cast<int>(std::ceil(places - 1e-9)), 1, 6) : 1;
  // The limits are converted from millimetres, while the step is the same number in every unit.
  return {unit.FromMillimetres(kLevelMinMillimetres), unit.FromMillimetres(kLevelMaxMillimetres), digits, kSpinStep};
}

// Names the label whose caption is to carry the length unit. For a site the list is empty.
std::vector<int> DlgAddSpatialLogic::GetLengthCaptionIds() const {
  return HasNumber() ? std::vector<int>{m_kind.idNumberLabel} : std::vector<int>{};
}

DlgCaptionTable DlgAddSpatialLogic::GetCaptionTable() const {
  DlgCaptionTable table{{m_kind.idParentLabel, m_kind.parentLabelName}, {m_kind.idNameLabel, m_kind.nameLabelName}};
  // Without this test a site would add a row with a null caption name.
  if (HasNumber()) table.emplace_back(m_kind.idNumberLabel, m_kind.numberLabelName);
  return table;
}

// Each kind has its own section, so a name typed for a building does not turn up for a storey. In
// a metre model the storey's default of 4000 millimetres becomes 4. The parent is not remembered;
// it comes from the caller.
void DlgAddSpatialLogic::ReadRemembered() {
  UTIL::RegHelper settings(m_kind.section);
  m_name = settings.Read(L"m_Name", m_kind.defaultName);
  // The default is fixed in millimetres; a remembered number is what the user typed, in the unit stored with it.
  if (HasNumber())
    m_number = DlgRememberedLengths(settings).ReadLength(m_kind.numberKey,
                                                         GetCurrentLengthUnit().FromMillimetres(m_kind.defaultNumber));
}

// Uses the parent id given to the factory, so it has to run before Ok replaces that id with the
// selected one.
void DlgAddSpatialLogic::FillParents() { m_parents.SetEntityType(m_kind.parentType, m_parentId); }

// The selected parent, not the one the dialog was opened with, goes to the execute function. The
// result is what the callback returned; it is kept in m_result as well.
int DlgAddSpatialLogic::Ok(const CString& name, double number) {
  m_name = name;
  m_number = number;
  m_parentId = m_parents.GetSelectedId();
  // A refused write takes back what the creator wrote before it: the dialog stays, the model as it found it.
  WriteOrTakeBack([&] { m_result = m_execute(m_parentId, m_name, m_number); });
  // Reached only when the write went through, so an exception leaves the remembered name and
  // number as they were.
  UTIL::RegHelper settings(m_kind.section);
  if (HasNumber()) {
    settings.WriteReal(m_kind.numberKey, m_number);
    // The number is stored in the current model's unit, so the unit has to be written with it for
    // ReadRemembered to convert it later.
    DlgRememberedLengths(settings).WriteUnit();
  }
  settings.Write(L"m_Name", m_name);
  return m_result;
}
