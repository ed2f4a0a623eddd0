// The instance wrapper: identity, label, deletion with undo and the automation twin.
#include "LibStepcode/Instance.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <iterator>
#include <string>
#include <type_traits>
#include <unordered_set>

#include "DeletionMarks.h"
#include "InstanceImp.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/UndoUnit.h"
#include "LibPlatform/Caption.h"
#include "LibSdai/EntityDescriptor.h"
#include "LibSdai/InstMgr.h"
#include "LibSdai/PackedNumbers.h"
#include "LibSdai/SDAI_Application_instance.h"
#include "LibSdai/SDAI_Select.h"
#include "LibSdai/SDAI_String.h"
#include "LibSdai/STEPaggregate.h"
#include "LibSdai/SingleLinkNode.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/AttrScalar.h"
#include "LibStepcode/AttrSelect.h"
#include "LibStepcode/AttrType.h"
#include "LibStepcode/Entity.h"
#include "LibStepcode/LibStepcodeCommon.h"
#include "LibStepcode/RegFacade.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPHelperIF.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibStepcode/SelectText.h"

namespace STPIF {

bool Instance::Imp::HasAttrKinds(const SDAI_Application_instance* instance) {
  for (const STEPattribute& attr : instance->attributes) {
    if (!attr.IsDerived() && ConvPrimitiveType(attr.NonRefType()) == ATTRTYPE_END) return false;
  }
  return true;
}

Instance::Imp::Imp(STPHelper* document, const RegFacade* facade, SDAI_Application_instance* instance, bool attrsChecked)
    : m_document(document), m_sdaiInstance(instance) {
  GE3D_ASSERT(m_sdaiInstance);
  // The facade lists its entities in the schema's order, which is the descriptors' index.
  const EntityDescriptor* descriptor = m_sdaiInstance->eDesc;
  const std::vector<Entity*>& entities = facade->EntityList();
  const std::size_t index = descriptor != nullptr ? static_cast<std::size_t>(descriptor->Index()) : SIZE_MAX;
  if (index < entities.size() && entities[index]->GetDescriptor() == descriptor) {
    m_entity = entities[index];
  } else {
    m_entity = facade->FindEntity(descriptor);
  }
  if (m_entity == nullptr) {
    GE3D_ASSERT_AT(false, L"regFacade->m_entities.find(m_sdaiInstance->eDesc)!= regFacade->m_entities.end()", L"",
                   L"Imp");
  }
  // The wrappers are made on first use; a type no wrapper kind takes fails now, as if they were made here.
  if (!attrsChecked && !HasAttrKinds(m_sdaiInstance)) {
    GE3D_ASSERT_AT(false, L"FALSE", L"", L"CreateAttr");
  }
}

namespace {

void DeleteAttrs(std::vector<Attr*>* attrs) {
  for (Attr* attr : *attrs) delete attr;
  delete attrs;
}

}  // namespace

// The attribute wrappers go before the application's data, as they always have.
Instance::Imp::Extras::~Extras() {
  if (std::vector<Attr*>* made = attrs.load(std::memory_order_acquire)) DeleteAttrs(made);
}

Instance::Imp::Twin::~Twin() {
  if (twin != nullptr) {
    twin->Release();
    delete twin;
  }
}

Instance::Imp::~Imp() { delete m_extras.load(std::memory_order_acquire); }

Instance::Imp::Extras& Instance::Imp::GetExtras() const {
  if (Extras* extras = m_extras.load(std::memory_order_acquire)) return *extras;
  auto made = std::make_unique<Extras>();
  // Several threads may make them at once; the first one stored is kept.
  Extras* expected = nullptr;
  if (m_extras.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel)) return *made.release();
  return *expected;
}

UTIL::DocUndoMgr* Instance::Imp::GetUndoMgr() const {
  return m_document != nullptr ? m_document->GetUndoMgr() : nullptr;
}

STPHelperIF* Instance::Imp::GetListener() const { return m_document != nullptr ? m_document->GetListener() : nullptr; }

ABSTRUCT::OBJECT* Instance::Imp::GetAuxData() const {
  const Extras* extras = m_extras.load(std::memory_order_acquire);
  return extras != nullptr ? extras->aux.get() : nullptr;
}

