// The mesher's run over a model: products and items collected, shapes, meshes and instance records, the error
// lines of hostile items, cancelling, and the same results whether items run in parallel or in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Lib3d/Util/ProgressBar.h"
#include "LibIFC/MesherIfcStepcode.h"
#include "LibIFC/MesherIfcStepcodeResult.h"
#include "LibOpenCascade/OssSolid.h"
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
using LIBIFCTEST::Id;
using LIBIFCTEST::MesherRecords;
using LIBIFCTEST::Narrow;
using LIBIFCTEST::RecordingLogger;

// A sink that records the messages and asks to cancel once the given message was set.
class CancellingProgress : public UTIL::ProgressBarIF1 {
 public:
  explicit CancellingProgress(std::string cancelAt) : m_cancelAt(std::move(cancelAt)) {}
  void ProgressBarIF1_SetPos(double&) override {}
  void ProgressBarIF1_SetMessage(const CString& text) override {
    m_messages.push_back(Narrow(text));
    if (m_messages.back() == m_cancelAt) m_flag = true;
  }
  bool ProgressBarIF1_IsFlagSet() override { return m_flag; }
  void ProgressBarIF1_SetFlag() override { m_flag = true; }
  std::string m_cancelAt;
  std::vector<std::string> m_messages;
  std::atomic<bool> m_flag = false;  // read by the workers
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

class MesherPipeline : public ::testing::Test {
 protected:
  LIBIFCTEST::Definitions m_definitions;
  std::unique_ptr<STPIF::STPHelper> m_model = LIBIFCTEST::OpenFixture("mesher_pipeline.ifc");
};

TEST_F(MesherPipeline, WholeModel) {
  RecordingLogger logger;
  MesherIfcStepcode mesher(m_model.get(), false, &logger, nullptr);
  const MesherRecords records(mesher.CreateMeshInstances({}));

  // Products: elements (walls, openings, furnishing) first, then the site, then the space, each in model
  // order; an opening has no instance; the wall with openings one, keyed by its first relation; the mapped
  // item's source item twice; the hostile wall one per body item.
  const std::vector<std::pair<std::int64_t, std::int64_t>> expected{
      {20, 11},   {50, 65},   {80, 85},   {80, 85}, {100, 101}, {100, 110},
      {100, 120}, {100, 130}, {100, 140}, {30, 32}, {40, 42}};  // wall #150 fails while its items are collected
  EXPECT_EQ(expected, records.Instances());
  // Meshes: one per item with a shape; the mapped source once; the body of the wall with openings only cut,
  // keyed by its first relation.
  EXPECT_EQ((std::set<std::int64_t>{11, 32, 42, 61, 65, 71, 85, 140}), records.MeshKeys());
  EXPECT_EQ(8u, records.Of<MesherIfcStepcodeResultSolid>().size());

  // Placements: the wall at x = 10, the mapped item at P x T x O.
  for (const auto* instance : records.Of<MesherIfcStepcodeResultInstance>()) {
    if (instance->IfcElement->GetId() == 20) {
      EXPECT_DOUBLE_EQ(10.0, instance->mat3d.entry[0][3]);
    }
  }
  std::vector<std::pair<double, double>> mapped;
  for (const auto* instance : records.Of<MesherIfcStepcodeResultInstance>()) {
    if (instance->IfcElement->GetId() == 80)
      mapped.emplace_back(instance->mat3d.entry[0][3], instance->mat3d.entry[1][3]);
  }
  EXPECT_EQ((std::vector<std::pair<double, double>>{{5.0, 0.0}, {0.0, 5.0}}), mapped);

  // Every record's key is set; the meshes' arrays are consistent.
  for (const auto* mesh : records.Of<MesherIfcStepcodeResultMesh>()) {
    EXPECT_EQ(0u, mesh->vertices.size() % 9);
    EXPECT_EQ(mesh->vertices.size(), mesh->normals.size());
  }

  const std::string lines = Joined(logger.m_lines);
  const char* wanted[] = {
      "id=[90]. Entity Type=[IfcEllipse]. Error=[[IfcEllipse][#90]Items of this kind are not supported: it is not "
      "drawn.]",
      "id=[101]. Entity Type=[IfcBooleanResult]",
      "id=[110]",
      "The composite profile #111 refers to itself.",
      "id=[120]",
      "ExtrudedDirection is zero or not finite.",
      "id=[130]",
      "id=[150]",
  };
  for (const char* line : wanted) EXPECT_NE(std::string::npos, lines.find(line)) << line << "\n" << lines;
  EXPECT_EQ(std::string::npos, lines.find("id=[11]")) << lines;
}

TEST_F(MesherPipeline, ShapesGoWithTheRunAndTheSolidsKeepArrays) {
  for (const bool parallel : {false, true}) {
    MesherIfcStepcode mesher(m_model.get(), parallel, nullptr, nullptr);
    const MesherRecords records(mesher.CreateMeshInstances({}));
    // Nothing of the run's shapes stays with the mesher; the figures still count the items that got one
    // (the seven extrusions and the wall body cut under #65).
    EXPECT_TRUE(mesher.m_imp->m_mapIfcGeometricRepresentationItem_OccShapes.empty()) << parallel;
    EXPECT_TRUE(mesher.m_imp->m_itemPrisms.empty()) << parallel;
    EXPECT_EQ(8u, mesher.GetRunFigures().shapes) << parallel;
    // Every solid here is bounded by plane polygons, the cut wall's too: all keep the compact form.
    const auto solids = records.Of<MesherIfcStepcodeResultSolid>();
    ASSERT_EQ(8u, solids.size()) << parallel;
    for (const auto* solid : solids) {
      const auto* occ = dynamic_cast<const LIBOPENCASCADE::OssSolid*>(solid->solid);
      ASSERT_NE(nullptr, occ);
      EXPECT_TRUE(occ->IsCompact()) << "#" << solid->IfcShapeRepresentationItem->GetId();
    }
  }
}

TEST_F(MesherPipeline, ModelWithoutProductsGivesNoRecords) {
  const auto model = LIBIFCTEST::OpenFixture("mesher_items.ifc");
  // The wall there has no representation: no instance, no mesh that any product shows; the items still mesh.
  MesherIfcStepcode mesher(model.get(), false, nullptr, nullptr);
  const MesherRecords records(mesher.CreateMeshInstances({}));
  EXPECT_TRUE(records.Of<MesherIfcStepcodeResultInstance>().empty());
}

TEST_F(MesherPipeline, GivenOpeningBringsItsWallAndTheWallsOtherOpenings) {
  MesherIfcStepcode mesher(m_model.get(), false, nullptr, nullptr);
  const MesherRecords records(mesher.CreateMeshInstances({Id(*m_model, 60)}));
  EXPECT_EQ((std::vector<std::pair<std::int64_t, std::int64_t>>{{50, 65}}), records.Instances());
  EXPECT_EQ((std::set<std::int64_t>{61, 65, 71}), records.MeshKeys());
}

TEST_F(MesherPipeline, GivenProductsAndTheirMappedItems) {
  MesherIfcStepcode mesher(m_model.get(), true, nullptr, nullptr);
  const MesherRecords records(mesher.CreateMeshInstances({Id(*m_model, 80), Id(*m_model, 20), Id(*m_model, 80)}));
  EXPECT_EQ((std::set<std::int64_t>{11, 85}), records.MeshKeys());
  EXPECT_EQ(3u, records.Instances().size());
  // The ellipse is no item of these products: no line for it.
  for (const CString& line : mesher.m_imp->m_errorLines) EXPECT_EQ(std::string::npos, Narrow(line).find("[90]"));
}

TEST_F(MesherPipeline, HostileItemsOfAGivenProductGiveLinesAndNoHang) {
  STPIF::Instance* infiniteDepth = Id(*m_model, 140);
  LIBIFCTEST::PutRealBehindTheStepLayer(infiniteDepth, L"Depth", std::numeric_limits<double>::infinity());
  RecordingLogger logger;
  MesherIfcStepcode mesher(m_model.get(), true, &logger, nullptr);
  const MesherRecords records(mesher.CreateMeshInstances({Id(*m_model, 100)}));
  EXPECT_TRUE(records.MeshKeys().empty());
  EXPECT_EQ(5u, records.Instances().size());
  const std::string lines = Joined(logger.m_lines);
  const char* wanted[] = {
      "refers to itself through #",
      "The composite profile #111 refers to itself.",
      "ExtrudedDirection is zero or not finite.",
      "#140 (IfcExtrudedAreaSolid) holds an infinite number",
      "id=[130]",
  };
  for (const char* line : wanted) EXPECT_NE(std::string::npos, lines.find(line)) << line << "\n" << lines;
}

TEST_F(MesherPipeline, MalformedProductCostsOnlyItsOwnItems) {
  // Wall #150's representation lists an extrusion where a shape representation belongs: collecting its items
  // fails, the product is logged and the others go on.
  RecordingLogger logger;
  MesherIfcStepcode mesher(m_model.get(), false, &logger, nullptr);
  const MesherRecords records(mesher.CreateMeshInstances({Id(*m_model, 150), Id(*m_model, 30)}));
  EXPECT_EQ((std::set<std::int64_t>{32}), records.MeshKeys());
  EXPECT_EQ((std::vector<std::pair<std::int64_t, std::int64_t>>{{30, 32}}), records.Instances());
  EXPECT_NE(std::string::npos, Joined(logger.m_lines).find("id=[150]")) << Joined(logger.m_lines);
}

struct CancelCase {
  const char* at;
};

class MesherCancel : public MesherPipeline, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(MesherCancel, ReturnsAnEmptyListAndKeepsNoRecord) {
  CancellingProgress progress(GetParam().at);
  RecordingLogger logger;
  MesherIfcStepcode mesher(m_model.get(), true, &logger, &progress);
  EXPECT_TRUE(mesher.CreateMeshInstances({}).empty());
  EXPECT_TRUE(mesher.m_imp->m_results.empty());  // released at once, solids too (the leak checker watches)
  EXPECT_TRUE(logger.m_lines.empty());
}

INSTANTIATE_TEST_SUITE_P(Points, MesherCancel,
                         ::testing::Values(CancelCase{"CreateOccShapes()..."}, CancelCase{"OccMesh[1]"},
                                           CancelCase{"CreateMeshInstances()..."}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(MesherPipeline, SequentialRunsGiveTheSameOrder) {
  const auto run = [&] {
    MesherIfcStepcode mesher(m_model.get(), false, nullptr, nullptr);
    const MesherRecords records(mesher.CreateMeshInstances({}));
    std::vector<std::tuple<std::string, std::int64_t>> order;
    for (const MesherIfcStepcodeResultA* record : records.List()) {
      std::string kind = typeid(*record).name();
      std::int64_t key = 0;
      if (const auto* mesh = dynamic_cast<const MesherIfcStepcodeResultMesh*>(record))
        key = mesh->IfcShapeRepresentationItem->GetId();
      if (const auto* solid = dynamic_cast<const MesherIfcStepcodeResultSolid*>(record))
        key = solid->IfcShapeRepresentationItem->GetId();
      if (const auto* inst = dynamic_cast<const MesherIfcStepcodeResultInstance*>(record))
        key = inst->IfcShapeRepresentationItem->GetId();
      if (const auto* prop = dynamic_cast<const MesherIfcStepcodeResultProp*>(record))
        key = prop->IfcShapeRepresentationItem->GetId();
      order.emplace_back(kind, key);
    }
    return order;
  };
  const auto first = run();
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, run());
}

TEST_F(MesherPipeline, AnInstanceThatIsNoProductIsLoggedAndSkipped) {
  MesherIfcStepcode mesher(m_model.get(), false, nullptr, nullptr);
  const MesherRecords records(mesher.CreateMeshInstances({Id(*m_model, 11)}));
  EXPECT_TRUE(records.List().empty());
  ASSERT_FALSE(mesher.m_imp->m_errorLines.empty());
  EXPECT_NE(std::string::npos, Narrow(mesher.m_imp->m_errorLines.front()).find("IfcProduct"));
}

}  // namespace
