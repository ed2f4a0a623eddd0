// Automation values: VARIANT with its type codes, BSTR texts and SAFEARRAY arrays.
//
// The layout of names follows the automation interface that the system's automation code was written
// against (vt, lVal, dblVal, bstrVal, parray, VT_BYREF ...), but the type is our own value type:
// - A VARIANT owns what it holds (a BSTR, a SAFEARRAY) unless VT_BYREF is set; copying copies deeply,
//   destruction and VariantClear release. A VT_BYREF variant only points at its value and never frees it.
// - BSTR is a length-prefixed wide text (OLECHAR is wchar_t here); a null BSTR is the empty text.
// - SAFEARRAY keeps its bounds dimension by dimension, first dimension first; its element functions take
//   one index per dimension, the first for the last dimension, as the automation interface does.
// - VT_UNKNOWN and VT_DISPATCH values hold a counted reference to an object (our own IUnknown and IDispatch):
//   a copy adds a reference, VariantClear releases it; so do arrays of those types for their elements.
// Failures are reported as HRESULT values, as the interface does; only allocation failures throw.
#pragma once

#include <cstdint>
#include <vector>

#include "LibPlatform/WinTypes.h"

using SHORT = int16_t;
using USHORT = uint16_t;
using CHAR = char;
using INT = int;
using FLOAT = float;
using DOUBLE = double;
using DATE = double;  // days since 30 December 1899
using HRESULT = int32_t;
using SCODE = int32_t;
using VARTYPE = uint16_t;
using VARIANT_BOOL = int16_t;
using OLECHAR = wchar_t;
using BSTR = OLECHAR*;

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

constexpr HRESULT S_OK = 0;
constexpr HRESULT NOERROR = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT DISP_E_UNKNOWNINTERFACE = static_cast<HRESULT>(0x80020001u);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
constexpr HRESULT DISP_E_PARAMNOTFOUND = static_cast<HRESULT>(0x80020004u);
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006u);
constexpr HRESULT DISP_E_NONAMEDARGS = static_cast<HRESULT>(0x80020007u);
constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009u);
constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000Eu);
constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = static_cast<HRESULT>(0x8002802Bu);
constexpr HRESULT TYPE_E_LIBNOTREGISTERED = static_cast<HRESULT>(0x8002801Du);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT DISP_E_BADVARTYPE = static_cast<HRESULT>(0x80020008u);
constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005u);
constexpr HRESULT DISP_E_BADINDEX = static_cast<HRESULT>(0x8002000Bu);
constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000Au);
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// Type codes of the automation interface.
enum VARENUM : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_CY = 6,
  VT_DATE = 7,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UNKNOWN = 13,
  VT_DECIMAL = 14,
  VT_I1 = 16,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_UI4 = 19,
  VT_I8 = 20,
  VT_UI8 = 21,
  VT_INT = 22,
  VT_UINT = 23,
  VT_VOID = 24,
  VT_HRESULT = 25,
  VT_ARRAY = 0x2000,
  VT_BYREF = 0x4000,
  VT_TYPEMASK = 0x0FFF,
};

// Identifiers of interfaces, classes and libraries.
struct GUID {
  uint32_t Data1 = 0;
  uint16_t Data2 = 0;
  uint16_t Data3 = 0;
  uint8_t Data4[8] = {};
};
using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
bool operator==(const GUID& a, const GUID& b);
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
bool operator<(const GUID& a, const GUID& b);

// The braced text "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper-case hexadecimal, 39 characters with the NUL).
// Returns the number of characters written with the NUL, or 0 when text cannot hold them.
int StringFromGUID2(REFGUID guid, OLECHAR* text, int capacity);
// Reads the braced text, hexadecimal digits in either case; E_INVALIDARG for anything else (the GUID is then
// left unchanged). CLSIDFromString is the same reading.
HRESULT IIDFromString(const OLECHAR* text, IID* guid);
HRESULT CLSIDFromString(const OLECHAR* text, CLSID* guid);

extern const IID IID_NULL;
extern const IID IID_IUnknown;   // {00000000-0000-0000-C000-000000000046}
extern const IID IID_IDispatch;  // {00020400-0000-0000-C000-000000000046}

using LCID = DWORD;
using DISPID = LONG;
using MEMBERID = DISPID;
constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_VALUE = 0;
constexpr DISPID DISPID_PROPERTYPUT = -3;
constexpr DISPID DISPID_NEWENUM = -4;
constexpr WORD DISPATCH_METHOD = 1;
constexpr WORD DISPATCH_PROPERTYGET = 2;
constexpr WORD DISPATCH_PROPERTYPUT = 4;
constexpr WORD DISPATCH_PROPERTYPUTREF = 8;

struct VARIANT;
class ITypeInfo;

// The arguments of a late-bound call: in reverse order, named ones first, as the automation interface has them.
struct DISPPARAMS {
  VARIANT* rgvarg = nullptr;
  DISPID* rgdispidNamedArgs = nullptr;
  UINT cArgs = 0;
  UINT cNamedArgs = 0;
};

// What a failed late-bound call tells its caller.
struct EXCEPINFO {
  WORD wCode = 0;
  WORD wReserved = 0;
  BSTR bstrSource = nullptr;
  BSTR bstrDescription = nullptr;
  BSTR bstrHelpFile = nullptr;
  DWORD dwHelpContext = 0;
  void* pvReserved = nullptr;
  void* pfnDeferredFillIn = nullptr;
  SCODE scode = 0;
};

