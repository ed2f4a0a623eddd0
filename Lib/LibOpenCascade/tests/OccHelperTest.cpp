// Conversions of the geometry library's values, placements and curves into OpenCASCADE geometry and back.
#include <gtest/gtest.h>

#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "Lib3d/Ge3d/Arc2d.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/CompositeCurve2d.h"
#include "Lib3d/Ge3d/CompositeCurve3d.h"
#include "Lib3d/Ge3d/Ellipse2d.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Ge3d/LineSegments2d.h"
#include "Lib3d/Ge3d/LineSegments3d.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "Lib3d/Ge3d/Ray3d.h"
#include "Lib3d/Ge3d/Rect2d.h"
#include "LibOpenCascade/OccHelper.h"
#include "OccTestSupport.h"

namespace {

using GE3D::Point2d;
using GE3D::Point3d;
using LIBOPENCASCADE::OccHelper;

// Tests that read edges[0] and edges[1] rely on the edges coming in the order in which the wire
// was built.
std::vector<TopoDS_Edge> EdgesOf(const TopoDS_Shape& shape) { return OccHelper::GetEdges(shape); }

// Evaluates the edge's curve halfway through its parameter range. On a line or a circular arc that
// is also halfway along its length. The edge must have a curve in space.
gp_Pnt EdgeMiddle(const TopoDS_Edge& edge) {
  double first = 0.0;
  double last = 0.0;
  const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
  return curve->Value((first + last) / 2.0).Transformed(edge.Location().Transformation());
}

// The point where the edge starts, in the edge's own direction.
gp_Pnt EdgeStart(const TopoDS_Edge& edge) { return BRep_Tool::Pnt(TopExp::FirstVertex(edge, Standard_True)); }
// Takes the orientation into account as EdgeStart does, so a reversed edge ends where its curve
// begins.
gp_Pnt EdgeEnd(const TopoDS_Edge& edge) { return BRep_Tool::Pnt(TopExp::LastVertex(edge, Standard_True)); }

// Prints the actual coordinates along with the label, because a failure is reported at this shared
// line and not at the caller's.
void ExpectNear(const gp_Pnt& expected, const gp_Pnt& actual, const char* what) {
  EXPECT_LT(expected.Distance(actual), 1e-9)
      << what << ": (" << actual.X() << ", " << actual.Y() << ", " << actual.Z() << ")";
}

// Joining two edges of a wire may round a shared vertex's tolerance up by an ulp.
void ExpectVertexTolerance(const TopoDS_Vertex& vertex, const char* what) {
  // The margin of 1e-15 allows for that rounding and nothing more: a tolerance that had really
  // grown would fail.
  EXPECT_NEAR(OccHelper::kVertexTolerance, BRep_Tool::Tolerance(vertex), 1e-15) << what;
}

// Owns the curves a case builds.
struct Curves {
  // Planar and spatial curves are kept apart because they have different base classes. The Add
  // overloads pick the list by the argument's type and hand back a plain pointer that stays valid
  // as long as this object lives.
  std::vector<std::unique_ptr<GE3D::Curve2d>> planar;
  std::vector<std::unique_ptr<GE3D::Curve3d>> space;
  GE3D::Curve2d* Add(GE3D::Curve2d* curve) { return planar.emplace_back(curve).get(); }
  GE3D::Curve3d* Add(GE3D::Curve3d* curve) { return space.emplace_back(curve).get(); }
};

// Composite curves take over their members once they accept the chain.
GE3D::CompositeCurve2d* Composite2d(std::vector<GE3D::Curve2d*> members) { return new GE3D::CompositeCurve2d(members); }

// One row of the wire table: a conversion with either the number of edges it gives or the error it
// raises. Rows that expect an error have 0 edges, and their wire is not looked at.
struct WireCase {
  const char* name;
  // Gets the owner from the test, so the curves it creates outlive the call even when the
  // conversion throws.
  std::function<TopoDS_Wire(Curves&)> convert;
  int edges;           // expected edges of the wire
  const char* thrown;  // or what the conversion throws
};

// An empty text in the last column means that nothing is thrown. Straight pieces give one edge
// each, an arc gives one and a full circle two. Some kinds are accepted only in a certain setting:
// a line in space converts as a member of a composite but is refused alone.
const WireCase kWireCases[] = {
    {"rectangle gives four edges",
     [](Curves& c) { return OccHelper::ConvertToWire2D(c.Add(new GE3D::Rect2d(Point2d(0, 0), Point2d(4, 2)))); }, 4,
     ""},
    {"two-point polyline gives one edge",
     [](Curves& c) {
       return OccHelper::ConvertToWire2D(c.Add(new GE3D::LineSegments2d({Point2d(0, 0), Point2d(3, 1)})));
     },
     1, ""},
    {"full circle gives two half edges",
     [](Curves& c) { return OccHelper::ConvertToWire2D(c.Add(new GE3D::Circle2d(Point2d(1, 2), 3.0))); }, 2, ""},
    {"arc alone gives one edge",
     [](Curves& c) { return OccHelper::ConvertToWire2D(c.Add(new GE3D::Arc2d(Point2d(0, 0), 2.0, 0.0, 1.0, true))); },
     1, ""},
    {"composite of lines and an arc",
     [](Curves& c) {
       // The chain runs (2, -1) to (2, 0), along the quarter circle to (0, 2), then by way of (-1,
       // 2) to (-1, 3). That is one edge for the line, one for the arc and two for the polyline.
       return OccHelper::ConvertToWire2D(c.Add(Composite2d(
           {new GE3D::Line2d(Point2d(2, -1), Point2d(2, 0)), new GE3D::Arc2d(Point2d(0, 0), 2.0, 0.0, M_PI / 2, true),
            new GE3D::LineSegments2d({Point2d(0, 2), Point2d(-1, 2), Point2d(-1, 3)})})));
     },
     4, ""},
    // A composite checks its own chain when it is made: the converter's checks meet chains changed later.
    {"composite holding a full circle",
     [](Curves& c) {
       // The composite is made from the line alone, which passes its check; the circle is pushed
       // in afterwards. The circle's parameter 0 is (1, 1), where the line ends, so the error
       // concerns the kind of curve and not a gap.
       auto* composite = Composite2d({new GE3D::Line2d(Point2d(1, 0), Point2d(1, 1))});
       composite->GetCurves().push_back(new GE3D::Circle2d(Point2d(0, 1), 1.0));
       return OccHelper::ConvertToWire2D(c.Add(composite));
     },
     0, "error:A segment of the composite curve is of a kind that cannot be joined into a wire."},
    {"disconnected composite in the plane",
     [](Curves& c) {
       // The two lines meet at (1, 0) when the composite is made. Moving the second to start at
       // (5, 5) opens the gap that the converter has to find.
       auto* composite = Composite2d(
           {new GE3D::Line2d(Point2d(0, 0), Point2d(1, 0)), new GE3D::Line2d(Point2d(1, 0), Point2d(1, 1))});
       auto* second = static_cast<GE3D::Line2d*>(composite->GetCurves()[1]);
       second->m_pt1 = Point2d(5, 5);
       second->m_pt2 = Point2d(6, 5);
       return OccHelper::ConvertToWire2D(c.Add(composite));
     },
     0, "error:The segments of the composite curve do not join end to end."},
    {"ellipse outline",
     [](Curves& c) {
       // Half-axes 2 and 1, given as vectors. The planar converter refuses an ellipse outright
       // instead of approximating it.
       return OccHelper::ConvertToWire2D(
           c.Add(new GE3D::Ellipse2d(Point2d(0, 0), GE3D::Vector2d(2, 0), GE3D::Vector2d(0, 1))));
     },
     0, "error:An ellipse cannot be an outline here."},
    {"polyline in space",
     [](Curves& c) {
       return OccHelper::ConvertToWire3D(
           c.Add(new GE3D::LineSegments3d({Point3d(0, 0, 0), Point3d(1, 0, 1), Point3d(1, 1, 2)})));
     },
     2, ""},
    {"placed circle gives two half edges",
     [](Curves& c) {
       GE3D::Matrix3d placement;
       // The circle's x goes to the world's y and its y to the world's z, so it stands upright in
       // the plane x = 0 about (0, 0, 5).
       placement.setCoordSystem(Point3d(0, 0, 5), GE3D::Vector3d(0, 1, 0), GE3D::Vector3d(0, 0, 1),
                                GE3D::Vector3d(1, 0, 0));
       return OccHelper::ConvertToWire3D(
           c.Add(new GE3D::PlanerCurve3d(new GE3D::Circle2d(Point2d(0, 0), 2), placement, 1)));
     },
     2, ""},
    {"composite in space of a line, a polyline and a placed arc",
     [](Curves& c) {
       // With the default placement the arc goes from (1, 0, 0) over the top to (-1, 0, 0). The
       // line arrives at (-1, 0, 0) and the polyline leads on to (1, 0, 0), giving 1 + 2 + 1
       // edges. The chain ends on a corner it has already passed, which is allowed since
       // consecutive segments do join.
       auto* arc = new GE3D::PlanerCurve3d(new GE3D::Arc2d(Point2d(0, 0), 1.0, 0.0, M_PI, true), GE3D::Matrix3d(), 1);
       return OccHelper::ConvertToWire3D(c.Add(new GE3D::CompositeCurve3d(
           {new GE3D::Line3d(Point3d(-1, -2, 0), Point3d(-1, 0, 0)),
            new GE3D::LineSegments3d({Point3d(-1, 0, 0), Point3d(0, -1, 0), Point3d(1, 0, 0)}), arc})));
     },
     4, ""},
    {"disconnected composite in space",
     [](Curves& c) {
       auto* composite = new GE3D::CompositeCurve3d({new GE3D::Line3d(Point3d(0, 0, 0), Point3d(1, 0, 0)),
                                                     new GE3D::Line3d(Point3d(1, 0, 0), Point3d(4, 0, 0))});
       // Moves the start from x = 1 to x = 3. The pieces still lie on one straight line, so it is
       // the gap of 2 that must be detected and not a change of direction.
       static_cast<GE3D::Line3d*>(composite->GetCurves()[1])->m_pt1 = Point3d(3, 0, 0);
       return OccHelper::ConvertToWire3D(c.Add(composite));
     },
     0, "error:The segments of the composite curve do not join end to end."},
    {"lone line in space",
     [](Curves& c) { return OccHelper::ConvertToWire3D(c.Add(new GE3D::Line3d(Point3d(0, 0, 0), Point3d(1, 1, 1)))); },
     0, "error:The curve is of a kind that cannot be a wire in space."},
    {"placed polyline has no edges of its own",
     [](Curves& c) {
       // A polyline is accepted as a planar wire and, in its spatial form, as a wire in space;
       // wrapped in a placement it is refused with a message of its own.
       return OccHelper::ConvertToWire3D(c.Add(
           new GE3D::PlanerCurve3d(new GE3D::LineSegments2d({Point2d(0, 0), Point2d(1, 0)}), GE3D::Matrix3d(), 1)));
     },
     0, "error:The curve placed in its plane is of a kind that cannot be an edge in space."},
    {"a ray is no wire",
     [](Curves& c) {
       return OccHelper::ConvertToWire3D(c.Add(new GE3D::Ray3d(Point3d(0, 0, 0), GE3D::UnitVector3d(1, 0, 0))));
     },
     0, "error:The curve is of a kind that cannot be a wire in space."},
};

class WireConversion : public ::testing::TestWithParam<WireCase> {};

// Runs the conversion inside Thrown and compares what it threw, or the empty text, with the row.
// The wire is declared outside the lambda so that it can be inspected afterwards.
TEST_P(WireConversion, GivesEdgesOrTheError) {
  const WireCase& c = GetParam();
  Curves curves;
  TopoDS_Wire wire;
  EXPECT_EQ(c.thrown, OCCTEST::Thrown([&] { wire = c.convert(curves); })) << c.name;
  // Skipped for the error rows, where the wire was not assigned and is still null.
  if (c.edges > 0) {
    EXPECT_EQ(c.edges, static_cast<int>(EdgesOf(wire).size())) << c.name;
    // The explorer reaches a shared corner once through each of its edges, so some vertices are
    // checked twice, which does no harm.
    for (TopExp_Explorer vertex(wire, TopAbs_VERTEX); vertex.More(); vertex.Next())
      ExpectVertexTolerance(TopoDS::Vertex(vertex.Current()), c.name);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, WireConversion, ::testing::ValuesIn(kWireCases));

// With centre (1, 2) and radius 3, parameter 0 is (4, 2) and pi is (-2, 2). Both halves share
// these end points, so the middles, (1, 5) and (1, -1), are what tells the upper half from the
// lower one.
TEST(WireShape, FullCircleHalvesMeetAtParametersZeroAndPi) {
  const GE3D::Circle2d circle(Point2d(1, 2), 3.0);
  const std::vector<TopoDS_Edge> edges = EdgesOf(OccHelper::ConvertToWire2D(&circle));
  ASSERT_EQ(2u, edges.size());
  ExpectNear(gp_Pnt(4, 2, 0), EdgeStart(edges[0]), "first half starts at parameter 0");
  ExpectNear(gp_Pnt(-2, 2, 0), EdgeEnd(edges[0]), "first half ends at parameter pi");
  ExpectNear(gp_Pnt(1, 5, 0), EdgeMiddle(edges[0]), "first half runs counter-clockwise");
  ExpectNear(gp_Pnt(-2, 2, 0), EdgeStart(edges[1]), "second half starts at parameter pi");
  ExpectNear(gp_Pnt(1, -1, 0), EdgeMiddle(edges[1]), "second half closes the circle");
}

// Start and end alone do not fix an arc: the first and third cases share both and differ just in
// which way round they go. The middle point settles it.
TEST(WireShape, ArcRunsAlongItsSweepAloneAndInsideAComposite) {
  struct ArcCase {
    const char* name;
    GE3D::Arc2d arc;
    gp_Pnt start, middle, end;
  };
  // The cosine and sine of 45 degrees, about 0.7071.
  const double h = std::sqrt(0.5);
  // In the third row going clockwise from 0 to 90 degrees covers 270 degrees, so the middle lies
  // at -135 degrees, which is (-h, -h).
  const ArcCase cases[] = {
      {"counter-clockwise", GE3D::Arc2d(Point2d(0, 0), 1.0, 0.0, M_PI / 2, true), gp_Pnt(1, 0, 0), gp_Pnt(h, h, 0),
       gp_Pnt(0, 1, 0)},
      {"clockwise", GE3D::Arc2d(Point2d(0, 0), 1.0, M_PI / 2, 0.0, false), gp_Pnt(0, 1, 0), gp_Pnt(h, h, 0),
       gp_Pnt(1, 0, 0)},
      {"clockwise the long way", GE3D::Arc2d(Point2d(0, 0), 1.0, 0.0, M_PI / 2, false), gp_Pnt(1, 0, 0),
       gp_Pnt(-h, -h, 0), gp_Pnt(0, 1, 0)},
  };
  for (const ArcCase& c : cases) {
    // The composite receives a copy because it takes over its members, while the arc itself still
    // belongs to the case.
    const GE3D::CompositeCurve2d composite({c.arc.Copy()});
    // The casts give both curves the common base type that the braced list needs. The composite
    // has to produce the same single edge as the bare arc.
    for (const GE3D::Curve2d* curve :
         {static_cast<const GE3D::Curve2d*>(&c.arc), static_cast<const GE3D::Curve2d*>(&composite)}) {
      const std::vector<TopoDS_Edge> edges = EdgesOf(OccHelper::ConvertToWire2D(curve));
      ASSERT_EQ(1u, edges.size()) << c.name;
      ExpectNear(c.start, EdgeStart(edges[0]), c.name);
      ExpectNear(c.middle, EdgeMiddle(edges[0]), c.name);
      ExpectNear(c.end, EdgeEnd(edges[0]), c.name);
    }
  }
}

TEST(WireShape, PlacedArcRunsAlongItsSweepAboutItsCentre) {
  // The arc's centre is off the placement's origin: the edge follows the arc, not a circle about the origin.
  GE3D::Matrix3d placement;
  // Plane x becomes world y and plane y becomes world z, at x = 10.
  placement.setCoordSystem(Point3d(10, 0, 0), GE3D::Vector3d(0, 1, 0), GE3D::Vector3d(0, 0, 1),
                           GE3D::Vector3d(1, 0, 0));
  // The arc starts at plane point (2, 1), which is placed at (10, 2, 1), and goes clockwise to (3,
  // 0), placed at (10, 3, 0). An edge about the placement's origin would miss both by the centre's
  // shift of 2.
  const GE3D::PlanerCurve3d arc(new GE3D::Arc2d(Point2d(2, 0), 1.0, M_PI / 2, 0.0, false), placement, 1);
  const std::vector<TopoDS_Edge> edges = OccHelper::ConvertToEdges(arc);
  ASSERT_EQ(1u, edges.size());
  const double h = std::sqrt(0.5);
  ExpectNear(gp_Pnt(10, 2, 1), EdgeStart(edges[0]), "start");
  ExpectNear(gp_Pnt(10, 2 + h, h), EdgeMiddle(edges[0]), "middle");
  ExpectNear(gp_Pnt(10, 3, 0), EdgeEnd(edges[0]), "end");
}

// The vertex tolerance is a fixed value and must not follow the size or position of the model.
// Around 1e8 neighbouring doubles are about 1.5e-8 apart, so corners carry visible rounding there,
// and a tolerance fitted to the coordinates could drift.
TEST(WireShape, VerticesKeepTheirToleranceForTinyAndHugeModels) {
  for (const double scale : {1e-2, 1.0, 1e5}) {
    for (const double offset : {0.0, 1e8}) {
      // Sides of 4 and 2 times the scale: from 0.04 by 0.02 up to 400000 by 200000.
      const GE3D::Rect2d rect(Point2d(offset, offset), Point2d(offset + 4 * scale, offset + 2 * scale));
      const GE3D::Circle2d circle(Point2d(offset, -offset), scale);
      for (const TopoDS_Wire& wire : {OccHelper::ConvertToWire2D(&rect), OccHelper::ConvertToWire2D(&circle)}) {
        for (TopExp_Explorer vertex(wire, TopAbs_VERTEX); vertex.More(); vertex.Next())
          ExpectVertexTolerance(TopoDS::Vertex(vertex.Current()), "rectangle or circle");
      }
    }
  }
}

// The 4 by 2 rectangle must give a face of area 8. The single segment converts to a wire without
// complaint, and the error comes at the next step, when a face is asked for.
TEST(FaceConversion, FaceOfAClosedWireAndNoneOfAnOpenOne) {
  const GE3D::Rect2d rect(Point2d(0, 0), Point2d(4, 2));
  const TopoDS_Face face = OccHelper::ConvertToFace(OccHelper::ConvertToWire2D(&rect));
  EXPECT_NEAR(8.0, OCCTEST::Area(face), 1e-9);
  const GE3D::LineSegments2d open({Point2d(0, 0), Point2d(1, 0)});
  const TopoDS_Wire wire = OccHelper::ConvertToWire2D(&open);
  EXPECT_EQ("error:The outline does not bound a face.", OCCTEST::Thrown([&] { OccHelper::ConvertToFace(wire); }));
}

// A polyline's wire has one edge per segment, shares each corner between its two edges and is closed when the
// polyline ends where it starts; a polygon of 100,000 corners (a circle as exporters write it) is built in one
// pass.
std::size_t CountOf(const TopoDS_Shape& shape, TopAbs_ShapeEnum kind) {
  std::size_t count = 0;
  // A shape shared by several parents is counted each time it is reached, which suits edges of a
  // wire but not its vertices.
  for (TopExp_Explorer it(shape, kind); it.More(); it.Next()) ++count;
  return count;
}

// The map keeps one entry per shape regardless of orientation, so a corner shared by two edges
// counts once. This is what shows that the edges are really connected and do not merely touch.
std::size_t DistinctOf(const TopoDS_Shape& shape, TopAbs_ShapeEnum kind) {
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(shape, kind, map);
  return static_cast<std::size_t>(map.Extent());
}

TEST(WireConversion, LongPolylinesGiveConnectedWires) {
  constexpr int kCorners = 100000;
  std::vector<Point2d> corners;
  // Runs one step past the last corner to add the closing point, giving 100001 points for 100000
  // segments.
  for (int k = 0; k <= kCorners; ++k) {
    // The remainder brings the closing point back to angle 0, so it equals the first point
    // exactly. The sine of 2 pi in floating point is not quite zero.
    const double angle = 2.0 * M_PI * (k % kCorners) / kCorners;
    corners.emplace_back(std::cos(angle), std::sin(angle));
  }
  const GE3D::LineSegments2d polygon(corners);
  const TopoDS_Wire closed = OccHelper::ConvertToWire2D(&polygon);
  EXPECT_TRUE(closed.Closed());
  EXPECT_EQ(static_cast<std::size_t>(kCorners), CountOf(closed, TopAbs_EDGE));
  // One vertex more than this would mean that the closing corner was made twice.
  EXPECT_EQ(static_cast<std::size_t>(kCorners), DistinctOf(closed, TopAbs_VERTEX));

  const GE3D::LineSegments3d open({Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(1, 1, 1)});
  const TopoDS_Wire wire = OccHelper::ConvertToWire3D(&open);
  EXPECT_FALSE(wire.Closed());
  EXPECT_EQ(2u, CountOf(wire, TopAbs_EDGE));
  // An open chain has one vertex more than it has edges: 3 for 2.
  EXPECT_EQ(3u, DistinctOf(wire, TopAbs_VERTEX));
}

// A rotation about (1, 1, 1) by 0.7 with a translation, scaled and mirrored as asked.
GE3D::Matrix3d TestMatrix(double scale, bool mirror) {
  GE3D::Vector3d x(1, 0, 0);
  GE3D::Vector3d y(0, 1, 0);
  GE3D::Vector3d z(0, 0, 1);
  const GE3D::Vector3d axis(1, 1, 1);
  x.rotateBy(0.7, axis);
  y.rotateBy(0.7, axis);
  z.rotateBy(0.7, axis);
  GE3D::Matrix3d matrix;
  // Turning the z axis round makes the axes left-handed, which mirrors the shape while all three
  // lengths stay equal to the scale.
  matrix.setCoordSystem(Point3d(3, -2, 7), x * scale, y * scale, z * (mirror ? -scale : scale));
  return matrix;
}

// Uniform scales and mirrors fit into a gp_Trsf, so each matrix must come back unchanged. The
// point check catches a conversion that is wrong in the same way in both directions, which the
// round trip alone would miss.
TEST(MatrixConversion, PlacementsSurviveTheRoundTrip) {
  for (const auto& [scale, mirror] :
       {std::pair{1.0, false}, std::pair{2.0, false}, std::pair{1.0, true}, std::pair{0.5, true}}) {
    const GE3D::Matrix3d matrix = TestMatrix(scale, mirror);
    const gp_Trsf trsf = OccHelper::ConvertToTrsf(matrix);
    EXPECT_TRUE(matrix.isEqualTo(OccHelper::ConvertToMatrix3d(trsf))) << scale << " " << mirror;
    // OpenCASCADE moves a point as the matrix does.
    Point3d pt(1, 2, 3);
    pt.transformBy(matrix);
    EXPECT_LT(OccHelper::ConvertToPoint3d(gp_Pnt(1, 2, 3).Transformed(trsf)).distanceTo(pt), 1e-12);
    // A location is for rigid placements, so the scaled and mirrored matrices are not sent through
    // it.
    if (!mirror && scale == 1.0) {
      EXPECT_TRUE(matrix.isEqualTo(OccHelper::ConvertToMatrix3d(OccHelper::ConvertToLocation(matrix))));
    }
  }
}

TEST(MatrixConversion, AxesAndTransformationsBecomeMatrices) {
  // OpenCASCADE is given the main direction first and then x, and derives y as their cross
  // product: (0, 0, -1) x (0, 1, 0) = (1, 0, 0). The expected matrix lists the axes in the order
  // x, y, z.
  const gp_Ax2 axes(gp_Pnt(1, 2, 3), gp_Dir(0, 0, -1), gp_Dir(0, 1, 0));
  GE3D::Matrix3d expected;
  expected.setCoordSystem(Point3d(1, 2, 3), GE3D::Vector3d(0, 1, 0), GE3D::Vector3d(1, 0, 0), GE3D::Vector3d(0, 0, -1));
  EXPECT_TRUE(expected.isEqualTo(OccHelper::ConvertToMatrix3d(axes)));

  gp_Trsf trsf;
  // Scaling by 3 about (1, 1, 1) takes the origin to 1 + 3 * (0 - 1) = -2 in each coordinate,
  // which is the translation expected below.
  trsf.SetScale(gp_Pnt(1, 1, 1), 3.0);
  GE3D::Matrix3d scaled;
  scaled.setCoordSystem(Point3d(-2, -2, -2), GE3D::Vector3d(3, 0, 0), GE3D::Vector3d(0, 3, 0), GE3D::Vector3d(0, 0, 3));
  EXPECT_TRUE(scaled.isEqualTo(OccHelper::ConvertToMatrix3d(trsf)));
  EXPECT_TRUE(GE3D::Matrix3d().isEqualTo(OccHelper::ConvertToMatrix3d(TopLoc_Location())));

  const GE3D::Matrix2d planar;
  // A planar placement is widened to space with z left as it is, so the planar identity gives the
  // spatial one.
  EXPECT_TRUE(GE3D::Matrix3d().isEqualTo(OccHelper::ConvertToMatrix3d(OccHelper::ConvertToTrsf(planar))));
}

TEST(MatrixConversion, AxesWrittenWithEightDigitsPlaceAShape) {
  // A placement as models write it: the axes are off unit length by about 1e-8.
  GE3D::Matrix3d matrix;
  matrix.setCoordSystem(Point3d(1000, 2000, 0), GE3D::Vector3d(0.70710678, 0.70710678, 0),
                        GE3D::Vector3d(-0.70710678, 0.70710678, 0), GE3D::Vector3d(0, 0, 1));
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 2, 3).Shape();
  // Taken as it stands, the matrix is a scaling that OpenCASCADE refuses to place a shape by.
  gp_Trsf raw;
  // Copies the first three rows, each with three axis components and the translation in the fourth
  // column.
  raw.SetValues(matrix.entry[0][0], matrix.entry[0][1], matrix.entry[0][2], matrix.entry[0][3], matrix.entry[1][0],
                matrix.entry[1][1], matrix.entry[1][2], matrix.entry[1][3], matrix.entry[2][0], matrix.entry[2][1],
                matrix.entry[2][2], matrix.entry[2][3]);
  // Shows that the difficulty is real: the tiny error in length counts as a scale, and placing by
  // it throws. The converted location below has to avoid this.
  EXPECT_EQ("occ:Standard_DomainError", OCCTEST::Thrown([&] { box.Moved(TopLoc_Location(raw)); }));

  TopoDS_Shape moved;
  EXPECT_EQ("", OCCTEST::Thrown([&] { moved = box.Moved(OccHelper::ConvertToLocation(matrix)); }));
  // Overwrites the result of the line before, so the checks that follow are about TransformShape.
  EXPECT_EQ("", OCCTEST::Thrown([&] { moved = OccHelper::TransformShape(box, matrix); }));
  // Partners share the same underlying shape, so the box was placed by a location and its geometry
  // was not rebuilt.
  EXPECT_TRUE(moved.IsPartner(box));
  Point3d corner(1, 2, 3);
  corner.transformBy(matrix);
  const gp_Pnt placed = gp_Pnt(1, 2, 3).Transformed(moved.Location().Transformation());
  // The tolerance is loose on purpose: the location's axes have been brought to unit length and no
  // longer match the written digits exactly.
  EXPECT_LT(OccHelper::ConvertToPoint3d(placed).distanceTo(corner), 1e-6);
}

// One matrix with what it should do to a box. Both expectations follow from the matrix: the volume
// changes by the absolute value of its determinant, and the topology is shared just when the
// matrix is rigid.
struct TransformCase {
  const char* name;
  GE3D::Matrix3d matrix;
  double volumeFactor;
  bool sharesTopology;
};

// Scales separately along the three axes and then moves to the origin given; a negative factor
// mirrors.
GE3D::Matrix3d Diagonal(double x, double y, double z, const Point3d& origin) {
  GE3D::Matrix3d matrix;
  matrix.setCoordSystem(origin, GE3D::Vector3d(x, 0, 0), GE3D::Vector3d(0, y, 0), GE3D::Vector3d(0, 0, z));
  return matrix;
}

class ShapeTransform : public ::testing::TestWithParam<TransformCase> {};

TEST_P(ShapeTransform, PlacesTheShapeAsTheMatrixDoes) {
  const TransformCase& c = GetParam();
  // The box reaches from (1, 1, 1) to (3, 4, 5), so its volume is 24 and its centre (2, 2.5, 3).
  // Being off the origin, it also shows a scale applied about the wrong point.
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(1, 1, 1), 2, 3, 4).Shape();
  const TopoDS_Shape placed = OccHelper::TransformShape(box, c.matrix);
  EXPECT_TRUE(BRepCheck_Analyzer(placed).IsValid()) << c.name;
  // Volumes stay positive: a mirrored solid is turned inside out by nothing.
  EXPECT_NEAR(24.0 * c.volumeFactor, OCCTEST::Volume(placed), 1e-6) << c.name;
  // Sharing is expected for the rigid case, where a location is enough. With a scale or a mirror
  // the geometry has to be rebuilt, so sharing would be wrong there.
  EXPECT_EQ(c.sharesTopology, placed.IsPartner(box)) << c.name;
  // The box's centre goes where the matrix takes it, and lies inside the placed solid.
  Point3d centre(2, 2.5, 3);
  centre.transformBy(c.matrix);
  BRepClass3d_SolidClassifier classifier(placed, OccHelper::ConvertToPnt(centre), 1e-7);
  EXPECT_EQ(TopAbs_IN, classifier.State()) << c.name;
  // Asks about a point infinitely far away. For a solid turned inside out that point would count
  // as inside.
  classifier.PerformInfinitePoint(1e-7);
  EXPECT_EQ(TopAbs_OUT, classifier.State()) << c.name;
  Bnd_Box bounds;
  // The last argument makes the bounds come from the geometry and not from a triangulation.
  BRepBndLib::Add(placed, bounds, Standard_False);
  double x0, y0, z0, x1, y1, z1;
  bounds.Get(x0, y0, z0, x1, y1, z1);
  // The box is symmetric about its centre and stays so under any of these matrices, so the middle
  // of the bounds must be the moved centre. Any margin the bounds add on both sides cancels out.
  EXPECT_NEAR(centre.x, (x0 + x1) / 2, 1e-6) << c.name;
  EXPECT_NEAR(centre.y, (y0 + y1) / 2, 1e-6) << c.name;
  EXPECT_NEAR(centre.z, (z0 + z1) / 2, 1e-6) << c.name;
}

