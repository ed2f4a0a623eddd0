// The solid over an OpenCASCADE shape: plane sections, hits of a line, placement, copies, and sections on
// several threads at once.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "LibOpenCascade/OccFace.h"
#include "LibOpenCascade/OccHelper.h"
#include "LibOpenCascade/OssSolid.h"
#include "OccTestSupport.h"

namespace {

using GE3D::Point3d;
using LIBOPENCASCADE::OccHelper;
using LIBOPENCASCADE::OssSolid;
using SectionFace = LIBSOLIDIF::SolidA::SectionFace;

// The frame comes from the plane's normal, and setOrigin then puts its origin at the given point,
// so the tests do not depend on which point GetMatrix3d picks.
GE3D::Matrix3d PlaneAt(const Point3d& origin, const GE3D::UnitVector3d& normal) {
  return GE3D::Plane(origin, normal).GetMatrix3d().setOrigin(origin);
}

// Nine floats make one triangle, three per corner. Each adds half the length of the cross product
// of its two sides from the first corner, so the winding has no influence. The bound t + 9 skips
// an incomplete tail, and an empty array gives 0.
double TriangleArea(const std::vector<float>& v) {
  double area = 0.0;
  for (size_t t = 0; t + 9 <= v.size(); t += 9) {
    const gp_Vec a(v[t + 3] - v[t], v[t + 4] - v[t + 1], v[t + 5] - v[t + 2]);
    const gp_Vec b(v[t + 6] - v[t], v[t + 7] - v[t + 1], v[t + 8] - v[t + 2]);
    area += a.Crossed(b).Magnitude() / 2.0;
  }
  return area;
}

// Sum of the tolerances of every vertex, edge and face: the cut must not raise them.
double ToleranceSum(const TopoDS_Shape& shape) {
  // The explorer meets a shared vertex or edge once per occurrence, so shared parts count several
  // times. That does no harm, as a sum is compared only with another sum over the same shape.
  double sum = 0.0;
  for (TopExp_Explorer e(shape, TopAbs_VERTEX); e.More(); e.Next())
    sum += BRep_Tool::Tolerance(TopoDS::Vertex(e.Current()));
  for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next())
    sum += BRep_Tool::Tolerance(TopoDS::Edge(e.Current()));
  for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next())
    sum += BRep_Tool::Tolerance(TopoDS::Face(e.Current()));
  return sum;
}

// One triangulated face is enough for true. The section tests use this to see that a cut leaves no
// mesh behind on the solid's own faces.
bool HasTriangulation(const TopoDS_Shape& shape) {
  for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next()) {
    TopLoc_Location location;
    if (!BRep_Tool::Triangulation(TopoDS::Face(e.Current()), location).IsNull()) return true;
  }
  return false;
}

TEST(OssSolidSection, BoxCutThroughItsMiddle) {
  const OssSolid box(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 4, 2, 6).Shape());
  const std::vector<SectionFace> sections = box.GetIntWithPlane(PlaneAt(Point3d(1, 1, 3), GE3D::UnitVector3d(0, 0, 1)));
  ASSERT_EQ(1u, sections.size());
  const SectionFace& section = sections[0];
  // The cut at z = 3 is the full 4 by 2 rectangle, so its area is 8.
  EXPECT_NEAR(8.0, TriangleArea(section.vertices), 1e-5);
  ASSERT_EQ(section.vertices.size(), section.normals.size());
  for (size_t i = 0; i < section.vertices.size(); i += 3) {
    EXPECT_NEAR(3.0, section.vertices[i + 2], 1e-6);
    // The face bounds what is left on the normal's side: its normals point against the plane's normal.
    EXPECT_NEAR(-1.0, section.normals[i + 2], 1e-6);
  }
  // A rectangle gives four edges, and a straight edge needs only its two end points.
  ASSERT_EQ(4u, section.edgeCounts.size());
  for (const std::int64_t count : section.edgeCounts) EXPECT_EQ(2, count);
  for (size_t i = 0; i < section.edgeVertices.size(); i += 3) {
    const double x = section.edgeVertices[i];
    const double y = section.edgeVertices[i + 1];
    // The exact comparison works because 0, 2, 3 and 4 have exact float values. Each polyline
    // point has to be a corner of the rectangle, not merely lie on its outline.
    EXPECT_TRUE((x == 0 || x == 4) && (y == 0 || y == 2)) << x << " " << y;
    EXPECT_EQ(3.0f, section.edgeVertices[i + 2]);
  }
}

