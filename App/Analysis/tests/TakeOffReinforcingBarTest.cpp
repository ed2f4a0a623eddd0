// The reinforcing-bar table over hand-written bars of both schemas: columns from the bending property sets found
// anywhere in the model, the first set's value winning, empty cells for what a bar lacks, rows in model order;
// and the property texts and merges it is made of.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "App/TakeOff.h"
#include "App/VelaAppAccess.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaTestContext.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "LibPlatform/Environment.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

namespace {

// Opens a fixture model, lets TakeOffContext build the bar table, and compares it as plain text.
// Open must come first, since it sets the STEP helper and database that Find and Table use.
// TextsOf then turns the table into captions with widths and rows of key and cell texts, so that a
// whole table is compared in one expectation. The last tests check the steps beneath the table
// directly: finding sets by name, reading their values, merging them, and turning a property into
// text.
CString Fixture(const char* name) {
  return PLATFORM::FromNativePath((std::filesystem::path(KESTREL_TEST_DATA_DIR) / name).string());
}

using Header = std::vector<std::pair<std::wstring, int>>;
using Row = std::pair<std::int64_t, std::vector<std::wstring>>;
// A null cell shows as this, to tell it from an empty text.
const std::wstring kNull = L"<null>";

struct Texts {
  Header header;
  std::vector<Row> rows;
};

// GetGridCellText gives an empty text for a null cell too, so the null is asked for first.
// Otherwise a column a bar does not have would look like a property without a value.
Texts TextsOf(const TakeOffTable& table) {
  Texts t;
  for (const auto& [caption, width] : table.header) t.header.emplace_back(caption.GetString(), width);
  for (const GridRec* row : table.data->m_recs) {
    std::vector<std::wstring> cells;
    for (const PSET::Property* cell : row->m_recs) {
      cells.push_back(cell->IsNull() ? kNull : std::wstring(GetGridCellText(cell).GetString()));
    }
    t.rows.emplace_back(row->m_key, cells);
  }
  return t;
}

// These seven columns come first in either schema; property columns follow at width 250, and "#id"
// closes the header.
const Header kAttributeColumns = {{L"Storey", 100},
                                  {L"Name", 100},
                                  {L"Object Type", 100},
                                  {L"BarRole", 100},
                                  {L"Nominal Diameter(mm)", 100},
                                  {L"Bar Length(m)", 100},
                                  {L"Description", 100}};

class TakeOffReinforcingBarTest : public ::testing::Test {
 protected:
  void Open(const char* name) {
    ASSERT_NE(nullptr, m_context.OpenDocument(Fixture(name)));
    // Neither getter takes a document, so both are called only after the opening has succeeded.
    m_stp = GetSTPHelper();
    m_db = GetCurrentDbDatabaseIfc();
    ASSERT_TRUE(m_db);
  }
  // Searches all instances for the STEP id and returns null if none has it. Entries without an
  // instance are skipped.
  STPIF::Instance* Find(std::int64_t id) const {
    for (const auto& [sdai, instance] : m_stp->GetDataInstMgr()->GetInstances()) {
      if (instance && instance->GetId() == id) return instance;
    }
    return nullptr;
  }
  // No display model is passed, so the cells cannot depend on meshes.
  Texts Table() const { return TextsOf(TakeOffContext(m_stp, *m_db, nullptr).BuildReinforcingBar()); }

