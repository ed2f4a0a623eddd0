// The ribbon built from GUI definitions without a display: the application's own definition (ids from 7000,
// the application menu first, the command map, the four categories), captions by language, pictures and their
// sizes, icon names, unknown tags and combo boxes without items.
#include <gtest/gtest.h>

#include <memory>

#include "GetAppResources.h"
#include "Lib3d/Base/Exception.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Util/Resources.h"
#include "Lib3d/UtilWx/WxPictureDecoder.h"
#include "Lib3d/XmlIFXml/XmlIF.h"
#include "LibGlobal/GlobalGuiDef.h"
#include "LibGlobal/SysValInt.h"
#include "LibMfc/CommandIds.h"
#include "LibMfc/RibbonBuilder.h"
#include "LibMfc/Testing/RibbonRecorder.h"
#include "LibPlatform/Prompt.h"
#include "LibPlatform/TextConv.h"
#include "MfcTestSupport.h"

namespace {

using namespace MFCTEST;
using MFCTESTING::RibbonRecorder;

// Lines as one text, one line each, for readable comparisons.
std::string Joined(const std::vector<CString>& lines) {
  std::string text;
  for (const CString& line : lines) text += PLATFORM::WideToUtf8(line.View()) + "\n";
  return text;
}

// Stand in for the application object and an add-in, the keys of their definitions.
const int kApp = 0;
const int kAddIn = 0;

class RibbonBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UTIL::RegisterResources(GetAppResources());
    m_previousDecoder = UTIL::SetPictureDecoder(&m_decoder);
  }
  void TearDown() override { UTIL::SetPictureDecoder(m_previousDecoder); }

  GLOBAL::GlobalGuiDef& Gui() { return *m_global.Get().m_pGuiDef; }
  void AddAppDefinition() { Gui().AddXmlDef(&kApp, XMLIF::ReadFromXmlStr(UTIL::GetText(299).GetString())); }
  void AddDefinition(const void* key, const char* xml) { Gui().AddXmlDef(key, XMLIF::ReadFromXmlStr(xml)); }
  // Builds the ribbon of kApp's definition with a counter of its own, from 7000. The builder keeps the
  // parameters of the command map's records.
  void Build() {
    m_builder = std::make_unique<MFC::RibbonBuilder>(m_commands, m_nextId);
    m_builder->Build(Gui(), &kApp, m_sink);
  }
  void SetLanguage(int language) { GLOBAL::_GetSysVal<GLOBAL::SysValInt>(L"Language")->SetValue(language); }

  TestFolder m_folder;
  StartedGlobal m_global;
  UTIL::WxPictureDecoder m_decoder;
  UTIL::PictureDecoderIF* m_previousDecoder = nullptr;
  MFC::RibbonBuilder::CommandMap m_commands;
  int m_nextId = MFC::kCommandIdFirst;
  RibbonRecorder m_sink;
  std::unique_ptr<MFC::RibbonBuilder> m_builder;
};

