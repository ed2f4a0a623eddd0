// Every road that deletes (the view's selection and Delete, a typed _CmdDelete with the id, the tree's and the
// explorer's delete, a client's DeleteInstance) over one deletion routine: the same instances go, each product stays
// where it was, what is left is what the schema allows (no unset mandatory value, no list below its bound, every
// placement placing one product, every grid axis in one grid), the validated save writes it and reads back alike,
// and one undo brings everything back. A deletion the routine refuses is refused on every road alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "App/VelaAppAccess.h"
#include "App/VelaCommandIfcEditDelete.h"
#include "App/VelaCommandViewView.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaModelChange.h"
#include "CommandsTestSupport.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Util/GlobalObjects.h"
#include "LibComServer/CoRheaApplication.h"
#include "LibComServer/CoSTEPDocument.h"
#include "LibComServer/ComError.h"
#include "LibComServer/ComModelWrite.h"
#include "LibComServer/ComRegistry.h"
#include "LibComServer/TypeLibrary.h"
#include "LibGlobal/SysValHelper.h"
#include "LibPlatform/Environment.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/LibStepcodeCommon.h"
#include "LibStepcode/References.h"
#include "LibStepcode/RegFacade.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibUnitTest/Prerequisite.h"

namespace {

// The file's text from its data section on (the header names the time of writing).
std::string DataSection(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t data = text.find("DATA;");
  return data == std::string::npos ? std::string() : text.substr(data);
}

std::set<int> LiveIds(const STPIF::STPHelper& model) {
  std::set<int> ids;
  for (const auto& [sdai, instance] : model.GetDataInstMgr()->GetInstances())
    if (instance && !instance->IsDeleted()) ids.insert(static_cast<int>(instance->GetId()));
  return ids;
}

std::vector<STPIF::Instance*> Live(const STPIF::STPHelper& model, const wchar_t* type) {
  return model.GetDataInstMgr()->FindInstances(type, true);
}

// What the schema forbids in the model, one line each: a live instance with an attribute the validated save refuses
// (a mandatory one unset or referring to a deleted instance, a list below its bound), a local placement that places
// no product or several (IFC2X3: exactly one), a grid axis in no grid or in several, a shape representation that is
// not the part of exactly one of a product representation, a representation map and a shape aspect (both schemas: a
// presentation layer that names it does not count), a presentation layer that names a deleted instance. Those of the
// lines given are left out (what the source file holds already).
std::set<std::string> Forbidden(const STPIF::STPHelper& model, const std::set<std::string>& known = {}) {
  std::set<std::string> found;
  const auto add = [&](const std::string& line) {
    if (!known.count(line)) found.insert(line);
  };
  for (const auto& [sdai, instance] : model.GetDataInstMgr()->GetInstances()) {
    if (!instance || instance->IsDeleted()) continue;
    for (const CString& attr : STPIF::GetInvalidAttrs(*instance))
      add("#" + std::to_string(instance->GetId()) + " " + PLATFORM::WideToUtf8(attr.View()));
  }
  std::map<const STPIF::Instance*, int> placed, inGrids;
  for (STPIF::Instance* product : Live(model, L"IfcProduct"))
    if (STPIF::Instance* placement = product->GetInstance(L"ObjectPlacement")) ++placed[placement];
  for (STPIF::Instance* grid : Live(model, L"IfcGrid"))
    for (const wchar_t* axes : {L"UAxes", L"VAxes", L"WAxes"})
      for (STPIF::Instance* axis : STPIF::LibStepcodeCommon::GetAttrInstances(grid, axes)) ++inGrids[axis];
  if (model.GetSchema() == STPIF::kSchemaIFC2X3) {
    for (STPIF::Instance* placement : Live(model, L"IfcLocalPlacement"))
      if (placed[placement] != 1)
        add("#" + std::to_string(placement->GetId()) + " places " + std::to_string(placed[placement]));
  }
  for (STPIF::Instance* axis : Live(model, L"IfcGridAxis"))
    if (inGrids[axis] != 1)
      add("#" + std::to_string(axis->GetId()) + " in " + std::to_string(inGrids[axis]) + " grids");
  // Who holds each shape representation: product representations, representation maps, shape aspects.
  std::map<const STPIF::Instance*, std::array<int, 3>> holders;
  for (STPIF::Instance* shape : Live(model, L"IfcProductRepresentation"))
    for (STPIF::Instance* representation : STPIF::LibStepcodeCommon::GetAttrInstances(shape, L"Representations"))
      ++holders[representation][0];
  for (STPIF::Instance* map : Live(model, L"IfcRepresentationMap"))
    if (STPIF::Instance* representation = map->GetInstance(L"MappedRepresentation")) ++holders[representation][1];
  for (STPIF::Instance* aspect : Live(model, L"IfcShapeAspect"))
    for (STPIF::Instance* representation : STPIF::LibStepcodeCommon::GetAttrInstances(aspect, L"ShapeRepresentations"))
      ++holders[representation][2];
  for (STPIF::Instance* representation : Live(model, L"IfcShapeModel")) {
    const std::array<int, 3> held = holders[representation];
    if ((held[0] == 1) + (held[1] == 1) + (held[2] == 1) != 1)
      add("#" + std::to_string(representation->GetId()) + " held by " + std::to_string(held[0]) +
          " product representations, " + std::to_string(held[1]) + " maps, " + std::to_string(held[2]) +
          " shape aspects");
  }
  for (STPIF::Instance* layer : Live(model, L"IfcPresentationLayerAssignment"))
    for (STPIF::Instance* item : STPIF::LibStepcodeCommon::GetAttrInstances(layer, L"AssignedItems"))
      if (item->IsDeleted())
        add("#" + std::to_string(layer->GetId()) + " names the deleted #" + std::to_string(item->GetId()));
  return found;
}

// Where each live product placed by a local placement stands: its placement's matrix, by the product's id.
std::map<int, GE3D::Matrix3d> Positions(const STPIF::STPHelper& model) {
  const STPIF::LibStepcodeCommon common;
  std::map<int, GE3D::Matrix3d> positions;
  for (STPIF::Instance* product : Live(model, L"IfcProduct")) {
    const STPIF::Instance* placement = product->GetInstance(L"ObjectPlacement");
    if (placement && placement->IsDerivedFrom(L"IfcLocalPlacement"))
      positions[static_cast<int>(product->GetId())] = common.GetMatrix3d(placement);
  }
  return positions;
}

// The products whose position differs, by id.
std::vector<int> Moved(const std::map<int, GE3D::Matrix3d>& before, const std::map<int, GE3D::Matrix3d>& after) {
  std::vector<int> moved;
  for (const auto& [id, matrix] : after) {
    const auto was = before.find(id);
    if (was == before.end() || !was->second.isEqualTo(matrix)) moved.push_back(id);
  }
  return moved;
}

// The roads a deletion takes.
enum class Road { kViewSelection, kTypedId, kTreeOrExplorer, kClient };

const char* NameOf(Road road) {
  switch (road) {
    case Road::kViewSelection:
      return "the view's selection and Delete";
    case Road::kTypedId:
      return "a typed _CmdDelete with the id";
    case Road::kTreeOrExplorer:
      return "the tree's and the explorer's delete";
    case Road::kClient:
      return "a client's DeleteInstance";
  }
  return "";
}

constexpr Road kRoads[] = {Road::kViewSelection, Road::kTypedId, Road::kTreeOrExplorer, Road::kClient};

// The commands of a deletion and the automation objects as the program serves them: its twins, the writer and the
// deleter of a client's calls.
class DeletionRoads : public IfcCommandsTest {
 protected:
  DeletionRoads() : IfcCommandsTest({L"_CmdDelete", L"_CmdUndo", L"_CmdRedo", L"_CmdUndoMark"}) {}
  void SetUp() override {
    // The registry of the automation classes, as the program builds it: the twins are made through it.
    LibComServer::JoinGlobalObjects(m_globalObjects);
    m_globalObjects.Build();
    LibComServer::InstallComClassMakers();
    ASSERT_EQ(S_OK, LibComServer::CoEXEInitialize());
    LibComServer::SetComTwinFactory(&LibComServer::MakeComTwin);
    LibComServer::SetComModelWriter(&WriteModelForAutomation);
    LibComServer::SetComModelDeleter(&DeleteInstanceForAutomation);
  }
  void TearDown() override {
    LibComServer::SetComModelDeleter(nullptr);
    LibComServer::SetComModelWriter(nullptr);
    LibComServer::SetComTwinFactory(nullptr);
    LibComServer::CoEXEUninitialize();
    for (const LibComServer::TypeCoClass& coclass : LibComServer::TypeLibrary::Get().m_coclasses)
      LibComServer::SetComClassMaker(coclass.name, nullptr);
    m_globalObjects.Release();
  }
  void OpenShared(const char* name) {
    const std::filesystem::path source = LIBUNITTEST::SharedDataFolder(KESTREL_SHARED_DATA_DIR) / "ifc" / name;
    KESTREL_REQUIRE(std::filesystem::exists(source), "the shared model " + source.string());
    ASSERT_NE(m_context.OpenDocument(PLATFORM::FromNativePath(source.string())), nullptr);
    m_model = GetSTPHelper();
    m_doc = GetActiveVelaMVDoc();
  }

