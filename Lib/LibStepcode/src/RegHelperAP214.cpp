// The AP214 schema helper: the library's spelling is the one shown, and AP214 models take no new instances.
#include "LibStepcode/RegHelperAP214.h"

#include "Lib3d/Base/Assert.h"
#include "LibSdai/SDAI_Application_instance.h"
#include "LibSdai/SchemaInit.h"

namespace STPIF {

CString RegHelperAP214::ConvEntityName(CString name) const { return name; }

std::unique_ptr<Registry> RegHelperAP214::CreateRegistry() const {
  return std::make_unique<Registry>(SchemaInit_AP214);
}

std::unique_ptr<SDAI_Application_instance> RegHelperAP214::STPHelperIF_CreateInstance(const wchar_t*) const {
  GE3D_ASSERT_FALSE();
  return nullptr;
}

void* RegHelperAP214::STPHelperIF_CreateSelectTypeCreator() const {
  GE3D_ASSERT_FALSE();
  return nullptr;
}

}  // namespace STPIF
