// Conversions between automation values and the system's own, under a German locale (a decimal comma must change
// nothing): single values with their exact messages, array readers over any bounds and by reference, builders'
// bounds and dimensions, and the references of counted objects through copies, arrays and clears.
#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <string>

#include "Lib3d/Base/Exception.h"
#include "Lib3d/Util/UtilComCommon.h"
#include "LibPlatform/ComError.h"
#include "LibUnitTest/CountingDispatch.h"
#include "LibUnitTest/Prerequisite.h"

namespace {

using namespace UTIL;
using LIBUNITTEST::CountingDispatch;
using LIBUNITTEST::DispatchVariant;

// The process in the German locale for the life of the fixture.
class Conversions : public ::testing::Test {
 protected:
  void SetUp() override {
    // Called with null, setlocale just returns the current name. It is copied into a string
    // because a later call may overwrite the returned buffer.
    m_old = std::setlocale(LC_ALL, nullptr);
    KESTREL_REQUIRE(std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr,
                    "the de_DE.UTF-8 locale (scripts/setup generates it)");
  }
  void TearDown() override { std::setlocale(LC_ALL, m_old.c_str()); }

 private:
  std::string m_old;
};

// Stores the number in the member that belongs to vt. The raw number goes in, so a VT_BOOL can be
// given 1, which is neither of the two regular values -1 and 0.
VARIANT Scalar(VARTYPE vt, long long number) {
  VARIANT v;
  v.vt = vt;
  if (vt == VT_I2) v.iVal = static_cast<SHORT>(number);
  if (vt == VT_I4) v.lVal = static_cast<LONG>(number);
  if (vt == VT_BOOL) v.boolVal = static_cast<VARIANT_BOOL>(number);
  if (vt == VT_R8) v.dblVal = static_cast<double>(number);
  return v;
}

// A one-dimensional array of vt with the given lower bound, filled from values.
template <class T>
VARIANT Array(VARTYPE vt, LONG lower, const std::vector<T>& values) {
  VARIANT v;
  v.vt = VT_ARRAY | vt;
  // The array belongs to the returned variant, which frees it when cleared.
  v.parray = SafeArrayCreateVector(vt, lower, static_cast<ULONG>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) {
    const LONG index = lower + static_cast<LONG>(i);
    // The array takes a copy of the element, so the values passed in stay with the caller.
    SafeArrayPutElement(v.parray, &index, &values[i]);
  }
  return v;
}

// A reference to the array that v holds (v keeps it).
VARIANT ByReference(VARIANT& v) {
  VARIANT ref;
  ref.vt = v.vt | VT_BYREF;
  // Points at the member inside v, not at a copy, so v must outlive the reference and must not be
  // moved while it is in use.
  ref.pparray = &v.parray;
  return ref;
}

// Turns the exception of a call into its message so that a table can compare texts. A call that
// does not throw gives a marker that matches none of the expected messages; other kinds of
// exception pass through.
CString MessageOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const GE3D::Exception& e) {
    return e.m_msg;
  }
  return L"(no exception)";
}

