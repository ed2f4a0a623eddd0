// The schema helper of AP214 (AUTOMOTIVE_DESIGN), whose models are opened for reading only: names pass
// unchanged and no instance can be created.
#pragma once

#include "LibStepcode/RegHelperIFA.h"

namespace STPIF {

class RegHelperAP214 : public RegHelperIFA {
 public:
  CString ConvEntityName(CString name) const override;
  std::unique_ptr<Registry> CreateRegistry() const override;
  std::unique_ptr<SDAI_Application_instance> STPHelperIF_CreateInstance(const wchar_t* name) const override;
  void* STPHelperIF_CreateSelectTypeCreator() const override;
};

}  // namespace STPIF
