// What the program hands the toolkit and what it reads from it, on a display: a stored text in a one-line edit (its
// caption, read-only when cut, and never written back cut), the status bar's field showing its message's caption, the
// save dialog's filter read only when the chooser names one of its filters, and a failed toolkit assertion written
// to the standard error stream.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "FrameTestSupport.h"
#include "LibMfc/MFCMainFrameMDI.h"
#include "LibMfc/OneLineEdit.h"
#include "LibMfc/RibbonStatusBar.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibMfc/ToolkitAssertions.h"
#include "LibMfc/WxPrompt.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Caption.h"
#include "LibPlatform/Prompt.h"

namespace {

using namespace MFCTEST;

const CString& Marks() {
  static const CString text = CString(L"a") + CString(L'\u0301', 80000);
  return text;
}

class OneLinePlaces : public FrameFixture {};

// A stored text in a one-line edit: a text that is its own caption is shown as it stands and can be edited; any
// other is shown as its caption, read-only, and reading the edit gives the whole text back. An edit that shows a
// short text after a long one can be edited again.
TEST_F(OneLinePlaces, AStoredTextShowsInAOneLineEditAsItsCaptionAndIsNeverReadBackCut) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "edits");
  auto* edit = new wxTextCtrl(frame, wxID_ANY);
  frame->Show();
  const CString longText(L'n', 5000);
  const struct {
    const char* what;
    CString text;
    bool editable;
  } cases[] = {
      {"a name", L"Wall 1", true},
      {"the empty text", CString(), true},
      {"a text of 80,000 marks", Marks(), false},
      {"a text longer than a line shows", longText, false},
      {"a name after them", L"G\u00e9rard", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MFC::ShowInOneLineEdit(*edit, c.text);
    EXPECT_EQ(edit->GetValue(), MFC::ToWxCaption(c.text));
    EXPECT_EQ(edit->IsEditable(), c.editable);
    EXPECT_TRUE(MFC::ReadOneLineEdit(*edit, c.text) == c.text);
    if (c.editable) {
      edit->ChangeValue("typed");
      EXPECT_TRUE(MFC::ReadOneLineEdit(*edit, c.text) == CString(L"typed"));
    }
  }
  frame->Destroy();
}

// The status bar's field shows its message's caption; the bar keeps the whole message.
TEST_F(OneLinePlaces, TheStatusBarShowsItsMessagesCaption) {
  auto* frame = new MFC::MFCMainFrameMDI(&m_owner, true, true, true, nullptr, nullptr);
  ASSERT_TRUE(frame->Create(m_manager.get(), L"Kestrel", wxPoint(0, 0), wxSize(900, 600)));
  ShowFrame(frame);
  MFC::RibbonStatusBar* bar = frame->GetRibbonStatusBar();
  ASSERT_NE(bar, nullptr);
  for (const CString& text : {Marks(), CString(L'n', 5000), CString(L"Ready")}) {
    frame->ProgressBarIF1_SetMessage(text);
    EXPECT_EQ(bar->GetStatusText(0), MFC::ToWxCaption(text));
    EXPECT_TRUE(bar->GetMessage() == text);
    bar->ShowIdle(text);
    EXPECT_EQ(bar->GetStatusText(0), MFC::ToWxCaption(text));
  }
}

