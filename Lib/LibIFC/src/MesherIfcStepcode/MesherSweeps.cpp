// The mesher's swept area solids: profile definitions into wires and faces (voids cut out, composite profiles
// member by member), extruded solids and surfaces, and revolved solids.
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRep_Builder.hxx>
#include <ShapeFix_Face.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <algorithm>
#include <cmath>
#include <gp_Pln.hxx>
#include <memory>

#include "IfcNames.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Curve2d.h"
#include "Lib3d/Ge3d/Curve3d.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "LibIFC/IfcGe3dInterop.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibOpenCascade/OccHelper.h"
#include "LibStepcode/Instance.h"
#include "MesherIfcStepcode/MesherIfcStepcodeImp.h"
#include "MesherIfcStepcode/MesherReaders.h"
#include "ReferencePath.h"

namespace LIBIFC {

namespace {

using LIBOPENCASCADE::OccHelper;
using STPIF::Instance;

// One full turn in radians. The revolved solid compares its angle with this, less the point
// tolerance, to tell a complete ring from a partial sweep.
constexpr double kTwoPi = 6.283185307179586;
// Profiles nested deeper than this (composite profiles, derived profiles, centre lines) are refused.
constexpr std::size_t kMaxProfileDepth = 100;

// A profile without voids whose curves give several separate outlines.
MesherIfcStepcode::Error SeveralOutlines(std::size_t count, const Instance* profile) {
  CString message;
  message.Format(L"The profile gives %zu separate outlines where one is needed (only a profile with voids has more).",
                 count);
  return MesherIfcStepcode::Error(message, profile);
}

// Puts a profile on the calling thread's walk through profiles (derived profiles and centre lines refer to
// others) for its scope; a profile already on it, or a walk too deep, throws the mesher's error. The walk of
// one item stays on the thread that builds it.
class ProfileVisit {
 public:
  // Throws before the push, so a refused profile leaves the walk as it was: the destructor does
  // not run for an object whose constructor threw.
  explicit ProfileVisit(const Instance* profile) {
    const CString problem = ReferencePathProblem(t_path, profile, kMaxProfileDepth, L"profile");
    if (!problem.IsEmpty()) throw MesherIfcStepcode::Error(problem, profile);
    t_path.push_back(profile);
  }
  // Removes the last entry, which is this visit's own as long as visits end in the reverse order
  // of their start. Keep them as local variables; unwinding after an error then restores the walk
  // too.
  ~ProfileVisit() { t_path.pop_back(); }
  // A copy would pop the walk a second time for a single push.
  ProfileVisit(const ProfileVisit&) = delete;
  ProfileVisit& operator=(const ProfileVisit&) = delete;

