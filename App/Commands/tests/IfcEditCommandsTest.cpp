// The shared action of the IFC edit commands over a small model: one undo takes a whole command back and redo makes
// it again; a command that fails leaves the model, the undo list and the modified flag as they were; a command that
// changed nothing leaves no undo step.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "App/VelaAppAccess.h"
#include "App/VelaCommandIfcModifyA.h"
#include "App/VelaCommandViewView.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "CommandsTestSupport.h"
#include "Lib3d/Util/DocUndoMgr.h"
#include "LibGlobal/SysValHelper.h"
#include "LibIFC/IFCAddInstance.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/TextConv.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/References.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

namespace {

// A creation command whose Execute is the test's.
class TestCreate : public VelaCommandIfcCreateA {
 public:
  explicit TestCreate(std::function<std::vector<STPIF::Instance*>()> execute) : m_execute(std::move(execute)) {}
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  std::vector<STPIF::Instance*> Execute() override { return m_execute(); }

 private:
  std::function<std::vector<STPIF::Instance*>()> m_execute;
};

class IfcEdit : public IfcCommandsTest {
 protected:
  IfcEdit()
      : IfcCommandsTest({L"_CmdUndo", L"_CmdRedo", L"_CmdUndoMark"},
                        {{L"_CmdVarList", [this](VelaCommandFactory::Call&) -> std::unique_ptr<COMMAND::CommandA> {
                            return std::make_unique<TestCreate>(m_execute);
                          }}}) {}
  void SetUp() override { Open("walls.ifc"); }

  int Walls() const { return Live(L"IfcWall"); }
  // Execute adds that many walls named "New" and returns them.
  std::function<std::vector<STPIF::Instance*>()> AddWalls(unsigned count) {
    return [this, count] {
      LIBIFC::IFCAddInstance creator(m_model);
      std::vector<STPIF::Instance*> walls = creator.AddInstances(L"IfcWall", count);
      for (STPIF::Instance* wall : walls) wall->SetStr(L"Name", L"New");
      return walls;
    };
  }

