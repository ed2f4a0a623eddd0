// The polymorphic archive form: type code then body, the loaders by type code, truncated archives, the
// point and parameter lists, and the templates for owned members and lists.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <set>

#include "ArchiveSamples.h"
#include "Lib3d/Ge3d/CompositeCurve2d.h"
#include "Lib3d/Ge3d/LocalPlacement3d.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/Polygon3d.h"
#include "Lib3d/Ge3d/Serialize.h"
#include "Lib3d/Ge3d/Vector3d.h"
#include "TestSupport.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks the archive form in which an object is written as a four byte type code followed by its
// body, so that a reader can create the right class from the code alone. A default CArchive
// stores, and one built from bytes loads. The tests get real bytes from StoreAs2, or build them by
// hand with the Append helpers, and pass them to Serialize2 or to the list and member templates.
// The parameterised suites run the samples of ArchiveSamples.h through a full round trip and
// through cuts at each byte. Objects that come back through raw pointers belong to the test.
Bytes StoreAs2(GE3D::Object& object) {
  CArchive ar;
  GE3D::Object* obj = &object;
  GE3D::Serialize2(ar, obj);
  return ar.GetBytes();
}

// Reads four bytes, lowest first, starting at the given offset. There is no range check, so the
// caller makes sure that at + 4 lies within the array, as the size assertion in the point test
// does.
std::int32_t ReadInt(const Bytes& bytes, std::size_t at) {
  std::uint32_t value = 0;
  // Each byte is widened to unsigned before the shift. Left as it is, it would be promoted to int,
  // and a top byte of 0x80 or more shifted by 24 would not fit.
  for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
  return static_cast<std::int32_t>(value);
}

void AppendInt(Bytes& bytes, std::int32_t value) {
  // The cast to unsigned gives a plain shift of the bit pattern for negative numbers too: -2
  // becomes fe ff ff ff.
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
}

void AppendCount(Bytes& bytes, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void AppendDouble(Bytes& bytes, double value) {
  std::uint64_t bits;
  // Copying the bytes is the defined way to see a double as an integer; reading it through a cast
  // pointer would break the aliasing rules.
  std::memcpy(&bits, &value, 8);
  AppendCount(bytes, bits);
}

TEST(ArchiveForm, PointIsCodeVersionAndCoordinates) {
  GE3D::Point3d p(1, 2, 3);
  const Bytes bytes = StoreAs2(p);
  // Four bytes of type code, four of version and three doubles of eight give 32.
  ASSERT_EQ(bytes.size(), 32u);
  EXPECT_EQ(ReadInt(bytes, 0), 12);
  EXPECT_EQ(ReadInt(bytes, 4), 0);
  // The braces matter: with round brackets this line would declare a function that takes a
  // parameter named bytes.
  CArchive in{Bytes(bytes)};
  GE3D::Object* obj = nullptr;
  GE3D::Serialize2(in, obj);
  // The owner takes the object before the checks, because a failing ASSERT leaves the test at once
  // and the object would otherwise leak.
  std::unique_ptr<GE3D::Object> owner(obj);
  auto* loaded = dynamic_cast<GE3D::Point3d*>(obj);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->x, 1);
  EXPECT_EQ(loaded->y, 2);
  EXPECT_EQ(loaded->z, 3);
}

TEST(ArchiveForm, DefaultPlacementTakesNinetyTwoBytes) {
  GE3D::LocalPlacement3d placement;
  // Type code 4, version 4 and three nested bodies of 28 bytes each, 4 + 4 + 84 = 92. The nested
  // vectors carry a version each but no type code.
  EXPECT_EQ(StoreAs2(placement).size(), 92u);
}

TEST(ArchiveForm, EmptyPolygonIsCodeVersionAndZeroCount) {
  GE3D::Polygon3d polygon;
  Bytes expected;
  AppendInt(expected, 36);
  AppendInt(expected, 0);
  // The count takes eight bytes even when it is zero, so the whole form is 16 bytes long.
  AppendCount(expected, 0);
  EXPECT_EQ(StoreAs2(polygon), expected);
  CArchive in{std::move(expected)};
  GE3D::Object* obj = nullptr;
  GE3D::Serialize2(in, obj);
  std::unique_ptr<GE3D::Object> owner(obj);
  ASSERT_NE(dynamic_cast<GE3D::Polygon3d*>(obj), nullptr);
  EXPECT_TRUE(static_cast<GE3D::Polygon3d*>(obj)->m_pts.empty());
}

TEST(ArchiveForm, StoringNothingFails) {
  CArchive ar;
  GE3D::Object* obj = nullptr;
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { GE3D::Serialize2(ar, obj); }), "obj != nullptr");
  // The pointer is tested before the first write; a failed store leaves no half written type code
  // behind.
  EXPECT_TRUE(ar.GetBytes().empty());
}