TEST_F(Conversions, SingleValuesAndTheirMessages) {
  const CString notString = L"The input variant parameter is not of string type.";
  const CString notBool = L"The input variant parameter is not of bool type.";
  const CString point2 = L"The input value cannot be converted to a two dimensional point type.";
  const CString point3 = L"The input value cannot be converted to a three dimensional point type.";
  const CString matrix2 = L"The input value cannot be converted to a two dimensional matrix type.";
  const CString matrix3 = L"The input value cannot be converted to a three dimensional matrix type.";
  struct Case {
    const char* what;
    std::function<void()> call;
    CString message;
  };
  VARIANT four = Array<double>(VT_R8, 0, {1, 2, 3, 4});
  // The count and the element type both have to fit: four reals are no point, and neither are
  // three integers. The messages for texts have no blank after the closing quote, and the
  // comparison is exact.
  const Case cases[] = {
      {"string of an integer", [] { ConvAsStr(Scalar(VT_I4, 1)); }, notString},
      {"string of empty", [] { ConvAsStr(VARIANT()); }, notString},
      {"bool of a real", [] { ConvAsBool(Scalar(VT_R8, 1)); }, notBool},
      {"bool of empty", [] { ConvAsBool(VARIANT()); }, notBool},
      {"bool of the text 1", [] { ConvAsBool(ConvStrToVariant(L"1")); },
       L"The input variant parameter \"1\"is not of bool type."},
      {"bool of the text 1,5", [] { ConvAsBool(ConvStrToVariant(L"1,5")); },
       L"The input variant parameter \"1,5\"is not of bool type."},
      {"point3 of four reals", [&] { ConvAsPoint3d(four); }, point3},
      {"point3 of three integers",
       [] {
         ConvAsPoint3d(Array<LONG>(VT_I4, 0, {1, 2, 3}));
       },
       point3},
      {"point2 of a real", [] { ConvAsPoint2d(Scalar(VT_R8, 1)); }, point2},
      {"matrix2 of four reals", [&] { ConvAsMatrix2d(four); }, matrix2},
      {"matrix3 of nine reals", [] { ConvAsMatrix3d(ConvRealsToVariant(std::vector<double>(9, 1.0))); }, matrix3},
      {"point2 of a two by one array",
       [] {
         // Each bound is a count followed by a lower index: 1 element from 0, then 2 elements from
         // 0. The array holds two reals, as a point needs, but is refused because it has two
         // dimensions.
         const SAFEARRAYBOUND bounds[2] = {{1, 0}, {2, 0}};
         VARIANT two;
         two.vt = VT_ARRAY | VT_R8;
         two.parray = SafeArrayCreate(VT_R8, 2, bounds);
         ConvAsPoint2d(two);
       },
       point2},
  };
  for (const Case& c : cases) EXPECT_EQ(c.message, MessageOf(c.call)) << c.what;

  EXPECT_EQ(CString(L"壁 Wall"), ConvAsStr(ConvStrToVariant(L"壁 Wall")));
  VARIANT nullText;
  // A null BSTR is a regular way to say empty text, so it must convert without an exception.
  nullText.vt = VT_BSTR;
  EXPECT_EQ(CString(), ConvAsStr(nullText));
  EXPECT_EQ(CString(), ConvBstrToStr(nullptr));
  BSTR out = nullptr;
  EXPECT_EQ(S_OK, ConvStrToBstr(L"a\0b", &out));
  EXPECT_EQ(CString(L"a"), ConvBstrToStr(out));
  // The BSTR handed out belongs to the caller, who has to free it.
  SysFreeString(out);
  EXPECT_EQ(E_POINTER, ConvStrToBstr(L"x", nullptr));
}

TEST_F(Conversions, Booleans) {
  struct Case {
    VARIANT value;
    bool expected;
  };
  // Integers are true when not zero, but a VT_BOOL is true for -1 and false for 1. The words true,
  // yes, no and false are read without regard to case.
  const Case cases[] = {
      {Scalar(VT_I2, 0), false},        {Scalar(VT_I2, -5), true},        {Scalar(VT_I4, 2), true},
      {Scalar(VT_BOOL, -1), true},      {Scalar(VT_BOOL, 1), false},      {ConvStrToVariant(L"TRUE"), true},
      {ConvStrToVariant(L"yEs"), true}, {ConvStrToVariant(L"No"), false}, {ConvStrToVariant(L"false"), false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].expected, ConvAsBool(cases[i].value)) << i;
}

TEST_F(Conversions, PointsAndMatricesFromAnyBoundsAndByReference) {
  // The indices are 5 and 6; a reader that assumed a start at 0 would miss both values.
  VARIANT shifted = Array<double>(VT_R8, 5, {50.5, 60.25});
  const GE3D::Point2d p = ConvAsPoint2d(ByReference(shifted));
  EXPECT_EQ(50.5, p.x);
  EXPECT_EQ(60.25, p.y);
  const GE3D::Point3d q = ConvAsPoint3d(Array<double>(VT_R8, -1, {1.5, -2, 3}));
  EXPECT_EQ(-2.0, q.y);
  // Nine values fill the matrix row by row: entry [1][2] is at position 1 * 3 + 2 = 5, which holds
  // 6.
  EXPECT_EQ(6.0, ConvAsMatrix2d(ConvRealsToVariant({1, 2, 3, 4, 5, 6, 7, 8, 9})).entry[1][2]);
  std::vector<double> sixteen(16);
  for (size_t i = 0; i < 16; ++i) sixteen[i] = static_cast<double>(i);
  const GE3D::Matrix3d m = ConvAsMatrix3d(ConvRealsToVariant(sixteen));
  EXPECT_EQ(7.0, m.entry[1][3]);  // row by row: the translation in the last column
  EXPECT_EQ(12.0, m.entry[3][0]);
}

