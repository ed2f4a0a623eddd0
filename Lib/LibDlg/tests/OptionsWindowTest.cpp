// The options, log and language dialogs on the screen, answered by the tests through the modal answerer: the tree
// of groups and their grids, checks before leaving a group or closing, the write-back, captions in both
// languages, the font row answered in the toolkit's font chooser, and screenshots of each dialog and of the file
// dialog.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combo.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/fontdlg.h>
#include <wx/propgrid/editors.h>
#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "Lib3d/Base/Exception.h"
#include "Lib3d/Util/RegHelper.h"
#include "Lib3d/Util/UtilComCommon.h"
#include "Lib3d/XmlIFXml/Element.h"
#include "Lib3d/XmlIFXml/XmlIF.h"
#include "LibDlg/BuiltInDialogs.h"
#include "LibDlg/DlgFile.h"
#include "LibDlg/DlgLang.h"
#include "LibDlg/DlgLog.h"
#include "LibDlg/DlgOption.h"
#include "LibDlg/DlgPlacement.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/GlobalSysValContainer.h"
#include "LibGlobal/SysValBool.h"
#include "LibGlobal/SysValFont.h"
#include "LibGlobal/SysValHelper.h"
#include "LibGlobal/SysValInt.h"
#include "LibGlobal/SysValPoint.h"
#include "LibGlobal/SysValReal.h"
#include "LibGlobal/SysValStr.h"
#include "LibMfc/MfcPropertyGridProperty.h"
#include "LibMfc/PropertyGridCtrlForSysval.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibMfc/WxPrompt.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/Prompt.h"
#include "LibPlatform/TextConv.h"
#include "LibPlatform/Variant.h"
#include "LibUnitTest/Prerequisite.h"
#include "LibUnitTest/SettingsOnDisk.h"
#include "LibUnitTest/TempXdg.h"

namespace {

// Every type of variable; a group with variables only in its sub-group; a group without any; an integer with a
// range and a flag whose value has no item, each in a group of its own.
const char kDefs[] = R"xml(<?xml version="1.0" encoding="utf-8"?>
<Root>
  <Group Name="TAll" Eng="Every type" Jap="すべての型">
    <SysVal Name="TO_Bool" Type="Bool" Value="1" Eng="Switch" Jap="スイッチ" EngExp="On or off." JapExp="オンかオフ。"/>
    <SysVal Name="TO_Int" Type="Int" Value="5" Eng="Number" Jap="数" EngExp="" JapExp=""/>
    <SysVal Name="TO_Flg" Type="Flg" Value="1" Eng="Style" Jap="スタイル" EngExp="" JapExp="">
      <Item Value="1" Eng="Normal" Jap="標準"/>
      <Item Value="2" Eng="Tab" Jap="タブ"/>
    </SysVal>
    <SysVal Name="TO_Color" Type="Color" Value="teal" Eng="Colour" Jap="色" EngExp="" JapExp=""/>
    <SysVal Name="TO_Real" Type="Real" Value="2.5" Range="[0, 100]" Eng="Length" Jap="長さ" EngExp="" JapExp=""/>
    <SysVal Name="TO_Str" Type="Str" Value="text" Eng="Text" Jap="文字" EngExp="" JapExp=""/>
    <SysVal Name="TO_File" Type="FilePath" Value="/tmp/a.ifc" Filter="IFC file (*.ifc)|*.ifc|" Eng="File" Jap="ファイル" EngExp="" JapExp=""/>
    <SysVal Name="TO_Folder" Type="FolderPath" Value="/tmp" Eng="Folder" Jap="フォルダー" EngExp="" JapExp=""/>
    <SysVal Name="TO_Font" Type="Font" Value="21" Eng="Font" Jap="フォント" EngExp="" JapExp=""/>
    <SysVal Name="TO_Pt2" Type="Pt2d" Value="1,2" Eng="Point" Jap="点" EngExp="" JapExp=""/>
    <SysVal Name="TO_Pt3" Type="Pt3d" Value="1,2,3" Eng="Point 3D" Jap="3D点" EngExp="" JapExp=""/>
    <SysVal Name="TO_M2" Type="Matrix2d" Value="1,2,3,4,5,6,7,8,9" Eng="Matrix" Jap="行列" EngExp="" JapExp=""/>
    <SysVal Name="TO_M3" Type="Matrix3d" Value="1,0,0,5,0,1,0,6,0,0,1,7,0,0,0,1" Eng="Matrix 3D" Jap="3D行列" EngExp="" JapExp=""/>
  </Group>
  <Group Name="TParent" Eng="Only below" Jap="下だけ">
    <Group Name="TChild" Eng="Child" Jap="子">
      <SysVal Name="TO_Child" Type="Bool" Value="0" Eng="Child switch" Jap="子スイッチ" EngExp="" JapExp=""/>
    </Group>
  </Group>
  <Group Name="TEmpty" Eng="Nothing" Jap="なし"/>
  <Group Name="TRange" Eng="Ranged" Jap="範囲">
    <SysVal Name="TO_Count" Type="Int" Value="5" Range="[1, 10]" Eng="Count" Jap="数量" EngExp="" JapExp=""/>
  </Group>
  <Group Name="TNoItem" Eng="Without item" Jap="項目なし">
    <SysVal Name="TO_Lost" Type="Flg" Value="1" Eng="Lost" Jap="失" EngExp="" JapExp="">
      <Item Value="0" Eng="Zero" Jap="ゼロ"/>
    </SysVal>
  </Group>
</Root>)xml";

const int kTestDefs = 0;

// Answers the modal runs of the dialogs for the life of the object.
using Answer = DLG::ModalAnswerScope;

class DialogsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    KESTREL_REQUIRE(MFCTESTING::StartUserInterface(), "a display for the windows (scripts/test starts Xvfb)");
    UTIL::RegHelper::s_bClearAll = false;
    try {
      m_global = std::make_unique<GLOBAL::Global>();
      m_global->Initialize({});
      m_global->m_pSysValContainer->AddXmlDef(&kTestDefs, XMLIF::ReadFromXmlStr(kDefs));
    } catch (const GE3D::Exception& e) {
      FAIL() << PLATFORM::WideToUtf8(e.GetMessage().View());
    }
    m_defs = m_global->m_pSysValContainer->FindXmlDef(&kTestDefs);
  }
  void TearDown() override { m_global.reset(); }

  std::vector<XMLIF::Element*> Groups(std::initializer_list<const wchar_t*> names) const {
    std::vector<XMLIF::Element*> groups;
    for (const wchar_t* name : names) {
      for (const auto& child : m_defs->GetChildren()) {
        if (child->GetAttr(L"Name") == name) groups.push_back(child.get());
      }
    }
    return groups;
  }
  // The top-level groups of the libraries' own definitions.
  std::vector<XMLIF::Element*> ShippedGroups() const {
    std::vector<XMLIF::Element*> groups;
    for (const auto& child : m_global->m_pSysValContainer->FindXmlDef(nullptr)->GetChildren()) {
      if (child->GetTag() == L"Group") groups.push_back(child.get());
    }
    return groups;
  }
  template <class T>
  static T* Var(const wchar_t* name) {
    return GLOBAL::_GetSysVal<T>(name);
  }
  // Shows the dialog, waits until it is on the screen and compares it with the expected picture.
  static void ExpectScreenshot(wxWindow* dialog, const std::string& name) {
    dialog->Show();
    MFCTESTING::PumpUntil([dialog] { return dialog->IsShownOnScreen(); });
    MFCTESTING::Pump(300);
    EXPECT_TRUE(MFCTESTING::MatchesScreenshot(MFCTESTING::CaptureWindow(dialog),
                                              std::string(KESTREL_TEST_DATA_DIR) + "/screens/" + name + ".png"));
  }

  LIBUNITTEST::TempXdg m_folders{"libdlg"};
  std::unique_ptr<GLOBAL::Global> m_global;
  XMLIF::Element* m_defs = nullptr;
};

using OptionsWindow = DialogsWindow;

MFC::PropertyGridCtrlForOptionDlg* ShownGrid(DLG::DlgOptionImp& dialog) {
  return dialog.GetShownItem().IsOk() ? dialog.GetGrid(dialog.GetGroup(dialog.GetShownItem())) : nullptr;
}

TEST_F(OptionsWindow, TheTreeMirrorsTheGroupsAndShowsTheFirstGroupsGrid) {
  const std::vector<XMLIF::Element*> groups = Groups({L"TAll", L"TParent", L"TEmpty"});
  DLG::DlgOption option(groups);
  DLG::DlgOptionImp& dialog = option.GetImp();
  Answer answer([&](DLG::DlgCommon&) -> int {
    wxTreeCtrl* tree = dialog.GetTree();
    wxTreeItemIdValue cookie;
    std::vector<wxString> top;
    for (wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie); item.IsOk();
         item = tree->GetNextChild(tree->GetRootItem(), cookie))
      top.push_back(tree->GetItemText(item));
    EXPECT_EQ(top, (std::vector<wxString>{"Every type", "Only below", "Nothing"}));
    const wxTreeItemId parent = dialog.GetItem(groups[1]);
    EXPECT_EQ(tree->GetChildrenCount(parent, false), 1u);
    EXPECT_EQ(tree->GetItemText(tree->GetFirstChild(parent, cookie)), "Child");
    // The first group is selected and its grid alone is shown, with one row per variable under its group row.
    EXPECT_EQ(dialog.GetShownItem(), dialog.GetItem(groups[0]));
    MFC::PropertyGridCtrlForOptionDlg* grid = ShownGrid(dialog);
    EXPECT_TRUE(grid->IsShown());
    EXPECT_FALSE(dialog.GetGrid(groups[1])->IsShown());
    EXPECT_EQ(grid->GetItemMap().size(), 13u);
    EXPECT_EQ(grid->GetGrid()->GetRoot()->GetChildCount(), 1u);
    EXPECT_EQ(grid->GetGrid()->GetRoot()->Item(0)->GetLabel(), "Every type");
    EXPECT_EQ(grid->GetGrid()->GetRoot()->Item(0)->GetChildCount(), 13u);
    // The description box shows the name and the explanation.
    EXPECT_EQ(grid->FindItem(L"TO_Bool")->GetHelpString(), "Name=[TO_Bool]\r\nDesc=[On or off.]\r\n");
    EXPECT_EQ(grid->FindItem(L"TO_Flg")->GetValueAsString(), "Normal");
    EXPECT_EQ(grid->FindItem(L"TO_Pt3")->GetChildCount(), 3u);
    EXPECT_EQ(grid->FindItem(L"TO_M3")->GetChildCount(), 16u);
    EXPECT_TRUE(grid->FindItem(L"TO_M2")->Item(5)->GetLabel().StartsWith("1,2"));

    // Variables only in a sub-group: its grid shows its group row alone.
    tree->SelectItem(parent);
    EXPECT_EQ(dialog.GetShownItem(), parent);
    EXPECT_TRUE(dialog.GetGrid(groups[1])->IsShown());
    EXPECT_FALSE(grid->IsShown());
    EXPECT_EQ(dialog.GetGrid(groups[1])->GetGrid()->GetRoot()->Item(0)->GetChildCount(), 0u);
    // No variable anywhere below: the grid before stays and so does the shown item.
    tree->SelectItem(dialog.GetItem(groups[2]));
    EXPECT_EQ(dialog.GetShownItem(), parent);
    EXPECT_TRUE(dialog.GetGrid(groups[1])->IsShown());
    return dialog.PressButton(wxID_CANCEL);
  });
  EXPECT_EQ(option.DoModal(), wxID_CANCEL);
}

