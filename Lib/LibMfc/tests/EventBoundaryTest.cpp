// The event boundary: what each kind of exception is reported as, and failures that repeat reported once;
// the message-box styles and answers of the prompt service.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/msgdlg.h>

#include <functional>
#include <stdexcept>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Base/Exception.h"
#include "Lib3d/Util/FileHelper.h"
#include "LibMfc/CatchAtEventBoundary.h"
#include "LibMfc/WxPrompt.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/PlatformError.h"
#include "LibPlatform/Prompt.h"

namespace {

// One handler to run and what the boundary should say about it. report is compared as the whole
// text of the message box; name serves only to identify the row when a check fails.
struct ThrowCase {
  const char* name;
  std::function<void()> thrower;
  const wchar_t* report;  // null: an assertion text, checked by its start
};

class EventBoundary : public ::testing::TestWithParam<ThrowCase> {};

// Nothing hands the prompt to the boundary: it records the box while it is in scope, and its one
// scripted answer matches the one box expected. A handler that throws makes the boundary return
// false.
TEST_P(EventBoundary, ReportsWhatAHandlerThrows) {
  const ThrowCase& c = GetParam();
  PLATFORM::ScriptedPrompt prompt;
  prompt.Answer(IDOK);
  EXPECT_FALSE(MFC::CatchAtEventBoundary(nullptr, c.thrower)) << c.name;
  // Fatal on purpose: the checks below index the first entry, which does not exist if no box was
  // asked for.
  ASSERT_EQ(prompt.GetAsked().size(), 1u) << c.name;
  EXPECT_EQ(prompt.GetAsked()[0].type, MB_OK | MB_ICONERROR) << c.name;
  if (c.report) {
    EXPECT_EQ(prompt.GetAsked()[0].text, CString(c.report)) << c.name;
  } else {
    // The 16 characters are exactly the length of the expected prefix, so the rest of the
    // assertion's text is free to change.
    EXPECT_EQ(prompt.GetAsked()[0].text.Left(16), CString(L"Assertion Error:")) << c.name;
  }
}

// The texts differ in what they reveal. A plain Exception shows its own message, while
// ExceptionNotFound(L"x") shows its type name and not the x. The deletion failure is thrown as a
// pointer, which a handler catching by reference would not match. For a standard exception the
// "boom" is withheld, and an int gets the same general text.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventBoundary,
    ::testing::Values(
        ThrowCase{"the system's error", [] { throw GE3D::Exception(L"No model is open."); }, L"No model is open."},
        ThrowCase{"an error derived from it", [] { throw GE3D::ExceptionNotFound(L"x"); }, L"ExceptionNotFound"},
        ThrowCase{"a failed assertion", [] { GE3D_ASSERT(1 == 2); }, nullptr},
        ThrowCase{"a deletion failure thrown by pointer",
                  [] { throw new UTIL::FileHelper::FileHelperExceptionDeleteFile(L"/m/a.ifc.1~"); },
                  L"failed to delete [/m/a.ifc.1~]"},
        ThrowCase{"a standard exception", [] { throw std::runtime_error("boom"); }, L"An unexpected error occurred."},
        ThrowCase{"an int", [] { throw 7; }, L"An unexpected error occurred."},
        ThrowCase{"a refusal of the system",
                  [] { throw PLATFORM::PlatformError(L"Cannot open [/m.html]: no application is set to open it"); },
                  L"Cannot open [/m.html]: no application is set to open it"}));

// The guard belongs to the caller and outlives the single calls, which is how a streak is
// recognised. Five failures give one box, a success ends the streak, and the sixth failure gives
// the second box; hence two scripted answers.
TEST(EventBoundaryRepeat, AFailureThatRepeatsIsReportedOncePerStreak) {
  PLATFORM::ScriptedPrompt prompt;
  prompt.Answer(IDOK);
  prompt.Answer(IDOK);
  MFC::RepeatGuard guard;
  auto fail = [] { throw GE3D::Exception(L"paint failed"); };
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(MFC::CatchAtEventBoundary(nullptr, fail, &guard));
  EXPECT_EQ(prompt.GetAsked().size(), 1u);
  EXPECT_TRUE(guard.IsFailing());
  // A handler that returns normally yields true and clears the guard. Without that reset the next
  // failure would count as part of the old streak and stay silent.
  EXPECT_TRUE(MFC::CatchAtEventBoundary(
      nullptr, [] {}, &guard));
  EXPECT_FALSE(guard.IsFailing());
  EXPECT_FALSE(MFC::CatchAtEventBoundary(nullptr, fail, &guard));
  EXPECT_EQ(prompt.GetAsked().size(), 2u);
}

// SetPromptService returns the service it replaces, which is put back at the end so that later
// tests in this process find it again.
TEST(EventBoundaryRepeat, NothingEscapesWhenNoMessageBoxCanBeShown) {
  // Headless without a prompt service the report goes to the standard error stream.
  PLATFORM::PromptIF* previous = PLATFORM::SetPromptService(nullptr);
  EXPECT_FALSE(MFC::CatchAtEventBoundary(nullptr, [] { throw GE3D::Exception(L"lost"); }));
  PLATFORM::SetPromptService(previous);
}

