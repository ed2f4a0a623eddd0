// Aggregates over whole models: a model with lists of lists wrapped, changed elsewhere, written and read back with
// its lists unchanged; every aggregate of the shared models with lists of lists wraps.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "AttrTestSupport.h"
#include "LibSdai/STEPfile.h"
#include "LibStepcode/AttrAggr.h"
#include "LibUnitTest/Prerequisite.h"

namespace {

using STPIF::AttrAggr;
using STPIFTEST::TestModel;

// Every aggregate attribute of every instance of the model, wrapped.
std::vector<std::unique_ptr<AttrAggr>> WrapAll(TestModel& model) {
  std::vector<std::unique_ptr<AttrAggr>> out;
  // The wrappers are built on the addresses of the attribute and of the model, so callers declare
  // the model first and the returned vector is destroyed before it. Attributes whose Aggregate()
  // is null are skipped.
  for (SDAI_Application_instance* inst : model.m_instances.Instances()) {
    for (STEPattribute& a : inst->attributes) {
      if (a.Aggregate() != nullptr) out.push_back(std::make_unique<AttrAggr>(new AttrAggr::Imp(&a, &model)));
    }
  }
  return out;
}

// Keyed by file id, so two models can be compared whatever order their instances are listed in.
std::map<std::int64_t, std::string> Texts(const InstMgr& list) {
  std::map<std::int64_t, std::string> out;
  for (SDAI_Application_instance* inst : list.Instances()) out[inst->StepFileId()] = inst->STEPwrite();
  return out;
}

// Callers pass the number they gave to TestModel, so file and model work on one schema: 2 for the
// IFC files, 3 for those under step.
Registry& RegistryOf(int scm) { return STPIF::RegFacadeManager::GetReg(scm)->GetRegistry(); }

TEST(AggrModel, ListsOfListsSurviveAChangeElsewhereAWriteAndAReadBack) {
  TestModel model(2);
  STEPfile file(nullptr, nullptr, RegistryOf(2), model.m_instances,
                std::string(KESTREL_TEST_DATA_DIR) + "/nested_ifc4.ifc");
  ASSERT_EQ(file.Error().severity(), SEVERITY_NULL) << file.Error().DetailMsg();
  // Taken before wrapping, so a change caused by the wrapping itself would also show in the final
  // comparison.
  const auto before = Texts(model.m_instances);
  auto wrappers = WrapAll(model);

  // A change inside a list of lists, taken back by undo; then a change elsewhere that stays.
  AttrAggr* coordList = nullptr;
  AttrAggr* point1 = nullptr;
  // coordList ends as the last match and point1 stays at the first, which the check on #1 below
  // relies on.
  for (auto& w : wrappers) {
    if (w->GetName() == L"CoordList") coordList = w.get();
    if (w->GetName() == L"Coordinates" && point1 == nullptr) point1 = w.get();
  }
  ASSERT_NE(coordList, nullptr);
  ASSERT_NE(point1, nullptr);
  // One mark stands before both edits, so the single Undo() has to bring back the replaced first
  // element as well as the deleted one at index 3.
  model.m_undo->Add(new UTIL::UndoUnitMark());
  coordList->GetAggrImp()->SetValueAsAggrText(0, L"(9.,9.,9.)");
  coordList->GetAggrImp()->DeleteByIndices({3}, true);
  model.m_undo->Undo();
  point1->GetAggrImp()->SetValueAsReal(0, 5.);

  std::string written;
  file.SetLineEnd("\n");
  // Severities rise as problems get milder, with SEVERITY_NULL on top, so this accepts a user
  // message but not an incomplete or warning result.
  ASSERT_GE(file.WriteExchangeText(written, 0), SEVERITY_USERMSG) << file.Error().DetailMsg();
  InstMgr again;
  STEPfile reread(nullptr, nullptr, RegistryOf(2), again);
  reread.ReadExchangeBytes(written, "written");
  ASSERT_EQ(reread.Error().severity(), SEVERITY_NULL) << reread.Error().DetailMsg();
  auto after = Texts(again);
  // Sizes are compared first because after[1] would insert an empty entry if #1 were absent. Once
  // the changed point is checked, its old text is put back so that one map comparison covers all
  // other instances.
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after[1], "#1=IFCCARTESIANPOINT((5.,0.,0.));");
  after[1] = before.at(1);
  EXPECT_EQ(after, before);
  // Only strings are held in the maps, so the reread instances can be released here.
  again.DeleteInstances();
}

