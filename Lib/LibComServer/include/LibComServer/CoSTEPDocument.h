// The automation twins of a STEP model: the model (STEPDocument, the twin of its STPIF::STPHelper) with the
// instances of its two sections (STEPInstances), the entity types (STEPEntities) and type descriptions
// (STEPTypeDescs) of its schema; one instance (STEPInstance, the twin of an STPIF::Instance), one entity type
// (STEPEntity, of an STPIF::Entity) and one type description (STEPTypeDesc, of an STPIF::TypeDesc). A twin reaches
// the model only through the wrapper that owns it and goes with it; MakeComTwin is the twin factory the program
// installs while it serves automation (the makers of the classes' own objects are among InstallComClassMakers').
#pragma once

#include <type_traits>
#include <vector>

#include "LibComServer/TCoClass.h"
#include "LibComServer/generated/Interfaces.h"
#include "LibStepcode/ComInterface.h"

namespace STPIF {
class Attr;
class Entity;
class Instance;
class STPHelper;
class STPInstMgr;
class TypeDesc;
}  // namespace STPIF

namespace LibComServer {

// The wrapper's side of a twin: its back pointer, and the wrapper's Release reaching the object's own count.
class ComTwinHeld : public ComTwinA {
 public:
  void ComSetBackPointer(ComInterfaceA* wrapper) final { m_wrapper = wrapper; }
  void Release() final { ReleaseHeld(); }

 protected:
  virtual void ReleaseHeld() = 0;
  // The wrapper as its own class; the error "This object is not bound to <what>." for an object a client made.
  template <class W>
  W& BoundAs(const wchar_t* what) const {
    auto* wrapper = dynamic_cast<W*>(m_wrapper);
    if (wrapper == nullptr) ThrowNotBound(what);
    return *wrapper;
  }
  [[noreturn]] static void ThrowNotBound(const wchar_t* what);
  ComInterfaceA* m_wrapper = nullptr;  // null for an object a client made
};

// A twin class over its interface: the frame, the wrapper's side, and the wrapper's Release joined to the count.
template <class I>
class TTwin : public TCoClass<I>, public ComTwinHeld {
 public:
  explicit TTwin(REFIID iid) : TCoClass<I>(iid) {}
  using TCoClass<I>::Release;

 protected:
  void ReleaseHeld() override { TCoClass<I>::Release(); }
  // The answer of a member whose result is the answer itself: the work's, or 0 after the error is reported.
  template <class Work>
  VARIANT_BOOL Answer(Work&& work) {
    VARIANT_BOOL answer = 0;
    this->Guard([&] {
      answer = work();
      return S_OK;
    });
    return answer;
  }
};

// The twin of a wrapper as the interface I, with a reference; S_OK and null for a wrapper without a twin (none are
// made while the program does not serve automation).
template <class I>
HRESULT HandOutTwin(ComTwinA* twin, REFIID iid, I** out) {
  *out = nullptr;
  auto* object = dynamic_cast<I*>(twin);
  return object ? object->QueryInterface(iid, reinterpret_cast<void**>(out)) : S_OK;
}
HRESULT HandOutInstance(STPIF::Instance* instance, ISTEPInstance** out);
HRESULT HandOutEntity(STPIF::Entity* entity, ISTEPEntity** out);
HRESULT HandOutTypeDesc(STPIF::TypeDesc* desc, ISTEPTypeDesc** out);

class STEPDocument;

// The type descriptions of the model's schema, in the fixed order of the schema's registry facade.
class STEPTypeDescs final : public TCoClass<ISTEPTypeDescs> {
 public:
  explicit STEPTypeDescs(STEPDocument* document = nullptr) : TCoClass(IID_ISTEPTypeDescs), m_document(document) {}
  const char* GetCoClassName() override { return "STEPTypeDescs"; }

  HRESULT get_Count(LONG* count) override;
  HRESULT get__NewEnum(IUnknown** enumerator) override;
  HRESULT Item(const VARIANT& index, ISTEPTypeDesc** item) override;
  // The first type description of that name, any letter case; none found: S_OK and null.
  HRESULT FindTypeDesc(BSTR name, ISTEPTypeDesc** item) override;

 private:
  std::vector<STPIF::TypeDesc*> List() const;
  STEPDocument* m_document;  // not owned
};

// The entity types of the model's schema, in the order of STPIF::STPHelper::GetEntities.
class STEPEntities final : public TCoClass<ISTEPEntities> {
 public:
  explicit STEPEntities(STEPDocument* document = nullptr) : TCoClass(IID_ISTEPEntities), m_document(document) {}
  const char* GetCoClassName() override { return "STEPEntities"; }

