// The main frame on a display: its docked panes and status bar, the built-in commands by name and by id, the
// window rectangle kept between runs, Escape, and errors of handlers passed to the owner.
#include <gtest/gtest.h>
#include <wx/aui/framemanager.h>
#include <wx/display.h>
#include <wx/statusbr.h>
#include <wx/weakref.h>

#include "FrameTestSupport.h"
#include "Lib3d/Base/Exception.h"
#include "Lib3d/Util/RegHelper.h"
#include "Lib3d/XmlIFXml/Element.h"
#include "LibGlobal/Global.h"
#include "LibMfc/BuiltInDialogsIF.h"
#include "LibMfc/CommandIds.h"
#include "LibMfc/DocPaneCommand.h"
#include "LibMfc/DocPaneProperties.h"
#include "LibMfc/DocPaneTree.h"
#include "LibMfc/MFCApp.h"
#include "LibMfc/MFCChildFrame.h"
#include "LibMfc/MFCDoc.h"
#include "LibMfc/MFCDocManager.h"
#include "LibMfc/MFCMainFrameMDI.h"
#include "LibMfc/MFCMainFrameMDIIF.h"
#include "LibMfc/MFCView.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibMfc/VirtualKeys.h"
#include "LibMfc/WorkArea.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Prompt.h"
#include "LibUnitTest/Prerequisite.h"
#include "MfcTestSupport.h"

namespace MFCTEST {

// A view that records the keys the frame hands it.
class KeyView : public MFC::MFCView {
 public:
  // Each call is noted, in order and with repeats, so the Escape case can compare the whole vector
  // and catch a key handed on twice as well as one not handed on.
  bool PreTranslateKeyDown(unsigned keyCode) override {
    m_keys.push_back(keyCode);
    return false;
  }
  std::vector<unsigned> m_keys;

 private:
  wxDECLARE_DYNAMIC_CLASS(KeyView);
};

}  // namespace MFCTEST

// The macro defines static members of the class, so it stands at global scope with the qualified
// name. It supplies the class information that wxCLASSINFO(KeyView) names, from which a document
// template makes its view at run time; that needs a default constructor.
wxIMPLEMENT_DYNAMIC_CLASS(MFCTEST::KeyView, MFC::MFCView);

