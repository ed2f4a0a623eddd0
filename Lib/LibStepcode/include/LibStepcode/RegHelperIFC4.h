// The schema helper of IFC4: the CamelCase names of its 766 entities and of ten entities of later releases,
// and creation by name.
#pragma once

#include "LibStepcode/RegHelperIFA.h"

namespace STPIF {

class RegHelperIFC4 : public RegHelperIFA {
 public:
  CString ConvEntityName(CString name) const override;
  std::unique_ptr<Registry> CreateRegistry() const override;
  std::unique_ptr<SDAI_Application_instance> STPHelperIF_CreateInstance(const wchar_t* name) const override;
  void* STPHelperIF_CreateSelectTypeCreator() const override;
};

}  // namespace STPIF
