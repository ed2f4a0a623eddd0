// Vectors and placement matrices: axis placements, operators, chains of local placements with their cache, the
// same answers from many threads, and placement chains that loop or never end.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>

#include "DocumentSupport.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/Vector2d.h"
#include "LibSdai/SDAI_Application_instance.h"
#include "LibSdai/STEPattribute.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/LibStepcodeCommon.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "TestSupport.h"

using namespace STPIFTEST;
using namespace STPIFDOCTEST;
using STPIF::Instance;

namespace {

// Computes vectors and matrices for instances of one IFC4 test model and compares them with rows
// worked out by hand. The fixture opens the model and owns a query object, common, whose cache
// lives as long as the fixture, so each test starts with an empty one. Matrices hold the axes in
// their columns and the translation in the last column. Bad geometry and bad chains throw a
// CString, which ThrownText catches, while a wrong type or a forbidden null fails an assertion,
// which CaptureAssert catches.
struct Placements {
  Placements() {
    const CString path(std::string(KESTREL_TEST_DATA_DIR) + "/placements_ifc4.ifc");
    document.reset(STPIF::STPHelper::Open(path, nullptr, nullptr, nullptr));
  }
  const Instance* operator[](std::int64_t id) const { return document->FindInstanceById(id); }
  std::unique_ptr<STPIF::STPHelper> document;
  STPIF::LibStepcodeCommon common;
};

using Rows3 = std::array<std::array<double, 4>, 4>;

// Copies the entries into arrays so that whole matrices can be compared exactly with == and !=,
// where ExpectRows allows a tolerance.
Rows3 RowsOf(const GE3D::Matrix3d& m) {
  Rows3 rows{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) rows[i][j] = m.entry[i][j];
  }
  return rows;
}

void ExpectRows(const GE3D::Matrix3d& m, const Rows3& rows, const char* what) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(m.entry[i][j], rows[i][j], 1e-12) << what << " [" << i << "][" << j << "]";
  }
}

// Only a CString is caught; an exception of another type goes on and fails the test. The text
// returned when nothing is thrown matches no expected message.
template <class Call>
std::string ThrownText(Call&& call) {
  try {
    call();
  } catch (const CString& text) {
    return Text(text);
  }
  return "<no throw>";
}

struct Matrix3Case {
  const char* what;
  std::int64_t id;
  Rows3 rows;
};

class Matrix3dOf : public ::testing::TestWithParam<Matrix3Case> {};

TEST_P(Matrix3dOf, GivesTheRows) {
  Placements model;
  ExpectRows(model.common.GetMatrix3d(model[GetParam().id]), GetParam().rows, GetParam().what);
}

const Rows3 kTranslate123 = {{{1, 0, 0, 1}, {0, 1, 0, 2}, {0, 0, 1, 3}, {0, 0, 0, 1}}};

// A chain multiplies the parent's matrix by the placement's own. Placement 20 moves by (1, 2, 3)
// and 21 ends at (11, 2, 3), so 21 itself adds 10 in x. In 13 the x axis (0, 1) and y axis (-1, 0)
// fill the first two columns, and z is left as in the identity.
INSTANTIATE_TEST_SUITE_P(
    Placements, Matrix3dOf,
    ::testing::Values(
        Matrix3Case{"RefDirection made orthogonal to the axis", 4, kTranslate123},
        Matrix3Case{"axis and direction normalised", 9, kTranslate123},
        Matrix3Case{"no axis, no direction", 10, kTranslate123},
        Matrix3Case{"a 2D placement lifted", 13, {{{0, -1, 0, 5}, {1, 0, 0, 6}, {0, 0, 1, 0}, {0, 0, 0, 1}}}},
        Matrix3Case{"a placement without parent", 20, kTranslate123},
        Matrix3Case{"a placement relative to another", 21, {{{1, 0, 0, 11}, {0, 1, 0, 2}, {0, 0, 1, 3}, {0, 0, 0, 1}}}},
        Matrix3Case{"a chain of three", 24, {{{0, -1, 0, 11}, {1, 0, 0, 2}, {0, 0, 1, 8}, {0, 0, 0, 1}}}},
        Matrix3Case{"a 3D operator with scale 2", 60, {{{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 1}}}},
        Matrix3Case{
            "a non-uniform operator, a scale per axis", 62, {{{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 4, 0}, {0, 0, 0, 1}}}},
        Matrix3Case{"an operator without scale", 63, {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}}));

