// Test support: a private settings and state folder, the application's embedded documents, and a started
// definitions object with the application's documents registered as the application does it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "GetAppResources.h"
#include "Lib3d/Util/RegHelper.h"
#include "Lib3d/Util/Resources.h"
#include "Lib3d/XmlIFXml/XmlIF.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/GlobalGuiDef.h"
#include "LibGlobal/GlobalMsgDef.h"
#include "LibGlobal/SysValInt.h"
#include "LibPlatform/Environment.h"
#include "LibUnitTest/TempXdg.h"

namespace GLOBALTEST {

// Stands in for the application object, the key of the application's definitions.
inline const int kApp = 0;
inline GLOBAL::GlobalDefA::App App() { return &kApp; }

// XDG_CONFIG_HOME and XDG_STATE_HOME point into a fresh temporary folder for the life of the object.
class TempXdg : public LIBUNITTEST::TempXdg {
 public:
  TempXdg() : LIBUNITTEST::TempXdg("global") {}
};

inline void RegisterAppResources() { UTIL::RegisterResources(GetAppResources()); }

// Reads an application document and registers it with a holder, as the application's start-up does.
inline void AddAppDef(GLOBAL::GlobalDefA& holder, int id) {
  holder.AddXmlDef(App(), XMLIF::ReadFromXmlStr(UTIL::GetText(id).GetString()));
}

// A started definitions object in a private XDG folder, English, with the application's documents.
class GlobalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UTIL::RegHelper::s_bClearAll = false;
    RegisterAppResources();
    m_global = std::make_unique<GLOBAL::Global>();
    m_global->Initialize({});
    AddAppDef(*m_global->m_pSysValContainer, 301);
    AddAppDef(*m_global->m_pGuiDef, 299);
    AddAppDef(*m_global->m_pMsgDef, 300);
  }
  void TearDown() override {
    m_global.reset();
    UTIL::RegHelper::s_bClearAll = false;
  }
  void SetLanguage(int language) { GLOBAL::_GetSysVal<GLOBAL::SysValInt>(L"Language")->SetValue(language); }

  TempXdg m_xdg;
  std::unique_ptr<GLOBAL::Global> m_global;
};

}  // namespace GLOBALTEST