// Codes of no class and values that are never archived alone.
class CodesWithoutLoader : public ::testing::TestWithParam<std::int32_t> {};

// Serialize2 has to reject the code itself, and do so before it touches the caller's pointer.
TEST_P(CodesWithoutLoader, FailAndKeepTheTarget) {
  Bytes bytes;
  AppendInt(bytes, GetParam());
  AppendInt(bytes, 0);
  // 128 bytes of plausible data follow the version, so a refusal here comes from the code and not
  // from a lack of data.
  for (int i = 0; i < 16; ++i) AppendDouble(bytes, 1.0);
  CArchive in{std::move(bytes)};
  // The target is a live object on the stack, not null. A loader that cleared or replaced the
  // pointer before it knew the code would show in the comparison below.
  GE3D::Point2d keep(5, 6);
  GE3D::Object* obj = &keep;
  const std::string message = GE3DTEST::AssertMessage([&] { GE3D::Serialize2(in, obj); });
  EXPECT_NE(message.find("Expression=[FALSE]"), std::string::npos) << GetParam();
  EXPECT_EQ(obj, &keep);
  // The function name is looked for in the message after DEVTEST has been set; the first message
  // above is checked for its expression alone.
  GE3DTEST::ScopedEnv devTest("DEVTEST", "1");
  // This archive holds the four bytes of the code, lowest first, and nothing else. The assertion
  // still has to come from Serialize2, so the lookup must fail before any read of the body.
  CArchive again{Bytes{
      static_cast<std::uint8_t>(GetParam() & 0xff), static_cast<std::uint8_t>((GetParam() >> 8) & 0xff),
      static_cast<std::uint8_t>((GetParam() >> 16) & 0xff), static_cast<std::uint8_t>((GetParam() >> 24) & 0xff)}};
  const std::string located = GE3DTEST::AssertMessage([&] { GE3D::Serialize2(again, obj); });
  EXPECT_NE(located.find("__func__=[Serialize2()]"), std::string::npos) << located;
}

// Negative codes, gaps between codes in use, such as 13 between the point's 12 and the polygon's
// 36, and both ends of the 32 bit range. A lookup that used the code as an index without a range
// check would go wrong at the extremes.
INSTANTIATE_TEST_SUITE_P(Codes, CodesWithoutLoader,
                         ::testing::Values(-4, -3, -2, 0, 8, 13, 17, 20, 31, 41, 42, 44, 51, 1000, INT32_MIN,
                                           INT32_MAX));

TEST(ArchiveForm, EveryCodeWithALoaderIsSampled) {
  // A class that joins the loaders joins the samples too, so that its round trip is tested.
  std::set<std::int32_t> sampled;
  for (const auto& sample : GE3DTEST::ArchiveSamples()) {
    std::unique_ptr<GE3D::Object> object(sample.make());
    sampled.insert(object->GetType());
  }
  // The scan covers -10 to 60. A class given a code outside this range would not be noticed here,
  // so widen the range together with the codes.
  for (std::int32_t code = -10; code <= 60; ++code) {
    if (GE3D::FindArchiveLoader(code)) {
      EXPECT_TRUE(sampled.count(code)) << "code " << code << " has a loader but no sample";
    }
  }
}

class Samples : public ::testing::TestWithParam<GE3DTEST::ArchiveSample> {};

// Storing the loaded object again and comparing bytes tests the fields of classes that have no
// equality test of their own. The remaining count of zero shows that the loader consumed exactly
// what was stored.
TEST_P(Samples, RoundTripThroughTheTypeCode) {
  std::unique_ptr<GE3D::Object> object(GetParam().make());
  const Bytes bytes = StoreAs2(*object);
  EXPECT_EQ(ReadInt(bytes, 0), object->GetType()) << GetParam().name;
  ASSERT_NE(GE3D::FindArchiveLoader(object->GetType()), nullptr) << GetParam().name;
  CArchive in{Bytes(bytes)};
  GE3D::Object* obj = nullptr;
  GE3D::Serialize2(in, obj);
  std::unique_ptr<GE3D::Object> loaded(obj);
  // Must come before typeid below, which throws on a dereferenced null pointer.
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(in.GetRemaining(), 0u) << GetParam().name;
  EXPECT_EQ(typeid(*loaded), typeid(*object)) << GetParam().name;
  EXPECT_EQ(StoreAs2(*loaded), bytes) << GetParam().name;
  // An empty std::function counts as false, so samples listed with nullptr rely on the byte
  // comparison alone.
  if (GetParam().equal) {
    EXPECT_TRUE(GetParam().equal(*object, *loaded)) << GetParam().name;
  }
}