TEST_F(RibbonBuilderTest, TheApplicationsDefinitionGivesIdsFrom7000WithTheApplicationMenuFirst) {
  AddAppDefinition();
  MFC::RibbonBuilder builder(m_commands, m_nextId);
  ASSERT_TRUE(builder.Build(Gui(), &kApp, m_sink));
  const auto large = [&](const wchar_t* name) { return CString(std::to_wstring(builder.GetLargeIconMap().at(name))); };
  const std::vector<CString> menu(m_sink.m_lines.begin(), m_sink.m_lines.begin() + 18);
  EXPECT_EQ(Joined(menu),
            Joined({
                L"appbutton 32x32 ファイル",
                L"menu {",
                L"button 7000 FileNew New(&N) -1/" + large(L"file32"),
                L"button 7001 FileOpen Open(&O) -1/" + large(L"open32"),
                L"button 7002 FileSave Save(&S) -1/" + large(L"save32"),
                L"button 7003 FileSaveAs SaveAs(&A) -1/" + large(L"saveas32"),
                L"separator",
                L"button 7004 _CmdExportAsSTL Export as STL file -1/" + large(L"FileSTL32"),
                L"button 7005 _CmdExportAsOBJ Export as OBJ file -1/" + large(L"FileOBJ32"),
                L"button 7006 _CmdExportAsFBX Export as FBX file -1/" + large(L"FileFBX32"),
                L"button 7007 _CmdExportAsImage Export as Image file -1/" + large(L"FileImage32"),
                L"button 7008 _CmdExportAsCSV Export quantity/search as CSV file -1/" + large(L"FileCSV32"),
                L"separator",
                L"button 7009 ClearReg Reset all settings(&C) -1/" + large(L"reset32"),
                L"button 7010 ChangeLangage Language(&L) -1/" + large(L"geo32"),
                L"button 7011 _CmdFileCloseAll Close All(&C) -1/-1",
                L"recent Recent files(&F)",
                L"exit 5006 Exit(&E) yes",
            }));
  EXPECT_EQ(m_sink.m_lines[18], CString(L"}"));
  // Exit shows the ninth small picture, which the application's list keeps for it.
  EXPECT_EQ(builder.GetSmallIconMap().at(L"exit16"), 8);
  // The categories follow, the first button of the ribbon after the last of the menu.
  EXPECT_EQ(m_sink.m_lines[19], CString(L"category Home {"));
  EXPECT_EQ(m_sink.m_lines[20], CString(L"panel File {"));
  EXPECT_EQ(m_sink.m_lines[21], L"button 7012 FileNew New " + std::to_wstring(builder.GetSmallIconMap().at(L"file16")) +
                                    L"/" + large(L"file32"));
  // Every id was taken once, in order, and the counter stands after the last.
  ASSERT_FALSE(m_commands.empty());
  EXPECT_EQ(m_commands.begin()->first, 7000u);
  EXPECT_EQ(m_commands.rbegin()->first, static_cast<unsigned>(m_nextId - 1));
  EXPECT_EQ(m_commands.size(), static_cast<size_t>(m_nextId - 7000));
}

TEST_F(RibbonBuilderTest, TheApplicationsRibbonHasItsFourCategoriesAndTheLibrariesNone) {
  AddAppDefinition();
  MFC::RibbonBuilder builder(m_commands, m_nextId);
  builder.Build(Gui(), &kApp, m_sink);
  std::vector<CString> categories;
  for (const CString& line : m_sink.m_lines)
    if (line.Find(L"category ") == 0) categories.push_back(line);
  EXPECT_EQ(Joined(categories),
            Joined({L"category Home {", L"category View {", L"category IFC {", L"category Option {"}));
  ASSERT_EQ(builder.GetCategoryRecords().size(), 4u);
  for (const auto& record : builder.GetCategoryRecords()) EXPECT_EQ(record.app, &kApp);
  EXPECT_EQ(builder.GetCategoryRecords()[1].category->GetAttr(L"Name"), CString(L"View"));
  // Every picture of the icon list was loaded once, in its size.
  EXPECT_EQ(builder.GetSmallImages().size(), builder.GetSmallIconMap().size());
  EXPECT_EQ(builder.GetLargeImages().size(), builder.GetLargeIconMap().size());
  for (const UTIL::Bitmap& picture : builder.GetLargeImages()) EXPECT_EQ(picture.GetBitsPerPixel(), 32);
  EXPECT_EQ(builder.GetSmallImages().front().GetWidth(), 16);
  EXPECT_EQ(builder.GetLargeImages().front().GetWidth(), 32);
}

