// Numbers beyond any building in a model's geometry: the item (or the product, for its placement) that holds one is
// reported with a line naming the number's instance and left out before the geometry kernel sees it; the rest of
// the model is meshed, and the run ends (a point at the largest double under a clipped beam kept the kernel busy
// without end).
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LibIFC/MesherIfcStepcode.h"
#include "LibIFC/MesherIfcStepcodeResult.h"
#include "MesherRecords.h"
#include "TestSupport.h"

// Strings built from short literals, which GCC 12 reports falsely (GCC bug 105329).
#include "LibUnitTest/Gcc12StringCopiesBegin.h"

namespace {

using LIBIFC::MesherIfcStepcode;
using LIBIFCTEST::MesherRecords;
using LIBIFCTEST::RecordingLogger;

// The fixture with its lines "#<id>=..." replaced, in a file of its own removed afterwards.
class RangeVariant {
 public:
  explicit RangeVariant(const std::vector<std::pair<int, std::string>>& lines) {
    std::ifstream in(LIBIFCTEST::Fixture("mesher_range.ifc"));
    std::stringstream text;
    text << in.rdbuf();
    std::string data = text.str();
    for (const auto& [id, line] : lines) {
      const std::regex old("\n#" + std::to_string(id) + "=[^\n]*\n");
      EXPECT_TRUE(std::regex_search(data, old)) << "#" << id;
      data = std::regex_replace(data, old, "\n" + line + "\n", std::regex_constants::format_first_only);
    }
    static std::atomic<int> counter{0};
    m_path = std::filesystem::temp_directory_path() /
             ("kestrel-range-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".ifc");
    std::ofstream(m_path) << data;
  }
  ~RangeVariant() { std::filesystem::remove(m_path); }
  RangeVariant(const RangeVariant&) = delete;
  RangeVariant& operator=(const RangeVariant&) = delete;
  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

struct RangeRow {
  const char* name;
  std::vector<std::pair<int, std::string>> lines;  // the lines replaced, by id (none: the fixture as it is)
  std::set<int> reported;                          // the instances with a line, each exactly one
  const char* said;                                // a part of the first reported instance's line
  bool beamMeshed;                                 // the clipped beam's body #43
  bool columnPlaced;                               // the column #70 has its instance record
  bool readProblem = false;                        // the open reports the point #31
};

std::string RangeText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::size_t RangeLinesNaming(const std::vector<std::string>& lines, int id) {
  const std::string label = "IFC Instance id=[" + std::to_string(id) + "]";
  std::size_t count = 0;
  for (const std::string& line : lines) count += line.find(label) != std::string::npos ? 1 : 0;
  return count;
}

class MesherRange : public ::testing::TestWithParam<RangeRow> {
 protected:
  LIBIFCTEST::Definitions m_definitions;
};

// The good wall's body #11 is meshed and placed in every row; the reported instances have one line each, and no
// other instance has one.
TEST_P(MesherRange, AnItemOrPlacementBeyondAnyBuildingIsReportedAndLeftOut) {
  const RangeRow& row = GetParam();
  const RangeVariant file(row.lines);
  const auto model = LIBIFCTEST::Open(file.Path());
  ASSERT_NE(model, nullptr);
  // A number no double holds is the file's read problem: the model never holds it.
  std::size_t readProblems = 0;
  for (const SDAI::ReadIssue& issue : model->GetReadIssues().Items()) readProblems += issue.id == 31 ? 1 : 0;
  EXPECT_EQ(row.readProblem, readProblems == 1);
  RecordingLogger logger;
  MesherIfcStepcode mesher(model.get(), true, &logger, nullptr);
  const MesherRecords records(mesher.CreateMeshInstances({}));
  const std::set<std::int64_t> keys = records.MeshKeys();
  std::set<std::int64_t> placed;
  for (const auto& [product, key] : records.Instances()) placed.insert(product);
  const std::string text = RangeText(logger.m_lines);
  EXPECT_EQ(1u, keys.count(11)) << text;
  EXPECT_EQ(1u, placed.count(20)) << text;
  EXPECT_EQ(row.beamMeshed, keys.count(43) == 1) << text;
  EXPECT_EQ(row.columnPlaced, placed.count(70) == 1) << text;
  EXPECT_EQ(1u, keys.count(65)) << "the column's own body is in range: " << text;
  EXPECT_EQ(row.reported.size(), logger.m_lines.size()) << text;
  for (const int id : row.reported) EXPECT_EQ(1u, RangeLinesNaming(logger.m_lines, id)) << id << "\n" << text;
  EXPECT_NE(std::string::npos, text.find(row.said)) << text;
}

constexpr const char* kRangeLeftOut = "no building's coordinate, length or placement is so large";

// The point #31 in range, for the rows about other numbers.
const std::pair<int, std::string> kSanePoint{31, "#31=IFCCARTESIANPOINT((0.5,0.,0.));"};

INSTANTIATE_TEST_SUITE_P(
    Rows, MesherRange,
    ::testing::Values(
        // The beam: its first half-space's plane goes through a point at the largest double; the half-space item
        // and the clipping that uses it are reported, the beam is not drawn.
        RangeRow{"the largest double",
                 {},
                 {34, 43},
                 "#31 (IfcCartesianPoint) holds the number 1.7976931348623157e+308",
                 false,
                 true},
        RangeRow{"the lowest double",
                 {{31, "#31=IFCCARTESIANPOINT((0.5,0.,-1.7976931348623157E+308));"}},
                 {34, 43},
                 kRangeLeftOut,
                 false,
                 true},
        RangeRow{"1e11 metres, beyond 10,000 km",
                 {{31, "#31=IFCCARTESIANPOINT((0.5,0.,1.E+11));"}},
                 {34, 43},
                 "the number 100000000000",
                 false,
                 true},
        RangeRow{"a georeferenced 9,000 km, within the range",
                 {{31, "#31=IFCCARTESIANPOINT((0.5,0.,9.E+6));"}},
                 {},
                 "",
                 true,
                 true},
        // A number beyond the doubles (1e400) is the read's problem, named by the open: the point is read without it.
        RangeRow{"a number that overflows a double",
                 {{31, "#31=IFCCARTESIANPOINT((0.5,0.,1.E+400));"}},
                 {},
                 "",
                 true,
                 true,
                 true},
        RangeRow{"a depth at the largest double",
                 {kSanePoint, {41, "#41=IFCEXTRUDEDAREASOLID(#30,#40,#2,1.7976931348623157E+308);"}},
                 {41, 43},
                 "#41 (IfcExtrudedAreaSolid) holds the number",
                 false,
                 true},
        RangeRow{"a profile size at the largest double",
                 {kSanePoint, {30, "#30=IFCRECTANGLEPROFILEDEF(.AREA.,$,#8,1.7976931348623157E+308,0.5);"}},
                 {41, 43},
                 "#30 (IfcRectangleProfileDef) holds the number",
                 false,
                 true},
        RangeRow{"a direction at the largest double",
                 {kSanePoint, {3, "#3=IFCDIRECTION((1.7976931348623157E+308,0.,0.));"}},
                 {34, 38, 41, 43},
                 "#3 (IfcDirection) holds the number",
                 false,
                 true},
        // The column's placement is placed relative to one whose point is at the largest double: the product is
        // reported and gets no instance record; its body, in range, is meshed.
        RangeRow{"a placement chain through the largest double",
                 {kSanePoint, {61, "#61=IFCCARTESIANPOINT((0.,1.7976931348623157E+308,0.));"}},
                 {70},
                 "The product is not drawn.",
                 true,
                 false},
        // Sizes that are not positive are in range: the kernel builds what they give, and the run goes on. A negative
        // depth sweeps the other way (out of the clipping), a negative profile size gives its magnitude, a zero one no
        // volume.
        RangeRow{"a negative extrusion depth",
                 {kSanePoint, {41, "#41=IFCEXTRUDEDAREASOLID(#30,#40,#2,-6.);"}},
                 {43},
                 "The boolean operation gave no shape.",
                 false,
                 true},
        RangeRow{"a negative profile size",
                 {kSanePoint, {30, "#30=IFCRECTANGLEPROFILEDEF(.AREA.,$,#8,-0.3,0.5);"}},
                 {},
                 "",
                 true,
                 true},
        RangeRow{"a zero profile size",
                 {kSanePoint, {30, "#30=IFCRECTANGLEPROFILEDEF(.AREA.,$,#8,0.,0.5);"}},
                 {41},
                 "The swept solid encloses no volume",
                 true,
                 true}),
    [](const ::testing::TestParamInfo<RangeRow>& info) {
      std::string name;
      for (const char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

}  // namespace

#include "LibUnitTest/Gcc12StringCopiesEnd.h"