TEST_F(OptionsWindow, AValueOutOfItsRangeKeepsTheDialogOpenAndCancelKeepsTheOldValue) {
  DLG::DlgOption option(Groups({L"TRange", L"TAll"}));
  DLG::DlgOptionImp& dialog = option.GetImp();
  PLATFORM::ScriptedPrompt prompt;
  Answer answer([&](DLG::DlgCommon&) -> int {
    MFC::PropertyGridCtrlForOptionDlg* grid = ShownGrid(dialog);
    wxPGProperty* count = grid->FindItem(L"TO_Count");
    grid->GetGrid()->ChangePropertyValue(count, 11L);
    prompt.Answer(IDOK);
    EXPECT_EQ(dialog.PressButton(wxID_OK), 0) << "the dialog closed";
    EXPECT_EQ(grid->GetGrid()->GetSelection(), count);
    // Leaving the group is refused after the same message.
    prompt.Answer(IDOK);
    dialog.GetTree()->SelectItem(dialog.GetItem(Groups({L"TAll"})[0]));
    EXPECT_EQ(dialog.GetShownItem(), dialog.GetItem(Groups({L"TRange"})[0]));
    return dialog.PressButton(wxID_CANCEL);
  });
  EXPECT_EQ(option.DoModal(), wxID_CANCEL);
  ASSERT_EQ(prompt.GetAsked().size(), 2u);
  for (const auto& asked : prompt.GetAsked()) {
    EXPECT_EQ(asked.text.Find(L"[Count]\r\n"), 0) << asked.text.GetString();
    EXPECT_NE(asked.text.Find(L"1"), -1);
    EXPECT_NE(asked.text.Find(L"10"), -1);
    EXPECT_EQ(asked.type, MB_OK | MB_ICONINFORMATION);
  }
  EXPECT_EQ(Var<GLOBAL::SysValInt>(L"TO_Count")->GetValue(), 5);
}

TEST_F(OptionsWindow, OkWritesTheEditedValuesAndLeavesTheOthersAsTheyWere) {
  const int colour = Var<GLOBAL::SysValColor>(L"TO_Color")->GetValue();
  DLG::DlgOption option(Groups({L"TAll", L"TParent"}));
  DLG::DlgOptionImp& dialog = option.GetImp();
  Answer answer([&](DLG::DlgCommon&) -> int {
    MFC::PropertyGridCtrlForOptionDlg* grid = ShownGrid(dialog);
    wxPropertyGrid* page = grid->GetGrid();
    page->ChangePropertyValue(grid->FindItem(L"TO_Int"), 42L);
    page->ChangePropertyValue(grid->FindItem(L"TO_Flg"), 1L);   // the second entry: Tab
    page->ChangePropertyValue(grid->FindItem(L"TO_Bool"), 1L);  // No
    page->ChangePropertyValue(grid->FindItem(L"TO_Pt3")->Item(2), 9.5);
    page->ChangePropertyValue(grid->FindItem(L"TO_M2")->Item(4), -1.0);
    // A font chosen with a character height: stored with a positive height, with its colour.
    auto* font = dynamic_cast<MFC::SysValFontProperty*>(grid->FindItem(L"TO_Font"));
    if (!font) return wxID_CANCEL;
    LOGFONTW chosen = font->GetLogFont();
    chosen.lfHeight = -17;
    font->SetLogFont(chosen);
    wxVariant colour;
    colour << wxColour(0x10, 0x20, 0x30);
    page->ChangePropertyValue(font->Item(0), colour);
    page->ChangePropertyValue(font, font->GetValue());
    return dialog.PressButton(wxID_OK);
  });
  EXPECT_EQ(option.DoModal(), wxID_OK);
  EXPECT_EQ(Var<GLOBAL::SysValInt>(L"TO_Int")->GetValue(), 42);
  EXPECT_EQ(Var<GLOBAL::SysValFlg>(L"TO_Flg")->GetValue(), 2);
  EXPECT_FALSE(Var<GLOBAL::SysValBool>(L"TO_Bool")->GetValue());
  EXPECT_EQ(Var<GLOBAL::SysValPt3d>(L"TO_Pt3")->GetValue().z, 9.5);
  EXPECT_EQ(Var<GLOBAL::SysValMatrix2d>(L"TO_M2")->GetValue().entry[1][1], -1.0);
  EXPECT_EQ(Var<GLOBAL::SysValColor>(L"TO_Color")->GetValue(), colour);
  EXPECT_EQ(Var<GLOBAL::SysValStr>(L"TO_Str")->GetValue(), CString(L"text"));
  LOGFONTW stored;
  int storedColour = 0;
  Var<GLOBAL::SysValFont>(L"TO_Font")->GetFont(stored, storedColour);
  EXPECT_EQ(stored.lfHeight, 17);
  EXPECT_EQ(storedColour, 0x302010);
  EXPECT_FALSE(Var<GLOBAL::SysValBool>(L"TO_Child")->GetValue());
}