TEST_F(RibbonBuilderTest, TheCommandMapHoldsNamesElementsAndTheComboBoxesParameter) {
  AddAppDefinition();
  Build();
  size_t combos = 0;
  for (size_t i = 0; i < m_sink.m_elements.size(); ++i) {
    const unsigned id = m_sink.m_elements[i];
    const MFC::CommandRecord& record = m_commands.at(id);
    EXPECT_EQ(record.element, &m_sink.m_elements[i]);
    if (record.params.empty()) continue;
    ++combos;
    ASSERT_EQ(record.params.size(), 1u);
    auto* index = dynamic_cast<PSET::PropertyInt*>(record.params[0]);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->GetValue(), -1);
  }
  EXPECT_EQ(combos, 3u);
  const auto view = m_sink.From(L"combo ");
  ASSERT_FALSE(view.empty());
  EXPECT_NE(view[0].Find(L" _CmdViewChange Fit|Home|+X|-X|+Y|-Y|+Z|-Z"), -1) << view[0].GetString();
  const unsigned comboId = static_cast<unsigned>(wcstoul(view[0].GetString() + 6, nullptr, 10));
  EXPECT_EQ(m_commands.at(comboId).name, CString(L"_CmdViewChange"));
  // The element a button gives is the one its record keeps, for buttons of the menu and of the ribbon.
  EXPECT_EQ(m_commands.at(7001).name, CString(L"FileOpen"));
  EXPECT_EQ(m_commands.at(7012).name, CString(L"FileNew"));
}

TEST_F(RibbonBuilderTest, CaptionsFollowTheLanguage) {
  AddAppDefinition();
  SetLanguage(1);
  Build();
  EXPECT_EQ(m_sink.m_lines[2], CString(L"button 7000 FileNew 新規作成(&N) -1/4"));  // file32 is the fifth large picture
  EXPECT_EQ(m_sink.From(L"recent")[0], CString(L"recent 最近使ったファイル(&F)"));
  EXPECT_EQ(m_sink.From(L"exit")[0], CString(L"exit 5006 終了(&E) yes"));
  EXPECT_EQ(m_sink.From(L"category")[0], CString(L"category ホーム {"));
  EXPECT_EQ(m_sink.From(L"category")[1], CString(L"panel ファイル {"));
  EXPECT_FALSE(m_sink.From(L"combo").empty());
  EXPECT_NE(m_sink.From(L"combo")[0].Find(L"全体表示|ホーム|+X"), -1);
}

// A small definition of the test's own, with pictures of the application's resources (3005 and 3012 are
// 16 x 16, 3006 and 3013 are 32 x 32).
constexpr const char* kSmallDefinition = R"(<Root>
  <Icons>
    <Icon Name="open16" Large="0" FromFile="0" ID="3005"/>
    <Icon Name="open32" Large="1" FromFile="0" ID="3006"/>
    <Icon Name="open16" Large="0" FromFile="0" ID="3012"/>
    <Icon Name="file32" Large="1" FromFile="0" ID="3013"/>
  </Icons>
  <ApplicationButton>
    <AppIcon FromFile="0" ID="3006"/>
    <Panel>
      <Button Name="FileOpen" Eng="Open" Jap="開く" IconSmall="open16" IconLarge="open32"/>
    </Panel>
  </ApplicationButton>
  <Ribbon>
    <Category Eng="Home" Jap="ホーム">
      <Panel Eng="Tools" Jap="ツール">
        <Button Name="NoPictures" Eng="None" Jap="なし" IconLarge="-1"/>
        <Button Name="EmptyNames" Eng="Empty" Jap="空" IconSmall="" IconLarge=""/>
        <Button Name="Duplicate" Eng="Dup" Jap="重複" IconSmall="open16" IconLarge="file32"/>
        <Gallery Name="Unknown"/>
        <Separator/>
        <ComboBox Name="Empty"/>
        <Button Name="After" Eng="After" Jap="後" IconSmall="open16"/>
      </Panel>
    </Category>
  </Ribbon>
</Root>)";

