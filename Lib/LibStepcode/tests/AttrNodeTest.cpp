// Element variants and their undo units: one element of an aggregate read and changed through the scalar wrapper
// classes, one unit per change, no listener notice, and undo back to an unset element.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "AttrTestSupport.h"
#include "LibSdai/SDAI_Select.h"
#include "LibSdai/STEPaggregate.h"
#include "LibStepcode/AttrNode.h"
#include "LibStepcode/AttrNodeUndo.h"

namespace {

using STPIFTEST::TestModel;

// An aggregate attribute of a new instance, the owner of the elements the tests make.
struct Aggregate {
  // Must stay first: the initializers below use it, and members are initialized in the order of
  // their declaration.
  TestModel model{STPIF::kSchemaIFC2X3};
  SDAI_Application_instance* point = model.Create("IfcCartesianPoint");
  STEPattribute* attr = TestModel::AttrOf(point, "Coordinates");
  // The second instance created, so its file number is 2 and that of point is 1; the Inst case
  // expects these numbers.
  SDAI_Application_instance* target = model.Create("IfcCartesianPoint");
};

// One element kind: a new unset node appended to the aggregate, its wrapper, and two writes and a read.
struct NodeCase {
  // Used as the test name, so it has to be unique and free of spaces and punctuation.
  const char* label;
  std::function<std::unique_ptr<STPIF::Attr>(Aggregate&)> make;
  // For which, 0 writes the value that reads as first and 1 the one that reads as second.
  std::function<void(STPIF::Attr&, Aggregate&, int which)> set;
  std::function<std::string(STPIF::Attr&, Aggregate&)> read;
  const char* first;
  const char* second;
};

// The aggregate takes the node and the returned wrapper merely refers to it, so the wrapper may be
// deleted on its own but must not be used after the aggregate has dropped the node.
template <class TNode, class TVariant, class TWrapper>
std::unique_ptr<STPIF::Attr> MakeElement(Aggregate& a, TNode* node) {
  a.attr->Aggregate()->AddNode(node);
  // The node constructors take a value, so the node is made unset explicitly; undoing the first
  // change must lead back to this state.
  node->SetNull(true);
  return std::make_unique<TWrapper>(new TVariant(a.attr, &a.model, nullptr, node));
}

// The Str case expects the two bytes c3 a9 for U+00E9, so the conversion by CStringA has to yield
// UTF-8.
std::string Utf8(const CString& text) { return std::string(CStringA(text).GetString()); }

// Nodes of all these kinds go into the Coordinates list, which is declared to hold reals. That
// works because the variants read and write the node itself and take just the name and the owner
// from around it.
std::vector<NodeCase> Cases() {
  return {
      {"Int", [](Aggregate& a) { return MakeElement<IntNode, STPIF::AttrIntNode, STPIF::AttrInt>(a, new IntNode(7)); },
       [](STPIF::Attr& e, Aggregate&, int w) { dynamic_cast<STPIF::AttrInt&>(e).SetValue(w == 0 ? 1 : 2); },
       [](STPIF::Attr& e, Aggregate&) { return std::to_string(dynamic_cast<STPIF::AttrInt&>(e).GetValue()); }, "1",
       "2"},
      {"Real",
       [](Aggregate& a) { return MakeElement<RealNode, STPIF::AttrRealNode, STPIF::AttrReal>(a, new RealNode(0.0)); },
       [](STPIF::Attr& e, Aggregate&, int w) { dynamic_cast<STPIF::AttrReal&>(e).SetValue(w == 0 ? 0.5 : -4.0); },
       [](STPIF::Attr& e, Aggregate&) { return std::to_string(dynamic_cast<STPIF::AttrReal&>(e).GetValue()); },
       "0.500000", "-4.000000"},
      {"Str",
       [](Aggregate& a) {
         // The node stores file notation with its quotes, while SetValue and GetValue use plain
         // text; the apostrophe in a'b must survive the way there and back.
         return MakeElement<StringNode, STPIF::AttrStrNode, STPIF::AttrStr>(a, new StringNode("'old'"));
       },
       [](STPIF::Attr& e, Aggregate&, int w) {
         dynamic_cast<STPIF::AttrStr&>(e).SetValue(w == 0 ? CString(L"a'b") : CString(L"\u00e9"));
       },
       [](STPIF::Attr& e, Aggregate&) { return Utf8(dynamic_cast<STPIF::AttrStr&>(e).GetValue()); }, "a'b", "\xc3\xa9"},
      {"Logical",
       [](Aggregate& a) {
         return MakeElement<EnumNode, STPIF::AttrEnumNode, STPIF::AttrEnum>(a, new EnumNode(new SDAI_LOGICAL(0)));
       },
       [](STPIF::Attr& e, Aggregate&, int w) {
         // Written as a bare letter but read back with the dots, so T returns as .T. here.
         dynamic_cast<STPIF::AttrEnum&>(e).SetValue(w == 0 ? CString(L"T") : CString(L"U"));
       },
       [](STPIF::Attr& e, Aggregate&) {
         std::string text;
         for (const CString& v : dynamic_cast<STPIF::AttrEnum&>(e).GetValues()) text += Utf8(v);
         return text;
       },
       ".T.", ".U."},
      {"Inst",
       [](Aggregate& a) {
         return MakeElement<EntityNode, STPIF::AttrInstNode, STPIF::AttrInst>(a, new EntityNode(a.point));
       },
       [](STPIF::Attr& e, Aggregate& a, int w) {
         dynamic_cast<STPIF::AttrInst&>(e).SetValue(TestModel::WrapperOf(w == 0 ? a.target : a.point));
       },
       [](STPIF::Attr& e, Aggregate& a) {
         STPIF::Instance* inst = dynamic_cast<STPIF::AttrInst&>(e).GetValue();
         // A missing instance gives the word none, so a failure shows up as a readable text
         // instead of a null access.
         return inst == nullptr ? std::string("none")
                                : std::to_string(a.model.AttrOwnerIF_GetSdaiInstance(inst)->StepFileId());
       },
       "2", "1"},
      {"Binary",
       [](Aggregate& a) {
         return MakeElement<BinaryNode, STPIF::AttrBinaryNode, STPIF::AttrBinary>(a, new BinaryNode("ff"));
       },
       [](STPIF::Attr& e, Aggregate&, int w) {
         dynamic_cast<STPIF::AttrBinary&>(e).SetValue(w == 0 ? std::vector<std::uint8_t>{1, 2}
                                                             : std::vector<std::uint8_t>{0xfe});
       },
       [](STPIF::Attr& e, Aggregate&) {
         // Two hex digits for each byte, so the bytes 1 and 2 read as 0102.
         return std::string(STPIF::BinaryToStr(dynamic_cast<STPIF::AttrBinary&>(e).GetValue()).GetString());
       },
       "0102", "fe"},
  };
}

class ElementKinds : public ::testing::TestWithParam<NodeCase> {};

// The path is unset, first, second. Two undos lead back to unset, so a unit has to keep the null
// flag along with the value. Two redos lead forward, and one more undo shows that a unit still
// works after it has been replayed.
TEST_P(ElementKinds, ChangeUndoRedoWithoutNotice) {
  const NodeCase& c = GetParam();
  Aggregate a;
  std::unique_ptr<STPIF::Attr> element = c.make(a);
  EXPECT_EQ(element->GetName(), CString(L"Coordinates"));
  EXPECT_TRUE(element->IsNull());
  a.model.Mark();
  c.set(*element, a, 0);
  EXPECT_FALSE(element->IsNull());  // the written value is the one the file gets
  EXPECT_EQ(c.read(*element, a), c.first);
  a.model.Mark();
  c.set(*element, a, 1);
  EXPECT_EQ(c.read(*element, a), c.second);
  // One unit for each write; the marks are not counted.
  EXPECT_EQ(a.model.UnitCount(), 2);
  // The model has a listener, yet writing through an element variant tells it nothing. In the
  // aggregate tests the notice comes from the aggregate, once for each operation.
  EXPECT_EQ(a.model.NoticeCount(), 0u);

  a.model.m_undo->Undo();
  EXPECT_EQ(c.read(*element, a), c.first);
  a.model.m_undo->Undo();
  EXPECT_TRUE(element->IsNull());  // back to the unset element it was
  a.model.m_undo->Redo();
  EXPECT_FALSE(element->IsNull());
  EXPECT_EQ(c.read(*element, a), c.first);
  a.model.m_undo->Redo();
  EXPECT_EQ(c.read(*element, a), c.second);
  a.model.m_undo->Undo();
  EXPECT_EQ(c.read(*element, a), c.first);
  EXPECT_EQ(a.model.NoticeCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Nodes, ElementKinds, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.label); });

