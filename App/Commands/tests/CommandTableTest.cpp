// The program's command table: its commands in their groups and order, their types and aliases, and the lookups
// of names and aliases over it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "App/VelaCommandMgr.h"
#include "Lib3d/XmlIFXml/Element.h"
#include "LibCommand/CommandMgr.h"
#include "LibCommand/RecordingHosts.h"

namespace {

using CommandDef = COMMAND::CommandMgr::CommandDef;

// The commands in document order, each "name type" or "name type alias" (D Document, A Application).
const std::vector<std::wstring> kTableInOrder = {L"_CmdCommandList A ?",
                                                 L"_CmdVarList A var",
                                                 L"_CmdViewID D ID",
                                                 L"_CmdViewDist D Dist",
                                                 L"_CmdViewAngle D Angle",
                                                 L"_CmdViewTreeNodesExpand D",
                                                 L"_CmdViewTreeNodesCollapse D",
                                                 L"_CmdExportAsSTL D",
                                                 L"_CmdExportAsOBJ D",
                                                 L"_CmdExportAsFBX D",
                                                 L"_CmdExportAsImage D",
                                                 L"_CmdFileCloseAll D",
                                                 L"_CmdExportAsCSV D",
                                                 L"_CmdFileImport A",
                                                 L"_CmdFileNew A FileNew",
                                                 L"_CmdFileOpen A FileOpen",
                                                 L"_CmdFileSave D FileSave",
                                                 L"_CmdFileSaveAs D FileSaveAs",
                                                 L"_CmdOption A",
                                                 L"_CmdVersionInfo A",
                                                 L"_CmdDispDocPane A",
                                                 L"_CmdHelp A",
                                                 L"_CmdAddInManager A",
                                                 L"_CmdView3D D",
                                                 L"_CmdViewQuantity D",
                                                 L"_CmdViewPlan D",
                                                 L"_CmdViewSection D",
                                                 L"_CmdViewElevation D",
                                                 L"_CmdViewSearch D",
                                                 L"_CmdViewChange D",
                                                 L"_CmdProjChange D",
                                                 L"_CmdShadeModeChange D",
                                                 L"_CmdViewDiv D",
                                                 L"_CmdDispSetting D",
                                                 L"_CmdZoom D",
                                                 L"_CmdZoomWindow D",
                                                 L"_CmdRedraw D",
                                                 L"_CmdClipPlaneAdd D",
                                                 L"_CmdRegen D",
                                                 L"_CmdDelete D",
                                                 L"_CmdUndo D",
                                                 L"_CmdRedo D",
                                                 L"_CmdUndoMark D",
                                                 L"_CmdFilter D",
                                                 L"_CmdEditSelectAll D",
                                                 L"_CmdWindowCascade D",
                                                 L"_CmdWindowTileHorz D",
                                                 L"_CmdWindowTileVert D",
                                                 L"_CmdIFCExplore D",
                                                 L"_CmdHyperLink D",
                                                 L"_CmdIFCAddInstance D",
                                                 L"_CmdIfcHeaders D",
                                                 L"_CmdCreateIfcBuildingStorey D",
                                                 L"_CmdCreateIfcGrid D",
                                                 L"_CmdCreateIfcBuilding D",
                                                 L"_CmdCreateIfcSite D",
                                                 L"_CmdCreateFooting D",
                                                 L"_CmdCreateColumn D",
                                                 L"_CmdCreateBeam D",
                                                 L"_CmdCreateSlab D",
                                                 L"_CmdCreateWall D",
                                                 L"_CmdPropertyGridGroupPropertySelect D",
                                                 L"_CmdPropertyGridGroupPropertySelectNULL D",
                                                 L"_CmdPropertyGridGroupPropertyNew D",
                                                 L"_CmdPropertyGridGroupPropertyAddPrimitiveToList D",
                                                 L"_CmdPropertyGridGroupPropertyDelete D",
                                                 L"_CmdPropertyGridGroupPropertyChangeSelectType D",
                                                 L"_CmdPropertyGridGroupPropertyRemoveFromTheList D",
                                                 L"_CmdPropertyGridGroupPropertyCopyTypeName D",
                                                 L"_CmdPropertyGridGroupPropertyCopyDescription D",
                                                 L"_CmdPropertyGridNodesExpand D",
                                                 L"_CmdPropertyGridNodesCollapse D",
                                                 L"_CmdCollisionDetection A",
                                                 L"_CmdHotSpot A",
                                                 L"_CmdUnitTest A",
                                                 L"_CmdSaveAsImageBatch A",
                                                 L"_CmdDeleteUnitTest A",
                                                 L"_CmdSaveTakeOffAllAsUnitTest A",
                                                 L"_CmdShowInforAbout3DMeshes A"};

// The groups in document order with the number of commands each holds.
const std::vector<std::pair<std::wstring, size_t>> kGroups = {
    {L"System", 1}, {L"System", 1},           {L"Measure", 3},       {L"ViewTree", 2}, {L"File", 11},
    {L"Manage", 5}, {L"CreateView", 6},       {L"View", 9},          {L"Edit", 7},     {L"Window", 3},
    {L"Tools", 0},  {L"CreateIfcObject", 13}, {L"PropertyGrid", 11}, {L"仕掛り", 1},   {L"Debug", 6}};

// Each test gets a fresh fixture, so a manager is built anew for every case. The tests only read
// the table and look names up; no command is run through the manager.
class CommandTable : public ::testing::Test {
 protected:
  // Must stay declared before m_mgr: the manager is given pointers into it, and members are built
  // in declaration order and destroyed in reverse, so the hosts outlive the manager.
  COMMAND::RecordingHosts m_hosts;
  VelaCommandMgr m_mgr{&m_hosts.frame, &m_hosts.document, &m_hosts.view};

