// The mesher over the shared models: the same records with items in parallel and in order, and every model
// meshed without a crash, with its figures and error lines printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <thread>
#include <tuple>
#include <vector>

#include "LibIFC/MesherIfcStepcode.h"
#include "LibIFC/MesherIfcStepcodeResult.h"
#include "LibIFC/MesherRunSummary.h"
#include "MesherIfcStepcode/MesherIfcStepcodeImp.h"
#include "Solid/SolidA.h"
#include "TestSupport.h"

namespace {

using LIBIFC::MesherIfcStepcode;
using LIBIFC::MesherIfcStepcodeResultA;
using LIBIFC::MesherIfcStepcodeResultInstance;
using LIBIFC::MesherIfcStepcodeResultMesh;
using LIBIFC::MesherIfcStepcodeResultProp;
using LIBIFC::MesherIfcStepcodeResultSolid;

class OwnedRecords {
 public:
  explicit OwnedRecords(std::vector<MesherIfcStepcodeResultA*> records) : m_list(std::move(records)) {}
  ~OwnedRecords() {
    for (MesherIfcStepcodeResultA* record : m_list) {
      if (auto* solid = dynamic_cast<MesherIfcStepcodeResultSolid*>(record)) delete solid->solid;
      delete record;
    }
  }
  OwnedRecords(const OwnedRecords&) = delete;
  OwnedRecords& operator=(const OwnedRecords&) = delete;
  const std::vector<MesherIfcStepcodeResultA*>& List() const { return m_list; }

 private:
  std::vector<MesherIfcStepcodeResultA*> m_list;
};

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

class MesherThreads : public ::testing::TestWithParam<const char*> {
 protected:
  LIBIFCTEST::Definitions m_definitions;
};

TEST_P(MesherThreads, ParallelGivesTheRecordsOfSequential) {
  const std::filesystem::path path = SharedIfc(GetParam());
  KESTREL_REQUIRE(std::filesystem::exists(path), "the shared model " + path.string());
  const auto model = LIBIFCTEST::Open(path);
  MesherIfcStepcode sequential(model.get(), false, nullptr, nullptr);
  const OwnedRecords first(sequential.CreateMeshInstances({}));
  MesherIfcStepcode parallel(model.get(), true, nullptr, nullptr);
  const OwnedRecords second(parallel.CreateMeshInstances({}));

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
  EXPECT_EQ(1u, sequential.GetRunFigures().threads);
  if (std::thread::hardware_concurrency() > 1) {
    EXPECT_GT(parallel.GetRunFigures().threads, 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Models, MesherThreads, ::testing::Values("duplex.ifc", "Office_A_20110811.ifc"),
                         [](const auto& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find_first_of("_."));
                         });

// Every shared model meshed in parallel: no crash, an AP214 file gives nothing; figures printed per file.
TEST(MesherSweep, EverySharedModel) {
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
    const auto model = LIBIFCTEST::Open(file);
    MesherIfcStepcode mesher(model.get(), true, nullptr, nullptr);
    const OwnedRecords records(mesher.CreateMeshInstances({}));
    const LIBIFC::MesherRunSummary summary =
        LIBIFC::SummarizeMesherRun(*model, records.List(), mesher.m_imp->m_errorLines);
    std::printf("%s: products %zu, meshed %zu, spaces %zu, triangles %zu, errors %zu, unsupported %zu\n",
                file.filename().string().c_str(), summary.products, summary.productsMeshed, summary.spacesMeshed,
                summary.triangles, summary.errors, summary.unsupported);
    for (const auto& [group, count] : summary.errorGroups) std::printf("    %5zu  %s\n", count, group.c_str());
    for (const auto& [group, count] : summary.unsupportedGroups) {
      std::printf("    %5zu  (unsupported) %s\n", count, group.c_str());
    }
    if (file.extension() == ".stp") {
      EXPECT_TRUE(records.List().empty());
    } else {
      EXPECT_FALSE(records.List().empty());
    }
  }
}

}  // namespace
