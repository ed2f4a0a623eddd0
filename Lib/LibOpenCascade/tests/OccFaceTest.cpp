// Faces of OpenCASCADE shapes with their surfaces and boundary curves, edges as curves of the geometry
// library, and the classification of face surfaces.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS.hxx>
#include <cmath>
#include <memory>

#include "Lib3d/Ge3d/Bezier2d.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/Ellipse2d.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "LibOpenCascade/ClassifyFaceSurface.h"
#include "LibOpenCascade/OccCurve3d.h"
#include "LibOpenCascade/OccFace.h"
#include "LibOpenCascade/OccHelper.h"
#include "LibOpenCascade/OccSurface.h"
#include "OccTestSupport.h"

namespace {

using GE3D::Point3d;
using LIBOPENCASCADE::OccHelper;

// Walks the faces until it meets the one with four curves, checks that face and returns. Those
// four are the two rim circles and the straight seam, which the face's outline passes once up and
// once down. Running out of faces leads to FAIL, so a cylinder whose wall gives another number of
// curves cannot pass unnoticed.
TEST(OccFace, CylinderGivesTwoCompleteCirclesAndItsSeamTwice) {
  const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(1, 2, 3), gp_Dir(0, 0, 1)), 2.0, 5.0).Shape();
  for (const TopoDS_Face& face : OccHelper::GetFaces(cylinder)) {
    const LIBOPENCASCADE::OccSurface probe(face);
    if (probe.GetClosestPoints(Point3d(1, 2, 3)).empty()) continue;
    const LIBOPENCASCADE::OccFace occFace(face);
    if (occFace.GetCurves().size() != 4) continue;  // a cap: one circle
    int circles = 0;
    int lines = 0;
    for (GE3D::Curve3d* curve : occFace.GetCurves()) {
      if (auto* planar = dynamic_cast<GE3D::PlanerCurve3d*>(curve)) {
        // The cast gives null for any other planar curve, and the assertion then ends the test
        // before the radius is read through the pointer.
        const auto* circle = dynamic_cast<const GE3D::Circle2d*>(planar->GetCurve2d());
        ASSERT_NE(nullptr, circle);
        EXPECT_DOUBLE_EQ(2.0, circle->m_rad);
        EXPECT_TRUE(planar->IsClosed());  // complete, whatever the edge's range
        ++circles;
      } else if (auto* line = dynamic_cast<GE3D::Line3d*>(curve)) {
        // The seam runs the full height of the cylinder, 5, and both of its copies must have that
        // length.
        EXPECT_NEAR(5.0, line->GetLength(), 1e-9);
        ++lines;
      }
    }
    EXPECT_EQ(2, circles);
    EXPECT_EQ(2, lines);
    EXPECT_EQ(1u, occFace.GetSurfaces().size());
    return;
  }
  FAIL() << "no lateral face with four curves";
}

TEST(OccFace, NullFaceFailsItsAssertion) {
  // The extra parentheses matter: without them the statement would declare a function named face,
  // construct nothing and leave nothing to be thrown.
  EXPECT_EQ("assert:!shape.IsNull()", OCCTEST::Thrown([] { LIBOPENCASCADE::OccFace face((TopoDS_Face())); }));
}

// Two faces count as the same when they share the underlying face and its location. Reversing
// keeps both; moving by (1, 0, 0) keeps the underlying face but changes the location.
TEST(OccFace, IsSameIgnoresOrientationButNotLocation) {
  const TopoDS_Face face = OccHelper::GetFaces(BRepPrimAPI_MakeBox(1, 1, 1).Shape()).front();
  const LIBOPENCASCADE::OccFace occFace(face);
  EXPECT_TRUE(occFace.IsSame(TopoDS::Face(face.Reversed())));
  gp_Trsf shift;
  shift.SetTranslation(gp_Vec(1, 0, 0));
  EXPECT_FALSE(occFace.IsSame(TopoDS::Face(face.Moved(TopLoc_Location(shift)))));
}

