// The definitions object: start-up in its order, typed lookups by name, and a clean shutdown.
#include <gtest/gtest.h>

#include <filesystem>

#include "LibGlobal/GlobalDocDef.h"
#include "LibGlobal/SysValBool.h"
#include "LibGlobal/SysValStr.h"
#include "GlobalFixture.h"
#include "Lib3d/Util/MemoryResources.h"

namespace {

using namespace GLOBAL;
using GLOBALTEST::App;
using GLOBALTEST::TempXdg;

TEST(Global, StartsAndShutsDownCleanlyInATemporaryXdgFolder) {
  // Declared before the definitions object so that it is destroyed after it: the variables are
  // written at the end of the inner block and must still land in the temporary folder.
  TempXdg xdg;
  GLOBALTEST::RegisterAppResources();
  {
    Global global;
    EXPECT_EQ(&global, Global::Current());
    // Construction makes the object current but creates no holders; Initialize does that.
    EXPECT_EQ(nullptr, global.m_pSysValContainer);
    global.Initialize({});
    ASSERT_NE(nullptr, global.m_pSysValContainer);
    ASSERT_NE(nullptr, global.m_pGuiDef);
    ASSERT_NE(nullptr, global.m_pMsgDef);
    ASSERT_NE(nullptr, global.m_pDocDef);
    EXPECT_TRUE(global.m_rootsByName.empty());
    // One set each, the libraries', keyed by null.
    EXPECT_EQ(1u, global.m_pGuiDef->GetXmlDefs().size());
    EXPECT_EQ(1u, global.m_pMsgDef->GetXmlDefs().size());
    EXPECT_EQ(1u, global.m_pDocDef->GetXmlDefs().size());
    EXPECT_NE(nullptr, global.m_pDocDef->FindXmlDef(nullptr));
    // The application's documents can be added once Initialize has created the holders. The
    // document types get no application set, so their count stays at 1 below.
    GLOBALTEST::AddAppDef(*global.m_pSysValContainer, 301);
    GLOBALTEST::AddAppDef(*global.m_pGuiDef, 299);
    GLOBALTEST::AddAppDef(*global.m_pMsgDef, 300);
    EXPECT_EQ(2u, global.m_pGuiDef->GetXmlDefs().size());
    EXPECT_EQ(2u, global.m_pMsgDef->GetXmlDefs().size());
    EXPECT_EQ(1u, global.m_pDocDef->GetXmlDefs().size());
    // 6 lies within the variable's range of 1 to 10 and differs from its default of 5, so finding
    // 6 after the block proves that this value was written.
    _GetSysVal<SysValInt>(L"MakeBackUpFileCount")->SetValue(6);
  }
  EXPECT_EQ(nullptr, Global::Current());
  // The variables were written back, into the settings file under the temporary XDG_CONFIG_HOME.
  EXPECT_EQ(6, UTIL::RegHelper::GetInt(kSysValSection, L"MakeBackUpFileCount", 0));
  const CString settings = UTIL::GetSettingsFilePath();
  // Position 0 means that the settings path begins with the temporary folder.
  EXPECT_EQ(0, settings.Find(PLATFORM::FromNativePath(xdg.Dir().string())));
}

TEST(Global, ReadsTheDefinitionsInTheirOrder) {
  TempXdg xdg;
  // Each document that is missing stops the start-up at its own step; the holders before it stay.
  struct Step {
    // The id of the hidden document, followed by which holders are expected to exist after the
    // failed start-up.
    int missing;
    bool container, gui, msg, doc;
  };
  // The order of the hidden ids is the order of reading. With 4001 hidden, for instance, the
  // variables and the GUI are already in place, while the messages and the document types are not.
  for (const Step& s : {Step{4002, false, false, false, false}, Step{4004, true, false, false, false},
                        Step{4001, true, true, false, false}, Step{4005, true, true, true, false}}) {
    // Created anew in each round, so one document is hidden at a time. It stands before the
    // definitions object and therefore outlives it.
    UTIL::MemoryResources resources;
    resources.Hide(L"XML", s.missing);
    Global global;
    EXPECT_THROW(global.Initialize({}), EXCEPTION::ExceptionAssert) << s.missing;
    EXPECT_EQ(s.container, global.m_pSysValContainer != nullptr) << s.missing;
    EXPECT_EQ(s.gui, global.m_pGuiDef != nullptr) << s.missing;
    EXPECT_EQ(s.msg, global.m_pMsgDef != nullptr) << s.missing;
    EXPECT_EQ(s.doc, global.m_pDocDef != nullptr) << s.missing;
  }
}

TEST(Global, NamedResourcesAreReadByName) {
  TempXdg xdg;
  UTIL::MemoryResources resources;
  resources.AddText(9001, R"(<Root><B/></Root>)");
  resources.AddText(9002, R"(<Root><A/></Root>)");
  Global global;
  // Each pair gives the name under which a root is kept and the resource id it is read from.
  global.Initialize({{L"second", 9001}, {L"first", 9002}});
  ASSERT_EQ(2u, global.m_rootsByName.size());
  // The root holding A was listed second, so finding it under "first" shows that the name decides
  // and not the position.
  EXPECT_NE(nullptr, global.m_rootsByName.at(L"first")->FindElement(L"A"));
  EXPECT_TRUE(global.m_rootsByName2.empty());
}

class GlobalLookup : public GLOBALTEST::GlobalTest {};

TEST_F(GlobalLookup, TypedGetterAcceptsDerivedTypes) {
  // The getter returns the container's own object as the requested type, and a request for a base
  // type is satisfied too.
  SysValInt* language = _GetSysVal<SysValInt>(L"Language");
  EXPECT_EQ(enmSysValTypeFlg, language->GetType());
  EXPECT_NE(nullptr, _GetSysVal<SysValStr>(L"Font_ComamndPane"));  // Font derives from Str
  EXPECT_TRUE(_GetSysVal<SysValBool>(L"UseAsComExeServer")->GetValue());
}

// The two failures differ in their assertion: a known name of another type fails at the cast, an
// unknown name already at the lookup. The second call asks for the base type, which leaves the
// name as the sole cause.
TEST_F(GlobalLookup, WrongTypeOrUnknownNameFails) {
  try {
    _GetSysVal<SysValBool>(L"Language");
    FAIL();
  } catch (const EXCEPTION::ExceptionAssert& e) {
    EXPECT_NE(-1, e.m_msg.Find(L"Expression=[sysValT]"));
  }
  try {
    _GetSysVal<SysVal>(L"NoSuchVariable");
    FAIL();
  } catch (const EXCEPTION::ExceptionAssert& e) {
    EXPECT_NE(-1, e.m_msg.Find(L"Expression=[sysVal]"));
  }
}

TEST_F(GlobalLookup, ClearAllDeletesTheSettingsAndWritesNothing) {
  _GetSysVal<SysValInt>(L"MakeBackUpFileCount")->SetValue(8);
  // Writes the value ahead of shutdown so that there is a settings file whose deletion can be
  // observed.
  m_global->m_pSysValContainer->WriteReg(_GetSysVal<SysVal>(L"MakeBackUpFileCount"));
  const std::filesystem::path file = PLATFORM::ToNativePath(UTIL::GetSettingsFilePath());
  ASSERT_TRUE(std::filesystem::exists(file));
  // The flag is static and is read during shutdown, so it has to be set before the reset. It is
  // cleared right after, so that it does not reach the settings access below or a later test.
  UTIL::RegHelper::s_bClearAll = true;
  m_global.reset();
  UTIL::RegHelper::s_bClearAll = false;
  EXPECT_FALSE(std::filesystem::exists(file));
  // The fallback of 5 comes back, not the 8 written before, so the stored value is gone.
  EXPECT_EQ(5, UTIL::RegHelper::GetInt(kSysValSection, L"MakeBackUpFileCount", 5));
}

}  // namespace

