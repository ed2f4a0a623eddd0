// One schema of the STEP data-access library: its name, entity and type descriptors and their name index.
// Built once per process from the schema's generated tables and never changed afterwards.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "LibSdai/EntityDescriptor.h"
#include "LibSdai/TypeDescriptor.h"

namespace SDAI {
class SchemaBuilder;
}

class Schema {
 public:
  Schema(const Schema&) = delete;
  Schema& operator=(const Schema&) = delete;
  ~Schema();

  // "IFC2X3", "IFC4", "AUTOMOTIVE_DESIGN", "HEADER".
  const std::string& Name() const { return m_name; }

  // Entities in the schema's declaration order; Entities()[e->Index()] == e.
  const std::vector<const EntityDescriptor*>& Entities() const { return m_entities; }
  // Named types (defined types, enumerations, selects) in declaration order; anonymous aggregates are not
  // listed.
  const std::vector<const TypeDescriptor*>& Types() const { return m_types; }

  // Case-insensitive lookups through a hash index; null when the name is unknown.
  const EntityDescriptor* FindEntity(std::string_view name) const;
  const TypeDescriptor* FindType(std::string_view name) const;

 private:
  friend class SDAI::SchemaBuilder;
  Schema();

  struct Storage;
  std::string m_name;
  std::vector<const EntityDescriptor*> m_entities;
  std::vector<const TypeDescriptor*> m_types;
  std::unique_ptr<Storage> m_storage;
};
