// The reference searches over a real model large enough to be read in several blocks on several threads: each
// answer equal to a plain pass over the model in one thread, in model order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "DocumentSupport.h"
#include "LibSdai/References.h"
#include "LibSdai/SDAI_Application_instance.h"
#include "LibSdai/STEPattribute.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/References.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibUnitTest/Prerequisite.h"
#include "TestSupport.h"

// Strings built from short literals, which GCC 12 reports falsely (GCC bug 105329).
#include "LibUnitTest/Gcc12StringCopiesBegin.h"

using namespace STPIFTEST;
using namespace STPIFDOCTEST;

namespace {

// Each referrer with the names of its attributes that refer to a target, as one text per referrer.
std::vector<std::string> Texts(const std::vector<STPIF::Reference>& references) {
  std::vector<std::string> texts;
  for (const STPIF::Reference& reference : references) {
    std::string text = "#" + std::to_string(reference.referrer->GetId());
    for (const CString& name : reference.attrs) text += " " + Text(name);
    texts.push_back(text);
  }
  return texts;
}

// The plain pass: every data instance (deleted ones only with deletedToo) whose attributes hold a reference the
// test accepts, with those attributes' names.
template <class Accept>
std::vector<STPIF::Reference> PlainPass(const STPIF::STPHelper& model, bool deletedToo, Accept accept) {
  std::vector<STPIF::Reference> found;
  for (const auto& [sdai, wrapper] : model.GetDataInstMgr()->GetInstances()) {
    if (!sdai || !wrapper || (!deletedToo && sdai->IsDeleted())) continue;
    std::vector<CString> names;
    for (const STEPattribute& attr : sdai->attributes)
      if (SDAI::AnyReference(attr, accept)) names.push_back(CString(attr.Name()));
    if (!names.empty()) found.push_back({wrapper, std::move(names)});
  }
  return found;
}

// Every number an instance's attributes hold, in attribute order, as AnyReal hands them over: a plain REAL, a SELECT
// holding one, the elements of an aggregate held packed and as nodes, lists of lists; no integers, no unset values.
TEST(References, AnyRealHandsOverEveryNumberOfAnInstance) {
  struct Row {
    const char* name;
    const char* line;  // the instance #9
    std::vector<double> numbers;
  };
  const Row rows[] = {
      {"a point (a packed list)",
       "#9=IFCCARTESIANPOINT((1.5,-2.,1.7976931348623157E+308));",
       {1.5, -2.0, 1.7976931348623157e308}},
      {"plain numbers and a reference", "#9=IFCRECTANGLEPROFILEDEF(.AREA.,$,#1,4.,0.2);", {4.0, 0.2}},
      {"a select holding a number", "#9=IFCPROPERTYSINGLEVALUE('a',$,IFCLENGTHMEASURE(2.5E+11),$);", {2.5e11}},
      {"a select holding text", "#9=IFCPROPERTYSINGLEVALUE('a',$,IFCLABEL('3.'),$);", {}},
      {"integers and an unset number", "#9=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,$,#2,$);", {}},
      {"a list of lists", "#9=IFCCARTESIANPOINTLIST3D(((0.,1.,2.),(3.,4.,5.)));", {0, 1, 2, 3, 4, 5}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempFolder folder;
    const std::string data = std::string(
                                 "#1=IFCAXIS2PLACEMENT2D(#3,$);\n#2=IFCAXIS2PLACEMENT3D(#4,$,$);\n"
                                 "#3=IFCCARTESIANPOINT((0.,0.));\n#4=IFCCARTESIANPOINT((0.,0.,0.));\n") +
                             row.line + "\n";
    const std::string schema = std::string(row.line).find("POINTLIST") != std::string::npos ? "IFC4" : "IFC2X3";
    std::unique_ptr<STPIF::STPHelper> model(STPIF::STPHelper::Open(
        ToCString(folder.Write("numbers.ifc", ExchangeFile(schema, data))), nullptr, nullptr, nullptr));
    ASSERT_TRUE(model);
    const STPIF::Instance* instance = model->FindInstanceById(9);
    ASSERT_NE(nullptr, instance);
    std::vector<double> numbers;
    for (const STEPattribute& attr : instance->GetSdaiInstance()->attributes) {
      EXPECT_FALSE(SDAI::AnyReal(attr, [&](double value) {
        numbers.push_back(value);
        return false;
      }));
    }
    EXPECT_EQ(row.numbers, numbers);
    // An answer of true ends the walk at once.
    std::size_t asked = 0;
    bool stopped = false;
    for (const STEPattribute& attr : instance->GetSdaiInstance()->attributes) {
      stopped = SDAI::AnyReal(attr, [&](double) { return ++asked == 1; });
      if (stopped) break;
    }
    EXPECT_EQ(!row.numbers.empty(), stopped);
    EXPECT_EQ(row.numbers.empty() ? 0u : 1u, asked);
  }
}

TEST(References, ReadInBlocksAnswerAsOnePassInModelOrder) {
  const std::filesystem::path path = SharedData() / "ifc" / "Office_A_20110811.ifc";
  KESTREL_REQUIRE(std::filesystem::exists(path), "the shared model " << path);
  std::unique_ptr<STPIF::STPHelper> model(STPIF::STPHelper::Open(ToCString(path), nullptr, nullptr, nullptr));
  ASSERT_TRUE(model);
  const std::vector<STPIF::STPInstMgr::Pair>& instances = model->GetDataInstMgr()->GetInstances();
  // Several blocks of the search, the last one short.
  ASSERT_GT(instances.size(), 3u * 16384u);

  // Targets spread over the whole model: placements and representations are referred to from far away.
  std::vector<STPIF::Instance*> targets;
  for (std::size_t i = 0; i < instances.size(); i += instances.size() / 40) targets.push_back(instances[i].second);
  for (const wchar_t* entity : {L"IfcOwnerHistory", L"IfcBuildingStorey"}) {
    const std::vector<STPIF::Instance*> ofEntity = model->GetDataInstMgr()->FindInstances(entity, true);
    if (!ofEntity.empty()) targets.push_back(ofEntity.front());
  }
  std::unordered_set<const SDAI_Application_instance*> sdaiTargets;
  for (const STPIF::Instance* target : targets) sdaiTargets.insert(target->GetSdaiInstance());
  const auto isTarget = [&](const SDAI_Application_instance* target) { return sdaiTargets.contains(target); };

  const std::vector<STPIF::Reference> expected = PlainPass(*model, false, isTarget);
  ASSERT_GT(expected.size(), 1000u);  // the owner history is referred to all over the model
  EXPECT_EQ(Texts(expected), Texts(STPIF::FindReferences(*model, targets)));

  std::unordered_set<const SDAI_Application_instance*> referenced;
  for (const auto& [sdai, wrapper] : instances) {
    if (sdai->IsDeleted()) continue;
    for (const STEPattribute& attr : sdai->attributes)
      SDAI::AnyReference(attr, [&](const SDAI_Application_instance* t) {
        if (sdaiTargets.contains(t)) referenced.insert(t);
        return false;
      });
  }
  std::vector<STPIF::Instance*> expectedReferenced;
  for (STPIF::Instance* target : targets)
    if (referenced.contains(target->GetSdaiInstance())) expectedReferenced.push_back(target);
  EXPECT_EQ(expectedReferenced, STPIF::FindReferenced(*model, targets));

  // The referrers of one id: deleted referrers too, where FindReferences leaves them out.
  const std::vector<STPIF::Instance*> storeys = model->GetDataInstMgr()->FindInstances(L"IfcBuildingStorey", true);
  ASSERT_FALSE(storeys.empty());
  STPIF::Instance* storey = storeys.front();
  const std::int64_t id = storey->GetId();
  const auto hasId = [&](const SDAI_Application_instance* target) { return target->StepFileId() == id; };
  std::vector<STPIF::Reference> referrers = PlainPass(*model, true, hasId);
  ASSERT_GE(referrers.size(), 2u);
  referrers.back().referrer->Delete();
  std::vector<STPIF::Instance*> expectedReferrers;
  for (const STPIF::Reference& reference : referrers) expectedReferrers.push_back(reference.referrer);
  EXPECT_EQ(expectedReferrers, STPIF::FindReferrersOfId(*model, id));
  const std::vector<STPIF::Reference> live = STPIF::FindReferences(*model, {storey});
  EXPECT_EQ(referrers.size() - 1, live.size());
  for (const STPIF::Reference& reference : live) EXPECT_NE(referrers.back().referrer, reference.referrer);
  EXPECT_TRUE(STPIF::FindReferrersOfId(*model, -5).empty());

  // The referrers of several ids in one pass: each referrer of any of them, deleted ones too, in model order, with
  // the ids it refers to; each id's referrers are those of FindReferrersOfId.
  std::unordered_set<std::int64_t> ids{id, -5};
  for (const STPIF::Instance* target : targets) ids.insert(target->GetId());
  const std::vector<STPIF::ReferrerOfIds> ofIds = STPIF::FindReferrersOfIds(*model, ids);
  for (const std::int64_t one : ids) {
    std::vector<STPIF::Instance*> referrersOfOne;
    for (const STPIF::ReferrerOfIds& found : ofIds) {
      EXPECT_TRUE(std::is_sorted(found.ids.begin(), found.ids.end()));
      EXPECT_EQ(std::adjacent_find(found.ids.begin(), found.ids.end()), found.ids.end()) << "each id once";
      if (std::find(found.ids.begin(), found.ids.end(), one) != found.ids.end())
        referrersOfOne.push_back(found.referrer);
    }
    EXPECT_EQ(referrersOfOne, STPIF::FindReferrersOfId(*model, one)) << "#" << one;
  }
  EXPECT_TRUE(STPIF::FindReferrersOfIds(*model, {}).empty());

  // What one instance refers to, each once in attribute order: a referrer of the storey names it.
  for (const STPIF::Reference& reference : live) {
    const std::vector<STPIF::Instance*> referred = STPIF::FindReferredBy(*model, *reference.referrer);
    EXPECT_EQ(std::count(referred.begin(), referred.end(), storey), 1);
    EXPECT_EQ(std::unordered_set<STPIF::Instance*>(referred.begin(), referred.end()).size(), referred.size());
  }
  // A cartesian point refers to nothing.
  const std::vector<STPIF::Instance*> points = model->GetDataInstMgr()->FindInstances(L"IfcCartesianPoint", true);
  ASSERT_FALSE(points.empty());
  EXPECT_TRUE(STPIF::FindReferredBy(*model, *points.front()).empty());
}

// The index read once answers as a pass over the model at the time of the question: as read, after instances that
// referred to the targets went, and after a list lost its elements that referred to a deleted target.
TEST(References, AnIndexReadOnceAnswersAsAPassWhileTheModelOnlyLosesReferences) {
  const std::filesystem::path path = SharedData() / "ifc" / "Office_A_20110811.ifc";
  KESTREL_REQUIRE(std::filesystem::exists(path), "the shared model " << path);
  std::unique_ptr<STPIF::STPHelper> model(STPIF::STPHelper::Open(ToCString(path), nullptr, nullptr, nullptr));
  ASSERT_TRUE(model);
  const std::vector<STPIF::STPInstMgr::Pair>& instances = model->GetDataInstMgr()->GetInstances();
  std::vector<STPIF::Instance*> targets;
  for (std::size_t i = 0; i < instances.size(); i += instances.size() / 40) targets.push_back(instances[i].second);
  for (const wchar_t* entity : {L"IfcOwnerHistory", L"IfcBuildingStorey", L"IfcLocalPlacement"}) {
    const std::vector<STPIF::Instance*> ofEntity = model->GetDataInstMgr()->FindInstances(entity, true);
    if (!ofEntity.empty()) targets.push_back(ofEntity.front());
  }
  // An element of a containment's list: the list loses it below.
  const std::vector<STPIF::Instance*> containments =
      model->GetDataInstMgr()->FindInstances(L"IfcRelContainedInSpatialStructure", true);
  ASSERT_FALSE(containments.empty());
  STPIF::Instance* containment = containments.front();
  const std::vector<STPIF::Instance*> contained = containment->GetInstances(L"RelatedElements");
  ASSERT_GE(contained.size(), 2u);
  STPIF::Instance* element = contained.front();
  targets.push_back(element);

  const STPIF::ReferrerIndex index(*model);
  for (std::size_t i = 0; i < instances.size(); i += 997) {
    const std::span<const std::uint32_t> referrers = index.ReferrersAt(i);
    EXPECT_TRUE(std::is_sorted(referrers.begin(), referrers.end()));
  }
  EXPECT_TRUE(index.ReferrersAt(instances.size()).empty());
  const struct {
    const char* name;
    std::function<void()> change;
  } stages[] = {
      {"as read", [] {}},
      {"after a third of the targets' referrers went",
       [&] {
         const std::vector<STPIF::Reference> references = STPIF::FindReferences(*model, targets);
         for (std::size_t i = 0; i < references.size(); i += 3)
           if (references[i].referrer != containment) references[i].referrer->Delete();
       }},
      {"after the containment's list lost a deleted element",
       [&] {
         element->Delete();
         ASSERT_GE(STPIF::RemoveDeletedElements(*containment, L"RelatedElements"), 1u);
       }},
  };
  for (const auto& stage : stages) {
    SCOPED_TRACE(stage.name);
    stage.change();
    EXPECT_EQ(Texts(STPIF::FindReferences(*model, targets)), Texts(STPIF::FindReferences(index, targets)));
    EXPECT_EQ(STPIF::FindReferenced(*model, targets), STPIF::FindReferenced(index, targets));
    EXPECT_EQ(Texts(STPIF::FindReferences(*model, {element})), Texts(STPIF::FindReferences(index, {element})));
  }
  for (const STPIF::Reference& reference : STPIF::FindReferences(index, {element}))
    EXPECT_NE(reference.referrer, containment) << "the containment no longer lists it";
  EXPECT_TRUE(STPIF::FindReferences(index, {}).empty());
  EXPECT_TRUE(STPIF::FindReferenced(index, {nullptr}).empty());
}

}  // namespace

#include "LibUnitTest/Gcc12StringCopiesEnd.h"