  HRESULT get_Count(LONG* count) override;
  HRESULT get__NewEnum(IUnknown** enumerator) override;
  HRESULT Item(const VARIANT& index, ISTEPEntity** item) override;
  // The entity of that name in the schema, any letter case; none: S_OK and null.
  HRESULT FindEntity(BSTR name, ISTEPEntity** entity) override;

 private:
  std::vector<STPIF::Entity*> List() const;
  STEPDocument* m_document;  // not owned
};

// The live instances of one section of the model (the data section, or the header section), in list order.
class STEPInstances final : public TCoClass<ISTEPInstances> {
 public:
  explicit STEPInstances(STEPDocument* document = nullptr, bool dataSection = true)
      : TCoClass(IID_ISTEPInstances), m_document(document), m_isDataSection(dataSection) {}
  const char* GetCoClassName() override { return "STEPInstances"; }

  HRESULT get_Count(LONG* count) override;
  HRESULT get__NewEnum(IUnknown** enumerator) override;
  // The index-th live instance, 1-based, from the section's positions of its live instances (no walk of the list).
  HRESULT Item(const VARIANT& index, ISTEPInstance** item) override;
  // The first instance of the section with that STEP id, deleted ones included (the section's index by id); none:
  // S_OK and null.
  HRESULT FindInstance(INT id, ISTEPInstance** instance) override;
  // The live instances of the entity (any case) or, with bDerivedFrom VARIANT_TRUE (-1) only, of its subtypes too.
  HRESULT FindInstances(BSTR entityName, VARIANT_BOOL bDerivedFrom, VARIANT* instances) override;
  // A new instance of the entity at the end of the section, as an edit of the model.
  HRESULT CreateInstance(BSTR entityName, ISTEPInstance** instance) override;
  // Deletes that very instance, as an edit of the model. Null: E_POINTER; an instance that is not one of this
  // section (another model's, one a client made, another server's object): "The instance #%d is not in this
  // model.", nothing changed.
  HRESULT DeleteInstance(ISTEPInstance* instance) override;

 private:
  STPIF::STPHelper& Model() const;
  STPIF::STPInstMgr& Section() const;
  STEPDocument* m_document;  // not owned
  bool m_isDataSection;
};

// What an attribute collection asks its owner (an instance object, or an aggregate attribute's object for its
// elements).
class STEPAttributesIF {
 public:
  // The owner's attribute wrappers in attribute order.
  virtual std::vector<STPIF::Attr*> GetAttributes() = 0;
  // The first of them with that name, any letter case; null when none.
  virtual STPIF::Attr* FindAttribute(const CString& name) = 0;
  // The instance that holds the attributes.
  virtual STPIF::Instance* GetInstance() = 0;

 protected:
  ~STEPAttributesIF() = default;
};

// The attributes of one owner, each handed out as its attribute object under that object's own interface.
class STEPAttributes final : public TCoClass<ISTEPAttributes> {
 public:
  explicit STEPAttributes(STEPAttributesIF* owner = nullptr) : TCoClass(IID_ISTEPAttributes), m_owner(owner) {}
  const char* GetCoClassName() override { return "STEPAttributes"; }

  HRESULT get_Count(LONG* count) override;
  HRESULT get__NewEnum(IUnknown** enumerator) override;
  HRESULT Item(const VARIANT& index, ISTEPAttribute** item) override;
  // By name, any letter case; none is an error naming the name and the instance's entity.
  HRESULT Attribute(BSTR name, ISTEPAttribute** attribute) override;
  // By name and of that kind; another kind is an error as well.
  HRESULT AttributeAsBool(BSTR name, ISTEPAttributeBool** attribute) override;
  HRESULT AttributeAsInt(BSTR name, ISTEPAttributeInt** attribute) override;
  HRESULT AttributeAsLogical(BSTR name, ISTEPAttributeLogical** attribute) override;
  HRESULT AttributeAsReal(BSTR name, ISTEPAttributeReal** attribute) override;
  HRESULT AttributeAsStr(BSTR name, ISTEPAttributeStr** attribute) override;
  HRESULT AttributeAsEnum(BSTR name, ISTEPAttributeEnum** attribute) override;
  HRESULT AttributeAsInst(BSTR name, ISTEPAttributeInst** attribute) override;
  HRESULT AttributeAsBinary(BSTR name, ISTEPAttributeBinary** attribute) override;
  HRESULT AttributeAsSelect(BSTR name, ISTEPAttributeSelect** attribute) override;
  HRESULT AttributeAsAggregate(BSTR name, ISTEPAttributeAggregate** attribute) override;

