// The dialogs' logic without windows: captions by language, the instance chooser over a model, the creation
// dialogs' remembered inputs and callbacks, the explorer's listing, and the about texts.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "App/CAboutDlg.h"
#include "App/CtIfcInstComboBox.h"
#include "App/DlgAddSpatialLogic.h"
#include "App/DlgCaptions.h"
#include "App/StepExploreSub.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaTestContext.h"
#include "DialogsTestSupport.h"
#include "Lib3d/Pset/PropertySet.h"
#include "Lib3d/Util/ProgressBar.h"
#include "Lib3d/Util/RegHelper.h"
#include "LibUnitTest/Prerequisite.h"
#include "LibUnitTest/TempXdg.h"

namespace {

using namespace DLGTEST;

// The table pairs a control's id with the key of its caption, and the result keeps the table's
// order: entry 0 is control 534 and entry 1 is control 536. The texts are compared literally, so
// rewording a caption in either language means changing this test too.
TEST(DialogCaptions, ComeFromTheDialogsElementInTheCurrentLanguage) {
  VelaTestContext context;
  const DlgCaptionTable table{{534, L"IDD_ADDBUILDING_STATIC_SITE"}, {536, L"IDD_ADDBUILDING_STATIC_GL_NUM"}};
  DlgCaptions captions = GetDialogCaptions(L"IDD_ADDBUILDING", table);
  EXPECT_EQ(captions.title, CString(L"Add new building"));
  // An ASSERT, since the lines below index the first two entries.
  ASSERT_EQ(captions.controls.size(), 2u);
  EXPECT_EQ(captions.controls[0], (std::pair<int, CString>(534, L"IfcSite")));
  EXPECT_EQ(captions.controls[1], (std::pair<int, CString>(536, L"GL")));
  SetLanguage(1);
  captions = GetDialogCaptions(L"IDD_ADDBUILDING", table);
  EXPECT_EQ(captions.title, CString(L"建物の追加"));
  EXPECT_EQ(captions.controls[0].second, CString(L"敷地"));
  // Puts back the language that the English texts expected elsewhere depend on. The EXPECTs after
  // the switch do not leave the test, so this line is reached even when one of them fails.
  SetLanguage(0);
}

TEST(DialogCaptions, AnEmptyTableStillGivesTheTitle) {
  VelaTestContext context;
  const DlgCaptions captions = GetDialogCaptions(L"IDD_ADDINSTANCE", {});
  EXPECT_EQ(captions.title, CString(L"Add new instances"));
  EXPECT_TRUE(captions.controls.empty());
}

TEST(DialogCaptions, AnUnknownDialogOrControlFailsTheSearch) {
  VelaTestContext context;
  // The expected string is the source text of the failed condition, so renaming `elms` or
  // rewriting that assertion breaks this test although the behaviour stays the same.
  EXPECT_EQ(FailedAssertion([] { GetDialogCaptions(L"IDD_NO_SUCH_DIALOG", {}); }), "elms.size() == 1");
  // The same condition text is expected for a control as for a dialog, so the message alone does
  // not tell which of the two searches failed.
  EXPECT_EQ(FailedAssertion([] {
              GetDialogCaptions(L"IDD_ADDSITE", {{1, L"IDD_NO_SUCH_CONTROL"}});
            }),
            "elms.size() == 1");
}

// The chooser over a model whose sites and buildings are written in descending id order.
class InstChooser : public ::testing::Test {
 protected:
  // GetSTPHelper takes no argument and depends on the open document, so it is asked only after the
  // open has succeeded. A failed ASSERT here keeps the test body from running with a null helper.
  void SetUp() override {
    ASSERT_NE(m_context.OpenDocument(Fixture("explore.ifc")), nullptr);
    m_helper = GetSTPHelper();
  }
  // Gives the ids in row order, so comparing with a vector checks the sorting as well as the
  // contents.
  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (const auto& item : m_chooser.GetItems()) ids.push_back(item.id);
    return ids;
  }
  // Declared first and therefore destroyed last: the chooser goes before the context it was filled
  // from. m_helper is a borrowed pointer that the fixture does not delete.
  VelaTestContext m_context;
  STPIF::STPHelper* m_helper = nullptr;
  CtIfcInstComboBox m_chooser;
};

