// The process-wide definitions object.
#include "LibGlobal/Global.h"

#include <algorithm>
#include <cstdio>

#include "GlobalGdiPlus.h"
#include "Lib3d/Util/RegHelper.h"
#include "Lib3d/Util/Resources.h"
#include "Lib3d/XmlIFXml/XmlIF.h"
#include "LibGlobal/GlobalAppInterface.h"
#include "LibGlobal/GlobalDocDef.h"
#include "LibGlobal/GlobalGuiDef.h"
#include "LibGlobal/GlobalMsgDef.h"
#include "LibGlobal/LibraryResources.h"

namespace GLOBAL {

namespace {
// The innermost living Global. Every object remembers the one before it in m_previous, so nested
// objects form a stack with this pointer at its top.
Global* s_current = nullptr;
}  // namespace

Global::Global() : m_previous(s_current) { s_current = this; }

Global::~Global() {
  if (!m_bReleased) Release();
  // An object that is not the current one leaves the pointer alone, so it cannot unseat a newer
  // object.
  if (s_current == this) s_current = m_previous;
}

// Runs from the destructor, so nothing may escape: an exception ends the release at that step and
// is only reported on stderr.
void Global::Release() noexcept {
  try {
    // Cleared before the container writes its variables back: those writes are dropped while the request
    // stands, so the next run starts from the defaults.
    if (UTIL::RegHelper::s_bClearAll) UTIL::DeleteApplicationKeysAll();
    m_rootsByName.clear();
    m_rootsByName2.clear();
    m_pGdiPlus.reset();
    m_pAppInterface.reset();
    // Destroying the container stores the variables that this process changed. It goes before the
    // message definitions, so GetMsgOfLibrary still finds its texts during those writes.
    m_pSysValContainer.reset();
    m_pGuiDef.reset();
    m_pMsgDef.reset();
    m_pDocDef.reset();
    if (m_xmlStarted) {
      // Cleared before the call, so that one Initialize is matched by at most one Terminate, even
      // if Terminate throws or Release runs again.
      m_xmlStarted = false;
      XMLIF::Terminate();
    }
  } catch (...) {
    std::fputs("Kestrel: the definitions could not be released cleanly.\n", stderr);
  }
}

// The order matters: the holders parse embedded documents in their constructors, so the XML
// library and the library resources must be ready before the first of them is made.
void Global::Initialize(std::vector<std::pair<CString, int>> resources) {
  XMLIF::Initialize();
  m_xmlStarted = true;
  RegisterLibraryResources();
  m_pGdiPlus = std::make_unique<GlobalGdiPlus>();
  m_pAppInterface = std::make_unique<GlobalAppInterface>(nullptr);
  m_pSysValContainer = std::make_unique<GlobalSysValContainer>();
  m_pGuiDef = std::make_unique<GlobalGuiDef>();
  m_pMsgDef = std::make_unique<GlobalMsgDef>();
  m_pDocDef = std::make_unique<GlobalDocDef>();
  std::sort(resources.begin(), resources.end(),
            [](const auto& a, const auto& b) { return a.first.Compare(b.first) < 0; });
  // Of several resources with the same name, only the document read last stays in the map.
  for (const auto& [name, id] : resources) m_rootsByName[name] = XMLIF::ReadFromXmlStr(UTIL::GetText(id).GetString());
}

Global* Global::Current() { return s_current; }

CString Global::GetMsgOfLibrary(const CString& name) {
  Global* global = Current();
  // Needs a living Global whose message definitions are loaded, so it cannot be used before
  // Initialize or after Release. The null app limits the search to the library's own document.
  GE3D_ASSERT(global && global->m_pMsgDef);
  return global->m_pMsgDef->GetMsg(nullptr, name);
}

}  // namespace GLOBAL