TEST_F(RibbonBuilderTest, PicturesIconNamesUnknownTagsAndEmptyComboBoxes) {
  AddDefinition(&kApp, kSmallDefinition);
  PLATFORM::ScriptedPrompt prompt;
  prompt.Answer(IDOK);
  MFC::RibbonBuilder builder(m_commands, m_nextId);
  builder.Build(Gui(), &kApp, m_sink);
  // A second picture under a known name is loaded, but the name keeps the index of its first.
  EXPECT_EQ(builder.GetSmallImages().size(), 2u);
  EXPECT_EQ(builder.GetSmallIconMap().at(L"open16"), 0);
  EXPECT_EQ(builder.GetLargeIconMap().at(L"file32"), 1);
  EXPECT_EQ(Joined(m_sink.From(L"panel Tools")), Joined({
                                                     L"panel Tools {",
                                                     L"button 7001 NoPictures None -1/-1",
                                                     L"button 7002 EmptyNames Empty -1/-1",
                                                     L"button 7003 Duplicate Dup 0/1",
                                                     L"separator",
                                                     L"combo 7004 Empty ",
                                                     L"button 7005 After After 0/-1",
                                                     L"}",
                                                     L"}",
                                                 }));
  // The unknown tag was reported and skipped; the fill went on.
  ASSERT_EQ(prompt.GetAsked().size(), 1u);
  EXPECT_EQ(prompt.GetAsked()[0].text, CString(L"There's no \"Gallery\" in GUI parts."));
  EXPECT_EQ(prompt.GetAsked()[0].type, static_cast<unsigned>(MB_OK));
  // No pictures for a button without icon names; its picture pointers are null.
  EXPECT_EQ(m_sink.m_buttons[1].small, nullptr);
  EXPECT_EQ(m_sink.m_buttons[1].large, nullptr);
  ASSERT_NE(m_sink.m_buttons[3].small, nullptr);
  EXPECT_EQ(m_sink.m_buttons[3].small->GetWidth(), 16);
  // The combo box without items has no entries and no selection.
  auto* index = dynamic_cast<PSET::PropertyInt*>(m_commands.at(7004).params.at(0));
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->GetValue(), -1);
  // The application button's picture came from its AppIcon.
  EXPECT_EQ(m_sink.m_lines[0], CString(L"appbutton 32x32 ファイル"));
}

// Definitions that fail the build, with the expression of the assertion.
struct FailingDefinition {
  const char* name;
  const char* xml;
  const wchar_t* expression;
};

class RibbonBuilderFailures : public RibbonBuilderTest, public ::testing::WithParamInterface<FailingDefinition> {};

TEST_P(RibbonBuilderFailures, AssertWhileTheRibbonIsBuilt) {
  AddDefinition(&kApp, GetParam().xml);
  try {
    Build();
    ADD_FAILURE() << "no assertion";
  } catch (const EXCEPTION::ExceptionAssert& e) {
    EXPECT_NE(e.GetMessage().Find(CString(L"Expression=[") + GetParam().expression + L"]"), -1)
        << e.GetMessage().GetString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Definitions, RibbonBuilderFailures,
    ::testing::Values(
        FailingDefinition{"MissingIcon",
                          R"(<Root><Icons/><ApplicationButton/><Ribbon><Category Eng="A" Jap="A"><Panel Eng="P" Jap="P">
                             <Button Name="X" Eng="X" Jap="X" IconLarge="nowhere32"/></Panel></Category></Ribbon></Root>)",
                          L"FALSE"},
        FailingDefinition{"SmallPictureAsLarge",
                          R"(<Root><Icons><Icon Name="a" Large="1" FromFile="0" ID="3005"/></Icons><Ribbon/></Root>)",
                          L"32 == w"},
        FailingDefinition{"LargePictureAsSmall",
                          R"(<Root><Icons><Icon Name="a" Large="0" FromFile="0" ID="3006"/></Icons><Ribbon/></Root>)",
                          L"16 == w"},
        FailingDefinition{"MissingApplicationButtonPicture",
                          R"(<Root><Icons/><ApplicationButton><AppIcon FromFile="1" Path="/nonexistent/app.png"/>
                             </ApplicationButton><Ribbon/></Root>)",
                          L"m_Image.Load(strFileName)"},
        FailingDefinition{"MissingPictureFile",
                          R"(<Root><Icons><Icon Name="a" Large="0" FromFile="1" Path="/nonexistent/a.png"/></Icons>
                             <Ribbon/></Root>)",
                          L"FALSE"}),
    [](const ::testing::TestParamInfo<FailingDefinition>& info) { return std::string(info.param.name); });

