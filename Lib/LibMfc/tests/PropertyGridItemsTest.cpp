// Property-grid items in a real grid: one item per property by its kind with its value read back, set groups
// whose rows are made on first need, the real item's format, in-place edit and spin, the enumeration's checks and
// description, point and matrix components, and the functions over item trees.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/propgrid/propgrid.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>
#include <string>

#include "Lib3d/Base/Exception.h"
#include "Lib3d/Pset/PropertyGeom.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Pset/PropertySet.h"
#include "LibMfc/MfcPropertyGridProperty.h"
#include "LibMfc/PropertyGridItems.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibUnitTest/Prerequisite.h"
#include "MfcTestSupport.h"

namespace {

using MFC::MfcPropertyGridProperty;

// Puts items made by MfcPropertyGridProperty into a live grid and checks what they show, read back
// and do when edited. The fixture owns a frame with one grid, where group rows are made on
// expansion; tests append items, which then belong to the grid, and drive them through selection,
// editors and events. Values are read back as VARIANTs and turned into text, so one comparison
// covers type and value. Two tables feed parameterized tests: one for property kinds, one for
// edits of a real number in its row.
std::string Narrow(const wxString& text) { return text.utf8_string(); }

// Puts the type before each number, so a value of the right size but the wrong type fails: -42 as
// VT_I4 gives "I4 -42". Texts stay bare, and a null string reads like an empty one. Doubles get
// six decimals, so 2.25 becomes "R8 2.250000".
std::wstring VariantText(const VARIANT& value) {
  switch (value.vt) {
    case VT_BSTR:
      return value.bstrVal ? std::wstring(value.bstrVal) : std::wstring();
    case VT_I4:
      return L"I4 " + std::to_wstring(value.lVal);
    case VT_R8:
      return L"R8 " + std::to_wstring(value.dblVal);
    case VT_UI8:
      return L"UI8 " + std::to_wstring(value.ullVal);
    case VT_UI4:
      return L"UI4 " + std::to_wstring(value.ulVal);
    default:
      // Other types show their number only; an empty VARIANT gives "vt 0", which is what a group
      // is expected to read.
      return L"vt " + std::to_wstring(value.vt);
  }
}

// The wall's set is a member and the frame is destroyed in TearDown, so the properties outlive the
// items that point to them.
class PropertyGridItems : public ::testing::Test {
 protected:
  void SetUp() override {
    KESTREL_REQUIRE(MFCTESTING::StartUserInterface(), "a display for the windows (scripts/test starts Xvfb)");
    m_frame = new wxFrame(nullptr, wxID_ANY, "grid", wxPoint(0, 0), wxSize(400, 500));
    m_grid = new wxPropertyGrid(m_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxPG_BOLD_MODIFIED);
    // Without this, a nested group that the user opens would stay without rows.
    MFC::MakeGroupRowsOnExpand(m_grid);
    m_frame->Show();
    MFCTESTING::PumpUntil([this] { return m_frame->IsShownOnScreen(); });
  }
  void TearDown() override {
    // The frame is null when SetUp ended early. Destroying it takes the grid and its items along.
    if (m_frame) m_frame->Destroy();
    // Destroy only queues the deletion; running the events for a moment lets it happen before the
    // next test.
    MFCTESTING::Pump(20);
  }

  // A wall's set: a real, a text, a nested set with an integer, and a null nested set.
  PSET::PropertySet* MakeWall() {
    // Tests rely on these positions: 0 and 1 are values, 2 is the nested set with two rows, 3 is
    // the set without any. The fixture owns the whole tree, and a second call would delete the
    // first one.
    m_wall.reset(new PSET::PropertySet(
        &m_objects[0], L"Wall",
        {new PSET::PropertyReal(&m_objects[1], L"Height", 3.5), new PSET::PropertyStr(&m_objects[2], L"Name", L"W1"),
         new PSET::PropertySet(&m_objects[3], L"Pset_WallCommon",
                               {new PSET::PropertyInt(&m_objects[4], L"Layers", 2),
                                new PSET::PropertyBool(&m_objects[5], L"IsExternal", true)}),
         new PSET::PropertySet(&m_objects[6], L"Empty")}));
    return m_wall.get();
  }

