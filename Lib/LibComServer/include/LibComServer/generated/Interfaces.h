// The automation interfaces of the type library "Kestrel": enumerations, identifiers and one
// abstract class per interface, members in vtable order (get_/put_ for property accessors, the out-retval
// last). Generated from res/Kestrel.typelib.xml by Tools/ComTypeGen (target LibComServerRegenerate): do not
// edit; a test fails when this file and the table differ.
#pragma once

#include "LibPlatform/Variant.h"

namespace LibComServer {

// Declares what a client and the server must agree on in binary form: enumeration values,
// interface identifiers, abstract classes whose declaration order is their vtable order, and class
// identifiers. Navigation starts at IRheaApplication and goes through IRheaDocuments and
// IRheaDocument to ISTEPDocument, its ISTEPInstances, each ISTEPInstance, its ISTEPAttributes and
// there a typed attribute interface. IRheaDocument also leads to the views, the progress display
// and IEditor, whose calls take an options object and hand back a result object. Moving, adding or
// removing a member shifts the slots after it, also in deriving interfaces, so callers built
// against the old order would call the wrong method.
inline constexpr GUID LIBID_Kestrel{0x96A43BE6u, 0xC74D, 0x4C03, {0xAF, 0x83, 0x2D, 0x16, 0xD7, 0x27, 0x9E, 0x45}};

// The fixed underlying type LONG gives the enumeration a known size, which matters because
// get_Type and get_CurrentSelectType write it through a pointer. The enumerators are unscoped and
// land in the namespace, so the prefix is what keeps names such as INT and BOOL apart from the
// platform's types.
enum ATTRTYPE : LONG {
  ATTRTYPE_INT = 0,
  ATTRTYPE_ENUM = 1,
  ATTRTYPE_REAL = 2,
  ATTRTYPE_STR = 3,
  ATTRTYPE_BOOL = 4,
  ATTRTYPE_INST = 5,
  ATTRTYPE_BINARY = 6,
  ATTRTYPE_SELECT = 7,
  ATTRTYPE_AGGR = 8,
  ATTRTYPE_LOGICAL = 9,
  // One past the last kind: the kinds run from 0 to 9 without a gap, so this is also their number.
  // A kind appended to the list takes the value 10 and moves this one to 11, which changes the
  // constant for code compiled earlier.
  ATTRTYPE_END = 10,
};

// Four states, so a LOGICAL can't be converted by way of VARIANT_BOOL: UNSET and UNKNOWN would be
// lost, and VARIANT_TRUE is -1 while LOGICAL_TRUE is 1. A plain test for non-zero also goes wrong,
// since it takes UNSET (2) and UNKNOWN (3) for true.
enum LOGICAL : LONG {
  LOGICAL_FALSE = 0,
  LOGICAL_TRUE = 1,
  LOGICAL_UNSET = 2,
  LOGICAL_UNKNOWN = 3,
};

enum SCHEMA : LONG {
  SCHEMA_HEADER = 0,
  SCHEMA_IFC2X3 = 1,
  SCHEMA_IFC4 = 2,
  SCHEMA_AP214 = 3,
  // Closes the range 0 to 3 and is no schema itself; a loop over the schemas runs while the value
  // is less than this.
  SCHEMA_END = 4,
};

// The forward declarations let signatures name interfaces defined further down, for example
// ISTEPAttributeInst using ISTEPInstance. They are enough for pointers but not for a base class,
// which must be complete; that is why IPromptOptions is defined before IPromptPointOptions
// although this list has them the other way round.
class ISTEPTypeDesc;
class ISTEPTypeDescs;
class ISTEPEntity;
class ISTEPEntities;
class ISTEPAttribute;
class ISTEPAttributeBool;
class ISTEPAttributeInt;
class ISTEPAttributeLogical;
class ISTEPAttributeReal;
class ISTEPAttributeStr;
class ISTEPAttributeEnum;
class ISTEPAttributeInst;
class ISTEPInstance;
class ISTEPAttributes;
class ISTEPAttributeBinary;
class ISTEPAttributeSelect;
class ISTEPAttributeAggregate;
class ISTEPInstances;
class ISTEPDocument;
class IRheaView;
class IRheaView3D;
class IRheaViews;
class IRheaDocument;
class IUtility;
class IEditor;
class IPromptPointOptions;
class IPromptOptions;
class IGePoint3d;
class IPromptPointResult;
class IPromptIntegerOptions;
class IPromptIntegerResult;
class IPromptResult;
class IPromptDoubleOptions;
class IPromptDoubleResult;
class IPromptStringOptions;
class IPromptKeywordOptions;
class IPromptEntityOptions;
class IPromptEntityResult;
class IRheaDocuments;
class IRheaApplication;
class IGePoint2d;

// First slot 7, DISPIDs from 0x60020000.
inline constexpr IID IID_ISTEPTypeDesc{0x02CF32E7u, 0x0D3E, 0x4ADC, {0xB9, 0x68, 0x97, 0xE4, 0xA4, 0x06, 0x5D, 0x15}};
// The own members take slots 7, 8 and 9, right after the seven of IUnknown and IDispatch. With no
// put among them, the computed DISPIDs follow the same steps: 0x60020000, 0x60020001 and
// 0x60020002, unless the table gives an explicit one.
class ISTEPTypeDesc : public IDispatch {
 public:
  // By COM convention the callee allocates a string it returns through BSTR* and the caller frees
  // it; the same split holds for the other BSTR outs of these interfaces.
  virtual HRESULT get_Name(BSTR* pName) = 0;
  virtual HRESULT get_Type(ATTRTYPE* pType) = 0;
  virtual HRESULT get_TypeString(BSTR* pTypeString) = 0;

 protected:
  // Protected, so deleting through an interface pointer doesn't compile: a client gives up its
  // reference with Release. Not virtual, because a virtual destructor would take room in the
  // vtable that the slot numbering doesn't count, and the members of a deriving interface would
  // move. The same holds for the destructor of each interface below.
  ~ISTEPTypeDesc() = default;
};

// First slot 7, DISPIDs from 0x60020000.
inline constexpr IID IID_ISTEPTypeDescs{0x728358C9u, 0xA378, 0x4151, {0x88, 0x22, 0x13, 0x18, 0x2F, 0xC8, 0xD6, 0xC0}};
// The collections share a layout but no common base: Count is slot 7, _NewEnum slot 8 and Item
// slot 9 in each of them. Their IIDs and item types differ, so generic code has to go through
// IDispatch or be written per collection.
class ISTEPTypeDescs : public IDispatch {
 public:
  virtual HRESULT get_Count(LONG* pCount) = 0;
  // The doubled underscore comes from the accessor prefix get_ before the member name _NewEnum,
  // the name automation clients look for to run a For Each loop. The result is typed IUnknown; by
  // that convention the client queries it for IEnumVARIANT.
  virtual HRESULT get__NewEnum(IUnknown** ppUnk) = 0;
  // The index is a VARIANT, so the signature leaves open which types of index are accepted; the
  // implementation has to check the variant's type before reading its value. The item comes back
  // as an interface pointer, which by COM convention carries a reference the caller must release.
  virtual HRESULT Item(const VARIANT& Index, ISTEPTypeDesc** ppItem) = 0;
  virtual HRESULT FindTypeDesc(BSTR entityName, ISTEPTypeDesc** ppEntity) = 0;