  STPIF::Instance* Id(int id) const { return m_model->FindInstanceById(id); }
  UTIL::GlobalObjects m_globalObjects;

  // The deletion of the instances by the road, a person answering Yes to a question; the refusal printed or the
  // client's error, empty when none.
  std::wstring Delete(Road road, const std::vector<int>& ids) {
    m_hosts.log.clear();
    std::vector<STPIF::Instance*> instances;
    for (int id : ids) instances.push_back(Id(id));
    m_context.GetPrompt().Answer(IDYES);
    const std::size_t asked = m_context.GetPrompt().GetAsked().size();
    std::wstring refused;
    switch (road) {
      case Road::kViewSelection:
        m_hosts.document.m_selection.assign(instances.begin(), instances.end());
        Run(L"_CmdDelete");
        m_hosts.document.m_selection.clear();
        break;
      case Road::kTypedId: {
        PSET::PropertyInt id(nullptr, L"", ids.front());
        Run(L"_CmdDelete", {&id});
        break;
      }
      case Road::kTreeOrExplorer:
        // The explorer's row asks first and hands the agreed ids to the command, as the tree's node hands its id.
        RunReportingErrors([&] {
          if (!AgreeToDeletion(m_model, instances)) return;
          const DeletionAgreed agreed(instances);
          std::vector<std::unique_ptr<PSET::PropertyInt>> owned;
          std::vector<PSET::Property*> params;
          for (int id : ids) params.push_back(owned.emplace_back(new PSET::PropertyInt(nullptr, L"", id)).get());
          m_mgr.RunCommand(L"_CmdDelete", params);
        });
        break;
      case Road::kClient: {
        // A client marks its own undo steps.
        Run(L"_CmdUndoMark");
        auto* document = dynamic_cast<LibComServer::STEPDocument*>(m_model->ComGetComObject());
        LibComServer::ISTEPInstances* section = nullptr;
        EXPECT_EQ(S_OK, document->get_Instnaces(&section));
        LibComServer::ISTEPInstance* twin = nullptr;
        EXPECT_EQ(S_OK, section->FindInstance(ids.front(), &twin));
        if (section->DeleteInstance(twin) != S_OK) {
          const std::optional<LibComServer::ComErrorInfo> error = LibComServer::GetComErrorInfo();
          refused = error ? error->description.Str() : L"(no error)";
        }
        EXPECT_EQ(m_context.GetPrompt().GetAsked().size(), asked) << "a client is asked nothing";
        return refused;
      }
    }
    for (const std::wstring& line : m_hosts.log)
      if (line.find(L" is used by ") != std::wstring::npos) refused = line;
    return refused;
  }

