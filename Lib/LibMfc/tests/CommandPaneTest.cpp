// The command pane docked in the main frame, on a display: its notebook page and edits, lines printed and
// entered, keys typed where the input line is not, Escape from the frame in both languages, the clipboard keys,
// and the height of the input line for fonts given by cell or character height.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <vector>

#include "FrameTestSupport.h"
#include "LibCtrl/CommandPromptWnd.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/GlobalAppInterface.h"
#include "LibGlobal/SysValFont.h"
#include "LibGlobal/SysValInt.h"
#include "LibMfc/DocPaneCommand.h"
#include "LibMfc/MFCMainFrameMDI.h"
#include "LibMfc/Testing/UiTesting.h"

namespace {

using namespace MFCTEST;
using MFCTESTING::PumpUntil;

// A main frame that records the lines its command pane hands it.
class LineFrame : public MFC::MFCMainFrameMDI {
 public:
  using MFC::MFCMainFrameMDI::MFCMainFrameMDI;
  void CommandPromptWndIF_OnEnter(const CString& line) override { m_lines.push_back(line); }
  std::vector<CString> m_lines;
};

// A key as the toolkit reports it before the window it is meant for sees it: a char-hook event that starts
// at that window and goes up to the frame. keysym is the X keysym of the press (the character typed), 0 for none.
void SendKey(wxWindow* target, int keyCode, int modifiers = wxMOD_NONE, unsigned keysym = 0) {
  wxKeyEvent event(wxEVT_CHAR_HOOK);
  event.m_keyCode = keyCode;
  event.m_uniChar = keyCode < WXK_START ? keyCode : 0;
  event.m_rawCode = keysym;
  event.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
  event.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
  event.SetEventObject(target);
  event.SetId(target->GetId());
  target->GetEventHandler()->ProcessEvent(event);
}

class CommandPane : public FrameFixture {
 protected:
  LineFrame* MakeFrame() {
    auto* frame = new LineFrame(&m_owner, true, true, true, nullptr, nullptr);
    EXPECT_TRUE(frame->Create(m_manager.get(), L"Kestrel", wxPoint(0, 0), wxSize(900, 600)));
    m_pPrompt = frame->GetCommandPaneWnd()->GetPromptWnd();
    return ShowFrame(frame);
  }
  wxTextCtrl* Output() const { return m_pPrompt->GetOutputCtrl(); }
  wxTextCtrl* Input() const { return m_pPrompt->GetInputCtrl(); }
  void SetLanguage(int language) { GLOBAL::_GetSysVal<GLOBAL::SysValInt>(L"Language")->SetValue(language); }