  VelaTestContext m_context;
  STPIF::STPHelper* m_stp = nullptr;
  VelaDbDatabaseIfc* m_db = nullptr;
};

// Sets named with a suffix count, one differing in letter case only does not; a set of the wall adds its column;
// the set related first gives "Shared"; bars without a set or a length get empty cells; the storey-less bar last.
TEST_F(TakeOffReinforcingBarTest, BendingSetsGiveColumnsAndFirstSetWins) {
  Open("rebar.ifc");
  const Texts table = Table();
  Header header = kAttributeColumns;
  // The property columns stand in alphabetical order, whichever set brings them; with the fixed
  // seven and the id each row has 15 cells.
  for (const wchar_t* name :
       {L"BendingCount", L"BendingParameter1", L"BendingShapeCode", L"Hooked", L"Shared", L"Unset", L"WallOnly"}) {
    header.emplace_back(name, 250);
  }
  header.emplace_back(L"#id", 100);
  EXPECT_EQ(header, table.header);
  const std::wstring n = kNull;
  // Bar #110 has two sets: "BendingCount" 4 comes from the second, while "Shared" keeps the first
  // one's text. "Unset" is an empty text for #110 and #120, whose set names it without a value,
  // but null for the bars without a set. "WallOnly" is null in every row, as no bar has it. The
  // ids do not decide the order: #120 stands before #110.
  EXPECT_EQ((std::vector<Row>{
                {120,
                 {L"EG", L"Stirrup", L"Type B", L"LIGATURE", L"10.0000", L"1.2500", L"stirrup bar", n, L"0.5000", L"21",
                  L"true", L"from the first set", L"", n, L"#120"}},
                {110,
                 {L"EG", L"Main", L"Type A", L"MAIN", L"16.0000", L"3.5000", L"main bar", L"4", L"0.5000", L"21",
                  L"true", L"from the first set", L"", n, L"#110"}},
                {130, {L"EG", L"Bare", L"", L"SHEAR", L"13.0000", L"2.0000", L"", n, n, n, n, n, n, n, L"#130"}},
                {140, {L"EG", L"No length", L"", L"PUNCHING", L"22.0000", L"", L"", n, n, n, n, n, n, n, L"#140"}},
                {160, {L"", L"No storey", L"", L"EDGE", L"25.0000", L"6.0000", L"", n, n, n, n, n, n, n, L"#160"}},
            }),
            table.rows);
}

// Bars of a schema without a role: the role is empty, unset numbers too, and no property columns.
TEST_F(TakeOffReinforcingBarTest, BarsWithoutRoleOrNumbersGiveEmptyCells) {
  Open("rebar_ifc4.ifc");
  const Texts table = Table();
  Header header = kAttributeColumns;
  // Without bending sets the id follows the fixed columns directly, which makes eight cells per
  // row.
  header.emplace_back(L"#id", 100);
  EXPECT_EQ(header, table.header);
  EXPECT_EQ((std::vector<Row>{
                {100, {L"", L"Bar", L"Type A", L"", L"12.0000", L"2.5000", L"", L"#100"}},
                {101, {L"", L"Bare", L"", L"", L"", L"", L"", L"#101"}},
            }),
            table.rows);
}

TEST_F(TakeOffReinforcingBarTest, PropertySetsAreFoundByNameInRelationOrder) {
  Open("rebar.ifc");
  // The result pairs each related element with a set, so a set shared by two elements appears
  // twice, as #200 does for #110 and #120.
  const PropertySetsOf sets = GetPropertySetsByName(m_stp, L"Pset_ReinforcingBarBendings");
  std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
  for (const auto& [related, set] : sets) pairs.emplace_back(related->GetId(), set->GetId());
  std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // #150 has no row in the bar table, yet its set #260 is found: the search is not limited to
  // bars. This is how a column can appear that no bar fills.
  EXPECT_EQ((std::vector<std::pair<std::int64_t, std::int64_t>>{{110, 200}, {110, 220}, {120, 200}, {150, 260}}),
            pairs);
  EXPECT_TRUE(GetPropertySetsByName(m_stp, L"Pset_Nothing").empty());

  const NominalValues values = GetNominalValues(m_stp, Find(220));
  EXPECT_EQ((NominalValues{{L"BendingCount", L"4"}, {L"Shared", L"from the second set"}}), values);
  // Merging adds only names that are not there yet. "Shared" keeps "first" and "BendingCount" is
  // added, so merging in relation order lets the first set win.
  NominalValues merged = {{L"Shared", L"first"}};
  MergeNominalValues(merged, values);
  EXPECT_EQ((NominalValues{{L"BendingCount", L"4"}, {L"Shared", L"first"}}), merged);
}

// These texts differ from those of GetGridCellText: truth values are in lower case and reals have
// four decimals, so 2/3 gives 0.6667. A logical gives an empty text even when it holds the value
// 1.
TEST(PropertyToText, EachKindAndNullOnesEmpty) {
  // The last argument marks the property as null; the value passed before it must not show up in
  // the text.
  PSET::PropertyBool nullBool(nullptr, L"", true, true);
  PSET::PropertyReal nullReal(nullptr, L"", 1.5, true);
  PSET::PropertyStr nullStr(nullptr, L"");
  PSET::PropertyInt integer(nullptr, L"", -7);
  PSET::PropertyUInt unsignedInt(nullptr, L"", 9u);
  PSET::PropertyColor color(nullptr, L"", 255);
  PSET::PropertyBool yes(nullptr, L"", true);
  PSET::PropertyBool no(nullptr, L"", false);
  PSET::PropertyEnum enumeration(nullptr, L"", {L"A", L"B"}, {L"A", L"B", L"C"});
  PSET::PropertyReal real(nullptr, L"", 2.0 / 3.0);
  PSET::PropertyStr text(nullptr, L"", L"text");
  PSET::PropertyLogical logical(nullptr, L"", 1);
  // The cases only point to the properties above, which live on the stack until the test ends. The
  // null pointer at the end is accepted and gives an empty text.
  const std::vector<std::pair<const PSET::Property*, std::wstring>> cases = {
      {&integer, L"-7"},      {&unsignedInt, L"9"}, {&color, L"255"}, {&yes, L"true"}, {&no, L"false"},
      {&enumeration, L"A B"}, {&real, L"0.6667"},   {&text, L"text"}, {&logical, L""}, {&nullBool, L""},
      {&nullReal, L""},       {&nullStr, L""},      {nullptr, L""},
  };
  for (const auto& [property, expected] : cases) {
    SCOPED_TRACE(expected);
    EXPECT_EQ(expected, PropertyToText(property).GetString());
  }
}

}  // namespace
