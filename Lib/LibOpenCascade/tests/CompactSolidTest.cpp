// Compact solids: the shape made again from the arrays answers every question as the given shape does (faces,
// orientations, shared edges, volume, triangles, sections, ray hits), also after copies, moves and mirrors, and
// when several threads ask at once.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <cctype>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Lib3d/Ge3d/Plane.h"
#include "LibOpenCascade/OccHelper.h"
#include "LibOpenCascade/OccMesher.h"
#include "LibOpenCascade/OssSolid.h"
#include "OccTestSupport.h"

namespace {

using GE3D::Point3d;
using LIBOPENCASCADE::OssSolid;
using SectionFace = LIBSOLIDIF::SolidA::SectionFace;

// Builds a closed wire through the points in the given order. Close adds the edge from the last
// point back to the first, so callers list each corner once. The order sets the wire's direction,
// which matters when the wire becomes a hole.
TopoDS_Wire Polygon(const std::vector<gp_Pnt>& points) {
  BRepBuilderAPI_MakePolygon polygon;
  for (const gp_Pnt& point : points) polygon.Add(point);
  polygon.Close();
  return polygon.Wire();
}

// The product applies its right factor first: the shape turns about a tilted axis through the
// origin, then moves. The origin therefore lands exactly on (x, y, z), whatever the angle.
gp_Trsf Turned(double x, double y, double z, double angle) {
  gp_Trsf turn;
  turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0.2, 0.3, 1.0)), angle);
  gp_Trsf move;
  move.SetTranslation(gp_Vec(x, y, z));
  return move * turn;
}

// A 4 x 3 plate with a 1 x 1 hole, 2 high, turned and moved by its location.
TopoDS_Shape PrismWithHole() {
  BRepBuilderAPI_MakeFace face(Polygon({gp_Pnt(0, 0, 0), gp_Pnt(4, 0, 0), gp_Pnt(4, 3, 0), gp_Pnt(0, 3, 0)}));
  // The hole's corners run clockwise seen from above while the outline runs counter-clockwise. Add
  // takes the wire's direction as it is, so the opposite run is what makes it a hole. The prism's
  // volume is (12 - 1) * 2 = 22.
  face.Add(TopoDS::Wire(Polygon({gp_Pnt(1, 1, 0), gp_Pnt(1, 2, 0), gp_Pnt(2, 2, 0), gp_Pnt(2, 1, 0)})));
  const TopoDS_Shape prism = BRepPrimAPI_MakePrism(face.Face(), gp_Vec(0, 0, 2)).Shape();
  // Moved changes only the location and leaves the geometry at the origin, so the compact form has
  // to account for a located shape.
  return prism.Moved(TopLoc_Location(Turned(100, -50, 3, 0.7)));
}

// Three faces that share nothing, one of them reversed: a face set as the surface models give.
TopoDS_Shape OpenFaceSet() {
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  // Each Polygon call makes its own vertices and edges. The edge from (0,0,0) to (1,0,0) thus
  // exists twice, once here and once in the next face, and the whole set counts 10 edges and 10
  // vertices.
  builder.Add(compound, BRepBuilderAPI_MakeFace(Polygon({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0)})).Face());
  builder.Add(compound,
              BRepBuilderAPI_MakeFace(Polygon({gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 1), gp_Pnt(1, 0, 1), gp_Pnt(1, 0, 0)}))
                  .Face()
                  .Reversed());
  builder.Add(compound, BRepBuilderAPI_MakeFace(Polygon({gp_Pnt(0, 0, 0), gp_Pnt(0, 1, 0), gp_Pnt(0, 1, 1)})).Face());
  return compound;
}

// The geometry of a box mirrored in the plane x = 0.
TopoDS_Shape MirroredBox() {
  gp_Trsf mirror;
  mirror.SetMirror(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)));
  // With the copy flag set the mirror goes into the geometry itself, not into a location: the box
  // then fills x from -1 to 0.
  return BRepBuilderAPI_Transform(BRepPrimAPI_MakeBox(1, 2, 3).Shape(), mirror, Standard_True).Shape();
}

