// The IFC2X3 schema helper: canonical entity names through the generated table, creation through the create chain.
#include "LibStepcode/RegHelperIFC2x3.h"

#include "EntityNameIndex.h"
#include "Ge3d/Assert.h"
#include "LibSdai/SDAI_Application_instance.h"
#include "LibSdai/SchemaInit.h"

namespace STPIF {

namespace {

const EntityNameIndex& Names() {
  static const EntityNameIndex index(NameTables::kIFC2X3, ifc2x3::SchemaInit_IFC2X3);
  return index;
}

// A new instance of the entity of the create chain that the name makes; no match fails the assertion "NULL" with
// a message that names it.
SDAI_Application_instance* _CreateInstance(const wchar_t* name) {
  const std::wstring_view text = name != nullptr ? name : L"";
  SDAI_Application_instance* instance = Names().CreateInstance(text);
  if (instance == nullptr) FailNoEntityType(text, __FILE__, __LINE__);
  return instance;
}

}  // namespace

CString RegHelperIFC2x3::ConvEntityName(CString name) const { return Names().ConvEntityName(name); }

std::unique_ptr<Registry> RegHelperIFC2x3::CreateRegistry() const {
  return std::make_unique<Registry>(ifc2x3::SchemaInit_IFC2X3);
}

std::unique_ptr<SDAI_Application_instance> RegHelperIFC2x3::STPHelperIF_CreateInstance(const wchar_t* name) const {
  std::unique_ptr<SDAI_Application_instance> ptr(_CreateInstance(name));
  GE3D_ASSERT(ptr);
  return ptr;
}

void* RegHelperIFC2x3::STPHelperIF_CreateSelectTypeCreator() const { return nullptr; }

}  // namespace STPIF
