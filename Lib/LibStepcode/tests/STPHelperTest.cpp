// The STEP document: schema detection and its messages, the bounded pre-scan, reading with its problems kept,
// the default header, instances by type, creation (never of an ABSTRACT entity type) and deletion with undo, writing
// that never leaves a broken target, and no real written that is not a finite number.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>

#include "DocumentSupport.h"
#include "LibPlatform/TextConv.h"
#include "LibSdai/InstMgr.h"
#include "LibSdai/SDAI_Application_instance.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/AttrScalar.h"
#include "LibStepcode/AttrSelect.h"
#include "LibStepcode/Header.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibStepcode/SelectValue.h"
#include "LibUnitTest/FifoFixture.h"
#include "SchemaNames.h"
#include "TestSupport.h"

// Strings built from short literals, which GCC 12 reports falsely (GCC bug 105329).
#include "LibUnitTest/Gcc12StringCopiesBegin.h"

using namespace STPIFTEST;
using namespace STPIFDOCTEST;
using STPIF::STPHelper;

namespace {

// Takes ownership of the raw pointer that Open returns, so the document goes away with the test
// even when a check fails. The null defaults show that a document works without a listener, an
// undo manager or a progress sink.
std::unique_ptr<STPHelper> OpenFile(const std::filesystem::path& path, STPIF::STPHelperIF* listener = nullptr,
                                    UTIL::DocUndoMgr* undo = nullptr, UTIL::ProgressBarIF1* progress = nullptr) {
  return std::unique_ptr<STPHelper>(STPHelper::Open(ToCString(path), listener, undo, progress));
}

// The message of the CString the call throws; "<no throw>" when it returns.
template <class Call>
std::string ThrownText(Call&& call) {
  // Catches only CString, the type in which Open, Read and Write report a failure to the user.
  // Another exception type passes through and fails the test, so it cannot be mistaken for such a
  // message.
  try {
    call();
  } catch (const CString& text) {
    return PLATFORM::WideToUtf8(text.View());
  }
  return "<no throw>";
}

struct SchemaValueCase {
  // The value as it stands in the file, with its parentheses and quotes.
  const wchar_t* value;
  // 1 is IFC2X3, 2 is IFC4 and 3 is AP214; -1 stands for a value that is not supported.
  int scm;
};

class SchemaOfFileSchema : public ::testing::TestWithParam<SchemaValueCase> {};

// Runs the mapping from text to id alone, without a file, so that a failure here is told apart
// from one in the pre-scan.
TEST_P(SchemaOfFileSchema, GivesTheSchemaId) {
  EXPECT_EQ(STPIF::SchemaIdOfFileSchema(GetParam().value), GetParam().scm) << PLATFORM::WideToUtf8(GetParam().value);
}

// The match is exact: another letter case, a blank inside the quotes or the parentheses, or a list
// of two schemas gives -1. AUTOMOTIVE_DESIGN may carry an object identifier in braces, which has
// to consist of numbers: { 1 x } is refused.
INSTANTIATE_TEST_SUITE_P(Values, SchemaOfFileSchema,
                         ::testing::Values(SchemaValueCase{L"('IFC2X3')", 1}, SchemaValueCase{L"('IFC4')", 2},
                                           SchemaValueCase{L"('AP214')", 3},
                                           SchemaValueCase{L"('AUTOMOTIVE_DESIGN')", 3},
                                           SchemaValueCase{L"('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }')", 3},
                                           SchemaValueCase{L"('AUTOMOTIVE_DESIGN { 1 0 10303 214 3 1 1 }')", 3},
                                           SchemaValueCase{L"('IFC2x3')", -1}, SchemaValueCase{L"('IFC4 ')", -1},
                                           SchemaValueCase{L"( 'IFC4')", -1}, SchemaValueCase{L"('ifc4')", -1},
                                           SchemaValueCase{L"('AUTOMOTIVE_DESIGN_CC2')", -1},
                                           SchemaValueCase{L"('AUTOMOTIVE_DESIGN junk')", -1},
                                           SchemaValueCase{L"('AUTOMOTIVE_DESIGN { 1 x }')", -1},
                                           SchemaValueCase{L"('IFC2X3','IFC4')", -1}, SchemaValueCase{L"", -1}));

// What Open makes of a file: the schema id, or the text it throws.
struct OpenCase {
  const char* what;
  // The complete content of the file to open, built by hand where ExchangeFile would not give the
  // layout under test.
  std::string bytes;
  int scm;  // -1: fails
  // A part of the thrown text, not the whole of it, and empty for a file that opens.
  std::string error;
};

// Makes n lines that are comments to a STEP reader, so a file can be pushed past the line limit of
// the pre-scan without any other change to its meaning.
std::string Lines(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "/* filler */\n";
  return text;
}

// A function and not a constant table, because the contents are put together at run time from the
// same data line and from filler.
std::vector<OpenCase> OpenCases() {
  const std::string data = "#1=IFCCARTESIANPOINT((0.,0.,0.));\n";
  std::vector<OpenCase> cases;
  cases.push_back({"blank before the parenthesis",
                   "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_SCHEMA (('IFC4'));\nENDSEC;\nDATA;\n" +
                       data + "ENDSEC;\nEND-ISO-10303-21;\n",
                   2, ""});
  cases.push_back({"IFC2X3", ExchangeFile("IFC2X3", data), 1, ""});
  // The value is quoted in the message just as the file has it, which lets the user see the small
  // x that made it unknown.
  cases.push_back({"lower-case x", ExchangeFile("IFC2x3", data), -1, "FILE_SCHEMA[('IFC2x3')] not supported."});
  cases.push_back(
      {"blank inside the quotes", ExchangeFile("IFC4 ", data), -1, "FILE_SCHEMA[('IFC4 ')] not supported."});
  // The value is found although it is spread over three lines, because the pre-scan joins the
  // lines without their breaks before it looks for the section.
  cases.push_back(
      {"split over lines",
       "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_SCHEMA((\n'IFC4'\n));\nENDSEC;\nDATA;\n" + data +
           "ENDSEC;\nEND-ISO-10303-21;\n",
       2, ""});
  cases.push_back({"first occurrence in a comment",
                   "ISO-10303-21;\nHEADER;\n/* FILE_SCHEMA(('IFC2X3')); */\nFILE_DESCRIPTION((''),'2;1');\n"
                   "FILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n" +
                       data + "ENDSEC;\nEND-ISO-10303-21;\n",
                   1, ""});
  cases.push_back({"header after line 501", Lines(501) + ExchangeFile("IFC4", data), -1,
                   "ISO - 10303 - 21 not found in the file."});
  cases.push_back({"FILE_SCHEMA after line 501",
                   "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n" + Lines(500) +
                       "FILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n" + data + "ENDSEC;\nEND-ISO-10303-21;\n",
                   -1, "Section name[FILE_SCHEMA] doesn't exist."});
  // The section name is there but its closing parenthesis and semicolon are not, which has a
  // message different from that of an absent section.
  cases.push_back({"FILE_SCHEMA without its closing", "ISO-10303-21;\nHEADER;\nFILE_SCHEMA(('IFC4')\n", -1,
                   "Error found. section name [FILE_SCHEMA]"});
  cases.push_back({"not an exchange file", "hello\n", -1, "ISO - 10303 - 21 not found in the file."});
  // The header is complete and the schema known, so the schema detection succeeds and the refusal
  // is about the missing data.
  cases.push_back({"no DATA section",
                   "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_SCHEMA(('IFC4'));\nENDSEC;\n"
                   "END-ISO-10303-21;\n",
                   -1, "has no DATA section."});
  cases.push_back({"AP214 with its object identifier",
                   ExchangeFile("AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }", "#1=CARTESIAN_POINT('',(0.,0.,0.));\n"),
                   3, ""});
  cases.push_back({"AP214 by its short name", ExchangeFile("AP214", "#1=CARTESIAN_POINT('',(0.,0.,0.));\n"), 3, ""});
  return cases;
}

class OpenDetectsSchema : public ::testing::TestWithParam<OpenCase> {};

// The files are written as model.ifc even when they hold AP214 data, so the expected id 3 can only
// come from the content and not from the file name extension.
TEST_P(OpenDetectsSchema, OpensOrSaysWhy) {
  const OpenCase& c = GetParam();
  TempFolder folder;
  const auto path = folder.Write("model.ifc", c.bytes);
  std::unique_ptr<STPHelper> document;
  // The document is assigned inside the lambda and so outlives the call; when Open throws, the
  // assignment does not take place and the pointer stays null.
  const std::string thrown = ThrownText([&] { document = OpenFile(path); });
  if (c.scm >= 0) {
    ASSERT_EQ(thrown, "<no throw>") << c.what;
    ASSERT_TRUE(document) << c.what;
    EXPECT_EQ(document->GetSchema(), c.scm) << c.what;
    // The document and its instance manager each report a schema, and the two must agree.
    EXPECT_EQ(document->GetInstMgr()->GetSchema(), c.scm) << c.what;
  } else {
    // A search and not an equality, since the text may hold more than the part given in the row.
    EXPECT_NE(thrown.find(c.error), std::string::npos) << c.what << ": " << thrown;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, OpenDetectsSchema, ::testing::ValuesIn(OpenCases()));

// The message must name the file, as the user may have asked for one that was moved or deleted
// meanwhile.
TEST(STPHelperOpen, MissingFileIsReported) {
  TempFolder folder;
  const std::string thrown = ThrownText([&] { OpenFile(folder.Path() / "absent.ifc"); });
  EXPECT_NE(thrown.find("absent.ifc"), std::string::npos) << thrown;
}

// A folder opened as a model is said to be a folder (not "ISO - 10303 - 21 not found"); a pipe is refused as
// such and never waited on.
TEST(STPHelperOpen, AFolderOrAPipeIsRefusedWithWhatItIs) {
  TempFolder folder;
  std::filesystem::create_directories(folder.Path() / "model.ifc");
  // Opening a pipe for reading normally blocks until somebody opens it for writing. The fixture
  // provides such a pipe and the means to bound the wait.
  LIBUNITTEST::FifoFixture fifo(folder.Path() / "pipe.ifc");
  for (const auto& [name, says] : {std::pair{"model.ifc", "it is a folder"}, std::pair{"pipe.ifc", "pipe"}}) {
    std::string thrown;
    // ReturnsWithin keeps a blocked open from hanging the whole test run and turns it into a
    // failure of this test. The folder goes through the same path.
    ASSERT_TRUE(fifo.ReturnsWithin([&] { thrown = ThrownText([&] { OpenFile(folder.Path() / name); }); }))
        << name << ": the open waited";
    EXPECT_NE(thrown.find(says), std::string::npos) << thrown;
    // The full path is required, not just the name, because files in different folders often share
    // a name.
    EXPECT_NE(thrown.find((folder.Path() / name).string()), std::string::npos) << thrown;
  }
}

// The AP214 registry names its schema AUTOMOTIVE_DESIGN: a direct read of such a file matches it.
TEST(STPHelperRead, AutomotiveDesignMatchesTheAp214Registry) {
  TempFolder folder;
  const auto path = folder.Write(
      "part.stp", ExchangeFile("AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }", "#7=CARTESIAN_POINT('',(1.,2.,3.));\n"));
  // The schema id is given directly and Read is called without Open, so the detection takes no
  // part and Read's own comparison of file and registry is what is tested.
  STPHelper document(3, nullptr, nullptr, nullptr);
  document.Read(ToCString(path));
  ASSERT_EQ(document.GetInstMgr()->GetInstances().size(), 1u);
  // The instance keeps the id of the file, 7, and is not renumbered from 1 although it is the sole
  // instance.
  EXPECT_EQ(document.GetInstMgr()->GetInstances()[0].second->GetId(), 7);
}

// A document made for IFC4 (id 2) is given an IFC2X3 file. Read has to notice this itself, since
// the detection in Open is bypassed here.
TEST(STPHelperRead, SchemaMismatchLeavesNoModel) {
  TempFolder folder;
  const auto path = folder.Write("model.ifc", ExchangeFile("IFC2X3", "#1=IFCCARTESIANPOINT((0.,0.,0.));\n"));
  STPHelper document(2, nullptr, nullptr, nullptr);
  const std::string thrown = ThrownText([&] { document.Read(ToCString(path)); });
  // rfind with position 0 tests whether the text starts with the given words; the file name that
  // follows differs from run to run.
  EXPECT_EQ(thrown.rfind("Schema not supported.\nfileName[", 0), 0u) << thrown;
  EXPECT_NE(thrown.find("Schema[('IFC2X3')]"), std::string::npos) << thrown;
  // The object survives the failed read, and it must then hold no instances of the refused file.
  EXPECT_TRUE(document.GetInstMgr()->GetInstances().empty());
}

// A file without line breaks is not read whole by the pre-scan.
TEST(HeaderInfo, StopsAfter64KiBWithoutLineBreaks) {
  TempFolder folder;
  std::string bytes = "ISO-10303-21;HEADER;FILE_DESCRIPTION(('";
  // 200 KiB without a break form a single line, so the limit on the number of lines cannot stop
  // the scan; the limit on bytes has to.
  bytes += std::string(200 * 1024, 'x');
  bytes += "'),'2;1');FILE_SCHEMA(('IFC4'));ENDSEC;";
  const auto path = folder.Write("long.ifc", bytes);
  const STPIF::HeaderInfo info(ToCString(path));
  // The content is plain ASCII, so one byte gives one character and the length of the text equals
  // the number of bytes read.
  EXPECT_EQ(static_cast<std::size_t>(info.GetText().GetLength()), STPIF::HeaderInfo::kMaxBytes);
  // FILE_SCHEMA stands behind the long text and so beyond the limit. It is reported as absent, as
  // if the file did not have it.
  EXPECT_EQ(ThrownText([&] { info.GetValue(L"FILE_SCHEMA"); }), "Section name[FILE_SCHEMA] doesn't exist.");
}

TEST(HeaderInfo, ReadsTheFirstLineAndFiveHundredMore) {
  TempFolder folder;
  std::string bytes;
  // Each line carries its own number counted from 0, so the text shows which lines were read. The
  // CR and LF ending checks that both characters are removed.
  for (int i = 0; i < 600; ++i) bytes += "L" + std::to_string(i) + "\r\n";
  const STPIF::HeaderInfo info(ToCString(folder.Write("lines.txt", bytes)));
  const std::string text = PLATFORM::WideToUtf8(info.GetText().View());
  EXPECT_EQ(text.rfind("L0L1L2", 0), 0u);
  // L500 is the 501st line, the last one read: the first line and five hundred more. L501 must be
  // missing.
  EXPECT_NE(text.find("L500"), std::string::npos);
  EXPECT_EQ(text.find("L501"), std::string::npos);
  EXPECT_EQ(text.find('\r'), std::string::npos);
}

// Problems inside the data do not stop the open; the document keeps them with their instance ids.
TEST(STPHelperRead, KeepsTheProblemsOfTheRead) {
  TempFolder folder;
  const auto path = folder.Write("model.ifc", ExchangeFile("IFC4",
                                                           "#1=IFCCARTESIANPOINT((0.,0.,0.));\n"
                                                           "#2=IFCDIRECTION('not a list');\n"
                                                           "#3=IFCCARTESIANPOINT((1.,0.,0.));\n"));
  auto document = OpenFile(path);
  // 3 is the severity of a read without problems, as the test of a clean file below shows; lower
  // values are worse.
  EXPECT_LT(document->GetReadSeverity(), 3);
  EXPECT_GE(document->GetReadIssues().Count(), 1u);
  const std::vector<CString> messages = document->GetReadMessages();
  ASSERT_FALSE(messages.empty());
  // The message has to name the instance, since the user finds the faulty line by its id.
  EXPECT_NE(messages.front().Find(L"#2"), -1) << PLATFORM::WideToUtf8(messages.front().View());
  // The instances before and after the faulty one are both there, so the reader picks up again at
  // the next instance.
  EXPECT_NE(document->FindInstanceById(1), nullptr);
  EXPECT_NE(document->FindInstanceById(3), nullptr);
}

// A header value of the wrong type (one string where the header schema has a list) is a problem of the read on
// its line, as a value of the data is; the header's other values are read.
TEST(STPHelperRead, AHeaderValueOfTheWrongTypeIsAProblemWithItsLine) {
  TempFolder folder;
  const auto path =
      folder.Write("model.ifc",
                   "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION('ViewDefinition [CoordinationView]','2;1');\n"
                   "FILE_NAME('t.ifc','2026-01-01T00:00:00','author',(''),'','','');\n"
                   "FILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n#1=IFCCARTESIANPOINT((0.,0.,0.));\n"
                   "ENDSEC;\nEND-ISO-10303-21;\n");
  auto document = OpenFile(path);
  const std::vector<CString> messages = document->GetReadMessages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].Find(L"Line 3"), 0) << PLATFORM::WideToUtf8(messages[0].View());
  EXPECT_NE(messages[0].Find(L"'description'"), -1) << PLATFORM::WideToUtf8(messages[0].View());
  EXPECT_EQ(messages[1].Find(L"Line 4"), 0) << PLATFORM::WideToUtf8(messages[1].View());
  EXPECT_NE(messages[1].Find(L"'author'"), -1) << PLATFORM::WideToUtf8(messages[1].View());
  EXPECT_NE(document->FindInstanceById(1), nullptr);
  const std::vector<STPIF::Header*> headers = document->GetHeaders();
  ASSERT_EQ(headers.size(), 3u);
  // The second value of FILE_DESCRIPTION is read although the first was refused. Header values
  // keep the quotes they have in the file.
  EXPECT_EQ(headers[0]->GetValues().at(1), CString(L"'2;1'"));
  EXPECT_EQ(headers[1]->GetValues().at(0), CString(L"'t.ifc'"));
}

