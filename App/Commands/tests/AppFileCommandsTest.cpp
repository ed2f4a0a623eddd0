// The application's file, window and tree commands without windows: the open command with a path and with its
// dialog, the save command, closing every model with its questions, the CSV export of a table view, the import
// dialog, the tree's expansion, another 3D view and the window arrangements.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <wx/docview.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "App/TreeNodeView.h"
#include "App/TreeNodeViewGroup.h"
#include "App/VelaAppAccess.h"
#include "App/VelaDbDatabaseA.h"
#include "App/VelaDbDocument.h"
#include "App/VelaException.h"
#include "App/VelaTreeAccess.h"
#include "CommandsTestSupport.h"
#include "Lib3d/Base/Exception.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Util/DocUndoMgr.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/SysValHelper.h"
#include "LibMfc/CommandIds.h"
#include "LibPlatform/Desktop.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/Prompt.h"
#include "LibUnitTest/Prerequisite.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps each byte as it is on disk, so the CRLF line ends the CSV tests compare are
// not translated. A file that cannot be opened reads as an empty string rather than as an error.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stream is a temporary, so the text is flushed and the file closed before the function
// returns, and a Read straight afterwards sees it. Earlier content is replaced.
void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A view that shows no table (a 3D view, say).
class PlainView : public wxView {
 public:
  // wxView leaves OnDraw pure virtual, so the class needs this body before a test can create one.
  void OnDraw(wxDC*) override {}
};

class AppFileCommands : public IfcCommandsTest {
 protected:
  AppFileCommands()
      : IfcCommandsTest({L"_CmdFileOpen", L"_CmdFileSave", L"_CmdFileCloseAll", L"_CmdExportAsCSV", L"_CmdFileImport",
                         L"_CmdViewTreeNodesExpand", L"_CmdViewTreeNodesCollapse", L"_CmdView3D", L"_CmdWindowCascade",
                         L"_CmdWindowTileHorz", L"_CmdWindowTileVert", L"_CmdHelp", L"_CmdExportAsImage"}) {}
  // Two of the tests switch message boxes off; switching them on again here keeps that from
  // reaching the next test, also when an assertion ended the test early.
  void TearDown() override { SetMessageBoxSwitch(true); }

  // Runs the command with the parameters (deleted afterwards) as the command manager's caller does.
  void RunWith(const CString& name, std::vector<std::unique_ptr<PSET::Property>> owned = {}) {
    // The manager takes bare pointers, in the order given. The properties stay owned by the
    // argument, so they outlive the run and are deleted whether it returns or throws.
    std::vector<PSET::Property*> params;
    for (const auto& param : owned) params.push_back(param.get());
    m_mgr.RunCommand(name, params);
  }
  static std::unique_ptr<PSET::Property> Str(const CString& text) {
    return std::make_unique<PSET::PropertyStr>(nullptr, L"", text);
  }
  // A copy of the tests' model in the private folder under the name.
  fs::path CopyOfModel(const char* name) {
    // Tests that save or overwrite a model work on this copy, which leaves the shared test data as
    // it is.
    const fs::path path = fs::path(m_context.GetFolder().Str()) / name;
    fs::copy_file(fs::path(KESTREL_TEST_DATA_DIR) / "walls.ifc", path, fs::copy_options::overwrite_existing);
    return path;
  }
  PLATFORM::ScriptedPrompt& Prompt() { return m_context.GetPrompt(); }
};

TEST_F(AppFileCommands, OpenHandsThePathToTheOpenCommandAndEmptiesItAfterwardsAlsoWhenTheOpenFails) {
  std::vector<CString> opened;
  m_context.m_frameCommandHandler = [&](int id) {
    ASSERT_EQ(id, MFC::kIdFileOpen);
    opened.push_back(m_context.m_pendingOpenPath);
    // The count includes the path just recorded, so the first open succeeds and the second fails.
    if (opened.size() == 2) throw GE3D::Exception(L"unreadable");
  };
  for (const wchar_t* path : {L"/models/a.ifc", L"/models/b.ifc"}) {
    std::vector<std::unique_ptr<PSET::Property>> params;
    params.push_back(Str(path));
    // The handler has recorded nothing before the first round, which tells the two rounds apart.
    // The second uses the short lower-case name, so the alias lookup is exercised along with the
    // failure.
    if (opened.empty()) {
      RunWith(L"_CmdFileOpen", std::move(params));
    } else {
      EXPECT_EQ(Thrown<GE3D::Exception>([&] { RunWith(L"fileopen", std::move(params)); }), L"unreadable");
    }
    // Checked after both rounds: a path left pending by the failed open would otherwise be picked
    // up by the next one.
    EXPECT_TRUE(m_context.m_pendingOpenPath.IsEmpty());
  }
  EXPECT_EQ(opened, (std::vector<CString>{L"/models/a.ifc", L"/models/b.ifc"}));
  EXPECT_TRUE(Prompt().GetFileQuestions().empty());
  EXPECT_EQ(m_mgr.GetCurrentCommand(), nullptr);
}

