// The schema helper of the exchange-file header schema (HEADER): its six entities in the library's spelling.
#pragma once

#include "LibStepcode/RegHelperIFA.h"

namespace STPIF {

class HeaderHelper : public RegHelperIFA {
 public:
  CString ConvEntityName(CString name) const override;
  std::unique_ptr<Registry> CreateRegistry() const override;
  std::unique_ptr<SDAI_Application_instance> STPHelperIF_CreateInstance(const wchar_t* name) const override;
  void* STPHelperIF_CreateSelectTypeCreator() const override;
};

}  // namespace STPIF
