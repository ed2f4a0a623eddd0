// The grid dialog: the logic over a model with two buildings and a recording callback (first use, the storeys of
// the chosen building, OK remembering every input only after the callback returned, the failures that keep the
// dialog open) and the window's storey list, angle range and OK under the test display.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include <vector>

#include "App/CtIfcCCheckListBox.h"
#include "App/DlgAddGrid.h"
#include "App/DlgAddGridLogic.h"
#include "App/DlgCaptions.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaTestContext.h"
#include "DialogsWindowTestSupport.h"
#include "Lib3d/Util/RegHelper.h"
#include "LibMfc/WxText.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibUnitTest/TempXdg.h"

namespace {

using namespace DLGTEST;

// Records each call as a line of its arguments and answers 7; a VelaException (m_velaError) or another error
// (m_otherError) is thrown instead when set.
class RecordingGrid : public DlgAddGridIF {
 public:
  // The call is noted before anything is thrown, so m_calls also counts attempts that fail. Each
  // storey puts "#id " in front of the first bar: storey 100 alone starts the line with "#100 | ".
  // A text in m_velaError takes precedence over m_otherError.
  int DlgAddGridIF_Execute(const std::vector<STPIF::Instance*>& storeys, const GE3D::Point2d& origin, double angle,
                           const CString& xDirections, const CString& xLabels, const CString& yDirections,
                           const CString& yLabels, const CString& name) override {
    CString call;
    for (const STPIF::Instance* storey : storeys) call.AppendFormat(L"#%d ", static_cast<int>(storey->GetId()));
    call.AppendFormat(L"| %.1f %.1f %.1f | %s | %s | %s | %s | %s", origin.x, origin.y, angle, xDirections.GetString(),
                      xLabels.GetString(), yDirections.GetString(), yLabels.GetString(), name.GetString());
    m_calls.push_back(call);
    if (!m_velaError.IsEmpty()) throw VelaException(m_velaError.GetString());
    if (m_otherError) throw GE3D::Exception(L"broken positions");
    return 7;
  }
  std::vector<CString> m_calls;
  CString m_velaError;
  bool m_otherError = false;
};

std::vector<int> IdsOf(const std::vector<STPIF::Instance*>& instances) {
  std::vector<int> ids;
  for (const STPIF::Instance* instance : instances) ids.push_back(static_cast<int>(instance->GetId()));
  return ids;
}

// Reads the settings directly, past the logic and its defaults. L"unset" comes back when the value
// was not written, which tells that case from an empty text that was remembered.
CString Remembered(const wchar_t* value) { return UTIL::RegHelper::GetStr(DlgAddGridLogic::kSection, value, L"unset"); }

class GridLogic : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(m_context.OpenDocument(Fixture("storeys.ifc")), nullptr); }
  // Declared before the context, so that the folders are in place when the context is built and go
  // after it has gone.
  LIBUNITTEST::TempXdg m_folders{"grid"};
  VelaTestContext m_context;
  RecordingGrid m_callback;
};

TEST_F(GridLogic, FirstUseShowsTheDefaultsAndTheGivenBuildingsStoreysAllChecked) {
  struct Case {
    int buildingId;
    int selectedId;  // -1: none selected
    std::vector<int> storeys;
  };
  // 5 and 6 are buildings of the model; 777 is not one, and 99 is a storey. For the last two
  // nothing is selected, and both the storey list and the ticks stay empty.
  const Case cases[] = {{5, 5, {99, 100}}, {6, 6, {120}}, {777, -1, {}}, {99, -1, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buildingId);
    DlgAddGridLogic logic(&m_callback, c.buildingId);
    logic.ReadRemembered();
    logic.FillBuildings();
    EXPECT_EQ(logic.m_buildings.GetSelectedId(), c.selectedId);
    EXPECT_EQ(IdsOf(logic.m_storeys), c.storeys);
    EXPECT_EQ(logic.m_checked, std::vector<bool>(c.storeys.size(), true));
    EXPECT_EQ(logic.m_orgX, 0.0);
    EXPECT_EQ(logic.m_orgY, 0.0);
    EXPECT_EQ(logic.m_angle, 0.0);
    // Positions and labels match in number: five X positions for A to E, six Y positions for 1 to
    // 6. A change to one default needs the same change in the other.
    EXPECT_EQ(logic.m_xDirections, CString(L"-3000 0 5000 10000 15000"));
    EXPECT_EQ(logic.m_yDirections, CString(L"-6000 -3000 0 5000 10000 15000"));
    EXPECT_EQ(logic.m_xLabels, CString(L"A B C D E"));
    EXPECT_EQ(logic.m_yLabels, CString(L"1 2 3 4 5 6"));
    EXPECT_EQ(logic.m_name, CString(L"New Grid"));
    EXPECT_EQ(logic.m_result, -1);
  }
}

