// The table model: rows ordered by the text of their key columns, and the texts of cells.
#include "App/GridData.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Pset/PropertySet.h"
#include "Lib3d/Util/TextHelper.h"
#include "LibPlatform/TextConv.h"
#include "LibStepcode/AttributesGet.h"

GridRec::~GridRec() {
  for (PSET::Property* cell : m_recs) delete cell;
}

GridData::GridData(std::vector<GridRec*> rows, const std::vector<GridSortKey>& sortKeys) : m_recs(std::move(rows)) {
  try {
    Order(sortKeys);
  } catch (...) {
    // The rows were taken over: they go with the failed construction.
    for (GridRec* row : m_recs) delete row;
    throw;
  }
}

namespace {

// A key cell's text; asserts that the cell holds text.
const CString& KeyText(const GridRec& row, std::size_t column) {
  const auto* cell = column < row.m_recs.size() ? dynamic_cast<const PSET::PropertyStr*>(row.m_recs[column]) : nullptr;
  GE3D_ASSERT_IMPL(cell, L"dynamic_cast<PSET::PropertyStr*>(rec->m_recs[key.first])", L"");
  return cell->GetValue();
}

}  // namespace

void GridData::Order(const std::vector<GridSortKey>& sortKeys) {
  if (sortKeys.empty()) return;
  // Rows compare by the UTF-16 code units of their key cells' fixed-width texts put one after the other. Where
  // every field of a column has the same length, two keys differ in the first field whose texts differ, and the
  // order is that of the fields compared in turn: a row's key is then the rank of each field among its column's
  // distinct fields (a large table holds few distinct names), and no row makes a long key. A text longer than its
  // width shifts the fields after it: such a table is ordered by the whole keys.
  const std::size_t columns = sortKeys.size();
  std::vector<std::uint32_t> ranks(m_recs.size() * columns);
  bool fieldsAligned = true;
  for (std::size_t k = 0; k < columns && fieldsAligned; ++k) {
    const auto [column, width] = sortKeys[k];
    std::unordered_map<std::wstring_view, std::uint32_t> distinct;  // a cell's text: its field's place below
    std::vector<std::pair<std::u16string, std::uint32_t>> fields;
    for (std::size_t r = 0; r < m_recs.size(); ++r) {
      const CString& text = KeyText(*m_recs[r], static_cast<std::size_t>(column));
      const auto [it, added] = distinct.try_emplace(text.View(), static_cast<std::uint32_t>(fields.size()));
      if (added) fields.emplace_back(PLATFORM::WideToUtf16(UTIL::FormatFixedWidth(text, width).View()), 0);
      ranks[r * columns + k] = it->second;
    }
    fieldsAligned = std::all_of(fields.begin(), fields.end(),
                                [&](const auto& field) { return field.first.size() == fields.front().first.size(); });
    // The fields in order; equal fields share a rank.
    std::vector<std::uint32_t> order(fields.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return fields[a].first < fields[b].first; });
    for (std::size_t i = 0; i < order.size(); ++i) {
      const bool same = i > 0 && fields[order[i]].first == fields[order[i - 1]].first;
      fields[order[i]].second = same ? fields[order[i - 1]].second : static_cast<std::uint32_t>(i);
    }
    for (std::size_t r = 0; r < m_recs.size(); ++r) ranks[r * columns + k] = fields[ranks[r * columns + k]].second;
  }
  std::vector<std::size_t> rows(m_recs.size());
  for (std::size_t r = 0; r < rows.size(); ++r) rows[r] = r;
  if (fieldsAligned) {
    std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
      return std::lexicographical_compare(ranks.begin() + a * columns, ranks.begin() + (a + 1) * columns,
                                          ranks.begin() + b * columns, ranks.begin() + (b + 1) * columns);
    });
  } else {
    std::vector<std::u16string> keys;
    keys.reserve(m_recs.size());
    for (const GridRec* row : m_recs) {
      CString text;
      for (const auto& [column, width] : sortKeys)
        text += UTIL::FormatFixedWidth(KeyText(*row, static_cast<std::size_t>(column)), width);
      keys.push_back(PLATFORM::WideToUtf16(text.View()));
    }
    std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  }
  std::vector<GridRec*> ordered(m_recs.size());
  for (std::size_t i = 0; i < rows.size(); ++i) ordered[i] = m_recs[rows[i]];
  m_recs = std::move(ordered);
}

