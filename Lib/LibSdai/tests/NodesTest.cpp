// Tests of aggregate nodes and enumeration values: snapshots against adoption, assignment that copies the value
// and null flag only, the texts of BOOLEAN and LOGICAL values, and lists built and taken apart.
#include <gtest/gtest.h>

#include "LibSdai/EnumTypeDescriptor.h"
#include "LibSdai/SelectTypeDescriptor.h"
#include "SdaiTestModels.h"

namespace {

// Builds nodes, enumeration values and lists mostly in memory, and reads a short model where an
// attribute's own value or element type is needed. Ownership runs through the cases: a node takes
// over a fresh value but copies an owned one, AddNode gives a node to a list and TakeHead releases
// it again. The table for LOGICAL takes a number to the number kept, the text and the file form.
struct LogicalCase {
  int put;
  int asInt;
  const char* text;
  const char* written;
};
std::ostream& operator<<(std::ostream& os, const LogicalCase& c) { return os << c.put; }

class Logical : public ::testing::TestWithParam<LogicalCase> {};

TEST_P(Logical, NumbersTextsAndFileForm) {
  SDAI_LOGICAL v(GetParam().put);
  EXPECT_EQ(v.asInt(), GetParam().asInt);
  EXPECT_EQ(v.asStr(), GetParam().text);
  std::string out;
  v.STEPwrite(out);
  EXPECT_EQ(out, GetParam().written);
}

// 2 stands for unset, with an empty text but $ in the file; 3 is the value unknown, which is set
// and written .U. A number outside the range, such as 7, becomes 2.
INSTANTIATE_TEST_SUITE_P(Values, Logical,
                         ::testing::Values(LogicalCase{0, 0, ".F.", ".F."}, LogicalCase{1, 1, ".T.", ".T."},
                                           LogicalCase{2, 2, "", "$"}, LogicalCase{3, 3, ".U.", ".U."},
                                           LogicalCase{7, 2, "", "$"}));

TEST(Logical, ReadsItsTexts) {
  // The dots are optional, and the full word is accepted as well, in small letters too.
  EXPECT_EQ(SDAI_LOGICAL(".U.").asInt(), 3);
  EXPECT_EQ(SDAI_LOGICAL("T").asInt(), 1);
  EXPECT_EQ(SDAI_LOGICAL("false").asInt(), 0);
  // A null text gives an unset value. The cast makes the argument a text pointer.
  EXPECT_TRUE(SDAI_LOGICAL(static_cast<const char*>(nullptr)).is_null());
}

TEST(Boolean, TextsAreTrueAndFalse) {
  // Unlike LOGICAL, the text is a word, while the file form written below is still .F.
  EXPECT_EQ(SDAI_BOOLEAN(1).asStr(), "TRUE");
  EXPECT_EQ(SDAI_BOOLEAN(0).asStr(), "FALSE");
  EXPECT_EQ(SDAI_BOOLEAN().asStr(), "");
  EXPECT_EQ(SDAI_BOOLEAN().asInt(), 2);
  EXPECT_EQ(SDAI_BOOLEAN(".T.").asInt(), 1);
  std::string out;
  SDAI_BOOLEAN(0).STEPwrite(out);
  EXPECT_EQ(out, ".F.");
}

TEST(Enumeration, ByNumberAndByName) {
  const auto* type = static_cast<const EnumTypeDescriptor*>(SdaiTest::Ifc2x3Registry().FindType("IfcRoleEnum"));
  ASSERT_NE(type, nullptr);
  SDAI_Enum role(type);
  EXPECT_TRUE(role.is_null());
  EXPECT_EQ(role.asStr(), "");
  EXPECT_TRUE(role.put(std::string_view("engineer")));
  EXPECT_EQ(role.asStr(), "ENGINEER");
  const int n = role.asInt();
  // An unknown name is refused and the former item stays.
  EXPECT_FALSE(role.put(std::string_view("ASTRONAUT")));
  EXPECT_EQ(role.asInt(), n);
  // Moves to another item first, so that the put by number below has something to change back.
  EXPECT_TRUE(role.put(std::string_view(".ARCHITECT.")));
  role.put(n);
  EXPECT_EQ(role.asStr(), "ENGINEER");
  // A number that belongs to no item unsets the value.
  role.put(-1);
  EXPECT_TRUE(role.is_null());
  ErrorDescriptor err;
  EXPECT_EQ(role.StrToVal("NOPE", &err), SEVERITY_WARNING);
  EXPECT_NE(err.DetailMsg().find("'NOPE' is not an item"), std::string::npos);
}

TEST(EnumNode, AdoptsAFreshValueAndCopiesOneThatIsOwned) {
  auto* fresh = new SDAI_LOGICAL(1);
  EnumNode adopting(fresh);
  // The node holds the very object it was given and owns it from now on, so the test does not
  // delete it.
  EXPECT_EQ(adopting.node, fresh);
  EXPECT_EQ(adopting.asStr(), ".T.");
  EXPECT_FALSE(adopting.is_null());

  // A value a node already owns is copied: the new node keeps the value it had when it was made.
  EnumNode snapshot(adopting.node);
  EXPECT_NE(snapshot.node, adopting.node);
  adopting.node->put(0);
  EXPECT_EQ(snapshot.asStr(), ".T.");

  // So is the value an attribute owns.
  auto m = SdaiTest::ReadData("#1=IFCCOMPOSITECURVE((),.U.);\n");
  SDAI_Enum* owned = m->Attr(1, "SelfIntersect").Enum();
  EnumNode fromAttribute(owned);
  // If the node shared the attribute's object, the put(1) below would change its text as well.
  EXPECT_NE(fromAttribute.node, owned);
  owned->put(1);
  EXPECT_EQ(fromAttribute.asStr(), ".U.");
}

TEST(SelectNode, AdoptsAFreshSelectAndCopiesOneThatIsOwned) {
  auto m = SdaiTest::ReadData("#1=IFCPROPERTYSINGLEVALUE('p',$,IFCLABEL('x'),$);\n");
  SDAI_Select* owned = m->Attr(1, "NominalValue").Select();
  SelectNode snapshot(owned);
  EXPECT_NE(snapshot.node, owned);
  ASSERT_EQ(owned->StrToVal("IFCLABEL('y')"), SEVERITY_NULL);
  EXPECT_EQ(snapshot.asStr(), "IFCLABEL('x')");
  // Only the type comes from the owned select; the new object belongs to nobody, so the node can
  // adopt it, still unset.
  auto* fresh = new SDAI_Select(owned->SelectType());
  SelectNode adopting(fresh);
  EXPECT_EQ(adopting.node, fresh);
  EXPECT_TRUE(adopting.is_null());
}

TEST(Nodes, CopiesAreSnapshotsAndAssignmentCopiesValueAndNullFlagOnly) {
  IntAggregate list;
  list.AddNode(new IntNode(1));
  // The unset element goes between two others, so that its link to the next one can be checked
  // after the undo.
  auto* live = new IntNode();
  list.AddNode(live);
  list.AddNode(new IntNode(3));
  live->SetDeleted(true);

  // The saved copy of an unset element, then a write, then the undo.
  IntNode saved(*live);
  EXPECT_TRUE(saved.is_null());
  // The copy stands outside the list although its source is linked.
  EXPECT_FALSE(saved.IsLinked());
  live->value = 5;
  // The write sets the value and the null flag, and the undo must take both back.
  live->SetNull(false);
  *live = saved;
  EXPECT_TRUE(live->is_null());
  EXPECT_TRUE(live->IsDeleted());  // the mark stays
  EXPECT_TRUE(live->IsLinked());   // and so does the place in the list
  ASSERT_NE(live->NextNode(), nullptr);
  EXPECT_EQ(static_cast<IntNode*>(live->NextNode())->value, 3);

  StringNode a("'abc'");
  StringNode b(a);
  a.value = "'xyz'";
  EXPECT_EQ(b.asStr(), "'abc'");
  // Copies the text again; a and b remain separate.
  b = a;
  EXPECT_EQ(b.asStr(), "'xyz'");
}

TEST(Nodes, TextsOfEachKind) {
  EXPECT_EQ(IntNode(-4).asStr(), "-4");
  EXPECT_EQ(RealNode(0.5).asStr(), "0.5");
  EXPECT_EQ(RealNode(2.0).asStr(), "2.");
  EXPECT_EQ(StringNode("'a''b'").asStr(), "'a''b'");
  // Hexadecimal digits come out in capitals and the leading zero is kept. The file form adds the
  // quotes and one more digit in front: 0 and 0AFF make "00AFF".
  EXPECT_EQ(BinaryNode("0aff").asStr(), "0AFF");
  EXPECT_EQ(EnumNode(new SDAI_BOOLEAN(1)).asStr(), "TRUE");
  EXPECT_EQ(EnumNode(new SDAI_BOOLEAN(0)).asStr(), "FALSE");
  EXPECT_EQ(EnumNode(new SDAI_LOGICAL(3)).asStr(), ".U.");
  EXPECT_EQ(EntityNode().asStr(), "");
  std::string out;
  BinaryNode("0aff").STEPwrite(out);
  EXPECT_EQ(out, "\"00AFF\"");
}

TEST(Aggregates, ReadElementsWithOrWithoutParentheses) {
  LOGICALS logicals;
  ErrorDescriptor err;
  // A single element without parentheses makes a list of one.
  EXPECT_EQ(logicals.StrToVal(".F.", &err), SEVERITY_NULL);
  ASSERT_EQ(logicals.EntryCount(), 1);
  EXPECT_EQ(logicals.GetHead()->asStr(), ".F.");
  // The node can be given to another aggregate; the first no longer holds it.
  LOGICALS other;
  // TakeHead unlinks the node first; AddNode would refuse one that is still in a list.
  other.AddNode(logicals.TakeHead());
  EXPECT_EQ(logicals.EntryCount(), 0);
  EXPECT_EQ(other.asStr(), "(.F.)");
  // An empty text unsets the list, whereas Empty() further down leaves it set with no elements,
  // written as ().
  EXPECT_EQ(logicals.StrToVal("", &err), SEVERITY_NULL);
  EXPECT_EQ(logicals.GetHead(), nullptr);
  EXPECT_TRUE(logicals.is_null());

  RealAggregate reals;
  EXPECT_EQ(reals.StrToVal("(1,2.5)"), SEVERITY_NULL);
  EXPECT_EQ(reals.asStr(), "(1.,2.5)");
  // The 1 is valid and only 'x' fails, yet the list keeps both old elements.
  EXPECT_EQ(reals.StrToVal("(1,'x')"), SEVERITY_WARNING);
  EXPECT_EQ(reals.asStr(), "(1.,2.5)");
  reals.Empty();
  EXPECT_FALSE(reals.is_null());
  EXPECT_EQ(reals.asStr(), "()");
}

TEST(Aggregates, NewNodesFollowTheElementType) {
  auto m = SdaiTest::ReadData(
      "#1=IFCTRIMMEDCURVE($,(),(),.T.,.PARAMETER.);\n#2=IFCCARTESIANPOINT((0.,0.));\n"
      "#3=IFCPERSON($,$,$,('a'),$,$,$,$);\n");
  // Trim1 is empty, so the kind of the new node can come only from the list's element type, not
  // from a neighbour.
  STEPaggregate* trim = m->Attr(1, "Trim1").Aggregate();
  std::unique_ptr<SingleLinkNode> n(trim->NewNode());
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->NodeKind(), SingleLinkNode::Kind::Select);
  EXPECT_EQ(n->StrToVal("IFCPARAMETERVALUE(1.)"), SEVERITY_NULL);
  // The same node changes from a typed value to a reference.
  EXPECT_EQ(n->StrToVal("#2", nullptr, &m->instances), SEVERITY_NULL);
  EXPECT_EQ(n->asStr(), "#2");
  EXPECT_EQ(n->StrToVal("#2"), SEVERITY_WARNING);  // no instance list to resolve it in
  trim->AddNode(n.release());
  // The failed read just before has left the reference in place.
  EXPECT_EQ(m->Attr(1, "Trim1").asStr(), "(#2)");
  std::unique_ptr<SingleLinkNode> s(m->Attr(3, "MiddleNames").Aggregate()->NewNode());
  EXPECT_EQ(s->NodeKind(), SingleLinkNode::Kind::String);
  EXPECT_TRUE(s->is_null());
}

TEST(Aggregates, ALinkedNodeIsNotAddedTwice) {
  IntAggregate a;
  auto* n = new IntNode(1);
  a.AddNode(n);
  IntAggregate b;
  b.AddNode(n);  // refused: the node is in a's list
  // The node stays with a alone, so it has one owner and is freed once.
  EXPECT_EQ(b.EntryCount(), 0);
  EXPECT_EQ(a.EntryCount(), 1);
}

}  // namespace
