// The schema registry facades: per schema id, the library registry, the schema helper and one shared wrapper per
// entity type and per type descriptor; and the process-wide manager that builds the four facades once.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "LibPlatform/CString.h"
#include "LibStepcode/Entity.h"
#include "LibStepcode/RegHelperIFA.h"
#include "LibStepcode/TypeDesc.h"

class Registry;
class EntityDescriptor;
class TypeDescriptor;

namespace STPIF {

// Schema ids, shared by the STEP layer, the IFC document and the system variable "IFC_SCHEMA".
enum SchemaId { kSchemaHeader = 0, kSchemaIFC2X3 = 1, kSchemaIFC4 = 2, kSchemaAP214 = 3 };

// Wide text to the library's narrow text, lower-cased ("IfcWall" gives "ifcwall").
std::string CStringToLowerStdString(const CString& text);

// After construction a facade does not change, except through GetTypeDesc for a descriptor that it did not know,
// which takes a lock of its own: any number of threads may read it at once.
class RegFacade {
 public:
  // Builds the helper of the schema id (0 header, 1 IFC2X3, 2 IFC4, 3 AP214; any other id fails the assertion
  // "FALSE"), the registry and every wrapper.
  explicit RegFacade(int scm);
  RegFacade(const RegFacade&) = delete;
  RegFacade& operator=(const RegFacade&) = delete;
  virtual ~RegFacade();

  // The entity of that name in this schema, any case ("IFCCOLUMN", "IfcColumn"), or null.
  Entity* FindEntity(const CString& name) const;
  // The wrapper of an entity descriptor of this schema, or null.
  Entity* FindEntity(const EntityDescriptor* descriptor) const;
  // The wrapper of a named type of the schema, of an entity, of the declared type of any attribute (anonymous
  // aggregates and built-in types included) or of their element types; never null for a descriptor that is not
  // null: a descriptor met for the first time gets its wrapper here.
  TypeDesc* GetTypeDesc(const TypeDescriptor* descriptor) const;

  Registry& GetRegistry() const { return *m_registry; }
  const RegHelperIFA& GetHelper() const { return *m_helper; }
  int GetSchemaId() const { return m_scm; }

  // Every entity wrapper, keyed by descriptor; the library keeps a schema's entity descriptors in one array, so
  // this is also the schema's declaration order.
  const std::map<const EntityDescriptor*, std::unique_ptr<Entity>>& Entities() const { return m_entities; }
  // The entity wrappers in the schema's declaration order.
  const std::vector<Entity*>& EntityList() const { return m_entityList; }
  // The wrappers of the named types that the registry lists (defined types, enumerations, selects).
  const std::map<const TypeDescriptor*, std::unique_ptr<TypeDesc>>& TypeDescs() const { return m_typeDescs; }

 private:
  void AddAttributeTypes(const TypeDescriptor* type);

  std::unique_ptr<Registry> m_registry;
  std::unique_ptr<RegHelperIFA> m_helper;
  int m_scm = -1;
  std::map<const EntityDescriptor*, std::unique_ptr<Entity>> m_entities;
  std::unordered_map<std::string, Entity*> m_entityNames;  // lower-cased name; the first entity of a name wins
  std::vector<Entity*> m_entityList;
  std::map<const TypeDescriptor*, std::unique_ptr<TypeDesc>> m_typeDescs;
  // Wrappers of the other descriptors an attribute can name, made with the facade.
  std::unordered_map<const TypeDescriptor*, std::unique_ptr<TypeDesc>> m_attrTypeDescs;
  // Wrappers made later, for descriptors none of the above holds.
  mutable std::mutex m_lateMutex;
  mutable std::unordered_map<const TypeDescriptor*, std::unique_ptr<TypeDesc>> m_lateTypeDescs;
};

// The four facades of the process, built once and kept to the end.
class RegFacadeManager {
 public:
  // Builds the facades of the schema ids 0 to 3 the first time; later calls return at once. Safe to call from
  // any thread; the first STEP document calls it before anything reads the facades.
  static void Fill();
  static bool IsFilled();
  // The facade of the schema id; fails the assertion "m_regs.find(scm) != m_regs.end()" for any other id and
  // before Fill.
  static RegFacade* GetReg(int scm);

  RegFacadeManager(const RegFacadeManager&) = delete;
  RegFacadeManager& operator=(const RegFacadeManager&) = delete;
  virtual ~RegFacadeManager();

 private:
  RegFacadeManager() = default;
  static RegFacadeManager& Get();

  std::map<int, std::unique_ptr<RegFacade>> m_regs;
  std::once_flag m_once;
  std::atomic<bool> m_filled{false};
};

}  // namespace STPIF
