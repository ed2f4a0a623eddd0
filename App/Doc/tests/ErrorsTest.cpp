// The application's errors: their texts in both languages, fixed when made, and the catch ladder that reports
// every kind of exception at a user-level entry point.
#include <gtest/gtest.h>

#include <functional>

#include "App/VelaErrorLadder.h"
#include "App/VelaException.h"
#include "App/VelaTestContext.h"
#include "AppTestSupport.h"
#include "LibDlg/DlgLog.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/SysValBool.h"
#include "LibGlobal/SysValInt.h"
#include "LibPlatform/PlatformError.h"

using namespace APPTEST;

namespace {

void SetLanguage(int language) { GLOBAL::_GetSysVal<GLOBAL::SysValInt>(L"Language")->SetValue(language); }

struct ErrorCase {
  const char* name;
  std::function<VelaException()> make;
  const wchar_t* english;
  const wchar_t* japanese;
};

const ErrorCase kErrors[] = {
    {"VelaException", [] { return VelaException(L"Open a ifc file."); }, L"Open a ifc file.", L"Open a ifc file."},
    {"VelaExceptionCanceled", [] { return VelaExceptionCanceled(); }, L"*Cancel*", L"*キャンセル*"},
    {"VelaNotFound", [] { return VelaNotFound(L"Property"); }, L"There's no Property.", L"Propertyは存在しません"},
    {"VelaNotFoundCommand", [] { return VelaNotFoundCommand(L"_CmdMissing"); }, L"There's no _CmdMissing.",
     L"_CmdMissingは存在しません"},
    {"VelaCommandNotOpenDocument", [] { return VelaCommandNotOpenDocument(L"_CmdZoom"); }, L"Please open document.",
     L"ドキュメントが開かれていません。"},
};

class ErrorTexts : public ::testing::TestWithParam<ErrorCase> {
 protected:
  VelaTestContext m_context;
};

TEST_P(ErrorTexts, ReadInTheCurrentLanguage) {
  EXPECT_EQ(GetParam().make().m_msg, CString(GetParam().english)) << GetParam().name;
  SetLanguage(1);
  EXPECT_EQ(GetParam().make().m_msg, CString(GetParam().japanese)) << GetParam().name;
}

TEST_P(ErrorTexts, KeepTheirTextWhenTheLanguageChangesLater) {
  SetLanguage(1);
  const VelaException made = GetParam().make();
  SetLanguage(0);
  EXPECT_EQ(made.m_msg, CString(GetParam().japanese)) << GetParam().name;
}

TEST_P(ErrorTexts, ReportToTheCommandPaneOnly) {
  GetParam().make().Report();
  ASSERT_EQ(m_context.GetCommandPane().size(), 1u);
  EXPECT_EQ(m_context.GetCommandPane()[0], CString(GetParam().english));
  EXPECT_TRUE(m_context.GetPrompt().GetAsked().empty());
}

INSTANTIATE_TEST_SUITE_P(Errors, ErrorTexts, ::testing::ValuesIn(kErrors));

// What one throw leaves: the command pane's lines and the message boxes asked.
struct LadderCase {
  const char* name;
  std::function<void()> work;
  std::vector<const wchar_t*> lines;  // after the document's path when a document is current and reported
  bool reported;                      // an error report (path first, log dialog when "DispErrorDlg" is on)
};

const LadderCase kLadder[] = {
    {"CString",
     [] { throw CString(L"FILE_SCHEMA[IFC9X9] not supported."); },
     {L"FILE_SCHEMA[IFC9X9] not supported."},
     true},
    {"VelaNotFoundCommand", [] { throw VelaNotFoundCommand(L"_CmdMissing"); }, {L"There's no _CmdMissing."}, false},
    {"VelaException",
     [] { throw VelaException(L"This document is not a IFC file."); },
     {L"This document is not a IFC file."},
     false},
    {"VelaExceptionCanceled", [] { throw VelaExceptionCanceled(); }, {L"*Cancel*"}, false},
    {"GE3DException",
     [] { throw GE3D::Exception(L"Please select one node from the tree."); },
     {L"Please select one node from the tree."},
     true},
    {"Assertion",
     [] { GE3D_ASSERT_IMPL(false, L"view3d", L""); },
     {L"Assertion Error:\r\nExpression=[view3d]\r\nMessage=[]"},
     true},
    {"WideText", [] { throw L"a wide text"; }, {L"a wide text"}, true},
    {"PlatformError",
     [] {
       throw PLATFORM::PlatformError(L"Cannot open [/data/doc/UserManual.html]: no application is set to open it");
     },
     {L"Cannot open [/data/doc/UserManual.html]: no application is set to open it"},
     true},
    {"Other", [] { throw 42; }, {L"An unexpected error occurred."}, true},
};

class CatchLadder : public ::testing::TestWithParam<LadderCase> {
 protected:
  // Assertion texts without the location lines.
  void SetUp() override {
    m_devTest = PLATFORM::GetEnv(L"DEVTEST");
    PLATFORM::UnsetEnv(L"DEVTEST");
  }
  void TearDown() override {
    if (m_devTest) PLATFORM::SetEnv(L"DEVTEST", *m_devTest);
  }

