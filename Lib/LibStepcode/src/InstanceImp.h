// The state of a wrapped STEP instance, as the attribute wrappers reach their document through it.
#pragma once

#include <atomic>
#include <memory>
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
  Instance* GetWrapper() const { return m_wrapper; }
  SDAI_Application_instance* GetSdaiInstance() const { return m_sdaiInstance; }
  const Entity* GetEntity() const { return m_entity; }
  // The document's undo manager and listener, copied when the instance was wrapped; either may be null.
  UTIL::DocUndoMgr* GetUndoMgr() const { return m_undoMgr; }
  STPHelperIF* GetListener() const { return m_listener; }
  // The schema id of the document's data instances.
  int GetSchema() const;

  // The attribute wrappers, made on the first call (once, whichever thread asks first).
  const std::vector<Attr*>& GetAttrs() const;
  // Whether the wrappers have been made. Until they are, no element of the instance's aggregates can have been
  // removed (removal goes through them), so the library's values read as the wrappers would read them.
  bool HasAttrWrappers() const { return m_attrs.load(std::memory_order_acquire) != nullptr; }

  // AttrOwnerIF
  Instance* AttrOwnerIF_GetInstance() const override { return m_wrapper; }
  UTIL::DocUndoMgr* AttrOwnerIF_GetUndoMgr() const override { return m_undoMgr; }
  STPHelperIF* AttrOwnerIF_GetListener() const override { return m_listener; }
  int AttrOwnerIF_GetSchemaId() const override;
  Instance* AttrOwnerIF_FindInstance(const SDAI_Application_instance* instance) const override;
  Instance* AttrOwnerIF_FindInstanceById(std::int64_t id) const override;
  SDAI_Application_instance* AttrOwnerIF_GetSdaiInstance(const Instance* instance) const override;
  InstMgr* AttrOwnerIF_GetInstMgr() const override;
  void AttrOwnerIF_CheckInfiniteLoops(Instance* start) const override;

  // The reference-cycle guard: throws GE3D::Exception "There are infinite loops." when the owner's instance can
  // be reached from start (start itself included) by following set references: entity references, SELECT values
  // holding an instance and the live elements of aggregates, nested ones included. Only instances that have a
  // wrapper in the document are followed; each is walked once, without recursion, so that no chain however long
  // can overflow the stack.
  static void CheckInfiniteLoops(const Imp* start, const Imp* owner);

  STPHelper* m_document;                        // not owned
  Instance* m_wrapper = nullptr;                // set by the instance manager right after construction
  SDAI_Application_instance* m_sdaiInstance;    // the library's, not owned
  const Entity* m_entity = nullptr;             // the facade's, not owned
  std::unique_ptr<ABSTRUCT::OBJECT> m_auxData;  // the application's
  UTIL::DocUndoMgr* m_undoMgr = nullptr;        // not owned
  STPHelperIF* m_listener = nullptr;            // not owned
  int m_scm;                                    // of the facade: 0 for header instances

 private:
  mutable std::atomic<std::vector<Attr*>*> m_attrs{nullptr};  // owned, with the wrappers; made on first use
};

}  // namespace STPIF