  MFCTEST::StartedGlobal m_global;
  wxFrame* m_frame = nullptr;
  wxPropertyGrid* m_grid = nullptr;
  int m_objects[8] = {};
  std::unique_ptr<PSET::PropertySet> m_wall;
};

struct KindCase {
  const char* name;
  // Makes a new property at each call; the test takes ownership of it.
  std::function<PSET::Property*()> make;
  std::wstring expected;  // the value read back
};

// Takes the grid from the fixture and a case from the table, so each case runs with a new frame
// and grid.
class PropertyGridItemKinds : public PropertyGridItems, public ::testing::WithParamInterface<KindCase> {};

TEST_P(PropertyGridItemKinds, OneItemPerPropertyWithItsValue) {
  std::unique_ptr<PSET::Property> prop(GetParam().make());
  // "FALSE" in capitals marks a kind that has no item and must raise an assertion. It cannot be
  // mixed up with "False", the text of a logical value.
  if (GetParam().expected == L"FALSE") {
    try {
      MfcPropertyGridProperty().CreatePsetPropSub(prop.get());
      // Reached only when no assertion came, which is a failure for these kinds.
      ADD_FAILURE() << "no assertion";
    } catch (const EXCEPTION::ExceptionAssert& error) {
      // The failed expression in the message shows that it is the deliberate assertion for refused
      // kinds and not some other one.
      EXPECT_NE(error.GetMessage().Find(L"Expression=[FALSE]"), -1) << std::wstring(error.GetMessage().GetString());
    }
    return;
  }
  wxPGProperty* item = MfcPropertyGridProperty().CreatePsetPropSub(prop.get());
  m_grid->Append(item);
  EXPECT_EQ(MFC::GetPsetProperty(item), prop.get());
  EXPECT_EQ(Narrow(item->GetLabel()), "P");
  EXPECT_EQ(VariantText(MFC::GetPropertyVariant(item)), GetParam().expected);
  // Removes the item while its property still lives, since the property is deleted at the end of
  // this test and the grid only in TearDown.
  m_grid->Clear();
}

// Logical values 2 and 3 both read "Unknown", while an unset logical or yes/no value reads as
// empty text. The colour 0x00336699 is 3368601 in decimal. The unsigned case, 5000000000, is
// larger than 32 bits can hold, so a narrowing on the way would show. The last two kinds are
// refused.
const KindCase kKindCases[] = {
    {"YesNo", [] { return new PSET::PropertyBool(nullptr, L"P", false); }, L"No"},
    {"Integer", [] { return new PSET::PropertyInt(nullptr, L"P", -42); }, L"I4 -42"},
    {"LogicalFalse", [] { return new PSET::PropertyLogical(nullptr, L"P", 0); }, L"False"},
    {"LogicalTrue", [] { return new PSET::PropertyLogical(nullptr, L"P", 1); }, L"True"},
    {"LogicalTwoIsUnknown", [] { return new PSET::PropertyLogical(nullptr, L"P", 2); }, L"Unknown"},
    {"LogicalThreeIsUnknown", [] { return new PSET::PropertyLogical(nullptr, L"P", 3); }, L"Unknown"},
    {"LogicalUnsetIsNone", [] { return new PSET::PropertyLogical(nullptr, L"P", true, 3); }, L""},
    {"YesNoUnsetIsNone", [] { return new PSET::PropertyBool(nullptr, L"P", true, false); }, L""},
    {"Real", [] { return new PSET::PropertyReal(nullptr, L"P", 2.25); }, L"R8 2.250000"},
    {"Text", [] { return new PSET::PropertyStr(nullptr, L"P", L"Concrete"); }, L"Concrete"},
    {"Colour", [] { return new PSET::PropertyColor(nullptr, L"P", 0x00336699); }, L"UI4 3368601"},
    {"DateTimeShowsNoValue", [] { return new PSET::PropertyDateTime(nullptr, L"P", 1000); }, L""},
    {"Unsigned", [] { return new PSET::PropertyUInt(nullptr, L"P", 5000000000ull); }, L"UI8 5000000000"},
    {"Enumeration",
     [] {
       // The chosen value comes first, then the allowed ones.
       return new PSET::PropertyEnum(nullptr, L"P", {L"B"}, {L"A", L"B"});
     },
     L"B"},
    {"SetIsAGroup", [] { return new PSET::PropertySet(nullptr, L"P", {}); }, L"vt 0"},
    {"PointIsRefused", [] { return new PSET::PropertyPoint3d(nullptr, L"P", GE3D::Point3d(1, 2, 3)); }, L"FALSE"},
    {"ReferenceIsRefused", [] { return new PSET::PropertyPtr(nullptr, L"P", nullptr); }, L"FALSE"},
};

// The case's name becomes part of the test's name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, PropertyGridItemKinds, ::testing::ValuesIn(kKindCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PropertyGridItems, NestedSetsGetTheirRowsOnFirstNeed) {
  PSET::PropertySet* wall = MakeWall();
  wxPGProperty* group = MfcPropertyGridProperty().CreatePsetProp(wall);
  m_grid->Append(group);
  // CreatePsetProp fills its own group right away; only the groups nested in it wait.
  ASSERT_EQ(group->GetChildCount(), 4u);  // the top group is filled at once
  auto* nested = dynamic_cast<MFC::CMFCPropertyGridGroupProperty*>(group->Item(2));
  auto* empty = dynamic_cast<MFC::CMFCPropertyGridGroupProperty*>(group->Item(3));
  ASSERT_TRUE(nested && empty);
  EXPECT_EQ(MFC::GetPsetProperty(nested), wall->GetProperties()[2]);
  // Collapsed, with an expand box but no rows yet; the null set has no expand box.
  EXPECT_FALSE(nested->SubItemsMade());
  EXPECT_FALSE(nested->IsExpanded());
  // The group reports children it does not have yet; otherwise there would be no box to open it
  // with.
  EXPECT_TRUE(nested->HasVisibleChildren());
  EXPECT_FALSE(empty->HasVisibleChildren());
  m_grid->Refresh();
  // Painting the grid must not count as a need for the rows.
  MFCTESTING::Pump(50);
  EXPECT_FALSE(nested->SubItemsMade());

