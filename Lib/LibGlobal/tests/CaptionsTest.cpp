// Captions, messages and explanations by language; dialog texts; the search for one definition by name.
#include <gtest/gtest.h>

#include "LibGlobal/Captions.h"
#include "GlobalFixture.h"
#include "LibPlatform/Prompt.h"

namespace {

using namespace GLOBAL;
using GLOBALTEST::App;
using GLOBALTEST::GlobalTest;

// Checks how captions, messages and explanations are picked by language and how a single
// definition is found by name. The fixture supplies the definitions through m_global, with null or
// App() choosing whose texts are asked for. Language 0 reads the Eng attributes and 1 the Jap
// ones; a test that changes it sets it back to 0 at its end. Failed lookups are expected as
// ExceptionAssert, and for messages a prompt comes first, which a scripted answer has to meet.
class CaptionsTest : public GlobalTest {};

TEST_F(CaptionsTest, CaptionFollowsTheLanguage) {
  const auto elm = XMLIF::ReadFromXmlStr(R"(<Item Eng="Project" Jap="プロジェクト" EngExp="e" JapExp="j"/>)");
  EXPECT_EQ(CString(L"Project"), GetCaptionAttr(elm.get()));
  EXPECT_EQ(CString(L"e"), GetExplanationAttr(elm.get()));
  SetLanguage(1);
  EXPECT_EQ(CString(L"プロジェクト"), GetCaptionAttr(elm.get()));
  // The message is read from the same attribute as the caption; explanations have their own,
  // ending in Exp.
  EXPECT_EQ(CString(L"プロジェクト"), GetMsgAttr(elm.get()));
  EXPECT_EQ(CString(L"j"), GetExplanationAttr(elm.get()));
  SetLanguage(2);  // Language has no range: the value is taken, and every text read then fails
  EXPECT_THROW(GetCaptionAttr(elm.get()), EXCEPTION::ExceptionAssert);
  EXPECT_THROW(GetMsgAttr(elm.get()), EXCEPTION::ExceptionAssert);
  EXPECT_THROW(GetExplanationAttr(elm.get()), EXCEPTION::ExceptionAssert);
  SetLanguage(0);
}

// A text missing in the current language is an error: there is no fallback to the English one.
TEST_F(CaptionsTest, MissingLanguageAttributeFails) {
  const auto elm = XMLIF::ReadFromXmlStr(R"(<Item Eng="Only English"/>)");
  SetLanguage(1);
  EXPECT_THROW(GetCaptionAttr(elm.get()), EXCEPTION::ExceptionAssert);
  SetLanguage(0);
}

TEST_F(CaptionsTest, FirstRibbonCategoryIsHomeInEnglishAndJapanese) {
  const XMLIF::Element* ribbon = m_global->m_pGuiDef->FindXmlDef(App())->FindElement(L"Ribbon");
  ASSERT_NE(nullptr, ribbon);
  // The first Category in the Ribbon element is the one expected to be Home, so reordering the
  // definition would fail this test.
  const XMLIF::Element* first = ribbon->FindElements(L"Category").front();
  EXPECT_EQ(CString(L"Home"), GetCaptionAttr(first));
  SetLanguage(1);
  EXPECT_EQ(CString(L"ホーム"), GetCaptionAttr(first));
  SetLanguage(0);
}

TEST_F(CaptionsTest, DialogTexts) {
  auto& gui = *m_global->m_pGuiDef;
  EXPECT_EQ(CString(L"Please enter floor name."), gui.GetDlgMsg(App(), L"DlgFL", L"MsgPlaseEnterFloorName"));
  // The names are keys into the definitions and must keep their spelling, ADD_BELLOW and
  // MsgPlaseEnterFloorName included; correcting one here alone would make its lookup fail.
  EXPECT_EQ(CString(L"Add below"), gui.GetCtrlCaption(App(), L"DlgFL", L"ADD_BELLOW"));
  EXPECT_EQ(CString(L"Select Language"), GetCaptionAttr(gui.GetDlgElement(nullptr, L"DlgLang")));
  EXPECT_EQ(CString(L"(%0.2fdeg)"), gui.GetDlgMsg(nullptr, L"MFCGLView", L"SNAP_ANGLE"));
  SetLanguage(1);
  EXPECT_EQ(CString(L"キャンセル"), gui.GetCtrlCaption(nullptr, L"Common", L"Cancel"));
  SetLanguage(0);
  EXPECT_THROW(gui.GetDlgElement(App(), L"NoSuchDialog"), EXCEPTION::ExceptionAssert);
  EXPECT_THROW(gui.GetCtrlCaption(App(), L"DlgFL", L"NoSuchControl"), EXCEPTION::ExceptionAssert);
  // The address is used as a key that no definition was added under; the value behind it does not
  // matter.
  const int other = 0;
  EXPECT_THROW(gui.GetDlgElement(&other, L"DlgFL"), EXCEPTION::ExceptionAssert);  // no definition: "root"
}

TEST_F(CaptionsTest, LibraryMessageWithoutApplication) {
  // GetMsg returns the raw text, with %s still in it; filling it in is left to the caller.
  EXPECT_EQ(CString(L"The number is out of range. the range is %s"),
            m_global->m_pMsgDef->GetMsg(nullptr, L"GMSG_SYSVAL_NUM_IS_OUT_OF_RANGE"));
  SetLanguage(1);
  EXPECT_EQ(
      CString(L"Language settings will be changed at the next startup absolutely. Please restart this application."),
      m_global->m_pMsgDef->GetMsg(App(), L"GMSG_LANG_1"));
  SetLanguage(0);
}

TEST_F(CaptionsTest, DistanceMessageFormatsIntoThreeLines) {
  const CString format = m_global->m_pMsgDef->GetMsg(App(), L"COMMAND_DIST_END");
  CString text;
  // The message holds three %s, filled in order by the two points and the distance. A translation
  // has to keep the same number of them.
  text.Format(format, L"(0, 0, 0)", L"(3, 4, 0)", L"5");
  EXPECT_EQ(CString(L"First point = (0, 0, 0)\r\nSecond Point = (3, 4, 0)\r\nDistance = 5"), text);
  SetLanguage(1);
  // The message is fetched again, since format still holds the English text read before the
  // switch.
  text.Format(m_global->m_pMsgDef->GetMsg(App(), L"COMMAND_DIST_END"), L"a", L"b", L"c");
  EXPECT_EQ(CString(L"1点目 = a\r\n2点目 = b\r\n距離 = c"), text);
  SetLanguage(0);
}

TEST_F(CaptionsTest, MissingMessageIsShownThenThrown) {
  // The scripted prompt has to exist before the lookup, because GetMsg shows its message before it
  // throws.
  PLATFORM::ScriptedPrompt prompt;
  prompt.Answer(IDOK);
  EXPECT_THROW(m_global->m_pMsgDef->GetMsg(App(), L"msg_canceled"), EXCEPTION::ExceptionAssert);
  // An assertion that stops the test, as the next line reads the first entry.
  ASSERT_EQ(1u, prompt.GetAsked().size());
  EXPECT_EQ(CString(L"Message not found [msg_canceled]."), prompt.GetAsked()[0].text);
}

TEST_F(CaptionsTest, DuplicateMessageIsShownThenThrown) {
  const int addIn = 0;
  // The added document repeats a message that is already defined. The lookup for &addIn finds
  // both, which shows that it covers more than the add-in's own document.
  m_global->m_pMsgDef->AddXmlDef(
      &addIn, XMLIF::ReadFromXmlStr(R"(<Root><Msg Name="GMSG_SAVED" Jap="保存" Eng="Saved twice."/></Root>)"));
  PLATFORM::ScriptedPrompt prompt;
  prompt.Answer(IDOK);
  EXPECT_THROW(m_global->m_pMsgDef->GetMsg(&addIn, L"GMSG_SAVED"), EXCEPTION::ExceptionAssert);
  ASSERT_EQ(1u, prompt.GetAsked().size());
  EXPECT_EQ(CString(L"Find duplicate message [GMSG_SAVED]."), prompt.GetAsked()[0].text);
}

TEST_F(CaptionsTest, FindFromChildOneNeverReturnsTheRoot) {
  const auto root = XMLIF::ReadFromXmlStr(R"(<Dlg Name="A"><Group><Dlg Name="A"/></Group></Dlg>)");
  // The root matches the name and the attribute as well, so a search that included it would find
  // two elements. The result having no children proves that it is the inner one.
  const XMLIF::Element* found = FindFromChildOne(root.get(), L"Dlg", {L"Name", L"A"});
  EXPECT_NE(root.get(), found);
  EXPECT_TRUE(found->GetChildren().empty());
  // The two matches sit at different depths, so the search must go through the whole tree and not
  // stop at the first hit.
  const auto twice = XMLIF::ReadFromXmlStr(R"(<Root><Dlg Name="A"/><X><Dlg Name="A"/></X></Root>)");
  EXPECT_THROW(FindFromChildOne(twice.get(), L"Dlg", {L"Name", L"A"}), EXCEPTION::ExceptionAssert);
  EXPECT_THROW(FindFromChildOne(twice.get(), L"Dlg", {L"", L"A"}), EXCEPTION::ExceptionAssert);
}

TEST_F(CaptionsTest, LanguageMustBeDefined) {
  GLOBAL::Global empty;  // current while it lives: no container, so no "Language"
  const auto elm = XMLIF::ReadFromXmlStr(R"(<Item Eng="a" Jap="b"/>)");
  // The exception is caught by hand because its text is examined; FAIL ends the test if nothing is
  // thrown.
  try {
    GetCaptionAttr(elm.get());
    FAIL();
  } catch (const EXCEPTION::ExceptionAssert& e) {
    // The text quotes the failed expression, so renaming that variable in the library would break
    // this check.
    EXPECT_NE(-1, e.m_msg.Find(L"Expression=[sysVal]"));
  }
}

}  // namespace
