// The plan and elevation view dialog: the logic over a small model with a recording callback (first use, the
// choosers in id order and interlocked, OK and the callback's errors) and the window's Negate box, "On" and OK
// under the test display.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <vector>

#include "App/DlgAddPlan.h"
#include "App/DlgAddPlanLogic.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaTestContext.h"
#include "DialogsWindowTestSupport.h"
#include "Lib3d/Util/RegHelper.h"
#include "LibUnitTest/TempXdg.h"

namespace {

using namespace DLGTEST;

// Records each call as a line of its arguments; a VelaException (m_velaError) or another error (m_otherError)
// is thrown instead when set.
class RecordingPlan : public DlgAddPlanIF {
 public:
  // Flags print as 0 or 1 and offsets with one decimal, so an expected line such as "up 0 #99
  // 1500.5" pins the order of the arguments as well as their values.
  void DlgAddPlanIF_Execute(const CString& workPlaneName, bool upperOn, int upperId, double upperOffset, int workId,
                            double workOffset, bool lowerOn, int lowerId, double lowerOffset, bool negate,
                            bool orthographic) override {
    CString call;
    call.Format(L"%s | up %d #%d %.1f | work #%d %.1f | low %d #%d %.1f | negate %d ortho %d",
                workPlaneName.GetString(), upperOn, upperId, upperOffset, workId, workOffset, lowerOn, lowerId,
                lowerOffset, negate, orthographic);
    // The call is stored before either throw, so a call that fails still leaves its line in
    // m_calls.
    m_calls.push_back(call);
    // The message is tested first: while m_velaError holds text, m_otherError has no effect, so a
    // test that wants the other error must empty the message beforehand.
    if (!m_velaError.IsEmpty()) throw VelaException(m_velaError.GetString());
    if (m_otherError) throw GE3D::Exception(L"broken");
  }
  std::vector<CString> m_calls;
  CString m_velaError;
  bool m_otherError = false;
};

// Opens the storeys model for each test. A failed open is a fatal assertion in SetUp, so the test
// body is then skipped. The logic objects are locals of the tests and hold a pointer to
// m_callback, which as a fixture member outlives them.
class PlanLogic : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(m_context.OpenDocument(Fixture("storeys.ifc")), nullptr); }
  LIBUNITTEST::TempXdg m_folders{"plan"};
  VelaTestContext m_context;
  RecordingPlan m_callback;
};

TEST_F(PlanLogic, FirstUseAndTheKindsNamesAndTypes) {
  DlgAddPlanLogic plan(DlgAddPlanLogic::kPlan, &m_callback);
  DlgAddPlanLogic elevation(DlgAddPlanLogic::kElevation, &m_callback);
  for (DlgAddPlanLogic* logic : {&plan, &elevation}) {
    logic->ReadRemembered();
    // Index 0 is the upper plane, 1 the work plane and 2 the lower one; the same order holds for
    // m_choosers and for the window's id arrays.
    EXPECT_EQ(logic->m_offsets[0], 1200.0);
    EXPECT_EQ(logic->m_offsets[1], 0.0);
    EXPECT_EQ(logic->m_offsets[2], -200.0);
    EXPECT_TRUE(logic->m_interlock);
    EXPECT_EQ(logic->m_viewType, 0);
    EXPECT_TRUE(logic->m_upperOn);
    EXPECT_TRUE(logic->m_lowerOn);
    EXPECT_FALSE(logic->m_negate);
  }
  EXPECT_EQ(CString(plan.GetSection()), CString(L"DlgAddPlan"));
  EXPECT_EQ(CString(elevation.GetSection()), CString(L"DlgAddElevation"));
  EXPECT_EQ(CString(elevation.GetEntityType()), CString(L"IfcGridAxis"));
  EXPECT_EQ(elevation.GetCaptionTable()[6].second, CString(L"IDD_ADDELEVATION_CLIPPLANE_INTERLOCK_COMBOBOXES"));
  // A plan never starts negated; an elevation shows what was stored.
  UTIL::RegHelper(L"DlgAddPlan").WriteInt(L"m_iNegate", 1);
  // Both sections get the same stored 1, so the different results below can only come from the
  // kind of dialog. The same two objects are read again, which also shows that ReadRemembered
  // replaces a value already loaded.
  UTIL::RegHelper(L"DlgAddElevation").WriteInt(L"m_iNegate", 1);
  plan.ReadRemembered();
  elevation.ReadRemembered();
  EXPECT_FALSE(plan.m_negate);
  EXPECT_TRUE(elevation.m_negate);
}