// The application button's picture file may hold 819200 bytes at the most.
TEST_F(RibbonBuilderTest, AnApplicationButtonPictureFileAboveItsLimitIsRefused) {
  const fs::path big = m_folder.Work() / "app.png";
  WriteFile(big, std::string(819201, 'x'));
  const std::string xml = "<Root><Icons/><ApplicationButton><AppIcon FromFile=\"1\" Path=\"" + big.string() +
                          "\"/></ApplicationButton><Ribbon/></Root>";
  AddDefinition(&kApp, xml.c_str());
  try {
    Build();
    ADD_FAILURE() << "no assertion";
  } catch (const EXCEPTION::ExceptionAssert& e) {
    EXPECT_NE(e.GetMessage().Find(L"Expression=[m_Image.Load(strFileName)]"), -1) << e.GetMessage().GetString();
  }
}

TEST_F(RibbonBuilderTest, PictureSizesAreCheckedOneByOne) {
  MFC::RibbonBuilder builder(m_commands, m_nextId);
  EXPECT_EQ(builder.AddLargeImageFileSub(UTIL::Bitmap(32, 32, 24)), 0);
  EXPECT_EQ(builder.AddSmallImageFileSub(UTIL::Bitmap(16, 16, 32)), 0);
  const std::vector<std::pair<std::function<void()>, const wchar_t*>> cases = {
      {[&] { builder.AddLargeImageFileSub(UTIL::Bitmap(32, 16, 24)); }, L"32 == h"},
      {[&] { builder.AddSmallImageFileSub(UTIL::Bitmap(16, 32, 24)); }, L"16 == h"},
      {[&] { builder.AddSmallImageFileSub(UTIL::Bitmap(32, 32, 24)); }, L"16 == w"},
  };
  for (const auto& [call, expression] : cases) {
    try {
      call();
      ADD_FAILURE() << "no assertion for " << CStringA(expression).GetString();
    } catch (const EXCEPTION::ExceptionAssert& e) {
      EXPECT_NE(e.GetMessage().Find(expression), -1) << e.GetMessage().GetString();
    }
  }
  // A picture without alpha is stored with 32 bits, black transparent.
  EXPECT_EQ(builder.GetLargeImages()[0].GetBitsPerPixel(), 32);
}

// The application's definition first, then the others in the order they were registered; an application
// without a definition gets no ribbon.
TEST_F(RibbonBuilderTest, DefinitionsInOrderTheApplicationsFirst) {
  AddDefinition(&kAddIn, R"(<Root><Icons/><Ribbon><Category Eng="AddIn" Jap="AddIn"/></Ribbon></Root>)");
  AddDefinition(&kApp, R"(<Root><Icons/><Ribbon><Category Eng="App" Jap="App"/></Ribbon></Root>)");
  MFC::RibbonBuilder none(m_commands, m_nextId);
  const int other = 0;
  EXPECT_FALSE(none.Build(Gui(), &other, m_sink));
  EXPECT_TRUE(m_sink.m_lines.empty());
  MFC::RibbonBuilder builder(m_commands, m_nextId);
  EXPECT_TRUE(builder.Build(Gui(), &kApp, m_sink));
  EXPECT_EQ(Joined(m_sink.m_lines), Joined({L"category App {", L"}", L"category AddIn {", L"}"}));
  ASSERT_EQ(builder.GetCategoryRecords().size(), 2u);
  EXPECT_EQ(builder.GetCategoryRecords()[1].app, &kAddIn);
}

}  // namespace
