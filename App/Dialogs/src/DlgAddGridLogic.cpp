// The inputs of the grid dialog.
#include "App/DlgAddGridLogic.h"

#include <initializer_list>
#include <vector>

#include "App/DlgRememberedLengths.h"
#include "App/VelaErrorLadder.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaModelChange.h"
#include "Lib3d/Util/RegHelper.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"

namespace {

// Positions given in millimetres as the text of the model's length unit.
CString PositionsText(const LIBIFC::ModelLengthUnit& unit, std::initializer_list<double> millimetres) {
  std::vector<double> positions;
  // In a model measured in metres, -3000 becomes -3.
  for (const double position : millimetres) positions.push_back(unit.FromMillimetres(position));
  return LengthsText(positions);
}

}  // namespace

// The captions that name lengths: both directions and the origin. The angle (505) stays out
// because it has no length unit.
const std::vector<int> DlgAddGridLogic::kLengthCaptionIds = {502, 503, 508};

DlgAddGridLogic::DlgAddGridLogic(DlgAddGridIF* callback, int buildingId)
    : m_buildingId(buildingId), m_callback(callback) {}

// The ids must be the ones DlgAddGrid::BuildControls gives its static texts.
DlgCaptionTable DlgAddGridLogic::GetCaptionTable() {
  return {{502, L"IDD_ADDGRID_STATIC_X"},         {523, L"IDD_ADDGRID_STATIC_LABEL_X"},
          {503, L"IDD_ADDGRID_STATIC_Y"},         {525, L"IDD_ADDGRID_STATIC_LABEL_Y"},
          {508, L"IDD_ADDGRID_STATIC_ORG"},       {512, L"IDD_ADDGRID_STATIC_ORG2"},
          {505, L"IDD_ADDGRID_STATIC_ANGLE"},     {520, L"IDD_ADDGRID_STATIC_ORG3"},
          {529, L"IDD_ADDGRID_STATIC_BUILDINGS"}, {530, L"IDD_ADDGRID_STATIC_STORIES"},
          {506, L"IDD_ADDGRID_STATIC_NAME"}};
}

void DlgAddGridLogic::ReadRemembered() {
  UTIL::RegHelper settings(kSection);
  const DlgRememberedLengths lengths(settings);
  m_orgX = lengths.ReadLength(L"m_OrgX", 0.0);
  m_orgY = lengths.ReadLength(L"m_OrgY", 0.0);
  // An angle does not depend on the model's length unit, so it is read as a plain number and not
  // through lengths.
  m_angle = settings.ReadReal(L"m_Angle", 0.0);
  // The default positions are fixed in millimetres; remembered ones are what the user typed, in the unit stored
  // with them.
  const LIBIFC::ModelLengthUnit unit = GetCurrentLengthUnit();
  m_xDirections = lengths.ReadLengths(L"m_xDirection", PositionsText(unit, {-3000, 0, 5000, 10000, 15000}));
  m_yDirections = lengths.ReadLengths(L"m_yDirection", PositionsText(unit, {-6000, -3000, 0, 5000, 10000, 15000}));
  // The default labels match the default positions in number: five for X, A to E, and six for Y, 1
  // to 6. Change both together.
  m_xLabels = settings.Read(L"m_xLabel", L"A B C D E");
  m_yLabels = settings.Read(L"m_yLabel", L"1 2 3 4 5 6");
  m_name = settings.Read(L"m_Name", L"New Grid");
}

void DlgAddGridLogic::FillBuildings() {
  // Throws VelaNotFound when the model has no live IfcBuilding, and then no storeys are listed.
  m_buildings.SetEntityType(L"IfcBuilding", m_buildingId);
  ListStoreys(m_buildingId);
}

void DlgAddGridLogic::BuildingChanged() { ListStoreys(m_buildings.GetSelectedId()); }

std::vector<STPIF::Instance*> DlgAddGridLogic::StoreysOf(int buildingId) {
  STPIF::STPHelper* helper = GetSTPHelper();
  // An id of 0 or less, such as the -1 of an empty selection, is not looked up and gives an empty
  // list, as do an unknown id and a deleted building.
  const STPIF::Instance* building = buildingId > 0 ? helper->FindInstanceById(buildingId) : nullptr;
  if (!building || building->IsDeleted()) return {};
  return LIBIFC::LIBIFCCommon(helper).GetBuildingStoreys(building);
}

void DlgAddGridLogic::ListStoreys(int buildingId) {
  m_storeys = StoreysOf(buildingId);
  // Both vectors are replaced together and keep the same length; each storey starts out checked.
  m_checked.assign(m_storeys.size(), true);
}

bool DlgAddGridLogic::Ok() {
  return RunReportingErrors([this] {
    m_buildingId = m_buildings.GetSelectedId();
    // Called only for its error: without a current model it throws here, before the creator runs.
    GetSTPHelper();
    std::vector<STPIF::Instance*> storeys;
    // The rows are paired by index, and one without an entry in m_checked counts as unchecked.
    // Ticks true, false, true pass on the first and third storey, in list order.
    for (std::size_t row = 0; row < m_storeys.size(); ++row)
      if (row < m_checked.size() && m_checked[row]) storeys.push_back(m_storeys[row]);
    if (storeys.empty()) throw VelaNotFound(L"IfcBuildingStorey");
    // The creator's writes go through the schema's check (a storey deleted since it was listed is refused); a
    // refused write takes back what the creator wrote before it, and the dialog stays.
    WriteOrTakeBack([&] {
      m_result = m_callback->DlgAddGridIF_Execute(storeys, GE3D::Point2d(m_orgX, m_orgY), m_angle, m_xDirections,
                                                  m_xLabels, m_yDirections, m_yLabels, m_name);
    });
    // Reached only when the creator has succeeded, because an exception above leaves the lambda.
    // Inputs that were refused are therefore not remembered.
    UTIL::RegHelper settings(kSection);
    settings.WriteReal(L"m_OrgX", m_orgX);
    settings.WriteReal(L"m_OrgY", m_orgY);
    settings.WriteReal(L"m_Angle", m_angle);
    settings.Write(L"m_xDirection", m_xDirections);
    settings.Write(L"m_yDirection", m_yDirections);
    settings.Write(L"m_xLabel", m_xLabels);
    settings.Write(L"m_yLabel", m_yLabels);
    settings.Write(L"m_Name", m_name);
    // The lengths above are stored without their unit. It has to be written along with them, since
    // ReadRemembered reads them back through DlgRememberedLengths, which relies on the stored
    // unit.
    DlgRememberedLengths(settings).WriteUnit();
  });
}
