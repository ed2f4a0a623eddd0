// The properties pane in the running program: a selected wall shows its attributes and its property set, rows
// describe themselves, an edited value reaches the model on Apply as one step to undo, edits the checks refuse are
// reported and write nothing, and the context menu of a row offers the commands of what the row stands for; result
// tables and their exports follow what the pane, a client, undo and redo write.
//
// The expected pictures of the pane are made again with
//   KESTREL_UPDATE_SCREENSHOTS=1 build/test/App/Shell/AppShellTests --gtest_filter='PropertiesPane.*Picture*'
//   KESTREL_UPDATE_SCREENSHOTS=1 build/test/App/Shell/AppShellTests --gtest_filter='PropertiesPaneOfDuplex.*'
// (under scripts/test's environment and display; look at the picture before committing it).
#include <unistd.h>
#include <wx/aui/framemanager.h>  // first: the MDI header tests wxUSE_AUI before it includes anything
#include <wx/aui/tabmdi.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/propgrid/manager.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "App/DlgChangeSelectType.h"
#include "App/DlgIFCExplore.h"
#include "App/PropertyGridModify.h"
#include "App/PropertyGridPropInfo.h"
#include "App/PropertyGridSubIF.h"
#include "App/TakeOff.h"
#include "App/TreeNodeInst.h"
#include "App/TreeNodeView.h"
#include "App/VelaAppAccess.h"
#include "App/VelaCommandMgr.h"
#include "App/VelaCommandPropertyGrid.h"
#include "App/VelaCommandViewSearch.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaErrorLadder.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVMainFrm.h"
#include "App/VelaMVView3D.h"
#include "App/VelaMVViewGrid2.h"
#include "App/VelaModelChange.h"
#include "App/VelaViewAccess.h"
#include "Lib3d/Base/Exception.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "LibCtrl/TreeItemsIF.h"
#include "LibDlg/DlgCommon.h"
#include "LibGL/MeshA.h"
#include "LibGL/Model.h"
#include "LibGlobal/SysValHelper.h"
#include "LibIFC/EditRules.h"
#include "LibMfc/CommandRecord.h"
#include "LibMfc/DocPaneProperties.h"
#include "LibMfc/DocPaneTree.h"
#include "LibMfc/MFCView.h"
#include "LibMfc/MfcPropertyGridProperty.h"
#include "LibMfc/PropertyGridItems.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibMfc/VirtualKeys.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/Prompt.h"
#include "LibPlatform/Unattended.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/AttrSelect.h"
#include "LibStepcode/AttrType.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/LibStepcodeCommon.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibUnitTest/Prerequisite.h"
#include "LibUnitTest/TempXdg.h"
#include "ShellTestSupport.h"

namespace SHELLTEST {
namespace {

class PropertiesPane : public AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    m_doc = App().OnFileOpen(Fixture("house_psets.ifc"));
    ASSERT_NE(m_doc, nullptr);
    m_wall = GetSTPHelper()->FindInstanceById(70);
    ASSERT_NE(m_wall, nullptr);
    // A pick in a view selects the wall in the others and shows it.
    Frame()->BroadcastSelection(nullptr, {m_wall}, 2);
    ASSERT_EQ(Frame()->GetShownInstance(), m_wall);
    // The pane shows the set of the name it showed last: the wall's attributes first.
    ShowSet("IfcWall");
  }
  void TearDown() override {
    if (VelaMVMainFrm* frame = App().GetMainFrame()) {
      frame->SetMenuPopup([frame](wxMenu& menu) { return frame->GetPopupMenuSelectionFromUser(menu); });
    }
    AppWindowTest::TearDown();
    std::error_code ignored;
    for (const std::filesystem::path& file : m_files) std::filesystem::remove(file, ignored);
  }

  VelaMVMainFrm* Frame() { return App().GetMainFrame(); }
  STPIF::STPHelper* Model() { return m_wall->GetSTPHelper(); }
  MFC::DocPaneProperties::Imp& Pane() { return Frame()->GetPropertiesWnd()->GetImp(); }
  wxPropertyGrid* Grid() { return Pane().GetGrid(); }

  // The row reached from the shown set's top row through the labels, each matched by its start; the groups on
  // the way get their rows. Null when a label matches no row.
  wxPGProperty* Row(const std::vector<std::string>& path) {
    wxPGProperty* row = Pane().GetTopRow();
    for (const std::string& label : path) {
      if (!row) return nullptr;
      if (auto* group = dynamic_cast<MFC::CMFCPropertyGridGroupProperty*>(row)) group->CreateSubItems();
      wxPGProperty* found = nullptr;
      for (unsigned i = 0; i < row->GetChildCount() && !found; ++i) {
        if (row->Item(i)->GetLabel().StartsWith(label)) found = row->Item(i);
      }
      row = found;
    }
    if (auto* group = dynamic_cast<MFC::CMFCPropertyGridGroupProperty*>(row)) group->CreateSubItems();
    return row;
  }
  // The user types a value into the row: the grid checks it, keeps it and marks the row modified.
  void Edit(wxPGProperty* row, const wxVariant& value) {
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(Grid()->ChangePropertyValue(row, value));
  }
  // The grid tells the pane that the user selected the row.
  void SelectRow(wxPGProperty* row) {
    wxPropertyGridEvent event(wxEVT_PG_SELECTED, Pane().GetManager()->GetId());
    event.SetProperty(row);
    event.SetEventObject(Pane().GetManager());
    Pane().GetManager()->ProcessWindowEvent(event);
  }
  void PressApply() {
    wxButton* apply = Pane().GetApplyButton();
    wxCommandEvent event(wxEVT_BUTTON, apply->GetId());
    event.SetEventObject(apply);
    apply->ProcessWindowEvent(event);
    MFCTESTING::Pump(20);
  }
  // The window's picture once the grid has been painted again and the buttons have their state, read from the
  // window itself: read from the screen, the second picture taken in one run of the suite showed the pane as the
  // test before had left it.
  wxImage PictureOf(wxWindow* window) {
    struct PaintWatch {
      bool painted = false;
      void OnPaint(wxPaintEvent& event) {
        painted = true;
        event.Skip();
      }
    } watch;
    Grid()->Bind(wxEVT_PAINT, &PaintWatch::OnPaint, &watch);
    Frame()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    window->Refresh();
    Grid()->Refresh();
    const bool painted = MFCTESTING::PumpUntil([&] { return watch.painted; });
    Grid()->Unbind(wxEVT_PAINT, &PaintWatch::OnPaint, &watch);
    EXPECT_TRUE(painted) << "the grid was not painted";
    MFCTESTING::Pump(50);
    wxBitmap bitmap(window->GetSize(), 24);
    {
      wxClientDC source(window);
      wxMemoryDC memory(bitmap);
      memory.Blit(0, 0, bitmap.GetWidth(), bitmap.GetHeight(), &source, 0, 0);
    }
    return bitmap.ConvertToImage();
  }
  // The texts of the description box (the row's label, its description), in order.
  std::vector<std::string> DescriptionTexts() {
    std::vector<std::string> texts;
    for (wxWindow* child : Pane().GetManager()->GetChildren()) {
      if (auto* text = dynamic_cast<wxStaticText*>(child)) texts.push_back(text->GetLabel().utf8_string());
    }
    return texts;
  }
  void ShowSet(const std::string& start) {
    wxChoice* combo = Pane().GetCombo();
    for (unsigned i = 0; i < combo->GetCount(); ++i) {
      if (combo->GetString(i).StartsWith(start)) {
        Pane().SetPropListBox(i);
        return;
      }
    }
    FAIL() << "no set " << start;
  }
  std::vector<std::string> ComboEntries() {
    std::vector<std::string> entries;
    for (unsigned i = 0; i < Pane().GetCombo()->GetCount(); ++i)
      entries.push_back(Pane().GetCombo()->GetString(i).utf8_string());
    return entries;
  }
  std::vector<double> Direction(std::int64_t id) {
    const GE3D::Vector3d v = STPIF::LibStepcodeCommon().GetVector3d(Model()->FindInstanceById(id));
    return {v.x, v.y, v.z};
  }
  // The value of a single property as the file writes it.
  std::string NominalValue(std::int64_t id) {
    auto* value = dynamic_cast<STPIF::AttrSelect*>(Model()->FindInstanceById(id)->GetAttr(L"NominalValue"));
    return value ? value->GetValueText() : std::string();
  }
  unsigned UndoUnits() { return static_cast<unsigned>(m_doc->GetUndoMgr()->GetUnits().size()); }
  // The document saved, and a copy of the file opened (the saved file is then the open model's own): the copy's
  // model. The files go with the test.
  STPIF::STPHelper* SavedAndReopened(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir());
    const std::filesystem::path file = folder / ("kestrel-" + name + ".ifc");
    const std::filesystem::path copy = folder / ("kestrel-" + name + "-copy.ifc");
    m_files.insert(m_files.end(), {file, copy});
    STPIF::STPHelper* saved = GetSTPHelper();
    if (!m_doc->OnSaveDocument(wxString(file.string()))) return nullptr;
    std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
    if (!App().OnFileOpen(CString(copy.wstring().c_str()))) return nullptr;
    STPIF::STPHelper* reopened = GetSTPHelper();
    return reopened != saved ? reopened : nullptr;
  }
  // The caption of the wall's node in the tree pane, or what stands in its way.
  std::string WallCaption() {
    VelaDbDatabaseIfc* database = GetCurrentDbDatabaseIfc();
    CT::TreeItemsIF* tree = Frame()->GetTreeWnd()->GetImp().GetCurrentTree();
    if (!database || !tree) return "<no tree>";
    TreeNodeInst* node = database->FindTreeNodeInst(m_wall);
    if (!node) return "<no node>";
    if (!tree->IsItem(node->m_hItem)) return "<no item>";
    return PLATFORM::WideToUtf8(tree->GetItemText(node->m_hItem).View());
  }
  // Where undo stands: a command that left no step leaves it where it was (a new mark also drops the redo units).
  int UndoPosition() { return m_doc->GetUndoMgr()->GetCurrent(); }

  VelaMVDoc* m_doc = nullptr;
  STPIF::Instance* m_wall = nullptr;
  std::vector<std::filesystem::path> m_files;
};

TEST_F(PropertiesPane, ASelectedWallShowsItsAttributesThenItsPropertySet) {
  EXPECT_EQ(ComboEntries(), (std::vector<std::string>{PLATFORM::WideToUtf8(m_wall->GetDispName().View()),
                                                      "IfcPropertySet (#102) Pset_WallCommon"}));
  wxPGProperty* name = Row({"Name"});
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->GetValueAsString(), "Wall 1");
  ShowSet("IfcPropertySet");
  wxPGProperty* rating = Row({"HasProperties(", "HasProperties(1)", "NominalValue"});
  ASSERT_NE(rating, nullptr);
  EXPECT_EQ(rating->GetValueAsString(), "F30");
  // Nothing selected: the pane is empty.
  Frame()->BroadcastSelection(nullptr, {}, 2);
  EXPECT_EQ(Pane().GetCombo()->GetCount(), 0u);
  EXPECT_EQ(Pane().GetTopRow(), nullptr);
}

// Several elements selected (a click adds to the selection): the pane says how many, with no rows to edit, also
// after an undo refreshes it; one element selected again shows its rows.
TEST_F(PropertiesPane, SeveralSelectedElementsAreCountedInThePane) {
  STPIF::Instance* slab = Model()->FindInstanceById(87);
  ASSERT_NE(slab, nullptr);
  Frame()->BroadcastSelection(nullptr, {m_wall, slab}, 2);
  EXPECT_EQ(ComboEntries(), std::vector<std::string>{"2 elements are selected."});
  EXPECT_EQ(Frame()->GetShownInstance(), nullptr);
  for (wxPGProperty* row : Pane().AllRows()) EXPECT_EQ(row->GetChildCount(), 0u) << row->GetLabel();
  EXPECT_LE(Pane().AllRows().size(), 1u) << "no rows to edit";
  Frame()->UpdatePropertiesPane();
  EXPECT_EQ(ComboEntries(), std::vector<std::string>{"2 elements are selected."});
  Frame()->BroadcastSelection(nullptr, {slab}, 2);
  EXPECT_EQ(Frame()->GetShownInstance(), slab);
  EXPECT_EQ(ComboEntries().size(), 1u);
  EXPECT_NE(Row({"Name"}), nullptr);
}

// The pane follows the selection whatever changed it: Escape in the view clears the selection and the pane (no
// count left behind); another model's window shows that model's selection, counted when several are selected, and
// back again.
TEST_F(PropertiesPane, ThePaneFollowsEscapeAndTheSelectionOfTheActiveModel) {
  STPIF::Instance* slab = Model()->FindInstanceById(87);
  ASSERT_NE(slab, nullptr);
  VelaMVDoc* first = m_doc;
  Frame()->BroadcastSelection(nullptr, {m_wall, slab}, 2);
  ASSERT_EQ(ComboEntries(), std::vector<std::string>{"2 elements are selected."});
  View3DOf(first)->PreTranslateKeyDown(MFC::VK_ESCAPE);
  EXPECT_EQ(Pane().GetCombo()->GetCount(), 0u) << "Escape cleared the selection";
  EXPECT_EQ(Frame()->GetShownInstance(), nullptr);
  // Everything selected (Ctrl+A): counted; Escape: empty again.
  Frame()->RunCommand(L"_CmdEditSelectAll");
  const std::vector<std::string> all = ComboEntries();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_NE(all.front().find(" elements are selected."), std::string::npos) << all.front();
  View3DOf(first)->PreTranslateKeyDown(MFC::VK_ESCAPE);
  EXPECT_EQ(Pane().GetCombo()->GetCount(), 0u);

  Frame()->BroadcastSelection(nullptr, {m_wall, slab}, 2);
  ASSERT_EQ(ComboEntries(), std::vector<std::string>{"2 elements are selected."});
  VelaMVDoc* second = App().OnFileOpen(SampleHouse());
  ASSERT_NE(second, nullptr);
  // The activation of a window may come with the toolkit's events: waited for, not a fixed time.
  ASSERT_TRUE(MFCTESTING::PumpUntil([&] { return GetActiveVelaMVDoc() == second; }));
  EXPECT_EQ(Pane().GetCombo()->GetCount(), 0u) << "nothing is selected in the second model";
  View3DOf(first)->VelaMVViewIF_ActivateFrame(false);
  ASSERT_TRUE(MFCTESTING::PumpUntil([&] { return GetActiveVelaMVDoc() == first; }));
  EXPECT_EQ(ComboEntries(), std::vector<std::string>{"2 elements are selected."}) << "the first model's selection";
}

// The description of a row: an instance row's entity name, an attribute's type text, nothing for a row made from
// no STEP object.
TEST_F(PropertiesPane, ARowIsDescribedByItsEntityOrItsAttributesType) {
  EXPECT_EQ(Frame()->DocPanePropertiesIF_GetDescription(Pane().GetTopRow()), CString(L"IfcWall"));
  const CString nameType = Frame()->DocPanePropertiesIF_GetDescription(Row({"Name"}));
  EXPECT_NE(nameType.Find(L"Ifclabel"), -1) << PLATFORM::WideToUtf8(nameType.View());
  const CString placementType = Frame()->DocPanePropertiesIF_GetDescription(Row({"ObjectPlacement"}));
  EXPECT_NE(placementType.Find(L"Ifcobjectplacement"), -1) << PLATFORM::WideToUtf8(placementType.View());
  EXPECT_EQ(Frame()->DocPanePropertiesIF_GetDescription(nullptr), CString());
  // Selecting a row shows its description under the grid; another set shown, or another element, or none, takes
  // it away with the row.
  wxPGProperty* name = Row({"Name"});
  SelectRow(name);
  EXPECT_EQ(MFC::FromWx(name->GetHelpString()), nameType);
  EXPECT_EQ(DescriptionTexts(), (std::vector<std::string>{"Name", PLATFORM::WideToUtf8(nameType.View())}));
  ShowSet("IfcPropertySet");
  EXPECT_EQ(DescriptionTexts(), (std::vector<std::string>{"", ""}));
  ShowSet("IfcWall");
  SelectRow(Row({"Name"}));
  Frame()->BroadcastSelection(nullptr, {}, 2);
  EXPECT_EQ(DescriptionTexts(), (std::vector<std::string>{"", ""}));
}

// An edited name and an edited property value reach the model on Apply, the rows lose their marks and Apply is
// off again; one undo takes the whole Apply back and the pane shows the model's values again; redo makes it again.
TEST_F(PropertiesPane, AnEditReachesTheModelOnApplyAndOneUndoTakesItBack) {
  Edit(Row({"Name"}), wxVariant("Wall A"));
  EXPECT_TRUE(Pane().HasModifiedRows());
  EXPECT_EQ(m_wall->GetStr(L"Name"), CString(L"Wall 1")) << "nothing is written before Apply";
  PressApply();
  EXPECT_EQ(m_wall->GetStr(L"Name"), CString(L"Wall A"));
  EXPECT_FALSE(Pane().HasModifiedRows());
  EXPECT_TRUE(m_doc->IsModified());

  ShowSet("IfcPropertySet");
  // Two values of the set in one Apply: a text, and a yes/no picked from its list (Yes, No).
  Edit(Row({"HasProperties(", "HasProperties(1)", "NominalValue"}), wxVariant("F90"));
  Edit(Row({"HasProperties(", "HasProperties(0)", "NominalValue"}), wxVariant(1L));
  PressApply();
  EXPECT_EQ(NominalValue(101), "IFCLABEL('F90')");
  EXPECT_EQ(NominalValue(100), "IFCBOOLEAN(.F.)");
  wxPGProperty* rating = Row({"HasProperties(", "HasProperties(1)", "NominalValue"});
  ASSERT_NE(rating, nullptr);
  EXPECT_EQ(rating->GetValueAsString(), "F90");

  Frame()->RunCommand(L"_CmdUndo");
  rating = Row({"HasProperties(", "HasProperties(1)", "NominalValue"});
  ASSERT_NE(rating, nullptr) << "the pane shows the same set after undo";
  EXPECT_EQ(rating->GetValueAsString(), "F30");
  EXPECT_EQ(NominalValue(100), "IFCBOOLEAN(.T.)");
  EXPECT_EQ(m_wall->GetStr(L"Name"), CString(L"Wall A")) << "one undo takes back one Apply";
  Frame()->RunCommand(L"_CmdUndo");
  EXPECT_EQ(m_wall->GetStr(L"Name"), CString(L"Wall 1"));
  EXPECT_FALSE(m_doc->IsModified());
  Frame()->RunCommand(L"_CmdRedo");
  EXPECT_EQ(m_wall->GetStr(L"Name"), CString(L"Wall A"));
}

