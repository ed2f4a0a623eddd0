// The solid over an OpenCASCADE shape.
#include "LibOpenCascade/OssSolid.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <Bnd_Box.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <mutex>
#include <utility>

#include "CompactShape.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/Plane.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "LibOpenCascade/ClassifyFaceSurface.h"
#include "LibOpenCascade/OccFace.h"
#include "LibOpenCascade/OccHelper.h"
#include "LibOpenCascade/OccMesher.h"
#include "LibOpenCascade/OccProgress.h"
#include "LineHits.h"
#include "MatrixKind.h"

namespace LIBOPENCASCADE {

namespace {

// The deflection of the section faces' triangles and polylines, in model length units.
constexpr double kSectionDeflection = 1.0;
// The size of the tool for a solid without bounds (a half-space), in model length units.
constexpr double kUnboundedToolSize = 10000000.0;

// Where and how large the cutting tool is: a disc of the radius in the plane, centred at centre, swept by
// depth to the side opposite the plane's normal.
struct ToolSize {
  GE3D::Point3d centre;
  double radius = kUnboundedToolSize;
  double depth = kUnboundedToolSize;
};

// False when the solid's bounding box lies wholly on one side of the plane: there is no section.
bool SizeTool(const TopoDS_Shape& shape, const GE3D::Plane& plane, ToolSize& tool) {
  Bnd_Box box;
  BRepBndLib::Add(shape, box, Standard_False);
  if (box.IsVoid()) return false;
  tool.centre = plane.GetOrigin();
  if (box.IsOpen()) return true;
  double lo[3];
  double hi[3];
  box.Get(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
  const GE3D::Point3d low(lo[0], lo[1], lo[2]);
  const GE3D::Point3d high(hi[0], hi[1], hi[2]);
  const GE3D::Point3d centre = low + (high - low) * 0.5;
  const double halfDiagonal = low.distanceTo(high) * 0.5;
  // Signed heights of the corners above the plane, taken from the box's centre (near the solid, so that
  // coordinates far from the origin do not cost precision).
  const double centreHeight = plane.normal.dotProduct(centre - plane.GetPerpPt(centre));
  double below = -DBL_MAX;
  double above = -DBL_MAX;
  for (int corner = 0; corner < 8; ++corner) {
    const GE3D::Vector3d offset((corner & 1 ? hi[0] : lo[0]) - centre.x, (corner & 2 ? hi[1] : lo[1]) - centre.y,
                                (corner & 4 ? hi[2] : lo[2]) - centre.z);
    const double height = centreHeight + plane.normal.dotProduct(offset);
    below = std::max(below, -height);
    above = std::max(above, height);
  }
  if (below < 0.0 || above < 0.0) return false;
  tool.centre = plane.GetPerpPt(centre);
  // Beyond the solid on every side, so that the tool's rim and bottom never touch it.
  tool.radius = 2.0 * halfDiagonal + 1.0;
  tool.depth = below + halfDiagonal + 1.0;
  return true;
}

// The half-space tool: the disc of the tool's size in the plane, swept against the plane's normal. Its face
// in the plane has the plane's normal as its surface normal.
TopoDS_Shape MakeTool(const GE3D::Plane& plane, const ToolSize& size) {
  GE3D::Matrix3d placement = plane.GetMatrix3d();
  placement.setOrigin(size.centre);
  GE3D::Circle2d disc(GE3D::Point2d(0.0, 0.0), size.radius);
  const GE3D::PlanerCurve3d rim(&disc, placement, 0);
  const TopoDS_Face face = OccHelper::ConvertToFace(OccHelper::ConvertToWire3D(&rim));
  const GE3D::Vector3d sweep = plane.normal * -size.depth;
  return BRepPrimAPI_MakePrism(face, gp_Vec(sweep.x, sweep.y, sweep.z), Standard_False, Standard_True).Shape();
}

// Whether a point of a face's plane lies in the cutting plane: within the point tolerance, with an allowance
// for the rounding of coordinates far from the origin, or seen from the tool's centre perpendicular to the
// normal within the scale tolerance.
bool LiesInPlane(const GE3D::Point3d& pt, const GE3D::Plane& plane, const GE3D::Point3d& centre) {
  const GE3D::Vector3d offset = pt - centre;
  const double distance = std::fabs(plane.normal.dotProduct(offset));
  const double rounding =
      16.0 * DBL_EPSILON * ((pt - GE3D::Point3d::kOrigin).length() + (centre - GE3D::Point3d::kOrigin).length());
  return distance <= GTOL::kDefault.GetPtTol() + rounding || distance < GTOL::kDefault.GetSclTol() * offset.length();
}

}  // namespace

class OssSolid::Imp {
 public:
  Imp(TopoDS_Shape shape, const GE3D::Matrix3d& matrix) : m_matrix(matrix), m_shape(shape) {
    GE3D_ASSERT(!shape.IsNull());
  }
  Imp(std::shared_ptr<const CompactShape> compact, const TopLoc_Location& location, const GE3D::Matrix3d& matrix)
      : m_compact(std::move(compact)), m_location(location), m_matrix(matrix) {}
  virtual ~Imp() = default;

