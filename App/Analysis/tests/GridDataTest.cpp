// The table model: rows ordered by the text of their key columns, and the texts a table view shows for cells.
#include <gtest/gtest.h>

#include <clocale>
#include <ctime>

#include "App/GridData.h"
#include "Lib3d/Base/Exception.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "LibPlatform/TextConv.h"

namespace {

GridRec* Row(std::vector<const wchar_t*> texts, std::int64_t key) {
  auto* row = new GridRec();
  for (const wchar_t* t : texts) row->m_recs.push_back(new PSET::PropertyStr(nullptr, L"", t));
  row->m_recs.push_back(new PSET::PropertyInt(nullptr, L"", 7));
  row->m_key = key;
  return row;
}

std::vector<std::int64_t> Keys(const GridData& data) {
  std::vector<std::int64_t> keys;
  for (const GridRec* row : data.m_recs) keys.push_back(row->m_key);
  return keys;
}

struct OrderCase {
  const char* what;
  std::vector<std::vector<const wchar_t*>> rows;  // keys 1, 2, ... in this order
  std::vector<GridSortKey> sortKeys;
  std::vector<std::int64_t> expected;
};

const OrderCase kOrders[] = {
    {"the two columns order the rows", {{L"bbb", L"BBB"}, {L"aaa", L"AAA"}}, {{0, 100}, {1, 100}}, {2, 1}},
    {"equal texts keep their order", {{L"x", L"y"}, {L"a", L"b"}, {L"x", L"y"}}, {{0, 100}, {1, 100}}, {2, 1, 3}},
    {"no keys: nothing moves", {{L"b", L"b"}, {L"a", L"a"}}, {}, {1, 2}},
    {"upper case before lower case", {{L"aaa", L""}, {L"AAA", L""}, {L"bbb", L""}}, {{0, 100}}, {2, 1, 3}},
    {"the empty storey first", {{L"EG", L"Wall"}, {L"", L"Wall"}}, {{0, 100}, {1, 100}}, {2, 1}},
    // "abz" is longer than its width 2 and shifts the second column: "abza " after "abb ", where a cut "ab" would
    // have put it first.
    {"a long text is not cut", {{L"abz", L"a"}, {L"ab", L"b"}}, {{0, 2}, {1, 2}}, {2, 1}},
    {"code units, not code points", {{L"\U0001F600", L""}, {L"\uFF21", L""}}, {{0, 10}}, {1, 2}},
};

TEST(GridData, OrdersRowsByTheTextOfTheKeyColumns) {
  for (const OrderCase& c : kOrders) {
    SCOPED_TRACE(c.what);
    std::vector<GridRec*> rows;
    std::int64_t key = 1;
    for (const auto& texts : c.rows) rows.push_back(Row(texts, key++));
    const GridData data(std::move(rows), c.sortKeys);
    EXPECT_EQ(c.expected, Keys(data));
  }
}

TEST(GridData, AKeyColumnMustHoldText) {
  std::vector<GridRec*> rows = {Row({L"a"}, 1), Row({L"b"}, 2)};
  EXPECT_THROW(GridData(rows, {{1, 10}}), EXCEPTION::ExceptionAssert);  // column 1 is an integer cell
}

TEST(GridData, CellTextsByKind) {
  std::setlocale(LC_ALL, "C");
  std::tm day{};
  day.tm_year = 2024 - 1900;
  day.tm_mon = 2;
  day.tm_mday = 5;
  day.tm_hour = 12;
  const std::int64_t noon = static_cast<std::int64_t>(std::mktime(&day));
  struct Case {
    PSET::Property* cell;
    const wchar_t* text;
  } cases[] = {
      {new PSET::PropertyInt(nullptr, L"", -3), L"-3"},
      {new PSET::PropertyInt(nullptr, L""), L""},  // no value
      {new PSET::PropertyUInt(nullptr, L"", 12), L"12"},
      {new PSET::PropertyDateTime(nullptr, L"", noon), L"2024/3/5"},
      {new PSET::PropertyColor(nullptr, L"", 255), L"255"},
      {new PSET::PropertyBool(nullptr, L"", true), L"TRUE"},
      {new PSET::PropertyBool(nullptr, L"", false), L"FALSE"},
      {new PSET::PropertyEnum(nullptr, L"", {L"A", L"B"}, {L"A", L"B", L"C"}), L"A B"},
      {new PSET::PropertyReal(nullptr, L"", 1.5), L"1.500000"},
      {new PSET::PropertyReal(nullptr, L"", true, 1.5), L""},
      {new PSET::PropertyStr(nullptr, L"", L"text"), L"text"},
      {new PSET::PropertyPtr(nullptr, L"", nullptr), L""},
      {nullptr, L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::wstring(c.text), std::wstring(GetGridCellText(c.cell).GetString()));
    delete c.cell;
  }
}

}  // namespace
