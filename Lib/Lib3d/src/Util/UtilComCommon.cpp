// Conversions between automation values and the system's own.
#include "Lib3d/Util/UtilComCommon.h"

#include <limits>
#include <new>

#include "Lib3d/Base/Exception.h"
#include "LibPlatform/ComError.h"
#include "LibPlatform/TextConv.h"

namespace UTIL {

namespace {

// The array of a VARIANT of type VT_ARRAY|element (also by reference) whose elements are of that type, or null.
const SAFEARRAY* ArrayOf(const VARIANT& v, VARTYPE element) {
  const SAFEARRAY* array = nullptr;
  if (v.vt == (VT_ARRAY | element)) {
    array = v.parray;
  } else if (v.vt == (VT_ARRAY | VT_BYREF | element)) {
    array = v.pparray ? *v.pparray : nullptr;
  }
  // The type named in the VARIANT must agree with the one kept in the array itself, as the readers
  // copy elements into a variable of that type.
  VARTYPE vt = VT_EMPTY;
  if (!array || FAILED(SafeArrayGetVartype(array, &vt)) || vt != element) return nullptr;
  return array;
}

// An empty dimension has its upper bound below its lower one, such as 0 and -1, so a loop from
// lower to upper does not run.
bool BoundsOf(const SAFEARRAY* array, UINT dim, long long& lower, long long& upper) {
  LONG lo = 0;
  LONG hi = -1;
  if (FAILED(SafeArrayGetLBound(array, dim, &lo)) || FAILED(SafeArrayGetUBound(array, dim, &hi))) return false;
  lower = lo;
  upper = hi;
  return true;
}

// Reads every readable element of a one-dimensional array of element type vt into values (through T), skipping
// the others.
template <class T, class List, class Convert>
HRESULT ReadVector(const VARIANT& v, VARTYPE vt, List& values, Convert convert) {
  const SAFEARRAY* array = ArrayOf(v, vt);
  long long lower = 0;
  long long upper = -1;
  if (!array || SafeArrayGetDim(array) != 1 || !BoundsOf(array, 1, lower, upper)) return E_INVALIDARG;
  // The 64-bit counter can step past an upper bound of 2147483647 and end the loop; a LONG would
  // overflow there.
  for (long long i = lower; i <= upper; ++i) {
    const LONG index = static_cast<LONG>(i);
    T element{};
    // SafeArrayGetElement hands out a copy of a string or VARIANT and a counted reference to an
    // object, so convert must take over or free it. A skipped element leaves no gap: the list is
    // then shorter than the array.
    if (SUCCEEDED(SafeArrayGetElement(array, &index, &element))) convert(values, element);
  }
  return S_OK;
}

// Makes an array counted from 0 that belongs to the returned VARIANT; the caller ends it with
// VariantClear. An empty list gives an array without elements, not an empty VARIANT.
template <class T>
VARIANT BuildVector(VARTYPE vt, const std::vector<T>& values) {
  SAFEARRAY* array = SafeArrayCreateVector(vt, 0, static_cast<ULONG>(values.size()));
  if (!array) throw std::bad_alloc();
  for (size_t i = 0; i < values.size(); ++i) {
    const LONG index = static_cast<LONG>(i);
    const T value = values[i];
    SafeArrayPutElement(array, &index, &value);
  }
  VARIANT v;
  v.vt = VT_ARRAY | vt;
  v.parray = array;
  return v;
}

// Gives the finished array to out. The old content must have been cleared before, as it is
// overwritten here.
HRESULT HandOver(SAFEARRAY* array, VARTYPE vt, VARIANT* out) {
  out->vt = VT_ARRAY | vt;
  out->parray = array;
  return S_OK;
}

// Two dimensions holding the first two elements of each list: the pair's dimension first (pairsFirst: element
// (k, r)) or the lists' (element (r, k)).
template <class T>
HRESULT PairsToVariant(const std::vector<std::vector<T>>& lists, VARTYPE vt, bool pairsFirst, VARIANT* out) {
  if (!out) return E_POINTER;
  // Cleared before the lists are checked, so a failure leaves out empty instead of with its old
  // value.
  VariantClear(out);
  // Checked before the array exists, so this way out has nothing to destroy. Elements after the
  // second are ignored.
  for (const std::vector<T>& list : lists) {
    if (list.size() < 2) return E_INVALIDARG;
  }
  const SAFEARRAYBOUND pairs{2, 0};
  const SAFEARRAYBOUND count{static_cast<ULONG>(lists.size()), 0};
  // Three lists give 2 x 3 elements with the pair's dimension first and 3 x 2 otherwise.
  const SAFEARRAYBOUND bounds[2] = {pairsFirst ? pairs : count, pairsFirst ? count : pairs};
  SAFEARRAY* array = SafeArrayCreate(vt, 2, bounds);
  if (!array) return E_OUTOFMEMORY;
  for (size_t r = 0; r < lists.size(); ++r) {
    for (LONG k = 0; k < 2; ++k) {
      const LONG row = static_cast<LONG>(r);
      // The index of the last dimension first.
      const LONG indices[2] = {pairsFirst ? row : k, pairsFirst ? k : row};
      if (FAILED(SafeArrayPutElement(array, indices, &lists[r][static_cast<size_t>(k)]))) {
        SafeArrayDestroy(array);
        return E_OUTOFMEMORY;
      }
    }
  }
  return HandOver(array, vt, out);
}

std::vector<double> RealsOrThrow(const VARIANT& v, size_t count, const wchar_t* message) {
  std::vector<double> values;
  // The count also catches elements that ReadVector skipped: three numbers of which one cannot be
  // read give two values, and so the exception.
  if (FAILED(ConvAsReals(v, values)) || values.size() != count) throw GE3D::Exception(message);
  return values;
}

// A matrix filled row by row from exactly N x N numbers.
template <class Matrix, int N>
Matrix MatrixOrThrow(const VARIANT& v, const wchar_t* message) {
  const auto r = RealsOrThrow(v, N * N, message);
  Matrix m;
  // With N = 3, entry[1][2] takes r[1 * 3 + 2], the sixth number.
  for (int row = 0; row < N; ++row)
    for (int col = 0; col < N; ++col) m.entry[row][col] = r[static_cast<size_t>(row * N + col)];
  return m;
}

}  // namespace

CString ConvAsStr(const VARIANT& v) {
  if (v.vt != VT_BSTR) throw GE3D::Exception(L"The input variant parameter is not of string type.");
  return ConvBstrToStr(v.bstrVal);
}

// Takes plain values, not references to them. A number is true unless it is 0, a VT_BOOL only when
// it is VARIANT_TRUE (-1), and a text must be one of the four words, in capitals or not; all else
// throws.
bool ConvAsBool(const VARIANT& v) {
  switch (v.vt) {
    case VT_I2:
      return v.iVal != 0;
    case VT_I4:
      return v.lVal != 0;
    case VT_BOOL:
      return v.boolVal == VARIANT_TRUE;
    case VT_BSTR: {
      const CString text = ConvBstrToStr(v.bstrVal);
      if (text.CompareNoCase(L"yes") == 0) return true;
      if (text.CompareNoCase(L"no") == 0) return false;
      if (text.CompareNoCase(L"true") == 0) return true;
      if (text.CompareNoCase(L"false") == 0) return false;
      throw GE3D::Exception(CString(L"The input variant parameter \"") + text + L"\"is not of bool type.");
    }
    default:
      throw GE3D::Exception(L"The input variant parameter is not of bool type.");
  }
}

GE3D::Point2d ConvAsPoint2d(const VARIANT& v) {
  const auto r = RealsOrThrow(v, 2, L"The input value cannot be converted to a two dimensional point type.");
  return GE3D::Point2d(r[0], r[1]);
}

GE3D::Point3d ConvAsPoint3d(const VARIANT& v) {
  const auto r = RealsOrThrow(v, 3, L"The input value cannot be converted to a three dimensional point type.");
  return GE3D::Point3d(r[0], r[1], r[2]);
}

GE3D::Matrix2d ConvAsMatrix2d(const VARIANT& v) {
  return MatrixOrThrow<GE3D::Matrix2d, 3>(v, L"The input value cannot be converted to a two dimensional matrix type.");
}

GE3D::Matrix3d ConvAsMatrix3d(const VARIANT& v) {
  return MatrixOrThrow<GE3D::Matrix3d, 4>(v,
                                          L"The input value cannot be converted to a three dimensional matrix type.");
}

// The caller owns the string in the result and frees it, for instance with VariantClear.
VARIANT ConvStrToVariant(const CString& text) {
  VARIANT v;
  ConvStrToBstr(text, &v.bstrVal);
  v.vt = VT_BSTR;
  return v;
}

// Lack of memory is thrown, not returned, and out is then unchanged. A string that out already
// holds is not freed here. The length is passed along, so null characters inside the text are
// kept.
HRESULT ConvStrToBstr(const CString& text, BSTR* out) {
  if (!out) return E_POINTER;
  BSTR copy = SysAllocStringLen(text.GetString(), static_cast<UINT>(text.GetLength()));
  if (!copy) throw std::bad_alloc();
  *out = copy;
  return S_OK;
}

HRESULT ConvUtf8ToBstr(std::string_view text, BSTR* out) {
  if (!out) return E_POINTER;
  const std::size_t length = PLATFORM::Utf8ToWideLength(text);
  // SysAllocStringLen takes a UINT: a greater length would be cut by the cast and give a buffer
  // too small for the text.
  if (length > std::numeric_limits<UINT>::max()) throw std::bad_alloc();
  // With a null source the call only reserves room for length characters and the closing null;
  // Utf8ToWide then fills it, so length must have been measured on the same text.
  BSTR copy = SysAllocStringLen(nullptr, static_cast<UINT>(length));
  if (!copy) throw std::bad_alloc();
  PLATFORM::Utf8ToWide(text, copy);
  *out = copy;
  return S_OK;
}

// A null BSTR is an empty string by convention. The length comes from the BSTR itself, so null
// characters inside it do not end the text.
CString ConvBstrToStr(BSTR text) { return text ? CString(text, static_cast<int>(SysStringLen(text))) : CString(); }

// The list is emptied before the type is checked, so E_INVALIDARG comes with an empty list; the
// readers of integers, reals, bytes and VARIANTs do the same.
HRESULT ConvAsBools(const VARIANT& v, std::vector<bool>& values) {
  values.clear();
  return ReadVector<VARIANT_BOOL>(v, VT_BOOL, values,
                                  [](std::vector<bool>& list, VARIANT_BOOL b) { list.push_back(b != 0); });
}

HRESULT ConvAsInts(const VARIANT& v, std::vector<std::int32_t>& values) {
  values.clear();
  return ReadVector<LONG>(v, VT_I4, values, [](std::vector<std::int32_t>& list, LONG i) { list.push_back(i); });
}

HRESULT ConvAsReals(const VARIANT& v, std::vector<double>& values) {
  values.clear();
  return ReadVector<double>(v, VT_R8, values, [](std::vector<double>& list, double d) { list.push_back(d); });
}

HRESULT ConvAsVariants(const VARIANT& v, std::vector<VARIANT>& values) {
  values.clear();
  return ReadVector<VARIANT>(v, VT_VARIANT, values,
                             [](std::vector<VARIANT>& list, VARIANT& e) { list.push_back(std::move(e)); });
}

HRESULT ConvAsStrs(const VARIANT& v, std::vector<CString>& values) {
  // Another type counts as success and leaves the list as it was; strings that are read go behind
  // those already there.
  if ((v.vt & ~VT_BYREF) != (VT_ARRAY | VT_BSTR)) return S_OK;
  return ReadVector<BSTR>(v, VT_BSTR, values, [](std::vector<CString>& list, BSTR text) {
    list.push_back(ConvBstrToStr(text));
    // The element is this call's own copy of the array's string, so it is freed once its text is
    // taken.
    SysFreeString(text);
  });
}

HRESULT ConvAsVariantRows(const VARIANT& v, std::vector<std::vector<VARIANT>>& rows) {
  rows.clear();
  const SAFEARRAY* array = ArrayOf(v, VT_VARIANT);
  long long rowLower = 0;
  long long rowUpper = -1;
  long long colLower = 0;
  long long colUpper = -1;
  if (!array || SafeArrayGetDim(array) != 2 || !BoundsOf(array, 1, rowLower, rowUpper) ||
      !BoundsOf(array, 2, colLower, colUpper))
    return E_INVALIDARG;
  for (long long r = rowLower; r <= rowUpper; ++r) {
    std::vector<VARIANT> row;
    for (long long c = colLower; c <= colUpper; ++c) {
      const LONG indices[2] = {static_cast<LONG>(c), static_cast<LONG>(r)};  // the last dimension first
      VARIANT element;
      // Unlike in ReadVector, one unreadable element fails the whole call, as leaving it out would
      // shift the columns after it. Rows finished before stay in the list.
      if (FAILED(SafeArrayGetElement(array, indices, &element))) return E_INVALIDARG;
      row.push_back(std::move(element));
    }
    rows.push_back(std::move(row));
  }
  return S_OK;
}

HRESULT ConvAsBytes(const VARIANT& v, std::vector<BYTE>& values) {
  values.clear();
  return ReadVector<BYTE>(v, VT_UI1, values, [](std::vector<BYTE>& list, BYTE b) { list.push_back(b); });
}

// Works in two steps: the outer array into VARIANTs, then each of these into bytes. An element
// that is no byte array ends the call, and lists keeps those converted before it.
HRESULT ConvAsByteArrays(const VARIANT& v, std::vector<std::vector<BYTE>>& lists) {
  lists.clear();
  std::vector<VARIANT> elements;
  if (FAILED(ConvAsVariants(v, elements))) return E_INVALIDARG;
  for (const VARIANT& element : elements) {
    std::vector<BYTE> bytes;
    if (FAILED(ConvAsBytes(element, bytes))) return E_INVALIDARG;
    lists.push_back(std::move(bytes));
  }
  return S_OK;
}

// The list owns a reference to each object. The old ones are released first, so on entry it must
// hold only valid or null pointers, and the caller has to release the new ones.
HRESULT ConvAsDispatches(const VARIANT& v, std::vector<IDispatch*>& objects) {
  for (IDispatch* object : objects) {
    if (object) object->Release();
  }
  objects.clear();
  return ReadVector<IDispatch*>(v, VT_DISPATCH, objects,
                                [](std::vector<IDispatch*>& list, IDispatch* object) { list.push_back(object); });
}

VARIANT ConvRealsToVariant(const std::vector<double>& values) { return BuildVector(VT_R8, values); }

VARIANT ConvIntsToVariant(const std::vector<std::int32_t>& values) {
  std::vector<LONG> longs(values.begin(), values.end());
  return BuildVector(VT_I4, longs);
}

VARIANT ConvIntsToVariant(const std::vector<std::int64_t>& values) {
  std::vector<LONG> longs;
  longs.reserve(values.size());
  for (const std::int64_t value : values) {
    // VT_I4 holds 32 bits: 2147483647 passes and 2147483648 throws. The whole list is checked
    // before the array is made, so the exception leaves no array behind.
    if (value < std::numeric_limits<LONG>::min() || value > std::numeric_limits<LONG>::max())
      throw PLATFORM::ComError(DISP_E_OVERFLOW);
    longs.push_back(static_cast<LONG>(value));
  }
  return BuildVector(VT_I4, longs);
}

VARIANT ConvBytesToVariant(const std::vector<BYTE>& values) { return BuildVector(VT_UI1, values); }

VARIANT ConvBoolsToVariant(const std::vector<bool>& values) {
  std::vector<VARIANT_BOOL> flags;
  flags.reserve(values.size());
  // Automation's true is -1, the one VT_BOOL value that ConvAsBool reads as true, so the 1 of a
  // C++ bool would not do.
  for (const bool value : values) flags.push_back(value ? VARIANT_TRUE : VARIANT_FALSE);
  return BuildVector(VT_BOOL, flags);
}

HRESULT ConvStrsToVariant(const std::vector<CString>& values, VARIANT* out) {
  if (!out) return E_POINTER;
  VariantClear(out);
  SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(values.size()));
  if (!array) return E_FAIL;
  for (size_t i = 0; i < values.size(); ++i) {
    const LONG index = static_cast<LONG>(i);
    // The array stores a copy of a BSTR: the text becomes one first.
    const CString& value = values[i];
    BSTR copy = SysAllocStringLen(value.GetString(), static_cast<UINT>(value.GetLength()));
    if (!copy) {
      SafeArrayDestroy(array);
      throw std::bad_alloc();
    }
    const HRESULT hr = SafeArrayPutElement(array, &index, &copy);
    // Freed before the result is looked at, so that the failing way does not leak it either.
    SysFreeString(copy);
    if (FAILED(hr)) {
      SafeArrayDestroy(array);
      return E_FAIL;
    }
  }
  return HandOver(array, VT_BSTR, out);
}

HRESULT ConvDispatchesToVariant(const std::vector<IDispatch*>& objects, VARIANT* out) {
  if (!out) return E_POINTER;
  VariantClear(out);
  SAFEARRAY* array = SafeArrayCreateVector(VT_DISPATCH, 0, static_cast<ULONG>(objects.size()));
  if (!array) return E_FAIL;
  for (size_t i = 0; i < objects.size(); ++i) {
    const LONG index = static_cast<LONG>(i);
    SafeArrayPutElement(array, &index, &objects[i]);
  }
  return HandOver(array, VT_DISPATCH, out);
}

// Gives 2 x n elements: (0, r) and (1, r) are the first two bytes of list r.
HRESULT ConvBytePairsToVariant(const std::vector<std::vector<BYTE>>& lists, VARIANT* out) {
  return PairsToVariant(lists, VT_UI1, true, out);
}

// Gives n x 2 elements: (r, 0) and (r, 1) come from row r, the layout that ConvAsVariantRows reads
// back as rows of two.
HRESULT ConvVariantPairsToVariant(const std::vector<std::vector<VARIANT>>& rows, VARIANT* out) {
  return PairsToVariant(rows, VT_VARIANT, false, out);
}

}  // namespace UTIL