TEST_F(Conversions, ArrayReaders) {
  VARIANT bools = Array<VARIANT_BOOL>(VT_BOOL, 3, {-1, 0, 1});
  // Preset with four values to show that the reader replaces the content and does not append.
  std::vector<bool> b{true, true, true, true};
  EXPECT_EQ(S_OK, ConvAsBools(ByReference(bools), b));
  // The raw 1 counts as true here, unlike in the conversion of a single VT_BOOL.
  EXPECT_EQ((std::vector<bool>{true, false, true}), b);

  VARIANT ints = Array<LONG>(VT_I4, -2, {7, -8});
  std::vector<std::int32_t> i{99};
  EXPECT_EQ(S_OK, ConvAsInts(ints, i));
  EXPECT_EQ((std::vector<std::int32_t>{7, -8}), i);
  EXPECT_EQ(E_INVALIDARG, ConvAsInts(bools, i));
  EXPECT_TRUE(i.empty());  // emptied first, even when refused
  EXPECT_EQ(E_INVALIDARG, ConvAsInts(Scalar(VT_I4, 1), i));
  VARIANT noArray;
  // The type says array but no array is attached; this is refused and not followed.
  noArray.vt = VT_ARRAY | VT_I4;
  EXPECT_EQ(E_INVALIDARG, ConvAsInts(noArray, i));
  SAFEARRAY* none = nullptr;
  VARIANT nullRef;
  nullRef.vt = VT_ARRAY | VT_I4 | VT_BYREF;
  // The same one level deeper: the reference is valid, the array pointer it leads to is null.
  nullRef.pparray = &none;
  EXPECT_EQ(E_INVALIDARG, ConvAsInts(nullRef, i));

  // Texts are appended; other types leave the list as it was.
  std::vector<CString> texts;
  std::vector<CString> words{L"eins", L"zwei"};
  VARIANT first;
  ASSERT_EQ(S_OK, ConvStrsToVariant(words, &first));
  EXPECT_EQ(S_OK, ConvAsStrs(first, texts));
  EXPECT_EQ(S_OK, ConvAsStrs(ByReference(first), texts));
  // An array of integers adds nothing and still reports success, so the return value alone does
  // not tell whether texts were found.
  EXPECT_EQ(S_OK, ConvAsStrs(ints, texts));
  EXPECT_EQ((std::vector<CString>{L"eins", L"zwei", L"eins", L"zwei"}), texts);

  VARIANT variants = Array<VARIANT>(VT_VARIANT, 1, {ConvStrToVariant(L"x"), Scalar(VT_R8, 2)});
  std::vector<VARIANT> copies;
  EXPECT_EQ(S_OK, ConvAsVariants(ByReference(variants), copies));
  ASSERT_EQ(2u, copies.size());
  EXPECT_EQ(CString(L"x"), ConvAsStr(copies[0]));
  EXPECT_EQ(2.0, copies[1].dblVal);
}

