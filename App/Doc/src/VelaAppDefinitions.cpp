// The application's embedded resources and definition documents.
#include "App/VelaAppDefinitions.h"

#include "App/VelaAppKey.h"
#include "GetAppResources.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/Resources.h"
#include "Lib3d/XmlIFXml/XmlIF.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/GlobalGuiDef.h"
#include "LibGlobal/GlobalMsgDef.h"

namespace {

void AddDefinition(GLOBAL::GlobalDefA* holder, int resourceId) {
  GE3D_ASSERT(holder);
  // Filed under the application's key, the same key GetAppGuiRoot looks the GUI definition up by.
  holder->AddXmlDef(GetVelaAppKey(), XMLIF::ReadFromXmlStr(UTIL::GetText(resourceId).GetString()));
}

}  // namespace

void RegisterVelaAppResources() { UTIL::RegisterResources(GetAppResources()); }

// The three holders must exist already, since AddDefinition asserts on a null one.
void AddVelaAppDefinitions(GLOBAL::Global& global) {
  // Goes first, because each AddDefinition below reads its XML text from the registered resources
  // by number.
  RegisterVelaAppResources();
  AddDefinition(global.m_pSysValContainer.get(), 301);
  AddDefinition(global.m_pGuiDef.get(), 299);
  AddDefinition(global.m_pMsgDef.get(), 300);
}
