// The delete command over a small model (two storeys: a wall with a window in its opening, a plain wall, a beam
// and a column, with materials, properties and presentation layers): what goes with the selected instances, the
// validated save of the result and its reading back, one undo bringing every instance and relation back, and a redo
// making the same deletion again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "App/CmdAddInstance.h"
#include "App/VelaAppAccess.h"
#include "App/VelaCommandIfcEditDelete.h"
#include "App/VelaCommandViewView.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaViewAccess.h"
#include "CommandsTestSupport.h"
#include "Lib3d/Base/Exception.h"
#include "Lib3d/Pset/PropertyGeom.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Util/GlobalObjects.h"
#include "Lib3d/Util/ProgressBar.h"
#include "LibGL/Facet.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/Model.h"
#include "LibGlobal/SysValHelper.h"
#include "LibIFC/InstanceDeletion.h"
#include "LibPlatform/Environment.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/LibStepcodeCommon.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPHelperIF.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibUnitTest/Prerequisite.h"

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
  // The ids a list attribute of the instance holds (of entity references or of selects that hold them).
  std::vector<int> ListIds(int id, const wchar_t* attr) const {
    std::vector<int> ids;
    for (STPIF::Instance* instance : STPIF::LibStepcodeCommon::GetAttrInstances(Id(id), attr))
      ids.push_back(static_cast<int>(instance->GetId()));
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
    // The question asked first (answered Yes); null: plain elements go without one.
    const wchar_t* asked = nullptr;
  };
  const Case cases[] = {
      // Its opening, the voiding and filling relations, the material and property relations it alone held, its
      // shape with its representation, and its and the opening's placements: the window's, relative to the
      // opening's, is placed relative to the storey's (all of them the identity: its own stays).
      {"a wall with an opening",
       {40},
       {40, 41, 50, 51, 48, 49, 111, 123, 42, 43, 52, 53},
       {{100, L"RelatedElements", {70, 60}}, {122, L"RelatedObjects", {70}}, {130, L"AssignedItems", {75}}}},
      // Three selected meshes of one wall: deleted once.
      {"three meshes of a wall",
       {70, 70, 70},
       {70, 71, 72, 75},
       {{100, L"RelatedElements", {40, 60}},
        {112, L"RelatedObjects", {80}},
        {122, L"RelatedObjects", {40}},
        {130, L"AssignedItems", {43}}}},
      {"an opening", {50}, {50, 51, 48, 49, 52, 53}, {}},
      // The containment and the placement go with their storey (the walls' placements are placed relative to the
      // building's); the walls and the window stay. A tree node's menu names it by id. A storey is no plain
      // element: the delete asks first, with what goes in all.
      {"a storey",
       {25},
       {25, 24, 100},
       {{32, L"RelatedObjects", {27}}},
       L"Delete #25 (IfcBuildingStorey)? 3 instances go in all."},
      {"a storey by its id",
       {-25},
       {25, 24, 100},
       {{32, L"RelatedObjects", {27}}},
       L"Delete #25 (IfcBuildingStorey)? 3 instances go in all."},
      // The beam's body goes although a presentation layer names it, and the layer it leaves empty goes too.
      {"a storey and a beam",
       {25, 80},
       {25, 24, 100, 80, 81, 82, 83, 131},
       {{32, L"RelatedObjects", {27}}, {101, L"RelatedElements", {90}}, {112, L"RelatedObjects", {70}}},
       L"Delete 2 instances? 8 instances go in all."},
      {"a beam", {80}, {80, 81, 82, 83, 131}, {{101, L"RelatedElements", {90}}, {112, L"RelatedObjects", {70}}}},
  };
  const SysValBoolRestorer validation(L"ValidationAsWritingAIFCFile");
  GLOBAL::SysValHelper::SetBool(L"ValidationAsWritingAIFCFile", true);
  const std::filesystem::path folder = PLATFORM::ToNativePath(m_context.GetFolder());
  Save(folder / "before.ifc");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::set<int> before = LiveIds();
    m_doc->Modify(false);
    const std::size_t asked = m_context.GetPrompt().GetAsked().size();
    if (c.asked) m_context.GetPrompt().Answer(IDYES);
    if (c.selected.front() < 0) {
      Select({});
      PSET::PropertyInt id(nullptr, L"", -c.selected.front());
      Run(L"_CmdDelete", {&id});
    } else {
      Select(c.selected);
      Run(L"_CmdDelete");
    }
    ASSERT_EQ(m_context.GetPrompt().GetAsked().size(), asked + (c.asked ? 1 : 0));
    if (c.asked) {
      EXPECT_EQ(m_context.GetPrompt().GetAsked().back().text, CString(c.asked));
    }
    std::set<int> gone;
    std::ranges::set_difference(before, LiveIds(), std::inserter(gone, gone.end()));
    EXPECT_EQ(gone, c.deleted);
    EXPECT_TRUE(m_doc->IsModified()) << "a deletion marks the document modified";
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

    // The redo makes the same deletion again, lists included; the undo after it brings everything back again.
    const std::set<int> after = [&] {
      std::set<int> live = before;
      for (int id : c.deleted) live.erase(id);
      return live;
    }();
    Run(L"_CmdRedo");
    EXPECT_EQ(LiveIds(), after);
    for (const auto& [id, attr, ids] : c.lists) EXPECT_EQ(ListIds(id, attr), ids) << "#" << id << " after the redo";
    Save(folder / "redone.ifc");
    EXPECT_EQ(DataSection(folder / "redone.ifc"), DataSection(saved)) << "as the deletion left it";
    Run(L"_CmdUndo");
    EXPECT_EQ(LiveIds(), before);
    Save(folder / "undone.ifc");
    EXPECT_EQ(DataSection(folder / "undone.ifc"), DataSection(folder / "before.ifc"));
  }
}