// One box twice in a compound, at two locations, the compound itself located.
TopoDS_Shape BoxTwice() {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  builder.Add(compound, box);
  // Both children refer to the same underlying box and differ only in location. Maps of shapes
  // tell them apart by that location, so the compound counts 2 solids and 12 faces.
  builder.Add(compound, box.Moved(TopLoc_Location(Turned(3, 0, 0, 0.4))));
  return compound.Moved(TopLoc_Location(Turned(0, 10, 0, -0.2)));
}

// A box one of whose corners and one of whose edges have tolerances of their own.
TopoDS_Shape LooseBox() {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(2, 2, 2).Shape();
  BRep_Builder builder;
  TopExp_Explorer vertex(box, TopAbs_VERTEX);
  // The builder changes the vertex in place, and the box shares that vertex, so the returned box
  // carries the new tolerance without being rebuilt.
  builder.UpdateVertex(TopoDS::Vertex(vertex.Current()), 1e-3);
  TopExp_Explorer edge(box, TopAbs_EDGE);
  builder.UpdateEdge(TopoDS::Edge(edge.Current()), 1e-4);
  return box;
}

// The sums of the vertices', edges' and faces' tolerances.
std::vector<double> Tolerances(const TopoDS_Shape& shape) {
  // The explorer visits a shared part once per use, so the sums also depend on how parts are
  // shared. A box corner is met six times (three faces, two edges in each), so raising one corner
  // to 1e-3 adds about 0.006 to the first sum.
  std::vector<double> sums(3, 0.0);
  for (TopExp_Explorer e(shape, TopAbs_VERTEX); e.More(); e.Next())
    sums[0] += BRep_Tool::Tolerance(TopoDS::Vertex(e.Current()));
  for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next())
    sums[1] += BRep_Tool::Tolerance(TopoDS::Edge(e.Current()));
  for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next())
    sums[2] += BRep_Tool::Tolerance(TopoDS::Face(e.Current()));
  return sums;
}

// One shape to test. The field compact says whether MakeCompact is expected to give a solid that
// reports itself compact; among the cases below only the cylinder, with its curved side, expects
// false.
struct CompactCase {
  const char* name;
  std::function<TopoDS_Shape()> make;
  bool compact;
};

// Counts distinct parts: the map holds a part once however many parents use it and whichever way
// it is oriented. A box gives 12 edges here, where an explorer would visit 24.
std::size_t CountOf(const TopoDS_Shape& shape, TopAbs_ShapeEnum kind) {
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(shape, kind, map);
  return static_cast<std::size_t>(map.Extent());
}

// The triangles of a mesh summed up: their number, their area and their area-weighted normal. Ear clipping may
// split a face with holes another way when its corners differ in the last bits; these stay.
std::vector<double> Summary(const std::vector<float>& v) {
  std::vector<double> summary(5, 0.0);
  // Nine floats make one triangle, three corners of x, y and z. The bound leaves out an incomplete
  // group at the end, and an empty mesh gives five zeros.
  for (std::size_t t = 0; t + 9 <= v.size(); t += 9) {
    const gp_Vec a(v[t + 3] - v[t], v[t + 4] - v[t + 1], v[t + 5] - v[t + 2]);
    const gp_Vec b(v[t + 6] - v[t], v[t + 7] - v[t + 1], v[t + 8] - v[t + 2]);
    // Half the cross product of two sides has the triangle's area as its length. Corners (0,0,0),
    // (1,0,0), (0,1,0) add 1 to the number, 0.5 to the area and (0, 0, 0.5) to the normal.
    const gp_Vec cross = a.Crossed(b) / 2.0;
    summary[0] += 1.0;
    summary[1] += cross.Magnitude();
    summary[2] += cross.X();
    summary[3] += cross.Y();
    summary[4] += cross.Z();
  }
  return summary;
}