 protected:
  ~ISTEPTypeDescs() = default;
};

// First slot 7, DISPIDs from 0x60020000.
inline constexpr IID IID_ISTEPEntity{0x0205D935u, 0xB980, 0x4524, {0xBC, 0x8A, 0x19, 0x34, 0xB2, 0xCE, 0x11, 0x09}};
class ISTEPEntity : public IDispatch {
 public:
  // The result is wrapped in a VARIANT, the form in which automation clients receive arrays. The
  // caller owns the returned variant and clears it by the usual convention.
  virtual HRESULT GetInheritanceTree(VARIANT* pArray) = 0;
  virtual HRESULT get_Name(BSTR* pName) = 0;
  virtual HRESULT get_TypeString(BSTR* pTypeString) = 0;
  // Returns the answer itself in place of an HRESULT, so there is no channel for an error. Don't
  // test it with SUCCEEDED or FAILED: VARIANT_TRUE is -1 and would count as a failure, while
  // VARIANT_FALSE is 0 and would look like S_OK. Compare with VARIANT_FALSE, since TRUE is 1 and
  // doesn't equal VARIANT_TRUE.
  virtual VARIANT_BOOL IsDerivedFrom(BSTR entName) = 0;

 protected:
  ~ISTEPEntity() = default;
};

// First slot 7, DISPIDs from 0x60020000.
inline constexpr IID IID_ISTEPEntities{0x71091537u, 0x7861, 0x448B, {0x8B, 0xAF, 0xEE, 0x51, 0xC1, 0x80, 0x26, 0x68}};
class ISTEPEntities : public IDispatch {
 public:
  virtual HRESULT get_Count(LONG* pCount) = 0;
  virtual HRESULT get__NewEnum(IUnknown** ppUnk) = 0;
  virtual HRESULT Item(const VARIANT& Index, ISTEPEntity** ppItem) = 0;
  virtual HRESULT FindEntity(BSTR entityName, ISTEPEntity** ppEntity) = 0;

 protected:
  ~ISTEPEntities() = default;
};

// First slot 7, DISPIDs from 0x60020000.
inline constexpr IID IID_ISTEPAttribute{0x3668F3BEu, 0x0DB2, 0x4E7D, {0x9A, 0x42, 0xBC, 0x68, 0x45, 0xD0, 0x42, 0xF9}};
// Holds just what the typed attribute interfaces have in common, in slots 7 and 8, which is why
// those start at slot 9. A member added here would push every typed interface on by one. Neither
// value nor type can be reached from this interface; a caller needs the typed one.
class ISTEPAttribute : public IDispatch {
 public:
  // Kept apart from the value because the typed getters have no way in their signatures to express
  // null: an INT or VARIANT_BOOL out parameter can't tell a missing value from 0 or false.
  virtual HRESULT get_IsNull(VARIANT_BOOL* pValue) = 0;
  virtual HRESULT get_Name(BSTR* pName) = 0;

 protected:
  ~ISTEPAttribute() = default;
};

// First slot 9, DISPIDs from 0x60030000.
inline constexpr IID IID_ISTEPAttributeBool{0x514EAFB8u, 0xC45E, 0x455A, {0x96, 0x26, 0xEE, 0x99, 0x23, 0xA5, 0xD4, 0xEC}};
// Worked numbers for a get and put pair: get_Value is slot 9 and put_Value slot 10, yet both have
// DISPID 0x60030000, and a late-bound call tells them apart by its property-get or property-put
// flag. The pair uses up two positions, so get_TypeDesc in slot 11 has 0x60030002, not 0x60030001.
// An explicit DispId in the table would override these.
class ISTEPAttributeBool : public ISTEPAttribute {
 public:
  virtual HRESULT get_Value(VARIANT_BOOL* pValue) = 0;
  virtual HRESULT put_Value(VARIANT_BOOL value) = 0;
  virtual HRESULT get_TypeDesc(ISTEPTypeDesc** pTypeName) = 0;

 protected:
  ~ISTEPAttributeBool() = default;
};

// First slot 9, DISPIDs from 0x60030000.
inline constexpr IID IID_ISTEPAttributeInt{0x86103D91u, 0x8211, 0x48DF, {0xA0, 0x91, 0x35, 0xCE, 0xBF, 0x50, 0xD2, 0x71}};
// Same slots as ISTEPAttributeBool but another value width: INT is 4 bytes and VARIANT_BOOL is 2.
// Calling get_Value through the wrong one of the two interfaces would write past the caller's
// variable, so change between them with QueryInterface, not with a cast.
class ISTEPAttributeInt : public ISTEPAttribute {
 public:
  virtual HRESULT get_Value(INT* pValue) = 0;
  virtual HRESULT put_Value(INT value) = 0;
  virtual HRESULT get_TypeDesc(ISTEPTypeDesc** pTypeName) = 0;

 protected:
  ~ISTEPAttributeInt() = default;
};

// First slot 9, DISPIDs from 0x60030000.
inline constexpr IID IID_ISTEPAttributeLogical{0xAF4E6699u, 0x83BC, 0x493F, {0x82, 0x72, 0x6E, 0x6A, 0x3A, 0xA9, 0xF2, 0x85}};
// Value travels as the four-state LOGICAL, not as VARIANT_BOOL, so UNSET and UNKNOWN survive both
// reading and writing.
class ISTEPAttributeLogical : public ISTEPAttribute {
 public:
  virtual HRESULT get_Value(LOGICAL* pValue) = 0;
  virtual HRESULT put_Value(LOGICAL value) = 0;
  virtual HRESULT get_TypeDesc(ISTEPTypeDesc** pTypeName) = 0;

 protected:
  ~ISTEPAttributeLogical() = default;
};

// First slot 9, DISPIDs from 0x60030000.
inline constexpr IID IID_ISTEPAttributeReal{0xD06B01C1u, 0x248D, 0x4F7B, {0x98, 0x89, 0xEC, 0xFB, 0xAF, 0xBC, 0x14, 0xD4}};
class ISTEPAttributeReal : public ISTEPAttribute {
 public:
  virtual HRESULT get_Value(DOUBLE* pValue) = 0;
  virtual HRESULT put_Value(DOUBLE value) = 0;
  virtual HRESULT get_TypeDesc(ISTEPTypeDesc** pTypeName) = 0;

 protected:
  ~ISTEPAttributeReal() = default;
};

// First slot 9, DISPIDs from 0x60030000.
inline constexpr IID IID_ISTEPAttributeStr{0xBCC4A98Au, 0xCCC0, 0x468B, {0x83, 0x51, 0x3A, 0x4C, 0xF0, 0x30, 0xF1, 0xA3}};
class ISTEPAttributeStr : public ISTEPAttribute {
 public:
  virtual HRESULT get_Value(BSTR* pValue) = 0;
  // An in string stays the caller's by COM convention: an implementation that keeps the text has
  // to copy it and must not free the argument.
  virtual HRESULT put_Value(BSTR value) = 0;
  virtual HRESULT get_TypeDesc(ISTEPTypeDesc** pTypeName) = 0;

