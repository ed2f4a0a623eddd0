// The schema helper interface: one stateless helper per schema knows the schema's entity names, builds its
// registry and makes new entity instances of the schema by name.
#pragma once

#include <memory>

#include "LibPlatform/CString.h"
#include "LibSdai/Registry.h"
#include "LibSdai/SDAI_Application_instance.h"

namespace STPIF {

class RegHelperIFA {
 public:
  virtual ~RegHelperIFA() = default;

  // The schema's canonical spelling of an entity name ("IFCWALL" and "Ifcwall" give "IfcWall"); names the schema's
  // table lacks (defined types, selects, unknown names) come back unchanged. Never fails.
  virtual CString ConvEntityName(CString name) const = 0;
  // A new registry filled by the schema's init function; the caller owns it.
  virtual std::unique_ptr<Registry> CreateRegistry() const = 0;
  // A new, unset instance of the named entity (any case: "FILE_NAME", "IfcPropertySet"); the caller owns it. A
  // name that the schema cannot create fails an assertion before anything is allocated.
  virtual std::unique_ptr<SDAI_Application_instance> STPHelperIF_CreateInstance(const wchar_t* name) const = 0;
  // Kept in its place for helpers written against it; no caller. Null, or an assertion where unsupported.
  virtual void* STPHelperIF_CreateSelectTypeCreator() const = 0;
};

}  // namespace STPIF