// GetValue does not look at the null flag, so 42 comes back although the element counts as unset.
// Callers have to ask IsNull before they rely on the value.
TEST(ElementVariant, UnsetElementStillReadsItsStoredValue) {
  Aggregate a;
  auto* node = new IntNode(42);
  auto element = MakeElement<IntNode, STPIF::AttrIntNode, STPIF::AttrInt>(a, node);
  EXPECT_TRUE(element->IsNull());
  EXPECT_EQ(dynamic_cast<STPIF::AttrInt&>(*element).GetValue(), 42);
}

TEST(ElementVariant, ReferenceSetToNoneKeepsTheOldReference) {
  Aggregate a;
  // The cast gives the null a pointer type, so that the constructor taking an instance is chosen.
  auto element = MakeElement<EntityNode, STPIF::AttrInstNode, STPIF::AttrInst>(
      a, new EntityNode(static_cast<SDAI_Application_instance*>(nullptr)));
  auto& inst = dynamic_cast<STPIF::AttrInst&>(*element);
  inst.SetValue(TestModel::WrapperOf(a.target));
  EXPECT_FALSE(element->IsNull());
  // Setting null marks the element as unset and leaves the stored reference alone, so GetValue
  // still returns the target. A test for a null result therefore does not detect an unset
  // reference; IsNull does.
  inst.SetValue(nullptr);
  EXPECT_TRUE(element->IsNull());
  EXPECT_EQ(inst.GetValue(), TestModel::WrapperOf(a.target));
}

