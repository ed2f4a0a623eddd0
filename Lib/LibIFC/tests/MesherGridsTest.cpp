// Design grids drawn by the mesher: per axis the line, a tag circle beyond each end with the tag inside, per
// grid the planar solid, the area and its translucent instance, in that order; a grid that cannot be drawn
// costs only itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Lib3d/Ge3d/Curve3d.h"
#include "LibGlobal/SysValReal.h"
#include "LibIFC/MesherIfcStepcode.h"
#include "LibIFC/MesherIfcStepcodeResult.h"
#include "MesherIfcStepcode/MesherIfcStepcodeImp.h"
#include "MesherRecords.h"
#include "Solid/FaceA.h"
#include "Solid/SolidA.h"
#include "TestSupport.h"

namespace {

using GE3D::Point2d;
using GE3D::Point3d;
using LIBIFC::MesherIfcStepcode;
using LIBIFC::MesherIfcStepcodeResultA;
using LIBIFC::MesherIfcStepcodeResultInstance;
using LIBIFC::MesherIfcStepcodeResultMesh;
using LIBIFC::MesherIfcStepcodeResultSolid;
using LIBIFCTEST::Id;
using LIBIFCTEST::Narrow;
using LIBIFCTEST::RecordingLogger;
using Polyline = std::vector<Point3d>;

constexpr double kPi = std::numbers::pi;
// Mesh coordinates are floats: about 1e-3 at 10000.
constexpr double kFloatTol = 5e-3;

// The records of a run, looked at as the kinds and keys in order, and found by key.
class Records : public LIBIFCTEST::MesherRecords {
 public:
  using LIBIFCTEST::MesherRecords::MesherRecords;
  // "mesh 13", "solid 20", "instance 20/13": kind and keys of each record, in order.
  std::vector<std::string> Kinds() const {
    std::vector<std::string> kinds;
    for (const MesherIfcStepcodeResultA* record : List()) {
      if (const auto* mesh = dynamic_cast<const MesherIfcStepcodeResultMesh*>(record)) {
        kinds.push_back("mesh " + std::to_string(mesh->IfcShapeRepresentationItem->GetId()));
      } else if (const auto* solid = dynamic_cast<const MesherIfcStepcodeResultSolid*>(record)) {
        kinds.push_back("solid " + std::to_string(solid->IfcShapeRepresentationItem->GetId()));
      } else if (const auto* instance = dynamic_cast<const MesherIfcStepcodeResultInstance*>(record)) {
        kinds.push_back("instance " + std::to_string(instance->IfcElement->GetId()) + "/" +
                        std::to_string(instance->IfcShapeRepresentationItem->GetId()));
      } else {
        kinds.push_back("other");
      }
    }
    return kinds;
  }
  // The first record of the kind for the key.
  template <class T>
  const T* Find(std::int64_t key) const {
    for (const T* typed : Of<T>()) {
      if (typed->IfcShapeRepresentationItem->GetId() == key) return typed;
    }
    ADD_FAILURE() << "no record for " << key;
    return nullptr;
  }
};

std::vector<Polyline> PolylinesOf(const MesherIfcStepcodeResultMesh& mesh) {
  std::vector<Polyline> polylines;
  std::size_t at = 0;
  for (const std::int64_t count : mesh.edgeCounts) {
    Polyline polyline;
    for (std::int64_t k = 0; k < count; ++k, at += 3) {
      polyline.emplace_back(mesh.edgeVertices[at], mesh.edgeVertices[at + 1], mesh.edgeVertices[at + 2]);
    }
    polylines.push_back(polyline);
  }
  EXPECT_EQ(at, mesh.edgeVertices.size());
  return polylines;
}

void ExpectNear(const Point3d& expected, const Point3d& actual, const std::string& what) {
  EXPECT_NEAR(expected.x, actual.x, kFloatTol) << what;
  EXPECT_NEAR(expected.y, actual.y, kFloatTol) << what;
  EXPECT_NEAR(expected.z, actual.z, kFloatTol) << what;
}

bool IsIdentity(const GE3D::Matrix3d& matrix) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      if (matrix.entry[i][j] != (i == j ? 1.0 : 0.0)) return false;
    }
  }
  return true;
}

// One axis as drawn: where its line starts and ends (grid plane), its tag and the angle the tag is turned by.
struct AxisCase {
  std::int64_t id;
  Point2d first;
  Point2d last;
  const wchar_t* tag;
  double angle;
  bool arc;  // a quarter of the circle of radius 5000 about the origin, not a straight line
};

