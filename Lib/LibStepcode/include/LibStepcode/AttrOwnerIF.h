// What an attribute wrapper asks of the instance that holds it: the document's undo manager, listener and
// schema, the wrappers of the document's instances, and the reference-cycle guard.
#pragma once

#include <cstdint>

#include "Lib3d/Util/DocUndoMgr.h"

class InstMgr;
class SDAI_Application_instance;

namespace STPIF {

class Instance;
class STPHelperIF;

// Implemented by the implementation object of the owning instance wrapper (which asks its document); the
// attribute layer reaches the document only through it.
class AttrOwnerIF {
 public:
  // The instance wrapper that holds the attribute (for an element: the one holding its aggregate); the listener
  // is told about the attribute and finds the changed instance here. Null while the wrapper is being made.
  virtual Instance* AttrOwnerIF_GetInstance() const = 0;
  // The document's undo manager, or null when the document has none.
  virtual UTIL::DocUndoMgr* AttrOwnerIF_GetUndoMgr() const = 0;
  // The document's listener at this moment, or null.
  virtual STPHelperIF* AttrOwnerIF_GetListener() const = 0;
  // The schema id of the document's data section (1 IFC2X3, 2 IFC4, 3 AP214; 0 for header instances).
  virtual int AttrOwnerIF_GetSchemaId() const = 0;
  // The wrapper of a library instance: the first match in the document's list of wrapped data instances (marked
  // deleted ones included), or null.
  virtual Instance* AttrOwnerIF_FindInstance(const SDAI_Application_instance* instance) const = 0;
  // The wrapper of the data instance with that STEP file id, first match in load order, or null.
  virtual Instance* AttrOwnerIF_FindInstanceById(std::int64_t id) const = 0;
  // The library instance a wrapper stands for (not null for a wrapper of this document).
  virtual SDAI_Application_instance* AttrOwnerIF_GetSdaiInstance(const Instance* instance) const = 0;
  // The library list of the document's data instances, against which "#n" texts are resolved.
  virtual InstMgr* AttrOwnerIF_GetInstMgr() const = 0;
  // The reference-cycle guard: throws GE3D::Exception "There are infinite loops." when the owner can be reached
  // from start by following set references (start being the owner included), before anything changes.
  virtual void AttrOwnerIF_CheckInfiniteLoops(Instance* start) const = 0;
  // Told before every write of an attribute of the owner that records an undo unit, so that the document knows
  // which instances edits changed since it was read (STPInstMgr::NoteWritten). Nothing by default.
  virtual void AttrOwnerIF_NoteWrite() const {}

 protected:
  ~AttrOwnerIF() = default;
};

}  // namespace STPIF
