// The context-menu tables of the GUI definition: their entries in document order, captions in the language of
// the time they are read, and entries with many items or none.
#include <gtest/gtest.h>

#include "App/VelaAppKey.h"
#include "App/VelaContextMenus.h"
#include "App/VelaTestContext.h"
#include "AppTestSupport.h"
#include "Lib3d/XmlIFXml/XmlIF.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/GlobalGuiDef.h"
#include "LibGlobal/SysValInt.h"

using namespace APPTEST;

namespace {

// Takes the first member of each pair in table order and keeps duplicates, so comparing the result
// with a list checks order and count as well as names.
std::vector<std::string> Keys(const VelaKeyedMenus& table) {
  std::vector<std::string> keys;
  for (const auto& [key, entries] : table) keys.push_back(Utf8(key));
  return keys;
}

TEST(ContextMenus, TheApplicationsTablesInDocumentOrder) {
  VelaTestContext context;
  const VelaContextMenus& menus = context.GetContextMenus();
  EXPECT_EQ(Keys(menus.m_treeNodeMenus),
            (std::vector<std::string>{"Project", "Views", "Plans", "Elevations", "Sections", "Quantities", "Searches",
                                      "Spread", "Misc"}));
  EXPECT_EQ(Keys(menus.m_ifcMenus), (std::vector<std::string>{"IfcProject", "IfcSite", "IfcBuilding",
                                                              "IfcBuildingStorey", "IfcProduct", "IfcRelationShip"}));
  // An ASSERT, since it ends the test before an index could run past the end of a shorter table.
  ASSERT_EQ(menus.m_exploreMenus.size(), 11u);
  // These pairs hold the command first and the caption second, the reverse of the tree node items
  // checked below.
  EXPECT_EQ(menus.m_exploreMenus[0], (std::pair<CString, CString>(L"_CmdPropertyGridNodesExpand", L"Expand(&E)")));
  // Index 7 is "Spread" in the key list above; its third item is read next.
  ASSERT_EQ(menus.m_treeNodeMenus[7].second.size(), 3u);
  EXPECT_EQ(menus.m_treeNodeMenus[7].second[2],
            (std::pair<CString, CString>(L"Export as CSV(&E)", L"_CmdExportAsCSV")));
}

TEST(ContextMenus, CaptionsAreThoseOfTheLanguageWhenRead) {
  VelaTestContext context;
  // 1 selects the Jap captions. It is set after the context was made, so only tables read from
  // here on are affected.
  GLOBAL::_GetSysVal<GLOBAL::SysValInt>(L"Language")->SetValue(1);
  // Reads the definition again instead of returning the context's table, which is why the two can
  // differ in language.
  const VelaKeyedMenus japanese = GetTreeNodeContextMenus();
  EXPECT_EQ(japanese[0].second[0].first, CString(L"展開(&E)"));
  EXPECT_EQ(japanese[0].second[0].second, CString(L"_CmdViewTreeNodesExpand"));
  // The context read its tables in English and keeps them.
  EXPECT_EQ(context.GetContextMenus().m_treeNodeMenus[0].second[0].first, CString(L"Expand(&E)"));
}

// Group and entry tags are matched exactly; every child of an entry is an item, whatever its tag.
TEST(ContextMenus, EntriesKeepTheirItemsInOrderAndMayHaveNone) {
  VelaTestContext context;
  GLOBAL::GlobalGuiDef& gui = *context.GetGlobal().m_pGuiDef;
  // The application's own definition goes first, so that the tables read below come from this XML
  // alone.
  gui.RemoveXmlDef(GetVelaAppKey());
  gui.AddXmlDef(GetVelaAppKey(), XMLIF::ReadFromXmlStr(R"(<Root>
      <TreeNodeContextMenus>
        <TreeNodeContextMenu viewType="A">
          <menu Eng="One" Jap="1" command="_Cmd1"/>
          <item Eng="Two" Jap="2" command="_Cmd2"/>
          <menu Eng="Three" Jap="3" command="_Cmd3"/>
        </TreeNodeContextMenu>
        <TreeNodeContextMenu viewType="B"/>
        <treenodecontextmenu viewType="C"/>
      </TreeNodeContextMenus>
      <treenodecontextmenus><TreeNodeContextMenu viewType="D"/></treenodecontextmenus>
      <TreeNodeContextMenus><TreeNodeContextMenu viewType="E"/></TreeNodeContextMenus>
    </Root>)"));
  const VelaKeyedMenus table = GetTreeNodeContextMenus();
  // A and B come from the first group and E from the second group of the same tag, appended in
  // document order. C is left out because its entry tag is in lower case, D because its group tag
  // is.
  EXPECT_EQ(Keys(table), (std::vector<std::string>{"A", "B", "E"}));
  ASSERT_EQ(table[0].second.size(), 3u);
  EXPECT_EQ(table[0].second[1], (std::pair<CString, CString>(L"Two", L"_Cmd2")));
  // B has no children but keeps its place in the table with an empty item list.
  EXPECT_TRUE(table[1].second.empty());
  // The XML has no group for the IFC menus: with a root present that gives an empty table, not a
  // failed assertion.
  EXPECT_TRUE(GetIFCContextMenues().empty());
}

// A missing definition is an error, unlike a missing group: the read stops at the assertion on
// "root" instead of returning an empty table.
TEST(ContextMenus, NoApplicationDefinitionFails) {
  VelaTestContext context;
  context.GetGlobal().m_pGuiDef->RemoveXmlDef(GetVelaAppKey());
  EXPECT_EQ(FailedAssertion([] { GetTreeNodeContextMenus(); }), "root");
}

}  // namespace
