// The dialogs on the screen: the creation dialogs' start values, OK, Cancel and spin; the check list of
// instances; the about dialog. One screenshot each, compared with the expected picture.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/propgrid/manager.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "App/CAboutDlg.h"
#include "App/CtIfcCCheckListBox.h"
#include "App/DlgAddGrid.h"
#include "App/DlgAddInstance.h"
#include "App/DlgAddPlan.h"
#include "App/DlgAddSection.h"
#include "App/DlgAddSpatial.h"
#include "App/DlgFindGroup.h"
#include "App/DlgIFCExplore.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaTestContext.h"
#include "DialogsTestSupport.h"
#include "DialogsWindowTestSupport.h"
#include "Lib3d/Util/RegHelper.h"
#include "LibMfc/PropertyGridItems.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/TextConv.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibUnitTest/TempXdg.h"

namespace {

using namespace DLGTEST;

class DialogWindows : public DialogWindowTest {
 protected:
  static CString Text(wxTextCtrl* edit) { return MFC::FromWx(edit->GetValue()); }
  RecordingCreator m_creator;
};

struct CreationCase {
  const char* name;
  std::function<std::unique_ptr<DlgAddSpatialA>(RecordingCreator*)> make;
  const wchar_t* title;
  const wchar_t* chosen;    // the preselected parent's row
  const wchar_t* number;    // the number shown; null: none
  const wchar_t* expected;  // the callback's record after OK with the name "X" and the number stepped up once
};

const CreationCase kCreationCases[] = {
    {"site", [](RecordingCreator* c) { return std::make_unique<DlgAddSite>(c, 1); }, L"Add new site",
     L"IfcProject(#1) P", nullptr, L"site 1 X 0.0"},
    {"building", [](RecordingCreator* c) { return std::make_unique<DlgAddBuilding>(c, 9); }, L"Add new building",
     L"IfcSite(#9) South", L"0.0", L"building 9 X 1.0"},
    {"storey", [](RecordingCreator* c) { return std::make_unique<DlgAddStorey>(c, 0); }, L"Add new storey",
     L"IfcBuilding(#5) B5", L"4000.0", L"storey 5 X 4001.0"},
};

TEST_F(DialogWindows, CreationDialogsShowTheirStartAndHandOkToTheCallback) {
  for (const CreationCase& c : kCreationCases) {
    SCOPED_TRACE(c.name);
    m_creator.m_calls.clear();
    m_creator.m_nextId = 100;
    std::unique_ptr<DlgAddSpatialA> dialog = c.make(&m_creator);
    const int code = RunModal(*dialog, [&] {
      EXPECT_EQ(MFC::FromWx(dialog->GetTitle()), CString(c.title));
      EXPECT_EQ(MFC::FromWx(dialog->GetParentChooser()->GetStringSelection()), CString(c.chosen));
      if (c.number) {
        EXPECT_EQ(Text(dialog->GetNumberEdit()), CString(c.number));
      } else {
        EXPECT_EQ(dialog->GetNumberEdit(), nullptr);
      }
      dialog->GetNameEdit()->ChangeValue("X");
      if (c.number) dialog->GetSpin().DeltaPos(true);
      Press(dialog.get(), wxID_OK);
    });
    EXPECT_EQ(code, wxID_OK);
    EXPECT_EQ(m_creator.m_calls, (std::vector<CString>{c.expected}));
    EXPECT_EQ(dialog->GetResult(), 100);
  }
  EXPECT_EQ(UTIL::RegHelper::GetStr(L"DlgAddStorey", L"m_Name", L""), CString(L"X"));
}

TEST_F(DialogWindows, CancelAndAThrowingCallbackRememberNothing) {
  {
    DlgAddStorey dialog(&m_creator, 0);
    const int code = RunModal(dialog, [&] {
      dialog.GetNameEdit()->ChangeValue("Cancelled");
      Press(&dialog, wxID_CANCEL);
    });
    EXPECT_EQ(code, wxID_CANCEL);
  }
  m_creator.m_throw = L"refused";
  DlgAddStorey dialog(&m_creator, 0);
  EXPECT_THROW(RunModal(dialog,
                        [&] {
                          dialog.GetNameEdit()->ChangeValue("Thrown");
                          Press(&dialog, wxID_OK);
                        }),
               CString);
  EXPECT_EQ(m_creator.m_calls.size(), 1u);
  EXPECT_EQ(UTIL::RegHelper::GetStr(L"DlgAddStorey", L"m_Name", L"unset"), CString(L"unset"));
}

TEST_F(DialogWindows, TheLevelSpinStepsByOneAndStopsAtItsLimits) {
  DlgAddStorey dialog(&m_creator, 0);
  RunModal(dialog, [&] {
    CT::AutoSpin& spin = dialog.GetSpin();
    dialog.GetNumberEdit()->ChangeValue("999998.0");
    spin.DeltaPos(true);
    EXPECT_EQ(Text(dialog.GetNumberEdit()), CString(L"999999.0"));
    spin.DeltaPos(true);  // a step that would pass the limit is not taken
    EXPECT_EQ(Text(dialog.GetNumberEdit()), CString(L"999999.0"));
    dialog.GetNumberEdit()->ChangeValue("0.5");
    spin.DeltaPos(false);
    EXPECT_EQ(Text(dialog.GetNumberEdit()), CString(L"-0.5")) << "a basement lies below 0";
    dialog.GetNumberEdit()->ChangeValue("-999999.0");
    spin.DeltaPos(false);
    EXPECT_EQ(Text(dialog.GetNumberEdit()), CString(L"-999999.0"));
    Press(&dialog, wxID_CANCEL);
  });
}

// The level (and the ground level) is in the model's unit: its field takes the decimals and the sign a level
// needs, typed key by key, and its range and decimals follow the unit (a kilometre either way), so that the
// default level converted into metres can be typed back and OK hands on the number typed.
TEST_F(DialogWindows, TheLevelFieldTakesDecimalsAndASignAndItsRangeFollowsTheModelsUnit) {
  const struct {
    const char* name;
    const wchar_t* prefix;
    const wchar_t* shown;  // the storey's default level
    double max;
    int digits;
  } units[] = {{"metres", L"", L"4.000", 999.999, 3}, {"millimetres", L"MILLI", L"4000.0", 999999.0, 1}};
  for (const auto& unit : units) {
    SetModelLengthPrefix(GetSTPHelper(), unit.prefix);
    for (const bool storey : {true, false}) {
      SCOPED_TRACE(std::string(unit.name) + (storey ? ", storey" : ", building"));
      const LIBUNITTEST::TempXdg folders("level-field");
      m_creator.m_calls.clear();
      std::unique_ptr<DlgAddSpatialA> dialog;
      if (storey) {
        dialog = std::make_unique<DlgAddStorey>(&m_creator, 0);
      } else {
        dialog = std::make_unique<DlgAddBuilding>(&m_creator, 0);
      }
      RunModal(*dialog, [&] {
        wxTextCtrl* field = dialog->GetNumberEdit();
        CT::AutoSpin& spin = dialog->GetSpin();
        if (storey) {
          EXPECT_EQ(Text(field), CString(unit.shown));
        }
        EXPECT_DOUBLE_EQ(spin.m_fMax, unit.max);
        EXPECT_DOUBLE_EQ(spin.m_fMin, -unit.max);
        EXPECT_EQ(spin.m_iDigit, unit.digits);
        // Typed key by key into the emptied field: each key the field takes goes in as the toolkit would put it.
        for (const wchar_t* typed : {L"-3.1", L"2.5"}) {
          field->ChangeValue("");
          for (const wchar_t* c = typed; *c; ++c) {
            wxKeyEvent key(wxEVT_CHAR);
            key.m_uniChar = *c;
            key.m_keyCode = *c;
            key.SetEventObject(field);
            if (!field->GetEventHandler()->ProcessEvent(key)) field->WriteText(wxString(*c));
          }
          EXPECT_EQ(Text(field), CString(typed));
        }
        Press(dialog.get(), wxID_OK);
      });
      ASSERT_EQ(m_creator.m_calls.size(), 1u);
      EXPECT_NE(m_creator.m_calls.front().Find(L" 2.5"), -1) << PLATFORM::WideToUtf8(m_creator.m_calls.front().View());
    }
  }
}

TEST_F(DialogWindows, AboutShowsTheSameTitleAndFirstLine) {
  CAboutDlg dialog;
  RunModal(dialog, [&] {
    EXPECT_EQ(dialog.GetTitle(), dialog.FindWindow(CAboutDlg::kIdTarget)->GetLabel());
    const wxString tools = static_cast<wxTextCtrl*>(dialog.FindWindow(CAboutDlg::kIdTools))->GetValue();
    EXPECT_NE(tools.Find("Open CASCADE"), wxNOT_FOUND);
    Press(&dialog, wxID_OK);
  });
}

// The view dialogs' offsets are typed as the dialogs show them: "-200.0" takes its minus sign and its decimal
// point; each offset names its unit, millimetres, beside its up-down; the section's axis fields take decimals and
// negatives too.
TEST_F(DialogWindows, TheViewDialogsNumberFieldsTakeSignsAndPointsAndTheOffsetsNameTheirUnit) {
  ASSERT_NE(m_context->OpenDocument(Fixture("storeys.ifc")), nullptr);
  const LIBUNITTEST::TempXdg folders("view-numbers");
  struct NoView : DlgAddPlanIF, DlgAddSectionIF {
    void DlgAddPlanIF_Execute(const CString&, bool, int, double, int, double, bool, int, double, bool, bool) override {}
    void DlgAddSection_Execute(const CString&, bool, double, bool, double, const GE3D::Matrix3d&, bool, bool) override {
    }
  } callback;
  // Whether the edit's control takes the character (the filter passes it on) as typed at the end of the text.
  auto takes = [](wxTextCtrl* edit, const char* text, wchar_t c) {
    edit->ChangeValue(text);
    edit->SetInsertionPointEnd();
    wxKeyEvent key(wxEVT_CHAR);
    key.m_uniChar = c;
    key.m_keyCode = c;
    key.SetEventObject(edit);
    return !edit->GetEventHandler()->ProcessEvent(key);
  };
  // The text of the label that follows the edit in its row; empty when none does.
  auto unitOf = [](wxTextCtrl* edit) {
    wxSizer* row = edit->GetContainingSizer();
    if (!row) return wxString();
    for (wxSizerItem* item : row->GetChildren()) {
      if (auto* label = dynamic_cast<wxStaticText*>(item->GetWindow())) return label->GetLabel();
    }
    return wxString();
  };
  struct Field {
    int id;
    bool offset;
  };
  auto check = [&](wxDialog& dialog, const std::vector<Field>& fields) {
    for (const Field& field : fields) {
      SCOPED_TRACE(field.id);
      auto* edit = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(field.id));
      ASSERT_NE(edit, nullptr);
      EXPECT_TRUE(takes(edit, "", L'-'));
      EXPECT_TRUE(takes(edit, "-200", L'.'));
      EXPECT_FALSE(takes(edit, "-200", L'x'));
      EXPECT_EQ(unitOf(edit), field.offset ? wxString("mm") : wxString());
    }
  };
  for (int kind : {DlgAddPlanLogic::kPlan, DlgAddPlanLogic::kElevation}) {
    SCOPED_TRACE(kind);
    DlgAddPlan dialog(kind, &callback);
    RunModal(dialog, [&] {
      check(dialog, {{DlgAddPlan::kIdEdit[0], true}, {DlgAddPlan::kIdEdit[1], true}, {DlgAddPlan::kIdEdit[2], true}});
      dialog.PressButton(DlgAddPlan::kIdCancel);
    });
  }
  DlgAddSection section(&callback);
  RunModal(section, [&] {
    check(section, {{DlgAddSection::kIdFrontEdit, true},
                    {DlgAddSection::kIdBackEdit, true},
                    {DlgAddSection::kIdMatrixEdit[0][2], false},
                    {DlgAddSection::kIdMatrixEdit[2][3], false}});
    section.PressButton(DlgAddSection::kIdCancel);
  });
}