void Instance::Imp::SetAuxData(ABSTRUCT::OBJECT* data) {
  if (data != GetAuxData()) GetExtras().aux.reset(data);
}

LibComServer::ComTwinA* Instance::Imp::ComGetOrCreateTwin(LibComServer::ComInterfaceA* wrapper) {
  Extras* extras = m_extras.load(std::memory_order_acquire);
  LibComServer::ComTwinA* twin = extras != nullptr ? extras->twin.twin : nullptr;
  if (twin == nullptr) {
    const LibComServer::ComTwinFactory factory = LibComServer::GetComTwinFactory();
    if (factory == nullptr) return nullptr;
    twin = factory(LibComServer::ComTwinKind::STEPInstance);
    if (twin == nullptr) return nullptr;
    GetExtras().twin.twin = twin;
  }
  twin->ComSetBackPointer(wrapper);
  return twin;
}

const std::vector<Attr*>& Instance::Imp::GetAttrs() const {
  Extras& extras = GetExtras();
  if (std::vector<Attr*>* attrs = extras.attrs.load(std::memory_order_acquire)) return *attrs;
  std::unique_ptr<std::vector<Attr*>, void (*)(std::vector<Attr*>*)> made(new std::vector<Attr*>(), &DeleteAttrs);
  Imp* self = const_cast<Imp*>(this);
  for (STEPattribute& attr : m_sdaiInstance->attributes) {
    if (!attr.IsDerived()) made->push_back(CreateAttr(self, &attr));
  }
  // Several threads may build the list at once; the first one stored is kept, so that every caller sees the
  // same wrappers, and the others are dropped.
  std::vector<Attr*>* expected = nullptr;
  if (extras.attrs.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel)) return *made.release();
  return *expected;
}

// The facade that made the entity is the one of the instance list: 0 for header instances.
int Instance::Imp::AttrOwnerIF_GetSchemaId() const { return m_entity->GetFacade()->GetSchemaId(); }

Instance* Instance::Imp::AttrOwnerIF_FindInstance(const SDAI_Application_instance* instance) const {
  return m_document != nullptr ? m_document->FindInstance(instance) : nullptr;
}

Instance* Instance::Imp::AttrOwnerIF_FindInstanceById(std::int64_t id) const {
  return m_document != nullptr ? m_document->FindInstanceById(id) : nullptr;
}

SDAI_Application_instance* Instance::Imp::AttrOwnerIF_GetSdaiInstance(const Instance* instance) const {
  return instance != nullptr ? instance->GetSdaiInstance() : nullptr;
}

InstMgr* Instance::Imp::AttrOwnerIF_GetInstMgr() const {
  return m_document != nullptr ? &m_document->GetDataInstMgr()->GetSdaiInstMgr() : nullptr;
}

void Instance::Imp::AttrOwnerIF_NoteWrite() const {
  // Header instances (schema 0) are written anew by every save: they are not the edits'.
  if (AttrOwnerIF_GetSchemaId() == 0) return;
  STPInstMgr* data = m_document != nullptr ? m_document->GetDataInstMgr() : nullptr;
  Instance* wrapper = GetWrapper();
  if (data != nullptr && data->FindInstance(m_sdaiInstance) == wrapper) data->NoteWritten(wrapper);
}

void Instance::Imp::AttrOwnerIF_CheckInfiniteLoops(Instance* start) const {
  if (start != nullptr) CheckInfiniteLoops(start->GetImp(), this);
}

int Instance::Imp::GetSchema() const { return m_document->GetSchema(); }

