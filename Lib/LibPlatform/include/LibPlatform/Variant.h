// Automation values: VARIANT with its type codes, BSTR texts and SAFEARRAY arrays.
//
// The layout of names follows the automation interface that the system's automation code was written
// against (vt, lVal, dblVal, bstrVal, parray, VT_BYREF ...), but the type is our own value type:
// - A VARIANT owns what it holds (a BSTR, a SAFEARRAY) unless VT_BYREF is set; copying copies deeply,
//   destruction and VariantClear release. A VT_BYREF variant only points at its value and never frees it.
// - BSTR is a length-prefixed wide text (OLECHAR is wchar_t here); a null BSTR is the empty text.
// - SAFEARRAY keeps its bounds dimension by dimension, first dimension first; its element functions take
//   one index per dimension, the first for the last dimension, as the automation interface does.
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
// VT_R4, VT_R8, VT_DATE, VT_ERROR, VT_BOOL, VT_BSTR and VT_VARIANT; any other gives null.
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
// value points at a variable of the element's C type (for VT_BSTR a BSTR, for VT_VARIANT a VARIANT).
// Get hands out a copy (a new BSTR, a deep-copied VARIANT) that the caller owns; Put stores a copy.
HRESULT SafeArrayGetElement(const SAFEARRAY* array, const LONG* indices, void* value);
HRESULT SafeArrayPutElement(SAFEARRAY* array, const LONG* indices, const void* value);