  CT::CommandPromptWnd* m_pPrompt = nullptr;
};

TEST_F(CommandPane, IsANotebookPageWithTheOutputAboveTheInputLine) {
  LineFrame* frame = MakeFrame();
  EXPECT_EQ(m_pPrompt->GetId(), MFC::DocPaneCommand::kPaneId);
  wxNotebook* notebook = m_pPrompt->GetNotebook();
  ASSERT_EQ(notebook->GetPageCount(), 1u);
  EXPECT_EQ(notebook->GetPageText(0), "Command");
  EXPECT_TRUE(notebook->HasFlag(wxNB_BOTTOM));
  EXPECT_EQ(Output()->GetId(), 2);
  EXPECT_EQ(Input()->GetId(), 1);
  EXPECT_TRUE(Output()->IsMultiLine());
  EXPECT_TRUE(Input()->IsSingleLine());
  const wxRect output = Output()->GetScreenRect();
  const wxRect input = Input()->GetScreenRect();
  EXPECT_GT(output.height, input.height);
  EXPECT_EQ(input.y, output.GetBottom() + 1);
  EXPECT_EQ(input.width, output.width);
  // The pane window hands the focus on to the input line.
  frame->GetCommandPaneWnd()->GetWindow()->SetFocus();
  EXPECT_TRUE(PumpUntil([this] { return wxWindow::FindFocus() == Input(); }));
}

TEST_F(CommandPane, PrintAppendsOneLineEachAndTheGlobalTextOutputPrintsThere) {
  MakeFrame();
  m_pPrompt->Print(L"first");
  m_pPrompt->Print(L"second\r\n");
  GLOBAL::Global::Current()->m_pAppInterface->m_pPrint(L"third");
  EXPECT_EQ(Output()->GetValue(), "first\nsecond\n\nthird\n");
  // The end of the output is in view after many lines.
  for (int i = 0; i < 200; ++i) m_pPrompt->Print(L"line");
  MFCTESTING::Pump(100);
  EXPECT_EQ(Output()->GetInsertionPoint(), Output()->GetLastPosition());
}

TEST_F(CommandPane, EnterHandsTheLineToTheFrameAndEnterInTheOutputOnlyMovesTheFocus) {
  LineFrame* frame = MakeFrame();
  Input()->SetFocus();
  ASSERT_TRUE(PumpUntil([this] { return wxWindow::FindFocus() == Input(); }));
  // Enter on an empty line prints an empty line and hands on the empty text.
  SendKey(Input(), WXK_RETURN);
  EXPECT_EQ(frame->m_lines, std::vector<CString>{L""});
  EXPECT_EQ(Output()->GetValue(), "\n");
  Input()->ChangeValue("zoom");
  Output()->SetFocus();
  ASSERT_TRUE(PumpUntil([this] { return wxWindow::FindFocus() == Output(); }));
  SendKey(Output(), WXK_RETURN);
  EXPECT_TRUE(PumpUntil([this] { return wxWindow::FindFocus() == Input(); }));
  EXPECT_EQ(frame->m_lines.size(), 1u);
  EXPECT_EQ(Input()->GetValue(), "zoom");
  SendKey(Input(), WXK_RETURN);
  EXPECT_EQ(frame->m_lines, (std::vector<CString>{L"", L"zoom"}));
  EXPECT_EQ(Input()->GetValue(), "");
  EXPECT_EQ(Output()->GetValue(), "\nzoom\n");
}

TEST_F(CommandPane, KeysTypedInTheOutputGoToTheInputLineAsTyped) {
  MakeFrame();
  Output()->SetFocus();
  ASSERT_TRUE(PumpUntil([this] { return wxWindow::FindFocus() == Output(); }));
  // Key-down codes of letters are upper case; the character typed is the keysym's: a lower-case a, then a
  // shifted 1 and a Japanese kana (keysym 0x01000000 + its code point).
  SendKey(Output(), 'A', wxMOD_NONE, 'a');
  EXPECT_TRUE(PumpUntil([this] { return wxWindow::FindFocus() == Input(); }));
  SendKey(Output(), '1', wxMOD_SHIFT, '!');
  SendKey(Output(), 'K', wxMOD_NONE, 0x01000000u + 0x30AB);
  SendKey(Output(), WXK_BACK);
  SendKey(Output(), 'B', wxMOD_SHIFT, 'B');
  EXPECT_EQ(Input()->GetValue(), "a!B");
  EXPECT_EQ(Output()->GetValue(), "");
}

TEST_F(CommandPane, EscapeInTheFrameEchoesTheLineWithTheCancelMessageOfTheLanguage) {
  LineFrame* frame = MakeFrame();
  for (const auto& [language, expected] : {std::pair{0, "ab*Cancel*\n"}, std::pair{1, "ab*キャンセル*\n"}}) {
    SetLanguage(language);
    Output()->Clear();
    Input()->ChangeValue("ab");
    SendKey(Input(), WXK_ESCAPE);
    EXPECT_EQ(Output()->GetValue(), wxString::FromUTF8(expected)) << language;
    EXPECT_EQ(Input()->GetValue(), "") << language;
  }
  SetLanguage(0);
  EXPECT_TRUE(frame->m_lines.empty());
}

TEST_F(CommandPane, CtrlVInTheOutputPastesIntoTheInputLine) {
  MakeFrame();
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTheClipboard->SetData(new wxTextDataObject("pasted"));
  wxTheClipboard->Close();
  Output()->SetFocus();
  ASSERT_TRUE(PumpUntil([this] { return wxWindow::FindFocus() == Output(); }));
  SendKey(Output(), 'V', wxMOD_CONTROL);
  EXPECT_TRUE(PumpUntil([this] { return Input()->GetValue() == "pasted"; }));
  EXPECT_EQ(Output()->GetValue(), "");
  // Ctrl+Z gives the input line back its text before the paste.
  SendKey(Output(), 'Z', wxMOD_CONTROL);
  EXPECT_EQ(Input()->GetValue(), "");
}

// The font setting as a cell height (positive), a character height (negative, as font dialogs give it) or the
// toolkit's default size (0): the input line is at least a text line high in every case.
class CommandPaneFont : public CommandPane, public ::testing::WithParamInterface<int> {};

TEST_P(CommandPaneFont, TheInputLineIsAsHighAsALineOfTheFont) {
  LineFrame* frame = MakeFrame();
  auto* setting = GLOBAL::_GetSysVal<GLOBAL::SysValFont>(L"Font_ComamndPane");
  LOGFONTW logFont;
  int color = 0;
  setting->GetFont(logFont, color);
  logFont.lfHeight = GetParam();
  setting->SetFont(logFont, color);
  frame->GetCommandPaneWnd()->SetFontFromSysVal();
  MFCTESTING::Pump(100);
  const int line = Input()->GetCharHeight();
  EXPECT_GT(line, 8);
  EXPECT_GE(Input()->GetSize().y, line);
  EXPECT_TRUE(Input()->IsShownOnScreen());
  EXPECT_EQ(Input()->GetFont(), Output()->GetFont());
  // Typed text shows: the line is drawn inside the pane.
  EXPECT_LE(Input()->GetScreenRect().GetBottom(), m_pPrompt->GetScreenRect().GetBottom());
}

INSTANTIATE_TEST_SUITE_P(Heights, CommandPaneFont, ::testing::Values(21, -13, -24, 0));

}  // namespace