// Escape ends every dialog as Cancel does, the explorer and the picker too (whose Close is their Cancel), the about
// dialog as its one button OK; the add-instance dialog adds nothing then.
TEST_F(DialogWindows, EscapeEndsEveryDialogAsCancel) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<DLG::DlgCommon>(RecordingCreator*)> make;
    int code = wxID_CANCEL;
  };
  const Case cases[] = {
      {"site", [](RecordingCreator* c) { return std::make_unique<DlgAddSite>(c, 1); }},
      {"building", [](RecordingCreator* c) { return std::make_unique<DlgAddBuilding>(c, 9); }},
      {"storey", [](RecordingCreator* c) { return std::make_unique<DlgAddStorey>(c, 0); }},
      {"about", [](RecordingCreator*) { return std::make_unique<CAboutDlg>(); }, wxID_OK},
      {"explorer", [](RecordingCreator*) { return std::make_unique<DlgIFCExplore>(nullptr); }},
      {"picker",
       [](RecordingCreator*) { return std::make_unique<DlgIFCExploreSelect>(std::vector<CString>{L"IfcSite"}); }},
      {"add instance",
       [](RecordingCreator*) {
         return std::make_unique<DlgAddInstance>(GetSTPHelper(), std::vector<CString>{}, true);
       }},
  };
  const std::size_t live = GetSTPHelper()->GetDataInstMgr()->GetLiveCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<DLG::DlgCommon> dialog = c.make(&m_creator);
    bool ended = false;
    const int code = RunModal(*dialog, [&] {
      wxKeyEvent escape(wxEVT_CHAR_HOOK);
      escape.m_keyCode = WXK_ESCAPE;
      escape.SetEventObject(dialog.get());
      dialog->GetEventHandler()->ProcessEvent(escape);
      MFCTESTING::Pump(50);
      ended = !dialog->IsModal();
    });
    EXPECT_TRUE(ended);
    EXPECT_EQ(code, c.code);
  }
  EXPECT_TRUE(m_creator.m_calls.empty());
  EXPECT_EQ(GetSTPHelper()->GetDataInstMgr()->GetLiveCount(), live);
}

