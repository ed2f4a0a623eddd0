// Automation values: VARIANT with its type codes, BSTR texts and SAFEARRAY arrays.
#include "LibPlatform/Variant.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <limits>
#include <new>
#include <utility>

#include "LibPlatform/Memory.h"

namespace {

// A BSTR is preceded by its length in bytes, as the automation interface keeps it.
using BstrHeader = uint32_t;
// The text starts right after the header in the allocated block, so the header size must keep
// OLECHAR aligned.
static_assert(sizeof(BstrHeader) % alignof(OLECHAR) == 0);

// Arrays larger than this are refused rather than attempted (each element is one VARIANT).
constexpr unsigned long long kMaxArrayElements = 1ull << 26;

// SafeArrayCreate refuses every type not listed here. A scalar type added here needs its size in
// ScalarSize too, or its elements would be copied as zero bytes.
bool IsArrayElementType(VARTYPE vt) {
  switch (vt) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_I8:
    case VT_UI8:
    case VT_R4:
    case VT_R8:
    case VT_DATE:
    case VT_ERROR:
    case VT_BOOL:
    case VT_BSTR:
    case VT_UNKNOWN:
    case VT_DISPATCH:
    case VT_VARIANT:
      return true;
    default:
      return false;
  }
}

bool IsObjectType(VARTYPE vt) { return vt == VT_UNKNOWN || vt == VT_DISPATCH; }

// VT_UNKNOWN and VT_DISPATCH hold an IDispatch or IUnknown; both start with IUnknown.
IUnknown* ObjectOf(const VARIANT& v) { return v.vt == VT_DISPATCH ? v.pdispVal : v.punkVal; }

// Size of the C type through which an element of a scalar array type is read and written.
size_t ScalarSize(VARTYPE vt) {
  // Texts, objects and variants give 0, because the element functions handle them before they ask
  // for a size.
  switch (vt) {
    case VT_I1:
    case VT_UI1:
      return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
      return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_ERROR:
    case VT_R4:
      return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
    case VT_DATE:
      return 8;
    default:
      return 0;
  }
}

void CopyBits(VARIANT* dest, const VARIANT* src) {
  // Moves the eight bytes of the value whatever member is in use, without touching references or
  // ownership. The caller must then add a reference, empty the source or know that nothing is
  // owned.
  std::memcpy(static_cast<void*>(&dest->llVal), static_cast<const void*>(&src->llVal), sizeof(LONGLONG));
}

// Position of an element in SAFEARRAY::elements, or -1 when an index lies outside its dimension.
long long FlatIndex(const SAFEARRAY* array, const LONG* indices) {
  // Row-major position, with the last dimension running fastest. With dimensions of 3 and 4
  // elements, both from 0, indices {2, 1} mean 1 in the first and 2 in the last: flat goes 0, 1,
  // then 1 * 4 + 2 = 6.
  long long flat = 0;
  const UINT dims = array->cDims;
  for (UINT d = 0; d < dims; ++d) {
    // indices[0] belongs to the last dimension.
    const LONG index = indices[dims - 1 - d];
    const SAFEARRAYBOUND& b = array->bounds[d];
    // Widened before subtracting, so that a negative lower bound can't overflow LONG.
    const long long offset = static_cast<long long>(index) - b.lLbound;
    if (offset < 0 || offset >= static_cast<long long>(b.cElements)) return -1;
    flat = flat * b.cElements + offset;
  }
  return flat;
}

}  // namespace

VARIANT::VARIANT(const VARIANT& other) : llVal(0) {
  // A constructor can't return an HRESULT, so failure becomes an exception. SafeArrayCopy depends
  // on this when it copies the elements.
  if (FAILED(VariantCopy(this, &other))) throw std::bad_alloc();
}

VARIANT::VARIANT(VARIANT&& other) noexcept : vt(other.vt), llVal(0) {
  CopyBits(this, &other);
  // The source must forget the value, or both destructors would release the same text, array or
  // object.
  VariantInit(&other);
}