TEST_F(InstChooser, ListsTheRowsAscendingByFileIdWithTheirDisplayNames) {
  m_chooser.SetEntityType(L"IfcSite", 0);
  EXPECT_EQ(Ids(), (std::vector<int>{3, 9}));
  EXPECT_EQ(m_chooser.GetItems()[0].text, CString(L"IfcSite(#3) North"));
  // Subtypes count, and the type is matched without regard to case.
  m_chooser.SetEntityType(L"ifcwall", 0);
  // Instance 23, the model's column, is the one building element that is missing here; 20 to 22
  // are the plain wall and the two of its subtype.
  EXPECT_EQ(Ids(), (std::vector<int>{20, 21, 22}));
}

TEST_F(InstChooser, SelectsTheGivenIdTheFirstRowForNoneAndNothingForAnUnlistedId) {
  // Both -1 and 0 stand for no given id and select row 0, which is #3. Id 5 does exist in the
  // model, but as a building, so among the sites it selects nothing: row -1 and id -1.
  const struct {
    int given;
    int row;
    int id;
  } cases[] = {{-1, 0, 3}, {0, 0, 3}, {3, 0, 3}, {9, 1, 9}, {5, -1, -1}, {1000, -1, -1}};
  for (const auto& c : cases) {
    // The same chooser is refilled for each case, so a selection must not carry over: after 9 has
    // selected row 1, giving 5 has to clear it.
    m_chooser.SetEntityType(L"IfcSite", c.given);
    EXPECT_EQ(m_chooser.GetSelection(), c.row) << "id " << c.given;
    EXPECT_EQ(m_chooser.GetSelectedId(), c.id) << "id " << c.given;
  }
}

TEST_F(InstChooser, LeavesOutDeletedInstancesAndRefusesATypeWithNoneLeft) {
  // Fills the list while both buildings, 5 and 7, are live, so that the next call has to drop a
  // row that was there before.
  m_chooser.SetEntityType(L"IfcBuilding", 7);
  m_helper->DeleteInstances({m_helper->FindInstanceById(5)});
  m_chooser.SetEntityType(L"IfcBuilding", 7);
  EXPECT_EQ(Ids(), (std::vector<int>{7}));
  m_helper->DeleteInstances({m_helper->FindInstanceById(7)});
  // The refusal has to come before the rows are replaced, because the checks below expect the old
  // list to survive it.
  EXPECT_EQ(ErrorOf([&] { m_chooser.SetEntityType(L"IfcBuilding", 0); }), CString(L"There's no IfcBuilding."));
  // The rows stay as they were.
  EXPECT_EQ(Ids(), (std::vector<int>{7}));
  // The selection survives too, so the chooser still answers 7 although that instance is now
  // deleted. A listed id is therefore no proof that its instance is live.
  EXPECT_EQ(m_chooser.GetSelectedId(), 7);
}

// The context is created but no document is opened. The missing model must be noticed before the
// type is looked for, or the message would be the one about a missing type.
TEST(InstChooserWithoutModel, SaysThatNoIfcFileIsOpen) {
  VelaTestContext context;
  CtIfcInstComboBox chooser;
  EXPECT_EQ(ErrorOf([&] { chooser.SetEntityType(L"IfcSite", 0); }), CString(L"Open a ifc file."));
}

// The creation dialogs' logic with a recording callback.
class CreationLogic : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(m_context.OpenDocument(Fixture("explore.ifc")), nullptr); }
  VelaTestContext m_context;
  // One recorder serves all the dialogs of a test, so its call list also shows the order between
  // them. The logic objects get its address and are locals of the test body, so they are gone
  // before it is.
  RecordingCreator m_creator;
};

TEST_F(CreationLogic, FirstUseShowsTheDefaults) {
  DlgAddSpatialLogic site = DlgAddSpatialLogic::ForSite(&m_creator, 0);
  DlgAddSpatialLogic building = DlgAddSpatialLogic::ForBuilding(&m_creator, 0);
  DlgAddSpatialLogic storey = DlgAddSpatialLogic::ForStorey(&m_creator, 0);
  // The defaults appear only if the settings hold nothing for these sections; a name or level
  // remembered earlier would be shown instead.
  for (DlgAddSpatialLogic* logic : {&site, &building, &storey}) logic->ReadRemembered();
  EXPECT_EQ(site.m_name, CString(L"New Site"));
  EXPECT_FALSE(site.HasNumber());
  EXPECT_EQ(building.m_name, CString(L"New Building"));
  EXPECT_DOUBLE_EQ(building.m_number, 0.0);
  EXPECT_EQ(storey.m_name, CString(L"New Storey"));
  EXPECT_DOUBLE_EQ(storey.m_number, 4000.0);
}