TEST_F(Conversions, TwoDimensionalReadersAndByteArrays) {
  // Rows of dimension 1 (indices 1..2), elements of dimension 2 (indices 10..12).
  const SAFEARRAYBOUND bounds[2] = {{2, 1}, {3, 10}};
  VARIANT grid;
  grid.vt = VT_ARRAY | VT_VARIANT;
  grid.parray = SafeArrayCreate(VT_VARIANT, 2, bounds);
  for (LONG r = 1; r <= 2; ++r) {
    for (LONG c = 10; c <= 12; ++c) {
      // The array functions take the index of the last dimension first, so the element index comes
      // before the row.
      const LONG indices[2] = {c, r};
      const VARIANT value = Scalar(VT_I4, r * 100 + c);
      SafeArrayPutElement(grid.parray, indices, &value);
    }
  }
  std::vector<std::vector<VARIANT>> rows;
  ASSERT_EQ(S_OK, ConvAsVariantRows(ByReference(grid), rows));
  ASSERT_EQ(2u, rows.size());
  ASSERT_EQ(3u, rows[1].size());
  // The value is row * 100 + element index: 111 is row 1, index 11, which becomes [0][1] once the
  // lower bounds 1 and 10 are taken off.
  EXPECT_EQ(111, rows[0][1].lVal);
  EXPECT_EQ(212, rows[1][2].lVal);
  // An array of one dimension has no rows and is refused.
  EXPECT_EQ(E_INVALIDARG, ConvAsVariantRows(Array<VARIANT>(VT_VARIANT, 0, {VARIANT()}), rows));

  VARIANT bytes = Array<BYTE>(VT_UI1, 4, {1, 2, 3});
  VARIANT bytesRef = ByReference(bytes);
  // The second element is a reference to an array and is read like a direct one. The integer stops
  // the reading, so the last list is not reached.
  VARIANT lists = Array<VARIANT>(
      VT_VARIANT, 0, {Array<BYTE>(VT_UI1, 0, {9}), bytesRef, Scalar(VT_I4, 5), Array<BYTE>(VT_UI1, 0, {8})});
  std::vector<std::vector<BYTE>> read;
  EXPECT_EQ(E_INVALIDARG, ConvAsByteArrays(lists, read));
  // The lists before the refused element stay.
  EXPECT_EQ((std::vector<std::vector<BYTE>>{{9}, {1, 2, 3}}), read);
}

TEST_F(Conversions, BuildersHaveLowerBoundZeroAndTheirDimensions) {
  const auto bounds = [](const VARIANT& v, UINT dim) {
    // Both start at -1, so a failed query would give (-1, -1), which matches none of the expected
    // pairs.
    LONG lower = -1;
    LONG upper = -1;
    SafeArrayGetLBound(v.parray, dim, &lower);
    SafeArrayGetUBound(v.parray, dim, &upper);
    return std::make_pair(lower, upper);
  };
  const VARIANT none = ConvRealsToVariant({});
  ASSERT_EQ(VT_ARRAY | VT_R8, none.vt);  // an array with no element, not VT_EMPTY
  // An empty array has its upper bound one below the lower: 0 and -1.
  EXPECT_EQ(std::make_pair(0, -1), bounds(none, 1));

  const VARIANT flags = ConvBoolsToVariant({true, false});
  ASSERT_EQ(VT_ARRAY | VT_BOOL, flags.vt);
  std::vector<VARIANT_BOOL> raw;
  for (LONG i = 0; i < 2; ++i) {
    // Preset to 7, a value the builder does not store, so an element that was not read would show.
    VARIANT_BOOL value = 7;
    SafeArrayGetElement(flags.parray, &i, &value);
    raw.push_back(value);
  }
  // True is stored as -1, the automation form, not as 1.
  EXPECT_EQ((std::vector<VARIANT_BOOL>{-1, 0}), raw);

  std::vector<std::int32_t> ids;
  EXPECT_EQ(S_OK, ConvAsInts(ConvIntsToVariant(std::vector<std::int64_t>{4, -5}), ids));
  EXPECT_EQ((std::vector<std::int32_t>{4, -5}), ids);
  EXPECT_EQ(S_OK, ConvAsInts(ConvIntsToVariant(std::vector<std::int32_t>{6}), ids));
  EXPECT_EQ((std::vector<std::int32_t>{6}), ids);
  // 2 to the power of 40 does not fit the 32-bit elements; the builder throws and does not cut the
  // number.
  EXPECT_THROW(ConvIntsToVariant(std::vector<std::int64_t>{1ll << 40}), PLATFORM::ComError);
  const VARIANT octets = ConvBytesToVariant({1, 255});
  EXPECT_EQ(VT_ARRAY | VT_UI1, octets.vt);
  EXPECT_EQ(std::make_pair(0, 1), bounds(octets, 1));

  // The output already holds a text, which the builder has to release before it stores the array.
  VARIANT pairs = ConvStrToVariant(L"cleared first");
  ASSERT_EQ(S_OK, ConvBytePairsToVariant({{1, 2}, {3, 4, 5}, {6, 7}}, &pairs));
  ASSERT_EQ(VT_ARRAY | VT_UI1, pairs.vt);
  EXPECT_EQ(2u, SafeArrayGetDim(pairs.parray));
  EXPECT_EQ(std::make_pair(0, 1), bounds(pairs, 1));
  // Dimension 1 runs over the two bytes of a pair and dimension 2 over the three lists. The middle
  // list has a third byte, 5, for which the array has no place.
  EXPECT_EQ(std::make_pair(0, 2), bounds(pairs, 2));
  const LONG at[2] = {1, 1};  // element (k 1, list 1): the last dimension first
  BYTE b = 0;
  SafeArrayGetElement(pairs.parray, at, &b);
  EXPECT_EQ(4, b);
  // A list with a single byte is no pair; the output is left empty and does not keep the former
  // array.
  EXPECT_EQ(E_INVALIDARG, ConvBytePairsToVariant({{1}}, &pairs));
  EXPECT_EQ(VT_EMPTY, pairs.vt);
  EXPECT_EQ(E_POINTER, ConvBytePairsToVariant({}, nullptr));

  VARIANT rowsOut;
  ASSERT_EQ(S_OK,
            ConvVariantPairsToVariant(
                {{Scalar(VT_I4, 1), ConvStrToVariant(L"a")}, {Scalar(VT_I4, 2), ConvStrToVariant(L"b")}}, &rowsOut));
  EXPECT_EQ(std::make_pair(0, 1), bounds(rowsOut, 1));
  EXPECT_EQ(std::make_pair(0, 1), bounds(rowsOut, 2));
  std::vector<std::vector<VARIANT>> back;
  // Here dimension 1 runs over the pairs, as the row reader expects, so back[1] is the second
  // pair.
  ASSERT_EQ(S_OK, ConvAsVariantRows(rowsOut, back));
  EXPECT_EQ(CString(L"b"), ConvAsStr(back[1][1]));
  EXPECT_EQ(2, back[1][0].lVal);
  EXPECT_EQ(E_POINTER, ConvStrsToVariant({}, nullptr));
}

