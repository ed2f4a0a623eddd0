// Hash indexes over the entity-name tables, in place of a row-by-row scan; the results are those of a scan that
// compares whole names ignoring case and stops at the first equal row.
#include "EntityNameIndex.h"

#include <cstdlib>

#include "Lib3d/Base/Assert.h"
#include "LibSdai/EntityDescriptor.h"
#include "LibSdai/NameHash.h"
#include "LibSdai/SDAI_Application_instance.h"
#include "LibSdai/Schema.h"

namespace STPIF {

namespace {

// Enters every row under its key; the first row of a key wins, as in a scan.
void Fill(std::unordered_map<std::string, std::uint32_t>& index, const char* const* names, std::uint32_t count) {
  index.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) index.emplace(SDAI::ToLowerAscii(names[i]), i);
}

}  // namespace

EntityNameIndex::EntityNameIndex(const NameTables::EntityNameTable& tables, CF_init init)
    : m_tables(tables), m_init(init) {
  const Registry registry(init);
  m_schema = registry.FindSchema(tables.schemaName);
  GE3D_ASSERT_MSG(m_schema != nullptr, L"The entity-name tables name a schema that the init function does not add.");
  const auto& entities = m_schema->Entities();
  GE3D_ASSERT_MSG(entities.size() == tables.createCount, L"The create chain does not match the schema: regenerate.");
  for (std::uint32_t i = 0; i < tables.createCount; ++i) {
    GE3D_ASSERT_MSG(entities[i]->Name() == tables.create[i],
                    L"The create chain does not match the schema: regenerate.");
  }
  Fill(m_canonical, tables.canonical, tables.canonicalCount);
  Fill(m_create, tables.create, tables.createCount);
}

bool EntityNameIndex::MakeKey(std::wstring_view name, std::string& key) {
  key.clear();
  key.reserve(name.size());
  for (wchar_t c : name) {
    if (c < 0 || c > 0x7f) return false;
    key.push_back(SDAI::LowerAscii(static_cast<char>(c)));
  }
  return true;
}

CString EntityNameIndex::ConvEntityName(const CString& name) const {
  std::string key;
  if (!MakeKey(name.View(), key)) return name;
  const auto it = m_canonical.find(key);
  return it == m_canonical.end() ? name : CString(m_tables.canonical[it->second]);
}

const EntityDescriptor* EntityNameIndex::FindCreateEntity(std::wstring_view name) const {
  std::string key;
  if (!MakeKey(name, key)) return nullptr;
  const auto it = m_create.find(key);
  return it == m_create.end() ? nullptr : m_schema->Entities()[it->second];
}

SDAI_Application_instance* EntityNameIndex::CreateInstance(std::wstring_view name) const {
  const EntityDescriptor* entity = FindCreateEntity(name);
  return entity == nullptr ? nullptr : SDAI_Application_instance::Create(entity);
}

void FailNoEntityType(std::wstring_view name, const char* file, int line) {
  CString message;
  message.Format(L"No entity types were found for an instance with the specified name \"%s\".", CString(name));
  AssertOrThrow(false, L"NULL", message, L"_CreateInstance", CString(file), line, CString(__DATE__), CString(__TIME__));
  std::abort();  // not reached: the assertion throws
}

}  // namespace STPIF
