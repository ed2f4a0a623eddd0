// The mesher's sweeps through space: round bars and tubes swept along a directrix, and solids lofted through
// the placed cross sections of a spine.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <GProp_GProps.hxx>
#include <ShapeFix_Shape.hxx>
#include <TopoDS.hxx>
#include <cmath>
#include <memory>

#include "IfcNames.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/Curve3d.h"
#include "Lib3d/Ge3d/GeomFunctions.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibOpenCascade/OccHelper.h"
#include "LibStepcode/Instance.h"
#include "MesherIfcStepcode/MesherIfcStepcodeImp.h"
#include "MesherIfcStepcode/MesherReaders.h"

namespace LIBIFC {

namespace {

using LIBOPENCASCADE::OccHelper;
using STPIF::Instance;

// The solid of a circle of the radius, in the plane of the frame around its origin, swept along the spine with
// round joints at its corners.
TopoDS_Shape SweptCircle(const TopoDS_Wire& spine, const GE3D::Matrix3d& frame, double radius, const Instance* item) {
  GE3D::PlanerCurve3d circle(new GE3D::Circle2d(GE3D::Point2d(0.0, 0.0), radius), frame, 1);
  const TopoDS_Wire profile = OccHelper::ConvertToWire3D(&circle);
  BRepOffsetAPI_MakePipeShell pipe(spine);
  pipe.Add(profile, Standard_False, Standard_False);
  pipe.SetTransitionMode(BRepBuilderAPI_RoundCorner);
  pipe.Build();
  if (!pipe.IsDone()) throw MesherIfcStepcode::Error(L"In CreateOccShape_Ifcsweptdisksolid() error", item);
  pipe.MakeSolid();
  return pipe.Shape();
}

// The body less the voids, repaired and checked; a cut that fails or gives an invalid shape throws the message.
TopoDS_Shape Hollowed(const TopoDS_Shape& body, const TopoDS_Shape& voids, const Instance* item,
                      const wchar_t* message) {
  BRepAlgoAPI_Cut cut(body, voids);
  if (!cut.IsDone() || cut.HasErrors()) throw MesherIfcStepcode::Error(message, item);
  ShapeFix_Shape fix(cut.Shape());
  fix.Perform();
  TopoDS_Shape result = fix.Shape();
  if (!BRepCheck_Analyzer(result, Standard_True).IsValid()) throw MesherIfcStepcode::Error(message, item);
  return result;
}

}  // namespace

void MesherIfcStepcode::Imp::CreateOccShape_Ifcsweptdisksolid(STPIF::Instance* Ifcsweptdisksolid) {
  GE3D_ASSERT_IMPL(Ifcsweptdisksolid->IsDerivedFrom(names::kIfcSweptDiskSolid),
                   L"Ifcsweptdisksolid->IsDerivedFrom(_T(\"Ifcsweptdisksolid\"))", L"");
  Instance* item = Ifcsweptdisksolid;
  const SweptDiskInput input = ReadSweptDisk(item);
  const double radius = input.radius;
  const bool hollow = input.hollow;
  const double innerRadius = input.innerRadius;
  Instance* directrix = input.directrix;
  const std::unique_ptr<GE3D::Curve3d> curve(GetGeometory3d(directrix));
  const TopoDS_Wire spine = OccHelper::ConvertToWire3D(curve.get());
  GProp_GProps length;
  BRepGProp::LinearProperties(spine, length);
  AddResultProp(MesherIfcStepcodeResultProp::PROP_SWEEP_LENGTH, item, length.Mass());

  // The profile's frame at the start of the directrix, its z axis along the directrix there.
  const double start = curve->GetParamDomain().m_min;
  const GE3D::Point3d origin = curve->GetPtByParam(start);
  const GE3D::Vector3d tangent = curve->FirstDerivative(start);
  const double tangentLength = std::sqrt(tangent.x * tangent.x + tangent.y * tangent.y + tangent.z * tangent.z);
  if (!std::isfinite(tangentLength) || tangentLength <= GTOL::kDefault.GetSclTol()) {
    throw MesherIfcStepcode::Error(L"The directrix has no direction at its start.", item);
  }
  const GE3D::UnitVector3d zAxis(tangent.x / tangentLength, tangent.y / tangentLength, tangent.z / tangentLength);
  GE3D::Vector3d xAxis;
  GE3D::Vector3d yAxis;
  GE3D::GetArbitraryAxis(zAxis, xAxis, yAxis);
  GE3D::Matrix3d frame;
  frame.setCoordSystem(origin, xAxis, yAxis, GE3D::Vector3d(zAxis.x, zAxis.y, zAxis.z));

  TopoDS_Shape result = SweptCircle(spine, frame, radius, item);
  if (hollow && innerRadius > GTOL::kDefault.GetPtTol()) {
    const TopoDS_Shape inner = SweptCircle(spine, frame, innerRadius, item);
    result = Hollowed(result, inner, item, L"In CreateOccShape_Ifcsweptdisksolid() error");
  }
  AddMapRepShape(item, result);
}

void MesherIfcStepcode::Imp::CreateOccShape_IfcSectionedSpine(STPIF::Instance* IfcSectionedSpine) {
  GE3D_ASSERT_IMPL(IfcSectionedSpine->IsDerivedFrom(names::kIfcSectionedSpine),
                   L"IfcSectionedSpine->IsDerivedFrom(_T(\"IfcSectionedSpine\"))", L"");
  Instance* item = IfcSectionedSpine;
  std::vector<GE3D::Matrix3d> positions;
  for (Instance* position : STPIF::LibStepcodeCommon::GetAttrInstances(item, names::kCrossSectionPositions)) {
    positions.push_back(m_common->GetMatrix3d(position));
  }
  std::vector<std::vector<TopoDS_Wire>> sections;
  bool hollow = false;
  for (Instance* section : STPIF::LibStepcodeCommon::GetAttrInstances(item, names::kCrossSections)) {
    if (sections.empty()) hollow = IsHollowProfile(section);
    sections.push_back(CreateOccWires(section));
  }
  if (sections.size() != positions.size()) {
    throw MesherIfcStepcode::Error(L"CrossSections and CrossSectionPositions differ in count.", item);
  }
  if (sections.size() < 2) throw MesherIfcStepcode::Error(L"The spine has fewer than two sections.", item);
  const std::size_t outlines = sections.front().size();
  if (outlines == 0) throw MesherIfcStepcode::Error(L"The first section gives no outline.", item);
  for (const std::vector<TopoDS_Wire>& wires : sections) {
    if (wires.size() < outlines) {
      throw MesherIfcStepcode::Error(L"A section gives fewer outlines than the first.", item);
    }
  }
  // One loft per outline. Sections of hollow profiles (the first outline the outer boundary, the others its
  // voids) give the outer loft less the voids' lofts; any other outlines are lofted side by side into one shape.
  std::vector<TopoDS_Shape> lofts;
  for (std::size_t k = 0; k < outlines; ++k) {
    BRepOffsetAPI_ThruSections loft(Standard_True, Standard_True, 1e-6);
    for (std::size_t i = 0; i < sections.size(); ++i) {
      loft.AddWire(TopoDS::Wire(sections[i][k].Moved(OccHelper::ConvertToLocation(positions[i]))));
    }
    loft.Build();
    if (!loft.IsDone()) throw MesherIfcStepcode::Error(L"The sections could not be lofted.", item);
    lofts.push_back(loft.Shape());
  }
  if (hollow && lofts.size() > 1) {
    const std::vector<TopoDS_Shape> voids(lofts.begin() + 1, lofts.end());
    AddMapRepShape(item, Hollowed(lofts.front(), OneShape(voids), item, L"The voids could not be cut from the loft."));
    return;
  }
  AddMapRepShape(item, OneShape(lofts));
}

}  // namespace LIBIFC
