// The state of a wrapped STEP instance, as the attribute wrappers reach their document through it.
#pragma once

#include <memory>

#include "Ge3d/AbstructObject.h"
#include "LibStepcode/Instance.h"
#include "Util/DocUndoMgr.h"

class SDAI_Application_instance;

namespace STPIF {

class Entity;
class RegFacade;
class STPHelper;
class STPHelperIF;

class Instance::Imp {
 public:
  // Asserts that the instance's entity is registered in the facade of the document's schema.
  Imp(STPHelper* document, const RegFacade* facade, SDAI_Application_instance* instance);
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

  // The reference-cycle guard: throws GE3D::Exception "There are infinite loops." when the owner's instance can
  // be reached from start (start itself included) by following set references: entity references, SELECT values
  // holding an instance and the live elements of aggregates, nested ones included. Only instances that have a
  // wrapper in the document are followed; each is walked once, without recursion, so that no chain however long
  // can overflow the stack.
  static void CheckInfiniteLoops(const Imp* start, const Imp* owner);

  STPHelper* m_document;                             // not owned
  Instance* m_wrapper = nullptr;                     // set by the instance manager right after construction
  SDAI_Application_instance* m_sdaiInstance;         // the library's, not owned
  const Entity* m_entity = nullptr;                  // the facade's, not owned
  std::unique_ptr<ABSTRUCT::OBJECT> m_auxData;       // the application's
  UTIL::DocUndoMgr* m_undoMgr = nullptr;             // not owned
  STPHelperIF* m_listener = nullptr;                 // not owned
};

}  // namespace STPIF
