// The delete command over a small model (two storeys: a wall with a window in its opening, a plain wall, a beam
// and a column, with materials and properties): what goes with the selected instances, the validated save of the
// result and its reading back, and one undo bringing every instance and relation back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "App/VelaAppAccess.h"
#include "App/VelaCommandViewView.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaViewAccess.h"
#include "CommandsTestSupport.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Util/GlobalObjects.h"
#include "LibGL/Facet.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/Model.h"
#include "LibGlobal/SysValHelper.h"
#include "LibPlatform/Environment.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPHelperIF.h"
#include "LibStepcode/STPInstMgr.h"

namespace {

// What the main frame does when an instance is deleted: its meshes go from the views, its tree node follows.
class FrameListener : public STPIF::STPHelperIF {
 public:
  void STPHelperIF_OnInstanceDeleted(STPIF::Instance* instance) override {
    if (VelaMVDoc* doc = GetActiveVelaMVDoc()) doc->GetModel()->DeleteMeshes({instance});
    if (VelaDbDatabaseIfc* database = GetCurrentDbDatabaseIfc()) database->TreeNodeUpdate({instance});
  }
  void STPHelperIF_OnInstanceCreated(STPIF::Instance*) override {}
  void STPHelperIF_OnAttrChanged(STPIF::Attr*) override {}
};

// The file's text from its data section on (the header names the time of writing).
std::string DataSection(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t data = text.find("DATA;");
  return data == std::string::npos ? std::string() : text.substr(data);
}

class DeleteCommand : public IfcCommandsTest {
 protected:
  DeleteCommand() : IfcCommandsTest({L"_CmdDelete", L"_CmdUndo", L"_CmdRedo", L"_CmdUndoMark"}) {}
  void SetUp() override {
    // The display engine's process-wide objects: without them no mesh is made.
    GL3D::JoinGlobalObjects(m_displayObjects);
    m_displayObjects.Build();
    m_context.m_modelListener = &m_listener;
    Open("delete.ifc");
    GetCurrentDbDatabaseIfc()->CreateVisualData({});
    for (int product : {40, 60, 70, 80, 90})
      ASSERT_FALSE(ShownFacets(product).empty()) << "#" << product << " is shown";
  }
  void TearDown() override { m_displayObjects.Release(); }

  STPIF::Instance* Id(int id) const { return m_model->FindInstanceById(id); }
  // The ids of the live instances.
  std::set<int> LiveIds() const {
    std::set<int> ids;
    for (const auto& [sdai, instance] : m_model->GetDataInstMgr()->GetInstances())
      if (instance && !instance->IsDeleted()) ids.insert(static_cast<int>(instance->GetId()));
    return ids;
  }
  // The ids a list attribute of the instance holds.
  std::vector<int> ListIds(int id, const wchar_t* attr) const {
    std::vector<int> ids;
    for (STPIF::Instance* instance : Id(id)->GetInstances(attr)) ids.push_back(static_cast<int>(instance->GetId()));
    return ids;
  }
  // What the main view's selection answers the delete: the instances, each as often as given.
  void Select(const std::vector<int>& ids) {
    m_hosts.document.m_selection.clear();
    for (int id : ids) m_hosts.document.m_selection.push_back(Id(id));
  }
  // Saves the model as the application does (the validated save when the setting is on).
  void Save(const std::filesystem::path& path) { GetCurrentDbDatabaseIfc()->SaveAs(CString(path.string())); }

  // The triangles shown of each product, by its id.
  std::map<int, std::size_t> ShownTriangles() const {
    std::map<int, std::size_t> shown;
    for (const auto& [facet, triangles] : m_doc->GetModel()->GetVisibleFacetTriangles()) {
      if (const auto* product = dynamic_cast<const STPIF::Instance*>(facet->m_parent))
        shown[static_cast<int>(product->GetId())] += triangles.size();
    }
    return shown;
  }
  // The shown facets of the instance.
  std::set<const GL3D::Facet*> ShownFacets(int id) const {
    std::set<const GL3D::Facet*> facets;
    for (const GL3D::Facet* facet : m_doc->GetModel()->m_facets)
      if (facet->IsShown() && facet->m_parent == Id(id)) facets.insert(facet);
    return facets;
  }

