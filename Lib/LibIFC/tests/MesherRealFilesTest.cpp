// The mesher over the shared models: the same records with items in parallel and in order, every model meshed
// without a crash, with its figures and error lines printed, and checks of surface models, cut walls and mapped
// walls of single models.
#include <gtest/gtest.h>

#include <BRepAlgoAPI_Common.hxx>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <thread>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "LibIFC/LIBIFCCommon.h"
#include "LibIFC/MesherIfcStepcode.h"
#include "LibIFC/MesherIfcStepcodeResult.h"
#include "LibIFC/MesherRunSummary.h"
#include "LibPlatform/ParallelFor.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/AttrScalar.h"
#include "LibStepcode/AttrSelect.h"
#include "LibStepcode/STPInstMgr.h"
#include "MesherIfcStepcode/MesherIfcStepcodeImp.h"
#include "MesherRecords.h"
#include "Solid/SolidA.h"
#include "TestSupport.h"

namespace {

using LIBIFC::MesherIfcStepcode;
using LIBIFC::MesherIfcStepcodeResultA;
using LIBIFC::MesherIfcStepcodeResultInstance;
using LIBIFC::MesherIfcStepcodeResultMesh;
using LIBIFC::MesherIfcStepcodeResultProp;
using LIBIFC::MesherIfcStepcodeResultSolid;
using LIBIFCTEST::MesherRecords;

// The records of a run in an order that does not depend on the order the workers finished in.
struct Canonical {
  std::vector<
      std::tuple<std::int64_t, std::vector<float>, std::vector<float>, std::vector<std::int64_t>, std::vector<float>>>
      meshes;
  std::vector<std::tuple<std::int64_t, int, double>> props;
  std::vector<std::tuple<std::int64_t, std::int64_t, std::vector<float>, std::vector<double>>> instances;
  std::vector<std::int64_t> solids;

  explicit Canonical(const std::vector<MesherIfcStepcodeResultA*>& records) {
    for (const MesherIfcStepcodeResultA* record : records) {
      if (const auto* mesh = dynamic_cast<const MesherIfcStepcodeResultMesh*>(record)) {
        meshes.emplace_back(mesh->IfcShapeRepresentationItem->GetId(), mesh->vertices, mesh->normals, mesh->edgeCounts,
                            mesh->edgeVertices);
      } else if (const auto* prop = dynamic_cast<const MesherIfcStepcodeResultProp*>(record)) {
        props.emplace_back(prop->IfcShapeRepresentationItem->GetId(), prop->kind, prop->value);
      } else if (const auto* inst = dynamic_cast<const MesherIfcStepcodeResultInstance*>(record)) {
        std::vector<double> matrix;
        for (const auto& row : inst->mat3d.entry) matrix.insert(matrix.end(), std::begin(row), std::end(row));
        instances.emplace_back(inst->IfcElement->GetId(), inst->IfcShapeRepresentationItem->GetId(),
                               std::vector<float>(inst->rgba, inst->rgba + 4), matrix);
      } else if (const auto* solid = dynamic_cast<const MesherIfcStepcodeResultSolid*>(record)) {
        solids.push_back(solid->IfcShapeRepresentationItem->GetId());
      }
    }
    std::sort(meshes.begin(), meshes.end());
    std::sort(props.begin(), props.end());
    std::sort(instances.begin(), instances.end());
    std::sort(solids.begin(), solids.end());
  }
};

std::filesystem::path SharedIfc(const char* name) { return LIBIFCTEST::SharedData() / "ifc" / name; }

// Under the address sanitizer every block that OpenCASCADE's triangulator allocates for a face is a memory
// mapping of its own, and one whole model takes many minutes. The model tests therefore come twice: the
// "Sampled/" suites mesh up to a given number of products spread evenly over the model's light products, those
// whose shape reaches at most kLightFaces faces (with their openings and voided walls); the "Whole/" suites mesh
// the whole model (kWholeModel), as the program and bench/mesh_model do, and carry the CTest label "release", so
// that scripts/test runs them in its optimised leg only.
constexpr std::size_t kWholeModel = 0;
constexpr std::size_t kLightFaces = 40;

// The faces reachable from an instance through its attributes (faces are not entered).
class FaceCounter {
 public:
  std::size_t Count(STPIF::Instance* start) {
    Visit(start);
    while (!m_pending.empty()) {
      STPIF::Instance* instance = m_pending.back();
      m_pending.pop_back();
      for (STPIF::Attr* attr : instance->GetAttrs()) Enter(attr);
    }
    return m_faces;
  }

