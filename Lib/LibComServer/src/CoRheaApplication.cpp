// The application's automation object.
#include "LibComServer/CoRheaApplication.h"

#include "LibComServer/ComRegistry.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/GlobalSysValContainer.h"
#include "LibGlobal/SysVal.h"

namespace LibComServer {

namespace {

ComRheaApplication& Application() {
  ComRheaApplication* application = GetComApplication();
  GE3D_ASSERT(application != nullptr);
  return *application;
}

// The variable of that name, checked as both GetVariable and SetVariable check it.
GLOBAL::SysVal* CheckedVariable(BSTR name) {
  const CString text(name ? name : L"");
  GLOBAL::Global* global = GLOBAL::Global::Current();
  GLOBAL::SysVal* sysVal = global && global->m_pSysValContainer ? global->m_pSysValContainer->Find(text) : nullptr;
  GE3D_ASSERT_AT(sysVal != nullptr, L"sysVal != NULL",
                 CString(L"No variables were found with the specified name \"") + text + L"\".", __func__);
  GE3D_ASSERT_AT(sysVal->IsExposed(), L"sysVal->IsExposed()",
                 CString(L"The variable \"") + text + L"\" is not exposed.", __func__);
  GE3D_ASSERT_AT(sysVal->GetType() != GLOBAL::enmSysValTypeFont, L"sysVal->GetType() != GLOBAL::enmSysValTypeFont",
                 L"Font type variable is not supported at this time.", __func__);
  return sysVal;
}

IDispatch* MakeRheaApplication() { return new RheaApplication(); }

}  // namespace

HRESULT RheaApplication::get_Documents(IRheaDocuments** documents) {
  if (documents == nullptr) return E_POINTER;
  *documents = nullptr;
  return E_NOTIMPL;
}

HRESULT RheaApplication::get_ActiveDocument(IRheaDocument** document) {
  if (document == nullptr) return E_POINTER;
  *document = nullptr;
  return Guard([&] {
    *document = dynamic_cast<IRheaDocument*>(Application().ComGetActiveDocument());
    return S_OK;
  });
}

HRESULT RheaApplication::GetVariable(BSTR name, VARIANT* value) {
  if (value == nullptr) return E_POINTER;
  return Guard([&] {
    VARIANT found = CheckedVariable(name)->GetVariant();
    VariantClear(value);
    *value = std::move(found);
    return S_OK;
  });
}

HRESULT RheaApplication::SetVariable(BSTR name, const VARIANT& value) {
  return Guard([&] {
    CheckedVariable(name)->SetValue(value);
    return S_OK;
  });
}

HRESULT RheaApplication::IsExistVariable(BSTR name, VARIANT_BOOL* exists) {
  if (exists == nullptr) return E_POINTER;
  return Guard([&] {
    GLOBAL::Global* global = GLOBAL::Global::Current();
    const bool found =
        global && global->m_pSysValContainer && global->m_pSysValContainer->Find(CString(name ? name : L"")) != nullptr;
    *exists = found ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  });
}

HRESULT RheaApplication::Quit() {
  return Guard([&] {
    Application().ComQuit();
    return S_OK;
  });
}

void InstallComClassMakers() { SetComClassMaker(CString(L"RheaApplication"), &MakeRheaApplication); }

ComObjectA* MakeComObject(ComObjectKind kind, void*) {
  if (kind != ComObjectKind::RheaApplication) return nullptr;
  return Create<RheaApplication>(CLSID_RheaApplication, IID_IRheaApplication);
}

}  // namespace LibComServer