 protected:
  ~ISTEPAttributeStr() = default;
};

// First slot 9, DISPIDs from 0x60030000.
inline constexpr IID IID_ISTEPAttributeEnum{0xFF894AFAu, 0x113E, 0x41A5, {0x94, 0xCD, 0x89, 0x53, 0xEE, 0x68, 0xE6, 0xF9}};
// The value is handled by methods here, not by a Value property, so the members don't line up with
// the other typed attributes: slot 9 is SetValue, where ISTEPAttributeBool has get_Value, and
// get_TypeDesc is slot 12 instead of 11. A late-bound client has to call SetValue as a method and
// can't assign to it.
class ISTEPAttributeEnum : public ISTEPAttribute {
 public:
  virtual HRESULT SetValue(BSTR val) = 0;
  virtual HRESULT GetValues(VARIANT* pArray) = 0;
  virtual HRESULT GetEnums(VARIANT* pArray) = 0;
  virtual HRESULT get_TypeDesc(ISTEPTypeDesc** pTypeName) = 0;

 protected:
  ~ISTEPAttributeEnum() = default;
};

// First slot 9, DISPIDs from 0x60030000.
inline constexpr IID IID_ISTEPAttributeInst{0x93F183F3u, 0x89E6, 0x4510, {0xBB, 0x59, 0x6E, 0x9F, 0xC2, 0xB8, 0xAA, 0x22}};
// The value is another instance, so reading it follows a reference in the model. In place of the
// get_TypeDesc of the other typed attributes, slot 11 holds get_Entity, which yields an
// ISTEPEntity.
class ISTEPAttributeInst : public ISTEPAttribute {
 public:
  virtual HRESULT get_Value(ISTEPInstance** pValue) = 0;
  // An in interface pointer is borrowed for the length of the call; by COM rules an implementation
  // that stores it takes its own reference with AddRef.
  virtual HRESULT put_Value(ISTEPInstance* value) = 0;
  virtual HRESULT get_Entity(ISTEPEntity** pEntity) = 0;

 protected:
  ~ISTEPAttributeInst() = default;
};

// First slot 7, DISPIDs from 0x60020000.
inline constexpr IID IID_ISTEPInstance{0x357CC9C5u, 0x3881, 0x4B66, {0x8F, 0x8A, 0x41, 0x7B, 0xAA, 0x2C, 0x24, 0x2A}};
class ISTEPInstance : public IDispatch {
 public:
  // As in ISTEPEntity, the result is the VARIANT_BOOL itself, and the same holds for HasAttribute
  // in the next slot. The six getters that follow return an HRESULT, so the two kinds need
  // different checks at the call.
  virtual VARIANT_BOOL IsDerivedFrom(BSTR entName) = 0;
  virtual VARIANT_BOOL HasAttribute(BSTR entName) = 0;
  virtual HRESULT get_Id(LONG* pId) = 0;
  virtual HRESULT get_entName(BSTR* pEntName) = 0;
  virtual HRESULT get_DispName(BSTR* pDispName) = 0;
  virtual HRESULT get_Entity(ISTEPEntity** ppEntity) = 0;
  virtual HRESULT get_Attributes(ISTEPAttributes** ppAttributes) = 0;
  virtual HRESULT get_IsDeleted(VARIANT_BOOL* pValue) = 0;

 protected:
  ~ISTEPInstance() = default;
};

// First slot 7, DISPIDs from 0x60020000.
inline constexpr IID IID_ISTEPAttributes{0xFF071F17u, 0x8828, 0x4EB2, {0x84, 0x96, 0xCC, 0x1E, 0x72, 0x50, 0xA5, 0x1C}};
class ISTEPAttributes : public IDispatch {
 public:
  virtual HRESULT get_Count(LONG* pCount) = 0;
  virtual HRESULT get__NewEnum(IUnknown** ppUnk) = 0;
  virtual HRESULT Item(const VARIANT& Index, ISTEPAttribute** ppItem) = 0;
  // Yields the common base, through which only IsNull and Name can be reached besides IDispatch.
  // The AttributeAs methods that follow, slots 11 to 20, yield a typed interface directly, so the
  // caller is spared a QueryInterface before using the slots from 9 on.
  virtual HRESULT Attribute(BSTR Name, ISTEPAttribute** ppAttribute) = 0;
  virtual HRESULT AttributeAsBool(BSTR Name, ISTEPAttributeBool** ppAttribute) = 0;
  virtual HRESULT AttributeAsInt(BSTR Name, ISTEPAttributeInt** ppAttribute) = 0;
  virtual HRESULT AttributeAsLogical(BSTR Name, ISTEPAttributeLogical** ppAttribute) = 0;
  virtual HRESULT AttributeAsReal(BSTR Name, ISTEPAttributeReal** ppAttribute) = 0;
  virtual HRESULT AttributeAsStr(BSTR Name, ISTEPAttributeStr** ppAttribute) = 0;
  virtual HRESULT AttributeAsEnum(BSTR Name, ISTEPAttributeEnum** ppAttribute) = 0;
  virtual HRESULT AttributeAsInst(BSTR Name, ISTEPAttributeInst** ppAttribute) = 0;
  virtual HRESULT AttributeAsBinary(BSTR Name, ISTEPAttributeBinary** ppAttribute) = 0;
  virtual HRESULT AttributeAsSelect(BSTR Name, ISTEPAttributeSelect** ppAttribute) = 0;
  virtual HRESULT AttributeAsAggregate(BSTR Name, ISTEPAttributeAggregate** ppAttribute) = 0;

 protected:
  ~ISTEPAttributes() = default;
};

// First slot 9, DISPIDs from 0x60030000.
inline constexpr IID IID_ISTEPAttributeBinary{0x92A625EAu, 0x0879, 0x4A2D, {0x86, 0x02, 0x4C, 0x22, 0xA9, 0x97, 0xA2, 0xD4}};
// get_TypeDesc comes first here, so it is slot 9 and the Value pair slots 10 and 11, unlike
// ISTEPAttributeBool, where Value has 9 and 10. The computed DISPID of Value is therefore
// 0x60030001 for both get and put.
class ISTEPAttributeBinary : public ISTEPAttribute {
 public:
  virtual HRESULT get_TypeDesc(ISTEPTypeDesc** pTypeName) = 0;
  virtual HRESULT get_Value(VARIANT* byteArray) = 0;
  virtual HRESULT put_Value(const VARIANT& value) = 0;

