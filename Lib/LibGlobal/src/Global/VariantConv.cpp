// Conversions between automation VARIANTs and the system's values: texts, switches, points and matrices.
#include "LibGlobal/VariantConv.h"

#include <new>

#include "Lib3d/Base/Exception.h"

namespace GLOBAL {

namespace {

// Converts automation VARIANTs to texts, switches, points and matrices, and texts and number lists
// back to VARIANTs. Points and matrices share one path: ConvAsReals copies the array and reports
// failure by its result, then RealsOrThrow checks the count and throws the caller's message. The
// way back allocates a new BSTR or SAFEARRAY for the VARIANT and throws std::bad_alloc if that
// fails. A null BSTR is read as an empty text, and lengths are passed explicitly, so a null
// character inside a text survives.
CString BstrText(BSTR text) { return text ? CString(text, static_cast<int>(SysStringLen(text))) : CString(); }

std::vector<double> RealsOrThrow(const VARIANT& v, size_t count, const wchar_t* message) {
  std::vector<double> values;
  // The count is checked as well because ConvAsReals leaves out elements it could not read; a
  // point missing a coordinate is refused here.
  if (!ConvAsReals(v, values) || values.size() != count) throw GE3D::Exception(message);
  return values;
}

// A matrix filled row by row from exactly N x N numbers of the VARIANT.
template <class Matrix, int N>
Matrix MatrixOrThrow(const VARIANT& v, const wchar_t* message) {
  const auto r = RealsOrThrow(v, N * N, message);
  Matrix m;
  for (int row = 0; row < N; ++row)
    for (int col = 0; col < N; ++col) m.entry[row][col] = r[static_cast<size_t>(row * N + col)];
  return m;
}

}  // namespace

CString ConvAsStr(const VARIANT& v) {
  if (v.vt != VT_BSTR) throw GE3D::Exception(L"The input variant parameter is not of string type.");
  return BstrText(v.bstrVal);
}

// Numbers are true when not zero. A text has to be yes, true, no or false in any case, so "1" as a
// text throws although 1 as a number is true.
bool ConvAsBool(const VARIANT& v) {
  switch (v.vt) {
    case VT_I2:
      return v.iVal != 0;
    case VT_I4:
      return v.lVal != 0;
    case VT_BOOL:
      return v.boolVal == VARIANT_TRUE;
    case VT_BSTR: {
      const CString text = BstrText(v.bstrVal);
      if (text.CompareNoCase(L"yes") == 0 || text.CompareNoCase(L"true") == 0) return true;
      if (text.CompareNoCase(L"no") == 0 || text.CompareNoCase(L"false") == 0) return false;
      throw GE3D::Exception(CString(L"The input variant parameter \"") + text + L"\"is not of bool type.");
    }
    default:
      throw GE3D::Exception(L"The input variant parameter is not of bool type.");
  }
}

bool ConvAsReals(const VARIANT& v, std::vector<double>& values) {
  // Cleared first, so a false result comes with an empty list and not with old numbers.
  values.clear();
  const SAFEARRAY* array = nullptr;
  if (v.vt == (VT_ARRAY | VT_R8)) {
    array = v.parray;
  } else if (v.vt == (VT_ARRAY | VT_R8 | VT_BYREF)) {
    array = v.pparray ? *v.pparray : nullptr;
  } else {
    return false;
  }
  VARTYPE vt = VT_EMPTY;
  // The array's own element type is checked besides the VARIANT's flags, because
  // SafeArrayGetElement below copies an element of that type into a double.
  if (!array || SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetVartype(array, &vt)) || vt != VT_R8) return false;
  // An array need not start at zero: bounds 1 to 3 give three numbers.
  LONG lower = 0, upper = -1;
  if (FAILED(SafeArrayGetLBound(array, 1, &lower)) || FAILED(SafeArrayGetUBound(array, 1, &upper))) return false;
  // The counter is wider than LONG so that it can pass the largest upper bound without
  // overflowing, and the loop ends.
  for (long long i = lower; i <= upper; ++i) {
    const LONG index = static_cast<LONG>(i);
    double value = 0;
    if (SUCCEEDED(SafeArrayGetElement(array, &index, &value))) values.push_back(value);
  }
  return true;
}

GE3D::Point2d ConvAsPoint2d(const VARIANT& v) {
  const auto r = RealsOrThrow(v, 2, L"The input value cannot be converted to a two dimensional point type.");
  return GE3D::Point2d(r[0], r[1]);
}

GE3D::Point3d ConvAsPoint3d(const VARIANT& v) {
  const auto r = RealsOrThrow(v, 3, L"The input value cannot be converted to a three dimensional point type.");
  return GE3D::Point3d(r[0], r[1], r[2]);
}

GE3D::Matrix3d ConvAsMatrix3d(const VARIANT& v) {
  return MatrixOrThrow<GE3D::Matrix3d, 4>(v,
                                          L"The input value cannot be converted to a three dimensional matrix type.");
}

GE3D::Matrix2d ConvAsMatrix2d(const VARIANT& v) {
  return MatrixOrThrow<GE3D::Matrix2d, 3>(v, L"The input value cannot be converted to a two dimensional matrix type.");
}

VARIANT ConvStrToVariant(const CString& text) {
  VARIANT v;
  BSTR copy = SysAllocStringLen(text.GetString(), static_cast<UINT>(text.GetLength()));
  if (!copy) throw std::bad_alloc();
  // The type is set after the allocation has succeeded, so no VARIANT ever claims a text it does
  // not hold.
  v.vt = VT_BSTR;
  v.bstrVal = copy;
  return v;
}

VARIANT ConvRealsToVariant(std::vector<double> values) {
  // The array starts at index 0, and an empty list gives an array without elements rather than an
  // error.
  SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(values.size()));
  if (!array) throw std::bad_alloc();
  for (size_t i = 0; i < values.size(); ++i) {
    const LONG index = static_cast<LONG>(i);
    // The element is copied into the array, so the list can go when the function returns.
    SafeArrayPutElement(array, &index, &values[i]);
  }
  VARIANT v;
  v.vt = VT_ARRAY | VT_R8;
  v.parray = array;
  return v;
}

}  // namespace GLOBAL
