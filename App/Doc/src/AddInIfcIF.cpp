// The built-in IFC add-in.
#include "App/AddInIfcIF.h"

#include "App/VelaAppContextIF.h"
#include "App/VelaAppKey.h"
#include "App/VelaDbDatabaseIfc.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/GlobalGuiDef.h"
#include "LibGlobal/GlobalMsgDef.h"
#include "LibPlatform/Prompt.h"

// Claims a file by its extension, hands out a new database object for such files, and on shutdown
// takes the application's definitions out of the shared global containers. The extension is
// compared with its dot and in any letter case, so ".IFC" matches and "ifc" does not.
bool AddInIfcIF::IsMyFile(const wchar_t* extension) { return CString(extension).CompareNoCase(L".ifc") == 0; }

VelaDbDatabaseA* AddInIfcIF::CreateDatabase() { return new VelaDbDatabaseIfc(); }

// The system variables are written out while their definition is still registered, so WriteReg has
// to stay ahead of RemoveXmlDef.
void AddInIfcIF::Terminate(GLOBAL::Global* global) {
  if (global) {
    const void* app = GetApp();
    if (global->m_pSysValContainer && global->m_pSysValContainer->FindXmlDef(app)) {
      global->m_pSysValContainer->WriteReg(app);
      global->m_pSysValContainer->RemoveXmlDef(app);
    }
    for (GLOBAL::GlobalDefA* holder : {static_cast<GLOBAL::GlobalDefA*>(global->m_pGuiDef.get()),
                                       static_cast<GLOBAL::GlobalDefA*>(global->m_pMsgDef.get())}) {
      if (holder && holder->FindXmlDef(app)) holder->RemoveXmlDef(app);
    }
  }
  // Runs for a null global too; the object must come from new and must not be touched after this
  // call.
  delete this;
}

void AddInIfcIF::ShowInfo() { VelaMessageBox(L"AddInIfcIF", MB_OK); }

bool AddInIfcIF::RunCommand(const CString&) { return false; }

const void* AddInIfcIF::GetApp() { return GetVelaAppKey(); }

void AddInIfcIF::Initialize(GLOBAL::Global*) {}

CString AddInIfcIF::GetName() { return L"ifc"; }
CString AddInIfcIF::GetDescription() { return L"ifc commands"; }
CString AddInIfcIF::GetAuthor() { return L"system"; }