// The edge's range is dropped in the conversion: a quarter of a circle of radius 3 would be about
// 4.71 long, while the expected length is the whole circumference, about 18.85.
TEST(CreateCurve3d, QuarterCircleEdgeGivesTheCompleteCircle) {
  const gp_Circ circ(gp_Ax2(gp_Pnt(0, 0, 4), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)), 3.0);
  const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(circ, 0.0, M_PI / 2).Edge();
  const std::unique_ptr<GE3D::Curve3d> curve(LIBOPENCASCADE::CreateCurve3d(edge));
  auto* planar = dynamic_cast<GE3D::PlanerCurve3d*>(curve.get());
  ASSERT_NE(nullptr, planar);
  EXPECT_NE(nullptr, dynamic_cast<const GE3D::Circle2d*>(planar->GetCurve2d()));
  EXPECT_NEAR(2 * M_PI * 3.0, planar->GetLength(), 1e-9);
  // This point sits at parameter pi, while the edge stops at pi / 2.
  EXPECT_TRUE(planar->IsOn(Point3d(-3, 0, 4)));  // outside the edge's quarter
}

TEST(CreateCurve3d, EllipseLineAndShortLine) {
  // The ellipse lies in the plane y = 1 with half-axes 4 along x and 2 along z. The edge covers
  // parameters 0 to 1, so the end of the minor axis at pi / 2, tested below, is on the curve just
  // because the complete ellipse is returned.
  const gp_Elips elips(gp_Ax2(gp_Pnt(1, 1, 1), gp_Dir(0, 1, 0), gp_Dir(1, 0, 0)), 4.0, 2.0);
  const std::unique_ptr<GE3D::Curve3d> ellipse(
      LIBOPENCASCADE::CreateCurve3d(BRepBuilderAPI_MakeEdge(elips, 0.0, 1.0).Edge()));
  auto* planar = dynamic_cast<GE3D::PlanerCurve3d*>(ellipse.get());
  ASSERT_NE(nullptr, planar);
  EXPECT_NE(nullptr, dynamic_cast<const GE3D::Ellipse2d*>(planar->GetCurve2d()));
  EXPECT_TRUE(planar->IsOn(Point3d(5, 1, 1)));
  EXPECT_TRUE(planar->IsOn(Point3d(1, 1, -1)));  // the minor axis: y of the ellipse is z x x = (0, 0, -1)

  const std::unique_ptr<GE3D::Curve3d> line(
      LIBOPENCASCADE::CreateCurve3d(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(0, 2, 0)).Edge()));
  auto* line3d = dynamic_cast<GE3D::Line3d*>(line.get());
  ASSERT_NE(nullptr, line3d);
  // The second point must be the edge's end, so the line keeps the direction in which the edge was
  // made.
  EXPECT_TRUE(line3d->m_pt2.isEqualTo(Point3d(0, 2, 0)));

  Handle(Geom_Line) tiny = new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0));
  // An edge of length 1e-9 yields no curve at all, so callers must expect null and not a line of
  // almost no length.
  EXPECT_EQ(nullptr, LIBOPENCASCADE::CreateCurve3d(BRepBuilderAPI_MakeEdge(tiny, 0.0, 1e-9).Edge()));
}

