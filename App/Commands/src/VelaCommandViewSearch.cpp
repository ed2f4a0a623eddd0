// The property search: criteria, matching, and the table of the hits.
#include "App/VelaCommandViewSearch.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "App/DlgFindGroup.h"
#include "App/GridData.h"
#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaGridAccess.h"
#include "App/VelaIfcAccess.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Util/ProgressBar.h"
#include "Lib3d/Util/Regex.h"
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

// Sets the progress of the frame, when there is one.
class SearchProgress {
 public:
  SearchProgress() {
    VelaAppContextIF* context = GetVelaAppContext();
    m_bar = context ? context->GetProgressBar() : nullptr;
    Show(L"SearchByProperty", 0);
  }
  ~SearchProgress() { Show(L"", 0); }
  SearchProgress(const SearchProgress&) = delete;
  SearchProgress& operator=(const SearchProgress&) = delete;
  void SetFraction(double fraction) {
    if (m_bar) m_bar->ProgressBarIF1_SetPos(fraction);
  }

 private:
  void Show(const CString& text, double fraction) {
    if (!m_bar) return;
    m_bar->ProgressBarIF1_SetMessage(text);
    m_bar->ProgressBarIF1_SetPos(fraction);
  }
  UTIL::ProgressBarIF1* m_bar = nullptr;
};

// The model read once per search: the sets, relations and properties that are not deleted, in model order, with
// the sets that hold each property and the relations of each set, both in model order.
struct SearchIndex {
  std::vector<STPIF::Instance*> properties;
  std::unordered_map<std::int64_t, std::vector<STPIF::Instance*>> setsOfProperty;
  std::unordered_map<std::int64_t, std::vector<STPIF::Instance*>> relationsOfSet;

  explicit SearchIndex(STPIF::STPHelper* stp) {
    std::vector<STPIF::Instance*> sets;
    std::vector<STPIF::Instance*> relations;
    for (const auto& [sdai, instance] : stp->GetDataInstMgr()->GetInstances()) {
      if (!instance || instance->IsDeleted()) continue;
      if (instance->IsDerivedFrom(L"IfcPropertySet")) {
        sets.push_back(instance);
      } else if (instance->IsDerivedFrom(L"IfcRelDefinesByProperties")) {
        relations.push_back(instance);
      } else if (instance->IsDerivedFrom(L"IfcProperty")) {
        properties.push_back(instance);
      }
    }
    for (STPIF::Instance* set : sets) {
      for (STPIF::Instance* property : References(set, L"HasProperties")) {
        std::vector<STPIF::Instance*>& holders = setsOfProperty[property->GetId()];
        // A set that lists the property twice holds it once.
        if (holders.empty() || holders.back() != set) holders.push_back(set);
      }
    }
    for (STPIF::Instance* relation : relations) {
      std::vector<STPIF::Instance*> relating = References(relation, L"RelatingPropertyDefinition");
      if (!relating.empty()) relationsOfSet[relating.front()->GetId()].push_back(relation);
    }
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
  return instance->HasAttr(L"Name") && !instance->IsNull(L"Name") ? instance->GetStr(L"Name") : CString();
}

// The property's NominalValue as the attribute reader makes it; null when the entity has none.
std::unique_ptr<PSET::Property> NominalValue(STPIF::STPHelper* stp, STPIF::Instance* property) {
  if (!property->HasAttr(L"NominalValue")) return nullptr;
  AttributeMap attributes = GetAttributeMap(stp, property);
  const auto found = attributes.find(L"NOMINALVALUE");
  return found == attributes.end() ? nullptr : std::move(found->second);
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

std::optional<CString> PropertyValueAsText(const PSET::Property* property) {
  if (!property || property->IsNull()) return std::nullopt;
  if (const auto* enumeration = dynamic_cast<const PSET::PropertyEnum*>(property)) {
    CString text;
    for (const CString& value : enumeration->GetValues()) text += value + L" ";
    text.Trim();
    return text;
  }
  if (const auto* str = dynamic_cast<const PSET::PropertyStr*>(property)) return str->GetValue();
  return std::nullopt;
}

GridHeader SearchTableHeader() {
  return {{L"Related object type name", 150}, {L"PropertySet Name", 200},    {L"Property Name", 150},
          {L"Property Value", 150},           {L"#id(IfcPropertySet)", 100}, {L"#id(IfcProperty)", 100},
          {L"#id(Related object)", 100}};
}

std::unique_ptr<GridData> SearchByProperty(const SearchCriteria& criteria) {
  SearchProgress progress;
  STPIF::STPHelper* stp = GetSTPHelper();
  const SearchIndex index(stp);
  std::vector<GridRec*> rows;
  try {
    const std::size_t n = index.properties.size();
    for (std::size_t i = 0; i < n; ++i) {
      progress.SetFraction(static_cast<double>(i) / static_cast<double>(n));
      STPIF::Instance* property = index.properties[i];
      try {
        const CString name = NameOf(property);
        if (!MatchSearchText(criteria, name, criteria.m_propName)) continue;
        std::unique_ptr<PSET::Property> value = NominalValue(stp, property);
        if (const std::optional<CString> text = PropertyValueAsText(value.get())) {
          if (!MatchSearchText(criteria, *text, criteria.m_propValue)) continue;
        }
        const auto holders = index.setsOfProperty.find(property->GetId());
        if (holders == index.setsOfProperty.end()) continue;
        for (STPIF::Instance* set : holders->second) {
          const CString setName = NameOf(set);
          if (!criteria.m_psetName.IsEmpty() && !MatchSearchText(criteria, setName, criteria.m_psetName)) continue;
          const auto relations = index.relationsOfSet.find(set->GetId());
          if (relations != index.relationsOfSet.end()) {
            for (STPIF::Instance* relation : relations->second) {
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
  const std::unique_ptr<GridData> data = SearchByProperty(criteria);
  AddGrid(0, criteria.m_title, SearchTableHeader(), data.get());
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
