// The binary archive: item widths and byte order, direction errors, truncated data, and the bodies of the
// geometric values.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Lib3d/Ge3d/LocalPlacement2d.h"
#include "Lib3d/Ge3d/LocalPlacement3d.h"
#include "Lib3d/Ge3d/Matrix.h"
#include "Lib3d/Ge3d/Matrix2d.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/Point4d.h"
#include "Lib3d/Ge3d/StepData.h"
#include "Lib3d/Ge3d/UnitVector2d.h"
#include "Lib3d/Ge3d/UnitVector3d.h"
#include "Lib3d/Ge3d/Vector4d.h"
#include "TestSupport.h"
#include "Lib3d/Base/Archive.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Pins down the binary archive byte by byte: the width and order of single items, the errors for a
// wrong direction or missing data, and the bodies that geometric values write. Store returns an
// object's body, a version word and its fields, without the type code that the polymorphic form
// puts in front. Expected bytes are built by the Append helpers, independently of CArchive, so an
// error made alike in storing and loading still shows. The Bodies suite runs the same five checks
// over a table of value classes, and the later tests cover versions, unit vectors and damaged
// matrix sizes.
Bytes Store(GE3D::Object& object) {
  CArchive ar;
  object.Serialize(ar);
  return ar.GetBytes();
}

void AppendDouble(Bytes& bytes, double value) {
  std::uint64_t bits;
  // The bit pattern is copied out first, because a double cannot be shifted.
  std::memcpy(&bits, &value, 8);
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void AppendInt(Bytes& bytes, std::int32_t value) {
  // Shifting the unsigned value makes the byte pattern of negative numbers well defined.
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
}

// Counts are written with 64 bits whatever the size of size_t, so the form does not depend on the
// platform.
void AppendCount(Bytes& bytes, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

TEST(Archive, ItemsAreLittleEndianWithFixedWidths) {
  CArchive ar;
  ar << std::int32_t{-2} << std::uint64_t{0x0102030405060708} << 1.0 << true;
  // 21 bytes: -2 as fe ff ff ff, the 64 bit number from its lowest byte 08 up to 01, 1.0 with the
  // bits 3ff0000000000000 reversed, and one byte for the bool.
  const Bytes expected = {0xfe, 0xff, 0xff, 0xff, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02,
                          0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf0, 0x3f, 0x01};
  EXPECT_EQ(ar.GetBytes(), expected);

  CArchive in{Bytes(expected)};
  // The targets start with values other than the expected ones, so an operator that leaves its
  // target alone is noticed.
  std::int32_t i = 0;
  std::uint64_t u = 0;
  double d = 0;
  bool b = false;
  in >> i >> u >> d >> b;
  EXPECT_EQ(i, -2);
  EXPECT_EQ(u, 0x0102030405060708u);
  EXPECT_EQ(d, 1.0);
  EXPECT_TRUE(b);
  EXPECT_EQ(in.GetRemaining(), 0u);
}

TEST(Archive, ReadingPastTheEndRaisesEndOfFileAndKeepsThePosition) {
  // A double needs eight bytes and three are there. The read must check this before it takes
  // anything, otherwise the position or the target would already have changed when the exception
  // arrives.
  CArchive in{Bytes{1, 2, 3}};
  double d = 7;
  try {
    in >> d;
    FAIL() << "no exception";
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
  }
  EXPECT_EQ(d, 7);
  EXPECT_EQ(in.GetPosition(), 0u);
}

// Both archives are empty, yet the cause must be the direction and not endOfFile. The direction is
// therefore tested before the amount of data.
TEST(Archive, UseAgainstTheDirectionIsRefused) {
  CArchive out;
  std::int32_t i = 0;
  try {
    out >> i;
    FAIL();
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::writeOnly);
  }
  CArchive in{Bytes{}};
  try {
    in << i;
    FAIL();
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
  }
}

TEST(Archive, ExceptionIsALibraryError) {
  // The user-level catch ladders catch GE3D::Exception and show its message.
  try {
    CArchive in{Bytes{}};
    bool b;
    in >> b;
  } catch (const GE3D::Exception& e) {
    EXPECT_FALSE(e.m_msg.IsEmpty());
    // The one way to pass. If nothing is thrown, control runs on to the FAIL at the end of the
    // test.
    return;
  }
  FAIL();
}

TEST(Archive, PointBodyIsVersionThenCoordinates) {
  GE3D::Point3d p(1, 2, 3);
  Bytes expected;
  AppendInt(expected, 0);
  AppendDouble(expected, 1);
  AppendDouble(expected, 2);
  AppendDouble(expected, 3);
  // 28 bytes, four fewer than the same point stored through Serialize2, which adds the type code.
  EXPECT_EQ(Store(p), expected);
}

// One row of the Bodies table. Both make and load return a new object that the test has to delete;
// load goes through the constructor that takes an archive.
struct BodyCase {
  const char* name;
  std::function<GE3D::Object*()> make;
  std::function<GE3D::Object*(CArchive&)> load;
  // Bytes of the body without type code. For Point2d this is a version of 4 and two doubles, 20.
  std::size_t size;
  friend void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.name; }
};

