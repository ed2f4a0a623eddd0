// The mesher's triangulation of shapes into mesh and solid records, its mesh records of triangles, and the
// volumes, areas and edge lengths it measures.
#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "IfcNames.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Tetra3d.h"
#include "LibOpenCascade/OccHelper.h"
#include "LibOpenCascade/OccMesher.h"
#include "LibOpenCascade/OssSolid.h"
#include "LibStepcode/Instance.h"
#include "MesherIfcStepcode/MesherIfcStepcodeImp.h"

namespace LIBIFC {

namespace {

// Triangles and polylines of every meshed shape: absolute, in model length units, and no finer than this part
// of the shape's diagonal (a curved shape kilometres wide would be divided into hundreds of millions of
// triangles at one unit).
constexpr double kDeflection = 1.0;
constexpr double kRelativeDeflection = 1e-5;
// A shape whose mesh has more triangles than this is refused: one item must not take the memory of a model.
constexpr std::size_t kMaxTriangles = 4'000'000;

// The deflection for a shape of the diagonal (none for a shape without bounds).
double DeflectionFor(std::optional<double> diagonal) {
  return diagonal && std::isfinite(*diagonal) ? std::max(kDeflection, kRelativeDeflection * *diagonal) : kDeflection;
}

std::optional<double> Diagonal(const TopoDS_Shape& shape) {
  Bnd_Box box;
  BRepBndLib::Add(shape, box);
  if (box.IsVoid() || box.IsOpen()) return std::nullopt;
  return std::sqrt(box.SquareExtent());
}

void AppendPoint(std::vector<float>& values, double x, double y, double z) {
  values.push_back(static_cast<float>(x));
  values.push_back(static_cast<float>(y));
  values.push_back(static_cast<float>(z));
}

}  // namespace

void MesherIfcStepcode::Imp::OccMesh(STPIF::Instance* key, TopoDS_Shape occShape, std::optional<double> diagonal) {
  GE3D_ASSERT(!occShape.IsNull());
  PendingMesh mesh;
  mesh.item = key;
  const LIBOPENCASCADE::OccMesher mesher(DeflectionFor(diagonal ? diagonal : Diagonal(occShape)));
  // Every long step below breaks off on a Cancel; the shape then goes with the run as it is.
  const Handle(Message_ProgressIndicator) progress = CancelProgress();
  mesher.Mesh(occShape, mesh.vertices, mesh.normals, progress->Start());
  ThrowIfCancelled(key);
  if (mesh.vertices.size() / 9 > kMaxTriangles) {
    LIBOPENCASCADE::OccMesher::Clean(occShape, progress->Start());
    CString message;
    message.Format(L"The shape's mesh has more than %zu triangles: it is not drawn.", kMaxTriangles);
    throw MesherIfcStepcode::Error(message, key);
  }
  if (!IsFacetedSurfaceModel(key)) mesher.MeshEdges(occShape, mesh.edgeCounts, mesh.edgeVertices, progress->Start());
  ThrowIfCancelled(key);
  // The arrays grew face by face and go with the records to the end of the caller's use: a quarter of what they
  // took was room to grow. Trimmed here, on the worker.
  mesh.vertices.shrink_to_fit();
  mesh.normals.shrink_to_fit();
  mesh.edgeCounts.shrink_to_fit();
  mesh.edgeVertices.shrink_to_fit();
  // A shape bounded by plane polygons (most of a building) is kept by the solid as arrays, the shape made again
  // only when a section, a ray or the faces are asked of it.
  std::unique_ptr<LIBOPENCASCADE::OssSolid> solid = LIBOPENCASCADE::OssSolid::MakeCompact(occShape, progress->Start());
  ThrowIfCancelled(key);
  // The arrays hold the triangles now; the solid answers from the exact geometry. The shape belongs to this
  // item alone, so no other worker reads its faces meanwhile.
  LIBOPENCASCADE::OccMesher::Clean(occShape, progress->Start());
  ThrowIfCancelled(key);
  AddResultSolid(key, solid.get());
  solid.release();
  const UTIL::CriticalSection::Guard lock(m_lock);
  m_pendingMeshes.push_back(std::move(mesh));
}

bool MesherIfcStepcode::Imp::IsFacetedSurfaceModel(const STPIF::Instance* key) const {
  const CString& name = key->GetEntName();
  return name.CompareNoCase(names::kIfcFacetedBrep) == 0 ||
         name.CompareNoCase(names::kIfcShellBasedSurfaceModel) == 0 ||
         name.CompareNoCase(names::kIfcFaceBasedSurfaceModel) == 0;
}

bool MesherIfcStepcode::Imp::MeasureVolume(const TopoDS_Shape& shape, double& volume) {
  GE3D_ASSERT(!shape.IsNull());
  // Most shapes are bounded by plane polygons: their corners give the volume the integration would.
  volume = 0.0;
  if (!LIBOPENCASCADE::OccHelper::PolyhedronVolume(shape, volume)) {
    // An unbounded solid (a half-space) has no volume; OpenCASCADE would report a huge number for it.
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    if (box.IsOpen()) return false;
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props, Standard_False, Standard_False);
    volume = props.Mass();
  }
  // The faces of a faceted B-rep stored turning inwards give the volume with its sign turned: it is the same.
  volume = std::abs(volume);
  return std::isfinite(volume);
}

