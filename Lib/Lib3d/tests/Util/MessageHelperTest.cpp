// Tests of the message helpers, the clipboard entry point and the list templates.
#include <gtest/gtest.h>

#include "Lib3d/Base/Exception.h"
#include "LibPlatform/Prompt.h"
#include "Lib3d/Util/Clipboard.h"
#include "Lib3d/Util/MessageHelper.h"
#include "Lib3d/Util/Util.h"

namespace {

struct AnswerCase {
  int answer;
  int result;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << "answer " << c.answer; }

class YesNoCancelTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(YesNoCancelTest, MapsTheButton) {
  PLATFORM::ScriptedPrompt prompt;
  prompt.Answer(GetParam().answer);
  EXPECT_EQ(UTIL::YesNoCancel(L"Save?"), GetParam().result);
  // Stops the test here when nothing was asked, since the lines below index the first entry.
  ASSERT_EQ(prompt.GetAsked().size(), 1u);
  EXPECT_EQ(prompt.GetAsked()[0].text, CString(L"Save?"));
  EXPECT_EQ(prompt.GetAsked()[0].caption, CString());
  EXPECT_EQ(prompt.GetAsked()[0].type, MB_YESNOCANCEL);
}

INSTANTIATE_TEST_SUITE_P(Answers, YesNoCancelTest,
                         ::testing::Values(AnswerCase{IDYES, 0}, AnswerCase{IDNO, 1}, AnswerCase{IDCANCEL, 2}));

TEST(InformationTest, ShowsAnInformationBox) {
  PLATFORM::ScriptedPrompt prompt;
  prompt.Answer(IDOK);
  UTIL::Information(L"Done.");
  ASSERT_EQ(prompt.GetAsked().size(), 1u);
  // The mask drops the button bits, so the icon alone is compared.
  EXPECT_EQ(prompt.GetAsked()[0].type & MB_ICONMASK, MB_ICONINFORMATION);
  EXPECT_EQ(prompt.GetAsked()[0].caption, CString());
}

class RecordingClipboard : public UTIL::ClipboardIF {
 public:
  bool ClipboardIF_SetText(const CString& text) override {
    m_text = text;
    return true;
  }
  CString m_text;
};

TEST(ClipboardTest, CopiesUpToTheFirstNul) {
  RecordingClipboard clipboard;
  UTIL::ClipboardIF* previous = UTIL::SetClipboardService(&clipboard);
  // The length 12 counts 7 characters, the NUL and 4 more, so "rest" really is in the string;
  // without it the literal would already end at the NUL.
  EXPECT_TRUE(UTIL::CopyToClipboard(CString(L"IfcWall\0rest", 12)));
  EXPECT_EQ(clipboard.m_text, CString(L"IfcWall"));
  // The recorder is a local object, so the service must stop pointing at it before the test
  // returns.
  UTIL::SetClipboardService(previous);
}

TEST(ClipboardTest, WithoutAServiceNothingHappens) {
  UTIL::ClipboardIF* previous = UTIL::SetClipboardService(nullptr);
  EXPECT_FALSE(UTIL::CopyToClipboard(L"text"));
  UTIL::SetClipboardService(previous);
}

TEST(EraseBy1Test, ErasesTheFirstMatchKeepingTheOrder) {
  std::vector<std::pair<int, char>> list = {{1, 'a'}, {2, 'b'}, {1, 'c'}, {3, 'd'}};
  // The key is compared with the first member of each pair: {1, 'a'} goes, the later {1, 'c'}
  // stays.
  UTIL::_ERASEBy1(list, 1);
  EXPECT_EQ(list, (std::vector<std::pair<int, char>>{{2, 'b'}, {1, 'c'}, {3, 'd'}}));
  EXPECT_THROW(UTIL::_ERASEBy1(list, 9), EXCEPTION::ExceptionAssert);
  EXPECT_EQ(list.size(), 3u);
}

}  // namespace
