// Attribute types from primitive type codes, and their display names.
#include <gtest/gtest.h>

#include "LibSdai/PrimitiveType.h"
#include "LibStepcode/AttrType.h"
#include "TestSupport.h"

namespace {

using namespace STPIF;

// Checks two mappings with tables of cases: primitive type codes to ATTRTYPE values, and ATTRTYPE
// values to display names. The two treat unknown input differently. ConvPrimitiveType answers
// ATTRTYPE_END for a code it has no type for, while GetTypeStr fails an assertion for a value
// without a name, which CaptureAssert catches so that the test can read its text.
struct ConvCase {
  int code;
  ATTRTYPE type;
};

class ConvPrimitiveTypeOf : public ::testing::TestWithParam<ConvCase> {};

TEST_P(ConvPrimitiveTypeOf, GivesTheAttributeType) {
  EXPECT_EQ(ConvPrimitiveType(GetParam().code), GetParam().type) << GetParam().code;
}

// Several codes share one result: sdaiNUMBER becomes ATTRTYPE_REAL like sdaiREAL, and the array,
// bag, set and list codes become ATTRTYPE_AGGR like sdaiAGGR. The mapping therefore cannot be
// reversed.
INSTANTIATE_TEST_SUITE_P(Codes, ConvPrimitiveTypeOf,
                         ::testing::Values(ConvCase{sdaiINTEGER, ATTRTYPE_INT}, ConvCase{sdaiREAL, ATTRTYPE_REAL},
                                           ConvCase{sdaiBOOLEAN, ATTRTYPE_BOOL},
                                           ConvCase{sdaiLOGICAL, ATTRTYPE_LOGICAL}, ConvCase{sdaiSTRING, ATTRTYPE_STR},
                                           ConvCase{sdaiBINARY, ATTRTYPE_BINARY},
                                           ConvCase{sdaiENUMERATION, ATTRTYPE_ENUM},
                                           ConvCase{sdaiSELECT, ATTRTYPE_SELECT}, ConvCase{sdaiINSTANCE, ATTRTYPE_INST},
                                           ConvCase{sdaiAGGR, ATTRTYPE_AGGR}, ConvCase{sdaiNUMBER, ATTRTYPE_REAL},
                                           ConvCase{ARRAY_TYPE, ATTRTYPE_AGGR}, ConvCase{BAG_TYPE, ATTRTYPE_AGGR},
                                           ConvCase{SET_TYPE, ATTRTYPE_AGGR}, ConvCase{LIST_TYPE, ATTRTYPE_AGGR},
                                           ConvCase{GENERIC_TYPE, ATTRTYPE_END}, ConvCase{REFERENCE_TYPE, ATTRTYPE_END},
                                           ConvCase{UNKNOWN_TYPE, ATTRTYPE_END}, ConvCase{3, ATTRTYPE_END},
                                           ConvCase{0, ATTRTYPE_END}, ConvCase{-1, ATTRTYPE_END}));

struct TextCase {
  ATTRTYPE type;
  const wchar_t* text;
};

class GetTypeStrOf : public ::testing::TestWithParam<TextCase> {};

// The expected text is wrapped in a CString so that characters are compared, not pointers.
TEST_P(GetTypeStrOf, GivesTheDisplayName) { EXPECT_EQ(GetTypeStr(GetParam().type), CString(GetParam().text)); }

// ATTRTYPE_INST is the one whose text, INSTANCE, differs from the ending of its enumerator.
INSTANTIATE_TEST_SUITE_P(Types, GetTypeStrOf,
                         ::testing::Values(TextCase{ATTRTYPE_INT, L"INT"}, TextCase{ATTRTYPE_ENUM, L"ENUM"},
                                           TextCase{ATTRTYPE_REAL, L"REAL"}, TextCase{ATTRTYPE_STR, L"STR"},
                                           TextCase{ATTRTYPE_BOOL, L"BOOL"}, TextCase{ATTRTYPE_INST, L"INSTANCE"},
                                           TextCase{ATTRTYPE_BINARY, L"BINARY"}, TextCase{ATTRTYPE_SELECT, L"SELECT"},
                                           TextCase{ATTRTYPE_AGGR, L"AGGR"}, TextCase{ATTRTYPE_LOGICAL, L"LOGICAL"}));

// The parameter is an int because the values tried include some that no named type has; the cast
// is made inside the captured call.
class GetTypeStrOutside : public ::testing::TestWithParam<int> {};

TEST_P(GetTypeStrOutside, FailsItsAssertion) {
  const auto failure = STPIFTEST::CaptureAssert([] { GetTypeStr(static_cast<ATTRTYPE>(GetParam())); });
  // The captured texts mean something only if the assertion fired, so the test stops here
  // otherwise.
  ASSERT_TRUE(failure.thrown) << GetParam();
  EXPECT_EQ(failure.expression, L"FALSE");
  EXPECT_EQ(failure.function, L"GetTypeStr()");
}

// ATTRTYPE_END is refused too, so a result of ConvPrimitiveType has to be checked before its name
// is asked for.
INSTANTIATE_TEST_SUITE_P(Values, GetTypeStrOutside, ::testing::Values(ATTRTYPE_END, 11, -1));

}  // namespace
