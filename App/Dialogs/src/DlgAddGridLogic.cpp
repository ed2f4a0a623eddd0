// The inputs of the grid dialog.
#include "App/DlgAddGridLogic.h"

#include <charconv>
#include <initializer_list>
#include <string>

#include "App/VelaErrorLadder.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "Lib3d/Util/RegHelper.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibPlatform/TextConv.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"

namespace {

// Positions given in millimetres as the text of the model's length unit: the shortest form of each number
// (C locale), separated by blanks.
CString PositionsText(const LIBIFC::ModelLengthUnit& unit, std::initializer_list<double> millimetres) {
  std::string text;
  for (const double position : millimetres) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, unit.FromMillimetres(position)).ptr;
    if (!text.empty()) text += ' ';
    text.append(buffer, end);
  }
  return CString(PLATFORM::Utf8ToWide(text).c_str());
}

}  // namespace

const std::vector<int> DlgAddGridLogic::kLengthCaptionIds = {502, 503, 508};

DlgAddGridLogic::DlgAddGridLogic(DlgAddGridIF* callback, int buildingId)
    : m_buildingId(buildingId), m_callback(callback) {}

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
  m_orgX = settings.ReadReal(L"m_OrgX", 0.0);
  m_orgY = settings.ReadReal(L"m_OrgY", 0.0);
  m_angle = settings.ReadReal(L"m_Angle", 0.0);
  // The default positions are fixed in millimetres; remembered ones are what the user typed, in the model's unit.
  const LIBIFC::ModelLengthUnit unit = GetCurrentLengthUnit();
  m_xDirections = settings.Read(L"m_xDirection", PositionsText(unit, {-3000, 0, 5000, 10000, 15000}));
  m_yDirections = settings.Read(L"m_yDirection", PositionsText(unit, {-6000, -3000, 0, 5000, 10000, 15000}));
  m_xLabels = settings.Read(L"m_xLabel", L"A B C D E");
  m_yLabels = settings.Read(L"m_yLabel", L"1 2 3 4 5 6");
  m_name = settings.Read(L"m_Name", L"New Grid");
}

void DlgAddGridLogic::FillBuildings() {
  m_buildings.SetEntityType(L"IfcBuilding", m_buildingId);
  ListStoreys(m_buildingId);
}

void DlgAddGridLogic::BuildingChanged() { ListStoreys(m_buildings.GetSelectedId()); }

std::vector<STPIF::Instance*> DlgAddGridLogic::StoreysOf(int buildingId) {
  STPIF::STPHelper* helper = GetSTPHelper();
  const STPIF::Instance* building = buildingId > 0 ? helper->FindInstanceById(buildingId) : nullptr;
  if (!building || building->IsDeleted()) return {};
  return LIBIFC::LIBIFCCommon(helper).GetBuildingStoreys(building);
}

void DlgAddGridLogic::ListStoreys(int buildingId) {
  m_storeys = StoreysOf(buildingId);
  m_checked.assign(m_storeys.size(), true);
}

bool DlgAddGridLogic::Ok() {
  return RunReportingErrors([this] {
    m_buildingId = m_buildings.GetSelectedId();
    GetSTPHelper();
    std::vector<STPIF::Instance*> storeys;
    for (std::size_t row = 0; row < m_storeys.size(); ++row)
      if (row < m_checked.size() && m_checked[row]) storeys.push_back(m_storeys[row]);
    if (storeys.empty()) throw VelaNotFound(L"IfcBuildingStorey");
    m_result = m_callback->DlgAddGridIF_Execute(storeys, GE3D::Point2d(m_orgX, m_orgY), m_angle, m_xDirections,
                                                m_xLabels, m_yDirections, m_yLabels, m_name);
    UTIL::RegHelper settings(kSection);
    settings.WriteReal(L"m_OrgX", m_orgX);
    settings.WriteReal(L"m_OrgY", m_orgY);
    settings.WriteReal(L"m_Angle", m_angle);
    settings.Write(L"m_xDirection", m_xDirections);
    settings.Write(L"m_yDirection", m_yDirections);
    settings.Write(L"m_xLabel", m_xLabels);
    settings.Write(L"m_yLabel", m_yLabels);
    settings.Write(L"m_Name", m_name);
  });
}
