// The property search: criteria, matching, and the table of the hits.
#include "App/VelaCommandViewSearch.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "App/DlgFindGroup.h"
#include "App/GridData.h"
#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaGridAccess.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaLongTask.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Pset/PropertySet.h"
#include "Lib3d/Util/Regex.h"
#include "LibPlatform/ParallelFor.h"
#include "LibStepcode/AttributesGet.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

namespace {

int& PropertySearchCount() {
  static int count = 0;
  return count;
}

int& HyperLinkSearchCount() {
  static int count = 0;
  return count;
}

CString Upper(CString text) {
  text.MakeUpper();
  return text;
}

CString IdText(std::int64_t id) {
  CString text;
  text.Format(L"#%lld", static_cast<long long>(id));
  return text;
}

PSET::Property* Text(const CString& text) { return new PSET::PropertyStr(nullptr, L"", text); }

// Instances by instance, in a list sorted by key: each key's values stay in the order they were added. A large
// model holds hundreds of thousands of properties, mostly held by one set each: one list instead of a list per key.
class InstancesOf {
 public:
  using Pair = std::pair<const STPIF::Instance*, STPIF::Instance*>;

  // The pairs pairsOf(instance, pairs) gives for each instance, read in blocks on several threads (a large model
  // has hundreds of thousands of sets), added in the instances' order.
  template <class PairsOf>
  void AddFrom(const std::vector<STPIF::Instance*>& instances, PairsOf pairsOf) {
    constexpr std::size_t kBlock = 4096;
    std::vector<std::vector<Pair>> blocks((instances.size() + kBlock - 1) / kBlock);
    PLATFORM::ParallelFor(blocks.size(), [&](std::size_t block) {
      const std::size_t end = std::min(instances.size(), (block + 1) * kBlock);
      for (std::size_t i = block * kBlock; i < end; ++i) pairsOf(instances[i], blocks[block]);
    });
    for (const std::vector<Pair>& block : blocks) m_pairs.insert(m_pairs.end(), block.begin(), block.end());
  }
  // Sorts by key; a value added twice in a row for a key is kept once.
  void Seal() {
    std::stable_sort(m_pairs.begin(), m_pairs.end(), [](const Pair& a, const Pair& b) { return a.first < b.first; });
    m_pairs.erase(std::unique(m_pairs.begin(), m_pairs.end()), m_pairs.end());
  }
  // The values of the key, in the order they were added.
  std::span<const std::pair<const STPIF::Instance*, STPIF::Instance*>> Find(const STPIF::Instance* key) const {
    const auto [first, last] = std::equal_range(m_pairs.begin(), m_pairs.end(), Pair(key, nullptr),
                                                [](const Pair& a, const Pair& b) { return a.first < b.first; });
    return {first, last};
  }

 private:
  std::vector<Pair> m_pairs;
};

// The model read once per search: the sets, relations and properties that are not deleted, in model order, with
// the sets that hold each property and the relations of each set, both in model order.
struct SearchIndex {
  std::vector<STPIF::Instance*> properties;
  InstancesOf setsOfProperty;
  InstancesOf relationsOfSet;

  explicit SearchIndex(STPIF::STPHelper* stp) {
    // The three kinds share no instance; each comes from the model's index by entity, live and in model order,
    // so that a search does not ask every instance of a large model for its type.
    const STPIF::STPInstMgr* instances = stp->GetDataInstMgr();
    const std::vector<STPIF::Instance*> sets = instances->FindInstances(L"IfcPropertySet", true);
    const std::vector<STPIF::Instance*> relations = instances->FindInstances(L"IfcRelDefinesByProperties", true);
    properties = instances->FindInstances(L"IfcProperty", true);
    // A set that lists the property twice holds it once.
    setsOfProperty.AddFrom(sets, [](STPIF::Instance* set, auto& pairs) {
      for (STPIF::Instance* property : References(set, L"HasProperties")) pairs.emplace_back(property, set);
    });
    setsOfProperty.Seal();
    relationsOfSet.AddFrom(relations, [](STPIF::Instance* relation, auto& pairs) {
      std::vector<STPIF::Instance*> relating = References(relation, L"RelatingPropertyDefinition");
      if (!relating.empty()) pairs.emplace_back(relating.front(), relation);
    });
    relationsOfSet.Seal();
  }