  FrameListener m_listener;
  UTIL::GlobalObjects m_displayObjects;
};

TEST_F(DeleteCommand, WhatGoesWithTheSelectionPassesTheValidatedSaveAndOneUndoBringsEverythingBack) {
  struct Case {
    const char* name;
    std::vector<int> selected;  // by the main view's selection; a single negative id: by that id as a parameter
    std::set<int> deleted;      // every instance that goes
    // Lists that lose an element: instance, attribute, the ids it holds afterwards.
    std::vector<std::tuple<int, const wchar_t*, std::vector<int>>> lists;
  };
  const Case cases[] = {
      // Its opening, the voiding and filling relations, the material and property relations it alone held, and
      // its shape with its representation; its placement stays, the window is placed relative to the opening's.
      {"a wall with an opening",
       {40},
       {40, 50, 48, 49, 111, 123, 42, 43, 52, 53},
       {{100, L"RelatedElements", {70, 60}}, {122, L"RelatedObjects", {70}}}},
      // Three selected meshes of one wall: deleted once.
      {"three meshes of a wall",
       {70, 70, 70},
       {70, 71, 72, 75},
       {{100, L"RelatedElements", {40, 60}}, {112, L"RelatedObjects", {80}}, {122, L"RelatedObjects", {40}}}},
      {"an opening", {50}, {50, 48, 49, 52, 53}, {}},
      // The containment goes with its storey; the walls and the window stay. A tree node's menu names it by id.
      {"a storey", {25}, {25, 100}, {{32, L"RelatedObjects", {27}}}},
      {"a storey by its id", {-25}, {25, 100}, {{32, L"RelatedObjects", {27}}}},
      {"a beam", {80}, {80, 81, 82, 83}, {{101, L"RelatedElements", {90}}, {112, L"RelatedObjects", {70}}}},
  };
  const SysValBoolRestorer validation(L"ValidationAsWritingAIFCFile");
  GLOBAL::SysValHelper::SetBool(L"ValidationAsWritingAIFCFile", true);
  const std::filesystem::path folder = PLATFORM::ToNativePath(m_context.GetFolder());
  Save(folder / "before.ifc");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::set<int> before = LiveIds();
    if (c.selected.front() < 0) {
      Select({});
      PSET::PropertyInt id(nullptr, L"", -c.selected.front());
      Run(L"_CmdDelete", {&id});
    } else {
      Select(c.selected);
      Run(L"_CmdDelete");
    }
    std::set<int> gone;
    std::ranges::set_difference(before, LiveIds(), std::inserter(gone, gone.end()));
    EXPECT_EQ(gone, c.deleted);
    for (const auto& [id, attr, ids] : c.lists) EXPECT_EQ(ListIds(id, attr), ids) << "#" << id;
    ASSERT_FALSE(m_context.m_propertiesShown.empty());
    EXPECT_EQ(m_context.m_propertiesShown.back(), nullptr) << "the properties pane is cleared";
    for (int id : c.deleted) EXPECT_TRUE(ShownFacets(id).empty()) << "#" << id << " is no longer shown";

    // The validated save succeeds, and the file reads back whole: what is live, no reference left unresolved.
    const std::filesystem::path saved = folder / "deleted.ifc";
    ASSERT_NO_THROW(Save(saved));
    const std::unique_ptr<STPIF::STPHelper> reread(
        STPIF::STPHelper::Open(CString(saved.string()), nullptr, nullptr, nullptr));
    EXPECT_TRUE(reread->GetReadMessages().empty()) << PLATFORM::WideToUtf8(reread->GetReadMessages().front().View());
    std::set<int> reread_ids;
    for (const auto& [sdai, instance] : reread->GetDataInstMgr()->GetInstances())
      reread_ids.insert(static_cast<int>(instance->GetId()));
    EXPECT_EQ(reread_ids, LiveIds());

    Run(L"_CmdUndo");
    EXPECT_EQ(LiveIds(), before);
    Save(folder / "undone.ifc");
    EXPECT_EQ(DataSection(folder / "undone.ifc"), DataSection(folder / "before.ifc"))
        << "every instance, list and relation as it was";
  }
}

// Only what the deletion changed is meshed again, and the display is what a whole rebuild makes: deleting a wall
// leaves every other product's meshes as they were; deleting an opening makes its wall again without the void.
TEST_F(DeleteCommand, TheDisplayFollowsAsAWholeRebuildWouldAndOnlyTheChangedShapesAreMeshedAgain) {
  struct Case {
    const char* name;
    int selected;
    std::vector<int> kept;      // products whose meshes stay the same objects
    std::vector<int> remeshed;  // products meshed again
  };
  const Case cases[] = {{"a wall", 70, {40, 60, 80, 90}, {}}, {"an opening", 50, {70, 60, 80, 90}, {40}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<int, std::set<const GL3D::Facet*>> before;
    for (int id : c.kept) before[id] = ShownFacets(id);
    for (int id : c.remeshed) before[id] = ShownFacets(id);
    Select({c.selected});
    Run(L"_CmdDelete");
    for (int id : c.kept) EXPECT_EQ(ShownFacets(id), before[id]) << "#" << id;
    for (int id : c.remeshed) {
      EXPECT_FALSE(ShownFacets(id).empty()) << "#" << id;
      EXPECT_NE(ShownFacets(id), before[id]) << "#" << id;
    }
    const std::map<int, std::size_t> shown = ShownTriangles();
    GetCurrentDbDatabaseIfc()->CreateVisualData({});
    EXPECT_EQ(shown, ShownTriangles()) << "as the whole model made again shows it";
    Run(L"_CmdUndo");
  }
}

}  // namespace
