// The hyperlink dialogs and the change-select-type dialog on a small model (links_selects.ifc): the links read,
// sorted, added, deleted and written back (one set and one relationship, reused; one undo step; addresses with
// parentheses and apostrophes through a save and a new open), Open only after a Yes and only through the desktop
// launcher; the types a select accepts and the default value each writes; on the screen the buttons' states, the
// close box's question, and one picture of each dialog.
//
// The pictures are made again with
//   KESTREL_UPDATE_SCREENSHOTS=1 build/test/App/Dialogs/AppDialogsTests --gtest_filter='LinkSelectScreens.*'
// (under scripts/test's environment and display; look at the pictures before committing them).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "App/DlgAddInstance.h"
#include "App/DlgChangeSelectType.h"
#include "App/DlgHyperLink.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaTestContext.h"
#include "DialogsTestSupport.h"
#include "DialogsWindowTestSupport.h"
#include "Lib3d/Util/UndoUnit.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Desktop.h"
#include "LibPlatform/Prompt.h"
#include "LibStepcode/AttrSelect.h"

namespace linkselecttest {
namespace {

using namespace DLGTEST;
using APPTEST::TempFolder;
using APPTEST::Utf8;

// The small model opened in a context of its own; the undo mark of a change is added as the command does.
class LinkSelect : public ::testing::Test {
 protected:
  // The context comes first, because Open asks it for the document. A test may call Open again
  // later with another file.
  void SetUp() override {
    m_context = std::make_unique<VelaTestContext>();
    Open(Fixture("links_selects.ifc"));
  }
  // Points the fixture at the document just opened. Called a second time, it replaces m_doc and
  // m_db, so Count, Links and ValueText then read the new file; counts and instance pointers taken
  // before belong to the earlier document.
  void Open(const CString& path) {
    VelaDbDocument* document = m_context->OpenDocument(path);
    ASSERT_NE(document, nullptr);
    m_doc = document->GetVelaDoc();
    m_doc->m_velaDocument = document;
    m_db = dynamic_cast<VelaDbDatabaseIfc*>(document->GetDatabase());
    ASSERT_NE(m_db, nullptr);
    // Stands in for the program's commands: a write asks for its undo mark by name, and without a
    // handler adding the mark the tests could not tell one step from the next. Other command names
    // are ignored. The handler reads m_doc when it is called, so it follows a later Open.
    m_context->m_commandHandler = [this](const CString& name, std::vector<PSET::Property*>&) {
      if (name == L"_CmdUndoMark") m_doc->GetUndoMgr()->Add(new UTIL::UndoUnitMark());
    };
  }
  size_t Count(const wchar_t* type) { return InstancesOf(m_db->m_stp, type).size(); }
  // The live single values that no live property set holds.
  size_t Unheld() {
    // A value shared by two sets lands here twice, which does no harm, since the list is only
    // asked whether it contains a value.
    std::vector<STPIF::Instance*> held;
    for (STPIF::Instance* set : InstancesOf(m_db->m_stp, L"IfcPropertySet")) {
      for (STPIF::Instance* value : set->GetInstances(L"HasProperties")) held.push_back(value);
    }
    // The tests compare this count with the one taken before a write instead of expecting zero, so
    // values the model itself leaves unheld do not matter.
    size_t unheld = 0;
    for (STPIF::Instance* value : InstancesOf(m_db->m_stp, L"IfcPropertySingleValue"))
      unheld += std::find(held.begin(), held.end(), value) == held.end() ? 1 : 0;
    return unheld;
  }
  // The links of the element as a new dialog reads them: "name=address|description" each.
  std::vector<std::string> Links(int id) {
    // A logic of its own is loaded on each call, so the result shows what the model stores and not
    // what a dialog under test still keeps in memory. The first link of element 20 comes out as
    // "a=/tmp/x (1)/it's.pdf|about a".
    DlgHyperLinkLogic logic(id);
    logic.Load();
    std::vector<std::string> texts;
    for (const HyperLink& link : logic.GetLinks())
      texts.push_back(Utf8(link.name) + "=" + Utf8(link.address) + "|" + Utf8(link.description));
    return texts;
  }
  // Gives the value as STEP text, such as IFCTEXT(''), and "$", the STEP sign for an unset value,
  // when the select is null or the attribute is no select. The id must exist, as the instance is
  // used without a check.
  std::string ValueText(std::int64_t id, const wchar_t* attr) {
    auto* select = dynamic_cast<STPIF::AttrSelect*>(m_db->m_stp->FindInstanceById(id)->GetAttr(attr));
    return select && !select->IsNull() ? select->GetValueText() : std::string("$");
  }