// The default positions are millimetres in the model's length unit (here the centimetre), and the captions of the
// positions and the origin name the unit.
TEST_F(GridLogic, TheDefaultPositionsAreInTheModelsLengthUnitAndTheCaptionsNameIt) {
  // Set before ReadRemembered, which works out the defaults from the model's unit: -3000 mm become
  // -300 cm and 15000 become 1500. The fixture's unit is already a length unit, so changing the
  // prefix is enough.
  GetSTPHelper()->FindInstanceById(81)->SetEnum(L"Prefix", L"CENTI");
  DlgAddGridLogic logic(&m_callback, 5);
  logic.ReadRemembered();
  EXPECT_EQ(logic.m_xDirections, CString(L"-300 0 500 1000 1500"));
  EXPECT_EQ(logic.m_yDirections, CString(L"-600 -300 0 500 1000 1500"));
  const DlgCaptions captions = GetDialogCaptionsWithLengthUnit(L"IDD_ADDGRID", DlgAddGridLogic::GetCaptionTable(),
                                                               DlgAddGridLogic::kLengthCaptionIds);
  std::vector<CString> texts;
  for (const auto& [id, caption] : captions.controls)
    if (id == 502 || id == 503 || id == 508 || id == 505) texts.push_back(caption);
  EXPECT_EQ(texts, (std::vector<CString>{L"X Direction (cm)", L"Y Direction (cm)", L"Origin (cm)", L"Angle"}));
}

TEST_F(GridLogic, OkHandsOnTheCheckedStoreysAndRemembersEveryInputAsTyped) {
  DlgAddGridLogic logic(&m_callback, 5);
  logic.ReadRemembered();
  logic.FillBuildings();
  // The ticks run parallel to m_storeys, here #99 and #100, so {false, true} hands on #100 alone.
  // They are set after FillBuildings, which ticks the storeys afresh.
  logic.m_checked = {false, true};
  logic.m_orgX = 1500.5;
  logic.m_orgY = -20.0;
  logic.m_angle = 90.0;
  logic.m_xDirections = L" 0  5000 x";
  logic.m_xLabels = L"A  B";
  logic.m_yDirections = L"0";
  logic.m_yLabels = L"1";
  logic.m_name = L"Grid 2";
  ASSERT_TRUE(logic.Ok());
  EXPECT_EQ(m_callback.m_calls,
            (std::vector<CString>{L"#100 | 1500.5 -20.0 90.0 |  0  5000 x | A  B | 0 | 1 | Grid 2"}));
  EXPECT_EQ(logic.m_result, 7);
  EXPECT_EQ(logic.m_buildingId, 5);

  // A second object that has the settings to go by and not the first one's members. The model's
  // unit is still the one the texts were typed in, so no conversion rewrites them and even the
  // double blanks return.
  DlgAddGridLogic again(&m_callback, 5);
  again.ReadRemembered();
  EXPECT_EQ(again.m_orgX, 1500.5);
  EXPECT_EQ(again.m_orgY, -20.0);
  EXPECT_EQ(again.m_angle, 90.0);
  EXPECT_EQ(again.m_xDirections, CString(L" 0  5000 x"));
  EXPECT_EQ(again.m_xLabels, CString(L"A  B"));
  EXPECT_EQ(again.m_yDirections, CString(L"0"));
  EXPECT_EQ(again.m_yLabels, CString(L"1"));
  EXPECT_EQ(again.m_name, CString(L"Grid 2"));
}