struct GridCase {
  const char* name;
  const char* fixture;
  std::int64_t grid;
  double circleRad;    // "IFCMesherSettings_GridCircleRad"
  double marginRatio;  // "IFCMesherSettings_GridAreaMerginRatio"
  double z;            // the grid's height in the model
  std::vector<AxisCase> axes;
  Point2d areaMin;
  Point2d areaMax;
};

const std::vector<AxisCase> kExampleAxes{{13, {0, 0}, {10000, 0}, L"A", 0, false},
                                         {17, {0, 5000}, {10000, 5000}, L"B", 0, false},
                                         {19, {0, 0}, {0, 5000}, L"1", 0, false}};

const GridCase kGridCases[] = {
    {"Example", "grids.ifc", 20, 400, 1.0, 0, kExampleAxes, {0, 0}, {10000, 5000}},
    {"ExampleIfc4",
     "grids_ifc4.ifc",
     19,
     400,
     1.0,
     0,
     {{10, {0, 0}, {10000, 0}, L"A", 0, false},
      {14, {0, 5000}, {10000, 5000}, L"B", 0, false},
      {18, {0, 0}, {0, 5000}, L"1", 0, false}},
     {0, 0},
     {10000, 5000}},
    {"MarginRatio", "grids.ifc", 20, 400, 1.2, 0, kExampleAxes, {-1000, -500}, {11000, 5500}},
    {"CircleRadius150", "grids.ifc", 20, 150, 1.0, 0, kExampleAxes, {0, 0}, {10000, 5000}},
    {"Raised",
     "grids.ifc",
     40,
     400,
     1.0,
     3000,
     {{34, {0, 0}, {10000, 0}, L"A", 0, false},
      {36, {0, 5000}, {10000, 5000}, L"B", 0, false},
      {38, {0, 0}, {0, 5000}, L"1", 0, false}},
     {0, 0},
     {10000, 5000}},
    // The trimmed circle runs from 0 to 90 degrees: its chord points up and left; the area holds its ends.
    {"TrimmedCircleAxis",
     "grids.ifc",
     60,
     400,
     1.0,
     0,
     {{53, {5000, 0}, {0, 5000}, L"C", 3 * kPi / 4, true}, {55, {0, 0}, {0, 5000}, L"2", 0, false}},
     {0, 0},
     {5000, 5000}},
    // An untagged axis has circles only; a V axis running in -y has its tags upside down.
    {"UntaggedAndReversed",
     "grids.ifc",
     80,
     400,
     1.0,
     0,
     {{72, {0, 0}, {4000, 0}, L"", 0, false}, {75, {0, 3000}, {0, 0}, L"3", kPi, false}},
     {0, 0},
     {4000, 3000}},
};

class MesherGrids : public ::testing::TestWithParam<GridCase> {
 protected:
  LIBIFCTEST::Definitions m_definitions;
};