// An edit typed but not applied is not dropped without a word when another element is chosen (in a view, in the
// tree): the pane asks; No drops it, Yes applies it as one undo step; without edits, or with the same element
// chosen again, nothing is asked.
TEST_F(PropertiesPane, ChoosingAnotherElementAsksAboutAnEditNotApplied) {
  STPIF::Instance* slab = Model()->FindInstanceById(87);
  ASSERT_NE(slab, nullptr);
  PLATFORM::ScriptedPrompt prompt;
  const CString question = L"The information is modified. Do you want to modify?";
  // No edit: nothing asked.
  Frame()->BroadcastSelection(nullptr, {slab}, 2);
  EXPECT_EQ(Frame()->GetShownInstance(), slab);
  EXPECT_TRUE(prompt.GetAsked().empty());
  Frame()->BroadcastSelection(nullptr, {m_wall}, 2);
  ShowSet("IfcWall");

  // The same element again keeps the edit and asks nothing; another one asks, and No drops the edit.
  Edit(Row({"Name"}), wxVariant("Wall A"));
  Frame()->BroadcastSelection(nullptr, {m_wall}, 2);
  EXPECT_TRUE(prompt.GetAsked().empty());
  prompt.Answer(IDNO);
  Frame()->BroadcastSelection(nullptr, {slab}, 2);
  ASSERT_EQ(prompt.GetAsked().size(), 1u);
  EXPECT_EQ(prompt.GetAsked()[0].text, question);
  EXPECT_EQ(Frame()->GetShownInstance(), slab);
  EXPECT_EQ(m_wall->GetStr(L"Name"), CString(L"Wall 1"));
  EXPECT_FALSE(m_doc->IsModified());

  // Yes applies it, then the other element is shown.
  Frame()->BroadcastSelection(nullptr, {m_wall}, 2);
  ShowSet("IfcWall");
  Edit(Row({"Name"}), wxVariant("Wall B"));
  prompt.Answer(IDYES);
  VelaDbDatabaseIfc* database = GetCurrentDbDatabaseIfc();
  ASSERT_NE(database, nullptr);
  static_cast<MFC::DocPaneTreeIF*>(Frame())->DocPaneTreeIF_OnSelChanged(database->FindTreeNodeInst(slab));
  ASSERT_EQ(prompt.GetAsked().size(), 2u);
  EXPECT_EQ(m_wall->GetStr(L"Name"), CString(L"Wall B"));
  EXPECT_EQ(Frame()->GetShownInstance(), slab);
  Frame()->RunCommand(L"_CmdUndo");
  EXPECT_EQ(m_wall->GetStr(L"Name"), CString(L"Wall 1")) << "one step";
  EXPECT_FALSE(m_doc->IsModified());
}

// The wall's node in the tree pane follows its name: after an Apply, after the undo and redo of that Apply, and
// after a change made by other means than the pane (the model's listener), and its undo. Taking the wall out of
// its storey's containment takes its node out of the tree; undo puts it back.
TEST_F(PropertiesPane, TheWallsTreeNodeFollowsItsNameThroughApplyUndoRedoAndOtherChanges) {
  VelaDbDatabaseIfc* database = GetCurrentDbDatabaseIfc();
  ASSERT_NE(database, nullptr);
  EXPECT_EQ(WallCaption(), "IfcWall (#70) Wall 1");
  Edit(Row({"Name"}), wxVariant("Wall A"));
  PressApply();
  EXPECT_EQ(WallCaption(), "IfcWall (#70) Wall A");
  Frame()->RunCommand(L"_CmdUndo");
  EXPECT_EQ(WallCaption(), "IfcWall (#70) Wall 1");
  Frame()->RunCommand(L"_CmdRedo");
  EXPECT_EQ(WallCaption(), "IfcWall (#70) Wall A");

  // A command's change: a mark, then the model changed through the STEP layer alone.
  Frame()->RunCommand(L"_CmdUndoMark");
  m_wall->SetStr(L"Name", L"Wall B");
  EXPECT_EQ(WallCaption(), "IfcWall (#70) Wall B");
  Frame()->RunCommand(L"_CmdUndo");
  EXPECT_EQ(WallCaption(), "IfcWall (#70) Wall A");
  Frame()->RunCommand(L"_CmdRedo");
  EXPECT_EQ(WallCaption(), "IfcWall (#70) Wall B");

  // The containment (#90) lists the wall and the slab; without the wall, the wall has no node.
  STPIF::AttrAggr* contained = Model()->FindInstanceById(90)->GetAttrAggr(L"RelatedElements");
  Frame()->RunCommand(L"_CmdUndoMark");
  contained->GetAggrImp()->DeleteByIndices({0}, true);
  EXPECT_EQ(WallCaption(), "<no node>");
  EXPECT_NE(database->FindTreeNodeInst(Model()->FindInstanceById(87)), nullptr);
  Frame()->RunCommand(L"_CmdUndo");
  EXPECT_EQ(WallCaption(), "IfcWall (#70) Wall B");
}

// Directions: an edit is normalised before it is written; a zero vector and an Axis parallel to the RefDirection
// are refused with their message, write nothing, leave no step to undo and the document unmodified.
TEST_F(PropertiesPane, DirectionsAreNormalisedAndBadOnesRefused) {
  struct Case {
    const char* direction;  // "Axis" (#21) or "RefDirection" (#22) of the wall's placement
    std::vector<double> typed;
    const wchar_t* message;  // null: accepted
    std::vector<double> axis;
    std::vector<double> refDirection;
  };
  const Case cases[] = {
      {"Axis", {0, 0, 0}, L"The length of the direction vector is nearly zero.", {0, 0, 1}, {1, 0, 0}},
      {"RefDirection", {0, 0, 2}, L"The Axis and the RefDirection are parallel in the ", {0, 0, 1}, {1, 0, 0}},
      {"RefDirection", {3, 4, 0}, nullptr, {0, 0, 1}, {0.6, 0.8, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.direction) + (c.message ? " refused" : " accepted"));
    Frame()->ShowInstanceProperties(m_wall);
    const size_t printed = Printed().size();
    const unsigned units = UndoUnits();
    const bool modified = m_doc->IsModified();
    const std::vector<std::string> list = {"ObjectPlacement", "RelativePlacement", c.direction, "DirectionRatios("};
    for (int i = 0; i < 3; ++i) {
      std::vector<std::string> component = list;
      component.push_back("DirectionRatios(" + std::to_string(i) + ")");
      Edit(Row(component), wxVariant(c.typed[static_cast<size_t>(i)]));
    }
    if (c.message && std::string(c.direction) == "RefDirection") {
      // The refusal of the pair is one of the application's exceptions, as the zero vector's is.
      EXPECT_THROW(CheckAxis2Placement(MFC::GetRootProperty(Row(list))), VelaException);
    }
    PressApply();
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(Direction(21)[i], c.axis[i], 1e-12);
      EXPECT_NEAR(Direction(22)[i], c.refDirection[i], 1e-12);
    }
    if (c.message) {
      const std::vector<CString> lines = Printed();
      EXPECT_TRUE(std::any_of(lines.begin() + static_cast<std::ptrdiff_t>(printed), lines.end(),
                              [&](const CString& line) { return line.Find(c.message) != -1; }))
          << "the message is printed";
      EXPECT_EQ(UndoUnits(), units);
      EXPECT_EQ(m_doc->IsModelModified(), modified);
      EXPECT_TRUE(Pane().HasModifiedRows()) << "the refused edit stays in the grid";
      EXPECT_TRUE(m_doc->IsModified()) << "and marks the window";
    } else {
      EXPECT_TRUE(m_doc->IsModified());
      std::vector<std::string> first = list;
      first.push_back("DirectionRatios(0)");
      EXPECT_DOUBLE_EQ(Row(first)->GetValue().GetDouble(), 0.6) << "the grid shows the normalised value";
    }
  }
}

std::vector<std::int64_t> SortedIds(const std::vector<STPIF::Instance*>& instances) {
  std::vector<std::int64_t> ids;
  for (const STPIF::Instance* instance : instances) ids.push_back(instance->GetId());
  std::sort(ids.begin(), ids.end());
  return ids;
}

// The attribute as the file writes it: a select's typed value, a real, the reals of a list, an enumeration's
// text, or a string.
std::string WrittenValue(STPIF::Instance* instance, const wchar_t* attribute) {
  STPIF::Attr* attr = instance->GetAttr(attribute);
  if (auto* select = dynamic_cast<STPIF::AttrSelect*>(attr)) return select->GetValueText();
  std::ostringstream text;
  switch (attr ? attr->GetType() : STPIF::ATTRTYPE_STR) {
    case STPIF::ATTRTYPE_REAL:
      text << instance->GetReal(attribute);
      break;
    case STPIF::ATTRTYPE_AGGR:
      for (double value : instance->GetAttrAggr(attribute)->GetValuesAsReal()) text << value << ";";
      break;
    case STPIF::ATTRTYPE_ENUM:
      text << PLATFORM::WideToUtf8(instance->GetEnum(attribute).View());
      break;
    default:
      text << PLATFORM::WideToUtf8(instance->GetStr(attribute).View());
  }
  return text.str();
}