TEST(ElementVariant, DeletingTheWrapperLeavesTheNode) {
  Aggregate a;
  auto* node = new IntNode(5);
  auto element = MakeElement<IntNode, STPIF::AttrIntNode, STPIF::AttrInt>(a, node);
  // Destroying the wrapper must not free the node, which belongs to the aggregate; otherwise the
  // list head below would dangle.
  element.reset();
  EXPECT_EQ(a.attr->Aggregate()->GetHead(), node);
  EXPECT_EQ(node->value, 5);
}

TEST(ElementVariant, NullNodeFailsItsAssertion) {
  const STPIFTEST::AssertFailure failure = STPIFTEST::CaptureAssert([] { STPIF::_IsNull(nullptr); });
  EXPECT_TRUE(failure.thrown);
  EXPECT_EQ(failure.expression, L"node");
}

// GCC 12 takes the node's destroying operator delete (which destroys the node and then frees it with the global
// operator delete) for a deallocation that does not match the global operator new that made the node, once the
// undo unit's destructor is inlined here: a false report of its -Wmismatched-new-delete, which does not know
// destroying deletes. Only this test is left out of that check.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
TEST(ElementUndoUnit, DroppedUnitLeavesTheValue) {
  Aggregate a;
  auto* node = new IntNode(1);
  a.attr->Aggregate()->AddNode(node);
  // The unit takes its copy of the value on construction, so it has to be made before the node
  // changes.
  auto* unit = new STPIF::Attr::Imp::UndoUnitModAttrNode1<IntNode>(node);
  node->value = 2;
  // Dropping a unit that was never undone must neither write the saved 1 back nor delete the node,
  // which is still in the list.
  delete unit;
  EXPECT_EQ(node->value, 2);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

TEST(ElementUndoUnit, SelectNodeSnapshotKeepsTheValue) {
  TestModel model(STPIF::kSchemaIFC2X3);
  SDAI_Application_instance* value = model.Create("IfcPropertySingleValue");
  STEPattribute* nominal = TestModel::AttrOf(value, "NominalValue");
  ASSERT_EQ(nominal->StrToVal("IFCLABEL('before')"), SEVERITY_NULL);
  // Copies the attribute's select, so the changes below affect the node and not the attribute.
  SelectNode node(new SDAI_Select(*nominal->Select()));
  // Declared after the node and so destroyed before it, since the unit keeps a pointer to the
  // node. It has to save the content of the select: a saved pointer to the same select would show
  // the new label after the undo.
  STPIF::Attr::Imp::UndoUnitModAttrNode2<SelectNode> unit(&node);
  ASSERT_EQ(node.StrToVal("IFCLABEL('after')"), SEVERITY_NULL);
  unit.Undo();
  EXPECT_EQ(node.asStr(), "IFCLABEL('before')");
  // Redo can restore the later label only if Undo saved it while putting the earlier one back.
  unit.Redo();
  EXPECT_EQ(node.asStr(), "IFCLABEL('after')");
}

}  // namespace
