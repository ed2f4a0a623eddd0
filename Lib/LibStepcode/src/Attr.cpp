// The attribute wrapper base: name, type and null queries, and the undo and listener steps of every change.
#include "LibStepcode/Attr.h"

#include <cmath>
#include <memory>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Base/Exception.h"
#include "LibSdai/STEPattribute.h"
#include "LibStepcode/AttrOwnerIF.h"
#include "LibStepcode/RegFacade.h"
#include "LibStepcode/STPHelperIF.h"

namespace STPIF {

// Takes ownership of imp and gives it a way back to this wrapper, which NotifyChanged later hands
// to the listener. A null imp is accepted.
Attr::Attr(Imp* imp) : m_imp(imp) {
  if (m_imp != nullptr) m_imp->m_wrapper = this;
}

Attr::~Attr() { DeleteImp(); }

// Clears the pointer after the delete, so the destructor may follow an earlier call without
// deleting twice. GetInstance then answers null, while GetName and IsNull need a live m_imp.
void Attr::DeleteImp() {
  delete m_imp;
  m_imp = nullptr;
}

const CString& Attr::GetName() const { return m_imp->m_name; }

bool Attr::IsNull() const { return m_imp->IsNull(); }

CString Attr::GetTypeString() const {
  const STEPattribute* m_stepAttr = m_imp->m_stepAttr;
  GE3D_ASSERT(m_stepAttr);
  return CString(m_stepAttr->NonRefTypeDescriptor()->TypeString());
}

TypeDesc* Attr::GetTypeDesc() const {
  const STEPattribute* m_stepAttr = m_imp->m_stepAttr;
  GE3D_ASSERT(m_stepAttr);
  return RegFacadeManager::GetReg(m_imp->GetSchemaId())->GetTypeDesc(m_stepAttr->ReferentType());
}

Instance* Attr::GetInstance() const {
  return m_imp != nullptr && m_imp->m_inst != nullptr ? m_imp->m_inst->AttrOwnerIF_GetInstance() : nullptr;
}

void Attr::CheckNotNull(const Imp* imp) {
  // This test comes first because the next one reads the null state and the name through imp.
  if (imp == nullptr || imp->m_stepAttr == nullptr) throw GE3D::Exception(L"An attribute it needs is missing.");
  if (imp->IsNull()) throw GE3D::Exception(L"Its attribute " + imp->m_name + L" is not set.");
}

void Attr::CheckFiniteReal(double value, const CString& name) {
  if (std::isfinite(value)) return;
  // NaN is picked out first: it compares false with 0 and would otherwise be reported as "-inf".
  const wchar_t* text = std::isnan(value) ? L"nan" : value > 0 ? L"inf" : L"-inf";
  CString message;
  message.Format(L"The attribute \"%s\" cannot take %s: a real value must be a finite number.", name.GetString(), text);
  throw GE3D::Exception(message);
}

Attr::Imp::Imp(STEPattribute* attr, AttrOwnerIF* owner) : m_stepAttr(attr), m_inst(owner) {
  if (m_inst != nullptr) m_undoMgr = m_inst->AttrOwnerIF_GetUndoMgr();
  // The name is cached here, so attr must not be null and must have a descriptor; GetName asserts
  // both.
  m_name = GetName();
}

Attr::Imp::~Imp() = default;

CString Attr::Imp::GetName() const {
  GE3D_ASSERT(m_stepAttr);
  const AttrDescriptor* ad = m_stepAttr->getADesc();
  GE3D_ASSERT(ad);
  return CString(ad->Name());
}

// Takes ownership of the unit: the undo manager receives it, or it is deleted when there is none.
// Callers must not touch it afterwards.
void Attr::Imp::AddUndoUnit(UTIL::UndoUnit* unit) const {
  // Every write records its unit before it changes the value: the instance is noted as it was before.
  if (m_inst != nullptr) m_inst->AttrOwnerIF_NoteWrite();
  if (m_undoMgr == nullptr) {
    delete unit;
    return;
  }
  m_undoMgr->Add(unit);
}

STPHelperIF* Attr::Imp::GetListener() const { return m_inst != nullptr ? m_inst->AttrOwnerIF_GetListener() : nullptr; }

void Attr::Imp::NotifyChanged() const {
  if (STPHelperIF* listener = GetListener()) listener->STPHelperIF_OnAttrChanged(m_wrapper);
}

int Attr::Imp::GetSchemaId() const {
  GE3D_ASSERT(m_inst);
  return m_inst->AttrOwnerIF_GetSchemaId();
}

}  // namespace STPIF