// Applied values are written where the file keeps them: each edit applied, the model saved and opened again, the
// value read back from the file (a name, a property set's name that belongs to no element, a label and a yes/no
// of the set).
TEST_F(PropertiesPane, AppliedValuesAreReadBackFromTheSavedFile) {
  const struct {
    const char* what;
    std::vector<std::string> path;  // the set first when it starts with "IfcPropertySet"
    wxVariant typed;
    std::int64_t id;
    const wchar_t* attribute;
    std::string written;  // as the file writes the attribute
  } cases[] = {
      {"the wall's name", {"Name"}, wxVariant("Wall A"), 70, L"Name", "Wall A"},
      {"the set's name", {"IfcPropertySet", "Name"}, wxVariant("Pset_Renamed"), 102, L"Name", "Pset_Renamed"},
      {"a label of the set",
       {"IfcPropertySet", "HasProperties(", "HasProperties(1)", "NominalValue"},
       wxVariant("F90"),
       101,
       L"NominalValue",
       "IFCLABEL('F90')"},
      {"a yes/no of the set",
       {"IfcPropertySet", "HasProperties(", "HasProperties(0)", "NominalValue"},
       wxVariant(1L),
       100,
       L"NominalValue",
       "IFCBOOLEAN(.F.)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Frame()->ShowInstanceProperties(m_wall);
    std::vector<std::string> path = c.path;
    ShowSet(path.front() == "IfcPropertySet" ? "IfcPropertySet" : "IfcWall");
    if (path.front() == "IfcPropertySet") path.erase(path.begin());
    Edit(Row(path), c.typed);
    PressApply();
  }
  STPIF::STPHelper* reopened = SavedAndReopened("applied-values");
  ASSERT_NE(reopened, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    STPIF::Instance* instance = reopened->FindInstanceById(c.id);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(WrittenValue(instance, c.attribute), c.written);
  }
}

// The extent of the instance's live meshes in the document's model.
GE3D::Extent3d MeshedExtent(VelaMVDoc* doc, const STPIF::Instance* instance) {
  GE3D::Extent3d extent;
  for (GL3D::MeshA* mesh : doc->GetModel()->GetMeshes()) {
    if (!mesh->IsDeleted() && mesh->m_parent == instance) extent.Add(mesh->m_extent);
  }
  return extent;
}

// More kinds of applied rows on a model of a storey with a wall, a grid and a property set of no element: each
// meshes again what it changed and nothing else (the wall with a new extrusion depth is taller, with a new
// enumeration the same; the grid with a moved axis wider; a property of no element meshes nothing) and is read
// back from the saved file.
TEST_F(PropertiesPane, EachKindOfAppliedRowIsMeshedAsItAsksAndReadBackFromTheSavedFile) {
  m_doc = App().OnFileOpen(Fixture("apply_cases.ifc"));
  ASSERT_NE(m_doc, nullptr);
  STPIF::STPHelper* model = GetSTPHelper();
  struct Case {
    const char* what;
    std::int64_t shown;
    std::vector<std::string> path;
    wxVariant typed;
    const char* choice;  // an entry of the row's list, picked instead of the typed value
    std::int64_t id;
    const wchar_t* attribute;
    std::string written;
    std::int64_t meshed;  // the product meshed again, 0 for none
    double (*measure)(const GE3D::Extent3d&);
    double grown;  // the measure of the product's meshes, after the Apply less before
  };
  const Case cases[] = {
      {"an extrusion's depth",
       70,
       {"Representation", "Representations(", "Representations(0)", "Items(", "Items(0)", "Depth"},
       wxVariant(3000.0),
       nullptr,
       64,
       L"Depth",
       "3000",
       70,
       [](const GE3D::Extent3d& e) { return e.m_maxZ - e.m_minZ; },
       300.0},
      {"an enumeration",
       70,
       {"PredefinedType"},
       wxVariant(),
       "MOVABLE",
       70,
       L"PredefinedType",
       "MOVABLE",
       70,
       [](const GE3D::Extent3d& e) { return e.m_maxZ - e.m_minZ; },
       0.0},
      {"a grid axis's point",
       88,
       {"UAxes(", "UAxes(1)", "AxisCurve", "Points(", "Points(0)", "Coordinates(", "Coordinates(0)"},
       wxVariant(7000.0),
       nullptr,
       84,
       L"Coordinates",
       "7000;0;",
       88,
       [](const GE3D::Extent3d& e) { return e.m_maxX; },
       1000.0},
      {"a property of no element",
       100,
       {"NominalValue"},
       wxVariant("fixed"),
       nullptr,
       100,
       L"NominalValue",
       "IFCLABEL('fixed')",
       0,
       nullptr,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    STPIF::Instance* shown = model->FindInstanceById(c.shown);
    ASSERT_NE(shown, nullptr);
    Frame()->ShowInstanceProperties(shown);
    ShowSet(PLATFORM::WideToUtf8(shown->GetDispName().View()));
    wxPGProperty* row = Row(c.path);
    ASSERT_NE(row, nullptr);
    if (c.choice) {
      const int index = row->GetChoices().Index(c.choice);
      ASSERT_NE(index, wxNOT_FOUND) << "the row lists " << row->GetChoices().GetLabels().size() << " entries";
      Edit(row, wxVariant(static_cast<long>(index)));
    } else {
      Edit(row, c.typed);
    }
    std::vector<GL3D::MeshA*> live;
    for (GL3D::MeshA* mesh : m_doc->GetModel()->GetMeshes()) {
      if (!mesh->IsDeleted()) live.push_back(mesh);
    }
    ASSERT_FALSE(live.empty());
    const double before = c.meshed != 0 ? c.measure(MeshedExtent(m_doc, model->FindInstanceById(c.meshed))) : 0;
    m_printedBefore = App().GetPrintedLines().size();
    PressApply();
    EXPECT_FALSE(Pane().HasModifiedRows()) << "applied: " << ::testing::PrintToString(Printed());
    EXPECT_EQ(WrittenValue(model->FindInstanceById(c.id), c.attribute), c.written);
    // The mesher draws every grid in each run: the grids are meshed again with any product.
    for (GL3D::MeshA* mesh : live) {
      const bool again = c.meshed != 0 && (mesh->m_parent == model->FindInstanceById(c.meshed) ||
                                           mesh->m_parent == model->FindInstanceById(88));
      const auto* parent = dynamic_cast<const STPIF::Instance*>(mesh->m_parent);
      EXPECT_EQ(mesh->IsDeleted(), again)
          << "only the product's meshes are made again: "
          << (parent ? PLATFORM::WideToUtf8(parent->GetDispName().View()) : std::string("a mesh of no instance"));
    }
    if (c.meshed != 0) {
      const GE3D::Extent3d extent = MeshedExtent(m_doc, model->FindInstanceById(c.meshed));
      ASSERT_TRUE(extent.IsValid()) << "meshed again: " << ::testing::PrintToString(Printed());
      // The grid's lines reach past its outer axes by a margin that grows with the grid.
      EXPECT_NEAR(c.measure(extent) - before, c.grown, 0.05 * c.grown + 1e-6);
    }
  }
  STPIF::STPHelper* reopened = SavedAndReopened("apply-cases");
  ASSERT_NE(reopened, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    STPIF::Instance* instance = reopened->FindInstanceById(c.id);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(WrittenValue(instance, c.attribute), c.written);
  }
}

// A placement chain that loops never enters a model: a file holding one is refused at the open with its message,
// and a reference that would close one is refused by the STEP layer (as the grids' pick is), the model unchanged.
TEST_F(PropertiesPane, APlacementChainThatLoopsIsRefused) {
  m_printedBefore = App().GetPrintedLines().size();
  EXPECT_EQ(App().OnFileOpen(Fixture("placement_loop.ifc")), nullptr);
  const std::vector<CString> refusal = Printed();
  EXPECT_TRUE(std::any_of(refusal.begin(), refusal.end(), [](const CString& line) {
    return line.Find(L"[#44(IfcLocalPlacement)]The placement chain leads back to a placement it has passed.") != -1;
  })) << ::testing::PrintToString(refusal);

  // The building's placement (#42) set relative to the storey's (#44), which is relative to it.
  STPIF::Instance* building = Model()->FindInstanceById(42);
  const unsigned units = UndoUnits();
  try {
    building->SetInstance(L"PlacementRelTo", Model()->FindInstanceById(44));
    ADD_FAILURE() << "the loop was made";
  } catch (const GE3D::Exception& error) {
    EXPECT_EQ(error.GetMessage(), CString(L"There are infinite loops."));
  }
  EXPECT_EQ(building->GetInstance(L"PlacementRelTo"), Model()->FindInstanceById(40));
  EXPECT_EQ(UndoUnits(), units);
  EXPECT_FALSE(m_doc->IsModified());
}

// The meshes of the instance in the document's model that are not deleted, and how many of them are selected.
std::pair<size_t, size_t> LiveAndSelectedMeshes(VelaMVDoc* doc, const STPIF::Instance* instance) {
  std::pair<size_t, size_t> counts;
  for (GL3D::MeshA* mesh : doc->GetModel()->GetMeshes()) {
    if (mesh->IsDeleted() || mesh->m_parent != instance) continue;
    ++counts.first;
    if (mesh->m_state == GL3D::MeshA::kStateSelected) ++counts.second;
  }
  return counts;
}

// After Apply of its name the element keeps its meshes (a name shapes nothing), selected; the combo shows the
// caption the edit gave the set, the same set stays shown with its selected row; an edit of the property set's name
// keeps that set shown under its new name.
TEST_F(PropertiesPane, AfterApplyTheElementStaysSelectedAndTheComboShowsItsNewCaption) {
  const std::vector<GL3D::MeshA*> before = m_doc->GetModel()->GetMeshes();
  ASSERT_EQ(LiveAndSelectedMeshes(m_doc, m_wall).second, LiveAndSelectedMeshes(m_doc, m_wall).first);
  ASSERT_GT(LiveAndSelectedMeshes(m_doc, m_wall).first, 0u);
  Grid()->SelectProperty(Row({"Name"}));
  Edit(Row({"Name"}), wxVariant("Wall A"));
  PressApply();
  ASSERT_EQ(m_wall->GetStr(L"Name"), CString(L"Wall A"));
  for (GL3D::MeshA* mesh : before) {
    if (mesh->m_parent == m_wall) {
      EXPECT_FALSE(mesh->IsDeleted()) << "the wall was meshed again";
    }
  }
  const auto [live, selected] = LiveAndSelectedMeshes(m_doc, m_wall);
  EXPECT_GT(live, 0u);
  EXPECT_EQ(selected, live) << "its meshes stay selected";
  EXPECT_EQ(ComboEntries(),
            (std::vector<std::string>{"IfcWall (#70) Wall A", "IfcPropertySet (#102) Pset_WallCommon"}));
  EXPECT_EQ(Pane().GetCombo()->GetSelection(), 0);
  EXPECT_EQ(Pane().GetTopRow()->GetLabel(), "IfcWall (#70) Wall A");
  ASSERT_NE(Grid()->GetSelection(), nullptr);
  EXPECT_EQ(Grid()->GetSelection(), Row({"Name"})) << "the edited row stays selected";
  EXPECT_EQ(Frame()->GetShownInstance(), m_wall);

  ShowSet("IfcPropertySet");
  Edit(Row({"Name"}), wxVariant("Pset_Renamed"));
  PressApply();
  EXPECT_EQ(ComboEntries(), (std::vector<std::string>{"IfcWall (#70) Wall A", "IfcPropertySet (#102) Pset_Renamed"}));
  EXPECT_EQ(Pane().GetCombo()->GetSelection(), 1) << "the renamed set stays shown";
  EXPECT_EQ(Pane().GetTopRow()->GetLabel(), "IfcPropertySet (#102) Pset_Renamed");
  EXPECT_EQ(Pane().GetSelectedName(), CString(L"IfcPropertySet (#102) Pset_Renamed"));
}

// The pane follows the active model: another model's window shows that model's one selected element or nothing, and
// the first model's window its wall again. Rows of a model that is not the active one are not applied: the Apply is
// refused with its message and nothing is written into either model. A model that closes takes its rows with it.
TEST_F(PropertiesPane, ThePaneFollowsTheActiveModelAndApplyWritesOnlyIntoIt) {
  VelaMVDoc* first = m_doc;
  VelaMVDoc* second = App().OnFileOpen(SampleHouse());
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, first);
  MFCTESTING::Pump(20);
  const auto activate = [&](VelaMVDoc* doc) {
    View3DOf(doc)->VelaMVViewIF_ActivateFrame(false);
    MFCTESTING::Pump(20);
    ASSERT_EQ(GetActiveVelaMVDoc(), doc);
  };
  ASSERT_EQ(GetActiveVelaMVDoc(), second);
  EXPECT_EQ(Frame()->GetShownInstance(), nullptr) << "nothing is selected in the second model";
  EXPECT_EQ(Pane().GetCombo()->GetCount(), 0u);
  EXPECT_EQ(Pane().GetTopRow(), nullptr);

  activate(first);
  EXPECT_EQ(Frame()->GetShownInstance(), m_wall) << "the first model's selected wall";
  ASSERT_GT(Pane().GetCombo()->GetCount(), 0u);

  activate(second);
  STPIF::Instance* element = nullptr;
  for (GL3D::MeshA* mesh : second->GetModel()->GetMeshes()) {
    element = dynamic_cast<STPIF::Instance*>(mesh->m_parent);
    if (element) break;
  }
  ASSERT_NE(element, nullptr);
  Frame()->BroadcastSelection(nullptr, {element}, GL3D::MeshA::kStateSelected);
  EXPECT_EQ(Frame()->GetShownInstance(), element);
  activate(first);
  EXPECT_EQ(Frame()->GetShownInstance(), m_wall);
  activate(second);
  EXPECT_EQ(Frame()->GetShownInstance(), element);

  // The first model's wall shown while the second model is active.
  Frame()->ShowInstanceProperties(m_wall);
  ShowSet("IfcWall");
  const size_t firstUnits = first->GetUndoMgr()->GetUnits().size();
  const size_t secondUnits = second->GetUndoMgr()->GetUnits().size();
  m_printedBefore = App().GetPrintedLines().size();
  Edit(Row({"Name"}), wxVariant("Wall A"));
  PressApply();
  EXPECT_EQ(m_wall->GetStr(L"Name"), CString(L"Wall 1"));
  EXPECT_EQ(first->GetUndoMgr()->GetUnits().size(), firstUnits);
  EXPECT_EQ(second->GetUndoMgr()->GetUnits().size(), secondUnits);
  EXPECT_FALSE(first->IsModelModified());
  EXPECT_TRUE(first->IsModified()) << "the edit not applied marks the first model's window";
  EXPECT_FALSE(second->IsModified());
  const std::vector<CString> printed = Printed();
  EXPECT_TRUE(std::any_of(printed.begin(), printed.end(), [](const CString& line) {
    return line.Find(L"The properties shown are not of the active model: nothing was written.") != -1;
  })) << ::testing::PrintToString(printed);
  EXPECT_TRUE(Pane().HasModifiedRows()) << "the edit stays in the grid";

  // The first model closes while its wall is shown: the edit is asked about (No drops it), its rows go, and the pane
  // shows the active model's element.
  {
    PLATFORM::ScriptedPrompt prompt;
    prompt.Answer(IDNO);
    View3DOf(first)->GetFrame()->Close(true);
    MFCTESTING::Pump(50);
    EXPECT_EQ(prompt.GetAsked().size(), 1u);
  }
  ASSERT_EQ(ModelDocs().size(), 1u);
  EXPECT_EQ(Frame()->GetShownInstance(), element);
  ASSERT_NE(Pane().GetTopRow(), nullptr);
  EXPECT_EQ(Pane().GetTopRow()->GetLabel(), MFC::ToWx(element->GetDispName()));
  m_wall = nullptr;
}

// What an applied row makes the program do again: the products meshed again (an element itself, the products of a
// storey, the products placed relative to an edited placement) and the instances whose tree captions are renewed
// (every instance on the row's path).
TEST_F(PropertiesPane, AnAppliedRowMeshesAgainTheProductsThatDependOnIt) {
  struct Case {
    const char* what;
    std::int64_t shown;
    std::vector<std::string> path;  // the set first when it starts with "IfcPropertySet"
    std::vector<std::int64_t> regen;
    std::vector<std::int64_t> captions;
  };
  const Case cases[] = {
      {"a wall's name", 70, {"Name"}, {70}, {70}},
      {"a storey's name", 45, {"Name"}, {70, 87}, {45}},
      {"the origin of the storey's placement",
       45,
       {"ObjectPlacement", "RelativePlacement", "Location", "Coordinates(", "Coordinates(0)"},
       {70, 87},
       {20, 23, 44, 45}},
      {"the origin of the building's placement (the storey's is placed relative to it)",
       43,
       {"ObjectPlacement", "RelativePlacement", "Location", "Coordinates(", "Coordinates(0)"},
       {70, 87},
       {20, 23, 42, 43}},
      {"a value of the wall's property set",
       70,
       {"IfcPropertySet", "HasProperties(", "HasProperties(1)", "NominalValue"},
       {},
       {101, 102}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frame()->ShowInstanceProperties(Model()->FindInstanceById(c.shown));
    std::vector<std::string> path = c.path;
    ShowSet(path.front() == "IfcPropertySet" ? "IfcPropertySet" : "");
    if (path.front() == "IfcPropertySet") path.erase(path.begin());
    wxPGProperty* row = Row(path);
    ASSERT_NE(row, nullptr);
    std::vector<STPIF::Instance*> captions;
    CollectRowInstances(row, captions);
    EXPECT_EQ(SortedIds(captions), c.captions);
    // What the change routine meshes again for those instances.
    EXPECT_EQ(SortedIds(LIBIFC::DependentProducts(Model()).Of(captions)), c.regen);
  }
}

struct MenuCase {
  const char* what;
  std::vector<std::string> path;  // from the wall's top row; the set first when it starts with "IfcPropertySet"
  std::vector<std::string> commands;
};

std::vector<std::string> Commands(const std::vector<VelaMVMainFrm::MenuCommand>& items) {
  std::vector<std::string> names;
  for (const auto& item : items) names.push_back(PLATFORM::WideToUtf8(item.command.View()));
  return names;
}

const std::string kExpand = "_CmdPropertyGridNodesExpand";
const std::string kCollapse = "_CmdPropertyGridNodesCollapse";
const std::string kSelect = "_CmdPropertyGridGroupPropertySelect";
const std::string kSelectNull = "_CmdPropertyGridGroupPropertySelectNULL";
const std::string kNew = "_CmdPropertyGridGroupPropertyNew";
const std::string kDelete = "_CmdPropertyGridGroupPropertyDelete";
const std::string kAdd = "_CmdPropertyGridGroupPropertyAddPrimitiveToList";
const std::string kRemove = "_CmdPropertyGridGroupPropertyRemoveFromTheList";
const std::string kSelectType = "_CmdPropertyGridGroupPropertyChangeSelectType";
const std::string kCopyName = "_CmdPropertyGridGroupPropertyCopyTypeName";
const std::string kCopyDescription = "_CmdPropertyGridGroupPropertyCopyDescription";

TEST_F(PropertiesPane, TheContextMenuOfARowOffersTheCommandsOfWhatItStandsFor) {
  const MenuCase cases[] = {
      {"the instance row", {}, {kExpand, kCollapse, kDelete, kCopyName, kCopyDescription}},
      {"an attribute of the instance", {"Name"}, {kExpand, kCollapse, kDelete, kCopyName, kCopyDescription}},
      {"a reference",
       {"ObjectPlacement"},
       {kExpand, kCollapse, kSelect, kSelectNull, kNew, kDelete, kCopyName, kCopyDescription}},
      {"a list",
       {"ObjectPlacement", "RelativePlacement", "Axis", "DirectionRatios("},
       {kExpand, kCollapse, kAdd, kCopyName, kCopyDescription}},
      {"an element of a list",
       {"ObjectPlacement", "RelativePlacement", "Axis", "DirectionRatios(", "DirectionRatios(0)"},
       {kRemove, kCopyName, kCopyDescription}},
      {"a reference in a list",
       {"IfcPropertySet", "HasProperties(", "HasProperties(0)"},
       {kExpand, kCollapse, kSelect, kNew, kRemove, kDelete, kCopyName, kCopyDescription}},
      {"a select under a reference",
       {"IfcPropertySet", "HasProperties(", "HasProperties(1)", "NominalValue"},
       {kExpand, kCollapse, kSelectType, kCopyName, kCopyDescription}},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> path = c.path;
    if (!path.empty() && path.front() == "IfcPropertySet") {
      ShowSet("IfcPropertySet");
      path.erase(path.begin());
    } else {
      ShowSet("IfcWall");
    }
    wxPGProperty* row = Row(path);
    ASSERT_NE(row, nullptr);
    const auto items = Frame()->GetPropertyGridMenuItems(Frame(), row);
    EXPECT_EQ(Commands(items), c.commands);
    // Every item names its owner window last.
    for (const auto& item : items) {
      ASSERT_FALSE(item.params.empty());
      auto* wnd = dynamic_cast<const PSET::PropertyPtr*>(item.params.back().get());
      ASSERT_NE(wnd, nullptr);
      EXPECT_EQ(wnd->GetName(), CString(L"wnd"));
      EXPECT_EQ(wnd->GetValue(), static_cast<void*>(static_cast<wxWindow*>(Frame())));
    }
  }
  // The parameters: the reference's type and name, the instance it refers to.
  ShowSet("IfcWall");
  const auto items = Frame()->GetPropertyGridMenuItems(Frame(), Row({"ObjectPlacement"}));
  ASSERT_EQ(items.size(), 8u);
  auto* typeName = dynamic_cast<const PSET::PropertyStr*>(items[2].params[0].get());
  ASSERT_NE(typeName, nullptr);
  EXPECT_EQ(typeName->GetValue().CompareNoCase(L"IfcObjectPlacement"), 0);
  auto* deleted = dynamic_cast<const PSET::PropertyInt*>(items[5].params[0].get());
  ASSERT_NE(deleted, nullptr);
  EXPECT_EQ(deleted->GetValue(), 69);
  // No selected row: no menu.
  EXPECT_TRUE(Frame()->GetPropertyGridMenuItems(Frame(), nullptr).empty());
  EXPECT_FALSE(Frame()->DocPanePropertiesIF_OnContextMenu(Grid(), wxPoint(), nullptr));
}

// A right click in the grid opens the menu of the selected row with the captions of the explorer's menu; its ids
// are given back after it closed.
TEST_F(PropertiesPane, ARightClickInTheGridOpensTheRowsMenu) {
  wxPGProperty* name = Row({"Name"});
  Grid()->SelectProperty(name);
  std::vector<std::string> captions;
  const size_t commandsBefore = Frame()->TakeFreeCommandId();
  Frame()->SetMenuPopup([&](wxMenu& menu) {
    for (wxMenuItem* item : menu.GetMenuItems()) captions.push_back(item->GetItemLabel().utf8_string());
    return static_cast<int>(wxID_NONE);
  });
  wxContextMenuEvent event(wxEVT_CONTEXT_MENU, Grid()->GetId(), wxPoint(10, 10));
  event.SetEventObject(Grid());
  Grid()->ProcessWindowEvent(event);
  ASSERT_EQ(captions.size(), 5u);
  EXPECT_EQ(captions[2], "Delete(&D)");
  EXPECT_EQ(captions[3], "Copy name(&C)");
  EXPECT_EQ(captions[4], "Copy Description(&C)");
  EXPECT_EQ(Frame()->TakeFreeCommandId(), commandsBefore);
}

// Items of the menu chosen and run as the user does: collapse and expand a reference with every row below it, copy
// a row's name and its description (no undo mark: nothing changes). The other items' commands edit the model through
// the explorer and are not run here.
TEST_F(PropertiesPane, TheMenusExpandCollapseAndCopyItemsRunOnTheSelectedRow) {
  const auto choose = [&](wxPGProperty* row, const std::string& command) {
    Grid()->SelectProperty(row);
    SelectRow(row);
    CString caption;
    for (const auto& item : Frame()->GetPropertyGridMenuItems(Frame(), row)) {
      if (PLATFORM::WideToUtf8(item.command.View()) == command) caption = item.caption;
    }
    bool found = false;
    Frame()->SetMenuPopup([&](wxMenu& menu) {
      for (wxMenuItem* item : menu.GetMenuItems()) {
        if (MFC::FromWx(item->GetItemLabel()) == caption) {
          found = true;
          return item->GetId();
        }
      }
      return static_cast<int>(wxID_NONE);
    });
    m_printedBefore = App().GetPrintedLines().size();
    wxContextMenuEvent event(wxEVT_CONTEXT_MENU, Grid()->GetId(), wxPoint(10, 10));
    event.SetEventObject(Grid());
    Grid()->ProcessWindowEvent(event);
    MFCTESTING::Pump(20);
    EXPECT_TRUE(found) << command;
    EXPECT_FALSE(PrintedStartsWith(L"ExceptionNotFound")) << command;
    for (const CString& line : Printed()) EXPECT_EQ(line.Find(L"ExceptionNotFound"), -1) << command;
  };
  // Every row below the reference that has rows of its own.
  const auto groupsBelow = [](wxPGProperty* row) {
    std::vector<wxPGProperty*> groups;
    for (wxPGProperty* item : MFC::CollectSubItems(row)) {
      if (item->GetChildCount() > 0) groups.push_back(item);
    }
    return groups;
  };

  wxPGProperty* placement = Row({"ObjectPlacement"});
  ASSERT_NE(placement, nullptr);
  choose(placement, kExpand);
  EXPECT_TRUE(placement->IsExpanded());
  std::vector<wxPGProperty*> below = groupsBelow(placement);
  ASSERT_FALSE(below.empty()) << "the placement's rows were made and have rows of their own";
  for (wxPGProperty* group : below) EXPECT_TRUE(group->IsExpanded()) << group->GetLabel();
  choose(placement, kCollapse);
  EXPECT_FALSE(placement->IsExpanded());
  for (wxPGProperty* group : groupsBelow(placement)) EXPECT_FALSE(group->IsExpanded()) << group->GetLabel();

  const struct {
    const char* row;
    const std::string& command;
    bool description;
  } copies[] = {{"Name", kCopyName, false}, {"Name", kCopyDescription, true}, {"GlobalId", kCopyName, false}};
  for (const auto& copy : copies) {
    SCOPED_TRACE(copy.row + std::string(" ") + copy.command);
    ShowSet("IfcWall");
    wxPGProperty* row = Row({copy.row});
    ASSERT_NE(row, nullptr);
    SelectRow(row);  // the row's description comes with its selection
    const CString text = MFC::FromWx(copy.description ? row->GetHelpString() : row->GetLabel());
    ASSERT_FALSE(text.IsEmpty());
    const unsigned units = UndoUnits();
    const bool modified = m_doc->IsModified();
    choose(row, copy.command);
    const std::vector<CString> printed = Printed();
    EXPECT_NE(std::find(printed.begin(), printed.end(), text), printed.end()) << "the text is printed";
    EXPECT_EQ(UndoUnits(), units) << "a copy changes nothing and leaves no step to undo";
    EXPECT_EQ(m_doc->IsModified(), modified);
    wxTextDataObject clipped;
    if (wxTheClipboard->Open()) {
      wxTheClipboard->GetData(clipped);
      wxTheClipboard->Close();
    }
    EXPECT_EQ(MFC::FromWx(clipped.GetText()), text) << "the text is on the clipboard";
  }
}

// The window a menu item names is taken only when it is the main frame or an explorer that is open, compared by
// identity: any other window, a pointer at no window, and an explorer that has closed fail the assertion "FALSE"
// and the command changes nothing.
TEST_F(PropertiesPane, TheMenusWindowIsTheMainFrameOrAnOpenExplorer) {
  const auto refused = [](const void* window) {
    try {
      GetPropertyGridSubIF(window);
    } catch (const EXCEPTION::ExceptionAssert& error) {
      return error.GetMessage().Find(L"Expression=[FALSE]") != -1;
    }
    return false;
  };
  EXPECT_EQ(GetPropertyGridSubIF(static_cast<wxWindow*>(Frame())), static_cast<PropertyGridSubIF*>(Frame()));
  int notAWindow = 0;
  EXPECT_TRUE(refused(&notAWindow));
  EXPECT_TRUE(refused(nullptr));
  EXPECT_TRUE(refused(static_cast<wxWindow*>(Grid())));
  {
    DlgIFCExplore explorer(Frame());
    EXPECT_TRUE(refused(static_cast<wxWindow*>(&explorer))) << "not open before it starts";
    explorer.StartWindow();
    EXPECT_EQ(GetPropertyGridSubIF(static_cast<wxWindow*>(&explorer)), static_cast<PropertyGridSubIF*>(&explorer));
    explorer.EndDialog(wxID_CANCEL);
    EXPECT_TRUE(refused(static_cast<wxWindow*>(&explorer))) << "closed";
  }
  // A command of the menu run with a window that is neither: the assertion is printed, nothing changes.
  const unsigned units = UndoUnits();
  const bool modified = m_doc->IsModified();
  std::vector<PSET::Property*> params = {new PSET::PropertyBool(nullptr, L"Expand", true),
                                         new PSET::PropertyPtr(nullptr, L"wnd", &notAWindow)};
  RunReportingErrors([&] { RunCommandWithParams(L"_CmdPropertyGridNodesExpand", params); });
  const std::vector<CString> lines = Printed();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const CString& line) { return line.Find(L"Expression=[FALSE]") != -1; }));
  EXPECT_EQ(UndoUnits(), units);
  EXPECT_EQ(m_doc->IsModified(), modified);
}

