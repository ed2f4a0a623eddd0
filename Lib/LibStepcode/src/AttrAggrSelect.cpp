// Aggregates of a SELECT type: the select of an element, the type and value it holds, new selects filled from a
// typed value text or an instance reference, typed appends, and the replacement of every element from carriers.
#include <cstdlib>
#include <memory>
#include <sstream>
#include <utility>

#include "Lib3d/Base/Assert.h"
#include "LibSdai/AggrTypeDescriptor.h"
#include "LibSdai/Registry.h"
#include "LibSdai/SDAI_Application_instance.h"
#include "LibSdai/SDAI_Select.h"
#include "LibSdai/STEPaggregate.h"
#include "LibSdai/STEPattribute.h"
#include "LibSdai/SelectTypeDescriptor.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/AttrOwnerIF.h"
#include "LibStepcode/AttrType.h"
#include "LibStepcode/Entity.h"
#include "LibStepcode/RegFacade.h"
#include "LibStepcode/SelectText.h"

namespace STPIF {

namespace {
std::string Narrow(const CString& text) { return CStringA(text).Str(); }
}  // namespace

// The wrapper's SELECT operations

void AttrAggr::GetSelectValueAsReal(const std::size_t& i, CString& typeName, double& value) const {
  // The type name and the number are read separately from the same element: the name follows the
  // value the select holds now, and the number is taken from the select's text form.
  typeName = m_aggrImp->GetCurrentSelectTypeString(i);
  value = __GetValueAsReal(m_aggrImp->GetSelectNodeStr(i).Str());
}

CString AttrAggr::GetCurrentSelectTypeString(const std::size_t& i) const {
  return m_aggrImp->GetCurrentSelectTypeString(i);
}

void AttrAggr::AddParameterValue(const double& value) {
  // The type name is fixed, so this works only on aggregates whose select accepts
  // IfcParameterValue. For any other select the text is refused in SetSelectValue before a node is
  // added.
  m_aggrImp->AddSelectValueAsReal(L"IfcParameterValue", value, true);
}

void AttrAggr::AddSelectValueAsInst(int unused, Instance* val) { m_aggrImp->AddSelectValueAsInst(unused, val, true); }

// Finding the select of an element

SelectNode* AttrAggr::Imp::GetSelectNode(const std::size_t& i) const {
  // The kind is checked before the cast, so an element of another kind stops here. The other
  // select readers go through this method and need no check of their own.
  const ATTRTYPE t = GetValueType(i);
  GE3D_ASSERT(t == ATTRTYPE_SELECT);
  auto* node = dynamic_cast<SelectNode*>(LiveNode(i));
  GE3D_ASSERT(node);
  return node;
}

// Returns the node's own select, not a copy: a change made through the pointer changes the
// element, and the caller must not delete it.
SDAI_Select* AttrAggr::Imp::GetSelectNodeSel(const std::size_t& i) const {
  SelectNode* node = GetSelectNode(i);
  GE3D_ASSERT(node->node);
  return node->node;
}

CStringA AttrAggr::Imp::GetSelectNodeStr(const std::size_t& i) const { return CStringA(GetSelectNode(i)->asStr()); }

// Gives the kind of the value the select holds at the moment, which can differ from element to
// element, not the kind of the aggregate's elements, which is SELECT for each of them.
ATTRTYPE AttrAggr::Imp::GetCurrentSelectType(const std::size_t& i) const {
  SelectNode* node = GetSelectNode(i);
  GE3D_ASSERT(node->node);
  return ConvPrimitiveType(node->node->ValueType());
}

namespace {
// The wrapped instance that a "#n" text names; a text that names no wrapped instance is refused.
Instance* ReferencedInstance(const AttrOwnerIF* owner, const CStringA& text) {
  GE3D_ASSERT(owner);
  // A lone "#" is refused as well, because at least one character must follow it for the number.
  GE3D_ASSERT(text.GetLength() > 1 && text[0] == '#');
  // The number starts behind the "#": "#12" gives 12. Text without leading digits gives 0, which
  // then has to pass the lookup below like any other id.
  const long id = std::atol(text.GetString() + 1);
  Instance* inst = owner->AttrOwnerIF_FindInstanceById(id);
  GE3D_ASSERT(inst);
  return inst;
}

// The name the schema's entity wrapper gives the instance's entity ("IfcCartesianPoint").
CString EntityNameOf(const AttrAggr::Imp& aggr, const Instance* instance) {
  // The entity is looked up by the descriptor of the instance itself, so the name is that of its
  // actual entity and not of a supertype that the select may list.
  const SDAI_Application_instance* sdai = aggr.SdaiInstanceOf(instance);
  const Entity* entity = RegFacadeManager::GetReg(aggr.GetSchemaId())->FindEntity(sdai->eDesc);
  GE3D_ASSERT(entity);
  return entity->GetName();
}
}  // namespace

// An instance value has only a "#n" text with no type name in it, so the name has to come from the
// referenced instance's entity. Other values carry their type name in the select's text, from
// which it is taken.
CString AttrAggr::Imp::GetCurrentSelectTypeString(const std::size_t& i) const {
  if (GetCurrentSelectType(i) == ATTRTYPE_INST)
    return EntityNameOf(*this, ReferencedInstance(m_inst, GetSelectNodeStr(i)));
  return GetSelectTypeName(GetSelectNode(i)->asStr());
}

// Needs an element that holds an instance; the text of another value does not start with "#" and
// is refused in ReferencedInstance. Both outputs are set only after the lookups have succeeded, so
// a refusal leaves the caller's variables as they were.
void AttrAggr::Imp::GetSelectValueInst(const std::size_t& i, CString& typeName, Instance*& inst) const {
  Instance* found = ReferencedInstance(m_inst, GetSelectNodeStr(i));
  typeName = EntityNameOf(*this, found);
  inst = found;
}

// Creating and filling a select value

SDAI_Select* AttrAggr::Imp::CreateSelect() const {
  const TypeDescriptor* element = ElementTypeDescriptor();
  GE3D_ASSERT(element);
  const Registry& reg = RegFacadeManager::GetReg(GetSchemaId())->GetRegistry();
  // The element type is found by name in the registry of the aggregate's schema, then followed
  // through renamed types to the SELECT beneath, because only that descriptor can build an
  // SDAI_Select.
  const TypeDescriptor* type = reg.FindType(element->Name());
  GE3D_ASSERT(type);
  const auto* selType = dynamic_cast<const SelectTypeDescriptor*>(type->NonRefTypeDescriptor());
  GE3D_ASSERT(selType);
  auto* sel = new SDAI_Select(selType);
  GE3D_ASSERT(sel);
  return sel;
}

// Fills the select by letting the library parse a typed value as it stands in an exchange file:
// type name "IfcBoolean" and value ".T." become "IfcBoolean(.T.)". The value text must therefore
// already have its file form, with the dots or quotes its kind needs.
void AttrAggr::Imp::SetSelectValue(SDAI_Select* sel, const CString& typeName, const CString& valueText) const {
  CString text;
  text.Format(L"%s(%s)", typeName.GetString(), valueText.GetString());
  std::istringstream in(Narrow(text));
  ErrorDescriptor err;
  sel->STEPread(in, &err, nullptr, nullptr, 0, nullptr);
  // Only a read without any message counts as success. SetSelectValues depends on this refusal to
  // try a second form of a value.
  GE3D_ASSERT(err.severity() == SEVERITY_NULL);
  NotifyAggrChanged();
}

void AttrAggr::Imp::SetSelectValueInst(SDAI_Select* sel, const std::int64_t& stepId) const {
  CString text;
  text.Format(L"#%d", static_cast<long long>(stepId));
  std::istringstream in(Narrow(text));
  ErrorDescriptor err;
  // The instance manager is passed here, unlike in SetSelectValue, because the reader must turn
  // the id into an instance. The target has to be known to that manager already.
  sel->STEPread(in, &err, InstMgrOf(), nullptr, 0, nullptr);
  // The bar is lower than for typed values: each severity above SEVERITY_INCOMPLETE passes, not
  // only SEVERITY_NULL.
  GE3D_ASSERT_MSG(err.severity() > SEVERITY_INCOMPLETE, L"SetSelectValueInst() err.severity()>SEVERITY_INCOMPLETE");
  NotifyAggrChanged();
}

SelectNode* AttrAggr::Imp::CreateSelectNodeAsLogical(const CString& typeName, const int& value) const {
  // Until release() the select belongs to this pointer, so it is freed when the text is refused.
  // The finished node is not yet in the aggregate; the caller appends it with AddNode.
  std::unique_ptr<SDAI_Select> sel(CreateSelect());
  SetSelectValue(sel.get(), typeName, CString(__LogicalToText(value).c_str()));
  return new SelectNode(sel.release());
}

namespace {
// A new select of the aggregate's type filled with the typed value; freed again when the text is refused.
std::unique_ptr<SDAI_Select> FilledSelect(const AttrAggr::Imp& aggr, const CString& typeName, const CString& value) {
  std::unique_ptr<SDAI_Select> sel(aggr.CreateSelect());
  aggr.SetSelectValue(sel.get(), typeName, value);
  return sel;
}
}  // namespace

Attr* AttrAggr::Imp::AddSelectValueAsBool(const CString& typeName, const bool& value) {
  // The select is filled completely before AddNode runs, so a refused value adds no element. The
  // other typed appends keep the same order.
  return AddNode(new SelectNode(FilledSelect(*this, typeName, value ? L".T." : L".F.").release()));
}

Attr* AttrAggr::Imp::AddSelectValueAsInt(const CString& typeName, const int& value) {
  CString text;
  text.Format(L"%d", value);
  return AddNode(new SelectNode(FilledSelect(*this, typeName, text).release()));
}

Attr* AttrAggr::Imp::AddSelectValueAsStr(const CString& typeName, const CString& value) {
  CString text;
  text.Format(L"'%s'", value.GetString());
  return AddNode(new SelectNode(FilledSelect(*this, typeName, text).release()));
}

Attr* AttrAggr::Imp::AddSelectValueAsEnum(const CString& typeName, const CString& value) {
  CString text;
  // Enumeration items stand between dots in the file form: NOTDEFINED is sent as .NOTDEFINED. and
  // the caller passes the bare item name.
  text.Format(L".%s.", value.GetString());
  return AddNode(new SelectNode(FilledSelect(*this, typeName, text).release()));
}

Attr* AttrAggr::Imp::AddSelectValueAsBinary(const CString& typeName, std::vector<std::uint8_t> value) {
  // Bare hex digits are no value in an exchange file: the bytes go in the file's binary form.
  return AddNode(new SelectNode(FilledSelect(*this, typeName, CString(BinaryToStepText(value).c_str())).release()));
}

void AttrAggr::Imp::AddSelectValueAsReal(const CString& typeName, const double& value, bool notify) {
  // Checked before a select is made, so a NaN or an infinity leaves the aggregate untouched.
  Attr::CheckFiniteReal(value, m_name);
  AddNode(new SelectNode(FilledSelect(*this, typeName, RealToStr(value)).release()));
  if (notify) NotifyAggrChanged();
}

void AttrAggr::Imp::AddSelectValueAsInst(int unused, Instance* val, bool notify) {
  (void)unused;
  GE3D_ASSERT(val);
  std::unique_ptr<SDAI_Select> sel(CreateSelect());
  // The reference travels as the instance's file id and is resolved again while reading, so the id
  // must be the one under which the manager knows the instance.
  SetSelectValueInst(sel.get(), SdaiInstanceOf(val)->StepFileId());
  AddNode(new SelectNode(sel.release()));
  if (notify) NotifyAggrChanged();
}

// Replaces all elements by one new element per carrier, in the order of the vector. The carriers
// are only read here, not freed. A null pointer or a carrier of a kind not listed below matches no
// cast and adds nothing.
void AttrAggr::Imp::SetSelectValues(const std::vector<SelectValueA*>& values) {
  // A null instance or a real that is no finite number among the carriers is refused before anything changes.
  for (const SelectValueA* v : values) {
    if (const auto* inst = dynamic_cast<const SelectValueInst*>(v)) GE3D_ASSERT(inst->m_value);
    if (const auto* real = dynamic_cast<const SelectValueReal*>(v)) Attr::CheckFiniteReal(real->m_value, m_name);
  }
  DeleteAll(false);
  for (const SelectValueA* v : values) {
    if (const auto* b = dynamic_cast<const SelectValueBool*>(v)) {
      AddSelectValueAsBool(b->m_typeName, b->m_value);
    } else if (const auto* n = dynamic_cast<const SelectValueInt*>(v)) {
      // A refused text fails before AddNode is reached, so the second attempt cannot leave the
      // element in twice.
      try {
        AddSelectValueAsInt(n->m_typeName, n->m_value);
      } catch (...) {
        // A number that the select does not take as an integer type is tried once more as a logical.
        AddNode(CreateSelectNodeAsLogical(n->m_typeName, n->m_value));
      }
    } else if (const auto* l = dynamic_cast<const SelectValueLogical*>(v)) {
      AddNode(CreateSelectNodeAsLogical(l->m_typeName, l->m_value));
    } else if (const auto* r = dynamic_cast<const SelectValueReal*>(v)) {
      AddSelectValueAsReal(r->m_typeName, r->m_value, false);
    } else if (const auto* s = dynamic_cast<const SelectValueStr*>(v)) {
      AddSelectValueAsStr(s->m_typeName, s->m_value);
    } else if (const auto* e = dynamic_cast<const SelectValueEnum*>(v)) {
      // An item that the select does not take as an enumeration is tried again as a string: ABC
      // goes first as .ABC. and then as 'ABC'.
      try {
        AddSelectValueAsEnum(e->m_typeName, e->m_value);
      } catch (...) {
        AddSelectValueAsStr(e->m_typeName, e->m_value);
      }
    } else if (const auto* i = dynamic_cast<const SelectValueInst*>(v)) {
      std::unique_ptr<SDAI_Select> sel(CreateSelect());
      SetSelectValueInst(sel.get(), SdaiInstanceOf(i->m_value)->StepFileId());
      AddNode(new SelectNode(sel.release()));
    } else if (const auto* y = dynamic_cast<const SelectValueByte*>(v)) {
      AddSelectValueAsBinary(y->m_typeName, y->m_value);
    }
  }
  // This notice is sent for an empty vector too, when the call does nothing but clear the
  // aggregate.
  NotifyAggrChanged();
}

}  // namespace STPIF
