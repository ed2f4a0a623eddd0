// The automation twins of the single-valued attribute wrappers (STPIF::AttrBool ... STPIF::AttrBinary): one class
// per kind over its interface, the base members (IsNull, Name) shared. Every read and write goes through the
// wrapper; a put runs as an edit of the model (ComWriteModel), so the STEP layer records its undo unit and tells
// the model's listener, and the program meshes again what depends on it.
#pragma once

#include "LibComServer/CoSTEPDocument.h"

namespace STPIF {
class Attr;
class AttrBinary;
class AttrBool;
class AttrEnum;
class AttrInst;
class AttrInt;
class AttrLogical;
class AttrReal;
class AttrStr;
}  // namespace STPIF

namespace LibComServer {

// The members every attribute object shares, over the wrapper class W of its kind.
template <class I, class W>
class TSTEPAttribute : public TTwin<I> {
 public:
  explicit TSTEPAttribute(REFIID iid) : TTwin<I>(iid) {}

  // VARIANT_TRUE when the attribute has no value ($).
  HRESULT get_IsNull(VARIANT_BOOL* value) override;
  // The attribute's name as the schema declares it.
  HRESULT get_Name(BSTR* name) override;

 protected:
  // The wrapper; "This object is not bound to an attribute." for an object a client made.
  W& Bound() const { return this->template BoundAs<W>(L"an attribute"); }
  // Runs the write on the wrapper as an edit of its model (the instance holding the attribute is what changed).
  template <class Write>
  void WriteValue(Write&& write);
  // The twin of the attribute's declared type.
  HRESULT TypeDescOf(ISTEPTypeDesc** desc);
};

class STEPAttributeBool final : public TSTEPAttribute<ISTEPAttributeBool, STPIF::AttrBool> {
 public:
  STEPAttributeBool() : TSTEPAttribute(IID_ISTEPAttributeBool) {}
  const char* GetCoClassName() override { return "STEPAttributeBool"; }
  HRESULT get_Value(VARIANT_BOOL* value) override;
  // True only for VARIANT_TRUE (-1); any other number, 1 included, stores false.
  HRESULT put_Value(VARIANT_BOOL value) override;
  HRESULT get_TypeDesc(ISTEPTypeDesc** desc) override { return TypeDescOf(desc); }
};

class STEPAttributeInt final : public TSTEPAttribute<ISTEPAttributeInt, STPIF::AttrInt> {
 public:
  STEPAttributeInt() : TSTEPAttribute(IID_ISTEPAttributeInt) {}
  const char* GetCoClassName() override { return "STEPAttributeInt"; }
  HRESULT get_Value(INT* value) override;
  HRESULT put_Value(INT value) override;
  HRESULT get_TypeDesc(ISTEPTypeDesc** desc) override { return TypeDescOf(desc); }
};

class STEPAttributeLogical final : public TSTEPAttribute<ISTEPAttributeLogical, STPIF::AttrLogical> {
 public:
  STEPAttributeLogical() : TSTEPAttribute(IID_ISTEPAttributeLogical) {}
  const char* GetCoClassName() override { return "STEPAttributeLogical"; }
  // LOGICAL_UNSET also for an attribute without value.
  HRESULT get_Value(LOGICAL* value) override;
  // 0 to 3 are stored; the STEP layer writes nothing for another number.
  HRESULT put_Value(LOGICAL value) override;
  HRESULT get_TypeDesc(ISTEPTypeDesc** desc) override { return TypeDescOf(desc); }
};

class STEPAttributeReal final : public TSTEPAttribute<ISTEPAttributeReal, STPIF::AttrReal> {
 public:
  STEPAttributeReal() : TSTEPAttribute(IID_ISTEPAttributeReal) {}
  const char* GetCoClassName() override { return "STEPAttributeReal"; }
  HRESULT get_Value(DOUBLE* value) override;
  HRESULT put_Value(DOUBLE value) override;
  HRESULT get_TypeDesc(ISTEPTypeDesc** desc) override { return TypeDescOf(desc); }
};

class STEPAttributeStr final : public TSTEPAttribute<ISTEPAttributeStr, STPIF::AttrStr> {
 public:
  STEPAttributeStr() : TSTEPAttribute(IID_ISTEPAttributeStr) {}
  const char* GetCoClassName() override { return "STEPAttributeStr"; }
  HRESULT get_Value(BSTR* value) override;
  HRESULT put_Value(BSTR value) override;
  HRESULT get_TypeDesc(ISTEPTypeDesc** desc) override { return TypeDescOf(desc); }
};

class STEPAttributeEnum final : public TSTEPAttribute<ISTEPAttributeEnum, STPIF::AttrEnum> {
 public:
  STEPAttributeEnum() : TSTEPAttribute(IID_ISTEPAttributeEnum) {}
  const char* GetCoClassName() override { return "STEPAttributeEnum"; }
  // One item of the enumeration, any case; another text fails with the STEP layer's message, nothing changed.
  HRESULT SetValue(BSTR value) override;
  HRESULT GetValues(VARIANT* values) override;
  // The items the enumeration type allows, in the order of its definition.
  HRESULT GetEnums(VARIANT* items) override;
  HRESULT get_TypeDesc(ISTEPTypeDesc** desc) override { return TypeDescOf(desc); }
};

class STEPAttributeInst final : public TSTEPAttribute<ISTEPAttributeInst, STPIF::AttrInst> {
 public:
  STEPAttributeInst() : TSTEPAttribute(IID_ISTEPAttributeInst) {}
  const char* GetCoClassName() override { return "STEPAttributeInst"; }
  // The referenced instance's twin; null when the attribute refers to nothing.
  HRESULT get_Value(ISTEPInstance** value) override;
  // A live instance object of this server and of the attribute's own model, or null (unset); anything else
  // E_INVALIDARG, the attribute kept. A reference that would close a cycle fails with "There are infinite loops.".
  HRESULT put_Value(ISTEPInstance* value) override;
  // The entity type the attribute accepts.
  HRESULT get_Entity(ISTEPEntity** entity) override;
};

class STEPAttributeBinary final : public TSTEPAttribute<ISTEPAttributeBinary, STPIF::AttrBinary> {
 public:
  STEPAttributeBinary() : TSTEPAttribute(IID_ISTEPAttributeBinary) {}
  const char* GetCoClassName() override { return "STEPAttributeBinary"; }
  HRESULT get_TypeDesc(ISTEPTypeDesc** desc) override { return TypeDescOf(desc); }
  // The bytes as an array of VT_UI1; an unset value is an error.
  HRESULT get_Value(VARIANT* bytes) override;
  // Only an array of bytes (VT_ARRAY | VT_UI1, also by reference) is stored; anything else E_INVALIDARG, the
  // attribute kept.
  HRESULT put_Value(const VARIANT& bytes) override;
};

// The twins of the single-valued attribute kinds through their published class objects; null for other kinds.
ComTwinA* MakeComAttrTwin(ComTwinKind kind);

}  // namespace LibComServer
