// The header schema helper: the six header entities, named and created in the library's spelling.
#include "LibStepcode/RegHelperHeader.h"

#include "EntityNameIndex.h"
#include "Ge3d/Assert.h"
#include "LibSdai/SDAI_Application_instance.h"
#include "LibSdai/SchemaInit.h"

namespace STPIF {

namespace {

const EntityNameIndex& Names() {
  static const EntityNameIndex index(NameTables::kHeader, HeaderSchemaInit);
  return index;
}

// A new instance of the entity of the create chain that the name makes; no match fails the assertion "FALSE".
SDAI_Application_instance* _CreateInstance(const wchar_t* name) {
  SDAI_Application_instance* instance = Names().CreateInstance(name != nullptr ? name : L"");
  if (instance == nullptr) GE3D_ASSERT_FALSE();
  return instance;
}

}  // namespace

CString HeaderHelper::ConvEntityName(CString name) const { return Names().ConvEntityName(name); }

std::unique_ptr<Registry> HeaderHelper::CreateRegistry() const { return std::make_unique<Registry>(HeaderSchemaInit); }

std::unique_ptr<SDAI_Application_instance> HeaderHelper::STPHelperIF_CreateInstance(const wchar_t* name) const {
  std::unique_ptr<SDAI_Application_instance> ptr(_CreateInstance(name));
  GE3D_ASSERT(ptr);
  return ptr;
}

void* HeaderHelper::STPHelperIF_CreateSelectTypeCreator() const { return nullptr; }

}  // namespace STPIF