TEST(Matrix3d, NullIsTheIdentity) {
  Placements model;
  ExpectRows(model.common.GetMatrix3d(nullptr), {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}, "null");
}

TEST(Matrix3d, RefDirectionAlongTheAxisIsAnError) {
  Placements model;
  const std::string expected = "[#6(IfcAxis2Placement3D)]The RefDirection does not have to be orthogonal to Axis.";
  EXPECT_EQ(ThrownText([&] { model.common.GetMatrix3d(model[6]); }), expected);
  // The second call must fail just as the first did: a failed computation may not leave a matrix
  // in the cache.
  EXPECT_EQ(ThrownText([&] { model.common.GetMatrix3d(model[6]); }), expected);
}

TEST(Matrix3d, OtherTypesFailTheAssertion) {
  Placements model;
  const AssertFailure failure = CaptureAssert([&] { model.common.GetMatrix3d(model[1]); });
  EXPECT_EQ(failure.expression, L"FALSE");
  const AssertFailure grid = CaptureAssert([&] { model.common.GetMatrix3d(model[35]); });
  // Instance 35 fails a different assertion from instance 1: it reaches the check for a local
  // placement. The expected string is the condition's source text, so rewording that condition
  // means changing it here too.
  EXPECT_EQ(grid.expression, L"inst->IsDerivedFrom(ConvClassName(inst->GetSTPHelper(),_T(\"LocalPlacement\")))");
}

// A chain keeps the matrices it computed: a later change of the model does not change them.
TEST(Matrix3d, ChainsAreCachedPerQueryObject) {
  Placements model;
  // This call has to come before the change, since it is what puts the matrix of 24 into the
  // cache.
  const GE3D::Matrix3d before = model.common.GetMatrix3d(model[24]);
  model.document->FindInstanceById(21)->GetSdaiInstance()->GetSTEPattribute("RelativePlacement")->set_null();
  EXPECT_EQ(RowsOf(model.common.GetMatrix3d(model[24])), RowsOf(before));
  // A new query object sees the change: B adds nothing to A any more.
  EXPECT_EQ(RowsOf(STPIF::LibStepcodeCommon().GetMatrix3d(model[21])), RowsOf(model.common.GetMatrix3d(model[20])));
}

// Placement chains that loop give an error for the placement asked about, never a hang.
struct LoopCase {
  const char* what;
  std::int64_t id;
};

class PlacementLoop : public ::testing::TestWithParam<LoopCase> {};

TEST_P(PlacementLoop, IsAnError) {
  Placements model;
  const std::string thrown = ThrownText([&] { model.common.GetMatrix3d(model[GetParam().id]); });
  EXPECT_NE(thrown.find("The placement chain leads back"), std::string::npos) << GetParam().what << ": " << thrown;
  // The error names the placement asked about, even for 33, which only leads into a loop. The
  // parenthesis ends the number, so #3 could not pass for #33.
  EXPECT_NE(thrown.find("#" + std::to_string(GetParam().id) + "("), std::string::npos) << thrown;
  // Asked again, the same error: nothing of the walk was cached.
  EXPECT_EQ(ThrownText([&] { model.common.GetMatrix3d(model[GetParam().id]); }), thrown);
}

INSTANTIATE_TEST_SUITE_P(Loops, PlacementLoop,
                         ::testing::Values(LoopCase{"two placements relative to each other", 30},
                                           LoopCase{"a placement relative to itself", 32},
                                           LoopCase{"a placement relative to a loop", 33}));

TEST(PlacementChain, AbsurdlyDeepChainIsAnError) {
  std::unique_ptr<STPIF::STPHelper> document(STPIF::STPHelper::CreateNew(2, nullptr, nullptr, nullptr));
  std::vector<Instance*> chain;
  for (int i = 0; i < 10001; ++i) {
    Instance* placement = document->CreateInstance(L"IfcLocalPlacement");
    if (!chain.empty()) {
      // The link is written through the SDAI attribute, so the cycle check made by
      // Instance::SetInstance plays no part.
      placement->GetSdaiInstance()->GetSTEPattribute("PlacementRelTo")->Entity(chain.back()->GetSdaiInstance());
    }
    chain.push_back(placement);
  }
  STPIF::LibStepcodeCommon common;
  // Each placement hangs from the one before, so the last has 10001 in its chain and chain[9000]
  // has 9001; the bound lies between the two.
  EXPECT_NE(ThrownText([&] { common.GetMatrix3d(chain.back()); }).find("too deep"), std::string::npos);
  // A deep chain within the bound is computed without recursion.
  ExpectRows(common.GetMatrix3d(chain[9000]), {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}, "deep");
}

