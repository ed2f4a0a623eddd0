// Tests of the values a read model holds: the program's texts of each kind of attribute and element, types,
// selects, references, and reading values from text.
#include <gtest/gtest.h>

#include <sstream>

#include "LibSdai/SelectTypeDescriptor.h"
#include "SdaiTestModels.h"

namespace {

using SdaiTest::Model;

// Compares the values of read models with their expected texts, types and references, then reads
// new values from text. Cases that only look share the model Kinds() reads once and hands out as
// const; cases that write read their own from a short text, so no change reaches another case. The
// table-driven suites name an instance id and an attribute, fetch the value and compare its asStr.
// The StrToVal suite also checks the severity and the text left in the attribute afterwards.
const Model& Kinds() {
  static const std::unique_ptr<Model> model = SdaiTest::ReadFixture("kinds_ifc2x3.ifc");
  return *model;
}

TEST(KindsFixture, ReadsCleanly) {
  EXPECT_EQ(Kinds().file->Error().severity(), SEVERITY_NULL) << Kinds().file->Error().DetailMsg();
  EXPECT_EQ(Kinds().instances.InstanceCount(), 20);
}

// The text is the one asStr gives, which is not always the form in the file: an unset attribute
// gives an empty text, not $.
struct TextCase {
  std::int64_t id;
  const char* attribute;
  const char* text;
};
// GoogleTest prints a parameter through this operator, so a failure names the attribute, as in
// #5.ChangeAction.
std::ostream& operator<<(std::ostream& os, const TextCase& c) { return os << "#" << c.id << "." << c.attribute; }

class AttributeText : public ::testing::TestWithParam<TextCase> {};

TEST_P(AttributeText, IsTheProgramText) {
  EXPECT_EQ(Kinds().Attr(GetParam().id, GetParam().attribute).asStr(), GetParam().text);
}

// A BOOLEAN attribute reads TRUE or FALSE, while a LOGICAL keeps its dots (.U.). Inside a select
// the file form stays, as in IFCBOOLEAN(.T.). Enumeration items lose their dots, strings keep
// their quotes and escapes, an empty list is () and a derived slot is *.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AttributeText,
    ::testing::Values(TextCase{1, "FamilyName", "'Family'"}, TextCase{1, "Id", ""},
                      TextCase{1, "MiddleNames", "('M.','N.')"},
                      TextCase{2, "Name", "'It''s \\X2\\00C4\\X0\\'"}, TextCase{3, "ThePerson", "#1"},
                      TextCase{5, "ChangeAction", "ADDED"}, TextCase{5, "CreationDate", "1599195599"},
                      TextCase{5, "LastModifiedDate", ""}, TextCase{6, "Coordinates", "(0.,1.5,-2.E-07)"},
                      TextCase{9, "Dimensions", "*"}, TextCase{9, "Prefix", "MILLI"},
                      TextCase{10, "NominalValue", "IFCLABEL('x')"}, TextCase{11, "NominalValue", "IFCBOOLEAN(.T.)"},
                      TextCase{19, "NominalValue", "IFCLOGICAL(.F.)"},
                      TextCase{12, "Trim1", "(IFCPARAMETERVALUE(0.5),#6)"}, TextCase{12, "SenseAgreement", "TRUE"},
                      TextCase{18, "RepeatT", "FALSE"}, TextCase{14, "Magnitude", "1."},
                      TextCase{15, "SelfIntersect", ".U."}, TextCase{15, "Segments", "()"},
                      TextCase{16, "ValueComponent", "IFCLENGTHMEASURE(2.)"},
                      TextCase{17, "ControlPointsList", "(#6,#6)"}, TextCase{17, "ClosedCurve", ".F."},
                      TextCase{17, "SelfIntersect", ".U."},
                      TextCase{20, "NominalValue", "IFCCOMPOUNDPLANEANGLEMEASURE((1,2,-3))"},
                      TextCase{18, "Pixel", "(\"0FF0000\")"}));

