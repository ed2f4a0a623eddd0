// The instance list of a model.
#include "LibSdai/InstMgr.h"

#include "LibSdai/SDAI_Application_instance.h"
#include "ModelStore.h"

InstMgr::InstMgr(int ownsInstances) : m_owns(ownsInstances != 0) {}

InstMgr::~InstMgr() {
  if (m_owns) {
    DeleteInstances();
  } else {
    DestroyStoredInstances();
  }
}

SDAI_Application_instance* InstMgr::GetSTEPentity(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= m_list.size()) return nullptr;
  return m_list[static_cast<std::size_t>(index)];
}

std::int64_t InstMgr::NextFreeId() const {
  if (m_maxId < INT64_MAX) return m_maxId + 1;
  // The largest id is taken: take the smallest free one (there is one among the first count + 1).
  for (std::int64_t id = 1;; ++id) {
    if (FindFileId(id) == nullptr) return id;
  }
}

std::int64_t InstMgr::Append(SDAI_Application_instance* instance, stateEnum state) {
  if (instance == nullptr) return 0;
  if (state == newSE || instance->StepFileId() <= 0) instance->StepFileId(NextFreeId());
  const std::int64_t id = instance->StepFileId();
  m_index.Insert(id, instance);
  NoteId(id);
  m_list.push_back(instance);
  return id;
}

void InstMgr::DeleteInstances() {
  for (SDAI_Application_instance* inst : m_list) delete inst;
  for (auto& entry : m_opaque) delete entry.second;
  m_list.clear();
  m_opaque.clear();
  m_index.Clear();
  m_maxId = 0;
  m_stores.clear();
}

void InstMgr::DestroyStoredInstances() {
  // Instances of the list's storage cannot outlive it; the others belong to whoever made them.
  for (SDAI_Application_instance* inst : m_list) {
    if (inst->Flags() & SDAI_Application_instance::kArena) delete inst;
  }
  for (auto& entry : m_opaque) delete entry.second;
  m_list.clear();
  m_opaque.clear();
  m_stores.clear();
}

void InstMgr::AdoptStore(std::unique_ptr<SDAI::ModelStore> store) { m_stores.push_back(std::move(store)); }