namespace {

// The instances the live, set elements of an aggregate reference (directly or through a SELECT element), nested
// aggregates included; walked with a list of its own.
template <class Push>
void PushAggregateReferences(const STEPaggregate* aggregate, Push&& push) {
  std::vector<const STEPaggregate*> lists{aggregate};
  while (!lists.empty()) {
    const STEPaggregate* list = lists.back();
    lists.pop_back();
    if (list == nullptr || list->is_null() || list->IsPacked()) continue;  // packed numbers refer to nothing
    for (const SingleLinkNode* node = list->GetHead(); node != nullptr; node = node->NextNode()) {
      if (node->IsDeleted() || node->is_null()) continue;
      switch (node->NodeKind()) {
        case SingleLinkNode::Kind::Entity:
          push(static_cast<const EntityNode*>(node)->node);
          break;
        case SingleLinkNode::Kind::Select: {
          const SDAI_Select* select = static_cast<const SelectNode*>(node)->node;
          if (select != nullptr && select->ValueType() == sdaiINSTANCE) push(select->Entity());
          break;
        }
        case SingleLinkNode::Kind::Aggregate:
          lists.push_back(static_cast<const GenericAggrNode*>(node)->value);
          break;
        default:
          break;
      }
    }
  }
}

}  // namespace

void Instance::Imp::CheckInfiniteLoops(const Imp* start, const Imp* owner) {
  GE3D_ASSERT(start);
  GE3D_ASSERT(owner);
  const STPHelper* document = owner->m_document;
  const SDAI_Application_instance* target = owner->m_sdaiInstance;
  std::unordered_set<const SDAI_Application_instance*> walked;
  std::vector<const SDAI_Application_instance*> pending{start->m_sdaiInstance};
  // A reference counts when it resolves to a wrapped instance of the document.
  auto push = [&](const SDAI_Application_instance* instance) {
    if (instance != nullptr && (instance == target || document->FindInstance(instance) != nullptr)) {
      pending.push_back(instance);
    }
  };
  while (!pending.empty()) {
    const SDAI_Application_instance* instance = pending.back();
    pending.pop_back();
    if (instance == target) throw GE3D::Exception(CString(L"There are infinite loops."));
    if (!walked.insert(instance).second) continue;
    for (const STEPattribute& attr : instance->attributes) {
      // Derived slots have no wrapper; unset attributes reference nothing.
      if (attr.IsDerived() || attr.is_null()) continue;
      if (const STEPaggregate* aggregate = attr.Aggregate()) {
        PushAggregateReferences(aggregate, push);
      } else if (attr.NonRefType() == sdaiINSTANCE) {
        push(attr.Entity());
      } else if (const SDAI_Select* select = attr.Select()) {
        if (select->ValueType() == sdaiINSTANCE) push(select->Entity());
      }
    }
  }
}

Instance::Instance(Imp* imp) { GE3D_ASSERT(imp == GetImp()); }

Instance::Imp* Instance::GetImp() const {
  return std::launder(reinterpret_cast<Imp*>(
      const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(this) + offsetof(InstanceSlot, imp))));
}

// The implementation ends with the wrapper (the store keeps their memory): the attribute wrappers, the
// application's data, then the twin.
Instance::~Instance() { GetImp()->~Imp(); }

const CString& Instance::GetEntName() const { return GetImp()->m_entity->GetName(); }

std::int64_t Instance::GetId() const { return GetImp()->m_sdaiInstance->StepFileId(); }

bool Instance::IsDerivedFrom(const CString& name) const { return GetImp()->m_entity->IsDerivedFrom(name); }

STPHelper* Instance::GetSTPHelper() const { return GetImp()->m_document; }
const Entity* Instance::GetEntity() const { return GetImp()->m_entity; }
SDAI_Application_instance* Instance::GetSdaiInstance() const { return GetImp()->m_sdaiInstance; }
bool Instance::IsDeleted() const { return GetImp()->m_sdaiInstance->IsDeleted(); }

void Instance::Delete() {
  SDAI_Application_instance* instance = GetImp()->m_sdaiInstance;
  // A second deletion would record a second flipping unit, and undoing both would bring the instance back
  // while the history says it is deleted.
  if (instance->IsDeleted()) return;
  if (UTIL::DocUndoMgr* undoMgr = GetImp()->GetUndoMgr())
    undoMgr->Add(new CountedMarkFlip<UTIL::UndoUnitDel2<SDAI_Application_instance>>(instance));
  instance->SetDeleted(true);
  CountDeletionMarkChange();
  if (STPHelperIF* listener = GetImp()->GetListener()) listener->STPHelperIF_OnInstanceDeleted(this);
}

