// The holder of the GUI definitions: the ribbon, icons, menus and the captions of dialogs and controls.
#include "LibGlobal/GlobalGuiDef.h"

#include "Lib3d/Base/Assert.h"

namespace GLOBAL {

GlobalGuiDef::GlobalGuiDef() {
  std::unique_ptr<XMLIF::Element> elm = ReadLibraryDef(kLibraryResourceId);
  GE3D_ASSERT(elm);
  AddXmlDef(nullptr, std::move(elm));
}

GlobalGuiDef::~GlobalGuiDef() = default;

}  // namespace GLOBAL