 private:
  // One walk per thread, so workers building different items do not take each other's profiles for
  // a cycle. The pointers are borrowed, not owned.
  static thread_local std::vector<const Instance*> t_path;
};

thread_local std::vector<const Instance*> ProfileVisit::t_path;

}  // namespace

// A single shape comes back unwrapped, keeping its own type. Several are grouped in a compound
// without being fused, so shapes that touch or overlap stay separate. An empty list would give an
// empty compound, not an error, which is why the callers here check for that first.
TopoDS_Shape MesherIfcStepcode::Imp::OneShape(const std::vector<TopoDS_Shape>& shapes) {
  if (shapes.size() == 1) return shapes.front();
  TopoDS_Compound compound;
  BRep_Builder builder;
  builder.MakeCompound(compound);
  for (const TopoDS_Shape& shape : shapes) builder.Add(compound, shape);
  return compound;
}

// Refuses NaN as well as both infinities. The name passed in opens the message, and the instance
// goes with the error.
void MesherIfcStepcode::Imp::RequireFinite(double value, const wchar_t* what, const STPIF::Instance* inst) {
  if (std::isfinite(value)) return;
  CString message;
  message.Format(L"%s is not a finite number.", what);
  throw MesherIfcStepcode::Error(message, inst);
}

// The order matters: the first face is the outer boundary and each later one a void. The voids
// must lie on the first face's surface, since only their wires are taken over. Three faces of one
// wire each, for example, become one face with three wires.
TopoDS_Shape MesherIfcStepcode::Imp::CutFaceVoids(const std::vector<TopoDS_Face>& faces) {
  GE3D_ASSERT(!faces.empty());
  if (faces.size() == 1) return faces.front();
  // The outer outline with the others added as inner wires, then turned so that they bound holes: the same
  // face as cutting the others away one by one, without a boolean operation per void.
  BRepBuilderAPI_MakeFace make(faces.front());
  for (std::size_t k = 1; k < faces.size(); ++k) {
    for (TopExp_Explorer wires(faces[k], TopAbs_WIRE); wires.More(); wires.Next()) {
      make.Add(TopoDS::Wire(wires.Current()));
    }
  }
  GE3D_ASSERT(make.IsDone());
  ShapeFix_Face fix(make.Face());
  fix.FixOrientation();
  return fix.Face();
}

// The caller takes ownership of the returned curves. When the logged run reports failure, a cancel
// is thrown on from here; any other failure leaves the list empty if the converter did not return,
// so callers meet it as a profile without outlines.
std::vector<GE3D::Curve2d*> MesherIfcStepcode::Imp::GetGeometory2d(STPIF::Instance* inst) {
  std::vector<GE3D::Curve2d*> curves;
  if (!RunLogged(inst, [&] { curves = m_interop->GetGeometory2d(inst, CancelPoll(inst)); })) ThrowIfCancelled(inst);
  return curves;
}

// Follows the same pattern as the 2D reader: the caller owns the curve, and null stands for a
// failure that was not a cancel.
GE3D::Curve3d* MesherIfcStepcode::Imp::GetGeometory3d(STPIF::Instance* inst) {
  GE3D::Curve3d* curve = nullptr;
  if (!RunLogged(inst, [&] { curve = m_interop->GetGeometory3d(inst, CancelPoll(inst)); })) ThrowIfCancelled(inst);
  return curve;
}

// Decides how several outlines are read: for a hollow type those after the first are voids, for
// any other type they are separate outlines.
bool MesherIfcStepcode::Imp::IsHollowProfile(const STPIF::Instance* profile) const {
  return std::any_of(m_hollowProfileTypes.begin(), m_hollowProfileTypes.end(),
                     [&](const CString& type) { return profile->IsDerivedFrom(type); });
}

// Gives the outlines in the converter's order, which CutFaceVoids depends on. Centre line and
// derived profiles call back into this method for the instance they refer to, so the visit stays
// open during that nested call and a chain leading back to itself is refused.
std::vector<TopoDS_Wire> MesherIfcStepcode::Imp::CreateOccWires(STPIF::Instance* profile) {
  GE3D_ASSERT(profile);
  const ProfileVisit visit(profile);
  if (m_common->IsEntity(profile, names::kIfcCenterLineProfileDef))
    return CreateOccWires_IfcCenterLineProfileDef(profile);
  if (m_common->IsEntity(profile, names::kIfcDerivedProfileDef)) return CreateOccWires_IfcDerivedProfileDef(profile);
  if (m_common->IsEntity(profile, names::kIfcArbitraryClosedProfileDef)) {
    Instance* outer = profile->GetInstance(names::kOuterCurve);
    if (outer != nullptr && outer->IsDerivedFrom(names::kIfcPolyline)) {
      const std::vector<GE3D::Point3d> points = m_interop->GetPolylinePoints(outer, CancelPoll(profile));
      const double tolerance = GTOL::kDefault.GetSclTol();
      // One corner whose z is at least the scalar tolerance away from zero, on either side, sends
      // the whole polyline through the 3D converter, which keeps its heights. An empty point list
      // counts as planar and takes the 2D way.
      const bool planar = std::none_of(points.begin(), points.end(),
                                       [&](const GE3D::Point3d& pt) { return std::abs(pt.z) >= tolerance; });
      if (!planar) {
        const std::unique_ptr<GE3D::Curve3d> curve(GetGeometory3d(outer));
        if (!curve) return {};
        return {OccHelper::ConvertToWire3D(curve.get())};
      }
    }
  }
  // The raw curves are put under ownership before any is converted, so they are freed even when a
  // conversion throws.
  std::vector<std::unique_ptr<GE3D::Curve2d>> curves;
  for (GE3D::Curve2d* curve : GetGeometory2d(profile)) curves.emplace_back(curve);
  std::vector<TopoDS_Wire> wires;
  for (const auto& curve : curves) wires.push_back(OccHelper::ConvertToWire2D(curve.get()));
  return wires;
}

std::vector<TopoDS_Wire> MesherIfcStepcode::Imp::CreateOccWires_IfcCenterLineProfileDef(STPIF::Instance* profile) {
  const double thickness = profile->GetReal(names::kThickness);
  RequireFinite(thickness, names::kThickness, profile);
  Instance* curve = profile->GetInstance(names::kCurve);
  if (curve == nullptr) throw MesherIfcStepcode::Error(L"Curve is not set.", profile);
  // An unbounded face in the plane z = 0 gives the offset its plane; a straight centre line alone
  // would not determine one.
  const TopoDS_Face spine = BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1))).Face();
  std::vector<TopoDS_Wire> wires;
  for (const TopoDS_Wire& wire : CreateOccWires(curve)) {
    // Arcs round the joints, and the false flag asks for a closed outline around an open line, not
    // a parallel line on one side.
    BRepOffsetAPI_MakeOffset offset(spine, GeomAbs_Arc, Standard_False);
    offset.AddWire(wire);
    // Half the thickness goes to each side of the line: a thickness of 200 offsets by 100, giving
    // a band 200 wide.
    offset.Perform(thickness / 2.0, 0.0);
    wires.push_back(TopoDS::Wire(offset.Shape()));
  }
  return wires;
}

