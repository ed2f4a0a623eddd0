// The schema helper of IFC2x3 TC1: the CamelCase names of its 653 entities and their creation by name.
#pragma once

#include "LibStepcode/RegHelperIFA.h"

namespace STPIF {

class RegHelperIFC2x3 : public RegHelperIFA {
 public:
  CString ConvEntityName(CString name) const override;
  std::unique_ptr<Registry> CreateRegistry() const override;
  std::unique_ptr<SDAI_Application_instance> STPHelperIF_CreateInstance(const wchar_t* name) const override;
  void* STPHelperIF_CreateSelectTypeCreator() const override;
};

}  // namespace STPIF
