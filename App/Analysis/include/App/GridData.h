// The table model of the result tables (take-off, searches, collisions, mesh statistics): rows of typed cells,
// each row keyed by the STEP id of the instance it stands for, ordered by the text of chosen columns; and the
// text a table view shows for a cell.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

namespace PSET {
class Property;
class PropertySet;
}  // namespace PSET
namespace STPIF {
class Instance;
class STPHelper;
}  // namespace STPIF

// One row: its cells left to right (owned; null is an empty cell) and the STEP id of its instance (0: none).
struct VELA_EXPORT GridRec {
  GridRec() = default;
  GridRec(std::vector<PSET::Property*> cells, std::int64_t key) : m_recs(std::move(cells)), m_key(key) {}
  GridRec(const GridRec&) = delete;
  GridRec& operator=(const GridRec&) = delete;
  virtual ~GridRec();

  std::vector<PSET::Property*> m_recs;
  std::int64_t m_key = 0;
};

// A sort key: (column index, field width in characters).
using GridSortKey = std::pair<std::int32_t, std::int32_t>;

// The column header of a table: (caption, width in pixels; negative: the view's default width).
using GridHeader = std::vector<std::pair<CString, int>>;

struct VELA_EXPORT GridData {
  // Takes the rows over and orders them by the keys: each row's text is the text cells of the key columns, each
  // left-aligned and padded to its width (a longer text whole), compared by UTF-16 code unit; equal texts keep
  // their order, and without keys nothing moves. A key column's cell must be a text cell (assertion; the rows
  // are deleted then).
  GridData(std::vector<GridRec*> rows, const std::vector<GridSortKey>& sortKeys);
  GridData(const GridData&) = delete;
  GridData& operator=(const GridData&) = delete;
  virtual ~GridData();

  std::vector<GridRec*> m_recs;  // owned, in display order

 private:
  void Order(const std::vector<GridSortKey>& sortKeys);
};

// The text a table view shows for a cell: integers "%d", unsigned "%d", dates "%d/%d/%d" (local), colours "%d",
// booleans "TRUE"/"FALSE", enumerations their values joined by blanks, reals "%f" (C locale), texts as they
// are; a null cell, a cell without a value and any other kind show nothing.
VELA_EXPORT CString GetGridCellText(const PSET::Property* cell);

// An instance's attributes by upper-cased name, each as the typed property the attribute reader makes of it (the
// caller owns them); of two names that differ only in case the first attribute stays, the other is deleted.
using AttributeMap = std::map<CString, std::unique_ptr<PSET::Property>>;
VELA_EXPORT AttributeMap GetAttributeMap(STPIF::STPHelper* stp, STPIF::Instance* instance);
// The same of an attribute set, which is taken over and deleted (its properties go to the map).
VELA_EXPORT AttributeMap GetAttributeMap(PSET::PropertySet* set);

// The self-test of the ordering: rows ("bbb", "BBB") and ("aaa", "AAA") ordered by their first two columns come
// out "aaa" first; a failure is an assertion naming the comparison.
VELA_EXPORT void UnitTestGridData();
