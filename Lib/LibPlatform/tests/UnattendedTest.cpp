// The calls of programs: no message box or file-name question is asked while one is served, each box answers as
// closed and its text, like every reported failure, is kept for the innermost call.
#include <gtest/gtest.h>

#include "LibPlatform/Prompt.h"
#include "LibPlatform/Unattended.h"

namespace {

// A ScriptedPrompt stands in for the person at the screen, and an UnattendedCall marks a served
// call for as long as the object lives. Each test asks something through the ordinary functions,
// then checks both sides: what the script was asked or still holds, and which notes and failures
// the call gathered. A table covers the button sets of message boxes; the single tests cover file
// names, nested calls, waits for a person and the behaviour outside a call.
struct BoxCase {
  const char* name;
  unsigned type;
  // The button that stands for closing the box: Cancel where there is one, otherwise No, Abort or
  // the lone OK.
  int answer;
  // Of the rows below, only the OK box with the information icon is no failure; a plain OK box
  // counts as one.
  bool failure;
};

class UnattendedBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(UnattendedBox, AnswersAsClosedWithoutAskingAndKeepsTheText) {
  // A script without answers: asking it would throw PromptUnanswered.
  PLATFORM::ScriptedPrompt script;
  PLATFORM::UnattendedCall call;
  EXPECT_EQ(GetParam().answer, PLATFORM::MessageBox(L"Save changes to a?", CString(), GetParam().type));
  EXPECT_TRUE(script.GetAsked().empty());
  EXPECT_EQ(std::vector<CString>{L"Save changes to a?"}, call.GetNotes());
  EXPECT_EQ(GetParam().failure ? 1 : 0, call.CountFailures());
}

INSTANTIATE_TEST_SUITE_P(Types, UnattendedBox,
                         ::testing::Values(BoxCase{"Ok", MB_OK, IDOK, true},
                                           BoxCase{"OkError", MB_OK | MB_ICONERROR, IDOK, true},
                                           BoxCase{"OkInformation", MB_OK | MB_ICONINFORMATION, IDOK, false},
                                           BoxCase{"OkCancel", MB_OKCANCEL, IDCANCEL, true},
                                           BoxCase{"YesNoCancel", MB_YESNOCANCEL | MB_ICONEXCLAMATION, IDCANCEL, true},
                                           BoxCase{"YesNo", MB_YESNO, IDNO, true},
                                           BoxCase{"RetryCancel", MB_RETRYCANCEL, IDCANCEL, true},
                                           BoxCase{"AbortRetryIgnore", MB_ABORTRETRYIGNORE, IDABORT, true}),
                         [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST(Unattended, AFileNameIsNotAskedAndTheNoteSaysWhy) {
  PLATFORM::ScriptedPrompt script;
  // The queued name makes a wrong question visible: asking would return this name and leave
  // nothing pending.
  script.AnswerFileName(CString(L"/tmp/never.ifc"));
  PLATFORM::UnattendedCall call;
  PLATFORM::FileNameQuestion question;
  question.open = false;
  EXPECT_FALSE(PLATFORM::AskFileName(question).has_value());
  EXPECT_EQ(1u, script.Pending()) << "the script was not asked";
  ASSERT_EQ(1u, call.GetNotes().size());
  EXPECT_NE(-1, call.GetNotes()[0].Find(L"No file name is asked for"));
  EXPECT_EQ(1, call.CountFailures());
}

TEST(Unattended, NotesGoToTheInnermostCallLineByLineEachOnce) {
  EXPECT_FALSE(PLATFORM::IsUnattended());
  // No call is open yet, so this text must not turn up in the outer call's notes later.
  PLATFORM::NoteForCaller(L"nobody keeps this");
  PLATFORM::UnattendedCall outer;
  EXPECT_TRUE(PLATFORM::IsUnattended());
  // Line breaks split the text and empty lines are dropped, so this gives two notes and two
  // failures.
  PLATFORM::NoteForCaller(L"/m/duplex.ifc\r\n#6294: refers to #3797, which is deleted\r\n\r\n");
  {
    PLATFORM::UnattendedCall inner;
    // The false keeps the note without counting a failure. The count below is the inner call's 0,
    // not the outer call's 2.
    PLATFORM::NoteForCaller(L"inner", false);
    EXPECT_EQ(std::vector<CString>{L"inner"}, inner.GetNotes());
    EXPECT_EQ(0, PLATFORM::CountFailuresNoted());
  }
  // The outer call receives notes again, but already holds this line: the list stays at two notes
  // and the count at 2.
  PLATFORM::NoteForCaller(L"/m/duplex.ifc");
  EXPECT_EQ((std::vector<CString>{L"/m/duplex.ifc", L"#6294: refers to #3797, which is deleted"}), outer.GetNotes());
  EXPECT_EQ(2, PLATFORM::CountFailuresNoted());
}

TEST(Unattended, AWaitForAPersonIsRefusedDuringACallOnlyAndNamesWhatItWaitsFor) {
  EXPECT_NO_THROW(PLATFORM::RefuseWaitForPerson(L"a point picked in the view"));
  PLATFORM::UnattendedCall call;
  try {
    // The first text completes "it would wait for", and the second is appended as the advice on
    // what to do instead.
    PLATFORM::RefuseWaitForPerson(L"a point picked in the view (\"Input point.\")", L"Run it from the window.");
    ADD_FAILURE() << "no refusal";
  } catch (const PLATFORM::PersonNeeded& needed) {
    EXPECT_EQ(needed.Awaited(), CString(L"a point picked in the view (\"Input point.\")"));
    EXPECT_EQ(needed.Instead(), CString(L"Run it from the window."));
    EXPECT_STREQ(needed.what(),
                 "Not done: it would wait for a point picked in the view (\"Input point.\"), and no person answers "
                 "while a program's call is served. Run it from the window.");
  }
}

TEST(Unattended, OutsideACallTheServiceIsAsked) {
  PLATFORM::ScriptedPrompt script;
  script.Answer(IDYES);
  EXPECT_EQ(IDYES, PLATFORM::MessageBox(L"Replace?", CString(), MB_YESNO));
  EXPECT_EQ(1u, script.GetAsked().size());
}

}  // namespace
