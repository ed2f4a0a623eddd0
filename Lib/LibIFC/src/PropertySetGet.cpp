// The IFC property sets of an object, found through its IfcRelDefinesByProperties relations.
#include "LibIFC/PropertySetGet.h"

#include <map>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Pset/PropertySet.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibStepcode/AttributesGet.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/LibStepcodeCommon.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

namespace LIBIFC {

using STPIF::Instance;

PropertySetGet::PropertySetGet(Imp* imp) : m_imp(imp) { GE3D_ASSERT(imp); }

PropertySetGet::~PropertySetGet() = default;

PropertySetGet::Imp::Imp(Instance* object, STPIF::STPHelper* document)
    : m_object(object), m_document(document), m_common(std::make_unique<LIBIFCCommon>(document)) {}

PropertySetGet::Imp::~Imp() = default;

// Walks every matching relation in the model rather than starting from the object, so the cost
// grows with the number of relations, not with the object's own sets.
std::vector<std::unique_ptr<PSET::PropertySet>> PropertySetGet::Imp::GetPropertySets() const {
  GE3D_ASSERT(m_object);
  // Keyed by label, so the returned sets come out in label order, not in the order of the
  // relations.
  std::map<CString, std::unique_ptr<PSET::PropertySet>> byLabel;
  STPIF::AttributesGet attributes(m_document);
  for (Instance* relation : m_document->GetDataInstMgr()->FindInstances(L"IfcRelDefinesByProperties", true)) {
    bool relates = false;
    for (Instance* object : STPIF::LibStepcodeCommon::GetAttrInstances(relation, L"RelatedObjects")) {
      // Objects are matched by pointer identity, and one match is enough, so an object listed
      // twice in a relation is still handled once.
      if (object == m_object) {
        relates = true;
        break;
      }
    }
    if (!relates) continue;
    Instance* definition = relation->GetInstance(L"RelatingPropertyDefinition");
    // A relation without a definition contributes nothing.
    if (definition == nullptr) continue;
    // The label is the set's name; a definition met again keeps the set made first.
    if (byLabel.count(definition->GetCaption()) != 0) continue;
    // The unique_ptr takes the new set at once, so it is freed on each path that does not store
    // it.
    std::unique_ptr<PSET::PropertySet> set(attributes.GetPropertySet(definition));
    const CString label = set->GetName();
    // The label was copied before the move. emplace leaves an existing entry as it is.
    byLabel.emplace(label, std::move(set));
  }
  std::vector<std::unique_ptr<PSET::PropertySet>> sets;
  sets.reserve(byLabel.size());
  for (auto& [label, set] : byLabel) sets.push_back(std::move(set));
  return sets;
}

}  // namespace LIBIFC
