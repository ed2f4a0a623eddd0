// Turns the raw instances of one chunk of a file into typed instances of a schema, in the chunk's own arena,
// keeping references as ids until the whole file is read; and resolves those ids afterwards.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "DataSectionReader.h"
#include "LibSdai/IdIndex.h"
#include "LibSdai/Registry.h"
#include "LibSdai/SDAI_Application_instance.h"
#include "ModelStore.h"

namespace SDAI {

// What the chunks of one read share: the registry (only read) and the layouts of complex instances (made once
// per combination of parts, under a lock).
class ReadContext {
 public:
  explicit ReadContext(const Registry& registry) : m_registry(registry) {}
  const Registry& registry() const { return m_registry; }
  const ComplexLayout* Layout(const std::vector<const EntityDescriptor*>& parts);
  // Hands the layouts to the store of the model that uses them.
  void MoveLayouts(ModelStore& store);

 private:
  const Registry& m_registry;
  std::mutex m_mutex;
  std::map<std::vector<const EntityDescriptor*>, ComplexLayout*> m_byParts;
  std::vector<std::unique_ptr<ComplexLayout>> m_layouts;
};

class InstanceBinder : public InstanceSinkIF {
 public:
  // New objects go into arena, which belongs to the reading thread and outlives the binder.
  InstanceBinder(ReadContext& context, Arena& arena);
  void OnInstance(const RawInstance& raw, IssueList& issues) override;
  Arena* LastingArena() override { return &m_arena; }

  struct Opaque {
    std::size_t position;  // number of schema instances of the chunk before it
    SDAI_Application_instance* instance;
    std::int64_t id;
    std::uint32_t line;
  };
  Arena& m_arena;
  std::vector<SDAI_Application_instance*> m_instances;
  std::vector<std::int64_t> m_ids;     // id of each instance (read without touching the instance)
  std::vector<std::uint32_t> m_lines;  // line of each instance, relative to the chunk
  std::vector<Opaque> m_opaque;
  std::map<std::string, std::size_t> m_unknownNames;  // entity names the schema does not know, with counts
  std::int64_t m_minId = INT64_MAX;
  std::int64_t m_maxId = INT64_MIN;
  // Whether an attribute the schema makes mandatory, written '$', is a read problem (but for those the header may
  // leave unset, HeaderValueMayStayUnset). The header's attributes are all mandatory and few; data sections leave
  // such values to the validated save, whose check names them.
  bool m_reportUnsetMandatory = false;

 private:
  void BindAttributes(SDAI_Application_instance& inst, std::uint32_t first, const AttrDescriptor* const* descs,
                      std::uint32_t count, const RawValue& params, std::string_view entityName, const RawInstance& raw,
                      IssueList& issues);
  void MakeOpaque(const RawInstance& raw, const char* reason);

  ReadContext& m_context;
  std::uint64_t m_line = 0;
};

// Resolves the references an instance holds as ids; one that names no instance is left unset and reported.
// Returns the number of references resolved.
std::size_t ResolveReferences(SDAI_Application_instance& inst, const IdIndex& index, IssueList& issues,
                              std::uint64_t line);

}  // namespace SDAI
