// The common controls on the screen: the numeric edit with its spin button (steps, range, keys, leaving the
// field) and the check list (toggling all, bulk reading and filling, the recorded check states).
#include <gtest/gtest.h>
#include <locale.h>
#include <unistd.h>
#include <wx/frame.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <optional>
#include <string>

#include "Lib3d/Base/Exception.h"
#include "Lib3d/Util/RegHelper.h"
#include "LibCtrl/AutoSpin.h"
#include "LibCtrl/CCheckListBox2.h"
#include "LibCtrl/CListBox2.h"
#include "LibCtrl/DigitsFilter.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/TextConv.h"
#include "LibUnitTest/Prerequisite.h"

namespace {

namespace fs = std::filesystem;

// Drives the controls in a real window by handing them events built by hand, then compares the
// text or state they show. The base fixture opens a frame, and the numeric fixture adds a text
// control and a spin button bound to an edit and spin pair that hold the range and the step.
// Tables of cases cover single steps and typed characters; the character rules are also checked as
// a plain function without a window. Scoped helpers change environment variables and put them
// back, so locale and settings tests leave the process as they found it.
class ControlsFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    KESTREL_REQUIRE(MFCTESTING::StartUserInterface(), "a display for the windows (scripts/test starts Xvfb)");
    m_frame = new wxFrame(nullptr, wxID_ANY, "controls", wxPoint(0, 0), wxSize(300, 200));
    m_frame->Show();
    // Showing a window completes through the event loop, so the tests wait until it is really on
    // the screen.
    MFCTESTING::PumpUntil([this] { return m_frame->IsShownOnScreen(); });
  }
  void TearDown() override {
    // The frame is null when SetUp stopped for want of a display. Destroying it takes its child
    // controls along, and the pump below lets the deferred deletion happen while the fixture's
    // members still exist.
    if (m_frame) m_frame->Destroy();
    MFCTESTING::Pump(20);
  }
  wxFrame* m_frame = nullptr;
};

// A numeric edit pair as a dialog binds it.
class NumericEdit : public ControlsFrame {
 protected:
  void SetUp() override {
    ControlsFrame::SetUp();
    // A failed or skipped requirement only returns from the base SetUp, so without this check the
    // controls would be created in a null frame.
    if (HasFatalFailure() || IsSkipped()) return;
    m_text = new wxTextCtrl(m_frame, wxID_ANY, "", wxPoint(10, 10), wxSize(120, -1));
    m_button = new wxSpinButton(m_frame, wxID_ANY, wxPoint(130, 10), wxDefaultSize, wxSP_VERTICAL);
    // The frame owns both controls; the edit and the spin are only attached to them.
    m_edit.Attach(m_text);
    m_spin.Attach(m_button);
  }
  std::string Text() const { return m_text->GetValue().ToStdString(); }
  // ChangeValue sends no text event, so the text arrives without any handler reacting to it.
  void Type(const char* text) { m_text->ChangeValue(text); }
  void Key(int code) {
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = code;
    key.SetEventObject(m_text);
    // The handlers run before this returns, so a test can read the result without pumping events.
    m_text->GetEventHandler()->ProcessEvent(key);
  }
  void Click(bool up) {
    wxSpinEvent click(up ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, m_button->GetId());
    click.SetEventObject(m_button);
    // A spin event carries the value after the step, hence one above or below the button's present
    // value.
    click.SetPosition(m_button->GetValue() + (up ? 1 : -1));
    m_button->GetEventHandler()->ProcessEvent(click);
  }

  wxTextCtrl* m_text = nullptr;
  wxSpinButton* m_button = nullptr;
  CT::AutoEdit m_edit;
  // Declared after m_edit, whose address it takes, and so destroyed before it. Constructing it
  // also links the edit back to the spin.
  CT::AutoSpin m_spin{&m_edit};
};

TEST_F(NumericEdit, DefaultsShowZeroStepByOneAndStopAtTheMaximum) {
  EXPECT_EQ(m_edit.m_Spin, &m_spin);
  m_spin.Init();
  EXPECT_EQ(Text(), "0.0");
  Click(true);
  EXPECT_EQ(Text(), "1.0");
  EXPECT_DOUBLE_EQ(m_spin.m_fValue, 1.0);
  Click(false);
  Click(false);
  EXPECT_EQ(Text(), "0.0");  // the minimum stops the second step
  // The first click goes from 999.0 to 1000.0, and the second finds the default maximum and leaves
  // the text alone.
  Type("999.0");
  Click(true);
  Click(true);
  EXPECT_EQ(Text(), "1000.0");
  EXPECT_DOUBLE_EQ(m_edit.GetValue(), 1000.0);
}

