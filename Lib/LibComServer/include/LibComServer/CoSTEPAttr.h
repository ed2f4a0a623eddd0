// The automation twins of the attribute wrappers: the single-valued kinds (STPIF::AttrBool ... STPIF::AttrBinary),
// the SELECT attribute (STPIF::AttrSelect) and the aggregate (STPIF::AttrAggr), one class per kind over its
// interface, the base members (IsNull, Name) shared. Every read and write goes through the wrapper; a write runs
// as an edit of the model (ComWriteModel), so the STEP layer records its undo units and tells the model's
// listener, and the program meshes again what depends on it.
#pragma once

#include <functional>
#include <string>

#include "LibComServer/CoSTEPDocument.h"

namespace STPIF {
class Attr;
class AttrAggr;
class AttrBinary;
class AttrBool;
class AttrEnum;
class AttrInst;
class AttrInt;
class AttrLogical;
class AttrReal;
class AttrSelect;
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
  // Runs the write on the wrapper as an edit of its model (the instance holding the attribute is what changed). An
  // attribute of a deleted instance is refused: GE3D::Exception "The instance #<id> (<entity>) is deleted: its
  // attribute "<name>" cannot be written.", nothing written.
  void WriteValue(const std::function<void(W&)>& write);
  // The twin of the attribute's declared type.
  HRESULT TypeDescOf(ISTEPTypeDesc** desc);
};

// The members are defined once, with the single-valued kinds'.
extern template class TSTEPAttribute<ISTEPAttributeSelect, STPIF::AttrSelect>;
extern template class TSTEPAttribute<ISTEPAttributeAggregate, STPIF::AttrAggr>;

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
  // The bytes as an array of VT_UI1; an unset value is the error "Attr::Imp::m_attr is NULL2".
  HRESULT get_Value(VARIANT* bytes) override;
  // Only an array of bytes (VT_ARRAY | VT_UI1, also by reference) is stored; anything else E_INVALIDARG, the
  // attribute kept.
  HRESULT put_Value(const VARIANT& bytes) override;
};

// A SELECT attribute (or a SELECT element of an aggregate): the type it holds and may hold, its value read and
// written as any kind of value, single or as a typed list ("IFCCOMPLEXNUMBER((1.,2.))"). The getters' Name is the
// type name of the value held (IFCLABEL; empty for an instance reference); the setters' Name the type to write.
class STEPAttributeSelect final : public TSTEPAttribute<ISTEPAttributeSelect, STPIF::AttrSelect> {
 public:
  STEPAttributeSelect() : TSTEPAttribute(IID_ISTEPAttributeSelect) {}
  const char* GetCoClassName() override { return "STEPAttributeSelect"; }
  HRESULT get_TypeDesc(ISTEPTypeDesc** desc) override { return TypeDescOf(desc); }

  HRESULT get_CurrentSelectTypeString(BSTR* name) override;
  // ATTRTYPE_INST for an instance, ATTRTYPE_END while unset.
  HRESULT get_CurrentSelectType(ATTRTYPE* type) override;
  // The types the select accepts: rows of (type name, ATTRTYPE).
  HRESULT get_CanBe(VARIANT* rows) override;

  // Each reads the value first, then its type name; the value of an unset select is the error
  // "Attr::Imp::m_attr is NULL2" (the logical one answers LOGICAL_UNSET instead, the instance one null).
  HRESULT GetValueAsBool(BSTR* name, VARIANT_BOOL* value) override;
  HRESULT GetValueAsInt(BSTR* name, INT* value) override;
  HRESULT GetValueAsLogical(BSTR* name, LOGICAL* value) override;
  HRESULT GetValueAsReal(BSTR* name, DOUBLE* value) override;
  // The text between the quotes, escapes decoded.
  HRESULT GetValueAsStr(BSTR* name, BSTR* value) override;
  // The item between the dots as it stands.
  HRESULT GetValueAsEnum(BSTR* name, BSTR* value) override;
  // The referenced instance's twin; null when the value refers to nothing.
  HRESULT GetValueAsInst(ISTEPInstance** value) override;
  // The bytes of the binary between the parentheses.
  HRESULT GetValueAsBinary(BSTR* name, VARIANT* bytes) override;
  HRESULT GetValueAsBoolAggrs(BSTR* name, VARIANT* values) override;
  HRESULT GetValueAsIntAggrs(BSTR* name, VARIANT* values) override;
  HRESULT GetValueAsLogicalAggrs(BSTR* name, VARIANT* values) override;
  HRESULT GetValueAsRealAggrs(BSTR* name, VARIANT* values) override;
  HRESULT GetValueAsStrAggrs(BSTR* name, VARIANT* values) override;
  HRESULT GetValueAsEnumAggrs(BSTR* name, VARIANT* values) override;
  HRESULT GetValueAsInstAggrs(VARIANT* values) override;
  // An array of variants, each an array of the bytes of one element.
  HRESULT GetValueAsBinaryAggrs(BSTR* name, VARIANT* values) override;