// The base of every automation object: interface query and reference count. An object is never deleted
// through this interface (its destructor is not virtual here); its last Release ends it.
class IUnknown {
 public:
  virtual HRESULT QueryInterface(REFIID riid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  IUnknown() = default;
  IUnknown(const IUnknown&) = default;
  IUnknown& operator=(const IUnknown&) = default;
  ~IUnknown() = default;
};

// Late binding: members found by name and called by dispatch identifier.
class IDispatch : public IUnknown {
 public:
  virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
  virtual HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) = 0;
  virtual HRESULT GetIDsOfNames(REFIID riid, OLECHAR** names, UINT count, LCID lcid, DISPID* dispids) = 0;
  virtual HRESULT Invoke(DISPID dispid, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                         EXCEPINFO* exception, UINT* argError) = 0;

 protected:
  ~IDispatch() = default;
};

struct SAFEARRAY;

struct VARIANT {
  VARTYPE vt = VT_EMPTY;
  union {
    LONGLONG llVal;
    LONG lVal;
    BYTE bVal;
    SHORT iVal;
    FLOAT fltVal;
    DOUBLE dblVal;
    VARIANT_BOOL boolVal;
    SCODE scode;
    DATE date;
    BSTR bstrVal;
    SAFEARRAY* parray;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    CHAR cVal;
    USHORT uiVal;
    ULONG ulVal;
    ULONGLONG ullVal;
    INT intVal;
    UINT uintVal;
    // VT_BYREF: the variant points at a value that it does not own.
    BYTE* pbVal;
    SHORT* piVal;
    LONG* plVal;
    LONGLONG* pllVal;
    FLOAT* pfltVal;
    DOUBLE* pdblVal;
    VARIANT_BOOL* pboolVal;
    BSTR* pbstrVal;
    SAFEARRAY** pparray;
    IUnknown** ppunkVal;
    IDispatch** ppdispVal;
    VARIANT* pvarVal;
    void* byref;
  };

  VARIANT() : llVal(0) {}
  VARIANT(const VARIANT& other);  // deep copy; throws std::bad_alloc
  VARIANT(VARIANT&& other) noexcept;
  VARIANT& operator=(const VARIANT& other);
  VARIANT& operator=(VARIANT&& other) noexcept;
  ~VARIANT();
};

struct SAFEARRAYBOUND {
  ULONG cElements = 0;
  LONG lLbound = 0;
};

// Create arrays only with SafeArrayCreate or SafeArrayCreateVector and release them with SafeArrayDestroy.
struct SAFEARRAY {
  USHORT cDims = 0;
  VARTYPE vt = VT_EMPTY;               // element type
  std::vector<SAFEARRAYBOUND> bounds;  // bounds[0] is the first dimension
  std::vector<VARIANT> elements;       // each holds one element of type vt (any type for VT_VARIANT)
};

// Variants
void VariantInit(VARIANT* v);                            // VT_EMPTY without releasing anything
HRESULT VariantClear(VARIANT* v);                        // releases what v owns, then VT_EMPTY
HRESULT VariantCopy(VARIANT* dest, const VARIANT* src);  // clears dest, then copies src deeply
// Converts src into the type vt and stores the result in dest (dest may be src; on failure dest is unchanged).
// Conversions among VT_BSTR, VT_I2, VT_I4, VT_I8, VT_UI4, VT_R4, VT_R8 and VT_BOOL, from VT_EMPTY (0, false,
// the empty text) and through VT_BYREF of those types. Numbers are text in the C locale whatever the process
// locale: integers in decimal, reals in the shortest form that reads back to the same value; texts are read
// with blanks around them allowed. Reals become integers rounded to the nearest, halves to even; booleans are
// the numbers -1 (true) and 0, and read as non-zero; a text reads as a boolean "true" or "false" (any case) or a
// number. DISP_E_TYPEMISMATCH: a text that is not such a value, or a type outside the list; DISP_E_OVERFLOW: a
// value outside the range of vt. flags is taken for the interface's sake; no flag changes anything here.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, USHORT flags, VARTYPE vt);

// Texts
BSTR SysAllocString(const OLECHAR* text);                  // null for a null text
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);  // text may be null: length NULs
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);  // 0 for null

// Arrays. Element types: VT_I1, VT_UI1, VT_I2, VT_UI2, VT_I4, VT_UI4, VT_INT, VT_UINT, VT_I8, VT_UI8,
// VT_R4, VT_R8, VT_DATE, VT_ERROR, VT_BOOL, VT_BSTR, VT_UNKNOWN, VT_DISPATCH and VT_VARIANT; any other gives null.
// Dimensions are numbered from 1; element indices are given as for the automation interface: one LONG per
// dimension, the first for the last dimension (for a vector simply the index).
SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, const SAFEARRAYBOUND* bounds);
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG count);
HRESULT SafeArrayDestroy(SAFEARRAY* array);
HRESULT SafeArrayCopy(const SAFEARRAY* array, SAFEARRAY** copy);
UINT SafeArrayGetDim(const SAFEARRAY* array);
HRESULT SafeArrayGetVartype(const SAFEARRAY* array, VARTYPE* vt);
HRESULT SafeArrayGetLBound(const SAFEARRAY* array, UINT dim, LONG* bound);
HRESULT SafeArrayGetUBound(const SAFEARRAY* array, UINT dim, LONG* bound);
// value points at a variable of the element's C type (for VT_BSTR a BSTR, for VT_VARIANT a VARIANT, for
// VT_DISPATCH an IDispatch*). Get hands out a copy (a new BSTR, a deep-copied VARIANT, an object pointer with
// a reference added) that the caller owns; Put stores a copy (adding a reference, releasing the one replaced).
HRESULT SafeArrayGetElement(const SAFEARRAY* array, const LONG* indices, void* value);
HRESULT SafeArrayPutElement(SAFEARRAY* array, const LONG* indices, const void* value);
