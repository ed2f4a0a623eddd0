// Lists of two or more numbers and lists of lists of numbers are held packed: the same values, texts and element
// nodes as lists of nodes give, nodes made once on the first request even when several threads ask, and every
// other shape (one number, mixed, unset elements, typed values, numbers a select holds) read element by element.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "LibSdai/PackedNumbers.h"
#include "LibSdai/STEPaggregate.h"
#include "P21Scanner.h"
#include "SdaiTestModels.h"

// Strings built from short literals, which GCC 12 reports falsely (GCC bug 105329).
#include "LibUnitTest/Gcc12StringCopiesBegin.h"

namespace {

// "(first,first+1,...)" of count numbers, written as reals ("1.") or integers.
std::string Numbers(int count, bool reals, int first = 0) {
  std::string text = "(";
  for (int i = 0; i < count; ++i) text += (i ? "," : "") + std::to_string(first + i) + (reals ? "." : "");
  return text + ")";
}

// rows inner lists of three numbers.
std::string Rows(int rows, bool reals) {
  std::string text = "(";
  for (int r = 0; r < rows; ++r) text += (r ? "," : "") + Numbers(3, reals, 3 * r);
  return text + ")";
}

struct PackCase {
  const char* name;
  std::string instance;  // "#2=..." of an IFC4 file that also has #1=IFCCARTESIANPOINTLIST3D of 4 points
  const char* attr;
  bool packed;       // held packed after the read
  std::string text;  // the attribute's text
};

std::vector<PackCase> Cases() {
  return {
      {"PointRows", "#2=IFCCARTESIANPOINTLIST3D(" + Rows(6, true) + ");", "CoordList", true, Rows(6, true)},
      {"IndexRows", "#2=IFCTRIANGULATEDFACESET(#1,$,.T.," + Rows(6, false) + ",$);", "CoordIndex", true,
       Rows(6, false)},
      {"IntegersAsReals", "#2=IFCCARTESIANPOINTLIST3D(" + Rows(6, false) + ");", "CoordList", true, ""},
      {"FlatReals",
       "#2=IFCBSPLINECURVEWITHKNOTS(1,(#3,#4),.UNSPECIFIED.,.F.,.F.,(1,1)," + Numbers(20, true) + ",.UNSPECIFIED.);",
       "Knots", true, Numbers(20, true)},
      {"FewRows", "#2=IFCCARTESIANPOINTLIST3D(" + Rows(5, true) + ");", "CoordList", true, Rows(5, true)},
      {"PointCoordinates", "#2=IFCCARTESIANPOINT((1.5,-2.,3.E-05));", "Coordinates", true, "(1.5,-2.,3.E-05)"},
      {"PointOfIntegers", "#2=IFCCARTESIANPOINT((1,-2));", "Coordinates", true, "(1.,-2.)"},
      {"TwoIntegers",
       "#2=IFCBSPLINECURVEWITHKNOTS(1,(#3,#4),.UNSPECIFIED.,.F.,.F.,(1,1)," + Numbers(20, true) + ",.UNSPECIFIED.);",
       "KnotMultiplicities", true, "(1,1)"},
      {"OneNumber", "#2=IFCCARTESIANPOINT((5.));", "Coordinates", false, "(5.)"},
      {"UnsetCoordinate", "#2=IFCCARTESIANPOINT((1.,$));", "Coordinates", false, ""},
      {"MixedKinds", "#2=IFCCARTESIANPOINTLIST3D(((1,2.,3.)," + Rows(6, true).substr(1) + ");", "CoordList", false,
       "((1.,2.,3.)," + Rows(6, true).substr(1)},
      {"UnsetElement", "#2=IFCCARTESIANPOINTLIST3D(((1.,$,3.)," + Rows(6, true).substr(1) + ");", "CoordList", false,
       ""},
      {"IntegralRealsAsIndices", "#2=IFCTRIANGULATEDFACESET(#1,$,.T.," + Rows(6, true) + ",$);", "CoordIndex", false,
       Rows(6, false)},
  };
}

class PackedNumbers : public ::testing::TestWithParam<PackCase> {};

std::unique_ptr<SdaiTest::Model> ReadCase(const PackCase& c) {
  return SdaiTest::ReadData("#1=IFCCARTESIANPOINTLIST3D(((0.,0.,0.),(1.,0.,0.),(1.,1.,0.),(0.,1.,0.)));\n" +
                                c.instance + "\n#3=IFCCARTESIANPOINT((0.,0.));\n#4=IFCCARTESIANPOINT((1.,0.));\n",
                            SdaiTest::Ifc4Registry());
}

TEST_P(PackedNumbers, ReadAsTheSameValuesAndNodes) {
  const PackCase& c = GetParam();
  auto m = ReadCase(c);
  ASSERT_GE(m->file->Error().severity(), SEVERITY_WARNING) << m->file->Error().DetailMsg();
  STEPattribute& a = m->Attr(2, c.attr);
  const STEPaggregate* list = a.Aggregate();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->IsPacked(), c.packed);
  const std::string text = a.asStr();
  if (!c.text.empty()) {
    EXPECT_EQ(text, c.text);
  }
  // The file writes back what the attribute says, packed or not.
  EXPECT_NE(m->WrittenData().find(text), std::string::npos);
  // The nodes are those of the text, and the list stays as it was.
  const int count = list->EntryCount();
  int nodes = 0;
  for (const SingleLinkNode* n = list->GetHead(); n != nullptr; n = n->NextNode()) ++nodes;
  EXPECT_EQ(nodes, count);
  EXPECT_FALSE(list->IsPacked());
  EXPECT_EQ(a.asStr(), text);
}

