// The document manager: which add-in makes a file's document, failures that leave nothing behind, the ladder's
// reports, the current document as the active framework document changes, and saving under a new path.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "App/VelaAddInMgr.h"
#include "App/VelaAppAccess.h"
#include "App/VelaDbDocument.h"
#include "App/VelaDbDocumentMgr.h"
#include "App/VelaException.h"
#include "App/VelaMVDoc.h"
#include "App/VelaTestContext.h"
#include "AppTestSupport.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/SysValBool.h"
#include "StandInAddIn.h"

using namespace APPTEST;

namespace {

namespace fs = std::filesystem;

struct CreateCase {
  const char* name;
  bool builtIn;          // the built-in add-in is loaded
  bool secondIfcAddIn;   // another add-in takes ".ifc" too
  const char* fileName;  // a copy of tree_basic.ifc under this name (empty: the path itself is empty)
  const wchar_t* box;    // the message box shown, or null when the document is made
};

const CreateCase kCreates[] = {
    {"NoAddIn", false, false, "plan.ifc", L"unknown file type."},
    {"TwoAddIns", true, true, "plan.ifc", L"multiple plugin can open same file type."},
    {"CapitalExtension", true, false, "PLAN.IFC", nullptr},
    {"NoExtension", true, false, "plan", L"unknown file type."},
    {"EmptyPath", true, false, "", L"unknown file type."},
};

class CreateDocument : public ::testing::TestWithParam<CreateCase> {};

TEST_P(CreateDocument, TakesExactlyOneAddIn) {
  const CreateCase& c = GetParam();
  VelaTestContext context(c.builtIn);
  if (c.secondIfcAddIn) AddStandIn(context, L".ifc");
  TempFolder folder;
  CString path;
  if (*c.fileName) {
    fs::copy_file(Utf8(Fixture("tree_basic.ifc")), folder.Path() / c.fileName);
    path = folder.File(c.fileName);
  }
  if (c.box) context.GetPrompt().Answer(IDOK);

  VelaDbDocument* document = context.OpenDocument(path);

  const auto& asked = context.GetPrompt().GetAsked();
  if (c.box) {
    EXPECT_EQ(document, nullptr);
    EXPECT_TRUE(context.GetVelaDbDocumentMgr()->GetDocuments().empty());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, CString(c.box));
    EXPECT_EQ(asked[0].type & MB_TYPEMASK, MB_OK);
  } else {
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(context.GetVelaDbDocumentMgr()->GetDocuments(), (std::vector<VelaDbDocument*>{document}));
    EXPECT_EQ(document->GetVelaDoc()->m_velaDocument, document);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, CreateDocument, ::testing::ValuesIn(kCreates),
                         [](const auto& info) { return std::string(info.param.name); });

// A file no add-in accepts is printed with its path before the reason; a STEP file's report says why it is not
// opened.
struct RefusedCase {
  const char* name;
  const char* fileName;
  bool stepLine;
};

const RefusedCase kRefused[] = {
    {"Stp", "part.stp", true},
    {"StepInCapitals", "PART.STEP", true},
    {"Text", "notes.txt", false},
    {"StpInsideTheName", "part.stp.bak", false},
};

class RefusedFile : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedFile, IsPrintedWithItsPathAndTheReason) {
  const RefusedCase& c = GetParam();
  VelaTestContext context(true);
  const CString path = L"/models/" + CString(c.fileName);
  context.GetPrompt().Answer(IDOK);
  EXPECT_EQ(context.OpenDocument(path), nullptr);
  CString expected = path + L"\r\nunknown file type.\r\n";
  if (c.stepLine) expected += CString(VelaDbDocumentMgr::kStepFileNotOpened) + L"\r\n";
  EXPECT_EQ(context.GetCommandPane(), std::vector<CString>{expected});
  ASSERT_EQ(context.GetPrompt().GetAsked().size(), 1u);
  EXPECT_EQ(context.GetPrompt().GetAsked()[0].text, CString(L"unknown file type."));
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedFile, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CreateDocumentBox, IsDroppedWhileTheSwitchIsOff) {
  VelaTestContext context(false);
  SetMessageBoxSwitch(false);
  EXPECT_EQ(context.OpenDocument(L"/x/plan.ifc"), nullptr);
  SetMessageBoxSwitch(true);
  EXPECT_TRUE(context.GetPrompt().GetAsked().empty());
}