// The explorer's Close ends it, as its Cancel.
TEST_F(DialogWindows, TheExplorersCloseEndsIt) {
  DlgIFCExplore dialog(nullptr);
  bool ended = false;
  const int code = RunModal(dialog, [&] {
    ASSERT_NE(dialog.GetCloseButton(), nullptr);
    EXPECT_EQ(MFC::FromWx(dialog.GetCloseButton()->GetLabel()), CString(L"Close"));
    EXPECT_EQ(dialog.PressButton(wxID_CANCEL), wxID_CANCEL);
    ended = !dialog.IsModal();
  });
  EXPECT_TRUE(ended);
  EXPECT_EQ(code, wxID_CANCEL);
}

// One screenshot per process: under Xvfb without a window manager only the first modal dialog of a process is
// painted reliably, so each of these tests runs in a process of its own (SOLO).
using DialogScreens = DialogWindows;

TEST_F(DialogScreens, AddSite) {
  DlgAddSite dialog(&m_creator, 0);
  ExpectScreen(dialog, "add_site.png");
}

TEST_F(DialogScreens, AddBuilding) {
  DlgAddBuilding dialog(&m_creator, 9);
  ExpectScreen(dialog, "add_building.png");
}

TEST_F(DialogScreens, AddStorey) {
  DlgAddStorey dialog(&m_creator, 0);
  ExpectScreen(dialog, "add_storey.png");
}

