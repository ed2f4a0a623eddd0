// Tests of reading exchange files: a table of small files, one per construct and per error, with the severity,
// the message (line and instance id) and the data section the model writes back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "LibUnitTest/FifoFixture.h"
#include "SdaiTestModels.h"

// Strings built from short literals, which GCC 12 reports falsely (GCC bug 105329).
#include "LibUnitTest/Gcc12StringCopiesBegin.h"

namespace {

using SdaiTest::Wrap;

// Feeds small exchange files, built as text, to the reader and compares the worst severity, a part
// of the message and the data section the model writes back. Rows of ReadCase and HeaderTypeCase
// supply text and expectations to parameterized tests, while the plain tests look at what a single
// string cannot show, such as complex and opaque instances, the header list, callbacks and
// cancelling. RegistryOf picks the schema registry for a row, and SdaiTest::Read returns a model
// that holds the file object with its errors and the instance list. Errors of a read have to be
// checked before the model is written, since a write reports through the same descriptor.
enum class Schema { Ifc2x3, Ifc4, Ap214 };

// One row of the ReadFile tables. The text is a std::string and not a C string because some rows
// hold NUL bytes, which would end a C string early.
struct ReadCase {
  const char* name;
  std::string text;  // a whole file
  Schema schema;
  Severity severity;   // worst severity of the read
  const char* detail;  // a part of the detail message, or "" for none
  const char* data;    // the data section written back, or null to skip
};
// GoogleTest prints a parameter with this operator; without it a failing row would be shown as the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const ReadCase& c) { return os << c.name; }

// The default branch serves Ifc2x3, so the function returns a registry on every path.
Registry& RegistryOf(Schema s) {
  switch (s) {
    case Schema::Ifc4:
      return SdaiTest::Ifc4Registry();
    case Schema::Ap214:
      return SdaiTest::Ap214Registry();
    default:
      return SdaiTest::Ifc2x3Registry();
  }
}

// Targets for the rows that refer to #2 and #3. They append it after the referring instance, which
// makes those references forward ones.
const std::string kPerson = "#2=IFCPERSON($,'a',$,$,$,$,$,$);\n#3=IFCORGANIZATION($,'o',$,$,$);\n";

// Serves both the Constructs and the Errors table. The plain TESTs below use the same suite name
// without clashing, because GoogleTest puts the table's name in front of the parameterized ones,
// as in Constructs/ReadFile.
class ReadFile : public ::testing::TestWithParam<ReadCase> {};

// Runs once per row: reads the text with the row's schema, checks what the read reported, then
// writes the model back and compares the data section exactly.
TEST_P(ReadFile, GivesSeverityMessageAndModel) {
  const ReadCase& c = GetParam();
  auto m = SdaiTest::Read(c.text, RegistryOf(c.schema));
  // A reference to the file's own descriptor and not a copy, so its content is that of the last
  // read or write.
  const ErrorDescriptor& e = m->file->Error();
  EXPECT_EQ(e.severity(), c.severity) << e.DetailMsg();
  // An empty detail means that the message is not checked; it does not demand that there is none.
  if (*c.detail != '\0') {
    EXPECT_NE(e.DetailMsg().find(c.detail), std::string::npos) << e.DetailMsg();
  }
  // Comes last because writing sets the descriptor behind e anew, and the checks above would then
  // see the result of the write. Null skips the comparison, whereas "" demands an empty data
  // section.
  if (c.data != nullptr) {
    EXPECT_EQ(m->WrittenData(), c.data);
  }
}

const std::string kAp214Header =
    "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('','',(''),(''),'','','');\n"
    "FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));\nENDSEC;\nDATA;\n";

// Files whose content is kept, with SEVERITY_NULL or, where the schema does not fit the content,
// SEVERITY_USERMSG. The written data shows what is normalized: comments and blanks between tokens
// go, and the integer 5 given for a real becomes "5.". Order is that of the file and not of the
// ids, so #4 stays ahead of #2. An instance of an unknown entity keeps its parameters, but the
// list (#2,#9) comes back as (#2), as no #9 exists. The largest id, 9223372036854775807, is the
// highest signed 64-bit value.
INSTANTIATE_TEST_SUITE_P(
    Constructs, ReadFile,
    ::testing::Values(
        ReadCase{"forward references", Wrap("#1=IFCPERSONANDORGANIZATION(#2,#3,$);\n" + kPerson), Schema::Ifc2x3,
                 SEVERITY_NULL, "",
                 "#1=IFCPERSONANDORGANIZATION(#2,#3,$);\n#2=IFCPERSON($,'a',$,$,$,$,$,$);\n"
                 "#3=IFCORGANIZATION($,'o',$,$,$);\n"},
        ReadCase{"blanks and comments anywhere",
                 Wrap("/* c */ #1 = /* c */ IFCDIRECTION /* c */ ( ( 1. , /* c */ 0. ) ) /* c */ ;\n"), Schema::Ifc2x3,
                 SEVERITY_NULL, "", "#1=IFCDIRECTION((1.,0.));\n"},
        ReadCase{"typed parameters and an integer for a real",
                 Wrap("#1=IFCMEASUREWITHUNIT(IFCLENGTHMEASURE(2),$);\n#2=IFCVECTOR($,5);\n"), Schema::Ifc2x3,
                 SEVERITY_NULL, "", "#1=IFCMEASUREWITHUNIT(IFCLENGTHMEASURE(2.),$);\n#2=IFCVECTOR($,5.);\n"},
        ReadCase{"empty and nested lists",
                 Wrap("#1=IFCCARTESIANPOINTLIST3D(((0.,0.,0.),(1.,2.,3.)));\n#2=IFCCOMPOSITECURVE((),.U.);\n", "IFC4"),
                 Schema::Ifc4, SEVERITY_NULL, "",
                 "#1=IFCCARTESIANPOINTLIST3D(((0.,0.,0.),(1.,2.,3.)));\n#2=IFCCOMPOSITECURVE((),.U.);\n"},
        ReadCase{"complex instances",
                 kAp214Header +
                     "#1=(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.));\n"
                     "#2=(NAMED_UNIT(*) PLANE_ANGLE_UNIT() SI_UNIT($,.RADIAN.));\nENDSEC;\nEND-ISO-10303-21;\n",
                 Schema::Ap214, SEVERITY_NULL, "",
                 "#1=(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.));\n"
                 "#2=(NAMED_UNIT(*)PLANE_ANGLE_UNIT()SI_UNIT($,.RADIAN.));\n"},
        ReadCase{"an entity the schema does not know is kept, and references to it",
                 Wrap("#1=IFCFUTURETHING(1.5,'x',(#2,#9),.E.,IFCLABEL('l'),$,*);\n"
                      "#4=IFCPERSONANDORGANIZATION(#1,#3,$);\n" +
                      kPerson),
                 Schema::Ifc2x3, SEVERITY_USERMSG,
                 "The schema does not know the entity IFCFUTURETHING: 1 instance is kept",
                 "#1=IFCFUTURETHING(1.5,'x',(#2),.E.,IFCLABEL('l'),$,*);\n#4=IFCPERSONANDORGANIZATION(#1,#3,$);\n"
                 "#2=IFCPERSON($,'a',$,$,$,$,$,$);\n#3=IFCORGANIZATION($,'o',$,$,$);\n"},
        ReadCase{"values of attributes a later release added are kept",
                 Wrap("#1=IFCSURFACESTYLESHADING(#2,0.5);\n#2=IFCCOLOURRGB($,0.1,0.2,0.3);\n", "IFC4"), Schema::Ifc4,
                 SEVERITY_USERMSG, "Line 8, #1: IFCSURFACESTYLESHADING has 1 attributes, the file gives 2",
                 "#1=IFCSURFACESTYLESHADING(#2,0.5);\n#2=IFCCOLOURRGB($,0.1,0.2,0.3);\n"},
        ReadCase{"a value where the schema derives one is kept",
                 Wrap("#1=IFCSIUNIT(#2,.LENGTHUNIT.,$,.METRE.);\n#2=IFCDIMENSIONALEXPONENTS(1,0,0,0,0,0,0);\n"),
                 Schema::Ifc2x3, SEVERITY_USERMSG, "IFCSIUNIT attribute 'Dimensions' is derived by the schema",
                 "#1=IFCSIUNIT(#2,.LENGTHUNIT.,$,.METRE.);\n#2=IFCDIMENSIONALEXPONENTS(1,0,0,0,0,0,0);\n"},
        ReadCase{"a run of \\X2\\ without its end is kept", Wrap("#1=IFCPERSON($,'\\X2\\00C4',$,$,$,$,$,$);\n"),
                 Schema::Ifc2x3, SEVERITY_USERMSG, "without its closing \\X0\\",
                 "#1=IFCPERSON($,'\\X2\\00C4',$,$,$,$,$,$);\n"},
        ReadCase{"huge and sparse ids",
                 Wrap("#9223372036854775807=IFCPERSONANDORGANIZATION(#4000000000,#3,$);\n"
                      "#4000000000=IFCPERSON($,'a',$,$,$,$,$,$);\n#3=IFCORGANIZATION($,'o',$,$,$);\n"),
                 Schema::Ifc2x3, SEVERITY_NULL, "",
                 "#9223372036854775807=IFCPERSONANDORGANIZATION(#4000000000,#3,$);\n"
                 "#4000000000=IFCPERSON($,'a',$,$,$,$,$,$);\n#3=IFCORGANIZATION($,'o',$,$,$);\n"}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a generated test name, so
      // "forward references" becomes "forward_references". Two rows of a table must not become
      // equal by this, since duplicate names are refused.
      std::string n = info.param.name;
      // The cast matters because isalnum is undefined for negative values, which a plain char can
      // have.
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

INSTANTIATE_TEST_SUITE_P(
    Errors, ReadFile,
    ::testing::Values(
        ReadCase{"not an exchange file", "<?xml version=\"1.0\"?>\n<ifcXML/>\n", Schema::Ifc2x3, SEVERITY_EXIT,
                 "Line 1: The file is not an ISO 10303-21 exchange file", ""},
        ReadCase{"an empty file", "", Schema::Ifc2x3, SEVERITY_EXIT, "The file is empty", ""},
        ReadCase{"cut off",
                 Wrap("").substr(0, Wrap("").find("ENDSEC;\nEND")) +
                     "#1=IFCPERSON($,'a',$,$,$,$,$,$);\n#2=IFCDIRECTION((1.,",
                 Schema::Ifc2x3, SEVERITY_INPUT_ERROR, "The file ends inside the DATA section: it is cut off",
                 "#1=IFCPERSON($,'a',$,$,$,$,$,$);\n"},
        ReadCase{"no end marker",
                 Wrap("#1=IFCDIRECTION((1.));\n").substr(0, Wrap("#1=IFCDIRECTION((1.));\n").find("END-ISO")),
                 Schema::Ifc2x3, SEVERITY_INPUT_ERROR, "The file ends without \"END-ISO-10303-21;\"",
                 "#1=IFCDIRECTION((1.));\n"},
        ReadCase{"no data section", "ISO-10303-21;\nHEADER;\nFILE_SCHEMA(('IFC2X3'));\nENDSEC;\nEND-ISO-10303-21;\n",
                 Schema::Ifc2x3, SEVERITY_INPUT_ERROR, "The file has no DATA section", ""},
        ReadCase{
            "a duplicate id: the first wins",
            Wrap("#1=IFCDIRECTION((1.,0.));\n#2=IFCVECTOR(#1,1.);\n#1=IFCDIRECTION((0.,1.));\n"), Schema::Ifc2x3,
            SEVERITY_WARNING,
            "Line 10, #1: The id #1 is given twice; the first instance with it is kept, this Ifcdirection is left out",
            "#1=IFCDIRECTION((1.,0.));\n#2=IFCVECTOR(#1,1.);\n"},
        ReadCase{"a reference to nothing", Wrap("#1=IFCPERSONANDORGANIZATION(#99,#3,$);\n" + kPerson), Schema::Ifc2x3,
                 SEVERITY_WARNING, "Line 8, #1: IFCPERSONANDORGANIZATION attribute 'ThePerson' refers to #99",
                 "#1=IFCPERSONANDORGANIZATION($,#3,$);\n#2=IFCPERSON($,'a',$,$,$,$,$,$);\n"
                 "#3=IFCORGANIZATION($,'o',$,$,$);\n"},
        ReadCase{"a list element that refers to nothing is left out",
                 Wrap("#1=IFCPOLYLOOP((#2,#99,#2));\n#2=IFCCARTESIANPOINT((0.,0.,0.));\n"), Schema::Ifc2x3,
                 SEVERITY_WARNING, "refers to #99, which the file does not hold; the reference is left out",
                 "#1=IFCPOLYLOOP((#2,#2));\n#2=IFCCARTESIANPOINT((0.,0.,0.));\n"},
        ReadCase{"too few values", Wrap("#1=IFCDIRECTION();\n"), Schema::Ifc2x3, SEVERITY_WARNING,
                 "Line 8, #1: IFCDIRECTION has 1 attributes, the file gives 0; the missing ones are left unset",
                 "#1=IFCDIRECTION($);\n"},
        ReadCase{"a value of the wrong type", Wrap("#1=IFCVECTOR($,'long');\n"), Schema::Ifc2x3, SEVERITY_WARNING,
                 "IFCVECTOR attribute 'Magnitude': the string 'long' is not a value of Ifclengthmeasure",
                 "#1=IFCVECTOR($,$);\n"},
        ReadCase{"an enumeration item the type does not have", Wrap("#1=IFCSIUNIT(*,.LENGTHUNIT.,$,.FURLONG.);\n"),
                 Schema::Ifc2x3, SEVERITY_WARNING, ".FURLONG. is not a value of Ifcsiunitname",
                 "#1=IFCSIUNIT(*,.LENGTHUNIT.,$,$);\n"},
        ReadCase{"a select value that does not name its type", Wrap("#1=IFCPROPERTYSINGLEVALUE('p',$,'text',$);\n"),
                 Schema::Ifc2x3, SEVERITY_WARNING, "does not name its type", "#1=IFCPROPERTYSINGLEVALUE('p',$,$,$);\n"},
        ReadCase{"a type the select does not have", Wrap("#1=IFCPROPERTYSINGLEVALUE('p',$,IFCCARTESIANPOINT(1.),$);\n"),
                 Schema::Ifc2x3, SEVERITY_WARNING, "IFCCARTESIANPOINT is not a type of the select Ifcvalue",
                 "#1=IFCPROPERTYSINGLEVALUE('p',$,$,$);\n"},
        ReadCase{"'*' for an attribute that is not derived", Wrap("#1=IFCVECTOR($,*);\n"), Schema::Ifc2x3,
                 SEVERITY_WARNING, "IFCVECTOR attribute 'Magnitude' is not derived, but written '*'",
                 "#1=IFCVECTOR($,$);\n"},
        ReadCase{"a malformed instance is left out and reading goes on",
                 Wrap("#1=IFCDIRECTION((1.,0.);\n#2=IFCDIRECTION((0.,1.));\n"), Schema::Ifc2x3, SEVERITY_INPUT_ERROR,
                 "Line 8, #1:", "#2=IFCDIRECTION((0.,1.));\n"},
        ReadCase{"deep nesting", Wrap("#1=IFCDIRECTION(" + std::string(5000, '(') + std::string(5000, ')') + ");\n"),
                 Schema::Ifc2x3, SEVERITY_INPUT_ERROR, "Lists are nested more than 64 deep", ""},
        ReadCase{"an unterminated string", Wrap("#1=IFCPERSON($,'open,$,$,$,$,$,$);\n"), Schema::Ifc2x3,
                 SEVERITY_INPUT_ERROR, "Line 8, #1: A string is not closed with an apostrophe", ""},
        ReadCase{"an unterminated comment", Wrap("#1=IFCDIRECTION((1.));\n/* open\n"), Schema::Ifc2x3,
                 SEVERITY_INPUT_ERROR, "Line 9: A comment is not closed with '*/'", "#1=IFCDIRECTION((1.));\n"},
        ReadCase{"the instance id #0", Wrap("#0=IFCDIRECTION((1.,0.));\n#1=IFCDIRECTION((0.,1.));\n"), Schema::Ifc2x3,
                 SEVERITY_INPUT_ERROR, "Line 8: The instance id #0 is not allowed", "#1=IFCDIRECTION((0.,1.));\n"},
        ReadCase{"NUL bytes between instances, a run reported once",
                 Wrap("#1=IFCDIRECTION((1.,0.));\n" + std::string(3, '\0') + "\n#2=IFCDIRECTION((0.,1.));" +
                      std::string(2, '\0') + "\n"),
                 Schema::Ifc2x3, SEVERITY_WARNING, "Line 9: NUL bytes stand in the file",
                 "#1=IFCDIRECTION((1.,0.));\n#2=IFCDIRECTION((0.,1.));\n"},
        ReadCase{"NUL bytes inside a string, passed over as between instances",
                 Wrap("#1=IFCPERSON($,'Str" + std::string(2, '\0') + "',$,$,$,$,$,$);\n#2=IFCPERSON($,'" +
                      std::string(1, '\0') + "a''b',$,$,$,$,$,$);\n"),
                 Schema::Ifc2x3, SEVERITY_WARNING, "Line 8, #1: NUL bytes stand in the file",
                 "#1=IFCPERSON($,'Str',$,$,$,$,$,$);\n#2=IFCPERSON($,'a''b',$,$,$,$,$,$);\n"}),
    [](const auto& info) {
      // The same mapping as for Constructs. Punctuation counts too: "a duplicate id: the first
      // wins" gets two underscores after "id", one for the colon and one for the blank.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// A complex instance has to answer for the entities it is made of: type queries and attribute
// lookups go to the whole instance, whichever part holds the answer.
TEST(ReadFile, ComplexInstancesKnowTheirPartsAndAttributes) {
  auto m = SdaiTest::Read(kAp214Header +
                              "#1=(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.));\nENDSEC;\n"
                              "END-ISO-10303-21;\n",
                          SdaiTest::Ap214Registry());
  SDAI_Application_instance* unit = (*m)[1];
  ASSERT_NE(unit, nullptr);
  ASSERT_TRUE(unit->IsComplex());
  // One part for each of LENGTH_UNIT, NAMED_UNIT and SI_UNIT in the text.
  EXPECT_EQ(unit->Complex()->parts.size(), 3u);
  EXPECT_TRUE(unit->IsA(SdaiTest::Ap214Registry().FindEntity("si_unit")));
  EXPECT_TRUE(unit->IsA(SdaiTest::Ap214Registry().FindEntity("length_unit")));
  // The counter-check: a unit entity that is not among the parts must not match, or IsA could
  // simply say yes to everything.
  EXPECT_FALSE(unit->IsA(SdaiTest::Ap214Registry().FindEntity("mass_unit")));
  // The text of an enumeration value comes without the dots that the file puts around it.
  EXPECT_EQ(unit->GetSTEPattribute("prefix")->asStr(), "MILLI");
  // The '*' in NAMED_UNIT(*) is kept as a derived mark, which is different from an unset value.
  EXPECT_TRUE(unit->GetSTEPattribute("dimensions")->IsDerived());
}

// An instance without a schema entity is held outside the numbered list, so code that walks the
// list by index does not meet it.
TEST(ReadFile, InstancesOfUnknownEntitiesStandBesideTheList) {
  auto m = SdaiTest::ReadData("#1=IFCDIRECTION((1.));\n#2=IFCNOTKNOWN(#1);\n#3=IFCDIRECTION((2.));\n");
  // Only #1 and #3 are counted.
  ASSERT_EQ(m->instances.InstanceCount(), 2);
  ASSERT_EQ(m->instances.OpaqueInstances().size(), 1u);
  // The first of the pair is not the id, which is 2. The value 1 agrees with the one listed
  // instance, #1, that precedes it in the file.
  EXPECT_EQ(m->instances.OpaqueInstances()[0].first, 1u);
  // Lookup by id covers the opaque instances as well, so references to them can be resolved.
  SDAI_Application_instance* unknown = m->instances.FindFileId(2);
  ASSERT_NE(unknown, nullptr);
  EXPECT_TRUE(unknown->IsOpaque());
  // An opaque instance has no descriptor, so code that gets one from FindFileId must not follow
  // eDesc unchecked.
  EXPECT_EQ(unknown->eDesc, nullptr);
  EXPECT_EQ(unknown->EntityName(), "IFCNOTKNOWN");
}

// Splits one data section among several threads and checks that the joined result has neither
// lost, invented nor reordered an instance.
TEST(ReadFile, ChunkedReadingOfALargeModelKeepsFileOrder) {
  std::string data;
  for (int i = 1; i <= 3000; ++i) {
    data += "#" + std::to_string(i) + "=IFCCARTESIANPOINT((" + std::to_string(i) + ".,0.,0.));\n";
    // Puts 30 comments among the 3000 points, each with a semicolon and something that looks like
    // the start of an instance. A search for instance borders that ignored comments would split
    // there or read an IFCFAKE.
    if (i % 97 == 0) data += "/* a comment ; #" + std::to_string(i) + "=IFCFAKE(); */\n";
  }
  SDAI::ReadOptions options;
  // Tiny against a text of well over 100,000 characters, so many chunk borders fall into the data.
  options.chunkSize = 512;
  options.threads = 4;
  auto m = SdaiTest::Read(Wrap(data), SdaiTest::Ifc2x3Registry(), options);
  ASSERT_EQ(m->file->Error().severity(), SEVERITY_NULL) << m->file->Error().DetailMsg();
  // Stops the test on a wrong count, so the loop below cannot index past the end of the list.
  ASSERT_EQ(m->instances.InstanceCount(), 3000);
  // Position i must hold id i + 1, for instance #3000 at position 2999. ASSERT ends the test at
  // the first misplaced one instead of reporting thousands.
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(m->instances.GetSTEPentity(i)->StepFileId(), i + 1);
}

// Records what a file object tells its callback, and on which thread.
class Recorder : public STEPfileIF {
 public:
  // Appends without a lock, like the two methods below. This relies on the reader calling back on
  // one thread, the very rule the test checks through the recorded ids.
  void Progress(double fraction) override {
    fractions.push_back(fraction);
    threads.push_back(std::this_thread::get_id());
  }
  void Message(std::string text) override {
    messages.push_back(std::move(text));
    threads.push_back(std::this_thread::get_id());
  }
  // Gives the same answer at every call, so a test decides before the read starts whether it is
  // cancelled.
  bool IsCancel() override {
    threads.push_back(std::this_thread::get_id());
    return cancel;
  }
  // Counts the calls instead of setting a flag, so that a second call would be noticed. It records
  // no thread.
  void Done() override { ++done; }

  // In the order of the calls, so front and back are the first and the last progress reported.
  std::vector<double> fractions;
  std::vector<std::string> messages;
  // One entry per call of Progress, Message or IsCancel, mixed together.
  std::vector<std::thread::id> threads;
  bool cancel = false;
  int done = 0;
};

// 20,000 points that differ only in their ids, enough for several chunks at the sizes the callback
// tests set.
std::string LargeData() {
  std::string data;
  for (int i = 1; i <= 20000; ++i) data += "#" + std::to_string(i) + "=IFCCARTESIANPOINT((1.,2.,3.));\n";
  return Wrap(data);
}

// Reads with four threads, yet expects every recorded callback on the thread that called
// ReadExchangeBytes, so a user of the callback needs no locking.
TEST(ReadFileCallback, IsCalledOnTheReadingThreadOnlyWithProgressFromZeroToOne) {
  const std::string text = LargeData();
  Recorder recorder;
  InstMgr instances;
  STEPfile file(&recorder, nullptr, SdaiTest::Ifc2x3Registry(), instances);
  SDAI::ReadOptions options;
  options.chunkSize = 4096;
  options.threads = 4;
  // The options have to be set before the read that is to use them.
  file.SetReadOptions(options);
  file.ReadExchangeBytes(text);
  EXPECT_EQ(instances.InstanceCount(), 20000);
  ASSERT_FALSE(recorder.fractions.empty());
  // Exact comparison is meant: the first report is 0 and the last is 1, not merely close to them.
  EXPECT_EQ(recorder.fractions.front(), 0.0);
  EXPECT_EQ(recorder.fractions.back(), 1.0);
  // Checks the range only; that the fractions rise from call to call is not demanded here.
  for (double f : recorder.fractions) {
    EXPECT_GE(f, 0.0);
    EXPECT_LE(f, 1.0);
  }
  for (std::thread::id id : recorder.threads) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_EQ(recorder.done, 1);
  EXPECT_FALSE(recorder.messages.empty());
}

// A cancelled read is not undone: the instance list may keep a part of the model, and the error
// text tells that it is incomplete.
TEST(ReadFileCallback, CancelKeepsWhatWasReadAndSaysSo) {
  const std::string text = LargeData();
  Recorder recorder;
  // Set before the read, so the first question already gets yes.
  recorder.cancel = true;
  InstMgr instances;
  STEPfile file(&recorder, nullptr, SdaiTest::Ifc2x3Registry(), instances);
  SDAI::ReadOptions options;
  options.chunkSize = 4096;
  options.threads = 2;
  file.SetReadOptions(options);
  file.ReadExchangeBytes(text);
  // Only an upper bound, because how much was read before the cancel took effect is not fixed.
  EXPECT_LT(instances.InstanceCount(), 20000);
  EXPECT_NE(file.Error().DetailMsg().find("Reading was cancelled"), std::string::npos);
  // Done is called once after a cancel too, so a user of the callback can close its progress
  // display there in both cases.
  EXPECT_EQ(recorder.done, 1);
}

// A constructor given a path reads at once, so the error is there without a further call.
TEST(ReadFile, AMissingFileFailsWithItsName) {
  InstMgr instances;
  STEPfile file(nullptr, nullptr, SdaiTest::Ifc2x3Registry(), instances, "/nonexistent/model.ifc");
  EXPECT_EQ(file.Error().severity(), SEVERITY_EXIT);
  EXPECT_NE(file.Error().UserMsg().find("Cannot open '/nonexistent/model.ifc'"), std::string::npos)
      << file.Error().UserMsg();
  EXPECT_EQ(instances.InstanceCount(), 0);
}

// NUL bytes are counted as read problems, one per run; #0 as one.
TEST(ReadFile, NulRunsAndTheIdZeroAreEachOneProblem) {
  // Three problems are planted: a run of 4096 NUL bytes, the id #0 and a single NUL byte in front
  // of #2.
  const std::string text = Wrap("#1=IFCDIRECTION((1.,0.));" + std::string(4096, '\0') +
                                "\n#0=IFCDIRECTION((0.,1.));\n" + std::string(1, '\0') + "#2=IFCDIRECTION((0.,1.));\n");
  auto m = SdaiTest::Read(text, SdaiTest::Ifc2x3Registry());
  // 1 + 1 + 1: the length of a run does not add to the count.
  EXPECT_EQ(m->file->Issues().Count(), 3u) << m->file->Error().DetailMsg();
  EXPECT_EQ(m->WrittenData(), "#1=IFCDIRECTION((1.,0.));\n#2=IFCDIRECTION((0.,1.));\n");
}

// A folder or a pipe where the file should be is refused with what it is; the pipe is never waited on.
TEST(ReadFile, AFolderOrAPipeIsRefusedWithoutWaiting) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kestrel-sdai-fifo-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "folder.ifc");
  {
    // The inner block ends the fixture's life before the folder is removed.
    LIBUNITTEST::FifoFixture fifo(dir / "pipe.ifc");
    for (const auto& [name, says] : {std::pair{"folder.ifc", "it is a folder"}, std::pair{"pipe.ifc", "pipe"}}) {
      const std::string path = (dir / name).string();
      std::string message;
      // Opening a pipe for reading normally blocks until a writer opens it, so the read runs under
      // the fixture's watch and a wait becomes a failure with its message.
      ASSERT_TRUE(fifo.ReturnsWithin([&] {
        InstMgr instances;
        STEPfile file(nullptr, nullptr, SdaiTest::Ifc2x3Registry(), instances, path);
        // Copied out because the file object is gone when the lambda returns.
        message = file.Error().UserMsg();
      })) << name
          << ": the read waited";
      EXPECT_NE(message.find(says), std::string::npos) << message;
      EXPECT_NE(message.find(path), std::string::npos) << message;
    }
  }
  std::filesystem::remove_all(dir);
}

// The header's entities stand in the order of the file, FILE_DESCRIPTION, FILE_NAME, FILE_SCHEMA,
// at positions 0 to 2, and are not among the model's instances.
TEST(ReadFile, HeaderInstancesGoToTheirOwnList) {
  auto m = SdaiTest::ReadFixture("kinds_ifc2x3.ifc");
  InstMgr* header = m->file->HeaderInstances();
  ASSERT_EQ(header->InstanceCount(), 3);
  EXPECT_EQ(header->GetSTEPentity(0)->EntityName(), "File_description");
  // The text of a list or string keeps its parentheses and apostrophes, unlike that of an
  // enumeration value.
  EXPECT_EQ(header->GetSTEPentity(2)->GetSTEPattribute("schema_identifiers")->asStr(), "('IFC2X3')");
  EXPECT_EQ(header->GetSTEPentity(1)->GetSTEPattribute("name")->asStr(), "'kinds.ifc'");
}

// A header value of the wrong type (a single string where the header schema has a list of strings, or a list
// where it has a string), or a mandatory one left unset ('$'), is a read problem on its line; the header's other
// values stay readable.
struct HeaderTypeCase {
  // Used unchanged as the test's name, so it may hold letters and digits only.
  const char* name;
  const char* description;  // FILE_DESCRIPTION's parameters
  const char* fileName;     // FILE_NAME's parameters
  std::uint64_t line;       // the line of the wrong value
  const char* attribute;    // its attribute, named in the message
};

// The header entity on the line of the case's wrong value.
std::string HeaderEntityOf(const HeaderTypeCase& c) { return c.line == 3 ? "FILE_DESCRIPTION" : "FILE_NAME"; }

// GoogleTest's hook for printing a parameter; a failing row shows its name.
void PrintTo(const HeaderTypeCase& c, std::ostream* os) { *os << c.name; }

class HeaderValueTypes : public ::testing::TestWithParam<HeaderTypeCase> {};

// Builds a file around the row's two parameter lists and expects exactly one problem, in the
// header, with the rest of the file read as usual.
TEST_P(HeaderValueTypes, AreReadProblemsWithTheirLine) {
  const HeaderTypeCase& c = GetParam();
  const std::string text = std::string("ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(") + c.description + ");\nFILE_NAME(" +
                           c.fileName + ");\nFILE_SCHEMA(('IFC2X3'));\nENDSEC;\nDATA;\n" +
                           "#1=IFCCARTESIANPOINT((0.,0.,0.));\nENDSEC;\nEND-ISO-10303-21;\n";
  auto m = SdaiTest::Read(text);
  const SDAI::IssueList& issues = m->file->Issues();
  // Has to stop the test when it fails, since front() on an empty list is undefined.
  ASSERT_EQ(issues.Count(), 1u) << m->file->Error().DetailMsg();
  const SDAI::ReadIssue& issue = issues.Items().front();
  EXPECT_EQ(issue.line, c.line);
  EXPECT_EQ(issue.severity, SDAI::IssueSeverity::kWarning);
  EXPECT_NE(issue.message.find(c.attribute), std::string::npos) << issue.message;
  EXPECT_EQ(m->file->Error().severity(), SEVERITY_WARNING);
  // A problem of the header, named by its entity: the header's instances have no ids of the file, and the writer
  // writes the header anew, so the model lost nothing a save would have to ask about.
  EXPECT_TRUE(issue.header);
  // 0 stands for no instance; it cannot be confused with a real one, as the reader refuses the id
  // #0.
  EXPECT_EQ(issue.id, 0u);
  EXPECT_EQ(issue.headerEntity, HeaderEntityOf(c));
  EXPECT_EQ(issues.DataCount(), 0u);
  const std::string detail = m->file->Error().DetailMsg();
  EXPECT_NE(detail.find("Line " + std::to_string(c.line) + ", " + HeaderEntityOf(c) + ": "), std::string::npos)
      << detail;
  EXPECT_EQ(detail.find('#'), std::string::npos) << detail;
  // The data and the header's other values are there.
  EXPECT_EQ(m->instances.InstanceCount(), 1);
  InstMgr* header = m->file->HeaderInstances();
  ASSERT_EQ(header->InstanceCount(), 3);
  // Compared unless it is the value the row breaks. The time stamp below is treated the same way.
  if (std::string(c.attribute) != "implementation_level") {
    EXPECT_EQ(header->GetSTEPentity(0)->GetSTEPattribute("implementation_level")->asStr(), "'2;1'");
  }
  if (std::string(c.attribute) != "time_stamp") {
    EXPECT_EQ(header->GetSTEPentity(1)->GetSTEPattribute("time_stamp")->asStr(), "'t'");
  }
  EXPECT_EQ(header->GetSTEPentity(2)->GetSTEPattribute("schema_identifiers")->asStr(), "('IFC2X3')");
}

// The header's problems and the data's are counted apart: only the data's are what the reader could not keep of
// the model.
TEST(ReadFile, HeaderProblemsAreCountedApartFromTheDatas) {
  // Two mandatory header values are unset, the implementation level and the time stamp, and the
  // data gives #1 twice. That makes three problems, of which one belongs to the data.
  auto m = SdaiTest::Read(
      "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('d'),$);\nFILE_NAME('n',$,('a'),('o'),'p','s','');\n"
      "FILE_SCHEMA(('IFC2X3'));\nENDSEC;\nDATA;\n#1=IFCCARTESIANPOINT((0.,0.,0.));\n#1=IFCCARTESIANPOINT((1.,0.,0.));\n"
      "ENDSEC;\nEND-ISO-10303-21;\n");
  const SDAI::IssueList& issues = m->file->Issues();
  ASSERT_EQ(issues.Count(), 3u) << m->file->Error().DetailMsg();
  EXPECT_EQ(issues.DataCount(), 1u) << m->file->Error().DetailMsg();
  std::vector<std::string> entities;
  for (const SDAI::ReadIssue& issue : issues.Items()) {
    if (issue.header) entities.push_back(issue.headerEntity);
  }
  // The header's problems are listed in file order.
  EXPECT_EQ(entities, (std::vector<std::string>{"FILE_DESCRIPTION", "FILE_NAME"}));
}

// Each row breaks one value of an otherwise good header, because the test demands a single
// problem. The line must fit the list that is broken, 3 for the description and 4 for the name,
// since HeaderEntityOf derives the expected entity from it.
INSTANTIATE_TEST_SUITE_P(
    Header, HeaderValueTypes,
    ::testing::Values(HeaderTypeCase{"DescriptionAString", "'ViewDefinition [CoordinationView]','2;1'",
                                     "'n','t',('a'),('o'),'p','s',''", 3, "description"},
                      HeaderTypeCase{"AuthorAString", "('d'),'2;1'", "'n','t','a',('o'),'p','s',''", 4, "author"},
                      HeaderTypeCase{"OrganizationAString", "('d'),'2;1'", "'n','t',('a'),'o','p','s',''", 4,
                                     "organization"},
                      HeaderTypeCase{"NameAList", "('d'),'2;1'", "('n'),'t',('a'),('o'),'p','s',''", 4, "name"},
                      HeaderTypeCase{"ImplementationLevelAList", "('d'),('2;1')", "'n','t',('a'),('o'),'p','s',''", 3,
                                     "implementation_level"},
                      HeaderTypeCase{"TimeStampUnset", "('d'),'2;1'", "'n',$,('a'),('o'),'p','s',''", 4, "time_stamp"},
                      HeaderTypeCase{"AuthorUnset", "('d'),'2;1'", "'n','t',$,('o'),'p','s',''", 4, "author"},
                      HeaderTypeCase{"ImplementationLevelUnset", "('d'),$", "'n','t',('a'),('o'),'p','s',''", 3,
                                     "implementation_level"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

#include "LibUnitTest/Gcc12StringCopiesEnd.h"