// What the user types into a row's field is taken as a chosen value is: a colour typed as "(R,G,B)", and a number
// still in its field when OK (or Enter, which presses it) ends the dialog. The colour list speaks the interface's
// language.
TEST_F(OptionsWindow, TypedValuesAreStoredAlsoWhenOkEndsTheEditAndTheColourListIsInTheLanguage) {
  DLG::DlgOption option(Groups({L"TAll"}));
  DLG::DlgOptionImp& dialog = option.GetImp();
  std::vector<std::string> labels;
  bool typed = true;
  Answer answer([&](DLG::DlgCommon&) -> int {
    MFC::PropertyGridCtrlForOptionDlg* grid = ShownGrid(dialog);
    wxPropertyGrid* page = grid->GetGrid();
    wxPGProperty* colour = grid->FindItem(L"TO_Color");
    for (unsigned i = 0; i < colour->GetChoices().GetCount(); ++i)
      labels.push_back(colour->GetChoices().GetLabel(i).utf8_string());
    const auto type = [&](wxPGProperty* row, const char* text) {
      page->SelectProperty(row, true);
      auto* field = dynamic_cast<wxTextEntry*>(page->GetEditorControl());
      if (!field || !field->IsEditable()) return false;
      field->ChangeValue(text);
      page->EditorsValueWasModified();
      return true;
    };
    typed = type(colour, "(200,220,255)") && page->CommitChangesFromEditor() && type(grid->FindItem(L"TO_Int"), "77");
    return dialog.PressButton(wxID_OK);
  });
  EXPECT_EQ(option.DoModal(), wxID_OK);
  EXPECT_TRUE(typed) << "the colour and the number rows take typed text";
  EXPECT_EQ(Var<GLOBAL::SysValColor>(L"TO_Color")->GetValue(), 200 | (220 << 8) | (255 << 16));
  EXPECT_EQ(Var<GLOBAL::SysValInt>(L"TO_Int")->GetValue(), 77) << "the open edit is taken before the dialog closes";
  EXPECT_EQ(labels, (std::vector<std::string>{"Default", "Other..."}));
}

// Escape on the colour row's open list closes the list only: the dialog stays and a number committed before (as
// Enter commits it) is stored by OK. Escape without an open list still cancels the dialog.
TEST_F(OptionsWindow, EscapeOnAnOpenListClosesTheListOnlyAndKeepsWhatWasEntered) {
  const auto escape = [](wxWindow* target) {
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    key.SetEventObject(target);
    target->GetEventHandler()->ProcessEvent(key);
  };
  {
    DLG::DlgOption option(Groups({L"TAll"}));
    DLG::DlgOptionImp& dialog = option.GetImp();
    bool listShown = false;
    bool listClosed = false;
    bool dialogStayed = false;
    Answer answer([&](DLG::DlgCommon&) -> int {
      dialog.Show();
      MFCTESTING::PumpUntil([&] { return dialog.IsShownOnScreen(); });
      MFC::PropertyGridCtrlForOptionDlg* grid = ShownGrid(dialog);
      wxPropertyGrid* page = grid->GetGrid();
      page->SelectProperty(grid->FindItem(L"TO_Int"), true);
      if (auto* field = dynamic_cast<wxTextEntry*>(page->GetEditorControl())) {
        field->ChangeValue("460");
        page->EditorsValueWasModified();
        page->CommitChangesFromEditor();
      }
      page->SelectProperty(grid->FindItem(L"TO_Color"), true);
      auto* combo = dynamic_cast<wxComboCtrl*>(page->GetEditorControl());
      if (!combo) return wxID_ABORT;
      combo->Popup();
      listShown = MFCTESTING::PumpUntil([combo] { return combo->IsPopupShown(); }, 2000);
      // The key as the combo's field gets it: it goes up to the dialog.
      escape(combo->GetTextCtrl() ? static_cast<wxWindow*>(combo->GetTextCtrl()) : combo);
      MFCTESTING::Pump(50);
      listClosed = !combo->IsPopupShown();
      dialogStayed = dialog.IsShown();
      return dialog.PressButton(wxID_OK);
    });
    EXPECT_EQ(option.DoModal(), wxID_OK);
    EXPECT_TRUE(listShown);
    EXPECT_TRUE(listClosed);
    EXPECT_TRUE(dialogStayed);
    EXPECT_EQ(Var<GLOBAL::SysValInt>(L"TO_Int")->GetValue(), 460);
  }
  DLG::DlgOption option(Groups({L"TAll"}));
  DLG::DlgOptionImp& dialog = option.GetImp();
  Answer answer([&](DLG::DlgCommon&) -> int {
    dialog.Show();
    MFCTESTING::PumpUntil([&] { return dialog.IsShownOnScreen(); });
    escape(&dialog);
    return dialog.IsShown() ? wxID_ABORT : dialog.GetReturnCode();
  });
  EXPECT_EQ(option.DoModal(), wxID_CANCEL);
}

// The toolkit's own dialogs (the font chooser, the file chooser) are not among wx's top windows: they are found
// and answered through the toolkit's functions, looked up at run time.
struct Toolkit {
  struct List {
    void* data;
    List* next;
    List* prev;
  };
  struct Rectangle {
    int x, y, width, height;
  };
  template <class F>
  static F* Function(const char* name) {
    auto* function = reinterpret_cast<F*>(dlsym(RTLD_DEFAULT, name));
    if (!function) ADD_FAILURE() << "the toolkit has no " << name;
    return function;
  }
  // The shown dialog of the toolkit class (such as "GtkFontChooserDialog"), or null.
  static void* ShownDialog(const std::string& typeName) {
    auto* topLevels = Function<List*()>("gtk_window_list_toplevels");
    auto* nameOf = Function<const char*(void*)>("g_type_name_from_instance");
    auto* freeList = Function<void(List*)>("g_list_free");
    auto* mapped = Function<int(void*)>("gtk_widget_get_mapped");
    if (!topLevels || !nameOf || !freeList || !mapped) return nullptr;
    void* found = nullptr;
    List* windows = topLevels();
    for (List* item = windows; item; item = item->next) {
      if (typeName == nameOf(item->data) && mapped(item->data)) found = item->data;
    }
    freeList(windows);
    return found;
  }
  // Ends the dialog as its button of the response does (OK -5, Cancel -6).
  static void Respond(void* dialog, int response) {
    if (auto* respond = Function<void(void*, int)>("gtk_dialog_response")) respond(dialog, response);
  }
  // The pixels of the dialog as the X server shows them.
  static wxImage Capture(void* dialog) {
    auto* gdkWindow = Function<void*(void*)>("gtk_widget_get_window");
    auto* extents = Function<void(void*, Rectangle*)>("gdk_window_get_frame_extents");
    Rectangle rect{0, 0, 1, 1};
    if (gdkWindow && extents) extents(gdkWindow(dialog), &rect);
    wxBitmap bitmap(rect.width, rect.height, 24);
    {
      wxScreenDC screen;
      wxMemoryDC memory(bitmap);
      memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    }
    return bitmap.ConvertToImage();
  }
};