#include "LibGlobal/SysValHelper.h"

namespace {

class SysValHelperTest : public GLOBALTEST::GlobalTest {};

TEST_F(SysValHelperTest, GetsAndSetsByName) {
  using GLOBAL::SysValHelper;
  EXPECT_TRUE(SysValHelper::GetBool(L"DebugUnitTest_Bool"));
  EXPECT_EQ(15, SysValHelper::GetInt(L"DebugUnitTest_Int"));
  EXPECT_EQ(1, SysValHelper::GetInt(L"DebugUnitTest_Flg"));
  EXPECT_EQ(30.0, SysValHelper::GetReal(L"DebugUnitTest_Real"));
  EXPECT_EQ(3.0, SysValHelper::GetPt3d(L"DebugUnitTest_Point3d").z);
  SysValHelper::SetInt(L"DebugUnitTest_Int", 99);
  // 100 is outside this variable's range. The refusal arrives as a CString and leaves 99 in place,
  // while asking for the wrong type, as in the last line, is an assertion.
  EXPECT_THROW(SysValHelper::SetInt(L"DebugUnitTest_Int", 100), CString);
  EXPECT_EQ(99, SysValHelper::GetInt(L"DebugUnitTest_Int"));
  SysValHelper::SetStr(L"DebugUnitTest_Str", L"x");
  EXPECT_EQ(CString(L"x"), SysValHelper::GetStr(L"DebugUnitTest_Str"));
  SysValHelper::SetPt2d(L"DebugUnitTest_Point2d", GE3D::Point2d(7, 8));
  EXPECT_EQ(8.0, SysValHelper::GetPt2d(L"DebugUnitTest_Point2d").y);
  EXPECT_THROW(SysValHelper::GetReal(L"DebugUnitTest_Int"), EXCEPTION::ExceptionAssert);
}

}  // namespace
