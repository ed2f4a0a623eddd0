// What the add-in interface offers the add-ins: the document manager, messages and system variables.
#include "App/VelaAddInIF.h"

#include "App/VelaAppContextIF.h"
#include "Lib3d/Base/Assert.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/GlobalMsgDef.h"
#include "LibGlobal/SysValHelper.h"

// Gives add-ins access to the application's services by forwarding each call to the current
// application context, the current global object or the global system-variable helper. Nothing is
// cached here, so a call sees whatever context or global object is installed at that moment.
VelaAddInIF::~VelaAddInIF() = default;

// Null when no application context is installed, so callers have to test the result.
VelaDbDocumentMgr* VelaAddInIF::GetVelaDbDocumentMgr() const {
  VelaAppContextIF* context = GetVelaAppContext();
  return context ? context->GetVelaDbDocumentMgr() : nullptr;
}

GL3D::Config* VelaAddInIF::GetGL3DConfig() const {
  GE3D_ASSERT_IMPL(false, L"FALSE", L"");
  return nullptr;
}

// Unlike the document manager, a missing global object or message table is treated as a
// programming error and asserted, so messages can be asked for only once both are set up.
CString VelaAddInIF::GetMsg(const void* app, const CString& name) {
  const GLOBAL::Global* global = GLOBAL::Global::Current();
  GE3D_ASSERT(global && global->m_pMsgDef);
  return global->m_pMsgDef->GetMsg(app, name);
}

// The GLOBAL:: qualifier is essential in these forwarders: inside the nested class, plain
// SysValHelper means the class itself, and each function would call itself without end.
bool VelaAddInIF::SysValHelper::GetBool(const CString& name) { return GLOBAL::SysValHelper::GetBool(name); }
int VelaAddInIF::SysValHelper::GetInt(const CString& name) { return GLOBAL::SysValHelper::GetInt(name); }
double VelaAddInIF::SysValHelper::GetReal(const CString& name) { return GLOBAL::SysValHelper::GetReal(name); }
CString VelaAddInIF::SysValHelper::GetStr(const CString& name) { return GLOBAL::SysValHelper::GetStr(name); }
GE3D::Point3d VelaAddInIF::SysValHelper::GetPt3d(const CString& name) { return GLOBAL::SysValHelper::GetPt3d(name); }
GE3D::Point2d VelaAddInIF::SysValHelper::GetPt2d(const CString& name) { return GLOBAL::SysValHelper::GetPt2d(name); }
// The setters pair with the getters above by value type; a new type needs both, each forwarding to
// the function of the same name.
void VelaAddInIF::SysValHelper::SetBool(const CString& name, bool value) { GLOBAL::SysValHelper::SetBool(name, value); }
void VelaAddInIF::SysValHelper::SetInt(const CString& name, int value) { GLOBAL::SysValHelper::SetInt(name, value); }
void VelaAddInIF::SysValHelper::SetReal(const CString& name, double value) {
  GLOBAL::SysValHelper::SetReal(name, value);
}
void VelaAddInIF::SysValHelper::SetStr(const CString& name, const CString& value) {
  GLOBAL::SysValHelper::SetStr(name, value);
}
void VelaAddInIF::SysValHelper::SetPt3d(const CString& name, const GE3D::Point3d& value) {
  GLOBAL::SysValHelper::SetPt3d(name, value);
}
void VelaAddInIF::SysValHelper::SetPt2d(const CString& name, const GE3D::Point2d& value) {
  GLOBAL::SysValHelper::SetPt2d(name, value);
}
