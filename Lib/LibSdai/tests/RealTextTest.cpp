// Tests of the text of REAL values: the exchange-file form, the shortest text, and exact read-back.
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "LibUnitTest/Prerequisite.h"
#include "RealText.h"

namespace {

struct RealCase {
  double value;
  const char* text;
};

std::ostream& operator<<(std::ostream& os, const RealCase& c) { return os << c.text; }

class RealText : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealText, IsTheExchangeFileForm) { EXPECT_EQ(SDAI::RealToText(GetParam().value), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Cases, RealText,
                         ::testing::Values(RealCase{1.0, "1."}, RealCase{0.0, "0."}, RealCase{-0.0, "-0."},
                                           RealCase{0.5, "0.5"}, RealCase{-2.25, "-2.25"}, RealCase{1.5e-7, "1.5E-07"},
                                           RealCase{1e20, "1.E+20"}, RealCase{100.0, "100."}, RealCase{0.1, "0.1"},
                                           RealCase{123456789012.0, "123456789012."}, RealCase{1e-5, "1.E-05"},
                                           RealCase{5e-324, "5.E-324"},
                                           RealCase{1.7976931348623157e308, "1.7976931348623157E+308"},
                                           RealCase{std::numeric_limits<double>::quiet_NaN(), "$"},
                                           RealCase{std::numeric_limits<double>::infinity(), "$"},
                                           RealCase{-std::numeric_limits<double>::infinity(), "$"}));

TEST(RealTextRoundTrip, EveryTextReadsBackTheSameDouble) {
  std::mt19937_64 rng(7);
  for (int i = 0; i < 200000; ++i) {
    double v;
    const std::uint64_t bits = rng();
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) continue;
    const std::string text = SDAI::RealToText(v);
    ASSERT_NE(text.find('.'), std::string::npos) << text;
    ASSERT_EQ(text.find('e'), std::string::npos) << text;
    double back = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(r.ptr, text.data() + text.size()) << text;
    ASSERT_EQ(std::memcmp(&back, &v, sizeof v), 0) << text;
  }
}

TEST(RealTextRoundTrip, IgnoresTheProcessLocale) {
  const char* old = std::setlocale(LC_ALL, nullptr);
  const std::string saved = old ? old : "C";
  KESTREL_REQUIRE(std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr,
                  "the de_DE.UTF-8 locale (scripts/setup generates it)");
  EXPECT_EQ(SDAI::RealToText(2.5), "2.5");
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