// Answers the next dialog of the toolkit class from inside its modal loop, a while after it shows (the choosers
// fill their lists once they show): the work gets the dialog and presses one of its buttons.
class ToolkitDialogAnswer : public wxTimer {
 public:
  ToolkitDialogAnswer(std::string typeName, std::function<void(void*)> work, int waitTicks = 10)
      : m_typeName(std::move(typeName)), m_work(std::move(work)), m_waitTicks(waitTicks) {
    Start(20);
  }
  bool Answered() const { return m_answered; }
  void Notify() override {
    void* dialog = Toolkit::ShownDialog(m_typeName);
    if (!dialog || ++m_shownTicks < m_waitTicks) return;
    Stop();
    m_answered = true;
    m_work(dialog);
  }

 private:
  std::string m_typeName;
  std::function<void(void*)> m_work;
  int m_waitTicks;
  int m_shownTicks = 0;
  bool m_answered = false;
};

constexpr int kResponseOk = -5;
constexpr int kResponseCancel = -6;

struct FontCase {
  const char* chosen;   // the description picked in the font chooser
  const wchar_t* face;  // null: the face stored before
  LONG height;
  LONG weight;
  bool italic;
};

TEST_F(OptionsWindow, TheFontRowsButtonOpensTheFontDialogAndOkStoresTheChosenFont) {
  const FontCase cases[] = {
      // 13 points at 96 pixels an inch, stored positive. (The tests' fonts, those scripts/setup installs, have no
      // italic face: the chooser would show no font for one.)
      {"DejaVu Sans Bold 13", L"DejaVu Sans", 17, 700, false},
      // A face the chooser does not list: it shows no font, and the row keeps the stored one.
      {"No Such Face 13", nullptr, 21, 400, false},
  };
  for (const FontCase& c : cases) {
    SCOPED_TRACE(c.chosen);
    Var<GLOBAL::SysValFont>(L"TO_Font")->SetValue(L"21");
    LOGFONTW before;
    int colour = -1;
    Var<GLOBAL::SysValFont>(L"TO_Font")->GetFont(before, colour);
    DLG::DlgOption option(Groups({L"TAll"}));
    DLG::DlgOptionImp& dialog = option.GetImp();
    bool answered = false;
    Answer answer([&](DLG::DlgCommon& window) -> int {
      window.Show();
      MFCTESTING::PumpUntil([&] { return window.IsShownOnScreen(); });
      MFC::PropertyGridCtrlForOptionDlg* grid = ShownGrid(dialog);
      auto* font = grid ? dynamic_cast<MFC::SysValFontProperty*>(grid->FindItem(L"TO_Font")) : nullptr;
      if (!font) {
        ADD_FAILURE() << "no font row";
        return wxID_CANCEL;
      }
      wxPropertyGrid* page = grid->GetGrid();
      page->SelectProperty(font, true);
      wxWindow* button = page->GetEditorControlSecondary();
      if (!button) {
        ADD_FAILURE() << "the font row has no button";
        return wxID_CANCEL;
      }
      ToolkitDialogAnswer chooser("GtkFontChooserDialog", [&](void* dialog) {
        if (auto* setFont = Toolkit::Function<void(void*, const char*)>("gtk_font_chooser_set_font"))
          setFont(dialog, c.chosen);
        Toolkit::Respond(dialog, kResponseOk);
      });
      wxCommandEvent click(wxEVT_BUTTON, button->GetId());
      click.SetEventObject(button);
      button->GetEventHandler()->ProcessEvent(click);
      answered = chooser.Answered();
      return dialog.PressButton(wxID_OK);
    });
    EXPECT_EQ(option.DoModal(), wxID_OK);
    EXPECT_TRUE(answered) << "the font dialog did not open";
    LOGFONTW stored;
    Var<GLOBAL::SysValFont>(L"TO_Font")->GetFont(stored, colour);
    EXPECT_EQ(CString(stored.lfFaceName), CString(c.face ? c.face : before.lfFaceName));
    EXPECT_EQ(stored.lfHeight, c.height);
    EXPECT_EQ(stored.lfWeight, c.weight);
    EXPECT_EQ(stored.lfItalic != 0, c.italic);
    EXPECT_EQ(colour, 0);  // the font dialog leaves the colour to its sub-row
  }
}

