// The registry of one or more schemas, filled by a schema's init function: entity, type and schema lists
// with cursors, and case-insensitive lookups by name. The descriptors are shared and never change, so lookups
// may run on several threads at once; the cursors belong to one thread.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "LibSdai/EntityDescriptor.h"
#include "LibSdai/Schema.h"
#include "LibSdai/TypeDescriptor.h"

class Registry;
typedef void (*CF_init)(Registry&);

class Registry {
 public:
  // Runs the init function, which adds the schema's descriptors (HeaderSchemaInit, ifc2x3::SchemaInit_IFC2X3,
  // ifc4::SchemaInit_IFC4, SchemaInit_AP214).
  explicit Registry(CF_init initFunct);
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;
  virtual ~Registry() = default;

  // Adds a schema; adding the same schema twice has no effect.
  void AddSchema(const Schema& schema);

  // Case-insensitive; with a schema name, only that schema is searched. Null when not found.
  const EntityDescriptor* FindEntity(std::string_view name, std::string_view schemaName = {}) const;
  const TypeDescriptor* FindType(std::string_view name) const;
  const Schema* FindSchema(std::string_view name) const;

  // Cursors over the lists: Reset..., then Next... until null. Entities and types come schema by schema in
  // declaration order.
  void ResetEntities() { m_entityCursor = {0, 0}; }
  const EntityDescriptor* NextEntity();
  void ResetTypes() { m_typeCursor = {0, 0}; }
  const TypeDescriptor* NextType();
  void ResetSchemas() { m_schemaCursor = 0; }
  const Schema* NextSchema();

  int GetEntityCnt() const;
  int GetTypeCnt() const;
  const std::vector<const Schema*>& Schemas() const { return m_schemas; }

 private:
  struct Cursor {
    std::size_t schema;
    std::size_t item;
  };
  std::vector<const Schema*> m_schemas;
  Cursor m_entityCursor{0, 0};
  Cursor m_typeCursor{0, 0};
  std::size_t m_schemaCursor = 0;
};