// The index counts from 0 at the head of the list.
struct NodeCase {
  std::int64_t id;
  const char* attribute;
  int index;
  SingleLinkNode::Kind kind;
  const char* text;
};
std::ostream& operator<<(std::ostream& os, const NodeCase& c) {
  return os << "#" << c.id << "." << c.attribute << "[" << c.index << "]";
}

class NodeText : public ::testing::TestWithParam<NodeCase> {};

TEST_P(NodeText, IsTheProgramText) {
  const STEPaggregate* a = Kinds().Attr(GetParam().id, GetParam().attribute).Aggregate();
  ASSERT_NE(a, nullptr);
  const SingleLinkNode* n = a->GetHead();
  // The walk stops at the end of the list, so an index that is too large fails the check below
  // instead of following a null pointer.
  for (int i = 0; i < GetParam().index && n != nullptr; ++i) n = n->NextNode();
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->NodeKind(), GetParam().kind);
  EXPECT_EQ(n->asStr(), GetParam().text);
  EXPECT_FALSE(n->is_null());
  EXPECT_FALSE(n->IsDeleted());
}

// An element's own text can differ from its text within the list: the Pixel element is FF0000,
// while the list shows it in quotes with a leading 0. Both elements of Trim1 are Select nodes,
// even the one that holds a reference; a list of plain references such as ControlPointsList has
// Entity nodes.
INSTANTIATE_TEST_SUITE_P(
    Kinds, NodeText,
    ::testing::Values(NodeCase{1, "MiddleNames", 0, SingleLinkNode::Kind::String, "'M.'"},
                      NodeCase{6, "Coordinates", 0, SingleLinkNode::Kind::Real, "0."},
                      NodeCase{6, "Coordinates", 2, SingleLinkNode::Kind::Real, "-2.E-07"},
                      NodeCase{12, "Trim1", 0, SingleLinkNode::Kind::Select, "IFCPARAMETERVALUE(0.5)"},
                      NodeCase{12, "Trim1", 1, SingleLinkNode::Kind::Select, "#6"},
                      NodeCase{17, "ControlPointsList", 1, SingleLinkNode::Kind::Entity, "#6"},
                      NodeCase{18, "Pixel", 0, SingleLinkNode::Kind::Binary, "FF0000"}));

TEST(SelectValues, HoldAggregatesOfADefinedType) {
  const SDAI_Select* angle = Kinds().Attr(20, "NominalValue").Select();
  // The value is itself a list, so the select reports the list type and gives the elements through
  // Aggregate().
  EXPECT_EQ(angle->ValueType(), LIST_TYPE);
  ASSERT_NE(angle->Aggregate(), nullptr);
  // Two steps from the head lead to the third element of (1,2,-3).
  const SingleLinkNode* n = angle->Aggregate()->GetHead()->NextNode()->NextNode();
  EXPECT_EQ(n->NodeKind(), SingleLinkNode::Kind::Integer);
  EXPECT_EQ(static_cast<const IntNode*>(n)->value, -3);
}

TEST(NestedAggregates, AreListsOfLists) {
  auto m = SdaiTest::ReadData("#1=IFCCARTESIANPOINTLIST3D(((0.,0.,0.),(1.,0.,2.5)));\n", SdaiTest::Ifc4Registry());
  ASSERT_EQ(m->file->Error().severity(), SEVERITY_NULL) << m->file->Error().DetailMsg();
  STEPattribute& list = m->Attr(1, "CoordList");
  EXPECT_EQ(list.asStr(), "((0.,0.,0.),(1.,0.,2.5))");
  const SingleLinkNode* second = list.Aggregate()->GetHead()->NextNode();
  // The outer node must be of kind Aggregate before the cast to GenericAggrNode below, whose value
  // is the inner list.
  ASSERT_EQ(second->NodeKind(), SingleLinkNode::Kind::Aggregate);
  EXPECT_EQ(second->asStr(), "(1.,0.,2.5)");
  const STEPaggregate* inner = static_cast<const GenericAggrNode*>(second)->value;
  EXPECT_EQ(inner->EntryCount(), 3);
  EXPECT_EQ(static_cast<const RealNode*>(inner->GetTail())->value, 2.5);
  // The numbers in the input already have the form the writer uses (0., 2.5), so the output must
  // equal it exactly.
  EXPECT_EQ(m->WrittenData(), "#1=IFCCARTESIANPOINTLIST3D(((0.,0.,0.),(1.,0.,2.5)));\n");
}