TEST_F(AppFileCommands, OpenWithoutAPathAsksWithTheIfcOpenDialogWhichRemembersItsFolder) {
  std::vector<CString> opened;
  m_context.m_frameCommandHandler = [&](int) { opened.push_back(m_context.m_pendingOpenPath); };
  const fs::path model = CopyOfModel("chosen.ifc");
  // The answer has to be queued before the command runs, because the prompt is answered from the
  // script while the command is still inside RunWith.
  Prompt().AnswerFileName(CString(model.string()));
  RunWith(L"_CmdFileOpen");
  ASSERT_EQ(opened, std::vector<CString>{CString(model.string())});
  const PLATFORM::FileNameQuestion first = Prompt().GetFileQuestions().back();
  EXPECT_TRUE(first.open);
  EXPECT_EQ(first.defaultExtension, L"ifc");
  // Position 0 means the filter list begins with the IFC entry; other entries may follow it.
  EXPECT_EQ(first.filter.Find(GLOBAL::Global::GetMsgOfLibrary(L"GMSG_FILTER_IFC")), 0) << first.filter.Str();

  // The next time it starts in that folder; cancelled, nothing is opened.
  Prompt().AnswerFileName(std::nullopt);
  // An answer without a value is the user's Cancel, which the command reports by throwing, not by
  // returning quietly.
  EXPECT_EQ(Thrown<VelaExceptionCanceled>([&] { RunWith(L"_CmdFileOpen"); }), GetVelaMsg(L"MSG_CANCELED").Str());
  EXPECT_EQ(Prompt().GetFileQuestions().back().folder, CString(model.parent_path().string()) + L"/");
  // The count is still that of the first run, so the cancelled dialog sent no open command to the
  // frame.
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(m_mgr.GetCurrentCommand(), nullptr);
}

TEST_F(AppFileCommands, SaveSendsTheFrameworksSaveOfTheActiveModel) {
  Open("walls.ifc");
  RunWith(L"_CmdFileSave");
  // The frame only records the ids it is sent, so the test checks for exactly one save command and
  // not for a written file.
  EXPECT_EQ(m_context.m_frameCommands, std::vector<int>{MFC::kIdFileSave});
}

// Closing every model: the first unmodified, the second modified, whose file holds a mark that a save replaces.
struct CloseAllCase {
  // Becomes the end of the test's name, so it must be unique and hold only letters and digits.
  const char* name;
  std::optional<int> answer;  // nothing: message boxes off
  bool secondClosed;
  // True when the file starts with the STEP header again, false when it still holds the mark.
  bool secondSaved;
  const wchar_t* thrown;  // "" none, "cancel", otherwise the start of the error
};

class AppFileCloseAll : public AppFileCommands, public ::testing::WithParamInterface<CloseAllCase> {};