VARIANT& VARIANT::operator=(const VARIANT& other) {
  if (this != &other) {
    // The copy is completed before the old value goes, so a failed allocation throws and leaves
    // this variant unchanged.
    VARIANT copy(other);
    *this = std::move(copy);
  }
  return *this;
}

VARIANT& VARIANT::operator=(VARIANT&& other) noexcept {
  // Without this test, moving a variant onto itself would release the value and then keep the dead
  // pointer.
  if (this != &other) {
    VariantClear(this);
    vt = other.vt;
    CopyBits(this, &other);
    VariantInit(&other);
  }
  return *this;
}

VARIANT::~VARIANT() { VariantClear(this); }

void VariantInit(VARIANT* v) {
  v->vt = VT_EMPTY;
  v->llVal = 0;
}

HRESULT VariantClear(VARIANT* v) {
  if (!v) return E_POINTER;
  // A VT_BYREF variant points at storage owned by someone else, so it is reset with nothing
  // released.
  if (!(v->vt & VT_BYREF)) {
    // Tested before the element types, since an array's code combines VT_ARRAY with its element
    // type and would not equal VT_BSTR.
    if (v->vt & VT_ARRAY) {
      SafeArrayDestroy(v->parray);
    } else if (v->vt == VT_BSTR) {
      SysFreeString(v->bstrVal);
    } else if (IsObjectType(v->vt)) {
      if (IUnknown* object = ObjectOf(*v)) object->Release();
    }
  }
  // Leaves VT_EMPTY behind, so that clearing again, as the destructor does, releases nothing.
  VariantInit(v);
  return S_OK;
}

// Makes an independent value: arrays and texts are duplicated, objects gain a reference. dest must
// already be a valid variant, since its old content is released first; if an allocation then
// fails, dest stays VT_EMPTY.
HRESULT VariantCopy(VARIANT* dest, const VARIANT* src) {
  if (!dest || !src) return E_POINTER;
  if (dest == src) return S_OK;
  VariantClear(dest);
  if (src->vt & VT_BYREF) {
    // A reference is copied as a reference, as the automation interface does.
    dest->vt = src->vt;
    CopyBits(dest, src);
    return S_OK;
  }
  if (src->vt & VT_ARRAY) {
    SAFEARRAY* copy = nullptr;
    if (src->parray) {
      const HRESULT hr = SafeArrayCopy(src->parray, &copy);
      if (FAILED(hr)) return hr;
    }
    // The type is set after the copy has succeeded, so dest never claims an array it doesn't hold.
    dest->vt = src->vt;
    dest->parray = copy;
    return S_OK;
  }
  if (src->vt == VT_BSTR) {
    BSTR copy = nullptr;
    if (src->bstrVal) {
      // The stored length is used rather than a search for the terminator, so null characters
      // inside the text survive.
      copy = SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal));
      if (!copy) return E_OUTOFMEMORY;
    }
    dest->vt = VT_BSTR;
    dest->bstrVal = copy;
    return S_OK;
  }
  dest->vt = src->vt;
  CopyBits(dest, src);
  // Two variants now hold the same pointer and both will release it, hence the extra reference.
  if (IsObjectType(src->vt)) {
    if (IUnknown* object = ObjectOf(*src)) object->AddRef();
  }
  return S_OK;
}

bool operator==(const GUID& a, const GUID& b) {
  return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
         std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

// Compares field by field in the same order as the text form, which gives a strict ordering
// consistent with operator==.
bool operator<(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1) return a.Data1 < b.Data1;
  if (a.Data2 != b.Data2) return a.Data2 < b.Data2;
  if (a.Data3 != b.Data3) return a.Data3 < b.Data3;
  return std::memcmp(a.Data4, b.Data4, sizeof a.Data4) < 0;
}