TEST_F(OptionsWindow, OkWithoutEditsLeavesEveryShippedValueAsItWas) {
  std::map<CString, CString> before;
  // Every variable's value as text; points and matrices by their numbers.
  auto texts = [] {
    std::map<CString, CString> values;
    for (const auto& [name, sysVal] : GLOBAL::Global::Current()->m_pSysValContainer->GetSysVals()) {
      VARIANT value = sysVal->GetVariant();
      std::vector<double> reals;
      VARIANT text;
      if (SUCCEEDED(UTIL::ConvAsReals(value, reals))) {
        for (double x : reals) values[name].AppendFormat(L"%.17g,", x);
      } else if (VariantChangeType(&text, &value, 0, VT_BSTR) == S_OK) {
        values[name] = CString(text.bstrVal);
      } else {
        ADD_FAILURE() << "no text for " << PLATFORM::WideToUtf8(name.View());
      }
    }
    return values;
  };
  // A font variable's short text ("21", a height) becomes its full text when the font is first read; read them
  // all first so that only what the dialog does shows.
  for (const auto& [name, sysVal] : GLOBAL::Global::Current()->m_pSysValContainer->GetSysVals()) {
    LOGFONTW font;
    int colour = 0;
    if (auto* fontVar = dynamic_cast<GLOBAL::SysValFont*>(sysVal.get())) fontVar->GetFont(font, colour);
  }
  before = texts();
  DLG::DlgOption option(ShippedGroups());
  Answer answer([&](DLG::DlgCommon& dialog) -> int { return dialog.PressButton(wxID_OK); });
  EXPECT_EQ(option.DoModal(), wxID_OK);
  const std::map<CString, CString> after = texts();
  EXPECT_EQ(after.size(), before.size());
  for (const auto& [name, value] : before) {
    EXPECT_EQ(after.at(name), value) << PLATFORM::WideToUtf8(name.View());
  }
}

TEST_F(OptionsWindow, AFlagValueWithoutItemShowsAnEmptyCaptionThatOkRefuses) {
  DLG::DlgOption option(Groups({L"TNoItem"}));
  DLG::DlgOptionImp& dialog = option.GetImp();
  PLATFORM::ScriptedPrompt prompt;
  Answer answer([&](DLG::DlgCommon&) -> int {
    wxPGProperty* lost = ShownGrid(dialog)->FindItem(L"TO_Lost");
    EXPECT_EQ(lost->GetValueAsString(), "");
    EXPECT_EQ(lost->GetChoices().GetCount(), 2u);
    prompt.Answer(IDOK);
    EXPECT_EQ(dialog.PressButton(wxID_OK), 0);
    return dialog.PressButton(wxID_CANCEL);
  });
  EXPECT_EQ(option.DoModal(), wxID_CANCEL);
  ASSERT_EQ(prompt.GetAsked().size(), 1u);
  EXPECT_EQ(Var<GLOBAL::SysValFlg>(L"TO_Lost")->GetValue(), 1);
}

TEST_F(OptionsWindow, AnErrorOutOfOkEndsTheDialogAndReachesTheOpenerOnce) {
  DLG::DlgOption option(Groups({L"TRange"}));
  DLG::DlgOptionImp& dialog = option.GetImp();
  PLATFORM::ScriptedPrompt prompt;  // no answer: the refusal's message box cannot be shown
  int ends = 0;
  Answer answer([&](DLG::DlgCommon&) -> int {
    ShownGrid(dialog)->GetGrid()->ChangePropertyValue(ShownGrid(dialog)->FindItem(L"TO_Count"), 0L);
    ends = dialog.PressButton(wxID_OK);
    return ends;
  });
  EXPECT_THROW(option.DoModal(), PLATFORM::PromptUnanswered);
  EXPECT_EQ(ends, wxID_CANCEL);
  EXPECT_EQ(Var<GLOBAL::SysValInt>(L"TO_Count")->GetValue(), 5);
}

TEST_F(OptionsWindow, AnEmptyGroupListShowsAnEmptyTreeAndOkWritesNothing) {
  DLG::DlgOption option({});
  Answer answer([&](DLG::DlgCommon& dialog) -> int {
    EXPECT_EQ(option.GetImp().GetTree()->GetCount(), 0u);
    return dialog.PressButton(wxID_OK);
  });
  EXPECT_EQ(option.DoModal(), wxID_OK);
}

TEST_F(OptionsWindow, CaptionsFollowTheLanguage) {
  for (const int language : {0, 1}) {
    Var<GLOBAL::SysValFlg>(L"Language")->SetValue(language);
    DLG::DlgOption option(ShippedGroups());
    Answer answer([&](DLG::DlgCommon& dialog) -> int {
      EXPECT_EQ(dialog.GetTitle(), language == 0 ? wxString("Option") : wxString::FromUTF8("オプション"));
      EXPECT_EQ(dialog.FindWindow(wxID_CANCEL)->GetLabel(),
                language == 0 ? wxString("Cancel") : wxString::FromUTF8("キャンセル"));
      EXPECT_EQ(dialog.FindWindow(wxID_OK)->GetLabel(), "OK");
      return dialog.PressButton(wxID_CANCEL);
    });
    option.DoModal();
  }
  Var<GLOBAL::SysValFlg>(L"Language")->SetValue(0);
}

using LIBUNITTEST::SettingsOnDisk;