  // Collecting the top group lists the nested group alone: its rows were never made.
  EXPECT_EQ(MFC::CollectSubItems(group), (std::vector<wxPGProperty*>{group->Item(0), group->Item(1), nested, empty}));
  EXPECT_FALSE(nested->SubItemsMade());
  // Collecting the nested group makes its rows, once, in the set's order; from then on they are collected too.
  const std::vector<wxPGProperty*> rows = MFC::CollectSubItems(nested);
  // Asking for a group's own rows is a need and makes them, unlike meeting the group while
  // collecting its parent.
  ASSERT_TRUE(nested->SubItemsMade());
  ASSERT_EQ(nested->GetChildCount(), 2u);
  EXPECT_EQ(rows, (std::vector<wxPGProperty*>{nested->Item(0), nested->Item(1)}));
  // Depth first: the nested rows follow their group and come before its next sibling.
  EXPECT_EQ(MFC::CollectSubItems(group), (std::vector<wxPGProperty*>{group->Item(0), group->Item(1), nested,
                                                                     nested->Item(0), nested->Item(1), empty}));
  // Still two: collecting again did not make the rows a second time.
  EXPECT_EQ(nested->GetChildCount(), 2u);
  EXPECT_TRUE(MFC::CollectSubItems(empty).empty());
  EXPECT_EQ(Narrow(nested->Item(1)->GetValueAsString()), "Yes");
  // Climbs to the topmost group, not to the grid's invisible root, and gives a top group back
  // unchanged.
  EXPECT_EQ(MFC::GetRootProperty(nested->Item(1)), group);
  EXPECT_EQ(MFC::GetRootProperty(group), group);
}

