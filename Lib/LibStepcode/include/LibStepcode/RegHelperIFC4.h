// The schema helper of IFC4: the CamelCase names of its 766 entities and of ten entities of later releases,
// and creation by name.
#pragma once

#include "LibStepcode/RegHelperTableA.h"

namespace STPIF {

class RegHelperIFC4 : public RegHelperTableA {
 protected:
  const EntityNameIndex& Names() const override;
  SDAI_Application_instance* CreateByName(const wchar_t* name) const override;
};

}  // namespace STPIF
