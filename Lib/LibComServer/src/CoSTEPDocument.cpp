// The automation twins of a model, its sections' instances, its schema's entity types and type descriptions.
#include "LibComServer/CoSTEPDocument.h"

#include "Lib3d/Util/UtilComCommon.h"
#include "LibComServer/CoSTEPAttr.h"
#include "LibComServer/Collection.h"
#include "LibComServer/ComModelWrite.h"
#include "LibStepcode/Entity.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/RegFacade.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPHelperSections.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibStepcode/TypeDesc.h"

namespace LibComServer {

// The argument is a noun phrase with its article, since it completes the sentence: "a model" gives
// "This object is not bound to a model."
void ComTwinHeld::ThrowNotBound(const wchar_t* what) {
  throw GE3D::Exception(CString(L"This object is not bound to ") + what + L".");
}

// A null instance is passed on as a null twin, so callers can hand in the result of a lookup
// without testing it first. The two functions below do the same for entities and type
// descriptions.
HRESULT HandOutInstance(STPIF::Instance* instance, ISTEPInstance** out) {
  return HandOutTwin(instance ? instance->ComGetComInstance() : nullptr, IID_ISTEPInstance, out);
}

HRESULT HandOutEntity(STPIF::Entity* entity, ISTEPEntity** out) {
  return HandOutTwin(entity ? entity->ComGetComObject() : nullptr, IID_ISTEPEntity, out);
}

HRESULT HandOutTypeDesc(STPIF::TypeDesc* desc, ISTEPTypeDesc** out) {
  return HandOutTwin(desc ? desc->ComGetComObject() : nullptr, IID_ISTEPTypeDesc, out);
}

namespace {

// Item of a collection over a list: the position the index names, then the element's twin.
template <class T, class I, class HandOut>
HRESULT ItemOf(const std::vector<T*>& list, const VARIANT& index, I** item, HandOut handOut, const wchar_t* elements) {
  // Positions count from 1, as automation collections do, while the list counts from 0: position 1
  // is list[0], and in a list of three, position 3 is list[2]. The failure check must stay ahead
  // of the access, because position is still 0 when no valid index was found, and 0 - 1 would
  // point outside the list.
  LONG position = 0;
  const HRESULT hr = CollectionPosition(index, static_cast<LONG>(list.size()), &position, elements);
  if (FAILED(hr)) return hr;
  return handOut(list[static_cast<size_t>(position - 1)], item);
}

// A collection that was not attached to a document fails here with the same message that an
// unbound document gives. The exception is meant for the Guard of the calling method.
STPIF::STPHelper& ModelOf(const STEPDocument* document) {
  if (document == nullptr) throw GE3D::Exception(L"This object is not bound to a model.");
  return document->Model();
}

}  // namespace

// ---- STEPDocument ----

STPIF::STPHelper& STEPDocument::Model() const { return BoundAs<STPIF::STPHelper>(L"a model"); }

HRESULT STEPDocument::get_SCHEMA(SCHEMA* schema) {
  if (schema == nullptr) return E_POINTER;
  // The number of the schema is carried over as it is, so SCHEMA has to keep the numbering of the
  // STEP layer's schema enumeration.
  return Guard([&] {
    *schema = static_cast<SCHEMA>(Model().GetSchema());
    return S_OK;
  });
}

// ---- STEPTypeDescs ----

std::vector<STPIF::TypeDesc*> STEPTypeDescs::List() const {
  // The list is built anew on each call from the registry of the model's schema, in the order of
  // that registry's container. The pointers are borrowed: the registry keeps owning the
  // descriptions.
  std::vector<STPIF::TypeDesc*> list;
  for (const auto& [descriptor, desc] : STPIF::RegFacadeManager::GetReg(ModelOf(m_document).GetSchema())->TypeDescs())
    list.push_back(desc.get());
  return list;
}

HRESULT STEPTypeDescs::get_Count(LONG* count) {
  if (count == nullptr) return E_POINTER;
  return Guard([&] {
    *count = static_cast<LONG>(List().size());
    return S_OK;
  });
}

HRESULT STEPTypeDescs::get__NewEnum(IUnknown** enumerator) {
  return NewCollectionEnum<ISTEPTypeDescs, ISTEPTypeDesc>(Handle(), enumerator);
}

HRESULT STEPTypeDescs::Item(const VARIANT& index, ISTEPTypeDesc** item) {
  if (item == nullptr) return E_POINTER;
  *item = nullptr;
  return Guard([&] { return ItemOf(List(), index, item, &HandOutTypeDesc, L"type descriptions"); });
}

HRESULT STEPTypeDescs::FindTypeDesc(BSTR name, ISTEPTypeDesc** item) {
  if (item == nullptr) return E_POINTER;
  *item = nullptr;
  return Guard([&] {
    const CString wanted = UTIL::ConvBstrToStr(name);
    // The comparison ignores case, and the first match in list order wins. A name that is not
    // found is no error: the call returns S_OK and the item stays null.
    for (STPIF::TypeDesc* desc : List()) {
      if (desc->GetName().CompareNoCase(wanted) == 0) return HandOutTypeDesc(desc, item);
    }
    return S_OK;
  });
}

// ---- STEPEntities ----

std::vector<STPIF::Entity*> STEPEntities::List() const { return ModelOf(m_document).GetEntities(); }

HRESULT STEPEntities::get_Count(LONG* count) {
  if (count == nullptr) return E_POINTER;
  return Guard([&] {
    *count = static_cast<LONG>(List().size());
    return S_OK;
  });
}

HRESULT STEPEntities::get__NewEnum(IUnknown** enumerator) {
  return NewCollectionEnum<ISTEPEntities, ISTEPEntity>(Handle(), enumerator);
}

HRESULT STEPEntities::Item(const VARIANT& index, ISTEPEntity** item) {
  if (item == nullptr) return E_POINTER;
  *item = nullptr;
  return Guard([&] { return ItemOf(List(), index, item, &HandOutEntity, L"entities"); });
}

HRESULT STEPEntities::FindEntity(BSTR name, ISTEPEntity** entity) {
  if (entity == nullptr) return E_POINTER;
  *entity = nullptr;
  return Guard([&] {
    const STPIF::STPHelper& model = ModelOf(m_document);
    // The entity is looked up in the schema's registry, not in the list that Count and Item use.
    // The result of the hand-out is not passed on, so a client recognizes an unknown name by the
    // null entity and not by the return code.
    HandOutEntity(STPIF::RegFacadeManager::GetReg(model.GetSchema())->FindEntity(UTIL::ConvBstrToStr(name)), entity);
    return S_OK;
  });
}

// ---- STEPInstances ----

STPIF::STPHelper& STEPInstances::Model() const { return ModelOf(m_document); }

STPIF::STPInstMgr& STEPInstances::Section() const {
  STPIF::STPHelper& model = Model();
  // One class serves both sections of a file, and this flag decides which instance manager the
  // methods work on. The manager is fetched again on each call, so no pointer to it is kept
  // between calls.
  return m_isDataSection ? *model.GetDataInstMgr() : *STPIF::GetHeaderInstMgr(model);
}

HRESULT STEPInstances::get_Count(LONG* count) {
  if (count == nullptr) return E_POINTER;
  // Deleted instances are not counted. Item checks its index against the same live count, so the
  // valid positions run from 1 to this number.
  return Guard([&] {
    *count = static_cast<LONG>(Section().GetLiveCount());
    return S_OK;
  });
}

HRESULT STEPInstances::get__NewEnum(IUnknown** enumerator) {
  return NewCollectionEnum<ISTEPInstances, ISTEPInstance>(Handle(), enumerator);
}

HRESULT STEPInstances::Item(const VARIANT& index, ISTEPInstance** item) {
  if (item == nullptr) return E_POINTER;
  *item = nullptr;
  return Guard([&] {
    // The section's positions of its live instances, not a walk of the list: a for-each stays linear.
    const STPIF::STPInstMgr& section = Section();
    LONG position = 0;
    const HRESULT hr = CollectionPosition(index, static_cast<LONG>(section.GetLiveCount()), &position, L"instances");
    if (FAILED(hr)) return hr;
    return HandOutInstance(section.GetLiveInstance(static_cast<std::size_t>(position - 1)), item);
  });
}

HRESULT STEPInstances::FindInstance(INT id, ISTEPInstance** instance) {
  if (instance == nullptr) return E_POINTER;
  *instance = nullptr;
  return Guard([&] {
    // The search covers this section alone. An id that is not found leaves the output null and
    // still returns S_OK, which CreateInstance relies on being a plain lookup.
    HandOutInstance(Section().FindInstanceById(id), instance);
    return S_OK;
  });
}

HRESULT STEPInstances::FindInstances(BSTR entityName, VARIANT_BOOL bDerivedFrom, VARIANT* instances) {
  if (instances == nullptr) return E_POINTER;
  return Guard([&] {
    std::vector<IDispatch*> twins;
    for (STPIF::Instance* found :
         Section().FindInstances(UTIL::ConvBstrToStr(entityName), bDerivedFrom == VARIANT_TRUE)) {
      // An instance without a usable twin is left out, so the array has no null entries and may be
      // shorter than the list that was found.
      if (auto* twin = dynamic_cast<ISTEPInstance*>(found->ComGetComInstance())) twins.push_back(twin);
    }
    return UTIL::ConvDispatchesToVariant(twins, instances);
  });
}

HRESULT STEPInstances::CreateInstance(BSTR entityName, ISTEPInstance** instance) {
  if (instance == nullptr) return E_POINTER;
  *instance = nullptr;
  return Guard([&] {
    STPIF::STPInstMgr& section = Section();
    const CString name = UTIL::ConvBstrToStr(entityName);
    STPIF::Instance* made = nullptr;
    // The creation runs inside ComWriteModel, and the lambda returns the instances it touched. The
    // pointer is also kept in made, because it is needed after the write has ended.
    ComWriteModel(Model(), [&] {
      made = section.CreateInstance(name);
      return std::vector<STPIF::Instance*>{made};
    });
    // The twin is handed out through the ordinary lookup by id, in the same section the instance
    // was made in. If nothing was made, the call returns S_OK with a null output.
    return made ? FindInstance(static_cast<INT>(made->GetId()), instance) : S_OK;
  });
}

HRESULT STEPInstances::DeleteInstance(ISTEPInstance* instance) {
  if (instance == nullptr) {
    // The report is made for its message alone; its own return code is dropped because a null
    // argument has to answer E_POINTER.
    ReportComError(IID_ISTEPInstances, L"No instance was given.");
    return E_POINTER;
  }
  return Guard([&] {
    STPIF::STPInstMgr& section = Section();
    auto* object = dynamic_cast<STEPInstance*>(instance);
    STPIF::Instance* target = nullptr;
    // An object that is no STEPInstance, or one that is bound to nothing, leaves target null. Both
    // cases then fail below with the same message as an instance of another model.
    if (object != nullptr) {
      try {
        target = &object->Bound();
      } catch (const GE3D::Exception&) {
        target = nullptr;
      }
    }
    // Membership is proved by looking up the SDAI instance and comparing the address found with
    // the target. A data instance is searched through the model, a header instance through the
    // section's own manager. The lambda dereferences target, so the null test in the condition
    // below must stay in front of the call.
    const auto inSection = [&] {
      SDAI_Application_instance* sdai = target->GetSdaiInstance();
      return (m_isDataSection ? Model().FindInstance(sdai) : section.FindInstance(sdai)) == target;
    };
    if (target == nullptr || !inSection()) {
      // The id is asked of the object given, which may not be bound. It starts at 0, so if get_Id
      // fails the message names the instance #0 and does not print an undefined number.
      LONG id = 0;
      instance->get_Id(&id);
      CString message;
      message.Format(L"The instance #%d is not in this model.", static_cast<int>(id));
      throw GE3D::Exception(message);
    }
    ComWriteModel(Model(), [&] {
      // A data instance goes as the program deletes (with what only it needed); the header's instances alone.
      if (const ComModelDeleter deleter = GetComModelDeleter(); deleter && m_isDataSection && !target->IsDeleted())
        return deleter(Model(), *target);
      // Reached for a header instance, for a target already marked deleted, and when no deleter
      // has been set. Just this one instance is then reported as changed, whereas the deleter
      // returns its own list.
      target->Delete();
      return std::vector<STPIF::Instance*>{target};
    });
    return S_OK;
  });
}

// ---- STEPTypeDesc ----

STPIF::TypeDesc& STEPTypeDesc::Bound() const { return BoundAs<STPIF::TypeDesc>(L"a type description"); }

HRESULT STEPTypeDesc::get_Name(BSTR* name) {
  if (name == nullptr) return E_POINTER;
  return Guard([&] { return UTIL::ConvStrToBstr(Bound().GetName(), name); });
}

HRESULT STEPTypeDesc::get_Type(ATTRTYPE* type) {
  if (type == nullptr) return E_POINTER;
  return Guard([&] {
    *type = static_cast<ATTRTYPE>(Bound().GetAttrType());
    return S_OK;
  });
}

HRESULT STEPTypeDesc::get_TypeString(BSTR* text) {
  if (text == nullptr) return E_POINTER;
  return Guard([&] { return UTIL::ConvStrToBstr(Bound().GetTypeString(), text); });
}

// ---- STEPEntity ----

STPIF::Entity& STEPEntity::Bound() const { return BoundAs<STPIF::Entity>(L"an entity"); }

HRESULT STEPEntity::GetInheritanceTree(VARIANT* names) {
  if (names == nullptr) return E_POINTER;
  return Guard([&] { return UTIL::ConvStrsToVariant(Bound().GetInheritanceTree(), names); });
}

HRESULT STEPEntity::get_Name(BSTR* name) {
  if (name == nullptr) return E_POINTER;
  return Guard([&] { return UTIL::ConvStrToBstr(Bound().GetName(), name); });
}

HRESULT STEPEntity::get_TypeString(BSTR* text) {
  if (text == nullptr) return E_POINTER;
  return Guard([&] { return UTIL::ConvStrToBstr(Bound().GetTypeString(), text); });
}

VARIANT_BOOL STEPEntity::IsDerivedFrom(BSTR name) {
  // The method returns the answer directly and has no HRESULT to carry a failure, which is why it
  // goes through Answer and not Guard.
  return Answer([&] { return Bound().IsDerivedFrom(UTIL::ConvBstrToStr(name)) ? VARIANT_TRUE : VARIANT_FALSE; });
}

// ---- STEPInstance ----

STPIF::Instance& STEPInstance::Bound() const { return BoundAs<STPIF::Instance>(L"an instance"); }

VARIANT_BOOL STEPInstance::IsDerivedFrom(BSTR name) {
  return Answer([&] { return static_cast<VARIANT_BOOL>(Bound().IsDerivedFrom(UTIL::ConvBstrToStr(name)) ? 1 : 0); });
}

VARIANT_BOOL STEPInstance::HasAttribute(BSTR name) {
  return Answer([&] { return static_cast<VARIANT_BOOL>(Bound().HasAttr(UTIL::ConvBstrToStr(name)) ? 1 : 0); });
}

HRESULT STEPInstance::get_Id(LONG* id) {
  if (id == nullptr) return E_POINTER;
  return Guard([&] {
    *id = static_cast<LONG>(Bound().GetId());
    return S_OK;
  });
}

HRESULT STEPInstance::get_entName(BSTR* name) {
  if (name == nullptr) return E_POINTER;
  return Guard([&] { return UTIL::ConvStrToBstr(Bound().GetEntName(), name); });
}

HRESULT STEPInstance::get_DispName(BSTR* name) {
  if (name == nullptr) return E_POINTER;
  return Guard([&] { return UTIL::ConvStrToBstr(Bound().GetDispName(), name); });
}

HRESULT STEPInstance::get_Entity(ISTEPEntity** entity) {
  if (entity == nullptr) return E_POINTER;
  *entity = nullptr;
  // GetEntity returns a const pointer while HandOutEntity takes a non-const one, hence the cast.
  // The entity itself is not replaced or owned here.
  return Guard([&] { return HandOutEntity(const_cast<STPIF::Entity*>(Bound().GetEntity()), entity); });
}

HRESULT STEPInstance::get_Attributes(ISTEPAttributes** attributes) {
  if (attributes == nullptr) return E_POINTER;
  *attributes = &m_attributes;
  return S_OK;
}

// Neither this method nor FindAttribute has a Guard: an unbound twin throws, and the caller has to
// catch it. Both ask the instance each time, so no list of attributes is stored that could go
// stale.
std::vector<STPIF::Attr*> STEPInstance::GetAttributes() { return Bound().GetAttrs(); }

STPIF::Attr* STEPInstance::FindAttribute(const CString& name) { return Bound().GetAttr(name); }

HRESULT STEPInstance::get_IsDeleted(VARIANT_BOOL* deleted) {
  if (deleted == nullptr) return E_POINTER;
  // Deletion is a state of the instance, not of the binding: a twin can still be bound to an
  // instance that is marked deleted, and this is how a client can tell.
  return Guard([&] {
    *deleted = Bound().IsDeleted() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  });
}

// ---- Factory ----

ComTwinA* MakeComTwin(ComTwinKind kind) {
  // The kinds of this file are made here, each with the class and interface ids that belong to its
  // type. Any other kind falls through to MakeComAttrTwin, so a new kind needs a case either here
  // or there.
  switch (kind) {
    case ComTwinKind::STEPDocument:
      return Create<STEPDocument>(CLSID_STEPDocument, IID_ISTEPDocument);
    case ComTwinKind::STEPEntity:
      return Create<STEPEntity>(CLSID_STEPEntity, IID_ISTEPEntity);
    case ComTwinKind::STEPTypeDesc:
      return Create<STEPTypeDesc>(CLSID_STEPTypeDesc, IID_ISTEPTypeDesc);
    case ComTwinKind::STEPInstance:
      return Create<STEPInstance>(CLSID_STEPInstance, IID_ISTEPInstance);
    default:
      return MakeComAttrTwin(kind);
  }
}

}  // namespace LibComServer