TEST_P(AppFileCloseAll, AModifiedModelIsSavedDroppedOrKeptAsTheUserAnswers) {
  const CloseAllCase& c = GetParam();
  const fs::path first = CopyOfModel("first.ifc");
  const fs::path second = CopyOfModel("second.ifc");
  ASSERT_NE(m_context.OpenDocument(CString(first.string())), nullptr);
  // The document just opened is the active one, so its pointer has to be taken before the next
  // open makes another document active.
  VelaMVDoc* firstDoc = GetActiveVelaMVDoc();
  ASSERT_NE(m_context.OpenDocument(CString(second.string())), nullptr);
  VelaMVDoc* secondDoc = GetActiveVelaMVDoc();
  // Sets only the modified flag. The model itself stays as loaded, so a save writes a complete
  // STEP file.
  secondDoc->Modify(true);
  // Overwritten after loading, so the mark is on disk only. Whatever the file holds after the
  // command tells whether a save took place.
  Write(second, "mark");
  // The mark is the file as the model knows it, not a change made on disk behind its back (which a save would ask
  // about first).
  secondDoc->RememberFileStamp();
  if (c.answer) {
    Prompt().Answer(*c.answer);
  } else {
    SetMessageBoxSwitch(false);
  }

  // A text of its own for the normal end, so that an exception with an empty message is not
  // mistaken for none.
  std::wstring thrown = L"(nothing thrown)";
  try {
    RunWith(L"_CmdFileCloseAll");
  } catch (const VelaExceptionCanceled&) {
    // Caught ahead of VelaException, so a cancellation is recorded by kind and not by its message.
    thrown = L"cancel";
  } catch (const VelaException& e) {
    thrown = e.GetMessage().Str();
  }
  // The text is wrapped in a string because comparing the bare pointer with a literal would
  // compare addresses.
  if (std::wstring(c.thrown).empty()) {
    EXPECT_EQ(thrown, L"(nothing thrown)");
  } else {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. If nothing was thrown, the placeholder text matches no expected start and the check
    // fails as well.
    EXPECT_EQ(thrown.rfind(c.thrown, 0), 0u) << thrown;
  }
  // Only the case with message boxes off gets here. Nobody was asked, so the error itself has to
  // name the file that is still modified.
  if (!std::wstring(c.thrown).empty() && !c.answer) {
    EXPECT_NE(thrown.find(second.wstring()), std::wstring::npos);
  }

  // Expected in every case, Cancel included: the unmodified model is closed and is not brought
  // back when the command stops at the second. Both pointers are read after the command, so closed
  // documents must still exist at this point.
  EXPECT_TRUE(firstDoc->IsClosed());
  EXPECT_EQ(secondDoc->IsClosed(), c.secondClosed);
  // Both sides are booleans: whether the file starts with the header, and whether a save was
  // expected. On failure the first 20 characters show which content was found.
  EXPECT_EQ(Read(second).rfind("ISO-10303-21;", 0) == 0, c.secondSaved) << Read(second).substr(0, 20);
  if (!c.secondSaved) {
    EXPECT_EQ(Read(second), "mark");
  }
  // Only the modified model is asked about, by its file, and only while message boxes are on.
  ASSERT_EQ(Prompt().GetAsked().size(), c.answer ? 1u : 0u);
  if (c.answer) {
    EXPECT_NE(Prompt().GetAsked()[0].text.Find(CString(second.string())), -1);
    EXPECT_NE(Prompt().GetAsked()[0].text.Find(GetVelaMsg(L"MSG_CONFIRM_MODIFIED_FILE")), -1);
  }
}

// Yes and No both close the second model and differ only in the file. Cancel and switched-off
// boxes both leave it open and unsaved and differ in what is thrown: a cancellation, or an error
// that lists the modified models.
INSTANTIATE_TEST_SUITE_P(
    Answers, AppFileCloseAll,
    ::testing::Values(CloseAllCase{"Yes", IDYES, true, true, L""}, CloseAllCase{"No", IDNO, true, false, L""},
                      CloseAllCase{"Cancel", IDCANCEL, false, false, L"cancel"},
                      CloseAllCase{"MessageBoxesOff", std::nullopt, false, false, L"These modified models"}),
    [](const ::testing::TestParamInfo<CloseAllCase>& info) { return std::string(info.param.name); });