void Instance::MarkForTrial(bool deleted) {
  GetImp()->m_sdaiInstance->SetDeleted(deleted);
  CountDeletionMarkChange();
}

Attr* Instance::CreateAttr(Imp* owner, STEPattribute* attr) {
  GE3D_ASSERT(attr);
  GE3D_ASSERT(!attr->IsDerived());
  // Every attribute kind plugs in here.
  switch (ConvPrimitiveType(attr->NonRefType())) {
    case ATTRTYPE_INT:
      return new AttrInt(new AttrInt::Imp(attr, owner));
    case ATTRTYPE_REAL:
      return new AttrReal(new AttrReal::Imp(attr, owner));
    case ATTRTYPE_BOOL:
      return new AttrBool(new AttrBool::Imp(attr, owner));
    case ATTRTYPE_LOGICAL:
      return new AttrLogical(new AttrLogical::Imp(attr, owner));
    case ATTRTYPE_STR:
      return new AttrStr(new AttrStr::Imp(attr, owner));
    case ATTRTYPE_BINARY:
      return new AttrBinary(new AttrBinary::Imp(attr, owner));
    case ATTRTYPE_ENUM:
      return new AttrEnum(new AttrEnum::Imp(attr, owner));
    case ATTRTYPE_SELECT:
      return new AttrSelect(new AttrSelect::Imp(attr, owner));
    case ATTRTYPE_INST:
      return new AttrInst(new AttrInst::Imp(attr, owner));
    case ATTRTYPE_AGGR:
      return new AttrAggr(new AttrAggr::Imp(attr, owner));
    default:
      GE3D_ASSERT_FALSE();
      return nullptr;
  }
}

namespace {

// Whether the library attribute has that name in any case, compared as the wrappers compare theirs.
bool HasName(const STEPattribute& attr, const CString& name) {
  const std::string& own = attr.getADesc()->Name();
  const wchar_t* other = name.GetString();
  for (std::size_t k = 0;; ++k) {
    if (k == own.size()) return other[k] == 0;
    const auto c = static_cast<unsigned char>(own[k]);
    if (c >= 0x80) return CString(own.c_str()).CompareNoCase(name) == 0;
    if (other[k] == 0 || std::towlower(c) != std::towlower(static_cast<wint_t>(other[k]))) return false;
  }
}

// The first explicit library attribute of that name, in the wrappers' order; null when there is none.
STEPattribute* FindExplicitAttr(SDAI_Application_instance* instance, const CString& name) {
  for (STEPattribute& attr : instance->attributes) {
    if (!attr.IsDerived() && HasName(attr, name)) return &attr;
  }
  return nullptr;
}

// The explicit library attribute of that name when its wrapper would be of the kind; null otherwise (the
// wrapper way then fails the kind's assertion as before).
STEPattribute* FindExplicitAttrOfKind(SDAI_Application_instance* instance, const CString& name, ATTRTYPE kind) {
  STEPattribute* attr = FindExplicitAttr(instance, name);
  return attr != nullptr && ConvPrimitiveType(attr->NonRefType()) == kind ? attr : nullptr;
}

// The instance a SELECT attribute holds, read as its wrapper reads it, by a transient implementation object of
// the kind: no lasting wrapper. Null when it holds no instance.
Instance* SelectedInstance(STEPattribute* attr, Instance::Imp* owner) {
  const AttrSelect::Imp select(attr, owner);
  return select.GetCurrentSelectType() == ATTRTYPE_INST ? __GetValueAsInst(select.GetValueText(), select.m_inst)
                                                        : nullptr;
}

}  // namespace