// The storey's default level is 4000 millimetres in the model's length unit, and the level's caption names the
// unit: here the model's unit made the centimetre.
TEST_F(CreationLogic, TheDefaultLevelIsInTheModelsLengthUnitAndItsCaptionNamesIt) {
  // The unit has to change before ReadRemembered, which works out the default: 4000 mm at 10 mm
  // per centimetre gives 400.
  GetSTPHelper()->FindInstanceById(81)->SetEnum(L"Prefix", L"CENTI");
  DlgAddSpatialLogic storey = DlgAddSpatialLogic::ForStorey(&m_creator, 0);
  DlgAddSpatialLogic building = DlgAddSpatialLogic::ForBuilding(&m_creator, 0);
  DlgAddSpatialLogic site = DlgAddSpatialLogic::ForSite(&m_creator, 0);
  storey.ReadRemembered();
  EXPECT_DOUBLE_EQ(storey.m_number, 400.0);
  // Finds a caption by control id, so the checks do not depend on the table's order. An id outside
  // the table gives "none", which shows up plainly in a failed comparison.
  const auto captionOf = [](const DlgAddSpatialLogic& logic, int id) {
    const DlgCaptions captions =
        GetDialogCaptionsWithLengthUnit(logic.GetKind().dlgName, logic.GetCaptionTable(), logic.GetLengthCaptionIds());
    for (const auto& [control, caption] : captions.controls)
      if (control == id) return caption;
    return CString(L"none");
  };
  EXPECT_EQ(captionOf(storey, storey.GetKind().idNumberLabel), CString(L"Level (cm)"));
  // Only the controls listed by GetLengthCaptionIds get the unit added, so the name's caption
  // stays bare.
  EXPECT_EQ(captionOf(storey, storey.GetKind().idNameLabel), CString(L"Name"));
  EXPECT_EQ(captionOf(building, building.GetKind().idNumberLabel), CString(L"GL (cm)"));
  EXPECT_TRUE(site.GetLengthCaptionIds().empty());
}

TEST_F(CreationLogic, OkCallsTheCallbackInItsArgumentOrderThenRemembers) {
  DlgAddSpatialLogic site = DlgAddSpatialLogic::ForSite(&m_creator, 1);
  DlgAddSpatialLogic building = DlgAddSpatialLogic::ForBuilding(&m_creator, 9);
  DlgAddSpatialLogic storey = DlgAddSpatialLogic::ForStorey(&m_creator, 5);
  // FillParents makes the given id the selected parent, and Ok passes that selection on to the
  // callback. All three ids are listed parents here, so they arrive unchanged.
  for (DlgAddSpatialLogic* logic : {&site, &building, &storey}) {
    logic->ReadRemembered();
    logic->FillParents();
  }
  // Ok returns what the callback returned. The recorder hands out 100, 101 and 102 in call order,
  // so each number ties a result to its own call.
  EXPECT_EQ(site.Ok(L"Plot", 0.0), 100);
  EXPECT_EQ(building.Ok(L"Hall", 12.5), 101);
  EXPECT_EQ(storey.Ok(L"Roof", 3200.0), 102);
  EXPECT_EQ(m_creator.m_calls,
            (std::vector<CString>{L"site 1 Plot 0.0", L"building 9 Hall 12.5", L"storey 5 Roof 3200.0"}));
  EXPECT_EQ(storey.m_result, 102);
  // Read back through RegHelper rather than the logic object, which fixes the section and value
  // names. Renaming one would lose what users have stored. The number is kept as m_GL for a
  // building and as m_level for a storey.
  EXPECT_EQ(UTIL::RegHelper::GetStr(L"DlgAddSite", L"m_Name", L""), CString(L"Plot"));
  EXPECT_EQ(UTIL::RegHelper::GetStr(L"DlgAddBuilding", L"m_Name", L""), CString(L"Hall"));
  EXPECT_DOUBLE_EQ(UTIL::RegHelper::GetReal(L"DlgAddBuilding", L"m_GL", 0.0), 12.5);
  EXPECT_DOUBLE_EQ(UTIL::RegHelper::GetReal(L"DlgAddStorey", L"m_level", 0.0), 3200.0);

  // The next opening, the settings read anew, shows what was confirmed.
  DlgAddSpatialLogic again = DlgAddSpatialLogic::ForStorey(&m_creator, 0);
  again.ReadRemembered();
  EXPECT_EQ(again.m_name, CString(L"Roof"));
  EXPECT_DOUBLE_EQ(again.m_number, 3200.0);
}

