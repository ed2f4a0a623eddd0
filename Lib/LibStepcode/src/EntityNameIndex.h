// Lookups over one schema's entity-name tables: the canonical spelling of a name and the entity that a name
// creates, matching whole names without regard to case through hash indexes.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "EntityNameTables.h"
#include "LibPlatform/CString.h"
#include "LibSdai/Registry.h"

class EntityDescriptor;
class Schema;
class SDAI_Application_instance;

namespace STPIF {

class EntityNameIndex {
 public:
  // Checks the tables against the schema that the init function registers: a create row that does not name the
  // schema's entity of its position fails an assertion (a stale table).
  EntityNameIndex(const NameTables::EntityNameTable& tables, CF_init init);
  EntityNameIndex(const EntityNameIndex&) = delete;
  EntityNameIndex& operator=(const EntityNameIndex&) = delete;

  // The table's spelling of the name, or the name itself when no table name equals it ignoring case.
  CString ConvEntityName(const CString& name) const;
  // The entity that the create chain makes for the name, or null when no row equals it ignoring case.
  const EntityDescriptor* FindCreateEntity(std::wstring_view name) const;
  // A new, unset instance of that entity, or null (nothing allocated) when no row equals the name.
  SDAI_Application_instance* CreateInstance(std::wstring_view name) const;

  const NameTables::EntityNameTable& Tables() const { return m_tables; }
  // The schema's init function, for new registries.
  CF_init Init() const { return m_init; }
  const Schema& GetSchema() const { return *m_schema; }

  // The lookup key of a name: ASCII letters folded to lower case. False when the name holds a character outside
  // ASCII, which no table name does.
  static bool MakeKey(std::wstring_view name, std::string& key);

 private:
  const NameTables::EntityNameTable& m_tables;
  CF_init m_init;
  const Schema* m_schema = nullptr;
  std::unordered_map<std::string, std::uint32_t> m_canonical;  // key to row of the canonical table
  std::unordered_map<std::string, std::uint32_t> m_create;     // key to row of the create chain
};

// Fails the assertion "NULL" of the IFC helpers' create chains: "No entity types were found for an instance with
// the specified name "<name>".", function "_CreateInstance", in the helper's source file.
[[noreturn]] void FailNoEntityType(std::wstring_view name, const char* file, int line);

}  // namespace STPIF