TEST(OssSolidSection, PlanesThatMissOrTouch) {
  const OssSolid box(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 1, 1, 1).Shape());
  // Both components are the root of 0.5, which gives a normal of length 1. Through (1, 1, 0) the
  // plane is x + y = 2, which meets the unit cube only in its vertical edge at x = y = 1, so there
  // is no area to return.
  const double s = std::sqrt(0.5);
  struct PlaneCase {
    const char* name;
    Point3d origin;
    GE3D::UnitVector3d normal;
    size_t sections;
  };
  // The last field is the expected number of section faces. The oblique plane x + y + z = 1.5
  // passes through the cube's centre and cuts out a single connected face.
  const PlaneCase cases[] = {
      {"misses above", Point3d(0, 0, 5), GE3D::UnitVector3d(0, 0, 1), 0},
      {"misses below, facing away", Point3d(0, 0, -5), GE3D::UnitVector3d(0, 0, -1), 0},
      {"touches an edge only", Point3d(1, 1, 0), GE3D::UnitVector3d(s, s, 0), 0},
      // The bottom face lies in the plane z = 0 with the box on the normal's side.
      {"a face already in the plane", Point3d(0.5, 0.5, 0), GE3D::UnitVector3d(0, 0, 1), 1},
      {"oblique through the middle", Point3d(0.5, 0.5, 0.5), GE3D::UnitVector3d(1, 1, 1), 1},
  };
  for (const PlaneCase& c : cases) {
    const std::vector<SectionFace> sections = box.GetIntWithPlane(PlaneAt(c.origin, c.normal));
    EXPECT_EQ(c.sections, sections.size()) << c.name;
  }
}

TEST(OssSolidSection, FaceAlreadyInThePlaneIsTheWholeFace) {
  const OssSolid box(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 3, 2, 1).Shape());
  const std::vector<SectionFace> sections = box.GetIntWithPlane(PlaneAt(Point3d(1, 1, 0), GE3D::UnitVector3d(0, 0, 1)));
  // No new face has to be cut here: the bottom of the box, 3 by 2, is itself the section, hence
  // the area of 6.
  ASSERT_EQ(1u, sections.size());
  EXPECT_NEAR(6.0, TriangleArea(sections[0].vertices), 1e-6);
}

TEST(OssSolidSection, SolidFarFromTheOrigin) {
  // A georeferenced millimetre model: the solid lies 5e8 from the origin.
  OssSolid box(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 4000, 2000, 3000).Shape());
  // The box is built at the origin and then moved, so the large offset reaches the section through
  // TransformBy.
  GE3D::Matrix3d far;
  far.setOrigin(Point3d(5e8, 0, 0));
  box.TransformBy(far);
  const std::vector<SectionFace> sections =
      box.GetIntWithPlane(PlaneAt(Point3d(5e8 + 1000, 1000, 1500), GE3D::UnitVector3d(0, 0, 1)));
  ASSERT_EQ(1u, sections.size());
  // Expected is 4000 times 2000. Neighbouring floats near 5e8 are 32 apart, so x coordinates can
  // be rounded by up to 16, which is why the tolerance is relative and wide.
  EXPECT_NEAR(8e6, TriangleArea(sections[0].vertices), 8e6 * 1e-3);  // float corners near 5e8
  const std::vector<SectionFace> across =
      box.GetIntWithPlane(PlaneAt(Point3d(5e8 + 1000, 0, 0), GE3D::UnitVector3d(1, 0, 0)));
  ASSERT_EQ(1u, across.size());
  // This section lies in a plane of constant x, so its area of 2000 times 3000 comes from the
  // small y and z values.
  EXPECT_NEAR(6e6, TriangleArea(across[0].vertices), 6e6 * 1e-3);
}

