// The schema helper of IFC2x3 TC1: the CamelCase names of its 653 entities and their creation by name.
#pragma once

#include "LibStepcode/RegHelperTableA.h"

namespace STPIF {

class RegHelperIFC2x3 : public RegHelperTableA {
 protected:
  const EntityNameIndex& Names() const override;
  SDAI_Application_instance* CreateByName(const wchar_t* name) const override;
};

}  // namespace STPIF