// The ASSERT ends only this function when the sizes differ; the caller goes on with its other
// comparisons.
void ExpectNear(const std::vector<float>& expected, const std::vector<float>& actual, const std::string& what) {
  ASSERT_EQ(expected.size(), actual.size()) << what;
  const std::vector<double> a = Summary(expected);
  const std::vector<double> b = Summary(actual);
  // The allowance is absolute near zero and relative for large values: an area of 50 may differ by
  // 0.051, a normal component of 0 by 0.001. The normal sums of a closed mesh cancel to about
  // zero, so a purely relative limit would fail there on rounding.
  for (std::size_t i = 0; i < a.size(); ++i)
    EXPECT_NEAR(a[i], b[i], 1e-3 * (1.0 + std::fabs(a[i]))) << what << " " << i;
}

// What a solid answers: the faces' triangles and normals, edges, volume, sections through the point and hits
// of rays through it.
void ExpectSameAnswers(const LIBSOLIDIF::SolidA& expected, const LIBSOLIDIF::SolidA& actual, const Point3d& at,
                       const std::string& name) {
  // The cast to a reference throws for a solid of another type, so both arguments must be OssSolid
  // objects.
  const TopoDS_Shape& expectedShape = dynamic_cast<const OssSolid&>(expected).GetShape();
  const TopoDS_Shape& actualShape = dynamic_cast<const OssSolid&>(actual).GetShape();
  EXPECT_TRUE(expected.GetMatrix().isEqualTo(actual.GetMatrix())) << name;
  EXPECT_EQ(expected.GetFaces().size(), actual.GetFaces().size()) << name;
  for (const TopAbs_ShapeEnum kind : {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX, TopAbs_SHELL, TopAbs_SOLID}) {
    EXPECT_EQ(CountOf(expectedShape, kind), CountOf(actualShape, kind)) << name << " kind " << kind;
  }
  EXPECT_NEAR(OCCTEST::Volume(expectedShape), OCCTEST::Volume(actualShape), 1e-9) << name;
  const std::vector<double> expectedTolerances = Tolerances(expectedShape);
  const std::vector<double> actualTolerances = Tolerances(actualShape);
  for (std::size_t i = 0; i < expectedTolerances.size(); ++i) {
    EXPECT_NEAR(expectedTolerances[i], actualTolerances[i], 1e-9) << name << " tolerances " << i;
  }
  // Only agreement is asked for, not validity: a shape the checker rejects must be rejected in its
  // compact form too.
  EXPECT_EQ(BRepCheck_Analyzer(expectedShape).IsValid(), BRepCheck_Analyzer(actualShape).IsValid()) << name;
  const LIBOPENCASCADE::OccMesher mesher(1.0);
  std::vector<float> expectedVertices, expectedNormals, actualVertices, actualNormals;
  mesher.Mesh(expectedShape, expectedVertices, expectedNormals);
  mesher.Mesh(actualShape, actualVertices, actualNormals);
  ExpectNear(expectedVertices, actualVertices, name + " triangles");
  ASSERT_EQ(expectedNormals.size(), actualNormals.size()) << name;
  double normals = 0.0;
  // Summing the products of all coordinates adds the dot products of the paired normals. Equal
  // unit normals give 1 each, so 108 floats, which are 36 normals, must sum to 36 within 0.108.
  // One flipped normal lowers the sum by 2.
  for (std::size_t i = 0; i < expectedNormals.size(); ++i) normals += expectedNormals[i] * actualNormals[i];
  EXPECT_NEAR(expectedNormals.size() / 3.0, normals, 1e-3 * expectedNormals.size()) << name << " normals";
  const GE3D::UnitVector3d directions[] = {GE3D::UnitVector3d(0, 0, 1), GE3D::UnitVector3d(1, 0, 0),
                                           GE3D::UnitVector3d(0.3, -0.5, 0.8)};
  for (const GE3D::UnitVector3d& direction : directions) {
    GE3D::Matrix3d plane = GE3D::Plane(at, direction).GetMatrix3d();
    // The origin is set to the point itself, so both solids are cut by a plane whose coordinates
    // start there, whatever origin the matrix came with.
    plane.setOrigin(at);
    const std::vector<SectionFace> expectedSections = expected.GetIntWithPlane(plane);
    const std::vector<SectionFace> actualSections = actual.GetIntWithPlane(plane);
    // Stops here on a different number of sections, because the loop below indexes both lists by
    // the length of the expected one.
    ASSERT_EQ(expectedSections.size(), actualSections.size()) << name;
    for (std::size_t i = 0; i < expectedSections.size(); ++i) {
      EXPECT_EQ(expectedSections[i].vertices.size(), actualSections[i].vertices.size()) << name << " section " << i;
      EXPECT_EQ(expectedSections[i].edgeCounts, actualSections[i].edgeCounts) << name << " section " << i;
    }
    const auto expectedHits = expected.GetIntRay(GE3D::Ray3d(at, direction));
    const auto actualHits = actual.GetIntRay(GE3D::Ray3d(at, direction));
    ASSERT_EQ(expectedHits.size(), actualHits.size()) << name;
    for (std::size_t i = 0; i < expectedHits.size(); ++i) {
      EXPECT_LT(expectedHits[i].point.distanceTo(actualHits[i].point), 1e-9) << name << " hit " << i;
      // For unit normals a dot product of 1 means the same direction; a normal pointing the
      // opposite way would give -1.
      EXPECT_NEAR(expectedHits[i].normal.dotProduct(actualHits[i].normal), 1.0, 1e-9) << name << " hit " << i;
      // The two solids have face objects of their own, so the pointers can't be compared; only
      // whether a hit names a face at all must agree.
      EXPECT_EQ(expectedHits[i].face == nullptr, actualHits[i].face == nullptr) << name << " hit " << i;
    }
  }
}

