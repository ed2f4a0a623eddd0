// The command table: definitions read from the XML table, sorted case-sensitively, and looked up by name
// or alias ignoring case.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Lib3d/Base/Exception.h"
#include "Lib3d/XmlIFXml/XmlIF.h"
#include "TestCommand.h"

namespace COMMAND {
namespace {

// Reads the whole file in binary mode, so the parser gets the bytes without line-end translation.
std::unique_ptr<XMLIF::Element> ReadTable(const char* fileName) {
  std::ifstream in(std::string(KESTREL_TEST_DATA_DIR) + "/" + fileName, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return XMLIF::ReadFromXmlStr(text.str().c_str());
}

class CommandTable : public ::testing::Test {
 protected:
  // Declared before the manager, which is given pointers to the hosts: members are built in this
  // order and destroyed in reverse, so the hosts outlive it.
  RecordingHosts hosts;
  CommandMgr mgr{ReadTable("Commands.xml"), &hosts.frame, &hosts.document, &hosts.view};
};

TEST_F(CommandTable, DefinitionsAreSortedByNameWithUpperCaseFirst) {
  std::vector<CString> names;
  for (const auto& def : mgr.GetCommandDefs()) names.push_back(def->GetName());
  // Upper case F has a lower character code than f, so both _CmdIFC names come before
  // _CmdIfcHeaders.
  EXPECT_EQ(names, (std::vector<CString>{L"_CmdAddInManager", L"_CmdIFCAddInstance", L"_CmdIFCExplore",
                                         L"_CmdIfcHeaders", L"_CmdSecondDist", L"_CmdVarList", L"_CmdViewDist"}));
}

TEST_F(CommandTable, TypesAreReadIgnoringCase) {
  struct TypeCase {
    const wchar_t* name;
    int type;
  };
  for (const TypeCase& c : {TypeCase{L"_CmdViewDist", CommandMgr::CommandDef::kTypeDocument},
                            TypeCase{L"_CmdIfcHeaders", CommandMgr::CommandDef::kTypeDocument},
                            TypeCase{L"_CmdIFCExplore", CommandMgr::CommandDef::kTypeApplication},
                            TypeCase{L"_CmdIFCAddInstance", CommandMgr::CommandDef::kTypeOther}}) {
    const CommandMgr::CommandDef* def = mgr.FindCommandDef(c.name);
    // Stops the test on a missing definition, since the next lines dereference the pointer.
    ASSERT_NE(def, nullptr) << c.name;
    EXPECT_EQ(def->GetType(), c.type) << c.name;
    // Shows that the definition points at its own element, although sorting has moved it away from
    // document order.
    EXPECT_EQ(def->GetElement()->GetAttr(L"Name"), CString(c.name));
  }
}

TEST_F(CommandTable, NamesAndAliasesAreFoundIgnoringCase) {
  struct FindCase {
    const wchar_t* typed;
    const wchar_t* found;  // null: no definition
    const wchar_t* name;   // what GetNameFromAlias gives
  };
  // The two lookups differ on purpose. For "VAR" both reach _CmdVarList through the alias. For
  // "_cmdvarlist" FindCommandDef matches the name without regard to case, while GetNameFromAlias
  // looks at aliases alone and returns the text in the case typed. For "dist" the first takes
  // _CmdSecondDist, which sorts before _CmdViewDist, and the second takes _CmdViewDist, which
  // stands first in the document.
  for (const FindCase& c : {
           FindCase{L"VAR", L"_CmdVarList", L"_CmdVarList"},
           FindCase{L"_cmdvarlist", L"_CmdVarList", L"_cmdvarlist"},
           // Sorted order decides the lookup, document order the alias: both commands have the alias.
           FindCase{L"dist", L"_CmdSecondDist", L"_CmdViewDist"},
           FindCase{L"_CmdNone", nullptr, L"_CmdNone"},
           FindCase{L"", nullptr, L""},
       }) {
    const CommandMgr::CommandDef* def = mgr.FindCommandDef(c.typed);
    if (c.found == nullptr) {
      EXPECT_EQ(def, nullptr) << c.typed;
    } else {
      ASSERT_NE(def, nullptr) << c.typed;
      EXPECT_EQ(def->GetName(), CString(c.found)) << c.typed;
    }
    EXPECT_EQ(mgr.GetNameFromAlias(c.typed), CString(c.name)) << c.typed;
  }
}

TEST_F(CommandTable, AliasesAreKeptInDocumentOrder) {
  EXPECT_EQ(mgr.FindCommandDef(L"_CmdViewDist")->GetAliases(), std::vector<CString>{L"Dist"});
  EXPECT_TRUE(mgr.FindCommandDef(L"_CmdAddInManager")->GetAliases().empty());
}

// The three tables lack the Type, lack the Name, and hold two Aliases lists in one command. The
// constructor of the manager reads the definitions, so the assertion comes out of building it,
// before any lookup is made.
TEST(CommandTableFaults, ACommandWithoutTypeOrWithTwoAliasListsFailsTheReader) {
  for (const char* xml : {
           "<Root><CommandMgr><Commands><Group><Command Name='_CmdA'/></Group></Commands></CommandMgr></Root>",
           "<Root><CommandMgr><Commands><Group><Command Type='Document'/></Group></Commands></CommandMgr></Root>",
           "<Root><CommandMgr><Commands><Group><Command Name='_CmdA' Type='Document'><Aliases/><Aliases/>"
           "</Command></Group></Commands></CommandMgr></Root>",
       }) {
    RecordingHosts hosts;
    EXPECT_THROW(CommandMgr(XMLIF::ReadFromXmlStr(xml), &hosts.frame, &hosts.document, &hosts.view),
                 EXCEPTION::ExceptionAssert)
        << xml;
  }
}

// A null table is allowed: the list of definitions stays empty, and GetNameFromAlias tests the
// table before using it, so the text comes back unchanged.
TEST(CommandTableFaults, AManagerWithoutATableFindsNothing) {
  RecordingHosts hosts;
  CommandMgr mgr(nullptr, &hosts.frame, &hosts.document, &hosts.view);
  EXPECT_TRUE(mgr.GetCommandDefs().empty());
  EXPECT_EQ(mgr.FindCommandDef(L"var"), nullptr);
  EXPECT_EQ(mgr.GetNameFromAlias(L"var"), CString(L"var"));
}

}  // namespace
}  // namespace COMMAND
