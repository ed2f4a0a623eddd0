// Conversions between automation values (VARIANT, BSTR, SAFEARRAY, IDispatch) and the system's own: texts, switches,
// points, matrices and lists. Every automation object and the system variables' VARIANT operations use these, so
// their accepted types and messages are what automation clients see.
//
// An array of X means VT_ARRAY|X and, where said, VT_ARRAY|VT_BYREF|X (its SAFEARRAY reached through one more
// pointer). Arrays made here have lower bound 0 in every dimension; arrays read may have any bounds and are read
// from the lower to the upper bound.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "Lib3d/Ge3d/Matrix2d.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "LibPlatform/CString.h"
#include "LibPlatform/Variant.h"

namespace UTIL {

// ---- Single values: a value of another type throws GE3D::Exception with the text given.

// VT_BSTR only (a null BSTR is the empty text): "The input variant parameter is not of string type."
CString ConvAsStr(const VARIANT& v);
// VT_I2, VT_I4: not 0. VT_BOOL: VARIANT_TRUE (-1) only. VT_BSTR: "yes" and "true" are true, "no" and "false" false,
// without regard to case; another text: "The input variant parameter \"<text>\"is not of bool type.". Any other
// type: "The input variant parameter is not of bool type."
bool ConvAsBool(const VARIANT& v);
// A one-dimensional array of VT_R8 (also by reference) with exactly 2, 3, 9 or 16 readable elements; matrices are
// filled row by row (translation in the last column). Otherwise "The input value cannot be converted to a two
// dimensional point type." (three dimensional point, two / three dimensional matrix).
GE3D::Point2d ConvAsPoint2d(const VARIANT& v);
GE3D::Point3d ConvAsPoint3d(const VARIANT& v);
GE3D::Matrix2d ConvAsMatrix2d(const VARIANT& v);
GE3D::Matrix3d ConvAsMatrix3d(const VARIANT& v);

// A VT_BSTR holding a copy of the text. A copy that cannot be allocated throws std::bad_alloc (so do the others).
VARIANT ConvStrToVariant(const CString& text);
// A new copy of the text through out; E_POINTER when out is null, else S_OK.
HRESULT ConvStrToBstr(const CString& text, BSTR* out);
// The same of UTF-8 text, converted once straight into the new BSTR (a text of any length).
HRESULT ConvUtf8ToBstr(std::string_view text, BSTR* out);
// A copy of the text; a null BSTR is the empty text.
CString ConvBstrToStr(BSTR text);

// ---- Array readers: E_INVALIDARG when the VARIANT is not such a one-dimensional array (also by reference) or its
// bounds cannot be read, else S_OK. The list is emptied first unless said otherwise.

HRESULT ConvAsBools(const VARIANT& v, std::vector<bool>& values);         // VT_BOOL; not 0 is true
HRESULT ConvAsInts(const VARIANT& v, std::vector<std::int32_t>& values);  // VT_I4
HRESULT ConvAsReals(const VARIANT& v, std::vector<double>& values);       // VT_R8
HRESULT ConvAsBytes(const VARIANT& v, std::vector<BYTE>& values);         // VT_UI1
HRESULT ConvAsVariants(const VARIANT& v, std::vector<VARIANT>& values);   // VT_VARIANT, copies
// VT_BSTR, appended to the list, which is never emptied; any other type leaves it unchanged and gives S_OK.
HRESULT ConvAsStrs(const VARIANT& v, std::vector<CString>& values);
// A two-dimensional array of VT_VARIANT: one row per index of dimension 1, holding the elements of dimension 2 in
// order. An element that cannot be read ends with E_INVALIDARG; the rows completed before it stay.
HRESULT ConvAsVariantRows(const VARIANT& v, std::vector<std::vector<VARIANT>>& rows);
// An array of VT_VARIANT whose every element is an array of VT_UI1 (each also by reference). An element of another
// type ends with E_INVALIDARG; the lists completed before it stay.
HRESULT ConvAsByteArrays(const VARIANT& v, std::vector<std::vector<BYTE>>& lists);
// VT_DISPATCH: each pointer with one reference added, which the caller owns. The pointers already in the list are
// released first.
HRESULT ConvAsDispatches(const VARIANT& v, std::vector<IDispatch*>& objects);

// ---- Array builders: one dimension unless said otherwise, lower bound 0.

VARIANT ConvRealsToVariant(const std::vector<double>& values);       // VT_R8
VARIANT ConvIntsToVariant(const std::vector<std::int32_t>& values);  // VT_I4
// VT_I4; a value outside 32 bits throws PLATFORM::ComError (DISP_E_OVERFLOW).
VARIANT ConvIntsToVariant(const std::vector<std::int64_t>& values);
VARIANT ConvBytesToVariant(const std::vector<BYTE>& values);  // VT_UI1
VARIANT ConvBoolsToVariant(const std::vector<bool>& values);  // VT_BOOL: -1 for true, 0 for false
// The out VARIANT is cleared first. E_POINTER when it is null, E_FAIL when the array cannot be made, else S_OK.
HRESULT ConvStrsToVariant(const std::vector<CString>& values, VARIANT* out);            // VT_BSTR copies
HRESULT ConvDispatchesToVariant(const std::vector<IDispatch*>& objects, VARIANT* out);  // VT_DISPATCH, counted
// Two dimensions of VT_UI1: dimension 1 of size 2, dimension 2 of one index per list; element (k, r) is byte k of
// list r. E_POINTER for a null out, E_INVALIDARG for a list of fewer than two bytes, E_OUTOFMEMORY when the
// array cannot be made.
HRESULT ConvBytePairsToVariant(const std::vector<std::vector<BYTE>>& lists, VARIANT* out);
// Two dimensions of VT_VARIANT: dimension 1 of one index per row, dimension 2 of size 2; element (r, k) is a copy of
// VARIANT k of row r. Errors as ConvBytePairsToVariant's.
HRESULT ConvVariantPairsToVariant(const std::vector<std::vector<VARIANT>>& rows, VARIANT* out);

}  // namespace UTIL