  // The shape: a compact solid's is made on first use by whichever thread asks first, and kept.
  const TopoDS_Shape& Shape() const {
    if (m_compact == nullptr) return m_shape;
    const std::lock_guard<std::mutex> lock(m_lock);
    return ShapeLocked();
  }

  // The faces for the shape's current placement, made on first use by whichever thread asks first.
  const std::vector<std::unique_ptr<OccFace>>& GetFaces() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    if (!m_facesMade) {
      // One OccFace per face of the shape, in explorer order.
      m_faces.clear();
      for (const TopoDS_Face& face : OccHelper::GetFaces(ShapeLocked())) {
        m_faces.push_back(std::make_unique<OccFace>(face));
      }
      m_facesMade = true;
    }
    return m_faces;
  }

  void DropFaces() {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_faces.clear();
    m_facesMade = false;
  }

  // Moves a compact solid rigidly: its arrays stay, the shape made from them is made again when asked.
  void MoveCompact(const GE3D::Matrix3d& matrix) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_location = OccHelper::ConvertToLocation(matrix) * m_location;
    m_shape.Nullify();
  }

  // Gives up the compact form: the solid holds the shape from now on.
  void SetShape(const TopoDS_Shape& shape) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_shape = shape;
    m_compact.reset();
  }

  std::vector<SectionFace> GetIntWithPlane(const GE3D::Plane& plane, const std::function<bool()>& stop) const;
  std::vector<RayHit> GetIntRay(const GE3D::Ray3d& ray) const;

  std::shared_ptr<const CompactShape> m_compact;  // null: the solid holds its shape
  TopLoc_Location m_location;                     // a compact solid's location
  GE3D::Matrix3d m_matrix;  // the placement: the product of every TransformBy with the shape's first location

 private:
  // With the lock held.
  const TopoDS_Shape& ShapeLocked() const {
    if (m_compact != nullptr && m_shape.IsNull()) m_shape = m_compact->Build().Located(m_location);
    return m_shape;
  }

  mutable std::mutex m_lock;  // guards the shape made and the faces
  mutable TopoDS_Shape m_shape;
  mutable std::vector<std::unique_ptr<OccFace>> m_faces;
  mutable bool m_facesMade = false;
};

std::vector<LIBSOLIDIF::SolidA::SectionFace> OssSolid::Imp::GetIntWithPlane(const GE3D::Plane& plane,
                                                                            const std::function<bool()>& stop) const {
  std::vector<SectionFace> sections;
  if (stop && stop()) return sections;
  const TopoDS_Shape& shape = Shape();
  ToolSize size;
  if (!SizeTool(shape, plane, size)) return sections;
  // Non-destructive: the cut must neither add curves to the solid's faces nor raise its tolerances, since
  // other threads may be reading the same solid.
  TopTools_ListOfShape arguments;
  arguments.Append(shape);
  TopTools_ListOfShape tools;
  tools.Append(MakeTool(plane, size));
  BRepAlgoAPI_Cut cut;
  cut.SetArguments(arguments);
  cut.SetTools(tools);
  cut.SetNonDestructive(Standard_True);
  if (stop) {
    // The boolean cut asks its user break as it goes: a stop ends a cut of a large solid within moments.
    const Handle(OccProgress) progress = new OccProgress(stop);
    cut.Build(progress->Start());
  } else {
    cut.Build();
  }
  if (stop && stop()) return sections;
  const TopoDS_Shape& rest = cut.Shape();

  const OccMesher mesher(kSectionDeflection);
  for (TopExp_Explorer explorer(rest, TopAbs_FACE); explorer.More(); explorer.Next()) {
    if (stop && stop()) return {};
    const TopoDS_Face& face = TopoDS::Face(explorer.Current());
    gp_Pln facePlane;
    Handle(Geom_Surface) surface;
    int kind = 0;
    double offset = 0.0;
    if (!ClassifyFaceSurface(face, facePlane, surface, kind, offset)) continue;
    const GE3D::Point3d location = OccHelper::ConvertToPoint3d(facePlane.Location());
    const GE3D::UnitVector3d direction = OccHelper::ConvertToUnitVector3d(facePlane.Axis().Direction());
    if (!LiesInPlane(location, plane, size.centre) || !plane.normal.isSameDirection(direction)) continue;
    // A face of the solid that already lay in the plane comes through the cut unchanged, shared with the
    // solid: it is triangulated as a copy, so that the solid's own faces stay as they were.
    const TopoDS_Face copy = TopoDS::Face(BRepBuilderAPI_Copy(face, Standard_True, Standard_False).Shape());
    SectionFace section;
    mesher.MeshFace(true, copy, section.vertices, section.normals);
    mesher.MeshEdges(copy, section.edgeCounts, section.edgeVertices);
    sections.push_back(std::move(section));
  }
  return sections;
}