// One step from a given text: the range and decimals to set up, the text in the field, the
// direction, and the text expected afterwards.
struct StepCase {
  const char* name;
  double min, max;
  int digits;
  const char* text;
  bool up;
  const char* expected;
};

class NumericEditSteps : public NumericEdit, public ::testing::WithParamInterface<StepCase> {};

TEST_P(NumericEditSteps, OneStepFromTheText) {
  const StepCase& c = GetParam();
  m_spin.m_fMin = c.min;
  m_spin.m_fMax = c.max;
  m_spin.m_iDigit = c.digits;
  // Init writes a text of its own, so the text of the case goes in after it.
  m_spin.Init();
  Type(c.text);
  m_spin.DeltaPos(c.up);
  EXPECT_EQ(Text(), c.expected);
}

// Text outside the range is only brought to the nearer bound: -5 up gives 0.0, not 1.0, and 1200
// down gives 1000.0, not 999.0. A step that would pass the bound is not cut short: 999.5 up would
// be 1000.5, so 999.5 stays. The digits set the form of the result, as in 70001.00 with two and 4
// with none.
const StepCase kStepCases[] = {
    {"AtTheMaximumUpChangesNothing", 0, 1000, 1, "1000.0", true, "1000.0"},
    {"AboveTheMaximumAfterTheStepChangesNothing", 0, 1000, 1, "999.5", true, "999.5"},
    {"OntoTheMaximum", 0, 1000, 1, "999.0", true, "1000.0"},
    {"BelowTheMinimumGivesTheMinimumWithoutTheStep", 0, 1000, 1, "-5", true, "0.0"},
    {"AboveTheMaximumGivesTheMaximumWithoutTheStep", 0, 1000, 1, "1200", false, "1000.0"},
    {"DownWithinTheRange", 0, 1000, 1, "2.5", false, "1.5"},
    {"TextThatIsNoNumberCountsAsZero", 0, 1000, 1, "abc", true, "1.0"},
    {"BoundsBeyondSixteenBits", -100000, 100000, 2, "70000", true, "70001.00"},
    {"NoDecimals", 0, 10, 0, "3", true, "4"},
};

// The case names become part of the test names, so they must be unique and contain only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, NumericEditSteps, ::testing::ValuesIn(kStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NumericEdit, ArrowKeysStepAndOtherKeysGoOn) {
  m_spin.Init();
  // Up and right step up, down and left step down: 0, 1, 2, then 1, 0, and the last left stops at
  // the minimum.
  Key(WXK_UP);
  Key(WXK_RIGHT);
  EXPECT_EQ(Text(), "2.0");
  Key(WXK_DOWN);
  EXPECT_EQ(Text(), "1.0");
  Key(WXK_LEFT);
  Key(WXK_LEFT);
  EXPECT_EQ(Text(), "0.0");
  Key('7');  // not a step: the text control's own handling
  EXPECT_EQ(Text(), "0.0");
}

TEST_F(NumericEdit, LeavingTheFieldPutsTheNumberBackIntoTheRange) {
  m_spin.Init();
  Type("1200");
  // The loss of focus is sent by hand, so the test does not depend on which window has the focus.
  wxFocusEvent lost(wxEVT_KILL_FOCUS, m_text->GetId());
  lost.SetEventObject(m_text);
  m_text->GetEventHandler()->ProcessEvent(lost);
  EXPECT_EQ(Text(), "1000.0");
  // Lets events still waiting from the first loss run before new text goes in.
  MFCTESTING::Pump(20);
  // Two decimals stay even though the spin shows one: the text is not rewritten as long as its
  // value is in range.
  Type("12.25");
  m_text->GetEventHandler()->ProcessEvent(lost);
  EXPECT_EQ(Text(), "12.25");  // within the range: left as typed
}