// The group-property commands on a row of either grid: the properties pane's (the main frame as window) and an
// open explorer's. Each is one undo step; a command that ends before it changed anything (a refused window, a
// cancelled pick) leaves no undo step and the modified flag as it was.
class GroupCommands : public PropertiesPane {
 protected:
  void TearDown() override {
    m_explorer.reset();
    PropertiesPane::TearDown();
  }
  // An explorer over the model, open.
  DlgIFCExplore& Explorer() {
    if (!m_explorer) {
      m_explorer = std::make_unique<DlgIFCExplore>(Frame());
      m_explorer->StartWindow();
    }
    return *m_explorer;
  }
  // The explorer showing the instances of the type whose entry starts with the text ("IfcWall(").
  void ShowType(const wchar_t* entry) {
    const std::vector<CString>& types = Explorer().GetEntityTypeList();
    for (size_t i = 0; i < types.size(); ++i) {
      if (types[i].Find(entry) != 0) continue;
      Explorer().GetChooser()->SetSelection(static_cast<int>(i));
      Explorer().ShowType(static_cast<int>(i));
    }
  }
  // The row reached from the row through the labels, each matched by its start; the groups on the way get their
  // rows. Null when a label matches no row.
  static wxPGProperty* Below(wxPGProperty* row, const std::vector<std::string>& path) {
    for (const std::string& label : path) {
      if (auto* group = dynamic_cast<MFC::CMFCPropertyGridGroupProperty*>(row)) group->CreateSubItems();
      wxPGProperty* found = nullptr;
      for (unsigned i = 0; row && i < row->GetChildCount() && !found; ++i) {
        if (row->Item(i)->GetLabel().StartsWith(label)) found = row->Item(i);
      }
      row = found;
    }
    if (auto* group = dynamic_cast<MFC::CMFCPropertyGridGroupProperty*>(row)) group->CreateSubItems();
    return row;
  }
  // The row of the wall reached through the labels in the grid of the window (the frame: the pane's). A path
  // that starts with "IfcPropertySet" leads through the wall's property set (#102) instead.
  wxPGProperty* WallRow(wxWindow* window, std::vector<std::string> path) {
    const bool set = !path.empty() && path.front() == "IfcPropertySet";
    if (set) path.erase(path.begin());
    if (window == Frame()) {
      Frame()->ShowInstanceProperties(m_wall);
      ShowSet(set ? "IfcPropertySet" : "IfcWall");
      return Row(path);
    }
    ShowType(set ? L"IfcPropertySet(" : L"IfcWall(");
    wxPGProperty* row = Explorer().GetTopRow();
    if (auto* group = dynamic_cast<MFC::CMFCPropertyGridGroupProperty*>(row)) group->CreateSubItems();
    row = row && row->GetChildCount() > 0 ? row->Item(0) : nullptr;  // the type's one instance
    return Below(row, path);
  }
  // The grid of the window.
  wxPropertyGrid* GridOf(wxWindow* window) {
    return window == Frame() ? Grid() : Explorer().PropertyGridSubIF_GetPropertyGridCtrl();
  }
  static const char* NameOf(bool explorer) { return explorer ? "an explorer" : "the properties pane"; }
  wxWindow* WindowOf(bool explorer) {
    return explorer ? static_cast<wxWindow*>(&Explorer()) : static_cast<wxWindow*>(Frame());
  }
  // The command run as the row's menu runs it: the row selected in its grid, the parameters (made with new, the
  // run deletes them), the window last, errors through the error ladder. In the open explorer the command runs
  // through the explorer's menu handler, which remembers the type shown for the grid's refill.
  void RunOnRow(wxPGProperty* row, const wchar_t* command, std::vector<PSET::Property*> params, void* window) {
    params.push_back(new PSET::PropertyPtr(nullptr, L"wnd", window));
    if (!row) {
      for (PSET::Property* param : params) delete param;
      FAIL() << "no row";
    }
    row->GetGrid()->SelectProperty(row);
    if (m_explorer && window == static_cast<wxWindow*>(m_explorer.get()) && DlgIFCExplore::FindOpen(window)) {
      std::map<unsigned, MFC::CommandRecord> menu = {{1u, MFC::CommandRecord{command, nullptr, params}}};
      m_explorer->SetContextCommands(&menu);
      m_explorer->RunContextCommand(1u);
      m_explorer->SetContextCommands(nullptr);
      for (PSET::Property* param : params) delete param;
      return;
    }
    RunReportingErrors([&] { RunCommandWithParams(command, params); });
  }
  // A right click on the row as the window system reports it: a menu request at its place on the screen.
  static void RightClick(wxPropertyGrid* grid, wxPGProperty* row) {
    const wxRect rect = grid->GetPropertyRect(row, row);
    const wxPoint screen =
        grid->ClientToScreen(grid->CalcScrolledPosition(wxPoint(rect.x + 10, rect.y + rect.height / 2)));
    wxContextMenuEvent event(wxEVT_CONTEXT_MENU, grid->GetId(), screen);
    event.SetEventObject(grid);
    grid->ProcessWindowEvent(event);
  }
  static PSET::Property* Str(const wchar_t* name, const wchar_t* value) {
    return new PSET::PropertyStr(nullptr, name, value);
  }
  STPIF::Instance* Placement() { return m_wall->GetInstance(L"ObjectPlacement"); }
  std::vector<double> Ratios(std::int64_t id) {
    return Model()->FindInstanceById(id)->GetAttrAggr(L"DirectionRatios")->GetValuesAsReal();
  }
  bool PrintedContains(const wchar_t* text) {
    const std::vector<CString> lines = Printed();
    return std::any_of(lines.begin(), lines.end(), [&](const CString& line) { return line.Find(text) != -1; });
  }

  // The refused edit dropped: the explorer closed, or the pane's edit given up (its question answered No).
  void DropRefusedEdit(bool explorer) {
    if (explorer) {
      m_explorer.reset();
    } else {
      PLATFORM::ScriptedPrompt drop;
      drop.Answer(IDNO);
      Frame()->ShowInstanceProperties(nullptr);
    }
  }

  std::unique_ptr<DlgIFCExplore> m_explorer;
};

// Set NULL on the wall's placement from either grid; one undo brings the placement back. A window that is neither
// grid's, or an explorer that has closed, is refused and changes nothing.
TEST_F(GroupCommands, SetNullIsOneUndoStepAndAWrongWindowChangesNothing) {
  int notAWindow = 0;
  enum class Window { kFrame, kExplorer, kNeither, kClosedExplorer };
  const struct {
    const char* what;
    Window window;
  } cases[] = {{"neither", Window::kNeither},
               {"a closed explorer", Window::kClosedExplorer},
               {"the properties pane", Window::kFrame},
               {"an explorer", Window::kExplorer}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_printedBefore = App().GetPrintedLines().size();
    STPIF::Instance* placement = Placement();
    ASSERT_NE(placement, nullptr);
    wxPGProperty* row =
        WallRow(c.window == Window::kFrame ? static_cast<wxWindow*>(Frame()) : &Explorer(), {"ObjectPlacement"});
    void* window = static_cast<wxWindow*>(Frame());
    if (c.window == Window::kExplorer) window = static_cast<wxWindow*>(&Explorer());
    if (c.window == Window::kNeither) window = &notAWindow;
    if (c.window == Window::kClosedExplorer) {
      window = static_cast<wxWindow*>(&Explorer());
      Explorer().EndDialog(wxID_CANCEL);
    }
    const unsigned units = UndoUnits();
    const bool modified = m_doc->IsModified();
    RunOnRow(row, L"_CmdPropertyGridGroupPropertySelectNULL", {Str(L"name", L"ObjectPlacement")}, window);
    if (c.window == Window::kNeither || c.window == Window::kClosedExplorer) {
      EXPECT_TRUE(PrintedContains(L"Expression=[FALSE]"));
      EXPECT_EQ(Placement(), placement);
      EXPECT_EQ(UndoUnits(), units);
      EXPECT_EQ(m_doc->IsModified(), modified);
    } else {
      EXPECT_EQ(Placement(), nullptr);
      EXPECT_TRUE(m_doc->IsModified());
      Frame()->RunCommand(L"_CmdUndo");
      EXPECT_EQ(Placement(), placement) << "one undo";
      EXPECT_EQ(m_doc->IsModified(), modified);
    }
    m_explorer.reset();
  }
}

// A pick in the instance picker that is cancelled: nothing changes, no step to undo.
TEST_F(GroupCommands, ACancelledPickLeavesNoUndoStep) {
  STPIF::Instance* placement = Placement();
  const unsigned units = UndoUnits();
  int picks = 0;
  {
    DLG::ModalAnswerScope cancel([&](DLG::DlgCommon& dialog) {
      if (dynamic_cast<DlgIFCExploreSelect*>(&dialog)) ++picks;
      return static_cast<int>(wxID_CANCEL);
    });
    RunOnRow(WallRow(Frame(), {"ObjectPlacement"}), L"_CmdPropertyGridGroupPropertySelect",
             {Str(L"typeName", L"IfcObjectPlacement"), Str(L"name", L"ObjectPlacement")},
             static_cast<wxWindow*>(Frame()));
  }
  EXPECT_EQ(picks, 1);
  EXPECT_TRUE(PrintedContains(L"*Cancel*"));
  EXPECT_EQ(Placement(), placement);
  EXPECT_EQ(UndoUnits(), units);
  EXPECT_FALSE(m_doc->IsModified());
}

// A list of reals: Add appends 0.0, Remove takes out the selected element; each one undo step, from either grid.
// The list's type bounds it (a direction has two or three ratios): an Add beyond three and a Remove below two are
// refused with the bound and change nothing.
TEST_F(GroupCommands, AddAndRemoveListElementsAreUndoneInOneStep) {
  const std::vector<std::string> axis = {"ObjectPlacement", "RelativePlacement", "Axis", "DirectionRatios("};
  std::vector<std::string> second = axis;
  second.push_back("DirectionRatios(1)");
  for (bool explorer : {false, true}) {
    SCOPED_TRACE(NameOf(explorer));
    wxWindow* window = WindowOf(explorer);
    const int position = UndoPosition();
    RunOnRow(WallRow(window, axis), L"_CmdPropertyGridGroupPropertyAddPrimitiveToList", {}, window);
    EXPECT_EQ(Ratios(21), (std::vector<double>{0, 0, 1}));
    EXPECT_TRUE(PrintedContains(L"\"DirectionRatios\" of #21 (IfcDirection) takes 2 to 3 elements; it was given 4"));
    EXPECT_EQ(UndoPosition(), position) << "no undo step";
    RunOnRow(WallRow(window, second), L"_CmdPropertyGridGroupPropertyRemoveFromTheList", {}, window);
    EXPECT_EQ(Ratios(21), (std::vector<double>{0, 1}));
    RunOnRow(WallRow(window, second), L"_CmdPropertyGridGroupPropertyRemoveFromTheList", {}, window);
    EXPECT_EQ(Ratios(21), (std::vector<double>{0, 1}));
    EXPECT_TRUE(PrintedContains(L"\"DirectionRatios\" of #21 (IfcDirection) takes 2 to 3 elements; it was given 1"));
    RunOnRow(WallRow(window, axis), L"_CmdPropertyGridGroupPropertyAddPrimitiveToList", {}, window);
    EXPECT_EQ(Ratios(21), (std::vector<double>{0, 1, 0}));
    Frame()->RunCommand(L"_CmdUndo");
    EXPECT_EQ(Ratios(21), (std::vector<double>{0, 1}));
    Frame()->RunCommand(L"_CmdUndo");
    EXPECT_EQ(Ratios(21), (std::vector<double>{0, 0, 1}));
    EXPECT_FALSE(m_doc->IsModified());
    m_explorer.reset();
  }
  RunOnRow(WallRow(Frame(), second), L"_CmdPropertyGridGroupPropertyRemoveFromTheList", {},
           static_cast<wxWindow*>(Frame()));
  // The pane shows the list again after the refill, the edited row's parent selected.
  RunOnRow(WallRow(Frame(), axis), L"_CmdPropertyGridGroupPropertyAddPrimitiveToList", {},
           static_cast<wxWindow*>(Frame()));
  wxPGProperty* selected = Grid()->GetSelection();
  ASSERT_NE(selected, nullptr);
  EXPECT_TRUE(selected->GetLabel().StartsWith("Axis"));
  EXPECT_TRUE(selected->IsExpanded());
}

// Set NULL on a mandatory attribute (the wall's placement's RelativePlacement) is refused by the schema's check in
// either grid, with the attribute, what it takes and what it was given; nothing is written and no undo step is left.
TEST_F(GroupCommands, SetNullOnAMandatoryAttributeIsRefusedWithoutAnUndoStep) {
  for (bool explorer : {false, true}) {
    SCOPED_TRACE(NameOf(explorer));
    wxWindow* window = WindowOf(explorer);
    m_printedBefore = App().GetPrintedLines().size();
    STPIF::Instance* relative = Placement()->GetInstance(L"RelativePlacement");
    ASSERT_NE(relative, nullptr);
    const int position = UndoPosition();
    RunOnRow(WallRow(window, {"ObjectPlacement", "RelativePlacement"}), L"_CmdPropertyGridGroupPropertySelectNULL",
             {Str(L"name", L"RelativePlacement")}, window);
    EXPECT_TRUE(PrintedContains(L"The attribute \"RelativePlacement\" of #69 (IfcLocalPlacement) is not optional"))
        << ::testing::PrintToString(Printed());
    EXPECT_TRUE(PrintedContains(L"it was given none (an unset value): nothing was written."));
    EXPECT_EQ(Placement()->GetInstance(L"RelativePlacement"), relative);
    EXPECT_EQ(UndoPosition(), position);
    EXPECT_FALSE(m_doc->IsModified());
    m_explorer.reset();
  }
}

// A list of lists (a point list's coordinates): Add appends nothing, leaves no undo step and no modified flag, and
// only fills the grid again with the list's owner selected; in either grid.
TEST_F(GroupCommands, AddToAListOfListsOnlyRefreshes) {
  VelaMVDoc* doc = App().OnFileOpen(Fixture("nested_list.ifc"));
  ASSERT_NE(doc, nullptr);
  STPIF::Instance* points = GetSTPHelper()->FindInstanceById(50);
  ASSERT_NE(points, nullptr);
  STPIF::AttrAggr* coordinates = points->GetAttrAggr(L"CoordList");
  ASSERT_NE(coordinates, nullptr);
  ASSERT_EQ(coordinates->GetSubItemType(), STPIF::ATTRTYPE_AGGR);
  for (bool explorer : {false, true}) {
    SCOPED_TRACE(NameOf(explorer));
    wxWindow* window = WindowOf(explorer);
    wxPGProperty* row = nullptr;
    if (explorer) {
      ShowType(L"IfcCartesianPointList3D(");
      wxPGProperty* top = Explorer().GetTopRow();
      if (auto* group = dynamic_cast<MFC::CMFCPropertyGridGroupProperty*>(top)) group->CreateSubItems();
      row = Below(top && top->GetChildCount() > 0 ? top->Item(0) : nullptr, {"CoordList("});
    } else {
      Frame()->ShowInstanceProperties(points);
      row = Row({"CoordList("});
    }
    const size_t units = doc->GetUndoMgr()->GetUnits().size();
    RunOnRow(row, L"_CmdPropertyGridGroupPropertyAddPrimitiveToList", {}, window);
    EXPECT_EQ(coordinates->size(), 3u);
    EXPECT_EQ(doc->GetUndoMgr()->GetUnits().size(), units);
    EXPECT_FALSE(doc->IsModified());
    wxPGProperty* selected = GridOf(window)->GetSelection();
    ASSERT_NE(selected, nullptr) << "the grid was filled again with the list's owner selected";
    EXPECT_EQ(PropertyGridPropInfo(selected).m_instance, points) << selected->GetLabel();
    m_explorer.reset();
  }
}

// "_CmdPropertyGridGroupPropertyNew" typed by hand needs the grid its menu gives (an object nobody can type): it is
// refused at once, before any of its inputs is asked, and ends unchanged.
TEST_F(GroupCommands, NewTypedByHandIsRefusedBeforeItAsksAnything) {
  std::vector<CString> prompts;
  const unsigned units = UndoUnits();
  // Any query that waits is recorded and ended with Escape at the window's, so that a fault fails instead of hanging.
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (!Frame()->GetCommandMgr()->GetCurrentQuery()) return;
    prompts.push_back(Frame()->GetMessageBarText());
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(Frame());
    Frame()->GetEventHandler()->ProcessEvent(escape);
  });
  timer.Start(50);
  Frame()->CommandPromptWndIF_OnEnter(L"_CmdPropertyGridGroupPropertyNew");
  timer.Stop();
  EXPECT_TRUE(prompts.empty()) << PLATFORM::WideToUtf8(prompts.front().View());
  EXPECT_EQ(Frame()->GetCommandMgr()->GetCurrentCommand(), nullptr);
  EXPECT_EQ(UndoUnits(), units);
}