  void Save(const std::filesystem::path& path) { GetCurrentDbDatabaseIfc()->SaveAs(CString(path.string())); }

  // The saved file read back: its live instances, and what the schema forbids in it.
  struct Reread {
    std::set<int> ids;
    std::set<std::string> forbidden;
    std::vector<CString> messages;
  };
  static Reread ReadBack(const std::filesystem::path& path, const std::set<std::string>& known) {
    const std::unique_ptr<STPIF::STPHelper> reread(
        STPIF::STPHelper::Open(PLATFORM::FromNativePath(path.string()), nullptr, nullptr, nullptr));
    Reread result;
    if (!reread) return result;
    result.ids = LiveIds(*reread);
    result.forbidden = Forbidden(*reread, known);
    for (const CString& message : reread->GetReadMessages()) result.messages.push_back(message);
    return result;
  }
};

TEST_F(DeletionRoads, EveryRoadTakesTheSameInstancesKeepsThePositionsAndLeavesWhatTheSchemaAllows) {
  struct Case {
    const char* name;
    int id;
    std::set<int> deleted;
    // Local placements placed anew: the placement, the parent it is relative to afterwards, whether its own
    // relative placement was replaced (the placements that went were not all the identity).
    std::vector<std::tuple<int, int, bool>> placed;
    const wchar_t* asked;  // the question a person answers first; null: none
  };
  const Case cases[] = {
      // The wall's and the opening's placements go; the window's, relative to the opening's, is placed relative to
      // the storey's, the wall's turn and both offsets composed in.
      {"a turned wall with a window in its opening",
       40,
       {40, 41, 43, 44, 48, 49, 50, 51, 53, 54, 152, 161},
       {{61, 24, true}},
       nullptr},
      // The layer with the opening's body alone goes with it; the other loses the wall's body.
      {"an opening", 50, {48, 49, 50, 51, 53, 54, 161}, {{61, 41, true}}, nullptr},
      // The upper storey's placement is lifted 3000: the beam's, relative to it, is lifted as much.
      {"a storey", 27, {26, 27, 131, 132}, {{81, 22, true}}, L"Delete #27 (IfcBuildingStorey)? 4 instances go in all."},
      // Each axis belongs to its grid alone: they go with it, as does the reference that named only the grid.
      {"a grid", 90, {90, 91, 93, 94, 95, 96, 132}, {}, L"Delete #90 (IfcGrid)? 7 instances go in all."},
  };
  const SysValBoolRestorer validation(L"ValidationAsWritingAIFCFile");
  GLOBAL::SysValHelper::SetBool(L"ValidationAsWritingAIFCFile", true);
  Open("delete_roads.ifc");
  const std::filesystem::path folder = PLATFORM::ToNativePath(m_context.GetFolder());
  Save(folder / "before.ifc");
  const std::set<int> before = LiveIds(*m_model);
  const std::map<int, GE3D::Matrix3d> positions = Positions(*m_model);
  ASSERT_EQ(Forbidden(*m_model), std::set<std::string>());
  for (const Case& c : cases) {
    for (const Road road : kRoads) {
      SCOPED_TRACE(std::string(c.name) + " by " + NameOf(road));
      std::map<int, const STPIF::Instance*> relativeBefore;
      for (const auto& [placement, parent, replaced] : c.placed)
        relativeBefore[placement] = Id(placement)->GetInstance(L"RelativePlacement");
      const std::size_t asked = m_context.GetPrompt().GetAsked().size();
      EXPECT_EQ(Delete(road, {c.id}), L"");
      if (c.asked && road != Road::kClient) {
        ASSERT_EQ(m_context.GetPrompt().GetAsked().size(), asked + 1);
        EXPECT_EQ(m_context.GetPrompt().GetAsked().back().text, CString(c.asked));
      }
      std::set<int> gone;
      std::ranges::set_difference(before, LiveIds(*m_model), std::inserter(gone, gone.end()));
      // The placements made anew are new instances; nothing else is.
      EXPECT_EQ(gone, c.deleted);
      for (const auto& [placement, parent, replaced] : c.placed) {
        const STPIF::Instance* relativeTo = Id(placement)->GetInstance(L"PlacementRelTo");
        EXPECT_EQ(relativeTo ? relativeTo->GetId() : 0, parent) << "#" << placement;
        EXPECT_EQ(Id(placement)->GetInstance(L"RelativePlacement") != relativeBefore[placement], replaced)
            << "#" << placement;
      }
      EXPECT_EQ(Moved(positions, Positions(*m_model)), std::vector<int>()) << "every product stays where it was";
      EXPECT_EQ(Forbidden(*m_model), std::set<std::string>());

      const std::filesystem::path saved = folder / "deleted.ifc";
      ASSERT_NO_THROW(Save(saved)) << "the validated save";
      const Reread reread = ReadBack(saved, {});
      EXPECT_TRUE(reread.messages.empty()) << PLATFORM::WideToUtf8(reread.messages.front().View());
      EXPECT_EQ(reread.ids, LiveIds(*m_model));
      EXPECT_EQ(reread.forbidden, std::set<std::string>());

      Run(L"_CmdUndo");
      EXPECT_EQ(LiveIds(*m_model), before);
      Save(folder / "undone.ifc");
      EXPECT_EQ(DataSection(folder / "undone.ifc"), DataSection(folder / "before.ifc")) << "all as it was";
    }
  }
}

// A grid whose axes place a column (through a crossing of two of them) cannot go without leaving the column's
// placement on axes of no grid: every road refuses it with the same words, and nothing is deleted.
TEST_F(DeletionRoads, AGridWhoseAxesPlaceAnElementIsRefusedOnEveryRoad) {
  Open("delete_roads.ifc");
  const std::set<int> before = LiveIds(*m_model);
  const std::size_t units = Units();
  for (const Road road : kRoads) {
    SCOPED_TRACE(NameOf(road));
    const std::wstring refused = Delete(road, {110});
    EXPECT_NE(refused.find(L"#113 (IfcGridAxis) is used by 1 other instances: nothing is deleted."), std::wstring::npos)
        << PLATFORM::WideToUtf8(refused);
    EXPECT_EQ(LiveIds(*m_model), before);
    if (road != Road::kClient) {
      EXPECT_EQ(Units(), units) << "no undo step";
    }
  }
}

}  // namespace