  // TYPE(.T.) only for VARIANT_TRUE (-1); any other number, 1 included, writes .F.
  HRESULT SetValueAsBool(BSTR name, VARIANT_BOOL value) override;
  HRESULT SetValueAsInt(BSTR name, INT value) override;
  // 0, 1 and 2 as they are; any other number as LOGICAL_UNKNOWN.
  HRESULT SetValueAsLogical(BSTR name, LOGICAL value) override;
  HRESULT SetValueAsReal(BSTR name, DOUBLE value) override;
  HRESULT SetValueAsStr(BSTR name, BSTR value) override;
  HRESULT SetValueAsEnum(BSTR name, BSTR value) override;
  // A live instance object of this server and of the attribute's own model, or null (unset); anything else
  // E_INVALIDARG, the value kept.
  HRESULT SetValueAsInst(ISTEPInstance* value) override;
  // The setters of bytes and lists take only their own array type (also by reference): an array of bytes, of
  // booleans, of 4-byte integers, of reals, of texts, of variants each holding an array of bytes; anything else
  // E_INVALIDARG, the value kept. Logical lists take 0, 1, 2 (written .U.) and 3.
  HRESULT SetValueAsBinary(BSTR name, const VARIANT& bytes) override;
  HRESULT SetValueAsBoolAggrs(BSTR name, const VARIANT& values) override;
  HRESULT SetValueAsIntAggrs(BSTR name, const VARIANT& values) override;
  HRESULT SetValueAsLogicalAggrs(BSTR name, const VARIANT& values) override;
  HRESULT SetValueAsRealAggrs(BSTR name, const VARIANT& values) override;
  HRESULT SetValueAsStrAggrs(BSTR name, const VARIANT& values) override;
  HRESULT SetValueAsEnumAggrs(BSTR name, const VARIANT& values) override;
  HRESULT SetValueAsBinaryAggrs(BSTR name, const VARIANT& values) override;
  // An array of variants, each a live instance object of the attribute's model: an element that is no instance
  // object E_FAIL, another model's (or a deleted) instance E_INVALIDARG; the value is kept on either.
  HRESULT SetValueAsInstAggrs(const VARIANT& values) override;

 private:
  // The value text; when checked, an unset value is an error.
  std::string ValueText(bool checked) const;
  // Name (the type name of the value held), then the list the reader gives as its VARIANT.
  HRESULT ListOut(BSTR* name, VARIANT* values, const std::function<HRESULT(VARIANT*)>& read);
};

// An aggregate attribute (LIST, SET, BAG, ARRAY), or an inner list of a list of lists: its live elements read and
// replaced at once as an array whose form the element type decides, and deleted by position (0-based over the
// live elements). Its elements are also an attribute collection of their own (STEPAttributesIF), which no member
// hands out.
class STEPAttributeAggregate final : public TSTEPAttribute<ISTEPAttributeAggregate, STPIF::AttrAggr>,
                                     public STEPAttributesIF {
 public:
  STEPAttributeAggregate() : TSTEPAttribute(IID_ISTEPAttributeAggregate) {}
  const char* GetCoClassName() override { return "STEPAttributeAggregate"; }
  HRESULT get_TypeDesc(ISTEPTypeDesc** desc) override { return TypeDescOf(desc); }

  // VARIANT_TRUE once every element is removed; an error answers VARIANT_FALSE.
  VARIANT_BOOL DeleteAll() override;
  HRESULT DeleteByIndex(LONG index) override;
  // An array of 4-byte integers (also by reference): positions from 0 over the live elements, a position given
  // twice counting once. A position outside 0 to the count - 1, or another argument: E_INVALIDARG, nothing
  // deleted.
  HRESULT DeleteByIndices(const VARIANT& indices) override;
  // Every live element; VT_EMPTY for none. Numbers, texts (enumeration items without their dots), booleans,
  // instance objects and LOGICAL codes as arrays of their kind; binaries as an array of variants each holding an
  // array of bytes; SELECT elements as rows of (type name, value), every value read as the first element's
  // kind. An aggregate of lists fails.
  HRESULT get_values(VARIANT* values) override;
  // Replaces every element by the array's, in the forms get_values gives (a SELECT row's value: a 4-byte
  // integer, a real, a text, an instance object, a boolean or an array of bytes). The whole array is checked
  // before anything is removed: a non-array, an array type the element type does not take, an element of
  // another type, an instance object that is not a live instance of this model, a row the select type does
  // not take, are refused and the aggregate is kept.
  HRESULT put_values(const VARIANT& values) override;

  // STEPAttributesIF: the live elements' wrappers.
  std::vector<STPIF::Attr*> GetAttributes() override;
  STPIF::Attr* FindAttribute(const CString& name) override;
  STPIF::Instance* GetInstance() override;

 private:
  STEPAttributes m_elementAttributes{this};
};

// A refused argument: the message printed and left as the error object; E_INVALIDARG.
HRESULT RefuseComArgument(REFIID iid, const CString& message);

// The bytes of a binary value in a typed value text: the exchange-file form between the parentheses
// ("TYPE(\"00AFF\")" gives 0A FF); no parentheses, no bytes.
std::vector<BYTE> SelectTextBytes(const std::string& text);

// The twins of the attribute kinds through their published class objects; null for other kinds.
ComTwinA* MakeComAttrTwin(ComTwinKind kind);

}  // namespace LibComServer