namespace {

using namespace MFCTEST;
using MFCTESTING::App;
using MFCTESTING::PumpUntil;

// Stands in for the application's dialogs: it counts the calls and keeps the option groups instead
// of opening windows, so the commands can run unattended.
class FakeDialogs : public MFC::BuiltInDialogsIF {
 public:
  void BuiltInDialogsIF_ChangeLanguage(wxWindow*) override { ++m_languages; }
  // Copies the vector but not the elements. The pointers are read after the command has returned,
  // so the elements have to outlive this call.
  void BuiltInDialogsIF_Option(wxWindow*, const std::vector<XMLIF::Element*>& groups) override { m_groups = groups; }
  void BuiltInDialogsIF_ShowHelp(wxWindow*) override {
    ++m_helps;
    // The count goes up before the throw, so a failed request for help is counted too.
    if (m_missingHelp) throw GE3D::ExceptionNotFoundFille(L"UserManual.chm");
  }
  int m_languages = 0;
  int m_helps = 0;
  bool m_missingHelp = false;
  std::vector<XMLIF::Element*> m_groups;
};

// A frame that records the documents its views' activation hands it.
class ActivationFrame : public MFC::MFCMainFrameMDI {
 public:
  using MFC::MFCMainFrameMDI::MFCMainFrameMDI;
  // Replaces the base class's handling instead of adding to it, so activating a view has no effect
  // here beyond this record.
  void OnDocumentActivated(MFC::MFCDoc* doc) override { m_activated.push_back(doc); }
  // Does not own the documents. An entry may be left pointing to a deleted one, so entries are
  // compared and not dereferenced.
  std::vector<MFC::MFCDoc*> m_activated;
};

class MainFrame : public FrameFixture {
 protected:
  // Creates the frame without showing it; cases that need real geometry, focus or activation pass
  // the result to ShowFrame. The fixed position and size keep the layout the same from run to run
  // unless a stored rectangle replaces them.
  MFC::MFCMainFrameMDI* MakeFrame(bool useTree = true, wxPoint pos = wxPoint(0, 0), wxSize size = wxSize(1000, 700)) {
    auto* frame = new MFC::MFCMainFrameMDI(&m_owner, true, useTree, true, nullptr, nullptr);
    // EXPECT and not ASSERT, because the fatal macros return without a value and so compile only
    // in functions returning void. The frame is returned even if Create fails.
    EXPECT_TRUE(frame->Create(m_manager.get(), L"Kestrel", pos, size));
    return frame;
  }
};

TEST_F(MainFrame, OpensWithThreeDockedPanesAndAStatusBar) {
  MFC::MFCMainFrameMDI* frame = ShowFrame(MakeFrame());
  const std::vector<MFC::DocPaneA*> panes = frame->GetDocPanes();
  // Fatal, because the next lines index the vector. Its order is properties, tree, command, which
  // differs from the order on the screen.
  ASSERT_EQ(panes.size(), 3u);
  EXPECT_EQ(panes[0], frame->GetPropertiesWnd());
  EXPECT_EQ(panes[1], frame->GetTreeWnd());
  EXPECT_EQ(panes[2], frame->GetCommandPaneWnd());
  const wxRect documents = frame->GetClientWindow()->GetScreenRect();
  const std::vector<std::pair<MFC::DockedPane*, wxString>> captions = {{frame->GetPropertiesWnd(), "Property View"},
                                                                       {frame->GetTreeWnd(), "Project View"},
                                                                       {frame->GetCommandPaneWnd(), "Command"}};
  for (const auto& [pane, caption] : captions) {
    EXPECT_TRUE(pane->IsPaneVisible()) << caption;
    EXPECT_TRUE(pane->IsDocked()) << caption;
    // True only if the window and all its parents are shown, so this needs the frame itself to be
    // on the display, not just the pane switched on.
    EXPECT_TRUE(pane->GetWindow()->IsShownOnScreen()) << caption;
    // The pane is looked up by its window. For a window it does not manage, wxAUI returns an empty
    // pane description, whose caption would not match.
    EXPECT_EQ(frame->GetAuiManager().GetPane(pane->GetWindow()).caption, caption);
  }
  // The tree and properties panes dock on the right of the documents, the tree above, the command pane below the
  // documents; the right column is as high as the documents and the command pane together, and the properties
  // pane has more than three times the tree's height.
  const wxRect tree = frame->GetTreeWnd()->GetWindow()->GetScreenRect();
  const wxRect properties = frame->GetPropertiesWnd()->GetWindow()->GetScreenRect();
  const wxRect command = frame->GetCommandPaneWnd()->GetWindow()->GetScreenRect();
  // GetRight() is the last column inside a wxRect: with x 0 and width 700 it is 699. Greater-than
  // therefore allows a tree that starts at 700 but no overlap.
  EXPECT_GT(tree.x, documents.GetRight());
  EXPECT_GT(properties.x, documents.GetRight());
  EXPECT_GT(properties.y, tree.GetBottom());
  EXPECT_GT(command.y, documents.GetBottom());
  EXPECT_LT(command.GetRight(), properties.x) << "the command pane spans the documents' width only";
  // The properties pane ends below the top of the command pane, which shows that the right column
  // runs on beside the command pane and does not stop above it.
  EXPECT_GT(properties.GetBottom(), command.y);
  EXPECT_GT(properties.height, tree.height * 3);
  ASSERT_NE(frame->GetStatusBar(), nullptr);
  EXPECT_TRUE(frame->GetStatusBar()->IsShownOnScreen());
  // Compares the top edges only: the status bar has to start lower than the command pane does.
  EXPECT_GT(frame->GetStatusBar()->GetScreenRect().y, frame->GetCommandPaneWnd()->GetWindow()->GetScreenRect().y);
  EXPECT_TRUE(MFCTESTING::MatchesScreenshot(MFCTESTING::CaptureWindow(frame),
                                            std::string(KESTREL_TEST_DATA_DIR) + "/screens/main_frame.png"));
}

TEST_F(MainFrame, PanesHideAndShowAgain) {
  MFC::MFCMainFrameMDI* frame = ShowFrame(MakeFrame());
  MFC::DocPaneA* tree = frame->GetTreeWnd();
  tree->ShowPane(false);
  EXPECT_FALSE(tree->IsPaneVisible());
  tree->ShowPane(true);
  EXPECT_TRUE(tree->IsPaneVisible());
}

// The frame needs no display here, since only its list of panes is read. Asking for a tree the
// frame was made without throws instead of returning null, so a caller has to know how the frame
// was made.
TEST_F(MainFrame, WithoutTreePaneListsTheOtherTwo) {
  MFC::MFCMainFrameMDI* frame = MakeFrame(false);
  const std::vector<MFC::DocPaneA*> panes = frame->GetDocPanes();
  ASSERT_EQ(panes.size(), 2u);
  EXPECT_EQ(panes[0], frame->GetPropertiesWnd());
  EXPECT_EQ(panes[1], frame->GetCommandPaneWnd());
  EXPECT_THROW(frame->GetTreeWnd(), EXCEPTION::ExceptionAssert);
}

TEST_F(MainFrame, FileOpenByNameReachesTheOpenHandlerWithTheScriptedPath) {
  MFC::MFCMainFrameMDI* frame = ShowFrame(MakeFrame());
  // A template has to be registered before the command runs, as the document manager makes the
  // document and its view from it.
  AddTemplate(wxCLASSINFO(MFC::MFCView));
  const fs::path path = ScriptFileToOpen();
  // Written in lower case here and as FileOpen in other cases: the names of commands are matched
  // without regard to case.
  frame->RunCommand(L"fileopen");
  EXPECT_EQ(m_manager->m_asked, 1);
  const wxDocVector documents = m_manager->GetDocumentsVector();
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(MFC::FromWx(documents[0]->GetFilename()), Wide(path));
  // The file just opened stands at the front of the recent list.
  EXPECT_EQ(App().AppContextIF_GetRecentFiles().front(), Wide(path));
  EXPECT_EQ(frame->GetNotebook()->GetPageCount(), 1u);
  // Activation of the new page arrives with later events, so the loop has to run before the active
  // view can be compared.
  EXPECT_TRUE(PumpUntil([frame] { return frame->GetActiveView() != nullptr; }));
  EXPECT_EQ(App().AppContextIF_GetActiveView(), frame->GetActiveView());
}

TEST_F(MainFrame, ErrorsInsideWxWidgetsOwnHandlersAreReported) {
  // The document manager's open handler is wxWidgets' own; what the code it calls throws stops at the
  // application's event boundary and goes to the owner.
  MFC::MFCMainFrameMDI* frame = ShowFrame(MakeFrame());
  AddTemplate(wxCLASSINFO(MFC::MFCView));
  m_manager->m_bThrow = true;
  frame->RunCommand(L"FileOpen");
  // RunCommand returned normally to get here. That differs from an unknown name, whose exception
  // goes straight to the caller.
  ASSERT_EQ(m_owner.m_shown.size(), 1u);
  EXPECT_EQ(m_owner.m_shown[0], CString(L"The file dialog failed."));
  // The failure leaves no half-opened document behind in the manager.
  EXPECT_TRUE(m_manager->GetDocumentsVector().empty());
}

TEST_F(MainFrame, UnknownNamesThrowNotFound) {
  MFC::MFCMainFrameMDI* frame = MakeFrame();
  // Caught by hand instead of with EXPECT_THROW, because the name carried by the exception is
  // checked too. It keeps the spelling that was asked for.
  try {
    frame->RunCommand(L"NoSuchCommand");
    ADD_FAILURE() << "no exception";
  } catch (const GE3D::ExceptionNotFound& e) {
    EXPECT_EQ(e.m_name, CString(L"NoSuchCommand"));
  }
}

TEST_F(MainFrame, ClearRegAsksAndSetsOrClearsTheFlag) {
  MFC::MFCMainFrameMDI* frame = MakeFrame();
  PLATFORM::ScriptedPrompt prompt;
  // Answers are queued before the command runs and used in order: IDYES for the question, then
  // IDOK for the notice that follows it.
  prompt.Answer(IDYES);
  prompt.Answer(IDOK);
  frame->RunCommand(L"ClearReg");
  EXPECT_TRUE(UTIL::RegHelper::s_bClearAll);
  ASSERT_EQ(prompt.GetAsked().size(), 2u);
  EXPECT_EQ(prompt.GetAsked()[0].text, GLOBAL::Global::GetMsgOfLibrary(L"GMSG_IS_OK_CLEAR_ALl_SETTINGS"));
  EXPECT_EQ(prompt.GetAsked()[0].type, MB_YESNO);
  EXPECT_EQ(prompt.GetAsked()[1].text, GLOBAL::Global::GetMsgOfLibrary(L"GMSG_CLEAR_ALl_SETTINGS_AS_REBOOT"));
  EXPECT_EQ(prompt.GetAsked()[1].type, MB_OK | MB_ICONINFORMATION);
  // Declined after an earlier confirmation, the flag is cleared again.
  prompt.Answer(IDNO);
  frame->RunCommand(L"clearreg");
  EXPECT_FALSE(UTIL::RegHelper::s_bClearAll);
  // Declining brings up no notice: two prompts from the first run and one question from the second
  // make 3.
  EXPECT_EQ(prompt.GetAsked().size(), 3u);
}

TEST_F(MainFrame, CommandIdsRunTheirNamesAndUnknownIdsSayNotFound) {
  MFC::MFCMainFrameMDI* frame = MakeFrame();
  // The two entries and the id 7777 below cover different paths: 7001 leads to a real command,
  // 7002 is mapped but names no command, and 7777 has no entry.
  frame->GetCommandMap()[7001] = {L"ClearReg", nullptr, {}};
  frame->GetCommandMap()[7002] = {L"NoSuchCommand", nullptr, {}};
  PLATFORM::ScriptedPrompt prompt;
  prompt.Answer(IDOK);
  wxCommandEvent unknown(wxEVT_MENU, 7777);
  // ProcessEvent runs the handler before it returns, so the answer must already be queued and the
  // prompt can be checked at once.
  frame->GetEventHandler()->ProcessEvent(unknown);
  ASSERT_EQ(prompt.GetAsked().size(), 1u);
  EXPECT_EQ(prompt.GetAsked()[0].text, CString(L"The command dose not exist."));
  EXPECT_EQ(prompt.GetAsked()[0].type, MB_OK);
  prompt.Answer(IDNO);
  wxCommandEvent clearReg(wxEVT_MENU, 7001);
  frame->GetEventHandler()->ProcessEvent(clearReg);
  // The IDNO makes ClearReg stop after its question, so the total rises by one, from 1 to 2.
  EXPECT_EQ(prompt.GetAsked().size(), 2u);
  // An error of a command's handler goes to the owner; nothing escapes the handler.
  wxCommandEvent failing(wxEVT_MENU, 7002);
  frame->GetEventHandler()->ProcessEvent(failing);
  ASSERT_EQ(m_owner.m_shown.size(), 1u);
  EXPECT_EQ(m_owner.m_shown[0], CString(L"ExceptionNotFound"));
  // 7500 is not among the entries added above. The event is disabled first, so finding it enabled
  // afterwards shows that the frame's handler did it.
  wxUpdateUIEvent update(7500);
  update.Enable(false);
  frame->GetEventHandler()->ProcessEvent(update);
  EXPECT_TRUE(update.GetEnabled());
}

TEST_F(MainFrame, BuiltInDialogsAreReachedThroughTheApplicationsInterface) {
  MFC::MFCMainFrameMDI* frame = MakeFrame();
  for (const wchar_t* name : {L"Option", L"ChangeLangage", L"OpenHelpFile"}) {
    try {
      frame->RunCommand(name);
      ADD_FAILURE() << "no exception for " << MFC::ToWx(name);
    } catch (const GE3D::Exception& e) {
      // Find gives -1 when the text is absent, so the message has to contain the command's name,
      // or "Help" for OpenHelpFile. Wrapping one side in CString makes the comparison one of text
      // and not of pointers.
      EXPECT_NE(e.GetMessage().Find(name == CString(L"OpenHelpFile") ? L"Help" : name), -1)
          << e.GetMessage().GetString();
    }
  }
  FakeDialogs dialogs;
  frame->SetBuiltInDialogs(&dialogs);
  frame->RunCommand(L"option");
  ASSERT_FALSE(dialogs.m_groups.empty());
  EXPECT_EQ(dialogs.m_groups[0]->GetAttr(L"Name"), CString(L"CORE"));
  for (XMLIF::Element* group : dialogs.m_groups) EXPECT_EQ(group->GetTag(), CString(L"Group"));
  frame->RunCommand(L"ChangeLangage");
  EXPECT_EQ(dialogs.m_languages, 1);
  frame->RunCommand(L"OpenHelpFile");
  EXPECT_EQ(dialogs.m_helps, 1);
  // Set only now, so that the OpenHelpFile run above goes through without an error.
  dialogs.m_missingHelp = true;
  PLATFORM::ScriptedPrompt prompt;
  prompt.Answer(IDOK);
  frame->ShowHelp();
  // ShowHelp turns the exception into a single message with an OK button; had it let the exception
  // out, this line would not be reached.
  ASSERT_EQ(prompt.GetAsked().size(), 1u);
  EXPECT_EQ(prompt.GetAsked()[0].type, MB_OK);
}

TEST_F(MainFrame, RectangleStoredAtCloseIsUsedAtTheNextShow) {
  MFC::MFCMainFrameMDI* first = ShowFrame(MakeFrame());
  first->SetSize(wxRect(40, 50, 700, 500));
  // The new size may take effect only after some events, and the close stores what the frame has
  // by then, so wait for it before closing.
  EXPECT_TRUE(PumpUntil([first] { return first->GetRect() == wxRect(40, 50, 700, 500); }));
  DestroyAndWait(first);
  // A CRect holds edges, not a size: left 40 plus width 700 gives right 740, and top 50 plus
  // height 500 gives bottom 550. The empty CRect passed in is the default if nothing was stored.
  EXPECT_EQ(UTIL::RegHelper::GetRect(MFC::MFCMainFrameMDI::kSectionName, MFC::MFCMainFrameMDI::kEntryName, CRect()),
            CRect(40, 50, 740, 550));
  // MakeFrame asks for 1000x700 at the origin, so ending up at the stored rectangle shows that it
  // takes precedence over the arguments.
  MFC::MFCMainFrameMDI* second = ShowFrame(MakeFrame());
  EXPECT_TRUE(PumpUntil([second] { return second->GetRect() == wxRect(40, 50, 700, 500); }))
      << second->GetRect().x << "," << second->GetRect().y << " " << second->GetRect().width << "x"
      << second->GetRect().height;
}

// A first start (no rectangle remembered): nine tenths of the display's work area each way, in its middle.
TEST_F(MainFrame, WithoutARememberedRectangleTheWindowTakesMostOfTheWorkArea) {
  // An empty rectangle counts as none remembered, which also overrides whatever the entry held
  // before.
  UTIL::RegHelper::SetRect(MFC::MFCMainFrameMDI::kSectionName, MFC::MFCMainFrameMDI::kEntryName, CRect());
  auto* frame = new MFC::MFCMainFrameMDI(&m_owner, true, true, true, nullptr, nullptr);
  // Create is called without a position and size, which MakeFrame would supply, so that the frame
  // has to work out its own.
  ASSERT_TRUE(frame->Create(m_manager.get(), L"Kestrel"));
  ShowFrame(frame);
  const wxRect area = wxDisplay(0u).GetClientArea();
  const wxRect rect = frame->GetRect();
  // Multiplying before dividing keeps the integer result close: a width of 1366 gives 12294 / 10 =
  // 1229.
  EXPECT_EQ(rect.GetSize(), wxSize(area.width * 9 / 10, area.height * 9 / 10));
  // The margins may differ by one pixel when the space left over is odd: 1366 - 1229 = 137 splits
  // into 68 and 69.
  EXPECT_NEAR(rect.GetLeft() - area.GetLeft(), area.GetRight() - rect.GetRight(), 1);
  EXPECT_NEAR(rect.GetTop() - area.GetTop(), area.GetBottom() - rect.GetBottom(), 1);
}

// A rectangle remembered on a larger screen, or reaching past the work area's edges, is made to fit the work area of
// this one: smaller where it is larger, moved in where it runs off.
TEST_F(MainFrame, RememberedRectangleIsKeptInsideTheWorkArea) {
  const wxRect area = wxDisplay(0u).GetClientArea();
  // The rectangles are derived from the actual work area, so they overrun it on a screen of any
  // size. The last one starts 300 pixels before the right edge and is 700 wide, so it ends 399
  // pixels past that edge, and 299 past the bottom.
  const struct {
    const char* name;
    wxRect stored;
  } cases[] = {
      {"larger both ways", wxRect(area.x + 20, area.y + 10, area.width + 158, area.height + 40)},
      {"wider only", wxRect(area.x, area.y, area.width + 300, area.height / 2)},
      {"past the right and the bottom", wxRect(area.GetRight() - 300, area.GetBottom() - 200, 700, 500)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // GetRight() and GetBottom() are the last pixels inside, while a CRect's right and bottom lie
    // one past them, hence the + 1.
    UTIL::RegHelper::SetRect(MFC::MFCMainFrameMDI::kSectionName, MFC::MFCMainFrameMDI::kEntryName,
                             CRect(c.stored.x, c.stored.y, c.stored.GetRight() + 1, c.stored.GetBottom() + 1));
    MFC::MFCMainFrameMDI* frame = ShowFrame(MakeFrame());
    const wxRect expected = MFC::FitIntoArea(c.stored, area);
    // The expected value comes from FitIntoArea itself, so it is checked separately to lie within
    // the work area.
    EXPECT_TRUE(area.Contains(expected));
    EXPECT_TRUE(PumpUntil([frame, expected] { return frame->GetRect() == expected; }))
        << frame->GetRect().x << "," << frame->GetRect().y << " " << frame->GetRect().width << "x"
        << frame->GetRect().height;
    // Closing writes the frame's rectangle to the same entry, so it has to be over before the next
    // turn stores its own.
    DestroyAndWait(frame);
  }
}

// Unlike a rectangle that only runs past an edge, one lying wholly off the displays is dropped and
// not moved in; the position and size given to Create then apply.
TEST_F(MainFrame, RectangleOnNoDisplayIsNotUsed) {
  UTIL::RegHelper::SetRect(MFC::MFCMainFrameMDI::kSectionName, MFC::MFCMainFrameMDI::kEntryName,
                           CRect(5000, 4000, 5600, 4500));
  MFC::MFCMainFrameMDI* frame = ShowFrame(MakeFrame(true, wxPoint(10, 20), wxSize(800, 600)));
  EXPECT_EQ(frame->GetRect(), wxRect(10, 20, 800, 600));
}

TEST_F(MainFrame, EscapeGoesToTheActiveView) {
  MFC::MFCMainFrameMDI* frame = ShowFrame(MakeFrame());
  AddTemplate(wxCLASSINFO(KeyView));
  ScriptFileToOpen();
  // Escape with no document open only cancels the command input.
  wxKeyEvent escape(wxEVT_CHAR_HOOK);
  // The event is built by hand and handed to the frame directly, so no real key press or keyboard
  // focus is involved.
  escape.m_keyCode = WXK_ESCAPE;
  frame->GetEventHandler()->ProcessEvent(escape);
  frame->RunCommand(L"FileOpen");
  ASSERT_TRUE(PumpUntil([frame] { return frame->GetActiveView() != nullptr; }));
  auto* view = dynamic_cast<KeyView*>(frame->GetActiveView());
  ASSERT_NE(view, nullptr);
  // With the focus in the command pane, the key can reach the view only because the frame passes
  // it on.
  frame->GetCommandPaneWnd()->GetWindow()->SetFocus();
  wxKeyEvent again(wxEVT_CHAR_HOOK);
  again.m_keyCode = WXK_ESCAPE;
  frame->GetEventHandler()->ProcessEvent(again);
  // Exactly one entry, holding the virtual key code and not wxWidgets' WXK_ESCAPE: the frame
  // translates the key, and the earlier Escape left no trace.
  EXPECT_EQ(view->m_keys, std::vector<unsigned>{MFC::VK_ESCAPE});
  wxKeyEvent other(wxEVT_CHAR_HOOK);
  other.m_keyCode = 'A';
  frame->GetEventHandler()->ProcessEvent(other);
  // Still one entry: 'A' is not handed on to the view by this route.
  EXPECT_EQ(view->m_keys.size(), 1u);
}

TEST_F(MainFrame, ClosingOneOfTwoViewsKeepsTheDocument) {
  MFC::MFCMainFrameMDI* frame = ShowFrame(MakeFrame());
  wxDocTemplate* docTemplate = AddTemplate(wxCLASSINFO(MFC::MFCView));
  ScriptFileToOpen();
  frame->RunCommand(L"FileOpen");
  ASSERT_EQ(m_manager->GetDocumentsVector().size(), 1u);
  wxDocument* document = m_manager->GetDocumentsVector()[0];
  // Adds a second view, with a child frame and notebook page of its own, to the document already
  // open; no new document is made.
  wxView* second = docTemplate->CreateView(document);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(frame->GetNotebook()->GetPageCount(), 2u);
  second->GetFrame()->Close();
  // The page goes away only once later events are handled, so the count is waited for and not read
  // straight after Close().
  EXPECT_TRUE(PumpUntil([frame] { return frame->GetNotebook()->GetPageCount() == 1; }));
  EXPECT_EQ(m_manager->GetDocumentsVector().size(), 1u);
  EXPECT_EQ(document->GetViewsVector().size(), 1u);
}

TEST_F(MainFrame, AViewOfAClosedDocumentThatBecomesActiveIsNotFollowed) {
  // Built here and not by MakeFrame, which makes the plain frame that keeps no record of
  // activations.
  auto* frame = new ActivationFrame(&m_owner, true, true, true, nullptr, nullptr);
  ASSERT_TRUE(frame->Create(m_manager.get(), L"Kestrel", wxPoint(0, 0), wxSize(1000, 700)));
  ShowFrame(frame);
  wxDocTemplate* docTemplate = AddTemplate(wxCLASSINFO(MFC::MFCView));
  ScriptFileToOpen();
  frame->RunCommand(L"FileOpen");
  ASSERT_EQ(m_manager->GetDocumentsVector().size(), 1u);
  auto* document = dynamic_cast<MFC::MFCDoc*>(m_manager->GetDocumentsVector()[0]);
  ASSERT_NE(document, nullptr);
  wxView* first = document->GetFirstView();
  ASSERT_NE(docTemplate->CreateView(document), nullptr);
  // The first view's page is the active one, so that deleting it at the close makes the second's page active.
  static_cast<wxAuiMDIChildFrame*>(first->GetFrame())->Activate();
  ASSERT_TRUE(PumpUntil([frame, first] { return frame->GetActiveView() == first; }));
  // Fatal, because back() on an empty vector is undefined.
  ASSERT_FALSE(frame->m_activated.empty());
  EXPECT_EQ(frame->m_activated.back(), document);
  // Forgets the activations caused by opening and switching, so that whatever is recorded from
  // here on comes from the close.
  frame->m_activated.clear();
  // The close deletes the document and its views, so neither document nor first may be used after
  // this line.
  EXPECT_TRUE(m_manager->CloseDocument(document));
  EXPECT_TRUE(frame->m_activated.empty());
  EXPECT_TRUE(PumpUntil([frame] { return frame->GetNotebook()->GetPageCount() == 0; }));
}

TEST_F(MainFrame, ClosingADocumentClosesItsChildFrame) {
  MFC::MFCMainFrameMDI* frame = ShowFrame(MakeFrame());
  AddTemplate(wxCLASSINFO(MFC::MFCView));
  ScriptFileToOpen();
  frame->RunCommand(L"FileOpen");
  ASSERT_EQ(m_manager->GetDocumentsVector().size(), 1u);
  // Closes the whole document, in contrast to closing one child frame of two, so both the page and
  // the manager's entry have to go.
  frame->RunCommand(L"FileClose");
  EXPECT_TRUE(PumpUntil([frame] { return frame->GetNotebook()->GetPageCount() == 0; }));
  EXPECT_TRUE(m_manager->GetDocumentsVector().empty());
}

}  // namespace