// NonRefType looks through the named type an attribute is declared with, down to the basic one:
// CreationDate is a time stamp by declaration and reports sdaiINTEGER. It stops at a select,
// whatever value that holds: NominalValue of #10 holds a string and still gives sdaiSELECT.
TEST(AttributeTypes, FollowDefinedTypesAndMarkDerivedSlots) {
  EXPECT_EQ(Kinds().Attr(5, "CreationDate").NonRefType(), sdaiINTEGER);
  EXPECT_EQ(Kinds().Attr(14, "Magnitude").NonRefType(), sdaiREAL);
  EXPECT_EQ(Kinds().Attr(12, "SenseAgreement").NonRefType(), sdaiBOOLEAN);
  EXPECT_EQ(Kinds().Attr(15, "SelfIntersect").NonRefType(), sdaiLOGICAL);
  EXPECT_EQ(Kinds().Attr(10, "NominalValue").NonRefType(), sdaiSELECT);
  EXPECT_EQ(Kinds().Attr(3, "ThePerson").NonRefType(), sdaiINSTANCE);
  // The * in the file marks this slot as derived. The mark belongs to the single slot, so UnitType
  // of the same instance has none.
  EXPECT_TRUE(Kinds().Attr(9, "Dimensions").IsDerived());
  EXPECT_FALSE(Kinds().Attr(9, "UnitType").IsDerived());
  // The reference must lead to the very object the model holds under id 1, not to an equal one.
  EXPECT_EQ(Kinds().Attr(3, "ThePerson").Entity(), Kinds()[1]);
}

TEST(AttributeStorage, ExistsAlsoWhenUnsetAndWritingClearsTheUnsetState) {
  auto m = SdaiTest::ReadData("#1=IFCPERSON($,$,$,$,$,$,$,$);\n#2=IFCVECTOR($,$);\n");
  STEPattribute& family = m->Attr(1, "FamilyName");
  ASSERT_TRUE(family.is_null());
  // The storage pointer is there even while the attribute is unset, so a caller can write through
  // it without creating anything first. The write passes by the attribute, which must nevertheless
  // report itself as set afterwards.
  ASSERT_NE(family.String(), nullptr);
  *family.String() = "'Smith'";
  EXPECT_FALSE(family.is_null());
  EXPECT_EQ(family.asStr(), "'Smith'");
  STEPattribute& magnitude = m->Attr(2, "Magnitude");
  ASSERT_TRUE(magnitude.is_null());
  ASSERT_NE(magnitude.Real(), nullptr);
  *magnitude.Real() = 2.5;
  EXPECT_FALSE(magnitude.is_null());
  EXPECT_EQ(family.set_null(), SEVERITY_NULL);
  EXPECT_TRUE(family.is_null());
  // FamilyName was set and then unset again, so #1 is written as it was read; only the 2.5 of #2
  // remains.
  EXPECT_EQ(m->WrittenData(), "#1=IFCPERSON($,$,$,$,$,$,$,$);\n#2=IFCVECTOR($,2.5);\n");
}