 protected:
  ~ISTEPAttributeBinary() = default;
};

// First slot 9, DISPIDs from 0x60030000.
inline constexpr IID IID_ISTEPAttributeSelect{0xA2F7AB8Du, 0x47D8, 0x4EBC, {0xB1, 0xBA, 0xF5, 0x67, 0xE1, 0x2E, 0x00, 0xC0}};
// Three blocks follow one another: the description of the current choice in slots 9 to 12, sixteen
// getters in 13 to 28 and sixteen setters in 29 to 44. There is one method per kind of value since
// the static type of the value depends on the branch chosen; get_CurrentSelectType gives the kind,
// by which a caller can pick the getter.
class ISTEPAttributeSelect : public ISTEPAttribute {
 public:
  virtual HRESULT get_TypeDesc(ISTEPTypeDesc** pTypeName) = 0;
  virtual HRESULT get_CurrentSelectTypeString(BSTR* pValue) = 0;
  virtual HRESULT get_CurrentSelectType(ATTRTYPE* pValue) = 0;
  virtual HRESULT get_CanBe(VARIANT* pArray) = 0;
  // The getters have two outs, the name and then the value, while the setters take the name as an
  // in string. The methods for instances have no name in either direction.
  virtual HRESULT GetValueAsBool(BSTR* Name, VARIANT_BOOL* pValue) = 0;
  virtual HRESULT GetValueAsInt(BSTR* Name, INT* pValue) = 0;
  virtual HRESULT GetValueAsLogical(BSTR* Name, LOGICAL* pValue) = 0;
  virtual HRESULT GetValueAsReal(BSTR* Name, DOUBLE* pValue) = 0;
  // Both outs are BSTR*, here and in GetValueAsEnum, so exchanging name and value compiles without
  // a warning. Both strings are the caller's to free.
  virtual HRESULT GetValueAsStr(BSTR* Name, BSTR* pValue) = 0;
  virtual HRESULT GetValueAsEnum(BSTR* Name, BSTR* pValue) = 0;
  virtual HRESULT GetValueAsInst(ISTEPInstance** pValue) = 0;
  virtual HRESULT GetValueAsBinary(BSTR* Name, VARIANT* byteArray) = 0;
  // The Aggrs methods put all elements into one VARIANT whatever their kind, so the compiler can't
  // check the element type: nothing in the signature stops a caller from reading integers as
  // reals.
  virtual HRESULT GetValueAsBoolAggrs(BSTR* Name, VARIANT* values) = 0;
  virtual HRESULT GetValueAsIntAggrs(BSTR* Name, VARIANT* values) = 0;
  virtual HRESULT GetValueAsLogicalAggrs(BSTR* Name, VARIANT* values) = 0;
  virtual HRESULT GetValueAsRealAggrs(BSTR* Name, VARIANT* values) = 0;
  virtual HRESULT GetValueAsStrAggrs(BSTR* Name, VARIANT* values) = 0;
  virtual HRESULT GetValueAsEnumAggrs(BSTR* Name, VARIANT* values) = 0;
  // The getters and setters run in parallel, a setter 16 slots after its getter (13 and 29 for
  // Bool), except at the end. Here instances are slot 27 and binaries 28, whereas the setters have
  // binaries in 43 and instances in 44. A setter's slot can't be computed by adding 16 for these
  // two.
  virtual HRESULT GetValueAsInstAggrs(VARIANT* values) = 0;
  virtual HRESULT GetValueAsBinaryAggrs(BSTR* Name, VARIANT* values) = 0;
  virtual HRESULT SetValueAsBool(BSTR Name, VARIANT_BOOL pValue) = 0;
  virtual HRESULT SetValueAsInt(BSTR Name, INT pValue) = 0;
  virtual HRESULT SetValueAsLogical(BSTR Name, LOGICAL pValue) = 0;
  virtual HRESULT SetValueAsReal(BSTR Name, DOUBLE pValue) = 0;
  virtual HRESULT SetValueAsStr(BSTR Name, BSTR pValue) = 0;
  virtual HRESULT SetValueAsEnum(BSTR Name, BSTR pValue) = 0;
  virtual HRESULT SetValueAsInst(ISTEPInstance* pValue) = 0;
  virtual HRESULT SetValueAsBinary(BSTR Name, const VARIANT& byteArray) = 0;
  virtual HRESULT SetValueAsBoolAggrs(BSTR Name, const VARIANT& values) = 0;
  virtual HRESULT SetValueAsIntAggrs(BSTR Name, const VARIANT& values) = 0;
  virtual HRESULT SetValueAsLogicalAggrs(BSTR Name, const VARIANT& values) = 0;
  virtual HRESULT SetValueAsRealAggrs(BSTR Name, const VARIANT& values) = 0;
  virtual HRESULT SetValueAsStrAggrs(BSTR Name, const VARIANT& values) = 0;
  virtual HRESULT SetValueAsEnumAggrs(BSTR Name, const VARIANT& values) = 0;
  virtual HRESULT SetValueAsBinaryAggrs(BSTR Name, const VARIANT& values) = 0;
  virtual HRESULT SetValueAsInstAggrs(const VARIANT& values) = 0;

 protected:
  ~ISTEPAttributeSelect() = default;
};

// First slot 9, DISPIDs from 0x60030000.
inline constexpr IID IID_ISTEPAttributeAggregate{0x20F8EE96u, 0xEE01, 0x41D3, {0x8B, 0xF2, 0xB1, 0xD0, 0x85, 0x7D, 0x81, 0xB1}};
class ISTEPAttributeAggregate : public ISTEPAttribute {
 public:
  virtual HRESULT get_TypeDesc(ISTEPTypeDesc** pTypeName) = 0;
  // The one deleting method that returns a VARIANT_BOOL directly; DeleteByIndex and
  // DeleteByIndices return an HRESULT. Zero means VARIANT_FALSE from this one but S_OK from the
  // others.
  virtual VARIANT_BOOL DeleteAll() = 0;
  virtual HRESULT DeleteByIndex(LONG Index) = 0;
  virtual HRESULT DeleteByIndices(const VARIANT& indices) = 0;
  // Reads and writes the aggregate as a whole through one VARIANT: get_values is slot 13,
  // put_values slot 14, and both have the computed DISPID 0x60030004.
  virtual HRESULT get_values(VARIANT* array) = 0;
  virtual HRESULT put_values(const VARIANT& value) = 0;

 protected:
  ~ISTEPAttributeAggregate() = default;
};

// First slot 7, DISPIDs from 0x60020000.
inline constexpr IID IID_ISTEPInstances{0x6293DE91u, 0xDFB1, 0x432A, {0xA5, 0xE4, 0xF7, 0x7B, 0x7F, 0x19, 0xA9, 0xF8}};
class ISTEPInstances : public IDispatch {
 public:
  virtual HRESULT get_Count(LONG* pCount) = 0;
  virtual HRESULT get__NewEnum(IUnknown** ppUnk) = 0;
  virtual HRESULT Item(const VARIANT& Index, ISTEPInstance** ppItem) = 0;
  // Takes the identifier of an instance, which is a different number from the position that Item
  // accepts in its VARIANT. The parameter is INT while ISTEPInstance::get_Id yields LONG; on
  // Windows both are 32 bits wide.
  virtual HRESULT FindInstance(INT Id, ISTEPInstance** ppInstance) = 0;
  // Unlike the other lookups it yields an array in a VARIANT, not an interface pointer. The flag
  // is a VARIANT_BOOL, so pass VARIANT_TRUE (-1) or VARIANT_FALSE (0) and not the BOOL constant
  // TRUE.
  virtual HRESULT FindInstances(BSTR entityName, VARIANT_BOOL bDerivedFrom, VARIANT* pArray) = 0;
  virtual HRESULT CreateInstance(BSTR entityName, ISTEPInstance** ppInstance) = 0;
  virtual HRESULT DeleteInstance(ISTEPInstance* pInstance) = 0;

 protected:
  ~ISTEPInstances() = default;
};

// First slot 7, DISPIDs from 0x60020000.
inline constexpr IID IID_ISTEPDocument{0xC2ECF497u, 0x1341, 0x495A, {0xB8, 0xA3, 0x85, 0xBE, 0xD7, 0xCD, 0xB8, 0x21}};
class ISTEPDocument : public IDispatch {
 public:
  virtual HRESULT get_SCHEMA(SCHEMA* pValue) = 0;
  // This and the next getter yield the same interface type, so a pointer to ISTEPInstances doesn't
  // show from which of the two it came. Late-bound clients look members up by name, so the
  // spelling is part of the contract just as the slots are.
  virtual HRESULT get_Instnaces(ISTEPInstances** ppInstances) = 0;
  virtual HRESULT get_HeaderInstnaces(ISTEPInstances** ppInstances) = 0;
  virtual HRESULT get_Entities(ISTEPEntities** ppEntities) = 0;
  virtual HRESULT get_TypeDescs(ISTEPTypeDescs** ppDescs) = 0;