// A cubic with four poles becomes a planar Bezier plus a placement. The test evaluates that pair
// and the original curve at equal parameters, so a wrong axis, a swapped pole or a reversed
// direction shows up as a distance.
TEST(CreateCurve3d, CubicBezierIsPlacedInThePlaneOfItsPoles) {
  struct BezierCase {
    const char* name;
    gp_Pnt poles[4];
  };
  // The last row has poles on one straight line, which fix no plane by themselves; the conversion
  // still has to choose one that contains the line.
  const BezierCase cases[] = {
      // In the plane x + y + z = 3.
      {"in a tilted plane", {gp_Pnt(1, 1, 1), gp_Pnt(2, 1, 0), gp_Pnt(3, 3, -3), gp_Pnt(0, 4, -1)}},
      {"in a vertical plane", {gp_Pnt(5, 0, 0), gp_Pnt(5, 1, 2), gp_Pnt(5, 3, -1), gp_Pnt(5, 4, 0)}},
      {"collinear poles", {gp_Pnt(0, 0, 2), gp_Pnt(1, 1, 2), gp_Pnt(2, 2, 2), gp_Pnt(3, 3, 2)}},
  };
  for (const BezierCase& c : cases) {
    TColgp_Array1OfPnt poles(1, 4);
    // OpenCASCADE's array was declared with bounds 1 to 4, hence the shift from the C array's
    // indices 0 to 3.
    for (int i = 0; i < 4; ++i) poles.SetValue(i + 1, c.poles[i]);
    Handle(Geom_BezierCurve) bezier = new Geom_BezierCurve(poles);
    const std::unique_ptr<GE3D::Curve3d> curve(LIBOPENCASCADE::CreateCurve3d(BRepBuilderAPI_MakeEdge(bezier).Edge()));
    auto* planar = dynamic_cast<GE3D::PlanerCurve3d*>(curve.get());
    ASSERT_NE(nullptr, planar) << c.name;
    ASSERT_NE(nullptr, dynamic_cast<const GE3D::Bezier2d*>(planar->GetCurve2d())) << c.name;
    // The placement's origin is the first pole, so in plane coordinates the Bezier starts at (0,
    // 0).
    EXPECT_TRUE(planar->m_mat3d.getOrigin().isEqualTo(OccHelper::ConvertToPoint3d(c.poles[0]))) << c.name;
    for (const double t : {0.0, 0.3, 0.5, 1.0})
      EXPECT_LT(planar->GetPtByParam(t).distanceTo(OccHelper::ConvertToPoint3d(bezier->Value(t))), 1e-9)
          << c.name << " at " << t;
  }
}

// Covers three outcomes: a quadratic Bezier gives null, a rational cubic falls back to the general
// OccCurve3d, and an edge flagged as degenerate gives null.
TEST(CreateCurve3d, OtherBeziersAndCurvesAndDegenerateEdges) {
  TColgp_Array1OfPnt three(1, 3);
  three.SetValue(1, gp_Pnt(0, 0, 0));
  three.SetValue(2, gp_Pnt(1, 1, 0));
  three.SetValue(3, gp_Pnt(2, 0, 0));
  EXPECT_EQ(nullptr, LIBOPENCASCADE::CreateCurve3d(BRepBuilderAPI_MakeEdge(new Geom_BezierCurve(three)).Edge()));

  TColgp_Array1OfPnt four(1, 4);
  for (int i = 1; i <= 4; ++i) four.SetValue(i, gp_Pnt(i, i * i % 3, 0));
  TColStd_Array1OfReal weights(1, 4);
  weights.Init(1.0);
  // One weight has to differ from the rest: with equal weights the curve would be an ordinary
  // cubic, which the planar Bezier can represent.
  weights.SetValue(2, 3.0);
  const std::unique_ptr<GE3D::Curve3d> rational(
      LIBOPENCASCADE::CreateCurve3d(BRepBuilderAPI_MakeEdge(new Geom_BezierCurve(four, weights)).Edge()));
  EXPECT_NE(nullptr, dynamic_cast<LIBOPENCASCADE::OccCurve3d*>(rational.get()));

  TopoDS_Edge degenerate = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge();
  // The edge keeps a proper line of length 1, so the null result below comes from the flag and not
  // from the geometry.
  BRep_Builder().Degenerated(degenerate, Standard_True);
  EXPECT_EQ(nullptr, LIBOPENCASCADE::CreateCurve3d(degenerate));
}

