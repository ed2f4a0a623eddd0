// Long texts in the one-line places of the running program: a text of one character and 80,000 combining marks (a
// name that held the window for a minute in the toolkit's layout) shows as its caption wherever the program puts it,
// while the whole text stays where it is kept.
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "App/VelaAppAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVMainFrm.h"
#include "Lib3d/Base/Exception.h"
#include "LibCtrl/CommandPromptWnd.h"
#include "LibGlobal/SysValHelper.h"
#include "LibMfc/DocPaneCommand.h"
#include "LibMfc/RibbonStatusBar.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Caption.h"
#include "ShellTestSupport.h"

namespace SHELLTEST {
namespace {

using LongTexts = AppWindowTest;

// The text the message bar's label shows.
wxString MessageBarLabel(VelaMVMainFrm* frame) {
  wxWindow* bar = frame->FindWindow(VelaMVMainFrm::kIdMessageBar);
  if (!bar) return wxString();
  for (wxWindow* child : bar->GetChildren()) {
    if (auto* label = dynamic_cast<wxStaticText*>(child)) return label->GetLabelText();
  }
  return wxString();
}

// "UseAsComExeServer" on while the object lives, as for a client's call.
class Serving {
 public:
  Serving() : m_was(GLOBAL::SysValHelper::GetBool(L"UseAsComExeServer")) {
    GLOBAL::SysValHelper::SetBool(L"UseAsComExeServer", true);
  }
  ~Serving() { GLOBAL::SysValHelper::SetBool(L"UseAsComExeServer", m_was); }
  Serving(const Serving&) = delete;
  Serving& operator=(const Serving&) = delete;

 private:
  bool m_was;
};

TEST_F(LongTexts, EveryOneLinePlaceShowsTheCaptionOfALongRunOfMarksAndKeepsTheWholeText) {
  VelaMVDoc* doc = App().OnFileOpen(SampleHouse());
  ASSERT_NE(doc, nullptr);
  VelaMVMainFrm* frame = App().GetMainFrame();
  CT::CommandPromptWnd* prompt = frame->GetCommandPaneWnd()->GetPromptWnd();
  MFC::RibbonStatusBar* bar = frame->GetRibbonStatusBar();
  ASSERT_NE(prompt, nullptr);
  ASSERT_NE(bar, nullptr);

  const CString text = CString(L"a") + CString(L'\u0301', 80000);
  const wxString caption = MFC::ToWxCaption(text);
  ASSERT_EQ(caption, wxString(L"a") + wxString(L'\u0301', PLATFORM::kMaxCaptionMarks) + L"\u2026");

  // The output's lines since the road ran.
  auto outputLines = [prompt] { return wxSplit(prompt->GetOutputCtrl()->GetValue(), '\n', '\0'); };
  const struct Road {
    const char* name;
    std::function<void()> put;
    std::function<wxString()> shown;
    std::function<CString()> kept;  // where the whole text stays
  } roads[] = {
      {"a client's SendCommand: its echo, then that no command has the name",
       [&] {
         const Serving serving;
         try {
           doc->CoComIF_SendCommand(text);
         } catch (const GE3D::Exception&) {
           // The call fails as the client learns it: no command has the name.
         }
       },
       [&] { return outputLines().empty() ? wxString() : outputLines().front(); },
       [&] {
         for (const CString& line : Printed()) {
           if (line == text) return line;
         }
         return CString();
       }},
      {"a client's Prompt",
       [&] {
         const Serving serving;
         doc->CoComIF_Prompt(text);
       },
       [&] { return outputLines().empty() ? wxString() : outputLines().front(); },
       [&] { return Printed().empty() ? CString() : Printed().back(); }},
      {"a client's ProgressBarSetMessage",
       [&] {
         const Serving serving;
         doc->CoComIF_ProgressBarSetMessage(text);
       },
       [&] { return bar->GetStatusText(0); }, [&] { return bar->GetMessage(); }},
      {"a status text", [&] { ShowStatusText(text); }, [&] { return bar->GetStatusText(0); },
       [&] { return bar->GetMessage(); }},
      {"an operation's progress message", [&] { frame->ProgressBarIF1_SetMessage(text); },
       [&] { return bar->GetStatusText(0); }, [&] { return bar->GetMessage(); }},
      {"the message bar", [&] { frame->SetMessageBarText(text); }, [&] { return MessageBarLabel(frame); },
       [&] { return frame->GetMessageBarText(); }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    prompt->GetOutputCtrl()->ChangeValue("");
    m_printedBefore = App().GetPrintedLines().size();
    road.put();
    EXPECT_EQ(road.shown(), caption);
    EXPECT_TRUE(road.kept() == text);
    // Nothing else the road printed is longer than its caption either.
    for (const wxString& line : outputLines()) EXPECT_TRUE(PLATFORM::IsItsOwnCaption(line.ToStdWstring())) << line;
  }
  ShowStatusText(CString());
  frame->SetMessageBarText(L" ");
}

}  // namespace
}  // namespace SHELLTEST
