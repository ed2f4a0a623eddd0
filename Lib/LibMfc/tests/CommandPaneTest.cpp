// The command pane docked in the main frame, on a display: its notebook page and edits, lines printed and
// entered, keys typed where the input line is not, Escape from the frame in both languages, the clipboard keys,
// and the height of the input line for fonts given by cell or character height.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/aui/framemanager.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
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

// The process's standard error sent to a file of its own while the object lives; Text is what was written.
class ErrorsToFile {
 public:
  ErrorsToFile() : m_path(std::filesystem::temp_directory_path() / ("kestrel-pane-" + std::to_string(::getpid()))) {
    std::fflush(stderr);
    m_saved = ::dup(2);
    const int file = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, 2);
    ::close(file);
  }
  ~ErrorsToFile() {
    Restore();
    std::filesystem::remove(m_path);
  }
  void Restore() {
    if (m_saved < 0) return;
    std::fflush(stderr);
    ::dup2(m_saved, 2);
    ::close(m_saved);
    m_saved = -1;
  }
  std::string Text() const {
    std::ifstream in(m_path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path m_path;
  int m_saved = -1;
};

// The pane made about a line and a half high and lower, as a user drags its edge down, lines printed at each height,
// then the pane made high again: the output is never given less than its scroll bar needs (GTK printed a critical
// about the scroll bar at every line), the input line stays in sight, and the output has its lines when the pane is
// high again.
TEST_F(CommandPane, APaneTooLowForItsOutputPrintsWithoutToolkitLines) {
  LineFrame* frame = MakeFrame();
  for (int line = 0; line < 40; ++line) m_pPrompt->Print(CString(L"a line of the command pane"));
  MFCTESTING::Pump(100);
  wxAuiManager& manager = frame->GetAuiManager();
  const wxAuiPaneInfo& pane = manager.GetPane(frame->GetCommandPaneWnd()->GetWindow());
  ASSERT_TRUE(pane.IsOk());
  ASSERT_EQ(pane.dock_direction, wxAUI_DOCK_BOTTOM);
  // The bottom dock's size as the sash leaves it, in the manager's perspective.
  const wxString key = wxString::Format("dock_size(%d,%d,%d)=", pane.dock_direction, pane.dock_layer, pane.dock_row);
  const auto setDockSize = [&](int size) {
    wxString perspective = manager.SavePerspective();
    const int at = perspective.Find(key);
    ASSERT_NE(at, wxNOT_FOUND) << perspective;
    const size_t start = static_cast<size_t>(at) + key.length();
    size_t end = start;
    while (end < perspective.length() && wxIsdigit(perspective[end])) ++end;
    perspective.replace(start, end - start, wxString::Format("%d", size));
    manager.LoadPerspective(perspective, true);
  };
  wxWindow* page = Input()->GetParent();
  const int around = frame->GetCommandPaneWnd()->GetWindow()->GetSize().y - page->GetSize().y;
  const int line = Input()->GetSize().y;
  ErrorsToFile errors;
  // From a line and a half down to less than the input line: the output between none and less than its scroll bar
  // needs.
  for (int height = line * 3 / 2 + 16; height >= line / 2; height -= 4) {
    setDockSize(around + height);
    MFCTESTING::Pump(100);
    for (int printed = 0; printed < 5; ++printed) m_pPrompt->Print(CString(L"_CmdRedraw"));
    MFCTESTING::Pump(100);
    EXPECT_LE(Input()->GetRect().GetBottom(), page->GetSize().y - 1);
  }
  setDockSize(around + line * 8);
  MFCTESTING::Pump(100);
  m_pPrompt->Print(CString(L"the last line"));
  MFCTESTING::Pump(100);
  errors.Restore();
  const std::string text = errors.Text();
  EXPECT_EQ(text.find("CRITICAL"), std::string::npos) << text;
  EXPECT_EQ(text.find("WARNING"), std::string::npos) << text;
  EXPECT_TRUE(Output()->IsShown());
  EXPECT_GT(Output()->GetSize().y, Input()->GetSize().y);
  EXPECT_TRUE(Output()->GetValue().EndsWith("the last line\n"));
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
