// The instance wrapper: attributes by name in any case, derived attributes without wrappers, the label, typed
// access with undo and notices, references and their cycle guard, and wrappers made once on first use.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "DocumentSupport.h"
#include "InstanceImp.h"
#include "Lib3d/Base/Exception.h"
#include "LibPlatform/Caption.h"
#include "LibStepcode/Attr.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/LibStepcodeCommon.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "TestSupport.h"

using namespace STPIFTEST;
using namespace STPIFDOCTEST;
using STPIF::Instance;

namespace {

struct Model {
  Model() {
    const CString path(std::string(KESTREL_TEST_DATA_DIR) + "/instance_ifc4.ifc");
    document.reset(STPIF::STPHelper::Open(path, &listener, &undo.mgr, nullptr));
  }
  Instance* operator[](std::int64_t id) const { return document->FindInstanceById(id); }

  UndoSetup undo;
  RecordingListener listener;
  std::unique_ptr<STPIF::STPHelper> document;
};

TEST(InstanceAttrs, NamesMatchInAnyCase) {
  Model model;
  Instance* wall = model[1];
  STPIF::Attr* globalId = wall->GetAttr(L"globalid");
  ASSERT_NE(globalId, nullptr);
  EXPECT_EQ(globalId->GetName(), L"GlobalId");
  EXPECT_EQ(wall->GetStr(L"GLOBALID"), L"2O2Fr$t4X7Zf8NOew3FLOH");
  EXPECT_FALSE(wall->HasAttr(L"NoSuchAttribute"));
  EXPECT_EQ(wall->GetAttr(L"NoSuchAttribute"), nullptr);
  EXPECT_EQ(wall->FindAttrAggr(L"Name"), nullptr);
  std::vector<CString> names;
  for (STPIF::Attr* attr : wall->GetAttrs()) names.push_back(attr->GetName());
  EXPECT_EQ(names, (std::vector<CString>{L"GlobalId", L"OwnerHistory", L"Name", L"Description", L"ObjectType",
                                         L"ObjectPlacement", L"Representation", L"Tag", L"PredefinedType"}));
}

// Attributes a subtype redeclares as derived have no wrapper.
TEST(InstanceAttrs, DerivedAttributesHaveNoWrapper) {
  Model model;
  Instance* sub = model[10];
  EXPECT_FALSE(sub->HasAttr(L"WorldCoordinateSystem"));
  EXPECT_EQ(sub->GetInstance(L"WorldCoordinateSystem"), nullptr);
  const AssertFailure failure = CaptureAssert([&] { sub->IsNull(L"Precision"); });
  EXPECT_EQ(failure.expression, L"attr");
  EXPECT_EQ(failure.function, L"IsNull()");
  EXPECT_EQ(sub->GetInstance(L"ParentContext"), model[9]);
  EXPECT_FALSE(model[11]->HasAttr(L"Dimensions"));
}

TEST(InstanceLabel, EntityIdAndName) {
  Model model;
  EXPECT_EQ(Text(model[1]->GetDispName()), "IfcWall (#1) Wall one");
  EXPECT_EQ(Text(model[8]->GetDispName()), "IfcWall (#8) ");
  EXPECT_EQ(Text(model[4]->GetDispName()), "IfcCartesianPoint (#4) ");
  // The label reads the name without making the instance's wrappers, and shows a name set through them.
  for (std::int64_t id : {1, 4, 8}) EXPECT_FALSE(model[id]->GetImp()->HasAttrWrappers()) << id;
  model[1]->SetStr(L"name", L"Renamed");
  EXPECT_EQ(Text(model[1]->GetDispName()), "IfcWall (#1) Renamed");
}

// A caption is the label as a one-line caption shows it (PLATFORM::CaptionText), read from the first characters
// of the name alone: a name of megabytes, characters above the basic plane (stored as pairs of code units) and
// apostrophes are cut cleanly, and a label that fits is the label.
TEST(InstanceLabel, CaptionIsTheLabelCutAsACaptionShowsIt) {
  Model model;
  const std::size_t prefix = std::wstring_view(L"IfcWall (#1) ").size();
  const std::size_t room = PLATFORM::kMaxCaptionLength - prefix;
  const struct {
    const char* what;
    CString name;
  } cases[] = {
      {"short", L"Wall one"},
      {"a label as long as a caption", CString(L'f', static_cast<int>(room))},
      {"one character longer", CString(L'n', static_cast<int>(room + 1))},
      {"megabytes", CString(L'n', 5000000)},
      {"above the basic plane", CString(L'\U0001F600', 3000)},
      {"one character and then above the basic plane", L"a" + CString(L'\U0001F600', 3000)},
      {"apostrophes and accents", CString(std::wstring(2000, L'\'') + std::wstring(2000, L'\u00e9'))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    model[1]->SetStr(L"name", c.name);
    const CString label = model[1]->GetDispName();
    const CString caption = model[1]->GetCaption();
    EXPECT_EQ(caption, CString(PLATFORM::CaptionText(label.View())));
    EXPECT_LE(static_cast<std::size_t>(caption.GetLength()), PLATFORM::kMaxCaptionLength);
    EXPECT_EQ(caption.Find(L'\uFFFD'), -1);
    if (label.GetLength() <= static_cast<int>(PLATFORM::kMaxCaptionLength)) {
      EXPECT_EQ(caption, label);
    }
  }
  EXPECT_EQ(model[4]->GetCaption(), model[4]->GetDispName());
}

// Typed access: the kind's assertion for a missing attribute and for one of another kind.
struct KindCase {
  const char* what;
  std::int64_t id;
  std::function<void(Instance&)> call;
  const wchar_t* expression;
  const wchar_t* function;
};

class InstanceKindAssertion : public ::testing::TestWithParam<KindCase> {};

TEST_P(InstanceKindAssertion, FailsTheKindsAssertion) {
  Model model;
  const KindCase& c = GetParam();
  const AssertFailure failure = CaptureAssert([&] { c.call(*model[c.id]); });
  EXPECT_TRUE(failure.thrown) << c.what;
  EXPECT_EQ(failure.expression, c.expression) << c.what;
  EXPECT_EQ(failure.function, c.function) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, InstanceKindAssertion,
    ::testing::Values(
        KindCase{"GetInt of a string", 1, [](Instance& i) { i.GetInt(L"Name"); }, L"attrInt", L"GetInt()"},
        KindCase{"SetInt of a missing name", 1, [](Instance& i) { i.SetInt(L"Nope", 1); }, L"attrInt", L"SetInt()"},
        KindCase{"GetReal of a string", 1, [](Instance& i) { i.GetReal(L"Name"); }, L"attrReal", L"GetReal()"},
        KindCase{"SetReal of a reference", 1, [](Instance& i) { i.SetReal(L"ObjectPlacement", 1.0); }, L"attrReal",
                 L"SetReal()"},
        KindCase{"GetBool of a string", 1, [](Instance& i) { i.GetBool(L"Name"); }, L"attrBool", L"GetBool()"},
        KindCase{"SetBool of a string", 1, [](Instance& i) { i.SetBool(L"Name", true); }, L"attrBool", L"SetBool()"},
        KindCase{"SetLogical of a string", 1, [](Instance& i) { i.SetLogical(L"Name", GE3D::LOGICAL_TRUE); },
                 L"attrLogical", L"SetLogical()"},
        KindCase{"GetStr of an enumeration", 1, [](Instance& i) { i.GetStr(L"PredefinedType"); }, L"attrStr",
                 L"GetStr()"},
        KindCase{"SetStr of a reference", 1, [](Instance& i) { i.SetStr(L"ObjectPlacement", L"x"); }, L"attrStr",
                 L"SetStr()"},
        KindCase{"GetEnums of a string", 1, [](Instance& i) { i.GetEnums(L"Name"); }, L"attrEnum", L"GetEnums()"},
        KindCase{"SetEnum of a string", 1, [](Instance& i) { i.SetEnum(L"Name", L"STANDARD"); }, L"attrEnum",
                 L"SetEnum()"},
        KindCase{"SetInstance of a string", 1, [](Instance& i) { i.SetInstance(L"Name", nullptr); }, L"attrInst",
                 L"SetInstance()"},
        KindCase{"GetAttrAggr of a string", 1, [](Instance& i) { i.GetAttrAggr(L"Name"); }, L"attrAggr",
                 L"GetAttrAggr()"},
        KindCase{"GetInstances of a reference", 1, [](Instance& i) { i.GetInstances(L"ObjectPlacement"); }, L"g",
                 L"GetInstances()"},
        KindCase{"IsNull of a missing name", 1, [](Instance& i) { i.IsNull(L"Nope"); }, L"attr", L"IsNull()"}));

// Each setter records one unit and sends one notice; undo and redo swap the values silently.
TEST(InstanceSetters, RecordUndoAndNotify) {
  Model model;
  Instance* wall = model[1];
  Instance* storey = model[6];
  struct Step {
    std::function<void()> set;
    std::function<std::string()> read;
  };
  const std::vector<Step> steps = {
      {[&] { wall->SetStr(L"Name", L"Renamed"); }, [&] { return Text(wall->GetStr(L"Name")); }},
      {[&] { wall->SetEnum(L"PredefinedType", L"MOVABLE"); }, [&] { return Text(wall->GetEnum(L"PredefinedType")); }},
      {[&] { storey->SetReal(L"Elevation", 3.5); }, [&] { return std::to_string(storey->GetReal(L"Elevation")); }},
      {[&] { wall->SetInstance(L"ObjectPlacement", nullptr); },
       [&] { return std::to_string(wall->GetInstance(L"ObjectPlacement") != nullptr); }},
  };
  for (const Step& step : steps) {
    const std::string before = step.read();
    const std::size_t notices = model.listener.m_changed.size();
    model.undo.mgr.Add(new UTIL::UndoUnitMark());
    step.set();
    const std::string after = step.read();
    EXPECT_NE(after, before);
    EXPECT_EQ(model.listener.m_changed.size(), notices + 1);
    model.undo.mgr.Undo();
    EXPECT_EQ(step.read(), before);
    model.undo.mgr.Redo();
    EXPECT_EQ(step.read(), after);
    EXPECT_EQ(model.listener.m_changed.size(), notices + 1);
  }
}

TEST(InstanceReferences, InstanceAndSelectValues) {
  Model model;
  EXPECT_EQ(model[1]->GetInstance(L"ObjectPlacement"), model[2]);
  EXPECT_EQ(model[2]->GetInstance(L"RelativePlacement"), model[3]);  // a SELECT holding an instance
  EXPECT_EQ(model[5]->GetInstance(L"NominalValue"), nullptr);        // a SELECT holding a label
  EXPECT_EQ(model[1]->GetInstance(L"Name"), nullptr);
  EXPECT_EQ(model[1]->GetInstance(L"OwnerHistory"), nullptr);  // unset
  EXPECT_EQ(model[7]->GetInstances(L"RelatedElements"), (std::vector<Instance*>{model[1], model[8]}));
  // A reference to an instance marked deleted still resolves.
  model[2]->Delete();
  EXPECT_EQ(model[1]->GetInstance(L"ObjectPlacement"), model[2]);
}

TEST(InstanceReferences, ACycleIsRefusedAndNothingChanges) {
  Model model;
  Instance* placement = model[2];
  const std::size_t units = model.undo.mgr.GetUnits().size();
  const std::size_t notices = model.listener.m_changed.size();
  // #2 is relative to nothing yet; placing it relative to itself closes a cycle.
  try {
    placement->SetInstance(L"PlacementRelTo", placement);
    ADD_FAILURE() << "a reference to itself was accepted";
  } catch (const GE3D::Exception& e) {
    EXPECT_EQ(e.m_msg, L"There are infinite loops.");
  }
  EXPECT_TRUE(placement->IsNull(L"PlacementRelTo"));
  EXPECT_EQ(model.undo.mgr.GetUnits().size(), units);
  EXPECT_EQ(model.listener.m_changed.size(), notices);
  // A new placement relative to #2 is fine; then #2 relative to it is a cycle.
  Instance* other = model.document->CreateInstance(L"IfcLocalPlacement");
  other->SetInstance(L"PlacementRelTo", placement);
  EXPECT_THROW(placement->SetInstance(L"PlacementRelTo", other), GE3D::Exception);
  EXPECT_TRUE(placement->IsNull(L"PlacementRelTo"));
}

// The instances an attribute references, whatever its kind.
TEST(GetAttrInstances, CollectsWhatAttributesReference) {
  Model model;
  using Common = STPIF::LibStepcodeCommon;
  EXPECT_EQ(Common::GetAttrInstances(model[1], L"ObjectPlacement"), std::vector<Instance*>{model[2]});
  EXPECT_EQ(Common::GetAttrInstances(model[2], L"RelativePlacement"), std::vector<Instance*>{model[3]});
  EXPECT_TRUE(Common::GetAttrInstances(model[5], L"NominalValue").empty());  // a label
  EXPECT_EQ(Common::GetAttrInstances(model[7], L"RelatedElements"), (std::vector<Instance*>{model[1], model[8]}));
  EXPECT_TRUE(Common::GetAttrInstances(model[1], L"OwnerHistory").empty());  // unset
  EXPECT_TRUE(Common::GetAttrInstances(model[1], L"NoSuchAttribute").empty());
  EXPECT_TRUE(Common::GetAttrInstances(model[1], L"Name").empty());
}

// The wrappers are made once, on first use, whichever thread asks first.
TEST(InstanceAttrs, WrappersAreMadeOnceFromManyThreads) {
  Model model;
  const auto& pairs = model.document->GetInstMgr()->GetInstances();
  std::vector<std::vector<std::vector<STPIF::Attr*>>> seen(8);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < seen.size(); ++t) {
    threads.emplace_back([&, t] {
      for (const auto& pair : pairs) seen[t].push_back(pair.second->GetAttrs());
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t t = 1; t < seen.size(); ++t) EXPECT_EQ(seen[t], seen[0]) << t;
  for (std::size_t i = 0; i < pairs.size(); ++i) EXPECT_EQ(pairs[i].second->GetAttrs(), seen[0][i]);
}

// The geometry readers' reads without wrappers give what the wrappers give, and make none; where they cannot
// (another kind, SELECT elements, wrappers made already) they say so and the readers go through the wrappers.
struct DirectReadCase {
  const char* what;
  std::int64_t id;
  const wchar_t* name;
  bool references;                // ReadReferences, else ReadReals
  bool read;                      // whether the read without wrappers answers
  std::vector<std::int64_t> ids;  // references expected (by id)
  std::vector<double> reals;      // numbers expected
};

// A point's coordinates as the geometry readers take them.
std::vector<double> Components(const Instance* point) {
  const GE3D::Vector3d v = STPIF::LibStepcodeCommon().GetVector3d(point);
  return {v.x, v.y, v.z};
}

class InstanceDirectReads : public ::testing::TestWithParam<DirectReadCase> {};

TEST_P(InstanceDirectReads, AgreeWithTheWrappersAndMakeNone) {
  const DirectReadCase& c = GetParam();
  Model model;
  Instance* inst = model[c.id];
  ASSERT_NE(inst, nullptr);
  std::vector<Instance*> expected;
  for (std::int64_t id : c.ids) expected.push_back(model[id]);
  std::vector<Instance*> references;
  std::vector<double> reals;
  const bool read = c.references ? inst->ReadReferences(c.name, references) : inst->ReadReals(c.name, reals);
  EXPECT_EQ(read, c.read);
  EXPECT_FALSE(inst->GetImp()->HasAttrWrappers());
  if (read) {
    EXPECT_EQ(references, expected);
    EXPECT_EQ(reals, c.reals);
  } else {
    EXPECT_TRUE(references.empty());
    EXPECT_TRUE(reals.empty());
  }
  // The callers' answers, first without wrappers and then through them, are the same.
  if (c.references) {
    EXPECT_EQ(STPIF::LibStepcodeCommon::GetAttrInstances(inst, c.name), expected);
    inst->GetAttrs();
    EXPECT_EQ(STPIF::LibStepcodeCommon::GetAttrInstances(inst, c.name), expected);
  } else if (c.read) {
    EXPECT_EQ(Components(inst), c.reals);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InstanceDirectReads,
    ::testing::Values(DirectReadCase{"PointCoordinates", 12, L"Coordinates", false, true, {}, {1., 2., 3.}},
                      DirectReadCase{"NameInAnyCase", 12, L"cOORDINATES", false, true, {}, {1., 2., 3.}},
                      DirectReadCase{"LoopPolygon", 14, L"Polygon", true, true, {4, 12, 4}, {}},
                      DirectReadCase{"ListOfReferences", 7, L"RelatedElements", true, true, {1, 8}, {}},
                      DirectReadCase{"Reference", 1, L"ObjectPlacement", true, true, {2}, {}},
                      DirectReadCase{"UnsetReference", 1, L"OwnerHistory", true, true, {}, {}},
                      DirectReadCase{"SelectHoldingAnInstance", 2, L"RelativePlacement", true, true, {3}, {}},
                      DirectReadCase{"SelectHoldingALabel", 5, L"NominalValue", true, true, {}, {}},
                      DirectReadCase{"SelectElements", 13, L"AssignedItems", true, false, {1, 12}, {}},
                      DirectReadCase{"NotAReference", 1, L"Name", true, false, {}, {}},
                      DirectReadCase{"NoSuchAttribute", 1, L"NoSuchAttribute", true, false, {}, {}},
                      DirectReadCase{"NotNumbers", 14, L"Polygon", false, false, {}, {}},
                      DirectReadCase{"IntegersAreNoReals", 16, L"RefLatitude", false, false, {}, {}}),
    [](const auto& info) { return std::string(info.param.what); });

// The typed getters read scalars as the wrappers do, and make none.
TEST(InstanceDirectReads, ScalarsAsTheWrappersReadThem) {
  Model model;
  const auto read = [&] {
    std::vector<std::string> values;
    values.push_back(Text(model[1]->GetStr(L"globalid")));
    values.push_back(Text(model[1]->GetStr(L"ObjectType")));  // unset
    values.push_back(Text(model[1]->GetEnum(L"PredefinedType")));
    values.push_back(std::to_string(model[6]->GetReal(L"Elevation")));
    values.push_back(std::to_string(model[9]->GetInt(L"CoordinateSpaceDimension")));
    values.push_back(std::to_string(model[15]->GetBool(L"Orientation")));
    values.push_back(std::to_string(model[2]->GetInstance(L"RelativePlacement") == model[3]));
    values.push_back(std::to_string(model[5]->GetInstance(L"NominalValue") == nullptr));
    return values;
  };
  const std::vector<std::string> direct = read();
  for (std::int64_t id : {1, 2, 5, 6, 9, 15}) EXPECT_FALSE(model[id]->GetImp()->HasAttrWrappers()) << id;
  EXPECT_EQ(direct,
            (std::vector<std::string>{"2O2Fr$t4X7Zf8NOew3FLOH", "", "STANDARD", "0.000000", "3", "0", "1", "1"}));
  for (std::int64_t id : {1, 2, 5, 6, 9, 15}) model[id]->GetAttrs();
  EXPECT_EQ(read(), direct);
}

// A text read in place (the property search's names) is the wrapper's text, unset gives an empty one; another kind,
// a missing name or wrappers made already say no.
TEST(InstanceDirectReads, TextsAsTheWrappersReadThem) {
  Model model;
  struct Case {
    const wchar_t* name;
    bool read;
    const char* text;
  };
  const Case cases[] = {{L"globalid", true, "2O2Fr$t4X7Zf8NOew3FLOH"},
                        {L"ObjectType", true, ""},
                        {L"PredefinedType", false, ""},
                        {L"ObjectPlacement", false, ""},
                        {L"NoSuchAttribute", false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.name));
    CString text = L"before";
    EXPECT_EQ(model[1]->ReadText(c.name, text), c.read);
    EXPECT_EQ(Text(text), c.text);
    if (c.read) {
      EXPECT_EQ(text, model[1]->GetStr(c.name));
    }
  }
  EXPECT_FALSE(model[1]->GetImp()->HasAttrWrappers());
  model[1]->GetAttrs();
  CString text;
  EXPECT_FALSE(model[1]->ReadText(L"GlobalId", text));
  EXPECT_TRUE(text.IsEmpty());
}

// Once the wrappers exist an element may have been removed through them: the reads without wrappers step
// aside and the live elements are read.
TEST(InstanceDirectReadsAfterRemoval, ReadOnlyTheLiveElements) {
  Model model;
  Instance* loop = model[14];
  std::vector<Instance*> references;
  ASSERT_TRUE(loop->ReadReferences(L"Polygon", references));
  EXPECT_EQ(loop->GetInstances(L"Polygon"), (std::vector<Instance*>{model[4], model[12], model[4]}));
  loop->GetAttrAggr(L"Polygon")->GetAggrImp()->DeleteByIndex(1);
  EXPECT_FALSE(loop->ReadReferences(L"Polygon", references));
  EXPECT_EQ(loop->GetInstances(L"Polygon"), (std::vector<Instance*>{model[4], model[4]}));
  EXPECT_EQ(STPIF::LibStepcodeCommon::GetAttrInstances(loop, L"Polygon"), (std::vector<Instance*>{model[4], model[4]}));
  Instance* point = model[12];
  std::vector<double> reals;
  ASSERT_TRUE(point->ReadReals(L"Coordinates", reals));
  point->GetAttrAggr(L"Coordinates")->GetAggrImp()->DeleteByIndex(2);
  EXPECT_FALSE(point->ReadReals(L"Coordinates", reals));
  EXPECT_EQ(Components(point), (std::vector<double>{1., 2., 0.}));
}

// An aggregate attribute reports its elements through the instance.
TEST(InstanceAttrs, AggregatesByName) {
  Model model;
  STPIF::AttrAggr* coordinates = model[12]->GetAttrAggr(L"coordinates");
  ASSERT_NE(coordinates, nullptr);
  EXPECT_EQ(coordinates->GetValuesAsReal(), (std::vector<double>{1., 2., 3.}));
  EXPECT_EQ(model[12]->FindAttrAggr(L"Coordinates"), coordinates);
}

// The application's data counts its own deletions.
struct CountedData : ABSTRUCT::OBJECT {
  explicit CountedData(int& deleted) : m_deleted(deleted) {}
  ~CountedData() override { ++m_deleted; }
  int& m_deleted;
};

// The application's data and the attribute wrappers share the room an instance gets on first need: either may
// come first, each keeps what the other made, replacing the data deletes the old object, setting none makes no
// room, and the model deletes what is left.
TEST(InstanceAuxData, KeptBesideTheWrappersInEitherOrder) {
  struct Case {
    const char* what;
    bool wrappersFirst;
  };
  for (const Case c : {Case{"data first", false}, Case{"wrappers first", true}}) {
    SCOPED_TRACE(c.what);
    int deleted = 0;
    {
      Model model;
      Instance* wall = model[1];
      wall->SetAuxData(nullptr);
      EXPECT_EQ(wall->GetAuxData(), nullptr);
      EXPECT_FALSE(wall->GetImp()->HasAttrWrappers());
      std::vector<STPIF::Attr*> wrappers;
      if (c.wrappersFirst) wrappers = wall->GetAttrs();
      auto* first = new CountedData(deleted);
      wall->SetAuxData(first);
      EXPECT_EQ(wall->GetAuxData(), first);
      EXPECT_EQ(wall->GetImp()->HasAttrWrappers(), c.wrappersFirst);
      if (!c.wrappersFirst) wrappers = wall->GetAttrs();
      EXPECT_EQ(wall->GetAttrs(), wrappers);
      EXPECT_EQ(wall->GetAuxData(), first);
      wall->SetAuxData(first);  // the same object again: kept
      EXPECT_EQ(deleted, 0);
      auto* second = new CountedData(deleted);
      wall->SetAuxData(second);
      EXPECT_EQ(deleted, 1);
      EXPECT_EQ(wall->GetAuxData(), second);
      EXPECT_EQ(wall->GetAttrs(), wrappers);
      EXPECT_EQ(model[2]->GetAuxData(), nullptr);
    }
    EXPECT_EQ(deleted, 2);
  }
}

// An instance reaches the document's undo manager, listener and schema: its attributes' edits are recorded and
// told there, and a model opened without either records and tells nothing.
TEST(InstanceOwner, TheDocumentsUndoManagerListenerAndSchema) {
  Model model;
  const STPIF::Instance::Imp* imp = model[1]->GetImp();
  EXPECT_EQ(imp->AttrOwnerIF_GetUndoMgr(), &model.undo.mgr);
  EXPECT_EQ(imp->AttrOwnerIF_GetListener(), &model.listener);
  EXPECT_EQ(imp->AttrOwnerIF_GetSchemaId(), model.document->GetSchema());
  const CString path(std::string(KESTREL_TEST_DATA_DIR) + "/instance_ifc4.ifc");
  std::unique_ptr<STPIF::STPHelper> bare(STPIF::STPHelper::Open(path, nullptr, nullptr, nullptr));
  Instance* wall = bare->FindInstanceById(1);
  EXPECT_EQ(wall->GetImp()->AttrOwnerIF_GetUndoMgr(), nullptr);
  EXPECT_EQ(wall->GetImp()->AttrOwnerIF_GetListener(), nullptr);
  wall->SetStr(L"Name", L"Renamed");
  EXPECT_EQ(wall->GetStr(L"Name"), L"Renamed");
  wall->Delete();
  EXPECT_TRUE(wall->IsDeleted());
}

}  // namespace