bool Instance::ReadReferences(const CString& name, std::vector<Instance*>& values) const {
  values.clear();
  STEPattribute* attr = FindExplicitAttr(GetImp()->m_sdaiInstance, name);
  if (attr == nullptr) return false;
  const ATTRTYPE kind = ConvPrimitiveType(attr->NonRefType());
  if (kind == ATTRTYPE_INST) {
    if (const SDAI_Application_instance* target = attr->Entity()) {
      if (Instance* found = GetImp()->AttrOwnerIF_FindInstance(target)) values.push_back(found);
    }
    return true;
  }
  if (kind == ATTRTYPE_SELECT) {
    if (Instance* found = SelectedInstance(attr, GetImp())) values.push_back(found);
    return true;
  }
  const STEPaggregate* aggregate = attr->Aggregate();
  if (kind != ATTRTYPE_AGGR || aggregate == nullptr || aggregate->IsPacked() || GetImp()->HasAttrWrappers())
    return false;
  for (const SingleLinkNode* node = aggregate->GetHead(); node != nullptr; node = node->NextNode()) {
    if (node->NodeKind() == SingleLinkNode::Kind::Select) {
      values.clear();
      return false;
    }
    if (node->NodeKind() != SingleLinkNode::Kind::Entity) continue;
    const SDAI_Application_instance* target = static_cast<const EntityNode*>(node)->node;
    if (target == nullptr) continue;
    if (Instance* found = GetImp()->AttrOwnerIF_FindInstance(target)) values.push_back(found);
  }
  return true;
}

bool Instance::ReadText(const CString& name, CString& value) const {
  value.Empty();
  STEPattribute* attr = FindExplicitAttr(GetImp()->m_sdaiInstance, name);
  if (attr == nullptr || ConvPrimitiveType(attr->NonRefType()) != ATTRTYPE_STR || GetImp()->HasAttrWrappers())
    return false;
  if (attr->is_null()) return true;
  if (const SDAI_String* text = attr->String()) value = StepStringValueToCString(text->View());
  return true;
}

bool Instance::ReadReals(const CString& name, std::vector<double>& values) const {
  values.clear();
  STEPattribute* attr = FindExplicitAttr(GetImp()->m_sdaiInstance, name);
  if (attr == nullptr || ConvPrimitiveType(attr->NonRefType()) != ATTRTYPE_AGGR) return false;
  const STEPaggregate* aggregate = attr->Aggregate();
  if (aggregate == nullptr || GetImp()->HasAttrWrappers()) return false;
  // Packed reals (a point's coordinates, read so) are read in place; packed integers are no reals, as their nodes
  // are not.
  bool reals = false;
  if (aggregate->ReadPacked([&](const SDAI::PackedNumbers& block) {
        if (block.Rows() != 0 || block.Integers()) return;
        values.assign(block.Reals(), block.Reals() + block.Count());
        reals = true;
      })) {
    return reals;
  }
  for (const SingleLinkNode* node = aggregate->GetHead(); node != nullptr; node = node->NextNode()) {
    if (node->NodeKind() != SingleLinkNode::Kind::Real) {
      values.clear();
      return false;
    }
    values.push_back(static_cast<const RealNode*>(node)->value);
  }
  return true;
}

Attr* Instance::GetAttr(const CString& name) const {
  for (Attr* attr : GetImp()->GetAttrs()) {
    if (attr->GetName().CompareNoCase(name) == 0) return attr;
  }
  return nullptr;
}

bool Instance::HasAttr(const CString& name) const { return GetAttr(name) != nullptr; }

std::vector<Attr*> Instance::GetAttrs() const { return GetImp()->GetAttrs(); }

AttrAggr* Instance::FindAttrAggr(const CString& name) const { return dynamic_cast<AttrAggr*>(GetAttr(name)); }

bool Instance::IsNull(const CString& name) const {
  const Attr* attr = GetAttr(name);
  GE3D_ASSERT(attr);
  return attr->IsNull();
}