TEST_P(MesherGrids, AxesCirclesTagsAndArea) {
  const GridCase& c = GetParam();
  GLOBAL::_GetSysVal<GLOBAL::SysValReal>(L"IFCMesherSettings_GridCircleRad")->SetValue(c.circleRad);
  GLOBAL::_GetSysVal<GLOBAL::SysValReal>(L"IFCMesherSettings_GridAreaMerginRatio")->SetValue(c.marginRatio);
  const auto model = LIBIFCTEST::OpenFixture(c.fixture);
  ASSERT_NE(model, nullptr);
  MesherIfcStepcode mesher(model.get(), false, nullptr, nullptr);
  // The radius is read when the mesher is made; a later change does not reach it.
  GLOBAL::_GetSysVal<GLOBAL::SysValReal>(L"IFCMesherSettings_GridCircleRad")->SetValue(777.0);
  STPIF::Instance* grid = Id(*model, c.grid);
  mesher.m_imp->StartRun();
  mesher.m_imp->CreateMeshInstances_IfcGrid(grid);
  const Records records(mesher.m_imp->TakeResults());

  // Per axis its mesh and instance, then the solid, the area and the area's instance.
  const std::string g = std::to_string(c.grid);
  std::vector<std::string> kinds;
  for (const AxisCase& axis : c.axes) {
    kinds.push_back("mesh " + std::to_string(axis.id));
    kinds.push_back("instance " + g + "/" + std::to_string(axis.id));
  }
  kinds.insert(kinds.end(), {"solid " + g, "mesh " + g, "instance " + g + "/" + g});
  ASSERT_EQ(kinds, records.Kinds());

  for (const AxisCase& axis : c.axes) {
    SCOPED_TRACE(axis.id);
    const auto* mesh = records.Find<MesherIfcStepcodeResultMesh>(axis.id);
    EXPECT_TRUE(mesh->vertices.empty());
    EXPECT_TRUE(mesh->normals.empty());
    const std::vector<Polyline> polylines = PolylinesOf(*mesh);
    ASSERT_FALSE(polylines.empty());
    const Polyline& line = polylines.front();
    ExpectNear(Point3d(axis.first.x, axis.first.y, c.z), line.front(), "line start");
    ExpectNear(Point3d(axis.last.x, axis.last.y, c.z), line.back(), "line end");
    if (axis.arc) {
      EXPECT_GT(line.size(), 50u);  // a quarter turn of radius 5000 at steps of 100
      for (const Point3d& pt : line) EXPECT_NEAR(5000.0, std::hypot(pt.x, pt.y), 0.01);
    } else {
      EXPECT_EQ(2u, line.size());
    }

    // Each end: the circle R beyond it along the axis, then the tag outlines as the text outline makes them.
    GE3D::Vector2d d = axis.last - axis.first;
    d.normalize();
    const Point2d centres[2] = {axis.first - d * c.circleRad, axis.last + d * c.circleRad};
    std::vector<std::vector<Point2d>> outlines[2];
    if (*axis.tag != L'\0') {
      for (int end = 0; end < 2; ++end) {
        outlines[end] = MesherIfcStepcode::Imp::CreateTagOutlines(axis.tag, centres[end], axis.angle, c.circleRad);
        EXPECT_FALSE(outlines[end].empty());
      }
    }
    ASSERT_EQ(1 + 2 * (1 + outlines[0].size()), polylines.size());
    std::size_t at = 1;
    for (int end = 0; end < 2; ++end) {
      const Polyline& circle = polylines[at++];
      EXPECT_GT(circle.size(), 8u);
      for (const Point3d& pt : circle) {
        EXPECT_NEAR(c.circleRad, std::hypot(pt.x - centres[end].x, pt.y - centres[end].y), kFloatTol);
        EXPECT_NEAR(c.z, pt.z, kFloatTol);
      }
      for (const std::vector<Point2d>& outline : outlines[end]) {
        const Polyline& drawn = polylines[at++];
        ASSERT_EQ(outline.size(), drawn.size());
        for (std::size_t k = 0; k < drawn.size(); ++k) {
          ExpectNear(Point3d(outline[k].x, outline[k].y, c.z), drawn[k], "tag outline");
          EXPECT_LT(std::hypot(drawn[k].x - centres[end].x, drawn[k].y - centres[end].y), c.circleRad);
        }
      }
    }
  }

  // The area: two triangles facing up over the box of the axes, widened by the ratio, in model coordinates.
  const auto* area = records.Find<MesherIfcStepcodeResultMesh>(c.grid);
  ASSERT_EQ(18u, area->vertices.size());
  EXPECT_TRUE(area->edgeCounts.empty());
  const Point3d c0(c.areaMin.x, c.areaMin.y, c.z), c1(c.areaMax.x, c.areaMin.y, c.z);
  const Point3d c2(c.areaMax.x, c.areaMax.y, c.z), c3(c.areaMin.x, c.areaMax.y, c.z);
  const Point3d corners[6] = {c0, c1, c2, c2, c3, c0};
  for (int k = 0; k < 6; ++k) {
    ExpectNear(corners[k], Point3d(area->vertices[3 * k], area->vertices[3 * k + 1], area->vertices[3 * k + 2]),
               "area corner " + std::to_string(k));
    ExpectNear(Point3d(0, 0, 1), Point3d(area->normals[3 * k], area->normals[3 * k + 1], area->normals[3 * k + 2]),
               "area normal");
  }

  // Every instance carries the identity; the grid's own is translucent.
  for (const MesherIfcStepcodeResultA* record : records.List()) {
    const auto* instance = dynamic_cast<const MesherIfcStepcodeResultInstance*>(record);
    if (instance == nullptr) continue;
    EXPECT_TRUE(IsIdentity(instance->mat3d));
    EXPECT_EQ(grid, instance->IfcElement);
  }
  EXPECT_EQ(0.25f, records.Find<MesherIfcStepcodeResultInstance>(c.grid)->rgba[3]);

  // The solid: one face on the grid's plane bounded by one curve per axis, in the grid's own coordinates.
  const auto* solid = records.Find<MesherIfcStepcodeResultSolid>(c.grid);
  const std::vector<LIBSOLIDIF::FaceA*> faces = solid->solid->GetFaces();
  ASSERT_EQ(1u, faces.size());
  const std::vector<GE3D::Curve3d*> curves = faces.front()->GetCurves();
  ASSERT_EQ(c.axes.size(), curves.size());
  for (std::size_t k = 0; k < curves.size(); ++k) {
    std::vector<Point3d> ends;
    curves[k]->GetEndPt(ends);
    ASSERT_EQ(2u, ends.size());
    ExpectNear(Point3d(c.axes[k].first.x, c.axes[k].first.y, 0), ends.front(), "solid curve start");
    ExpectNear(Point3d(c.axes[k].last.x, c.axes[k].last.y, 0), ends.back(), "solid curve end");
  }
  EXPECT_TRUE(IsIdentity(solid->solid->GetMatrix()));
}