// A file cut off inside its data: that it is cut off explains what follows, so it is the first line, before the
// problems of single instances, though its line is the last.
TEST(STPHelperRead, AFileCutOffSaysSoFirst) {
  TempFolder folder;
  std::string text = ExchangeFile("IFC4",
                                  "#1=IFCCARTESIANPOINT((0.,0.,0.));\n#2=IFCDIRECTION('not a list');\n"
                                  "#3=IFCCARTESIANPOINT((1.,0.,0.));\n");
  // Cuts the text in the middle of instance #3, after its second coordinate. Searching for #3=
  // keeps the cut in place when the lines around it change.
  text.resize(text.find("#3=") + std::string("#3=IFCCARTESIANPOINT((1.,0.").size());
  auto document = OpenFile(folder.Write("model.ifc", text));
  const std::vector<CString> messages = document->GetReadMessages();
  ASSERT_GE(messages.size(), 2u);
  // Two problems are present, the wrong value in #2 and the missing end. Sorted by line the
  // missing end would come last, so this fails if the messages are merely put in line order.
  EXPECT_NE(messages.front().Find(L"cut off"), -1) << PLATFORM::WideToUtf8(messages.front().View());
  EXPECT_NE(messages[1].Find(L"#2"), -1) << PLATFORM::WideToUtf8(messages[1].View());
  EXPECT_NE(document->FindInstanceById(1), nullptr);
}

