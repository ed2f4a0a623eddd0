// The schema helper of the IFC schemas: IFC2x3 TC1 (the CamelCase names of its 653 entities) or IFC4 (its 766
// entities and ten entities of later releases), the schema given when the helper is made, and creation by name.
#pragma once

#include "LibStepcode/RegHelperTableA.h"

namespace STPIF {

class RegHelperIFC : public RegHelperTableA {
 public:
  // schema: kSchemaIFC2X3 or kSchemaIFC4 (RegFacade.h); any other fails the assertion "FALSE".
  explicit RegHelperIFC(int schema);

 protected:
  const EntityNameIndex& Names() const override;
  SDAI_Application_instance* CreateByName(const wchar_t* name) const override;

 private:
  const EntityNameIndex* m_names;  // the schema's, shared by every helper of it
};

}  // namespace STPIF