  // Steps from the table down through CommandMgr to Commands, whose children are the groups; the
  // commands are the children of those. Both elements must be present, since the lookups are
  // dereferenced directly. The reference is meant for use while the fixture's manager lives.
  const XMLIF::Element& Commands() const {
    return *m_mgr.GetTable()->FindElement(L"CommandMgr")->FindElement(L"Commands");
  }
};

// Turns one command element into the form of the kTableInOrder rows, so that a whole table can be
// compared as a list of strings. A command named _CmdViewID of type Document with the alias ID
// gives "_CmdViewID D ID".
std::wstring Describe(const XMLIF::Element& command) {
  std::wstring text = command.GetAttr(L"Name").Str();
  // A type other than the two known ones becomes a question mark in second place. No expected row
  // has that there, so a misspelt or absent type fails the comparison. The question mark in the
  // row of _CmdCommandList stands in third place and is its alias.
  text += command.GetAttr(L"Type") == L"Document" ? L" D" : command.GetAttr(L"Type") == L"Application" ? L" A" : L" ?";
  // A command without an Aliases element ends after its type letter. With several aliases, each is
  // appended behind a space in document order, so their order is compared too.
  if (const XMLIF::Element* aliases = command.FindElement(L"Aliases")) {
    for (const auto& alias : aliases->GetChildren()) text += L" " + alias->GetText().Str();
  }
  return text;
}

// The two lists complement each other. If _CmdVarList moved from the second System group to the
// first, the flat list of commands would be unchanged, but the counts would become 2 and 0 instead
// of 1 and 1. A new command therefore needs both a row in kTableInOrder and a higher count in
// kGroups.
TEST_F(CommandTable, HoldsTheCommandsInTheirGroupsAndOrder) {
  std::vector<std::wstring> commands;
  std::vector<std::pair<std::wstring, size_t>> groups;
  for (const auto& group : Commands().GetChildren()) {
    // The groups are kept as a sequence and not keyed by name, because System occurs twice. The
    // pair is added before the commands are read, so a group without commands, such as Tools, is
    // still recorded, with a count of 0.
    groups.emplace_back(group->GetAttr(L"Name").Str(), group->GetChildren().size());
    for (const auto& command : group->GetChildren()) commands.push_back(Describe(*command));
  }
  EXPECT_EQ(commands, kTableInOrder);
  EXPECT_EQ(groups, kGroups);
}

// Searches all commands and not just the two expected ones, so a description added to a third
// command also fails here until it is listed.
TEST_F(CommandTable, DescribesTheTwoTreeCommands) {
  std::vector<std::wstring> descriptions;
  for (const auto& group : Commands().GetChildren()) {
    for (const auto& command : group->GetChildren()) {
      // Most commands have no description and are skipped. One that has a Description must also
      // hold an EN element, whose text is read without a further check.
      if (const XMLIF::Element* description = command->FindElement(L"Description")) {
        descriptions.push_back(command->GetAttr(L"Name").Str() + L": " +
                               description->FindElement(L"EN")->GetText().Str());
      }
    }
  }
  EXPECT_EQ(descriptions,
            (std::vector<std::wstring>{
                L"_CmdViewTreeNodesExpand: The command allows you to expand the selected node recursively.",
                L"_CmdViewTreeNodesCollapse: The command allows you to collapse the selected node "
                L"recursively."}));
}

// The definitions come in another order than the document: _CmdAddInManager is the 23rd command of
// the document but the first definition, while _CmdCommandList goes from first to fourth.
TEST_F(CommandTable, DefinitionsAreSortedByNameWithUpperCaseFirst) {
  const auto& defs = m_mgr.GetCommandDefs();
  // The count is the sum of the counts in kGroups and changes with them. It is an assertion that
  // ends the test, because the fixed indexes below need at least four definitions.
  ASSERT_EQ(defs.size(), 79u);
  EXPECT_EQ(defs[0]->GetName(), L"_CmdAddInManager");
  EXPECT_EQ(defs[1]->GetName(), L"_CmdClipPlaneAdd");
  EXPECT_EQ(defs[2]->GetName(), L"_CmdCollisionDetection");
  EXPECT_EQ(defs[3]->GetName(), L"_CmdCommandList");
  std::vector<std::wstring> ifc;
  for (const auto& def : defs) {
    // The prefix is seven characters long and compared without regard to case, so both the IFC and
    // the Ifc spellings are collected. Names such as _CmdCreateIfcGrid are left out, as they only
    // contain it further on.
    if (def->GetName().Left(7).CompareNoCase(L"_CmdIfc") == 0) ifc.push_back(def->GetName().Str());
  }
  // The names are collected in the order of the definitions. The upper-case F has a lower
  // character code than f, which puts both IFC names before the Ifc one.
  EXPECT_EQ(ifc, (std::vector<std::wstring>{L"_CmdIFCAddInstance", L"_CmdIFCExplore", L"_CmdIfcHeaders"}));
  // Compares each definition with the one before it, hence the start at 1. The strict comparison
  // also rules out two definitions of the same name, which would compare as 0. A failure prints
  // the index of the later one.
  for (size_t i = 1; i < defs.size(); ++i) EXPECT_LT(defs[i - 1]->GetName().Compare(defs[i]->GetName()), 0) << i;
}

// One typed text with the results of both lookups. The two names agree when an alias was typed,
// but can differ in letter case when a command name was typed: _cmdundo finds the definition
// _CmdUndo, yet comes back as _cmdundo.
struct LookupCase {
  const wchar_t* typed;
  const wchar_t* definition;  // what FindCommandDef finds
  const wchar_t* name;        // what GetNameFromAlias gives
  int type;
};

// CommandTable supplies the manager and WithParamInterface adds GetParam, so the plain tests above
// can share the fixture without taking parameters.
class CommandTableLookup : public CommandTable, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(CommandTableLookup, FindsTheCommandAndItsName) {
  const LookupCase& c = GetParam();
  const CommandDef* def = m_mgr.FindCommandDef(c.typed);
  // Ends the case when nothing is found, since the next lines dereference the definition.
  ASSERT_NE(def, nullptr) << c.typed;
  EXPECT_EQ(def->GetName(), c.definition);
  EXPECT_EQ(def->GetType(), c.type);
  // Asks the manager with the typed text again, not with the definition's name, so the alias
  // lookup is checked on its own.
  EXPECT_EQ(m_mgr.GetNameFromAlias(c.typed), c.name);
}

// The aliases id, DIST and fileopen are typed in another case than the table's ID, Dist and
// FileOpen, which shows that aliases match without regard to case. The last row shows the same for
// a command name.
INSTANTIATE_TEST_SUITE_P(
    TypedNames, CommandTableLookup,
    ::testing::Values(LookupCase{L"?", L"_CmdCommandList", L"_CmdCommandList", CommandDef::kTypeApplication},
                      LookupCase{L"var", L"_CmdVarList", L"_CmdVarList", CommandDef::kTypeApplication},
                      LookupCase{L"id", L"_CmdViewID", L"_CmdViewID", CommandDef::kTypeDocument},
                      LookupCase{L"DIST", L"_CmdViewDist", L"_CmdViewDist", CommandDef::kTypeDocument},
                      LookupCase{L"fileopen", L"_CmdFileOpen", L"_CmdFileOpen", CommandDef::kTypeApplication},
                      // A name keeps the letter case it was typed in.
                      LookupCase{L"_cmdundo", L"_CmdUndo", L"_cmdundo", CommandDef::kTypeDocument}));

// A lookup needs the whole name or alias: _CmdFileOpe lacks only the last letter of _CmdFileOpen
// and still finds nothing, and neither does a text that merely begins with the alias "?".
TEST_F(CommandTable, UnknownNamesFindNothing) {
  for (const wchar_t* typed : {L"", L"Foo", L"_CmdFileOpe", L"?? "}) {
    EXPECT_EQ(m_mgr.FindCommandDef(typed), nullptr) << typed;
    // An unknown text comes back unchanged, just as a command name does. The result alone does not
    // tell whether the command exists; the null from FindCommandDef does.
    EXPECT_EQ(m_mgr.GetNameFromAlias(typed), typed);
  }
}

}  // namespace