namespace {

// The shared house model (IFC2X3) on every road: a wall with two windows in openings, a cabinet with nine property
// and type relations, a roof that aggregates its slab, an opening alone and a storey. Each leaves nothing the
// schema forbids (no shape representation that only a presentation layer names among them) that the model did not hold
// already, keeps every product where it was, and saves validated into a file that reads back with the same instances.
// The model is read whole: the suite runs in the Release leg.
class DeletionRoadsOfTheHouse : public DeletionRoads {};

TEST_F(DeletionRoadsOfTheHouse, EveryRoadLeavesWhatTheSchemaAllowsAndTheSameInstancesReadBack) {
  const SysValBoolRestorer validation(L"ValidationAsWritingAIFCFile");
  GLOBAL::SysValHelper::SetBool(L"ValidationAsWritingAIFCFile", true);
  OpenShared("duplex.ifc");
  const std::filesystem::path folder = PLATFORM::ToNativePath(m_context.GetFolder());
  const std::set<int> before = LiveIds(*m_model);
  const std::map<int, GE3D::Matrix3d> positions = Positions(*m_model);
  const std::set<std::string> known = Forbidden(*m_model);
  const struct {
    const char* name;
    int id;
    std::vector<int> gone;  // instances that go with it (among others)
  } cases[] = {
      // The shape representations of the wall and of its openings go although a presentation layer names them.
      {"a wall with two windows in openings", 3797, {3781, 6292, 6293, 21704, 21705, 3784, 3795, 6288, 21700}},
      {"a cabinet", 36423, {36422}},
      {"a roof", 22475, {22474}},
      {"an opening", 6293, {6292, 6294}},
      {"a storey", 47, {46}},
  };
  for (const auto& c : cases) {
    for (const Road road : kRoads) {
      SCOPED_TRACE(std::string(c.name) + " by " + NameOf(road));
      EXPECT_EQ(Delete(road, {c.id}), L"");
      ASSERT_TRUE(Id(c.id)->IsDeleted());
      for (int id : c.gone) EXPECT_TRUE(Id(id)->IsDeleted()) << "#" << id;
      EXPECT_EQ(Forbidden(*m_model, known), std::set<std::string>());
      EXPECT_EQ(Moved(positions, Positions(*m_model)), std::vector<int>()) << "every product stays where it was";
      const std::filesystem::path saved = folder / "deleted.ifc";
      ASSERT_NO_THROW(Save(saved)) << "the validated save";
      const Reread reread = ReadBack(saved, known);
      EXPECT_TRUE(reread.messages.empty()) << PLATFORM::WideToUtf8(reread.messages.front().View());
      EXPECT_EQ(reread.ids, LiveIds(*m_model));
      EXPECT_EQ(reread.forbidden, std::set<std::string>());
      Run(L"_CmdUndo");
      EXPECT_EQ(LiveIds(*m_model), before);
    }
  }
}

}  // namespace