  std::function<std::vector<STPIF::Instance*>()> m_execute;
};

TEST_F(IfcEdit, OneUndoTakesTheWholeCommandBackAfterAnEarlierEditAndRedoMakesItAgain) {
  m_execute = AddWalls(1);
  Run(L"_CmdVarList");
  ASSERT_EQ(Walls(), 3);
  m_execute = AddWalls(3);
  Run(L"_CmdVarList");
  EXPECT_EQ(Walls(), 6);
  EXPECT_TRUE(m_doc->IsModified());
  Run(L"_CmdUndo");
  EXPECT_EQ(Walls(), 3) << "the three walls go, the earlier one stays";
  Run(L"_CmdRedo");
  EXPECT_EQ(Walls(), 6);
  Run(L"_CmdUndo");
  Run(L"_CmdUndo");
  EXPECT_EQ(Walls(), 2);
  EXPECT_FALSE(m_doc->IsModified());
}

TEST_F(IfcEdit, AFailingCommandTakesBackWhatItWrote) {
  struct Case {
    const char* name;
    bool earlierEdit;
  };
  for (const Case& c : {Case{"first edit", false}, Case{"after an earlier edit", true}}) {
    SCOPED_TRACE(c.name);
    if (c.earlierEdit) {
      m_execute = AddWalls(1);
      Run(L"_CmdVarList");
    }
    const int walls = Walls();
    const std::size_t units = Units();
    const int current = m_doc->GetUndoMgr()->GetCurrent();
    const bool modified = m_doc->IsModified();
    m_execute = [this] {
      AddWalls(2)();
      m_model->FindInstanceById(7)->SetStr(L"Name", L"Changed");
      throw VelaException(L"refused half-way");
      return std::vector<STPIF::Instance*>{};
    };
    Run(L"_CmdVarList");
    EXPECT_EQ(m_context.GetCommandPane().back(), CString(L"refused half-way"));
    EXPECT_EQ(Walls(), walls);
    EXPECT_EQ(m_model->FindInstanceById(7)->GetStr(L"Name"), CString(L"W"));
    EXPECT_EQ(Units(), units);
    EXPECT_EQ(m_doc->GetUndoMgr()->GetCurrent(), current);
    EXPECT_EQ(m_doc->IsModified(), modified);
    if (c.earlierEdit) {
      Run(L"_CmdUndo");
      EXPECT_EQ(Walls(), walls - 1) << "the earlier edit is still one step";
    }
  }
}

TEST_F(IfcEdit, ACommandThatChangedNothingLeavesNoStep) {
  m_execute = AddWalls(1);
  Run(L"_CmdVarList");
  m_doc->Modify(false);
  const std::size_t units = Units();
  m_execute = [] { return std::vector<STPIF::Instance*>{}; };
  Run(L"_CmdVarList");
  EXPECT_EQ(Units(), units);
  EXPECT_FALSE(m_doc->IsModified());
  Run(L"_CmdUndo");
  EXPECT_EQ(Walls(), 2) << "the undo takes the earlier edit back";
}

// A new instance that lacks a mandatory value (a property set made as the add-instance dialog makes it has no
// properties) is named by the plain save, which writes it, and refused by the validated save, which writes nothing.
TEST_F(IfcEdit, ASaveNamesTheNewInstancesThatLackAMandatoryValue) {
  int made = 0;
  m_execute = [&] {
    LIBIFC::IFCAddInstance creator(m_model);
    std::vector<STPIF::Instance*> sets = creator.AddInstances(L"IfcPropertySet", 1);
    made = sets.empty() ? 0 : static_cast<int>(sets.front()->GetId());
    return sets;
  };
  Run(L"_CmdVarList");
  ASSERT_NE(made, 0);
  CString named;
  named.Format(L"#%d IfcPropertySet:", made);
  const SysValBoolRestorer validation(L"ValidationAsWritingAIFCFile");
  const std::filesystem::path folder = PLATFORM::ToNativePath(m_context.GetFolder());
  const auto saved = [&](const char* name) {
    const std::filesystem::path path = folder / name;
    GetCurrentDbDatabaseIfc()->SaveAs(CString(path.string()));
    return std::filesystem::exists(path);
  };
  GLOBAL::SysValHelper::SetBool(L"ValidationAsWritingAIFCFile", false);
  m_context.ClearCommandPane();
  EXPECT_TRUE(saved("plain.ifc"));
  const std::vector<CString> printed = m_context.GetCommandPane();
  ASSERT_EQ(printed.size(), 1u);
  const CString& text = printed.front();
  EXPECT_EQ(text.Find(L"Saved with 1 instance that edits since the open left with a mandatory value unset"), 0)
      << PLATFORM::WideToUtf8(text.View());
  const int line = text.Find(L"\r\n" + named);
  EXPECT_NE(line, -1) << PLATFORM::WideToUtf8(text.View());
  EXPECT_NE(text.Find(L"HasProperties", line), -1) << PLATFORM::WideToUtf8(text.View());

  GLOBAL::SysValHelper::SetBool(L"ValidationAsWritingAIFCFile", true);
  bool refused = false;
  try {
    saved("validated.ifc");
  } catch (const CString& text) {
    refused = text.Find(L"#") != -1;
  }
  EXPECT_TRUE(refused);
  EXPECT_FALSE(std::filesystem::exists(folder / "validated.ifc"));
}

// A plain save names, counted, the instances that edits since the open left with a mandatory value unset or referring
// to a deleted instance, whatever the edit (the STEP layer's delete as a client's DeleteInstance makes it, a
// reference cleared), the first ten by id and attribute; what the file itself held is not named.
TEST_F(IfcEdit, ASaveNamesWhatEveryEditLeftIncomplete) {
  const struct {
    const char* what;
    std::int64_t id;                    // the instance the edit takes away (or whose owner history it clears)
    bool clear;                         // the owner history cleared instead
    std::vector<const wchar_t*> named;  // among the lines
  } cases[] = {
      {"the shared owner history deleted", 5, false, {L"#12 IfcProject: OwnerHistory", L"#21 IfcSite: OwnerHistory"}},
      {"a storey deleted", 25, false, {L"#100 IfcRelContainedInSpatialStructure: RelatingStructure"}},
      {"a column's owner history cleared", 90, true, {L"#90 IfcColumn: OwnerHistory"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Open("delete.ifc");
    STPIF::Instance* target = m_model->FindInstanceById(c.id);
    ASSERT_NE(target, nullptr);
    std::size_t expected = 1;
    if (c.clear) {
      target->SetInstance(L"OwnerHistory", nullptr);
    } else {
      const std::vector<STPIF::Reference> referrers = STPIF::FindReferences(*m_model, {target});
      target->Delete();
      expected = 0;
      for (const STPIF::Reference& referrer : referrers)
        if (!STPIF::GetInvalidAttrs(*referrer.referrer).empty()) ++expected;
    }
    const SysValBoolRestorer validation(L"ValidationAsWritingAIFCFile");
    GLOBAL::SysValHelper::SetBool(L"ValidationAsWritingAIFCFile", false);
    m_context.ClearCommandPane();
    const std::filesystem::path path =
        std::filesystem::path(PLATFORM::ToNativePath(m_context.GetFolder())) / "plain.ifc";
    GetCurrentDbDatabaseIfc()->SaveAs(CString(path.string()));
    EXPECT_TRUE(std::filesystem::exists(path));
    const std::vector<CString> printed = m_context.GetCommandPane();
    ASSERT_EQ(printed.size(), 1u);
    const CString& text = printed.front();
    CString head;
    head.Format(L"Saved with %d instance%s that edits since the open left", static_cast<int>(expected),
                expected == 1 ? L"" : L"s");
    EXPECT_EQ(text.Find(head), 0) << PLATFORM::WideToUtf8(text.View());
    for (const wchar_t* line : c.named) EXPECT_NE(text.Find(line), -1) << PLATFORM::WideToUtf8(text.View());
    if (expected > 10) {
      CString more;
      more.Format(L"\r\nand %d more.", static_cast<int>(expected - 10));
      EXPECT_NE(text.Find(more), -1) << PLATFORM::WideToUtf8(text.View());
    }
  }
  // The file's own problems (walls.ifc leaves every owner history unset) are not the edits': a rename names nothing.
  Open("walls.ifc");
  m_model->FindInstanceById(7)->SetStr(L"Name", L"Renamed");
  m_context.ClearCommandPane();
  GetCurrentDbDatabaseIfc()->SaveAs(
      CString((std::filesystem::path(PLATFORM::ToNativePath(m_context.GetFolder())) / "renamed.ifc").string()));
  EXPECT_TRUE(m_context.GetCommandPane().empty());
}

}  // namespace