// The factors are the determinants without sign: 2 * 2 * 2 = 8 for the uniform scale, 1 * 2 * 3 =
// 6 for the non-uniform one. The last row gives 2 * 1 * 0.5 = 1, so there the volume cannot reveal
// a missing transformation and the position checks have to.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeTransform,
    ::testing::Values(TransformCase{"rigid", TestMatrix(1.0, false), 1.0, true},
                      TransformCase{"scale 2", TestMatrix(2.0, false), 8.0, false},
                      TransformCase{"mirror", TestMatrix(1.0, true), 1.0, false},
                      TransformCase{"mirror in x", Diagonal(-1, 1, 1, Point3d(5, 0, 0)), 1.0, false},
                      TransformCase{"non-uniform scale", Diagonal(1, 2, 3, Point3d(0, 0, 1)), 6.0, false},
                      TransformCase{"non-uniform with a mirror", Diagonal(-2, 1, 0.5, Point3d(0, 0, 0)), 1.0, false}));

// A scaling matrix is used because it takes the path that rebuilds geometry, where a null shape
// has nothing to work on.
TEST(ShapeTransform, NullShapeStaysNull) {
  EXPECT_TRUE(OccHelper::TransformShape(TopoDS_Shape(), TestMatrix(2.0, false)).IsNull());
}