 private:
  STEPAttributesIF& Owner() const;
  // The attribute of that name, and of the wrapper class W unless W is STPIF::Attr (assertions "attr", "attr2").
  template <class W>
  W* FindAttributeSub(BSTR name) const;
  template <class W, class I>
  HRESULT AttributeAs(BSTR name, REFIID iid, I** attribute);
  STEPAttributesIF* m_owner;  // not owned
};

class STEPDocument final : public TTwin<ISTEPDocument> {
 public:
  STEPDocument() : TTwin(IID_ISTEPDocument) {}
  const char* GetCoClassName() override { return "IFCDocument"; }

  // The model; "This object is not bound to a model." for an object a client made.
  STPIF::STPHelper& Model() const;

  HRESULT get_SCHEMA(SCHEMA* schema) override;
  // The object's own collections, without an added reference.
  HRESULT get_Instnaces(ISTEPInstances** instances) override { return Held(&m_instances, instances); }
  HRESULT get_HeaderInstnaces(ISTEPInstances** instances) override { return Held(&m_headerInstances, instances); }
  HRESULT get_Entities(ISTEPEntities** entities) override { return Held(&m_entities, entities); }
  HRESULT get_TypeDescs(ISTEPTypeDescs** descs) override { return Held(&m_typeDescs, descs); }

 private:
  template <class I>
  static HRESULT Held(std::type_identity_t<I>* held, I** out) {
    if (out == nullptr) return E_POINTER;
    *out = held;
    return S_OK;
  }
  STEPInstances m_instances{this, true};
  STEPInstances m_headerInstances{this, false};
  STEPEntities m_entities{this};
  STEPTypeDescs m_typeDescs{this};
};

class STEPTypeDesc final : public TTwin<ISTEPTypeDesc> {
 public:
  STEPTypeDesc() : TTwin(IID_ISTEPTypeDesc) {}
  const char* GetCoClassName() override { return "STEPTypeDesc"; }

  HRESULT get_Name(BSTR* name) override;
  HRESULT get_Type(ATTRTYPE* type) override;
  HRESULT get_TypeString(BSTR* text) override;

 private:
  STPIF::TypeDesc& Bound() const;
};

class STEPEntity final : public TTwin<ISTEPEntity> {
 public:
  STEPEntity() : TTwin(IID_ISTEPEntity) {}
  const char* GetCoClassName() override { return "STEPEntity"; }

  // The entity's own name first, then its supertypes' depth first.
  HRESULT GetInheritanceTree(VARIANT* names) override;
  // In the schema's letter case ("IfcColumn").
  HRESULT get_Name(BSTR* name) override;
  HRESULT get_TypeString(BSTR* text) override;
  // VARIANT_TRUE for the entity's own name (any case) or a supertype's; an error answers VARIANT_FALSE.
  VARIANT_BOOL IsDerivedFrom(BSTR name) override;

 private:
  STPIF::Entity& Bound() const;
};

class STEPInstance final : public TTwin<ISTEPInstance>, public STEPAttributesIF {
 public:
  STEPInstance() : TTwin(IID_ISTEPInstance) {}
  const char* GetCoClassName() override { return "STEPInstance"; }

  // The instance; "This object is not bound to an instance." for an object a client made.
  STPIF::Instance& Bound() const;

  // Both answer 1 (not -1) for true; an error answers 0.
  VARIANT_BOOL IsDerivedFrom(BSTR name) override;
  VARIANT_BOOL HasAttribute(BSTR name) override;
  HRESULT get_Id(LONG* id) override;
  HRESULT get_entName(BSTR* name) override;
  HRESULT get_DispName(BSTR* name) override;
  // The twin of the instance's entity type.
  HRESULT get_Entity(ISTEPEntity** entity) override;
  // The object's own attribute collection, without an added reference.
  HRESULT get_Attributes(ISTEPAttributes** attributes) override;
  HRESULT get_IsDeleted(VARIANT_BOOL* deleted) override;

  // STEPAttributesIF: the instance's attribute wrappers (derived attributes have none).
  std::vector<STPIF::Attr*> GetAttributes() override;
  STPIF::Attr* FindAttribute(const CString& name) override;
  STPIF::Instance* GetInstance() override { return &Bound(); }

 private:
  STEPAttributes m_attributes{this};
};

// The twin factory the program installs while it serves automation (SetComTwinFactory): the twins of every kind
// through their published class objects.
ComTwinA* MakeComTwin(ComTwinKind kind);

}  // namespace LibComServer