  std::optional<CString> m_devTest;
};

// Each rung prints its text; the error report puts the current model's path in front and shows the same lines when
// "DispErrorDlg" is on, while the application's own errors only print. Without the user interface (this process) no
// log dialog is made, even with an answerer in place: the lines go to the prompt service's message box.
TEST_P(CatchLadder, ReportsEachKindAsItsRungSays) {
  const LadderCase& ladderCase = GetParam();
  for (const bool withDocument : {false, true}) {
    for (const bool dispErrorDlg : {false, true}) {
      SCOPED_TRACE(std::string(ladderCase.name) + (withDocument ? ", a model open" : ", no model") +
                   (dispErrorDlg ? ", DispErrorDlg on" : ", DispErrorDlg off"));
      VelaTestContext context;
      CString path;
      if (withDocument) {
        path = Fixture("tree_basic.ifc");
        ASSERT_NE(context.OpenDocument(path), nullptr);
        context.ClearCommandPane();
      }
      GLOBAL::_GetSysVal<GLOBAL::SysValBool>(L"DispErrorDlg")->SetValue(dispErrorDlg);
      const bool box = ladderCase.reported && dispErrorDlg;
      if (box) context.GetPrompt().Answer(IDOK);
      // Dialogs that would be opened, answered.
      int dialogs = 0;
      const DLG::ModalAnswerer previous = DLG::SetModalAnswerer([&dialogs](DLG::DlgCommon&) {
        ++dialogs;
        return wxID_OK;
      });

      EXPECT_FALSE(RunReportingErrors(ladderCase.work));
      DLG::SetModalAnswerer(previous);

      CString printed;
      if (ladderCase.reported && withDocument) printed.AppendFormat(L"%s\r\n", path.GetString());
      for (const wchar_t* line : ladderCase.lines) printed.AppendFormat(L"%s\r\n", line);
      ASSERT_EQ(context.GetCommandPane().size(), 1u);
      EXPECT_EQ(context.GetCommandPane()[0], ladderCase.reported ? printed : CString(ladderCase.lines[0]));
      EXPECT_EQ(dialogs, 0);
      if (box) {
        std::vector<CString> lines;
        if (withDocument) lines.push_back(path);
        for (const wchar_t* line : ladderCase.lines) lines.emplace_back(line);
        ASSERT_EQ(context.GetPrompt().GetAsked().size(), 1u);
        EXPECT_EQ(context.GetPrompt().GetAsked()[0].text, DLG::JoinLogLines(lines));
      } else {
        EXPECT_TRUE(context.GetPrompt().GetAsked().empty());
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rungs, CatchLadder, ::testing::ValuesIn(kLadder));

TEST(CatchLadderWork, ThatEndsWellReportsNothing) {
  VelaTestContext context;
  EXPECT_TRUE(RunReportingErrors([] {}));
  EXPECT_TRUE(context.GetCommandPane().empty());
}

}  // namespace
