// Schema lookups by name.
#include "LibSdai/Schema.h"

#include "LibSdai/NameHash.h"
#include "SchemaStorage.h"

// Finds an entity or named type by name, ignoring case: the hash picks candidate positions from
// the index, a comparison with the original name confirms one, and that position selects the
// descriptor; null means no match.
Schema::Schema() = default;
Schema::~Schema() = default;

const EntityDescriptor* Schema::FindEntity(std::string_view name) const {
  const int i = m_storage->entityIndex.Find(SDAI::NameHash(name), [&](std::uint32_t k) {
    return SDAI::EqualsNoCase(m_entities[k]->OriginalName(), name);
  });
  return i < 0 ? nullptr : m_entities[static_cast<std::size_t>(i)];
}

const TypeDescriptor* Schema::FindType(std::string_view name) const {
  const int i = m_storage->typeIndex.Find(SDAI::NameHash(name), [&](std::uint32_t k) {
    return SDAI::EqualsNoCase(m_types[k]->OriginalName(), name);
  });
  return i < 0 ? nullptr : m_types[static_cast<std::size_t>(i)];
}