 protected:
  ~ISTEPDocument() = default;
};

// First slot 7, DISPIDs from 0x60020000.
inline constexpr IID IID_IRheaView{0x97DDFD44u, 0xFC27, 0x4FCC, {0xB5, 0x92, 0x61, 0x6F, 0xE7, 0xAB, 0xC3, 0x96}};
class IRheaView : public IDispatch {
 public:
  virtual HRESULT Close() = 0;
  virtual HRESULT Activate() = 0;
  virtual HRESULT Redraw() = 0;

 protected:
  ~IRheaView() = default;
};

// First slot 10, DISPIDs from 0x60030000.
inline constexpr IID IID_IRheaView3D{0x8CFB4991u, 0x501B, 0x4E3F, {0x95, 0x96, 0xFD, 0xCB, 0xFD, 0xC8, 0x0F, 0x85}};
// Starts at slot 10, after the three members of IRheaView. IRheaViews::Item yields an IRheaView,
// so a client has to query it for IID_IRheaView3D before using these members, and must expect that
// to fail for a view of another kind.
class IRheaView3D : public IRheaView {
 public:
  virtual HRESULT Vectorize(const VARIANT& inst_or_arrayOfInsts) = 0;
  virtual HRESULT Select(const VARIANT& inst_or_arrayOfInsts) = 0;
  virtual HRESULT Zoom(const VARIANT& inst_or_arrayOfInsts) = 0;
  // The matrix travels as a VARIANT, so neither the number of elements nor their order is fixed by
  // the type. get_ViewMatrix is slot 13 and put_ViewMatrix slot 14, sharing the computed DISPID
  // 0x60030003.
  virtual HRESULT get_ViewMatrix(VARIANT* doubleArray) = 0;
  virtual HRESULT put_ViewMatrix(const VARIANT& value) = 0;

 protected:
  ~IRheaView3D() = default;
};

// First slot 7, DISPIDs from 0x60020000.
inline constexpr IID IID_IRheaViews{0x9194D193u, 0x6805, 0x4824, {0xB4, 0x08, 0xD2, 0x44, 0x0D, 0x6C, 0x1A, 0x1F}};
class IRheaViews : public IDispatch {
 public:
  virtual HRESULT get_Count(LONG* pCount) = 0;
  virtual HRESULT get__NewEnum(IUnknown** ppUnk) = 0;
  virtual HRESULT Item(const VARIANT& Index, IRheaView** ppItem) = 0;

 protected:
  ~IRheaViews() = default;
};

// First slot 7, DISPIDs from 0x60020000.
inline constexpr IID IID_IRheaDocument{0x0EC3A921u, 0x5296, 0x40D7, {0x9C, 0x5E, 0xD3, 0x47, 0x25, 0xC8, 0x23, 0x83}};
class IRheaDocument : public IDispatch {
 public:
  virtual HRESULT UndoMark() = 0;
  virtual HRESULT Undo() = 0;
  virtual HRESULT Redo() = 0;
  virtual HRESULT get_STEPDocument(ISTEPDocument** ppSTEPDocument) = 0;
  virtual HRESULT get_Path(BSTR* pPath) = 0;
  virtual HRESULT get_Utility(IUtility** ppUtility) = 0;
  virtual HRESULT Close() = 0;
  virtual HRESULT Activate() = 0;
  virtual HRESULT Save() = 0;
  virtual HRESULT SaveAs(BSTR Name) = 0;
  virtual HRESULT SendCommand(BSTR command) = 0;
  virtual HRESULT get_Views(IRheaViews** ppViews) = 0;
  virtual HRESULT get_Editor(IEditor** ppEditor) = 0;

 protected:
  ~IRheaDocument() = default;
};

// First slot 7, DISPIDs from 0x60020000.
inline constexpr IID IID_IUtility{0x5E88F2D5u, 0xBE78, 0x40D2, {0x96, 0x72, 0x12, 0xC3, 0x70, 0x06, 0x58, 0x0D}};
class IUtility : public IDispatch {
 public:
  virtual HRESULT Prompt(BSTR Message) = 0;
  virtual HRESULT ProgressBarSetMessage(BSTR Message) = 0;
  // Position and maximum are passed together, and there is no separate call to set the range, so a
  // caller has to supply the maximum with each step.
  virtual HRESULT ProgressBarSetPos(INT pos, INT MaxCount) = 0;
  virtual HRESULT ProgressBarClear() = 0;

 protected:
  ~IUtility() = default;
};

// First slot 7, DISPIDs from 0x60020000.
inline constexpr IID IID_IEditor{0x71D33A83u, 0x9B19, 0x4B2A, {0x88, 0x15, 0xB5, 0xC2, 0x4E, 0xC3, 0x73, 0x70}};
// Each method takes an options object filled in beforehand and hands back a new kind of result.
// GetString and GetKeywords both yield a plain IPromptResult, whose text is the answer; the others
// yield an interface with a Value. None of the result interfaces has a status member, so check the
// HRESULT before using the out pointer.
class IEditor : public IDispatch {
 public:
  virtual HRESULT GetPoint(IPromptPointOptions* pValue, IPromptPointResult** pPromptPointResult) = 0;
  virtual HRESULT GetInteger(IPromptIntegerOptions* pValue, IPromptIntegerResult** pPromptIntegerResult) = 0;
  virtual HRESULT GetDouble(IPromptDoubleOptions* pValue, IPromptDoubleResult** pPromptDoubleResult) = 0;
  virtual HRESULT GetString(IPromptStringOptions* pValue, IPromptResult** pPromptResult) = 0;
  virtual HRESULT GetKeywords(IPromptKeywordOptions* pValue, IPromptResult** pPromptResult) = 0;
  virtual HRESULT GetEntity(IPromptEntityOptions* pValue, IPromptEntityResult** pPromptEntityResult) = 0;

 protected:
  ~IEditor() = default;
};

// First slot 7, DISPIDs from 0x60020000.
inline constexpr IID IID_IPromptOptions{0x6EACEA02u, 0x5896, 0x4EF7, {0xA7, 0x76, 0xD6, 0x4C, 0x5A, 0x10, 0x09, 0x12}};
// Two get and put pairs in slots 7 to 10, so the options interfaces deriving from it start at slot
// 11. The computed DISPIDs are 0x60020000 for Message and 0x60020002 for Keywords.
class IPromptOptions : public IDispatch {
 public:
  virtual HRESULT get_Message(BSTR* pValue) = 0;
  virtual HRESULT put_Message(BSTR value) = 0;
  virtual HRESULT get_Keywords(VARIANT* array) = 0;
  virtual HRESULT put_Keywords(const VARIANT& value) = 0;

 protected:
  ~IPromptOptions() = default;
};

// First slot 11, DISPIDs from 0x60030000.
inline constexpr IID IID_IPromptPointOptions{0x8A81F392u, 0x2EAB, 0x48C6, {0xAA, 0xF3, 0xBA, 0xEE, 0xC7, 0xA6, 0x10, 0x79}};
class IPromptPointOptions : public IPromptOptions {
 public:
  // A flag of its own beside the point, so a client can switch the base point on and off without
  // replacing the object in BasePoint.
  virtual HRESULT get_UseBasePoint(VARIANT_BOOL* pValue) = 0;
  virtual HRESULT put_UseBasePoint(VARIANT_BOOL value) = 0;
  virtual HRESULT get_BasePoint(IGePoint3d** pValue) = 0;
  virtual HRESULT put_BasePoint(IGePoint3d* value) = 0;

