// The table model: rows ordered by the text of their key columns, the texts a table view shows for cells, an
// instance's attributes by name, and the opening of a table under its view group as view state (no undo unit,
// no modified flag).
#include <gtest/gtest.h>

#include <clocale>
#include <ctime>
#include <filesystem>

#include "App/GridData.h"
#include "App/TreeNodeView.h"
#include "App/TreeNodeViewGroup.h"
#include "App/VelaDbDatabaseA.h"
#include "App/VelaDbDocument.h"
#include "App/VelaGridAccess.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVViewIF.h"
#include "App/VelaTestContext.h"
#include "Lib3d/Base/Exception.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Pset/PropertySet.h"
#include "Lib3d/Util/TreeNode.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/TextConv.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

namespace {

// Builds small tables by hand and checks what the table model makes of them. Row makes a line of
// text cells closed by an integer cell, GridData gets the lines together with the sort keys, and
// Keys reads the resulting order back as row keys. The later tests open tables in a document
// loaded from a fixture: TableContext hooks the opening and notes row counts and keys by table
// name, while TableNodes walks the database tree for the nodes left behind. The document has to be
// open before its root can go into the tree pane.
GridRec* Row(std::vector<const wchar_t*> texts, std::int64_t key) {
  auto* row = new GridRec();
  for (const wchar_t* t : texts) row->m_recs.push_back(new PSET::PropertyStr(nullptr, L"", t));
  row->m_recs.push_back(new PSET::PropertyInt(nullptr, L"", 7));
  row->m_key = key;
  return row;
}

// Rows of equal text differ only in this key, so the list also shows whether equal rows kept their
// order.
std::vector<std::int64_t> Keys(const GridData& data) {
  std::vector<std::int64_t> keys;
  for (const GridRec* row : data.m_recs) keys.push_back(row->m_key);
  return keys;
}

struct OrderCase {
  const char* what;
  std::vector<std::vector<const wchar_t*>> rows;  // keys 1, 2, ... in this order
  // Each entry is a column index and the width its text is filled up to.
  std::vector<GridSortKey> sortKeys;
  std::vector<std::int64_t> expected;
};

// The orders follow from one string per row: the key columns, each filled with blanks to its
// width, joined. With the long text in the later row, width 2 gives "abb " and "abca ", so row 1
// stays first. The last case sets the surrogate pair D83D DE00 against FF21: D83D is the smaller
// unit although the code point 1F600 is the larger one.
const OrderCase kOrders[] = {
    {"the two columns order the rows", {{L"bbb", L"BBB"}, {L"aaa", L"AAA"}}, {{0, 100}, {1, 100}}, {2, 1}},
    {"equal texts keep their order", {{L"x", L"y"}, {L"a", L"b"}, {L"x", L"y"}}, {{0, 100}, {1, 100}}, {2, 1, 3}},
    {"no keys: nothing moves", {{L"b", L"b"}, {L"a", L"a"}}, {}, {1, 2}},
    {"upper case before lower case", {{L"aaa", L""}, {L"AAA", L""}, {L"bbb", L""}}, {{0, 100}}, {2, 1, 3}},
    {"the empty storey first", {{L"EG", L"Wall"}, {L"", L"Wall"}}, {{0, 100}, {1, 100}}, {2, 1}},
    // "abz" is longer than its width 2 and shifts the second column: "abza " after "abb ", where a cut "ab" would
    // have put it first.
    {"a long text is not cut", {{L"abz", L"a"}, {L"ab", L"b"}}, {{0, 2}, {1, 2}}, {2, 1}},
    // "abza " before "abzz": the whole keys compare, not the first column's texts ("ab" before "abz").
    {"a long text shifts the next column", {{L"abz", L"a"}, {L"ab", L"zz"}}, {{0, 2}, {1, 2}}, {1, 2}},
    {"a long text in the later row", {{L"ab", L"b"}, {L"abc", L"a"}}, {{0, 2}, {1, 2}}, {1, 2}},
    // Many rows over few texts: the column texts order them, equal ones keep their order.
    {"few texts over many rows",
     {{L"b", L"y"}, {L"a", L"z"}, {L"b", L"x"}, {L"a", L"z"}, {L"b", L"y"}, {L"\U0001F600", L"a"}, {L"\uFF21", L"a"}},
     {{0, 4}, {1, 4}},
     {2, 4, 3, 1, 5, 6, 7}},
    {"code units, not code points", {{L"\U0001F600", L""}, {L"\uFF21", L""}}, {{0, 10}}, {1, 2}},
};

TEST(GridData, OrdersRowsByTheTextOfTheKeyColumns) {
  for (const OrderCase& c : kOrders) {
    SCOPED_TRACE(c.what);
    std::vector<GridRec*> rows;
    // Keys count from 1 in input order, so an expected {2, 1, 3} means that the second row comes
    // first.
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
  // The expected real "1.500000" needs a decimal point, which another locale could turn into a
  // comma.
  std::setlocale(LC_ALL, "C");
  std::tm day{};
  day.tm_year = 2024 - 1900;
  // Months count from 0 in tm, so 2 is March and the expected text is 2024/3/5, without leading
  // zeros.
  day.tm_mon = 2;
  day.tm_mday = 5;
  // mktime reads the fields as local time; at noon a shift of an hour for summer time cannot move
  // the value to another day.
  day.tm_hour = 12;
  const std::int64_t noon = static_cast<std::int64_t>(std::mktime(&day));
  // The table of cases owns its cells, and the loop deletes each after its check. The enumeration
  // holds A and B out of the allowed A, B and C, and only the chosen ones appear, joined by a
  // blank.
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
    // Both sides become wstrings so that the characters are compared and not the pointers.
    EXPECT_EQ(std::wstring(c.text), std::wstring(GetGridCellText(c.cell).GetString()));
    delete c.cell;
  }
}

TEST(GridData, TheSelfTestPasses) { EXPECT_NO_THROW(UnitTestGridData()); }

// The map's keys are the names in upper case, so "Name" and "NAME" collide and the earlier one
// stays. Of the four entries the null one and the second name drop out, which leaves two. The test
// does not delete the set after handing it over.
TEST(GetAttributeMap, NamesDifferingInCaseGiveTheFirstAttribute) {
  auto* set = new PSET::PropertySet(
      nullptr, L"attributes",
      {new PSET::PropertyStr(nullptr, L"Name", L"first"), nullptr, new PSET::PropertyStr(nullptr, L"NAME", L"second"),
       new PSET::PropertyInt(nullptr, L"count", 3)});
  const AttributeMap map = GetAttributeMap(set);  // the dropped "NAME" is deleted (the leak check sees it)
  ASSERT_EQ(2u, map.size());
  const auto* name = dynamic_cast<const PSET::PropertyStr*>(map.at(L"NAME").get());
  ASSERT_NE(nullptr, name);
  EXPECT_EQ(CString(L"first"), name->GetValue());
  // The attribute outlives its set in the map, so it must no longer point to it as its parent.
  EXPECT_EQ(nullptr, name->GetParent());
  EXPECT_EQ(1u, map.count(L"COUNT"));
  // The cast gives the null pointer the type of a set; a null set yields an empty map.
  EXPECT_TRUE(GetAttributeMap(static_cast<PSET::PropertySet*>(nullptr)).empty());
}

// A test context that notes the rows and keys of every table opened, by name.
class TableContext : public VelaTestContext {
 public:
  // The hook captures this, so the context must stay at its address while tables can be opened.
  TableContext() {
    m_openTable = [this](const CString& name, const std::vector<std::pair<CString, int>>&,
                         const std::vector<std::vector<PSET::Property*>>& rows, const std::vector<std::int64_t>& keys) {
      // A second table of the same name would overwrite the entry, so the size of the map counts
      // names, not openings.
      m_rows[name] = rows.size();
      m_keys[name] = keys;
    };
  }
  std::map<CString, std::size_t> m_rows;
  std::map<CString, std::vector<std::int64_t>> m_keys;
};

class AddGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto path = std::filesystem::path(KESTREL_TEST_DATA_DIR) / "takeoff.ifc";
    ASSERT_NE(nullptr, m_context.OpenDocument(PLATFORM::FromNativePath(path.string())));
    m_doc = m_context.GetActiveVelaMVDoc();
    m_context.GetTreePaneModel().AddRoot(m_doc, m_doc->m_velaDocument->GetDatabase()->GetRootNode());
  }

  // The names of the table nodes under the group that are not deleted.
  template <class Group>
  std::vector<CString> TableNodes() const {
    std::vector<CString> names;
    // An explicit stack replaces recursion: each node taken off it puts its children on.
    std::vector<UTIL::TreeNode*> pending{m_doc->m_velaDocument->GetDatabase()->GetRootNode()};
    while (!pending.empty()) {
      UTIL::TreeNode* node = pending.back();
      pending.pop_back();
      for (UTIL::TreeNode* child : node->GetChildren()) {
        // Only direct children of a node of the wanted group type count, so a table under another
        // group is not listed.
        if (dynamic_cast<Group*>(node) && dynamic_cast<TreeNodeViewSpread*>(child) && !child->IsDeleted()) {
          names.push_back(child->m_name);
        }
        // Deleted nodes are walked as well; being deleted only keeps a node's own name out of the
        // list.
        pending.push_back(child);
      }
    }
    return names;
  }

  TableContext m_context;
  VelaMVDoc* m_doc = nullptr;
};

