// The command pane's line logic without a display: printing, entering, cancelling in both languages, the keys
// and which edit they go to, undo of the input line, and a command that enters lines while it runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CommandPromptEditsMemory.h"
#include "Lib3d/Util/RegHelper.h"
#include "LibCtrl/CommandPromptLogic.h"
#include "LibCtrl/CommandPromptWndIF.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/SysValInt.h"
#include "LibPlatform/Caption.h"
#include "LibPlatform/Environment.h"

namespace {

using CT::CommandPromptLogic;
using CTTEST::CommandPromptEditsMemory;
using Edit = CT::CommandPromptEditsIF::Edit;
using KeyResult = CommandPromptLogic::KeyResult;

constexpr int kEnter = 13;   // WXK_RETURN
constexpr int kEscape = 27;  // WXK_ESCAPE

class RecordingOwner : public CT::CommandPromptWndIF {
 public:
  void CommandPromptWndIF_OnEnter(const CString& line) override {
    m_lines.push_back(line);
    if (m_onEnter) m_onEnter(line);
  }
  std::vector<CString> m_lines;
  std::function<void(const CString&)> m_onEnter;
};

// Settings in a private folder, and the library definitions started.
class CommandPromptLogicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A new folder for each test: the settings store remembers what it wrote to a path for the rest of the process.
    static int made = 0;
    m_dir = std::filesystem::temp_directory_path() /
            ("kestrel-prompt-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    std::filesystem::create_directories(m_dir);
    m_config = PLATFORM::GetEnv(L"XDG_CONFIG_HOME");
    PLATFORM::SetEnv(L"XDG_CONFIG_HOME", PLATFORM::FromNativePath((m_dir / "config").string()));
    UTIL::RegHelper::s_bClearAll = false;
    m_global = std::make_unique<GLOBAL::Global>();
    m_global->Initialize({});
    m_edits.m_pLogic = &m_logic;
  }
  void TearDown() override {
    m_global.reset();
    if (m_config) {
      PLATFORM::SetEnv(L"XDG_CONFIG_HOME", *m_config);
    } else {
      PLATFORM::UnsetEnv(L"XDG_CONFIG_HOME");
    }
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }

  std::filesystem::path m_dir;
  std::optional<CString> m_config;
  std::unique_ptr<GLOBAL::Global> m_global;
  RecordingOwner m_owner;
  CommandPromptEditsMemory m_edits;
  CommandPromptLogic m_logic{m_edits, &m_owner};
};

TEST_F(CommandPromptLogicTest, PrintAddsOneLineBreakAndScrollsToTheEnd) {
  m_logic.Print(L"first");
  m_logic.Print(L"two\r\nlines");
  m_logic.Print(L"ends with a break\r\n");
  m_logic.Print(L"");
  EXPECT_EQ(m_edits.m_output, CString(L"first\ntwo\nlines\nends with a break\n\n\n"));
  EXPECT_EQ(m_edits.m_scrolls, 4);
}

