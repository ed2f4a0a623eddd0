// The dialogs that show lists and hand the user's choices back: the filter and the display setting (Select All,
// the lists handed back sorted with the user's marks, Cancel, the recorded check states), the header viewer on the
// duplex model, the panes dialog over stand-in panes and the add-in manager over the test add-ins (moves stored at
// once, the restart note once, Add only from the add-in folder). One picture of each.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "App/DlgAddInMgr.h"
#include "App/DlgDispDockPane.h"
#include "App/DlgDisplaySetting.h"
#include "App/DlgFilter.h"
#include "App/DlgFindGroup.h"
#include "App/DlgHeaders.h"
#include "App/VelaAddInMgr.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaIfcAccess.h"
#include "DialogsWindowTestSupport.h"
#include "Lib3d/Util/RegHelper.h"
#include "LibCtrl/CCheckListBox2.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/SysValHelper.h"
#include "LibMfc/DocPaneA.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/Prompt.h"
#include "LibStepcode/Header.h"
#include "LibStepcode/STPHelper.h"
#include "LibUnitTest/TempXdg.h"

namespace {

using namespace DLGTEST;
namespace fs = std::filesystem;

using CheckItems = std::vector<std::pair<CString, bool>>;

class ListDialogsWindow : public ContextWindowTest {
 protected:
  // Runs the dialog with the answer in place of the user; the code it ended with.
  static int Answer(DLG::DlgCommon& dialog, const std::function<int()>& answer) {
    // The answer runs inside DoModal where the user would act, and the code it returns ends the
    // dialog. The scope's own argument is ignored, so the answer must reach its dialog through its
    // captures. The scope ends with this call.
    DLG::ModalAnswerScope scope([&](DLG::DlgCommon&) { return answer(); });
    return dialog.DoModal();
  }