// The parent is resolved first and the operator applied to its finished wires. With derived
// profiles nested in each other, the innermost operator therefore acts first.
std::vector<TopoDS_Wire> MesherIfcStepcode::Imp::CreateOccWires_IfcDerivedProfileDef(STPIF::Instance* profile) {
  Instance* parent = profile->GetInstance(names::kParentProfile);
  if (parent == nullptr) throw MesherIfcStepcode::Error(L"ParentProfile is not set.", profile);
  const GE3D::Matrix3d matrix(m_common->GetMatrix2d(profile->GetInstance(names::kOperator)));
  std::vector<TopoDS_Wire> wires;
  // An operator that scales or mirrors transforms the geometry; a rigid one only places it.
  for (const TopoDS_Wire& wire : CreateOccWires(parent)) {
    wires.push_back(TopoDS::Wire(OccHelper::TransformShape(wire, matrix)));
  }
  return wires;
}

// One face per wire, in the same order, so the outer boundary of a hollow profile stays in front
// for CutFaceVoids.
std::vector<TopoDS_Face> MesherIfcStepcode::Imp::CreateOccFaces(STPIF::Instance* profile) {
  std::vector<TopoDS_Face> faces;
  for (const TopoDS_Wire& wire : CreateOccWires(profile)) faces.push_back(OccHelper::ConvertToFace(wire));
  return faces;
}

// Shared by the area and curve builders, which pass themselves in as the member callback, so
// composites may hold composites. The path holds just the composites currently open, from the
// outermost down to this one.
TopoDS_Shape MesherIfcStepcode::Imp::CompositeProfileShape(
    STPIF::Instance* profile, std::vector<const STPIF::Instance*>& path,
    const std::function<TopoDS_Shape(STPIF::Instance*)>& member) {
  const CString problem = ReferencePathProblem(path, profile, kMaxProfileDepth, L"composite profile");
  if (!problem.IsEmpty()) throw MesherIfcStepcode::Error(problem, profile);
  path.push_back(profile);
  std::vector<TopoDS_Shape> members;
  for (Instance* each : STPIF::LibStepcodeCommon::GetAttrInstances(profile, names::kProfiles)) {
    members.push_back(member(each));
  }
  // Popped once the members are done, so the same composite may appear again beside this one
  // without looking like a cycle. An error skips this step, which does no harm as the path is a
  // local of the method building the item and is dropped with it.
  path.pop_back();
  if (members.empty()) throw MesherIfcStepcode::Error(L"The composite profile has no profiles.", profile);
  return OneShape(members);
}

// The flag demands exactly one outline from a profile without voids. Members of a composite are
// always held to it, whatever the caller passed for the composite itself.
TopoDS_Shape MesherIfcStepcode::Imp::CreateOccProfileArea(STPIF::Instance* profile, bool single,
                                                          std::vector<const STPIF::Instance*>& path) {
  if (m_common->IsEntity(profile, names::kIfcCompositeProfileDef)) {
    return CompositeProfileShape(profile, path,
                                 [&](Instance* member) { return CreateOccProfileArea(member, true, path); });
  }
  RefuseCrossingOutline(profile);
  const std::vector<TopoDS_Face> faces = CreateOccFaces(profile);
  // A hollow profile without faces falls through to the error below, since CutFaceVoids needs at
  // least one.
  if (IsHollowProfile(profile) && !faces.empty()) return CutFaceVoids(faces);
  if (faces.empty()) throw MesherIfcStepcode::Error(L"The profile gives no outline.", profile);
  if (single && faces.size() != 1) throw SeveralOutlines(faces.size(), profile);
  return OneShape(std::vector<TopoDS_Shape>(faces.begin(), faces.end()));
}

// Unlike the area builder, this keeps a hollow profile's outlines as separate wires and cuts
// nothing, so each one sweeps its own surface.
TopoDS_Shape MesherIfcStepcode::Imp::CreateOccProfileCurve(STPIF::Instance* profile,
                                                           std::vector<const STPIF::Instance*>& path) {
  if (m_common->IsEntity(profile, names::kIfcCompositeProfileDef)) {
    return CompositeProfileShape(profile, path, [&](Instance* member) { return CreateOccProfileCurve(member, path); });
  }
  const std::vector<TopoDS_Wire> wires = CreateOccWires(profile);
  if (wires.empty()) throw MesherIfcStepcode::Error(L"The profile gives no outline.", profile);
  if (!IsHollowProfile(profile) && wires.size() != 1) throw SeveralOutlines(wires.size(), profile);
  return OneShape(std::vector<TopoDS_Shape>(wires.begin(), wires.end()));
}

