// The table model: rows ordered by the text of their key columns, and the texts of cells.
#include "App/GridData.h"

#include <algorithm>
#include <ctime>
#include <string>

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

void GridData::Order(const std::vector<GridSortKey>& sortKeys) {
  if (sortKeys.empty()) return;
  std::vector<std::pair<std::u16string, GridRec*>> keyed;
  keyed.reserve(m_recs.size());
  for (GridRec* row : m_recs) {
    CString text;
    for (const auto& [column, width] : sortKeys) {
      const auto index = static_cast<std::size_t>(column);
      const auto* cell =
          index < row->m_recs.size() ? dynamic_cast<const PSET::PropertyStr*>(row->m_recs[index]) : nullptr;
      GE3D_ASSERT_IMPL(cell, L"dynamic_cast<PSET::PropertyStr*>(rec->m_recs[key.first])", L"");
      text += UTIL::FormatFixedWidth(cell->GetValue(), width);
    }
    keyed.emplace_back(PLATFORM::WideToUtf16(text.View()), row);
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < keyed.size(); ++i) m_recs[i] = keyed[i].second;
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