// Whatever changes a variable for the user writes the settings file at once, not only at the exit, so that a crash
// or a kill keeps it; the same again, which changes nothing, writes nothing.
TEST_F(OptionsWindow, EveryConfirmedChangeIsStoredAtOnceAndNoChangeWritesNothing) {
  const auto optionsOk = [&](int value) {
    DLG::DlgOption option(Groups({L"TAll", L"TRange"}));
    DLG::DlgOptionImp& dialog = option.GetImp();
    Answer answer([&](DLG::DlgCommon&) -> int {
      MFC::PropertyGridCtrlForOptionDlg* grid = ShownGrid(dialog);
      grid->GetGrid()->ChangePropertyValue(grid->FindItem(L"TO_Int"), static_cast<long>(value));
      return dialog.PressButton(wxID_OK);
    });
    EXPECT_EQ(option.DoModal(), wxID_OK);
  };
  const auto languageOk = [&](int value) {
    DLG::DlgLang lang;
    Answer answer([&](DLG::DlgCommon& dialog) -> int {
      dynamic_cast<wxChoice*>(dialog.FindWindow(DLG::DlgLangImp::kIdList))->SetSelection(value);
      return dialog.PressButton(wxID_OK);
    });
    EXPECT_EQ(lang.DoModal(), wxID_OK);
  };
  const auto addIn = [](int value) { GLOBAL::SysValHelper::SetInt(L"TO_Int", value); };
  const struct {
    const char* entry;
    std::function<void(int)> set;
    const char* stored;  // the line the file holds afterwards
    int value;
  } cases[] = {
      {"options dialog", optionsOk, "TO_Int=42.00000000000", 42},
      {"language dialog", languageOk, "Language=1.00000000000", 1},
      {"add-in setter", addIn, "TO_Int=43.00000000000", 43},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    c.set(c.value);
    const LIBUNITTEST::SettingsFileState stored = SettingsOnDisk();
    EXPECT_NE(stored.text.find(std::string("\n") + c.stored + "\n"), std::string::npos) << stored.text;
    EXPECT_EQ(stored.text.find("TO_Str"), std::string::npos) << "unchanged values are not written\n" << stored.text;
    c.set(c.value);
    EXPECT_EQ(SettingsOnDisk(), stored);
  }
  Var<GLOBAL::SysValFlg>(L"Language")->SetValue(0);
}

TEST_F(OptionsWindow, TheBuiltInOptionDialogRunsOverTheGroups) {
  int runs = 0;
  Answer answer([&](DLG::DlgCommon& dialog) -> int {
    ++runs;
    EXPECT_EQ(dialog.GetDialogId(), DLG::DlgOptionImp::kId);
    return dialog.PressButton(wxID_OK);
  });
  DLG::GetBuiltInDialogs().BuiltInDialogsIF_Option(nullptr, ShippedGroups());
  EXPECT_EQ(runs, 1);
}

using LogWindow = DialogsWindow;

TEST_F(LogWindow, ShowsTheLinesAndTheFieldFollowsEveryEdge) {
  for (const auto& lines : {std::vector<CString>{}, std::vector<CString>{L"/models/a.ifc", L"#12 bad", L"#13 bad"}}) {
    DLG::DlgLog log(lines);
    Answer answer([&](DLG::DlgCommon& dialog) -> int {
      auto* text = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(DLG::DlgLogSub::kIdText));
      EXPECT_EQ(MFC::FromWx(text->GetValue()), DLG::JoinLogLines(lines));
      if (lines.empty()) return wxID_CANCEL;
      // The field keeps its distance to every edge.
      const wxSize client = dialog.GetClientSize();
      const wxRect before = text->GetRect();
      dialog.SetClientSize(client.x + 100, client.y + 60);
      MFCTESTING::PumpUntil([&] { return dialog.GetClientSize() == wxSize(client.x + 100, client.y + 60); });
      static_cast<DLG::ResizeDialog&>(dialog).LayoutAnchors();
      EXPECT_EQ(text->GetRect(), wxRect(before.x, before.y, before.width + 100, before.height + 60));
      return wxID_CANCEL;
    });
    EXPECT_EQ(log.DoModal(), wxID_CANCEL);
  }
}

// A log of many lines, as a model cut off inside its data gives: the window stays inside the work area of its
// screen (also when a size larger than the screen was remembered) and closes with its OK button and with Escape.
TEST_F(LogWindow, ALongLogFitsTheWorkAreaAndClosesWithOkAndWithEscape) {
  std::vector<CString> lines{L"/models/cut.ifc", L"Line 2400: The file ends inside the DATA section: it is cut off"};
  for (int i = 0; i < 150; ++i) {
    CString line;
    line.Format(L"Line %d, #%d: the reference to #%d names no instance of the file", 100 + i, 100 + i, 5000 + i);
    lines.push_back(line);
  }
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "OK");
    DLG::WritePlacement(DLG::DlgLogSub::kId, {0, 0, 4000, 3000});
    DLG::DlgLog log(lines);
    wxRect shown, work;
    bool hasOk = false;
    int ticks = 0;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      DLG::DlgLogSub* dialog = nullptr;
      for (wxWindow* window : wxTopLevelWindows) {
        if (auto* candidate = dynamic_cast<DLG::DlgLogSub*>(window); candidate && candidate->IsModal())
          dialog = candidate;
      }
      if (!dialog || (!dialog->IsShownOnScreen() && ++ticks < 200)) return;
      timer.Stop();
      MFCTESTING::Pump(50);
      shown = dialog->GetScreenRect();
      const int display = wxDisplay::GetFromWindow(dialog);
      work = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
      auto* ok = dynamic_cast<wxButton*>(dialog->FindWindow(wxID_OK));
      hasOk = ok != nullptr;
      if (escape) {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_ESCAPE;
        key.SetEventObject(dialog);
        dialog->GetEventHandler()->ProcessEvent(key);
      } else if (ok) {
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        click.SetEventObject(ok);
        ok->GetEventHandler()->ProcessEvent(click);
      }
      // A dialog that stays open is ended, so that the test goes on.
      if (dialog->IsModal()) dialog->EndModal(wxID_ABORT);
    });
    timer.Start(20);
    EXPECT_EQ(log.DoModal(), wxID_OK);
    EXPECT_TRUE(hasOk);
    EXPECT_FALSE(work.IsEmpty());
    EXPECT_TRUE(work.Contains(shown)) << "window " << shown.x << "," << shown.y << " " << shown.width << "x"
                                      << shown.height << ", work area " << work.x << "," << work.y << " " << work.width
                                      << "x" << work.height;
  }
}

using LangWindow = DialogsWindow;