// A curve without a counterpart among the library's own kinds is wrapped in OccCurve3d. The
// wrapper evaluates points and derivatives through OpenCASCADE and asserts on the operations it
// does not support.
TEST(OccCurve3d, EvaluatesTheEdgeAndRefusesTheRest) {
  TColgp_Array1OfPnt poles(1, 5);
  for (int i = 1; i <= 5; ++i) poles.SetValue(i, gp_Pnt(i, (i % 2) * 2.0, 0.5 * i));
  TColStd_Array1OfReal knots(1, 2);
  knots.SetValue(1, 0.0);
  knots.SetValue(2, 2.0);
  TColStd_Array1OfInteger multiplicities(1, 2);
  // Five at both ends makes a single span of degree 4: the multiplicities add up to 10, which must
  // equal 5 poles + degree 4 + 1.
  multiplicities.Init(5);
  Handle(Geom_BSplineCurve) spline = new Geom_BSplineCurve(poles, knots, multiplicities, 4);
  // The edge uses the middle half of the spline's range 0 to 2, so the domain check can tell the
  // edge's range from the curve's.
  const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(spline, 0.5, 1.5).Edge();
  const std::unique_ptr<GE3D::Curve3d> curve(LIBOPENCASCADE::CreateCurve3d(edge));
  auto* occ = dynamic_cast<LIBOPENCASCADE::OccCurve3d*>(curve.get());
  ASSERT_NE(nullptr, occ);
  const GE3D::ParamDomain domain = occ->GetParamDomain();
  EXPECT_DOUBLE_EQ(0.5, domain.GetLower());
  EXPECT_DOUBLE_EQ(1.5, domain.GetUpper());
  EXPECT_FALSE(occ->IsClosed());
  // Parameters are the spline's own and are not rescaled to start at 0: 1.2 means the same point
  // on both sides.
  EXPECT_LT(occ->GetPtByParam(1.2).distanceTo(OccHelper::ConvertToPoint3d(spline->Value(1.2))), 1e-12);
  gp_Pnt p;
  gp_Vec d1;
  gp_Vec d2;
  // Fills the point and both derivatives at once; they are the reference for the two comparisons
  // that follow.
  spline->D2(0.8, p, d1, d2);
  EXPECT_LT((occ->FirstDerivative(0.8) - OccHelper::ConvertToVector3d(d1)).length(), 1e-9);
  EXPECT_LT((occ->SecondDerivative(0.8) - OccHelper::ConvertToVector3d(d2)).length(), 1e-9);
  // The generic operations work from these.
  EXPECT_GT(occ->GetLength(), 0.0);
  // Each entry makes one unsupported call, so every operation is checked separately instead of the
  // first assertion hiding the others. The lambdas hold references to occ and must run while curve
  // still owns the object.
  const std::function<void()> refused[] = {
      [&] { occ->Debug(); },
      [&] { occ->GetType(); },
      [&] { occ->Copy(); },
      [&] { occ->GetPset(); },
      [&] { occ->isEqualTo(occ); },
      [&] { occ->Reverse(); },
      [&] { occ->GetCurvature(1.0); },
      [&] { occ->transformBy(GE3D::Matrix3d()); },
      [&] { occ->GetExtent(); },
  };
  for (const auto& call : refused) EXPECT_EQ("assert:FALSE", OCCTEST::Thrown(call));
}

TopoDS_Face PlanarFace() {
  // A 4 x 2 rectangle in the plane z = 1.
  return BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 1), gp_Dir(0, 0, 1)), 1.0, 5.0, -1.0, 1.0).Face();
}

TEST(OccSurface, PointNormalAndFeet) {
  // The surface is built from a temporary face, so it must stay usable after that face object is
  // gone.
  const LIBOPENCASCADE::OccSurface surface(PlanarFace());
  // The point is the middle of the face's parameter range: u from 1 to 5 gives 3, v from -1 to 1
  // gives 0.
  EXPECT_TRUE(surface.GetPoint().isEqualTo(Point3d(3, 0, 1)));
  // The foot of a point far outside the face's outline.
  const std::vector<Point3d> feet = surface.GetClosestPoints(Point3d(100, -50, 7));
  // Asserted, not just expected, because the next line reads the first element.
  ASSERT_EQ(1u, feet.size());
  EXPECT_TRUE(feet[0].isEqualTo(Point3d(100, -50, 1)));
  EXPECT_TRUE(surface.GetNormal(Point3d(2, 0, 1)).isSameDirection(GE3D::UnitVector3d(0, 0, 1)));
}