TEST_F(DialogScreens, AddGrid) {
  ASSERT_NE(m_context->OpenDocument(Fixture("storeys.ifc")), nullptr);
  struct NoGrid : DlgAddGridIF {
    int DlgAddGridIF_Execute(const std::vector<STPIF::Instance*>&, const GE3D::Point2d&, double, const CString&,
                             const CString&, const CString&, const CString&, const CString&) override {
      return 0;
    }
  } callback;
  DlgAddGrid dialog(&callback, 5);
  ExpectScreen(dialog, "add_grid.png");
}

TEST_F(DialogScreens, AddSection) {
  struct NoView : DlgAddSectionIF {
    void DlgAddSection_Execute(const CString&, bool, double, bool, double, const GE3D::Matrix3d&, bool, bool) override {
    }
  } callback;
  DlgAddSection dialog(&callback);
  ExpectScreen(dialog, "add_section.png");
}

struct NoPlanView : DlgAddPlanIF {
  void DlgAddPlanIF_Execute(const CString&, bool, int, double, int, double, bool, int, double, bool, bool) override {}
};

TEST_F(DialogScreens, AddPlan) {
  ASSERT_NE(m_context->OpenDocument(Fixture("storeys.ifc")), nullptr);
  NoPlanView callback;
  DlgAddPlan dialog(DlgAddPlanLogic::kPlan, &callback);
  ExpectScreen(dialog, "add_plan.png");
}