TEST(Matrix2d, AxisPlacementAndOperators) {
  Placements model;
  auto rows = [&](std::int64_t id) {
    const GE3D::Matrix2d m = model.common.GetMatrix2d(model[id]);
    std::vector<double> r;
    for (int i = 0; i < 3; ++i) {
      // Rounding to 12 decimals lets the rows be compared exactly, and adding 0.0 turns a negative
      // zero into a plain one for the printout.
      for (int j = 0; j < 3; ++j) r.push_back(std::round(m.entry[i][j] * 1e12) / 1e12 + 0.0);
    }
    return r;
  };
  EXPECT_EQ(rows(13), (std::vector<double>{0, -1, 5, 1, 0, 6, 0, 0, 1}));
  EXPECT_EQ(rows(50), (std::vector<double>{0, -1, 0, 1, 0, 0, 0, 0, 1}));  // Axis1 (0, 1): y axis (-1, 0)
  EXPECT_EQ(rows(53), (std::vector<double>{2, 0, 1, 0, 2, 2, 0, 0, 1}));
  EXPECT_EQ(rows(55), (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));  // Axis2 (0, 1): x axis (1, 0)
  // Null fails an assertion here, whereas GetMatrix3d answers null with the identity.
  EXPECT_EQ(CaptureAssert([&] { model.common.GetMatrix2d(nullptr); }).expression, L"instance");
  EXPECT_EQ(CaptureAssert([&] { model.common.GetMatrix2d(model[10]); }).expression, L"FALSE");
}

TEST(Vectors, VectorsDirectionsAndPoints) {
  Placements model;
  const GE3D::Vector3d v = model.common.GetVector3d(model[40]);
  EXPECT_EQ(std::vector<double>({v.x, v.y, v.z}), std::vector<double>({0, 0, 6}));
  const GE3D::Vector3d d = model.common.GetVector3dT<GE3D::Vector3d>(model[42]);
  // The components come back at their own length, not normalised: (1, 2, 0) is longer than 1.
  EXPECT_EQ(std::vector<double>({d.x, d.y, d.z}), std::vector<double>({1, 2, 0}));
  const GE3D::Point2d p = model.common.GetVector2dT<GE3D::Point2d>(model[12]);
  EXPECT_EQ(std::vector<double>({p.x, p.y}), std::vector<double>({5, 6}));
  // Exactly two components are required; a point with another number is refused, not cut or
  // padded.
  EXPECT_EQ(CaptureAssert([&] { model.common.GetVector2dT<GE3D::Point2d>(model[1]); }).expression, L"v.size() == 2");
  EXPECT_EQ(CaptureAssert([&] { model.common.GetVector3d(nullptr); }).expression, L"inst");
}

// The mesher asks from many threads at once: every thread gets what one thread alone gets.
TEST(Matrix3d, ManyThreadsGetTheSerialAnswers) {
  Placements model;
  // Only placements that give a matrix are listed, because an exception leaving a thread's
  // function would end the program.
  const std::vector<std::int64_t> ids = {4, 9, 10, 13, 20, 21, 24, 60, 62, 63};
  // The expected rows come from a separate query object, so the cache in model.common is still
  // empty when the threads start and they fill it together.
  STPIF::LibStepcodeCommon serial;
  std::vector<Rows3> expected;
  for (std::int64_t id : ids) expected.push_back(RowsOf(serial.GetMatrix3d(model[id])));
  // Sized before the threads start; each thread then writes only to its own element, so the
  // records need no lock.
  std::vector<std::vector<Rows3>> seen(8);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < seen.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 50; ++round) {
        for (std::size_t k = 0; k < ids.size(); ++k) {
          // Each thread starts at another placement, so different chains are asked for at once.
          // Thread 3 at k = 8 takes index 11 % 10 = 1, which is placement 9; the final comparison
          // uses the same formula.
          const std::size_t i = (k + t) % ids.size();
          const Rows3 rows = RowsOf(model.common.GetMatrix3d(model[ids[i]]));
          if (round == 0)
            seen[t].push_back(rows);
          else if (rows != seen[t][k])
            seen[t][k] = Rows3{};  // a different answer later spoils the record
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t t = 0; t < seen.size(); ++t) {
    for (std::size_t k = 0; k < ids.size(); ++k) EXPECT_EQ(seen[t][k], expected[(k + t) % ids.size()]) << t << " " << k;
  }
}

}  // namespace