GridData::~GridData() {
  for (GridRec* row : m_recs) delete row;
}

CString GetGridCellText(const PSET::Property* cell) {
  CString text;
  if (!cell || cell->IsNull()) return text;
  if (const auto* p = dynamic_cast<const PSET::PropertyInt*>(cell)) {
    text.Format(L"%d", p->GetValue());
  } else if (const auto* p = dynamic_cast<const PSET::PropertyUInt*>(cell)) {
    text.Format(L"%d", static_cast<int>(p->GetValue()));
  } else if (const auto* p = dynamic_cast<const PSET::PropertyDateTime*>(cell)) {
    const std::time_t t = static_cast<std::time_t>(p->GetValue());
    std::tm local{};
    if (::localtime_r(&t, &local)) {
      text.Format(L"%d/%d/%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    } else {
      text = L"0/0/0";
    }
  } else if (const auto* p = dynamic_cast<const PSET::PropertyColor*>(cell)) {
    text.Format(L"%d", static_cast<int>(p->GetValue()));
  } else if (const auto* p = dynamic_cast<const PSET::PropertyBool*>(cell)) {
    text = p->GetValue() ? L"TRUE" : L"FALSE";
  } else if (const auto* p = dynamic_cast<const PSET::PropertyEnum*>(cell)) {
    for (const CString& value : p->GetValues()) text += value + L" ";
    text.Trim();
  } else if (const auto* p = dynamic_cast<const PSET::PropertyReal*>(cell)) {
    text.Format(L"%f", p->GetValue());
  } else if (const auto* p = dynamic_cast<const PSET::PropertyStr*>(cell)) {
    text = p->GetValue();
  }
  return text;
}

AttributeMap GetAttributeMap(PSET::PropertySet* set) {
  AttributeMap map;
  const std::unique_ptr<PSET::PropertySet> owned(set);
  if (!owned || owned->IsNull()) return map;
  // The properties leave the set, which is deleted without them.
  std::vector<PSET::Property*> properties = std::move(owned->m_props);
  owned->m_props.clear();
  for (PSET::Property* property : properties) {
    std::unique_ptr<PSET::Property> attribute(property);
    if (!attribute) continue;
    attribute->m_pParent = nullptr;
    CString name = attribute->GetName();
    name.MakeUpper();
    map.try_emplace(name, std::move(attribute));
  }
  return map;
}

AttributeMap GetAttributeMap(STPIF::STPHelper* stp, STPIF::Instance* instance) {
  STPIF::AttributesGet attributes(stp);
  return GetAttributeMap(attributes.GetPropertySet(instance));
}

void UnitTestGridData() {
  const auto row = [](const wchar_t* lower, const wchar_t* upper, int value) {
    return new GridRec({new PSET::PropertyStr(nullptr, L"", lower), new PSET::PropertyStr(nullptr, L"", upper),
                        new PSET::PropertyInt(nullptr, L"", value)},
                       0);
  };
  const GridData data({row(L"bbb", L"BBB", 1), row(L"aaa", L"AAA", 2)}, {{0, 100}, {1, 100}});
  const auto first = [&](std::size_t i) {
    const auto* cell = dynamic_cast<const PSET::PropertyStr*>(data.m_recs.at(i)->m_recs.at(0));
    return cell ? cell->GetValue() : CString();
  };
  GE3D_ASSERT_IMPL(first(0) == L"aaa",
                   L"((PSET::PropertyStr*)((GridRec*)GridData::m_recs[0])->GridRec::m_recs[0])"
                   L"->PSET::PropertyStr::GetValue() == L\"aaa\"",
                   L"");
  GE3D_ASSERT_IMPL(first(1) == L"bbb",
                   L"((PSET::PropertyStr*)((GridRec*)GridData::m_recs[1])->GridRec::m_recs[0])"
                   L"->PSET::PropertyStr::GetValue() == L\"bbb\"",
                   L"");
}
