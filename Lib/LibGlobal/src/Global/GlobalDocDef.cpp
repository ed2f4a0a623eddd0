// The holder of the document types.
#include "Global/GlobalDocDef.h"

#include "Ge3d/Assert.h"

namespace GLOBAL {

GlobalDocDef::GlobalDocDef() {
  std::unique_ptr<XMLIF::Element> elm = ReadLibraryDef(kLibraryResourceId);
  GE3D_ASSERT(elm);
  AddXmlDef(nullptr, std::move(elm));
}

GlobalDocDef::~GlobalDocDef() = default;

}  // namespace GLOBAL