class Bodies : public ::testing::TestWithParam<BodyCase> {};

TEST_P(Bodies, HaveTheirSize) {
  std::unique_ptr<GE3D::Object> object(GetParam().make());
  EXPECT_EQ(Store(*object).size(), GetParam().size) << GetParam().name;
}

// The types are compared as well as the bytes, since two classes may write the same body, as a
// unit vector and a vector do.
TEST_P(Bodies, LoadBackAsStored) {
  std::unique_ptr<GE3D::Object> object(GetParam().make());
  const Bytes bytes = Store(*object);
  CArchive in{Bytes(bytes)};
  std::unique_ptr<GE3D::Object> loaded(GetParam().load(in));
  EXPECT_EQ(in.GetRemaining(), 0u) << GetParam().name;
  EXPECT_EQ(loaded->GetType(), object->GetType());
  EXPECT_EQ(Store(*loaded), bytes) << GetParam().name;
}

TEST_P(Bodies, LoadInPlaceOverwritesTheFields) {
  std::unique_ptr<GE3D::Object> object(GetParam().make());
  const Bytes bytes = Store(*object);
  CArchive in{Bytes(bytes)};
  // The copy already holds values, so a load that added to them instead of replacing them would
  // change what is stored afterwards.
  std::unique_ptr<GE3D::Object> target(object->Copy());
  target->Serialize(in);
  EXPECT_EQ(Store(*target), bytes);
}

TEST_P(Bodies, CutAnywhereRaisesEndOfFile) {
  std::unique_ptr<GE3D::Object> object(GetParam().make());
  Bytes bytes = Store(*object);
  // Nothing at all, the middle of the version word, half the body and one byte short. For the 20
  // bytes of Point2d the cuts are 0, 3, 10 and 19, and 10 falls inside the first coordinate.
  for (std::size_t cut : {std::size_t{0}, std::size_t{3}, bytes.size() / 2, bytes.size() - 1}) {
    CArchive in{Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut))};
    try {
      std::unique_ptr<GE3D::Object> loaded(GetParam().load(in));
      ADD_FAILURE() << GetParam().name << " loaded from " << cut << " bytes";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::endOfFile) << GetParam().name;
    }
  }
}

TEST_P(Bodies, LoadingFromAStoringArchiveFails) {
  CArchive out;
  // The delete takes effect only if the constructor returns. It then frees the object, and the
  // missing assertion makes the comparison fail.
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { delete GetParam().load(out); }), "!ar.IsStoring()") << GetParam().name;
}

