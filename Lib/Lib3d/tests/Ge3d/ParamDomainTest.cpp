// Parameters and parameter domains: validity, containment with and without the border, splits,
// segmentation, the (u, v) mesh of a surface domain, step data, dumps, archives and property sets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "Lib3d/Ge3d/Param2d.h"
#include "Lib3d/Ge3d/ParamDomain.h"
#include "Lib3d/Ge3d/ParamDomainUV.h"
#include "Lib3d/Ge3d/StepData.h"
#include "ValueTestSupport.h"

namespace {

using GE3D::BORDER_EXCLUDE;
using GE3D::BORDER_INCLUDE;
using GE3D::ParamDomain;
using GE3DTEST::AssertExpression;

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::numeric_limits<double>::quiet_NaN();

// The sense is given apart from the ends, so a row can contradict itself; valid says whether the
// three values fit together.
struct DomainCase {
  double start;
  double end;
  bool sense;
  bool valid;
};

class DomainValidity : public ::testing::TestWithParam<DomainCase> {};

// SanityCheck and the constructor must agree on each row. AssertExpression yields the text of the
// failed assertion, or "(none)" when nothing failed.
TEST_P(DomainValidity, ConstructorChecksEndsAndSense) {
  const DomainCase& c = GetParam();
  EXPECT_EQ(ParamDomain::SanityCheck(c.start, c.end, c.sense), c.valid);
  EXPECT_EQ(AssertExpression([&] { ParamDomain d(c.start, c.end, c.sense); }),
            c.valid ? "(none)" : "SanityCheck(start, end, bSense)");
}

// Sense true needs an end above the start, and false an end below it. A span of 1e-10 is too short
// to count as a domain, and NaN or infinite ends are refused. Negative ends are fine.
INSTANTIATE_TEST_SUITE_P(Cases, DomainValidity,
                         ::testing::Values(DomainCase{0, 1, true, true}, DomainCase{1, 0, false, true},
                                           DomainCase{0, 1, false, false}, DomainCase{1, 0, true, false},
                                           DomainCase{0, 1e-10, true, false}, DomainCase{0, kNan, true, false},
                                           DomainCase{-kInf, 1, true, false}, DomainCase{0, kInf, true, false},
                                           DomainCase{-3, -2, true, true}));

// The mode decides how the border counts: BORDER_INCLUDE takes in values within the tolerance of
// an end, BORDER_EXCLUDE leaves the ends out.
struct ContainCase {
  ParamDomain domain;
  double param;
  int mode;
  bool expected;
};

class DomainContainsParam : public ::testing::TestWithParam<ContainCase> {};

TEST_P(DomainContainsParam, ByBorderMode) {
  const ContainCase& c = GetParam();
  EXPECT_EQ(c.domain.IsContain(c.param, c.mode), c.expected) << c.param << " mode " << c.mode;
}

// A value 1e-10 past the end is still inside with the border, while one 1e-9 before the start is
// not, so the widening stays below 1e-9. NaN is in no domain. A domain running from 1 down to 0
// contains 0.5 just as the rising one does.
INSTANTIATE_TEST_SUITE_P(Cases, DomainContainsParam,
                         ::testing::Values(ContainCase{ParamDomain(0, 1, true), 1 + 1e-10, BORDER_INCLUDE, true},
                                           ContainCase{ParamDomain(0, 1, true), 1 + 1e-10, BORDER_EXCLUDE, false},
                                           ContainCase{ParamDomain(0, 1, true), 0.5, BORDER_EXCLUDE, true},
                                           ContainCase{ParamDomain(0, 1, true), 1.1, BORDER_INCLUDE, false},
                                           ContainCase{ParamDomain(0, 1, true), -1e-9, BORDER_INCLUDE, false},
                                           ContainCase{ParamDomain(0, 1, true), kNan, BORDER_INCLUDE, false},
                                           ContainCase{ParamDomain(1, 0, false), 0.5, BORDER_INCLUDE, true},
                                           ContainCase{ParamDomain(1, 0, false), 1.5, BORDER_INCLUDE, false},
                                           ContainCase{ParamDomain(1, 0, false), 0.0, BORDER_EXCLUDE, false}));

// Both ends of the inner domain have to lie in the outer one, and one end outside is enough to
// fail: 1.1 at the top or -0.1 at the bottom. Either domain may run downwards.
TEST(ParamDomain, ContainsAnotherDomainWithinTheTolerance) {
  const ParamDomain d(0, 1, true);
  EXPECT_TRUE(d.IsContain(ParamDomain(0.2, 0.8, true), BORDER_INCLUDE));
  EXPECT_TRUE(d.IsContain(ParamDomain(1 + 5e-10, -5e-10, false), BORDER_INCLUDE));  // sense plays no part
  EXPECT_FALSE(d.IsContain(ParamDomain(0.5, 1.1, true), BORDER_INCLUDE));
  EXPECT_FALSE(d.IsContain(ParamDomain(-0.1, 0.5, true), BORDER_INCLUDE));
  EXPECT_TRUE(ParamDomain(1, 0, false).IsContain(ParamDomain(0.25, 0.75, true), BORDER_INCLUDE));
}

// m_min is the start and m_max the end, whatever their order: a falling domain from 1 to 0 has
// m_min = 1 and m_max = 0. Code that needs the smaller value must not simply take m_min.
void ExpectDomain(const ParamDomain& d, double start, double end, bool sense) {
  EXPECT_EQ(d.m_min, start);
  EXPECT_EQ(d.m_max, end);
  EXPECT_EQ(d.m_bSense, sense);
}

// The first part begins at the domain's start, so for the falling domain it is 1 to 0.25 and not 0
// to 0.25. The parts share the split value exactly.
TEST(ParamDomain, SplitKeepsTheSense) {
  auto parts = ParamDomain(0, 1, true).Split(0.25);
  ASSERT_EQ(parts.size(), 2u);
  ExpectDomain(parts[0], 0, 0.25, true);
  ExpectDomain(parts[1], 0.25, 1, true);
  parts = ParamDomain(1, 0, false).Split(0.25);
  ASSERT_EQ(parts.size(), 2u);
  ExpectDomain(parts[0], 1, 0.25, false);
  ExpectDomain(parts[1], 0.25, 0, false);
}

// A split within the tolerance of an end would leave a part too short to be a valid domain. The
// single result keeps the original ends, so 1 - 1e-10 does not replace the 1.
TEST(ParamDomain, SplitAtAnEndGivesACopy) {
  for (double param : {1e-12, 1.0, 1 - 1e-10}) {
    const auto parts = ParamDomain(0, 1, true).Split(param);
    ASSERT_EQ(parts.size(), 1u);
    ExpectDomain(parts[0], 0, 1, true);
  }
}

// Outside the domain is an error, not a one-part result.
TEST(ParamDomain, SplitOutsideFails) {
  EXPECT_EQ(AssertExpression([] { ParamDomain(0, 1, true).Split(1.5); }), "IsContain(param, BORDER_INCLUDE)");
}

// The interval is a step size without sign; the direction comes from the domain.
struct SegmentsCase {
  ParamDomain domain;
  double interval;
  std::vector<double> expected;
};

class DomainSegments : public ::testing::TestWithParam<SegmentsCase> {};

// Inner values add up steps and may be off by rounding, so they get a tolerance. The ends are
// compared exactly, because neighbouring pieces must meet there.
TEST_P(DomainSegments, StepFromStartToEnd) {
  const SegmentsCase& c = GetParam();
  const std::vector<double> params = c.domain.GetParamSegments(c.interval);
  ASSERT_EQ(params.size(), c.expected.size());
  for (std::size_t i = 0; i < params.size(); ++i) EXPECT_NEAR(params[i], c.expected[i], 1e-12) << i;
  EXPECT_EQ(params.front(), c.domain.m_min);  // the ends exactly
  EXPECT_EQ(params.back(), c.domain.m_max);
}

// The last step may be shorter: 0.3 gives 0.9 and then 1. An interval of 0 or one longer than the
// domain leaves just the two ends. In the last row two steps reach 1 - 2e-10, which becomes the
// end itself instead of a fourth value beside it.
INSTANTIATE_TEST_SUITE_P(Cases, DomainSegments,
                         ::testing::Values(SegmentsCase{ParamDomain(0, 1, true), 0.3, {0, 0.3, 0.6, 0.9, 1}},
                                           SegmentsCase{ParamDomain(1, 0, false), 0.3, {1, 0.7, 0.4, 0.1, 0}},
                                           SegmentsCase{ParamDomain(0, 1, true), 0, {0, 1}},
                                           SegmentsCase{ParamDomain(0, 1, true), 2, {0, 1}},
                                           SegmentsCase{ParamDomain(0, 1, true), 0.25, {0, 0.25, 0.5, 0.75, 1}},
                                           // A value within the tolerance of the end snaps to it.
                                           SegmentsCase{ParamDomain(0, 1, true), 0.5 - 1e-10, {0, 0.5 - 1e-10, 1}}));

// NaN fails the same check, since a comparison with NaN is false.
TEST(ParamDomain, SegmentsOfANegativeIntervalFail) {
  EXPECT_EQ(AssertExpression([] { ParamDomain(0, 1, true).GetParamSegments(-0.1); }), "fParamInterval >= 0.0");
  EXPECT_EQ(AssertExpression([] { ParamDomain(0, 1, true).GetParamSegments(kNan); }), "fParamInterval >= 0.0");
}

TEST(ParamDomain, SegmentsBeyondTheLimitAreRefused) {
  // A step length a little above the tolerance over a long domain would ask for billions of values; a step
  // below the resolution of large parameters would never advance.
  EXPECT_THROW(ParamDomain(0, 1e6, true).GetParamSegments(1e-8), GE3D::Exception);
  // Doubles near 1e10 lie about 2e-6 apart, so adding 1e-8 gives the same number again. The
  // refusal is an exception here, not an assertion.
  EXPECT_THROW(ParamDomain(1e10, 1e10 + 1, true).GetParamSegments(1e-8), GE3D::Exception);
  // Large parameters alone are no obstacle: a step of 0.25 is exact there and gives the four steps
  // with five values.
  EXPECT_EQ(ParamDomain(1e10, 1e10 + 1, true).GetParamSegments(0.25).size(), 5u);
}

TEST(ParamDomain, DumpArchiveAndPropertySet) {
  // A falling domain is used on purpose, as it shows that the dump, the archive and the loaded
  // copy keep the start first.
  ParamDomain d(1, 0, false);
  EXPECT_EQ(GE3DTEST::MaskIds(GE3DTEST::Narrow(d.Debug())),
            "ParamDomain[N] start\n    m_min=1.000000, m_max=0.000000\n");
  const auto bytes = GE3DTEST::Store(d);
  // Sixteen of the bytes are the two doubles. The sense has no place in the stored form, so adding
  // it would change the format.
  EXPECT_EQ(bytes.size(), 4u + 16);  // no sense
  // A loaded domain takes the sense of the order of its ends.
  ExpectDomain(GE3DTEST::LoadValue<ParamDomain>(bytes), 1, 0, false);
  // The rising counterpart: 0 before 2 has to load with sense true.
  ParamDomain up(0, 2, true);
  ExpectDomain(GE3DTEST::LoadValue<ParamDomain>(GE3DTEST::Store(up)), 0, 2, true);
  const std::unique_ptr<PSET::PropertySet> set(d.GetPset());
  EXPECT_EQ(GE3DTEST::ChildNames(*set), (std::vector<std::string>{"start", "end"}));
  EXPECT_EQ(d.GetType(), -1);
}

// Both domains run from 0 to 1 by default. The u step 0.5 gives three columns and the v step 1 two
// rows, and rows[j][i] has u = 0.5 * i and v = j, so v is the outer index.
TEST(ParamDomainUV, MeshHasOneRowPerV) {
  const GE3D::ParamDomainUV uv;
  const auto rows = uv.GetParamMesh(0.5, 1);
  ASSERT_EQ(rows.size(), 2u);
  for (std::size_t j = 0; j < 2; ++j) {
    ASSERT_EQ(rows[j].size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
      GE3DTEST::ExpectPt(rows[j][i], 0.5 * static_cast<double>(i), static_cast<double>(j), 0);
  }
}

TEST(ParamDomainUV, ContainsBothDomains) {
  const GE3D::ParamDomainUV outer;
  EXPECT_TRUE(
      outer.IsContain(GE3D::ParamDomainUV(ParamDomain(0, 0.5, true), ParamDomain(0.5, 1, true)), BORDER_INCLUDE));
  // The u part fits and only v reaches 2, so one domain outside is enough to refuse the pair.
  EXPECT_FALSE(
      outer.IsContain(GE3D::ParamDomainUV(ParamDomain(0, 0.5, true), ParamDomain(0.5, 2, true)), BORDER_INCLUDE));
}

// Each nested domain is written one level deeper than it would be alone. The heading says
// ParamRectDomain and not the class name, and the text is compared as it stands.
TEST(ParamDomainUV, DumpIndentsTheDomains) {
  GE3D::ParamDomainUV uv;
  EXPECT_EQ(GE3DTEST::MaskIds(GE3DTEST::Narrow(uv.Debug())),
            "ParamRectDomain[N] start\n"
            "    ParamDomain[N] start\n"
            "        m_min=0.000000, m_max=1.000000\n"
            "    ParamDomain[N] start\n"
            "        m_min=0.000000, m_max=1.000000\n");
  // The type of the result is named by the caller, and the loaded pair must have valid domains
  // again.
  GE3D::ParamDomainUV copy = GE3DTEST::LoadValue<GE3D::ParamDomainUV>(GE3DTEST::Store(uv));
  ExpectDomain(copy.m_domainV, 0, 1, true);
  EXPECT_EQ(uv.GetType(), 0);
}

// Either value alone is enough to refuse the pair. Finite values of any sign pass and come back
// from the archive exactly.
TEST(Param2d, RefusesNonFiniteValues) {
  EXPECT_EQ(AssertExpression([] { GE3D::Param2d p(kNan, 0); }), "SanityCheck(u, v)");
  EXPECT_EQ(AssertExpression([] { GE3D::Param2d p(0, kInf); }), "SanityCheck(u, v)");
  GE3D::Param2d p(1.5, -2);
  EXPECT_EQ(GE3DTEST::MaskIds(GE3DTEST::Narrow(p.Debug())), "Param2d[N] start\n    m_u=1.500000, m_v=-2.000000\n");
  const GE3D::Param2d loaded = GE3DTEST::LoadValue<GE3D::Param2d>(GE3DTEST::Store(p));
  EXPECT_EQ(loaded.m_u, 1.5);
  EXPECT_EQ(loaded.m_v, -2);
  const std::unique_ptr<PSET::PropertySet> set(p.GetPset());
  EXPECT_EQ(GE3DTEST::ChildNames(*set), (std::vector<std::string>{"u", "v"}));
  EXPECT_EQ(p.GetType(), -2);
}

// Zero is a valid step length; a domain cut with interval 0 yields only its two ends. Negative
// lengths are stopped on construction.
TEST(StepData, RefusesANegativeLength) {
  EXPECT_EQ(AssertExpression([] { GE3D::StepData s(0); }), "(none)");
  EXPECT_EQ(AssertExpression([] { GE3D::StepData s(-1); }), "SanityCheck(stepLength)");
}

}  // namespace