// The select-type dialog from the menu of a select, in either grid: Select with a defined type writes its default
// value as one undo step; Cancel reports the cancel and leaves no step.
TEST_F(GroupCommands, ChangeSelectTypeWritesTheChosenTypeAsOneStepAndCancelLeavesNone) {
  const std::vector<std::string> nominal = {"IfcPropertySet", "HasProperties(", "HasProperties(1)", "NominalValue"};
  for (bool explorer : {false, true}) {
    SCOPED_TRACE(NameOf(explorer));
    wxWindow* window = WindowOf(explorer);
    const auto run = [&](int answer, const wchar_t* entry) {
      DLG::ModalAnswerScope dialog([&](DLG::DlgCommon& shown) -> int {
        auto& select = dynamic_cast<DlgChangeSelectType&>(shown);
        if (answer != wxID_OK) return answer;
        const std::vector<CString> entries = select.GetLogic().GetEntries();
        for (size_t i = 0; i < entries.size(); ++i) {
          if (entries[i].CompareNoCase(entry) == 0) select.GetTypeList()->SetSelection(static_cast<int>(i));
        }
        return select.PressButton(DlgChangeSelectType::kIdSelect);
      });
      RunOnRow(WallRow(window, nominal), L"_CmdPropertyGridGroupPropertyChangeSelectType",
               {new PSET::PropertyInt(nullptr, L"id", 101), Str(L"name", L"NominalValue")}, window);
    };
    const int position = UndoPosition();
    m_printedBefore = App().GetPrintedLines().size();
    run(wxID_CANCEL, nullptr);
    EXPECT_TRUE(PrintedContains(L"*Cancel*"));
    EXPECT_EQ(NominalValue(101), "IFCLABEL('F30')");
    EXPECT_EQ(UndoPosition(), position);
    EXPECT_FALSE(m_doc->IsModified());

    run(wxID_OK, L"IfcInteger (INT)");
    EXPECT_EQ(NominalValue(101), "IFCINTEGER(0)");
    EXPECT_TRUE(m_doc->IsModified());
    wxPGProperty* selected = GridOf(window)->GetSelection();
    ASSERT_NE(selected, nullptr) << "the edited row's parent selected after the refill";
    EXPECT_TRUE(selected->GetLabel().StartsWith("HasProperties(1)")) << selected->GetLabel();
    Frame()->RunCommand(L"_CmdUndo");
    EXPECT_EQ(NominalValue(101), "IFCLABEL('F30')");
    EXPECT_FALSE(m_doc->IsModified());
    m_explorer.reset();
  }
}

// Delete on a reference from either grid: the reference cleared and the instance deleted, both back with one undo.
// Delete on the row of the instance the pane shows: the pane empties.
TEST_F(GroupCommands, DeleteOfAReferencedInstanceIsOneUndoStep) {
  STPIF::Instance* placement = Placement();
  ASSERT_NE(placement, nullptr);
  PLATFORM::ScriptedPrompt prompt;
  for (bool explorer : {false, true}) {
    SCOPED_TRACE(NameOf(explorer));
    wxWindow* window = WindowOf(explorer);
    prompt.Answer(IDYES);
    RunOnRow(WallRow(window, {"ObjectPlacement"}), L"_CmdPropertyGridGroupPropertyDelete",
             {new PSET::PropertyInt(nullptr, L"id", 69)}, window);
    EXPECT_EQ(Placement(), nullptr);
    EXPECT_TRUE(placement->IsDeleted());
    Frame()->RunCommand(L"_CmdUndo");
    EXPECT_EQ(Placement(), placement) << "one undo brings the reference back";
    EXPECT_FALSE(placement->IsDeleted()) << "and the instance";
    EXPECT_FALSE(m_doc->IsModified());
    m_explorer.reset();
  }
  Frame()->ShowInstanceProperties(m_wall);
  ShowSet("IfcWall");
  // A plain element goes without a question, as from every other pane.
  const std::size_t asked = prompt.GetAsked().size();
  RunOnRow(Row({}), L"_CmdPropertyGridGroupPropertyDelete", {new PSET::PropertyInt(nullptr, L"id", 70)},
           static_cast<wxWindow*>(Frame()));
  EXPECT_EQ(prompt.GetAsked().size(), asked);
  EXPECT_TRUE(m_wall->IsDeleted());
  EXPECT_EQ(Frame()->GetShownInstance(), nullptr);
  EXPECT_EQ(Pane().GetTopRow(), nullptr) << "the pane shows nothing";
  Frame()->RunCommand(L"_CmdUndo");
  EXPECT_FALSE(m_wall->IsDeleted());
}

// A right click selects the row under the pointer first, in either grid: the menu is that row's (a reference's
// eight items, not the five of the name row selected before).
TEST_F(GroupCommands, ARightClickSelectsItsRowBeforeTheMenuIsMade) {
  for (bool explorer : {false, true}) {
    SCOPED_TRACE(NameOf(explorer));
    wxWindow* window = WindowOf(explorer);
    wxPGProperty* name = WallRow(window, {"Name"});
    ASSERT_NE(name, nullptr);
    // The reference's row of the same showing: WallRow shows the wall again, which would leave `name` dangling.
    wxPGProperty* placement =
        window == Frame() ? Row({"ObjectPlacement"}) : Below(name->GetParent(), {"ObjectPlacement"});
    ASSERT_NE(placement, nullptr);
    wxPropertyGrid* grid = GridOf(window);
    grid->SelectProperty(name);
    grid->EnsureVisible(placement);
    std::vector<std::string> captions;
    Frame()->SetMenuPopup([&](wxMenu& menu) {
      for (wxMenuItem* item : menu.GetMenuItems()) captions.push_back(item->GetItemLabel().utf8_string());
      return static_cast<int>(wxID_NONE);
    });
    RightClick(grid, placement);
    EXPECT_EQ(grid->GetSelection(), placement) << "the clicked row is selected";
    EXPECT_EQ(captions.size(), 8u) << "the reference's menu";
    m_explorer.reset();
  }
}

// The explorer's menu is shown over the explorer (the main window is disabled while the explorer runs) and its
// choice runs through the explorer: Expand opens the clicked instance row, and the explorer keeps the type shown.
TEST_F(GroupCommands, TheExplorersMenuIsItsOwnAndItsItemsRun) {
  ShowType(L"IfcPropertySet(");
  const int shownType = Explorer().GetChooser()->GetSelection();
  wxPropertyGrid* grid = GridOf(WindowOf(true));
  wxPGProperty* top = Explorer().GetTopRow();
  ASSERT_NE(top, nullptr);
  if (auto* group = dynamic_cast<MFC::CMFCPropertyGridGroupProperty*>(top)) group->CreateSubItems();
  grid->Expand(top);
  ASSERT_GT(top->GetChildCount(), 0u);
  wxPGProperty* instance = top->Item(0);
  ASSERT_FALSE(instance->IsExpanded());
  wxWindow* shownOn = nullptr;
  Frame()->SetMenuPopup([&](wxMenu& menu) {
    shownOn = Frame()->GetMenuWindow();
    for (wxMenuItem* item : menu.GetMenuItems()) {
      if (item->GetItemLabel() == "Expand(&E)") return item->GetId();
    }
    return static_cast<int>(wxID_NONE);
  });
  const wxWindowDisabler modal(&Explorer());
  RightClick(grid, instance);
  EXPECT_EQ(shownOn, static_cast<wxWindow*>(&Explorer())) << "the menu is the explorer's";
  EXPECT_EQ(Explorer().GetChooser()->GetSelection(), shownType) << "the type shown stays";
  wxPGProperty* row = Explorer().GetTopRow() ? grid->GetSelection() : nullptr;
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->IsExpanded()) << "Expand ran on the clicked row";
}

// Delete asks first and names how many instances go; "No" leaves the reference and the instance. An instance that
// others still use (the owner history every object names) is refused before the question, with the number of its
// users, and nothing changes: no reference cleared, nothing deleted, no undo step; in either grid.
TEST_F(GroupCommands, DeleteAsksFirstAndRefusesAnInstanceOthersStillUse) {
  STPIF::Instance* placement = Placement();
  STPIF::Instance* history = m_wall->GetInstance(L"OwnerHistory");
  ASSERT_NE(placement, nullptr);
  ASSERT_NE(history, nullptr);
  const int live = static_cast<int>(Model()->GetDataInstMgr()->FindInstances(L"IfcRoot", true).size());
  for (bool explorer : {false, true}) {
    SCOPED_TRACE(NameOf(explorer));
    wxWindow* window = WindowOf(explorer);
    const int position = UndoPosition();
    {
      PLATFORM::ScriptedPrompt prompt;
      prompt.Answer(IDNO);
      RunOnRow(WallRow(window, {"ObjectPlacement"}), L"_CmdPropertyGridGroupPropertyDelete",
               {new PSET::PropertyInt(nullptr, L"id", 69)}, window);
      ASSERT_EQ(prompt.GetAsked().size(), 1u);
      EXPECT_EQ(prompt.GetAsked()[0].text, CString(L"Delete #69 (IfcLocalPlacement)? 1 instances go in all."));
      EXPECT_EQ(Placement(), placement);
      EXPECT_FALSE(placement->IsDeleted());
    }
    {
      PLATFORM::ScriptedPrompt prompt;
      RunOnRow(WallRow(window, {"OwnerHistory"}), L"_CmdPropertyGridGroupPropertyDelete",
               {new PSET::PropertyInt(nullptr, L"id", static_cast<int>(history->GetId()))}, window);
      EXPECT_TRUE(prompt.GetAsked().empty()) << "refused before the question";
      EXPECT_TRUE(PrintedContains(L"(IfcOwnerHistory) is used by ")) << "the refusal names its users";
      EXPECT_EQ(m_wall->GetInstance(L"OwnerHistory"), history);
      EXPECT_FALSE(history->IsDeleted());
    }
    EXPECT_EQ(static_cast<int>(Model()->GetDataInstMgr()->FindInstances(L"IfcRoot", true).size()), live);
    EXPECT_EQ(UndoPosition(), position) << "no undo step";
    EXPECT_FALSE(m_doc->IsModified());
    m_explorer.reset();
  }
}

// The Delete key in the properties pane does what the selected row's menu Delete does, and only that: on the
// placement row it asks about the placement (No keeps it and the wall, Yes deletes the placement only); on the
// name row, whose menu deletes the wall it belongs to, the wall goes as a plain element does, without a question.
// The key reaches the pane by either road: the grid given the keyboard focus, or a person's click on the row's label
// while the 3D view has the focus, then the key pressed on the keyboard.
TEST_F(GroupCommands, TheDeleteKeyInThePaneDoesWhatTheRowsMenuDeleteDoes) {
  enum class Road { kFocusedGrid, kClickFromTheView };
  for (const Road road : {Road::kFocusedGrid, Road::kClickFromTheView}) {
    SCOPED_TRACE(road == Road::kFocusedGrid ? "the grid focused" : "a click on the row from the view");
    STPIF::Instance* placement = Placement();
    ASSERT_NE(placement, nullptr);
    const int position = UndoPosition();
    const auto pressDelete = [&](wxPGProperty* row, const PLATFORM::ScriptedPrompt& prompt) {
      ASSERT_NE(row, nullptr);
      wxPropertyGrid* grid = row->GetGrid();
      if (road == Road::kFocusedGrid) {
        grid->SelectProperty(row);
        // The grid has the keyboard focus, not the row's value field (which keeps its Delete for its text).
        grid->SetFocus();
        MFCTESTING::PumpUntil([grid] { return wxWindow::FindFocus() == grid; });
        ASSERT_EQ(wxWindow::FindFocus(), grid);
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_DELETE;
        key.SetEventObject(grid);
        grid->GetEventHandler()->ProcessEvent(key);
        MFCTESTING::Pump(20);
        return;
      }
      auto* mfcView = dynamic_cast<MFC::MFCView*>(m_doc->GetFirstView());
      ASSERT_NE(mfcView, nullptr);
      wxWindow* view = mfcView->GetViewWindow();
      view->SetFocus();
      ASSERT_TRUE(MFCTESTING::PumpUntil([view] { return wxWindow::FindFocus() == view; }, 2000))
          << "the display gives the 3D view no keyboard focus";
      grid->ClearSelection();
      grid->EnsureVisible(row);
      MFCTESTING::Pump(20);
      const wxRect rect = grid->GetPropertyRect(row, row);
      const wxPoint label = grid->ClientToScreen(grid->CalcScrolledPosition(
          wxPoint(std::max(rect.x + 4, grid->GetSplitterPosition() - 8), rect.y + rect.height / 2)));
      wxUIActionSimulator input;
      input.MouseMove(label);
      MFCTESTING::Pump(50);
      input.MouseClick();
      ASSERT_TRUE(MFCTESTING::PumpUntil([grid, row] { return grid->GetSelection() == row; }, 5000))
          << "the click selects the row";
      EXPECT_TRUE(MFCTESTING::PumpUntil([grid] { return wxWindow::FindFocus() == grid; }, 5000))
          << "the click gives the grid the keyboard focus";
      input.Char(WXK_DELETE);
      // Done when the key has asked, or deleted something.
      MFCTESTING::PumpUntil([&] { return !prompt.GetAsked().empty() || m_wall->IsDeleted() || placement->IsDeleted(); },
                            3000);
    };
    {
      PLATFORM::ScriptedPrompt prompt;
      prompt.Answer(IDNO);
      pressDelete(WallRow(Frame(), {"ObjectPlacement"}), prompt);
      ASSERT_EQ(prompt.GetAsked().size(), 1u);
      EXPECT_EQ(prompt.GetAsked()[0].text, CString(L"Delete #69 (IfcLocalPlacement)? 1 instances go in all."));
    }
    EXPECT_EQ(Placement(), placement);
    EXPECT_FALSE(placement->IsDeleted());
    ASSERT_FALSE(m_wall->IsDeleted()) << "the selected wall stays";
    EXPECT_EQ(UndoPosition(), position) << "no undo step";
    EXPECT_FALSE(m_doc->IsModified());
    // The rows' answers on the key are the same whichever way the grid got the focus: taken once, on the grid
    // given the focus.
    if (road == Road::kClickFromTheView) continue;
    {
      PLATFORM::ScriptedPrompt prompt;
      prompt.Answer(IDYES);
      pressDelete(WallRow(Frame(), {"ObjectPlacement"}), prompt);
      EXPECT_EQ(prompt.GetAsked().size(), 1u);
    }
    EXPECT_TRUE(placement->IsDeleted());
    EXPECT_FALSE(m_wall->IsDeleted()) << "the placement's delete takes the placement only";
    Frame()->RunCommand(L"_CmdUndo");
    EXPECT_FALSE(placement->IsDeleted());
    {
      PLATFORM::ScriptedPrompt prompt;
      pressDelete(WallRow(Frame(), {"Name"}), prompt);
      EXPECT_TRUE(prompt.GetAsked().empty()) << "a plain element goes without a question";
    }
    EXPECT_TRUE(m_wall->IsDeleted());
    Frame()->RunCommand(L"_CmdUndo");
    EXPECT_FALSE(m_wall->IsDeleted());
    EXPECT_FALSE(m_doc->IsModified());
  }
}

// In either grid: set NULL on a select clears it; a picked instance for a select fails "inst==NULL" and changes
// nothing; a new instance from the add-instance dialog is attached; a reference that would close a loop is refused.
TEST_F(GroupCommands, SelectsReferencesAndNewInstancesFromTheMenu) {
  const std::vector<std::string> nominal = {"IfcPropertySet", "HasProperties(", "HasProperties(1)", "NominalValue"};
  for (bool explorer : {false, true}) {
    SCOPED_TRACE(NameOf(explorer));
    wxWindow* window = WindowOf(explorer);
    const int position = UndoPosition();
    // An instance picked for a select: refused before any change.
    {
      DLG::ModalAnswerScope pick([](DLG::DlgCommon& shown) -> int {
        auto& picker = dynamic_cast<DlgIFCExploreSelect&>(shown);
        picker.OnGridSelectionChanged(picker.GetTopRow()->Item(0));
        picker.Apply();
        return wxID_OK;
      });
      m_printedBefore = App().GetPrintedLines().size();
      RunOnRow(WallRow(window, nominal), L"_CmdPropertyGridGroupPropertySelect",
               {Str(L"typeName", L"IfcWall"), Str(L"name", L"NominalValue")}, window);
    }
    EXPECT_TRUE(PrintedContains(L"Expression=[inst==NULL]"));
    EXPECT_EQ(NominalValue(101), "IFCLABEL('F30')");
    EXPECT_EQ(UndoPosition(), position);

    RunOnRow(WallRow(window, nominal), L"_CmdPropertyGridGroupPropertySelectNULL", {Str(L"name", L"NominalValue")},
             window);
    EXPECT_EQ(NominalValue(101), "");
    EXPECT_TRUE(m_doc->IsModified());
    Frame()->RunCommand(L"_CmdUndo");
    EXPECT_EQ(NominalValue(101), "IFCLABEL('F30')");

    // A new placement for the wall, made with the add-instance dialog.
    STPIF::Instance* placement = Placement();
    {
      DLG::ModalAnswerScope add([](DLG::DlgCommon& shown) { return shown.PressButton(wxID_OK); });
      RunOnRow(WallRow(window, {"ObjectPlacement"}), L"_CmdPropertyGridGroupPropertyNew",
               {Str(L"typeName", L"IfcLocalPlacement"), new PSET::PropertyBool(nullptr, L"multi", false)}, window);
    }
    ASSERT_NE(Placement(), nullptr);
    EXPECT_NE(Placement(), placement);
    EXPECT_EQ(Placement()->GetEntName().CompareNoCase(L"IfcLocalPlacement"), 0);
    Frame()->RunCommand(L"_CmdUndo");
    EXPECT_EQ(Placement(), placement);

    // The storey's placement (#44) pointed at the wall's (#69), which stands on it: a loop, refused.
    {
      DLG::ModalAnswerScope pick([](DLG::DlgCommon& shown) -> int {
        auto& picker = dynamic_cast<DlgIFCExploreSelect&>(shown);
        wxPGProperty* top = picker.GetTopRow();
        for (unsigned i = 0; i < top->GetChildCount(); ++i) {
          const PropertyGridPropInfo info(top->Item(i));
          if (info.m_instance && info.m_instance->GetId() == 69) picker.OnGridSelectionChanged(top->Item(i));
        }
        picker.Apply();
        return wxID_OK;
      });
      m_printedBefore = App().GetPrintedLines().size();
      RunOnRow(WallRow(window, {"ObjectPlacement", "PlacementRelTo"}), L"_CmdPropertyGridGroupPropertySelect",
               {Str(L"typeName", L"IfcObjectPlacement"), Str(L"name", L"PlacementRelTo")}, window);
    }
    EXPECT_TRUE(PrintedContains(L"There are infinite loops.")) << PLATFORM::WideToUtf8(Printed().back().View());
    EXPECT_EQ(Model()->FindInstanceById(69)->GetInstance(L"PlacementRelTo"), Model()->FindInstanceById(44));
    EXPECT_EQ(UndoPosition(), position);
    EXPECT_FALSE(m_doc->IsModified());
    m_explorer.reset();
  }
}