  static std::vector<STPIF::Instance*> References(const STPIF::Instance* instance, const CString& name) {
    std::vector<STPIF::Instance*> values;
    if (!instance->ReadReferences(name, values)) {
      values.clear();
      if (instance->FindAttrAggr(name)) {
        values = instance->GetInstances(name);
      } else if (STPIF::Instance* one = instance->GetInstance(name)) {
        values.push_back(one);
      }
    }
    return values;
  }
};

CString NameOf(const STPIF::Instance* instance) {
  // Read in place where it can be, so that a search does not make the wrappers of every property's attributes.
  CString name;
  if (instance->ReadText(L"Name", name)) return name;
  return instance->HasAttr(L"Name") && !instance->IsNull(L"Name") ? instance->GetStr(L"Name") : CString();
}

// The property's NominalValue as the attribute reader makes it; null when the entity has none.
std::unique_ptr<PSET::Property> NominalValue(STPIF::STPHelper* stp, STPIF::Instance* property) {
  if (!property->HasAttr(L"NominalValue")) return nullptr;
  // The attribute's property as the instance's attribute tree holds it, made alone: the other attributes (the
  // unit with its own tree) are not expanded for a value that is read once per property of the model.
  STPIF::AttributesGet attributes(stp);
  std::unique_ptr<PSET::Property> value(attributes.GetAttributeProperty(property, L"NominalValue"));
  if (value) value->m_pParent = nullptr;
  return value;
}

}  // namespace

CString NextPropertySearchTitle() {
  CString title;
  title.Format(L"Search#%d", PropertySearchCount()++);
  return title;
}

CString NextHyperLinkSearchTitle() {
  CString title;
  title.Format(L"HyperLink#%d", HyperLinkSearchCount()++);
  return title;
}

SearchCriteria MakePropertySearchCriteria(const DlgFindGroup& dialog) {
  SearchCriteria criteria;
  criteria.m_title = NextPropertySearchTitle();
  const DlgFindByProperty& page = *dialog.GetPropertyPage();
  if (page.IsPropertySetNameChecked()) criteria.m_psetName = page.GetPropertySetName();
  if (page.IsPropertyNameChecked()) criteria.m_propName = page.GetPropertyName();
  if (page.IsPropertyValueChecked()) criteria.m_propValue = page.GetPropertyValue();
  criteria.m_regularExpression = dialog.IsRegularExpression();
  criteria.m_caseSensitive = dialog.IsCaseSensitive();
  return criteria;
}

SearchCriteria MakeHyperLinkSearchCriteria() {
  SearchCriteria criteria;
  criteria.m_title = NextHyperLinkSearchTitle();
  criteria.m_psetName = L"PSet_Kestrel_HyperLink";
  return criteria;
}

bool MatchSearchText(const SearchCriteria& criteria, const CString& text, const CString& pattern) {
  if (pattern.IsEmpty()) return true;
  if (criteria.m_regularExpression) {
    std::shared_ptr<const UTIL::Regex>& regex = criteria.m_compiled[pattern];
    if (!regex) regex = std::make_shared<const UTIL::Regex>(pattern, !criteria.m_caseSensitive);
    return regex->Search(text);
  }
  return criteria.m_caseSensitive ? text == pattern : Upper(text) == Upper(pattern);
}

std::vector<CString> PropertyValueTexts(const PSET::Property* property) {
  // A set stands for no value (an unset select, a reference): the table shows nothing for it.
  if (!property || property->IsNull() || dynamic_cast<const PSET::PropertySet*>(property)) return {};
  std::vector<CString> texts{GetGridCellText(property)};
  if (dynamic_cast<const PSET::PropertyReal*>(property)) {
    // The shown "2.500000" is also found as "2.5", "3.000000" as "3".
    CString shortest = texts.front();
    if (shortest.Find(L'.') >= 0) {
      shortest.TrimRight(L'0');
      shortest.TrimRight(L'.');
      if (shortest != texts.front()) texts.push_back(shortest);
    }
  }
  return texts;
}