TEST_F(PlanLogic, TheChoosersListTheStoreysByIdAndInterlockMovesAllThree) {
  DlgAddPlanLogic logic(DlgAddPlanLogic::kPlan, &m_callback);
  logic.ReadRemembered();
  logic.FillChoosers();
  std::vector<int> ids;
  for (const auto& item : logic.m_choosers[1].GetItems()) ids.push_back(item.id);
  EXPECT_EQ(ids, (std::vector<int>{99, 100, 120}));
  for (const CtIfcInstComboBox& chooser : logic.m_choosers) EXPECT_EQ(chooser.GetSelection(), 0);
  // Choosing takes two steps: the row is set on one chooser, then ChooserChanged is told which one
  // moved, and it carries the row to the other two while m_interlock is on.
  logic.m_choosers[2].SetSelection(1);
  logic.ChooserChanged(2);
  for (const CtIfcInstComboBox& chooser : logic.m_choosers) EXPECT_EQ(chooser.GetSelection(), 1);
  // With the interlock off only the upper chooser goes to row 2; the others keep row 1 from the
  // step before.
  logic.m_interlock = false;
  logic.m_choosers[0].SetSelection(2);
  logic.ChooserChanged(0);
  EXPECT_EQ(logic.m_choosers[0].GetSelection(), 2);
  EXPECT_EQ(logic.m_choosers[1].GetSelection(), 1);
  EXPECT_EQ(logic.m_choosers[2].GetSelection(), 1);
}

TEST_F(PlanLogic, OkPassesEachChoosersIdAndTheWorkPlanesNameThenRemembers) {
  DlgAddPlanLogic logic(DlgAddPlanLogic::kPlan, &m_callback);
  logic.ReadRemembered();
  logic.FillChoosers();
  logic.m_interlock = false;
  // Rows follow the ids 99, 100, 120, so row 1 is #100, while the upper and lower choosers stay on
  // row 0, #99. The interlock was switched off first to let them differ.
  logic.m_choosers[1].SetSelection(1);  // #100
  // A plane that is off still hands over its id and offset; only its flag turns to 0 in the
  // expected line.
  logic.m_upperOn = false;
  logic.m_offsets[0] = 1500.5;
  // View type 1 arrives at the callback as orthographic 0; the first-use type 0 arrives as 1, as
  // the elevation test below shows.
  logic.m_viewType = 1;
  ASSERT_TRUE(logic.Ok());
  EXPECT_EQ(
      m_callback.m_calls,
      (std::vector<CString>{
          L"IfcBuildingStorey(#100) Upper | up 0 #99 1500.5 | work #100 0.0 | low 1 #99 -200.0 | negate 0 ortho 0"}));
  // A second logic object shares nothing with the first but the stored settings, so what it reads
  // back is what Ok wrote.
  DlgAddPlanLogic again(DlgAddPlanLogic::kPlan, &m_callback);
  again.ReadRemembered();
  EXPECT_EQ(again.m_offsets[0], 1500.5);
  EXPECT_FALSE(again.m_interlock);
  EXPECT_EQ(again.m_viewType, 1);
  EXPECT_TRUE(again.m_upperOn);  // "On" is not remembered
}

TEST_F(PlanLogic, TheElevationsChoosersListTheAxesByIdEachPassingItsOwn) {
  DlgAddPlanLogic logic(DlgAddPlanLogic::kElevation, &m_callback);
  logic.ReadRemembered();
  logic.FillChoosers();
  std::vector<int> ids;
  for (const auto& item : logic.m_choosers[0].GetItems()) ids.push_back(item.id);
  EXPECT_EQ(ids, (std::vector<int>{125, 130, 150}));
  // This has to come before the loop. Left on, each ChooserChanged would move all three choosers,
  // and the last pass would leave them all on row 1, #130.
  logic.m_interlock = false;
  const int rows[3] = {2, 0, 1};  // upper #150, work #125, lower #130
  for (int p = 0; p < 3; ++p) {
    logic.m_choosers[p].SetSelection(rows[p]);
    logic.ChooserChanged(p);
  }
  logic.m_negate = true;
  ASSERT_TRUE(logic.Ok());
  // The expected name is built from instance 125, the one row 0 of the work chooser stands for, so
  // the test doesn't depend on how an axis is worded.
  const CString work = GetInstanceDisplayName(GetSTPHelper()->FindInstanceById(125));
  EXPECT_EQ(
      m_callback.m_calls,
      (std::vector<CString>{work + L" | up 1 #150 1200.0 | work #125 0.0 | low 1 #130 -200.0 | negate 1 ortho 1"}));
  DlgAddPlanLogic again(DlgAddPlanLogic::kElevation, &m_callback);
  again.ReadRemembered();
  EXPECT_TRUE(again.m_negate);
}