namespace {

// The expression the kind's assertion names when an attribute is missing or of another kind.
const wchar_t* KindText(const AttrInt*) { return L"attrInt"; }
const wchar_t* KindText(const AttrReal*) { return L"attrReal"; }
const wchar_t* KindText(const AttrBool*) { return L"attrBool"; }
const wchar_t* KindText(const AttrLogical*) { return L"attrLogical"; }
const wchar_t* KindText(const AttrStr*) { return L"attrStr"; }
const wchar_t* KindText(const AttrEnum*) { return L"attrEnum"; }
const wchar_t* KindText(const AttrInst*) { return L"attrInst"; }
const wchar_t* KindText(const AttrAggr*) { return L"attrAggr"; }

// The wrapper of the attribute of that name; the kind's assertion, in the caller's name, when it is missing or
// of another kind.
template <class Wrapper>
Wrapper* WrapperOfKind(const Instance& inst, const CString& name, const char* caller) {
  auto* wrapper = dynamic_cast<Wrapper*>(inst.GetAttr(name));
  GE3D_ASSERT_AT(wrapper, KindText(static_cast<const Wrapper*>(nullptr)), L"", caller);
  return wrapper;
}

// The value as the kind's wrapper reads it: by a transient implementation object of the kind when the attribute
// is an explicit one of the kind (no lasting wrappers), else through the wrapper (which fails the kind's
// assertion for another kind).
template <class Wrapper, ATTRTYPE kKind>
auto ReadValue(const Instance& inst, Instance::Imp* imp, const CString& name, const char* caller) {
  if (STEPattribute* attr = FindExplicitAttrOfKind(imp->m_sdaiInstance, name, kKind)) {
    return typename Wrapper::Imp(attr, imp).GetValue();
  }
  const Wrapper* wrapper = WrapperOfKind<Wrapper>(inst, name, caller);
  if constexpr (std::is_same_v<Wrapper, AttrEnum>) {
    return wrapper->GetValues();
  } else {
    return wrapper->GetValue();
  }
}

template <class Wrapper, class Value>
void WriteValue(const Instance& inst, const CString& name, const Value& value, const char* caller) {
  WrapperOfKind<Wrapper>(inst, name, caller)->SetValue(value);
}

}  // namespace

int Instance::GetInt(const CString& name) const {
  return ReadValue<AttrInt, ATTRTYPE_INT>(*this, GetImp(), name, __func__);
}
void Instance::SetInt(const CString& name, int value) { WriteValue<AttrInt>(*this, name, value, __func__); }
double Instance::GetReal(const CString& name) const {
  return ReadValue<AttrReal, ATTRTYPE_REAL>(*this, GetImp(), name, __func__);
}
void Instance::SetReal(const CString& name, double value) { WriteValue<AttrReal>(*this, name, value, __func__); }
bool Instance::GetBool(const CString& name) const {
  return ReadValue<AttrBool, ATTRTYPE_BOOL>(*this, GetImp(), name, __func__);
}
void Instance::SetBool(const CString& name, bool value) { WriteValue<AttrBool>(*this, name, value, __func__); }
void Instance::SetLogical(const CString& name, GE3D::LOGICAL value) {
  WriteValue<AttrLogical>(*this, name, value, __func__);
}
CString Instance::GetStr(const CString& name) const {
  return ReadValue<AttrStr, ATTRTYPE_STR>(*this, GetImp(), name, __func__);
}
void Instance::SetStr(const CString& name, const CString& value) { WriteValue<AttrStr>(*this, name, value, __func__); }
std::vector<CString> Instance::GetEnums(const CString& name) const {
  return ReadValue<AttrEnum, ATTRTYPE_ENUM>(*this, GetImp(), name, __func__);
}

CString Instance::GetEnum(const CString& name) const {
  const std::vector<CString> es = GetEnums(name);
  GE3D_ASSERT(es.size() == 1);
  return es.front();
}

void Instance::SetEnum(const CString& name, const CString& value) {
  WriteValue<AttrEnum>(*this, name, value, __func__);
}
void Instance::SetInstance(const CString& name, Instance* value) { WriteValue<AttrInst>(*this, name, value, __func__); }