TEST_F(NumericEdit, InitRefusesAZeroStepAndNegativeDecimals) {
  m_spin.m_fIncr = 0.0;
  EXPECT_THROW(m_spin.Init(), EXCEPTION::ExceptionAssert);
  // A valid step again, so that only the negative decimals can cause the second refusal.
  m_spin.m_fIncr = 0.5;
  m_spin.m_iDigit = -1;
  EXPECT_THROW(m_spin.Init(), EXCEPTION::ExceptionAssert);
  // An edit without a spin and a spin without an edit: each needs its partner and throws when used
  // alone.
  CT::AutoEdit lone;
  CT::AutoSpin unpaired(nullptr);
  EXPECT_THROW(unpaired.Init(), EXCEPTION::ExceptionAssert);
  EXPECT_THROW(lone.OnKillfocus(), EXCEPTION::ExceptionAssert);
}

TEST_F(NumericEdit, AControlDestroyedFirstIsLetGo) {
  m_spin.Init();
  // The controls go while the edit and the spin live on, the reverse of the usual order. Both must
  // forget their control, after which the value reads as 0 and a step does nothing.
  m_text->Destroy();
  m_button->Destroy();
  MFCTESTING::Pump(20);
  EXPECT_EQ(m_edit.GetCtrl(), nullptr);
  EXPECT_EQ(m_spin.GetCtrl(), nullptr);
  EXPECT_DOUBLE_EQ(m_edit.GetValue(), 0.0);
  m_spin.DeltaPos(true);  // nothing to show it in
}

// Typing into a digits-only edit: digits and keys without a character reach the control, anything else is
// dropped (the filter consumes it); text the program sets is not filtered.
TEST_F(NumericEdit, ADigitsOnlyEditTakesDigitsAndControlKeysOnly) {
  CT::AllowDigitsOnly(m_text);
  // The character and the key code are separate because keys such as the left arrow have a code
  // but no character.
  struct Typed {
    int unicode;
    int keyCode;
    bool passes;
  };
  const Typed cases[] = {
      {'0', '0', true},  {'7', '7', true},           {'a', 'A', false},          {'.', '.', false},
      {'-', '-', false}, {WXK_NONE, WXK_LEFT, true}, {WXK_BACK, WXK_BACK, true}, {WXK_DELETE, WXK_DELETE, true}};
  for (const Typed& typed : cases) {
    wxKeyEvent key(wxEVT_CHAR);
    key.m_uniChar = static_cast<wxChar>(typed.unicode);
    key.m_keyCode = typed.keyCode;
    key.SetEventObject(m_text);
    // ProcessEvent returns true when a handler kept the event without skipping it, which here
    // means that the character was dropped.
    const bool consumed = m_text->GetEventHandler()->ProcessEvent(key);
    EXPECT_EQ(!consumed, typed.passes) << "key " << typed.keyCode;
  }
  m_text->ChangeValue("4000.0");
  EXPECT_EQ(Text(), "4000.0");
}

// A character typed into a number field, and what the field does with it.
struct TypedCase {
  // Printed when the case fails, to tell which row it was.
  const char* what;
  wchar_t typed;
  const wchar_t* text;
  long from, to;  // the selection the character replaces
  bool decimals, negatives;
  // Passed in rather than read from the environment, so the table gives the same results on every
  // machine.
  wchar_t localeSeparator;
  CT::NumberKey expected;
};

// The function under test works on plain values, so no frame is opened.
class TypedNumber : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedNumber, KeepsTheTextANumberOfTheField) {
  const TypedCase& c = GetParam();
  EXPECT_EQ(CT::TypedNumberKey(c.typed, c.text, c.from, c.to, c.decimals, c.negatives, c.localeSeparator), c.expected)
      << c.what;
}