// The list and reference edits of either grid go through the schema's write check before anything is written: Add
// on an empty list of instances whose elements are not optional (a composite curve's Segments) appends no element
// without a value, and the row still shows the list as it is (no element, no blank row); a pick of an instance that
// was deleted while the picker was open is refused, for a reference and for a select whose type is changed. Each
// refusal names the attribute and changes nothing.
TEST_F(GroupCommands, ListAndReferenceEditsOfEitherGridGoThroughTheWriteCheck) {
  STPIF::Instance* curve = Model()->CreateInstance(L"IfcCompositeCurve");
  ASSERT_NE(curve, nullptr);
  const CString id = CString(L"#") + CString(std::to_wstring(curve->GetId()).c_str());
  const auto segments = [&] { return curve->GetAttrAggr(L"Segments")->size(); };
  // The row of the curve's list in the window's grid.
  const auto listRow = [&](wxWindow* window) -> wxPGProperty* {
    if (window == Frame()) {
      Frame()->ShowInstanceProperties(curve);
      return Row({"Segments("});
    }
    ShowType(L"IfcCompositeCurve(");
    wxPGProperty* top = Explorer().GetTopRow();
    if (auto* group = dynamic_cast<MFC::CMFCPropertyGridGroupProperty*>(top)) group->CreateSubItems();
    return Below(top && top->GetChildCount() > 0 ? top->Item(0) : nullptr, {"Segments("});
  };
  // A pick in the picker of the instance of that id, which is deleted before the pick is taken.
  const auto pickDeleted = [&](std::int64_t pickedId) {
    return [this, pickedId](DLG::DlgCommon& shown) -> int {
      auto& picker = dynamic_cast<DlgIFCExploreSelect&>(shown);
      wxPGProperty* top = picker.GetTopRow();
      for (unsigned i = 0; top && i < top->GetChildCount(); ++i) {
        const PropertyGridPropInfo info(top->Item(i));
        if (info.m_instance && info.m_instance->GetId() == pickedId) picker.OnGridSelectionChanged(top->Item(i));
      }
      Model()->FindInstanceById(pickedId)->Delete();
      picker.Apply();
      return wxID_OK;
    };
  };
  for (bool explorer : {false, true}) {
    SCOPED_TRACE(NameOf(explorer));
    wxWindow* window = WindowOf(explorer);
    const int position = UndoPosition();
    const bool modified = m_doc->IsModified();
    m_printedBefore = App().GetPrintedLines().size();
    RunOnRow(listRow(window), L"_CmdPropertyGridGroupPropertyAddPrimitiveToList", {}, window);
    EXPECT_TRUE(PrintedContains((L"An element of the attribute \"Segments\" of " + id +
                                 L" (IfcCompositeCurve) is not optional: it takes an instance of "
                                 L"IfcCompositeCurveSegment; it was given none (an unset value): nothing was written.")
                                    .GetString()))
        << ::testing::PrintToString(Printed());
    EXPECT_EQ(segments(), 0u);
    EXPECT_EQ(UndoPosition(), position);
    EXPECT_EQ(m_doc->IsModified(), modified);
    wxPGProperty* row = listRow(window);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetLabel(), "Segments(0)");
    EXPECT_EQ(row->GetChildCount(), 0u) << "no blank row";

    // The wall's placement given a placement deleted while the picker was open: refused, the placement kept.
    STPIF::Instance* placement = Placement();
    const std::int64_t gone = explorer ? 40 : 86;
    {
      DLG::ModalAnswerScope pick(pickDeleted(gone));
      m_printedBefore = App().GetPrintedLines().size();
      RunOnRow(WallRow(window, {"ObjectPlacement"}), L"_CmdPropertyGridGroupPropertySelect",
               {Str(L"typeName", L"IfcObjectPlacement"), Str(L"name", L"ObjectPlacement")}, window);
    }
    const CString refusal =
        L"The attribute \"ObjectPlacement\" of #70 (IfcWall) takes an instance of the model; it was "
        L"given #" +
        CString(std::to_wstring(gone).c_str()) + L" (IfcLocalPlacement), which was deleted: nothing was written.";
    EXPECT_TRUE(PrintedContains(refusal.GetString())) << ::testing::PrintToString(Printed());
    EXPECT_EQ(Placement(), placement);

    // The select type of the placement's RelativePlacement changed to a 3D placement picked and deleted meanwhile.
    STPIF::Instance* relative = Placement()->GetInstance(L"RelativePlacement");
    const std::int64_t goneAxes = explorer ? 82 : 23;
    {
      const auto pick = pickDeleted(goneAxes);
      DLG::ModalAnswerScope answer([&](DLG::DlgCommon& shown) -> int {
        auto* select = dynamic_cast<DlgChangeSelectType*>(&shown);
        if (!select) return pick(shown);
        const std::vector<CString> entries = select->GetLogic().GetEntries();
        for (size_t i = 0; i < entries.size(); ++i) {
          if (entries[i] == L"IfcAxis2Placement3D (INSTANCE)") select->GetTypeList()->SetSelection(static_cast<int>(i));
        }
        return select->PressButton(DlgChangeSelectType::kIdSelect);
      });
      m_printedBefore = App().GetPrintedLines().size();
      RunOnRow(WallRow(window, {"ObjectPlacement", "RelativePlacement"}),
               L"_CmdPropertyGridGroupPropertyChangeSelectType",
               {new PSET::PropertyInt(nullptr, L"id", 69), Str(L"name", L"RelativePlacement")}, window);
    }
    const CString selectRefusal =
        L"The attribute \"RelativePlacement\" of #69 (IfcLocalPlacement) takes an instance of the model; it was given "
        L"#" +
        CString(std::to_wstring(goneAxes).c_str()) + L" (IfcAxis2Placement3D), which was deleted: nothing was written.";
    EXPECT_TRUE(PrintedContains(selectRefusal.GetString())) << ::testing::PrintToString(Printed());
    EXPECT_EQ(Placement()->GetInstance(L"RelativePlacement"), relative);
    m_explorer.reset();
  }
}

// Values the schema forbids, applied in either grid (the pane's Apply, the explorer's Apply): a depth of 0 or -1
// where a positive length belongs, and the GlobalId of another instance of the model. Each is refused with the write
// check's sentence; nothing is written and no undo step is made. A depth of 2800, then 2900, is written, and the saved
// file reads back with it.
TEST_F(GroupCommands, AppliedValuesOfEitherGridKeepTheRulesOfTheirTypesAndGlobalIdsStayTheirOwn) {
  const std::vector<std::string> depth = {"Representation", "Representations(", "Representations(0)",
                                          "Items(",         "Items(0)",         "Depth"};
  STPIF::Instance* solid = Model()->FindInstanceById(64);
  ASSERT_NE(solid, nullptr);
  const CString guid = m_wall->GetStr(L"GlobalId");
  const struct {
    const char* what;
    std::vector<std::string> path;
    wxVariant value;
    const wchar_t* refusal;  // null: written
  } cases[] = {
      {"a depth of 0", depth, wxVariant(0.0),
       L"The attribute \"Depth\" of #64 (IfcExtrudedAreaSolid) takes a value of IfcPositiveLengthMeasure within its "
       L"rule WR1 (SELF > 0); it was given 0: nothing was written."},
      {"a depth of -1", depth, wxVariant(-1.0),
       L"The attribute \"Depth\" of #64 (IfcExtrudedAreaSolid) takes a value of IfcPositiveLengthMeasure within its "
       L"rule WR1 (SELF > 0); it was given -1: nothing was written."},
      {"the GlobalId of a relationship",
       {"GlobalId"},
       wxVariant("2f0W8yq1v3Bwh9X7pQn5Lk"),
       L"The attribute \"GlobalId\" of #70 (IfcWall) takes a GlobalId that no other instance of the model holds; it "
       L"was given \"2f0W8yq1v3Bwh9X7pQn5Lk\", which #90 (IfcRelContainedInSpatialStructure) holds: nothing was "
       L"written."},
  };
  double written = 2700.0;  // the depth as the file gave it, then as each window's last Apply wrote it
  for (bool explorer : {false, true}) {
    SCOPED_TRACE(NameOf(explorer));
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      wxWindow* window = WindowOf(explorer);
      wxPGProperty* row = WallRow(window, c.path);
      ASSERT_NE(row, nullptr);
      const int position = UndoPosition();
      const bool modified = m_doc->IsModified();
      m_printedBefore = App().GetPrintedLines().size();
      ASSERT_TRUE(GridOf(window)->ChangePropertyValue(row, c.value));
      if (explorer) {
        RunReportingErrors([&] { Explorer().Apply(); });
      } else {
        PressApply();
      }
      EXPECT_TRUE(PrintedContains(c.refusal)) << ::testing::PrintToString(Printed());
      EXPECT_EQ(solid->GetReal(L"Depth"), written);
      EXPECT_EQ(m_wall->GetStr(L"GlobalId"), guid);
      EXPECT_EQ(UndoPosition(), position);
      // The refused edit is dropped before the next (the pane's edit waits on as typed until then); the model is
      // as modified as before it.
      DropRefusedEdit(explorer);
      EXPECT_EQ(m_doc->IsModified(), modified);
    }
    wxWindow* window = WindowOf(explorer);
    wxPGProperty* row = WallRow(window, depth);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(GridOf(window)->ChangePropertyValue(row, wxVariant(explorer ? 2900.0 : 2800.0)));
    if (explorer) {
      RunReportingErrors([&] { Explorer().Apply(); });
      m_explorer.reset();
    } else {
      PressApply();
    }
    written = explorer ? 2900.0 : 2800.0;
    EXPECT_EQ(solid->GetReal(L"Depth"), written) << ::testing::PrintToString(Printed());
  }
  // The saved file reads back with what was written and nothing that was refused.
  STPIF::STPHelper* reopened = SavedAndReopened("rules-of-types");
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->FindInstanceById(64)->GetReal(L"Depth"), 2900.0);
  EXPECT_EQ(reopened->FindInstanceById(70)->GetStr(L"GlobalId"), guid);
}

// The GlobalIds of one Apply, in either grid, are checked together: two instances given one new GlobalId are
// refused (naming the first, nothing written, no undo step), two instances swapping theirs are written. The pane
// shows the relationship #103 with its property set #102; the explorer lists the model's three IfcRelAggregates and
// takes the first two. The saved file reads back with the swapped GlobalIds.
TEST_F(GroupCommands, TheGlobalIdsOfOneApplyAreCheckedAgainstEachOtherInEitherGrid) {
  STPIF::Instance* relation = Model()->FindInstanceById(103);
  ASSERT_NE(relation, nullptr);
  // The two GlobalId rows of the window, and the instances they belong to.
  const auto rows = [&](bool explorer) -> std::vector<std::pair<wxPGProperty*, STPIF::Instance*>> {
    if (!explorer) {
      Frame()->ShowInstanceProperties(relation);
      ShowSet("IfcRelDefinesByProperties");
      return {{Row({"GlobalId"}), relation},
              {Row({"RelatingPropertyDefinition", "GlobalId"}), Model()->FindInstanceById(102)}};
    }
    ShowType(L"IfcRelAggregates(");
    wxPGProperty* top = Explorer().GetTopRow();
    if (auto* group = dynamic_cast<MFC::CMFCPropertyGridGroupProperty*>(top)) group->CreateSubItems();
    std::vector<std::pair<wxPGProperty*, STPIF::Instance*>> found;
    for (unsigned i = 0; top && i < 2 && i < top->GetChildCount(); ++i)
      found.emplace_back(Below(top->Item(i), {"GlobalId"}), PropertyGridPropInfo(top->Item(i)).m_instance);
    return found;
  };
  const auto apply = [&](bool explorer) {
    if (explorer) {
      RunReportingErrors([&] { Explorer().Apply(); });
    } else {
      PressApply();
    }
  };
  for (bool explorer : {false, true}) {
    SCOPED_TRACE(NameOf(explorer));
    std::vector<std::pair<wxPGProperty*, STPIF::Instance*>> two = rows(explorer);
    ASSERT_EQ(two.size(), 2u);
    for (const auto& [row, instance] : two) {
      ASSERT_NE(row, nullptr);
      ASSERT_NE(instance, nullptr);
    }
    const CString first = two[0].second->GetStr(L"GlobalId");
    const CString second = two[1].second->GetStr(L"GlobalId");

    // One new GlobalId for both: refused, nothing written.
    const int position = UndoPosition();
    const bool modified = m_doc->IsModified();
    m_printedBefore = App().GetPrintedLines().size();
    for (const auto& [row, instance] : two)
      ASSERT_TRUE(GridOf(WindowOf(explorer))->ChangePropertyValue(row, wxVariant("0AAAAAAAAAAAAAAAAAAAAA")));
    apply(explorer);
    CString refusal;
    refusal.Format(L"given \"0AAAAAAAAAAAAAAAAAAAAA\", which the same edit gives #%lld (",
                   static_cast<long long>(two[0].second->GetId()));
    EXPECT_TRUE(PrintedContains(refusal.GetString())) << ::testing::PrintToString(Printed());
    EXPECT_EQ(two[0].second->GetStr(L"GlobalId"), first);
    EXPECT_EQ(two[1].second->GetStr(L"GlobalId"), second);
    EXPECT_EQ(UndoPosition(), position);
    DropRefusedEdit(explorer);
    EXPECT_EQ(m_doc->IsModified(), modified);

    // The two swap theirs: written, one undo step.
    two = rows(explorer);
    ASSERT_EQ(two.size(), 2u);
    ASSERT_TRUE(GridOf(WindowOf(explorer))->ChangePropertyValue(two[0].first, wxVariant(second.GetString())));
    ASSERT_TRUE(GridOf(WindowOf(explorer))->ChangePropertyValue(two[1].first, wxVariant(first.GetString())));
    m_printedBefore = App().GetPrintedLines().size();
    apply(explorer);
    EXPECT_EQ(two[0].second->GetStr(L"GlobalId"), second) << ::testing::PrintToString(Printed());
    EXPECT_EQ(two[1].second->GetStr(L"GlobalId"), first);
    EXPECT_TRUE(m_doc->IsModified());
    if (explorer) m_explorer.reset();
  }
  // The saved file reads back with the swapped GlobalIds, each instance's its own.
  const CString relationGuid = relation->GetStr(L"GlobalId");
  const CString setGuid = Model()->FindInstanceById(102)->GetStr(L"GlobalId");
  STPIF::STPHelper* reopened = SavedAndReopened("swapped-globalids");
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->FindInstanceById(103)->GetStr(L"GlobalId"), relationGuid);
  EXPECT_EQ(reopened->FindInstanceById(102)->GetStr(L"GlobalId"), setGuid);
}

// The wall's attributes with an edited name (drawn bold until Apply) and the name's description look as expected.
TEST_F(PropertiesPane, TheWallsAttributesWithAnEditedNameLookLikeTheirPicture) {
  Edit(Row({"Name"}), wxVariant("Wall A"));
  SelectRow(Row({"Name"}));
  Grid()->ClearSelection();
  const wxImage picture = PictureOf(Pane().GetManager());
  ASSERT_TRUE(picture.IsOk());
  EXPECT_TRUE(MFCTESTING::MatchesScreenshot(
      picture, (std::filesystem::path(KESTREL_TEST_DATA_DIR) / "screens" / "properties_wall.png").string()));
}

// In the program's window as a user left it at 1200 x 800, with nothing moved, a selected wall's attributes and the
// rows of its placement fill the pane: at least ten rows are shown whole, under them a description box of a few
// lines, and Apply.
TEST_F(PropertiesPane, TheDefaultLayoutShowsAtLeastTenRowsOfASelectedWall) {
  ASSERT_EQ(Frame()->GetSize(), wxSize(1200, 800));
  wxPGProperty* placement = Row({"ObjectPlacement"});
  ASSERT_NE(placement, nullptr);
  Grid()->Expand(placement);
  Grid()->Expand(Row({"ObjectPlacement", "RelativePlacement"}));
  const wxImage picture = PictureOf(Frame()->GetPropertiesWnd()->GetWindow());
  const int height = Grid()->GetClientSize().y;
  int whole = 0;
  for (wxPGVIterator it = Grid()->GetVIterator(wxPG_ITERATE_VISIBLE); !it.AtEnd(); it.Next()) {
    const wxRect rect = Grid()->GetPropertyRect(it.GetProperty(), it.GetProperty());
    if (rect.y >= 0 && rect.GetBottom() < height) ++whole;
  }
  EXPECT_GE(whole, 10) << "rows of " << Grid()->GetRowHeight() << " in " << height;
  const int description = Pane().GetManager()->GetDescBoxHeight();
  EXPECT_LE(description, Grid()->GetCharHeight() * 5) << "a few lines";
  EXPECT_LT(description, height / 2);
  ASSERT_TRUE(picture.IsOk());
  EXPECT_TRUE(MFCTESTING::MatchesScreenshot(
      picture, (std::filesystem::path(KESTREL_TEST_DATA_DIR) / "screens" / "properties_default_layout.png").string()));
}

// A wall of duplex.ifc picked, its Name edited in the properties pane and applied: the model holds the new name as
// one step to undo, the wall's node in the tree and the pane's combo follow it, and the pane looks as expected.
// Opening the whole model meshes it: about a minute under the sanitizers.
class PropertiesPaneOfDuplex : public PropertiesPane {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    const std::filesystem::path duplex = SharedData() / "ifc" / "duplex.ifc";
    KESTREL_REQUIRE(std::filesystem::exists(duplex), "the shared model " + duplex.string());
    m_doc = App().OnFileOpen(PLATFORM::FromNativePath(duplex.string()));
    ASSERT_NE(m_doc, nullptr);
    MFCTESTING::Pump(50);
    m_wall = GetSTPHelper()->FindInstanceById(kWallId);
    ASSERT_NE(m_wall, nullptr);
    Frame()->BroadcastSelection(nullptr, {m_wall}, 2);
    ASSERT_EQ(Frame()->GetShownInstance(), m_wall);
    ShowSet("IfcWallStandardCase");
  }
  // An interior partition of the first unit.
  static constexpr std::int64_t kWallId = 4131;
};