// Each printed line shows as its caption: a long one, or one with a long run of combining marks, is cut with an
// ellipsis; the lines around it stay as they are. Enter hands the owner the whole line it printed cut, and Escape
// echoes its cut line with the cancel message.
TEST_F(CommandPromptLogicTest, EachLineIsPrintedAsItsCaption) {
  const std::wstring marks = L"a" + std::wstring(80000, L'\u0301');
  const std::wstring markCaption = PLATFORM::CaptionText(marks);
  const std::wstring longLine(5000, L'n');
  const std::wstring longCaption = PLATFORM::CaptionText(longLine);
  ASSERT_NE(markCaption, marks);
  ASSERT_NE(longCaption, longLine);
  const struct {
    const char* what;
    std::wstring text;
    std::wstring output;
  } cases[] = {
      {"a line of marks", marks, markCaption + L"\n"},
      {"a long line", longLine, longCaption + L"\n"},
      {"between short lines", L"before\r\n" + marks + L"\r\nafter", L"before\n" + markCaption + L"\nafter\n"},
      {"two cut lines and an empty one", marks + L"\r\n\r" + longLine, markCaption + L"\n\n" + longCaption + L"\n"},
      {"ending with a break", marks + L"\r\n", markCaption + L"\n\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_edits.m_output = CString();
    m_logic.Print(CString(c.text));
    EXPECT_TRUE(m_edits.m_output == CString(c.output));
  }
  m_edits.m_output = CString();
  m_edits.m_input = CString(marks);
  m_logic.Enter();
  EXPECT_TRUE(m_edits.m_output == CString(markCaption + L"\n"));
  ASSERT_EQ(m_owner.m_lines.size(), 1u);
  EXPECT_TRUE(m_owner.m_lines[0] == CString(marks));
}

TEST_F(CommandPromptLogicTest, EnterPrintsClearsAndHandsTheLineToTheOwner) {
  m_edits.Type(L"_CmdZoom");
  EXPECT_EQ(m_logic.OnKeyDown(kEnter, false, Edit::kInput), KeyResult::kConsumed);
  EXPECT_EQ(m_edits.m_input, CString());
  EXPECT_EQ(m_edits.m_output, CString(L"_CmdZoom\n"));
  ASSERT_EQ(m_owner.m_lines.size(), 1u);
  EXPECT_EQ(m_owner.m_lines[0], CString(L"_CmdZoom"));
  // An empty line is printed as an empty line and handed on as the empty text.
  EXPECT_EQ(m_logic.OnKeyDown(kEnter, false, Edit::kInput), KeyResult::kConsumed);
  EXPECT_EQ(m_edits.m_output, CString(L"_CmdZoom\n\n"));
  ASSERT_EQ(m_owner.m_lines.size(), 2u);
  EXPECT_EQ(m_owner.m_lines[1], CString());
}

TEST_F(CommandPromptLogicTest, WithoutOwnerALineIsOnlyPrinted) {
  CommandPromptLogic alone(m_edits, nullptr);
  m_edits.m_input = L"12,5";
  alone.Enter();
  EXPECT_EQ(m_edits.m_output, CString(L"12,5\n"));
  EXPECT_EQ(m_edits.m_input, CString());
  EXPECT_TRUE(m_owner.m_lines.empty());
}

TEST_F(CommandPromptLogicTest, KeysMeantForTheOutputGoToTheInputLine) {
  m_edits.m_focus = Edit::kOutput;
  m_edits.m_input = L"ab";
  // Enter in the output moves the focus to the input line and enters nothing; a second Enter enters.
  EXPECT_EQ(m_logic.OnKeyDown(kEnter, false, Edit::kOutput), KeyResult::kRedirect);
  EXPECT_EQ(m_edits.m_focus, Edit::kInput);
  EXPECT_TRUE(m_owner.m_lines.empty());
  EXPECT_EQ(m_edits.m_output, CString());
  EXPECT_EQ(m_logic.OnKeyDown(kEnter, false, Edit::kInput), KeyResult::kConsumed);
  ASSERT_EQ(m_owner.m_lines.size(), 1u);
  EXPECT_EQ(m_owner.m_lines[0], CString(L"ab"));
  // Any other key is redirected the same way; in the input line it passes.
  m_edits.m_focus = Edit::kOutput;
  EXPECT_EQ(m_logic.OnKeyDown('Q', false, Edit::kOutput), KeyResult::kRedirect);
  EXPECT_EQ(m_logic.OnKeyDown('Q', false, Edit::kInput), KeyResult::kPass);
  EXPECT_EQ(m_logic.OnKeyDown(kEscape, false, Edit::kInput), KeyResult::kPass);
  EXPECT_EQ(m_logic.OnKeyDown(kEscape, false, Edit::kNone), KeyResult::kRedirect);
}

// One row of the Ctrl key table: the key, the edit with the focus, what the logic does with it.
struct CtrlKeyCase {
  int key;
  Edit focus;
  KeyResult result;
  Edit selectedAll;
  const wchar_t* input;      // the input line afterwards
  const wchar_t* clipboard;  // the clipboard afterwards
};

class CtrlKeys : public CommandPromptLogicTest, public ::testing::WithParamInterface<CtrlKeyCase> {};

TEST_P(CtrlKeys, FollowTheTable) {
  const CtrlKeyCase& c = GetParam();
  m_edits.m_output = L"out\n";
  m_edits.Type(L"in");
  m_edits.m_clipboard = L"clip";
  m_edits.m_focus = c.focus;
  EXPECT_EQ(m_logic.OnKeyDown(c.key, true, c.focus), c.result);
  EXPECT_EQ(m_edits.m_selectedAll, c.selectedAll);
  EXPECT_EQ(m_edits.m_input, CString(c.input));
  EXPECT_EQ(m_edits.m_clipboard, CString(c.clipboard));
  EXPECT_EQ(m_edits.m_focus, c.focus);  // no key with Ctrl moves the focus
  EXPECT_EQ(m_edits.m_output, CString(L"out\n"));
  EXPECT_TRUE(m_owner.m_lines.empty());
}

INSTANTIATE_TEST_SUITE_P(
    CommandPromptLogicTest, CtrlKeys,
    ::testing::Values(CtrlKeyCase{'A', Edit::kOutput, KeyResult::kConsumed, Edit::kOutput, L"in", L"clip"},
                      CtrlKeyCase{'A', Edit::kInput, KeyResult::kConsumed, Edit::kInput, L"in", L"clip"},
                      CtrlKeyCase{'C', Edit::kOutput, KeyResult::kConsumed, Edit::kNone, L"in", L"out\n"},
                      CtrlKeyCase{'C', Edit::kInput, KeyResult::kConsumed, Edit::kNone, L"in", L"in"},
                      // Paste goes into the input line wherever the focus is.
                      CtrlKeyCase{'V', Edit::kOutput, KeyResult::kConsumed, Edit::kNone, L"inclip", L"clip"},
                      CtrlKeyCase{'V', Edit::kInput, KeyResult::kConsumed, Edit::kNone, L"inclip", L"clip"},
                      CtrlKeyCase{'X', Edit::kOutput, KeyResult::kConsumed, Edit::kNone, L"", L"in"},
                      // Undo gives back the input before its last change: before "in" was typed, it was empty.
                      CtrlKeyCase{'Z', Edit::kInput, KeyResult::kConsumed, Edit::kNone, L"", L"clip"},
                      CtrlKeyCase{'B', Edit::kInput, KeyResult::kPass, Edit::kNone, L"in", L"clip"},
                      // With no edit focused every key with Ctrl passes.
                      CtrlKeyCase{'V', Edit::kNone, KeyResult::kPass, Edit::kNone, L"in", L"clip"},
                      CtrlKeyCase{'A', Edit::kNone, KeyResult::kPass, Edit::kNone, L"in", L"clip"}));

TEST_F(CommandPromptLogicTest, UndoRestoresTheTextBeforeTheLastChangeAndUndoesItself) {
  m_edits.Type(L"ab");
  m_edits.Type(L"c");
  m_logic.Undo();
  EXPECT_EQ(m_edits.m_input, CString(L"ab"));
  m_logic.Undo();
  EXPECT_EQ(m_edits.m_input, CString(L"abc"));
  // A line entered (or cancelled) leaves nothing to undo.
  m_logic.Enter();
  m_logic.Undo();
  EXPECT_EQ(m_edits.m_input, CString());
  m_edits.Type(L"x");
  m_edits.PasteIntoInput();  // the clipboard is empty: no change
  m_logic.Cancel();
  m_logic.Undo();
  EXPECT_EQ(m_edits.m_input, CString());
}

TEST_F(CommandPromptLogicTest, EscapeEchoesTheLineWithTheCancelMessageOfTheLanguage) {
  m_edits.Type(L"ab");
  m_logic.Cancel();
  EXPECT_EQ(m_edits.m_output, CString(L"ab*Cancel*\n"));
  EXPECT_EQ(m_edits.m_input, CString());
  m_logic.Cancel();  // an empty line prints the message alone
  EXPECT_EQ(m_edits.m_output, CString(L"ab*Cancel*\n*Cancel*\n"));
  GLOBAL::_GetSysVal<GLOBAL::SysValInt>(L"Language")->SetValue(1);
  m_edits.Type(L"ab");
  m_logic.Cancel();
  EXPECT_EQ(m_edits.m_output, CString(L"ab*Cancel*\n*Cancel*\nab*キャンセル*\n"));
  EXPECT_TRUE(m_owner.m_lines.empty());
}

// A command that waits for its input enters the pane again while the owner's call runs: the line it waits
// in is already cleared and printed, and the lines typed meanwhile go to the owner in their order.
TEST_F(CommandPromptLogicTest, TheOwnerMayEnterLinesWhileItHandlesOne) {
  int depth = 0;
  m_owner.m_onEnter = [&](const CString& line) {
    EXPECT_EQ(m_edits.m_input, CString());
    if (line == L"_CmdViewDist" && depth == 0) {
      ++depth;
      m_edits.Type(L"0,0,0");
      m_logic.OnKeyDown(kEnter, false, Edit::kInput);
      m_edits.Type(L"1,0,0");
      m_logic.OnKeyDown(kEnter, false, Edit::kInput);
      --depth;
    }
  };
  m_edits.Type(L"_CmdViewDist");
  m_logic.OnKeyDown(kEnter, false, Edit::kInput);
  EXPECT_EQ(m_owner.m_lines, (std::vector<CString>{L"_CmdViewDist", L"0,0,0", L"1,0,0"}));
  EXPECT_EQ(m_edits.m_output, CString(L"_CmdViewDist\n0,0,0\n1,0,0\n"));
  EXPECT_EQ(m_edits.m_input, CString());
}

}  // namespace