using CT::NumberKey;
// The verdict depends on the text as it would become. A point typed over positions 1 to 2 of "1.5"
// replaces the old one and passes, while one at the end would be a second. A point at the start of
// "-2" would give ".-2", and a minus at the start of "-200" would give "--200"; both are dropped.
// The locale's comma is neither passed nor dropped but answered with kDecimalPoint.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedNumber,
    ::testing::Values(
        TypedCase{"a digit", L'7', L"12", 2, 2, false, false, L'.', NumberKey::kPass},
        TypedCase{"a letter", L'a', L"12", 2, 2, true, true, L'.', NumberKey::kDrop},
        TypedCase{"the point after digits", L'.', L"1", 1, 1, true, false, L'.', NumberKey::kPass},
        TypedCase{"the point without decimals", L'.', L"1", 1, 1, false, true, L'.', NumberKey::kDrop},
        TypedCase{"a second point", L'.', L"1.5", 3, 3, true, true, L'.', NumberKey::kDrop},
        TypedCase{"a point over the selected one", L'.', L"1.5", 1, 2, true, true, L'.', NumberKey::kPass},
        TypedCase{"the point before the sign", L'.', L"-2", 0, 0, true, true, L'.', NumberKey::kDrop},
        TypedCase{"the locale's comma", L',', L"1", 1, 1, true, false, L',', NumberKey::kDecimalPoint},
        TypedCase{"a comma where the locale has the point", L',', L"1", 1, 1, true, false, L'.', NumberKey::kDrop},
        TypedCase{"the minus at the start", L'-', L"200", 0, 0, true, true, L'.', NumberKey::kPass},
        TypedCase{"the minus over all the text", L'-', L"-200", 0, 4, true, true, L'.', NumberKey::kPass},
        TypedCase{"the minus inside", L'-', L"200", 1, 1, true, true, L'.', NumberKey::kDrop},
        TypedCase{"a second minus", L'-', L"-200", 0, 0, true, true, L'.', NumberKey::kDrop},
        TypedCase{"the minus without negatives", L'-', L"", 0, 0, true, false, L'.', NumberKey::kDrop}));

// LC_ALL of the environment set for the scope.
class ScopedLcAll {
 public:
  // LC_ALL overrides LANG and the single LC_ variables, so setting it alone decides the locale.
  // The old value is read before it is replaced.
  explicit ScopedLcAll(const wchar_t* value) : m_previous(PLATFORM::GetEnv(L"LC_ALL")) {
    PLATFORM::SetEnv(L"LC_ALL", value);
  }
  ~ScopedLcAll() {
    // A variable that was not set is removed again rather than left empty.
    if (m_previous)
      PLATFORM::SetEnv(L"LC_ALL", m_previous->GetString());
    else
      PLATFORM::UnsetEnv(L"LC_ALL");
  }

 private:
  std::optional<CString> m_previous;
};

bool GermanLocaleInstalled() {
  // Returns null when the locale is not installed, and does not switch the locale of the process.
  const locale_t german = ::newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
  if (german == static_cast<locale_t>(nullptr)) return false;
  ::freelocale(german);
  return true;
}

// The decimal separator comes from the user's locale in the environment, not from the process' locale.
TEST(UserDecimalSeparator, IsTheEnvironmentsLocales) {
  KESTREL_REQUIRE(GermanLocaleInstalled(), "the de_DE.UTF-8 locale (scripts/setup generates it)");
  // A name that no installed locale has falls back to the point.
  const struct {
    const wchar_t* locale;
    wchar_t separator;
  } cases[] = {{L"de_DE.UTF-8", L','}, {L"C", L'.'}, {L"xx_NOWHERE.UTF-8", L'.'}};
  for (const auto& c : cases) {
    // Lives for one round of the loop, so each case starts from the original environment.
    const ScopedLcAll locale(c.locale);
    EXPECT_EQ(CT::UserDecimalSeparator(), c.separator) << PLATFORM::WideToUtf8(c.locale);
  }
}

// A number field of a spin that allows decimals and negatives takes '-' at the start and '.' once, as typed; the
// user's locale's comma goes in as '.'; a field of whole positive numbers takes digits only.
TEST_F(NumericEdit, ANumberFieldTakesWhatItsSpinAllows) {
  KESTREL_REQUIRE(GermanLocaleInstalled(), "the de_DE.UTF-8 locale (scripts/setup generates it)");
  const ScopedLcAll locale(L"de_DE.UTF-8");
  m_edit.AcceptNumbersOnly();
  // No Init follows: the negative minimum alone allows the minus, and a digit count above zero
  // allows the point.
  m_spin.m_fMin = -999999.0;
  m_spin.m_fMax = 999999.0;
  m_spin.m_iDigit = 1;
  auto typed = [&](wchar_t c) {
    wxKeyEvent key(wxEVT_CHAR);
    key.m_uniChar = c;
    key.m_keyCode = c;
    key.SetEventObject(m_text);
    // A handmade event inserts no character by itself, so the test puts in the text that each key
    // would have left.
    return !m_text->GetEventHandler()->ProcessEvent(key);  // not consumed: the control takes it
  };
  Type("");
  EXPECT_TRUE(typed(L'-'));
  Type("-200");
  // The cursor must stand behind the sign, as a point in front of it would be refused.
  m_text->SetInsertionPointEnd();
  EXPECT_TRUE(typed(L'.'));
  EXPECT_FALSE(typed(L'x'));
  Type("1");
  m_text->SetInsertionPointEnd();
  // The comma is consumed, yet the text grows to "1." because the field puts in the point itself.
  EXPECT_FALSE(typed(L','));
  EXPECT_EQ(Text(), "1.");
  // The range changes after AcceptNumbersOnly was called and still counts, so the limits are
  // looked up when a key is typed.
  m_spin.m_fMin = 0.0;
  m_spin.m_iDigit = 0;
  Type("");
  EXPECT_FALSE(typed(L'-'));
  EXPECT_FALSE(typed(L'.'));
  EXPECT_TRUE(typed(L'5'));
}

