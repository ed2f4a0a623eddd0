// The section view dialog: the work plane's frame as a table, the logic's remembered inputs and callback, and
// the window's controls, planes' "On" and OK under the test display.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <cmath>
#include <string>
#include <vector>

#include "App/DlgAddSection.h"
#include "App/DlgAddSectionLogic.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaTestContext.h"
#include "DialogsTestSupport.h"
#include "DialogsWindowTestSupport.h"
#include "Lib3d/Util/RegHelper.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Prompt.h"
#include "LibUnitTest/TempXdg.h"

namespace {

using namespace DLGTEST;
using GE3D::Vector3d;

// Records each call as a line of its arguments; a VelaException (m_velaError) or another error (m_otherError)
// is thrown instead when set.
class RecordingSection : public DlgAddSectionIF {
 public:
  void DlgAddSection_Execute(const CString& name, bool frontOn, double frontOffset, bool backOn, double backOffset,
                             const GE3D::Matrix3d& workPlane, bool orthographic, bool negate) override {
    // The flags appear as 0 or 1 and the offsets with one decimal, as in "A-A front 1 150.5 back 0
    // -20.0 ortho 0 negate 1". The plane is kept apart, so that tests can compare its entries with
    // a tolerance.
    CString call;
    call.Format(L"%s front %d %.1f back %d %.1f ortho %d negate %d", name.GetString(), frontOn, frontOffset, backOn,
                backOffset, orthographic, negate);
    // The call is recorded before anything is thrown, so a call that fails counts too.
    m_calls.push_back(call);
    m_plane = workPlane;
    // The VelaException goes first when both errors are set; a test that wants the other one must
    // empty m_velaError.
    if (!m_velaError.IsEmpty()) throw VelaException(m_velaError.GetString());
    if (m_otherError) throw GE3D::Exception(L"broken");
  }
  std::vector<CString> m_calls;
  GE3D::Matrix3d m_plane;
  CString m_velaError;
  bool m_otherError = false;
};

bool Near(const Vector3d& a, const Vector3d& b) {
  // Each component may differ by less than 1e-9, which absorbs the rounding of normalised axes
  // such as 1/sqrt(3).
  return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9 && std::fabs(a.z - b.z) < 1e-9;
}

std::string Text(const Vector3d& v) {
  // This text serves the failure messages. std::to_string prints six decimals, so two vectors can
  // look equal here and still fail Near.
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

struct FrameCase {
  const char* name;
  Vector3d x, y, z;  // as typed
  bool checkXY;      // whether x and y are fixed (not the arbitrary axes)
  Vector3d wantX, wantY, wantZ;
};

TEST(SectionFrame, IsRightHandedOrthonormalAndKeepsZ) {
  // In a right-handed frame x is y cross z: for z (1, 0, 0) and y (0, 1, 0) that gives (0, 0, -1),
  // the expected x of that row. A y of (0, 1, 1) loses its part along z (0, 0, 1) and becomes (0,
  // 1, 0). When y is parallel to z, z cross x gives y instead.
  const FrameCase cases[] = {
      {"identity", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, true, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"y parallel to z: x decides", {1, 0, 0}, {0, 0, 1}, {0, 0, 1}, true, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"y leaning towards z", {1, 0, 0}, {0, 1, 1}, {0, 0, 1}, true, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"z zero falls back to (0, 0, 1)", {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, true, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"y zero falls back to (0, 1, 0)", {1, 0, 0}, {0, 0, 0}, {0, 0, 1}, true, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"x and y both parallel to z", {0, 0, 2}, {0, 0, -3}, {0, 0, 5}, false, {}, {}, {0, 0, 1}},
      {"z along x, y given", {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, true, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
      {"y opposite z", {1, 0, 0}, {0, 0, -1}, {0, 0, 1}, true, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"a slanted eye",
       {1, 0, 0},
       {0, 1, 0},
       {1, 1, 1},
       false,
       {},
       {},
       {1 / std::sqrt(3.0), 1 / std::sqrt(3.0), 1 / std::sqrt(3.0)}},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SectionFrame f = MakeSectionFrame(c.x, c.y, c.z);
    EXPECT_TRUE(Near(f.z, c.wantZ)) << Text(f.z);
    // The rows without fixed x and y leave their expected vectors empty, so these must not be
    // compared; the checks below still hold for them.
    if (c.checkXY) {
      EXPECT_TRUE(Near(f.x, c.wantX)) << Text(f.x);
      EXPECT_TRUE(Near(f.y, c.wantY)) << Text(f.y);
    }
    for (const Vector3d* axis : {&f.x, &f.y, &f.z}) EXPECT_NEAR(axis->length(), 1.0, 1e-9);
    EXPECT_NEAR(f.x.dotProduct(f.y), 0.0, 1e-9);
    EXPECT_NEAR(f.y.dotProduct(f.z), 0.0, 1e-9);
    EXPECT_NEAR(f.z.dotProduct(f.x), 0.0, 1e-9);
    // Unit length and right angles also fit a mirrored frame. The cross product tells the two
    // apart, since in a left-handed frame it would be -z.
    EXPECT_TRUE(Near(f.x.crossProduct(f.y), f.z)) << "not right-handed: " << Text(f.x.crossProduct(f.y));
  }
}

class SectionLogic : public ::testing::Test {
 protected:
  // Members are built in the order of declaration and destroyed in reverse, so the folders are in
  // place before the context is made and outlast it.
  LIBUNITTEST::TempXdg m_folders{"section"};
  VelaTestContext m_context;
  RecordingSection m_callback;
};

TEST_F(SectionLogic, FirstUseIsTheIdentityWithBothPlanesOnOrthographic) {
  DlgAddSectionLogic logic(&m_callback);
  logic.ReadRemembered();
  EXPECT_EQ(logic.m_name, CString());
  EXPECT_EQ(logic.m_viewType, 0);
  EXPECT_FALSE(logic.m_negate);
  EXPECT_TRUE(logic.m_frontOn);
  EXPECT_TRUE(logic.m_backOn);
  EXPECT_EQ(logic.m_frontOffset, 0.0);
  EXPECT_EQ(logic.m_backOffset, -1000.0);
  for (int r = 0; r < 3; ++r) {
    // Rows are the components x, y and z; columns 0 to 2 are the three axes and column 3 is the
    // origin. The identity therefore has ones at [0][0], [1][1] and [2][2], and an origin of
    // zeros.
    for (int c = 0; c < 4; ++c) EXPECT_EQ(logic.m_matrix[r][c], r == c ? 1.0 : 0.0) << r << "," << c;
  }
}

TEST_F(SectionLogic, OkPassesTheCorrectedPlaneAndRemembersItForTheNextOpening) {
  DlgAddSectionLogic logic(&m_callback);
  logic.ReadRemembered();
  logic.m_name = L"A-A";
  logic.m_matrix[2][1] = 1.0;  // y typed as (0, 1, 1)
  logic.m_matrix[0][3] = 10.0;
  logic.m_frontOffset = 150.5;
  logic.m_backOn = false;
  logic.m_backOffset = -20.0;
  logic.m_viewType = 1;
  logic.m_negate = true;
  ASSERT_TRUE(logic.Ok());
  // View type 1 arrives as "ortho 0": the callback is given whether the view is orthographic,
  // which is type 0.
  EXPECT_EQ(m_callback.m_calls, (std::vector<CString>{L"A-A front 1 150.5 back 0 -20.0 ortho 0 negate 1"}));
  // The typed y (0, 1, 1) is not at a right angle to z (0, 0, 1); without its part along z it is
  // (0, 1, 0). The origin's 10 passes through unchanged.
  EXPECT_DOUBLE_EQ(m_callback.m_plane.entry[1][1], 1.0);
  EXPECT_DOUBLE_EQ(m_callback.m_plane.entry[2][1], 0.0);
  EXPECT_DOUBLE_EQ(m_callback.m_plane.entry[0][3], 10.0);

  // A second object starts without the first one's values, so what it shows after ReadRemembered
  // comes from the settings.
  DlgAddSectionLogic again(&m_callback);
  again.ReadRemembered();
  EXPECT_EQ(again.m_name, CString());  // not remembered
  EXPECT_EQ(again.m_frontOffset, 150.5);
  EXPECT_FALSE(again.m_backOn);
  EXPECT_EQ(again.m_backOffset, -20.0);
  EXPECT_EQ(again.m_viewType, 1);
  EXPECT_TRUE(again.m_negate);
  // The stored y is the corrected one.
  EXPECT_EQ(again.m_matrix[1][1], 1.0);
  EXPECT_EQ(again.m_matrix[2][1], 0.0);
  EXPECT_EQ(again.m_matrix[0][3], 10.0);
}

// The work plane's remembered origin is a length in the unit of the model it was typed for: it is shown in the
// current model's unit (here the millimetre), converted from the unit stored with it; its axes and the offsets
// (always millimetres) are not converted, and nothing is in a section without the unit (earlier versions).
TEST_F(SectionLogic, TheRememberedOriginIsShownInTheCurrentModelsUnit) {
  ASSERT_NE(m_context.OpenDocument(Fixture("storeys.ifc")), nullptr);
  struct Case {
    const char* name;
    const wchar_t* storedUnit;  // millimetres of the stored unit; null: none stored
    double scale;               // of the origin
  };
  const Case cases[] = {{"remembered in metres", L"1000", 1000.0},
                        {"remembered in millimetres", L"1", 1.0},
                        {"an old section without the unit", nullptr, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has folders of its own, hiding nothing from an earlier one: the last case needs a
    // section without a unit, and the unit written by the case before would otherwise still be
    // there.
    const LIBUNITTEST::TempXdg folders("section-unit");
    UTIL::RegHelper settings(DlgAddSectionLogic::kSection);
    settings.WriteReal(L"m_spinOffsetFront", 150.5);
    // The two digits are row and column of the matrix, so M03, M13 and M23 are the origin and M01
    // is the x component of the y axis.
    settings.WriteReal(L"m_spinM03", 1.5);
    settings.WriteReal(L"m_spinM13", -2.0);
    settings.WriteReal(L"m_spinM23", 0.25);
    settings.WriteReal(L"m_spinM01", 0.5);
    if (c.storedUnit) settings.Write(L"LengthUnitMillimetres", c.storedUnit);
    DlgAddSectionLogic logic(&m_callback);
    logic.ReadRemembered();
    // Stored in metres, 1.5 becomes 1.5 * 1000 = 1500 in a millimetre model, and -2.0 becomes
    // -2000. With the unit 1, or without any, the number stays as stored.
    EXPECT_DOUBLE_EQ(logic.m_matrix[0][3], 1.5 * c.scale);
    EXPECT_DOUBLE_EQ(logic.m_matrix[1][3], -2.0 * c.scale);
    EXPECT_DOUBLE_EQ(logic.m_matrix[2][3], 0.25 * c.scale);
    // The y axis comes back as stored, neither scaled nor set at right angles; the correction
    // belongs to OK.
    EXPECT_EQ(logic.m_matrix[0][1], 0.5);
    EXPECT_EQ(logic.m_frontOffset, 150.5);
  }
}

TEST_F(SectionLogic, ACallbacksVelaExceptionIsPrintedAndNothingStoredAnotherErrorReachesTheCaller) {
  DlgAddSectionLogic logic(&m_callback);
  logic.ReadRemembered();
  // A name is needed here, because a blank one would be refused before the callback is reached.
  logic.m_name = L"S1";
  logic.m_frontOffset = 7.0;
  m_callback.m_velaError = L"Open a ifc file.";
  EXPECT_FALSE(logic.Ok());
  EXPECT_EQ(m_context.GetCommandPane().back(), CString(L"Open a ifc file."));
  // "unset" is the default handed in, so getting it back means that the entry does not exist. OK
  // therefore stores after the callback has succeeded, not before.
  EXPECT_EQ(UTIL::RegHelper::GetStr(DlgAddSectionLogic::kSection, L"m_spinOffsetFront", L"unset"), CString(L"unset"));
  m_callback.m_velaError.Empty();
  m_callback.m_otherError = true;
  EXPECT_THROW(logic.Ok(), GE3D::Exception);
  EXPECT_EQ(UTIL::RegHelper::GetStr(DlgAddSectionLogic::kSection, L"m_spinOffsetFront", L"unset"), CString(L"unset"));
}

// The name labels the view's tab and its tree node: an empty or blank one is refused in a message box that says
// so, before anything is made or remembered, and the dialog stays open for a name.
TEST_F(SectionLogic, ABlankNameIsRefusedWithAMessageAndNothingIsMadeOrStored) {
  for (const wchar_t* name : {L"", L"   ", L"\t"}) {
    // A new prompt for each name makes the count of one below hold per name. The scripted answer
    // takes the place of a user, who would otherwise have to close the message box.
    PLATFORM::ScriptedPrompt prompt;
    prompt.Answer(IDOK);
    DlgAddSectionLogic logic(&m_callback);
    logic.ReadRemembered();
    logic.m_name = name;
    // The offset differs from the default, so that there is a changed input which must not reach
    // the settings.
    logic.m_frontOffset = 7.0;
    EXPECT_FALSE(logic.Ok());
    ASSERT_EQ(prompt.GetAsked().size(), 1u);
    EXPECT_EQ(prompt.GetAsked().front().text,
              CString(L"Please enter a name for the section: it names its tab and its node in the tree."));
  }
  EXPECT_TRUE(m_callback.m_calls.empty());
  EXPECT_EQ(UTIL::RegHelper::GetStr(DlgAddSectionLogic::kSection, L"m_spinOffsetFront", L"unset"), CString(L"unset"));
}

// The window: the remembered inputs in the controls, "On" switching its offset, OK reading the controls.
class SectionWindow : public DialogWindowTest {
 protected:
  LIBUNITTEST::TempXdg m_folders{"section"};
  RecordingSection m_callback;
};

TEST_F(SectionWindow, OnSwitchesItsOffsetAndOkHandsTheTypedInputsOn) {
  // The offset is stored before the dialog is opened, as the controls are filled from the
  // settings.
  UTIL::RegHelper(DlgAddSectionLogic::kSection).WriteReal(L"m_spinOffsetFront", 150.5);
  DlgAddSection dialog(&m_callback);
  int code = 0;
  RunModal(dialog, [&] {
    auto* frontEdit = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(DlgAddSection::kIdFrontEdit));
    auto* frontOn = dynamic_cast<wxCheckBox*>(dialog.FindWindow(DlgAddSection::kIdFrontOn));
    ASSERT_TRUE(frontEdit && frontOn);
    // Offsets are shown with one decimal and matrix entries with five, so these comparisons also
    // fix the format of the fields.
    EXPECT_EQ(frontEdit->GetValue(), "150.5");
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(dialog.FindWindow(DlgAddSection::kIdBackEdit))->GetValue(), "-1000.0");
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(dialog.FindWindow(DlgAddSection::kIdMatrixEdit[2][2]))->GetValue(), "1.00000");
    EXPECT_TRUE(frontEdit->IsEnabled());
    EXPECT_FALSE(dialog.FindWindow(DlgAddSection::kIdMatrixEdit[0][0])->IsEnabled());  // x is shown only
    // SetValue sends no event, so the click is processed by hand for the dialog to switch the
    // field and its spin button.
    frontOn->SetValue(false);
    wxCommandEvent click(wxEVT_CHECKBOX, DlgAddSection::kIdFrontOn);
    click.SetEventObject(frontOn);
    click.SetInt(0);
    frontOn->GetEventHandler()->ProcessEvent(click);
    EXPECT_FALSE(frontEdit->IsEnabled());
    EXPECT_FALSE(dialog.FindWindow(DlgAddSection::kIdFrontSpin)->IsEnabled());
    // ChangeValue sends no text event, so the dialog is not told of the new name and origin. They
    // reach the callback because OK reads the controls itself.
    dynamic_cast<wxTextCtrl*>(dialog.FindWindow(DlgAddSection::kIdName))->ChangeValue("B-B");
    dynamic_cast<wxTextCtrl*>(dialog.FindWindow(DlgAddSection::kIdMatrixEdit[1][3]))->ChangeValue("250.5");
    dynamic_cast<wxRadioButton*>(dialog.FindWindow(DlgAddSection::kIdPerspective))->SetValue(true);
    code = dialog.PressButton(wxID_OK);
  });
  EXPECT_EQ(code, wxID_OK);
  // Clearing "On" does not clear the offset: front is 0, yet 150.5 is still handed on. The
  // perspective button gives "ortho 0".
  EXPECT_EQ(m_callback.m_calls, (std::vector<CString>{L"B-B front 0 150.5 back 1 -1000.0 ortho 0 negate 0"}));
  EXPECT_DOUBLE_EQ(m_callback.m_plane.entry[1][3], 250.5);
}

TEST_F(SectionWindow, AVelaExceptionKeepsTheDialogOpenAndCancelEndsIt) {
  m_callback.m_velaError = L"Open a ifc file.";
  DlgAddSection dialog(&m_callback);
  // The start value of -1 is not a result the test expects, so the 0 checked below must come from
  // PressButton.
  int okCode = -1;
  const int code = RunModal(dialog, [&] {
    dynamic_cast<wxTextCtrl*>(dialog.FindWindow(DlgAddSection::kIdName))->ChangeValue("S1");
    okCode = dialog.PressButton(wxID_OK);
    EXPECT_TRUE(dialog.IsModal());
    // The refused OK left the dialog running, so it has to be ended here for RunModal to return.
    dialog.PressButton(DlgAddSection::kIdCancel);
  });
  EXPECT_EQ(okCode, 0);
  EXPECT_EQ(code, wxID_CANCEL);
  // The one call is that of the failed OK; Cancel makes none.
  EXPECT_EQ(m_callback.m_calls.size(), 1u);
}

TEST_F(SectionWindow, AnotherErrorEndsTheDialogAndReachesTheOpener) {
  m_callback.m_otherError = true;
  DlgAddSection dialog(&m_callback);
  // The error passes out of the OK handler and through RunModal to the code that opened the
  // dialog, so no Cancel is needed to end it.
  EXPECT_THROW(RunModal(dialog,
                        [&] {
                          dynamic_cast<wxTextCtrl*>(dialog.FindWindow(DlgAddSection::kIdName))->ChangeValue("S1");
                          dialog.PressButton(wxID_OK);
                        }),
               GE3D::Exception);
}

// The origin's fields are lengths in the model's unit, and their column says which (the offsets say "mm"); OK
// without a name keeps the dialog open.
TEST_F(SectionWindow, TheOriginNamesTheModelsUnitAndOkWithoutANameKeepsTheDialogOpen) {
  const struct {
    const wchar_t* prefix;
    const char* caption;
  } units[] = {{L"MILLI", "Origin (mm)"}, {L"", "Origin (m)"}};
  for (const auto& unit : units) {
    SCOPED_TRACE(unit.caption);
    // The unit is set before the dialog is made, so that the caption is taken from it. An empty
    // prefix stands for the plain metre.
    SetModelLengthPrefix(GetSTPHelper(), unit.prefix);
    PLATFORM::ScriptedPrompt prompt;
    prompt.Answer(IDOK);
    DlgAddSection dialog(&m_callback);
    int okCode = -1;
    RunModal(dialog, [&] {
      EXPECT_EQ(dialog.FindWindow(DlgAddSection::kIdOriginLabel)->GetLabel(), unit.caption);
      // The name is not remembered and starts empty, so this OK is refused with one message and
      // returns 0.
      okCode = dialog.PressButton(wxID_OK);
      EXPECT_TRUE(dialog.IsModal());
      dialog.PressButton(DlgAddSection::kIdCancel);
    });
    EXPECT_EQ(okCode, 0);
    EXPECT_EQ(prompt.GetAsked().size(), 1u);
  }
  // Checked after both units: the refusal comes before the callback each time.
  EXPECT_TRUE(m_callback.m_calls.empty());
}

}  // namespace