INSTANTIATE_TEST_SUITE_P(Grids, MesherGrids, ::testing::ValuesIn(kGridCases),
                         [](const ::testing::TestParamInfo<GridCase>& info) { return info.param.name; });

// The tag circle's radius and the tags' height are millimetres in the model's length unit: the example grid's
// 400 mm circles are 400 units in millimetres, 40 in centimetres and 0.4 in metres (in metres they were 400 m wide
// and crossed the building), each tag as high as its circle's radius.
TEST(MesherGridUnits, TagCirclesAndTagsAreMillimetresInTheModelsUnit) {
  const LIBIFCTEST::Definitions definitions;
  GLOBAL::_GetSysVal<GLOBAL::SysValReal>(L"IFCMesherSettings_GridCircleRad")->SetValue(400.0);
  for (const auto& [prefix, radius] :
       {std::pair<const wchar_t*, double>{L"MILLI", 400.0}, {L"CENTI", 40.0}, {L"DECI", 4.0}, {L"", 0.4}}) {
    SCOPED_TRACE(Narrow(prefix));
    const auto model = LIBIFCTEST::OpenFixture("grids.ifc");
    ASSERT_NE(model, nullptr);
    // Without a prefix the unit is the metre, as it is for a project that names no unit.
    if (*prefix != L'\0') {
      Id(*model, 9000)->SetEnum(L"Prefix", prefix);
    } else {
      Id(*model, 9002)->SetInstance(L"UnitsInContext", nullptr);
    }
    MesherIfcStepcode mesher(model.get(), false, nullptr, nullptr);
    mesher.m_imp->StartRun();
    mesher.m_imp->CreateMeshInstances_IfcGrid(Id(*model, 20));
    const Records records(mesher.m_imp->TakeResults());
    // Axis A: its line from (0, 0) to (10000, 0), the circle beyond its start, then the tag "A" inside it.
    const std::vector<Polyline> polylines = PolylinesOf(*records.Find<MesherIfcStepcodeResultMesh>(13));
    ASSERT_GE(polylines.size(), 3u);
    const Point2d centre(-radius, 0.0);
    EXPECT_GT(polylines[1].size(), 8u);
    for (const Point3d& pt : polylines[1]) EXPECT_NEAR(radius, std::hypot(pt.x - centre.x, pt.y), radius * 1e-6);
    double low = polylines[2].front().y, high = low;
    for (std::size_t k = 2; k < polylines.size(); ++k) {
      for (const Point3d& pt : polylines[k]) {
        if (std::hypot(pt.x - centre.x, pt.y) > radius) break;  // the tags at the other end
        low = std::min(low, pt.y);
        high = std::max(high, pt.y);
      }
    }
    EXPECT_GT(high - low, radius * 0.3) << "the tag fills its circle";
    EXPECT_LT(high - low, radius * 2.0);
  }
}