TEST_F(PropertyGridItems, TheUsersExpansionMakesTheRows) {
  wxPGProperty* group = MfcPropertyGridProperty().CreatePsetProp(MakeWall());
  m_grid->Append(group);
  auto* nested = dynamic_cast<MFC::CMFCPropertyGridGroupProperty*>(group->Item(2));
  // Expand called from code sends no event, so the event that a user's click would bring is made
  // by hand and sent after it.
  wxPropertyGridEvent expanded(wxEVT_PG_ITEM_EXPANDED, m_grid->GetId());
  expanded.SetPropertyGrid(m_grid);
  expanded.SetProperty(nested);
  m_grid->Expand(nested);
  m_grid->GetEventHandler()->ProcessEvent(expanded);
  EXPECT_TRUE(nested->SubItemsMade());
  // Two rows, so the expansion and the event together made them once.
  EXPECT_EQ(nested->GetChildCount(), 2u);
  EXPECT_EQ(Narrow(nested->Item(0)->GetLabel()), "Layers");
}

TEST_F(PropertyGridItems, ExpandingTreesAndParents) {
  wxPGProperty* group = MfcPropertyGridProperty().CreatePsetProp(MakeWall());
  m_grid->Append(group);
  // Starts from a known state, whatever the items do when they are appended.
  m_grid->CollapseAll();
  auto* nested = dynamic_cast<MFC::CMFCPropertyGridGroupProperty*>(group->Item(2));
  MFC::ExpandPropertyTree(group->Item(0), true);  // a value item: nothing
  EXPECT_FALSE(group->IsExpanded());
  MFC::ExpandPropertyTree(group, true);
  EXPECT_TRUE(group->IsExpanded());
  EXPECT_TRUE(nested->IsExpanded());
  // Expanding the tree reached the nested group and made its rows.
  EXPECT_EQ(nested->GetChildCount(), 2u);
  MFC::ExpandPropertyTree(group, false);
  EXPECT_FALSE(group->IsExpanded());
  // Collapsing reaches the nested group too, not just the top one; its rows stay, which the next
  // call needs.
  EXPECT_FALSE(nested->IsExpanded());
  // Given a value row, this opens each group above it, here both the nested and the top one.
  MFC::ExpandWithParents(nested->Item(0));
  EXPECT_TRUE(group->IsExpanded());
  EXPECT_TRUE(nested->IsExpanded());
}

// The integer and real editors' spin arrows fit in the row (GTK's spin button did not, and printed a warning at every
// frame); the integer's arrows step by the item's step within its range, and the grid takes the stepped text; the
// real's arrows step its spin.
TEST_F(PropertyGridItems, SpinArrowsFitTheRowAndStepWithinTheRange) {
  wxPGProperty* count = MfcPropertyGridProperty().CreateIntProp(L"Count", 2, L"");
  wxPGProperty* height = MfcPropertyGridProperty().CreateRealProp(L"Height", 1.5, L"");
  m_grid->Append(count);
  m_grid->Append(height);
  // With a start of 2, a step of 2 and a range of 1 to 5, neither end is hit evenly from above or
  // below, so the holding at the limits shows.
  count->SetAttribute(wxPG_ATTR_MIN, 1L);
  count->SetAttribute(wxPG_ATTR_MAX, 5L);
  count->SetAttribute(wxPG_ATTR_SPINCTRL_STEP, 2L);
  ASSERT_TRUE(m_grid->SelectProperty(count, true));
  auto* text = dynamic_cast<wxTextCtrl*>(m_grid->GetEditorControl());
  wxWindow* arrows = m_grid->GetEditorControlSecondary();
  ASSERT_TRUE(text && arrows);
  // Higher arrows would not fit into the row.
  EXPECT_LE(arrows->GetSize().y, m_grid->GetRowHeight());
  EXPECT_EQ(dynamic_cast<wxSpinButton*>(arrows), nullptr) << "the toolkit's spin button";
  // Sends the arrow's event to the window and returns the editor's text afterwards. The editor is
  // looked up at each press because selecting another row replaces it.
  const auto press = [&](wxWindow* window, bool up) {
    wxSpinEvent step(up ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, window->GetId());
    step.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(step);
    return std::string(dynamic_cast<wxTextCtrl*>(m_grid->GetEditorControl())->GetValue().utf8_str());
  };
  // 2 + 2 = 4; the next press would give 6 and is held at 5. Downwards 5 - 2 = 3, then 1, and the
  // last press would give -1 and is held at 1.
  EXPECT_EQ(press(arrows, true), "4");
  EXPECT_EQ(press(arrows, true), "5");  // held at the maximum
  EXPECT_EQ(press(arrows, false), "3");
  EXPECT_EQ(press(arrows, false), "1");
  EXPECT_EQ(press(arrows, false), "1");
  // Choosing another row ends the edit of the first, which must hand the stepped text over as its
  // value.
  ASSERT_TRUE(m_grid->SelectProperty(height, true));
  EXPECT_EQ(count->GetValue().GetLong(), 1);
  wxWindow* realArrows = m_grid->GetEditorControlSecondary();
  ASSERT_NE(realArrows, nullptr);
  EXPECT_LE(realArrows->GetSize().y, m_grid->GetRowHeight());
  // The real's arrows go by 1: 1.5 becomes 2.5, shown without padding zeros.
  EXPECT_EQ(press(realArrows, true), "2.5");
}

