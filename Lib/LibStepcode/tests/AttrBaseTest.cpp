// The attribute wrapper base: name, type text and type description, null checks, the record-write-notify
// convention with and without undo manager and listener, and the automation hook.
#include <gtest/gtest.h>

#include <memory>

#include "AttrTestSupport.h"
#include "LibStepcode/AttrScalar.h"
#include "LibStepcode/TypeDesc.h"

namespace {

using STPIFTEST::TestModel;

// The owner is the route to the undo manager and the listener; the tests pass the model for it, or
// null to cut both off.
std::unique_ptr<STPIF::AttrInt> MakeInt(STEPattribute* attr, STPIF::AttrOwnerIF* owner) {
  return std::make_unique<STPIF::AttrInt>(new STPIF::AttrInt::Imp(attr, owner));
}

TEST(AttrBase, NameTypeTextAndTypeDescription) {
  TestModel model(STPIF::kSchemaIFC2X3);
  SDAI_Application_instance* history = model.Create("IfcOwnerHistory");
  auto date = MakeInt(TestModel::AttrOf(history, "CreationDate"), &model);
  EXPECT_EQ(date->GetName(), CString(L"CreationDate"));
  EXPECT_EQ(date->GetType(), STPIF::ATTRTYPE_INT);
  EXPECT_EQ(date->GetTypeString(), CString(L"TYPE Ifctimestamp = Integer"));
  // Descriptions are compared by pointer below: attributes of one declared type share a single
  // object, so a caller may compare addresses.
  STPIF::TypeDesc* desc = date->GetTypeDesc();
  ASSERT_NE(desc, nullptr);
  EXPECT_EQ(desc->GetName(), CString(L"Ifctimestamp"));
  // The same description for a second call and for another attribute of the same declared type.
  EXPECT_EQ(date->GetTypeDesc(), desc);
  auto modified = MakeInt(TestModel::AttrOf(history, "LastModifiedDate"), &model);
  EXPECT_EQ(modified->GetTypeDesc(), desc);
  // The Imp points back to its wrapper, so code that holds just the Imp can still reach the
  // wrapper.
  EXPECT_EQ(date->GetImp()->m_wrapper, date.get());
}

TEST(AttrBase, CheckNotNullTellsMissingFromUnset) {
  TestModel model(STPIF::kSchemaIFC2X3);
  auto date = MakeInt(TestModel::AttrOf(model.Create("IfcOwnerHistory"), "CreationDate"), &model);
  try {
    STPIF::Attr::CheckNotNull(date->GetImp());
    // FAIL returns from the test and throws nothing by default, so the handler below does not take
    // it for the expected exception.
    FAIL() << "an unset value passed";
  } catch (const GE3D::Exception& e) {
    EXPECT_EQ(e.m_msg, CString(L"Its attribute CreationDate is not set."));
  }
  STEPattribute* attr = date->GetImp()->m_stepAttr;
  // Stands in for an attribute that does not exist. CheckNotNull must report this case with its
  // own message, while IsNull fails its assertion on the pointer.
  date->GetImp()->m_stepAttr = nullptr;
  try {
    STPIF::Attr::CheckNotNull(date->GetImp());
    FAIL() << "a missing attribute passed";
  } catch (const GE3D::Exception& e) {
    EXPECT_EQ(e.m_msg, CString(L"An attribute it needs is missing."));
  }
  const STPIFTEST::AssertFailure failure = STPIFTEST::CaptureAssert([&] { date->IsNull(); });
  EXPECT_TRUE(failure.thrown);
  EXPECT_EQ(failure.expression, L"m_stepAttr");
  // The pointer has to be back before SetValue, which writes through it.
  date->GetImp()->m_stepAttr = attr;
  date->SetValue(5);
  EXPECT_NO_THROW(STPIF::Attr::CheckNotNull(date->GetImp()));
}

struct DocSetup {
  const char* name;
  bool withUndo;
  bool withListener;
};

class AttrChangeConvention : public ::testing::TestWithParam<DocSetup> {};

// The value must be written in all four combinations; the undo unit and the notice each depend on
// their own flag alone.
TEST_P(AttrChangeConvention, RecordsWhenItCanAndNotifiesOnce) {
  const DocSetup& s = GetParam();
  TestModel model(STPIF::kSchemaIFC2X3, s.withUndo, s.withListener);
  auto date = MakeInt(TestModel::AttrOf(model.Create("IfcOwnerHistory"), "CreationDate"), &model);
  date->SetValue(23);
  EXPECT_EQ(date->GetValue(), 23);
  EXPECT_EQ(model.UnitCount(), s.withUndo ? 1 : 0);
  EXPECT_EQ(model.NoticeCount(), s.withListener ? 1u : 0u);
  // front() on an empty list is undefined, so the wrapper is compared only where a notice was
  // expected.
  if (s.withListener) {
    EXPECT_EQ(model.m_recorder.m_changed.front(), date.get());
  }
}

// The tests are named by index because the setup names contain spaces, which gtest does not accept
// in a test name.
INSTANTIATE_TEST_SUITE_P(Documents, AttrChangeConvention,
                         ::testing::Values(DocSetup{"both", true, true}, DocSetup{"no undo manager", false, true},
                                           DocSetup{"no listener", true, false}, DocSetup{"neither", false, false}),
                         [](const auto& info) { return std::to_string(info.index); });

// A mark before each change makes two separate steps: unset, 1, 2. Two undos walk back to unset
// and two redos forward to 2. The notice count stays at the two from SetValue, and replaying adds
// no units.
TEST(AttrBase, UndoAndRedoSwapWithoutNotice) {
  TestModel model(STPIF::kSchemaIFC2X3);
  auto date = MakeInt(TestModel::AttrOf(model.Create("IfcOwnerHistory"), "CreationDate"), &model);
  model.Mark();
  date->SetValue(1);
  model.Mark();
  date->SetValue(2);
  ASSERT_EQ(model.NoticeCount(), 2u);
  model.m_undo->Undo();
  EXPECT_EQ(date->GetValue(), 1);
  model.m_undo->Undo();
  EXPECT_TRUE(date->IsNull());  // the value before the first change was unset
  model.m_undo->Redo();
  EXPECT_EQ(date->GetValue(), 1);
  model.m_undo->Redo();
  EXPECT_EQ(date->GetValue(), 2);
  EXPECT_EQ(model.NoticeCount(), 2u);
  EXPECT_EQ(model.UnitCount(), 2);
}

// A unit whose undo changes the attribute through its wrapper: nothing may be recorded while the manager replays.
class SetDuringUndo : public UTIL::UndoUnit {
 public:
  explicit SetDuringUndo(STPIF::AttrInt* attr) : m_attr(attr) {}
  // Goes through SetValue, the path that normally records a unit, so it would add one in the
  // middle of the replay if nothing held it back.
  void Undo() override { m_attr->SetValue(99); }
  void Redo() override {}
  // Not owned; the wrapper must still exist when the manager runs the unit.
  STPIF::AttrInt* m_attr;
};

TEST(AttrBase, SetWhileUndoRunsRecordsNothing) {
  TestModel model(STPIF::kSchemaIFC2X3);
  auto date = MakeInt(TestModel::AttrOf(model.Create("IfcOwnerHistory"), "CreationDate"), &model);
  model.m_undo->Add(new SetDuringUndo(date.get()));
  model.m_undo->Undo();
  EXPECT_EQ(date->GetValue(), 99);
  // The one unit is the SetDuringUndo added above; a recorded SetValue would make it two.
  EXPECT_EQ(model.UnitCount(), 1);
}

TEST(AttrBase, WithoutOwnerNothingIsRecordedOrTold) {
  TestModel model(STPIF::kSchemaIFC2X3);
  // The model has an undo manager and a listener, so the two zeros below come from the null owner
  // and not from missing services.
  auto date = MakeInt(TestModel::AttrOf(model.Create("IfcOwnerHistory"), "CreationDate"), nullptr);
  date->SetValue(4);
  EXPECT_EQ(date->GetValue(), 4);
  EXPECT_EQ(model.UnitCount(), 0);
  EXPECT_EQ(model.NoticeCount(), 0u);
}

// Twins that count what the wrapper does to them.
struct TwinCounts {
  int made = 0;
  int released = 0;
  int deleted = 0;
  // Kept for comparison only and never dereferenced.
  const void* backPointer = nullptr;
};
// Global because the factory is a plain function and cannot carry state; the test resets it before
// use.
TwinCounts g_twins;

class CountingTwin : public LibComServer::ComTwinA {
 public:
  ~CountingTwin() override { ++g_twins.deleted; }
  void ComSetBackPointer(LibComServer::ComInterfaceA* wrapper) override { g_twins.backPointer = wrapper; }
  // Counts and does not delete, so the test can tell the release from the destruction, and both
  // must happen once.
  void Release() override { ++g_twins.released; }
};

// Makes a twin for the int attribute kind and answers null for any other, so a wrapper asking with
// the wrong kind gets no twin.
LibComServer::ComTwinA* MakeCountingTwin(LibComServer::ComTwinKind kind) {
  if (kind != LibComServer::ComTwinKind::STEPAttributeInt) return nullptr;
  ++g_twins.made;
  return new CountingTwin;
}

TEST(AttrBase, TwinMadeOnFirstRequestAndReleasedWithTheWrapper) {
  TestModel model(STPIF::kSchemaIFC2X3);
  g_twins = {};
  // The factory is shared by the whole process, so the old one is kept and put back at the end.
  const LibComServer::ComTwinFactory old = LibComServer::GetComTwinFactory();
  LibComServer::SetComTwinFactory(nullptr);
  auto date = MakeInt(TestModel::AttrOf(model.Create("IfcOwnerHistory"), "CreationDate"), &model);
  // Without a factory there is no twin, and that answer must not be remembered: the request after
  // the factory is set has to make one.
  EXPECT_EQ(date->ComGetComObject(), nullptr);
  LibComServer::SetComTwinFactory(&MakeCountingTwin);
  LibComServer::ComTwinA* twin = date->ComGetComObject();
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(date->ComGetComObject(), twin);
  EXPECT_EQ(g_twins.made, 1);
  // The cast comes before the conversion to void pointer because a base class can lie at another
  // address than the whole object, and the twin was handed the base pointer.
  EXPECT_EQ(g_twins.backPointer, static_cast<LibComServer::ComInterfaceA*>(date.get()));
  date.reset();
  EXPECT_EQ(g_twins.released, 1);
  EXPECT_EQ(g_twins.deleted, 1);
  LibComServer::SetComTwinFactory(old);
}

}  // namespace