TEST_F(AddGridTest, ATableIsViewStateUnderTheGroupOfItsKind) {
  ASSERT_FALSE(m_doc->IsModified());
  const std::size_t units = m_doc->GetUndoMgr()->GetUnits().size();
  // The keys go in as 7, 5 and must come out as 5, 7, because the text "a" sorts before "b".
  std::vector<GridRec*> rows = {Row({L"b"}, 7), Row({L"a"}, 5)};
  const GridData data(std::move(rows), {{0, 10}});
  // Kind 0 files the table under the search group, 1 under the quantity group and 2 under the
  // miscellaneous group.
  AddGrid(0, L"Search#0", {{L"A", 10}}, &data);
  _AddGrid(1, L"Door", {{L"A", 10}}, {}, {});
  // Three rows without cells are still three rows; the keys run parallel to them.
  _AddGrid(2, L"Misc", {{L"A", 10}}, {{}, {}, {}}, {1, 2, 3});
  EXPECT_EQ((std::vector<std::int64_t>{5, 7}), m_context.m_keys[L"Search#0"]);
  EXPECT_EQ(0u, m_context.m_rows[L"Door"]);
  EXPECT_EQ(3u, m_context.m_rows[L"Misc"]);
  EXPECT_EQ(std::vector<CString>{L"Search#0"}, TableNodes<TreeNodeViewGroupSearch>());
  EXPECT_EQ(std::vector<CString>{L"Door"}, TableNodes<TreeNodeViewGroupQuantity>());
  EXPECT_EQ(std::vector<CString>{L"Misc"}, TableNodes<TreeNodeViewGroupMisc>());
  // No step to undo, and the model stays unmodified.
  EXPECT_EQ(units, m_doc->GetUndoMgr()->GetUnits().size());
  EXPECT_FALSE(m_doc->IsModified());
  // Opening a table must leave undo recording switched on for the edits that follow.
  EXPECT_TRUE(m_doc->GetUndoMgr()->IsEnabled());
}