TEST(SelectValues, KnowTheirTypeAndMembers) {
  const SDAI_Select* label = Kinds().Attr(10, "NominalValue").Select();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->ValueType(), sdaiSTRING);
  // This is the type of the value now held, found below the nested selects, whereas
  // GetTypeDescriptors gives the direct members, which are selects themselves.
  EXPECT_EQ(label->CurrentUnderlyingType()->Name(), "Ifclabel");
  EXPECT_EQ(Kinds().Attr(11, "NominalValue").Select()->ValueType(), sdaiBOOLEAN);
  EXPECT_EQ(Kinds().Attr(16, "ValueComponent").Select()->ValueType(), sdaiREAL);
  const auto members = label->GetTypeDescriptors();
  // The size must hold before the members are indexed; a wrong count ends the test here.
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members[0]->Name(), "Ifcmeasurevalue");
  EXPECT_EQ(members[1]->Name(), "Ifcsimplevalue");
  EXPECT_EQ(members[2]->Name(), "Ifcderivedmeasurevalue");
  // The second element of (IFCPARAMETERVALUE(0.5),#6) is the reference.
  const auto* point = static_cast<const SelectNode*>(Kinds().Attr(12, "Trim1").Aggregate()->GetHead()->NextNode());
  EXPECT_EQ(point->node->ValueType(), sdaiINSTANCE);
  EXPECT_EQ(point->node->Entity(), Kinds()[6]);
}

// One call of StrToVal on a new model made from data. A reference can be resolved only when
// withInstances passes the instance list. Where a warning is expected, after repeats the value
// from before the call.
struct StrToValCase {
  const char* data;
  std::int64_t id;
  const char* attribute;
  const char* text;
  bool withInstances;
  Severity severity;
  const char* after;  // asStr afterwards
};
std::ostream& operator<<(std::ostream& os, const StrToValCase& c) { return os << c.attribute << " <- " << c.text; }

class AttributeStrToVal : public ::testing::TestWithParam<StrToValCase> {};

TEST_P(AttributeStrToVal, ReadsTheTextOrChangesNothing) {
  const StrToValCase& c = GetParam();
  // Each case changes its model, so each reads its own.
  auto m = SdaiTest::ReadData(c.data);
  STEPattribute& a = m->Attr(c.id, c.attribute);
  EXPECT_EQ(a.StrToVal(c.text, c.withInstances ? &m->instances : nullptr), c.severity) << STEPattribute::LastError();
  EXPECT_EQ(a.asStr(), c.after);
}

// The instances provide the values from before each call: a label 'old' in #1, two coordinates in
// #2, an unset placement in #3 and the item PARAMETER in #5. A row that expects a failure finds
// these again.
const char* const kPropertyData =
    "#1=IFCPROPERTYSINGLEVALUE('P',$,IFCLABEL('old'),$);\n#2=IFCCARTESIANPOINT((1.,2.));\n"
    "#3=IFCLOCALPLACEMENT($,$);\n#4=IFCAXIS2PLACEMENT3D(#2,$,$);\n#5=IFCTRIMMEDCURVE($,(),(),.T.,.PARAMETER.);\n";