 protected:
  ~IPromptPointOptions() = default;
};

// First slot 7, DISPIDs from 0x60020000.
inline constexpr IID IID_IGePoint3d{0xBE037E31u, 0x5149, 0x43FF, {0x88, 0xD1, 0xCD, 0xA3, 0x9D, 0xE4, 0x64, 0xD1}};
// Each coordinate is a get and put pair: x in slots 7 and 8, y in 9 and 10, z in 11 and 12, with
// the computed DISPIDs 0x60020000, 0x60020002 and 0x60020004.
class IGePoint3d : public IDispatch {
 public:
  virtual HRESULT get_x(DOUBLE* pValue) = 0;
  virtual HRESULT put_x(DOUBLE value) = 0;
  virtual HRESULT get_y(DOUBLE* pValue) = 0;
  virtual HRESULT put_y(DOUBLE value) = 0;
  virtual HRESULT get_z(DOUBLE* pValue) = 0;
  virtual HRESULT put_z(DOUBLE value) = 0;

 protected:
  ~IGePoint3d() = default;
};

// First slot 7, DISPIDs from 0x60020000.
inline constexpr IID IID_IPromptPointResult{0x4AE60973u, 0x1EFF, 0x4302, {0xB4, 0x40, 0xEF, 0x99, 0x46, 0xED, 0x45, 0xD7}};
// Derives from IDispatch and not from IPromptResult, so a point result has no StringResult, and
// Value starts at slot 7 instead of 9. Code that handles results in general can't rely on
// IPromptResult here.
class IPromptPointResult : public IDispatch {
 public:
  virtual HRESULT get_Value(IGePoint3d** pValue) = 0;
  virtual HRESULT put_Value(IGePoint3d* value) = 0;

 protected:
  ~IPromptPointResult() = default;
};

// First slot 11, DISPIDs from 0x60030000.
inline constexpr IID IID_IPromptIntegerOptions{0x29532DE6u, 0x0EEA, 0x4C3B, {0x92, 0x14, 0x6C, 0x95, 0xBA, 0x4C, 0x68, 0x3A}};
class IPromptIntegerOptions : public IPromptOptions {
 public:
  // Needed because an INT can't say that it is absent: a DefaultValue of 0 may be a real default.
  // The two limits have no such flag.
  virtual HRESULT get_UseDefaultValue(VARIANT_BOOL* pValue) = 0;
  virtual HRESULT put_UseDefaultValue(VARIANT_BOOL value) = 0;
  virtual HRESULT get_DefaultValue(INT* pValue) = 0;
  virtual HRESULT put_DefaultValue(INT value) = 0;
  // The upper limit comes before the lower: slots 15 and 16 against 17 and 18. Both are plain INT,
  // so mixing up the slots or the DISPIDs 0x60030004 and 0x60030006 would exchange the limits
  // without a type error.
  virtual HRESULT get_UpperLimit(INT* pValue) = 0;
  virtual HRESULT put_UpperLimit(INT value) = 0;
  virtual HRESULT get_LowerLimit(INT* pValue) = 0;
  virtual HRESULT put_LowerLimit(INT value) = 0;

 protected:
  ~IPromptIntegerOptions() = default;
};

// First slot 7, DISPIDs from 0x60020000.
inline constexpr IID IID_IPromptResult{0xB9E64377u, 0x3D99, 0x4A06, {0x8D, 0x12, 0x22, 0x9B, 0xA7, 0x9B, 0x93, 0x5A}};
class IPromptResult : public IDispatch {
 public:
  virtual HRESULT get_StringResult(BSTR* pValue) = 0;
  virtual HRESULT put_StringResult(BSTR value) = 0;

 protected:
  ~IPromptResult() = default;
};

// First slot 9, DISPIDs from 0x60030000.
inline constexpr IID IID_IPromptIntegerResult{0xCEE73308u, 0x99CC, 0x43D7, {0x8A, 0xB3, 0x1B, 0x46, 0x59, 0x11, 0x34, 0x50}};
class IPromptIntegerResult : public IPromptResult {
 public:
  virtual HRESULT get_Value(INT* pValue) = 0;
  virtual HRESULT put_Value(INT value) = 0;

 protected:
  ~IPromptIntegerResult() = default;
};

// First slot 11, DISPIDs from 0x60030000.
inline constexpr IID IID_IPromptDoubleOptions{0xD1EB1A85u, 0x324F, 0x43FD, {0xAC, 0xAD, 0xF6, 0x7B, 0xB4, 0x8F, 0x08, 0x6E}};
// The same names and slots as IPromptIntegerOptions, but with 8-byte DOUBLE values in place of
// 4-byte INT. The two are unrelated beyond their common base IPromptOptions.
class IPromptDoubleOptions : public IPromptOptions {
 public:
  virtual HRESULT get_UseDefaultValue(VARIANT_BOOL* pValue) = 0;
  virtual HRESULT put_UseDefaultValue(VARIANT_BOOL value) = 0;
  virtual HRESULT get_DefaultValue(DOUBLE* pValue) = 0;
  virtual HRESULT put_DefaultValue(DOUBLE value) = 0;
  virtual HRESULT get_UpperLimit(DOUBLE* pValue) = 0;
  virtual HRESULT put_UpperLimit(DOUBLE value) = 0;
  virtual HRESULT get_LowerLimit(DOUBLE* pValue) = 0;
  virtual HRESULT put_LowerLimit(DOUBLE value) = 0;

 protected:
  ~IPromptDoubleOptions() = default;
};

// First slot 9, DISPIDs from 0x60030000.
inline constexpr IID IID_IPromptDoubleResult{0x315A439Eu, 0x7A3A, 0x4FC4, {0x92, 0xCD, 0xAF, 0xBF, 0x9E, 0xE7, 0x5F, 0x73}};
class IPromptDoubleResult : public IPromptResult {
 public:
  virtual HRESULT get_Value(DOUBLE* pValue) = 0;
  virtual HRESULT put_Value(DOUBLE value) = 0;

 protected:
  ~IPromptDoubleResult() = default;
};

// First slot 11, DISPIDs from 0x60030000.
inline constexpr IID IID_IPromptStringOptions{0x8F64207Cu, 0x2E32, 0x4BC4, {0x98, 0xA7, 0xB8, 0x88, 0x6A, 0xE4, 0xDA, 0x81}};
class IPromptStringOptions : public IPromptOptions {
 public:
  virtual HRESULT get_UseDefaultValue(VARIANT_BOOL* pValue) = 0;
  virtual HRESULT put_UseDefaultValue(VARIANT_BOOL value) = 0;
  virtual HRESULT get_DefaultValue(BSTR* pValue) = 0;
  virtual HRESULT put_DefaultValue(BSTR value) = 0;