// The kinds 3 and -1 lie just outside the range 0 to 2. A name is taken across all kinds: kind 1
// is refused the name that a table of kind 0 already has.
TEST_F(AddGridTest, AnUnknownKindOrATakenNameIsRefused) {
  _AddGrid(0, L"Search#0", {{L"A", 10}}, {}, {});
  ASSERT_NE(nullptr, m_context.FindTableView(m_context.GetActiveVelaMVDoc(), L"Search#0"));
  struct Case {
    int kind;
    const wchar_t* name;
    // The assertion's message carries the text of the failed condition, which tells a bad kind
    // from a taken name.
    const wchar_t* expression;
  } cases[] = {{3, L"Other", L"FALSE"},
               {-1, L"Other", L"FALSE"},
               {0, L"Search#0", L"!view_grid"},
               {1, L"Search#0", L"!view_grid"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    try {
      _AddGrid(c.kind, c.name, {{L"A", 10}}, {}, {});
      ADD_FAILURE() << "no assertion";
    } catch (const EXCEPTION::ExceptionAssert& e) {
      EXPECT_NE(std::wstring::npos, std::wstring(e.GetMessage().GetString()).find(c.expression));
    }
  }
  // Only the first table was noted, so each refused call stopped before opening anything.
  EXPECT_EQ(1u, m_context.m_rows.size());
  EXPECT_EQ(std::vector<CString>{L"Search#0"}, TableNodes<TreeNodeViewGroupSearch>());
  EXPECT_TRUE(TableNodes<TreeNodeViewGroupMisc>().empty());
}

}  // namespace
