// The mesher's boundary representations: faces of polygon loops (inner bounds cut out as holes) gathered in
// one compound per face set, faceted B-reps, face- and shell-based surface models, curve-bounded planes.
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepGProp.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <ShapeFix_Face.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Vertex.hxx>
#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>

#include "IfcNames.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Curve2d.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibIFC/MesherRunSummary.h"
#include "LibOpenCascade/OccHelper.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/Instance.h"
#include "MesherIfcStepcode/MesherIfcStepcodeImp.h"

namespace LIBIFC {

namespace {

using LIBOPENCASCADE::OccHelper;
using STPIF::Instance;

// Faces not larger than this (square model units) are dropped.
constexpr double kMinFaceArea = 1e-6;

// Newell's normal of a closed polygon (the last point joined back to the first): its length is twice the area.
gp_XYZ NewellNormal(const std::vector<gp_Pnt>& points) {
  gp_XYZ normal(0.0, 0.0, 0.0);
  for (std::size_t k = 0; k < points.size(); ++k) {
    const gp_Pnt& a = points[k];
    const gp_Pnt& b = points[(k + 1) % points.size()];
    normal.SetX(normal.X() + (a.Y() - b.Y()) * (a.Z() + b.Z()));
    normal.SetY(normal.Y() + (a.Z() - b.Z()) * (a.X() + b.X()));
    normal.SetZ(normal.Z() + (a.X() - b.X()) * (a.Y() + b.Y()));
  }
  return normal;
}

// The plane through the mean of the points with Newell's normal; false for fewer than three points or points on
// one line (no normal).
bool PlaneOfPolygon(const std::vector<gp_Pnt>& points, gp_Pln& plane) {
  if (points.size() < 3) return false;
  const gp_XYZ normal = NewellNormal(points);
  if (!(normal.Modulus() > gp::Resolution())) return false;
  gp_XYZ mean(0.0, 0.0, 0.0);
  for (const gp_Pnt& pt : points) mean += pt.XYZ();
  mean /= static_cast<double>(points.size());
  plane = gp_Pln(gp_Pnt(mean), gp_Dir(normal));
  return true;
}

double FaceArea(const TopoDS_Face& face) {
  GProp_GProps props;
  BRepGProp::SurfaceProperties(face, props);
  return props.Mass();
}

}  // namespace

bool MesherIfcStepcode::Imp::GetPlaneFromWire(const TopoDS_Wire& wire, gp_Pln& plane) {
  std::vector<gp_Pnt> points;
  for (BRepTools_WireExplorer edges(wire); edges.More(); edges.Next()) {
    points.push_back(BRep_Tool::Pnt(edges.CurrentVertex()));
  }
  return PlaneOfPolygon(points, plane);
}

void MesherIfcStepcode::Imp::AppendFacesOfFaceSet(STPIF::Instance* faceSet, std::vector<TopoDS_Face>& faces) {
  GE3D_ASSERT_IMPL(faceSet->IsDerivedFrom(names::kIfcConnectedFaceSet),
                   L"IfcClosedShell->IsDerivedFrom(_T(\"IfcConnectedFaceSet\"))", L"");
  // A bound's polygon as a face on its own plane; null when the bound has no plane, no face or no area.
  const auto boundFace = [](const std::vector<gp_Pnt>& points) -> TopoDS_Face {
    gp_Pln plane;
    if (!PlaneOfPolygon(points, plane)) return {};
    if (!(NewellNormal(points).Modulus() / 2.0 > kMinFaceArea)) return {};
    BRepBuilderAPI_MakePolygon polygon;
    for (const gp_Pnt& pt : points) polygon.Add(pt);
    polygon.Close();
    if (!polygon.IsDone()) return {};
    // The plane's normal is the loop's own (Newell's): the loop runs counter-clockwise about it and bounds the
    // face as it stands, so OpenCASCADE need not classify a point to find which side is inside.
    BRepBuilderAPI_MakeFace face(plane, polygon.Wire(), Standard_False);
    if (!face.IsDone()) return {};
    return face.Face();
  };
  const std::size_t first = faces.size();
  for (Instance* face : faceSet->GetInstances(names::kCfsFaces)) {
    std::vector<FaceBound> bounds;
    // A loop listed again (through the same bound or another) would be drawn again and makes OpenCASCADE's
    // orientation repair quadratic in the copies: the repeats are left out, with one line for the face.
    std::unordered_set<const Instance*> loops;
    bool repeated = false;
    for (Instance* faceBound : face->GetInstances(names::kBounds)) {
      FaceBound bound;
      const Instance* loop = faceBound->GetInstance(names::kBound);
      if (loop == nullptr || !loop->IsDerivedFrom(names::kIfcPolyLoop)) {
        throw MesherIfcStepcode::Error(L"The bound's loop is not a polygon of points (IfcPolyLoop).", faceBound);
      }
      if (!loops.insert(loop).second) {
        repeated = true;
        continue;
      }
      for (const Instance* point : loop->GetInstances(names::kPolygon)) {
        bound.points.push_back(OccHelper::ConvertToPnt(m_common->GetVector3dT<GE3D::Point3d>(point)));
      }
      // A loop that repeats its first point at the end is closed all the same.
      while (bound.points.size() > 1 && bound.points.back().Distance(bound.points.front()) <= Precision::Confusion()) {
        bound.points.pop_back();
      }
      if (!faceBound->GetBool(names::kOrientation)) std::reverse(bound.points.begin(), bound.points.end());
      bound.outer = faceBound->IsDerivedFrom(names::kIfcFaceOuterBound);
      bounds.push_back(std::move(bound));
    }
    if (repeated) AddErrorLog(face, L"The face lists one of its bounds more than once: the repeats are left out.");
    // The other bounds of a face with an outer bound are its holes, whichever way their loops run.
    const auto outer = std::find_if(bounds.begin(), bounds.end(), [](const FaceBound& b) { return b.outer; });
    if (outer != bounds.end() && bounds.size() > 1) {
      const TopoDS_Face holed = FaceWithHoles(*outer, bounds);
      if (!holed.IsNull()) {
        faces.push_back(holed);
        continue;
      }
    }
    for (const FaceBound& bound : bounds) {
      const TopoDS_Face made = boundFace(bound.points);
      if (!made.IsNull()) faces.push_back(made);
    }
  }
  // A closed shell stored with its faces turned inwards encloses a negative volume: turned outwards, it is drawn
  // and lit from outside. An open shell has no inside and stays as stored.
  if (faceSet->IsDerivedFrom(names::kIfcClosedShell)) {
    const std::vector<TopoDS_Face> shell(faces.begin() + static_cast<std::ptrdiff_t>(first), faces.end());
    double volume = 0.0;
    if (OccHelper::PolyhedronVolume(CompoundOfFaces(shell), volume) && volume < 0.0) {
      for (auto it = faces.begin() + static_cast<std::ptrdiff_t>(first); it != faces.end(); ++it) it->Reverse();
    }
  }
}

TopoDS_Face MesherIfcStepcode::Imp::FaceWithHoles(const FaceBound& outer, const std::vector<FaceBound>& bounds) {
  // Null when the face cannot be made as it should be: the caller then makes one face per bound.
  try {
    gp_Pln plane;
    if (!PlaneOfPolygon(outer.points, plane)) return {};
    const auto wireOf = [](const std::vector<gp_Pnt>& points) -> TopoDS_Wire {
      BRepBuilderAPI_MakePolygon polygon;
      for (const gp_Pnt& pt : points) polygon.Add(pt);
      polygon.Close();
      return polygon.IsDone() ? polygon.Wire() : TopoDS_Wire();
    };
    const TopoDS_Wire outerWire = wireOf(outer.points);
    if (outerWire.IsNull()) return {};
    BRepBuilderAPI_MakeFace make(plane, outerWire, Standard_True);
    if (!make.IsDone()) return {};
    const double outerArea = NewellNormal(outer.points).Modulus() / 2.0;
    double holesArea = 0.0;
    for (const FaceBound& bound : bounds) {
      if (&bound == &outer) continue;
      gp_Pln holePlane;
      // A hole that is a point or a line cuts nothing.
      if (!PlaneOfPolygon(bound.points, holePlane)) continue;
      const double area = std::abs(NewellNormal(bound.points) * plane.Axis().Direction().XYZ()) / 2.0;
      if (!(area > kMinFaceArea)) continue;
      const TopoDS_Wire wire = wireOf(bound.points);
      if (wire.IsNull()) return {};
      make.Add(wire);
      holesArea += area;
    }
    if (!make.IsDone()) return {};
    ShapeFix_Face fix(make.Face());
    fix.FixOrientation();
    const TopoDS_Face face = fix.Face();
    // The holes must lie inside the outline: the face's area is the outline's less theirs.
    const double area = FaceArea(face);
    const double expected = outerArea - holesArea;
    if (!(expected > kMinFaceArea) || std::abs(area - expected) > 1e-6 * std::max(1.0, outerArea)) return {};
    return face;
  } catch (const Standard_Failure&) {
    return {};
  }
}

TopoDS_Shape MesherIfcStepcode::Imp::CreateOccShape_IfcConnectedFaceSet(STPIF::Instance* IfcClosedShell) {
  std::vector<TopoDS_Face> faces;
  AppendFacesOfFaceSet(IfcClosedShell, faces);
  return CompoundOfFaces(faces);
}

TopoDS_Shape MesherIfcStepcode::Imp::CompoundOfFaces(const std::vector<TopoDS_Face>& faces) {
  TopoDS_Compound compound;
  BRep_Builder builder;
  builder.MakeCompound(compound);
  for (const TopoDS_Face& face : faces) builder.Add(compound, face);
  return compound;
}

void MesherIfcStepcode::Imp::CreateOccShape_IfcFacetedBrep(STPIF::Instance* IfcFacetedBrep) {
  GE3D_ASSERT_IMPL(IfcFacetedBrep->IsDerivedFrom(names::kIfcFacetedBrep),
                   L"IfcFacetedBrep->IsDerivedFrom(_T(\"IfcFacetedBrep\"))", L"");
  Instance* outer = IfcFacetedBrep->GetInstance(names::kOuter);
  if (outer == nullptr) throw MesherIfcStepcode::Error(L"Outer is not set.", IfcFacetedBrep);
  AddMapRepShape(IfcFacetedBrep, CreateOccShape_IfcConnectedFaceSet(outer));
}

void MesherIfcStepcode::Imp::CreateOccShape_IfcFaceBasedSurfaceModel(STPIF::Instance* IfcFaceBasedSurfaceModel) {
  GE3D_ASSERT_IMPL(IfcFaceBasedSurfaceModel->IsDerivedFrom(names::kIfcFaceBasedSurfaceModel),
                   L"IfcFaceBasedSurfaceModel->IsDerivedFrom(_T(\"IfcFaceBasedSurfaceModel\"))", L"");
  // All face sets together: one shape for the item.
  std::vector<TopoDS_Face> faces;
  for (Instance* faceSet : STPIF::LibStepcodeCommon::GetAttrInstances(IfcFaceBasedSurfaceModel, names::kFbsmFaces)) {
    AppendFacesOfFaceSet(faceSet, faces);
  }
  AddMapRepShape(IfcFaceBasedSurfaceModel, CompoundOfFaces(faces));
}

void MesherIfcStepcode::Imp::CreateOccShape_IfcShellBasedSurfaceModel(STPIF::Instance* item) {
  const STPIF::AttrAggr* SbsmBoundariesAggr = item->FindAttrAggr(names::kSbsmBoundary);
  GE3D_ASSERT(SbsmBoundariesAggr);
  // All shells together: one shape for the item. A shell that is no face set, or whose faces fail, names the
  // shell.
  std::vector<TopoDS_Face> faces;
  for (Instance* shell : STPIF::LibStepcodeCommon::GetAttrInstances(item, names::kSbsmBoundary)) {
    if (!shell->IsDerivedFrom(names::kIfcConnectedFaceSet)) {
      throw MesherIfcStepcode::Error(L"The shell is no set of connected faces.", shell);
    }
    try {
      AppendFacesOfFaceSet(shell, faces);
    } catch (...) {
      throw MesherIfcStepcode::Error(
          L"The faces of the shell could not be made: " + ErrorText(std::current_exception()), shell);
    }
  }
  AddMapRepShape(item, CompoundOfFaces(faces));
}

void MesherIfcStepcode::Imp::CreateOccShape_IfcCurveBoundedPlane(STPIF::Instance* inst) {
  GE3D_ASSERT_IMPL(inst->IsDerivedFrom(names::kIfcCurveBoundedPlane),
                   L"inst->IsDerivedFrom(_T(\"IfcCurveBoundedPlane\"))", L"");
  std::vector<std::unique_ptr<GE3D::Curve2d>> outlines;
  const auto convert = [&](Instance* boundary) {
    for (GE3D::Curve2d* curve : GetGeometory2d(boundary)) outlines.emplace_back(curve);
  };
  if (Instance* outer = inst->GetInstance(names::kOuterBoundary)) convert(outer);
  for (Instance* inner : STPIF::LibStepcodeCommon::GetAttrInstances(inst, names::kInnerBoundaries)) convert(inner);
  if (outlines.empty()) return;
  std::vector<TopoDS_Face> faces;
  for (const auto& outline : outlines)
    faces.push_back(OccHelper::ConvertToFace(OccHelper::ConvertToWire2D(outline.get())));
  AddMapRepShape(inst, CutFaceVoids(faces));
}

void MesherIfcStepcode::Imp::CreateOccShape_IfcConnectionSurfaceGeometry(STPIF::Instance* item) {
  throw MesherIfcStepcode::Error(kNotSupported, item);
}

}  // namespace LIBIFC