// The CSV export of a table view whose cells hold a quote, a tab, a comma and a non-ASCII letter.
class AppCsvExport : public AppFileCommands {
 protected:
  void SetUp() override {
    Open("walls.ifc");
    // The first row holds the headings. Each of the other cells tests one thing: the quote clashes
    // with the double quote character, the tab and the comma with the two separators, and the
    // umlaut shows that the file is UTF-8.
    m_table = m_context.AddTableView(m_doc, L"Walls",
                                     {{L"Name", L"Note"}, {L"Wall \"A\"", L"a\tb"}, {L"Wand \u00fc", L"1,5"}});
    m_context.m_activeView = m_table;
  }
  // The file as Python's csv module reads it with the delimiter ("comma", "tab") and quote character ("single",
  // "double").
  static std::string ReadByPython(const fs::path& path, const char* delimiter, const char* quote) {
    // The script stands inside single quotes for the shell, so it cannot contain one itself. That
    // is why the quote characters are written as chr(39) and chr(34) and the marks are passed as
    // words. The path is quoted the same way and must not hold a single quote. An empty newline
    // argument leaves the line ends to the csv module, and PYTHONIOENCODING makes the printed
    // umlaut UTF-8 under any locale.
    const std::string command =
        "PYTHONIOENCODING=utf-8 python3 -c '"
        "import csv, sys\n"
        "marks = {\"comma\": \",\", \"tab\": \"\\t\", \"single\": chr(39), \"double\": chr(34)}\n"
        "rows = csv.reader(open(sys.argv[1], newline=\"\", encoding=\"utf-8\"), delimiter=marks[sys.argv[2]], "
        "quotechar=marks[sys.argv[3]])\n"
        "print(list(rows))' '" +
        path.string() + "' " + delimiter + " " + quote;
    std::string out;
    // If the shell cannot be started the result stays empty, and if Python fails its output is
    // missing; either way the caller's comparison fails.
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[256];
      while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
      pclose(pipe);
    }
    return out;
  }
  // Kept so that a test can make the table active again after trying other views.
  wxView* m_table = nullptr;
};

TEST_F(AppCsvExport, SeparatorsAndQuotesOfTheSettingsReadBackByPython) {
  KESTREL_REQUIRE(std::system("python3 -c 'import csv' 2>/dev/null") == 0, "python3 with its csv module");
  struct Case {
    int separator, quote;
    const char* delimiter;
    const char* quoteChar;
    const char* firstLine;
  };
  // The settings are numbers: separator 0 is the comma and 1 the tab; quote 0 is the single and 1
  // the double quote. With quote 2 the headings are written bare, yet the cell a, tab, b must
  // still be quoted, or Python would split it in two at the tab.
  for (const Case& c :
       {Case{0, 1, "comma", "double", "\"Name\",\"Note\"\r\n"}, Case{1, 2, "tab", "double", "Name\tNote\r\n"},
        Case{0, 0, "comma", "single", "'Name','Note'\r\n"}}) {
    SCOPED_TRACE(std::to_string(c.separator) + " " + std::to_string(c.quote));
    GLOBAL::SysValHelper::SetInt(L"G_CSV_SEP", c.separator);
    GLOBAL::SysValHelper::SetInt(L"G_CSV_QUOTE", c.quote);
    // The quote setting differs in each case (1, 2, 0), so each case writes a file of its own and
    // cannot pass on the output of an earlier one.
    const fs::path out = fs::path(m_context.GetFolder().Str()) / ("table" + std::to_string(c.quote) + ".csv");
    Prompt().AnswerFileName(CString(out.string()));
    // Answers the message that confirms the saved file, which follows the file dialog.
    Prompt().Answer(IDOK);
    RunWith(L"_CmdExportAsCSV");
    // Only the heading line is compared byte for byte, since it shows the separator, the quotes
    // and the line end; the cells are checked through Python below.
    EXPECT_EQ(Read(out).substr(0, std::string(c.firstLine).size()), c.firstLine);
    // This is the list as Python prints it, so the tab appears as a backslash and a t, which takes
    // a doubled backslash in this literal.
    EXPECT_EQ(ReadByPython(out, c.delimiter, c.quoteChar),
              "[['Name', 'Note'], ['Wall \"A\"', 'a\\tb'], ['Wand \u00fc', '1,5']]\n");
    // The proposed name is the model's file title with the table's name; the confirmation names the file.
    EXPECT_EQ(Prompt().GetFileQuestions().back().proposedName, L"walls(Walls).csv");
    EXPECT_EQ(Prompt().GetAsked().back().text, L"Saved as[" + CString(out.string()) + L"]");
  }
}