 protected:
  ~IPromptStringOptions() = default;
};

// First slot 11, DISPIDs from 0x60030000.
inline constexpr IID IID_IPromptKeywordOptions{0x159CE9DCu, 0x03C0, 0x45A3, {0x90, 0xC0, 0xB9, 0x2D, 0x3F, 0xDB, 0x1C, 0xEB}};
// Declares the same members as IPromptStringOptions but is a type of its own with its own IID, so
// GetKeywords doesn't accept string options. The list of keywords is in the inherited Keywords
// property; only the default is added here.
class IPromptKeywordOptions : public IPromptOptions {
 public:
  virtual HRESULT get_UseDefaultValue(VARIANT_BOOL* pValue) = 0;
  virtual HRESULT put_UseDefaultValue(VARIANT_BOOL value) = 0;
  virtual HRESULT get_DefaultValue(BSTR* pValue) = 0;
  virtual HRESULT put_DefaultValue(BSTR value) = 0;

 protected:
  ~IPromptKeywordOptions() = default;
};

// First slot 11, DISPIDs from 0x60030000.
inline constexpr IID IID_IPromptEntityOptions{0x95365589u, 0x6EAA, 0x4589, {0x97, 0x18, 0x5E, 0xF0, 0x40, 0x40, 0x0E, 0xC3}};
// Adds no member, so its vtable ends at slot 10 like that of IPromptOptions, and the first slot 11
// stays unused. It exists as a separate type and IID so that GetEntity can ask for options of its
// own kind.
class IPromptEntityOptions : public IPromptOptions {
 protected:
  ~IPromptEntityOptions() = default;
};

// First slot 9, DISPIDs from 0x60030000.
inline constexpr IID IID_IPromptEntityResult{0xB4BE412Au, 0xA39B, 0x4318, {0x84, 0x67, 0xAE, 0x6A, 0x40, 0x73, 0x61, 0x69}};
class IPromptEntityResult : public IPromptResult {
 public:
  virtual HRESULT get_Value(ISTEPInstance** pValue) = 0;
  virtual HRESULT put_Value(ISTEPInstance* value) = 0;

 protected:
  ~IPromptEntityResult() = default;
};

// First slot 7, DISPIDs from 0x60020000.
inline constexpr IID IID_IRheaDocuments{0x81BC558Eu, 0xAC0A, 0x417E, {0xAE, 0xFF, 0xFB, 0x6B, 0xD3, 0x54, 0xFE, 0x47}};
class IRheaDocuments : public IDispatch {
 public:
  virtual HRESULT get_Count(LONG* pCount) = 0;
  virtual HRESULT get__NewEnum(IUnknown** ppUnk) = 0;
  virtual HRESULT Item(const VARIANT& Index, IRheaDocument** ppItem) = 0;
  virtual HRESULT Open(BSTR Name, IRheaDocument** ppDocument) = 0;
  virtual HRESULT Add(IRheaDocument** ppDocument) = 0;
  // Belongs to the collection and is slot 12; IRheaDocument has a Close of its own in slot 13. A
  // late-bound call to Close therefore depends on which of the two objects the client holds.
  virtual HRESULT Close() = 0;

 protected:
  ~IRheaDocuments() = default;
};

// First slot 7, DISPIDs from 0x60020000.
inline constexpr IID IID_IRheaApplication{0x230C4ECCu, 0xF0D8, 0x4A1E, {0x88, 0x75, 0x21, 0x97, 0x71, 0xF7, 0x48, 0x4B}};
class IRheaApplication : public IDispatch {
 public:
  virtual HRESULT get_Documents(IRheaDocuments** ppDocuments) = 0;
  virtual HRESULT get_ActiveDocument(IRheaDocument** ppDocument) = 0;
  virtual HRESULT GetVariable(BSTR Name, VARIANT* Value) = 0;
  virtual HRESULT SetVariable(BSTR Name, const VARIANT& Value) = 0;
  // The answer comes through the out parameter here, not as the return value as in
  // ISTEPInstance::HasAttribute. Check the HRESULT first and then the flag: S_OK only says that
  // the question was answered.
  virtual HRESULT IsExistVariable(BSTR Name, VARIANT_BOOL* pValue) = 0;
  virtual HRESULT Quit() = 0;

 protected:
  ~IRheaApplication() = default;
};

// First slot 7, DISPIDs from 0x60020000.
inline constexpr IID IID_IGePoint2d{0xF4B4B49Fu, 0x29F2, 0x4C68, {0x94, 0x18, 0xFE, 0x97, 0x26, 0xC6, 0xEA, 0x72}};
// Not a base of IGePoint3d, although x and y have the same slots 7 to 10 in both. A 2D point can't
// be passed where IGePoint3d is expected, such as put_BasePoint.
class IGePoint2d : public IDispatch {
 public:
  virtual HRESULT get_x(DOUBLE* pValue) = 0;
  virtual HRESULT put_x(DOUBLE value) = 0;
  virtual HRESULT get_y(DOUBLE* pValue) = 0;
  virtual HRESULT put_y(DOUBLE value) = 0;