struct StyleCase {
  unsigned type;
  long style;
};

class WxPromptStyle : public ::testing::TestWithParam<StyleCase> {};

TEST_P(WxPromptStyle, ButtonsAndIconOfTheType) {
  // Only button and icon bits are compared, so DialogStyle may set others freely. wxICON_NONE is
  // listed separately because wxICON_MASK does not include it. Within the mask the match is exact:
  // a surplus button fails as a missing one does.
  const long buttonsAndIcon = wxOK | wxCANCEL | wxYES_NO | wxICON_MASK | wxICON_NONE;
  EXPECT_EQ(MFC::WxPrompt::DialogStyle(GetParam().type) & buttonsAndIcon, GetParam().style) << GetParam().type;
}

// Abort/retry/ignore is expected as yes, no and cancel, and retry/cancel as OK and cancel. A type
// without an icon flag must ask for wxICON_NONE explicitly.
INSTANTIATE_TEST_SUITE_P(
    Cases, WxPromptStyle,
    ::testing::Values(StyleCase{MB_OK, wxOK | wxICON_NONE}, StyleCase{MB_OK | MB_ICONERROR, wxOK | wxICON_ERROR},
                      StyleCase{MB_OKCANCEL | MB_ICONWARNING, wxOK | wxCANCEL | wxICON_WARNING},
                      StyleCase{MB_YESNO | MB_ICONQUESTION, wxYES_NO | wxICON_QUESTION},
                      StyleCase{MB_YESNOCANCEL, wxYES_NO | wxCANCEL | wxICON_NONE},
                      StyleCase{MB_ABORTRETRYIGNORE | MB_ICONINFORMATION, wxYES_NO | wxCANCEL | wxICON_INFORMATION},
                      StyleCase{MB_RETRYCANCEL, wxOK | wxCANCEL | wxICON_NONE}));

// Every message box has a title: its caption, or the application's name when the caller gives none.
TEST(WxPromptTitle, IsTheCaptionOrTheApplicationsName) {
  EXPECT_EQ(MFC::WxPrompt::TitleOf(L"Save"), CString(L"Save"));
  const CString untitled = MFC::WxPrompt::TitleOf(CString());
  EXPECT_FALSE(untitled.IsEmpty());
  // The exact name can be compared only when an application object exists and has a display name;
  // otherwise the title just has to be non-empty.
  if (wxTheApp && !wxTheApp->GetAppDisplayName().empty()) {
    EXPECT_EQ(untitled, MFC::FromWx(wxTheApp->GetAppDisplayName()));
  }
}

// The button type asked for, the id the wxWidgets dialog ended with, and the MB-style answer the
// caller should receive.
struct AnswerCase {
  unsigned type;
  int wxResult;
  int answer;
};

class WxPromptAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(WxPromptAnswer, IsTheButtonOfTheType) {
  const AnswerCase& c = GetParam();
  const int answer = MFC::WxPrompt::Answer(c.type, c.wxResult);
  EXPECT_EQ(answer, c.answer) << c.type << " " << c.wxResult;
  // Independent of the table's own value: the answer must also be one that the type can give.
  EXPECT_TRUE(PLATFORM::IsAnswerOf(c.type, answer));
}

// The same dialog result means different things by type: wxID_CANCEL becomes IDCANCEL for
// OK/cancel, IDIGNORE for abort/retry/ignore, IDNO for yes/no and IDOK for a lone OK button. The
// last two have no cancel button, so closing the box must still map to an answer they offer.
INSTANTIATE_TEST_SUITE_P(
    Cases, WxPromptAnswer,
    ::testing::Values(AnswerCase{MB_OK, wxID_OK, IDOK}, AnswerCase{MB_OK, wxID_CANCEL, IDOK},
                      AnswerCase{MB_OKCANCEL, wxID_OK, IDOK}, AnswerCase{MB_OKCANCEL, wxID_CANCEL, IDCANCEL},
                      AnswerCase{MB_YESNO, wxID_YES, IDYES}, AnswerCase{MB_YESNO, wxID_NO, IDNO},
                      AnswerCase{MB_YESNO, wxID_CANCEL, IDNO}, AnswerCase{MB_YESNOCANCEL, wxID_CANCEL, IDCANCEL},
                      AnswerCase{MB_ABORTRETRYIGNORE, wxID_YES, IDABORT},
                      AnswerCase{MB_ABORTRETRYIGNORE, wxID_NO, IDRETRY},
                      AnswerCase{MB_ABORTRETRYIGNORE, wxID_CANCEL, IDIGNORE},
                      AnswerCase{MB_RETRYCANCEL, wxID_OK, IDRETRY}, AnswerCase{MB_RETRYCANCEL, wxID_CANCEL, IDCANCEL}));

}  // namespace