// A reversed face points its outward side the other way, but the normal is that of the surface.
// Code that needs the outward direction has to apply the face's orientation itself.
TEST(OccSurface, NormalIgnoresTheFaceOrientation) {
  const TopoDS_Face face = PlanarFace();
  const LIBOPENCASCADE::OccSurface forward(face);
  const LIBOPENCASCADE::OccSurface reversed(TopoDS::Face(face.Reversed()));
  EXPECT_TRUE(forward.GetNormal(Point3d(2, 0, 1)).isSameDirection(reversed.GetNormal(Point3d(2, 0, 1))));
}

TEST(OccSurface, CylinderFeetAndRayHitsWithinTheFace) {
  // Radius 2 about the z axis. The face made from it below goes all the way round but only from
  // height 0 to 3, and the heights 8, 1 and 5 used later are chosen against that limit.
  Handle(Geom_CylindricalSurface) cylinder = new Geom_CylindricalSurface(gp_Ax3(gp::XOY()), 2.0);
  const TopoDS_Face face = BRepBuilderAPI_MakeFace(cylinder, 0.0, 2 * M_PI, 0.0, 3.0, 1e-7).Face();
  const LIBOPENCASCADE::OccSurface surface(face);
  const std::vector<Point3d> feet = surface.GetClosestPoints(Point3d(10, 0, 8));
  // A single foot is expected: the opposite point (-2, 0, 8) also lies on a perpendicular through
  // the axis, but it is the farthest one and must not be reported.
  ASSERT_EQ(1u, feet.size());
  EXPECT_TRUE(feet[0].isEqualTo(Point3d(2, 0, 8)));  // on the unbounded cylinder, above the face
  // The point need not lie on the surface: at distance 5 from the axis it still gets the radial
  // direction.
  EXPECT_TRUE(surface.GetNormal(Point3d(0, 5, 1)).isSameDirection(GE3D::UnitVector3d(0, 1, 0)));
  // A line through the axis at height 1 crosses twice, sorted from the ray's origin; at height 5 it misses.
  const std::vector<Point3d> hits = surface.GetIntRay(GE3D::Ray3d(Point3d(-1, 0, 1), GE3D::UnitVector3d(1, 0, 0)));
  // Two hits although (-2, 0, 1) lies behind the ray's origin at x = -1: the ray is treated as a
  // whole line. Unlike the feet, the hits respect the face's bounds, which is why height 5 gives
  // none.
  ASSERT_EQ(2u, hits.size());
  EXPECT_LT(hits[0].distanceTo(Point3d(-2, 0, 1)), 1e-6);
  EXPECT_LT(hits[1].distanceTo(Point3d(2, 0, 1)), 1e-6);
  EXPECT_TRUE(surface.GetIntRay(GE3D::Ray3d(Point3d(-1, 0, 5), GE3D::UnitVector3d(1, 0, 0))).empty());
}