// The question's count is what a Yes deletes, also for every element the view shows with a storey (what Ctrl+A
// and Delete ask), and one undo brings all of it back.
TEST_F(DeleteCommand, TheQuestionsCountIsWhatAYesDeletesForEverythingShown) {
  std::vector<int> shown{25};
  for (const GL3D::Facet* facet : m_doc->GetModel()->m_facets) {
    const auto* product = dynamic_cast<const STPIF::Instance*>(facet->m_parent);
    const int id = product ? static_cast<int>(product->GetId()) : 0;
    if (facet->IsShown() && id != 0 && std::find(shown.begin(), shown.end(), id) == shown.end()) shown.push_back(id);
  }
  ASSERT_GE(shown.size(), 6u);
  const std::set<int> before = LiveIds();
  m_context.GetPrompt().Answer(IDYES);
  const std::size_t asked = m_context.GetPrompt().GetAsked().size();
  Select(shown);
  Run(L"_CmdDelete");
  ASSERT_EQ(m_context.GetPrompt().GetAsked().size(), asked + 1);
  const CString question = m_context.GetPrompt().GetAsked().back().text;
  const std::size_t gone = before.size() - LiveIds().size();
  CString expected;
  expected.Format(L"Delete %d instances? %d instances go in all.", static_cast<int>(shown.size()),
                  static_cast<int>(gone));
  EXPECT_EQ(question, expected);
  EXPECT_GT(gone, shown.size());
  for (int id : shown) EXPECT_TRUE(ShownFacets(id).empty()) << "#" << id << " is no longer shown";
  Run(L"_CmdUndo");
  EXPECT_EQ(LiveIds(), before);
}