TEST_F(PropertiesPaneOfDuplex, AnAppliedNameReachesTheModelTheTreeAndThePanesPicture) {
  const std::string before = "Basic Wall:Interior - Partition (92mm Stud):138584";
  EXPECT_EQ(m_wall->GetStr(L"Name"), CString(L"Basic Wall:Interior - Partition (92mm Stud):138584"));
  EXPECT_EQ(WallCaption(), "IfcWallStandardCase (#4131) " + before);
  // The user steps recorded: each begins with a mark.
  auto marks = [&] {
    const auto& units = m_doc->GetUndoMgr()->GetUnits();
    return std::count_if(units.begin(), units.end(), [](const auto* unit) { return unit->IsMark(); });
  };
  const auto marksBefore = marks();
  const int position = UndoPosition();
  EXPECT_FALSE(m_doc->IsModified());

  Edit(Row({"Name"}), wxVariant("Partition 1A"));
  EXPECT_EQ(WallCaption(), "IfcWallStandardCase (#4131) " + before) << "nothing is written before Apply";
  PressApply();
  EXPECT_EQ(m_wall->GetStr(L"Name"), CString(L"Partition 1A"));
  EXPECT_EQ(marks(), marksBefore + 1) << "one step to undo";
  EXPECT_TRUE(m_doc->IsModified());
  EXPECT_EQ(WallCaption(), "IfcWallStandardCase (#4131) Partition 1A");
  EXPECT_EQ(Frame()->GetShownInstance(), m_wall);
  EXPECT_EQ(Pane().GetCombo()->GetStringSelection().utf8_string(), PLATFORM::WideToUtf8(m_wall->GetDispName().View()));
  wxPGProperty* name = Row({"Name"});
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->GetValueAsString(), "Partition 1A");
  Grid()->ClearSelection();
  const wxImage picture = PictureOf(Frame()->GetPropertiesWnd()->GetWindow());
  ASSERT_TRUE(picture.IsOk());
  EXPECT_TRUE(MFCTESTING::MatchesScreenshot(
      picture, (std::filesystem::path(KESTREL_TEST_DATA_DIR) / "screens" / "properties_duplex_wall.png").string()));

  Frame()->RunCommand(L"_CmdUndo");
  EXPECT_EQ(m_wall->GetStr(L"Name"), CString(L"Basic Wall:Interior - Partition (92mm Stud):138584"));
  EXPECT_EQ(WallCaption(), "IfcWallStandardCase (#4131) " + before);
  EXPECT_EQ(UndoPosition(), position) << "one undo takes the whole Apply back";
  EXPECT_FALSE(m_doc->IsModified());
}

