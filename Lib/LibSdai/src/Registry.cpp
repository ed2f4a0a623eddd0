// Registry: the schemas an init function added, their lists and lookups.
#include "LibSdai/Registry.h"

#include <algorithm>

#include "LibSdai/NameHash.h"

// Holds pointers to schemas, filled by the init function through AddSchema, and answers lookups
// and walks over them. The schemas are not copied, so they must outlive the registry. Searches go
// in the order of adding, so the first schema that has a name wins. The Next methods each advance
// a cursor of their own and give null at the end.
Registry::Registry(CF_init initFunct) {
  if (initFunct != nullptr) initFunct(*this);
}

void Registry::AddSchema(const Schema& schema) {
  // Duplicates are recognised by address, not by name.
  if (std::find(m_schemas.begin(), m_schemas.end(), &schema) == m_schemas.end()) m_schemas.push_back(&schema);
}

const EntityDescriptor* Registry::FindEntity(std::string_view name, std::string_view schemaName) const {
  for (const Schema* s : m_schemas) {
    // An empty schemaName lets every schema take part.
    if (!schemaName.empty() && !SDAI::EqualsNoCase(s->Name(), schemaName)) continue;
    if (const EntityDescriptor* e = s->FindEntity(name)) return e;
  }
  return nullptr;
}

const TypeDescriptor* Registry::FindType(std::string_view name) const {
  for (const Schema* s : m_schemas) {
    if (const TypeDescriptor* t = s->FindType(name)) return t;
  }
  return nullptr;
}

const Schema* Registry::FindSchema(std::string_view name) const {
  for (const Schema* s : m_schemas) {
    if (SDAI::EqualsNoCase(s->Name(), name)) return s;
  }
  return nullptr;
}

const EntityDescriptor* Registry::NextEntity() {
  while (m_entityCursor.schema < m_schemas.size()) {
    const auto& list = m_schemas[m_entityCursor.schema]->Entities();
    // The cursor moves past the item before it is returned, so the next call continues behind it.
    if (m_entityCursor.item < list.size()) return list[m_entityCursor.item++];
    // Going round the loop again, instead of returning here, passes over schemas that have no
    // entities.
    ++m_entityCursor.schema;
    m_entityCursor.item = 0;
  }
  return nullptr;
}

const TypeDescriptor* Registry::NextType() {
  while (m_typeCursor.schema < m_schemas.size()) {
    const auto& list = m_schemas[m_typeCursor.schema]->Types();
    if (m_typeCursor.item < list.size()) return list[m_typeCursor.item++];
    ++m_typeCursor.schema;
    m_typeCursor.item = 0;
  }
  return nullptr;
}

const Schema* Registry::NextSchema() {
  return m_schemaCursor < m_schemas.size() ? m_schemas[m_schemaCursor++] : nullptr;
}

int Registry::GetEntityCnt() const {
  std::size_t n = 0;
  for (const Schema* s : m_schemas) n += s->Entities().size();
  return static_cast<int>(n);
}

int Registry::GetTypeCnt() const {
  std::size_t n = 0;
  for (const Schema* s : m_schemas) n += s->Types().size();
  return static_cast<int>(n);
}
