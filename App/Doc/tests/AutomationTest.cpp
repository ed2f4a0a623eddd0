// The automation operations of a model's framework document, called directly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "App/VelaDbDocument.h"
#include "App/VelaException.h"
#include "App/VelaMVDoc.h"
#include "App/VelaTestContext.h"
#include "AppTestSupport.h"
#include "Lib3d/Util/ProgressBar.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/SysValBool.h"

namespace {

using namespace APPTEST;
namespace fs = std::filesystem;

// Keeps what it is told in the order of the calls. Positions and messages go to separate lists, so
// a test cannot see from them how the two were interleaved. The flag reads as unset even after it
// has been set.
class RecordingProgress : public UTIL::ProgressBarIF1 {
 public:
  // The position arrives as a reference to the caller's variable. The list stores a copy, so later
  // changes to that variable do not alter what was recorded.
  void ProgressBarIF1_SetPos(double& fraction) override { m_fractions.push_back(fraction); }
  void ProgressBarIF1_SetMessage(const CString& text) override { m_messages.push_back(text); }
  bool ProgressBarIF1_IsFlagSet() override { return false; }
  void ProgressBarIF1_SetFlag() override {}
  std::vector<double> m_fractions;
  std::vector<CString> m_messages;
};

void SetUseAsComExeServer(bool on) { GLOBAL::_GetSysVal<GLOBAL::SysValBool>(L"UseAsComExeServer")->SetValue(on); }

TEST(Automation, TheEditorAnswersWithoutAsking) {
  VelaTestContext context;
  VelaMVDoc* doc = context.NewDocument();
  // The editor gives fixed values and ignores the question. The check below that the prompt was
  // not asked shows that no user is involved.
  EXPECT_EQ(doc->CoComIF_GetInteger(L"How many?")->m_value, 5);
  EXPECT_DOUBLE_EQ(doc->CoComIF_GetDouble(L"How far?")->m_value, 5.55);
  EXPECT_EQ(doc->CoComIF_GetEntity(L"Which?")->m_id, 0);
  EXPECT_EQ(doc->CoComIF_GetKeywords(L"Which?")->m_status, 0);
  EXPECT_TRUE(context.GetPrompt().GetAsked().empty());
  // Without the automation server no object is made.
  EXPECT_EQ(doc->CoComIF_GetComEditor(), nullptr);
  EXPECT_EQ(doc->CoComIF_GetComUtility(), nullptr);
}

TEST(Automation, UtilityReachesPaneAndProgress) {
  VelaTestContext context;
  RecordingProgress progress;
  // The progress bar is connected before the first call, so that the calls below reach this
  // recorder.
  context.m_progressBar = &progress;
  VelaMVDoc* doc = context.NewDocument();
  doc->CoComIF_Prompt(L"");
  doc->CoComIF_Prompt(L"hello");
  // The empty prompt leaves no line in the pane, so only "hello" is there.
  EXPECT_EQ(context.GetCommandPane(), std::vector<CString>{L"hello"});
  doc->CoComIF_ProgressBarSetMessage(L"Working");
  doc->CoComIF_ProgressBarSetPos(1, 4);
  doc->CoComIF_ProgressBarSetPos(5, 10);  // 50 %
  doc->CoComIF_ProgressBarSetPos(3, 4);   // 75 %
  doc->CoComIF_ProgressBarSetPos(1, 0);
  doc->CoComIF_ProgressBarSetPos(3, 0);  // no division by zero
  doc->CoComIF_ProgressBarSetPos(3, -2);
  doc->CoComIF_ProgressBarClear();
  // The first three values are 1/4, 5/10 and 3/4. The three calls with a total of 0, 0 and -2 each
  // give 0, so a negative total does not produce -1.5. The last 0 comes from the clearing call,
  // which also sets the message "Ready".
  EXPECT_EQ(progress.m_fractions, (std::vector<double>{0.25, 0.5, 0.75, 0.0, 0.0, 0.0, 0.0}));
  EXPECT_EQ(progress.m_messages, (std::vector<CString>{L"Working", L"Ready"}));
  doc->CoComIF_Activate();  // no views: nothing happens
}

TEST(Automation, GuardedOperationsNeedTheServerSwitch) {
  VelaTestContext context;
  VelaMVDoc* doc = context.NewDocument();
  // The switch is turned off only after the document exists, because it is the calls on the
  // document that are tested, not its creation.
  SetUseAsComExeServer(false);
  for (const auto& call : std::vector<std::function<void()>>{
           [&] { doc->CoComIF_GetPath(); }, [&] { doc->CoComIF_Activate(); }, [&] { doc->CoComIF_Save(); },
           [&] { doc->CoComIF_SaveAs(L"x.ifc"); }, [&] { doc->CoComIF_SendCommand(L"_CmdRedraw"); },
           [&] { doc->CoComGetComViews(); }, [&] { doc->CoComIF_Prompt(L"x"); },
           [&] { doc->CoComIF_ProgressBarSetMessage(L"x"); }, [&] { doc->CoComIF_ProgressBarSetPos(1, 2); },
           [&] { doc->CoComIF_ProgressBarClear(); }})
    EXPECT_EQ(FailedAssertion(call), "IsUseAsComExeServer()");
  // The editor is not guarded.
  EXPECT_EQ(doc->CoComIF_GetInteger(L"")->m_value, 5);
  SetUseAsComExeServer(true);
  // The SendCommand in the loop was stopped by its assertion before any command reached the
  // context. With the switch on again, the same call runs exactly once.
  EXPECT_TRUE(context.m_commandsRun.empty());
  doc->CoComIF_SendCommand(L"_CmdRedraw");
  EXPECT_EQ(context.m_commandsRun, std::vector<CString>{L"_CmdRedraw"});
}

// SaveAs writes exactly the path given and takes it; Save of a model without a file fails instead of writing
// "*untitled*".
TEST(Automation, SaveAsWritesExactlyItsPath) {
  VelaTestContext context;
  TempFolder folder;
  // The test saves over its model, so it works on a copy and leaves the fixture as it is.
  fs::copy_file(Utf8(Fixture("tree_basic.ifc")), folder.Path() / "plan.ifc");
  VelaDbDocument* document = context.OpenDocument(folder.File("plan.ifc"));
  ASSERT_NE(document, nullptr);
  VelaMVDoc* doc = document->GetVelaDoc();
  // The test links the framework document to the opened document by hand, before the first call
  // that saves.
  doc->m_velaDocument = document;
  // The name has no extension and none is added. The path then becomes the model's own, which is
  // why the Save below works without being given one.
  EXPECT_TRUE(doc->CoComIF_SaveAs(folder.File("copy")));
  EXPECT_TRUE(fs::is_regular_file(folder.Path() / "copy"));
  EXPECT_FALSE(fs::exists(folder.Path() / "copy.ifc"));
  EXPECT_EQ(doc->CoComIF_GetPath(), folder.File("copy"));
  EXPECT_TRUE(doc->CoComIF_Save());

  // "*untitled*" is a relative path, so a file written under it would land in the working folder.
  // Moving into the temporary folder makes such a file visible to the check and removes it with
  // the folder.
  const fs::path before = fs::current_path();
  fs::current_path(folder.Path());
  doc->SetPathName(VelaMVDoc::kUntitledPath);
  context.ClearCommandPane();
  // Without a file Save returns false and gives the reason in the command pane, unlike the
  // refusals in the next test, which throw.
  EXPECT_FALSE(doc->CoComIF_Save());
  EXPECT_FALSE(fs::exists(folder.Path() / "*untitled*"));
  EXPECT_NE(context.GetCommandPaneText().Find(L"no file yet"), -1);
  fs::current_path(before);
}

// Nobody answers over automation: what the program asks about before it saves over the model's own file fails
// the call with the reason and writes nothing; another file takes the model all the same.
TEST(Automation, SaveOverTheOwnFileFailsWithTheReasonWhereTheProgramWouldAsk) {
  struct Case {
    const char* name;
    const char* fixture;
    std::function<void(const fs::path&)> meanwhile;  // done to the file after the open
    const wchar_t* reason;
  };
  // The read problems are in the fixture itself, so that case changes nothing after the open. The
  // other two start from a sound model and alter the file behind the program's back.
  const std::vector<Case> cases{
      {"read problems", "read_problems.ifc", [](const fs::path&) {}, L"reported"},
      {"changed on disk", "tree_basic.ifc",
       [](const fs::path& file) {
         // Writing beside the file and renaming puts a different file under the same path in one
         // step, as happens when another program saves its version.
         std::ofstream(file.string() + ".theirs") << "their version";
         fs::rename(file.string() + ".theirs", file);
       },
       L"changed on disk"},
      {"read-only", "tree_basic.ifc",
       [](const fs::path& file) {
         // This replaces the mode, so the owner loses the write permission too.
         fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       L"read-only"},
  };
  for (const Case& c : cases) {
    VelaTestContext context;
    TempFolder folder;
    const fs::path file = folder.Path() / "plan.ifc";
    fs::copy_file(Utf8(Fixture(c.fixture)), file);
    VelaDbDocument* document = context.OpenDocument(folder.File("plan.ifc"));
    ASSERT_NE(document, nullptr) << c.name;
    VelaMVDoc* doc = document->GetVelaDoc();
    doc->m_velaDocument = document;
    c.meanwhile(file);
    // The content is read after the change on disk, so the later comparison protects the other
    // program's version and not the one that was opened.
    std::ifstream in(file, std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Naming the model's own path in SaveAs must not be a way round the question, so both calls
    // have to fail alike.
    for (const auto& save : std::vector<std::function<void()>>{[&] { doc->CoComIF_Save(); },
                                                               [&] { doc->CoComIF_SaveAs(folder.File("plan.ifc")); }}) {
      try {
        save();
        ADD_FAILURE() << c.name << ": the own file was saved over";
      } catch (const VelaException& e) {
        // The message must hold both the reason and the path, since the caller sees nothing else.
        EXPECT_NE(e.GetMessage().Find(c.reason), -1) << c.name << ": " << e.GetMessage().GetString();
        EXPECT_NE(e.GetMessage().Find(folder.File("plan.ifc")), -1) << e.GetMessage().GetString();
      }
    }
    // A new stream is opened because the first one has already been read to its end.
    std::ifstream again(file, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), before) << c.name;
    EXPECT_TRUE(context.GetPrompt().GetAsked().empty()) << c.name;
    // Another file is no concern; it becomes the model's file, written as the model is now.
    EXPECT_TRUE(doc->CoComIF_SaveAs(folder.File("copy.ifc"))) << c.name;
    // The copy is now the model's own file, and the reason that blocked the old file no longer
    // stops a plain Save, even for the model with read problems.
    EXPECT_TRUE(doc->CoComIF_Save()) << c.name;
  }
}

}  // namespace
