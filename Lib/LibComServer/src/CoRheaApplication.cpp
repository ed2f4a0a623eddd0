// The application's automation object.
#include "LibComServer/CoRheaApplication.h"

#include <string>

#include "LibComServer/CoEditor.h"
#include "LibComServer/CoRheaDocument.h"
#include "LibComServer/CoSTEPAttr.h"
#include "LibComServer/CoSTEPDocument.h"
#include "LibComServer/ComRegistry.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/GlobalSysValContainer.h"
#include "LibGlobal/SysVal.h"
#include "LibGlobal/SysValInt.h"

namespace LibComServer {

namespace {

// The variable of that name, checked as both GetVariable and SetVariable check it.
GLOBAL::SysVal* CheckedVariable(BSTR name) {
  // A null BSTR is the usual COM form of an empty string, so it is looked up as an empty name.
  const CString text(name ? name : L"");
  GLOBAL::Global* global = GLOBAL::Global::Current();
  // A missing Global, a missing container and an unknown name all give null here and so end in the
  // same message.
  GLOBAL::SysVal* sysVal = global && global->m_pSysValContainer ? global->m_pSysValContainer->Find(text) : nullptr;
  GE3D_ASSERT_AT(sysVal != nullptr, L"sysVal != NULL",
                 CString(L"No variables were found with the specified name \"") + text + L"\".", __func__);
  // This check and the next one read through sysVal, so they have to stay after the null check.
  GE3D_ASSERT_AT(sysVal->IsExposed(), L"sysVal->IsExposed()",
                 CString(L"The variable \"") + text + L"\" is not exposed.", __func__);
  GE3D_ASSERT_AT(sysVal->GetType() != GLOBAL::enmSysValTypeFont, L"sysVal->GetType() != GLOBAL::enmSysValTypeFont",
                 L"Font type variable is not supported at this time.", __func__);
  return sysVal;
}

// A flag takes a number only when one of its items has it: a "Language" that no item has would make every caption
// of the program fail (and be refused at the next start).
void RefuseNumberOfNoItem(GLOBAL::SysVal* sysVal, const VARIANT& value) {
  auto* flag = dynamic_cast<GLOBAL::SysValFlg*>(sysVal);
  // Only a SysValFlg given a VT_I2 or VT_I4 is checked here; another value type, such as a string,
  // goes on to SetValue untested.
  if (flag == nullptr || (value.vt != VT_I2 && value.vt != VT_I4)) return;
  const int number = value.vt == VT_I2 ? value.iVal : static_cast<int>(value.lVal);
  if (flag->HasItemValue(number)) return;
  CString choices;
  // The message lists captions, not numbers: with the items 0 = A and 1 = B, a 7 is refused with
  // the choices "A,B".
  for (const auto& [item, caption] : flag->GetItems()) {
    if (!choices.IsEmpty()) choices += L",";
    choices += caption;
  }
  throw GE3D::Exception(CString(L"The value \"") + CString(std::to_wstring(number).c_str()) +
                        L"\" cannot be set as the flag. Please choose one of the following: " + choices);
}

// Makes an object of the class through its class object and binds it to its owner.
template <class T, class Owner>
ComObjectA* MakeBound(REFCLSID clsid, REFIID iid, void* owner) {
  T* object = Create<T>(clsid, iid);
  // The owner arrives without its type, so it must have been turned into void* from exactly an
  // Owner pointer. This cast makes no adjustment between base classes: a pointer to a derived
  // class with several bases could end up at the wrong one.
  if (object) object->Bind(static_cast<Owner*>(owner));
  return object;
}

}  // namespace

// Turns the application pointer into a reference, so that callers need no null check of their own.
ComRheaApplication& TheComApplication() {
  ComRheaApplication* application = GetComApplication();
  GE3D_ASSERT(application != nullptr);
  return *application;
}

// The documents collection is made with the application object and owned by it, so the bare
// pointer from get_Documents is valid only as long as this object lives.
RheaApplication::RheaApplication() : TCoClass(IID_IRheaApplication), m_documents(std::make_unique<RheaDocuments>()) {}

// Defaulted here, where RheaDocuments is a complete type, because the unique_ptr has to delete it.
RheaApplication::~RheaApplication() = default;

HRESULT RheaApplication::get_Documents(IRheaDocuments** documents) {
  if (documents == nullptr) return E_POINTER;
  *documents = m_documents.get();  // held: no reference added
  return S_OK;
}

HRESULT RheaApplication::get_ActiveDocument(IRheaDocument** document) {
  if (document == nullptr) return E_POINTER;
  *document = nullptr;
  // When the application gives null or an object that is no IRheaDocument, the client gets null
  // with S_OK. The pointer goes out without an added reference.
  return Guard([&] {
    *document = dynamic_cast<IRheaDocument*>(TheComApplication().ComGetActiveDocument());
    return S_OK;
  });
}

HRESULT RheaApplication::GetVariable(BSTR name, VARIANT* value) {
  if (value == nullptr) return E_POINTER;
  return Guard([&] {
    // Fetched before the client's VARIANT is cleared, so a refused name leaves the old content in
    // place. VariantClear then releases what value held, which means the client must pass an
    // initialised VARIANT.
    VARIANT found = CheckedVariable(name)->GetVariant();
    VariantClear(value);
    *value = std::move(found);
    return S_OK;
  });
}

HRESULT RheaApplication::SetVariable(BSTR name, const VARIANT& value) {
  return Guard([&] {
    GLOBAL::SysVal* sysVal = CheckedVariable(name);
    // Both refusals come before SetValue, so a rejected call neither changes nor stores the
    // variable.
    RefuseNumberOfNoItem(sysVal, value);
    sysVal->SetValue(value);
    // The value holds for this run either way (as after the options dialog); a value that could not be stored is
    // no success to report.
    if (const CString failure = GLOBAL::StoreChangedSysVals(); !failure.IsEmpty())
      throw GE3D::Exception(L"The variable \"" + CString(name ? name : L"") +
                            L"\" is set for this run, but not stored: " + failure);
    return S_OK;
  });
}

HRESULT RheaApplication::IsExistVariable(BSTR name, VARIANT_BOOL* exists) {
  if (exists == nullptr) return E_POINTER;
  return Guard([&] {
    GLOBAL::Global* global = GLOBAL::Global::Current();
    // Asks only whether the name is in the container. A variable that is not exposed or has the
    // font type also gives VARIANT_TRUE, although GetVariable and SetVariable refuse it, and a
    // missing container gives VARIANT_FALSE instead of an error.
    const bool found =
        global && global->m_pSysValContainer && global->m_pSysValContainer->Find(CString(name ? name : L"")) != nullptr;
    *exists = found ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  });
}

HRESULT RheaApplication::Quit() {
  return Guard([&] {
    TheComApplication().ComQuit();
    return S_OK;
  });
}

// A class that is to be made by name needs a line here or in InstallComPromptClassMakers. These
// makers only construct the object; one that works on a document or view still has to be tied to
// it, as MakeBound does through Bind.
void InstallComClassMakers() {
  SetComClassMaker(CString(L"RheaApplication"), [] { return static_cast<IDispatch*>(new RheaApplication()); });
  SetComClassMaker(CString(L"RheaDocuments"), [] { return static_cast<IDispatch*>(new RheaDocuments()); });
  SetComClassMaker(CString(L"RheaDocument"), [] { return static_cast<IDispatch*>(new RheaDocument()); });
  SetComClassMaker(CString(L"RheaViews"), [] { return static_cast<IDispatch*>(new RheaViews()); });
  SetComClassMaker(CString(L"RheaView3D"), [] { return static_cast<IDispatch*>(new RheaView3D()); });
  SetComClassMaker(CString(L"STEPDocument"), [] { return static_cast<IDispatch*>(new STEPDocument()); });
  SetComClassMaker(CString(L"STEPTypeDescs"), [] { return static_cast<IDispatch*>(new STEPTypeDescs()); });
  SetComClassMaker(CString(L"STEPTypeDesc"), [] { return static_cast<IDispatch*>(new STEPTypeDesc()); });
  SetComClassMaker(CString(L"STEPEntities"), [] { return static_cast<IDispatch*>(new STEPEntities()); });
  SetComClassMaker(CString(L"STEPEntity"), [] { return static_cast<IDispatch*>(new STEPEntity()); });
  SetComClassMaker(CString(L"STEPInstances"), [] { return static_cast<IDispatch*>(new STEPInstances()); });
  SetComClassMaker(CString(L"STEPInstance"), [] { return static_cast<IDispatch*>(new STEPInstance()); });
  SetComClassMaker(CString(L"STEPAttributes"), [] { return static_cast<IDispatch*>(new STEPAttributes()); });
  SetComClassMaker(CString(L"STEPAttributeBool"), [] { return static_cast<IDispatch*>(new STEPAttributeBool()); });
  SetComClassMaker(CString(L"STEPAttributeInt"), [] { return static_cast<IDispatch*>(new STEPAttributeInt()); });
  SetComClassMaker(CString(L"STEPAttributeLogical"),
                   [] { return static_cast<IDispatch*>(new STEPAttributeLogical()); });
  SetComClassMaker(CString(L"STEPAttributeReal"), [] { return static_cast<IDispatch*>(new STEPAttributeReal()); });
  SetComClassMaker(CString(L"STEPAttributeStr"), [] { return static_cast<IDispatch*>(new STEPAttributeStr()); });
  SetComClassMaker(CString(L"STEPAttributeEnum"), [] { return static_cast<IDispatch*>(new STEPAttributeEnum()); });
  SetComClassMaker(CString(L"STEPAttributeInst"), [] { return static_cast<IDispatch*>(new STEPAttributeInst()); });
  SetComClassMaker(CString(L"STEPAttributeBinary"), [] { return static_cast<IDispatch*>(new STEPAttributeBinary()); });
  SetComClassMaker(CString(L"STEPAttributeSelect"), [] { return static_cast<IDispatch*>(new STEPAttributeSelect()); });
  SetComClassMaker(CString(L"STEPAttributeAggregate"),
                   [] { return static_cast<IDispatch*>(new STEPAttributeAggregate()); });
  InstallComPromptClassMakers();
}

// The application object ignores owner. For the other kinds owner must point to the interface
// given as the second template argument, for example a UtilityIF for ComObjectKind::Utility.
ComObjectA* MakeComObject(ComObjectKind kind, void* owner) {
  switch (kind) {
    case ComObjectKind::RheaApplication:
      return Create<RheaApplication>(CLSID_RheaApplication, IID_IRheaApplication);
    case ComObjectKind::RheaDocument:
      return MakeBound<RheaDocument, RheaDocumentIF>(CLSID_RheaDocument, IID_IRheaDocument, owner);
    case ComObjectKind::Editor:
      return MakeBound<Editor, EditorIF>(CLSID_Editor, IID_IEditor, owner);
    case ComObjectKind::Utility:
      return MakeBound<Utility, UtilityIF>(CLSID_Utility, IID_IUtility, owner);
    case ComObjectKind::RheaView:
      return MakeBound<RheaView3D, RheaView3DIF>(CLSID_RheaView3D, IID_IRheaView3D, owner);
  }
  // Reached only by a kind outside the cases above. As the switch has no default label, a compiler
  // can warn when a new enumerator is left out.
  return nullptr;
}

}  // namespace LibComServer