TEST_P(Samples, CutAtAnyByteRaisesEndOfFileAndKeepsTheTarget) {
  std::unique_ptr<GE3D::Object> object(GetParam().make());
  const Bytes bytes = StoreAs2(*object);
  // Starts at 0, where even the type code is missing, and stops one byte short of the full form,
  // which would load. A cut can fall inside a number, between fields or inside a nested object,
  // and each has to end in the same error with the target still null.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    CArchive in{Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut))};
    GE3D::Object* obj = nullptr;
    try {
      GE3D::Serialize2(in, obj);
      ADD_FAILURE() << GetParam().name << " loaded from " << cut << " of " << bytes.size() << " bytes";
      // Reached when a shortened archive loads after all; the object is then freed so that the
      // failure does not add a leak.
      delete obj;
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::endOfFile) << GetParam().name << " cut at " << cut;
      EXPECT_EQ(obj, nullptr);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Classes, Samples, ::testing::ValuesIn(GE3DTEST::ArchiveSamples()),
                         [](const auto& info) { return std::string(info.param.name); });

// Composite curves, each holding the next: 16 bytes a level.
Bytes NestedComposites(int levels) {
  Bytes bytes;
  for (int i = 0; i < levels; ++i) {
    AppendInt(bytes, GE3D::TypeCompositeCurve2d);
    AppendInt(bytes, 0);
    // Each level but the innermost announces one child, and the next level's bytes are that child.
    // Two levels give code, 0, 1, code, 0, 0, which is 32 bytes.
    AppendCount(bytes, i + 1 < levels ? 1 : 0);
  }
  return bytes;
}

TEST(ArchiveForm, NestingPastTheBoundIsRefusedWithTheArchivesError) {
  {
    // Exactly kMaxNesting levels must still load; the bound itself is allowed.
    CArchive in{NestedComposites(CArchive::kMaxNesting)};
    GE3D::Object* obj = nullptr;
    GE3D::Serialize2(in, obj);
    std::unique_ptr<GE3D::Object> owner(obj);
    EXPECT_NE(dynamic_cast<GE3D::CompositeCurve2d*>(obj), nullptr);
    EXPECT_EQ(in.GetRemaining(), 0u);
  }
  // One level too many tests the edge. 20000 levels, 320000 well formed bytes, stand for input
  // that would drive a recursive loader deep into the stack. Since no data is missing, the cause
  // must be genericException and not endOfFile.
  for (const int levels : {CArchive::kMaxNesting + 1, 20000}) {
    CArchive in{NestedComposites(levels)};
    GE3D::Object* obj = nullptr;
    try {
      GE3D::Serialize2(in, obj);
      ADD_FAILURE() << levels << " levels loaded";
      delete obj;
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::genericException) << levels;
      EXPECT_EQ(obj, nullptr);
    }
  }
}

TEST(ArchiveForm, PointListAppendsOnLoading) {
  std::vector<GE3D::Point2d> pts{{1, 2}, {3, 4}};
  CArchive out;
  GE3D::SerializePts(out, pts);
  // An eight byte count, then two point bodies of 20 bytes, version included and without type
  // codes, because the element class is fixed.
  EXPECT_EQ(out.GetBytes().size(), 8u + 2 * 20);
  CArchive in{Bytes(out.GetBytes())};
  // The list starts with one point, which must stay in front. A caller that wants only the
  // archived points has to pass an empty list.
  std::vector<GE3D::Point2d> loaded{{9, 9}};
  GE3D::SerializePts(in, loaded);
  ASSERT_EQ(loaded.size(), 3u);
  EXPECT_EQ(loaded[0].x, 9);
  EXPECT_EQ(loaded[2].y, 4);
}

// Unlike points, the parameters have no version word each: two values take 8 + 16 = 24 bytes.
TEST(ArchiveForm, ParameterListIsCountAndDoubles) {
  std::vector<double> values{0.5, -2};
  CArchive out;
  GE3D::SerializeParams(out, values);
  Bytes expected;
  AppendCount(expected, 2);
  AppendDouble(expected, 0.5);
  AppendDouble(expected, -2);
  EXPECT_EQ(out.GetBytes(), expected);
  CArchive in{std::move(expected)};
  std::vector<double> loaded{7};
  GE3D::SerializeParams(in, loaded);
  EXPECT_EQ(loaded, (std::vector<double>{7, 0.5, -2}));
}

