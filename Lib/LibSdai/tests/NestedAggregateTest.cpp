// Lists of lists (point lists, triangle indices, B-spline control nets and weights, AP214 surfaces): read whole,
// references inside resolved, deletion marks honoured at every depth, snapshots deep, and the text round-trips.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LibSdai/AggrTypeDescriptor.h"
#include "LibSdai/STEPaggregate.h"
#include "LibUnitTest/Prerequisite.h"
#include "SdaiTestModels.h"

namespace {

using SdaiTest::Model;

// Follows lists of lists from the file into nodes and back to text. Each element of such an outer
// list is a GenericAggrNode whose value is a list of its own, and Inner() fetches one by position.
// Cases that only look share the model Nested() reads once; those that mark, replace or add
// elements take their own from FreshNested(). The last case does the same walk over larger shared
// models.
const Model& Nested() {
  static const std::unique_ptr<Model> m = SdaiTest::ReadFixture("nested_ifc4.ifc", SdaiTest::Ifc4Registry());
  return *m;
}

// The caller owns the model and must keep it as long as it uses lists or nodes taken from it.
std::unique_ptr<Model> FreshNested() { return SdaiTest::ReadFixture("nested_ifc4.ifc", SdaiTest::Ifc4Registry()); }

// k counts from 0 and must be smaller than the number of elements, as the walk relies on it. The
// result is the live node, not a copy, so cases that edit cast the const away and change the model
// itself.
const GenericAggrNode& Inner(const STEPaggregate& outer, int k) {
  const SingleLinkNode* n = outer.GetHead();
  for (int i = 0; i < k; ++i) n = n->NextNode();
  EXPECT_EQ(n->NodeKind(), SingleLinkNode::Kind::Aggregate);
  return static_cast<const GenericAggrNode&>(*n);
}

// The text covers the whole attribute, with the outer parentheses.
struct NestedCase {
  std::int64_t id;
  const char* attr;
  const char* text;
  int outer;                       // elements of the outer list
  SingleLinkNode::Kind innerKind;  // kind of the inner lists' elements
};

class NestedLists : public ::testing::TestWithParam<NestedCase> {};

TEST_P(NestedLists, ReadWholeWithEveryInnerListAnAggregateNode) {
  const NestedCase& c = GetParam();
  const Model& m = Nested();
  ASSERT_EQ(m.file->Error().severity(), SEVERITY_NULL) << m.file->Error().DetailMsg();
  const STEPattribute& a = m.Attr(c.id, c.attr);
  EXPECT_EQ(a.asStr(), c.text);
  const STEPaggregate* outer = a.Aggregate();
  ASSERT_NE(outer, nullptr);
  // The count must be right before the loop, since Inner() walks up to element c.outer - 1.
  ASSERT_EQ(outer->EntryCount(), c.outer);
  for (int k = 0; k < c.outer; ++k) {
    const GenericAggrNode& inner = Inner(*outer, k);
    ASSERT_NE(inner.value, nullptr);
    EXPECT_FALSE(inner.is_null());
    // The inner list has to carry its own element type, apart from the outer list's.
    ASSERT_NE(inner.value->ElementType(), nullptr);
    for (const SingleLinkNode* e = inner.value->GetHead(); e != nullptr; e = e->NextNode()) {
      EXPECT_EQ(e->NodeKind(), c.innerKind) << c.attr << " element of list " << k;
    }
  }
}

// Rows of like shape differ in the kind of their inner elements: #20 holds reals, #21 integers and
// #10 references. Instance #11 appears twice, so that two nested lists in one instance are both
// covered.
INSTANTIATE_TEST_SUITE_P(
    Cases, NestedLists,
    ::testing::Values(NestedCase{10, "ControlPointsList", "((#1,#2),(#3,#4))", 2, SingleLinkNode::Kind::Entity},
                      NestedCase{11, "ControlPointsList", "((#1,#2),(#3,#4))", 2, SingleLinkNode::Kind::Entity},
                      NestedCase{11, "WeightsData", "((1.,0.5),(0.5,1.))", 2, SingleLinkNode::Kind::Real},
                      NestedCase{20, "CoordList", "((0.,0.,0.),(1.,0.,0.),(1.,1.,0.),(0.,1.,0.5))", 4,
                                 SingleLinkNode::Kind::Real},
                      NestedCase{21, "CoordIndex", "((1,2,3),(1,3,4))", 2, SingleLinkNode::Kind::Integer},
                      NestedCase{22, "Normals", "((0.,0.,1.),(0.,0.,1.))", 2, SingleLinkNode::Kind::Real},
                      NestedCase{22, "NormalIndex", "((1,1,1),(2,2,2))", 2, SingleLinkNode::Kind::Integer}));

TEST(NestedLists, ReferencesInsideInnerListsAreResolved) {
  const Model& m = Nested();
  const STEPaggregate* net = m.Attr(10, "ControlPointsList").Aggregate();
  // Position 1 is the second inner list, (#3,#4), so its head must be #3 and its tail #4.
  const STEPaggregate* second = Inner(*net, 1).value;
  // Compares pointers: a node with the right id in its text but another instance behind it would
  // fail.
  EXPECT_EQ(static_cast<const EntityNode*>(second->GetHead())->node, m[3]);
  EXPECT_EQ(static_cast<const EntityNode*>(second->GetTail())->node, m[4]);
}

TEST(NestedLists, TheFileWritesBackUnchanged) {
  const Model& m = Nested();
  const std::string data = m.WrittenData();
  for (const char* line :
       {"#11=IFCRATIONALBSPLINESURFACEWITHKNOTS(1,1,((#1,#2),(#3,#4)),.UNSPECIFIED.,.F.,.F.,.U.,(2,2),(2,2),(0.,1.),"
        "(0.,1.),.UNSPECIFIED.,((1.,0.5),(0.5,1.)));\n",
        "#22=IFCTRIANGULATEDFACESET(#20,((0.,0.,1.),(0.,0.,1.)),$,((1,2,3),(1,3,4)),((1,1,1),(2,2,2)));\n"}) {
    EXPECT_NE(data.find(line), std::string::npos) << line << "\nin\n" << data;
  }
  // Read again: the same text once more.
  auto again = SdaiTest::Read(m.Written(), SdaiTest::Ifc4Registry());
  EXPECT_EQ(again->file->Error().severity(), SEVERITY_NULL) << again->file->Error().DetailMsg();
  // The second output is compared with the first, so a text the writer has produced must survive
  // another read and write without any change.
  EXPECT_EQ(again->WrittenData(), data);
}

TEST(NestedLists, TheWriterLeavesOutMarkedInnerListsAndMarkedInnerElements) {
  auto m = FreshNested();
  STEPaggregate* coords = m->Attr(20, "CoordList").Aggregate();
  auto& second = const_cast<GenericAggrNode&>(Inner(*coords, 1));
  // The mark sits on the outer node, so the whole list (1.,0.,0.) drops out of the text. Nothing
  // is removed, and clearing the mark brings it back.
  second.SetDeleted(true);
  EXPECT_EQ(m->Attr(20, "CoordList").asStr(), "((0.,0.,0.),(1.,1.,0.),(0.,1.,0.5))");
  second.SetDeleted(false);
  // Now the mark sits on the last element of the inner list, which shrinks to (1.,0.) while its
  // outer node stays.
  second.value->GetTail()->SetDeleted(true);
  EXPECT_EQ(m->Attr(20, "CoordList").asStr(), "((0.,0.,0.),(1.,0.),(1.,1.,0.),(0.,1.,0.5))");
  EXPECT_NE(m->WrittenData().find("#20=IFCCARTESIANPOINTLIST3D(((0.,0.,0.),(1.,0.),(1.,1.,0.),(0.,1.,0.5)));"),
            std::string::npos);
}

TEST(NestedLists, ACopyIsDeepAndAssignmentPutsTheValueBackInPlace) {
  auto m = FreshNested();
  STEPaggregate* index = m->Attr(21, "CoordIndex").Aggregate();
  auto& live = const_cast<GenericAggrNode&>(Inner(*index, 0));
  // The 3 of (1,2,3) is marked before the copy is made, to see whether the copy takes marks inside
  // the inner list along.
  live.value->GetTail()->SetDeleted(true);
  const GenericAggrNode saved(live);  // an undo snapshot
  // With a shared inner list, the StrToVal below would change the snapshot too.
  ASSERT_NE(saved.value, live.value);
  EXPECT_EQ(saved.asStr(), "(1,2)");

  // Replace the live inner list as a whole, then put the snapshot back.
  live.SetDeleted(true);  // the outer mark belongs to the live node and must survive the assignment
  ASSERT_EQ(live.StrToVal("(7,8,9,10)"), SEVERITY_NULL);
  EXPECT_EQ(live.asStr(), "(7,8,9,10)");
  EXPECT_EQ(saved.asStr(), "(1,2)");
  // Assignment brings back the value, including the inner list, but leaves the live node's own
  // mark and its place in the outer list alone.
  live = saved;
  EXPECT_TRUE(live.IsDeleted());
  EXPECT_TRUE(live.IsLinked());
  live.SetDeleted(false);
  EXPECT_EQ(m->Attr(21, "CoordIndex").asStr(), "((1,2),(1,3,4))");
  // Clearing the mark makes the 3 appear again, which shows that the snapshot kept the marked
  // element and its mark instead of dropping it.
  live.value->GetTail()->SetDeleted(false);
  EXPECT_EQ(m->Attr(21, "CoordIndex").asStr(), "((1,2,3),(1,3,4))");
}

TEST(NestedLists, AnInnerListReadsReferencesThroughTheInstanceList) {
  auto m = FreshNested();
  STEPaggregate* net = m->Attr(10, "ControlPointsList").Aggregate();
  auto& first = const_cast<GenericAggrNode&>(Inner(*net, 0));
  EXPECT_NE(first.StrToVal("(#4,#3)"), SEVERITY_NULL) << "without the instance list a reference cannot be resolved";
  EXPECT_EQ(first.asStr(), "(#1,#2)");
  ASSERT_EQ(first.StrToVal("(#4,#3)", nullptr, &m->instances), SEVERITY_NULL) << STEPattribute::LastError();
  EXPECT_EQ(static_cast<const EntityNode*>(first.value->GetHead())->node, (*m)[4]);
  EXPECT_EQ(first.StrToVal("(1.,2.)", nullptr, &m->instances), SEVERITY_WARNING) << "reals are no points";
  // Only the first inner list has changed, and the failed read of reals left its (#4,#3) as it
  // was.
  EXPECT_EQ(m->Attr(10, "ControlPointsList").asStr(), "((#4,#3),(#3,#4))");
}

TEST(NestedLists, ANewElementOfAListOfListsKnowsItsInnerElementType) {
  auto m = FreshNested();
  STEPaggregate* coords = m->Attr(20, "CoordList").Aggregate();
  // The new node is in no list yet and belongs to the caller until AddNode takes it over.
  SingleLinkNode* node = coords->NewNode();
  ASSERT_NE(node, nullptr);
  ASSERT_EQ(node->NodeKind(), SingleLinkNode::Kind::Aggregate);
  EXPECT_TRUE(node->is_null());
  // The node can read its text before it is linked, because NewNode has already given it the inner
  // element type.
  ASSERT_EQ(node->StrToVal("(4.,5.,6.)"), SEVERITY_NULL) << STEPattribute::LastError();
  coords->AddNode(node);
  EXPECT_EQ(m->Attr(20, "CoordList").asStr(), "((0.,0.,0.),(1.,0.,0.),(1.,1.,0.),(0.,1.,0.5),(4.,5.,6.))");
}

TEST(NestedLists, AWholeAttributeOfListsReadsFromText) {
  auto m = FreshNested();
  STEPattribute& net = m->Attr(10, "ControlPointsList");
  // The number of inner lists may change, here from two to three, and an instance may occur more
  // than once.
  ASSERT_EQ(net.StrToVal("((#2,#1),(#4,#3),(#1,#1))", &m->instances), SEVERITY_NULL) << STEPattribute::LastError();
  EXPECT_EQ(net.asStr(), "((#2,#1),(#4,#3),(#1,#1))");
  // The first inner list is fine and only #99 does not exist. The attribute must not end up half
  // replaced.
  EXPECT_EQ(net.StrToVal("((#2,#1),(#99))", &m->instances), SEVERITY_WARNING);
  EXPECT_EQ(net.asStr(), "((#2,#1),(#4,#3),(#1,#1))") << "a failed read changes nothing";
}

// Every AP214 shared model, and the IFC4 model of swept surfaces, hold nested lists that read whole.
TEST(NestedLists, SharedModelsHoldWholeNestedLists) {
  namespace fs = std::filesystem;
  const fs::path root = LIBUNITTEST::SharedDataFolder(KESTREL_SHARED_DATA_DIR);
  // A file must be read with the registry of its own schema, so the two travel together.
  struct File {
    fs::path path;
    Registry* registry;
  };
  std::vector<File> files;
  if (fs::is_regular_file(root / "ifc/ISSUE_171_IfcSurfaceCurveSweptAreaSolid.ifc")) {
    files.push_back({root / "ifc/ISSUE_171_IfcSurfaceCurveSweptAreaSolid.ifc", &SdaiTest::Ifc4Registry()});
  }
  if (fs::is_directory(root / "step")) {
    for (const auto& e : fs::directory_iterator(root / "step")) files.push_back({e.path(), &SdaiTest::Ap214Registry()});
  }
  KESTREL_REQUIRE(!files.empty(), "the shared models at " << root);
  int nestedTotal = 0;
  for (const File& f : files) {
    SCOPED_TRACE(f.path.string());
    Model m;
    m.file = std::make_unique<STEPfile>(nullptr, nullptr, *f.registry, m.instances, f.path.string(), false);
    m.file->SetLineEnd("\n");
    // Milder severities compare greater, so a model with warnings is accepted and anything graver
    // ends the test.
    ASSERT_GE(m.file->Error().severity(), SEVERITY_WARNING) << m.file->Error().DetailMsg();
    for (SDAI_Application_instance* inst : m.instances.Instances()) {
      for (STEPattribute& a : inst->attributes) {
        const STEPaggregate* outer = a.Aggregate();
        // The pointer is null for an attribute that is no list.
        if (outer == nullptr) continue;
        for (const SingleLinkNode* n = outer->GetHead(); n != nullptr; n = n->NextNode()) {
          if (n->NodeKind() != SingleLinkNode::Kind::Aggregate) continue;
          ++nestedTotal;
          const auto* g = static_cast<const GenericAggrNode*>(n);
          ASSERT_NE(g->value, nullptr) << inst->StepFileId() << " " << a.Name();
          for (const SingleLinkNode* e = g->value->GetHead(); e != nullptr; e = e->NextNode()) {
            if (e->NodeKind() == SingleLinkNode::Kind::Entity) {
              // A null here means a reference inside an inner list that was never resolved.
              ASSERT_NE(static_cast<const EntityNode*>(e)->node, nullptr) << inst->StepFileId() << " " << a.Name();
            }
          }
        }
      }
    }
    auto again = SdaiTest::Read(m.Written(), *f.registry);
    EXPECT_EQ(again->WrittenData(), m.WrittenData());
  }
  // Without this count the test would also pass if no model held a nested list and the inner
  // checks never ran.
  EXPECT_GT(nestedTotal, 0);
}

}  // namespace
