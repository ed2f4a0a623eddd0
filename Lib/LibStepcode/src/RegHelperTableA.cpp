// The operations that the table-driven schema helpers share.
#include "LibStepcode/RegHelperTableA.h"

#include "EntityNameIndex.h"
#include "Lib3d/Base/Assert.h"

namespace STPIF {

// Carries out the shared helper operations through what the concrete helper supplies: Names()
// gives the name table and the schema initialiser, and CreateByName a raw new instance, which a
// unique_ptr owns before it is checked.
CString RegHelperTableA::ConvEntityName(CString name) const { return Names().ConvEntityName(name); }

std::unique_ptr<Registry> RegHelperTableA::CreateRegistry() const { return std::make_unique<Registry>(Names().Init()); }

std::unique_ptr<SDAI_Application_instance> RegHelperTableA::STPHelperIF_CreateInstance(const wchar_t* name) const {
  std::unique_ptr<SDAI_Application_instance> ptr(CreateByName(name));
  GE3D_ASSERT(ptr);
  return ptr;
}

void* RegHelperTableA::STPHelperIF_CreateSelectTypeCreator() const { return nullptr; }

}  // namespace STPIF