TEST(OssSolidSection, CutLeavesTheSolidAsItWas) {
  const TopoDS_Shape shape = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 2.0, 5.0).Shape();
  const OssSolid solid(shape);
  // The tolerances and the face count have to be taken before the first cut, since they are the
  // baseline for the comparisons below.
  const double tolerances = ToleranceSum(shape);
  const int faces = static_cast<int>(OccHelper::GetFaces(shape).size());
  // Through the middle, and along the bottom cap: a face of the solid that is triangulated for the section.
  EXPECT_EQ(1u, solid.GetIntWithPlane(PlaneAt(Point3d(0, 0, 2), GE3D::UnitVector3d(0, 0, 1))).size());
  EXPECT_EQ(1u, solid.GetIntWithPlane(PlaneAt(Point3d(0, 0, 0), GE3D::UnitVector3d(0, 0, 1))).size());
  // Copies of a TopoDS_Shape share the underlying data, so the checks can look at the local shape.
  // Equality is exact because even a slightly raised tolerance counts as a change.
  EXPECT_EQ(tolerances, ToleranceSum(shape));
  EXPECT_EQ(faces, static_cast<int>(OccHelper::GetFaces(shape).size()));
  EXPECT_FALSE(HasTriangulation(shape));
  EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
}

TEST(OssSolidSection, EightThreadsGiveTheAnswersOfOne) {
  std::vector<std::unique_ptr<OssSolid>> solids;
  // Even indices give boxes of 2 + i by 3 by 4, odd ones spheres of radius 1.5 + i, so plane and
  // curved faces are cut at the same time.
  for (int i = 0; i < 8; ++i) {
    if (i % 2 == 0)
      solids.push_back(std::make_unique<OssSolid>(BRepPrimAPI_MakeBox(gp_Pnt(i, 0, 0), 2 + i, 3, 4).Shape()));
    else
      solids.push_back(std::make_unique<OssSolid>(BRepPrimAPI_MakeSphere(gp_Pnt(i, 1, 2), 1.5 + i).Shape()));
  }
  const GE3D::Matrix3d plane = PlaneAt(Point3d(3, 1, 1.7), GE3D::UnitVector3d(0.2, 0.1, 1));
  std::vector<double> tolerances;
  std::vector<std::vector<SectionFace>> sequential;
  // The single-threaded answers and the tolerances are recorded first, and the threads then cut
  // the very same solids again.
  for (const auto& solid : solids) {
    tolerances.push_back(ToleranceSum(solid->GetShape()));
    sequential.push_back(solid->GetIntWithPlane(plane));
  }
  // Sized before the threads start: each thread writes only its own element and the vector never
  // reallocates, so no lock is needed. The index is captured by value because the loop goes on
  // changing it.
  std::vector<std::vector<SectionFace>> parallel(solids.size());
  std::vector<std::thread> threads;
  for (size_t i = 0; i < solids.size(); ++i)
    threads.emplace_back([&, i] { parallel[i] = solids[i]->GetIntWithPlane(plane); });
  for (std::thread& thread : threads) thread.join();
  for (size_t i = 0; i < solids.size(); ++i) {
    // The two size checks end the test on failure, so the [0] below never reads an empty vector.
    ASSERT_EQ(sequential[i].size(), parallel[i].size()) << "solid " << i;
    ASSERT_EQ(1u, parallel[i].size()) << "solid " << i;
    // The arrays are compared float by float without tolerance: a cut has to give identical output
    // whichever thread runs it.
    EXPECT_EQ(sequential[i][0].vertices, parallel[i][0].vertices) << "solid " << i;
    EXPECT_EQ(sequential[i][0].normals, parallel[i][0].normals) << "solid " << i;
    EXPECT_EQ(sequential[i][0].edgeCounts, parallel[i][0].edgeCounts) << "solid " << i;
    EXPECT_EQ(sequential[i][0].edgeVertices, parallel[i][0].edgeVertices) << "solid " << i;
    EXPECT_EQ(tolerances[i], ToleranceSum(solids[i]->GetShape())) << "solid " << i;
    EXPECT_FALSE(HasTriangulation(solids[i]->GetShape())) << "solid " << i;
  }
}

