// The header schema helper: the six header entities, named and created in the library's spelling.
#include "LibStepcode/RegHelperHeader.h"

#include "EntityNameIndex.h"
#include "Lib3d/Base/Assert.h"
#include "LibSdai/SchemaInit.h"

namespace STPIF {

namespace {

const EntityNameIndex& Index() {
  static const EntityNameIndex index(NameTables::kHeader, HeaderSchemaInit);
  return index;
}

// A new instance of the entity of the create chain that the name makes; no match fails the assertion "FALSE".
SDAI_Application_instance* _CreateInstance(const wchar_t* name) {
  SDAI_Application_instance* instance = Index().CreateInstance(name != nullptr ? name : L"");
  if (instance == nullptr) GE3D_ASSERT_FALSE();
  return instance;
}

}  // namespace

const EntityNameIndex& HeaderHelper::Names() const { return Index(); }

SDAI_Application_instance* HeaderHelper::CreateByName(const wchar_t* name) const { return _CreateInstance(name); }

}  // namespace STPIF