// What a failing open throws, and how the document manager reports it.
struct FailureCase {
  const char* name;
  std::function<void()> open;
  const wchar_t* text;
  bool reported;  // an error report (with a box while "DispErrorDlg" is on), not only a printed line
};

const FailureCase kFailures[] = {
    {"CString", [] { throw CString(L"FILE_SCHEMA[X] not supported."); }, L"FILE_SCHEMA[X] not supported.", true},
    {"VelaNotFoundCommand", [] { throw VelaNotFoundCommand(L"_CmdX"); }, L"There's no _CmdX.", false},
    {"VelaException", [] { throw VelaException(L"Open a ifc file."); }, L"Open a ifc file.", false},
    {"GE3DException", [] { throw GE3D::Exception(L"bad placement"); }, L"bad placement", true},
    {"Assertion", [] { GE3D_ASSERT_IMPL(false, L"db", L""); }, L"Assertion Error:\r\nExpression=[db]", true},
    {"WideText", [] { throw L"wide"; }, L"wide", true},
    {"Other", [] { throw 7; }, L"An unexpected error occurred.", true},
};

class CreateDocumentFailure : public ::testing::TestWithParam<FailureCase> {};

// Whatever the failure, it is told with the file's path first, nothing is registered, the tree pane keeps nothing
// and the database is deleted.
TEST_P(CreateDocumentFailure, IsReportedAndLeavesNothing) {
  for (const bool dispErrorDlg : {false, true}) {
    SCOPED_TRACE(std::string(GetParam().name) + (dispErrorDlg ? ", DispErrorDlg on" : ", DispErrorDlg off"));
    VelaTestContext context;
    StandInAddIn* addIn = AddStandIn(context, L".x");
    addIn->m_open = GetParam().open;
    GLOBAL::_GetSysVal<GLOBAL::SysValBool>(L"DispErrorDlg")->SetValue(dispErrorDlg);
    const bool box = GetParam().reported && dispErrorDlg;
    if (box) context.GetPrompt().Answer(IDOK);

    EXPECT_EQ(context.OpenDocument(L"/x/plan.x"), nullptr);

    EXPECT_TRUE(context.GetVelaDbDocumentMgr()->GetDocuments().empty());
    EXPECT_EQ(addIn->m_deleted, 1);
    EXPECT_EQ(context.GetTreePaneModel().GetItemCount(), 0u);
    ASSERT_EQ(context.GetCommandPane().size(), 1u);
    // The file's path first: no other model is current while it opens.
    EXPECT_EQ(context.GetCommandPane()[0].Find(CString(L"/x/plan.x\r\n") + GetParam().text), 0)
        << Utf8(context.GetCommandPane()[0]);
    EXPECT_EQ(context.GetPrompt().GetAsked().size(), box ? 1u : 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, CreateDocumentFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CurrentDocument, FollowsTheActiveFrameworkDocument) {
  VelaTestContext context;
  VelaDbDocument* first = context.OpenDocument(Fixture("tree_basic.ifc"));
  VelaDbDocument* second = context.OpenDocument(Fixture("two_projects.ifc"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  VelaDbDocumentMgr& documents = *context.GetVelaDbDocumentMgr();
  EXPECT_EQ(documents.GetCurrentDocument(), second);
  EXPECT_EQ(GetActiveVelaMVDoc(), second->GetVelaDoc());
  context.SetActiveDocument(first->GetVelaDoc());
  EXPECT_EQ(documents.GetCurrentDocument(), first);
  context.SetActiveDocument(nullptr);
  EXPECT_EQ(documents.GetCurrentDocument(), nullptr);
  EXPECT_EQ(GetActiveVelaMVDoc(), nullptr);
  // A framework document without an application document is not current either.
  context.SetActiveDocument(context.NewDocument());
  EXPECT_EQ(documents.GetCurrentDocument(), nullptr);
}

// A closed framework document's application document is deleted with its database and leaves the list; the
// framework document never matches again, also when the active document is the old object. The other documents
// stay.
TEST(CurrentDocument, AClosedDocumentGoesWithItsDatabaseAndNeverMatches) {
  VelaTestContext context;
  StandInAddIn* addIn = AddStandIn(context, L".x");
  VelaDbDocument* kept = context.OpenDocument(Fixture("tree_basic.ifc"));
  ASSERT_NE(kept, nullptr);
  VelaDbDocument* document = context.OpenDocument(L"/x/plan.x");
  ASSERT_NE(document, nullptr);
  VelaMVDoc* doc = document->GetVelaDoc();
  context.CloseDocument(doc);
  EXPECT_EQ(addIn->m_deleted, 1);
  EXPECT_EQ(doc->m_velaDocument, nullptr);
  EXPECT_EQ(context.GetTreePaneModel().GetRoot(doc), nullptr);
  EXPECT_EQ(context.GetVelaDbDocumentMgr()->GetDocuments(), (std::vector<VelaDbDocument*>{kept}));
  context.SetActiveDocument(doc);
  EXPECT_EQ(context.GetVelaDbDocumentMgr()->GetCurrentDocument(), nullptr);
  EXPECT_EQ(GetVelaMVDocs(), (std::vector<VelaMVDoc*>{kept->GetVelaDoc()}));
}

// A window closed while a command runs (waiting for input, say): the command may still use the model, so the
// application document stays, closed and never current, until the next close outside a command deletes it.
TEST(CurrentDocument, ADocumentClosedDuringACommandGoesAtTheNextClose) {
  VelaTestContext context;
  StandInAddIn* addIn = AddStandIn(context, L".x");
  VelaDbDocument* first = context.OpenDocument(L"/x/a.x");
  VelaDbDocument* second = context.OpenDocument(L"/x/b.x");
  ASSERT_TRUE(first && second);
  VelaMVDoc* firstDoc = first->GetVelaDoc();
  context.m_commandRunning = true;
  context.CloseDocument(firstDoc);
  EXPECT_EQ(addIn->m_deleted, 0);
  EXPECT_TRUE(first->IsClosed());
  EXPECT_EQ(firstDoc->m_velaDocument, nullptr);
  context.SetActiveDocument(firstDoc);
  EXPECT_EQ(context.GetVelaDbDocumentMgr()->GetCurrentDocument(), nullptr);
  context.m_commandRunning = false;
  context.CloseDocument(second->GetVelaDoc());
  EXPECT_EQ(addIn->m_deleted, 2);
  EXPECT_TRUE(context.GetVelaDbDocumentMgr()->GetDocuments().empty());
}

TEST(CurrentDocument, AllAreDeletedAtOnce) {
  VelaTestContext context;
  ASSERT_NE(context.OpenDocument(Fixture("tree_basic.ifc")), nullptr);
  context.GetVelaDbDocumentMgr()->DeleteDocumentsAll();
  EXPECT_TRUE(context.GetVelaDbDocumentMgr()->GetDocuments().empty());
  EXPECT_EQ(context.GetVelaDbDocumentMgr()->GetCurrentDocument(), nullptr);
  EXPECT_EQ(context.GetTreePaneModel().GetItemCount(), 0u);
}

// The path name changes only after the model was written; a failed write keeps the file and the old path.
TEST(DocumentSaveAs, TakesThePathOnlyAfterTheWrite) {
  VelaTestContext context;
  TempFolder folder;
  fs::copy_file(Utf8(Fixture("tree_basic.ifc")), folder.Path() / "plan.ifc");
  VelaDbDocument* document = context.OpenDocument(folder.File("plan.ifc"));
  ASSERT_NE(document, nullptr);

  EXPECT_THROW(document->SaveAs(folder.File("missing/plan.ifc")), CString);
  EXPECT_EQ(document->GetVelaDoc()->GetPathName(), folder.File("plan.ifc"));
  EXPECT_FALSE(fs::exists(folder.Path() / "missing"));

  document->SaveAs(folder.File("copy"));
  EXPECT_EQ(document->GetVelaDoc()->GetPathName(), folder.File("copy"));
  EXPECT_TRUE(fs::is_regular_file(folder.Path() / "copy"));

  // A document without a framework document (made by an add-in for itself) cannot be saved.
  VelaDbDocument* alone = context.GetVelaDbDocumentMgr()->CreateNewDocument(nullptr, folder.File("plan.ifc"));
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(FailedAssertion([&] { alone->SaveAs(folder.File("again.ifc")); }), "m_velaMvDoc");
}

}  // namespace