// Gives the other tests their measure: severity 3 and an empty list of messages mean that nothing
// was found.
TEST(STPHelperRead, CleanFileHasNoProblems) {
  TempFolder folder;
  auto document = OpenFile(folder.Write("model.ifc", ExchangeFile("IFC4", "#1=IFCCARTESIANPOINT((0.,0.,0.));\n")));
  EXPECT_EQ(document->GetReadSeverity(), 3);
  EXPECT_TRUE(document->GetReadMessages().empty());
}

// The progress sink's Cancel (the status bar's, or the quit's) stops the read, and the part read makes no model; a
// sink without it lets the read end.
TEST(STPHelperRead, TheSinksCancelStopsTheReadAndMakesNoModel) {
  // A minimal sink that ignores positions and messages and answers the question whether to stop,
  // counting how often it is asked.
  struct Sink : UTIL::ProgressBarIF1 {
    bool cancel = false;
    int asked = 0;
    void ProgressBarIF1_SetPos(double&) override {}
    void ProgressBarIF1_SetMessage(const CString&) override {}
    bool ProgressBarIF1_IsFlagSet() override {
      ++asked;
      return cancel;
    }
    void ProgressBarIF1_SetFlag() override { cancel = true; }
  };
  TempFolder folder;
  const auto path = folder.Write("model.ifc", ExchangeFile("IFC4", "#1=IFCCARTESIANPOINT((0.,0.,0.));\n"));
  // The run without cancelling is the control: it shows that the sink alone does not stop the
  // read.
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "not cancelled");
    Sink sink;
    // Set before the read begins, so the outcome does not depend on timing.
    sink.cancel = cancel;
    std::unique_ptr<STPHelper> document;
    bool stopped = false;
    try {
      document = OpenFile(path, nullptr, nullptr, &sink);
    } catch (const STPIF::ReadCancelled&) {
      stopped = true;
    }
    // Without this, the run that is not cancelled would also pass with a reader that ignores the
    // sink.
    EXPECT_GT(sink.asked, 0) << "the read asks the sink";
    EXPECT_EQ(stopped, cancel);
    EXPECT_EQ(document == nullptr, cancel);
  }
}

