// The creators of sites, buildings, storeys and grids.
#include "App/CmdAddInstance.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "LibIFC/ModelLengthUnit.h"
#include "LibPlatform/TextConv.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibStepcode/WriteCheck.h"

namespace {

// The references a creator writes into the relations it joins go through the schema's check of a write
// (STPIF::CheckWrite), as a person's or a program's writes do: a structure or an object deleted since a dialog listed
// it, or of a type the attribute does not take, is refused with its sentence (a GE3D::Exception). The edit around the
// creator takes back what it wrote before.

// The objects appended to the aggregate, in order, once the list they make is one the schema takes.
void Append(STPIF::Instance* owner, const wchar_t* aggregate, const std::vector<STPIF::Instance*>& objects) {
  STPIF::AttrAggr* list = owner->GetAttrAggr(aggregate);
  std::vector<const STPIF::Instance*> after;
  for (STPIF::Instance* element : owner->GetInstances(aggregate))
    if (element && !element->IsDeleted()) after.push_back(element);
  after.insert(after.end(), objects.begin(), objects.end());
  STPIF::CheckWrite(*list, STPIF::ProposedWrite::References(std::move(after)));
  for (STPIF::Instance* object : objects) list->AddValueAsInst(object);
}

// The relating instance of a relation, written (or, for a relation found with it, kept) once the schema takes it.
void SetRelating(STPIF::Instance* relation, const wchar_t* attr, STPIF::Instance* relating) {
  STPIF::CheckWrite(*relation->GetAttr(attr), STPIF::ProposedWrite::Reference(relating));
  if (relation->GetInstance(attr) != relating) relation->SetInstance(attr, relating);
}

// The first live relation of the type (model order) whose relating attribute is the instance; null when none.
STPIF::Instance* FindRelation(STPIF::STPHelper* model, const wchar_t* type, const wchar_t* relating,
                              const STPIF::Instance* instance) {
  for (STPIF::Instance* relation : model->GetDataInstMgr()->FindInstances(type, true)) {
    if (!relation->IsDeleted() && relation->GetInstance(relating) == instance) return relation;
  }
  return nullptr;
}

// The pieces of the text between single blanks, each trimmed of blanks.
std::vector<std::wstring> Pieces(const CString& text) {
  std::vector<std::wstring> pieces;
  const std::wstring_view all = text.View();
  std::size_t start = 0;
  for (;;) {
    const std::size_t blank = all.find(L' ', start);
    std::wstring_view piece =
        all.substr(start, blank == std::wstring_view::npos ? std::wstring_view::npos : blank - start);
    const std::size_t first = piece.find_first_not_of(L" \t");
    piece = first == std::wstring_view::npos ? std::wstring_view()
                                             : piece.substr(first, piece.find_last_not_of(L" \t") - first + 1);
    pieces.emplace_back(piece);
    if (blank == std::wstring_view::npos) break;
    start = blank + 1;
  }
  return pieces;
}

}  // namespace

CmdAddInsntace::CmdAddInsntace() : LIBIFC::IFCAddInstance(::GetSTPHelper()) {}

void CmdAddInsntace::AddToAggregates(STPIF::Instance* relating, const std::vector<STPIF::Instance*>& objects) {
  STPIF::Instance* relation = FindRelation(GetSTPHelper(), L"IfcRelAggregates", L"RelatingObject", relating);
  if (!relation) relation = AddInstance(L"IfcRelAggregates");
  SetRelating(relation, L"RelatingObject", relating);
  Append(relation, L"RelatedObjects", objects);
}

void CmdAddInsntace::AddToSpatialStructure(STPIF::Instance* structure, STPIF::Instance* element) {
  STPIF::Instance* relation =
      FindRelation(GetSTPHelper(), L"IfcRelContainedInSpatialStructure", L"RelatingStructure", structure);
  if (!relation) {
    relation = AddInstance(L"IfcRelContainedInSpatialStructure");
    relation->SetStr(L"Name", L"");
  }
  SetRelating(relation, L"RelatingStructure", structure);
  Append(relation, L"RelatedElements", {element});
}

void CmdAddInsntace::AddToReferencingStructure(STPIF::Instance* structure, STPIF::Instance* element) {
  STPIF::Instance* relation =
      FindRelation(GetSTPHelper(), L"IfcRelReferencedInSpatialStructure", L"RelatingStructure", structure);
  if (!relation) relation = AddInstance(L"IfcRelReferencedInSpatialStructure");
  SetRelating(relation, L"RelatingStructure", structure);
  Append(relation, L"RelatedElements", {element});
}

STPIF::Instance* CmdAddInsntace::FindParent(int id, const wchar_t* entity) const {
  STPIF::Instance* parent = id < 0 ? nullptr : GetSTPHelper()->FindInstanceById(id);
  if (!parent || parent->IsDeleted() || !parent->IsDerivedFrom(entity)) throw VelaNotFound(entity);
  return parent;
}

int CmdAddSite::DlgAddSiteIF_Execute(int projectId, const CString& name) {
  STPIF::Instance* project = FindParent(projectId, L"IfcProject");
  STPIF::Instance* placement = AddIfcLocalPlacement(nullptr, AddIfcAxis2Placement3D(0, 0, 0, 0, 0, 1, 1, 0, 0));
  STPIF::Instance* site = AddIfcSite(name, placement);
  AddToAggregates(project, {site});
  return static_cast<int>(site->GetId());
}