TEST_F(Conversions, ObjectReferencesThroughArraysCopiesAndClears) {
  CountingDispatch a;
  CountingDispatch b;
  {
    VARIANT objects;
    ASSERT_EQ(S_OK, ConvDispatchesToVariant({&a, &b, &a}, &objects));
    // The array holds a twice and b once, with one reference for each element.
    EXPECT_EQ(2u, a.Count());
    EXPECT_EQ(1u, b.Count());
    // The vector holds plain pointers, so its destruction releases nothing; the references it owns
    // have to be given back by another read.
    std::vector<IDispatch*> read;
    ASSERT_EQ(S_OK, ConvAsDispatches(ByReference(objects), read));
    EXPECT_EQ((std::vector<IDispatch*>{&a, &b, &a}), read);
    EXPECT_EQ(4u, a.Count());  // the list owns one reference per element
    // Reading again releases what the list held first.
    ASSERT_EQ(S_OK, ConvAsDispatches(objects, read));
    // The former list is released before the new one is filled: 4 stays 4 and does not become 6.
    EXPECT_EQ(4u, a.Count());
    EXPECT_EQ(2u, b.Count());
    VARIANT copy = objects;
    // Copying the variant copies the array, which adds two references to a: 4 + 2 = 6.
    EXPECT_EQ(6u, a.Count());
    VariantClear(&copy);
    // The refused read still empties the list and releases its references. With the copy cleared
    // before it, a goes from 6 over 4 to 2, and b ends at 1.
    EXPECT_EQ(E_INVALIDARG, ConvAsDispatches(Scalar(VT_I4, 1), read));
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(2u, a.Count());
    EXPECT_EQ(1u, b.Count());
    // A VT_VARIANT array holding objects counts them too.
    VARIANT inVariants = Array<VARIANT>(VT_VARIANT, 0, {DispatchVariant(&b)});
    // One reference from the first array and one from the new array; the temporary variant that
    // carried b into it has released its own.
    EXPECT_EQ(2u, b.Count());
  }
  // At the end of the block the variants release their arrays, and with them the last references.
  EXPECT_EQ(0u, a.Count());
  EXPECT_EQ(0u, b.Count());
}

}  // namespace