TEST(OssSolidRay, TwoHitsByDistanceFromOutsideInsideAndBeyond) {
  const OssSolid box(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 2, 2, 2).Shape());
  struct RayCase {
    const char* name;
    Point3d origin;
    double first;  // x of the nearer hit
  };
  const RayCase cases[] = {
      {"from outside", Point3d(-3, 1, 1), 0.0},
      {"from inside, nearer the far face", Point3d(1.5, 1, 1), 2.0},
      // Both faces equally far: both hits, the one behind the origin first.
      {"from the middle", Point3d(1, 1, 1), 0.0},
      {"from beyond", Point3d(7, 1, 1), 2.0},
  };
  for (const RayCase& c : cases) {
    const auto hits = box.GetIntRay(GE3D::Ray3d(c.origin, GE3D::UnitVector3d(1, 0, 0)));
    ASSERT_EQ(2u, hits.size()) << c.name;
    EXPECT_NEAR(c.first, hits[0].point.x, 1e-9) << c.name;
    // The two hits add up to 2 in x, so the farther one follows from the nearer: 2.0 first means
    // 0.0 second.
    EXPECT_NEAR(2.0 - c.first, hits[1].point.x, 1e-9) << c.name;
    EXPECT_LE(hits[0].point.distanceTo(c.origin), hits[1].point.distanceTo(c.origin)) << c.name;
    EXPECT_FALSE(hits[0].point.isEqualTo(hits[1].point)) << c.name;
    const std::vector<LIBSOLIDIF::FaceA*> faces = box.GetFaces();
    for (const auto& hit : hits) {
      // The hit has to carry one of the solid's own face pointers, not a face made just for the
      // query.
      EXPECT_NE(faces.end(), std::find(faces.begin(), faces.end(), hit.face)) << c.name;
      // Only the size of the x component is checked, so either direction of the normal passes.
      EXPECT_NEAR(1.0, std::fabs(hit.normal.x), 1e-12) << c.name;
    }
  }
  EXPECT_TRUE(box.GetIntRay(GE3D::Ray3d(Point3d(0, 5, 5), GE3D::UnitVector3d(1, 0, 0))).empty());
}

// A turn by the angle about the z axis, in radians, followed by a shift to (x, y, z). The default
// angle of 0 leaves a pure shift.
GE3D::Matrix3d Move(double x, double y, double z, double angle = 0.0) {
  GE3D::Matrix3d matrix;
  matrix.setCoordSystem(Point3d(x, y, z), GE3D::Vector3d(std::cos(angle), std::sin(angle), 0),
                        GE3D::Vector3d(-std::sin(angle), std::cos(angle), 0), GE3D::Vector3d(0, 0, 1));
  return matrix;
}

// The corners of the face curves: where the faces now lie.
Point3d FirstCurveStart(const LIBSOLIDIF::SolidA& solid) {
  // Needs at least one face with at least one curve, as front() on an empty vector is undefined.
  return solid.GetFaces().front()->GetCurves().front()->GetPtByParam(
      solid.GetFaces().front()->GetCurves().front()->GetParamDomain().m_min);
}