// The sizes are spelt out as sums. A matrix of 2 x 3 has a version, two eight byte dimensions and
// six doubles, 4 + 8 + 8 + 48 = 68. A placement nests complete vector bodies, so in the plane it
// takes 4 + 2 * 20 = 44 bytes, with a version word for each vector too.
INSTANTIATE_TEST_SUITE_P(
    Values, Bodies,
    ::testing::Values(BodyCase{"Point2d", [] { return new GE3D::Point2d(1, 2); },
                               [](CArchive& ar) { return new GE3D::Point2d(ar); }, 20},
                      BodyCase{"Point3d", [] { return new GE3D::Point3d(1, 2, 3); },
                               [](CArchive& ar) { return new GE3D::Point3d(ar); }, 28},
                      BodyCase{"Point4d", [] { return new GE3D::Point4d(1, 2, 3, 4); },
                               [](CArchive& ar) { return new GE3D::Point4d(ar); }, 36},
                      BodyCase{"Vector2d", [] { return new GE3D::Vector2d(-1, 2); },
                               [](CArchive& ar) { return new GE3D::Vector2d(ar); }, 20},
                      BodyCase{"Vector3d", [] { return new GE3D::Vector3d(-1, 2, 5); },
                               [](CArchive& ar) { return new GE3D::Vector3d(ar); }, 28},
                      BodyCase{"Vector4d", [] { return new GE3D::Vector4d(1, 2, 3, 4); },
                               [](CArchive& ar) { return new GE3D::Vector4d(ar); }, 36},
                      BodyCase{"UnitVector2d", [] { return new GE3D::UnitVector2d(3, 4); },
                               [](CArchive& ar) { return new GE3D::UnitVector2d(ar); }, 20},
                      BodyCase{"UnitVector3d", [] { return new GE3D::UnitVector3d(1, 1, 1); },
                               [](CArchive& ar) { return new GE3D::UnitVector3d(ar); }, 28},
                      BodyCase{"Matrix2d", [] { return new GE3D::Matrix2d(GE3D::Matrix2d().setToRotation(1)); },
                               [](CArchive& ar) { return new GE3D::Matrix2d(ar); }, 4 + 9 * 8},
                      BodyCase{"Matrix3d",
                               [] {
                                 return new GE3D::Matrix3d(GE3D::Matrix3d().setOrigin({4, 5, 6}));
                               },
                               [](CArchive& ar) { return new GE3D::Matrix3d(ar); }, 4 + 16 * 8},
                      BodyCase{"Matrix",
                               [] {
                                 return new GE3D::Matrix(2, 3, {1, 2, 3, 4, 5, 6});
                               },
                               [](CArchive& ar) { return new GE3D::Matrix(ar); }, 4 + 8 + 8 + 6 * 8},
                      BodyCase{"LocalPlacement2d", [] { return new GE3D::LocalPlacement2d(); },
                               [](CArchive& ar) { return new GE3D::LocalPlacement2d(ar); }, 4 + 2 * 20},
                      BodyCase{"LocalPlacement3d", [] { return new GE3D::LocalPlacement3d(); },
                               [](CArchive& ar) { return new GE3D::LocalPlacement3d(ar); }, 4 + 3 * 28}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Archive, StepDataBodyIsVersionAndLength) {
  GE3D::StepData data(2.5);
  Bytes expected;
  AppendInt(expected, 0);
  AppendDouble(expected, 2.5);
  EXPECT_EQ(Store(data), expected);
  GE3D::StepData loaded;
  CArchive in{Bytes(expected)};
  // Loads into an existing object through Serialize, the function that also stores; the direction
  // of the archive decides which of the two happens.
  loaded.Serialize(in);
  EXPECT_EQ(loaded.m_stepLength, 2.5);
}

TEST(Archive, AnyVersionWordIsAccepted) {
  Bytes bytes;
  // The version is read and skipped without a test of its value. It still has to be consumed, or
  // the coordinates would start four bytes too early.
  AppendInt(bytes, 7);
  AppendDouble(bytes, 1);
  AppendDouble(bytes, 2);
  AppendDouble(bytes, 3);
  CArchive in{std::move(bytes)};
  const GE3D::Point3d p(in);
  EXPECT_EQ(p.x, 1);
  EXPECT_EQ(p.z, 3);
}

// The vector (2, 0, 0) is stored on purpose with length 2. Normalising on load or in Copy would
// turn it into (1, 0, 0), and for ordinary unit vectors it could change last digits, so that
// storing again would give other bytes.
TEST(Archive, UnitVectorLoadsWithoutRenormalising) {
  Bytes bytes;
  AppendInt(bytes, 0);
  AppendDouble(bytes, 2);
  AppendDouble(bytes, 0);
  AppendDouble(bytes, 0);
  CArchive in{std::move(bytes)};
  const GE3D::UnitVector3d u(in);
  EXPECT_EQ(u.x, 2);
  std::unique_ptr<GE3D::UnitVector3d> copy(u.Copy());
  EXPECT_EQ(copy->x, 2);
}

// The body says nothing about the class. A reader has to know from the type code or from the
// context whether a unit vector or a plain vector follows.
TEST(Archive, UnitVectorArchivesAsItsVector) {
  GE3D::UnitVector3d u(0, 0, 1);
  GE3D::Vector3d v(0, 0, 1);
  EXPECT_EQ(Store(u), Store(v));
}

struct DimensionCase {
  std::uint64_t rows;
  std::uint64_t cols;
  friend void PrintTo(const DimensionCase& c, std::ostream* os) { *os << c.rows << 'x' << c.cols; }
};

class DamagedMatrixDimensions : public ::testing::TestWithParam<DimensionCase> {};

// The dimensions come from the data and must be checked against the bytes that are left before
// memory is reserved for them.
TEST_P(DamagedMatrixDimensions, GiveEndOfFileBeforeAllocating) {
  Bytes bytes;
  AppendInt(bytes, 0);
  AppendCount(bytes, GetParam().rows);
  AppendCount(bytes, GetParam().cols);
  // One value is present, too little for any of the sizes in the table.
  AppendDouble(bytes, 1);
  CArchive in{std::move(bytes)};
  try {
    GE3D::Matrix m(in);
    FAIL() << GetParam().rows << "x" << GetParam().cols;
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
  }
}

// 2 x 1 lacks a single value, and 2^20 x 2^20 asks for 2^40. The others overflow 64 bits: 2^32 x
// 2^32 wraps to 0 and the largest number squared wraps to 1, which the single value present would
// seem to satisfy. A check that simply multiplies rows by columns lets these through.
INSTANTIATE_TEST_SUITE_P(Values, DamagedMatrixDimensions,
                         ::testing::Values(DimensionCase{2, 1}, DimensionCase{1u << 20, 1u << 20},
                                           DimensionCase{~0ull, 2}, DimensionCase{1ull << 32, 1ull << 32},
                                           DimensionCase{~0ull, ~0ull}));

// A matrix without elements is a valid body of 4 + 8 + 8 = 20 bytes, so the size check must accept
// zero rows and columns.
TEST(Archive, EmptyMatrixRoundTrips) {
  GE3D::Matrix empty;
  CArchive in{Store(empty)};
  GE3D::Matrix loaded(in);
  EXPECT_EQ(loaded.m_iRow, 0u);
  EXPECT_EQ(loaded.m_iCol, 0u);
}

// With DEVTEST set the message carries the location. Passing a storing archive makes the loading
// constructor fail its direction assertion, and the name reported must be that of the class being
// built.
TEST(Archive, LoadingConstructorNamesItsClassInTheLocation) {
  GE3DTEST::ScopedEnv devTest("DEVTEST", "1");
  CArchive out;
  const std::string message = GE3DTEST::AssertMessage([&] { GE3D::Point3d p(out); });
  EXPECT_NE(message.find("__func__=[Point3d()]"), std::string::npos) << message;
}

}  // namespace
