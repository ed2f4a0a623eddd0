// The process-wide definitions object: the system-variable container, the GUI, message and document-type
// definitions read from the embedded XML documents, and the typed lookup of system variables by name.
#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "Lib3d/Base/Assert.h"
#include "LibGlobal/GlobalSysValContainer.h"
#include "LibPlatform/CString.h"
#include "Lib3d/Util/ColorUtils.h"

namespace XMLIF {
class Element;
}

namespace GLOBAL {

class GlobalGdiPlus;
class GlobalAppInterface;
class GlobalGuiDef;
class GlobalMsgDef;
class GlobalDocDef;

class Global {
 public:
  // Built empty (every holder null). The process's object is built during static construction; while an
  // object lives it is the current one (Current), and the one before it becomes current again when it goes,
  // so a test may build its own.
  Global();
  // Clears the application's settings when that was asked for during the run, deletes the roots and the
  // holders (the container writes the variables back on its way) and stops the XML parser's platform.
  // Never throws.
  virtual ~Global();
  Global(const Global&) = delete;
  Global& operator=(const Global&) = delete;

  // Reads the library definitions in the order 4002 (system variables, with their stored values), 4004
  // (GUI), 4001 (messages), 4005 (document types), then each named resource of the list in ascending order
  // of the names. A missing or malformed document fails with the assertion exception; the holders made
  // before it stay and the later ones stay null. Called once.
  void Initialize(std::vector<std::pair<CString, int>> resources);

  // The current definitions object, or null.
  static Global* Current();
  // The text of a message of the libraries in the current language (GlobalMsgDef::GetMsg without an
  // application) through the current object.
  static CString GetMsgOfLibrary(const CString& name);

  std::map<CString, std::unique_ptr<XMLIF::Element>> m_rootsByName;   // filled by Initialize
  std::map<CString, std::unique_ptr<XMLIF::Element>> m_rootsByName2;  // never filled
  std::unique_ptr<GlobalGdiPlus> m_pGdiPlus;
  std::unique_ptr<GlobalAppInterface> m_pAppInterface;
  std::unique_ptr<GlobalSysValContainer> m_pSysValContainer;
  std::unique_ptr<GlobalGuiDef> m_pGuiDef;
  std::unique_ptr<GlobalMsgDef> m_pMsgDef;
  std::unique_ptr<GlobalDocDef> m_pDocDef;
  bool m_bReleased = false;  // when set, the destructor releases nothing (nothing sets it)
  DRAWING::ColorUtils m_colorUtils;

 private:
  void Release() noexcept;

  Global* m_previous = nullptr;
  bool m_xmlStarted = false;
};

// The system variable of that name from the current container, as T: a name that no definition declares
// fails the assertion "sysVal", a variable of another class "sysValT". The container keeps the variable.
template <class T>
T* _GetSysVal(const CString& name) {
  Global* global = Global::Current();
  SysVal* sysVal = global && global->m_pSysValContainer ? global->m_pSysValContainer->Find(name) : nullptr;
  GE3D_ASSERT(sysVal);
  T* sysValT = dynamic_cast<T*>(sysVal);
  GE3D_ASSERT(sysValT);
  return sysValT;
}

}  // namespace GLOBAL
