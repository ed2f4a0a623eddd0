// Conversions of values and placements between the geometry library and OpenCASCADE, and the placing of a
// shape by any matrix.
#include "LibOpenCascade/OccHelper.h"

#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <cmath>
#include <gp_GTrsf.hxx>
#include <gp_Mat.hxx>

#include "Lib3d/Ge3d/Ray3d.h"
#include "MatrixKind.h"

namespace LIBOPENCASCADE {

namespace {

// Carries points, axes, placements and shapes between the two libraries. Matrices going to
// OpenCASCADE are sorted by MatrixKind first: rigid ones and similarities are passed on with
// exactly orthonormal axes, others as they stand. TransformShape uses the same sorting to choose
// between moving a shape by its location, rebuilding its geometry and a general affine
// transformation.
gp_Trsf TrsfFromRows(const double rows[3][4]) {
  gp_Trsf trsf;
  trsf.SetValues(rows[0][0], rows[0][1], rows[0][2], rows[0][3],  //
                 rows[1][0], rows[1][1], rows[1][2], rows[1][3],  //
                 rows[2][0], rows[2][1], rows[2][2], rows[2][3]);
  return trsf;
}

}  // namespace

gp_Ax1 OccHelper::ConvertToAx1(const GE3D::Point3d& pt, const GE3D::UnitVector3d& dir) {
  return gp_Ax1(ConvertToPnt(pt), gp_Dir(dir.x, dir.y, dir.z));
}

gp_Lin OccHelper::ConvertToLin(const GE3D::Ray3d& ray) {
  return gp_Lin(ConvertToPnt(ray.m_pt), gp_Dir(ray.m_dir.x, ray.m_dir.y, ray.m_dir.z));
}

GE3D::Matrix3d OccHelper::ConvertToMatrix3d(const gp_Ax2& axes) {
  GE3D::Matrix3d matrix;
  const gp_Dir& x = axes.XDirection();
  const gp_Dir& y = axes.YDirection();
  const gp_Dir& z = axes.Direction();
  matrix.setCoordSystem(ConvertToPoint3d(axes.Location()), GE3D::Vector3d(x.X(), x.Y(), x.Z()),
                        GE3D::Vector3d(y.X(), y.Y(), y.Z()), GE3D::Vector3d(z.X(), z.Y(), z.Z()));
  return matrix;
}

GE3D::Matrix3d OccHelper::ConvertToMatrix3d(const gp_Trsf& trsf) {
  // gp_Trsf::Value includes the scale factor (and its sign) in the linear part.
  GE3D::Vector3d axes[3];
  // Value counts rows and columns from 1, and column j + 1 is the image of axis j.
  for (int j = 0; j < 3; ++j)
    axes[j] = GE3D::Vector3d(trsf.Value(1, j + 1), trsf.Value(2, j + 1), trsf.Value(3, j + 1));
  const gp_XYZ& t = trsf.TranslationPart();
  GE3D::Matrix3d matrix;
  matrix.setCoordSystem(GE3D::Point3d(t.X(), t.Y(), t.Z()), axes[0], axes[1], axes[2]);
  return matrix;
}

GE3D::Matrix3d OccHelper::ConvertToMatrix3d(const TopLoc_Location& location) {
  return ConvertToMatrix3d(location.Transformation());
}

gp_Trsf OccHelper::ConvertToTrsf(const GE3D::Matrix3d& matrix) {
  const MatrixKind kind(matrix);
  double rows[3][4];
  if (kind.m_kind == MatrixKind::kGeneral) {
    // Not a similarity: OpenCASCADE decides what its transformation makes of it.
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 4; ++j) rows[i][j] = matrix.entry[i][j];
  } else {
    // Exact rows keep rounding in the input from turning into a scale: axes of length 1.0000001
    // are within the 1e-6 tolerance, so the rows come out with scale 1 and the result can serve as
    // a location.
    kind.GetSimilarityRows(rows);
  }
  return TrsfFromRows(rows);
}

gp_Trsf OccHelper::ConvertToTrsf(const GE3D::Matrix2d& matrix) { return ConvertToTrsf(GE3D::Matrix3d(matrix)); }

TopLoc_Location OccHelper::ConvertToLocation(const GE3D::Matrix3d& matrix) {
  return TopLoc_Location(ConvertToTrsf(matrix));
}

TopoDS_Shape OccHelper::TransformShape(const TopoDS_Shape& shape, const GE3D::Matrix3d& matrix) {
  if (shape.IsNull()) return shape;
  const MatrixKind kind(matrix);
  switch (kind.m_kind) {
    case MatrixKind::kRigid:
      // Only the location changes: the moved shape shares its underlying geometry, and any
      // triangulation, with the given one.
      return shape.Moved(ConvertToLocation(matrix));
    case MatrixKind::kSimilarity: {
      // A location may not scale or mirror: the geometry itself is transformed, into new topology.
      BRepBuilderAPI_Transform transform(shape, ConvertToTrsf(matrix), Standard_True);
      return transform.Shape();
    }
    case MatrixKind::kGeneral:
    default: {
      // Uneven scales, shears and singular matrices end here. Scales of 1, 1 and 2 give a
      // determinant of 2 and a divisor of about 1.26; the first axis becomes 0.79 long, its square
      // 0.63 is not 1, and the matrix counts as general.
      gp_GTrsf gtrsf;
      gtrsf.SetVectorialPart(gp_Mat(matrix.entry[0][0], matrix.entry[0][1], matrix.entry[0][2],  //
                                    matrix.entry[1][0], matrix.entry[1][1], matrix.entry[1][2],  //
                                    matrix.entry[2][0], matrix.entry[2][1], matrix.entry[2][2]));
      gtrsf.SetTranslationPart(gp_XYZ(matrix.entry[0][3], matrix.entry[1][3], matrix.entry[2][3]));
      BRepBuilderAPI_GTransform transform(shape, gtrsf, Standard_True);
      return transform.Shape();
    }
  }
}

// Gives one entry per occurrence, not per distinct edge: an edge shared by two faces is listed
// twice, so a box yields 24 edges rather than 12.
std::vector<TopoDS_Edge> OccHelper::GetEdges(const TopoDS_Shape& shape) {
  std::vector<TopoDS_Edge> edges;
  for (TopExp_Explorer explorer(shape, TopAbs_EDGE); explorer.More(); explorer.Next())
    edges.push_back(TopoDS::Edge(explorer.Current()));
  return edges;
}

// A shape that is itself a face yields just that face.
std::vector<TopoDS_Face> OccHelper::GetFaces(const TopoDS_Shape& shape) {
  std::vector<TopoDS_Face> faces;
  for (TopExp_Explorer explorer(shape, TopAbs_FACE); explorer.More(); explorer.Next())
    faces.push_back(TopoDS::Face(explorer.Current()));
  return faces;
}

}  // namespace LIBOPENCASCADE
