// The holder of the message texts.
#include "LibGlobal/GlobalMsgDef.h"

#include "Lib3d/Base/Assert.h"

namespace GLOBAL {

GlobalMsgDef::GlobalMsgDef() {
  std::unique_ptr<XMLIF::Element> elm = ReadLibraryDef(kLibraryResourceId);
  GE3D_ASSERT(elm);
  AddXmlDef(nullptr, std::move(elm));
}

GlobalMsgDef::~GlobalMsgDef() = default;

}  // namespace GLOBAL
