// The explorer's listing of entity types and instances.
#include "App/StepExploreSub.h"

#include <map>
#include <string>

#include "Lib3d/Pset/PropertySet.h"
#include "Lib3d/Util/ProgressBar.h"
#include "LibStepcode/AttributesGet.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

// Walks the model's instances to list the entity types with their counts, and to build a property
// tree of one type's instances. Both listings use Gather, which passes over null and deleted
// entries. The tree from GetInstanceList stays owned here and lasts until the next call or the end
// of the explorer object, so callers must not delete it. The helper and the progress bar are
// borrowed and have to outlive this object; the progress bar may be null.
class StepExploreSub::Imp {
 public:
  Imp(STPIF::STPHelper* helper, UTIL::ProgressBarIF1* progress) : m_helper(helper), m_progress(progress) {}
  virtual ~Imp() { delete m_group; }

  // The live instances of the type or a subtype, in load order.
  std::vector<STPIF::Instance*> Gather(const CString* typeName) const {
    std::vector<STPIF::Instance*> found;
    for (const auto& [sdai, instance] : m_helper->GetDataInstMgr()->GetInstances()) {
      if (!instance || instance->IsDeleted()) continue;
      // A null name takes the instances of all types; a given one takes subtypes too, so IfcWall
      // also gathers IfcWallStandardCase.
      if (typeName && !instance->IsDerivedFrom(*typeName)) continue;
      found.push_back(instance);
    }
    return found;
  }

  void Progress(double fraction) {
    if (m_progress) m_progress->ProgressBarIF1_SetPos(fraction);
  }

  STPIF::STPHelper* m_helper;
  PSET::PropertySet* m_group = nullptr;
  UTIL::ProgressBarIF1* m_progress;
};

StepExploreSub::StepExploreSub(STPIF::STPHelper* helper, UTIL::ProgressBarIF1* progress)
    : m_pImp(std::make_unique<Imp>(helper, progress)) {}

StepExploreSub::~StepExploreSub() = default;

std::vector<CString> StepExploreSub::GetEntityTypeList(const std::vector<CString>& filter) {
  std::vector<STPIF::Instance*> gathered;
  if (filter.empty()) {
    gathered = m_pImp->Gather(nullptr);
  } else {
    for (const CString& name : filter) {
      // Each name is gathered on its own and the lists are joined, so an instance counts once for
      // each filter name it derives from.
      const std::vector<STPIF::Instance*> found = m_pImp->Gather(&name);
      gathered.insert(gathered.end(), found.begin(), found.end());
    }
  }
  // Ordinal order of the wide names: "IfcSIUnit" before "IfcSite".
  std::map<std::wstring, int> counts;
  // The count goes to the instance's own type, so a filter on a base type yields a separate entry
  // for each subtype present.
  for (const STPIF::Instance* instance : gathered) ++counts[std::wstring(instance->GetEntName().GetString())];
  std::vector<CString> entries;
  entries.reserve(counts.size());
  for (const auto& [name, count] : counts) {
    CString entry;
    entry.Format(L"%s(%d)", name.c_str(), count);
    entries.push_back(entry);
  }
  return entries;
}

PSET::PropertySet* StepExploreSub::GetInstanceList(const CString& typeName, const CString& groupName) {
  const std::vector<STPIF::Instance*> gathered = m_pImp->Gather(&typeName);
  STPIF::AttributesGet attributes(m_pImp->m_helper);
  std::vector<PSET::Property*> children;
  children.reserve(gathered.size());
  m_pImp->Progress(0.0);
  for (size_t i = 0; i < gathered.size(); ++i) {
    // With four instances the bar shows 0, 0.25, 0.5 and 0.75. With none the loop is not entered,
    // so there is no division by zero.
    m_pImp->Progress(static_cast<double>(i) / static_cast<double>(gathered.size()));
    PSET::PropertySet* set = attributes.GetPropertySet(gathered[i]);
    CString name;
    // The number in brackets is the position from 0 and the type is the one asked for, even for a
    // subtype: "IfcWall(0)   #21".
    name.Format(L"%s(%d)   #%d", typeName.GetString(), static_cast<int>(i), static_cast<int>(gathered[i]->GetId()));
    set->m_name = name;
    children.push_back(set);
  }
  delete m_pImp->m_group;
  // Cleared before the new tree is made, so that the destructor does not delete the old one again
  // if making it throws.
  m_pImp->m_group = nullptr;
  m_pImp->Progress(0.0);
  m_pImp->m_group = new PSET::PropertySet(nullptr, groupName.GetString(), std::move(children));
  return m_pImp->m_group;
}