void MesherIfcStepcode::Imp::OccGPropVolume(STPIF::Instance* key, TopoDS_Shape shape) {
  double volume = 0.0;
  if (MeasureVolume(shape, volume)) AddResultProp(MesherIfcStepcodeResultProp::PROP_VOLUME, key, volume);
}

void MesherIfcStepcode::Imp::OccGPropSurfaceLinear(STPIF::Instance* key, TopoDS_Shape shape) {
  GProp_GProps area;
  BRepGProp::SurfaceProperties(shape, area, Standard_False);
  AddResultProp(MesherIfcStepcodeResultProp::PROP_AREA, key, area.Mass());
  GProp_GProps length;
  BRepGProp::LinearProperties(shape, length, Standard_False);
  AddResultProp(MesherIfcStepcodeResultProp::PROP_EDGE_LENGTH, key, length.Mass());
}

void MesherIfcStepcode::Imp::MesherAddFacet(STPIF::Instance* key,
                                            const std::vector<std::vector<GE3D::Point3d>>& triangles) {
  auto record = std::make_unique<MesherIfcStepcodeResultMesh>();
  record->IfcShapeRepresentationItem = key;
  record->vertices.reserve(9 * triangles.size());
  record->normals.reserve(9 * triangles.size());
  for (const std::vector<GE3D::Point3d>& pts : triangles) {
    GE3D_ASSERT(pts.size() == 3);
    const GE3D::Vector3d normal = GE3D::Tetra3d::SanityCheck(pts[0], pts[1], pts[2])
                                      ? GE3D::Vector3d(GE3D::Tetra3d(pts[0], pts[1], pts[2], true).GetNormal())
                                      : GE3D::Vector3d(0.0, 0.0, 1.0);
    for (const GE3D::Point3d& pt : pts) AppendPoint(record->vertices, pt.x, pt.y, pt.z);
    for (int k = 0; k < 3; ++k) AppendPoint(record->normals, normal.x, normal.y, normal.z);
  }
  AddResult(record.release());
}

void MesherIfcStepcode::Imp::FlushPendingMeshes() {
  const UTIL::CriticalSection::Guard lock(m_lock);
  for (PendingMesh& mesh : m_pendingMeshes) {
    if (mesh.vertices.empty() && mesh.edgeCounts.empty()) continue;
    auto record = std::make_unique<MesherIfcStepcodeResultMesh>();
    record->IfcShapeRepresentationItem = mesh.item;
    record->vertices = std::move(mesh.vertices);
    record->normals = std::move(mesh.normals);
    record->edgeCounts = std::move(mesh.edgeCounts);
    record->edgeVertices = std::move(mesh.edgeVertices);
    AddResult(record.release());
  }
  m_pendingMeshes.clear();
}

}  // namespace LIBIFC