TEST_F(PropertyGridItems, RealShowsSixDecimalsOrMultipleValues) {
  wxPGProperty* item = MfcPropertyGridProperty().CreateRealProp(L"Height", 1.5, L"the height");
  m_grid->Append(item);
  auto* real = dynamic_cast<MFC::CMFCPropertyGridPropertyReal*>(item);
  ASSERT_TRUE(real);
  // The cell pads to six decimals, while the edit further down shows plain "1.5".
  EXPECT_EQ(Narrow(item->GetValueAsString()), "1.500000");
  EXPECT_EQ(Narrow(item->GetHelpString()), "the height");
  real->SetMultipleValues(true);
  // The flag replaces only the shown text; the number below it is kept and appears when the edit
  // opens.
  EXPECT_EQ(Narrow(item->GetValueAsString()), "*Multiple values*");
  // Opening the edit shows the number and clears the flag.
  ASSERT_TRUE(m_grid->SelectProperty(item, true));
  // The spin exists while the row is being edited.
  ASSERT_NE(real->GetSpin(), nullptr);
  EXPECT_FALSE(real->HasMultipleValues());
  auto* text = dynamic_cast<wxTextCtrl*>(m_grid->GetEditorControl());
  ASSERT_TRUE(text);
  EXPECT_EQ(Narrow(text->GetValue()), "1.5");
  EXPECT_TRUE(MFC::IsPropertyEditing(item));
  // Null is allowed and means that nothing is edited.
  EXPECT_FALSE(MFC::IsPropertyEditing(nullptr));
  m_grid->ClearSelection();
  EXPECT_FALSE(MFC::IsPropertyEditing(item));
}