// A remembered ground level or storey level is shown in the current model's length unit: converted from the unit
// stored with it (its millimetres), or taken as it is when the section stores no unit (settings of earlier
// versions).
TEST_F(CreationLogic, ARememberedLevelIsShownInTheCurrentModelsUnit) {
  // One remembered level and what the dialogs should show for it: stored times the stored unit's
  // millimetres, divided by the millimetres of the model's unit.
  struct Case {
    const char* name;
    const wchar_t* storedUnit;  // millimetres of the stored unit; null: none stored
    const wchar_t* prefix;      // of the current model's unit
    double stored;
    double shown;
  };
  // An empty prefix is the plain metre, so 4000 stored with unit 1 shows as 4000 * 1 / 1000 = 4.
  // Negative levels convert the same way: -2.5 * 10 / 1 = -25. A unit that is no number counts as
  // none, so 3 stays 3 even in a millimetre model.
  const Case cases[] = {
      {"remembered in metres, read in millimetres", L"1000", L"MILLI", 3.0, 3000.0},
      {"remembered in millimetres, read in metres", L"1", L"", 4000.0, 4.0},
      {"remembered in centimetres, read in millimetres", L"10", L"MILLI", -2.5, -25.0},
      {"the same unit", L"1000", L"", 3.0, 3.0},
      {"an old section without the unit", nullptr, L"", 4000.0, 4000.0},
      {"an unreadable unit", L"metres", L"MILLI", 3.0, 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Created inside the loop so that each case has its own settings. A unit written by an earlier
    // case would otherwise still be there for the case that stores none.
    const LIBUNITTEST::TempXdg folders("level-unit");
    SetModelLengthPrefix(GetSTPHelper(), c.prefix);
    for (const wchar_t* section : {L"DlgAddStorey", L"DlgAddBuilding"}) {
      UTIL::RegHelper settings(section);
      // Wrapping one side in CString makes this a comparison of text; two bare wchar_t pointers
      // would be compared by address.
      settings.WriteReal(section == CString(L"DlgAddStorey") ? L"m_level" : L"m_GL", c.stored);
      // Written as text so that the table can also hold an unreadable unit. For null the key is
      // left out altogether, which is not the same as an empty value.
      if (c.storedUnit) settings.Write(L"LengthUnitMillimetres", c.storedUnit);
    }
    DlgAddSpatialLogic storey = DlgAddSpatialLogic::ForStorey(&m_creator, 0);
    DlgAddSpatialLogic building = DlgAddSpatialLogic::ForBuilding(&m_creator, 0);
    storey.ReadRemembered();
    building.ReadRemembered();
    EXPECT_DOUBLE_EQ(storey.m_number, c.shown);
    EXPECT_DOUBLE_EQ(building.m_number, c.shown);
  }
}

// OK remembers the unit the level was typed in: 4000 typed in a millimetre model is 4 in a metre model, and 3
// typed in a metre model is 3000 in a millimetre one.
TEST_F(CreationLogic, ALevelTypedInOneUnitIsTheSameLengthInAnother) {
  const LIBUNITTEST::TempXdg folders("level-typed");
  // Confirms a level under one unit, switches the model's unit, then reads the level with a new
  // logic object, so the value can only travel through the settings. Ok takes the name and number
  // as arguments, so ReadRemembered is not needed before it.
  const auto typeThenReopen = [this](const wchar_t* typedIn, double typed, const wchar_t* readIn) {
    SetModelLengthPrefix(GetSTPHelper(), typedIn);
    DlgAddSpatialLogic storey = DlgAddSpatialLogic::ForStorey(&m_creator, 0);
    storey.FillParents();
    storey.Ok(L"Level", typed);
    SetModelLengthPrefix(GetSTPHelper(), readIn);
    DlgAddSpatialLogic again = DlgAddSpatialLogic::ForStorey(&m_creator, 0);
    again.ReadRemembered();
    return again.m_number;
  };
  EXPECT_DOUBLE_EQ(typeThenReopen(L"MILLI", 4000.0, L""), 4.0);
  EXPECT_DOUBLE_EQ(typeThenReopen(L"", 3.0, L"MILLI"), 3000.0);
  // With the same unit both times the factor cancels out: 320 * 10 / 10 = 320.
  EXPECT_DOUBLE_EQ(typeThenReopen(L"CENTI", 320.0, L"CENTI"), 320.0);
}

// No site has id 1234, so FillParents leaves nothing selected. Ok does not refuse this; it calls
// the callback with -1, and dealing with a missing parent is left to the callback.
TEST_F(CreationLogic, AnUnlistedParentPassesMinusOne) {
  DlgAddSpatialLogic building = DlgAddSpatialLogic::ForBuilding(&m_creator, 1234);
  building.FillParents();
  building.Ok(L"B", 0.0);
  EXPECT_EQ(m_creator.m_calls, (std::vector<CString>{L"building -1 B 0.0"}));
}

// Ok must call the callback before it writes any setting and must let the thrown CString through;
// otherwise a failed creation would be remembered as if it had been confirmed.
TEST_F(CreationLogic, AThrowingCallbackRemembersNothingAndReachesTheOpener) {
  m_creator.m_throw = L"There's no IfcSite.";
  DlgAddSpatialLogic building = DlgAddSpatialLogic::ForBuilding(&m_creator, 0);
  building.FillParents();
  EXPECT_THROW(building.Ok(L"Hall", 7.0), CString);
  // The default "unset" comes back only when the value does not exist. The level is read as text
  // for the same reason, since a numeric default could be mistaken for a stored number.
  EXPECT_EQ(UTIL::RegHelper::GetStr(L"DlgAddBuilding", L"m_Name", L"unset"), CString(L"unset"));
  EXPECT_EQ(UTIL::RegHelper::GetStr(L"DlgAddBuilding", L"m_GL", L"unset"), CString(L"unset"));
}

TEST_F(CreationLogic, AModelWithoutTheParentTypeRefusesTheStart) {
  STPIF::STPHelper* helper = GetSTPHelper();
  helper->DeleteInstances(InstancesOf(helper, L"IfcSite"));
  // Setting up the logic object succeeds even without a site; the refusal comes from FillParents,
  // so an opener has to be ready for the error there.
  DlgAddSpatialLogic building = DlgAddSpatialLogic::ForBuilding(&m_creator, 0);
  EXPECT_EQ(ErrorOf([&] { building.FillParents(); }), CString(L"There's no IfcSite."));
}

// A progress sink that records the fractions.
class RecordingProgress : public UTIL::ProgressBarIF1 {
 public:
  // The fraction comes in by non-const reference; it is copied and left unchanged, so recording
  // does not influence the caller.
  void ProgressBarIF1_SetPos(double& fraction) override { m_fractions.push_back(fraction); }
  void ProgressBarIF1_SetMessage(const CString&) override {}
  bool ProgressBarIF1_IsFlagSet() override { return false; }
  void ProgressBarIF1_SetFlag() override {}
  std::vector<double> m_fractions;
};

// The explorer's listing over the fixture model.
class ExploreListing : public ::testing::Test {
 protected:
  // Opens the file through STPHelper directly, with no application document, so the listing is
  // tested on the STEP layer alone.
  void SetUp() override {
    m_helper.reset(STPIF::STPHelper::Open(Fixture("explore.ifc"), nullptr, nullptr, nullptr));
    ASSERT_TRUE(m_helper);
    m_sub = std::make_unique<StepExploreSub>(m_helper.get(), &m_progress);
  }
  // The fixture owns the model and lends it to m_sub together with m_progress. The order of the
  // members matters: m_sub is destroyed first, while both are still alive.
  std::unique_ptr<STPIF::STPHelper> m_helper;
  RecordingProgress m_progress;
  std::unique_ptr<StepExploreSub> m_sub;
};

// The types in deleteTypes are removed before listing, and entries are the expected "Type(count)"
// texts in order. The name also becomes part of the test's name, so it may hold only letters,
// digits and underscores.
struct ListingCase {
  const char* name;
  std::vector<CString> filter;
  std::vector<CString> deleteTypes;
  std::vector<CString> entries;
};

class ExploreTypeList : public ExploreListing, public ::testing::WithParamInterface<ListingCase> {};

TEST_P(ExploreTypeList, CountsTheLiveInstancesOfEachType) {
  // InstancesOf has to include subtypes: the empty_model case names only general types such as
  // IfcRoot and still expects nothing to be left.
  for (const CString& type : GetParam().deleteTypes) m_helper->DeleteInstances(InstancesOf(m_helper.get(), type));
  EXPECT_EQ(m_sub->GetEntityTypeList(GetParam().filter), GetParam().entries) << GetParam().name;
}

// Filters may overlap and are added up one by one: IfcWall finds 1 wall and 2 standard cases, then
// IfcWallStandardCase finds the same 2 again, giving 4. Entries go by an instance's own type, not
// the filter's, and a type with no live instance gets no entry, not a zero.
INSTANTIATE_TEST_SUITE_P(Cases, ExploreTypeList,
                         ::testing::Values(
                             // Ordinal order: upper case before lower case ("IfcSIUnit" before "IfcSite").
                             ListingCase{"whole_model",
                                         {},
                                         {},
                                         {L"IfcAxis2Placement3D(1)", L"IfcBuilding(2)", L"IfcCartesianPoint(1)",
                                          L"IfcColumn(1)", L"IfcGeometricRepresentationContext(1)", L"IfcProject(1)",
                                          L"IfcSIUnit(1)", L"IfcSite(2)", L"IfcUnitAssignment(1)", L"IfcWall(1)",
                                          L"IfcWallStandardCase(2)"}},
                             ListingCase{"deleted_left_out",
                                         {},
                                         {L"IfcBuilding", L"IfcWallStandardCase"},
                                         {L"IfcAxis2Placement3D(1)", L"IfcCartesianPoint(1)", L"IfcColumn(1)",
                                          L"IfcGeometricRepresentationContext(1)", L"IfcProject(1)", L"IfcSIUnit(1)",
                                          L"IfcSite(2)", L"IfcUnitAssignment(1)", L"IfcWall(1)"}},
                             ListingCase{"empty_model",
                                         {},
                                         {L"IfcRoot", L"IfcRepresentationItem", L"IfcRepresentationContext",
                                          L"IfcUnitAssignment", L"IfcNamedUnit"},
                                         {}},
                             ListingCase{"filter_counts_twice",
                                         {L"IfcWall", L"IfcWallStandardCase"},
                                         {},
                                         {L"IfcWall(1)", L"IfcWallStandardCase(4)"}},
                             ListingCase{"filter_of_a_supertype",
                                         {L"IfcBuildingElement"},
                                         {},
                                         {L"IfcColumn(1)", L"IfcWall(1)", L"IfcWallStandardCase(2)"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExploreListing, ASupertypeGroupsItsSubtypesInstancesNumberedInLoadOrder) {
  // The second argument becomes the group's name as it stands. Its "(0)" is not compared with the
  // four instances found.
  PSET::PropertySet* group = m_sub->GetInstanceList(L"IfcBuildingElement", L"IfcBuildingElement(0)");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetName(), CString(L"IfcBuildingElement(0)"));
  EXPECT_EQ(group->GetData(), nullptr);
  std::vector<CString> names;
  std::vector<std::int64_t> ids;
  for (PSET::Property* child : group->GetProperties()) {
    names.push_back(child->GetName());
    // The cast is not checked at run time; it relies on each child carrying its Instance as data.
    // The group itself carries null, so code that walks the tree must tell the two apart.
    ids.push_back(static_cast<STPIF::Instance*>(child->GetData())->GetId());
    EXPECT_EQ(child->GetParent(), group);
  }
  // Children are named after the requested type, not their own, so a wall appears as
  // IfcBuildingElement. The number in brackets counts from 0 and the file id follows the #.
  EXPECT_EQ(names, (std::vector<CString>{L"IfcBuildingElement(0)   #20", L"IfcBuildingElement(1)   #21",
                                         L"IfcBuildingElement(2)   #22", L"IfcBuildingElement(3)   #23"}));
  EXPECT_EQ(ids, (std::vector<std::int64_t>{20, 21, 22, 23}));
  // Progress: 0, then i / n per instance, then 0.
  EXPECT_EQ(m_progress.m_fractions, (std::vector<double>{0.0, 0.0, 0.25, 0.5, 0.75, 0.0}));
}

TEST_F(ExploreListing, OnlyTheLastGroupLivesAndDeletedInstancesAreLeftOut) {
  // This group is dropped unread: a pointer from an earlier call must not be used after the next
  // one.
  m_sub->GetInstanceList(L"IfcWall", L"IfcWall(1)");
  m_helper->DeleteInstances({m_helper->FindInstanceById(21)});
  PSET::PropertySet* group = m_sub->GetInstanceList(L"IfcWall", L"IfcWall(0)");
  ASSERT_EQ(group->GetProperties().size(), 2u);
  // The numbers close up after a deletion: without #21, instance #22 moves from 2 to 1. The
  // bracketed number is a position, not a lasting key; only the id after # identifies the
  // instance.
  EXPECT_EQ(group->GetProperties()[1]->GetName(), CString(L"IfcWall(1)   #22"));
}

// Every shared model: the count of each entry equals the number of live instances of exactly that entity that
// the STEP layer's own search by entity finds.
TEST(ExploreSharedModels, CountEveryTypeAsTheReadersSearchDoes) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // With the error_code argument a missing folder gives an empty range instead of an exception, so
  // it ends at the check below just like a folder without .ifc files. The extension is matched
  // with its case.
  for (const auto& entry : std::filesystem::directory_iterator(SharedData() / "ifc", error))
    if (entry.path().extension() == ".ifc") files.push_back(entry.path());
  KESTREL_REQUIRE(!files.empty(), "the shared IFC models (../shared/data/ifc)");
  for (const std::filesystem::path& file : files) {
    std::unique_ptr<STPIF::STPHelper> helper(
        STPIF::STPHelper::Open(PLATFORM::FromNativePath(file.string()), nullptr, nullptr, nullptr));
    ASSERT_TRUE(helper) << file;
    // Listing works without a progress sink, so null is passed here.
    StepExploreSub sub(helper.get(), nullptr);
    size_t total = 0;
    for (const CString& entry : sub.GetEntityTypeList({})) {
      // For "IfcWall(12)" the bracket is at 7: Left(7) gives "IfcWall" and Mid(8) gives "12)",
      // where stoi stops at the closing bracket.
      const int open = entry.Find(L'(');
      const CString name = entry.Left(open);
      const int count = std::stoi(std::wstring(entry.Mid(open + 1).GetString()));
      EXPECT_EQ(static_cast<size_t>(count), helper->GetDataInstMgr()->FindInstances(name, false).size())
          << file << " " << PLATFORM::WideToUtf8(name.View());
      total += static_cast<size_t>(count);
    }
    // The loop above checks only the types that were listed. Comparing the sum with all live
    // instances also catches a type missing from the listing or an instance counted twice. Null
    // entries are skipped before IsDeleted is asked.
    size_t live = 0;
    for (const auto& [sdai, instance] : helper->GetDataInstMgr()->GetInstances())
      live += instance && !instance->IsDeleted();
    EXPECT_EQ(total, live) << file;
  }
}

TEST(AboutTexts, TitleVersionBuildDateAndOneToolPerLine) {
  // The title is expected to begin with a space, which belongs to the text.
  const AboutTexts texts = MakeAboutTexts(L"Kestrel", L"0.4.0");
  EXPECT_EQ(texts.title, CString(L" Kestrel 0.4.0"));
  EXPECT_EQ(texts.version, CString(L"0.4.0"));
  EXPECT_EQ(texts.buildDate.Find(L"Build date ["), 0);
  EXPECT_EQ(texts.buildDate.Right(1), CString(L"]"));
  // Open CASCADE must start right after the first line break, two characters long, and so open the
  // second line. If neither text were found, this would compare -1 with 1 and still fail.
  EXPECT_EQ(texts.tools.Find(L"Open CASCADE"), texts.tools.Find(L"\r\n") + 2);
  EXPECT_EQ(texts.tools.Right(2), CString(L"\r\n"));
  // Only the major version is fixed, so a newer wxWidgets 3 release does not break the test.
  EXPECT_NE(texts.tools.Find(L"wxWidgets 3."), -1);
}

}  // namespace