  // As a member it is in place before SetUp and stays until after TearDown.
  LIBUNITTEST::TempXdg m_folders{"list-dialogs"};
};

// ---- Filter and display setting ----

// What the two check-list dialogs share, seen from a test: the dialog made over two lists, its upper and lower
// lists with their Select All buttons, and the lists it hands back in the same order.
struct CheckListDialogCase {
  const char* name;
  // Both lists are passed by value, so one dialog's changes cannot reach the constants used for
  // the next.
  std::function<std::unique_ptr<DLG::DlgCommon>(CheckItems upper, CheckItems lower)> make;
  // The control belongs to the dialog; the pointer is good only as long as the dialog lives.
  std::function<CT::CCheckListBox2*(DLG::DlgCommon&, bool upper)> list;
  // The button ids belonging to the upper and the lower list, in that order.
  int upperAll, lowerAll;
  // Asked after the dialog has ended but before it is destroyed, since the lists are read from the
  // dialog itself.
  std::function<CheckItems(DLG::DlgCommon&, bool upper)> result;
  // The keys under which the two lists record their check states.
  const wchar_t* upperKey;
  const wchar_t* lowerKey;
};

// The two dialogs arrange their lists in opposite order: the filter has the types above the
// storeys, the display setting the storeys above the types. The lambdas hide this, so the tests
// speak of upper and lower only. A cast to the wrong dialog throws.
const CheckListDialogCase kCheckListDialogs[] = {
    {"filter", [](CheckItems upper, CheckItems lower) { return std::make_unique<DlgFilter>(upper, lower); },
     [](DLG::DlgCommon& d, bool upper) {
       auto& f = dynamic_cast<DlgFilter&>(d);
       return upper ? f.GetTypesList() : f.GetStoreysList();
     },
     DlgFilter::kIdTypesAll, DlgFilter::kIdStoreysAll,
     [](DLG::DlgCommon& d, bool upper) {
       auto& f = dynamic_cast<DlgFilter&>(d);
       return upper ? f.GetTypes() : f.GetStoreys();
     },
     L"m_listTypesFilters", L"m_listStoriesFilters"},
    {"display setting",
     [](CheckItems upper, CheckItems lower) { return std::make_unique<DlgDisplaySetting>(upper, lower); },
     [](DLG::DlgCommon& d, bool upper) {
       // Here the upper list is the storeys; swapping the two would make the tests press the
       // button of one list and read the other.
       auto& s = dynamic_cast<DlgDisplaySetting&>(d);
       return upper ? s.GetStoreysList() : s.GetTypesList();
     },
     DlgDisplaySetting::kIdStoreysAll, DlgDisplaySetting::kIdTypesAll,
     [](DLG::DlgCommon& d, bool upper) {
       auto& s = dynamic_cast<DlgDisplaySetting&>(d);
       return upper ? s.GetStoreys() : s.GetTypes();
     },
     DlgDisplaySetting::kKeyStoreys, DlgDisplaySetting::kKeyTypes},
};

// Given unsorted and with one entry unchecked, so that sorting shows (Beam, Slab, Wall) and the
// first Select All has something to check. The lower list is wholly checked, so there the first
// press clears.
const CheckItems kUpper = {{L"IfcWall", true}, {L"IfcBeam", true}, {L"IfcSlab", false}};
const CheckItems kLower = {{L"Roof", true}, {L"Ground floor", true}};

// Runs the same steps on both dialogs, so a difference between their Select All, sorting or result
// shows up under the name in the trace.
TEST_F(ListDialogsWindow, SelectAllTogglesAndOkHandsBackTheSortedListsWithTheUsersMarks) {
  for (const CheckListDialogCase& c : kCheckListDialogs) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<DLG::DlgCommon> dialog = c.make(kUpper, kLower);
    const int code = Answer(*dialog, [&] {
      CT::CCheckListBox2* upper = c.list(*dialog, true);
      CT::CCheckListBox2* lower = c.list(*dialog, false);
      // Shown sorted with the given marks.
      EXPECT_EQ(upper->GetItems(), (CheckItems{{L"IfcBeam", true}, {L"IfcSlab", false}, {L"IfcWall", true}}));
      // Select All: one unchecked checks all, then all checked clears all.
      dialog->PressButton(c.upperAll);
      EXPECT_EQ(upper->GetItems(), (CheckItems{{L"IfcBeam", true}, {L"IfcSlab", true}, {L"IfcWall", true}}));
      dialog->PressButton(c.upperAll);
      EXPECT_EQ(upper->GetItems(), (CheckItems{{L"IfcBeam", false}, {L"IfcSlab", false}, {L"IfcWall", false}}));
      // Row 2 counts in the sorted list and is IfcWall, not the IfcSlab that stands third in the
      // input.
      upper->Check(2, true);
      // Both lower entries are checked from the start, so a single press clears them; row 1, Roof
      // after sorting, is then checked alone.
      dialog->PressButton(c.lowerAll);
      lower->Check(1, true);
      return dialog->PressButton(wxID_OK);
    });
    EXPECT_EQ(code, wxID_OK);
    // The lists come back in the sorted order and not in the caller's, each entry with the mark
    // the user left.
    EXPECT_EQ(c.result(*dialog, true), (CheckItems{{L"IfcBeam", false}, {L"IfcSlab", false}, {L"IfcWall", true}}));
    EXPECT_EQ(c.result(*dialog, false), (CheckItems{{L"Ground floor", false}, {L"Roof", true}}));
    // The stored states are read after the dialog has gone, so they cannot come from its lists.
    dialog.reset();
    // The lists recorded their check states under their keys as they went.
    EXPECT_EQ(UTIL::RegHelper::GetStr(CT::CCheckListBox2::kSection, c.upperKey, L"none"), CString(L"0,0,1"));
    EXPECT_EQ(UTIL::RegHelper::GetStr(CT::CCheckListBox2::kSection, c.lowerKey, L"none"), CString(L"0,1"));
  }
}