// A new document is not empty: it already has its three header entries, in this order, and these
// count as recorded changes. Tests that count undo units or notices have to start from these
// numbers and not from zero.
TEST(STPHelperCreateNew, DefaultHeaderOfAnIfc4Model) {
  UndoSetup undo;
  RecordingListener listener;
  std::unique_ptr<STPHelper> document(STPHelper::CreateNew(2, &listener, &undo.mgr, nullptr));
  const std::vector<STPIF::Header*> headers = document->GetHeaders();
  ASSERT_EQ(headers.size(), 3u);
  EXPECT_EQ(headers[0]->GetName().CompareNoCase(L"FILE_DESCRIPTION"), 0);
  EXPECT_EQ(headers[1]->GetName().CompareNoCase(L"FILE_NAME"), 0);
  EXPECT_EQ(headers[2]->GetName().CompareNoCase(L"FILE_SCHEMA"), 0);
  ASSERT_EQ(headers[2]->GetValues().size(), 1u);
  // The value has the form it takes in a file, with parentheses and quotes.
  EXPECT_EQ(headers[2]->GetValues()[0], L"('IFC4')");
  EXPECT_TRUE(document->GetInstMgr()->GetInstances().empty());
  EXPECT_EQ(document->GetInstMgr()->GetSchema(), 2);
  // The three creations and the schema identifier are recorded and announced.
  EXPECT_GE(undo.mgr.GetUnits().size(), 4u);
  // One creation notice for each header entry; the single change notice below comes from setting
  // the schema identifier.
  EXPECT_EQ(listener.m_created.size(), 3u);
  EXPECT_EQ(listener.m_changed.size(), 1u);
}

TEST(STPHelperCreateNew, WrittenModelOpensAgain) {
  TempFolder folder;
  std::unique_ptr<STPHelper> document(STPHelper::CreateNew(1, nullptr, nullptr, nullptr));
  document->CreateInstance(L"IfcProject");
  const auto path = folder.Path() / "new.ifc";
  // The GlobalId of the new IfcProject is unset although it is not optional. With false the file
  // is written nevertheless; FailingSeverityLeavesTheTarget passes true and gets a refusal for the
  // same model.
  document->Write(ToCString(path).GetString(), false);
  auto again = OpenFile(path);
  EXPECT_EQ(again->GetSchema(), 1);
  ASSERT_EQ(again->GetInstMgr()->GetInstances().size(), 1u);
  // The file holds the name in STEP's capitals, while the reopened document answers with the
  // canonical spelling.
  EXPECT_EQ(again->GetInstMgr()->GetInstances()[0].second->GetEntName(), L"IfcProject");
}

// GetInstance with zero, one and two live matches, and a supertype matched only by a subtype.
TEST(STPHelperGetInstance, AnswersTheOneInstanceOfAType) {
  std::unique_ptr<STPHelper> document(STPHelper::CreateNew(2, nullptr, nullptr, nullptr));
  // No match gives null and is not an error.
  EXPECT_EQ(document->GetInstance(L"IfcProject"), nullptr);
  STPIF::Instance* project = document->CreateInstance(L"IfcProject");
  // The name is matched without regard to letter case.
  EXPECT_EQ(document->GetInstance(L"IFCPROJECT"), project);
  STPIF::Instance* wall = document->CreateInstance(L"IfcWallStandardCase");
  // The wall was made as IfcWallStandardCase, so an instance of a subtype answers for its
  // supertype.
  EXPECT_EQ(document->GetInstance(L"IfcWall"), wall);
  document->CreateInstance(L"IfcWall");
  // Two live matches break the promise that the type has one instance, so the call asserts and
  // does not pick one of them.
  const AssertFailure failure = CaptureAssert([&] { document->GetInstance(L"IfcWall"); });
  EXPECT_TRUE(failure.thrown);
  EXPECT_EQ(failure.expression, L"Instances.size() == 1 || Instances.size() == 0");
  EXPECT_EQ(failure.function, L"GetInstance()");
  // A deleted one does not count.
  wall->Delete();
  // Of the two walls one is now marked deleted, which makes the answer unique again.
  EXPECT_NE(document->GetInstance(L"IfcWall"), nullptr);
}

TEST(STPHelperCreate, UnknownNameFailsAndAppendsNothing) {
  UndoSetup undo;
  RecordingListener listener;
  std::unique_ptr<STPHelper> document(STPHelper::CreateNew(2, &listener, &undo.mgr, nullptr));
  // Counted after CreateNew, because the default header has already recorded units and sent
  // notices.
  const std::size_t units = undo.mgr.GetUnits().size();
  const std::size_t created = listener.m_created.size();
  EXPECT_THROW(document->CreateInstance(L"IfcNoSuchThing"), EXCEPTION::ExceptionAssert);
  EXPECT_TRUE(document->GetInstMgr()->GetInstances().empty());
  // The library keeps a list of its own beside the document's, and an entry left in it would
  // survive although no wrapper stands for it.
  EXPECT_EQ(document->GetInstMgr()->GetSdaiInstMgr().InstanceCount(), 0);
  EXPECT_EQ(undo.mgr.GetUnits().size(), units);
  EXPECT_EQ(listener.m_created.size(), created);
}

// An AP214 file can be opened and read, but its helper asserts on creation, so the model keeps the
// one instance it was read with.
TEST(STPHelperCreate, Ap214RefusesNewInstances) {
  TempFolder folder;
  auto document = OpenFile(folder.Write(
      "part.stp", ExchangeFile("AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }", "#1=CARTESIAN_POINT('',(1.,2.,3.));\n")));
  EXPECT_THROW(document->CreateInstance(L"CARTESIAN_POINT"), EXCEPTION::ExceptionAssert);
  EXPECT_EQ(document->GetInstMgr()->GetInstances().size(), 1u);
}

// The live instances by position (GetLiveCount, GetLiveInstance) against a walk of the list: equal, and nothing
// past the end.
void ExpectLivePositionsMatchTheList(const STPIF::STPInstMgr& mgr) {
  // The reference answer: a walk over the full list that skips deleted entries. The positions
  // handed out by the manager must give the same instances in the same order.
  std::vector<STPIF::Instance*> walked;
  for (const STPIF::STPInstMgr::Pair& pair : mgr.GetInstances()) {
    if (!pair.second->IsDeleted()) walked.push_back(pair.second);
  }
  std::vector<STPIF::Instance*> indexed;
  for (std::size_t i = 0; i < mgr.GetLiveCount(); ++i) indexed.push_back(mgr.GetLiveInstance(i));
  EXPECT_EQ(indexed, walked);
  // The position just past the last live instance gives null, so a caller may ask beyond the end.
  EXPECT_EQ(mgr.GetLiveInstance(walked.size()), nullptr);
}

