// The search dialog, answered in place of a user with its window started: OK follows the ticked boxes and their
// texts, the hyperlink tab disables the options and enables OK, OK hands the chosen page and the texts on and
// remembers the boxes, the options and the texts (the newest first, ten at most), Cancel remembers nothing, and
// Enter and Escape in the property page act as OK and Cancel.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/notebook.h>

#include <functional>
#include <vector>

#include "App/DlgFindGroup.h"
#include "DialogsWindowTestSupport.h"
#include "Lib3d/Util/RegHelper.h"
#include "LibCtrl/HistroyComboBox.h"
#include "LibDlg/DlgCommon.h"
#include "LibMfc/WxText.h"
#include "LibUnitTest/TempXdg.h"

namespace {

using namespace DLGTEST;

// Ticks or clears the box as a click does.
void Tick(wxWindow* dialog, int id, bool value) {
  // wxCheckBox::SetValue changes the mark but sends no event, so the click event is built and
  // processed by hand below. Without it the dialog would not learn of the change and OK would keep
  // its old state. FindWindow searches the children too, so a box on a tab page is found from the
  // dialog.
  auto* box = dynamic_cast<wxCheckBox*>(dialog->FindWindow(id));
  // A fatal assertion leaves this helper alone, not the test that called it; the caller goes on
  // with its next step.
  ASSERT_NE(box, nullptr) << id;
  box->SetValue(value);
  wxCommandEvent click(wxEVT_CHECKBOX, id);
  click.SetEventObject(box);
  click.SetInt(value ? 1 : 0);
  box->GetEventHandler()->ProcessEvent(click);
}

// Types the text into the combo box as the user's edit does.
void Type(wxWindow* dialog, int id, const wchar_t* text) {
  auto* combo = dynamic_cast<wxComboBox*>(dialog->FindWindow(id));
  ASSERT_NE(combo, nullptr) << id;
  // ChangeValue, unlike SetValue, sends no wxEVT_TEXT, so the dialog sees exactly one edit, the
  // one processed below.
  combo->ChangeValue(text);
  wxCommandEvent edit(wxEVT_TEXT, id);
  edit.SetEventObject(combo);
  edit.SetString(text);
  combo->GetEventHandler()->ProcessEvent(edit);
}

CString TextOf(wxWindow* dialog, int id) {
  // The id must belong to a combo box of the dialog. The result is the text shown in the field,
  // which need not be an entry of its list.
  return MFC::FromWx(dynamic_cast<wxComboBox*>(dialog->FindWindow(id))->GetValue());
}

bool OkEnabled(wxWindow* dialog) { return dialog->FindWindow(DlgFindGroup::kIdOk)->IsEnabled(); }

std::vector<CString> ListOf(wxWindow* dialog, int id) {
  std::vector<CString> entries;
  const auto* combo = dynamic_cast<wxComboBox*>(dialog->FindWindow(id));
  // Entries come in list order, the top one first. An id without a combo box gives an empty
  // vector, which the comparison in the test then reports.
  for (unsigned i = 0; combo && i < combo->GetCount(); ++i) entries.push_back(MFC::FromWx(combo->GetString(i)));
  return entries;
}

void PressKey(wxWindow* window, int key) {
  // A char hook event goes to the window with the focus before ordinary key handling and travels
  // up through its parents, so the page or the dialog can act on a key pressed in a field.
  wxKeyEvent press(wxEVT_CHAR_HOOK);
  press.m_keyCode = key;
  press.SetEventObject(window);
  window->GetEventHandler()->ProcessEvent(press);
}

class SearchWindow : public ContextWindowTest {
 protected:
  // Runs a dialog of its own with the answer in place of the user; the code it ended with.
  int Run(const std::function<int(DlgFindGroup&)>& answer, DlgFindGroup* keep = nullptr) {
    // The scope must exist before DoModal starts and stay alive until it returns, as the answer
    // runs in between. The cast to a reference throws std::bad_cast if a dialog of another class
    // asks for an answer.
    DLG::ModalAnswerScope scope([&](DLG::DlgCommon& dialog) { return answer(dynamic_cast<DlgFindGroup&>(dialog)); });
    // A caller that wants to read the getters after the end passes its own dialog; the local one
    // below is gone when Run returns.
    if (keep) return keep->DoModal();
    DlgFindGroup dialog;
    return dialog.DoModal();
  }