TEST_F(DialogScreens, AddPlanInJapanese) {
  ASSERT_NE(m_context->OpenDocument(Fixture("storeys.ifc")), nullptr);
  SetLanguage(1);
  NoPlanView callback;
  DlgAddPlan dialog(DlgAddPlanLogic::kPlan, &callback);
  ExpectScreen(dialog, "add_plan_japanese.png");
  SetLanguage(0);
}

TEST_F(DialogScreens, About) {
  CAboutDlg dialog;
  // The build date changes with every build: the picture shows a fixed one.
  ExpectScreen(dialog, "about.png",
               [&] { dialog.FindWindow(CAboutDlg::kIdBuildDate)->SetLabel("Build date [Jan  1 2026 00:00:00]"); });
}

TEST_F(DialogScreens, AddInstance) {
  DlgAddInstance dialog(GetSTPHelper(), {}, true);
  ExpectScreen(dialog, "add_instance.png");
}

// The explorer on the shared duplex model with the first standard-case wall expanded.
void ExpectExplorerScreen(VelaTestContext& context, const char* picture) {
  const std::filesystem::path duplex = SharedData() / "ifc" / "duplex.ifc";
  KESTREL_REQUIRE(std::filesystem::exists(duplex), "the shared model ifc/duplex.ifc");
  ASSERT_NE(context.OpenDocument(PLATFORM::FromNativePath(duplex.string())), nullptr);
  DlgIFCExplore dialog(nullptr);
  ExpectScreen(dialog, picture, [&] {
    const auto& entries = dialog.GetEntityTypeList();
    const auto wall = std::find_if(entries.begin(), entries.end(),
                                   [](const CString& entry) { return entry.Find(L"IfcWallStandardCase(") == 0; });
    ASSERT_NE(wall, entries.end());
    const int index = static_cast<int>(wall - entries.begin());
    dialog.GetChooser()->SetSelection(index);
    dialog.ShowType(index);
    // The picture does not depend on where the checkout lies.
    dialog.GetFileNameEdit()->ChangeValue("../shared/data/ifc/duplex.ifc");
    // As the user's click on the expand box does: the wall's rows are made, then shown.
    auto* first = dynamic_cast<MFC::CMFCPropertyGridGroupProperty*>(dialog.GetTopRow()->Item(0));
    ASSERT_NE(first, nullptr);
    first->CreateSubItems();
    dialog.GetManager()->GetGrid()->Expand(dialog.GetTopRow());
    dialog.GetManager()->GetGrid()->Expand(first);
  });
}

TEST_F(DialogScreens, Explorer) { ExpectExplorerScreen(*m_context, "explorer_duplex.png"); }

TEST_F(DialogScreens, ExplorerInJapanese) {
  SetLanguage(1);
  ExpectExplorerScreen(*m_context, "explorer_duplex_jp.png");
  SetLanguage(0);
}

TEST_F(DialogScreens, Picker) {
  DlgIFCExploreSelect dialog({L"IfcSite", L"IfcBuilding"});
  ExpectScreen(dialog, "picker.png", [&] { dialog.GetFileNameEdit()->ChangeValue("tests/data/explore.ifc"); });
}

// The search dialog as it starts the first time (settings of its own).
TEST_F(DialogScreens, Search) {
  const LIBUNITTEST::TempXdg folders("search-screen");
  DlgFindGroup dialog;
  ExpectScreen(dialog, "search.png");
}

using CheckListWindow = DialogWindows;

TEST_F(CheckListWindow, StartsAllCheckedWithTheInstancesAsItemData) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "check list", wxPoint(0, 0), wxSize(300, 200));
  auto* list = new CtIfcCCheckListBox(L"storeys", frame, wxID_ANY);
  frame->Show();
  const std::vector<STPIF::Instance*> walls = InstancesOf(GetSTPHelper(), L"IfcWall");
  list->SetInstances(walls);
  ASSERT_EQ(list->GetCount(), 3u);
  for (unsigned row = 0; row < 3; ++row) {
    EXPECT_TRUE(list->IsChecked(row));
    EXPECT_EQ(list->GetInstanceOfRow(row), walls[row]);
  }
  EXPECT_EQ(MFC::FromWx(list->GetString(1)), CString(L"IfcWall(#21) W2"));
  list->SetInstances({});
  EXPECT_EQ(list->GetCount(), 0u);
  frame->Destroy();
}

}  // namespace
