// The assertion routine's texts and the exception family.
#include <gtest/gtest.h>

#include "Lib3d/Base/Assert.h"
#include "LibPlatform/Environment.h"
#include "Lib3d/Util/EnvHelper.h"

namespace {

// Checks the text of a failed assertion, with and without the DEVTEST variable, and which handlers
// catch which exceptions. The tests that depend on DEVTEST share a fixture that saves the variable
// and puts it back afterwards, so each may set or unset it; its FailedText raises one fixed
// assertion and returns the text for comparison. The other tests build or throw their exceptions
// themselves.
class DevTestEnv : public ::testing::Test {
 protected:
  void SetUp() override { m_old = PLATFORM::GetEnv(L"DEVTEST"); }
  void TearDown() override {
    if (m_old)
      PLATFORM::SetEnv(L"DEVTEST", *m_old);
    else
      PLATFORM::UnsetEnv(L"DEVTEST");
  }
  static CString FailedText() {
    try {
      // The fixed place and time keep the expected text the same in every build.
      AssertOrThrow(false, L"componentCnt > 0", L"", L"Check", L"/src/a.cpp", 42, L"Jan  1 2026", L"12:00:00");
    } catch (const EXCEPTION::ExceptionAssert& e) {
      return e.m_msg;
    }
    return L"not thrown";
  }
  std::optional<CString> m_old;
};

TEST_F(DevTestEnv, TrueConditionReturns) { EXPECT_NO_THROW(AssertOrThrow(true, L"x", L"", L"f", L"f", 1, L"", L"")); }

TEST_F(DevTestEnv, UnsetGivesThreeLines) {
  PLATFORM::UnsetEnv(L"DEVTEST");
  EXPECT_EQ(CString(L"Assertion Error:\r\nExpression=[componentCnt > 0]\r\nMessage=[]"), FailedText());
}

TEST_F(DevTestEnv, ValueDecidesTheLocationLines) {
  const CString full =
      L"Assertion Error:\r\nExpression=[componentCnt > 0]\r\nMessage=[]"
      L"\r\n__func__=[Check()]\r\n__FILE__=[/src/a.cpp]\r\n__LINE__=[42]\r\n__DATE__=[Jan  1 2026]"
      L"\r\n__TIME__=[12:00:00]";
  const CString brief = L"Assertion Error:\r\nExpression=[componentCnt > 0]\r\nMessage=[]";
  struct Case {
    const wchar_t* value;
    bool on;
  };
  // The number at the start of the value decides: " 7x" reads as 7 and turns the lines on, as -2
  // does, while "abc" has no number and leaves them off.
  const Case cases[] = {{L"0", false}, {L"1", true}, {L"-2", true}, {L" 7x", true}, {L"abc", false}, {L"", false}};
  for (const auto& c : cases) {
    PLATFORM::SetEnv(L"DEVTEST", c.value);
    EXPECT_EQ(c.on, IsDevTest()) << c.value;
    EXPECT_EQ(c.on ? full : brief, FailedText()) << c.value;
  }
}

TEST_F(DevTestEnv, MacroCarriesTheSourceText) {
  PLATFORM::SetEnv(L"DEVTEST", L"1");
  const int componentCnt = 0;
  try {
    GE3D_ASSERT_MSG(componentCnt > 0, L"why");
    FAIL() << "not thrown";
  } catch (const EXCEPTION::ExceptionAssert& e) {
    // Only parts of the text are looked for, as path, line and build time vary; TestBody is the
    // method into which TEST_F puts the test's code.
    EXPECT_NE(-1, e.m_msg.Find(L"Expression=[componentCnt > 0]\r\nMessage=[why]"));
    EXPECT_NE(-1, e.m_msg.Find(L"__func__=[TestBody()]"));
    EXPECT_NE(-1, e.m_msg.Find(L"AssertTest.cpp]"));
  }
  try {
    GE3D_ASSERT_FALSE();
    FAIL() << "not thrown";
  } catch (const EXCEPTION::ExceptionAssert& e) {
    EXPECT_NE(-1, e.m_msg.Find(L"Expression=[FALSE]"));
  }
}

TEST(Exceptions, HandlersCatchByFamily) {
  // A handler for the geometry errors does not catch a failed assertion; the root catches both.
  auto catchesAsGe3d = [](auto thrower) {
    // The handler for GE3D::Exception stands before the one for the root, because the first
    // handler that fits is taken.
    try {
      thrower();
    } catch (const GE3D::Exception&) {
      return true;
    } catch (const EXCEPTION::ExceptionA&) {
      return false;
    }
    return false;
  };
  EXPECT_FALSE(catchesAsGe3d([] { AssertOrThrow(false, L"FALSE", L"", L"", L"", 0, L"", L""); }));
  EXPECT_TRUE(catchesAsGe3d([] { throw GE3D::ExceptionNotFound(L"_CmdX"); }));
  EXPECT_TRUE(catchesAsGe3d([] { throw UTIL::EnvHelper::ExceptionNotFound(L"X"); }));
}

TEST(Exceptions, Texts) {
  struct Case {
    CString message;
    const wchar_t* expected;
  };
  // GE3D::ExceptionNotFound keeps its argument out of the text and in m_name, and ExceptioMatrix3d
  // in m_detail; the other two with an argument show it in brackets.
  const Case cases[] = {
      {GE3D::ExceptionNotImplemented().m_msg, L"ExceptionNotImplemented"},
      {GE3D::ExceptionNotFound(L"_CmdX").m_msg, L"ExceptionNotFound"},
      {GE3D::ExceptionNotFoundFille(L"UserManual.chm").m_msg, L"ExceptionNotFoundFille[UserManual.chm]"},
      {GE3D::ExceptioMatrix3d(L"ang=1").m_msg, L"ExceptioMatrix3d"},
      {GE3D::ExceptionRegistry().m_msg, L"Restart as Administrator."},
      {UTIL::EnvHelper::ExceptionNotFound(L"DEVTEST").m_msg, L"Enviroment variable not found[DEVTEST]"},
  };
  for (const auto& c : cases) EXPECT_EQ(CString(c.expected), c.message);
  EXPECT_EQ(CString(L"_CmdX"), GE3D::ExceptionNotFound(L"_CmdX").m_name);
  GE3D::ExceptioMatrix3d copy = GE3D::ExceptioMatrix3d(L"ang=1");
  EXPECT_EQ(CString(L"ang=1"), copy.m_detail);
}

TEST(EnvHelper, MissingVariableNamesIt) {
  // Unset first, so that a variable inherited from the surrounding environment cannot keep the
  // exception away.
  PLATFORM::UnsetEnv(L"KESTREL_NOT_SET");
  try {
    UTIL::EnvHelper::Get(L"KESTREL_NOT_SET");
    FAIL() << "not thrown";
  } catch (const UTIL::EnvHelper::ExceptionNotFound& e) {
    EXPECT_EQ(CString(L"Enviroment variable not found[KESTREL_NOT_SET]"), e.m_msg);
  }
  PLATFORM::SetEnv(L"KESTREL_SET", L"v");
  EXPECT_EQ(CString(L"v"), UTIL::EnvHelper::Get(L"KESTREL_SET"));
}

}  // namespace
