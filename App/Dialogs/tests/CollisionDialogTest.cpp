// The collision-detection dialog and the type chooser: the chooser's offered names and OK through its logic; the
// groups' entries, settings and OK through the dialog's logic; the dialog on the screen with the chooser answered
// by script (Add, Delete, OK, Cancel and what is remembered), and one picture of each dialog.
//
// The pictures are made again with
//   KESTREL_UPDATE_SCREENSHOTS=1 build/test/App/Dialogs/AppDialogsTests --gtest_filter='CollisionScreens.*'
// (one test per run, under scripts/test's environment and display; look at the pictures before committing them).
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/listbox.h>

#include <optional>

#include "App/DlgCollisionDetection.h"
#include "App/DlgSelectType.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaIfcAccess.h"
#include "DialogsTestSupport.h"
#include "DialogsWindowTestSupport.h"
#include "Lib3d/Util/RegHelper.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Prompt.h"

namespace {

using namespace DLGTEST;

// Tests the type chooser and the collision-detection dialog on two levels: their logic classes
// without a window, and the real dialogs run modally while a list of steps acts on them. The
// groups pass from one dialog to the next through the settings m_list1 and m_list2, which the
// tests write beforehand or read afterwards. When the collision dialog opens the chooser on top of
// itself, ScriptedChooser plays the user. The last two tests compare each dialog with a stored
// picture.
bool Offers(const DlgSelectTypeLogic& logic, const CString& name) {
  for (const CString& offered : logic.GetNames()) {
    if (offered == name) return true;
  }
  return false;
}

class SelectTypeLogic : public ::testing::Test {
 protected:
  // The logic gets its names through the model's helper, so a document has to be open before it is
  // built.
  void SetUp() override { ASSERT_NE(m_context.OpenDocument(Fixture("explore.ifc")), nullptr); }
  VelaTestContext m_context;
};

TEST_F(SelectTypeLogic, OffersTheSubtypesOfTheBaseAndTakesATypedNameAsTyped) {
  DlgSelectTypeLogic logic(GetSTPHelper(), {L"IfcElement"});
  logic.Start();
  EXPECT_TRUE(Offers(logic, L"IfcWall"));
  // The base type itself is offered along with its subtypes.
  EXPECT_TRUE(Offers(logic, L"IfcElement"));
  // IfcProject does not derive from IfcElement.
  EXPECT_FALSE(Offers(logic, L"IfcProject"));
  EXPECT_TRUE(std::is_sorted(logic.GetNames().begin(), logic.GetNames().end()));
  EXPECT_TRUE(logic.Ok(L"ifcwall"));
  // The check ignores letter case, but the result keeps the typed spelling and not the schema's.
  EXPECT_EQ(CString(L"ifcwall"), logic.GetResult());

  // An empty list of base types means no restriction, so IfcProject is offered now.
  DlgSelectTypeLogic all(GetSTPHelper(), {});
  all.Start();
  EXPECT_TRUE(Offers(all, L"IfcProject"));
}

TEST_F(SelectTypeLogic, RefusesAnUnknownNameWithItsMessageSilentlyWithMessageBoxesOff) {
  DlgSelectTypeLogic logic(GetSTPHelper(), {L"IfcElement"});
  logic.Start();
  // One answer is enough, since the second refusal happens with the message boxes off.
  m_context.GetPrompt().Answer(IDOK);
  EXPECT_FALSE(logic.Ok(L"IfcProject"));  // a type of the schema, but not offered
  ASSERT_EQ(1u, m_context.GetPrompt().GetAsked().size());
  EXPECT_EQ(CString(L"There's no such entity type."), m_context.GetPrompt().GetAsked()[0].text);
  SetMessageBoxSwitch(false);
  EXPECT_FALSE(logic.Ok(L"NoSuchType"));
  SetMessageBoxSwitch(true);
  // Still the one question from before, so the second refusal was silent.
  EXPECT_EQ(1u, m_context.GetPrompt().GetAsked().size());
}

class CollisionDialogLogic : public ::testing::Test {
 protected:
  VelaTestContext m_context;  // the settings in a folder of its own
};

TEST_F(CollisionDialogLogic, GroupsAreSortedAndHoldATypeOnceInAnyLetterCase) {
  DlgCollisionDetectionLogic logic;
  EXPECT_FALSE(logic.CanOk());
  EXPECT_TRUE(logic.Add(0, L"IfcWall"));
  EXPECT_FALSE(logic.Add(0, L"IfcWall"));
  // Duplicates are found regardless of letter case, and the spelling added first stays.
  EXPECT_FALSE(logic.Add(0, L"IFCWALL"));
  EXPECT_TRUE(logic.Add(0, L"IfcBeam"));
  EXPECT_TRUE(logic.Add(0, L"ifcColumn"));
  // The order ignores letter case: by character codes "ifcColumn" would come last, as a small i
  // sorts after a capital I.
  EXPECT_EQ((std::vector<CString>{L"IfcBeam", L"ifcColumn", L"IfcWall"}), logic.GetGroup(0));
  // OK needs an entry in both groups, and the second is still empty.
  EXPECT_FALSE(logic.CanOk());
  EXPECT_TRUE(logic.Add(1, L"IfcWall"));  // the other group is a list of its own
  EXPECT_TRUE(logic.CanOk());
  // Both indexes refer to the list as it was before the call: 0 is IfcBeam and 2 is IfcWall, so
  // ifcColumn remains. Removing index 0 first and then using 2 unchanged would miss.
  logic.Remove(0, {0, 2});
  EXPECT_EQ((std::vector<CString>{L"ifcColumn"}), logic.GetGroup(0));
  // The results are filled by Ok and not by editing the groups.
  EXPECT_TRUE(logic.GetResult1().empty());
  logic.Ok();
  EXPECT_EQ((std::vector<CString>{L"ifcColumn"}), logic.GetResult1());
  EXPECT_EQ((std::vector<CString>{L"IfcWall"}), logic.GetResult2());
}

TEST_F(CollisionDialogLogic, StoredGroupsAreRestored) {
  struct Case {
    const wchar_t* stored;
    std::vector<CString> entries;
  };
  // A comma at the end makes no empty entry, blanks around a name and blank pieces are dropped, a
  // repeated name in another letter case is left out, and the entries come back sorted.
  const Case cases[] = {
      {L"IfcWall,IfcSlab,", {L"IfcSlab", L"IfcWall"}},
      {L"", {}},
      {L" IfcBeam , ,ifcbeam,IfcColumn", {L"IfcBeam", L"IfcColumn"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(MFC::ToWx(c.stored).ToStdString());
    UTIL::RegHelper::SetStr(DlgCollisionDetectionLogic::kSection, L"m_list1", c.stored);
    // The second list stays the same in all cases, so a mix-up of the two keys would be noticed.
    UTIL::RegHelper::SetStr(DlgCollisionDetectionLogic::kSection, L"m_list2", L"IfcSlab,");
    DlgCollisionDetectionLogic logic;
    logic.ReadRemembered();
    EXPECT_EQ(c.entries, logic.GetGroup(0));
    EXPECT_EQ((std::vector<CString>{L"IfcSlab"}), logic.GetGroup(1));
  }
  DlgCollisionDetectionLogic logic;
  logic.Add(0, L"IfcWall");
  logic.Add(0, L"IfcColumn");
  logic.Remember();
  // Each entry is followed by a comma, the last one too. The default "?" tells a setting that was
  // never written from one written empty, as the second group's is.
  EXPECT_EQ(CString(L"IfcColumn,IfcWall,"),
            UTIL::RegHelper::GetStr(DlgCollisionDetectionLogic::kSection, L"m_list1", L"?"));
  EXPECT_EQ(CString(L""), UTIL::RegHelper::GetStr(DlgCollisionDetectionLogic::kSection, L"m_list2", L"?"));
}

// The chooser answered by script: the base types it was run with are recorded, the text is typed and OK pressed
// (nothing: Cancel).
class ScriptedChooser {
 public:
  std::optional<CString> m_answer;
  std::vector<std::vector<CString>> m_bases;

  DLG::ModalAnswerer Answerer() {
    // The lambda reads m_answer when a chooser opens, so a test can change the answer between
    // presses. It holds a pointer to this object, which must outlive it.
    return [this](DLG::DlgCommon& dialog) {
      // A cast to a reference throws for any other kind of dialog, so an unexpected one does not
      // pass unnoticed.
      auto& chooser = dynamic_cast<DlgSelectType&>(dialog);
      m_bases.push_back(chooser.GetLogic().GetBaseTypes());
      // No answer at all means Cancel; an empty text would be typed and confirmed instead.
      if (!m_answer) return static_cast<int>(wxID_CANCEL);
      chooser.GetChooser()->SetValue(MFC::ToWx(*m_answer));
      return chooser.PressButton(wxID_OK);
    };
  }
};

using CollisionDialogWindow = DialogWindowTest;

TEST_F(CollisionDialogWindow, AddsThroughTheChooserDeletesAndRemembersAfterCancelToo) {
  // Both groups are stored empty first, so the dialog starts with OK disabled.
  UTIL::RegHelper::SetStr(DlgCollisionDetectionLogic::kSection, L"m_list1", L"");
  UTIL::RegHelper::SetStr(DlgCollisionDetectionLogic::kSection, L"m_list2", L"");
  ScriptedChooser chooser;
  {
    DlgCollisionDetection dialog;
    const int code = RunModal(dialog, [&] {
      auto* ok = dialog.FindWindow(wxID_OK);
      auto* list1 = dynamic_cast<wxListBox*>(dialog.FindWindow(DlgCollisionDetection::kIdList1));
      ASSERT_NE(nullptr, list1);
      EXPECT_FALSE(ok->IsEnabled());
      EXPECT_FALSE(dialog.FindWindow(DlgCollisionDetection::kIdDelete1)->IsEnabled());
      EXPECT_EQ(wxString("Group1"), dialog.FindWindow(DlgCollisionDetection::kIdCaption1)->GetLabel());
      EXPECT_EQ(wxString("Delete"), dialog.FindWindow(DlgCollisionDetection::kIdDelete2)->GetLabel());
      // From here to the end of the steps, the dialogs that open are answered by the script.
      const DLG::ModalAnswerScope scope(chooser.Answerer());
      // The second name repeats the first in another letter case, so three presses leave two rows.
      for (const wchar_t* typed : {L"IfcWall", L"ifcwall", L"IfcColumn"}) {
        chooser.m_answer = CString(typed);
        Press(&dialog, DlgCollisionDetection::kIdAdd1);
      }
      chooser.m_answer.reset();
      Press(&dialog, DlgCollisionDetection::kIdAdd2);  // the chooser cancelled
      EXPECT_EQ(2u, list1->GetCount());
      EXPECT_EQ(wxString("IfcColumn"), list1->GetString(0));
      // Cancelling the chooser added nothing, so group 2 is empty and OK stays disabled.
      EXPECT_FALSE(ok->IsEnabled());
      chooser.m_answer = CString(L"IfcSlab");
      Press(&dialog, DlgCollisionDetection::kIdAdd2);
      EXPECT_TRUE(ok->IsEnabled());
      // Delete the selected entry of group 1.
      list1->SetSelection(0);
      // SetSelection sends no event when called from code, so the event is made by hand; the
      // Delete button follows it.
      wxCommandEvent selected(wxEVT_LISTBOX, DlgCollisionDetection::kIdList1);
      selected.SetEventObject(list1);
      list1->GetEventHandler()->ProcessEvent(selected);
      EXPECT_TRUE(dialog.FindWindow(DlgCollisionDetection::kIdDelete1)->IsEnabled());
      Press(&dialog, DlgCollisionDetection::kIdDelete1);
      EXPECT_EQ(1u, list1->GetCount());
      EXPECT_EQ(wxString("IfcWall"), list1->GetString(0));
      // Deleting the row takes the selection with it, so there is nothing left to delete.
      EXPECT_FALSE(dialog.FindWindow(DlgCollisionDetection::kIdDelete1)->IsEnabled());
      Press(&dialog, wxID_CANCEL);
    });
    EXPECT_EQ(wxID_CANCEL, code);
    // Cancel hands back no groups, although the edited groups are remembered, as the settings show
    // below.
    EXPECT_TRUE(dialog.GetResult1().empty());
    EXPECT_TRUE(dialog.GetResult2().empty());
  }
  // Three presses for group 1, then the cancelled one and the one with IfcSlab for group 2.
  EXPECT_EQ(5u, chooser.m_bases.size());
  for (const std::vector<CString>& bases : chooser.m_bases) EXPECT_EQ((std::vector<CString>{L"IfcElement"}), bases);
  EXPECT_EQ(CString(L"IfcWall,"), UTIL::RegHelper::GetStr(DlgCollisionDetectionLogic::kSection, L"m_list1", L"?"));
  EXPECT_EQ(CString(L"IfcSlab,"), UTIL::RegHelper::GetStr(DlgCollisionDetectionLogic::kSection, L"m_list2", L"?"));

  // The next run starts with the remembered groups and OK hands them back.
  DlgCollisionDetection again;
  // OK is enabled without any editing, because both groups came back from the settings.
  const int code = RunModal(again, [&] {
    EXPECT_TRUE(again.FindWindow(wxID_OK)->IsEnabled());
    Press(&again, wxID_OK);
  });
  EXPECT_EQ(wxID_OK, code);
  EXPECT_EQ((std::vector<CString>{L"IfcWall"}), again.GetResult1());
  EXPECT_EQ((std::vector<CString>{L"IfcSlab"}), again.GetResult2());
}

TEST_F(CollisionDialogWindow, TheChooserStaysOpenOnAnUnknownName) {
  DlgSelectType dialog(GetSTPHelper(), {L"IfcElement"});
  m_context->GetPrompt().Answer(IDOK);
  const int code = RunModal(dialog, [&] {
    EXPECT_EQ(wxString("Select Type"), dialog.GetTitle());
    EXPECT_FALSE(dialog.GetChooser()->GetValue().empty());  // the first row chosen
    dialog.GetChooser()->SetValue("IfcNothing");
    // PressButton gives 0 while the dialog stays open, and the ending code once it has closed.
    EXPECT_EQ(0, dialog.PressButton(wxID_OK));
    dialog.GetChooser()->SetValue("IFCWALL");
    EXPECT_EQ(wxID_OK, dialog.PressButton(wxID_OK));
  });
  EXPECT_EQ(wxID_OK, code);
  EXPECT_EQ(CString(L"IFCWALL"), dialog.GetResult());
  // Only the unknown name asked something; the accepted one closed the dialog without a question.
  EXPECT_EQ(1u, m_context->GetPrompt().GetAsked().size());
}

// One picture per process (see DialogScreens).
using CollisionScreens = DialogWindowTest;

TEST_F(CollisionScreens, CollisionDetection) {
  // The stored groups put entries into both lists, so that the picture shows them filled.
  UTIL::RegHelper::SetStr(DlgCollisionDetectionLogic::kSection, L"m_list1", L"IfcWall,IfcColumn,");
  UTIL::RegHelper::SetStr(DlgCollisionDetectionLogic::kSection, L"m_list2", L"IfcSlab,");
  DlgCollisionDetection dialog;
  RunModal(dialog, [&] {
    // Lets pending events run so that the window is painted before it is captured.
    MFCTESTING::Pump(100);
    EXPECT_TRUE(MFCTESTING::MatchesScreenshot(MFCTESTING::CaptureWindow(&dialog), Screen("collision_detection.png")));
  });
}

TEST_F(CollisionScreens, SelectType) {
  DlgSelectType dialog(GetSTPHelper(), {L"IfcElement"});
  RunModal(dialog, [&] {
    // The picture includes the first offered name, which OnInitDialog has already selected.
    MFCTESTING::Pump(100);
    EXPECT_TRUE(MFCTESTING::MatchesScreenshot(MFCTESTING::CaptureWindow(&dialog), Screen("select_type.png")));
  });
}

}  // namespace
