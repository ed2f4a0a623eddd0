// Base of the schema helpers that work through an entity-name table and a create chain (header, IFC2X3, IFC4):
// names are matched whole and without regard to case.
#pragma once

#include "LibStepcode/RegHelperIFA.h"

namespace STPIF {

class EntityNameIndex;

class RegHelperTableA : public RegHelperIFA {
 public:
  // The table's spelling, or the name unchanged when the table lacks it.
  CString ConvEntityName(CString name) const override;
  std::unique_ptr<Registry> CreateRegistry() const override;
  // The instance that the create chain makes; the chain's assertion when no row matches.
  std::unique_ptr<SDAI_Application_instance> STPHelperIF_CreateInstance(const wchar_t* name) const override;
  // Null.
  void* STPHelperIF_CreateSelectTypeCreator() const override;

 protected:
  // The schema's tables and the lookups over them.
  virtual const EntityNameIndex& Names() const = 0;
  // The schema's create chain: a new instance, or the schema's own assertion when no row matches.
  virtual SDAI_Application_instance* CreateByName(const wchar_t* name) const = 0;
};

}  // namespace STPIF