// A text of megabytes (a client may put one into a name) shows cut in its cell and its tooltip, so that the cell
// never lays out more than a line; its full value and what the pane reads back are the whole text. The editor takes
// the whole text, and a text longer than a one-line editor holds (65534 bytes of UTF-8; it would drop the rest) is
// not edited in the row at all.
TEST_F(PropertyGridItems, ALongTextShowsCutAndIsReadWholeAndNeverEditedCut) {
  // Cases lie on both sides of each limit. A text is cut above 1000 characters. The emoji takes 4
  // bytes in UTF-8, so 65530 letters and the emoji make exactly 65534 bytes, and one letter more
  // makes 65535. In the last case, where wchar_t has 16 bits, the emoji takes units 998 and 999
  // counted from zero, so a cut after 999 units would split it.
  const struct {
    const char* what;
    std::wstring text;
    bool cut;
    bool editable;
  } cases[] = {
      {"short", L"Wall one", false, true},
      {"as long as a caption", std::wstring(1000, L'w'), false, true},
      {"one over", std::wstring(1001, L'w'), true, true},
      {"as many bytes as the editor holds", std::wstring(65534 - 4, L'e') + L"\U0001F600", true, true},
      {"one byte more", std::wstring(65534 - 3, L'e') + L"\U0001F600", true, false},
      {"megabytes with a character beyond the first plane at the cut",
       std::wstring(998, L'a') + L"\U0001F600" + std::wstring(2000000, L'b'), true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    wxPGProperty* item = MfcPropertyGridProperty().CreateStrProp(L"Name", CString(c.text.c_str()), L"");
    m_grid->Append(item);
    const std::wstring shown = item->GetDisplayedString().ToStdWstring();
    if (c.cut) {
      // At most 1000 with the ellipsis; the cut may fall a little earlier so as not to split a
      // character.
      EXPECT_LE(shown.size(), 1000u);
      EXPECT_EQ(shown.back(), L'\u2026');
      // The last character is the ellipsis, so it is left out of the comparison.
      EXPECT_EQ(c.text.compare(0, shown.size() - 1, shown, 0, shown.size() - 1), 0) << "the text's beginning";
    } else {
      EXPECT_EQ(shown, c.text);
    }
    // Read-only is what keeps a text that is too long out of the editor.
    EXPECT_EQ(item->HasFlag(wxPG_PROP_READONLY) != 0, !c.editable);
    if (c.editable) {
      ASSERT_TRUE(m_grid->SelectProperty(item, true));
      auto* editor = dynamic_cast<wxTextCtrl*>(m_grid->GetEditorControl());
      ASSERT_TRUE(editor);
      EXPECT_EQ(editor->GetValue().ToStdWstring(), c.text) << "the editor holds the whole text";
      // Ends the edit before the value is read, so the check also shows that opening and leaving
      // did not shorten the text.
      m_grid->ClearSelection();
    }
    // Asks for the full value explicitly, because the displayed text may be cut.
    EXPECT_EQ(item->GetValueAsString(wxPG_FULL_VALUE).ToStdWstring(), c.text);
    VARIANT read = MFC::GetPropertyVariant(item);
    ASSERT_EQ(read.vt, VT_BSTR);
    // Takes the length from the string itself instead of searching for its end.
    EXPECT_EQ(std::wstring(read.bstrVal, SysStringLen(read.bstrVal)), c.text);
    // The next case starts with an empty grid again.
    m_grid->DeleteProperty(item);
  }
}

TEST_F(PropertyGridItems, IsPropertyEditingLooksBelowTheItem) {
  wxPGProperty* group = MfcPropertyGridProperty().CreatePsetProp(MakeWall());
  m_grid->Append(group);
  EXPECT_FALSE(MFC::IsPropertyEditing(group));
  ASSERT_TRUE(m_grid->SelectProperty(group->Item(1), true));
  // A group counts as edited when a row below it is; the row's sibling does not.
  EXPECT_TRUE(MFC::IsPropertyEditing(group));
  EXPECT_FALSE(MFC::IsPropertyEditing(group->Item(0)));
}

// One edit from opening to leaving: the steps come first, then the typed text, then the row is
// left.
struct RealEditCase {
  const char* name;
  double start;
  int steps;          // up when positive
  const char* typed;  // typed over the edit's text before leaving (null: nothing typed)
  // The editor's text just before the row is left; the editor does not pad it to six decimals.
  const char* shownInEdit;
  double value;  // after the edit ended
  bool modified;
};

class RealInPlaceEdit : public PropertyGridItems, public ::testing::WithParamInterface<RealEditCase> {};

TEST_P(RealInPlaceEdit, EditEndsWithTheValue) {
  const RealEditCase& c = GetParam();
  wxPGProperty* item = MfcPropertyGridProperty().CreateRealProp(L"X", c.start, L"");
  // A second row to move to, because choosing it is what ends the edit.
  wxPGProperty* other = MfcPropertyGridProperty().CreateStrProp(L"Other", L"", L"");
  m_grid->Append(item);
  m_grid->Append(other);
  auto* real = dynamic_cast<MFC::CMFCPropertyGridPropertyReal*>(item);
  ASSERT_TRUE(m_grid->SelectProperty(item, true));
  ASSERT_NE(real->GetSpin(), nullptr);
  auto* text = dynamic_cast<wxTextCtrl*>(m_grid->GetEditorControl());
  ASSERT_TRUE(text);
  // One call for each step; a negative count steps down, and 0 leaves the edit untouched.
  for (int i = 0; i < std::abs(c.steps); ++i) real->GetSpin()->DeltaPos(c.steps > 0);
  if (c.typed) {
    // SetValue sends the text event, which marks the editor as changed; ChangeValue would not, and
    // the typed text could be lost on leaving.
    text->SetValue(c.typed);  // as typed: the grid hears of the change
    // Leaving the field is sent by hand, since the real focus depends on the display.
    wxFocusEvent lost(wxEVT_KILL_FOCUS, text->GetId());
    lost.SetEventObject(text);
    text->GetEventHandler()->ProcessEvent(lost);
  }
  EXPECT_EQ(Narrow(text->GetValue()), c.shownInEdit);
  // Selecting the other row, without moving the focus into its editor, closes this one and takes
  // its value over.
  m_grid->SelectProperty(other, false);  // the edit ends
  EXPECT_DOUBLE_EQ(real->GetDouble(), c.value);
  // Opening and leaving without a change must not mark the row.
  EXPECT_EQ(item->HasFlag(wxPG_PROP_MODIFIED) != 0, c.modified);
}

// A step that would leave the range is not taken, and the value is not pulled to the limit:
// -9999997.5 goes to -9999998.5 and stays there, as the next would be -9999999.5. The integer's
// arrows differ and stop on the limit itself. Typed values may lie outside the range: 20000000 is
// kept, but from there a step does nothing and leaves no mark.
const RealEditCase kRealEditCases[] = {
    {"OpenedAndLeftKeepsAllDigitsAndNoMark", 1.23456, 0, nullptr, "1.23456", 1.23456, false},
    {"StepUpKeepsTheDigits", 1.23456, 1, nullptr, "2.23456", 2.23456, true},
    {"StepsStopAtTheMaximum", 9999998.0, 3, nullptr, "9999999", 9999999.0, true},
    {"StepsStopAtTheMinimum", -9999997.5, -3, nullptr, "-9999998.5", -9999998.5, true},
    {"ValueBeyondTheRangeIsKeptWhenLeft", 1.0, 0, "20000000", "20000000", 2e7, true},
    {"ValueBeyondTheRangeRefusesSteps", 2e7, 1, nullptr, "20000000", 2e7, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, RealInPlaceEdit, ::testing::ValuesIn(kRealEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PropertyGridItems, EnumerationOffersTheAllowedValues) {
  PSET::PropertyEnum enumeration(nullptr, L"E", {L"B"}, {L"A", L"B"});
  wxPGProperty* item = MfcPropertyGridProperty().CreatePsetPropSub(&enumeration);
  m_grid->Append(item);
  EXPECT_EQ(Narrow(item->GetValueAsString()), "B");
  const wxPGChoices& choices = item->GetChoices();
  // The choices are the allowed values in their given order, not only the chosen one.
  ASSERT_EQ(choices.GetCount(), 2u);
  EXPECT_EQ(Narrow(choices.GetLabel(0)), "A");
  EXPECT_EQ(Narrow(choices.GetLabel(1)), "B");
  // The list in the help text puts a comma after each value, the last one included.
  EXPECT_EQ(Narrow(item->GetHelpString()), "You can choose from the following values.[A,B,].");
  // The caller's own description is added directly after the list, so its leading space separates
  // the two.
  auto* described = new MFC::CMFCPropertyGridEnumListProperty(L"E", {L"A", L"B"}, {L"A"}, L" Pick one.");
  EXPECT_EQ(Narrow(described->GetHelpString()), "You can choose from the following values.[A,B,]. Pick one.");
  // This item was never given to a grid, so the test deletes it itself.
  delete described;
  try {
    // "C" is not among the allowed values, so the constructor throws and no item comes into being.
    MFC::CMFCPropertyGridEnumListProperty refused(L"E", {L"A", L"B"}, {L"C"}, L"");
    ADD_FAILURE() << "no exception";
  } catch (const GE3D::Exception& error) {
    EXPECT_EQ(error.GetMessage(), CString(L"You can't specify value[C]. Please speciy from following values.[A,B,]."));
  }
}

TEST_F(PropertyGridItems, PointAndMatrixComponents) {
  MfcPropertyGridProperty maker;
  wxPGProperty* point = maker.CreatePointProp(L"Origin", L"where", true, 1.0, 2.0, 3.0);
  GE3D::Matrix2d matrix2d;
  // Numbers the entries row by row, so the entry in row r and column c is 3r + c. Item 5 is then
  // row 1, column 2, with the value 5, which shows that rows and columns are not swapped.
  for (int i = 0; i < 9; ++i) matrix2d.entry[i / 3][i % 3] = i;
  wxPGProperty* matrix = maker.CreateMatrix2dProp(L"M", L"", matrix2d);
  GE3D::Matrix3d matrix3d;
  wxPGProperty* matrix4 = maker.CreateMatrix3dProp(L"M4", L"", matrix3d);
  // With the flag false the point is flat: X and Y become rows, and the 6.0 gets none.
  wxPGProperty* flat = maker.CreatePointProp(L"P2", L"", false, 4.0, 5.0, 6.0);
  for (wxPGProperty* p : {point, matrix, matrix4, flat}) m_grid->Append(p);
  ASSERT_EQ(point->GetChildCount(), 3u);
  EXPECT_EQ(Narrow(point->Item(0)->GetLabel()), "X component of coordinates");
  EXPECT_EQ(Narrow(point->Item(2)->GetLabel()), "Z component of coordinates");
  EXPECT_EQ(Narrow(point->Item(1)->GetHelpString()), "Indicate Y component of coordinates.");
  EXPECT_EQ(flat->GetChildCount(), 2u);
  ASSERT_EQ(matrix->GetChildCount(), 9u);
  EXPECT_EQ(Narrow(matrix->Item(5)->GetLabel()), "1,2 component of coordinates");
  EXPECT_EQ(VariantText(MFC::GetPropertyVariant(matrix->Item(5))), L"R8 5.000000");
  // Matrix3d has four rows and four columns, so the last item, 15, is labelled "3,3".
  ASSERT_EQ(matrix4->GetChildCount(), 16u);
  EXPECT_EQ(Narrow(matrix4->Item(15)->GetLabel()), "3,3 component of coordinates");
  // The group's value shows its components joined.
  const std::string joined = Narrow(point->GetValueAsString());
  // Looks only for the digits of the first and last component, so the test does not depend on how
  // they are joined.
  EXPECT_NE(joined.find('1'), std::string::npos) << joined;
  EXPECT_NE(joined.find('3'), std::string::npos) << joined;
}

TEST_F(PropertyGridItems, FlagCaptionsAndAMissingValue) {
  MfcPropertyGridProperty maker;
  wxPGProperty* flag = maker.CreateFlagProp(L"F", 2, {{1, L"one"}, {2, L"two"}, {3, L"three"}}, L"");
  // 9 has no caption. The item then shows an empty text and gets one choice more than the captions
  // given: two instead of one.
  wxPGProperty* missing = maker.CreateFlagProp(L"G", 9, {{1, L"one"}}, L"");
  m_grid->Append(flag);
  m_grid->Append(missing);
  EXPECT_EQ(Narrow(flag->GetValueAsString()), "two");
  EXPECT_EQ(flag->GetChoices().GetCount(), 3u);
  EXPECT_EQ(Narrow(missing->GetValueAsString()), "");
  EXPECT_EQ(missing->GetChoices().GetCount(), 2u);
}

TEST_F(PropertyGridItems, ResetOriginalValuePutsBackTheStartAndClearsTheMark) {
  wxPGProperty* item = MfcPropertyGridProperty().CreateIntProp(L"N", 7, L"");
  m_grid->Append(item);
  m_grid->ChangePropertyValue(item, 12L);
  // Sets the mark explicitly, so the check below does not depend on whether the change from code
  // set it.
  item->SetModifiedStatus(true);
  EXPECT_EQ(VariantText(MFC::GetPropertyVariant(item)), L"I4 12");
  MFC::ResetOriginalValue(item);
  // The start is the 7 the item was made with, not the value before the latest change.
  EXPECT_EQ(VariantText(MFC::GetPropertyVariant(item)), L"I4 7");
  EXPECT_FALSE(item->HasFlag(wxPG_PROP_MODIFIED));
}

}  // namespace