TEST(ArchiveForm, DamagedCountsRaiseEndOfFileBeforeAllocating) {
  // The bytes after the count, 28 in all, hold one point body or three doubles, so 5 is already
  // too many. With the largest count, a size computed as count times item size would wrap around.
  // Reserving memory first would raise an allocation or length error, which EXPECT_THROW does not
  // accept in place of CArchiveException.
  for (std::uint64_t count : {std::uint64_t{5}, std::uint64_t{1} << 40, ~std::uint64_t{0}}) {
    Bytes bytes;
    AppendCount(bytes, count);
    AppendInt(bytes, 0);
    AppendDouble(bytes, 1);
    AppendDouble(bytes, 2);
    AppendDouble(bytes, 3);
    {
      CArchive in{Bytes(bytes)};
      std::vector<GE3D::Point3d> pts;
      EXPECT_THROW(GE3D::SerializePts(in, pts), CArchiveException) << count;
    }
    {
      CArchive in{Bytes(bytes)};
      std::vector<double> values;
      EXPECT_THROW(GE3D::SerializeParams(in, values), CArchiveException) << count;
    }
  }
}

TEST(ArchiveForm, OwnedMemberRoundTripsAndRefusesAnotherClass) {
  GE3D::Point3d* member = new GE3D::Point3d(1, 2, 3);
  std::unique_ptr<GE3D::Point3d> owner(member);
  CArchive out;
  GE3D::_SERIALIZE_GE(out, member);

  CArchive in{Bytes(out.GetBytes())};
  GE3D::Point3d* loaded = nullptr;
  GE3D::_SERIALIZE_GE(in, loaded);
  std::unique_ptr<GE3D::Point3d> loadedOwner(loaded);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->z, 3);

  // A point read where a vector is expected is dropped: the member becomes null, no exception.
  CArchive wrong{Bytes(out.GetBytes())};
  GE3D::Vector3d* vector = nullptr;
  GE3D::_SERIALIZE_GE(wrong, vector);
  EXPECT_EQ(vector, nullptr);
  // The unwanted point has been read to its end, so whatever follows it in an archive would still
  // be read from the right place.
  EXPECT_EQ(wrong.GetRemaining(), 0u);
}

TEST(ArchiveForm, NullMemberCannotBeStored) {
  CArchive out;
  GE3D::Point3d* member = nullptr;
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { GE3D::_SERIALIZE_GE(out, member); }), "ee");
}

// The element type is the base class, so each element needs its type code: 8 + 24 + 32 = 64 bytes.
// The vectors hold raw pointers and the test deletes the elements of both.
TEST(ArchiveForm, OwnedListRoundTripsAndAppends) {
  std::vector<GE3D::Object*> list{new GE3D::Point2d(1, 2), new GE3D::Vector3d(0, 0, 1)};
  CArchive out;
  GE3D::_SERIALIZE_GE_VEC(out, list);
  EXPECT_EQ(out.GetBytes().size(), 8u + (4 + 20) + (4 + 28));
  CArchive in{Bytes(out.GetBytes())};
  std::vector<GE3D::Object*> loaded{new GE3D::Point3d()};
  GE3D::_SERIALIZE_GE_VEC(in, loaded);
  ASSERT_EQ(loaded.size(), 3u);
  EXPECT_EQ(loaded[1]->GetType(), GE3D::TypePoint2d);
  EXPECT_EQ(loaded[2]->GetType(), GE3D::TypeVector3d);
  for (auto* o : list) delete o;
  for (auto* o : loaded) delete o;
}

// A list is stricter than a single member: an element of the wrong class fails an assertion
// instead of becoming null. The elements read before it stay in the list and belong to the caller,
// who must delete them.
TEST(ArchiveForm, OwnedListRefusesAnotherClassAndKeepsWhatItRead) {
  std::vector<GE3D::Object*> list{new GE3D::Point3d(1, 2, 3), new GE3D::Point2d(1, 2)};
  CArchive out;
  GE3D::_SERIALIZE_GE_VEC(out, list);
  CArchive in{Bytes(out.GetBytes())};
  std::vector<GE3D::Point3d*> loaded;
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { GE3D::_SERIALIZE_GE_VEC(in, loaded); }), "ee");
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0]->z, 3);
  for (auto* o : list) delete o;
  for (auto* o : loaded) delete o;
}

TEST(ArchiveForm, OwnedListWithANullElementCannotBeStored) {
  std::vector<GE3D::Object*> list{nullptr};
  CArchive out;
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { GE3D::_SERIALIZE_GE_VEC(out, list); }), "ee");
}

TEST(ArchiveForm, OwnedListWithADamagedCountEndsAtTheData) {
  Bytes bytes;
  // A count with no element behind it. The first read of an element meets the end of the data, so
  // the false count is never worked through and the list stays empty.
  AppendCount(bytes, ~std::uint64_t{0});
  CArchive in{std::move(bytes)};
  std::vector<GE3D::Object*> loaded;
  EXPECT_THROW(GE3D::_SERIALIZE_GE_VEC(in, loaded), CArchiveException);
  EXPECT_TRUE(loaded.empty());
}

}  // namespace
