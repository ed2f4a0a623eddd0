// The take-off chooser: its rows and keys in both languages through its logic; on the screen the first row chosen
// at the start, OK and a double click answering the chosen row's key; and its picture.
//
// The picture is made again with
//   KESTREL_UPDATE_SCREENSHOTS=1 build/test/App/Dialogs/AppDialogsTests --gtest_filter='QuantityScreens.*'
// (under scripts/test's environment and display; look at the picture before committing it).
#include <gtest/gtest.h>
#include <wx/listbox.h>

#include "App/DlgQuantity.h"
#include "DialogsTestSupport.h"
#include "DialogsWindowTestSupport.h"

namespace {

using namespace DLGTEST;

TEST(QuantityLogic, CaptionsFollowTheLanguageAndTheResultIsTheKey) {
  VelaTestContext context;
  const std::vector<CString> keys = {L"Window", L"Door",    L"Column",         L"Slab",  L"Wall",
                                     L"Beam",   L"Footing", L"ReinforcingBar", L"Space", L"ALL"};
  EXPECT_EQ(keys, DlgQuantityLogic::Keys());
  DlgQuantityLogic logic;
  logic.Start();
  EXPECT_EQ(keys, logic.GetCaptions());  // the English captions are the keys
  SetLanguage(1);
  DlgQuantityLogic japanese;
  japanese.Start();
  SetLanguage(0);
  ASSERT_EQ(keys.size(), japanese.GetCaptions().size());
  EXPECT_EQ(CString(L"窓"), japanese.GetCaptions().front());
  EXPECT_EQ(CString(L"すべて"), japanese.GetCaptions().back());
  EXPECT_TRUE(japanese.Ok(9));
  EXPECT_EQ(CString(L"ALL"), japanese.GetResult());
  EXPECT_FALSE(japanese.Ok(-1));
  EXPECT_FALSE(japanese.Ok(10));
  EXPECT_EQ(CString(L"ALL"), japanese.GetResult());
}

using QuantityWindow = DialogWindowTest;

TEST_F(QuantityWindow, OkAndDoubleClickAnswerTheChosenKey) {
  {
    DlgQuantity dialog;
    const int code = RunModal(dialog, [&] {
      EXPECT_EQ(wxString("Quantities"), dialog.GetTitle());
      ASSERT_EQ(10u, dialog.GetList()->GetCount());
      EXPECT_EQ(0, dialog.GetList()->GetSelection());
      EXPECT_EQ(wxString("ReinforcingBar"), dialog.GetList()->GetString(7));
      EXPECT_EQ(wxID_OK, dialog.PressButton(wxID_OK));
    });
    EXPECT_EQ(wxID_OK, code);
    EXPECT_EQ(CString(L"Window"), dialog.GetResult());
  }
  {
    DlgQuantity dialog;
    const int code = RunModal(dialog, [&] {
      wxListBox* list = dialog.GetList();
      list->SetSelection(4);
      wxCommandEvent click(wxEVT_LISTBOX_DCLICK, DlgQuantity::kIdList);
      click.SetEventObject(list);
      click.SetInt(4);
      list->GetEventHandler()->ProcessEvent(click);
    });
    EXPECT_EQ(wxID_OK, code);
    EXPECT_EQ(CString(L"Wall"), dialog.GetResult());
  }
  {
    DlgQuantity dialog;
    const int code = RunModal(dialog, [&] { EXPECT_EQ(wxID_CANCEL, dialog.PressButton(wxID_CANCEL)); });
    EXPECT_EQ(wxID_CANCEL, code);
    EXPECT_EQ(CString(), dialog.GetResult());
  }
}

using QuantityScreens = DialogWindowTest;

TEST_F(QuantityScreens, Quantity) {
  DlgQuantity dialog;
  RunModal(dialog, [&] {
    MFCTESTING::Pump(100);
    EXPECT_TRUE(MFCTESTING::MatchesScreenshot(MFCTESTING::CaptureWindow(&dialog), Screen("quantity.png")));
  });
}

}  // namespace