// The remembered origin and positions are shown in the current model's length unit: converted from the unit
// stored with them (its millimetres), each number of a position list in its shortest form; a list that is not
// numbers only, the angle and the labels stay as they were, and so does everything of a section without the unit
// (settings of earlier versions).
TEST_F(GridLogic, TheRememberedOriginAndPositionsAreShownInTheCurrentModelsUnit) {
  struct Case {
    const char* name;
    const wchar_t* storedUnit;  // millimetres of the stored unit; null: none stored
    const wchar_t* prefix;      // of the current model's unit
    double storedOrigin;
    const wchar_t* storedPositions;
    double shownOrigin;
    const wchar_t* shownPositions;
  };
  // The factor is the stored unit's millimetres divided by those of the model's unit: 1000 / 1
  // turns 1.5 into 1500, 1 / 1000 turns -250 into -0.25, and 10 / 1 turns 0.5 and 7.25 into 5 and
  // 72.5. A converted list is written with single blanks, whereas with equal units "-3  0 5" keeps
  // its double one. The list with an x stays as it is, although the origin beside it is converted.
  const Case cases[] = {
      {"remembered in metres, read in millimetres", L"1000", L"MILLI", 1.5, L"-3 0 5 10 15", 1500.0,
       L"-3000 0 5000 10000 15000"},
      {"remembered in millimetres, read in metres", L"1", L"", -250.0, L"-3000 0  5000 10000 15000", -0.25,
       L"-3 0 5 10 15"},
      {"remembered in centimetres, read in millimetres", L"10", L"MILLI", 0.0, L" 0.5 7.25 ", 0.0, L"5 72.5"},
      {"the same unit", L"1000", L"", 1.5, L"-3  0 5", 1.5, L"-3  0 5"},
      {"an old section without the unit", nullptr, L"", 1500.0, L"-3000 0 5000", 1500.0, L"-3000 0 5000"},
      {"positions that are not numbers only", L"1000", L"MILLI", 2.0, L"0 5 x", 2000.0, L"0 5 x"},
      {"no positions", L"1000", L"MILLI", 2.0, L"", 2000.0, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New settings folders for each case; otherwise the unit written by an earlier case would
    // still be there for the one that has to run without a unit.
    const LIBUNITTEST::TempXdg folders("grid-unit");
    SetModelLengthPrefix(GetSTPHelper(), c.prefix);
    UTIL::RegHelper settings(DlgAddGridLogic::kSection);
    settings.WriteReal(L"m_OrgX", c.storedOrigin);
    settings.WriteReal(L"m_OrgY", 2.0 * c.storedOrigin);
    settings.WriteReal(L"m_Angle", 30.0);
    settings.Write(L"m_xDirection", c.storedPositions);
    settings.Write(L"m_yDirection", c.storedPositions);
    settings.Write(L"m_xLabel", L"1 2");
    if (c.storedUnit) settings.Write(L"LengthUnitMillimetres", c.storedUnit);
    DlgAddGridLogic logic(&m_callback, 5);
    logic.ReadRemembered();
    EXPECT_DOUBLE_EQ(logic.m_orgX, c.shownOrigin);
    EXPECT_DOUBLE_EQ(logic.m_orgY, 2.0 * c.shownOrigin);
    EXPECT_EQ(logic.m_angle, 30.0);
    EXPECT_EQ(logic.m_xDirections, CString(c.shownPositions));
    EXPECT_EQ(logic.m_yDirections, CString(c.shownPositions));
    EXPECT_EQ(logic.m_xLabels, CString(L"1 2"));
  }
}

// OK remembers the unit the grid was typed in: positions typed in a metre model come back as millimetres in a
// millimetre model.
TEST_F(GridLogic, PositionsTypedInMetresComeBackInMillimetres) {
  SetModelLengthPrefix(GetSTPHelper(), L"");
  DlgAddGridLogic logic(&m_callback, 5);
  logic.ReadRemembered();
  logic.FillBuildings();
  logic.m_orgX = 2.5;
  logic.m_xDirections = L"-3 0 5 10 15";
  logic.m_yDirections = L"0 0.125";
  ASSERT_TRUE(logic.Ok());
  // The model changes its unit between the two objects, as if another model had been opened: 2.5 m
  // return as 2500 and 0.125 m as 125. This works because Ok stored the unit together with the
  // numbers.
  SetModelLengthPrefix(GetSTPHelper(), L"MILLI");
  DlgAddGridLogic again(&m_callback, 5);
  again.ReadRemembered();
  EXPECT_EQ(again.m_orgX, 2500.0);
  EXPECT_EQ(again.m_xDirections, CString(L"-3000 0 5000 10000 15000"));
  EXPECT_EQ(again.m_yDirections, CString(L"0 125"));
}

TEST_F(GridLogic, WhatFailsInOkIsReportedAndNothingRemembered) {
  struct Case {
    const char* name;
    std::vector<bool> checked;
    const wchar_t* velaError;
    bool otherError;
    const wchar_t* message;  // the command pane's last line
    std::size_t calls;
  };
  // The last column shows where each failure arises: without a ticked storey Ok stops before the
  // callback, so there are 0 calls, while in the other two cases the callback was reached and
  // threw, which leaves 1.
  const Case cases[] = {
      {"no storey checked", {false, false}, L"", false, L"There's no IfcBuildingStorey.", 0},
      {"the callback's own error", {true, true}, L"No number: x", false, L"No number: x", 1},
      {"another error of the callback", {true, false}, L"", true, L"broken positions", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_callback.m_calls.clear();
    m_callback.m_velaError = c.velaError;
    m_callback.m_otherError = c.otherError;
    DlgAddGridLogic logic(&m_callback, 5);
    logic.ReadRemembered();
    logic.FillBuildings();
    logic.m_checked = c.checked;
    logic.m_name = L"Typed";
    EXPECT_FALSE(logic.Ok());
    EXPECT_EQ(m_callback.m_calls.size(), c.calls);
    ASSERT_FALSE(m_context.GetCommandPane().empty());
    EXPECT_NE(m_context.GetCommandPane().back().Find(c.message), -1)
        << APPTEST::Utf8(m_context.GetCommandPane().back());
    EXPECT_EQ(logic.m_result, -1);
    EXPECT_EQ(logic.m_name, CString(L"Typed"));  // the inputs stay for another try
    // Each stored input is checked, because a partial write would mix new and old inputs at the
    // next start. The cases share one settings folder, so a value left by an earlier case would
    // show up as well.
    for (const wchar_t* value :
         {L"m_OrgX", L"m_OrgY", L"m_Angle", L"m_xDirection", L"m_yDirection", L"m_xLabel", L"m_yLabel", L"m_Name"})
      EXPECT_EQ(Remembered(value), CString(L"unset")) << APPTEST::Utf8(value);
  }
}

TEST_F(GridLogic, TheStoreysFollowTheChosenBuilding) {
  DlgAddGridLogic logic(&m_callback, 5);
  logic.ReadRemembered();
  logic.FillBuildings();
  logic.m_checked = {false, true};
  // Setting the selection does not refresh the storeys by itself; BuildingChanged does. The old
  // ticks {false, true} must not survive, since m_checked has to be as long as the new list of one
  // storey.
  logic.m_buildings.SetSelection(1);  // B6
  logic.BuildingChanged();
  EXPECT_EQ(IdsOf(logic.m_storeys), std::vector<int>{120});
  EXPECT_EQ(logic.m_checked, std::vector<bool>{true});
  ASSERT_TRUE(logic.Ok());
  ASSERT_EQ(m_callback.m_calls.size(), 1u);
  EXPECT_EQ(m_callback.m_calls[0].Left(6), CString(L"#120 |"));
  EXPECT_EQ(logic.m_buildingId, 6);
}

// The base opens its small model first; these tests need the one with two buildings, which is
// opened after it in the same context. m_folders is in place before SetUp makes the context, and
// TearDown drops the context before m_folders goes.
class GridWindow : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    ASSERT_NE(m_context->OpenDocument(Fixture("storeys.ifc")), nullptr);
  }
  static CString TextOf(wxWindow* dialog, int id) {
    return MFC::FromWx(dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id))->GetValue());
  }
  LIBUNITTEST::TempXdg m_folders{"grid"};
  RecordingGrid m_callback;
};

