// The state of a wrapped STEP instance, as the attribute wrappers reach their document through it.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "Lib3d/Ge3d/AbstructObject.h"
#include "Lib3d/Util/DocUndoMgr.h"
#include "LibStepcode/AttrOwnerIF.h"
#include "LibStepcode/Instance.h"

class SDAI_Application_instance;

namespace STPIF {

class Entity;
class RegFacade;
class STPHelper;
class STPHelperIF;

class Instance::Imp : public AttrOwnerIF {
 public:
  // Asserts that the instance's entity is registered in the facade of the document's schema, and, unless the
  // caller has checked it already for instances of the same attributes, that every explicit attribute has a
  // wrapper kind (as if the wrappers were made now).
  Imp(STPHelper* document, const RegFacade* facade, SDAI_Application_instance* instance, bool attrsChecked = false);
  // Whether every explicit attribute of the instance has a wrapper kind.
  static bool HasAttrKinds(const SDAI_Application_instance* instance);
  virtual ~Imp();
  Imp(const Imp&) = delete;
  Imp& operator=(const Imp&) = delete;

  STPHelper* GetSTPHelper() const { return m_document; }
  Instance* GetWrapper() const;
  SDAI_Application_instance* GetSdaiInstance() const { return m_sdaiInstance; }
  const Entity* GetEntity() const { return m_entity; }
  // The document's undo manager and listener (fixed for the document's life); either may be null, and both are
  // null without a document.
  UTIL::DocUndoMgr* GetUndoMgr() const;
  STPHelperIF* GetListener() const;
  // The schema id of the document's data instances.
  int GetSchema() const;

  // The attribute wrappers, made on the first call (once, whichever thread asks first).
  const std::vector<Attr*>& GetAttrs() const;
  // Whether the wrappers have been made. Until they are, no element of the instance's aggregates can have been
  // removed (removal goes through them), so the library's values read as the wrappers would read them.
  bool HasAttrWrappers() const {
    const Extras* extras = m_extras.load(std::memory_order_acquire);
    return extras != nullptr && extras->attrs.load(std::memory_order_acquire) != nullptr;
  }
  // The application's data; null until it sets some.
  ABSTRUCT::OBJECT* GetAuxData() const;
  // Replaces the application's data (the old object deleted); called on one thread at a time.
  void SetAuxData(ABSTRUCT::OBJECT* data);
  // The wrapper's automation twin, made on the first request that the factory answers, its back pointer set to
  // the wrapper on every request; on the user-interface thread only.
  LibComServer::ComTwinA* ComGetOrCreateTwin(LibComServer::ComInterfaceA* wrapper);

  // AttrOwnerIF
  Instance* AttrOwnerIF_GetInstance() const override { return GetWrapper(); }
  UTIL::DocUndoMgr* AttrOwnerIF_GetUndoMgr() const override { return GetUndoMgr(); }
  STPHelperIF* AttrOwnerIF_GetListener() const override { return GetListener(); }
  int AttrOwnerIF_GetSchemaId() const override;
  Instance* AttrOwnerIF_FindInstance(const SDAI_Application_instance* instance) const override;
  Instance* AttrOwnerIF_FindInstanceById(std::int64_t id) const override;
  SDAI_Application_instance* AttrOwnerIF_GetSdaiInstance(const Instance* instance) const override;
  InstMgr* AttrOwnerIF_GetInstMgr() const override;
  void AttrOwnerIF_CheckInfiniteLoops(Instance* start) const override;
  // Notes the instance with the document's data instances (header instances are not noted).
  void AttrOwnerIF_NoteWrite() const override;

  // The reference-cycle guard: throws GE3D::Exception "There are infinite loops." when the owner's instance can
  // be reached from start (start itself included) by following set references: entity references, SELECT values
  // holding an instance and the live elements of aggregates, nested ones included. Only instances that have a
  // wrapper in the document are followed; each is walked once, without recursion, so that no chain however long
  // can overflow the stack.
  static void CheckInfiniteLoops(const Imp* start, const Imp* owner);

  // Every instance of a model has one of these, so it holds only what each needs; the document gives the undo
  // manager and listener, the entity its facade's schema id, and the wrapper lies right before it.
  STPHelper* m_document;                      // not owned
  SDAI_Application_instance* m_sdaiInstance;  // the library's, not owned
  const Entity* m_entity = nullptr;           // the facade's, not owned

 private:
  // The automation twin, released and deleted with its holder.
  struct Twin {
    Twin() = default;
    Twin(const Twin&) = delete;
    Twin& operator=(const Twin&) = delete;
    ~Twin();
    LibComServer::ComTwinA* twin = nullptr;
  };
  // What only some instances get: the attribute wrappers (made on first use), the application's data and the
  // automation twin, ended in that order.
  struct Extras {
    Extras() = default;
    Extras(const Extras&) = delete;
    Extras& operator=(const Extras&) = delete;
    ~Extras();
    Twin twin;
    std::atomic<std::vector<Attr*>*> attrs{nullptr};  // owned, with the wrappers
    std::unique_ptr<ABSTRUCT::OBJECT> aux;
  };
  // Made on the first need, once, whichever thread asks first.
  Extras& GetExtras() const;

  mutable std::atomic<Extras*> m_extras{nullptr};  // owned
};

// The room of one instance in the instance manager's store: the wrapper, and its implementation right behind it,
// so that each finds the other without a pointer.
struct InstanceSlot {
  alignas(Instance) unsigned char wrapper[sizeof(Instance)];
  alignas(Instance::Imp) unsigned char imp[sizeof(Instance::Imp)];
};
static_assert(offsetof(InstanceSlot, imp) == sizeof(Instance), "the implementation lies right behind the wrapper");
static_assert(sizeof(InstanceSlot) <= 56, "an instance's wrapper and implementation fit in 56 bytes");

inline Instance* Instance::Imp::GetWrapper() const {
  return std::launder(reinterpret_cast<Instance*>(
      const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(this) - offsetof(InstanceSlot, imp))));
}

}  // namespace STPIF
