// Automation values: ownership of texts and arrays, copies, references, bounds and element access.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "LibPlatform/Variant.h"
#include "LibUnitTest/CountingDispatch.h"

namespace {

// Checks the BSTR, VARIANT, SAFEARRAY and GUID functions one behaviour per test. VARIANT acts here
// as an owning C++ value: copying duplicates a text or array and adds a reference to an object,
// moving hands the content over, and destruction releases it. The tests therefore free by hand
// only the raw BSTRs and arrays that no VARIANT owns. Ownership is observed by comparing pointers,
// by reading a copy after its source is cleared or changed, and by the reference count of
// CountingDispatch.
VARIANT TextVariant(const wchar_t* text) {
  VARIANT v;
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(text);
  return v;
}

TEST(Variant, StartsEmpty) {
  VARIANT v;
  EXPECT_EQ(VT_EMPTY, v.vt);
  // Zero in the 64-bit member also means a null pointer in the members that share its storage; a
  // later test sets only vt to VT_DISPATCH and relies on this.
  EXPECT_EQ(0, v.llVal);
}

TEST(Bstr, KeepsLengthAndEmbeddedNul) {
  const wchar_t text[] = {L'a', L'\0', L'b'};
  // The explicit length carries the text past the embedded NUL, where SysAllocString would stop
  // after one character.
  BSTR s = SysAllocStringLen(text, 3);
  ASSERT_NE(nullptr, s);
  EXPECT_EQ(3u, SysStringLen(s));
  EXPECT_EQ(L'b', s[2]);
  // Index 3 is the terminator, which is stored after the text but not counted in its length.
  EXPECT_EQ(L'\0', s[3]);
  SysFreeString(s);
}

TEST(Bstr, NullIsTheEmptyText) {
  EXPECT_EQ(nullptr, SysAllocString(nullptr));
  EXPECT_EQ(0u, SysStringLen(nullptr));
  SysFreeString(nullptr);
  // A null source with a length is not the null text: it gives a real string of two characters
  // that has to be freed.
  BSTR zeros = SysAllocStringLen(nullptr, 2);
  EXPECT_EQ(2u, SysStringLen(zeros));
  EXPECT_EQ(L'\0', zeros[0]);
  SysFreeString(zeros);
}

TEST(Bstr, JapaneseText) {
  BSTR s = SysAllocString(L"日本語");
  EXPECT_EQ(3u, SysStringLen(s));
  EXPECT_EQ(std::wstring(L"日本語"), std::wstring(s));
  SysFreeString(s);
}

TEST(Variant, CopyOfTextIsIndependent) {
  VARIANT a = TextVariant(L"Tab");
  VARIANT b = a;
  ASSERT_EQ(VT_BSTR, b.vt);
  EXPECT_NE(a.bstrVal, b.bstrVal);
  EXPECT_EQ(std::wstring(L"Tab"), std::wstring(b.bstrVal));
  // If the copy shared the pointer, this would free the text that b is read from below.
  VariantClear(&a);
  EXPECT_EQ(VT_EMPTY, a.vt);
  EXPECT_EQ(std::wstring(L"Tab"), std::wstring(b.bstrVal));
}

TEST(Variant, MoveLeavesTheSourceEmpty) {
  VARIANT a = TextVariant(L"x");
  // The same pointer has to travel from a to b to c, which shows that a move neither allocates nor
  // copies the text.
  BSTR held = a.bstrVal;
  VARIANT b(std::move(a));
  EXPECT_EQ(VT_EMPTY, a.vt);  // NOLINT(bugprone-use-after-move): the moved-from state is specified
  EXPECT_EQ(held, b.bstrVal);
  VARIANT c;
  c = std::move(b);
  EXPECT_EQ(held, c.bstrVal);
}

TEST(Variant, AssignmentReleasesTheOldValue) {
  VARIANT a = TextVariant(L"old");
  const VARIANT b = TextVariant(L"new");
  a = b;
  EXPECT_EQ(std::wstring(L"new"), std::wstring(a.bstrVal));
  a = a;  // self-assignment keeps the value
  EXPECT_EQ(std::wstring(L"new"), std::wstring(a.bstrVal));
}

TEST(Variant, ScalarsCopyBitForBit) {
  VARIANT r;
  r.vt = VT_R8;
  r.dblVal = -2.5;
  VARIANT copy = r;
  EXPECT_EQ(VT_R8, copy.vt);
  EXPECT_EQ(-2.5, copy.dblVal);
  VARIANT b;
  b.vt = VT_BOOL;
  b.boolVal = VARIANT_TRUE;
  // The temporary goes through the copy constructor. VARIANT_TRUE is -1, so a copy normalised to 1
  // would fail.
  EXPECT_EQ(-1, VARIANT(b).boolVal);
}

TEST(SafeArray, VectorBoundsAndElements) {
  // The arguments after the type are the lower bound and the element count, so 1 and 3 give
  // indices 1 to 3.
  SAFEARRAY* a = SafeArrayCreateVector(VT_R8, 1, 3);
  ASSERT_NE(nullptr, a);
  EXPECT_EQ(1u, SafeArrayGetDim(a));
  LONG lo = 0, hi = 0;
  // Dimensions are numbered from 1, unlike the elements, whose first index is the lower bound.
  ASSERT_EQ(S_OK, SafeArrayGetLBound(a, 1, &lo));
  ASSERT_EQ(S_OK, SafeArrayGetUBound(a, 1, &hi));
  EXPECT_EQ(1, lo);
  EXPECT_EQ(3, hi);
  for (LONG i = lo; i <= hi; ++i) {
    const double value = 10.0 * i;
    ASSERT_EQ(S_OK, SafeArrayPutElement(a, &i, &value));
  }
  double out = 0;
  LONG i = 2;
  ASSERT_EQ(S_OK, SafeArrayGetElement(a, &i, &out));
  EXPECT_EQ(20.0, out);
  VARTYPE vt = VT_EMPTY;
  ASSERT_EQ(S_OK, SafeArrayGetVartype(a, &vt));
  EXPECT_EQ(VT_R8, vt);
  SafeArrayDestroy(a);
}

TEST(SafeArray, EmptyVectorHasUpperBoundBelowLowerBound) {
  SAFEARRAY* a = SafeArrayCreateVector(VT_R8, 0, 0);
  ASSERT_NE(nullptr, a);
  // Neither expected bound is 7, so the checks also show that both calls write their result.
  LONG lo = 7, hi = 7;
  SafeArrayGetLBound(a, 1, &lo);
  SafeArrayGetUBound(a, 1, &hi);
  EXPECT_EQ(0, lo);
  // The upper bound is lower bound + count - 1, here 0 + 0 - 1 = -1, so a loop from lo to hi runs
  // zero times.
  EXPECT_EQ(-1, hi);
  SafeArrayDestroy(a);
}

struct BadIndexCase {
  LONG index;
};
class SafeArrayBadIndex : public ::testing::TestWithParam<BadIndexCase> {};
TEST_P(SafeArrayBadIndex, IsRefused) {
  SAFEARRAY* a = SafeArrayCreateVector(VT_I4, -1, 2);  // indices -1 and 0
  LONG value = 5;
  LONG index = GetParam().index;
  EXPECT_EQ(DISP_E_BADINDEX, SafeArrayPutElement(a, &index, &value)) << index;
  EXPECT_EQ(DISP_E_BADINDEX, SafeArrayGetElement(a, &index, &value)) << index;
  // A refused read leaves the caller's variable as it was.
  EXPECT_EQ(5, value);
  SafeArrayDestroy(a);
}
// The valid indices are -1 and 0, so these are the nearest ones outside at either end.
INSTANTIATE_TEST_SUITE_P(Cases, SafeArrayBadIndex, ::testing::Values(BadIndexCase{-2}, BadIndexCase{1}));

TEST(SafeArray, DimensionNumbersOutsideTheArrayAreRefused) {
  SAFEARRAY* a = SafeArrayCreateVector(VT_R8, 0, 2);
  LONG bound = 0;
  EXPECT_EQ(DISP_E_BADINDEX, SafeArrayGetLBound(a, 0, &bound));
  EXPECT_EQ(DISP_E_BADINDEX, SafeArrayGetUBound(a, 2, &bound));
  SafeArrayDestroy(a);
}

TEST(SafeArray, UnsupportedElementTypeGivesNoArray) {
  EXPECT_EQ(nullptr, SafeArrayCreateVector(VT_CY, 0, 1));
  EXPECT_EQ(nullptr, SafeArrayCreateVector(VT_R8 | VT_BYREF, 0, 1));
}

TEST(SafeArray, TwoDimensionsTakeTheLastDimensionFirst) {
  // Each bound is written as element count, then lower bound: {3, 10} covers 10, 11 and 12.
  const SAFEARRAYBOUND bounds[2] = {{2, 0}, {3, 10}};  // 2 rows, columns 10..12
  SAFEARRAY* a = SafeArrayCreate(VT_I4, 2, bounds);
  ASSERT_NE(nullptr, a);
  for (LONG row = 0; row < 2; ++row) {
    for (LONG col = 10; col < 13; ++col) {
      // Element calls take the indices in the reverse order of the bounds given to
      // SafeArrayCreate, so the column comes before the row.
      const LONG indices[2] = {col, row};
      const LONG value = row * 100 + col;
      ASSERT_EQ(S_OK, SafeArrayPutElement(a, indices, &value));
    }
  }
  // Column 12 of row 1 was stored as 1 * 100 + 12 = 112.
  const LONG at[2] = {12, 1};
  LONG out = 0;
  ASSERT_EQ(S_OK, SafeArrayGetElement(a, at, &out));
  EXPECT_EQ(112, out);
  // The same numbers in row, column order are refused: they mean column 1, outside 10 to 12, and
  // row 12, outside 0 to 1.
  const LONG outside[2] = {1, 12};
  EXPECT_EQ(DISP_E_BADINDEX, SafeArrayGetElement(a, outside, &out));
  LONG hi = 0;
  // Bound queries count dimensions in creation order, so 2 means the columns: 10 + 3 - 1 = 12.
  SafeArrayGetUBound(a, 2, &hi);
  EXPECT_EQ(12, hi);
  SafeArrayDestroy(a);
}

TEST(SafeArray, TextElementsAreCopiedInAndOut) {
  SAFEARRAY* a = SafeArrayCreateVector(VT_BSTR, 0, 1);
  BSTR in = SysAllocString(L"wall");
  LONG i = 0;
  ASSERT_EQ(S_OK, SafeArrayPutElement(a, &i, &in));
  // The array holds its own copy, so the source can go before the element is read back.
  SysFreeString(in);
  BSTR out = nullptr;
  ASSERT_EQ(S_OK, SafeArrayGetElement(a, &i, &out));
  EXPECT_EQ(std::wstring(L"wall"), std::wstring(out));
  // The text read out is a further copy that belongs to the caller; destroying the array does not
  // free it.
  SysFreeString(out);
  SafeArrayDestroy(a);
}

TEST(SafeArray, VariantElementsReplaceTheCallersValue) {
  SAFEARRAY* a = SafeArrayCreateVector(VT_VARIANT, 0, 1);
  const VARIANT text = TextVariant(L"in");
  LONG i = 0;
  ASSERT_EQ(S_OK, SafeArrayPutElement(a, &i, &text));
  // The target already owns a text, which the read has to release before it stores the element, or
  // that text would leak.
  VARIANT out = TextVariant(L"released");
  ASSERT_EQ(S_OK, SafeArrayGetElement(a, &i, &out));
  ASSERT_EQ(VT_BSTR, out.vt);
  EXPECT_EQ(std::wstring(L"in"), std::wstring(out.bstrVal));
  SafeArrayDestroy(a);
}

TEST(Variant, OwnsItsArrayAndCopiesIt) {
  VARIANT v;
  v.vt = VT_ARRAY | VT_R8;
  // From here v owns the array and destroys it, so the test makes no SafeArrayDestroy call.
  v.parray = SafeArrayCreateVector(VT_R8, 0, 2);
  LONG i = 1;
  const double x = 4.5;
  SafeArrayPutElement(v.parray, &i, &x);
  VARIANT copy = v;
  ASSERT_NE(v.parray, copy.parray);
  const double y = 9.0;
  // Changing the original after the copy shows that the elements are separate: the copy still
  // reads 4.5, not 9.
  SafeArrayPutElement(v.parray, &i, &y);
  double out = 0;
  SafeArrayGetElement(copy.parray, &i, &out);
  EXPECT_EQ(4.5, out);
}

TEST(Variant, ReferenceNeverFreesWhatItPointsAt) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, 2);
  {
    VARIANT ref;
    ref.vt = VT_ARRAY | VT_R8 | VT_BYREF;
    ref.pparray = &array;
    VARIANT copy = ref;
    EXPECT_EQ(&array, copy.pparray);
  }
  LONG hi = 0;
  EXPECT_EQ(S_OK, SafeArrayGetUBound(array, 1, &hi));  // still alive (the sanitizer would catch a free)
  EXPECT_EQ(1, hi);
  SafeArrayDestroy(array);
}