TEST(ValueConversion, PointsDirectionsAndLines) {
  // The tolerance of zero demands that the coordinates are carried over exactly.
  EXPECT_TRUE(OccHelper::ConvertToPnt(Point3d(1, 2, 3)).IsEqual(gp_Pnt(1, 2, 3), 0.0));
  EXPECT_TRUE(Point3d(4, 5, 6).isEqualTo(OccHelper::ConvertToPoint3d(gp_Pnt(4, 5, 6))));
  const GE3D::Vector3d v = OccHelper::ConvertToVector3d(gp_Vec(0, 0, 7));
  EXPECT_EQ(7.0, v.z);
  // OpenCASCADE brings (0, 3, 4) to unit length by dividing by 5, which gives (0, 0.6, 0.8).
  EXPECT_TRUE(OccHelper::ConvertToUnitVector3d(gp_Dir(0, 3, 4)).isSameDirection(GE3D::UnitVector3d(0, 0.6, 0.8)));
  const gp_Ax1 axis = OccHelper::ConvertToAx1(Point3d(1, 0, 0), GE3D::UnitVector3d(0, 1, 0));
  EXPECT_TRUE(axis.Direction().IsEqual(gp_Dir(0, 1, 0), 1e-12));
  const gp_Lin line = OccHelper::ConvertToLin(GE3D::Ray3d(Point3d(1, 1, 1), GE3D::UnitVector3d(1, 0, 0)));
  // The whole line: a point behind the ray's origin lies on it.
  EXPECT_LT(line.Distance(gp_Pnt(-5, 1, 1)), 1e-12);
}

// A cube has 12 edges and each borders two faces, so the list has 24 entries. Callers that want
// distinct edges must remove the repeats themselves.
TEST(ShapeExploration, EdgesComeOncePerFace) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
  EXPECT_EQ(6u, OccHelper::GetFaces(box).size());
  EXPECT_EQ(24u, OccHelper::GetEdges(box).size());
}

}  // namespace
