// The IFC2X3 schema helper: canonical entity names through the generated table, creation through the create chain.
#include "LibStepcode/RegHelperIFC2x3.h"

#include "EntityNameIndex.h"
#include "LibSdai/SchemaInit.h"

namespace STPIF {

namespace {

const EntityNameIndex& Index() {
  static const EntityNameIndex index(NameTables::kIFC2X3, ifc2x3::SchemaInit_IFC2X3);
  return index;
}

// A new instance of the entity of the create chain that the name makes; no match fails the assertion "NULL" with
// a message that names it.
SDAI_Application_instance* _CreateInstance(const wchar_t* name) {
  const std::wstring_view text = name != nullptr ? name : L"";
  SDAI_Application_instance* instance = Index().CreateInstance(text);
  if (instance == nullptr) FailNoEntityType(text, __FILE__, __LINE__);
  return instance;
}

}  // namespace

const EntityNameIndex& RegHelperIFC2x3::Names() const { return Index(); }

SDAI_Application_instance* RegHelperIFC2x3::CreateByName(const wchar_t* name) const { return _CreateInstance(name); }

}  // namespace STPIF