bool MatchPropertyValue(const SearchCriteria& criteria, const PSET::Property* value) {
  if (criteria.m_propValue.IsEmpty()) return true;
  const std::vector<CString> texts = PropertyValueTexts(value);
  return std::any_of(texts.begin(), texts.end(),
                     [&](const CString& text) { return MatchSearchText(criteria, text, criteria.m_propValue); });
}

GridHeader SearchTableHeader() {
  return {{L"Related object type name", 150}, {L"PropertySet Name", 200},    {L"Property Name", 150},
          {L"Property Value", 150},           {L"#id(IfcPropertySet)", 100}, {L"#id(IfcProperty)", 100},
          {L"#id(Related object)", 100}};
}

std::unique_ptr<GridData> SearchByProperty(const SearchCriteria& criteria) {
  return SearchByPropertyIn(GetSTPHelper(), criteria);
}

std::unique_ptr<GridData> SearchByPropertyIn(STPIF::STPHelper* stp, const SearchCriteria& criteria) {
  // Every property is a step: the status bar's Cancel, or the quit, ends the search within moments.
  VelaLongTask task(L"search", L"SearchByProperty");
  task.Step(0.0);
  const SearchIndex index(stp);
  std::vector<GridRec*> rows;
  try {
    const std::size_t n = index.properties.size();
    for (std::size_t i = 0; i < n; ++i) {
      task.Step(i, n);
      STPIF::Instance* property = index.properties[i];
      try {
        const CString name = NameOf(property);
        if (!MatchSearchText(criteria, name, criteria.m_propName)) continue;
        std::unique_ptr<PSET::Property> value = NominalValue(stp, property);
        if (!MatchPropertyValue(criteria, value.get())) continue;
        const auto holders = index.setsOfProperty.Find(property);
        if (holders.empty()) continue;
        for (const auto& [held, set] : holders) {
          const CString setName = NameOf(set);
          if (!criteria.m_psetName.IsEmpty() && !MatchSearchText(criteria, setName, criteria.m_psetName)) continue;
          for (const auto& [relating, relation] : index.relationsOfSet.Find(set)) {
            for (STPIF::Instance* related : SearchIndex::References(relation, L"RelatedObjects")) {
              // A deleted object stands for nothing a row could select.
              if (!related || related->IsDeleted()) continue;
              // Every row owns its cells: the value is read again for each row after the first.
              std::unique_ptr<PSET::Property> cell = value ? std::move(value) : NominalValue(stp, property);
              rows.push_back(new GridRec(
                  {Text(related->GetEntName()), Text(setName), Text(name), cell.release(), Text(IdText(set->GetId())),
                   Text(IdText(property->GetId())), Text(IdText(related->GetId()))},
                  related->GetId()));
            }
          }
          break;
        }
      } catch (const UTIL::RegexLimitReached& e) {
        CString message;
        message.Format(GetVelaMsg(L"MSG_SEARCH_LIMIT_REACHED").GetString(), IdText(property->GetId()).GetString(),
                       e.GetMessage().GetString());
        throw GE3D::Exception(message);
      }
    }
  } catch (...) {
    for (GridRec* row : rows) delete row;
    throw;
  }
  return std::make_unique<GridData>(std::move(rows), std::vector<GridSortKey>{{0, 100}, {1, 100}, {2, 100}});
}

void _CmdSearchByProperty(const SearchCriteria& criteria) {
  STPIF::STPHelper* stp = GetSTPHelper();
  const std::unique_ptr<GridData> data = SearchByPropertyIn(stp, criteria);
  // The table runs the same search over its own model again when the model gains instances.
  AddGrid(0, criteria.m_title, SearchTableHeader(), data.get(),
          [stp, criteria] { return SearchByPropertyIn(stp, criteria); });
}

int VelaCommandViewSearch::QueryEnd() {
  DlgFindGroup dialog;
  if (dialog.DoModal() != wxID_OK) return 0;
  switch (dialog.GetChosenPage()) {
    case DlgFindGroup::kPageProperty:
      _CmdSearchByProperty(MakePropertySearchCriteria(dialog));
      break;
    case DlgFindGroup::kPageHyperLink:
      _CmdSearchByProperty(MakeHyperLinkSearchCriteria());
      break;
    default:
      break;
  }
  return 0;
}