// A grid whose axes are full circles (radii 5000 and 3000 about the origin): each circle drawn with one tag
// circle beyond its start (angle 0), away from its centre, the tag turned with the circle's direction there, +y
// (a quarter turn from a U axis's x, none from a V axis's y); the area is the box of the circles.
TEST(MesherGridCircles, AreDrawnWithOneTagCircleAndTheirBox) {
  const LIBIFCTEST::Definitions definitions;
  GLOBAL::_GetSysVal<GLOBAL::SysValReal>(L"IFCMesherSettings_GridCircleRad")->SetValue(400.0);
  GLOBAL::_GetSysVal<GLOBAL::SysValReal>(L"IFCMesherSettings_GridAreaMerginRatio")->SetValue(1.0);
  const auto model = LIBIFCTEST::OpenFixture("grids.ifc");
  RecordingLogger logger;
  MesherIfcStepcode mesher(model.get(), false, &logger, nullptr);
  mesher.m_imp->StartRun();
  mesher.m_imp->RunLogged(Id(*model, 95), [&] { mesher.m_imp->CreateMeshInstances_IfcGrid(Id(*model, 95)); });
  EXPECT_TRUE(mesher.m_imp->m_errorLines.empty()) << Narrow(mesher.m_imp->m_errorLines.front());
  const Records records(mesher.m_imp->TakeResults());
  ASSERT_EQ((std::vector<std::string>{"mesh 91", "instance 95/91", "mesh 93", "instance 95/93", "solid 95", "mesh 95",
                                      "instance 95/95"}),
            records.Kinds());

  for (const auto& [axis, radius, tag, angle] :
       {std::tuple{91, 5000.0, L"R1", kPi / 2.0}, std::tuple{93, 3000.0, L"R2", 0.0}}) {
    SCOPED_TRACE(axis);
    const std::vector<Polyline> polylines = PolylinesOf(*records.Find<MesherIfcStepcodeResultMesh>(axis));
    const std::vector<std::vector<Point2d>> outlines =
        MesherIfcStepcode::Imp::CreateTagOutlines(tag, Point2d(radius + 400.0, 0.0), angle, 400.0);
    ASSERT_EQ(2 + outlines.size(), polylines.size());
    for (const Point3d& pt : polylines[0]) EXPECT_NEAR(radius, std::hypot(pt.x, pt.y), kFloatTol);
    ExpectNear(polylines[0].front(), polylines[0].back(), "closed");
    for (const Point3d& pt : polylines[1]) EXPECT_NEAR(400.0, std::hypot(pt.x - radius - 400.0, pt.y), kFloatTol);
    for (std::size_t k = 0; k < outlines.size(); ++k) {
      ASSERT_EQ(outlines[k].size(), polylines[2 + k].size());
      ExpectNear(Point3d(outlines[k].front().x, outlines[k].front().y, 0), polylines[2 + k].front(), "tag");
    }
  }
  const auto* area = records.Find<MesherIfcStepcodeResultMesh>(95);
  ASSERT_EQ(18u, area->vertices.size());
  ExpectNear(Point3d(-5000, -5000, 0), Point3d(area->vertices[0], area->vertices[1], area->vertices[2]), "min");
  ExpectNear(Point3d(5000, 5000, 0), Point3d(area->vertices[6], area->vertices[7], area->vertices[8]), "max");
}

// The polylines of a key: one mesh of polylines only; nothing for the key of a faceted model.
TEST(MesherGridLineSegs, PolylinesOnlyAndNothingForAFacetedKey) {
  const LIBIFCTEST::Definitions definitions;
  const auto model = LIBIFCTEST::OpenFixture("mesher_items.ifc");
  MesherIfcStepcode mesher(model.get(), false, nullptr, nullptr);
  const std::vector<Polyline> polylines{{Point3d(0, 0, 0), Point3d(1, 2, 3)},
                                        {Point3d(4, 5, 6), Point3d(7, 8, 9), Point3d(-1, -2, -3)}};
  mesher.m_imp->StartRun();
  mesher.m_imp->AddResultLineSegs(Id(*model, 14), polylines);  // IfcFacetedBrep
  mesher.m_imp->AddResultLineSegs(Id(*model, 16), polylines);  // IfcShellBasedSurfaceModel
  mesher.m_imp->AddResultLineSegs(Id(*model, 15), polylines);  // IfcFacetedBrepWithVoids: a subtype draws
  const Records records(mesher.m_imp->TakeResults());
  ASSERT_EQ((std::vector<std::string>{"mesh 15"}), records.Kinds());
  const auto* mesh = records.Find<MesherIfcStepcodeResultMesh>(15);
  EXPECT_EQ((std::vector<std::int64_t>{2, 3}), mesh->edgeCounts);
  EXPECT_EQ((std::vector<float>{0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1, -2, -3}), mesh->edgeVertices);
  EXPECT_TRUE(mesh->vertices.empty());
  EXPECT_TRUE(mesh->normals.empty());
}