void MesherIfcStepcode::Imp::CreateOccShape_IfcExtrudedAreaSolid(STPIF::Instance* IfcExtrudedAreaSolid) {
  GE3D_ASSERT_IMPL(IfcExtrudedAreaSolid->IsDerivedFrom(names::kIfcExtrudedAreaSolid) ||
                       IfcExtrudedAreaSolid->IsDerivedFrom(names::kIfcSurfaceOfLinearExtrusion),
                   L"IfcExtrudedAreaSolid->IsDerivedFrom(_T(\"IfcExtrudedAreaSolid\")) || "
                   L"IfcExtrudedAreaSolid->IsDerivedFrom(_T(\"IfcSurfaceOfLinearExtrusion\"))",
                   L"");
  Instance* item = IfcExtrudedAreaSolid;
  const ExtrusionInput input = ReadExtrusion(*m_common, item);
  const gp_Vec vector(input.sweep.x, input.sweep.y, input.sweep.z);
  AddResultProp(MesherIfcStepcodeResultProp::PROP_SWEEP_LENGTH, item, input.depth);
  const bool solid = input.solid;
  Instance* profile = input.profile;
  if (profile == nullptr) {
    throw MesherIfcStepcode::Error(solid ? L"SweptArea is not set." : L"SweptCurve is not set.", item);
  }
  // Tests the length of the sweep vector itself, so that a profile is not swept into a body
  // without thickness.
  if (vector.Magnitude() <= GTOL::kDefault.GetPtTol()) throw MesherIfcStepcode::Error(L"Depth is zero.", item);
  const GE3D::Matrix3d& placement = input.placement;
  // A solid over a profile of straight edges is built from its corners; curved outlines take the general way.
  if (solid && CreateDirectPrism(item, profile, vector, placement)) return;
  std::vector<const Instance*> path;
  const TopoDS_Shape area = solid ? CreateOccProfileArea(profile, true, path) : CreateOccProfileCurve(profile, path);
  // Measured on the profile before the sweep: the recorded area and edge length are those of the
  // cross section, not of the finished solid.
  if (solid) OccGPropSurfaceLinear(item, area);
  // The flags make the prism share the profile's geometry instead of copying it, and let
  // OpenCASCADE use simple surfaces such as planes where they fit.
  BRepPrimAPI_MakePrism prism(area, vector, Standard_False, Standard_True);
  AddMapRepShape(item, prism.Shape().Moved(OccHelper::ConvertToLocation(placement)));
}

void MesherIfcStepcode::Imp::CreateOccShape_IfcRevolvedAreaSolid(STPIF::Instance* IfcRevolvedAreaSolid) {
  GE3D_ASSERT_IMPL(IfcRevolvedAreaSolid->IsDerivedFrom(names::kIfcRevolvedAreaSolid),
                   L"IfcRevolvedAreaSolid->IsDerivedFrom(_T(\"IfcRevolvedAreaSolid\"))", L"");
  Instance* item = IfcRevolvedAreaSolid;
  const RevolutionInput input = ReadRevolution(*m_common, *m_interop, item);
  // The direction is normalised here, so the axis need not have unit length, but a zero vector
  // makes OpenCASCADE throw.
  const gp_Ax1 axis(OccHelper::ConvertToPnt(input.origin), gp_Dir(input.axis.x, input.axis.y, input.axis.z));
  const double angle = input.angle;
  const GE3D::Matrix3d& placement = input.placement;
  Instance* profile = input.profile;

  std::vector<const Instance*> path;
  // Passing false lets a profile with several separate outlines through; they are revolved
  // together as one compound.
  const TopoDS_Shape area = CreateOccProfileArea(profile, false, path);
  OccGPropSurfaceLinear(item, area);
  TopoDS_Shape turned;
  // An angle within the tolerance of a full turn, or beyond one, such as 7.0, is built as a
  // complete revolution. The constructor without an angle closes the body on itself, where a
  // nearly full angle would leave a sliver between two end faces.
  if (angle >= kTwoPi - GTOL::kDefault.GetPtTol()) {
    turned = BRepPrimAPI_MakeRevol(area, axis, Standard_False).Shape();
  } else {
    turned = BRepPrimAPI_MakeRevol(area, axis, angle, Standard_False).Shape();
  }
  AddMapRepShape(item, turned.Moved(OccHelper::ConvertToLocation(placement)));
}

}  // namespace LIBIFC
