// What the exchange-file reader does to an instance list that no one else may: appending instances read from a
// file, unindexed, the index by id itself, and the memory the instances live in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "LibSdai/InstMgr.h"
#include "ModelStore.h"

namespace SDAI {

class InstMgrReader {
 public:
  static void AppendRead(InstMgr& list, SDAI_Application_instance* instance) { list.AppendRead(instance); }
  static void AppendReadOpaque(InstMgr& list, SDAI_Application_instance* instance) { list.AppendReadOpaque(instance); }
  static void AppendReadOpaqueAt(InstMgr& list, std::size_t position, SDAI_Application_instance* instance) {
    list.AppendReadOpaqueAt(position, instance);
  }
  static PageArray<SDAI_Application_instance*>& ReadList(InstMgr& list) { return list.ReadList(); }
  static IdIndex& Index(InstMgr& list) { return list.Index(); }
  static void NoteId(InstMgr& list, std::int64_t id) { list.NoteId(id); }
  static void AdoptStore(InstMgr& list, std::unique_ptr<ModelStore> store) { list.AdoptStore(std::move(store)); }
  static void Reserve(InstMgr& list, std::size_t n) { list.Reserve(n); }
};

}  // namespace SDAI
