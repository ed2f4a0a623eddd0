// The creators of sites, buildings, polylines, grid axes and grids.
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/PointList.h"
#include "LibIFC/IFCAddInstance.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/Instance.h"

namespace LIBIFC {

using STPIF::Instance;

// The placement comes ready made from the caller, who decides what the site is placed relative to.
Instance* IFCAddInstance::AddIfcSite(const CString& name, Instance* placement) {
  Instance* site = AddInstance(L"IfcSite");
  site->SetStr(L"Name", name);
  site->SetInstance(L"OwnerHistory", GetOwnerHistory());
  site->SetInstance(L"ObjectPlacement", placement);
  site->SetEnum(L"CompositionType", L"ELEMENT");
  // Degrees, minutes and seconds: the compound angle of the schema is a list of integers.
  for (const wchar_t* angle : {L"RefLatitude", L"RefLongitude"}) {
    STPIF::AttrAggr* components = site->GetAttrAggr(angle);
    // No geographic position is passed in, so latitude and longitude are both written as 0
    // degrees, 0 minutes, 0 seconds.
    for (int i = 0; i < 3; ++i) components->AddValueAsInt(0);
  }
  return site;
}

Instance* IFCAddInstance::AddIfcBuilding(const CString& description, const CString& name, const CString& longName,
                                         Instance* placement, double elevationOfRefHeight) {
  Instance* building = AddInstance(L"IfcBuilding");
  building->SetInstance(L"OwnerHistory", GetOwnerHistory());
  building->SetStr(L"Description", description);
  building->SetStr(L"Name", name);
  building->SetStr(L"LongName", longName);
  building->SetInstance(L"ObjectPlacement", placement);
  building->SetEnum(L"CompositionType", L"ELEMENT");
  building->SetReal(L"ElevationOfRefHeight", elevationOfRefHeight);
  return building;
}

// Adds no closing segment: a closed square takes five points, the last equal to the first. Each
// entry gets an IfcCartesianPoint of its own, so the two ends are then separate instances with
// equal coordinates.
Instance* IFCAddInstance::AddIfcPolyline(const std::vector<GE3D::Point2d>& points) {
  // Checked before any point is made, so that a list with a too short segment is caught while the
  // model is still unchanged.
  GE3D_ASSERT_AT(!GE3D::Common2d::HasShortDistanceSegment(points), L"!Common2d::HasShortDistanceSegment(Points)", L"",
                 L"AddIfcPolyline");
  std::vector<Instance*> instances;
  instances.reserve(points.size());
  for (const GE3D::Point2d& point : points) instances.push_back(AddIfcCartesianPoint2d(point.x, point.y));
  return AddIfcPolylineFromPoints(instances);
}

// Goes through AddIfcPolyline so that two ends lying too close together are caught by the same
// check.
Instance* IFCAddInstance::AddIfcPolylineSegment(const GE3D::Point2d& a, const GE3D::Point2d& b) {
  return AddIfcPolyline({a, b});
}

// Takes points that already exist and refers to them, so one instance may stand at both ends or be
// shared with another curve. Distances are not checked here.
Instance* IFCAddInstance::AddIfcPolylineFromPoints(const std::vector<Instance*>& points) {
  Instance* polyline = AddInstance(L"IfcPolyline");
  STPIF::AttrAggr* list = polyline->GetAttrAggr(L"Points");
  for (Instance* point : points) list->AddValueAsInst(point);
  return polyline;
}

Instance* IFCAddInstance::AddIfcGrid(const CString& name, const std::vector<Instance*>& uAxes,
                                     const std::vector<Instance*>& vAxes) {
  Instance* grid = AddInstance(L"IfcGrid");
  grid->SetInstance(L"OwnerHistory", GetOwnerHistory());
  grid->SetStr(L"Name", name);
  // Both schemas require a grid to be placed; at the origin it stands where an unplaced grid would.
  Instance* origin = AddIfcAxis2Placement3DFromInstances(AddIfcCartesianPoint3d(0.0, 0.0, 0.0), nullptr, nullptr);
  // The null parent makes the placement absolute, and the null directions leave the grid
  // unrotated.
  grid->SetInstance(L"ObjectPlacement", AddIfcLocalPlacement(nullptr, origin));
  STPIF::AttrAggr* u = grid->GetAttrAggr(L"UAxes");
  // The axes keep the order of the caller's list; they must have been made beforehand, as
  // AddIfcGridAxis does.
  for (Instance* axis : uAxes) u->AddValueAsInst(axis);
  STPIF::AttrAggr* v = grid->GetAttrAggr(L"VAxes");
  for (Instance* axis : vAxes) v->AddValueAsInst(axis);
  return grid;
}

Instance* IFCAddInstance::AddIfcGridAxis(const CString& tag, Instance* axisCurve) {
  Instance* axis = AddInstance(L"IfcGridAxis");
  axis->SetStr(L"AxisTag", tag);
  axis->SetInstance(L"AxisCurve", axisCurve);
  // The axis runs the way its curve does, from the first point to the last.
  axis->SetBool(L"SameSense", true);
  return axis;
}

}  // namespace LIBIFC