TEST_F(PlanLogic, ACallbacksVelaExceptionIsPrintedAndNothingStoredAnotherErrorReachesTheCaller) {
  DlgAddPlanLogic logic(DlgAddPlanLogic::kElevation, &m_callback);
  logic.ReadRemembered();
  logic.FillChoosers();
  logic.m_offsets[1] = 5.0;
  m_callback.m_velaError = L"There's no IfcGridAxis.";
  EXPECT_FALSE(logic.Ok());
  EXPECT_EQ(m_context.GetCommandPane().back(), CString(L"There's no IfcGridAxis."));
  // The fallback "unset" comes back only if no value was written, so this shows that Ok stores
  // nothing when the callback throws, although the offset had been changed to 5.0.
  EXPECT_EQ(UTIL::RegHelper::GetStr(L"DlgAddElevation", L"m_spinOffsetWp", L"unset"), CString(L"unset"));
  m_callback.m_velaError.Empty();
  m_callback.m_otherError = true;
  EXPECT_THROW(logic.Ok(), GE3D::Exception);
  EXPECT_EQ(UTIL::RegHelper::GetStr(L"DlgAddElevation", L"m_spinOffsetWp", L"unset"), CString(L"unset"));
}

class PlanWindow : public DialogWindowTest {
 protected:
  // The base SetUp runs first because m_context, a pointer here, is used straight after it.
  void SetUp() override {
    DialogWindowTest::SetUp();
    ASSERT_NE(m_context->OpenDocument(Fixture("storeys.ifc")), nullptr);
  }
  LIBUNITTEST::TempXdg m_folders{"plan"};
  RecordingPlan m_callback;
};

TEST_F(PlanWindow, NegateIsShownForAnElevationOnly) {
  // Each kind gets its own dialog, closed with Cancel, and the empty call list at the end shows
  // that Cancel doesn't reach the callback.
  for (int kind : {DlgAddPlanLogic::kPlan, DlgAddPlanLogic::kElevation}) {
    DlgAddPlan dialog(kind, &m_callback);
    RunModal(dialog, [&] {
      EXPECT_EQ(dialog.FindWindow(DlgAddPlan::kIdNegate)->IsShown(), kind == DlgAddPlanLogic::kElevation);
      dialog.PressButton(DlgAddPlan::kIdCancel);
    });
  }
  EXPECT_TRUE(m_callback.m_calls.empty());
}