 private:
  void Visit(STPIF::Instance* instance) {
    if (!instance || !m_seen.insert(instance).second) return;
    if (instance->IsDerivedFrom(L"IfcFace")) {
      ++m_faces;
    } else {
      m_pending.push_back(instance);
    }
  }
  void Enter(STPIF::Attr* attr) {
    if (!attr || attr->IsNull()) return;
    switch (attr->GetType()) {
      case STPIF::ATTRTYPE_INST:
        Visit(static_cast<STPIF::AttrInst*>(attr)->GetValue());
        break;
      case STPIF::ATTRTYPE_SELECT: {
        auto* select = static_cast<STPIF::AttrSelect*>(attr);
        if (select->GetCurrentSelectType() == STPIF::ATTRTYPE_INST) Visit(select->GetValueAsInst());
        break;
      }
      case STPIF::ATTRTYPE_AGGR:
        for (STPIF::Attr* element : static_cast<STPIF::AttrAggr*>(attr)->GetAttrs()) Enter(element);
        break;
      default:
        break;
    }
  }

  std::size_t m_faces = 0;
  std::unordered_set<const STPIF::Instance*> m_seen;
  std::vector<STPIF::Instance*> m_pending;
};

// The products a test meshes: every product (an empty list) for kWholeModel, else up to `count` light products
// with a shape spread evenly, or the lightest product with a shape when none is light.
std::vector<STPIF::Instance*> ProductsToMesh(MesherIfcStepcode& mesher, std::size_t count) {
  if (count == kWholeModel) return {};
  std::vector<STPIF::Instance*> light;
  STPIF::Instance* lightest = nullptr;
  std::size_t fewest = 0;
  for (STPIF::Instance* product : mesher.m_imp->GetAllProducts()) {
    STPIF::Instance* shape = product->GetInstance(L"Representation");
    if (!shape) continue;
    const std::size_t faces = FaceCounter().Count(shape);
    if (faces <= kLightFaces) light.push_back(product);
    if (!lightest || faces < fewest) std::tie(lightest, fewest) = std::make_tuple(product, faces);
  }
  if (light.empty() && lightest) light.push_back(lightest);
  std::vector<STPIF::Instance*> sample;
  for (std::size_t k = 0; k < count && k < light.size(); ++k) sample.push_back(light[k * light.size() / count]);
  return sample;
}

// A shared model and how many of its products a test meshes (kWholeModel: all).
struct ModelSample {
  const char* file;
  std::size_t products;
};

// The three models of the threads test, each with the sample size.
std::vector<ModelSample> ThreadModels(std::size_t products) {
  std::vector<ModelSample> models;
  for (const char* file : {"AC20-FZK-Haus.ifc", "duplex.ifc", "Office_A_20110811.ifc"}) {
    models.push_back({file, products});
  }
  return models;
}

class MesherThreads : public ::testing::TestWithParam<ModelSample> {
 protected:
  LIBIFCTEST::Definitions m_definitions;
};

TEST_P(MesherThreads, ParallelGivesTheRecordsOfSequential) {
  const std::filesystem::path path = SharedIfc(GetParam().file);
  KESTREL_REQUIRE(std::filesystem::exists(path), "the shared model " + path.string());
  const auto model = LIBIFCTEST::Open(path);
  MesherIfcStepcode sequential(model.get(), false, nullptr, nullptr);
  const std::vector<STPIF::Instance*> products = ProductsToMesh(sequential, GetParam().products);
  const std::size_t offeredBefore = PLATFORM::PoolLoopsOffered();
  const MesherRecords first(sequential.CreateMeshInstances(products));
  const std::size_t offeredBySequential = PLATFORM::PoolLoopsOffered() - offeredBefore;
  MesherIfcStepcode parallel(model.get(), true, nullptr, nullptr);
  const std::size_t offeredBetween = PLATFORM::PoolLoopsOffered();
  const MesherRecords second(parallel.CreateMeshInstances(products));
  const std::size_t offeredByParallel = PLATFORM::PoolLoopsOffered() - offeredBetween;

  const Canonical a(first.List());
  const Canonical b(second.List());
  EXPECT_FALSE(a.meshes.empty());
  EXPECT_TRUE(a.meshes == b.meshes) << a.meshes.size() << " against " << b.meshes.size() << " meshes";
  EXPECT_EQ(a.props, b.props);
  EXPECT_EQ(a.instances, b.instances);
  EXPECT_EQ(a.solids, b.solids);
  std::vector<CString> linesA = sequential.m_imp->m_errorLines;
  std::vector<CString> linesB = parallel.m_imp->m_errorLines;
  std::sort(linesA.begin(), linesA.end());
  std::sort(linesB.begin(), linesB.end());
  EXPECT_EQ(linesA, linesB);
  // The sequential run stays on its thread; the parallel one hands its items to the pool whenever the machine has
  // more than one thread. How many workers then took part depends on how busy the machine was, and is not asked.
  EXPECT_EQ(1u, sequential.GetRunFigures().threads);
  EXPECT_EQ(0u, offeredBySequential);
  EXPECT_GE(parallel.GetRunFigures().threads, 1u);
  EXPECT_LE(parallel.GetRunFigures().threads, PLATFORM::ParallelThreads());
  if (PLATFORM::ParallelThreads() > 1) {
    EXPECT_GT(offeredByParallel, 0u);
  }
}

// "AC20", "duplex", "Office".
std::string ModelName(const ::testing::TestParamInfo<ModelSample>& info) {
  const std::string name = info.param.file;
  return name.substr(0, name.find_first_of("_.-"));
}

INSTANTIATE_TEST_SUITE_P(Sampled, MesherThreads, ::testing::ValuesIn(ThreadModels(12)), ModelName);
INSTANTIATE_TEST_SUITE_P(Whole, MesherThreads, ::testing::ValuesIn(ThreadModels(kWholeModel)), ModelName);

// The meshes web-ifc 0.0.81 streams for the shared models (anchors.sh), which leave spaces and openings out as
// products_meshed does. A file missing here is not compared: ISSUE_171 holds kinds the mesher does not build
// (polygonal face sets, surface-curve sweeps) and elements without a body.
struct PeerCount {
  const char* file;
  std::size_t webIfcMeshes;
};
constexpr PeerCount kPeerCounts[] = {
    {"AC20-FZK-Haus.ifc", 83},     {"ISSUE_044_test_IFCCOMPOSITEPROFILEDEF.ifc", 7},
    {"IfcOpenHouse_IFC4.ifc", 35}, {"Office_A_20110811.ifc", 803},
    {"Sample_entities.ifc", 2},    {"duplex.ifc", 215},
    {"example.ifc", 115},
};

// Every shared model meshed in parallel (the parameter: how many products of each): no crash, an AP214 file gives
// nothing; figures printed per file; meshed whole, the products drawn at least 95% of web-ifc's meshes where the
// file's geometry kinds are all built.
class MesherSweep : public ::testing::TestWithParam<std::size_t> {};

TEST_P(MesherSweep, EverySharedModel) {
  const std::filesystem::path root = LIBIFCTEST::SharedData();
  KESTREL_REQUIRE(std::filesystem::exists(root / "ifc"), "the shared models in " + root.string());
  LIBIFCTEST::Definitions definitions;
  std::vector<std::filesystem::path> files;
  for (const char* folder : {"ifc", "step"}) {
    if (!std::filesystem::exists(root / folder)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(root / folder)) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(file.string());
    const auto start = std::chrono::steady_clock::now();
    const auto model = LIBIFCTEST::Open(file);
    MesherIfcStepcode mesher(model.get(), true, nullptr, nullptr);
    const MesherRecords records(mesher.CreateMeshInstances(ProductsToMesh(mesher, GetParam())));
    const LIBIFC::MesherRunSummary summary =
        LIBIFC::SummarizeMesherRun(*model, records.List(), mesher.m_imp->m_errorLines);
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: products %zu, meshed %zu, spaces %zu, triangles %zu, errors %zu, unsupported %zu (%.1f s)\n",
                file.filename().string().c_str(), summary.products, summary.productsMeshed, summary.spacesMeshed,
                summary.triangles, summary.errors, summary.unsupported, seconds);
    for (const auto& [group, count] : summary.errorGroups) std::printf("    %5zu  %s\n", count, group.c_str());
    for (const auto& [group, count] : summary.unsupportedGroups) {
      std::printf("    %5zu  (unsupported) %s\n", count, group.c_str());
    }
    std::fflush(stdout);
    for (const PeerCount& peer : kPeerCounts) {
      if (GetParam() != kWholeModel || file.filename() != peer.file) continue;
      EXPECT_GE(summary.productsMeshed * 100, peer.webIfcMeshes * 95)
          << summary.productsMeshed << " products drawn, web-ifc " << peer.webIfcMeshes;
    }
    if (file.extension() == ".stp") {
      EXPECT_TRUE(records.List().empty());
    } else {
      EXPECT_FALSE(records.List().empty());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sampled, MesherSweep, ::testing::Values(10));
INSTANTIATE_TEST_SUITE_P(Whole, MesherSweep, ::testing::Values(kWholeModel));

// ---- Checks on single items and products of the shared models ----

class MesherRealModels : public ::testing::Test {
 protected:
  LIBIFCTEST::Definitions m_definitions;
};

// Every face set of a face-based surface model gives its faces: the shape of each of duplex's models of several
// face sets holds a face for every IfcFace whose outer bound encloses more than 1e-6 (the others are slivers of
// tessellated curves, dropped).
TEST_F(MesherRealModels, DuplexSurfaceModelsOfSeveralSetsKeepEveryFace) {
  const std::filesystem::path path = SharedIfc("duplex.ifc");
  KESTREL_REQUIRE(std::filesystem::exists(path), "the shared model " + path.string());
  const auto model = LIBIFCTEST::Open(path);
  MesherIfcStepcode mesher(model.get(), false, nullptr, nullptr);
  MesherIfcStepcode::Imp& imp = *mesher.m_imp;
  // Half the length of the Newell normal of the loop.
  const auto loopArea = [&](STPIF::Instance* loop) {
    std::vector<GE3D::Point3d> points;
    for (const STPIF::Instance* point : loop->GetInstances(L"Polygon")) {
      points.push_back(imp.m_common->GetVector3dT<GE3D::Point3d>(point));
    }
    double nx = 0.0, ny = 0.0, nz = 0.0;
    for (std::size_t k = 0; k < points.size(); ++k) {
      const GE3D::Point3d& a = points[k];
      const GE3D::Point3d& b = points[(k + 1) % points.size()];
      nx += (a.y - b.y) * (a.z + b.z);
      ny += (a.z - b.z) * (a.x + b.x);
      nz += (a.x - b.x) * (a.y + b.y);
    }
    return std::sqrt(nx * nx + ny * ny + nz * nz) / 2.0;
  };
  std::size_t models = 0;
  for (const STPIF::STPInstMgr::Pair& pair : model->GetDataInstMgr()->GetInstances()) {
    STPIF::Instance* item = pair.second;
    if (item == nullptr || !item->IsDerivedFrom(L"IfcFaceBasedSurfaceModel")) continue;
    const std::vector<STPIF::Instance*> sets = STPIF::LibStepcodeCommon::GetAttrInstances(item, L"FbsmFaces");
    if (sets.size() < 2) continue;
    ++models;
    std::size_t expected = 0;
    for (STPIF::Instance* set : sets) {
      for (STPIF::Instance* face : set->GetInstances(L"CfsFaces")) {
        for (STPIF::Instance* bound : face->GetInstances(L"Bounds")) {
          if (bound->IsDerivedFrom(L"IfcFaceOuterBound") && loopArea(bound->GetInstance(L"Bound")) > 1e-6) ++expected;
        }
      }
    }
    imp.RunLogged(item, [&] { imp.CreateOccShapes(item); });
    EXPECT_EQ(expected, LIBIFCTEST::CountOf(imp.FindMapRepShape(item), TopAbs_FACE)) << "#" << item->GetId();
  }
  EXPECT_EQ(22u, models);
  EXPECT_TRUE(imp.m_errorLines.empty());
}

// The shapes of the product's body items made again as the shape passes make them (a run lets its shapes go
// at its end): boolean results after their operands.
void MakeBodyShapes(MesherIfcStepcode::Imp& imp, STPIF::Instance* product) {
  const auto make = [&](STPIF::Instance* item) {
    if (!imp.FindMapRepShape(item).IsNull()) return;
    if (!item->IsDerivedFrom(L"IfcBooleanResult")) {
      imp.RunLogged(item, [&] { imp.CreateOccShapes(item); });
      return;
    }
    std::vector<STPIF::Instance*> operands;
    imp.stripIfcBooleanResult(item, operands);
    for (STPIF::Instance* operand : operands) {
      if (imp.FindMapRepShape(operand).IsNull()) imp.RunLogged(operand, [&] { imp.CreateOccShapes(operand); });
    }
    imp.RunLogged(item, [&] { imp.CreateOccShapes_Boolean(item); });
  };
  for (STPIF::Instance* item : imp.m_common->GetRepresentationItemsWithMappedItems(product)) make(item);
}

// A wall's cut body measures its uncut body less what each opening takes of it (the openings of one wall do not
// overlap); the parameter: how many of the house's voided walls (kWholeModel: all).
class MesherWallVolumes : public ::testing::TestWithParam<std::size_t> {
 protected:
  LIBIFCTEST::Definitions m_definitions;
};

TEST_P(MesherWallVolumes, WallVolumeIsTheBodyLessItsOpenings) {
  const std::filesystem::path path = SharedIfc("AC20-FZK-Haus.ifc");
  KESTREL_REQUIRE(std::filesystem::exists(path), "the shared model " + path.string());
  const auto model = LIBIFCTEST::Open(path);
  MesherIfcStepcode mesher(model.get(), false, nullptr, nullptr);
  MesherIfcStepcode::Imp& imp = *mesher.m_imp;
  imp.CollectRelVoidsElements();
  std::vector<STPIF::Instance*> walls;
  for (STPIF::Instance* relation : imp.m_relVoidsElements) {
    STPIF::Instance* wall = relation->GetInstance(L"RelatingBuildingElement");
    if (std::find(walls.begin(), walls.end(), wall) == walls.end()) walls.push_back(wall);
  }
  ASSERT_FALSE(walls.empty());
  if (GetParam() != kWholeModel && walls.size() > GetParam()) walls.resize(GetParam());
  for (STPIF::Instance* wall : walls) {
    SCOPED_TRACE("#" + std::to_string(wall->GetId()));
    const MesherRecords records(mesher.CreateMeshInstances({wall}));
    MakeBodyShapes(imp, wall);
    std::vector<TopoDS_Shape> openings;
    const GE3D::Matrix3d toWall = imp.m_common->GetMatrix3d(wall->GetInstance(L"ObjectPlacement")).inverse();
    for (STPIF::Instance* relation : imp.GetRelVoidsElements(wall)) {
      STPIF::Instance* opening = relation->GetInstance(L"RelatedOpeningElement");
      MakeBodyShapes(imp, opening);
      const GE3D::Matrix3d matrix = toWall * imp.m_common->GetMatrix3d(opening->GetInstance(L"ObjectPlacement"));
      for (const auto& placed : imp.GetPlacedOccShapes(opening, matrix)) openings.push_back(placed.shape);
    }
    ASSERT_FALSE(openings.empty());
    for (const auto& body : imp.GetPlacedOccShapes(wall, GE3D::Matrix3d())) {
      double expected = LIBIFCTEST::ShapeVolume(body.shape);
      for (const TopoDS_Shape& opening : openings) {
        expected -= LIBIFCTEST::ShapeVolume(BRepAlgoAPI_Common(body.shape, opening).Shape());
      }
      const std::vector<double> volumes = records.Props(MesherIfcStepcodeResultProp::PROP_VOLUME, body.item->GetId());
      ASSERT_EQ(1u, volumes.size());
      EXPECT_NEAR(expected, volumes.front(), 1e-6 * std::max(1.0, std::abs(expected)));
      EXPECT_LT(volumes.front(), LIBIFCTEST::ShapeVolume(body.shape));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sampled, MesherWallVolumes, ::testing::Values(2));
INSTANTIATE_TEST_SUITE_P(Whole, MesherWallVolumes, ::testing::Values(kWholeModel));

// IfcOpenHouse's east and west walls are mapped items with a window opening each: both are drawn cut.
TEST_F(MesherRealModels, IfcOpenHouseMappedWallsAreCut) {
  const std::filesystem::path path = SharedIfc("IfcOpenHouse_IFC4.ifc");
  KESTREL_REQUIRE(std::filesystem::exists(path), "the shared model " + path.string());
  const auto model = LIBIFCTEST::Open(path);
  MesherIfcStepcode mesher(model.get(), false, nullptr, nullptr);
  const MesherRecords records(mesher.CreateMeshInstances({LIBIFCTEST::Id(*model, 268), LIBIFCTEST::Id(*model, 281)}));
  // (wall, relation, mapped body item)
  const std::tuple<std::int64_t, std::int64_t, std::int64_t> walls[] = {{268, 2381, 260}, {281, 312, 273}};
  for (const auto& [wall, relation, body] : walls) {
    SCOPED_TRACE(wall);
    const auto meshes = records.MeshesOf(relation);
    ASSERT_EQ(1u, meshes.size());
    EXPECT_FALSE(meshes.front()->vertices.empty());
    const auto instances = records.Instances();
    EXPECT_NE(instances.end(), std::find(instances.begin(), instances.end(), std::make_pair(wall, relation)));
    const std::vector<double> cut = records.Props(MesherIfcStepcodeResultProp::PROP_VOLUME, body);
    ASSERT_EQ(1u, cut.size());
    double uncut = 0.0;
    MakeBodyShapes(*mesher.m_imp, LIBIFCTEST::Id(*model, wall));
    for (const auto& placed : mesher.m_imp->GetPlacedOccShapes(LIBIFCTEST::Id(*model, wall), GE3D::Matrix3d())) {
      uncut += LIBIFCTEST::ShapeVolume(placed.shape);
    }
    EXPECT_GT(uncut - cut.front(), 1e-3 * uncut) << "cut " << cut.front() << " of " << uncut;
  }
}

// ISSUE_171 is written with entities of a later edition of IFC4 than the one this program reads (the polygonal
// face sets and their indexed faces): the read keeps them as instances of unknown entities, so the boolean result
// #2980, the intersection of an extrusion with such a face set, has no second operand. That is the run's one
// error line; the other lines are kinds the mesher does not build.
TEST(MesherRealModelsIssue171, TheOneErrorIsAnOperandOfALaterEdition) {
  const LIBIFCTEST::Definitions definitions;
  const std::filesystem::path path = SharedIfc("ISSUE_171_IfcSurfaceCurveSweptAreaSolid.ifc");
  KESTREL_REQUIRE(std::filesystem::exists(path), "the shared model " + path.string());
  const auto model = LIBIFCTEST::Open(path);
  bool unknownFaceSets = false;
  for (const CString& message : model->GetReadMessages()) {
    unknownFaceSets |= message.Find(L"The schema does not know the entity IFCPOLYGONALFACESET") >= 0;
  }
  EXPECT_TRUE(unknownFaceSets);
  MesherIfcStepcode mesher(model.get(), false, nullptr, nullptr);
  const MesherRecords records(mesher.CreateMeshInstances({}));
  std::vector<std::string> errors;
  for (const CString& line : mesher.m_imp->m_errorLines) {
    const std::string text = LIBIFCTEST::Narrow(line);
    if (!LIBIFC::IsUnsupportedLine(text)) errors.push_back(text);
  }
  ASSERT_EQ(1u, errors.size());
  EXPECT_NE(std::string::npos, errors.front().find("IFC Instance id=[2980]. Entity Type=[IfcBooleanResult]"));
  EXPECT_NE(std::string::npos, errors.front().find("The second operand (unset) has no shape."));
}

}  // namespace