  // GoogleTest builds a new fixture for each test, so the runs within one test share what OK
  // stored, while the next test starts again as on first use.
  LIBUNITTEST::TempXdg m_folders{"search-dialog"};
};

TEST_F(SearchWindow, OkFollowsTheTickedBoxesAndTheirTextsAndTheHyperLinkTabDisablesTheOptions) {
  Run([](DlgFindGroup& dialog) {
    // First use: every box ticked, no text.
    EXPECT_EQ(dialog.GetLabel(), wxString("Search"));
    for (int id : {DlgFindByProperty::kIdChPSetName, DlgFindByProperty::kIdChPName, DlgFindByProperty::kIdChPValue})
      EXPECT_TRUE(dynamic_cast<wxCheckBox*>(dialog.FindWindow(id))->GetValue()) << id;
    EXPECT_FALSE(dynamic_cast<wxCheckBox*>(dialog.FindWindow(DlgFindGroup::kIdCase))->GetValue());
    EXPECT_TRUE(dynamic_cast<wxCheckBox*>(dialog.FindWindow(DlgFindGroup::kIdRegExp))->GetValue());
    // Three ticked boxes with empty texts: a ticked box needs a text before OK is enabled.
    EXPECT_FALSE(OkEnabled(&dialog));

    // The steps build on each other, so their order matters. OK needs at least one ticked box and
    // a text for each ticked one: with the name box ticked and "Width" typed it is enabled,
    // ticking the empty value box disables it, clearing that box enables it again.
    struct Step {
      const char* what;
      std::function<void()> act;
      bool ok;
    } steps[] = {
        {"all boxes cleared",
         [&] {
           Tick(&dialog, DlgFindByProperty::kIdChPSetName, false);
           Tick(&dialog, DlgFindByProperty::kIdChPName, false);
           Tick(&dialog, DlgFindByProperty::kIdChPValue, false);
         },
         false},
        {"one box ticked, its field empty", [&] { Tick(&dialog, DlgFindByProperty::kIdChPName, true); }, false},
        {"text typed into it", [&] { Type(&dialog, DlgFindByProperty::kIdPName, L"Width"); }, true},
        {"a second box ticked, its field empty", [&] { Tick(&dialog, DlgFindByProperty::kIdChPValue, true); }, false},
        {"its box cleared again", [&] { Tick(&dialog, DlgFindByProperty::kIdChPValue, false); }, true},
        {"the first text erased", [&] { Type(&dialog, DlgFindByProperty::kIdPName, L""); }, false},
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      step.act();
      EXPECT_EQ(step.ok, OkEnabled(&dialog));
    }
    // A cleared box disables its field.
    EXPECT_FALSE(dialog.FindWindow(DlgFindByProperty::kIdPValue)->IsEnabled());
    // The field follows its box and not its text: the name is empty after the last step, yet its
    // box is still ticked.
    EXPECT_TRUE(dialog.FindWindow(DlgFindByProperty::kIdPName)->IsEnabled());

    auto* tab = dynamic_cast<wxNotebook*>(dialog.FindWindow(DlgFindGroup::kIdTab));
    EXPECT_EQ(tab->GetPageText(0), wxString("PropertySet"));
    EXPECT_EQ(tab->GetPageText(1), wxString("HyperLink"));
    // SetSelection sends the page change events as a click on the tab does, while ChangeSelection
    // would not, and the dialog switches OK and the options on that change.
    tab->SetSelection(DlgFindGroup::kPageHyperLink);
    MFCTESTING::Pump(20);
    // The property page still has a ticked box without a text, but its condition does not count
    // while the other tab is shown.
    EXPECT_TRUE(OkEnabled(&dialog));
    for (int id : {DlgFindGroup::kIdCase, DlgFindGroup::kIdRegExp, DlgFindGroup::kIdOptions})
      EXPECT_FALSE(dialog.FindWindow(id)->IsEnabled()) << id;
    tab->SetSelection(DlgFindGroup::kPageProperty);
    MFCTESTING::Pump(20);
    // Back on the first tab the condition is worked out again: the name box is ticked and its text
    // empty, so OK is disabled.
    EXPECT_FALSE(OkEnabled(&dialog));
    for (int id : {DlgFindGroup::kIdCase, DlgFindGroup::kIdRegExp, DlgFindGroup::kIdOptions})
      EXPECT_TRUE(dialog.FindWindow(id)->IsEnabled()) << id;
    // A press that comes while OK is disabled changes nothing.
    EXPECT_EQ(0, dialog.PressButton(DlgFindGroup::kIdOk));
    // 2 lies beyond the two tabs, 0 and 1, and is what the getter gives as long as no OK has gone
    // through.
    EXPECT_EQ(2, dialog.GetChosenPage());
    return dialog.PressButton(wxID_CANCEL);
  });
}

// The captions come from the GUI definition in the current language, the tabs' from their pages' dialogs.
TEST_F(SearchWindow, CaptionsInBothLanguages) {
  struct Case {
    int language;
    std::vector<const wchar_t*> texts;  // title, options, case, expression, OK, three boxes, two tabs
  } cases[] = {
      {0,
       {L"Search", L"Search Option", L"Case Sensitive(&C)", L"Regular Expressoin(&E)", L"OK", L"PropertySet Name",
        L"Proprety Name", L"Property Value", L"PropertySet", L"HyperLink"}},
      {1,
       {L"検索", L"検索オプション", L"大文字と小文字を区別する", L"正規表現を使う", L"検索", L"プロパティセット名",
        L"プロパティ名", L"プロパティ値", L"プロパティで検索", L"ハイパーリンクで検索"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    // The language is set before Run makes its dialog, so that the captions are taken in that
    // language.
    SetLanguage(c.language);
    std::vector<wxString> shown;
    Run([&](DlgFindGroup& d) {
      shown.push_back(d.GetLabel());
      // The order of the ids must match the order of the texts in the table, since the two lists
      // are compared index by index.
      for (int id : {DlgFindGroup::kIdOptions, DlgFindGroup::kIdCase, DlgFindGroup::kIdRegExp, DlgFindGroup::kIdOk,
                     DlgFindByProperty::kIdChPSetName, DlgFindByProperty::kIdChPName, DlgFindByProperty::kIdChPValue})
        shown.push_back(d.FindWindow(id)->GetLabel());
      auto* tab = dynamic_cast<wxNotebook*>(d.FindWindow(DlgFindGroup::kIdTab));
      shown.push_back(tab->GetPageText(0));
      shown.push_back(tab->GetPageText(1));
      return d.PressButton(wxID_CANCEL);
    });
    // The sizes are checked first and fatally, because the loop below indexes both lists by the
    // length of one.
    ASSERT_EQ(c.texts.size(), shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(wxString(c.texts[i]), shown[i]) << i;
  }
  // Language 0 is put back, the one whose captions the first test expects.
  SetLanguage(0);
}

TEST_F(SearchWindow, OkHandsOnThePageAndItsTextsAndRemembersThemCancelRemembersNothing) {
  {
    DlgFindGroup dialog;
    EXPECT_EQ(wxID_OK, Run(
                           [](DlgFindGroup& d) {
                             Tick(&d, DlgFindByProperty::kIdChPSetName, false);
                             Type(&d, DlgFindByProperty::kIdPName, L"Width");
                             Type(&d, DlgFindByProperty::kIdPValue, L"^Conc");
                             // The box of this field was cleared above. Its text is still handed
                             // on, together with the unchecked state, so the caller has to look at
                             // both.
                             Type(&d, DlgFindByProperty::kIdPSetName, L"Pset_WallCommon");
                             Tick(&d, DlgFindGroup::kIdCase, true);
                             return d.PressButton(DlgFindGroup::kIdOk);
                           },
                           &dialog));
    EXPECT_EQ(DlgFindGroup::kPageProperty, dialog.GetChosenPage());
    EXPECT_TRUE(dialog.IsCaseSensitive());
    EXPECT_TRUE(dialog.IsRegularExpression());
    const DlgFindByProperty& page = *dialog.GetPropertyPage();
    EXPECT_FALSE(page.IsPropertySetNameChecked());
    EXPECT_TRUE(page.IsPropertyNameChecked() && page.IsPropertyValueChecked());
    EXPECT_EQ(CString(L"Width"), page.GetPropertyName());
    EXPECT_EQ(CString(L"^Conc"), page.GetPropertyValue());
    EXPECT_EQ(CString(L"Pset_WallCommon"), page.GetPropertySetName());
    // The default of -1 tells a missing entry from a stored 0, which matters for the cleared box
    // in the next check.
    EXPECT_EQ(1, UTIL::RegHelper::GetInt(DlgFindGroup::kSection, L"m_chCase", -1));
    EXPECT_EQ(0, UTIL::RegHelper::GetInt(DlgFindByProperty::kSection, L"m_chPsetName", -1));
  }

  // The next run shows what was entered; Cancel after changes stores neither boxes nor options nor texts.
  Run([](DlgFindGroup& d) {
    EXPECT_FALSE(dynamic_cast<wxCheckBox*>(d.FindWindow(DlgFindByProperty::kIdChPSetName))->GetValue());
    EXPECT_TRUE(dynamic_cast<wxCheckBox*>(d.FindWindow(DlgFindGroup::kIdCase))->GetValue());
    EXPECT_EQ(TextOf(&d, DlgFindByProperty::kIdPName), CString(L"Width"));
    EXPECT_EQ(TextOf(&d, DlgFindByProperty::kIdPValue), CString(L"^Conc"));
    // OK is enabled right at the opening, without an edit: the two boxes left ticked have their
    // remembered texts.
    EXPECT_TRUE(OkEnabled(&d));
    Tick(&d, DlgFindByProperty::kIdChPSetName, true);
    Tick(&d, DlgFindGroup::kIdCase, false);
    Type(&d, DlgFindByProperty::kIdPName, L"Height");
    return d.PressButton(wxID_CANCEL);
  });
  EXPECT_EQ(1, UTIL::RegHelper::GetInt(DlgFindGroup::kSection, L"m_chCase", -1));
  EXPECT_EQ(0, UTIL::RegHelper::GetInt(DlgFindByProperty::kSection, L"m_chPsetName", -1));
  // The entry with index 0 is the newest text. It would be "Height" if Cancel had stored the edit.
  EXPECT_EQ(CString(L"Width"), UTIL::RegHelper::GetStr(DlgFindByProperty::kSection, L"m_cbPName0", L""));

  // The hyperlink page: chosen, nothing of the property page collected.
  DlgFindGroup hyperlink;
  Run(
      [](DlgFindGroup& d) {
        dynamic_cast<wxNotebook*>(d.FindWindow(DlgFindGroup::kIdTab))->SetSelection(DlgFindGroup::kPageHyperLink);
        MFCTESTING::Pump(20);
        return d.PressButton(DlgFindGroup::kIdOk);
      },
      &hyperlink);
  EXPECT_EQ(DlgFindGroup::kPageHyperLink, hyperlink.GetChosenPage());
  // The page opened with the remembered "Width" in its field, so an empty name here shows that OK
  // left the property page unread.
  EXPECT_TRUE(hyperlink.GetPropertyPage()->GetPropertyName().IsEmpty());
}

TEST_F(SearchWindow, ATextSearchedComesFirstNextTimeAndTheEleventhDropsTheOldest) {
  const auto search = [&](const CString& name) {
    Run([&](DlgFindGroup& d) {
      // All three fields get a text because all three boxes are ticked on first use, and one empty
      // field would keep OK disabled.
      Type(&d, DlgFindByProperty::kIdPName, name.GetString());
      Type(&d, DlgFindByProperty::kIdPValue, L"v");
      Type(&d, DlgFindByProperty::kIdPSetName, L"s");
      return d.PressButton(DlgFindGroup::kIdOk);
    });
  };
  // Eleven different names, name0 to name10, against a list of ten: the last search pushes name0
  // out and leaves name10 down to name1.
  for (int i = 0; i < 11; ++i) {
    CString name;
    name.Format(L"name%d", i);
    search(name);
  }
  // A name already in the list moves to the front instead of being added a second time, so the
  // count stays at ten and nothing more drops out.
  search(L"name5");
  Run([](DlgFindGroup& d) {
    const std::vector<CString> names = ListOf(&d, DlgFindByProperty::kIdPName);
    EXPECT_EQ(names.size(), static_cast<std::size_t>(CT::HistroyComboBox::kMaxCount));
    EXPECT_EQ(names.front(), CString(L"name5"));
    EXPECT_EQ(TextOf(&d, DlgFindByProperty::kIdPName), CString(L"name5"));
    // The newest ten, name5 moved to the front, name0 gone.
    EXPECT_EQ(names, (std::vector<CString>{L"name5", L"name10", L"name9", L"name8", L"name7", L"name6", L"name4",
                                           L"name3", L"name2", L"name1"}));
    return d.PressButton(wxID_CANCEL);
  });
}

TEST_F(SearchWindow, EnterAndEscapeInThePropertyPageActAsOkAndCancel) {
  struct Case {
    const char* what;
    const wchar_t* text;
    int key;
    int code;  // 0: the dialog stays open
  } cases[] = {
      {"Enter while OK is disabled", L"", WXK_RETURN, 0},
      {"Enter", L"Width", WXK_RETURN, wxID_OK},
      {"Enter on the number pad", L"Width", WXK_NUMPAD_ENTER, wxID_OK},
      {"Escape", L"Width", WXK_ESCAPE, wxID_CANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DlgFindGroup dialog;
    const int code = Run(
        [&](DlgFindGroup& d) {
          // With two boxes cleared, OK depends on the name field alone, so the text of the case
          // decides whether Enter can act.
          Tick(&d, DlgFindByProperty::kIdChPSetName, false);
          Tick(&d, DlgFindByProperty::kIdChPValue, false);
          Type(&d, DlgFindByProperty::kIdPName, c.text);
          // The key goes to the field inside the page and not to the dialog, so the test covers
          // the way from the page up to OK and Cancel.
          PressKey(d.FindWindow(DlgFindByProperty::kIdPName), c.key);
          // The code the dialog ended with; 0 while it stays open.
          const int ended = d.GetReturnCode();
          // In the first case the key changed nothing, so the dialog is closed here by Cancel. The
          // lambda still returns the 0 read before that, and this is the code the case expects
          // from Run.
          if (ended == 0) {
            EXPECT_EQ(2, d.GetChosenPage());
            d.PressButton(wxID_CANCEL);
          }
          return ended;
        },
        &dialog);
    EXPECT_EQ(c.code, code);
    // The page is set by OK alone; after Escape, or after the Cancel that closes the first case,
    // it is still 2.
    EXPECT_EQ(c.code == wxID_OK ? DlgFindGroup::kPageProperty : 2, dialog.GetChosenPage());
  }
}

}  // namespace