  // Holds the test's session; the two plain pointers below are set by Open and own nothing.
  std::unique_ptr<VelaTestContext> m_context;
  VelaMVDoc* m_doc = nullptr;
  VelaDbDatabaseIfc* m_db = nullptr;
};

using LinkLogic = LinkSelect;

// Element 21 has no links and must load without a set and with selection -1. Elements 20 and 22
// then cover the sorting, the choice of the right set and links of equal name.
TEST_F(LinkLogic, EveryLinkIsReadSortedByNameWithItsAddressWhole) {
  DlgHyperLinkLogic none(21);
  none.Load();
  EXPECT_TRUE(none.GetLinks().empty());
  EXPECT_EQ(none.GetSelection(), -1);
  EXPECT_EQ(none.GetPropertySet(), nullptr);
  // The set whose name differs in case is not the links' set; the address keeps its parenthesis and apostrophe.
  EXPECT_EQ(Links(20), (std::vector<std::string>{"a=/tmp/x (1)/it's.pdf|about a", "c=http://example.com/c|see c"}));
  // The logic is kept this time, because the selection and the instances it found are state that
  // Links does not return.
  DlgHyperLinkLogic two(20);
  two.Load();
  EXPECT_EQ(two.GetSelection(), 1) << "the last one selected";
  EXPECT_EQ(two.GetPropertySet(), m_db->m_stp->FindInstanceById(30));
  EXPECT_EQ(two.GetRelationship(), m_db->m_stp->FindInstanceById(33));
  // Two links of one name are both kept, in the order they came.
  EXPECT_EQ(Links(22), (std::vector<std::string>{"same=http://one.example|first", "same=http://two.example|second"}));
}

// Follows one list through its whole life in memory; nothing is written to the model here. The
// joined names and descriptions show the order, and the descriptions tell two links of the name
// "a" apart.
TEST_F(LinkLogic, AddSortsAndSelectsTheLastAndDeleteKeepsTheOthersInOrder) {
  DlgHyperLinkLogic logic(20);
  logic.Load();
  const auto names = [&] {
    std::string joined;
    for (const HyperLink& link : logic.GetLinks()) joined += Utf8(link.name) + Utf8(link.description) + " ";
    return joined;
  };
  // The new link sorts between a and c, yet the selection goes to the last row, index 2, and not
  // to the link just added.
  logic.Add({L"b", L"http://b.example", L""});
  EXPECT_EQ(names(), "aabout a b csee c ");
  EXPECT_EQ(logic.GetSelection(), 2);
  // The sort is stable: the new "a" lands behind the old one, which only the descriptions can
  // show.
  logic.Add({L"a", L"http://a.example", L"new"});
  EXPECT_EQ(names(), "aabout a anew b csee c ") << "a link of a name already there is kept after it";
  // Deleting row 0 of four leaves three, and the selection moves to the new last row, 2, not to
  // the neighbour of the deleted one.
  logic.SetSelection(0);
  logic.Delete();
  EXPECT_EQ(names(), "anew b csee c ");
  EXPECT_EQ(logic.GetSelection(), 2);
  // Three calls empty the list without choosing a row in between, because each delete selects the
  // last link that is left: selection 2, then 1, then 0, then none.
  for (int i = 0; i < 3; ++i) logic.Delete();
  EXPECT_TRUE(logic.GetLinks().empty());
  EXPECT_EQ(logic.GetSelected(), nullptr);
  logic.Delete();  // nothing selected: nothing happens
}

// The first write makes one set and one relationship, the second reuses them; each write is one undo step; the
// links come back from a saved file as they were written.
TEST_F(LinkLogic, WritesMakeTheSetOnceAreUndoneInOneStepAndSurviveASave) {
  // Counts are taken before the write and compared as differences, as the model brings sets and
  // relationships of its own.
  const size_t sets = Count(L"IfcPropertySet");
  const size_t rels = Count(L"IfcRelDefinesByProperties");
  const size_t units = m_doc->GetUndoMgr()->GetUnits().size();
  DlgHyperLinkLogic logic(21);
  logic.Load();
  logic.Add({L"x", L"http://example.com/(1)", L"one"});
  logic.Add({L"x", L"/data/it's (b).pdf", L"two"});
  // Write takes the texts of the address and description edits for the selected link. That is the
  // second "x", the last in the list, so "two" becomes "two, edited" while the first "x" keeps
  // "one".
  logic.Write(L"/data/it's (b).pdf", L"two, edited");
  EXPECT_TRUE(logic.HasWritten());
  EXPECT_EQ(Count(L"IfcPropertySet"), sets + 1);
  EXPECT_EQ(Count(L"IfcRelDefinesByProperties"), rels + 1);
  const std::vector<std::string> written = {"x=http://example.com/(1)|one", "x=/data/it's (b).pdf|two, edited"};
  EXPECT_EQ(Links(21), written);
  EXPECT_TRUE(m_doc->IsModified());

  // The same logic writes again with unchanged texts. The counts stay at one more than at the
  // start, so this write must have found the set and the relationship of the first.
  logic.Write(L"/data/it's (b).pdf", L"two, edited");
  EXPECT_EQ(Count(L"IfcPropertySet"), sets + 1) << "the set is reused";
  EXPECT_EQ(Count(L"IfcRelDefinesByProperties"), rels + 1);
  EXPECT_EQ(Links(21), written);

  // If the second write had left several marks, or none, this single Undo would land somewhere
  // other than at the result of the first write.
  m_doc->GetUndoMgr()->Undo();
  EXPECT_EQ(Links(21), written) << "the second write is one step";
  m_doc->GetUndoMgr()->Undo();
  EXPECT_TRUE(Links(21).empty()) << "the first write is one step";
  EXPECT_EQ(Count(L"IfcPropertySet"), sets);
  EXPECT_EQ(Count(L"IfcRelDefinesByProperties"), rels);
  // The current position is an index into the undo units: with n units before the test it is n - 1
  // again once both writes are undone.
  EXPECT_EQ(m_doc->GetUndoMgr()->GetCurrent() + 1, static_cast<int>(units));

  // Brings back the first write alone, which is enough, since both writes stored the same links.
  m_doc->GetUndoMgr()->Redo();
  // The folder lives until the test ends, so the saved file is still there when it is opened
  // again.
  TempFolder folder;
  m_db->SaveAs(folder.File("saved.ifc"));
  // From here on Links reads the saved file. An apostrophe within a STEP string is written
  // doubled, so the address with "it's" checks that saving and reading agree on it.
  Open(folder.File("saved.ifc"));
  EXPECT_EQ(Links(21), written);
}

// A write leaves no single value that no set holds: the old values go unless another set shares them; an undo
// brings them back.
TEST_F(LinkLogic, AWriteDeletesTheOldValuesThatNothingElseUses) {
  // Both numbers are baselines: the first must stay the same after each write, the second grows by
  // a number that can be worked out.
  const size_t unheld = Unheld();
  const size_t values = Count(L"IfcPropertySingleValue");
  DlgHyperLinkLogic logic(20);
  logic.Load();
  logic.Add({L"b", L"http://b.example", L""});
  logic.Write(L"http://b.example", L"");
  EXPECT_EQ(Unheld(), unheld);
  // A deleted instance may still be found by its id, marked as deleted, so finding it is not
  // enough. An id that finds nothing counts as not live too.
  const auto live = [&](int id) {
    const STPIF::Instance* instance = m_db->m_stp->FindInstanceById(id);
    return instance && !instance->IsDeleted();
  };
  EXPECT_FALSE(live(32)) << "held by the links' set only";
  EXPECT_TRUE(live(31)) << "shared with another set";
  // Three links give three new values, and of the two old ones only 32 goes, because another set
  // still uses 31: plus 3, minus 1.
  EXPECT_EQ(Count(L"IfcPropertySingleValue"), values + 3 - 1);
  logic.Add({L"d", L"http://d.example", L""});
  logic.Write(L"http://d.example", L"");
  EXPECT_EQ(Unheld(), unheld);
  // The second write makes four new values and removes the three of the first write, so against
  // the start the sum is plus 4, minus 1.
  EXPECT_EQ(Count(L"IfcPropertySingleValue"), values + 4 - 1);
  EXPECT_EQ(Links(20).size(), 4u);
  // One Undo for each of the two writes. The deleted value 32 must return as well, or the old set
  // would point to a dead instance.
  m_doc->GetUndoMgr()->Undo();
  m_doc->GetUndoMgr()->Undo();
  EXPECT_TRUE(live(32));
  EXPECT_EQ(Count(L"IfcPropertySingleValue"), values);
  EXPECT_EQ(Links(20), (std::vector<std::string>{"a=/tmp/x (1)/it's.pdf|about a", "c=http://example.com/c|see c"}));
}

// Loading and adding work in memory without the element; the missing instance is noticed when the
// links are to be written.
TEST_F(LinkLogic, AnIdOfNoInstanceWritesNothing) {
  DlgHyperLinkLogic logic(999);
  logic.Load();
  EXPECT_TRUE(logic.GetLinks().empty());
  logic.Add({L"x", L"http://x.example", L""});
  const size_t sets = Count(L"IfcPropertySet");
  // The error must come before anything is made, which the unchanged number of sets and the
  // unmodified document show.
  EXPECT_EQ(ErrorOf([&] { logic.Write(L"http://x.example", L""); }), CString(L"There's no #999."));
  EXPECT_EQ(Count(L"IfcPropertySet"), sets);
  EXPECT_FALSE(m_doc->IsModified());
}

// Open asks first and hands the address only to the desktop launcher, which refuses what could run anything.
TEST_F(LinkLogic, OpenAsksFirstAndLaunchesOnlyWhatTheLauncherAllows) {
  TempFolder folder;
  // The blank and the semicolon would split or end the name if it went through a shell; the whole
  // path has to arrive as one address.
  const std::filesystem::path spaced = folder.Path() / "with space;semi.pdf";
  const std::filesystem::path program = folder.Path() / "program";
  // The streams are temporaries, closed at the end of their statements, so both files are complete
  // before the first case runs.
  std::ofstream(spaced) << "x";
  std::ofstream(program) << "#!/bin/sh\n";
  ::chmod(program.c_str(), 0755);
  std::vector<std::string> launched;
  // Recording the addresses in place of the real launcher keeps the test from starting a browser
  // or a viewer.
  const PLATFORM::DesktopLauncher previous =
      PLATFORM::SetDesktopLauncher([&](const std::string& uri) { launched.push_back(uri); });
  // Puts the earlier launcher back even when an ASSERT leaves the test early. It is declared after
  // the recording list and so destroyed before it; the lambda, which refers to that list, is never
  // left installed without it.
  struct Restore {
    PLATFORM::DesktopLauncher previous;
    ~Restore() { PLATFORM::SetDesktopLauncher(previous); }
  } restore{previous};
  // "%XX" escapes of a file address decoded.
  const auto decoded = [](const std::string& uri) {
    // Turns "with%20space%3Bsemi.pdf" into "with space;semi.pdf". The two hex digits are read as
    // base 16 and skipped; a percent sign with fewer than two characters behind it is copied as it
    // is.
    std::string text;
    for (size_t i = 0; i < uri.size(); ++i) {
      if (uri[i] == '%' && i + 2 < uri.size()) {
        text += static_cast<char>(std::stoi(uri.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        text += uri[i];
      }
    }
    return text;
  };
  // After a Yes a case has either a launched address or an error; after the No it has neither. The
  // number of boxes expected below follows from this.
  const struct {
    const char* what;
    std::string address;
    int answer;
    std::string launched;  // as the launcher gets it, decoded; empty: nothing launched
    std::string error;     // the start of the error box's text; empty: none
  } cases[] = {
      {"a web address after Yes", "https://example.com/a?b=1&c=(2)", IDYES, "https://example.com/a?b=1&c=(2)", ""},
      {"a web address after No", "https://example.com/a", IDNO, "", ""},
      {"a leading dash", "-x", IDYES, "", "Cannot open [-x]: begins with a dash"},
      {"an ftp address", "ftp://example.com/f", IDYES, "", "Cannot open [ftp://example.com/f]: only http"},
      {"an executable file", program.string(), IDYES, "", "Cannot open [" + program.string() + "]: an executable"},
      {"a missing file", "/nonexistent-kestrel/file.pdf", IDYES, "", "The specified file was not found."},
      {"a file with a blank and a semicolon", spaced.string(), IDYES, "file://" + spaced.string(), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The recording list is shared by the cases, so what an earlier one launched must go first.
    launched.clear();
    // A prompt for this case alone, so its list of questions starts empty and an answer left over
    // cannot serve the next case.
    PLATFORM::ScriptedPrompt prompt;
    prompt.Answer(c.answer);
    // The error box is a second question and needs its own answer; cases without an error queue
    // just one.
    if (!c.error.empty()) prompt.Answer(IDOK);
    DlgHyperLinkLogic logic(21);
    logic.Load();
    // Element 21 has no links, so the added one is the whole list and is selected, which makes it
    // the one Open takes.
    logic.Add({L"l", PLATFORM::Utf8ToWide(c.address).c_str(), L""});
    logic.Open();
    const auto& asked = prompt.GetAsked();
    ASSERT_EQ(asked.size(), c.error.empty() ? 1u : 2u);
    EXPECT_EQ(Utf8(asked[0].text), "Open " + c.address + "?");
    EXPECT_EQ(asked[0].type & MB_TYPEMASK, MB_YESNO);
    if (!c.error.empty()) {
      // rfind with position 0 tests whether the text starts with the expected words; the rest of
      // the message is left open.
      EXPECT_EQ(Utf8(asked[1].text).rfind(c.error, 0), 0u) << Utf8(asked[1].text);
      EXPECT_EQ(asked[1].type & MB_ICONMASK, MB_ICONERROR);
    }
    if (c.launched.empty()) {
      EXPECT_TRUE(launched.empty());
    } else {
      ASSERT_EQ(launched.size(), 1u);
      EXPECT_EQ(decoded(launched[0]), c.launched);
    }
  }
}

using ChangeSelectTypeLogic = LinkSelect;

// The instance, the attribute and its kind are checked when the dialog is made.
TEST_F(ChangeSelectTypeLogic, AnAttributeThatIsNoSelectFailsAtOnce) {
  // Three ways to end without a select: an attribute that does not exist, one of another kind, and
  // an id without an instance. All stop at the same assertion in the constructor, so no dialog
  // with a null select can be used later.
  EXPECT_EQ(FailedAssertion([] { DlgChangeSelectTypeLogic(60, L"Bogus"); }), "m_select");
  EXPECT_EQ(FailedAssertion([] { DlgChangeSelectTypeLogic(60, L"Name"); }), "m_select");
  EXPECT_EQ(FailedAssertion([] { DlgChangeSelectTypeLogic(999, L"NominalValue"); }), "m_select");
}

TEST_F(ChangeSelectTypeLogic, EachDefinedTypeWritesItsDefaultValueAndAnAggregateIsRefused) {
  // The metric's value: entities first (a date of a nested select), then a text among others.
  DlgChangeSelectTypeLogic metric(61, L"datavalue");
  const std::vector<CString> entries = metric.GetEntries();
  ASSERT_GE(entries.size(), 2u);
  // An entry is the type's name with its kind in brackets, INSTANCE for an entity. The comparison
  // ignores case, so the test does not fix how the schema spells the names.
  EXPECT_EQ(entries[0].CompareNoCase(L"IfcCalendarDate (INSTANCE)"), 0) << Utf8(entries[0]);
  EXPECT_TRUE(metric.CanCreate(0));
  const auto text = std::find_if(entries.begin(), entries.end(),
                                 [](const CString& entry) { return entry.CompareNoCase(L"IfcText (STR)") == 0; });
  ASSERT_NE(text, entries.end());
  // The place in the entries is the row number that CanCreate and Select expect.
  const int textIndex = static_cast<int>(text - entries.begin());
  EXPECT_FALSE(metric.CanCreate(textIndex));
  // Select writes to the model at once and returns true; the next line reads the stored value and
  // not the dialog's state.
  EXPECT_TRUE(metric.Select(textIndex));
  EXPECT_EQ(ValueText(61, L"DataValue"), "IFCTEXT('')");

  DlgChangeSelectTypeLogic value(60, L"NominalValue");
  const std::vector<CString> types = value.GetEntries();
  // Gives the row of an entry. A missing entry is reported as a failure and gives -1, so the test
  // goes on with the remaining cases.
  const auto index = [&](const wchar_t* entry) {
    for (size_t i = 0; i < types.size(); ++i)
      if (types[i].CompareNoCase(entry) == 0) return static_cast<int>(i);
    ADD_FAILURE() << "no entry " << PLATFORM::WideToUtf8(entry);
    return -1;
  };
  // The defaults as STEP text: an empty string, false, zero, and for a logical the third state,
  // unknown, written .U.
  const struct {
    const wchar_t* entry;
    const char* stored;
  } cases[] = {{L"IfcLabel (STR)", "IFCLABEL('')"},
               {L"IfcBoolean (BOOL)", "IFCBOOLEAN(.F.)"},
               {L"IfcInteger (INT)", "IFCINTEGER(0)"},
               {L"IfcLogical (LOGICAL)", "IFCLOGICAL(.U.)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(PLATFORM::WideToUtf8(c.entry));
    EXPECT_FALSE(value.CanCreate(index(c.entry)));
    EXPECT_TRUE(value.Select(index(c.entry)));
    EXPECT_EQ(ValueText(60, L"NominalValue"), c.stored);
  }
  // This is the value of the last case, IFCLOGICAL(.U.), which the refused aggregate must leave in
  // place.
  const std::string before = ValueText(60, L"NominalValue");
  EXPECT_EQ(ErrorOf([&] { value.Select(index(L"IfcComplexNumber (AGGR)")); }),
            CString(L"Not implemented[ATTRTYPE_AGGR] in DlgChangeSelectType::OnBnClickedOk()"));
  EXPECT_EQ(ValueText(60, L"NominalValue"), before);
}

// The windows: the small model, and the user interface started.
class LinkSelectWindowTest : public LinkSelect {
 protected:
  // The display is required before the model is opened, since every test of this fixture shows a
  // window.
  void SetUp() override {
    KESTREL_REQUIRE(StartDisplay(), "a display for the windows (scripts/test starts Xvfb)");
    LinkSelect::SetUp();
  }
  // The context is dropped here and not with the fixture, so that events still queued after it has
  // gone are handled within this test and not in the next.
  void TearDown() override {
    m_context.reset();
    MFCTESTING::Pump(20);
  }
};

using LinkSelectWindow = LinkSelectWindowTest;

// The list's selection as the user changes it.
void ChooseRow(wxListBox* list, int row) {
  // Setting the selection from code sends no event in wxWidgets, so the list box event is made by
  // hand and processed at once; otherwise the dialog would not fill its edits for the new row.
  list->SetSelection(row);
  wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
  event.SetEventObject(list);
  event.SetInt(row);
  list->GetEventHandler()->ProcessEvent(event);
}

std::vector<std::string> Rows(wxListBox* list) {
  std::vector<std::string> rows;
  for (unsigned i = 0; i < list->GetCount(); ++i) rows.push_back(list->GetString(i).utf8_string());
  return rows;
}

// Four dialogs follow one another on the same model, each starting from what the one before left.
// Element 20 is left as it was; element 21 gets the link n, then m as well, and is emptied at
// last.
TEST_F(LinkSelectWindow, TheHyperLinkDialogsButtonsFollowTheSelectionAndTheCloseBoxAsks) {
  const size_t sets = Count(L"IfcPropertySet");
  {
    DlgHyperLink dialog(20);
    const int code = RunModal(dialog, [&] {
      EXPECT_EQ(dialog.GetTitle(), "Hyper Link");
      EXPECT_EQ(Rows(dialog.GetList()), (std::vector<std::string>{"a", "c"}));
      EXPECT_EQ(dialog.GetList()->GetSelection(), 1);
      EXPECT_EQ(dialog.GetAddressEdit()->GetValue(), "http://example.com/c");
      EXPECT_TRUE(dialog.GetOpenButton()->IsEnabled());
      EXPECT_FALSE(dialog.GetOkButton()->IsEnabled()) << "nothing to write yet";
      // Choosing a row must fill the edits, and typing in one must switch OK on.
      ChooseRow(dialog.GetList(), 0);
      EXPECT_EQ(dialog.GetDescriptionEdit()->GetValue(), "about a");
      dialog.GetDescriptionEdit()->SetValue("about a, typed");
      EXPECT_TRUE(dialog.GetOkButton()->IsEnabled());
      {
        // The answer has to be in place before the button is pressed, because the add dialog runs
        // inside that press and would wait for a user. The reference cast throws if another dialog
        // shows up, and the block ends the scope before the next question.
        const DLG::ModalAnswerScope add([](DLG::DlgCommon& shown) {
          auto& adding = dynamic_cast<DlgHyperLinkAdd&>(shown);
          EXPECT_EQ(adding.GetTitle(), "Add a new hyper link");
          adding.GetNameEdit()->SetValue("b");
          adding.GetAddressEdit()->SetValue("http://b.example");
          return adding.PressButton(wxID_OK);
        });
        Press(&dialog, DlgHyperLink::kIdAdd);
      }
      EXPECT_EQ(Rows(dialog.GetList()), (std::vector<std::string>{"a", "b", "c"}));
      // The selection is on c, the last row, and not on the b just added, so the Delete below
      // takes c away.
      EXPECT_EQ(dialog.GetList()->GetSelection(), 2);
      Press(&dialog, DlgHyperLink::kIdDelete);
      EXPECT_EQ(Rows(dialog.GetList()), (std::vector<std::string>{"a", "b"}));
      // The close box with a change: Cancel stays, No closes without writing.
      m_context->GetPrompt().Answer(IDCANCEL);
      dialog.Close();
      EXPECT_TRUE(dialog.IsModal());
      m_context->GetPrompt().Answer(IDNO);
      dialog.Close();
    });
    EXPECT_EQ(code, wxID_CANCEL);
    // The prompt belongs to the context and has collected both questions, the one answered Cancel
    // and the one answered No.
    const auto& asked = m_context->GetPrompt().GetAsked();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].text, CString(L"The information is modified. Do you want to modify?"));
    EXPECT_EQ(asked[0].type & MB_TYPEMASK, MB_YESNOCANCEL);
    EXPECT_EQ(Links(20).size(), 2u) << "nothing written";
    EXPECT_FALSE(m_doc->IsModified());
  }
  // Taken after the first dialog, which wrote nothing, as the measure for the writes to element
  // 21.
  const size_t unheld = Unheld();
  // Adds a link of the name to the dialog through the add dialog.
  const auto add = [](DlgHyperLink& dialog, const char* name) {
    const DLG::ModalAnswerScope adding([name](DLG::DlgCommon& shown) {
      auto& added = dynamic_cast<DlgHyperLinkAdd&>(shown);
      added.GetNameEdit()->SetValue(name);
      added.GetAddressEdit()->SetValue(std::string("http://") + name + ".example");
      added.GetDescriptionEdit()->SetValue("d");
      return added.PressButton(wxID_OK);
    });
    Press(&dialog, DlgHyperLink::kIdAdd);
  };
  {
    DlgHyperLink dialog(21);
    const int code = RunModal(dialog, [&] {
      EXPECT_EQ(dialog.GetList()->GetCount(), 0u);
      EXPECT_FALSE(dialog.GetOpenButton()->IsEnabled());
      EXPECT_FALSE(dialog.GetOkButton()->IsEnabled());
      // The text belongs to no link, as the list is empty. It switches OK on but does not reach
      // the model: after OK the element has the link n alone.
      dialog.GetAddressEdit()->SetValue("http://typed.example");
      EXPECT_TRUE(dialog.GetOkButton()->IsEnabled()) << "an edit typed in";
      add(dialog, "n");
      Press(&dialog, DlgHyperLink::kIdOk);
    });
    EXPECT_EQ(code, wxID_OK) << "OK writes and closes";
    EXPECT_EQ(Links(21), (std::vector<std::string>{"n=http://n.example|d"}));
  }
  {
    // A second link and OK: the set holds both, and no single value is left that no set holds.
    DlgHyperLink dialog(21);
    // The m sorts before n, although it was added later, and the stored set gives the links back
    // in that order.
    const int code = RunModal(dialog, [&] {
      add(dialog, "m");
      Press(&dialog, DlgHyperLink::kIdOk);
    });
    EXPECT_EQ(code, wxID_OK);
    EXPECT_EQ(Links(21), (std::vector<std::string>{"m=http://m.example|d", "n=http://n.example|d"}));
    EXPECT_EQ(Unheld(), unheld);
  }
  {
    DlgHyperLink dialog(21);
    const int code = RunModal(dialog, [&] {
      // Deleting the last link leaves OK off.
      Press(&dialog, DlgHyperLink::kIdDelete);
      // The list held m and n; the first Delete moves the selection to the remaining link, so a
      // second press empties it.
      Press(&dialog, DlgHyperLink::kIdDelete);
      EXPECT_FALSE(dialog.GetOkButton()->IsEnabled());
      EXPECT_FALSE(dialog.GetOpenButton()->IsEnabled());
      // The typed text gives the close box a change to ask about. The Yes then writes the list as
      // it is, empty, and the text is dropped.
      dialog.GetDescriptionEdit()->SetValue("x");
      m_context->GetPrompt().Answer(IDYES);
      dialog.Close();
    });
    // The code is Cancel although the links were written, because the dialog was ended through the
    // close box and not with OK.
    EXPECT_EQ(code, wxID_CANCEL);
    EXPECT_TRUE(Links(21).empty()) << "Yes wrote the empty list";
    // Still one set more than at the start: the first write to element 21 made it, the later ones
    // reused it, and it stays even without links.
    EXPECT_EQ(Count(L"IfcPropertySet"), sets + 1);
    EXPECT_EQ(Unheld(), unheld);
    m_doc->GetUndoMgr()->Undo();
    EXPECT_EQ(Links(21), (std::vector<std::string>{"m=http://m.example|d", "n=http://n.example|d"}));
  }
}

TEST_F(LinkSelectWindow, TheSelectTypeDialogOffersCreateForEntitiesOnly) {
  // Instance 62 is the metric's value at the start; it tells below whether the value was left
  // alone or replaced.
  STPIF::Instance* date = m_db->m_stp->FindInstanceById(62);
  {
    DlgChangeSelectType dialog(61, L"DataValue");
    const int code = RunModal(dialog, [&] {
      EXPECT_EQ(dialog.GetTitle(), "Change a select type");
      EXPECT_EQ(dialog.GetTypeList()->GetSelection(), 0);
      EXPECT_TRUE(dialog.GetCreateButton()->IsEnabled());
      dialog.GetTypeList()->SetSelection(dialog.GetTypeList()->FindString("IfcText (STR)"));
      // A choice, like a list box, sends nothing when its selection is set from code, so the event
      // that updates the Create button is sent by hand.
      wxCommandEvent change(wxEVT_CHOICE, DlgChangeSelectType::kIdTypes);
      change.SetEventObject(dialog.GetTypeList());
      dialog.GetTypeList()->GetEventHandler()->ProcessEvent(change);
      EXPECT_FALSE(dialog.GetCreateButton()->IsEnabled());
      Press(&dialog, wxID_CANCEL);
    });
    EXPECT_EQ(code, wxID_CANCEL);
    EXPECT_EQ(
        dynamic_cast<STPIF::AttrSelect*>(m_db->m_stp->FindInstanceById(61)->GetAttr(L"DataValue"))->GetValueAsInst(),
        date);
  }
  {
    DlgChangeSelectType dialog(61, L"DataValue");
    int added = 0;
    const int code = RunModal(dialog, [&] {
      // A cancelled add-instance dialog is printed and the dialog stays; a new date is attached.
      {
        // This answer is confined to the block, so that the second press meets the other one.
        const DLG::ModalAnswerScope cancel([](DLG::DlgCommon&) { return static_cast<int>(wxID_CANCEL); });
        Press(&dialog, DlgChangeSelectType::kIdCreate);
      }
      EXPECT_TRUE(dialog.IsModal());
      // Stays in force until the dialog ends. It checks that the add-instance dialog is the one
      // shown and counts it.
      const DLG::ModalAnswerScope ok([&](DLG::DlgCommon& shown) {
        EXPECT_NE(dynamic_cast<DlgAddInstance*>(&shown), nullptr);
        ++added;
        return shown.PressButton(wxID_OK);
      });
      Press(&dialog, DlgChangeSelectType::kIdCreate);
    });
    // Nobody pressed OK in this dialog: attaching the new instance closed it with that code.
    EXPECT_EQ(code, wxID_OK);
    // The cancelled dialog was answered by the other scope and is not counted, hence one and not
    // two.
    EXPECT_EQ(added, 1);
    EXPECT_EQ(m_context->GetCommandPane().back(), CString(L"*Cancel*"));
    // Read from the model again, as the value must now be a new instance of the same entity and
    // not the old date.
    STPIF::Instance* attached =
        dynamic_cast<STPIF::AttrSelect*>(m_db->m_stp->FindInstanceById(61)->GetAttr(L"DataValue"))->GetValueAsInst();
    ASSERT_NE(attached, nullptr);
    EXPECT_NE(attached, date);
    EXPECT_EQ(attached->GetEntName().CompareNoCase(L"IfcCalendarDate"), 0);
  }
}

using LinkSelectScreens = LinkSelectWindowTest;

TEST_F(LinkSelectScreens, HyperLink) {
  DlgHyperLink dialog(20);
  RunModal(dialog, [&] {
    // Lets the window be laid out and painted before it is captured.
    MFCTESTING::Pump(100);
    EXPECT_TRUE(MFCTESTING::MatchesScreenshot(MFCTESTING::CaptureWindow(&dialog), Screen("hyperlink.png")));
  });
}

TEST_F(LinkSelectScreens, HyperLinkAdd) {
  DlgHyperLinkAdd dialog;
  RunModal(dialog, [&] {
    // The name and address are filled in so that the picture shows text in the edits; the
    // description stays empty.
    dialog.GetNameEdit()->SetValue("Manual");
    dialog.GetAddressEdit()->SetValue("https://example.com/manual.pdf");
    MFCTESTING::Pump(100);
    EXPECT_TRUE(MFCTESTING::MatchesScreenshot(MFCTESTING::CaptureWindow(&dialog), Screen("hyperlink_add.png")));
  });
}

TEST_F(LinkSelectScreens, ChangeSelectType) {
  // The metric's value is used because its first entry is an entity, so the picture shows the
  // dialog with Create enabled.
  DlgChangeSelectType dialog(61, L"DataValue");
  RunModal(dialog, [&] {
    MFCTESTING::Pump(100);
    EXPECT_TRUE(MFCTESTING::MatchesScreenshot(MFCTESTING::CaptureWindow(&dialog), Screen("change_select_type.png")));
  });
}

}  // namespace
}  // namespace linkselecttest