TEST_F(ListDialogsWindow, CancelLeavesTheCallersLists) {
  for (const CheckListDialogCase& c : kCheckListDialogs) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<DLG::DlgCommon> dialog = c.make(kUpper, kLower);
    // Both lists are really changed before Cancel: the upper becomes all checked, the lower all
    // cleared. Otherwise unchanged results would prove nothing.
    const int code = Answer(*dialog, [&] {
      dialog->PressButton(c.upperAll);
      dialog->PressButton(c.lowerAll);
      return dialog->PressButton(wxID_CANCEL);
    });
    EXPECT_EQ(code, wxID_CANCEL);
    // Equal to the input in order as well: the sorting done for the display must not show after
    // Cancel.
    EXPECT_EQ(c.result(*dialog, true), kUpper);
    EXPECT_EQ(c.result(*dialog, false), kLower);
  }
}

// The captions of the GUI definition in both languages (title, the two Select All buttons, the display setting's
// list captions).
TEST_F(ListDialogsWindow, TheCheckListDialogsCaptionsInBothLanguages) {
  // Expected captions in the order they are collected below: the title, the upper button, the
  // lower button, and for the display setting the upper and lower list captions.
  struct Case {
    int language;
    std::vector<std::wstring> filter, display;
  } cases[] = {
      {0,
       {L"Filter", L"Select All", L"Select All"},
       {L"Display Setting", L"Select All", L"Select All", L"Display stories", L"Display types"}},
      {1,
       {L"フィルター", L"すべての種類を選択", L"すべての階を選択"},
       {L"表示設定", L"すべて選択", L"すべて選択", L"階", L"要素の種類"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    // Set before either dialog is made, so that both are built in the language under test.
    SetLanguage(c.language);
    DlgFilter filter(kUpper, kLower);
    std::vector<std::wstring> shown;
    Answer(filter, [&] {
      shown = {filter.GetTitle().ToStdWstring(), filter.FindWindow(DlgFilter::kIdTypesAll)->GetLabel().ToStdWstring(),
               filter.FindWindow(DlgFilter::kIdStoreysAll)->GetLabel().ToStdWstring()};
      // No button is pressed; the code returned simply ends the dialog once the captions are read.
      return wxID_CANCEL;
    });
    EXPECT_EQ(shown, c.filter);
    DlgDisplaySetting display(kUpper, kLower);
    Answer(display, [&] {
      // The list still holds the filter's captions from above and must be emptied before the
      // display setting's are appended.
      shown.clear();
      shown.push_back(display.GetTitle().ToStdWstring());
      // The order of the ids has to match the order of the expected captions.
      for (int id : {DlgDisplaySetting::kIdStoreysAll, DlgDisplaySetting::kIdTypesAll,
                     DlgDisplaySetting::kIdStoreysCaption, DlgDisplaySetting::kIdTypesCaption})
        shown.push_back(display.FindWindow(id)->GetLabel().ToStdWstring());
      return wxID_CANCEL;
    });
    EXPECT_EQ(shown, c.display);
  }
  // The language outlives the test's dialogs, so it is set back to the one the other tests expect.
  SetLanguage(0);
}

// ---- Headers ----

std::vector<std::wstring> Rows(const wxItemContainerImmutable& list) {
  // Takes the common base of list boxes and combo boxes, so the one function reads the header
  // names, the attributes and the add-ins.
  std::vector<std::wstring> rows;
  for (unsigned i = 0; i < list.GetCount(); ++i) rows.push_back(list.GetString(i).ToStdWstring());
  return rows;
}

// The list is passed by value, so the header's own texts stay in their order. Sorting goes by
// character code, without regard to language.
std::vector<std::wstring> Sorted(std::vector<CString> texts) {
  std::vector<std::wstring> sorted;
  for (const CString& text : texts) sorted.push_back(MFC::ToWx(text).ToStdWstring());
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

// The checks inside leave only this function when they fail, so callers wrap the call in
// ASSERT_NO_FATAL_FAILURE to stop as well.
void OpenDuplex(VelaTestContext& context) {
  const fs::path duplex = SharedData() / "ifc" / "duplex.ifc";
  KESTREL_REQUIRE(fs::exists(duplex), "the shared model ifc/duplex.ifc");
  ASSERT_NE(context.OpenDocument(PLATFORM::FromNativePath(duplex.string())), nullptr);
}

TEST_F(ListDialogsWindow, TheHeadersOfDuplexTheFirstChosenAndAnotherOnASelectionChange) {
  ASSERT_NO_FATAL_FAILURE(OpenDuplex(*m_context));
  // The headers come from the document just opened, so the model has to be open before they are
  // asked for.
  const std::vector<STPIF::Header*> headers = GetSTPHelper()->GetHeaders();
  ASSERT_EQ(headers.size(), 3u);
  DlgHeaders dialog(headers);
  Answer(dialog, [&] {
    EXPECT_EQ(dialog.GetTitle(), wxString("Display headers"));
    // The entity names as the STEP layer gives them.
    EXPECT_EQ(Rows(*dialog.GetEntities()),
              (std::vector<std::wstring>{L"File_description", L"File_name", L"File_schema"}));
    EXPECT_EQ(dialog.GetEntities()->GetSelection(), 0);
    // The attribute texts, sorted.
    EXPECT_EQ(Rows(*dialog.GetAttributes()), Sorted(headers[0]->GetValues()));
    // The literal texts fix the order independently of the helper: the apostrophe has a lower
    // character code than the opening bracket, so '2;1' comes first.
    EXPECT_EQ(Rows(*dialog.GetAttributes()),
              (std::vector<std::wstring>{L"'2;1'", L"('ViewDefinition [CoordinationView]')"}));
    // Setting the selection does not notify the dialog; the event below, sent by hand, makes it
    // fill the attribute list again.
    dialog.GetEntities()->SetSelection(1);
    wxCommandEvent change(wxEVT_COMBOBOX, DlgHeaders::kIdEntities);
    change.SetEventObject(dialog.GetEntities());
    dialog.GetEntities()->GetEventHandler()->ProcessEvent(change);
    EXPECT_EQ(Rows(*dialog.GetAttributes()), Sorted(headers[1]->GetValues()));
    // A STEP file name header has seven attributes. A larger number would mean that the texts of
    // the first header were left in the list.
    EXPECT_EQ(dialog.GetAttributes()->GetCount(), 7u);
    return dialog.PressButton(wxID_OK);
  });
  // Without header entities nothing is chosen and the list stays empty.
  DlgHeaders empty({});
  Answer(empty, [&] {
    EXPECT_EQ(empty.GetEntities()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(empty.GetAttributes()->GetCount(), 0u);
    return empty.PressButton(wxID_OK);
  });
}

// ---- Panes ----

class StandInPane : public MFC::DocPaneA {
 public:
  // Starts with the given visibility and keeps no window; it answers the dialog's questions and
  // remembers what it was told.
  explicit StandInPane(bool visible) : m_visible(visible) {}
  void ShowPane(bool show) override {
    m_visible = show;
    // Counting the calls tells a pane that was left alone from one that was shown again in the
    // state it already had.
    ++m_calls;
  }
  bool IsPaneVisible() override { return m_visible; }
  bool m_visible;
  int m_calls = 0;
};

// The dialog is run twice over the same panes: OK has to apply the marks, Cancel must not call a
// pane at all.
TEST_F(ListDialogsWindow, ThePanesAreListedCheckedWhenShownAndOkShowsTheCheckedOnes) {
  // The panes live on the test's stack and the list holds bare pointers, so they are declared
  // before the dialogs that use them.
  StandInPane properties(true), command(false), tree(true);
  const DlgDispDockPane::Panes panes = {{L"prop", &properties}, {L"command", &command}, {L"proj", &tree}};
  {
    DlgDispDockPane dialog(panes);
    const int code = Answer(dialog, [&] {
      EXPECT_EQ(dialog.GetTitle(), wxString("Display setting(Tool bars)"));
      wxListCtrl* list = dialog.GetList();
      EXPECT_EQ(list->GetItemCount(), 3);
      const std::vector<std::wstring> captions = {list->GetItemText(0).ToStdWstring(),
                                                  list->GetItemText(1).ToStdWstring(),
                                                  list->GetItemText(2).ToStdWstring()};
      // The dialog turns the short pane names into captions and keeps the order given: prop
      // becomes the property window, proj the project window.
      EXPECT_EQ(captions, (std::vector<std::wstring>{L"Property window", L"Command window", L"Project window"}));
      EXPECT_TRUE(list->IsItemChecked(0));
      EXPECT_FALSE(list->IsItemChecked(1));
      // One pane is switched on and one off, while the first is left checked, so showing, hiding
      // and keeping are covered by a single OK.
      list->CheckItem(1, true);
      list->CheckItem(2, false);
      return dialog.PressButton(DlgDispDockPane::kIdOk);
    });
    EXPECT_EQ(code, wxID_OK);
  }
  EXPECT_TRUE(properties.m_visible && command.m_visible);
  EXPECT_FALSE(tree.m_visible);

  // Cancel: no pane is touched.
  properties.m_calls = command.m_calls = tree.m_calls = 0;
  // The counters are cleared before this dialog is made, so a call made while it is being built
  // would be noticed too.
  DlgDispDockPane dialog(panes);
  EXPECT_EQ(wxID_CANCEL, Answer(dialog, [&] {
              dialog.GetList()->CheckItem(0, false);
              return dialog.PressButton(DlgDispDockPane::kIdCancel);
            }));
  EXPECT_EQ(properties.m_calls + command.m_calls + tree.m_calls, 0);
  EXPECT_TRUE(properties.m_visible);
}

// ---- Add-in manager ----

const fs::path kAddInDir = KESTREL_TEST_ADDIN_DIR;

// A folder only its owner may write, holding copies of the good test add-in under the names given.
class AddInCopies {
 public:
  // mkdtemp writes the final name into the text it is given, so the pattern must be a writable
  // local string. The folder it makes is open to its owner alone.
  AddInCopies() {
    std::string pattern = (fs::temp_directory_path() / "addins-XXXXXX").string();
    m_folder = ::mkdtemp(pattern.data());
  }
  ~AddInCopies() {
    // With an error code remove_all reports a failure instead of throwing, which a destructor must
    // not do.
    std::error_code error;
    fs::remove_all(m_folder, error);
  }
  CString Copy(const char* name) const { return CopyInto(m_folder, name); }
  // Static, so that a test can also put a copy into a folder this class does not own; such a copy
  // is not removed here and the caller has to do it. A file of the same name is overwritten.
  static CString CopyInto(const fs::path& folder, const char* name) {
    const fs::path target = folder / name;
    fs::copy_file(kAddInDir / "TestAddInGood.ruvane", target, fs::copy_options::overwrite_existing);
    // Replaces the copied file's permissions with 0744, so that no one but the owner may write it,
    // whatever the build left on the original.
    fs::permissions(target, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    return PLATFORM::FromNativePath(target.string());
  }
  const fs::path& Folder() const { return m_folder; }

 private:
  fs::path m_folder;
};

// The names in the manager's own order, to compare with the rows shown. The built-in add-in has no
// file and still takes a place.
std::vector<std::wstring> FileNames(const VelaAddInMgr& manager) {
  std::vector<std::wstring> names;
  for (const VelaAddIn* addIn : manager.GetAddIns()) names.push_back(MFC::ToWx(addIn->GetFileName()).ToStdWstring());
  return names;
}

// Reads the text of a control found by its id; the id must belong to the dialog, as the result is
// used without a check.
std::wstring Label(wxWindow* dialog, int id) { return dialog->FindWindow(id)->GetLabel().ToStdWstring(); }

// Chooses the row as a click does.
void Choose(DlgAddInMgr& dialog, int row) {
  // A selection set from code sends no event, so the dialog is told directly to show the chosen
  // add-in's texts.
  dialog.GetList()->SetSelection(row);
  dialog.ShowSelected();
}

class AddInManagerWindow : public ListDialogsWindow {
 protected:
  void SetUp() override {
    // The base comes first because it makes the context that holds the manager. The same test
    // add-in is then loaded twice under two file names, which is enough for the manager to keep
    // them apart.
    ListDialogsWindow::SetUp();
    Manager().Load(m_copies.Copy("A.ruvane"));
    Manager().Load(m_copies.Copy("B.ruvane"));
  }
  // The context's prompt service: what the dialog says, answered in place of the user.
  PLATFORM::ScriptedPrompt& Prompt() { return m_context->GetPrompt(); }
  VelaAddInMgr& Manager() { return *m_context->GetVelaAddInMgr(); }
  // Reads the stored setting and not the manager's list, so a test can see when an order is really
  // saved.
  static CString StoredOrder() { return GLOBAL::SysValHelper::GetStr(L"AddinFilenameOrder"); }

  AddInCopies m_copies;
};

TEST_F(AddInManagerWindow, TheListShowsTheManagersOrderAndTheChosenAddInsTexts) {
  DlgAddInMgr dialog(Manager());
  Answer(dialog, [&] {
    EXPECT_EQ(dialog.GetTitle(), wxString("AddIn Manager"));
    // The built-in add-in, which has no file, by its name, and chosen at first with its texts shown; Add and Remove
    // hidden.
    EXPECT_EQ(Rows(*dialog.GetList()), (std::vector<std::wstring>{L"ifc", L"A.ruvane", L"B.ruvane"}));
    EXPECT_EQ(dialog.GetList()->GetSelection(), 0);
    EXPECT_EQ((std::vector<std::wstring>{Label(&dialog, DlgAddInMgr::kIdName), Label(&dialog, DlgAddInMgr::kIdAuthor),
                                         Label(&dialog, DlgAddInMgr::kIdDescription)}),
              (std::vector<std::wstring>{L"ifc", L"system", L"ifc commands"}));
    EXPECT_FALSE(dialog.FindWindow(DlgAddInMgr::kIdAdd)->IsShown());
    EXPECT_FALSE(dialog.FindWindow(DlgAddInMgr::kIdRemove)->IsShown());
    // After the built-in add-in comes row 2, one of the copies, so the texts must change with the
    // row. They are the add-in's own and do not contain the file name.
    const struct {
      int row;
      std::vector<std::wstring> texts;  // name, author, description
    } rows[] = {{0, {L"ifc", L"system", L"ifc commands"}}, {2, {L"test", L"tests", L"test add-in"}}};
    for (const auto& r : rows) {
      Choose(dialog, r.row);
      EXPECT_EQ((std::vector<std::wstring>{Label(&dialog, DlgAddInMgr::kIdName), Label(&dialog, DlgAddInMgr::kIdAuthor),
                                           Label(&dialog, DlgAddInMgr::kIdDescription)}),
                r.texts)
          << r.row;
    }
    return dialog.PressButton(wxID_OK);
  });
  EXPECT_TRUE(Prompt().GetAsked().empty()) << "no move, no note";
}

TEST_F(AddInManagerWindow, AMoveIsStoredAtOnceAndTheNoteComesOnceWhenTheDialogGoes) {
  // The order stored so far, whatever it is, is the measure for the presses that must change
  // nothing.
  const CString before = StoredOrder();
  // Just one answer is queued, for the one note that is expected.
  Prompt().Answer(IDOK);
  {
    // The inner block ends the dialog's life before the note is looked for, since closing it is
    // not enough to bring the note.
    DlgAddInMgr dialog(Manager());
    Answer(dialog, [&] {
      // Up on the first row and Down on the last change nothing.
      Choose(dialog, 0);
      dialog.PressButton(DlgAddInMgr::kIdUp);
      Choose(dialog, 2);
      dialog.PressButton(DlgAddInMgr::kIdDown);
      EXPECT_FALSE(dialog.IsOrderChanged());
      EXPECT_EQ(StoredOrder(), before);
      EXPECT_EQ(FileNames(Manager()), (std::vector<std::wstring>{L"", L"A.ruvane", L"B.ruvane"}));

      // Row 2, B.ruvane, is still chosen. It changes places with A.ruvane, and the selection goes
      // with it to row 1.
      dialog.PressButton(DlgAddInMgr::kIdUp);
      EXPECT_EQ(FileNames(Manager()), (std::vector<std::wstring>{L"", L"B.ruvane", L"A.ruvane"}));
      EXPECT_EQ(Rows(*dialog.GetList()), (std::vector<std::wstring>{L"ifc", L"B.ruvane", L"A.ruvane"}));
      EXPECT_EQ(dialog.GetList()->GetSelection(), 1);
      // Each entry is followed by a comma, and the built-in add-in, having no file name, adds just
      // its comma. Here it stands first, so the text begins with one.
      EXPECT_EQ(StoredOrder(), CString(L",B.ruvane,A.ruvane,"));
      // B.ruvane now passes the built-in add-in, whose bare comma moves to the second place.
      dialog.PressButton(DlgAddInMgr::kIdUp);
      EXPECT_EQ(StoredOrder(), CString(L"B.ruvane,,A.ruvane,"));
      EXPECT_EQ(dialog.GetList()->GetSelection(), 0);
      // Row 1 is now the built-in add-in; Down takes it to the end, and the name label shows that
      // the selection followed it.
      Choose(dialog, 1);
      dialog.PressButton(DlgAddInMgr::kIdDown);
      EXPECT_EQ(StoredOrder(), CString(L"B.ruvane,A.ruvane,,"));
      EXPECT_EQ(dialog.GetList()->GetSelection(), 2);
      EXPECT_EQ(Label(&dialog, DlgAddInMgr::kIdName), L"ifc");
      EXPECT_TRUE(dialog.IsOrderChanged());
      EXPECT_TRUE(Prompt().GetAsked().empty()) << "the note waits until the dialog goes";
      return dialog.PressButton(wxID_OK);
    });
  }
  // Three moves were made, yet one note was shown, and it came when the dialog was destroyed.
  ASSERT_EQ(Prompt().GetAsked().size(), 1u);
  EXPECT_EQ(Prompt().GetAsked()[0].text, CString(L"The order of buttons will be changed after restart."));
}

TEST_F(AddInManagerWindow, AddLoadsOnlyAFileOfTheAddInFolder) {
  // The program's add-in folder beside the test program, with a copy of its own.
  const fs::path addInFolder = PLATFORM::ToNativePath(VelaAddInMgr::GetAddInFolder());
  // Does nothing if the folder exists. The mode set next does not depend on the umask and leaves
  // writing to the owner.
  fs::create_directories(addInFolder);
  ::chmod(addInFolder.c_str(), 0755);
  const CString inFolder = AddInCopies::CopyInto(addInFolder, "ListDialogsTestAddIn.ruvane");
  // Takes the copy away however the test ends, as the folder is the program's own and not a
  // temporary one. It is declared before the dialog, so the file outlives both the dialog and the
  // unloading at the end.
  struct Remove {
    fs::path file;
    ~Remove() {
      std::error_code error;
      fs::remove(file, error);
    }
  } remove{PLATFORM::ToNativePath(inFolder)};

  // A good copy of the same add-in as the one that loads, so its refusal can only come from where
  // it lies.
  const CString outside = m_copies.Copy("C.ruvane");
  const CString missing = PLATFORM::FromNativePath((m_copies.Folder() / "Missing.ruvane").string());
  // A null message stands for the text that contains the path and is put together in the loop;
  // loaded is what AddFile must return.
  const struct {
    const char* what;
    CString path;
    const wchar_t* message;
    bool loaded;
  } cases[] = {
      {"a missing file", missing, nullptr, false},
      {"a file of the name of a loaded add-in", PLATFORM::FromNativePath((m_copies.Folder() / "A.ruvane").string()),
       L"Dll is already loaded.", false},
      {"a file outside the add-in folder", outside, L"Fail to load dll.", false},
      {"a file of the add-in folder", inFolder, L"Success to load dll.", true},
  };
  DlgAddInMgr dialog(Manager());
  Answer(dialog, [&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      // The prompt keeps its questions over all cases, so the number before the call shows that
      // each case asks exactly once, the successful one included.
      const std::size_t asked = Prompt().GetAsked().size();
      Prompt().Answer(IDOK);
      EXPECT_EQ(dialog.AddFile(c.path), c.loaded);
      EXPECT_EQ(Prompt().GetAsked().size(), asked + 1);
      const CString expected = c.message ? CString(c.message) : L"File dosen't exist.[" + missing + L"]";
      // The check above does not stop the test. Without this condition a case with no box would
      // compare the message of the case before, or read from an empty list.
      if (Prompt().GetAsked().size() == asked + 1) {
        EXPECT_EQ(Prompt().GetAsked().back().text, expected);
      }
    }
    // Of the four files only the last has become a row, placed after the add-ins loaded before.
    EXPECT_EQ(Rows(*dialog.GetList()),
              (std::vector<std::wstring>{L"ifc", L"A.ruvane", L"B.ruvane", L"ListDialogsTestAddIn.ruvane"}));
    // With message boxes off the refusals are silent.
    SetMessageBoxSwitch(false);
    // No answer is queued this time, because the refusal must come back as false alone, without a
    // box.
    const std::size_t asked = Prompt().GetAsked().size();
    EXPECT_FALSE(dialog.AddFile(outside));
    EXPECT_EQ(Prompt().GetAsked().size(), asked);
    // The switch is not tied to this dialog, so it is turned on again before anything else asks.
    SetMessageBoxSwitch(true);
    return dialog.PressButton(wxID_OK);
  });
  // Adding an add-in does not count as a move, so this dialog leaves without the restart note.
  EXPECT_FALSE(dialog.IsOrderChanged());
  // The add-in goes before its file.
  Manager().UnLoad(Manager().GetAddIns().back());
}

// ---- Pictures, one per process ----

class ListDialogScreens : public ListDialogsWindow {};

TEST_F(ListDialogScreens, Filter) {
  // The given marks leave IfcSlab unchecked, so the picture shows both states of a check box.
  DlgFilter dialog(kUpper, kLower);
  ExpectScreen(dialog, "filter.png");
}

TEST_F(ListDialogScreens, DisplaySetting) {
  // The lists are passed the other way round than to the filter: this dialog takes the storeys
  // first, and they are in kLower.
  DlgDisplaySetting dialog(kLower, kUpper);
  ExpectScreen(dialog, "display_setting.png");
}

TEST_F(ListDialogScreens, Panes) {
  // One pane is hidden, so checked and unchecked rows both appear in the picture.
  StandInPane properties(true), command(false), tree(true);
  DlgDispDockPane dialog({{L"prop", &properties}, {L"command", &command}, {L"proj", &tree}});
  ExpectScreen(dialog, "panes.png");
}

TEST_F(ListDialogScreens, Headers) {
  // The headers need an open model; the first one is chosen by the dialog itself, so nothing has
  // to be done before the picture.
  ASSERT_NO_FATAL_FAILURE(OpenDuplex(*m_context));
  DlgHeaders dialog(GetSTPHelper()->GetHeaders());
  ExpectScreen(dialog, "headers.png");
}

TEST_F(ListDialogScreens, AddInManager) {
  // This fixture loads no add-ins, so the test brings one copy of its own beside the built-in
  // add-in.
  AddInCopies copies;
  m_context->GetVelaAddInMgr()->Load(copies.Copy("A.ruvane"));
  DlgAddInMgr dialog(*m_context->GetVelaAddInMgr());
  // The built-in add-in is chosen before the picture is taken, so its texts, which do not depend
  // on the test add-in, fill the labels.
  ExpectScreen(dialog, "addin_manager.png", [&] { Choose(dialog, 0); });
}

TEST_F(ListDialogScreens, SearchInJapanese) {
  // Must come before the dialog is made, so that it is built with the Japanese captions; the
  // default language is set again after the picture.
  SetLanguage(1);
  DlgFindGroup dialog;
  ExpectScreen(dialog, "search_japanese.png");
  SetLanguage(0);
}

}  // namespace