std::vector<LIBSOLIDIF::SolidA::RayHit> OssSolid::Imp::GetIntRay(const GE3D::Ray3d& ray) const {
  const std::vector<std::unique_ptr<OccFace>>& faces = GetFaces();
  std::vector<RayHit> hits;
  for (const LineHit& hit : IntersectLine(Shape(), ray)) {
    const auto same =
        std::find_if(faces.begin(), faces.end(), [&](const auto& face) { return face->IsSame(hit.face); });
    hits.push_back(RayHit{same == faces.end() ? nullptr : same->get(), hit.point, hit.normal});
  }
  return hits;
}

OssSolid::OssSolid(TopoDS_Shape shape)
    : m_imp(std::make_unique<Imp>(shape, OccHelper::ConvertToMatrix3d(shape.Location()))) {}

OssSolid::OssSolid(TopoDS_Shape shape, const GE3D::Matrix3d& matrix) : m_imp(std::make_unique<Imp>(shape, matrix)) {}

OssSolid::OssSolid(std::unique_ptr<Imp> imp) : m_imp(std::move(imp)) {}

std::unique_ptr<OssSolid> OssSolid::MakeCompact(const TopoDS_Shape& shape, const Message_ProgressRange& range) {
  GE3D_ASSERT(!shape.IsNull());
  std::shared_ptr<const CompactShape> compact = CompactShape::Make(shape, range);
  if (compact == nullptr) return range.UserBreak() ? nullptr : std::make_unique<OssSolid>(shape);
  return std::unique_ptr<OssSolid>(new OssSolid(
      std::make_unique<Imp>(std::move(compact), shape.Location(), OccHelper::ConvertToMatrix3d(shape.Location()))));
}

bool OssSolid::IsCompact() const { return m_imp->m_compact != nullptr; }

OssSolid::~OssSolid() = default;

std::vector<LIBSOLIDIF::SolidA::SectionFace> OssSolid::GetIntWithPlane(GE3D::Matrix3d placement) const {
  return m_imp->GetIntWithPlane(GE3D::Plane(placement), {});
}

std::vector<LIBSOLIDIF::SolidA::SectionFace> OssSolid::GetIntWithPlaneUntil(GE3D::Matrix3d placement,
                                                                            const std::function<bool()>& stop) const {
  return m_imp->GetIntWithPlane(GE3D::Plane(placement), stop);
}

LIBSOLIDIF::SolidA::GProps OssSolid::GetGProps() const {
  GE3D_ASSERT_FALSE();
  return GProps();
}

std::vector<LIBSOLIDIF::FaceA*> OssSolid::GetFaces() const {
  std::vector<LIBSOLIDIF::FaceA*> faces;
  for (const auto& face : m_imp->GetFaces()) faces.push_back(face.get());
  return faces;
}

LIBSOLIDIF::SolidA* OssSolid::Copy() const {
  if (m_imp->m_compact != nullptr) {
    return new OssSolid(std::make_unique<Imp>(m_imp->m_compact, m_imp->m_location, m_imp->m_matrix));
  }
  BRepBuilderAPI_Copy copier;
  copier.Perform(m_imp->Shape(), Standard_True, Standard_False);
  return new OssSolid(copier.Shape(), m_imp->m_matrix);
}

void OssSolid::TransformBy(GE3D::Matrix3d matrix) {
  if (m_imp->m_compact != nullptr && MatrixKind(matrix).m_kind == MatrixKind::kRigid) {
    m_imp->MoveCompact(matrix);
  } else {
    // TransformShape throws before anything here changes.
    m_imp->SetShape(OccHelper::TransformShape(m_imp->Shape(), matrix));
  }
  m_imp->m_matrix = matrix * m_imp->m_matrix;
  m_imp->DropFaces();
}

GE3D::Matrix3d OssSolid::GetMatrix() const { return m_imp->m_matrix; }

std::vector<LIBSOLIDIF::SolidA::RayHit> OssSolid::GetIntRay(GE3D::Ray3d ray) const { return m_imp->GetIntRay(ray); }

const TopoDS_Shape& OssSolid::GetShape() const { return m_imp->Shape(); }

}  // namespace LIBOPENCASCADE