TEST(OssSolidPlacement, TransformByTwiceComposesAndRenewsTheFaces) {
  OssSolid box(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
  EXPECT_TRUE(GE3D::Matrix3d().isEqualTo(box.GetMatrix()));
  // Read before the solid moves, which also has its faces asked for once. Faces kept from this
  // call without renewal would fail the distance check further down.
  const Point3d before = FirstCurveStart(box);
  const GE3D::Matrix3d m1 = Move(10, 0, 0, 0.3);
  const GE3D::Matrix3d m2 = Move(0, 5, 1, -1.1);
  box.TransformBy(m1);
  box.TransformBy(m2);
  // The later transform stands on the left. The order matters: the origin goes to (10, 0, 0) by m1
  // and on to about (4.54, -3.91, 1) by m2, while the opposite order would end near (8.52, 4.78,
  // 1).
  EXPECT_TRUE((m2 * m1).isEqualTo(box.GetMatrix()));
  Point3d expected = before;
  expected.transformBy(m2 * m1);
  EXPECT_LT(FirstCurveStart(box).distanceTo(expected), 1e-9);
  Point3d inside(0.5, 0.5, 0.3);
  inside.transformBy(m2 * m1);
  // The vertical line through an inner point crosses the bottom and the top face. Both transforms
  // turn only about z, so the box stays upright.
  EXPECT_EQ(2u, box.GetIntRay(GE3D::Ray3d(inside, GE3D::UnitVector3d(0, 0, 1))).size());
}

TEST(OssSolidPlacement, ScaledAndMirroredTransforms) {
  struct ScaleCase {
    const char* name;
    GE3D::Matrix3d matrix;
    double volume;
  };
  GE3D::Matrix3d scale2;
  scale2.setCoordSystem(Point3d(1, 0, 0), GE3D::Vector3d(2, 0, 0), GE3D::Vector3d(0, 2, 0), GE3D::Vector3d(0, 0, 2));
  GE3D::Matrix3d mirror;
  mirror.setCoordSystem(Point3d(0, 0, 0), GE3D::Vector3d(-1, 0, 0), GE3D::Vector3d(0, 1, 0), GE3D::Vector3d(0, 0, 1));
  GE3D::Matrix3d stretch;
  stretch.setCoordSystem(Point3d(0, 0, 0), GE3D::Vector3d(1, 0, 0), GE3D::Vector3d(0, 3, 0), GE3D::Vector3d(0, 0, 1));
  // The box has volume 1 * 2 * 3 = 6. Doubling all axes gives 8 * 6 = 48, the mirror keeps 6, and
  // the stretch along y gives 3 * 6 = 18. The stretch is not uniform, which a gp_Trsf cannot
  // represent.
  for (const ScaleCase& c :
       {ScaleCase{"scale 2", scale2, 48.0}, ScaleCase{"mirror", mirror, 6.0}, ScaleCase{"stretch", stretch, 18.0}}) {
    OssSolid box(BRepPrimAPI_MakeBox(1, 2, 3).Shape());
    const GE3D::Matrix3d first = Move(4, 0, 0);
    box.TransformBy(first);
    // Thrown returns an empty string when the call returns normally, so a failure prints what was
    // thrown.
    ASSERT_EQ("", OCCTEST::Thrown([&] { box.TransformBy(c.matrix); })) << c.name;
    EXPECT_TRUE((c.matrix * first).isEqualTo(box.GetMatrix())) << c.name;
    // The integrated volume is signed by the orientation of the faces, so a mirrored solid left
    // inside out would give -6 and fail.
    EXPECT_NEAR(c.volume, OCCTEST::Volume(box.GetShape()), 1e-6) << c.name;
    Point3d inside(0.5, 1, 1.2);
    // The matrices are applied in the same order as to the box. For scale 2 the point becomes (10,
    // 2, 2.4), inside the scaled box, which spans 9 to 11 in x.
    inside.transformBy(c.matrix * first);
    EXPECT_EQ(2u, box.GetIntRay(GE3D::Ray3d(inside, GE3D::UnitVector3d(0, 0, 1))).size()) << c.name;
    EXPECT_EQ(1u, box.GetIntWithPlane(PlaneAt(inside, GE3D::UnitVector3d(0, 0, 1))).size()) << c.name;
  }
}

TEST(OssSolidPlacement, CopyIsIndependentOfItsSource) {
  OssSolid source(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
  source.TransformBy(Move(3, 0, 0));
  const std::unique_ptr<LIBSOLIDIF::SolidA> copy(source.Copy());
  EXPECT_TRUE(source.GetMatrix().isEqualTo(copy->GetMatrix()));
  // IsPartner is true for shapes that share their underlying data even at different locations, so
  // false shows that the copy has its own.
  EXPECT_FALSE(dynamic_cast<OssSolid*>(copy.get())->GetShape().IsPartner(source.GetShape()));
  EXPECT_NE(source.GetFaces().front(), copy->GetFaces().front());
  copy->TransformBy(Move(0, 7, 0));
  EXPECT_TRUE(Move(3, 0, 0).isEqualTo(source.GetMatrix()));
  // After the copy moved by 7 in y, each solid is hit at its own place: the source still at y =
  // 0.5, the copy at y = 7.5.
  EXPECT_EQ(2u, source.GetIntRay(GE3D::Ray3d(Point3d(3.5, 0.5, 0.3), GE3D::UnitVector3d(0, 0, 1))).size());
  EXPECT_EQ(2u, copy->GetIntRay(GE3D::Ray3d(Point3d(3.5, 7.5, 0.3), GE3D::UnitVector3d(0, 0, 1))).size());
}

TEST(OssSolid, RefusedOperations) {
  const OssSolid box(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
  EXPECT_EQ("assert:FALSE", OCCTEST::Thrown([&] { box.GetGProps(); }));
  // The inner parentheses keep the compiler from reading this as the declaration of a function
  // named solid.
  EXPECT_EQ("assert:!shape.IsNull()", OCCTEST::Thrown([] { OssSolid solid((TopoDS_Shape())); }));
  GE3D::Matrix3d skew;
  // An off-diagonal entry without its counterpart shears the frame, so its axes are no longer
  // perpendicular.
  skew.entry[0][1] = 0.5;
  EXPECT_EQ("assert:SanityCheck(mat3d)", OCCTEST::Thrown([&] { box.GetIntWithPlane(skew); }));
}

TEST(OssSolid, FacesFollowTheShapeOrder) {
  const TopoDS_Shape shape = BRepPrimAPI_MakeBox(1, 2, 3).Shape();
  const OssSolid box(shape);
  const std::vector<TopoDS_Face> faces = OccHelper::GetFaces(shape);
  const std::vector<LIBSOLIDIF::FaceA*> occFaces = box.GetFaces();
  ASSERT_EQ(faces.size(), occFaces.size());
  // The cast is unchecked and relies on an OssSolid handing out OccFace objects.
  for (size_t i = 0; i < faces.size(); ++i)
    EXPECT_TRUE(static_cast<LIBOPENCASCADE::OccFace*>(occFaces[i])->IsSame(faces[i])) << i;
}

TEST(OssSolid, FacesAreMadeOnceWhicheverThreadAsksFirst) {
  // Nothing asks for the faces before the threads start, so the first request comes from one of
  // them. Even threads first go through GetIntRay, odd ones call GetFaces directly.
  const OssSolid cylinder(BRepPrimAPI_MakeCylinder(2.0, 5.0).Shape());
  std::vector<std::vector<LIBSOLIDIF::FaceA*>> seen(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&, i] {
      if (i % 2 == 0) cylinder.GetIntRay(GE3D::Ray3d(Point3d(0, 0, 1), GE3D::UnitVector3d(1, 0, 0)));
      seen[i] = cylinder.GetFaces();
    });
  }
  for (std::thread& thread : threads) thread.join();
  // Two caps and the lateral face.
  ASSERT_EQ(3u, seen[0].size());
  // This compares pointers: a second set of faces made by another thread would have other
  // addresses.
  for (const auto& faces : seen) EXPECT_EQ(seen[0], faces);
}

}  // namespace