// Negates x and keeps y and z. The axes are left-handed, so this is no rigid motion.
GE3D::Matrix3d Mirror() {
  GE3D::Matrix3d matrix;
  matrix.setCoordSystem(Point3d(0, 0, 0), GE3D::Vector3d(-1, 0, 0), GE3D::Vector3d(0, 1, 0), GE3D::Vector3d(0, 0, 1));
  return matrix;
}

// A turn by the angle about z followed by a shift, with right-handed unit axes, hence rigid.
// Move(7, -3, 2, 0.6) takes (1, 0, 0) to about (7.825, -2.435, 2).
GE3D::Matrix3d Move(double x, double y, double z, double angle) {
  GE3D::Matrix3d matrix;
  matrix.setCoordSystem(Point3d(x, y, z), GE3D::Vector3d(std::cos(angle), std::sin(angle), 0),
                        GE3D::Vector3d(-std::sin(angle), std::cos(angle), 0), GE3D::Vector3d(0, 0, 1));
  return matrix;
}

class CompactSolid : public ::testing::TestWithParam<CompactCase> {};

TEST_P(CompactSolid, AnswersAsTheShapeItWasMadeFrom) {
  const CompactCase& c = GetParam();
  const TopoDS_Shape shape = c.make();
  // A point inside (or on) the shape: the centre of its first face's corners.
  const TopoDS_Shape firstFace = LIBOPENCASCADE::OccHelper::GetFaces(shape).front();
  gp_XYZ sum;
  int corners = 0;
  // In a polygonal face the explorer meets each corner twice, once for each edge that ends there.
  // Sum and count double together, so the mean is still the centre of the corners.
  for (TopExp_Explorer e(firstFace, TopAbs_VERTEX); e.More(); e.Next(), ++corners) {
    sum += BRep_Tool::Pnt(TopoDS::Vertex(e.Current())).XYZ();
  }
  sum /= corners;
  // Slightly off the face, so that rays and planes cross the solid instead of running along a face.
  const Point3d at(sum.X() + 0.013, sum.Y() + 0.011, sum.Z() + 0.017);

  const OssSolid plain(shape);
  const std::unique_ptr<OssSolid> compact = OssSolid::MakeCompact(shape);
  EXPECT_EQ(c.compact, compact->IsCompact()) << c.name;
  ExpectSameAnswers(plain, *compact, at, c.name);

  // A copy moved rigidly, then mirrored, answers as the plain solid moved and mirrored.
  const GE3D::Matrix3d move = Move(7, -3, 2, 0.6);
  // Copy hands back a plain pointer that the caller owns, hence the wrapping.
  const std::unique_ptr<LIBSOLIDIF::SolidA> plainCopy(plain.Copy());
  const std::unique_ptr<LIBSOLIDIF::SolidA> compactCopy(compact->Copy());
  plainCopy->TransformBy(move);
  compactCopy->TransformBy(move);
  // A rigid move must keep the copy in the form it had, compact or not.
  EXPECT_EQ(c.compact, dynamic_cast<OssSolid&>(*compactCopy).IsCompact()) << c.name;
  Point3d moved = at;
  // The test point travels with the solids, so rays and planes pass through the same places of the
  // shape as before the move.
  moved.transformBy(move);
  ExpectSameAnswers(*plainCopy, *compactCopy, moved, std::string(c.name) + " moved copy");
  plainCopy->TransformBy(Mirror());
  compactCopy->TransformBy(Mirror());
  // A mirror takes a solid out of the compact form, in contrast to the move above. This holds for
  // every case, so no expected value is read from it.
  EXPECT_FALSE(dynamic_cast<OssSolid&>(*compactCopy).IsCompact()) << c.name;
  moved.transformBy(Mirror());
  ExpectSameAnswers(*plainCopy, *compactCopy, moved, std::string(c.name) + " mirrored copy");
  // The source stays where it was.
  ExpectSameAnswers(plain, *compact, at, std::string(c.name) + " source after the copies");
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, CompactSolid,
    ::testing::Values(CompactCase{"box", [] { return BRepPrimAPI_MakeBox(1, 2, 3).Shape(); }, true},
                      CompactCase{"prism with a hole", PrismWithHole, true},
                      CompactCase{"open face set", OpenFaceSet, true}, CompactCase{"mirrored box", MirroredBox, true},
                      CompactCase{"one box twice", BoxTwice, true},
                      CompactCase{"reversed box", [] { return BRepPrimAPI_MakeBox(2, 1, 1).Shape().Reversed(); }, true},
                      CompactCase{"box with loose tolerances", LooseBox, true},
                      CompactCase{"cylinder", [] { return BRepPrimAPI_MakeCylinder(1.0, 2.0).Shape(); }, false}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores and must differ within the suite:
      // "prism with a hole" becomes prism_with_a_hole.
      std::string name = info.param.name;
      for (char& ch : name) {
        // isalnum is undefined for negative values other than EOF, which a plain char can have,
        // hence the cast.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST(CompactSolidThreads, EightThreadsAskingFirstGetTheAnswersOfOne) {
  const TopoDS_Shape shape = PrismWithHole();
  const std::unique_ptr<OssSolid> reference = OssSolid::MakeCompact(shape);
  GE3D::Matrix3d plane;
  // The plane goes through a point one unit above (100, -50, 3), where the prism's local origin
  // lies after its move.
  plane.setOrigin(Point3d(100, -50, 4));
  const std::size_t expected = reference->GetIntWithPlane(plane).front().vertices.size();
  // A second solid from the same shape, left unasked until the threads start. Asking the reference
  // instead would let its earlier answer hide a race in the first query.
  const std::unique_ptr<OssSolid> solid = OssSolid::MakeCompact(shape);
  // Sized before the threads start, so the elements never move; each thread writes only its own
  // one and needs no lock.
  std::vector<std::size_t> seen(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    // The index is captured by value because the loop changes it while earlier threads may still
    // be running.
    threads.emplace_back([&, i] {
      const std::vector<SectionFace> sections = solid->GetIntWithPlane(plane);
      // Any number of sections other than one is recorded as 0, which then differs from the
      // expected corner count.
      seen[i] = sections.size() == 1 ? sections.front().vertices.size() : 0;
    });
  }
  // Joining comes before the counts are read, so each thread's write is finished and visible.
  for (std::thread& thread : threads) thread.join();
  for (const std::size_t count : seen) EXPECT_EQ(expected, count);
  // Answering section queries must not turn the solid out of its compact form.
  EXPECT_TRUE(solid->IsCompact());
}

}  // namespace
