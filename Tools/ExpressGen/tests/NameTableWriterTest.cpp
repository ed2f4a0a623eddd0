// The entity-name table writer: spellings, orders, later names without create rows, faults, and output that
// matches the committed tables of LibStepcode.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ExpressGen/ExpressLexer.h"
#include "ExpressGen/ExpressParser.h"
#include "ExpressGen/NameTableWriter.h"
#include "ExpressGen/SchemaSet.h"
#include "LibUnitTest/Prerequisite.h"
#include "SchemaFiles.h"

// Strings built from short literals, which GCC 12 reports falsely (GCC bug 105329).
#include "LibUnitTest/Gcc12StringCopiesBegin.h"

namespace EXPRESSGEN {
namespace {

// These names come out differently in each order. By code units, capital S sorts before e and o,
// so IfcBSplineCurve precedes IfcBeam and IfcZShapeProfileDef precedes IfcZone; ignoring case,
// both pairs turn round.
const char* const kEntities =
    "ENTITY IfcZone; END_ENTITY;\n"
    "ENTITY IfcBeam; END_ENTITY;\n"
    "ENTITY IfcBSplineCurve; END_ENTITY;\n"
    "ENTITY IfcZShapeProfileDef; END_ENTITY;\n";

// The schema is named S in the source but TEST in the table options, so the output shows which of
// the two the writer uses.
std::string Write(const NameTableOptions& names, const char* body = kEntities) {
  TableOptions table;
  table.sourceName = "test.exp";
  table.schemaName = "TEST";
  return NameTableWriter::Write(ExpressParser::Parse(std::string("SCHEMA S;\n") + body + "END_SCHEMA;\n"), table,
                                names);
}

// The quoted names of one list of the output, in order.
std::string ListOf(const std::string& out, const std::string& variable) {
  // A list that is absent gives an empty string: every position is then npos and the loop does not
  // start. Otherwise q stands on an opening quote and end on its closing one, and the search
  // resumes after end, so `{"A", "B"}` becomes `A B`.
  const std::size_t from = out.find("const char* const " + variable + "[] = {");
  const std::size_t to = out.find("};", from);
  std::string names;
  for (std::size_t q = out.find('"', from); q < to; q = out.find('"', q)) {
    const std::size_t end = out.find('"', q + 1);
    names += (names.empty() ? "" : " ") + out.substr(q + 1, end - q - 1);
    q = end + 1;
  }
  return names;
}

// The canonical field holds the expected names in the form ListOf returns, separated by single
// blanks.
struct OrderCase {
  const char* label;
  NameTableOptions::Order order;
  NameTableOptions::Spelling spelling;
  const char* canonical;
};

class NameTableOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(NameTableOrder, SortsTheNamesShownOnly) {
  NameTableOptions o;
  o.order = GetParam().order;
  o.spelling = GetParam().spelling;
  o.tableVariable = "kTest";
  const std::string out = Write(o);
  EXPECT_EQ(ListOf(out, "kCanonical"), GetParam().canonical);
  // This expectation is the same for all cases, since neither order nor spelling may reach the
  // create list. The library's spelling keeps the first capital and lowers the rest:
  // IfcBSplineCurve becomes Ifcbsplinecurve.
  EXPECT_EQ(ListOf(out, "kCreate"), "Ifczone Ifcbeam Ifcbsplinecurve Ifczshapeprofiledef")
      << "the create chain keeps the schema's order and the library's spelling";
  EXPECT_NE(out.find("const EntityNameTable kTest = {\"TEST\", kCanonical, 4, kCreate, 4};"), std::string::npos);
}

// LibrarySpelling keeps the declaration order, so it differs from the first case by spelling
// alone.
INSTANTIATE_TEST_SUITE_P(
    Orders, NameTableOrder,
    ::testing::Values(OrderCase{"Declaration", NameTableOptions::Order::Declaration, NameTableOptions::Spelling::Source,
                                "IfcZone IfcBeam IfcBSplineCurve IfcZShapeProfileDef"},
                      OrderCase{"CodeUnits", NameTableOptions::Order::CodeUnits, NameTableOptions::Spelling::Source,
                                "IfcBSplineCurve IfcBeam IfcZShapeProfileDef IfcZone"},
                      OrderCase{"IgnoringCase", NameTableOptions::Order::IgnoringCase,
                                NameTableOptions::Spelling::Source,
                                "IfcBeam IfcBSplineCurve IfcZone IfcZShapeProfileDef"},
                      OrderCase{"LibrarySpelling", NameTableOptions::Order::Declaration,
                                NameTableOptions::Spelling::Library,
                                "Ifczone Ifcbeam Ifcbsplinecurve Ifczshapeprofiledef"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(NameTableWriter, AddsLaterNamesToTheNamesShownOnly) {
  NameTableOptions o;
  o.order = NameTableOptions::Order::IgnoringCase;
  // The extra name is sorted in with the schema's own, between IfcBSplineCurve and IfcZone, rather
  // than appended. The shown names grow to 5 while the create list stays at 4.
  o.extraNames = {"IfcSeamCurve"};
  o.tableVariable = "kTest";
  const std::string out = Write(o);
  EXPECT_EQ(ListOf(out, "kCanonical"), "IfcBeam IfcBSplineCurve IfcSeamCurve IfcZone IfcZShapeProfileDef");
  // The search uses the library's spelling because the create list is written that way; looking
  // for IfcSeamCurve would find nothing even if a row had been added.
  EXPECT_EQ(ListOf(out, "kCreate").find("Ifcseamcurve"), std::string::npos);
  EXPECT_NE(out.find("kCanonical, 5, kCreate, 4}"), std::string::npos);
}

// Stable bytes matter because ExpressGen rewrites a file only when its text differs, and the
// comparison with the committed tables below is exact.
TEST(NameTableWriter, SameInputGivesTheSameBytes) {
  NameTableOptions o;
  o.tableVariable = "kTest";
  EXPECT_EQ(Write(o), Write(o));
}

struct NameFault {
  const char* label;
  const char* extra;
  const char* message;
};

class NameTableFault : public ::testing::TestWithParam<NameFault> {};

// The four schema names are valid by themselves, so the extra name alone causes the error.
TEST_P(NameTableFault, IsReported) {
  NameTableOptions o;
  o.extraNames = {GetParam().extra};
  try {
    Write(o);
    FAIL() << "no error for " << GetParam().label;
  } catch (const ExpressError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// IFCBEAM collides with IfcBeam from the schema although the spellings differ. A quote would end
// the string literal in the generated source, and the bytes c3 a9 lie outside ASCII.
INSTANTIATE_TEST_SUITE_P(Faults, NameTableFault,
                         ::testing::Values(NameFault{"TwiceIgnoringCase", "IFCBEAM", "occurs twice ignoring case"},
                                           NameFault{"Quote", "Ifc\"Beam", "not plain ASCII"},
                                           NameFault{"NotAscii", "Ifc\xc3\xa9", "not plain ASCII"}),
                         [](const auto& info) { return std::string(info.param.label); });

// The name tables that LibStepcode carries are what the generator writes from the schemas.
TEST(NameTableWriter, CommittedTablesAreUpToDate) {
  KESTREL_REQUIRE(std::filesystem::exists(SharedSchemas() / "IFC4.exp"), "the EXPRESS schemas in " << SharedSchemas());
  const std::filesystem::path generated = std::filesystem::path(KESTREL_SOURCE_DIR) / "Lib/LibStepcode/src/generated";
  int files = 0;
  for (const SchemaJob& job : LibSdaiSchemas()) {
    if (job.namesOutputFile.empty()) continue;
    ++files;
    // Input folder and skipped jobs are chosen as in the --names mode of ExpressGen, so both work
    // from the same files.
    const std::filesystem::path in =
        (job.handWritten ? std::filesystem::path(EXPRESSGEN_HAND_SCHEMA_DIR) : SharedSchemas()) / job.expFile;
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole files. ReadFile returns
    // empty text for a file it can't open, so a missing table shows up as a difference.
    EXPECT_TRUE(GenerateNamesFromFile(in.string(), job) == ReadFile(generated / job.namesOutputFile))
        << job.namesOutputFile << " differs from what ExpressGen writes: build the target LibStepcodeRegenerate";
  }
  // Without this count the test would also pass if the loop had skipped every job; adding a name
  // table means raising the number.
  EXPECT_EQ(files, 3) << "header, IFC2X3 and IFC4; AP214 has no name tables";
}

}  // namespace
}  // namespace EXPRESSGEN

#include "LibUnitTest/Gcc12StringCopiesEnd.h"