// The question's count comes from the deletion's own decisions made as a trial: the trial takes exactly the
// instances a Yes deletes, and leaves the model, its lists, the display, the undo history and the modified flag as
// they were.
TEST_F(DeleteCommand, ATrialTakesWhatTheDeletionTakesAndChangesNothing) {
  std::vector<int> everything{25};
  for (const GL3D::Facet* facet : m_doc->GetModel()->m_facets) {
    const auto* product = dynamic_cast<const STPIF::Instance*>(facet->m_parent);
    const int id = product ? static_cast<int>(product->GetId()) : 0;
    if (facet->IsShown() && id != 0 && std::find(everything.begin(), everything.end(), id) == everything.end())
      everything.push_back(id);
  }
  const struct {
    const char* name;
    std::vector<int> selected;
  } cases[] = {
      {"a wall with an opening", {40}},
      {"an opening", {50}},
      {"a storey", {25}},
      {"a storey and a beam", {25, 80}},
      {"a containment", {100}},
      {"a material relation", {112}},
      {"everything shown with a storey", everything},
  };
  const std::filesystem::path folder = PLATFORM::ToNativePath(m_context.GetFolder());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Save(folder / "before.ifc");
    const std::set<int> before = LiveIds();
    const std::map<int, std::size_t> shown = ShownTriangles();
    const std::size_t units = Units();
    const bool modified = m_doc->IsModified();
    std::vector<STPIF::Instance*> selected;
    for (int id : c.selected) selected.push_back(Id(id));

    const LIBIFC::Deletion trial = LIBIFC::DeleteInstances(m_model, selected, nullptr, LIBIFC::DeletionKind::Trial);
    std::set<int> taken;
    for (const STPIF::Instance* instance : trial.deleted) taken.insert(static_cast<int>(instance->GetId()));
    EXPECT_EQ(taken.size(), trial.deleted.size()) << "each instance once";
    EXPECT_GE(taken.size(), c.selected.size());
    EXPECT_EQ(LiveIds(), before);
    EXPECT_EQ(ShownTriangles(), shown);
    EXPECT_EQ(Units(), units) << "no undo step";
    EXPECT_EQ(m_doc->IsModified(), modified);
    Save(folder / "tried.ifc");
    EXPECT_EQ(DataSection(folder / "tried.ifc"), DataSection(folder / "before.ifc")) << "every list as it was";

    const DeletionAgreed agreed(selected);
    Select(c.selected);
    Run(L"_CmdDelete");
    std::set<int> gone;
    std::ranges::set_difference(before, LiveIds(), std::inserter(gone, gone.end()));
    EXPECT_EQ(gone, taken);
    Run(L"_CmdUndo");
    EXPECT_EQ(LiveIds(), before);
  }
}