// Creation and deletion, each with its undo unit and listener call; undo and redo flip the marks silently. The
// live instances by position follow every step.
TEST(STPHelperUndo, CreateAndDeleteWithUndoAndRedo) {
  UndoSetup undo;
  RecordingListener listener;
  TempFolder folder;
  auto document = OpenFile(folder.Write("model.ifc", ExchangeFile("IFC4",
                                                                  "#1=IFCWALL('0001',$,$,$,$,$,$,$,$);\n"
                                                                  "#2=IFCWALL('0002',$,$,$,$,$,$,$,$);\n")),
                           &listener, &undo.mgr, nullptr);
  STPIF::STPInstMgr& mgr = *document->GetInstMgr();
  // Each use first compares the live positions with the list and then returns the ids of the live
  // walls, so one call after a step checks both views of the model.
  auto names = [&] {
    ExpectLivePositionsMatchTheList(mgr);
    std::vector<std::int64_t> ids;
    for (STPIF::Instance* i : mgr.FindInstances(L"IfcWall", false)) ids.push_back(i->GetId());
    return ids;
  };
  ASSERT_EQ(names(), (std::vector<std::int64_t>{1, 2}));

  // The mark starts a new step: Undo takes back what was recorded after it, here the creation
  // alone.
  undo.mgr.Add(new UTIL::UndoUnitMark());
  STPIF::Instance* created = document->CreateInstance(L"IfcWall");
  ASSERT_EQ(listener.m_created, std::vector<STPIF::Instance*>{created});
  // The file used the ids 1 and 2, and the new instance gets the next one.
  EXPECT_EQ(created->GetId(), 3);
  EXPECT_EQ(names(), (std::vector<std::int64_t>{1, 2, 3}));
  // The wrapper is found from its library instance, which shows that a created instance is entered
  // in that lookup just as a read one is.
  EXPECT_EQ(document->FindInstance(created->GetSdaiInstance()), created);
  undo.mgr.Undo();
  // Undoing a creation takes the instance out of the searches by marking it, without destroying
  // it, so redo brings back the same id.
  EXPECT_EQ(names(), (std::vector<std::int64_t>{1, 2}));
  undo.mgr.Redo();
  EXPECT_EQ(names(), (std::vector<std::int64_t>{1, 2, 3}));

  undo.mgr.Add(new UTIL::UndoUnitMark());
  // The list keeps the order of the file, so its first entry is #1.
  STPIF::Instance* first = mgr.GetInstances()[0].second;
  document->DeleteInstances({first});
  ASSERT_EQ(listener.m_deleted, std::vector<STPIF::Instance*>{first});
  EXPECT_EQ(names(), (std::vector<std::int64_t>{2, 3}));
  // A second deletion changes nothing and records nothing.
  const std::size_t units = undo.mgr.GetUnits().size();
  // Must be a no-op: a second undo unit would make one later undo appear to do nothing.
  first->Delete();
  EXPECT_EQ(undo.mgr.GetUnits().size(), units);
  EXPECT_EQ(listener.m_deleted.size(), 1u);
  undo.mgr.Undo();
  EXPECT_EQ(names(), (std::vector<std::int64_t>{1, 2, 3}));
  undo.mgr.Redo();
  EXPECT_EQ(names(), (std::vector<std::int64_t>{2, 3}));
  // Neither undo nor redo told the listener.
  EXPECT_EQ(listener.m_created.size(), 1u);
  // The counts are still one after two undos and two redos, so a listener that keeps a view of the
  // model has to learn of those changes in another way.
  EXPECT_EQ(listener.m_deleted.size(), 1u);
  // The deleted instance still answers and is still found as the wrapper of its library instance.
  EXPECT_EQ(first->GetId(), 1);
  // Deleted instances stay in memory and in the lookup, which undo depends on, and so pointers
  // held elsewhere keep working.
  EXPECT_EQ(document->FindInstance(first->GetSdaiInstance()), first);
}

TEST(STPInstMgrFind, DerivedFlagIncludesSubtypes) {
  std::unique_ptr<STPHelper> document(STPHelper::CreateNew(1, nullptr, nullptr, nullptr));
  STPIF::Instance* wall = document->CreateInstance(L"IfcWall");
  STPIF::Instance* standard = document->CreateInstance(L"IfcWallStandardCase");
  STPIF::STPInstMgr& mgr = *document->GetInstMgr();
  // With false the entity itself has to match, in whatever letter case, and the subtype made after
  // it is left out.
  EXPECT_EQ(mgr.FindInstances(L"ifcwall", false), std::vector<STPIF::Instance*>{wall});
  EXPECT_EQ(mgr.FindInstances(L"IfcWall", true), (std::vector<STPIF::Instance*>{wall, standard}));
  // A type without instances gives an empty list and not an error.
  EXPECT_TRUE(mgr.FindInstances(L"IfcSlab", true).empty());
}

// The search goes through an index by entity made by the first search: instances of several entities come back
// merged in list order, and instances made after the first search are found too.
TEST(STPInstMgrFind, InstancesMadeAfterTheFirstSearchKeepTheListOrder) {
  std::unique_ptr<STPHelper> document(STPHelper::CreateNew(2, nullptr, nullptr, nullptr));
  STPIF::STPInstMgr& mgr = *document->GetInstMgr();
  // This search finds nothing but builds the index while the model is empty, so the instances
  // below have to be added to an index that already exists.
  EXPECT_TRUE(mgr.FindInstances(L"IfcWall", true).empty());
  std::vector<STPIF::Instance*> walls;
  // The two wall entities alternate, with a slab between them. Results simply joined entity by
  // entity would come out grouped and fail the comparison with the order of creation.
  for (const wchar_t* entity : {L"IfcWallStandardCase", L"IfcWall", L"IfcSlab", L"IfcWallStandardCase", L"IfcWall"}) {
    STPIF::Instance* instance = document->CreateInstance(entity);
    if (instance->IsDerivedFrom(L"IfcWall")) walls.push_back(instance);
  }
  EXPECT_EQ(mgr.FindInstances(L"IfcWall", true), walls);
  // Of the four walls the first and the third were made as IfcWallStandardCase; walls has no entry
  // for the slab, so their indices are 0 and 2.
  EXPECT_EQ(mgr.FindInstances(L"IFCWALLSTANDARDCASE", false), (std::vector<STPIF::Instance*>{walls[0], walls[2]}));
  walls[1]->Delete();
  // The index must leave out a deleted instance while keeping the order of the others.
  EXPECT_EQ(mgr.FindInstances(L"IfcWall", true), (std::vector<STPIF::Instance*>{walls[0], walls[2], walls[3]}));
}

// Wrapping reports its progress every 500 instances: 1,200 instances give 0 (with the message), 0, 500/1200
// and 1000/1200.
TEST(STPInstMgrRead, ReportsProgressEveryFiveHundredInstances) {
  std::string data;
  // The ids run from 1 to 1200 and the points are alike, since the number of instances is what
  // decides the reports.
  for (int i = 1; i <= 1200; ++i) data += "#" + std::to_string(i) + "=IFCCARTESIANPOINT((0.,0.,0.));\n";
  TempFolder folder;
  RecordingProgress progress;
  auto document = OpenFile(folder.Write("model.ifc", ExchangeFile("IFC4", data)), nullptr, nullptr, &progress);
  const auto& events = progress.m_events;
  // The parser reports its progress to the same sink before this, so the comparison starts at the
  // message that opens the wrapping.
  const auto start = std::find(events.begin(), events.end(), "m:Read instances[IFC4]");
  ASSERT_NE(start, events.end());
  const std::vector<std::string> wrapping(start, events.end());
  // The first zero comes with the message and the second with the instance at index 0; indices 500
  // and 1000 give 0.416667 and 0.833333. The closing zero and the empty message reset the display.
  const std::vector<std::string> expected = {"m:Read instances[IFC4]",
                                             "p:0.000000",
                                             "p:0.000000",
                                             "p:" + std::to_string(500.0 / 1200),
                                             "p:" + std::to_string(1000.0 / 1200),
                                             "p:0.000000",
                                             "m:"};
  EXPECT_EQ(wrapping, expected);
  EXPECT_EQ(document->GetInstMgr()->GetInstances().size(), 1200u);
}