INSTANTIATE_TEST_SUITE_P(Cases, PackedNumbers, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PackedNumbersNodes, IntegersOfARealListBecomeRealNodes) {
  auto m = ReadCase(Cases()[2]);
  const STEPaggregate* list = m->Attr(2, "CoordList").Aggregate();
  ASSERT_TRUE(list->IsPacked());
  EXPECT_EQ(m->Attr(2, "CoordList").asStr().substr(0, 12), "((0.,1.,2.),");
  const auto* row = static_cast<const GenericAggrNode*>(list->GetTail());
  ASSERT_EQ(row->NodeKind(), SingleLinkNode::Kind::Aggregate);
  const auto* last = static_cast<const RealNode*>(row->value->GetTail());
  ASSERT_EQ(last->NodeKind(), SingleLinkNode::Kind::Real);
  EXPECT_EQ(last->value, 17.0);
}

TEST(PackedNumbersNodes, ThreadsAskingAtOnceGetOneListOfNodes) {
  auto m = ReadCase(Cases()[0]);
  const STEPaggregate* list = m->Attr(2, "CoordList").Aggregate();
  ASSERT_TRUE(list->IsPacked());
  std::vector<const SingleLinkNode*> heads(8, nullptr);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < heads.size(); ++t) threads.emplace_back([&, t] { heads[t] = list->GetHead(); });
  for (std::thread& t : threads) t.join();
  for (const SingleLinkNode* head : heads) EXPECT_EQ(head, heads.front());
  EXPECT_EQ(list->EntryCount(), 6);
}

TEST(PackedNumbersNodes, CopiesAndChangesOfAPackedList) {
  auto m = ReadCase(Cases()[3]);
  STEPaggregate* knots = m->Attr(2, "Knots").Aggregate();
  ASSERT_TRUE(knots->IsPacked());
  STEPaggregate copy(*knots);
  EXPECT_TRUE(copy.IsPacked());
  EXPECT_EQ(copy.asStr(), Numbers(20, true));
  copy.AddNode(new RealNode(20.0));
  EXPECT_EQ(copy.asStr(), Numbers(21, true));
  EXPECT_EQ(knots->asStr(), Numbers(20, true));
  ASSERT_EQ(knots->StrToVal(("(" + Numbers(2, true) + ")").c_str()), SEVERITY_WARNING);  // a list is no real
  ASSERT_EQ(knots->StrToVal(Numbers(3, true).c_str()), SEVERITY_NULL);
  EXPECT_EQ(knots->asStr(), Numbers(3, true));
  knots->set_null();
  EXPECT_TRUE(knots->is_null());
}

TEST(PackedNumbersScanner, LinesAndPositionAfterAPackedList) {
  SDAI::Arena scratch(1024);
  SDAI::IssueList issues(10);
  const std::string text =
      "#1=IFCCARTESIANPOINTLIST3D((\n(1.,2.,3.),\n(4.,5.,6.),(7.,8.,9.),\n(1.,2.,3.),(4.,5.,6.),(7.,8.,9.)));\n#2=X(1)"
      ";";
  SDAI::P21Scanner scanner(text, 0, scratch, issues);
  SDAI::RawInstance raw;
  ASSERT_EQ(scanner.NextInstance(raw), SDAI::P21Scanner::Result::Instance);
  ASSERT_EQ(raw.params[0].kind, SDAI::RawKind::Packed);
  EXPECT_EQ(raw.params[0].size, 6u);
  EXPECT_EQ(raw.params[0].packed->Count(), 18u);
  EXPECT_EQ(raw.params[0].packed->RowEnd(5), 18u);
  ASSERT_EQ(scanner.NextInstance(raw), SDAI::P21Scanner::Result::Instance);
  EXPECT_EQ(raw.id, 2u);
  EXPECT_EQ(raw.line, 5u);
  EXPECT_TRUE(issues.Empty());
}

TEST(PackedNumbersScanner, MalformedListsAreReportedByTheGeneralParser) {
  const char* const bad[] = {"#1=X(((1.,2.,3.),(4.,5.,6.),(7.,8.,9.),(1.,2.,3.),(4.,5.,6.),(7.,8.,)));",
                             "#1=X(((1.,2.,3.),(4.,5.,6.),(7.,8.,9.),(1.,2.,3.),(4.,5.,6.),(7.,8.,9.E999)));",
                             "#1=X(((1.,2.,3.),(4.,5.,6.),(7.,8.,9.),(1.,2.,3.),(4.,5.,6.),(7.,8.,9.)"};
  for (const char* text : bad) {
    SDAI::Arena scratch(1024);
    SDAI::IssueList issues(10);
    SDAI::P21Scanner scanner(text, 0, scratch, issues);
    SDAI::RawInstance raw;
    EXPECT_EQ(scanner.NextInstance(raw), SDAI::P21Scanner::Result::Skipped) << text;
    EXPECT_FALSE(issues.Empty()) << text;
  }
}

}  // namespace

#include "LibUnitTest/Gcc12StringCopiesEnd.h"