TEST(OccSurface, FreeFormSurfaceHasNoFeetAndNoParameters) {
  // Rows and columns from 0: OpenCASCADE's two-dimensional array reaches a row through a table that its pointer
  // addresses from the lower bound, before the table's start when that bound is 1, which GCC 12's bounds check
  // at -O2 reads as an access past the table's end.
  TColgp_Array2OfPnt poles(0, 1, 0, 1);
  poles.SetValue(0, 0, gp_Pnt(0, 0, 0));
  poles.SetValue(0, 1, gp_Pnt(0, 1, 0));
  poles.SetValue(1, 0, gp_Pnt(1, 0, 0));
  // Lifting one corner twists the patch into z = u * v, so it is not a plane in disguise. Its
  // middle is (0.5, 0.5, 0.25).
  poles.SetValue(1, 1, gp_Pnt(1, 1, 1));
  TColStd_Array1OfReal knots(1, 2);
  knots.SetValue(1, 0.0);
  knots.SetValue(2, 1.0);
  TColStd_Array1OfInteger mults(1, 2);
  // Two at both ends fits degree 1 with two poles: 4 = 2 + 1 + 1. The same knots and
  // multiplicities serve both directions.
  mults.Init(2);
  Handle(Geom_BSplineSurface) spline = new Geom_BSplineSurface(poles, knots, knots, mults, mults, 1, 1);
  const LIBOPENCASCADE::OccSurface surface(BRepBuilderAPI_MakeFace(spline, 1e-7).Face());
  EXPECT_TRUE(surface.GetClosestPoints(Point3d(0.5, 0.5, 3)).empty());
  // The point lies exactly on the patch, so the assertion is about the kind of surface and not
  // about a point that is too far away.
  EXPECT_EQ("assert:FALSE", OCCTEST::Thrown([&] { surface.GetNormal(Point3d(0.5, 0.5, 0.25)); }));
}

// One row of the classification table: a surface to build and the results expected for a face cut
// from it.
struct KindCase {
  const char* name;
  // A function rather than a finished handle, so the surface is created when its test runs and not
  // while static data is being initialised.
  std::function<Handle(Geom_Surface)()> surface;
  bool planar;
  // The expected code, as the table fixes it: 0 plane, 1 cylinder, 2 cone, 3 sphere, 4 torus, 5
  // revolution, 6 extrusion.
  int kind;
  // The distance that remains to be applied to the base surface; 0 when there is none or when it
  // has already been worked into the plane.
  double offset;
};

// A line along x at height 2 swept along y, which is the plane z = 2 in another form. It serves as
// a case of its own and as the base of an offset.
Handle(Geom_Surface) LineExtrusion() {
  return new Geom_SurfaceOfLinearExtrusion(new Geom_Line(gp_Pnt(0, 0, 2), gp_Dir(1, 0, 0)), gp_Dir(0, 1, 0));
}

// The kind mostly follows the class of the surface, not its shape. Planes are the exception: a
// swept line and the offset of a plane, from z = 1 by 1 to z = 2, are both reduced to a plane. The
// offset of a swept line is flat too, yet stays an extrusion with its offset.
const KindCase kKindCases[] = {
    {"plane", [] { return Handle(Geom_Surface)(new Geom_Plane(gp_Pnt(0, 0, 2), gp_Dir(0, 0, 1))); }, true, 0, 0.0},
    {"extrusion of a line", LineExtrusion, true, 0, 0.0},
    {"offset of a plane",
     [] { return Handle(Geom_Surface)(new Geom_OffsetSurface(new Geom_Plane(gp_Pnt(0, 0, 1), gp_Dir(0, 0, 1)), 1.0)); },
     true, 0, 0.0},
    {"cylinder", [] { return Handle(Geom_Surface)(new Geom_CylindricalSurface(gp_Ax3(gp::XOY()), 1.0)); }, false, 1,
     0.0},
    {"cone", [] { return Handle(Geom_Surface)(new Geom_ConicalSurface(gp_Ax3(gp::XOY()), 0.3, 1.0)); }, false, 2, 0.0},
    {"sphere", [] { return Handle(Geom_Surface)(new Geom_SphericalSurface(gp_Ax3(gp::XOY()), 1.0)); }, false, 3, 0.0},
    {"torus", [] { return Handle(Geom_Surface)(new Geom_ToroidalSurface(gp_Ax3(gp::XOY()), 3.0, 1.0)); }, false, 4,
     0.0},
    {"revolution",
     [] {
       // A slanted line turned about the z axis has the shape of a cone but is still expected as
       // kind 5.
       return Handle(Geom_Surface)(
           new Geom_SurfaceOfRevolution(new Geom_Line(gp_Pnt(1, 0, 0), gp_Dir(1, 0, 1)), gp::OZ()));
     },
     false, 5, 0.0},
    {"extrusion of a circle",
     [] {
       // A circle swept along its own normal has the shape of a cylinder but is still expected as
       // kind 6.
       return Handle(Geom_Surface)(new Geom_SurfaceOfLinearExtrusion(new Geom_Circle(gp::XOY(), 1.0), gp_Dir(0, 0, 1)));
     },
     false, 6, 0.0},
    {"offset of an extrusion of a line",
     [] { return Handle(Geom_Surface)(new Geom_OffsetSurface(LineExtrusion(), 0.5)); }, false, 6, 0.5},
    {"offset of a cylinder",
     [] {
       // The base decides the kind and the offset is reported beside it: the result is a cylinder
       // of radius 1 with 0.25 to add, not one of radius 1.25.
       return Handle(Geom_Surface)(new Geom_OffsetSurface(new Geom_CylindricalSurface(gp_Ax3(gp::XOY()), 1.0), 0.25));
     },
     false, 1, 0.25},
};

class FaceSurfaceKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(FaceSurfaceKind, IsClassified) {
  const KindCase& c = GetParam();
  // The range 0.1 to 1 suits every surface in the table; on the sphere, for instance, it stays
  // short of the pole at pi / 2.
  const TopoDS_Face face = BRepBuilderAPI_MakeFace(c.surface(), 0.1, 1.0, 0.1, 1.0, 1e-7).Face();
  // The outputs start with values no case expects, so a result that was not written is noticed.
  // The plane's 9 is also what the non-planar cases look for afterwards.
  gp_Pln plane(gp_Pnt(9, 9, 9), gp_Dir(1, 0, 0));
  Handle(Geom_Surface) surface;
  int kind = -1;
  double offset = -1.0;
  EXPECT_EQ(c.planar, LIBOPENCASCADE::ClassifyFaceSurface(face, plane, surface, kind, offset)) << c.name;
  EXPECT_EQ(c.kind, kind) << c.name;
  EXPECT_DOUBLE_EQ(c.offset, offset) << c.name;
  EXPECT_FALSE(surface.IsNull()) << c.name;
  if (c.planar) {
    // Every planar case lies in the plane z = 2 with its normal along z.
    EXPECT_LT(plane.Distance(gp_Pnt(5, 5, 2)), 1e-12) << c.name;
    // The absolute value accepts a normal up or down, since only the plane's position and tilt are
    // fixed.
    EXPECT_NEAR(1.0, std::fabs(plane.Axis().Direction().Z()), 1e-12) << c.name;
  } else {
    // A tolerance of zero asks for the exact starting value.
    EXPECT_NEAR(9.0, plane.Location().X(), 0.0) << c.name << ": the plane is left alone";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FaceSurfaceKind, ::testing::ValuesIn(kKindCases));

// The face starts at z = 1 and its location lifts it by 3, so both the plane and the returned
// surface must stand at z = 4. Reading the geometry without the location would give 1.
TEST(FaceSurfaceKindPlaced, LocationOfTheFaceMovesThePlane) {
  TopoDS_Face face = PlanarFace();
  gp_Trsf lift;
  lift.SetTranslation(gp_Vec(0, 0, 3));
  // Changes the location of this face object; the plane stored underneath keeps its own
  // coordinates.
  face.Move(TopLoc_Location(lift));
  gp_Pln plane;
  Handle(Geom_Surface) surface;
  int kind = -1;
  double offset = 0.0;
  ASSERT_TRUE(LIBOPENCASCADE::ClassifyFaceSurface(face, plane, surface, kind, offset));
  EXPECT_NEAR(4.0, plane.Location().Z(), 1e-12);
  EXPECT_NEAR(4.0, Handle(Geom_Plane)::DownCast(surface)->Pln().Location().Z(), 1e-12);
}

}  // namespace