// The user's Cancel on the progress while the question's count or the deletion runs: nothing is deleted, no question
// is asked, no undo step is left, the display and the modified flag stay as they were.
TEST_F(DeleteCommand, ACancelWhileCountingOrDeletingLeavesTheModelAsItWas) {
  // The frame's progress after the user pressed Cancel.
  class CancelledProgress : public UTIL::ProgressBarIF1 {
   public:
    void ProgressBarIF1_SetPos(double&) override {}
    void ProgressBarIF1_SetMessage(const CString&) override {}
    bool ProgressBarIF1_IsFlagSet() override {
      ++m_read;
      return true;
    }
    void ProgressBarIF1_SetFlag() override {}
    int m_read = 0;
  } cancelled;
  const struct {
    const char* name;
    std::vector<int> selected;
  } cases[] = {{"the count of a storey's deletion", {25}}, {"the deletion of two walls", {40, 70}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::set<int> before = LiveIds();
    const std::map<int, std::size_t> shown = ShownTriangles();
    const std::size_t units = Units();
    const bool modified = m_doc->IsModified();
    const std::size_t asked = m_context.GetPrompt().GetAsked().size();
    cancelled.m_read = 0;
    m_context.m_progressBar = &cancelled;
    Select(c.selected);
    Run(L"_CmdDelete");
    m_context.m_progressBar = nullptr;
    EXPECT_GT(cancelled.m_read, 0) << "the Cancel was read";
    EXPECT_EQ(m_context.GetPrompt().GetAsked().size(), asked);
    EXPECT_EQ(LiveIds(), before);
    EXPECT_EQ(ShownTriangles(), shown);
    EXPECT_EQ(Units(), units) << "no undo step";
    EXPECT_EQ(m_doc->IsModified(), modified);
  }
}

// A No to the question deletes nothing and leaves no undo step: a storey, a property relation, a resource.
TEST_F(DeleteCommand, ANoToTheQuestionDeletesNothing) {
  const struct {
    const char* name;
    std::vector<int> selected;
    const wchar_t* asked;
  } cases[] = {
      {"a storey", {25}, L"Delete #25 (IfcBuildingStorey)? 3 instances go in all."},
      {"a storey with a wall", {25, 70}, L"Delete 2 instances? 7 instances go in all."},
      {"a material relation", {112}, L"Delete #112 (IfcRelAssociatesMaterial)? 1 instances go in all."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::set<int> before = LiveIds();
    const std::size_t units = Units();
    const bool modified = m_doc->IsModified();
    m_context.GetPrompt().Answer(IDNO);
    const std::size_t asked = m_context.GetPrompt().GetAsked().size();
    Select(c.selected);
    Run(L"_CmdDelete");
    ASSERT_EQ(m_context.GetPrompt().GetAsked().size(), asked + 1);
    EXPECT_EQ(m_context.GetPrompt().GetAsked().back().text, CString(c.asked));
    EXPECT_EQ(LiveIds(), before);
    EXPECT_EQ(Units(), units) << "no undo step";
    EXPECT_EQ(m_doc->IsModified(), modified);
  }
}

// A resource other instances still use is never deleted, nor what uses it: the owner history every object names,
// a placement that a storey and two walls' placements use, a material that two material relations use. The
// refusal says which instance and how many use it, leaves no undo step, and the model saves validated as before.
TEST_F(DeleteCommand, ASharedResourceIsRefusedWithTheNumberOfItsUsersAndTheModelStaysWhole) {
  const struct {
    const char* name;
    int id;
    const wchar_t* refusal;
  } cases[] = {
      {"the owner history", 5, L"#5 (IfcOwnerHistory) is used by 23 other instances: nothing is deleted."},
      {"a placement of a storey and two walls", 24,
       L"#24 (IfcLocalPlacement) is used by 3 other instances: nothing is deleted."},
      {"a material", 110, L"#110 (IfcMaterial) is used by 2 other instances: nothing is deleted."},
  };
  const SysValBoolRestorer validation(L"ValidationAsWritingAIFCFile");
  GLOBAL::SysValHelper::SetBool(L"ValidationAsWritingAIFCFile", true);
  const std::filesystem::path folder = PLATFORM::ToNativePath(m_context.GetFolder());
  Save(folder / "before.ifc");
  const std::set<int> before = LiveIds();
  const std::map<int, std::size_t> shown = ShownTriangles();
  const bool modified = m_doc->IsModified();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t units = Units();
    m_hosts.log.clear();
    Select({});
    PSET::PropertyInt id(nullptr, L"", c.id);
    Run(L"_CmdDelete", {&id});
    EXPECT_TRUE(std::any_of(m_hosts.log.begin(), m_hosts.log.end(), [&](const std::wstring& line) {
      return line.find(c.refusal) != std::wstring::npos;
    })) << "the refusal is printed";
    EXPECT_EQ(LiveIds(), before);
    EXPECT_EQ(ShownTriangles(), shown);
    EXPECT_EQ(Units(), units) << "no undo step";
    EXPECT_EQ(m_doc->IsModified(), modified);
    ASSERT_NO_THROW(Save(folder / "after.ifc"));
    EXPECT_EQ(DataSection(folder / "after.ifc"), DataSection(folder / "before.ifc"));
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

namespace {

// Whole shared models through an edit, a validated save and a second reading: a site, building, storey, grid,
// column and beam created and one wall deleted. The model re-read from the file has every live instance, and
// written again gives the same data section, attribute by attribute. The models are read whole, which takes
// minutes under the sanitizers: the suite runs in the Release leg. With KESTREL_ROUNDTRIP_OUT set the written files
// stay in that folder (for the peer readers of ../shared/bench/anchors.sh).
class RoundTripOfWholeModels : public IfcCommandsTest {
 protected:
  RoundTripOfWholeModels()
      : IfcCommandsTest({L"_CmdDelete", L"_CmdCreateBeam", L"_CmdCreateColumn", L"_CmdUndoMark"}) {}
  void SetUp() override {
    // The display engine's process-wide objects: the creations mesh what they made.
    GL3D::JoinGlobalObjects(m_displayObjects);
    m_displayObjects.Build();
    m_context.m_modelListener = &m_listener;
  }
  void TearDown() override { m_displayObjects.Release(); }
  STPIF::Instance* Id(int id) const { return m_model->FindInstanceById(id); }
  // The live instances by entity name.
  static std::map<CString, int> CountByEntity(const STPIF::STPHelper& model) {
    std::map<CString, int> counts;
    for (const auto& [sdai, instance] : model.GetDataInstMgr()->GetInstances())
      if (instance && !instance->IsDeleted()) ++counts[instance->GetEntName()];
    return counts;
  }

  FrameListener m_listener;
  UTIL::GlobalObjects m_displayObjects;
};

TEST_F(RoundTripOfWholeModels, CreatedAndDeletedElementsSaveValidatedAndReadBackAsWritten) {
  namespace fs = std::filesystem;
  const std::optional<CString> keep = PLATFORM::GetEnv(L"KESTREL_ROUNDTRIP_OUT");
  const fs::path folder = keep ? fs::path(PLATFORM::ToNativePath(*keep))
                               : fs::temp_directory_path() / ("kestrel-roundtrip-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const SysValBoolRestorer validation(L"ValidationAsWritingAIFCFile");
  GLOBAL::SysValHelper::SetBool(L"ValidationAsWritingAIFCFile", true);
  const auto roundTrip = [&](const char* name, const std::set<int>& invalidInSource) {
    const fs::path source = LIBUNITTEST::SharedDataFolder(KESTREL_SHARED_DATA_DIR) / "ifc" / name;
    KESTREL_REQUIRE(fs::exists(source), "the shared model " + source.string());
    ASSERT_NE(m_context.OpenDocument(PLATFORM::FromNativePath(source.string())), nullptr);
    m_model = GetSTPHelper();
    m_doc = GetActiveVelaMVDoc();
    const std::map<CString, int> before = CountByEntity(*m_model);

    STPIF::Instance* project = m_model->GetInstance(L"IfcProject");
    ASSERT_NE(project, nullptr);
    const int site = CmdAddSite().DlgAddSiteIF_Execute(static_cast<int>(project->GetId()), L"Round-trip site");
    const int building = CmdAddBuilding().DlgAddBuildingIF_Execute(site, L"Round-trip building", 1000.0);
    const int storey = CmdAddStorey().DlgAddStoreyIF_Execute(building, 4000.0, L"Round-trip storey");
    ASSERT_NE(Id(storey), nullptr);
    // The grid on the new storey and on the model's first: contained in the one, referred to by the other.
    const std::vector<STPIF::Instance*> storeys = m_model->GetDataInstMgr()->FindInstances(L"IfcBuildingStorey", true);
    ASSERT_FALSE(storeys.empty());
    ASSERT_NE(CmdAddGrid().DlgAddGridIF_Execute({Id(storey), storeys.front()}, GE3D::Point2d(0, 0), 0.0,
                                                L"5000 0 -3000 0", L"A  B", L"0 6000", L"1 2", L"Round-trip grid"),
              0);
    PSET::PropertyReal x(nullptr, L"", 300.0), y(nullptr, L"", 300.0), height(nullptr, L"", 3000.0);
    PSET::PropertyPoint3d foot(nullptr, L"", GE3D::Point3d(0, 0, 0));
    Run(L"_CmdCreateColumn", {&x, &y, &height, &foot});
    PSET::PropertyPoint3d start(nullptr, L"", GE3D::Point3d(0, 0, 3000)),
        end(nullptr, L"", GE3D::Point3d(6000, 0, 3000));
    Run(L"_CmdCreateBeam", {&start, &end});
    const std::vector<STPIF::Instance*> walls = m_model->GetDataInstMgr()->FindInstances(L"IfcWall", true);
    ASSERT_FALSE(walls.empty());
    const int wall = static_cast<int>(walls.front()->GetId());
    PSET::PropertyInt wallId(nullptr, L"", wall);
    Run(L"_CmdDelete", {&wallId});
    ASSERT_TRUE(Id(wall) == nullptr || Id(wall)->IsDeleted());
    const std::map<CString, int> edited = CountByEntity(*m_model);
    for (const wchar_t* entity : {L"IfcSite", L"IfcBuilding", L"IfcBuildingStorey", L"IfcGrid", L"IfcColumn",
                                  L"IfcBeam", L"IfcRelReferencedInSpatialStructure"}) {
      const auto count = [entity](const std::map<CString, int>& counts) {
        const auto found = counts.find(entity);
        return found == counts.end() ? 0 : found->second;
      };
      EXPECT_EQ(count(before) + 1, count(edited)) << PLATFORM::WideToUtf8(entity);
    }

    // The validated save refuses only what the source file itself holds unset; the file is then written as read.
    const fs::path written = folder / ("roundtrip_" + std::string(name));
    std::set<int> refused;
    try {
      GetCurrentDbDatabaseIfc()->SaveAs(CString(written.string()));
    } catch (const CString& text) {
      const std::wstring message = text.Str();
      for (size_t at = message.find(L'#'); at != std::wstring::npos; at = message.find(L'#', at + 1))
        refused.insert(static_cast<int>(std::wcstol(message.c_str() + at + 1, nullptr, 10)));
    }
    EXPECT_EQ(invalidInSource, refused);
    if (!refused.empty()) {
      GLOBAL::SysValHelper::SetBool(L"ValidationAsWritingAIFCFile", false);
      GetCurrentDbDatabaseIfc()->SaveAs(CString(written.string()));
      GLOBAL::SysValHelper::SetBool(L"ValidationAsWritingAIFCFile", true);
    }
    ASSERT_TRUE(fs::exists(written));
    const std::unique_ptr<STPIF::STPHelper> reread(
        STPIF::STPHelper::Open(PLATFORM::FromNativePath(written.string()), nullptr, nullptr, nullptr));
    ASSERT_NE(reread, nullptr);
    EXPECT_TRUE(reread->GetReadMessages().empty()) << PLATFORM::WideToUtf8(reread->GetReadMessages().front().View());
    EXPECT_EQ(edited, CountByEntity(*reread));
    const fs::path again = folder / ("roundtrip_again_" + std::string(name));
    reread->Write(PLATFORM::FromNativePath(again.string()).GetString(), refused.empty());
    EXPECT_EQ(DataSection(written), DataSection(again));
    int live = 0;
    for (const auto& [entity, count] : edited) live += count;
    std::printf("%s: %d live instances written, wall #%d deleted\n", name, live, wall);
    fs::remove(again);
    m_context.CloseDocument(m_doc);
  };
  // The house's own file has five space boundaries without the RelatedBuildingElement that IFC4 requires.
  const std::pair<const char*, std::set<int>> models[] = {{"duplex.ifc", {}},
                                                          {"AC20-FZK-Haus.ifc", {77426, 77953, 77981, 78009, 78592}}};
  for (const auto& [name, invalidInSource] : models) {
    SCOPED_TRACE(name);
    try {
      roundTrip(name, invalidInSource);
    } catch (const EXCEPTION::ExceptionA& e) {
      ADD_FAILURE() << PLATFORM::WideToUtf8(e.GetMessage().View());
    } catch (const CString& text) {  // a failed write
      ADD_FAILURE() << PLATFORM::WideToUtf8(text.View());
    }
  }
  if (!keep) fs::remove_all(folder);
}

}  // namespace