TEST(STPInstMgrFind, InstancesById) {
  TempFolder folder;
  auto document = OpenFile(folder.Write("model.ifc", ExchangeFile("IFC4",
                                                                  "#10=IFCCARTESIANPOINT((0.,0.,0.));\n"
                                                                  "#5=IFCCARTESIANPOINT((1.,0.,0.));\n"
                                                                  "#900000000=IFCCARTESIANPOINT((2.,0.,0.));\n")));
  // The file has these ids out of order and with a very large one among them, so the lookup may
  // rely neither on ascending ids nor on a table as long as the highest id.
  for (std::int64_t id : {10, 5, 900000000}) {
    STPIF::Instance* inst = document->FindInstanceById(id);
    ASSERT_NE(inst, nullptr) << id;
    EXPECT_EQ(inst->GetId(), id);
    EXPECT_EQ(document->FindInstance(inst->GetSdaiInstance()), inst);
  }
  // An id between those present and a null library pointer both give null, so callers can test the
  // result.
  EXPECT_EQ(document->FindInstanceById(6), nullptr);
  EXPECT_EQ(document->FindInstance(nullptr), nullptr);
}

// A write that fails leaves the target as it was and no temporary file behind.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  // A directory is listed in no fixed order, so the names are sorted to be comparable.
  std::sort(names.begin(), names.end());
  return names;
}

// A failed write says so in a sentence naming the file, the writer's reasons on the lines below; no internal form
// ("Severity[-3]Error[...").
void ExpectWriteFailure(const std::string& thrown, const std::filesystem::path& target, const std::string& reason) {
  // The expected first line, with the target's full path, even though the writer may have been
  // working on a temporary file when it failed.
  const std::string head = "The model was not written to \"" + target.string() + "\":\n";
  EXPECT_EQ(thrown.rfind(head, 0), 0u) << thrown;
  // Something must follow the first line, since a failure without a reason would leave the user
  // with nothing to act on.
  EXPECT_GT(thrown.size(), head.size()) << thrown;
  EXPECT_EQ(thrown.find("Severity["), std::string::npos) << thrown;
  // An empty reason is found in any text, so a caller passes one when the wording depends on the
  // system.
  EXPECT_NE(thrown.find(reason), std::string::npos) << thrown;
}

TEST(STPHelperWrite, FailingSeverityLeavesTheTarget) {
  TempFolder folder;
  const auto target = folder.Write("target.ifc", "old content");
  std::unique_ptr<STPHelper> document(STPHelper::CreateNew(2, nullptr, nullptr, nullptr));
  document->CreateInstance(L"IfcProject");  // its GlobalId is not optional and unset
  // The true asks for the check of required values, which the unset GlobalId fails.
  const std::string thrown = ThrownText([&] { document->Write(ToCString(target).GetString(), true); });
  ExpectWriteFailure(thrown, target, "is not optional but unset");
  EXPECT_EQ(ReadBytes(target), "old content");
  // The folder holds the target alone, so a temporary file left by the failed write would show up
  // here.
  EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"target.ifc"});
}

TEST(STPHelperWrite, FullDiskLeavesTheTarget) {
  TempFolder folder;
  const auto target = folder.Write("target.ifc", "old content");
  std::unique_ptr<STPHelper> document(STPHelper::CreateNew(2, nullptr, nullptr, nullptr));
  // Two thousand lines take far more than the 4096 bytes allowed below, so the write is sure to
  // reach the limit.
  for (int i = 0; i < 2000; ++i) document->CreateInstance(L"IfcCartesianPoint");
  // A file-size limit stands in for a full disk: writes beyond it fail with EFBIG.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Exceeding the limit raises SIGXFSZ, which by default ends the process. With the signal
  // ignored, the write call fails instead and the writer can report it.
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit is lowered. The hard limit stays, so the old value can be restored without
  // special rights.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string thrown = ThrownText([&] { document->Write(ToCString(target).GetString(), false); });
  // The limit holds for the whole process, so it is lifted before the checks, and before the test
  // program writes anything else.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  ExpectWriteFailure(thrown, target, "");
  // The old content is intact although part of the new file had been written, so the output cannot
  // have gone straight into the target.
  EXPECT_EQ(ReadBytes(target), "old content");
  EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"target.ifc"});
}

// A folder that cannot hold the file: its name is a regular file's, which refuses the write for root too (permission
// bits do not). The file standing in the way keeps its content and no temporary file is left beside it.
TEST(STPHelperWrite, AFolderThatIsAFileRefusesTheWriteAndLeavesIt) {
  TempFolder folder;
  const auto blocker = folder.Write("blocker", "old content");
  std::unique_ptr<STPHelper> document(STPHelper::CreateNew(2, nullptr, nullptr, nullptr));
  const std::string thrown = ThrownText([&] { document->Write(ToCString(blocker / "target.ifc").GetString(), false); });
  // The system's own wording for a path that runs through a regular file, which tells the user
  // what stands in the way.
  ExpectWriteFailure(thrown, blocker / "target.ifc", "Not a directory");
  EXPECT_EQ(ReadBytes(blocker), "old content");
  EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"blocker"});
}

TEST(STPHelperWrite, ReplacesTheTargetKeepingItsPermissions) {
  TempFolder folder;
  const auto target = folder.Write("target.ifc", "old content");
  // Owner read and write with group read is the mode 0640, unlikely to be what a newly made file
  // gets by default, so a replacement that does not copy the mode is noticed.
  std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
  std::unique_ptr<STPHelper> document(STPHelper::CreateNew(2, nullptr, nullptr, nullptr));
  document->CreateInstance(L"IfcCartesianPoint");
  document->Write(ToCString(target).GetString(), false);
  // The new content is checked as well, since a write that left the old file alone would also keep
  // the permissions.
  EXPECT_NE(ReadBytes(target).find("IFCCARTESIANPOINT"), std::string::npos);
  EXPECT_EQ(
      std::filesystem::status(target).permissions() & std::filesystem::perms::all,
      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read);
  EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"target.ifc"});
}

}  // namespace

