// The holder of the document types.
#include "LibGlobal/GlobalDocDef.h"

#include "Lib3d/Base/Assert.h"

namespace GLOBAL {

GlobalDocDef::GlobalDocDef() {
  std::unique_ptr<XMLIF::Element> elm = ReadLibraryDef(kLibraryResourceId);
  GE3D_ASSERT(elm);
  AddXmlDef(nullptr, std::move(elm));
}

GlobalDocDef::~GlobalDocDef() = default;

}  // namespace GLOBAL