using LIBUNITTEST::CountingDispatch;
using LIBUNITTEST::DispatchVariant;

TEST(Variant, ObjectReferencesFollowCopiesMovesAndClears) {
  CountingDispatch object;
  {
    VARIANT v = DispatchVariant(&object);
    EXPECT_EQ(1u, object.Count());
    VARIANT copy = v;
    EXPECT_EQ(2u, object.Count());
    VARIANT moved = std::move(copy);
    EXPECT_EQ(2u, object.Count());
    VariantClear(&v);
    EXPECT_EQ(1u, object.Count());
    VARIANT unknown;
    unknown.vt = VT_UNKNOWN;
    unknown.punkVal = &object;
    // Setting punkVal directly takes no reference, so this adds the one that the destructor of
    // unknown will release.
    object.AddRef();
    VARIANT other = unknown;
    // The three holders are moved, unknown and other; v was cleared and copy was moved from.
    EXPECT_EQ(3u, object.Count());
    moved = TextVariant(L"x");  // assignment releases what moved held
    EXPECT_EQ(2u, object.Count());
    VARIANT ref;
    ref.vt = VT_DISPATCH | VT_BYREF;
    IDispatch* pointer = &object;
    ref.ppdispVal = &pointer;
    VARIANT refCopy = ref;  // a reference holds no count
    EXPECT_EQ(2u, object.Count());
  }
  EXPECT_EQ(0u, object.Count());
  VARIANT null;
  null.vt = VT_DISPATCH;
  VARIANT nullCopy = null;  // a null object is copied and cleared without a call
  EXPECT_EQ(nullptr, nullCopy.pdispVal);
}

