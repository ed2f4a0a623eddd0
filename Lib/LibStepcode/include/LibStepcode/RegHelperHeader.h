// The schema helper of the exchange-file header schema (HEADER): its six entities in the library's spelling.
#pragma once

#include "LibStepcode/RegHelperTableA.h"

namespace STPIF {

class HeaderHelper : public RegHelperTableA {
 protected:
  const EntityNameIndex& Names() const override;
  SDAI_Application_instance* CreateByName(const wchar_t* name) const override;
};

}  // namespace STPIF