// The filter a save dialog's chooser has selected when a name is confirmed: its index among the chooser's filters,
// or none when the chooser names no filter of its list (then the name's own extension decides, DlgFile), read from
// the chooser without the toolkit's assertion.
TEST_F(OneLinePlaces, TheChoosersFilterIsReadOnlyWhenItNamesOneOfItsFilters) {
  const auto filter = [](const char* pattern) {
    GtkFileFilter* made = gtk_file_filter_new();
    gtk_file_filter_set_name(made, pattern);
    gtk_file_filter_add_pattern(made, pattern);
    return made;
  };
  const struct {
    const char* what;
    std::function<void(GtkFileChooser*)> setUp;
    int index;
  } cases[] = {
      {"no filters", [](GtkFileChooser*) {}, PLATFORM::FileNameQuestion::kNoFilter},
      {"the first of two, selected when added",
       [&](GtkFileChooser* chooser) {
         gtk_file_chooser_add_filter(chooser, filter("*.stl"));
         gtk_file_chooser_add_filter(chooser, filter("*"));
       },
       0},
      {"the second chosen",
       [&](GtkFileChooser* chooser) {
         gtk_file_chooser_add_filter(chooser, filter("*.stl"));
         GtkFileFilter* all = filter("*");
         gtk_file_chooser_add_filter(chooser, all);
         gtk_file_chooser_set_filter(chooser, all);
       },
       1},
      {"the selected one removed, none left",
       [&](GtkFileChooser* chooser) {
         GtkFileFilter* only = filter("*.fbx");
         g_object_ref(only);
         gtk_file_chooser_add_filter(chooser, only);
         gtk_file_chooser_remove_filter(chooser, only);
         g_object_unref(only);
       },
       PLATFORM::FileNameQuestion::kNoFilter},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GtkWidget* widget = gtk_file_chooser_widget_new(GTK_FILE_CHOOSER_ACTION_SAVE);
    g_object_ref_sink(widget);
    c.setUp(GTK_FILE_CHOOSER(widget));
    EXPECT_EQ(MFC::WxPrompt::SelectedFilterIndex(widget), c.index);
    gtk_widget_destroy(widget);
    g_object_unref(widget);
  }
  EXPECT_EQ(MFC::WxPrompt::SelectedFilterIndex(nullptr), PLATFORM::FileNameQuestion::kNoFilter);
}

// A failed assertion of the toolkit in the optimised program: one line on the standard error stream with its place,
// and the program goes on (the test programs fail on it instead, through their own handler).
TEST(ToolkitAssertions, AreWrittenWithTheirPlaceAndTheProgramGoesOn) {
  EXPECT_EQ(MFC::ToolkitAssertionLine("filectrl.cpp", 215, "GetFilterIndex", "\"Assert failure\"",
                                      "wxGtkFileChooser::GetFilterIndex - bad filter index returned by gtk+"),
            "wxWidgets assertion failed at filectrl.cpp(215) in GetFilterIndex(): \"Assert failure\": "
            "wxGtkFileChooser::GetFilterIndex - bad filter index returned by gtk+");
  EXPECT_EQ(MFC::ToolkitAssertionLine("a.cpp", 1, "", "", ""), "wxWidgets assertion failed at a.cpp(1)");
#ifdef NDEBUG
  const wxAssertHandler_t tests = wxTheAssertHandler;
  char path[] = "/tmp/kestrel-assert-XXXXXX";
  const int file = ::mkstemp(path);
  ASSERT_GE(file, 0);
  std::fflush(stderr);
  const int saved = ::dup(2);
  ::dup2(file, 2);
  ASSERT_TRUE(MFC::InstallToolkitAssertionReport());
  bool wentOn = false;
  wxFAIL_MSG("a check of the toolkit");
  wentOn = true;
  MFC::RemoveToolkitAssertionReport();
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  ::close(file);
  wxSetAssertHandler(tests);
  std::ifstream in(path);
  std::stringstream written;
  written << in.rdbuf();
  ::unlink(path);
  EXPECT_TRUE(wentOn);
  EXPECT_NE(written.str().find("wxWidgets assertion failed at "), std::string::npos) << written.str();
  EXPECT_NE(written.str().find("ToolkitTextTest.cpp("), std::string::npos) << written.str();
  EXPECT_NE(written.str().find("a check of the toolkit"), std::string::npos) << written.str();
  EXPECT_EQ(wxTheAssertHandler, tests);
#endif
}

}  // namespace