// Settings written to a folder of the test's own.
class ScopedConfigHome {
 public:
  ScopedConfigHome() : m_previous(PLATFORM::GetEnv(L"XDG_CONFIG_HOME")) {
    // A new folder each time: the settings store remembers what it wrote to a file for the rest of the process, so a
    // file of the same path made anew would be taken for the one written before.
    static int made = 0;
    // The process id keeps test programs running side by side apart, and the counter separates the
    // folders within one process.
    m_dir = fs::temp_directory_path() / ("kestrel-ctrl-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    fs::create_directories(m_dir);
    PLATFORM::SetEnv(L"XDG_CONFIG_HOME", m_dir.wstring().c_str());
  }
  ~ScopedConfigHome() {
    if (m_previous)
      PLATFORM::SetEnv(L"XDG_CONFIG_HOME", m_previous->GetString());
    else
      PLATFORM::UnsetEnv(L"XDG_CONFIG_HOME");
    // With an error code the removal reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    fs::remove_all(m_dir, ec);
  }

 private:
  fs::path m_dir;
  std::optional<CString> m_previous;
};

using CheckList = ControlsFrame;

TEST_F(CheckList, ToggleCheckAllChecksAllUnlessAllAreChecked) {
  // Created with new and not deleted here, since the parent frame destroys its children.
  auto* list = new CT::CCheckListBox2(L"toggle", m_frame, wxID_ANY);
  list->SetItems({{L"A", true}, {L"B", false}, {L"C", true}});
  // One unchecked item is enough for all to be checked; only the second call, with all checked,
  // clears them.
  list->ToggleCheckAll();
  EXPECT_EQ(list->GetItems(), (std::vector<std::pair<CString, bool>>{{L"A", true}, {L"B", true}, {L"C", true}}));
  list->ToggleCheckAll();
  EXPECT_EQ(list->GetItems(), (std::vector<std::pair<CString, bool>>{{L"A", false}, {L"B", false}, {L"C", false}}));
  list->SetItems({{L"Only", false}});
  EXPECT_EQ(list->GetItems(), (std::vector<std::pair<CString, bool>>{{L"Only", false}}));
}

TEST_F(CheckList, CheckStatesAreRecordedWhenTheListGoes) {
  // Comes first so that the states are written to the test's own folder. The lists are destroyed
  // inside the test for the same reason: TearDown runs only after this scope has restored the old
  // folder.
  ScopedConfigHome settings;
  auto* list = new CT::CCheckListBox2(L"ifc classes", m_frame, wxID_ANY);
  list->SetItems({{L"IfcWall", true}, {L"IfcSlab", false}, {L"IfcDoor", true}});
  auto* empty = new CT::CCheckListBox2(L"empty", m_frame, wxID_ANY);
  EXPECT_EQ(empty->StateText(), CString());
  list->Destroy();
  empty->Destroy();
  MFCTESTING::Pump(20);
  // The list's name is the key, and the value holds 1 or 0 for each item in order.
  EXPECT_EQ(UTIL::RegHelper::GetStr(CT::CCheckListBox2::kSection, L"ifc classes", L"none"), CString(L"1,0,1"));
  // The fallback "none" tells a recorded empty state from one that was not written at all.
  EXPECT_EQ(UTIL::RegHelper::GetStr(CT::CCheckListBox2::kSection, L"empty", L"none"), CString());
}

TEST_F(CheckList, ThePlainListBoxListsTexts) {
  auto* list = new CT::CListBox2(m_frame, wxID_ANY);
  list->Append("one");
  list->Append("two");
  EXPECT_EQ(list->GetCount(), 2u);
}

}  // namespace