// A run over a model whose grids partly cannot be drawn: the walls and the good grids are drawn whole, each
// broken grid is one line naming it and keeps what it recorded before it failed.
TEST(MesherGridRun, ABrokenGridCostsOnlyItself) {
  const LIBIFCTEST::Definitions definitions;
  const auto model = LIBIFCTEST::OpenFixture("grids_broken.ifc");
  ASSERT_NE(model, nullptr);
  RecordingLogger logger;
  MesherIfcStepcode mesher(model.get(), false, &logger, nullptr);
  const Records records(mesher.CreateMeshInstances({}));
  const std::vector<std::string> kinds = records.Kinds();

  // Walls: their meshes, then (after every grid) their instances.
  const std::vector<std::string> wallRecords{"instance 13/10", "instance 17/14"};
  ASSERT_GE(kinds.size(), 2u);
  EXPECT_EQ(wallRecords, std::vector<std::string>(kinds.end() - 2, kinds.end()));
  EXPECT_NE(records.Find<MesherIfcStepcodeResultMesh>(10), nullptr);
  EXPECT_NE(records.Find<MesherIfcStepcodeResultMesh>(14), nullptr);

  struct BrokenCase {
    std::int64_t grid;
    const char* error;              // in the one line that names the grid; empty for a good grid
    std::vector<std::string> kept;  // the grid's records, in order
  };
  const BrokenCase cases[] = {
      {34, "", {"mesh 31", "instance 34/31", "mesh 33", "instance 34/33", "solid 34", "mesh 34", "instance 34/34"}},
      {43, "The grid axis has no curve (AxisCurve) to draw.", {"mesh 41", "instance 43/41"}},
      // An axis whose ends meet is drawn as a closed one.
      {54, "", {"mesh 51", "instance 54/51", "mesh 53", "instance 54/53", "solid 54", "mesh 54", "instance 54/54"}},
      {64,
       "The grid's axes lie on one line: they span no area to draw.",
       {"mesh 61", "instance 64/61", "mesh 63", "instance 64/63", "solid 64"}},
      {72,
       "Kindly indicate that the UAxes and VAxes should be specified as IfcGridAxis.",
       {"mesh 71", "instance 72/71"}},
      {84, "", {"mesh 81", "instance 84/81", "mesh 83", "instance 84/83", "solid 84", "mesh 84", "instance 84/84"}},
  };
  std::vector<std::string> gridRecords;
  for (const BrokenCase& c : cases) gridRecords.insert(gridRecords.end(), c.kept.begin(), c.kept.end());
  // The grid records come together, after the walls' meshes and before their instances.
  const auto first = std::find(kinds.begin(), kinds.end(), gridRecords.front());
  ASSERT_NE(first, kinds.end());
  EXPECT_EQ(gridRecords, std::vector<std::string>(first, std::min(first + gridRecords.size(), kinds.end())));

  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.grid);
    const std::string id = "IFC Instance id=[" + std::to_string(c.grid) + "]. Entity Type=[IfcGrid]";
    std::vector<std::string> naming;
    for (const std::string& line : logger.m_lines) {
      if (line.find(id) != std::string::npos) naming.push_back(line);
    }
    if (*c.error == '\0') {
      EXPECT_TRUE(naming.empty()) << naming.front();
      continue;
    }
    ASSERT_EQ(1u, naming.size());
    EXPECT_NE(std::string::npos, naming.front().find(c.error)) << naming.front();
  }
  for (const std::string& line : logger.m_lines) {
    EXPECT_EQ(std::string::npos, line.find("IfcWall")) << line;
  }
}

// A model without products still draws its grids, in model order.
TEST(MesherGridRun, GridsWithoutProducts) {
  const LIBIFCTEST::Definitions definitions;
  const auto model = LIBIFCTEST::OpenFixture("grids.ifc");
  RecordingLogger logger;
  MesherIfcStepcode mesher(model.get(), false, &logger, nullptr);
  const Records records(mesher.CreateMeshInstances({}));
  std::vector<std::int64_t> areas;
  for (const std::string& kind : records.Kinds()) {
    if (kind.rfind("solid ", 0) == 0) areas.push_back(std::stoll(kind.substr(6)));
  }
  EXPECT_EQ((std::vector<std::int64_t>{20, 40, 60, 80, 95}), areas);
  EXPECT_TRUE(logger.m_lines.empty()) << logger.m_lines.front();
}

}  // namespace