TEST(SafeArray, ObjectElementsHoldTheirOwnReferences) {
  CountingDispatch a;
  CountingDispatch b;
  // Lower bound 3 with two elements gives the indices 3 and 4 used below.
  SAFEARRAY* array = SafeArrayCreateVector(VT_DISPATCH, 3, 2);
  ASSERT_NE(nullptr, array);
  LONG first = 3;
  LONG second = 4;
  IDispatch* pa = &a;
  IDispatch* pb = &b;
  EXPECT_EQ(S_OK, SafeArrayPutElement(array, &first, &pa));
  EXPECT_EQ(S_OK, SafeArrayPutElement(array, &second, &pa));
  EXPECT_EQ(2u, a.Count());
  EXPECT_EQ(S_OK, SafeArrayPutElement(array, &second, &pb));  // replaces a, releasing it
  EXPECT_EQ(S_OK, SafeArrayPutElement(array, &first, &pa));   // the same object again
  EXPECT_EQ(1u, a.Count());
  EXPECT_EQ(1u, b.Count());
  IDispatch* out = nullptr;
  EXPECT_EQ(S_OK, SafeArrayGetElement(array, &second, &out));
  EXPECT_EQ(&b, out);
  EXPECT_EQ(2u, b.Count());  // the caller owns the reference handed out
  out->Release();
  {
    VARIANT v;
    v.vt = VT_ARRAY | VT_DISPATCH;
    // The array pointer is handed over without new references; from here v is responsible for
    // destroying it.
    v.parray = array;
    VARIANT copy = v;
    // Copying the array adds a reference for each object element, so a and b both go from 1 to 2.
    EXPECT_EQ(2u, a.Count());
    EXPECT_EQ(2u, b.Count());
    VariantClear(&copy);
    EXPECT_EQ(1u, b.Count());
    SAFEARRAY* variants = SafeArrayCreateVector(VT_VARIANT, 0, 1);
    LONG zero = 0;
    const VARIANT element = DispatchVariant(&a);
    SafeArrayPutElement(variants, &zero, &element);
    // The holders of a are now the array in v, the local element and the copy stored in variants.
    EXPECT_EQ(3u, a.Count());
    SafeArrayDestroy(variants);
    EXPECT_EQ(2u, a.Count());
  }  // v destroys the array and releases its elements
  EXPECT_EQ(0u, a.Count());
  EXPECT_EQ(0u, b.Count());
}

