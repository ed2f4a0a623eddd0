// The IFC schema helper: canonical entity names through the schema's generated table, creation through its
// create chain.
#include "LibStepcode/RegHelperIFC.h"

#include "EntityNameIndex.h"
#include "Lib3d/Base/Assert.h"
#include "LibSdai/SchemaInit.h"
#include "LibStepcode/RegFacade.h"

namespace STPIF {

namespace {

// The tables of the schema, checked once against its registry.
const EntityNameIndex* IndexOf(int schema) {
  switch (schema) {
    case kSchemaIFC2X3: {
      static const EntityNameIndex index(NameTables::kIFC2X3, ifc2x3::SchemaInit_IFC2X3);
      return &index;
    }
    case kSchemaIFC4: {
      static const EntityNameIndex index(NameTables::kIFC4, ifc4::SchemaInit_IFC4);
      return &index;
    }
    default:
      GE3D_ASSERT_FALSE();
      return nullptr;
  }
}

// A new instance of the entity of the create chain that the name makes; no match fails the assertion "NULL" with
// a message that names it.
SDAI_Application_instance* _CreateInstance(const EntityNameIndex& names, const wchar_t* name) {
  const std::wstring_view text = name != nullptr ? name : L"";
  SDAI_Application_instance* instance = names.CreateInstance(text);
  if (instance == nullptr) FailNoEntityType(text, __FILE__, __LINE__);
  return instance;
}

}  // namespace

RegHelperIFC::RegHelperIFC(int schema) : m_names(IndexOf(schema)) {}

const EntityNameIndex& RegHelperIFC::Names() const { return *m_names; }

SDAI_Application_instance* RegHelperIFC::CreateByName(const wchar_t* name) const {
  return _CreateInstance(*m_names, name);
}

}  // namespace STPIF