TEST_F(GridWindow, StartTheAngleRangeTheBuildingsStoreysAndOk) {
  DlgAddGrid dialog(&m_callback, 5);
  int code = 0;
  RunModal(dialog, [&] {
    for (int id : DlgAddGrid::kIdEdit) EXPECT_EQ(TextOf(&dialog, id), CString(L"0.0")) << id;
    EXPECT_EQ(TextOf(&dialog, DlgAddGrid::kIdXDirections), CString(L"-3000 0 5000 10000 15000"));
    EXPECT_EQ(TextOf(&dialog, DlgAddGrid::kIdName), CString(L"New Grid"));
    CtIfcCCheckListBox* storeys = dialog.GetStoreyList();
    ASSERT_EQ(storeys->GetCount(), 2u);
    EXPECT_TRUE(storeys->IsChecked(0) && storeys->IsChecked(1));
    EXPECT_EQ(MFC::FromWx(storeys->GetString(0)), CString(L"IfcBuildingStorey(#99) Ground"));

    // Out of range, the angle comes back to the nearer bound when the field is left.
    auto* angle = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(DlgAddGrid::kIdEdit[2]));
    // ChangeValue sends no event, so leaving the field is imitated by calling OnKillfocus, which
    // applies the range. 400 becomes 360.0 and -1000 becomes -360.0, while 45.5 stays; as the last
    // value it remains in the field for the OK further down.
    for (const auto& [typed, shown] :
         {std::pair{"400", L"360.0"}, std::pair{"-1000", L"-360.0"}, std::pair{"45.5", L"45.5"}}) {
      angle->ChangeValue(typed);
      dialog.GetEdit(2).OnKillfocus();
      EXPECT_EQ(MFC::FromWx(angle->GetValue()), CString(shown)) << typed;
    }

    // No storey checked: the message, the dialog stays.
    storeys->Check(0, false);
    storeys->Check(1, false);
    // PressButton gives 0 when the dialog stays open and the button's id when it closes, so the
    // same OK can be pressed again later in this run.
    EXPECT_EQ(dialog.PressButton(wxID_OK), 0);
    EXPECT_TRUE(dialog.IsModal());
    EXPECT_EQ(m_context->GetCommandPane().back(), CString(L"There's no IfcBuildingStorey."));
    EXPECT_TRUE(m_callback.m_calls.empty());

    // The second building: its storey, checked.
    auto* building = dynamic_cast<wxChoice*>(dialog.FindWindow(DlgAddGrid::kIdBuilding));
    building->SetSelection(1);
    // SetSelection alone sends no event, so the choice event is built by hand with the new index
    // and sent through the control. It is processed at once, and the same list control is
    // refilled, so the storeys pointer stays usable.
    wxCommandEvent chosen(wxEVT_CHOICE, DlgAddGrid::kIdBuilding);
    chosen.SetEventObject(building);
    chosen.SetInt(1);
    building->GetEventHandler()->ProcessEvent(chosen);
    ASSERT_EQ(storeys->GetCount(), 1u);
    EXPECT_TRUE(storeys->IsChecked(0));
    EXPECT_EQ(MFC::FromWx(storeys->GetString(0)), CString(L"IfcBuildingStorey(#120) Hall"));
    dynamic_cast<wxTextCtrl*>(dialog.FindWindow(DlgAddGrid::kIdXLabels))->ChangeValue("A  B");
    code = dialog.PressButton(wxID_OK);
  });
  EXPECT_EQ(code, wxID_OK);
  // The line gathers the steps above: storey #120 of the second building, the angle 45.5 left by
  // the range check, the double blank in the X labels, and the defaults for what was not touched.
  EXPECT_EQ(m_callback.m_calls, (std::vector<CString>{L"#120 | 0.0 0.0 45.5 | -3000 0 5000 10000 15000 | A  B | "
                                                      L"-6000 -3000 0 5000 10000 15000 | 1 2 3 4 5 6 | New Grid"}));
  EXPECT_EQ(dialog.GetResult(), 7);
  EXPECT_EQ(Remembered(L"m_xLabel"), CString(L"A  B"));
  EXPECT_EQ(UTIL::RegHelper(DlgAddGridLogic::kSection).ReadReal(L"m_Angle", 0.0), 45.5);
}

TEST_F(GridWindow, CancelAndACallbackErrorRememberNothing) {
  m_callback.m_velaError = L"No number: x";
  DlgAddGrid failing(&m_callback, 5);
  RunModal(failing, [&] {
    dynamic_cast<wxTextCtrl*>(failing.FindWindow(DlgAddGrid::kIdName))->ChangeValue("Typed");
    EXPECT_EQ(failing.PressButton(wxID_OK), 0);
    EXPECT_TRUE(failing.IsModal());
    EXPECT_EQ(TextOf(&failing, DlgAddGrid::kIdName), CString(L"Typed"));
    EXPECT_EQ(failing.PressButton(wxID_CANCEL), wxID_CANCEL);
  });
  EXPECT_EQ(m_context->GetCommandPane().back(), CString(L"No number: x"));
  EXPECT_EQ(failing.GetResult(), -1);
  // The name was typed and OK pressed, yet nothing is stored, because storing waits for the
  // callback to return; Cancel stores nothing either.
  EXPECT_EQ(Remembered(L"m_Name"), CString(L"unset"));
}

}  // namespace
