// The hyperlink command in the running program: the dialog for the one selected element, or the element the
// command is given; with two selected it asks for the id. What the dialog writes is one undo step; a dialog closed
// without writing leaves no step and the document unmodified; the question before Open answered No opens nothing.
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <filesystem>
#include <string>
#include <vector>

#include "App/DlgHyperLink.h"
#include "App/VelaCommandMgr.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVMainFrm.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "LibDlg/DlgCommon.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Desktop.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/Prompt.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "ShellTestSupport.h"

namespace SHELLTEST {
namespace {

class HyperLinkCommand : public AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    m_doc = App().OnFileOpen(Fixture("house_psets.ifc"));
    ASSERT_NE(m_doc, nullptr);
  }
  VelaMVMainFrm* Frame() { return App().GetMainFrame(); }
  STPIF::Instance* Inst(int id) { return GetSTPHelper()->FindInstanceById(id); }
  size_t UndoUnits() { return m_doc->GetUndoMgr()->GetUnits().size(); }
  // The names of the element's links as a new dialog reads them.
  std::vector<std::string> LinkNames(int id) {
    DlgHyperLinkLogic logic(id);
    logic.Load();
    std::vector<std::string> names;
    for (const HyperLink& link : logic.GetLinks()) names.push_back(PLATFORM::WideToUtf8(link.name.View()));
    return names;
  }
  // Answers the hyperlink dialog: records the element it shows, adds the link "Manual", presses OK (which ends
  // the dialog) when asked, else closes with Cancel.
  DLG::ModalAnswerer Answer(bool ok, int* shownFor) {
    return [ok, shownFor](DLG::DlgCommon& shown) -> int {
      if (auto* add = dynamic_cast<DlgHyperLinkAdd*>(&shown)) {
        add->GetNameEdit()->SetValue("Manual");
        add->GetAddressEdit()->SetValue("https://example.com/manual");
        return add->PressButton(wxID_OK);
      }
      auto& links = dynamic_cast<DlgHyperLink&>(shown);
      STPIF::Instance* element = links.GetLogic().GetElement();
      *shownFor = element ? static_cast<int>(element->GetId()) : -1;
      links.PressButton(DlgHyperLink::kIdAdd);
      if (ok) {
        // OK writes and ends the dialog.
        const int code = links.PressButton(DlgHyperLink::kIdOk);
        EXPECT_EQ(code, wxID_OK);
        return code;
      }
      return links.PressButton(wxID_CANCEL);
    };
  }

  // Runs the command, types the id when it asks for one, and answers the dialog as Answer(true) does; the element
  // the dialog showed (0: no dialog).
  int Typed(const wchar_t* id) {
    int shownFor = 0;
    const DLG::ModalAnswerScope answer(Answer(true, &shownFor));
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      if (!Frame()->GetCommandMgr()->GetCurrentQuery()) return;
      timer.Stop();
      Frame()->CommandPromptWndIF_OnEnter(id);
    });
    timer.Start(50);
    Frame()->CommandPromptWndIF_OnEnter(L"_CmdHyperLink");
    return shownFor;
  }

  VelaMVDoc* m_doc = nullptr;
};

TEST_F(HyperLinkCommand, TheSelectedElementsLinksAreWrittenAsOneUndoStep) {
  Frame()->BroadcastSelection(nullptr, {Inst(70)}, 2);
  const size_t units = UndoUnits();
  int shownFor = 0;
  {
    const DLG::ModalAnswerScope cancel(Answer(false, &shownFor));
    Frame()->RunCommand(L"_CmdHyperLink");
  }
  EXPECT_EQ(shownFor, 70);
  EXPECT_TRUE(LinkNames(70).empty());
  EXPECT_EQ(UndoUnits(), units) << "closed without writing: no step";
  EXPECT_FALSE(m_doc->IsModified());
  {
    const DLG::ModalAnswerScope write(Answer(true, &shownFor));
    Frame()->RunCommand(L"_CmdHyperLink");
  }
  EXPECT_EQ(LinkNames(70), std::vector<std::string>{"Manual"});
  EXPECT_TRUE(m_doc->IsModified());
  Frame()->RunCommand(L"_CmdUndo");
  EXPECT_TRUE(LinkNames(70).empty()) << "one undo";
  EXPECT_FALSE(m_doc->IsModified());
  // The element given to the command, whatever is selected.
  {
    const DLG::ModalAnswerScope given(Answer(false, &shownFor));
    PSET::PropertyInt id(nullptr, L"", 87);
    std::vector<PSET::Property*> params{&id};
    Frame()->RunCommand(L"_CmdHyperLink", params);
  }
  EXPECT_EQ(shownFor, 87);
}

// With two elements selected the command asks which one; Escape ends it without a dialog.
TEST_F(HyperLinkCommand, TwoSelectedElementsMakeItAskForTheId) {
  Frame()->BroadcastSelection(nullptr, {Inst(70), Inst(87)}, 2);
  int shownFor = 0;
  const DLG::ModalAnswerScope answer(Answer(false, &shownFor));
  std::vector<CString> prompts;
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (!Frame()->GetCommandMgr()->GetCurrentQuery()) return;
    timer.Stop();
    prompts.push_back(Frame()->GetMessageBarText());
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(Frame());
    Frame()->GetEventHandler()->ProcessEvent(escape);
  });
  timer.Start(50);
  Frame()->CommandPromptWndIF_OnEnter(L"_CmdHyperLink");
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0], CString(L"Input #id of the IFC element to put Hyperlinks."));
  EXPECT_EQ(shownFor, 0) << "no dialog";
}