// An edit of the pane not applied, on a copy of the model of its own (the roads that save write it).
class PaneEditsNotApplied : public PropertiesPane {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    m_server = GLOBAL::SysValHelper::GetBool(L"UseAsComExeServer");
    GLOBAL::SysValHelper::SetBool(L"UseAsComExeServer", true);
    m_copy =
        std::filesystem::path(::testing::TempDir()) / ("kestrel-pane-edits-" + std::to_string(::getpid()) + ".ifc");
    m_files.push_back(m_copy);
    OpenAndSelectTheWall();
  }
  void TearDown() override {
    PropertiesPane::TearDown();
    GLOBAL::SysValHelper::SetBool(L"UseAsComExeServer", m_server);
  }
  // The fixture copied afresh, opened, and its wall picked (its attributes shown).
  void OpenAndSelectTheWall() {
    std::filesystem::copy_file(PLATFORM::ToNativePath(Fixture("house_psets.ifc")), m_copy,
                               std::filesystem::copy_options::overwrite_existing);
    m_doc = App().OnFileOpen(PLATFORM::FromNativePath(m_copy.string()));
    ASSERT_NE(m_doc, nullptr);
    m_wall = GetSTPHelper()->FindInstanceById(70);
    ASSERT_NE(m_wall, nullptr);
    Frame()->BroadcastSelection(nullptr, {m_wall}, 2);
    ASSERT_EQ(Frame()->GetShownInstance(), m_wall);
    ShowSet("IfcWall");
  }
  std::string FileText() {
    std::ifstream in(m_copy, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool IsOpen(VelaMVDoc* doc) {
    const std::vector<VelaMVDoc*> docs = ModelDocs();
    return std::find(docs.begin(), docs.end(), doc) != docs.end();
  }
  // The title of the model's 3D view's tab.
  std::string TabTitle() {
    VelaMVView3D* view = View3DOf(m_doc);
    auto* frame = view ? dynamic_cast<wxAuiMDIChildFrame*>(view->GetFrame()) : nullptr;
    return frame ? frame->GetTitle().utf8_string() : std::string();
  }
  // A node of the tree that is not an element's: a view's when the tree has one.
  UTIL::TreeNode* NodeOfAView() {
    VelaDbDatabaseIfc* database = GetCurrentDbDatabaseIfc();
    if (!database) return nullptr;
    UTIL::TreeNode* root = database->GetRootNode();
    std::vector<UTIL::TreeNode*> open{root};
    while (!open.empty()) {
      UTIL::TreeNode* node = open.back();
      open.pop_back();
      if (dynamic_cast<TreeNodeView*>(node)) return node;
      for (UTIL::TreeNode* child : node->GetChildren()) open.push_back(child);
    }
    return root;
  }

  std::filesystem::path m_copy;
  bool m_server = false;
};

// One rule over every road that leaves an edit typed in the pane and not applied: the edit marks its model's window
// modified, and each road asks first. Cancel stops the road (the edit waits on, nothing is saved or closed), Yes
// applies the edit before the road goes on (a save writes it, a close asks about the now modified model), No drops
// it. A program's road is refused with a sentence that names the edit, and a save never reports success while the
// edit waits. A value typed into the row's field without Return counts as entered.
TEST_F(PaneEditsNotApplied, EveryRoadThatLeavesAnEditNotAppliedAsksFirst) {
  const CString question = L"The information is modified. Do you want to modify?";
  const CString saveQuestion = L"Save changes to";
  struct Road {
    const char* name;
    bool closes;  // the model's windows close once the road goes on
    bool saves;   // the road writes the model's file
    std::function<void()> take;
  };
  const Road roads[] = {
      {"another element picked in a view", false, false,
       [&] { Frame()->BroadcastSelection(nullptr, {Model()->FindInstanceById(87)}, 2); }},
      {"a view's node in the tree", false, false,
       [&] { static_cast<MFC::DocPaneTreeIF*>(Frame())->DocPaneTreeIF_OnSelChanged(NodeOfAView()); }},
      {"Escape (nothing selected)", false, false, [&] { SetSelectStateAll(GL3D::MeshA::kStateNormal); }},
      {"Ctrl+S", false, true,
       [&] {
         wxCommandEvent event(wxEVT_MENU, wxID_SAVE);
         event.SetEventObject(Frame());
         Frame()->GetEventHandler()->ProcessEvent(event);
       }},
      {"the typed command", false, true, [&] { Frame()->RunCommand(L"_CmdFileSave"); }},
      {"the tab's close button", true, false, [&] { View3DOf(m_doc)->GetFrame()->Close(); }},
      {"Close All", true, false, [&] { RunReportingErrors([&] { Frame()->RunCommand(L"_CmdFileCloseAll"); }); }},
      {"Exit and Ctrl+Q (the documents' close)", true, false, [&] { App().GetDocManager()->CloseDocuments(false); }},
  };
  for (const Road& road : roads) {
    for (const int answer : {IDCANCEL, IDYES, IDNO}) {
      SCOPED_TRACE(std::string(road.name) + (answer == IDCANCEL ? ", Cancel" : answer == IDYES ? ", Yes" : ", No"));
      // Each case on a fresh copy of the model.
      if (IsOpen(m_doc)) {
        GetVelaAppContext()->CloseVelaMVDoc(m_doc);
        ASSERT_TRUE(MFCTESTING::PumpUntil([&] { return ModelDocs().empty(); }));
      }
      OpenAndSelectTheWall();
      ASSERT_EQ(Frame()->GetShownInstance(), m_wall);
      EXPECT_FALSE(m_doc->IsModified());
      Edit(Row({"Name"}), wxVariant("Wall Q"));
      EXPECT_TRUE(m_doc->IsModified()) << "an edit not applied marks its window";
      MFCTESTING::PumpUntil([&] { return TabTitle().ends_with(" *"); });
      EXPECT_TRUE(TabTitle().ends_with(" *")) << TabTitle();
      const std::string fileBefore = FileText();
      PLATFORM::ScriptedPrompt prompt;
      prompt.Answer(answer);
      // A close asks about the model's changes next: Yes saves them, where Apply made some.
      if (road.closes && answer == IDYES) prompt.Answer(IDYES);
      road.take();
      MFCTESTING::Pump(20);
      ASSERT_GE(prompt.GetAsked().size(), 1u);
      EXPECT_EQ(prompt.GetAsked()[0].text, question);
      if (answer == IDCANCEL) {
        EXPECT_EQ(prompt.GetAsked().size(), 1u);
        EXPECT_TRUE(IsOpen(m_doc)) << "the model stays";
        EXPECT_EQ(Frame()->GetShownInstance(), m_wall);
        EXPECT_TRUE(Pane().HasModifiedRows()) << "the edit waits on";
        EXPECT_EQ(m_wall->GetStr(L"Name"), CString(L"Wall 1"));
        EXPECT_EQ(FileText(), fileBefore) << "nothing saved";
        EXPECT_TRUE(m_doc->IsModified());
        if (road.saves) {
          EXPECT_NE(MFC::FromWx(Frame()->GetStatusBar()->GetStatusText()), CString(L"The file was saved."));
        }
        // The edit dropped before the next answer.
        prompt.Answer(IDNO);
        Frame()->ShowInstanceProperties(nullptr);
        EXPECT_FALSE(m_doc->IsModified());
        continue;
      }
      if (answer == IDYES) {
        if (road.closes) {
          ASSERT_EQ(prompt.GetAsked().size(), 2u);
          EXPECT_TRUE(prompt.GetAsked()[1].text.Find(saveQuestion) == 0 ||
                      prompt.GetAsked()[1].text.Find(L"modified") >= 0)
              << PLATFORM::WideToUtf8(prompt.GetAsked()[1].text.View());
        }
        if (road.closes || road.saves) {
          EXPECT_NE(FileText().find("'Wall Q'"), std::string::npos) << "the applied edit was saved";
        } else {
          EXPECT_EQ(m_wall->GetStr(L"Name"), CString(L"Wall Q"));
        }
      } else {
        EXPECT_EQ(prompt.GetAsked().size(), 1u) << "nothing left to save";
        if (!road.closes) {
          EXPECT_EQ(m_wall->GetStr(L"Name"), CString(L"Wall 1"));
        }
        EXPECT_EQ(FileText().find("'Wall Q'"), std::string::npos);
      }
      EXPECT_EQ(IsOpen(m_doc), !road.closes);
      if (!road.closes) {
        EXPECT_FALSE(Pane().HasModifiedRows());
        EXPECT_EQ(m_doc->IsModified(), answer == IDYES && !road.saves) << "applied, saved or dropped";
      }
    }
  }
}

// A program's roads find nobody to answer: each is refused with a sentence naming the edit, which waits on in the
// pane; the model stays open, unchanged (nothing written, undone, redone or deleted) and its file as it was. The
// roads that leave the model (save, close, quit) and those that change, undo or remove what the pane shows.
TEST_F(PaneEditsNotApplied, AProgramsRoadIsRefusedNamingTheEdit) {
  // A client's call: nobody answers, and what it throws is its answer.
  const auto served = [](const std::function<void()>& call) {
    PLATFORM::UnattendedCall unattended;
    try {
      call();
    } catch (const GE3D::Exception& e) {
      return e.GetMessage();
    }
    return CString();
  };
  const auto write = [&](const std::function<void()>& change) {
    WriteModelForAutomation(*Model(), [&] {
      change();
      return std::vector<STPIF::Instance*>{m_wall};
    });
  };
  const struct {
    const char* name;
    std::function<CString()> take;  // the refusal
  } roads[] = {
      {"automation Undo", [&] { return served([&] { m_doc->CoComIF_Undo(); }); }},
      {"automation Redo", [&] { return served([&] { m_doc->CoComIF_Redo(); }); }},
      {"SendCommand _CmdUndo", [&] { return served([&] { m_doc->CoComIF_SendCommand(L"_CmdUndo"); }); }},
      {"SendCommand _CmdRedo", [&] { return served([&] { m_doc->CoComIF_SendCommand(L"_CmdRedo"); }); }},
      {"SendCommand _CmdFileCloseAll",
       [&] { return served([&] { m_doc->CoComIF_SendCommand(L"_CmdFileCloseAll"); }); }},
      {"DeleteInstance of the shown instance", [&] { return served([&] { write([&] { m_wall->Delete(); }); }); }},
      {"an attribute of the shown instance put",
       [&] { return served([&] { write([&] { m_wall->SetStr(L"Name", L"Client"); }); }); }},
      {"the documents collection's Close", [&] { return served([&] { App().ComCloseDocuments(); }); }},
      {"automation Save",
       [&] {
         PLATFORM::UnattendedCall call;
         EXPECT_FALSE(m_doc->CoComIF_Save());
         CString notes;
         for (const CString& note : call.GetNotes()) notes += note;
         return notes;
       }},
      {"automation Close",
       [&] {
         try {
           App().ComCloseDocument(App().ComGetActiveDocument());
         } catch (const VelaException& e) {
           return e.GetMessage();
         }
         return CString();
       }},
      {"automation Quit",
       [&] {
         try {
           App().ComQuit();
         } catch (const VelaException& e) {
           return e.GetMessage();
         }
         return CString();
       }},
  };
  const std::string fileBefore = FileText();
  // A step to undo, and one undone to redo, so that either would change what the pane shows.
  Edit(Row({"Name"}), wxVariant("Wall A"));
  PressApply();
  Edit(Row({"Name"}), wxVariant("Wall B"));
  PressApply();
  Frame()->RunCommand(L"_CmdUndo");
  ASSERT_EQ(m_wall->GetStr(L"Name"), CString(L"Wall A"));
  const int position = UndoPosition();
  Edit(Row({"Name"}), wxVariant("Wall Q"));
  for (const auto& road : roads) {
    SCOPED_TRACE(road.name);
    const CString refusal = road.take();
    MFCTESTING::Pump(20);
    EXPECT_GE(refusal.Find(L"#70 (IfcWall)"), 0) << PLATFORM::WideToUtf8(refusal.View());
    EXPECT_GE(refusal.Find(L"not applied"), 0) << PLATFORM::WideToUtf8(refusal.View());
    EXPECT_FALSE(m_wall->IsDeleted());
    EXPECT_EQ(m_wall->GetStr(L"Name"), CString(L"Wall A")) << "nothing written, undone or redone";
    EXPECT_EQ(UndoPosition(), position);
    EXPECT_TRUE(IsOpen(m_doc));
    EXPECT_TRUE(Pane().HasModifiedRows()) << "the edit waits on";
    EXPECT_EQ(FileText(), fileBefore);
    EXPECT_NE(MFC::FromWx(Frame()->GetStatusBar()->GetStatusText()), CString(L"The file was saved."));
  }
  PLATFORM::ScriptedPrompt drop;
  drop.Answer(IDNO);
  Frame()->ShowInstanceProperties(nullptr);
  EXPECT_FALSE(Frame()->HasPaneEditsNotApplied(m_doc));
}

// Undo and redo change what the pane shows: by every road (the keys in any pane, the ribbon, the typed command)
// they settle the pane's edit first, through the pane's gate. Cancel replays nothing and the edit waits on; No drops
// the edit and the step is replayed; Yes applies it as a step of its own, which an undo then takes back, and after
// which nothing is left to redo.
TEST_F(PaneEditsNotApplied, UndoAndRedoSettleAnEditNotAppliedFirst) {
  const CString question = L"The information is modified. Do you want to modify?";
  // Keys reach the frame's key hook wherever the focus is.
  const auto ctrl = [&](int code) {
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = code;
    key.m_controlDown = true;
    key.SetEventObject(Frame());
    Frame()->GetEventHandler()->ProcessEvent(key);
  };
  const auto ribbon = [&](const CString& name) {
    for (const auto& [id, record] : Frame()->GetCommandMap()) {
      if (record.name == name) {
        Frame()->RunCommandId(id);
        return;
      }
    }
    ADD_FAILURE() << "no ribbon button runs " << PLATFORM::WideToUtf8(name.View());
  };
  const struct {
    const char* name;
    bool redo;  // the road redoes (an undone step waits), else it undoes
    std::function<void()> take;
  } roads[] = {
      {"Ctrl+Z", false, [&] { ctrl('Z'); }},
      {"the ribbon's Undo", false, [&] { ribbon(L"_CmdUndo"); }},
      {"the typed _CmdUndo", false, [&] { Frame()->CommandPromptWndIF_OnEnter(L"_CmdUndo"); }},
      {"Ctrl+Y", true, [&] { ctrl('Y'); }},
      {"the ribbon's Redo", true, [&] { ribbon(L"_CmdRedo"); }},
      {"the typed _CmdRedo", true, [&] { Frame()->CommandPromptWndIF_OnEnter(L"_CmdRedo"); }},
  };
  for (const auto& road : roads) {
    for (const int answer : {IDCANCEL, IDYES, IDNO}) {
      SCOPED_TRACE(std::string(road.name) + (answer == IDCANCEL ? ", Cancel" : answer == IDYES ? ", Yes" : ", No"));
      if (IsOpen(m_doc)) {
        m_doc->Modify(false);
        GetVelaAppContext()->CloseVelaMVDoc(m_doc);
        ASSERT_TRUE(MFCTESTING::PumpUntil([&] { return ModelDocs().empty(); }));
      }
      OpenAndSelectTheWall();
      // An applied name (undone for a redo), then a name typed and not applied.
      Edit(Row({"Name"}), wxVariant("Wall A"));
      PressApply();
      ASSERT_EQ(m_wall->GetStr(L"Name"), CString(L"Wall A"));
      if (road.redo) {
        Frame()->RunCommand(L"_CmdUndo");
        ASSERT_EQ(m_wall->GetStr(L"Name"), CString(L"Wall 1"));
      }
      const CString before = m_wall->GetStr(L"Name");
      Edit(Row({"Name"}), wxVariant("Wall Q"));
      PLATFORM::ScriptedPrompt prompt;
      prompt.Answer(answer);
      road.take();
      MFCTESTING::Pump(20);
      ASSERT_EQ(prompt.GetAsked().size(), 1u);
      EXPECT_EQ(prompt.GetAsked()[0].text, question);
      if (answer == IDCANCEL) {
        EXPECT_EQ(m_wall->GetStr(L"Name"), before) << "nothing replayed";
        EXPECT_TRUE(Pane().HasModifiedRows()) << "the edit waits on";
        PLATFORM::ScriptedPrompt drop;
        drop.Answer(IDNO);
        Frame()->ShowInstanceProperties(nullptr);
        continue;
      }
      EXPECT_FALSE(Pane().HasModifiedRows());
      const wchar_t* expected =
          answer == IDNO ? (road.redo ? L"Wall A" : L"Wall 1") : (road.redo ? L"Wall Q" : L"Wall A");
      EXPECT_EQ(m_wall->GetStr(L"Name"), CString(expected));
      EXPECT_EQ(Frame()->GetShownInstance(), m_wall);
    }
  }
}

// With another model's tab active, the roads that close every model (the window's close by Ctrl+Q, Alt+F4 or Exit,
// Close All) settle the pane's edit of the model behind before any model closes: Cancel closes nothing. The close
// of the other model alone keeps the edit, and the window's title marks the model in front as its tab does.
TEST_F(PaneEditsNotApplied, TheRoadsThatCloseEveryModelSettleAnEditOfAModelBehindFirst) {
  const CString question = L"The information is modified. Do you want to modify?";
  VelaMVDoc* other = nullptr;
  const auto open = [&] {
    for (VelaMVDoc* doc : ModelDocs()) {
      doc->Modify(false);
      GetVelaAppContext()->CloseVelaMVDoc(doc);
    }
    ASSERT_TRUE(MFCTESTING::PumpUntil([&] { return ModelDocs().empty(); }));
    // The other model first: the window's close and Close All reach it before the edited one.
    other = App().OnFileOpen(Fixture("views.ifc"));
    ASSERT_NE(other, nullptr);
    OpenAndSelectTheWall();
    // Changes of its own too, so that the close asks whether to save them after the pane's question.
    Edit(Row({"Name"}), wxVariant("Wall A"));
    PressApply();
    Edit(Row({"Name"}), wxVariant("Wall Q"));
    MFCTESTING::PumpUntil([&] { return MFC::FromWx(Frame()->GetTitle()).Find(L" * - ") >= 0; });
    EXPECT_GE(MFC::FromWx(Frame()->GetTitle()).Find(L" * - "), 0) << Frame()->GetTitle().utf8_string();
    View3DOf(other)->VelaMVViewIF_ActivateFrame(false);
    MFCTESTING::Pump(20);
    ASSERT_EQ(GetActiveVelaMVDoc(), other);
    EXPECT_EQ(Frame()->GetShownInstance(), m_wall) << "the edit of the model behind stays in the pane";
    EXPECT_LT(MFC::FromWx(Frame()->GetTitle()).Find(L" * - "), 0) << Frame()->GetTitle().utf8_string();
  };
  const struct {
    const char* name;
    std::function<void()> take;
  } roads[] = {
      {"Ctrl+Q (the window's close, as Alt+F4 and Exit)",
       [&] {
         wxKeyEvent key(wxEVT_CHAR_HOOK);
         key.m_keyCode = 'Q';
         key.m_controlDown = true;
         key.SetEventObject(Frame());
         Frame()->GetEventHandler()->ProcessEvent(key);
       }},
      {"Close All", [&] { RunReportingErrors([&] { Frame()->RunCommand(L"_CmdFileCloseAll"); }); }},
  };
  for (const auto& road : roads) {
    for (const int answer : {IDCANCEL, IDYES, IDNO}) {
      SCOPED_TRACE(std::string(road.name) + (answer == IDCANCEL ? ", Cancel" : answer == IDYES ? ", Yes" : ", No"));
      open();
      PLATFORM::ScriptedPrompt prompt;
      prompt.Answer(answer);
      // The save question that follows is cancelled: the window and the edited model stay.
      prompt.Answer(IDCANCEL);
      road.take();
      MFCTESTING::Pump(50);
      ASSERT_NE(App().GetMainFrame(), nullptr);
      ASSERT_GE(prompt.GetAsked().size(), 1u);
      EXPECT_EQ(prompt.GetAsked()[0].text, question) << "asked before any model closed";
      EXPECT_TRUE(IsOpen(m_doc));
      if (answer == IDCANCEL) {
        EXPECT_EQ(prompt.GetAsked().size(), 1u);
        EXPECT_TRUE(IsOpen(other)) << "Cancel closes no model";
        EXPECT_TRUE(Pane().HasModifiedRows()) << "the edit waits on";
        EXPECT_EQ(m_wall->GetStr(L"Name"), CString(L"Wall A"));
        m_doc->Modify(false);
        continue;
      }
      EXPECT_EQ(prompt.GetAsked().size(), 2u) << "then whether to save the changes";
      EXPECT_EQ(m_wall->GetStr(L"Name"), CString(answer == IDYES ? L"Wall Q" : L"Wall A"));
      EXPECT_FALSE(Frame()->HasPaneEditsNotApplied(nullptr));
    }
  }
  // The other model's tab closed alone: the edit of the model behind waits on, its window marked.
  open();
  View3DOf(other)->GetFrame()->Close();
  ASSERT_TRUE(MFCTESTING::PumpUntil([&] { return !IsOpen(other); }));
  EXPECT_TRUE(Pane().HasModifiedRows());
  EXPECT_EQ(Frame()->GetShownInstance(), m_wall);
  EXPECT_TRUE(Frame()->HasPaneEditsNotApplied(m_doc));
  PLATFORM::ScriptedPrompt drop;
  drop.Answer(IDNO);
  Frame()->ShowInstanceProperties(nullptr);
}

// The documents collection's Close checks every model before it closes any: one with an edit not applied in the
// pane or with unsaved changes refuses the call (naming it) and every model stays open, the unchanged one opened
// before it too; with none, every model closes.
TEST_F(PaneEditsNotApplied, TheCollectionsCloseClosesEveryModelOrNone) {
  const struct {
    const char* name;
    std::function<void()> change;
    const wchar_t* refusal;  // a part of the refusal; null: every model closes
  } cases[] = {
      {"an edit not applied", [&] { Edit(Row({"Name"}), wxVariant("Wall Q")); }, L"#70 (IfcWall)"},
      {"unsaved changes",
       [&] {
         Edit(Row({"Name"}), wxVariant("Wall A"));
         PressApply();
       },
       L"changes that are not saved"},
      {"nothing", [] {}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (VelaMVDoc* doc : ModelDocs()) {
      doc->Modify(false);
      GetVelaAppContext()->CloseVelaMVDoc(doc);
    }
    ASSERT_TRUE(MFCTESTING::PumpUntil([&] { return ModelDocs().empty(); }));
    VelaMVDoc* other = App().OnFileOpen(Fixture("views.ifc"));
    ASSERT_NE(other, nullptr);
    OpenAndSelectTheWall();
    c.change();
    CString refusal;
    {
      PLATFORM::UnattendedCall call;
      try {
        App().ComCloseDocuments();
      } catch (const GE3D::Exception& e) {
        refusal = e.GetMessage();
      }
    }
    MFCTESTING::Pump(50);
    if (!c.refusal) {
      EXPECT_TRUE(refusal.IsEmpty()) << PLATFORM::WideToUtf8(refusal.View());
      EXPECT_TRUE(MFCTESTING::PumpUntil([&] { return ModelDocs().empty(); }));
      continue;
    }
    EXPECT_GE(refusal.Find(c.refusal), 0) << PLATFORM::WideToUtf8(refusal.View());
    EXPECT_TRUE(IsOpen(other)) << "the unchanged model stays open too";
    EXPECT_TRUE(IsOpen(m_doc));
    EXPECT_TRUE(m_doc->IsModified());
  }
}

// A value typed into the Name field without Return, then another element picked: the question comes, and Yes
// applies what was typed.
TEST_F(PaneEditsNotApplied, AValueTypedWithoutReturnIsAskedAboutToo) {
  wxPGProperty* name = Row({"Name"});
  ASSERT_NE(name, nullptr);
  Grid()->SelectProperty(name, true);
  MFCTESTING::Pump(20);
  auto* field = dynamic_cast<wxTextCtrl*>(Grid()->GetEditorControl());
  ASSERT_NE(field, nullptr);
  field->SetValue("Wall 1ZZ");
  MFCTESTING::Pump(20);
  EXPECT_TRUE(m_doc->IsModified()) << "the typed value marks the window";
  PLATFORM::ScriptedPrompt prompt;
  prompt.Answer(IDYES);
  Frame()->BroadcastSelection(nullptr, {Model()->FindInstanceById(87)}, 2);
  ASSERT_EQ(prompt.GetAsked().size(), 1u);
  EXPECT_EQ(m_wall->GetStr(L"Name"), CString(L"Wall 1ZZ"));
  EXPECT_EQ(Frame()->GetShownInstance(), Model()->FindInstanceById(87));
}

// An instance deleted, or its creation undone, while a person edits it in the pane, by a road beside the pane's
// gate (a write through the change routine itself, as an add-in's, or the undo history itself; a client's write or
// undo is refused while the edit waits): the edit is not written into it by any road that applies (Apply, Yes to
// the question of another selection), nor does it come back; the refusal says why and the pane shows the selection
// as it now is.
TEST_F(PaneEditsNotApplied, AnEditOfAnInstanceThatHasGoneIsRefused) {
  const struct {
    const char* name;
    std::function<void()> apply;
  } applies[] = {
      {"Apply", [&] { PressApply(); }},
      {"Yes to another element's question",
       [&] {
         PLATFORM::ScriptedPrompt yes;
         yes.Answer(IDYES);
         Frame()->BroadcastSelection(nullptr, {Model()->FindInstanceById(87)}, 2);
       }},
  };
  const CString refusal = L"was deleted after the properties pane showed it";
  const auto refused = [&](const PLATFORM::ScriptedPrompt& prompt, size_t printedBefore) {
    for (const auto& asked : prompt.GetAsked())
      if (asked.text.Find(refusal) >= 0) return true;
    const std::vector<CString> printed = Printed();
    for (size_t i = printedBefore; i < printed.size(); ++i)
      if (printed[i].Find(refusal) >= 0) return true;
    return false;
  };
  const auto write = [&](const std::function<STPIF::Instance*()>& change) {
    ChangeModelUnmarked({{}, [&] { return std::vector<STPIF::Instance*>{change()}; }});
  };
  // The road applies the edit of the instance that has gone: refused with a sentence (Apply says why), the instance
  // stays gone, and the pane no longer shows it nor holds the edit.
  const auto applyToGone = [&](const auto& apply, STPIF::Instance* gone) {
    PLATFORM::ScriptedPrompt prompt;
    const size_t printed = Printed().size();
    if (Pane().HasModifiedRows()) {
      apply.apply();
      EXPECT_TRUE(apply.name != std::string("Apply") || refused(prompt, printed)) << "a sentence says why";
    }
    EXPECT_TRUE(gone->IsDeleted()) << "not brought back";
    EXPECT_NE(Frame()->GetShownInstance(), gone);
    EXPECT_FALSE(Pane().HasModifiedRows());
  };
  for (const auto& apply : applies) {
    {
      SCOPED_TRACE(std::string("the wall deleted; ") + apply.name);
      if (!IsOpen(m_doc)) OpenAndSelectTheWall();
      Frame()->BroadcastSelection(nullptr, {m_wall}, 2);
      ShowSet("IfcWall");
      Edit(Row({"Name"}), wxVariant("PersonName"));
      write([&] {
        m_wall->Delete();
        return m_wall;
      });
      ASSERT_TRUE(m_wall->IsDeleted());
      applyToGone(apply, m_wall);
      EXPECT_EQ(m_wall->GetStr(L"Name"), CString(L"Wall 1")) << "nothing written into it";
      Frame()->RunCommand(L"_CmdUndo");
      ASSERT_FALSE(m_wall->IsDeleted());
    }
    {
      SCOPED_TRACE(std::string("a client's footing undone by the history itself; ") + apply.name);
      m_doc->CoComIF_UndoMark();
      STPIF::Instance* footing = nullptr;
      write([&] { return footing = Model()->CreateInstance(L"IfcFooting"); });
      ASSERT_NE(footing, nullptr);
      Frame()->BroadcastSelection(nullptr, {footing}, 2);
      ASSERT_EQ(Frame()->GetShownInstance(), footing);
      Edit(Row({"Name"}), wxVariant("PersonName"));
      m_doc->GetUndoMgr()->Undo();
      ASSERT_TRUE(footing->IsDeleted());
      applyToGone(apply, footing);
      const std::vector<STPIF::Instance*> footings = Model()->GetDataInstMgr()->FindInstances(L"IfcFooting", false);
      for (STPIF::Instance* live : footings) EXPECT_NE(live, footing);
    }
  }
}

// A result table shows the model as it is now, and so does its CSV export: after a client's write, the pane's Apply,
// an undo and a redo, the wall take-off's row of the wall holds the wall's name of the moment, and the property
// search's row of the fire rating its name and value of the moment, in the grid and in the file the export writes;
// no value the model no longer holds is written.
TEST_F(PropertiesPane, ResultTablesAndTheirExportsShowTheValuesTheModelHoldsNowOnEveryRoadThatChangesIt) {
  const LIBUNITTEST::TempXdg folders("tables-follow-values");
  TakeOffElementType(L"Wall");
  SearchCriteria criteria;
  criteria.m_psetName = L"Pset_WallCommon";
  criteria.m_title = L"Search#90";
  _CmdSearchByProperty(criteria);
  MFCTESTING::Pump(50);
  VelaMVViewGrid2* takeOff = nullptr;
  VelaMVViewGrid2* search = nullptr;
  for (wxView* view : m_doc->GetViewsVector()) {
    if (auto* table = dynamic_cast<VelaMVViewGrid2*>(view)) {
      if (table->GetTableName() == L"Wall") takeOff = table;
      if (table->GetTableName() == L"Search#90") search = table;
    }
  }
  ASSERT_TRUE(takeOff && search);
  // The grid's row whose cells include the text, its cells; empty when no row has it.
  const auto gridRow = [](VelaMVViewGrid2* table, const std::string& key) {
    wxGrid* grid = table->GetGrid();
    for (int row = 0; row < grid->GetNumberRows(); ++row) {
      std::vector<std::string> cells;
      for (int col = 0; col < grid->GetNumberCols(); ++col) cells.push_back(grid->GetCellValue(row, col).utf8_string());
      if (std::find(cells.begin(), cells.end(), key) != cells.end()) return cells;
    }
    return std::vector<std::string>();
  };
  const auto exported = [&](VelaMVViewGrid2* table) {
    const std::filesystem::path out = folders.Dir() / "table.csv";
    std::filesystem::remove(out);
    PLATFORM::ScriptedPrompt prompt;
    prompt.AnswerFileName(PLATFORM::FromNativePath(out.string()));
    prompt.Answer(IDOK);
    PSET::PropertyStr name(nullptr, L"", table->GetTableName());
    std::vector<PSET::Property*> params{&name};
    Frame()->RunCommand(L"_CmdExportAsCSV", params);
    std::ifstream written(out);
    return std::string((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
  };
  // Where the values stand in the rows: found by the values the model holds first.
  const std::vector<std::string> wallRow = gridRow(takeOff, "#70");
  const std::vector<std::string> ratingRow = gridRow(search, "#101");
  const auto column = [](const std::vector<std::string>& cells, const std::string& text) {
    return static_cast<std::size_t>(std::find(cells.begin(), cells.end(), text) - cells.begin());
  };
  const std::size_t nameColumn = column(wallRow, "Wall 1");
  const std::size_t propertyColumn = column(ratingRow, "FireRating");
  const std::size_t valueColumn = column(ratingRow, "F30");
  ASSERT_LT(nameColumn, wallRow.size());
  ASSERT_LT(propertyColumn, ratingRow.size());
  ASSERT_LT(valueColumn, ratingRow.size());

  // The pane shows the wall's attributes, or the set's properties, and applies the edit of the row.
  const auto apply = [&](const char* set, const std::vector<std::string>& row, const char* value) {
    Frame()->BroadcastSelection(nullptr, {m_wall}, 2);
    ShowSet(set);
    Edit(Row(row), wxVariant(value));
    PressApply();
  };
  struct State {
    const char* wall;
    const char* property;
    const char* value;
  };
  const struct {
    const char* road;
    std::function<void()> change;
    State now;
  } roads[] = {
      {"a client's write",
       [&] {
         m_doc->CoComIF_UndoMark();
         WriteModelForAutomation(*Model(), [&] {
           STPIF::Instance* rating = Model()->FindInstanceById(101);
           m_wall->SetStr(L"Name", L"CLIENT");
           rating->SetStr(L"Name", L"ClientRating");
           return std::vector<STPIF::Instance*>{m_wall, rating};
         });
       },
       {"CLIENT", "ClientRating", "F30"}},
      {"the pane's Apply of the name", [&] { apply("IfcWall", {"Name"}, "PANE"); }, {"PANE", "ClientRating", "F30"}},
      {"the pane's Apply of the value",
       [&] {
         apply("IfcPropertySet", {"HasProperties(", "HasProperties(1)", "NominalValue"}, "F90");
       },
       {"PANE", "ClientRating", "F90"}},
      {"an undo", [&] { Frame()->RunCommand(L"_CmdUndo"); }, {"PANE", "ClientRating", "F30"}},
      {"a second undo", [&] { Frame()->RunCommand(L"_CmdUndo"); }, {"CLIENT", "ClientRating", "F30"}},
      {"a redo", [&] { Frame()->RunCommand(L"_CmdRedo"); }, {"PANE", "ClientRating", "F30"}},
      {"a second redo", [&] { Frame()->RunCommand(L"_CmdRedo"); }, {"PANE", "ClientRating", "F90"}},
      {"the client's write undone",
       [&] {
         for (int i = 0; i < 3; ++i) Frame()->RunCommand(L"_CmdUndo");
       },
       {"Wall 1", "FireRating", "F30"}},
  };
  const std::vector<std::string> names = {"Wall 1", "CLIENT", "PANE"};
  const std::vector<std::string> properties = {"FireRating", "ClientRating"};
  const std::vector<std::string> values = {"F30", "F90"};
  // Whether the CSV holds the quoted text as a cell.
  const auto holds = [](const std::string& csv, const std::string& text) {
    return csv.find("\"" + text + "\"") != std::string::npos;
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    road.change();
    MFCTESTING::Pump(50);
    ASSERT_EQ(m_wall->GetStr(L"Name"), CString(road.now.wall)) << "the model";
    const std::vector<std::string> wall = gridRow(takeOff, "#70");
    ASSERT_LT(nameColumn, wall.size());
    EXPECT_EQ(wall[nameColumn], road.now.wall) << "the take-off's grid";
    const std::vector<std::string> rating = gridRow(search, "#101");
    ASSERT_LT(valueColumn, rating.size());
    EXPECT_EQ(rating[propertyColumn], road.now.property) << "the search's grid";
    EXPECT_EQ(rating[valueColumn], road.now.value) << "the search's grid";
    const std::string wallCsv = exported(takeOff);
    for (const std::string& name : names)
      EXPECT_EQ(holds(wallCsv, name), name == road.now.wall) << name << " in the take-off's CSV:\n" << wallCsv;
    const std::string searchCsv = exported(search);
    for (const std::string& property : properties)
      EXPECT_EQ(holds(searchCsv, property), property == road.now.property) << property << " in:\n" << searchCsv;
    for (const std::string& value : values)
      EXPECT_EQ(holds(searchCsv, value), value == road.now.value) << value << " in:\n" << searchCsv;
  }
  m_doc->Modify(false);
}

}  // namespace
}  // namespace SHELLTEST