int CmdAddBuilding::DlgAddBuildingIF_Execute(int siteId, const CString& name, double groundLevel) {
  STPIF::Instance* site = FindParent(siteId, L"IfcSite");
  STPIF::Instance* placement = AddIfcLocalPlacement(site->GetInstance(L"ObjectPlacement"),
                                                    AddIfcAxis2Placement3D(0, 0, groundLevel, 0, 0, 1, 1, 0, 0));
  STPIF::Instance* building = AddIfcBuilding(L"", name, L"", placement, 0.0);
  AddToAggregates(site, {building});
  return static_cast<int>(building->GetId());
}

int CmdAddStorey::DlgAddStoreyIF_Execute(int buildingId, double level, const CString& name) {
  STPIF::Instance* building = FindParent(buildingId, L"IfcBuilding");
  STPIF::Instance* storey = CreateStorey(building, level, name);
  AddToAggregates(building, {storey});
  return static_cast<int>(storey->GetId());
}

STPIF::Instance* CmdAddStorey::CreateStorey(STPIF::Instance* building, double level, const CString& name) {
  STPIF::Instance* storey = AddInstance(L"IfcBuildingStorey");
  storey->SetStr(L"Name", name);
  storey->SetEnum(L"CompositionType", L"ELEMENT");
  STPIF::Instance* placement = AddIfcLocalPlacement(building->GetInstance(L"ObjectPlacement"),
                                                    AddIfcAxis2Placement3D(0, 0, level, 0, 0, 1, 1, 0, 0));
  storey->SetInstance(L"ObjectPlacement", placement);
  storey->SetReal(L"Elevation", level);
  return storey;
}

std::vector<double> CmdAddGrid::ParsePositions(const CString& text, const wchar_t* what) {
  std::vector<double> positions;
  for (const std::wstring& piece : Pieces(text)) {
    if (piece.empty()) continue;
    const std::string narrow = PLATFORM::WideToUtf8(piece);
    double value = 0.0;
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    if (error != std::errc() || end != narrow.data() + narrow.size() || !std::isfinite(value)) {
      CString message;
      message.Format(L"\"%s\" is not a number.", piece.c_str());
      throw VelaException(message.GetString());
    }
    positions.push_back(value);
  }
  if (positions.empty()) throw VelaNotFound(what);
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  return positions;
}

std::vector<CString> CmdAddGrid::ParseLabels(const CString& text) {
  std::vector<CString> labels;
  for (const std::wstring& piece : Pieces(text)) labels.emplace_back(piece.c_str());
  return labels;
}

int CmdAddGrid::DlgAddGridIF_Execute(const std::vector<STPIF::Instance*>& storeys, const GE3D::Point2d& origin,
                                     double angle, const CString& xDirections, const CString& xLabels,
                                     const CString& yDirections, const CString& yLabels, const CString& name) {
  if (storeys.empty()) throw VelaNotFound(L"IfcBuildingStorey");
  // Everything is read and checked before anything is written.
  m_xPositions = ParsePositions(xDirections, L"X Direction");
  m_yPositions = ParsePositions(yDirections, L"Y Direction");
  m_xLabels = ParseLabels(xLabels);
  m_yLabels = ParseLabels(yLabels);

  const double radians = angle * std::numbers::pi / 180.0;
  const double c = std::cos(radians), s = std::sin(radians);
  auto place = [&](double x, double y) { return GE3D::Point2d(origin.x + x * c - y * s, origin.y + x * s + y * c); };
  auto label = [](const std::vector<CString>& labels, std::size_t i) {
    return i < labels.size() ? labels[i] : CString();
  };
  const double overhang = LIBIFC::GetModelLengthUnit(GetSTPHelper()).FromMillimetres(kOverhang);
  const double ymin = m_yPositions.front() - overhang, ymax = m_yPositions.back() + overhang;
  const double xmin = m_xPositions.front() - overhang, xmax = m_xPositions.back() + overhang;

  std::vector<STPIF::Instance*> xAxes, yAxes;
  for (std::size_t i = 0; i < m_xPositions.size(); ++i) {
    const double x = m_xPositions[i];
    xAxes.push_back(AddIfcGridAxis(label(m_xLabels, i), AddIfcPolylineSegment(place(x, ymin), place(x, ymax))));
  }
  for (std::size_t i = 0; i < m_yPositions.size(); ++i) {
    const double y = m_yPositions[i];
    yAxes.push_back(AddIfcGridAxis(label(m_yLabels, i), AddIfcPolylineSegment(place(xmin, y), place(xmax, y))));
  }
  STPIF::Instance* grid = AddIfcGrid(name, yAxes, xAxes);
  // An element has one spatial container: the first storey holds the grid, the others refer to it (their plans
  // draw it all the same).
  AddToSpatialStructure(storeys.front(), grid);
  for (std::size_t i = 1; i < storeys.size(); ++i) AddToReferencingStructure(storeys[i], grid);
  return static_cast<int>(grid->GetId());
}
