// The instance list of a model: instances in file order (new ones appended), an index by STEP file id, and the
// instances of entities the schema does not know kept beside them in their places.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "LibSdai/IdIndex.h"
#include "LibSdai/PageArray.h"
#include "LibSdai/SdaiTypes.h"

class SDAI_Application_instance;

namespace SDAI {
struct ModelStore;
}

namespace SDAI {
class InstMgrReader;
}

class InstMgr {
 public:
  // Not owning (0): the instances live until DeleteInstances; those read from a file live in the list's
  // storage and end with the list at the latest. Owning (1): the destructor deletes every instance.
  explicit InstMgr(int ownsInstances = 0);
  ~InstMgr();
  InstMgr(const InstMgr&) = delete;
  InstMgr& operator=(const InstMgr&) = delete;

  // Instances of schema entities, in file order, then the appended ones; deleted (marked) ones included.
  int InstanceCount() const { return static_cast<int>(m_list.size()); }
  SDAI_Application_instance* GetSTEPentity(int index) const;
  SDAI_Application_instance* GetApplication_instance(int index) const { return GetSTEPentity(index); }
  std::span<SDAI_Application_instance* const> Instances() const { return {m_list.data(), m_list.size()}; }

  // The instance with the STEP file id (also one of an unknown entity); null when none.
  SDAI_Application_instance* FindFileId(std::int64_t id) const { return m_index.Find(id); }

  // Appends the instance. With newSE, or when it has no id yet, it gets the next free id. An instance whose id
  // is already taken is appended but not found by id. Returns the instance's id.
  std::int64_t Append(SDAI_Application_instance* instance, stateEnum state);
  std::int64_t MaxFileId() const { return m_maxId; }
  // The id Append gives a new instance: one above the largest, or the smallest free one when the largest id
  // is the largest possible.
  std::int64_t NextFreeId() const;

  // Deletes every instance (also those of unknown entities) and empties the list.
  void DeleteInstances();

  // Counts the changes of deletion marks of aggregate elements that programs make in this list's instances: a
  // cache of an aggregate's live elements is valid while the count it was built at is current. Other lists'
  // changes leave it as it is.
  std::uint64_t MarkEpoch() const { return m_markEpoch.load(std::memory_order_acquire); }
  void MarksChanged() { m_markEpoch.fetch_add(1, std::memory_order_acq_rel); }

  // Instances of entities the schema does not know, each with the number of listed instances before it in the
  // file; the writer puts them back in their places.
  const std::vector<std::pair<std::size_t, SDAI_Application_instance*>>& OpaqueInstances() const { return m_opaque; }

 private:
  // The reader fills the list through these (see InstMgrReader.h in the library's sources).
  friend class SDAI::InstMgrReader;
  // Appends an instance read from a file (not indexed here), an unknown one in its place, and
  // takes over the memory they live in.
  void AppendRead(SDAI_Application_instance* instance) { m_list.push_back(instance); }
  void AppendReadOpaque(SDAI_Application_instance* instance) { m_opaque.emplace_back(m_list.size(), instance); }
  void AppendReadOpaqueAt(std::size_t position, SDAI_Application_instance* instance) {
    m_opaque.emplace_back(position, instance);
  }
  SDAI::PageArray<SDAI_Application_instance*>& ReadList() { return m_list; }
  SDAI::IdIndex& Index() { return m_index; }
  void NoteId(std::int64_t id) {
    if (id > m_maxId) m_maxId = id;
  }
  void AdoptStore(std::unique_ptr<SDAI::ModelStore> store);
  void Reserve(std::size_t n) { m_list.reserve(m_list.size() + n); }

  void DestroyStoredInstances();

  SDAI::PageArray<SDAI_Application_instance*> m_list;
  std::vector<std::pair<std::size_t, SDAI_Application_instance*>> m_opaque;
  SDAI::IdIndex m_index;
  std::int64_t m_maxId = 0;
  std::atomic<std::uint64_t> m_markEpoch{1};
  std::vector<std::unique_ptr<SDAI::ModelStore>> m_stores;
  bool m_owns;
};