namespace {

// "%s (#%d) %s": the entity name, the id and the instance's "name" text (empty when it has none), made in one
// piece; with nameCharacters, only the first characters of the name are read, at most that many.
CString DisplayName(const Instance& instance, std::size_t nameCharacters) {
  // The name is read as GetStr reads it, without making the instance's attribute wrappers: a project tree asks
  // this of hundreds of thousands of instances whose attributes nobody else reads.
  CString name;
  Instance::Imp* imp = instance.GetImp();
  if (STEPattribute* attr = FindExplicitAttrOfKind(imp->m_sdaiInstance, L"name", ATTRTYPE_STR)) {
    const AttrStr::Imp reader(attr, imp);
    name = nameCharacters == std::string::npos ? reader.GetValue() : reader.GetFirstCharacters(nameCharacters);
  } else if (FindExplicitAttr(imp->m_sdaiInstance, L"name") != nullptr) {
    name = instance.GetStr(L"name");
  }
  const std::wstring_view shown = name.View().substr(0, nameCharacters);
  wchar_t id[32];
  const int idLength = std::swprintf(id, std::size(id), L" (#%lld) ", static_cast<long long>(instance.GetId()));
  const std::wstring_view entity = instance.GetEntName().View();
  CString::StringType text;
  text.reserve(entity.size() + static_cast<std::size_t>(std::max(idLength, 0)) + shown.size());
  text.append(entity).append(id, static_cast<std::size_t>(std::max(idLength, 0))).append(shown);
  return CString(std::move(text));
}

}  // namespace

CString Instance::GetDispName() const { return DisplayName(*this, std::string::npos); }

CString Instance::GetCaption() const {
  // One character past the caption's length tells a name that is cut from one that fits; a text that fits (nearly
  // every one: a project tree asks this of each node) is the caption as it stands.
  CString text = DisplayName(*this, PLATFORM::kMaxCaptionLength + 1);
  if (PLATFORM::IsItsOwnCaption(text.View())) return text;
  return CString(PLATFORM::CaptionText(text.View()));
}

Instance* Instance::GetInstance(const CString& name) const {
  // An entity reference is read from the library's attribute, a SELECT as its wrapper reads it: no wrappers.
  STEPattribute* reference = FindExplicitAttr(GetImp()->m_sdaiInstance, name);
  if (reference == nullptr) return nullptr;
  const ATTRTYPE kind = ConvPrimitiveType(reference->NonRefType());
  if (kind == ATTRTYPE_INST) {
    const SDAI_Application_instance* target = reference->Entity();
    return target != nullptr ? GetImp()->AttrOwnerIF_FindInstance(target) : nullptr;
  }
  return kind == ATTRTYPE_SELECT ? SelectedInstance(reference, GetImp()) : nullptr;
}

AttrAggr* Instance::GetAttrAggr(const CString& name) const { return WrapperOfKind<AttrAggr>(*this, name, __func__); }

std::vector<Instance*> Instance::GetInstances(const CString& name) const {
  std::vector<Instance*> read;
  const STEPattribute* attr = FindExplicitAttr(GetImp()->m_sdaiInstance, name);
  if (attr != nullptr && ConvPrimitiveType(attr->NonRefType()) == ATTRTYPE_AGGR && !GetImp()->HasAttrWrappers()) {
    const STEPaggregate* aggregate = attr->Aggregate();
    if (aggregate != nullptr && !aggregate->IsPacked()) {
      // Without wrappers, as the wrappers would read it: every entity-reference element must resolve.
      for (const SingleLinkNode* node = aggregate->GetHead(); node != nullptr; node = node->NextNode()) {
        if (node->NodeKind() != SingleLinkNode::Kind::Entity) continue;
        const SDAI_Application_instance* target = static_cast<const EntityNode*>(node)->node;
        Instance* inst = target != nullptr ? GetImp()->AttrOwnerIF_FindInstance(target) : nullptr;
        GE3D_ASSERT(inst);
        read.push_back(inst);
      }
      return read;
    }
  }
  const auto* g = dynamic_cast<AttrAggr*>(GetAttr(name));
  GE3D_ASSERT(g);
  std::vector<Instance*> instances;
  for (std::size_t i = 0; i < g->size(); ++i) {
    if (g->GetValueType(i) != ATTRTYPE_INST) continue;
    Instance* inst = g->GetValueAsInst(i);
    GE3D_ASSERT(inst);
    instances.push_back(inst);
  }
  return instances;
}

ABSTRUCT::OBJECT* Instance::GetAuxData() const { return GetImp()->GetAuxData(); }
void Instance::SetAuxData(ABSTRUCT::OBJECT* data) { GetImp()->SetAuxData(data); }

LibComServer::ComTwinA* Instance::ComGetComInstance() { return GetImp()->ComGetOrCreateTwin(this); }

}  // namespace STPIF