// With two elements selected, each id typed in turn gets its links written by OK: the element named, and only it,
// each OK one undo step, so that both end with their own links.
TEST_F(HyperLinkCommand, TwoSelectedElementsGetTheLinksOfTheIdTyped) {
  Frame()->BroadcastSelection(nullptr, {Inst(70), Inst(87)}, 2);
  EXPECT_EQ(Typed(L"87"), 87);
  EXPECT_EQ(LinkNames(87), std::vector<std::string>{"Manual"});
  EXPECT_TRUE(LinkNames(70).empty()) << "only the element typed";
  EXPECT_EQ(Typed(L"70"), 70);
  EXPECT_EQ(LinkNames(70), std::vector<std::string>{"Manual"});
  EXPECT_EQ(LinkNames(87), std::vector<std::string>{"Manual"});
  Frame()->RunCommand(L"_CmdUndo");
  EXPECT_TRUE(LinkNames(70).empty()) << "one undo takes back the second OK";
  EXPECT_EQ(LinkNames(87), std::vector<std::string>{"Manual"});
  Frame()->RunCommand(L"_CmdUndo");
  EXPECT_TRUE(LinkNames(87).empty());
  EXPECT_FALSE(m_doc->IsModified());
}

// Nothing selected, the id typed as the prompt asks for it ("#87"): the link added is stored on that element, one
// undo step, and it is saved and read back with the model. An id that names nothing is refused before any dialog.
TEST_F(HyperLinkCommand, TheIdTypedWithItsMarkGetsTheLinkStoredSavedAndReadBack) {
  m_printedBefore = App().GetPrintedLines().size();
  EXPECT_EQ(Typed(L"#9999"), 0) << "no dialog for an id that names nothing";
  EXPECT_TRUE(PrintedStartsWith(L"There's no #9999."));
  EXPECT_FALSE(m_doc->IsModified());
  EXPECT_EQ(Typed(L"#87"), 87);
  EXPECT_EQ(LinkNames(87), std::vector<std::string>{"Manual"});
  EXPECT_TRUE(m_doc->IsModified());
  Frame()->RunCommand(L"_CmdUndo");
  EXPECT_TRUE(LinkNames(87).empty());
  Frame()->RunCommand(L"_CmdRedo");
  EXPECT_EQ(LinkNames(87), std::vector<std::string>{"Manual"});
  // Saved and read back.
  const std::filesystem::path saved = std::filesystem::path(::testing::TempDir()) / "kestrel-hyperlink-saved.ifc";
  std::filesystem::remove(saved);
  ASSERT_TRUE(m_doc->OnSaveDocument(MFC::ToWx(PLATFORM::FromNativePath(saved.string()))));
  EXPECT_FALSE(m_doc->IsModified());
  App().GetDocManager()->CloseDocument(m_doc, true);
  m_doc = nullptr;
  MFCTESTING::Pump(20);
  VelaMVDoc* reopened = App().OnFileOpen(PLATFORM::FromNativePath(saved.string()));
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(GetVelaMVDocOfModel(GetSTPHelper()), reopened) << "the links below are read from the file saved";
  DlgHyperLinkLogic logic(87);
  logic.Load();
  ASSERT_EQ(logic.GetLinks().size(), 1u);
  EXPECT_EQ(logic.GetLinks()[0].name, CString(L"Manual"));
  EXPECT_EQ(logic.GetLinks()[0].address, CString(L"https://example.com/manual"));
  std::filesystem::remove(saved);
}

// Open in the dialog of the command: the question answered No hands nothing to the launcher.
TEST_F(HyperLinkCommand, OpenAnsweredNoOpensNothing) {
  std::vector<std::string> launched;
  const PLATFORM::DesktopLauncher previous =
      PLATFORM::SetDesktopLauncher([&](const std::string& uri) { launched.push_back(uri); });
  PLATFORM::ScriptedPrompt prompt;
  prompt.Answer(IDNO);
  const DLG::ModalAnswerScope answer([](DLG::DlgCommon& shown) -> int {
    if (auto* add = dynamic_cast<DlgHyperLinkAdd*>(&shown)) {
      add->GetNameEdit()->SetValue("Site");
      add->GetAddressEdit()->SetValue("https://example.com/site");
      return add->PressButton(wxID_OK);
    }
    shown.PressButton(DlgHyperLink::kIdAdd);
    shown.PressButton(DlgHyperLink::kIdOpen);
    return shown.PressButton(wxID_CANCEL);
  });
  PSET::PropertyInt id(nullptr, L"", 70);
  std::vector<PSET::Property*> params{&id};
  Frame()->RunCommand(L"_CmdHyperLink", params);
  PLATFORM::SetDesktopLauncher(previous);
  ASSERT_EQ(prompt.GetAsked().size(), 1u);
  EXPECT_EQ(prompt.GetAsked()[0].text, CString(L"Open https://example.com/site?"));
  EXPECT_TRUE(launched.empty());
  EXPECT_FALSE(m_doc->IsModified());
}

}  // namespace
}  // namespace SHELLTEST