// The listener is told about the attribute that changed, and through it finds the instance that holds it: for
// a scalar, a reference, a SELECT, an aggregate and a list nested in an aggregate alike.
TEST(STPHelperListener, EveryAttributeNoticeLeadsToTheChangedInstance) {
  UndoSetup undo;
  RecordingListener listener;
  TempFolder folder;
  auto document = OpenFile(folder.Write("model.ifc", ExchangeFile("IFC4",
                                                                  "#1=IFCWALL('0001',$,'wall',$,$,$,$,$,$);\n"
                                                                  "#2=IFCLOCALPLACEMENT($,$);\n"
                                                                  "#3=IFCCARTESIANPOINT((0.,0.,0.));\n"
                                                                  "#4=IFCPROPERTYSINGLEVALUE('p',$,$,$);\n"
                                                                  "#5=IFCCARTESIANPOINTLIST3D(((0.,0.,0.)),$);\n"
                                                                  "#6=IFCBUILDINGSTOREY('0006',$,$,$,$,$,$,$,$,$);\n"
                                                                  "#7=IFCRELCONTAINEDINSPATIALSTRUCTURE('0007',$,$,$,"
                                                                  "(),#6);\n")),
                           &listener, &undo.mgr, nullptr);
  STPIF::STPInstMgr& mgr = *document->GetInstMgr();
  // Throws on an unknown id, because the rows below dereference the result at once; a mistyped
  // number is then reported by its id.
  auto byId = [&](std::int64_t id) {
    STPIF::Instance* found = mgr.FindInstanceById(id);
    if (found == nullptr) throw std::runtime_error("no #" + std::to_string(id));
    return found;
  };
  struct Change {
    const char* what;
    // The id of the instance that is changed and that the notices must lead back to, not of one
    // merely referred to.
    std::int64_t owner;
    std::function<void(STPIF::Instance&)> change;
  };
  // The rows run in this order on one document, and the cleared reference depends on it: the row
  // before it sets the placement that it then removes.
  const Change changes[] = {
      {"a name", 1, [](STPIF::Instance& i) { i.SetStr(L"Name", L"renamed"); }},
      {"a reference", 1, [&](STPIF::Instance& i) { i.SetInstance(L"ObjectPlacement", byId(2)); }},
      {"a cleared reference", 1, [](STPIF::Instance& i) { i.SetInstance(L"ObjectPlacement", nullptr); }},
      {"an element added to a list", 3, [](STPIF::Instance& i) { i.GetAttrAggr(L"Coordinates")->AddValueAsReal(1.); }},
      {"a SELECT value", 4,
       [](STPIF::Instance& i) {
         dynamic_cast<STPIF::AttrSelect&>(*i.GetAttr(L"NominalValue")).SetValueAsReal(L"IfcReal", 2.5);
       }},
      {"a list nested in a list", 5,
       [](STPIF::Instance& i) {
         auto* inner = dynamic_cast<STPIF::AttrAggr*>(i.GetAttrAggr(L"CoordList")->GetAttrs().at(0));
         // The inner list has to be an aggregate attribute. On failure this leaves the lambda
         // without a change, and the check for an empty list of notices then ends the test.
         ASSERT_NE(inner, nullptr);
         inner->AddValueAsReal(1.);
       }},
      {"an instance added to a set", 7,
       [&](STPIF::Instance& i) { i.GetAttrAggr(L"RelatedElements")->AddValueAsInst(byId(1)); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    // Drops the notices of the row before, which lead to another instance.
    listener.m_changed.clear();
    STPIF::Instance* owner = byId(c.owner);
    c.change(*owner);
    ASSERT_FALSE(listener.m_changed.empty());
    // One change may send several notices, for the element and for its aggregate for example. Each
    // of them must lead to the owner, since a listener sees the attribute and nothing else.
    for (STPIF::Attr* attr : listener.m_changed) {
      ASSERT_NE(attr, nullptr);
      EXPECT_EQ(attr->GetInstance(), owner);
    }
  }
  // Elements of an aggregate lead to the instance holding the aggregate too.
  for (STPIF::Attr* element : byId(3)->GetAttrAggr(L"Coordinates")->GetAttrs())
    EXPECT_EQ(element->GetInstance(), byId(3));
}

namespace {

// An ABSTRACT entity type is refused by name, whatever the spelling, and leaves the model and its history as
// they were; a concrete subtype is made.
struct AbstractCase {
  int scm;
  const wchar_t* name;
  // The canonical spelling, which the message uses whatever spelling was asked for: IFCROOT is
  // reported as IfcRoot.
  const wchar_t* schemaName;
};

class STPHelperCreateAbstract : public ::testing::TestWithParam<AbstractCase> {};

// Differs from an unknown name, which asserts: here the user asked for something real that cannot
// be made, so the exception carries a sentence to show.
TEST_P(STPHelperCreateAbstract, IsRefusedWithTheSchemasWordAndAppendsNothing) {
  UndoSetup undo;
  RecordingListener listener;
  std::unique_ptr<STPHelper> document(STPHelper::CreateNew(GetParam().scm, &listener, &undo.mgr, nullptr));
  // Taken after CreateNew, so the units and notices of the default header do not count.
  const std::size_t units = undo.mgr.GetUnits().size();
  const std::size_t created = listener.m_created.size();
  try {
    document->CreateInstance(GetParam().name);
    ADD_FAILURE() << "made";
  } catch (const GE3D::Exception& e) {
    EXPECT_EQ(e.GetMessage(), CString(L"\"") + GetParam().schemaName +
                                  L"\" is an ABSTRACT entity type: only instances of its subtypes can be created.");
  }
  EXPECT_TRUE(document->GetInstMgr()->GetInstances().empty());
  // Shows that the library's list is untouched too, so the type was refused before a library
  // instance was added there.
  EXPECT_EQ(document->GetInstMgr()->GetSdaiInstMgr().InstanceCount(), 0);
  EXPECT_EQ(undo.mgr.GetUnits().size(), units);
  EXPECT_EQ(listener.m_created.size(), created);
  // The same refusal can be had without creating anything, which lets a caller test a name before
  // it starts to change the model.
  EXPECT_THROW(document->GetInstMgr()->CheckCreatable(GetParam().name), GE3D::Exception);
  EXPECT_NO_THROW(document->GetInstMgr()->CheckCreatable(L"IfcBuildingElementProxy"));
  // Neither outcome of the check records an undo unit.
  EXPECT_EQ(undo.mgr.GetUnits().size(), units);
  // The document is still usable after the refusal, and a concrete type is made under either
  // schema.
  EXPECT_NE(document->CreateInstance(L"IfcBuildingElementProxy"), nullptr);
}

// Both schemas appear, and the rows in capitals and in small letters show that the name is folded
// before the type is judged.
INSTANTIATE_TEST_SUITE_P(Cases, STPHelperCreateAbstract,
                         ::testing::Values(AbstractCase{1, L"IfcRoot", L"IfcRoot"},
                                           AbstractCase{2, L"IFCROOT", L"IfcRoot"},
                                           AbstractCase{1, L"IfcProduct", L"IfcProduct"},
                                           AbstractCase{1, L"ifcbuildingelement", L"IfcBuildingElement"},
                                           AbstractCase{2, L"IfcElement", L"IfcElement"},
                                           AbstractCase{1, L"IfcProfileDef", L"IfcProfileDef"}));

// Every way a real is written refuses NaN and both infinities with the attribute's name, before anything is
// recorded: the value and the history stay as they were.
struct RealWrite {
  const char* label;
  // The name expected in the error text. For a write to a single element it is the name of the
  // aggregate, since an element has none of its own.
  const wchar_t* attribute;
  std::function<void(STPHelper&, double)> write;
  // Gives the present value as text, so that attributes of different kinds can be compared before
  // and after in the same way.
  std::function<std::string(STPHelper&)> read;
};

// Relies on the model holding one instance of the entity: GetInstance asserts when there are two.
STPIF::Instance* First(STPHelper& model, const wchar_t* entity) { return model.GetInstance(entity); }

// Ends each number with a semicolon, so a change in the number of elements changes the text as
// well as a change of value does.
std::string Reals(const std::vector<double>& values) {
  std::string text;
  for (const double v : values) text += std::to_string(v) + ";";
  return text;
}

std::vector<RealWrite> RealWrites() {
  return {
      {"SetReal", L"Radius", [](STPHelper& m, double v) { First(m, L"IfcCircle")->SetReal(L"Radius", v); },
       [](STPHelper& m) { return std::to_string(First(m, L"IfcCircle")->GetReal(L"Radius")); }},
      {"AddValueAsReal", L"Coordinates",
       [](STPHelper& m, double v) { First(m, L"IfcCartesianPoint")->GetAttrAggr(L"Coordinates")->AddValueAsReal(v); },
       [](STPHelper& m) {
         return Reals(First(m, L"IfcCartesianPoint")->GetAttrAggr(L"Coordinates")->GetValuesAsReal());
       }},
      {"SetValueAsReal", L"Coordinates",
       [](STPHelper& m, double v) {
         // Index 1 is the second coordinate, 4.0 in the model set up by the test, so the write
         // hits an existing element.
         First(m, L"IfcCartesianPoint")->GetAttrAggr(L"Coordinates")->GetAggrImp()->SetValueAsReal(1, v);
       },
       [](STPHelper& m) {
         return Reals(First(m, L"IfcCartesianPoint")->GetAttrAggr(L"Coordinates")->GetValuesAsReal());
       }},
      {"SetValuesAsReal", L"Coordinates",
       [](STPHelper& m, double v) {
         // The bad number sits between two good ones: the list has to be checked as a whole before
         // its first element is stored, or the 1.0 would already have replaced the 3.0.
         First(m, L"IfcCartesianPoint")->GetAttrAggr(L"Coordinates")->GetAggrImp()->SetValuesAsReal({1.0, v, 2.0});
       },
       [](STPHelper& m) {
         return Reals(First(m, L"IfcCartesianPoint")->GetAttrAggr(L"Coordinates")->GetValuesAsReal());
       }},
      {"Element", L"Coordinates",
       [](STPHelper& m, double v) {
         STPIF::Attr* element = First(m, L"IfcCartesianPoint")->GetAttrAggr(L"Coordinates")->GetAttrs()[0];
         // Writes through the element's own attribute object and past the aggregate, so the check
         // cannot sit in the aggregate alone.
         dynamic_cast<STPIF::AttrReal&>(*element).SetValue(v);
       },
       [](STPHelper& m) {
         return Reals(First(m, L"IfcCartesianPoint")->GetAttrAggr(L"Coordinates")->GetValuesAsReal());
       }},
      {"SelectSetValueAsReal", L"NominalValue",
       [](STPHelper& m, double v) {
         dynamic_cast<STPIF::AttrSelect&>(*First(m, L"IfcPropertySingleValue")->GetAttr(L"NominalValue"))
             .SetValueAsReal(L"IFCREAL", v);
       },
       [](STPHelper& m) {
         return dynamic_cast<STPIF::AttrSelect&>(*First(m, L"IfcPropertySingleValue")->GetAttr(L"NominalValue"))
             .GetValueText();
       }},
      {"SelectSetValueAsRealAggrs", L"NominalValue",
       [](STPHelper& m, double v) {
         dynamic_cast<STPIF::AttrSelect&>(*First(m, L"IfcPropertySingleValue")->GetAttr(L"NominalValue"))
             .SetValueAsRealAggrs(L"IFCCOMPLEXNUMBER", {1.0, v});
       },
       [](STPHelper& m) {
         return dynamic_cast<STPIF::AttrSelect&>(*First(m, L"IfcPropertySingleValue")->GetAttr(L"NominalValue"))
             .GetValueText();
       }},
      {"AggregateSetSelectValues", L"ListValues",
       [](STPHelper& m, double v) {
         // The first value is good and the second is the one under test; a refusal has to come
         // before either of them reaches the list.
         STPIF::SelectValueReal a(L"IFCREAL", 1.0), b(L"IFCREAL", v);
         First(m, L"IfcPropertyListValue")->GetAttrAggr(L"ListValues")->GetAggrImp()->SetSelectValues({&a, &b});
       },
       [](STPHelper& m) {
         STPIF::AttrAggr* list = First(m, L"IfcPropertyListValue")->GetAttrAggr(L"ListValues");
         // The number of elements is enough here: the list starts with one, and a successful write
         // of two values changes that.
         return std::to_string(list->GetAttrs().size());
       }},
      {"AddParameterValue", L"ListValues",
       [](STPHelper& m, double v) {
         First(m, L"IfcPropertyListValue")->GetAttrAggr(L"ListValues")->AddParameterValue(v);
       },
       [](STPHelper& m) {
         return std::to_string(First(m, L"IfcPropertyListValue")->GetAttrAggr(L"ListValues")->GetAttrs().size());
       }},
  };
}

TEST(RealWrites, NoNumberThatIsNotFiniteIsWritten) {
  const double kInfinity = std::numeric_limits<double>::infinity();
  const std::pair<double, const wchar_t*> values[] = {
      {std::numeric_limits<double>::quiet_NaN(), L"nan"}, {kInfinity, L"inf"}, {-kInfinity, L"-inf"}};
  // Each way of writing gets a fresh model, because the finite write at the end of a round changes
  // the values.
  for (const RealWrite& write : RealWrites()) {
    UndoSetup undo;
    std::unique_ptr<STPHelper> model(STPHelper::CreateNew(2, nullptr, &undo.mgr, nullptr));
    // Sets up one instance for each attribute the rows touch, with known values: radius 2,
    // coordinates 3 and 4, the single value 5 and a list holding 6.
    model->CreateInstance(L"IfcCircle")->SetReal(L"Radius", 2.0);
    STPIF::AttrAggr* coordinates = model->CreateInstance(L"IfcCartesianPoint")->GetAttrAggr(L"Coordinates");
    coordinates->AddValueAsReal(3.0);
    coordinates->AddValueAsReal(4.0);
    dynamic_cast<STPIF::AttrSelect&>(*model->CreateInstance(L"IfcPropertySingleValue")->GetAttr(L"NominalValue"))
        .SetValueAsReal(L"IFCREAL", 5.0);
    model->CreateInstance(L"IfcPropertyListValue")->GetAttrAggr(L"ListValues")->AddParameterValue(6.0);
    const std::string before = write.read(*model);
    // Taken after the setup, whose own writes are recorded, so that a later difference can only
    // come from the refused write.
    const std::size_t units = undo.mgr.GetUnits().size();
    for (const auto& [value, text] : values) {
      SCOPED_TRACE(std::string(write.label) + " " + PLATFORM::WideToUtf8(text));
      try {
        write.write(*model, value);
        ADD_FAILURE() << "written";
      } catch (const GE3D::Exception& e) {
        // The whole sentence is compared, including the sign in front of inf, so the user learns
        // both the attribute and the value.
        EXPECT_EQ(e.GetMessage(), CString(L"The attribute \"") + write.attribute + L"\" cannot take " + text +
                                      L": a real value must be a finite number.");
      }
      EXPECT_EQ(write.read(*model), before);
      // A unit recorded before the check would leave an undo step that changes nothing, so the
      // check must come first.
      EXPECT_EQ(undo.mgr.GetUnits().size(), units);
    }
    // The control for the loop above: 7.5 is none of the starting values, so the reading must
    // change, and a writer that refused all numbers would fail here.
    write.write(*model, 7.5);  // a finite number is written
    EXPECT_NE(write.read(*model), before) << write.label;
  }
}

}  // namespace

#include "LibUnitTest/Gcc12StringCopiesEnd.h"