TEST_F(LangWindow, StoresTheChosenLanguageAndCancelKeepsIt) {
  {
    DLG::DlgLang lang;
    Answer answer([&](DLG::DlgCommon& dialog) -> int {
      EXPECT_EQ(dialog.GetTitle(), "Select Language");
      auto* list = dynamic_cast<wxChoice*>(dialog.FindWindow(DLG::DlgLangImp::kIdList));
      EXPECT_EQ(list->GetCount(), 2u);
      EXPECT_EQ(list->GetSelection(), 0);
      list->SetSelection(1);
      return dialog.PressButton(wxID_OK);
    });
    EXPECT_EQ(lang.DoModal(), wxID_OK);
  }
  EXPECT_EQ(Var<GLOBAL::SysValFlg>(L"Language")->GetValue(), 1);
  {
    DLG::DlgLang lang;
    Answer answer([&](DLG::DlgCommon& dialog) -> int {
      auto* list = dynamic_cast<wxChoice*>(dialog.FindWindow(DLG::DlgLangImp::kIdList));
      EXPECT_EQ(list->GetSelection(), 1);
      EXPECT_EQ(list->GetString(1), wxString::FromUTF8("日本語"));
      list->SetSelection(0);
      return dialog.PressButton(wxID_CANCEL);
    });
    EXPECT_EQ(lang.DoModal(), wxID_CANCEL);
  }
  EXPECT_EQ(Var<GLOBAL::SysValFlg>(L"Language")->GetValue(), 1);
  Var<GLOBAL::SysValFlg>(L"Language")->SetValue(0);
}

// One screenshot per process (under Xvfb without a window manager only the first dialog of a process is painted
// reliably): each test runs in a process of its own.
using DialogScreens = DialogsWindow;

TEST_F(DialogScreens, OptionsInEnglish) {
  DLG::DlgOption option(ShippedGroups());
  Answer answer([&](DLG::DlgCommon& dialog) -> int {
    wxTreeCtrl* tree = option.GetImp().GetTree();
    tree->ExpandAll();
    wxTreeItemIdValue cookie;
    tree->SelectItem(tree->GetFirstChild(tree->GetFirstChild(tree->GetRootItem(), cookie), cookie));
    ExpectScreenshot(&dialog, "options_english");
    return dialog.PressButton(wxID_CANCEL);
  });
  option.DoModal();
}

TEST_F(DialogScreens, OptionsInJapanese) {
  Var<GLOBAL::SysValFlg>(L"Language")->SetValue(1);
  DLG::DlgOption option(Groups({L"TAll"}));
  Answer answer([&](DLG::DlgCommon& dialog) -> int {
    ExpectScreenshot(&dialog, "options_japanese");
    return dialog.PressButton(wxID_CANCEL);
  });
  option.DoModal();
  Var<GLOBAL::SysValFlg>(L"Language")->SetValue(0);
}

const std::vector<CString> kLogLines{L"/models/a.ifc", L"#12=IFCWALL: the attribute 3 is missing",
                                     L"#13: unknown entity IFCFOO"};

TEST_F(DialogScreens, Log) {
  DLG::DlgLog log(kLogLines);
  Answer answer([&](DLG::DlgCommon& dialog) -> int {
    ExpectScreenshot(&dialog, "log");
    return wxID_CANCEL;
  });
  log.DoModal();
}

// Resized by the user last time: the dialog opens in that size, and the field follows its edges.
TEST_F(DialogScreens, LogResized) {
  DLG::WritePlacement(DLG::DlgLogSub::kId, {30, 40, 900, 360});
  DLG::DlgLog log(kLogLines);
  Answer answer([&](DLG::DlgCommon& dialog) -> int {
    EXPECT_EQ(dialog.GetPosition(), wxPoint(30, 40));
    ExpectScreenshot(&dialog, "log_resized");
    return wxID_CANCEL;
  });
  log.DoModal();
}

TEST_F(DialogScreens, Language) {
  DLG::DlgLang lang;
  Answer answer([&](DLG::DlgCommon& dialog) -> int {
    ExpectScreenshot(&dialog, "language");
    return wxID_CANCEL;
  });
  lang.DoModal();
}

// The file dialog of a model to open, IFC files chosen last time and so first, then all files: the IFC filter
// shows the file named in capitals too. A folder of a few files, dated on a fixed day long ago so that the list
// shows the same date and no time of day.
TEST_F(DialogScreens, FileDialogForIfcAndAll) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kestrel-file-dialog" / "models";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  using namespace std::chrono;
  const auto longAgo = file_clock::from_sys(sys_seconds{sys_days{2020y / January / 15}} + 12h);
  for (const char* name : {"house.ifc", "office.IFC", "notes.txt"}) {
    std::ofstream(folder / name) << "ISO-10303-21;\n";
    std::filesystem::last_write_time(folder / name, std::filesystem::file_time_type(longAgo));
  }
  MFC::WxPrompt wxPrompt;
  PLATFORM::PromptIF* previous = PLATFORM::SetPromptService(&wxPrompt);
  ToolkitDialogAnswer screen(
      "GtkFileChooserDialog",
      [](void* dialog) {
        EXPECT_TRUE(MFCTESTING::MatchesScreenshot(
            Toolkit::Capture(dialog), std::string(KESTREL_TEST_DATA_DIR) + "/screens/file_dialog_ifc_all.png"));
        Toolkit::Respond(dialog, kResponseCancel);
      },
      50);
  UTIL::RegHelper(L"DlgFileFileFilter").WriteInt(L"ScreenDefFilter", DLG::DlgFile::FILE_IFC);
  DLG::DlgFile files({DLG::DlgFile::FILE_ALL}, L"Screen");
  CString path(PLATFORM::Utf8ToWide((folder / "house.ifc").string()));
  EXPECT_FALSE(files.GetFileNameSub(true, path));
  EXPECT_TRUE(screen.Answered());
  PLATFORM::SetPromptService(previous);
  std::filesystem::remove_all(folder.parent_path());
}

}  // namespace