// An empty text and $ both unset the value and count as success. Type names and enumeration items
// are matched in any case of letters and come back in capitals. An integer in a list of reals is
// accepted, so (3,4.5,6.) becomes (3.,4.5,6.). Text left over after a complete value makes the
// whole read fail, as do an unknown type, an empty value and an id that does not exist.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttributeStrToVal,
    ::testing::Values(
        StrToValCase{kPropertyData, 1, "NominalValue", "IFCLABEL('ABC')", false, SEVERITY_NULL, "IFCLABEL('ABC')"},
        StrToValCase{kPropertyData, 1, "NominalValue", "IfcBoolean(.F.)", false, SEVERITY_NULL, "IFCBOOLEAN(.F.)"},
        StrToValCase{kPropertyData, 1, "NominalValue", "IFCMASSMEASURE(1.123)", false, SEVERITY_NULL,
                     "IFCMASSMEASURE(1.123)"},
        StrToValCase{kPropertyData, 1, "NominalValue", "IFCLOGICAL(.U.)", false, SEVERITY_NULL, "IFCLOGICAL(.U.)"},
        StrToValCase{kPropertyData, 1, "NominalValue", "", false, SEVERITY_NULL, ""},
        StrToValCase{kPropertyData, 1, "NominalValue", "$", false, SEVERITY_NULL, ""},
        StrToValCase{kPropertyData, 1, "NominalValue", "IFCNOSUCHTYPE(1)", false, SEVERITY_WARNING,
                     "IFCLABEL('old')"},
        StrToValCase{kPropertyData, 1, "NominalValue", "IFCLOGICAL()", false, SEVERITY_WARNING, "IFCLABEL('old')"},
        StrToValCase{kPropertyData, 1, "NominalValue", "IFCLABEL('x') junk", false, SEVERITY_WARNING,
                     "IFCLABEL('old')"},
        StrToValCase{kPropertyData, 4, "Location", "#2", true, SEVERITY_NULL, "#2"},
        StrToValCase{kPropertyData, 3, "RelativePlacement", "#4", true, SEVERITY_NULL, "#4"},
        StrToValCase{kPropertyData, 3, "RelativePlacement", "#4", false, SEVERITY_WARNING, ""},
        StrToValCase{kPropertyData, 3, "RelativePlacement", "#99", true, SEVERITY_WARNING, ""},
        StrToValCase{kPropertyData, 2, "Coordinates", "(3,4.5,6.)", false, SEVERITY_NULL, "(3.,4.5,6.)"},
        StrToValCase{kPropertyData, 2, "Coordinates", "(3,'x')", false, SEVERITY_WARNING, "(1.,2.)"},
        StrToValCase{kPropertyData, 5, "Trim1", "(IFCPARAMETERVALUE(0.5),#2)", true, SEVERITY_NULL,
                     "(IFCPARAMETERVALUE(0.5),#2)"},
        StrToValCase{kPropertyData, 5, "MasterRepresentation", ".cartesian.", false, SEVERITY_NULL, "CARTESIAN"},
        StrToValCase{kPropertyData, 5, "MasterRepresentation", ".NOPE.", false, SEVERITY_WARNING, "PARAMETER"},
        StrToValCase{kPropertyData, 5, "SenseAgreement", ".F.", false, SEVERITY_NULL, "FALSE"}));

TEST(AttributeStrToVal, KeepsTheStorageObjectsCallersHold) {
  auto m = SdaiTest::ReadData(kPropertyData);
  STEPattribute& a = m->Attr(1, "NominalValue");
  SDAI_Select* before = a.Select();
  ASSERT_EQ(a.StrToVal("IFCTEXT('t')"), SEVERITY_NULL);
  // The type changes from IFCLABEL to IFCTEXT, yet the select object must be filled in place: a
  // caller that fetched the pointer earlier would otherwise hold one the attribute no longer uses.
  EXPECT_EQ(a.Select(), before);
  EXPECT_EQ(before->asStr(), "IFCTEXT('t')");
}

TEST(SelectSTEPread, ReadsFromAStreamAndResolvesWithTheInstanceList) {
  auto m = SdaiTest::ReadData(kPropertyData);
  // This select is made from its descriptor alone and belongs to no attribute.
  SDAI_Select sel(static_cast<const SelectTypeDescriptor*>(
      SdaiTest::Ifc2x3Registry().FindType("IfcTrimmingSelect")));
  ErrorDescriptor err;
  std::istringstream text("#2");
  EXPECT_EQ(sel.STEPread(text, &err, &m->instances), SEVERITY_NULL);
  EXPECT_EQ(sel.Entity(), m->instances.FindFileId(2));
  std::istringstream typed("IFCPARAMETERVALUE(0.25)");
  // A typed value replaces the reference held before. It names no instance, so the instance list
  // can be left out.
  EXPECT_EQ(sel.STEPread(typed, &err), SEVERITY_NULL);
  EXPECT_EQ(sel.asStr(), "IFCPARAMETERVALUE(0.25)");
  std::istringstream bad("IFCLABEL('x')");
  // IFCLABEL is no member of this select, so the read fails and the 0.25 from the read before
  // stays.
  EXPECT_EQ(sel.STEPread(bad, &err), SEVERITY_WARNING);
  EXPECT_EQ(sel.asStr(), "IFCPARAMETERVALUE(0.25)");
  EXPECT_NE(err.DetailMsg().find("IFCLABEL is not a type of the select"), std::string::npos) << err.DetailMsg();
}

}  // namespace