TEST_F(PlanWindow, OnClearedDisablesItsPlaneAndOkStillReadsItsValues) {
  DlgAddPlan dialog(DlgAddPlanLogic::kPlan, &m_callback);
  int code = 0;
  RunModal(dialog, [&] {
    auto* upperOn = dynamic_cast<wxCheckBox*>(dialog.FindWindow(DlgAddPlan::kIdUpperOn));
    ASSERT_NE(upperOn, nullptr);
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(dialog.FindWindow(DlgAddPlan::kIdEdit[0]))->GetValue(), "1200.0");
    upperOn->SetValue(false);
    // SetValue on a wxCheckBox sends no event, so the click is built and processed by hand;
    // without it the dialog's handler would not run and the plane would stay enabled.
    wxCommandEvent click(wxEVT_CHECKBOX, DlgAddPlan::kIdUpperOn);
    click.SetEventObject(upperOn);
    upperOn->GetEventHandler()->ProcessEvent(click);
    for (int id : {DlgAddPlan::kIdChooser[0], DlgAddPlan::kIdEdit[0], DlgAddPlan::kIdSpin[0]})
      EXPECT_FALSE(dialog.FindWindow(id)->IsEnabled()) << id;
    EXPECT_TRUE(dialog.FindWindow(DlgAddPlan::kIdChooser[2])->IsEnabled());
    // The user picks the second storey in the work chooser: interlocked, all three follow.
    auto* work = dynamic_cast<wxChoice*>(dialog.FindWindow(DlgAddPlan::kIdChooser[1]));
    // SetSelection is silent too, so the choice event follows by hand, carrying the row in SetInt.
    work->SetSelection(1);
    wxCommandEvent chosen(wxEVT_CHOICE, DlgAddPlan::kIdChooser[1]);
    chosen.SetEventObject(work);
    chosen.SetInt(1);
    work->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(dynamic_cast<wxChoice*>(dialog.FindWindow(DlgAddPlan::kIdChooser[2]))->GetSelection(), 1);
    code = dialog.PressButton(wxID_OK);
  });
  EXPECT_EQ(code, wxID_OK);
  // The upper plane is off and its controls are disabled, yet its chooser followed the interlock
  // to #100 and its offset 1200.0 is still read.
  EXPECT_EQ(m_callback.m_calls,
            (std::vector<CString>{L"IfcBuildingStorey(#100) Upper | up 0 #100 1200.0 | work #100 0.0 | low 1 #100 "
                                  L"-200.0 | negate 0 ortho 1"}));
}

TEST_F(PlanWindow, OffsetsOutOfRangeComeBackToTheNearerBound) {
  DlgAddPlan dialog(DlgAddPlanLogic::kElevation, &m_callback);
  int code = 0;
  RunModal(dialog, [&] {
    for (int p = 0; p < 3; ++p) {
      auto* edit = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(DlgAddPlan::kIdEdit[p]));
      ASSERT_NE(edit, nullptr);
      // The offsets run from -999999.0 to 999999.0. 999999.5 is only half a unit over and is still
      // pulled back, while -35.5 lies inside and stays as typed.
      for (const auto& [typed, shown] : {std::pair{"2000000", "999999.0"}, std::pair{"-1000000.5", "-999999.0"},
                                         std::pair{"999999.5", "999999.0"}, std::pair{"-35.5", "-35.5"}}) {
        // ChangeValue sets the text without a text event, so the correction seen below comes from
        // the OnKillfocus call, which stands in for leaving the field.
        edit->ChangeValue(typed);
        dialog.GetSpin(p).m_Edit->OnKillfocus();
        EXPECT_EQ(edit->GetValue(), shown) << p << " " << typed;
      }
      // A step up at the bound stays there.
      edit->ChangeValue("999999.0");
      dialog.GetSpin(p).DeltaPos(true);
      EXPECT_EQ(edit->GetValue(), "999999.0") << p;
    }
    code = dialog.PressButton(wxID_OK);
  });
  EXPECT_EQ(code, wxID_OK);
  // Fatal, because the next check indexes the first call.
  ASSERT_EQ(m_callback.m_calls.size(), 1u);
  EXPECT_NE(m_callback.m_calls[0].Find(L"| up 1 #125 999999.0 | work #125 999999.0 | low 1 #125 999999.0 |"), -1)
      << APPTEST::Utf8(m_callback.m_calls[0]);
}

TEST_F(PlanWindow, AVelaExceptionKeepsTheDialogOpenAnotherErrorReachesTheOpener) {
  m_callback.m_velaError = L"no view";
  {
    DlgAddPlan dialog(DlgAddPlanLogic::kPlan, &m_callback);
    // Starting at -1 tells a callback that never ran apart from the 0 that PressButton gives when
    // OK leaves the dialog open.
    int okCode = -1;
    RunModal(dialog, [&] {
      okCode = dialog.PressButton(wxID_OK);
      EXPECT_TRUE(dialog.IsModal());
    });
    EXPECT_EQ(okCode, 0);
  }
  m_callback.m_velaError.Empty();
  m_callback.m_otherError = true;
  DlgAddPlan dialog(DlgAddPlanLogic::kPlan, &m_callback);
  // The error has to pass out of the button's handler and through RunModal to be caught here.
  EXPECT_THROW(RunModal(dialog, [&] { dialog.PressButton(wxID_OK); }), GE3D::Exception);
}

}  // namespace