 protected:
  ~IGePoint2d() = default;
};

// Class identifiers, for creating an object; the IIDs above choose an interface on it. Both types
// are plain GUIDs, so exchanging them in a call isn't caught by the compiler. A constant here
// doesn't mean that a client can create the class: that depends on the classFactory flag in the
// table.
inline constexpr CLSID CLSID_STEPInstance{0x7F9CD811u, 0x7FC9, 0x4706, {0xB7, 0x77, 0x4E, 0xF8, 0xD2, 0x1A, 0x75, 0x0D}};
inline constexpr CLSID CLSID_STEPTypeDesc{0xC7B30122u, 0x9FBC, 0x4781, {0x88, 0xC1, 0x6C, 0x49, 0x0B, 0x25, 0x28, 0x70}};
inline constexpr CLSID CLSID_STEPTypeDescs{0xE071CFFFu, 0x2563, 0x4E6E, {0x8B, 0x82, 0x53, 0x60, 0x40, 0xD7, 0x5C, 0xD5}};
inline constexpr CLSID CLSID_STEPEntity{0x0821AD35u, 0x1A54, 0x4A87, {0xA3, 0x3E, 0x61, 0x75, 0x4E, 0xB5, 0xEE, 0x9E}};
inline constexpr CLSID CLSID_STEPEntities{0xF1D86492u, 0x3A5A, 0x43E5, {0x8C, 0x9B, 0x69, 0xCC, 0x00, 0xE6, 0xE9, 0xDF}};
inline constexpr CLSID CLSID_STEPAttribute{0xD449256Eu, 0x46C1, 0x4A78, {0xB2, 0x71, 0x95, 0x73, 0xAC, 0x20, 0x78, 0x10}};
inline constexpr CLSID CLSID_STEPAttributeBool{0x50CA879Fu, 0xE16F, 0x4872, {0x86, 0xB4, 0x58, 0x14, 0x88, 0x28, 0x60, 0x7C}};
inline constexpr CLSID CLSID_STEPAttributeInt{0x758980F8u, 0xF271, 0x4A17, {0x9B, 0xB9, 0x00, 0x28, 0x7C, 0xAF, 0x3F, 0xC6}};
inline constexpr CLSID CLSID_STEPAttributeLogical{0x82544967u, 0xCDE5, 0x4EC6, {0x9A, 0xA6, 0x7A, 0x88, 0x4B, 0x2D, 0xD0, 0x25}};
inline constexpr CLSID CLSID_STEPAttributeReal{0x542BEE9Du, 0x5377, 0x42CD, {0xBD, 0x64, 0xA2, 0xDE, 0x83, 0xF7, 0x83, 0xE3}};
inline constexpr CLSID CLSID_STEPAttributeStr{0x06E3D699u, 0xFC3C, 0x4269, {0x89, 0xCF, 0xB1, 0xE4, 0xDC, 0xAE, 0x57, 0x56}};
inline constexpr CLSID CLSID_STEPAttributeEnum{0x0CCD07B1u, 0xA266, 0x42DF, {0x93, 0x84, 0x08, 0xE4, 0xFB, 0x40, 0x1D, 0x6C}};
inline constexpr CLSID CLSID_STEPAttributeInst{0x6226C0E2u, 0x68CB, 0x42EB, {0x9B, 0xCD, 0x94, 0x25, 0x3B, 0x82, 0xE1, 0xC5}};
inline constexpr CLSID CLSID_STEPAttributeBinary{0x9DB0938Au, 0x4DA6, 0x4E57, {0x94, 0x67, 0x2B, 0x26, 0x6F, 0xC7, 0xE9, 0x52}};
inline constexpr CLSID CLSID_STEPAttributeSelect{0x0A86DDE1u, 0x13A9, 0x425A, {0x99, 0x0E, 0x73, 0xBE, 0x78, 0xC2, 0x4F, 0x7B}};
inline constexpr CLSID CLSID_STEPAttributeAggregate{0xD445F540u, 0x2647, 0x478B, {0x93, 0x9A, 0xEB, 0x39, 0x7D, 0x44, 0xE5, 0xB9}};
inline constexpr CLSID CLSID_STEPAttributes{0x8D18FF3Du, 0xE365, 0x471A, {0x82, 0xD2, 0xDA, 0x20, 0x4B, 0xD2, 0x2C, 0x01}};
inline constexpr CLSID CLSID_STEPInstances{0x01325406u, 0xDD6B, 0x48EE, {0x86, 0xA6, 0x12, 0x00, 0xD7, 0x2B, 0x6D, 0x91}};
inline constexpr CLSID CLSID_RheaView{0x087EEFD1u, 0x8429, 0x456F, {0x9E, 0x5B, 0x47, 0x8A, 0x3B, 0xE3, 0x39, 0x4F}};
inline constexpr CLSID CLSID_RheaView3D{0xB849CB4Eu, 0x7DAA, 0x42F0, {0x84, 0x14, 0xC8, 0x05, 0x5D, 0x1F, 0xA3, 0x31}};
inline constexpr CLSID CLSID_RheaViews{0x9B1BA429u, 0xC4AF, 0x4D31, {0xAF, 0x8F, 0x0C, 0x70, 0x8D, 0x46, 0x4F, 0xBA}};
inline constexpr CLSID CLSID_STEPDocument{0x26C68288u, 0x2799, 0x411B, {0xB7, 0x37, 0x3B, 0x59, 0x2C, 0xDC, 0x2B, 0xD6}};
inline constexpr CLSID CLSID_RheaDocument{0x79193301u, 0xCD96, 0x4CCB, {0x87, 0x5C, 0x62, 0xF9, 0x16, 0x2D, 0x56, 0xC6}};
inline constexpr CLSID CLSID_RheaDocuments{0x5DDE509Fu, 0x28B4, 0x4A9C, {0xAD, 0xD4, 0xA7, 0xD8, 0x74, 0xCC, 0x84, 0x3C}};
inline constexpr CLSID CLSID_RheaApplication{0xCEED2BA2u, 0xA0ED, 0x454D, {0x8B, 0xA6, 0x2C, 0x2C, 0x7C, 0x6F, 0x5B, 0x5E}};
inline constexpr CLSID CLSID_Utility{0x3915A208u, 0xFC17, 0x4578, {0xBA, 0x69, 0x26, 0xE4, 0x70, 0xBA, 0xA6, 0xB2}};
inline constexpr CLSID CLSID_Editor{0x555904C4u, 0x00B4, 0x4948, {0xBA, 0x7A, 0xFE, 0xB3, 0xCB, 0x79, 0xC9, 0x7B}};
inline constexpr CLSID CLSID_GePoint2d{0xD1B6FBC3u, 0xED16, 0x48DB, {0xB7, 0x61, 0xD8, 0x9A, 0x6F, 0xFC, 0x7D, 0xF4}};
inline constexpr CLSID CLSID_GePoint3d{0xE77448E9u, 0x97E1, 0x4069, {0xAA, 0xBB, 0x1A, 0x93, 0xC7, 0xA4, 0xDB, 0x19}};
// No interface above has a member that yields an options object, so a client can't get the
// arguments of the IEditor calls by navigating from the application; it has to go by these class
// identifiers.
inline constexpr CLSID CLSID_PromptOptions{0x707124D2u, 0x7B90, 0x4CD0, {0x83, 0x8E, 0x01, 0x6B, 0xC7, 0xB3, 0x6D, 0xE2}};
inline constexpr CLSID CLSID_PromptIntegerOptions{0x6A61D74Cu, 0x279E, 0x490E, {0x9A, 0x7D, 0x18, 0xFE, 0xCB, 0x88, 0xCF, 0xA9}};
inline constexpr CLSID CLSID_PromptDoubleOptions{0xAEFDE44Fu, 0x7674, 0x4FB6, {0xB0, 0xC3, 0x4A, 0x86, 0x88, 0x23, 0xBC, 0xCD}};
inline constexpr CLSID CLSID_PromptStringOptions{0x1A5F27E4u, 0x8F2C, 0x4DEA, {0x94, 0x7F, 0x70, 0xAB, 0x21, 0xEC, 0x28, 0x27}};
inline constexpr CLSID CLSID_PromptKeywordOptions{0x0D020A63u, 0x668B, 0x4EBB, {0x99, 0x89, 0xAD, 0xBC, 0xBD, 0x77, 0xC5, 0xDF}};
inline constexpr CLSID CLSID_PromptEntityOptions{0x13C9F6EBu, 0x8BE8, 0x480F, {0xBA, 0x5D, 0xA8, 0xDC, 0x1D, 0x3D, 0x1D, 0xA5}};
inline constexpr CLSID CLSID_PromptPointOptions{0xCAFECE5Bu, 0xF3DF, 0x4FCC, {0xB7, 0xB0, 0xEE, 0xAF, 0x4B, 0x36, 0x72, 0x55}};
inline constexpr CLSID CLSID_PromptResult{0x357E4547u, 0x5465, 0x4F88, {0xBC, 0x69, 0x40, 0x00, 0x9F, 0xAC, 0xFA, 0x5C}};
inline constexpr CLSID CLSID_PromptIntegerResult{0x4ACFCA30u, 0x5D49, 0x4B34, {0x95, 0x87, 0x66, 0x39, 0x54, 0x55, 0x2A, 0x43}};
inline constexpr CLSID CLSID_PromptDoubleResult{0xEA2FCAF2u, 0x87F1, 0x4539, {0x8C, 0xFE, 0xAD, 0x0B, 0x97, 0x67, 0xB9, 0xE5}};
inline constexpr CLSID CLSID_PromptEntityResult{0x3C2F7CD2u, 0x0FF6, 0x4B59, {0x89, 0xDD, 0x9A, 0xA6, 0x4B, 0xD7, 0xAF, 0x58}};
inline constexpr CLSID CLSID_PromptPointResult{0xBB19200Cu, 0xF97F, 0x4686, {0xAE, 0xCB, 0x6A, 0x4F, 0xE4, 0xCB, 0x73, 0x1B}};

}  // namespace LibComServer