namespace {

// The digits of the braced text, in order: 8, 4, 4, then 2 + 2 and 6 times 2 for the eight bytes.
constexpr int kGuidTextLength = 38;
// Indices of the dashes when the opening brace is at 0: digits fill 1 to 8, a dash stands at 9,
// and so on to the closing brace at 37.
constexpr int kDashes[] = {9, 14, 19, 24};

int HexValue(OLECHAR c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

}  // namespace

// Returns the characters written including the terminator, 39, or 0 without writing when the
// buffer can't hold them.
int StringFromGUID2(REFGUID guid, OLECHAR* text, int capacity) {
  if (!text || capacity < kGuidTextLength + 1) return 0;
  std::swprintf(text, static_cast<size_t>(capacity), L"{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(guid.Data1), static_cast<unsigned>(guid.Data2), static_cast<unsigned>(guid.Data3),
                guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6],
                guid.Data4[7]);
  return kGuidTextLength + 1;
}

HRESULT IIDFromString(const OLECHAR* text, IID* guid) {
  if (!text || !guid) return E_INVALIDARG;
  // The length is checked first, so the fixed indices used from here on lie inside the text.
  if (std::wcslen(text) != static_cast<size_t>(kGuidTextLength) || text[0] != L'{' || text[kGuidTextLength - 1] != L'}')
    return E_INVALIDARG;
  uint8_t bytes[16] = {};
  int nibble = 0;
  for (int i = 1; i < kGuidTextLength - 1; ++i) {
    if (std::find(std::begin(kDashes), std::end(kDashes), i) != std::end(kDashes)) {
      if (text[i] != L'-') return E_INVALIDARG;
      continue;
    }
    const int value = HexValue(text[i]);
    if (value < 0) return E_INVALIDARG;
    // Two digits build one byte, high digit first: "1F" gives 0 * 16 + 1 = 1, then 1 * 16 + 15 =
    // 31. The 32 digits between the braces fill the 16 bytes exactly.
    bytes[nibble / 2] = static_cast<uint8_t>(bytes[nibble / 2] * 16 + value);
    ++nibble;
  }
  GUID read;
  // Assembled by shifts, so the result doesn't depend on the machine's byte order. The caller's
  // GUID is written only once the whole text has been accepted.
  read.Data1 = (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
  read.Data2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
  read.Data3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
  std::memcpy(read.Data4, bytes + 8, sizeof read.Data4);
  *guid = read;
  return S_OK;
}

HRESULT CLSIDFromString(const OLECHAR* text, CLSID* guid) { return IIDFromString(text, guid); }

const IID IID_NULL{};
const IID IID_IUnknown{0x00000000u, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IDispatch{0x00020400u, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  // Measures up to the first null character; text with nulls inside must go through
  // SysAllocStringLen with its length.
  return SysAllocStringLen(text, static_cast<UINT>(std::wcslen(text)));
}

// Lays out one block of header, text and terminator and returns a pointer to the text. With
// four-byte characters, "abc" takes 4 + 12 + 4 = 20 bytes and the header holds 12. The caller
// frees it with SysFreeString.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  const size_t bytes = static_cast<size_t>(length) * sizeof(OLECHAR);
  // The byte count has to fit the 32-bit header, so longer text is refused instead of being stored
  // with a wrapped length.
  if (bytes > std::numeric_limits<BstrHeader>::max() - sizeof(OLECHAR)) return nullptr;
  auto* block = static_cast<unsigned char*>(std::malloc(sizeof(BstrHeader) + bytes + sizeof(OLECHAR)));
  if (!block) return nullptr;
  PLATFORM::PreferHugePages(block, sizeof(BstrHeader) + bytes + sizeof(OLECHAR));
  const BstrHeader header = static_cast<BstrHeader>(bytes);
  std::memcpy(block, &header, sizeof header);
  BSTR result = reinterpret_cast<BSTR>(block + sizeof(BstrHeader));
  // Null text asks for a zero-filled string of the given length, which the caller can fill in.
  if (text) {
    std::wmemcpy(result, text, length);
  } else {
    std::wmemset(result, L'\0', length);
  }
  result[length] = L'\0';
  return result;
}

void SysFreeString(BSTR text) {
  // Steps back over the header to the address malloc returned. A pointer that didn't come from the
  // SysAlloc functions must not be passed.
  if (text) std::free(reinterpret_cast<unsigned char*>(text) - sizeof(BstrHeader));
}

UINT SysStringLen(BSTR text) {
  if (!text) return 0;
  BstrHeader header = 0;
  // Reads the length kept before the text, so the cost doesn't depend on the text and embedded
  // nulls count. Null counts as an empty text.
  std::memcpy(&header, reinterpret_cast<const unsigned char*>(text) - sizeof(BstrHeader), sizeof header);
  return header / sizeof(OLECHAR);
}

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, const SAFEARRAYBOUND* bounds) {
  if (!IsArrayElementType(vt) || dims == 0 || !bounds || dims > 0xFFFF) return nullptr;
  unsigned long long count = 1;
  for (UINT d = 0; d < dims; ++d) {
    // Checked after each factor: count is at most 2^26 before a multiplication by a 32-bit size,
    // so the product stays below 2^58 and can't wrap. A dimension of zero elements gives an empty
    // array.
    count *= bounds[d].cElements;
    if (count > kMaxArrayElements) return nullptr;
  }
  try {
    auto* array = new SAFEARRAY;
    array->cDims = static_cast<USHORT>(dims);
    array->vt = vt;
    array->bounds.assign(bounds, bounds + dims);
    // Every element carries the array's type, so its destructor knows what to release. For
    // VT_VARIANT the elements start out empty and take any type later.
    VARIANT zero;
    if (vt != VT_VARIANT) zero.vt = vt;  // a zero number, VARIANT_FALSE, a null BSTR or a null object
    try {
      array->elements.assign(static_cast<size_t>(count), zero);
    } catch (...) {
      // The array isn't owned by anything yet, so it is deleted before the outer handler turns
      // bad_alloc into null.
      delete array;
      throw;
    }
    return array;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG count) {
  SAFEARRAYBOUND bound;
  bound.cElements = count;
  bound.lLbound = lowerBound;
  return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
  // Deleting the array destroys its VARIANT elements, and these release their texts, objects and
  // nested arrays. Null is accepted.
  delete array;
  return S_OK;
}

// A deep copy, made through the copy constructor of the elements. A null array copies to null with
// S_OK, and after a failure the caller also finds null.
HRESULT SafeArrayCopy(const SAFEARRAY* array, SAFEARRAY** copy) {
  if (!copy) return E_POINTER;
  *copy = nullptr;
  if (!array) return S_OK;
  try {
    *copy = new SAFEARRAY(*array);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

UINT SafeArrayGetDim(const SAFEARRAY* array) { return array ? array->cDims : 0; }

HRESULT SafeArrayGetVartype(const SAFEARRAY* array, VARTYPE* vt) {
  if (!array || !vt) return E_INVALIDARG;
  *vt = array->vt;
  return S_OK;
}

HRESULT SafeArrayGetLBound(const SAFEARRAY* array, UINT dim, LONG* bound) {
  if (!array || !bound) return E_INVALIDARG;
  // Dimensions are numbered from 1 here, while bounds is indexed from 0.
  if (dim < 1 || dim > array->cDims) return DISP_E_BADINDEX;
  *bound = array->bounds[dim - 1].lLbound;
  return S_OK;
}

HRESULT SafeArrayGetUBound(const SAFEARRAY* array, UINT dim, LONG* bound) {
  if (!array || !bound) return E_INVALIDARG;
  if (dim < 1 || dim > array->cDims) return DISP_E_BADINDEX;
  // The upper bound is inclusive: lower bound 1 with 5 elements gives 5. With no elements it is
  // one below the lower bound, so a loop from lower to upper doesn't run.
  const SAFEARRAYBOUND& b = array->bounds[dim - 1];
  *bound = static_cast<LONG>(static_cast<long long>(b.lLbound) + static_cast<long long>(b.cElements) - 1);
  return S_OK;
}

// Hands out a value the caller owns: a fresh copy of a text, an added reference for an object.
// value must point to storage of the element type; except for VT_VARIANT, what it held before is
// overwritten without being released.
HRESULT SafeArrayGetElement(const SAFEARRAY* array, const LONG* indices, void* value) {
  if (!array || !indices || !value) return E_INVALIDARG;
  const long long flat = FlatIndex(array, indices);
  if (flat < 0) return DISP_E_BADINDEX;
  const VARIANT& element = array->elements[static_cast<size_t>(flat)];
  if (array->vt == VT_VARIANT) {
    // The caller's variant is cleared first: what it held is released, as VariantCopy does.
    return VariantCopy(static_cast<VARIANT*>(value), &element);
  }
  if (array->vt == VT_BSTR) {
    BSTR copy = nullptr;
    if (element.bstrVal) {
      copy = SysAllocStringLen(element.bstrVal, SysStringLen(element.bstrVal));
      if (!copy) return E_OUTOFMEMORY;
    }
    std::memcpy(value, &copy, sizeof copy);
    return S_OK;
  }
  if (IsObjectType(array->vt)) {
    IUnknown* object = ObjectOf(element);
    if (object) object->AddRef();
    // The pointer is passed on with the type it was stored as, IDispatch or IUnknown.
    if (array->vt == VT_DISPATCH) {
      std::memcpy(value, &element.pdispVal, sizeof element.pdispVal);
    } else {
      std::memcpy(value, &object, sizeof object);
    }
    return S_OK;
  }
  std::memcpy(value, &element.llVal, ScalarSize(array->vt));
  return S_OK;
}

// Stores a copy, so the caller keeps and later releases its own value. For texts and objects,
// value is the address of the pointer, not the pointer itself.
HRESULT SafeArrayPutElement(SAFEARRAY* array, const LONG* indices, const void* value) {
  if (!array || !indices || !value) return E_INVALIDARG;
  const long long flat = FlatIndex(array, indices);
  if (flat < 0) return DISP_E_BADINDEX;
  VARIANT& element = array->elements[static_cast<size_t>(flat)];
  if (array->vt == VT_VARIANT) return VariantCopy(&element, static_cast<const VARIANT*>(value));
  if (array->vt == VT_BSTR) {
    BSTR text = nullptr;
    std::memcpy(&text, value, sizeof text);
    BSTR copy = nullptr;
    if (text) {
      copy = SysAllocStringLen(text, SysStringLen(text));
      if (!copy) return E_OUTOFMEMORY;
    }
    // The old text is freed after the new one has been allocated, so running out of memory leaves
    // the element as it was.
    SysFreeString(element.bstrVal);
    element.bstrVal = copy;
    return S_OK;
  }
  if (IsObjectType(array->vt)) {
    // The new reference is taken before the old one goes, so that storing the same object again is safe.
    void* raw = nullptr;
    std::memcpy(&raw, value, sizeof raw);
    VARIANT incoming;
    incoming.vt = array->vt;
    if (array->vt == VT_DISPATCH) {
      incoming.pdispVal = static_cast<IDispatch*>(raw);
    } else {
      incoming.punkVal = static_cast<IUnknown*>(raw);
    }
    if (IUnknown* object = ObjectOf(incoming)) object->AddRef();
    element = std::move(incoming);  // releases the object replaced
    return S_OK;
  }
  // All eight bytes are cleared first, so a narrower value leaves no bits of the earlier one
  // behind.
  element.llVal = 0;
  std::memcpy(&element.llVal, value, ScalarSize(array->vt));
  return S_OK;
}