TEST_F(AppCsvExport, RefusalsComeBeforeAnyDialogAndCancelWritesNothing) {
  // Not a table view, no view, a title no table has.
  PlainView plain;
  // The context gets the bare address of a local view, so it is replaced again before the test
  // ends.
  m_context.m_activeView = &plain;
  EXPECT_EQ(Thrown<VelaException>([&] { RunWith(L"_CmdExportAsCSV"); }), L"Make a quantity view active.");
  m_context.m_activeView = nullptr;
  EXPECT_EQ(Thrown<VelaException>([&] { RunWith(L"_CmdExportAsCSV"); }), L"Open a ifc file.");
  std::vector<std::unique_ptr<PSET::Property>> params;
  // The model's only table is titled Walls. The active view is null here, yet the error is about
  // the title, so a given title is looked up without needing an active view.
  params.push_back(Str(L"Doors"));
  EXPECT_EQ(Thrown<VelaException>([&] { RunWith(L"_CmdExportAsCSV", std::move(params)); }), L"There's no Doors.");
  EXPECT_TRUE(Prompt().GetFileQuestions().empty());

  // Now the export is possible, so the file dialog does come up and it is the user who stops it.
  m_context.m_activeView = m_table;
  Prompt().AnswerFileName(std::nullopt);
  EXPECT_EQ(Thrown<VelaExceptionCanceled>([&] { RunWith(L"_CmdExportAsCSV"); }), GetVelaMsg(L"MSG_CANCELED").Str());
  EXPECT_TRUE(fs::is_empty(fs::path(m_context.GetFolder().Str())) ||
              !fs::exists(fs::path(m_context.GetFolder().Str()) / "walls(Walls).csv"));
  EXPECT_TRUE(Prompt().GetAsked().empty());
}

TEST_F(AppCsvExport, ANewModelProposesNoNameAndWithMessageBoxesOffNothingConfirms) {
  // With this path the model counts as never saved, so it has no file title from which a name like
  // walls(Walls).csv could be built.
  m_doc->SetPathName(VelaMVDoc::kUntitledPath);
  SetMessageBoxSwitch(false);
  const fs::path out = fs::path(m_context.GetFolder().Str()) / "new.csv";
  Prompt().AnswerFileName(CString(out.string()));
  RunWith(L"_CmdExportAsCSV");
  EXPECT_TRUE(Prompt().GetFileQuestions().back().proposedName.IsEmpty());
  EXPECT_TRUE(fs::exists(out));
  EXPECT_TRUE(Prompt().GetAsked().empty());
}

TEST_F(AppFileCommands, ImportOnlyAsksAndIsNotImplementedForAConfirmedFile) {
  Prompt().AnswerFileName(std::nullopt);
  // Unlike the open and export commands, a cancelled import returns without throwing. It also runs
  // here before any model is open.
  RunWith(L"_CmdFileImport");  // cancelled: nothing further
  Open("walls.ifc");
  Prompt().AnswerFileName(CString("/models/a.stl"));
  EXPECT_EQ(Thrown<GE3D::ExceptionNotImplemented>([&] { RunWith(L"_CmdFileImport"); }), L"ExceptionNotImplemented");
  const PLATFORM::FileNameQuestion& question = Prompt().GetFileQuestions().back();
  EXPECT_TRUE(question.open);
  // X, VRML, STL, OBJ, STEP, all files, in that order.
  CString filter;
  // The whole filter string is compared, so both the set of kinds and their order in this list
  // matter.
  for (const wchar_t* kind : {L"X", L"VRML", L"STL", L"OBJ", L"STEP", L"ALL"})
    filter += GLOBAL::Global::GetMsgOfLibrary(CString(L"GMSG_FILTER_") + kind);
  EXPECT_EQ(question.filter, filter);
}