// The cached live-element lists belong to their model: a removal (and its undo) in one model retires that model's
// caches and leaves another model's valid.
TEST(AggrModel, ARemovalInOneModelLeavesAnotherModelsCacheValid) {
  TestModel first(2);
  TestModel second(2);
  const std::string path = std::string(KESTREL_TEST_DATA_DIR) + "/nested_ifc4.ifc";
  STEPfile firstFile(nullptr, nullptr, RegistryOf(2), first.m_instances, path);
  STEPfile secondFile(nullptr, nullptr, RegistryOf(2), second.m_instances, path);
  // Returns a pointer still owned by the vector, or null without a match. The cast gives both
  // returns the same type, as a deduced lambda return type requires.
  auto CoordList = [](std::vector<std::unique_ptr<AttrAggr>>& wrappers) {
    for (auto& w : wrappers) {
      if (w->GetName() == L"CoordList") return w.get();
    }
    return static_cast<AttrAggr*>(nullptr);
  };
  auto firstWrappers = WrapAll(first);
  auto secondWrappers = WrapAll(second);
  AttrAggr* a = CoordList(firstWrappers);
  AttrAggr* b = CoordList(secondWrappers);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->size(), 4u);  // builds the second model's cache
  // Both epochs are noted after loading and after the second cache exists, so what moves them
  // later comes from the deletion or its undo.
  const std::uint64_t secondEpoch = second.m_instances.MarkEpoch();
  const std::uint64_t firstEpoch = first.m_instances.MarkEpoch();

  first.Mark();
  a->GetAggrImp()->DeleteByIndices({1, 3}, true);
  EXPECT_GT(first.m_instances.MarkEpoch(), firstEpoch);
  EXPECT_EQ(second.m_instances.MarkEpoch(), secondEpoch);
  EXPECT_EQ(a->size(), 2u);
  EXPECT_EQ(b->size(), 4u);
  // Both models come from one file. Removing 1 and 3 from indices 0 to 3 leaves 0 and 2, so live
  // index 1 here is index 2 in the untouched model.
  EXPECT_EQ(a->GetValueAsStr(1), b->GetValueAsStr(2));

  first.m_undo->Undo();
  EXPECT_EQ(second.m_instances.MarkEpoch(), secondEpoch);
  // The undo must restore the elements at their old places, not just the count, hence the
  // comparison at index 3.
  EXPECT_EQ(a->size(), 4u);
  EXPECT_EQ(a->GetValueAsStr(3), b->GetValueAsStr(3));
}

// Wrapping every aggregate of the models whose lists hold lists never fails, and every element is wrapped.
TEST(AggrModel, EveryAggregateOfTheSharedModelsWraps) {
  namespace fs = std::filesystem;
  const fs::path root = STPIFTEST::SharedData();
  std::vector<std::pair<fs::path, int>> files;
  // Either source may be absent; the test needs at least one file from the two together.
  if (fs::is_regular_file(root / "ifc/ISSUE_171_IfcSurfaceCurveSweptAreaSolid.ifc")) {
    files.emplace_back(root / "ifc/ISSUE_171_IfcSurfaceCurveSweptAreaSolid.ifc", 2);
  }
  if (fs::is_directory(root / "step")) {
    for (const auto& e : fs::directory_iterator(root / "step")) files.emplace_back(e.path(), 3);
  }
  KESTREL_REQUIRE(!files.empty(), "the shared models at " << root);
  std::size_t innerLists = 0;
  for (const auto& [path, scm] : files) {
    SCOPED_TRACE(path.string());
    TestModel model(scm);
    STEPfile file(nullptr, nullptr, RegistryOf(scm), model.m_instances, path.string(), false);
    // Looser than the check on the nested file: warnings and incomplete data are accepted, input
    // errors are not.
    ASSERT_GE(file.Error().severity(), SEVERITY_WARNING) << file.Error().DetailMsg();
    const auto wrappers = WrapAll(model);
    ASSERT_FALSE(wrappers.empty());
    for (const auto& w : wrappers) {
      const std::size_t n = w->size();
      // Nothing has been deleted since reading, so the wrapper's live count must equal the count
      // of the underlying aggregate.
      ASSERT_EQ(n, static_cast<std::size_t>(w->GetAggrImp()->GetAggregate()->EntryCount()));
      for (std::size_t i = 0; i < n; ++i) {
        if (w->GetValueType(i) != STPIF::ATTRTYPE_AGGR) continue;
        ++innerLists;
        // The cast yields null for another wrapper class, so this checks that an inner list is
        // itself wrapped as an aggregate.
        auto* inner = dynamic_cast<AttrAggr*>(w->GetAttrs()[i]);
        ASSERT_NE(inner, nullptr);
        EXPECT_FALSE(w->GetAggrImp()->GetValueAsAggrText(i).IsEmpty());
        EXPECT_FALSE(w->GetValueAsStr(i).IsEmpty());
      }
    }
  }
  // Without this the test would pass even if no file held a list of lists.
  EXPECT_GT(innerLists, 0u);
}

}  // namespace