TEST(Guid, BracedTextRoundTripAndRefusals) {
  GUID guid;
  ASSERT_EQ(S_OK, IIDFromString(L"{96a43be6-C74D-4C03-AF83-2D16D7279E45}", &guid));
  EXPECT_EQ(0x96A43BE6u, guid.Data1);
  EXPECT_EQ(0xC74D, guid.Data2);
  EXPECT_EQ(0x4C03, guid.Data3);
  EXPECT_EQ(0xAF, guid.Data4[0]);
  EXPECT_EQ(0x45, guid.Data4[7]);
  OLECHAR text[39];
  // The result counts the terminator: 38 characters plus NUL make 39. With room for only 38, the
  // call returns 0.
  EXPECT_EQ(39, StringFromGUID2(guid, text, 39));
  EXPECT_EQ(std::wstring(L"{96A43BE6-C74D-4C03-AF83-2D16D7279E45}"), text);
  EXPECT_EQ(0, StringFromGUID2(guid, text, 38));
  wchar_t unknownText[39];
  StringFromGUID2(IID_IDispatch, unknownText, 39);
  EXPECT_EQ(std::wstring(L"{00020400-0000-0000-C000-000000000046}"), unknownText);
  // The refused forms are, in order: no braces, a digit too few, a non-hexadecimal digit, a wrong
  // separator, a digit too many, and the empty text.
  for (const wchar_t* bad : {L"96A43BE6-C74D-4C03-AF83-2D16D7279E45", L"{96A43BE6-C74D-4C03-AF83-2D16D7279E4}",
                             L"{96A43BE6-C74D-4C03-AF83-2D16D7279E4G}", L"{96A43BE6+C74D-4C03-AF83-2D16D7279E45}",
                             L"{96A43BE6-C74D-4C03-AF83-2D16D7279E450}", L""}) {
    // Starting from a known value shows that a refused text leaves the output untouched.
    GUID kept = guid;
    EXPECT_EQ(E_INVALIDARG, CLSIDFromString(bad, &kept)) << std::wstring(bad).size();
    EXPECT_EQ(guid, kept);
  }
  EXPECT_NE(IID_IUnknown, IID_IDispatch);
  EXPECT_TRUE(IID_NULL < IID_IDispatch);
}

}  // namespace