TEST_F(AppFileCommands, TreeExpansionNeedsASelectedNodeAndGoesDownTheWholeBranch) {
  Open("walls.ifc");
  VelaTreePaneModel& tree = m_context.GetTreePaneModel();
  // The flag is typed here, while the next run gets it as a parameter. With an answer at hand, the
  // missing selection is the only reason left for the error.
  m_input.Type(L"1");
  EXPECT_EQ(Thrown<GE3D::Exception>([&] { RunWith(L"_CmdViewTreeNodesExpand"); }),
            L"Please select one node from the tree.");

  UTIL::TreeNode* root = tree.GetRoot(m_doc);
  ASSERT_NE(root, nullptr);
  tree.SelectNode(root);
  std::vector<std::unique_ptr<PSET::Property>> expand;
  expand.push_back(std::make_unique<PSET::PropertyBool>(nullptr, L"Expand", true));
  RunWith(L"_CmdViewTreeNodesExpand", std::move(expand));
  // Every node below the root that has children is expanded.
  std::function<void(UTIL::TreeNode*, bool)> check = [&](UTIL::TreeNode* node, bool expanded) {
    // A node without children has nothing to expand, so its state is not checked.
    if (node->GetChildren().empty()) return;
    EXPECT_EQ(tree.IsExpanded(node), expanded);
    // The lambda calls itself through the variable it is stored in, which is why that is a
    // std::function captured by reference.
    for (UTIL::TreeNode* child : node->GetChildren()) check(child, expanded);
  };
  check(root, true);
  m_input.Type(L"0");
  RunWith(L"_CmdViewTreeNodesCollapse");
  // The root must be collapsed too, not only the nodes below it.
  check(root, false);
}

TEST_F(AppFileCommands, HelpHandsTheShippedManualToTheDesktopAndAMissingOneIsAnErrorNamingIt) {
  const fs::path data = fs::path(m_context.GetFolder().Str()) / "data";
  const fs::path manual = data / "doc" / "UserManual.html";
  // Only the folder is created, so the first run finds no manual in it.
  fs::create_directories(manual.parent_path());
  std::vector<std::string> launched;
  // SetDesktopLauncher returns the launcher it replaces, and the destructor puts that one back
  // however the test ends. The test's launcher refers to the launched list, which is declared
  // earlier and so is destroyed only after the launcher has been replaced.
  struct Restore {
    PLATFORM::DesktopLauncher launcher;
    ~Restore() {
      PLATFORM::SetDesktopLauncher(launcher);
      ::unsetenv("KESTREL_DATA_DIR");
    }
  } restore{PLATFORM::SetDesktopLauncher([&](const std::string& uri) { launched.push_back(uri); })};
  ::setenv("KESTREL_DATA_DIR", data.c_str(), 1);

  const std::wstring missing = Thrown<GE3D::Exception>([&] { RunWith(L"_CmdHelp"); });
  EXPECT_NE(missing.find(manual.wstring()), std::wstring::npos) << missing;
  EXPECT_TRUE(launched.empty());
  // The content does not matter: the manual is only handed on by its address, so it is enough that
  // the file exists.
  Write(manual, "<html></html>");
  RunWith(L"_CmdHelp");
  EXPECT_EQ(launched, std::vector<std::string>{"file://" + manual.string()});
}

TEST_F(AppFileCommands, AnImagePointerThatIsNoOpenModelsViewIsRefusedAndNeverUsed) {
  Open("walls.ifc");
  // The address of an int stands for a stale or foreign pointer. Using it as a view would be
  // undefined behaviour, so the command may only compare it with the views of the open models.
  int notAView = 0;
  const fs::path out = fs::path(m_context.GetFolder().Str()) / "view.png";
  std::vector<std::unique_ptr<PSET::Property>> params;
  params.push_back(std::make_unique<PSET::PropertyPtr>(nullptr, L"", &notAView));
  params.push_back(Str(CString(out.string())));
  EXPECT_EQ(Thrown<VelaException>([&] { RunWith(L"_CmdExportAsImage", std::move(params)); }),
            L"The view to save as an image is none of the open models' 3D views.");
  EXPECT_FALSE(fs::exists(out));
  EXPECT_TRUE(Prompt().GetFileQuestions().empty());
}

TEST_F(AppFileCommands, WindowArrangementsGoToTheFrame) {
  Open("walls.ifc");
  // The frame records the arrangements in the order of the calls, so a swapped horizontal and
  // vertical would show in the comparison.
  for (const wchar_t* name : {L"_CmdWindowTileHorz", L"_CmdWindowTileVert", L"_CmdWindowCascade"}) RunWith(name);
  using A = VelaAppContextIF::WindowArrangement;
  EXPECT_EQ(m_context.m_arrangements, (std::vector<A>{A::kTileHorizontal, A::kTileVertical, A::kCascade}));
}

}  // namespace
