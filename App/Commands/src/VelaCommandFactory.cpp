// The factory of the application's commands: finding a row by name, and the parameters of one call.
#include "App/VelaCommandFactory.h"

#include <wx/docview.h>

#include <algorithm>

#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaCommandAnalysis.h"
#include "App/VelaCommandAppDialogs.h"
#include "App/VelaCommandAppEditUndoRedo.h"
#include "App/VelaCommandAppFile.h"
#include "App/VelaCommandAppFileExport.h"
#include "App/VelaCommandAppFileExportImage.h"
#include "App/VelaCommandAppUnitTest.h"
#include "App/VelaCommandAppWindow.h"
#include "App/VelaCommandIfcDialogs.h"
#include "App/VelaCommandIfcEditDelete.h"
#include "App/VelaCommandIfcElements.h"
#include "App/VelaCommandIfcHyperLink.h"
#include "App/VelaCommandIfcSpatial.h"
#include "App/VelaCommandManageOption.h"
#include "App/VelaCommandMeasure.h"
#include "App/VelaCommandMgr.h"
#include "App/VelaCommandPropertyGrid.h"
#include "App/VelaCommandViewCreate.h"
#include "App/VelaCommandViewFilter.h"
#include "App/VelaCommandViewSearch.h"
#include "App/VelaCommandViewView.h"
#include "App/VelaCommandWindowZoom.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVViewIF.h"
#include "Lib3d/Pset/Property.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "LibStepcode/Instance.h"

// Turns a command name and the parameters of one call into a command object. GetVelaCommandFactory
// holds a single table of rows, each pairing a name with a builder; Find picks the row, and the
// builder is given the Call. Many builders just construct their command. Others look at the Call
// first: they add parameters the caller left out, turn STEP ids into instances, throw when the
// user cancels or no suitable view is active, or do the work on the spot and return null instead
// of a command.
VelaCommandFactory::Call::Call(VelaCommandMgr& commandMgr, CString name, std::vector<PSET::Property*> parameters)
    : m_commandMgr(commandMgr), m_name(std::move(name)), m_parameters(std::move(parameters)) {}

// Parameters added by a builder are destroyed with the call, so the call has to be kept until the
// command has finished reading them.
VelaCommandFactory::Call::~Call() = default;

// The call owns what is added here, through m_added, while the parameters given to the constructor
// stay plain pointers that it does not delete. m_parameters lists both kinds in one sequence, the
// added ones at the end.
void VelaCommandFactory::Call::AddParameter(std::unique_ptr<PSET::Property> parameter) {
  // The raw pointer has to be taken first: after the move on the next line the unique_ptr is null.
  m_parameters.push_back(parameter.get());
  m_added.push_back(std::move(parameter));
}

VelaCommandFactory::VelaCommandFactory(std::vector<Row> rows) : m_rows(std::move(rows)) {}

// Searches the rows in table order without regard to case, so "_cmdundo" finds "_CmdUndo". If two
// rows shared a name, the earlier one would win and the later one could not be reached. The result
// points into m_rows and lives as long as the factory; an unknown name gives null, which the
// caller has to test.
const VelaCommandFactory::Row* VelaCommandFactory::Find(const CString& name) const {
  for (const Row& row : m_rows) {
    if (row.name.CompareNoCase(name) == 0) return &row;
  }
  return nullptr;
}

namespace {

// The live instances the call's parameters name by STEP id (each parameter an integer: assertion "id").
std::vector<STPIF::Instance*> NamedInstances(const VelaCommandFactory::Call& call) {
  std::vector<STPIF::Instance*> instances = getInstFromParam(call.GetParameters());
  // Dropping the null entries lets callers use the pointers directly, but the list can then be
  // shorter than the parameter list, or empty although parameters were given.
  std::erase(instances, nullptr);
  return instances;
}

// Whether the call's parameters are STEP ids (all integers, at least one), which answer a selection query with
// their instances.
bool IdsAnswer(const VelaCommandFactory::Call& call) {
  const std::vector<PSET::Property*>& parameters = call.GetParameters();
  // The test for an empty list is needed because all_of is true for an empty range, and a call
  // without parameters would then count as answered. Parameters 12 and 15 give true; 12 and a
  // string give false, as does no parameter at all.
  return !parameters.empty() && std::all_of(parameters.begin(), parameters.end(), [](PSET::Property* p) {
    return dynamic_cast<PSET::PropertyInt*>(p) != nullptr;
  });
}

// The row of a command built without looking at the call.
template <class Command>
VelaCommandFactory::Build Builds() {
  // The command is made anew when the builder runs, not when the table is set up. Command must
  // have a default constructor; one that needs arguments, or a look at the call, needs a lambda of
  // its own in the table.
  return [](VelaCommandFactory::Call&) -> std::unique_ptr<COMMAND::CommandA> { return std::make_unique<Command>(); };
}

}  // namespace

// The table is built once, on the first call, and the reference stays valid until the program
// ends. Code that runs a builder must accept a null result: the hot spot row, and the regeneration
// row when given ids, have already done their work by then.
const VelaCommandFactory& GetVelaCommandFactory() {
  // The rows join as their commands are written; until then their names end as names without a command do.
  static const VelaCommandFactory factory({
      {L"_CmdUndo", Builds<VelaCommandAppEditUndo>()},
      {L"_CmdRedo", Builds<VelaCommandAppEditRedo>()},
      {L"_CmdUndoMark", Builds<VelaCommandAppEditUndoMark>()},
      {L"_CmdExportAsSTL", Builds<VelaCommandAppFileExportSTL>()},
      {L"_CmdExportAsOBJ", Builds<VelaCommandAppFileExportOBJ>()},
      {L"_CmdExportAsFBX", Builds<VelaCommandAppFileExportFBX>()},
      {L"_CmdExportAsCSV",
       [](VelaCommandFactory::Call& call) -> std::unique_ptr<COMMAND::CommandA> {
         // Without a title, the active view must be a table view, whose name answers.
         if (call.GetParameters().empty()) {
           // A missing context is treated like a missing view, so both end in the same message on
           // the line after next.
           VelaAppContextIF* context = GetVelaAppContext();
           wxView* active = context ? context->GetActiveMVView() : nullptr;
           if (!active) throw VelaException(L"Open a ifc file.");
           // wxView and VelaMVViewIF are cast across at run time, so a view that does not
           // implement the interface gives null. Its title is then empty, and it ends in the same
           // exception as a table view without a name.
           const auto* table = dynamic_cast<const VelaMVViewIF*>(active);
           const CString title = table ? table->VelaMVViewIF_GetTableName() : CString();
           if (title.IsEmpty()) throw VelaException(L"Make a quantity view active.");
           // From here on the call looks as if the caller had passed the title itself.
           call.AddParameter(std::make_unique<PSET::PropertyStr>(nullptr, L"", title));
         }
         return std::make_unique<VelaCommandAppFileExportCSV>();
       }},
      {L"_CmdExportAsImage",
       [](VelaCommandFactory::Call& call) -> std::unique_ptr<COMMAND::CommandA> {
         // The view and the file name after the given parameters: a run from the ribbon answers both with them.
         call.AddParameter(std::make_unique<PSET::PropertyPtr>(nullptr, L"", nullptr));
         // Both values are appended even when the caller gave parameters, and they go behind
         // those, so the caller's own keep their positions. The pointer for the view comes before
         // the string for the file name.
         call.AddParameter(std::make_unique<PSET::PropertyStr>(nullptr, L"", L""));
         return std::make_unique<VelaCommandAppFileExportImage>();
       }},
      {L"_CmdFileOpen",
       [](VelaCommandFactory::Call& call) -> std::unique_ptr<COMMAND::CommandA> {
         // Without a file named, the open dialog asks for one.
         if (call.GetParameters().empty()) {
           CString path;
           // Leaving the dialog without a file ends the call by exception before any command
           // object exists. Otherwise the dialog has written the chosen file into path, which
           // becomes the call's only parameter.
           if (!ShowDlgFileOpenSave(path)) throw VelaExceptionCanceled();
           call.AddParameter(std::make_unique<PSET::PropertyStr>(nullptr, L"", path));
         }
         return std::make_unique<VelaCommandAppFileOpen>();
       }},
      {L"_CmdFileSave", Builds<VelaCommandAppFileSave>()},
      {L"_CmdFileCloseAll", Builds<VelaCommandAppFileCloseAll>()},
      {L"_CmdFileImport", Builds<VelaCommandAppFileImport>()},
      {L"_CmdHelp", Builds<VelaCommandAppFileHelp>()},
      {L"_CmdWindowCascade", Builds<VelaCommandAppWindowCascade>()},
      {L"_CmdWindowTileHorz", Builds<VelaCommandAppWindowTileHorz>()},
      {L"_CmdWindowTileVert", Builds<VelaCommandAppWindowTileVert>()},
      {L"_CmdViewTreeNodesExpand", Builds<VelaCommandViewTreeNodesExpand>()},
      {L"_CmdViewTreeNodesCollapse", Builds<VelaCommandViewTreeNodesExpand>()},
      {L"_CmdView3D", Builds<VelaCommandViewView3d>()},
      {L"_CmdOption", Builds<VelaCommandManageOption>()},
      {L"_CmdAddInManager", Builds<VelaCommandManageAddInManager>()},
      {L"_CmdDispDocPane", Builds<VelaCommandAppDispDocPane>()},
      {L"_CmdDispSetting", Builds<VelaCommandAppDisplaySetting>()},
      {L"_CmdIfcHeaders", Builds<VelaCommandIfcHeaders>()},
      {L"_CmdIFCExplore",
       [](VelaCommandFactory::Call&) -> std::unique_ptr<COMMAND::CommandA> {
         // The pane owner is looked up for each call rather than when the table is built, because
         // the table outlives a single call. Without a context the command gets null and passes
         // that on to its dialog.
         VelaAppContextIF* context = GetVelaAppContext();
         return std::make_unique<VelaCommandIfcExplore>(context ? context->GetPropertiesPaneOwner() : nullptr);
       }},
      {L"_CmdIFCAddInstance", Builds<VelaCommandIfcCreateAddInstance>()},
      {L"_CmdDelete",
       [](VelaCommandFactory::Call& call) -> std::unique_ptr<COMMAND::CommandA> {
         // A non-empty list makes the delete command mark its selection query as answered. An
         // empty one leaves the query open, so the user is asked to pick. That happens without
         // parameters, when one of them is not an integer, and also when all the ids name nothing.
         return std::make_unique<VelaCommandIfcModifyDelete>(IdsAnswer(call) ? NamedInstances(call)
                                                                             : std::vector<STPIF::Instance*>{});
       }},
      {L"_CmdDeleteUnitTest", Builds<VelaCommandIfcModifyDeleteUnitTest>()},
      {L"_CmdUnitTest", Builds<VelaCommandAppUnitTestTestAll>()},
      {L"_CmdSaveAsImageBatch", Builds<VelaCommandAppFileExportImageBatch>()},
      {L"_CmdVersionInfo", Builds<VelaCommandAppVersionInfo>()},
      {L"_CmdHotSpot",
       [](VelaCommandFactory::Call&) -> std::unique_ptr<COMMAND::CommandA> {
         // The action runs inside the builder, so there is no command left to return.
         RunHotSpot();
         return nullptr;
       }},
      {L"_CmdCommandList", Builds<VelaCommandManageCmdList>()},
      {L"_CmdVarList", Builds<VelaCommandManageVarList>()},
      {L"_CmdCreateIfcSite", Builds<VelaCommandIfcSite>()},
      {L"_CmdCreateIfcBuilding", Builds<VelaCommandIfcBuilding>()},
      {L"_CmdCreateIfcBuildingStorey", Builds<VelaCommandIfcBuildingStorey>()},
      {L"_CmdCreateIfcGrid", Builds<VelaCommandIfcCreateGrid>()},
      {L"_CmdCreateBeam", Builds<VelaCommandIfcCreateBeam>()},
      {L"_CmdCreateColumn", Builds<VelaCommandIfcCreateColumn>()},
      {L"_CmdCreateFooting", Builds<VelaCommandIfcCreatePointOnly>()},
      {L"_CmdCreateSlab", Builds<VelaCommandIfcCreatePointOnly>()},
      {L"_CmdCreateWall", Builds<VelaCommandIfcCreatePointOnly>()},
      {L"_CmdEditSelectAll", Builds<VelaCommandAppEditSelectAll>()},
      {L"_CmdViewChange", Builds<VelaCommandViewViewDirection>()},
      {L"_CmdProjChange", Builds<VelaCommandViewViewProjection>()},
      {L"_CmdShadeModeChange", Builds<VelaCommandViewViewShadeMode>()},
      {L"_CmdViewDiv", Builds<VelaCommandViewViewDivideViewPort>()},
      {L"_CmdViewPlan", Builds<VelaCommandViewViewPlan>()},
      {L"_CmdViewElevation", Builds<VelaCommandViewViewElevation>()},
      {L"_CmdViewSection", Builds<VelaCommandViewViewSection>()},
      {L"_CmdZoom",
       [](VelaCommandFactory::Call& call) -> std::unique_ptr<COMMAND::CommandA> {
         // Uses the same choice as the delete row: a single parameter that is not an integer is
         // enough to pass an empty list, even if the others are valid ids.
         return std::make_unique<VelaCommandViewViewZoom>(IdsAnswer(call) ? NamedInstances(call)
                                                                          : std::vector<STPIF::Instance*>{});
       }},
      {L"_CmdZoomWindow", Builds<VelaCommandWindowZoom>()},
      {L"_CmdClipPlaneAdd", Builds<VelaCommandViewViewClipPlaneAdd>()},
      {L"_CmdViewSearch", Builds<VelaCommandViewSearch>()},
      {L"_CmdCollisionDetection", Builds<VelaCommandCollisionDetection>()},
      {L"_CmdShowInforAbout3DMeshes", Builds<VelaCommandDebugShowInforAbout3DMeshes>()},
      {L"_CmdViewQuantity", Builds<VelaCommandViewQuantity>()},
      {L"_CmdSaveTakeOffAllAsUnitTest", Builds<VelaCommandSaveTakeOffAllAsUnitTest>()},
      {L"_CmdViewID", Builds<VelaCommandMeasureID>()},
      {L"_CmdViewDist", Builds<VelaCommandMeasureDist>()},
      {L"_CmdViewAngle", Builds<VelaCommandMeasureAngle>()},
      {L"_CmdFilter", Builds<VelaCommandViewViewFilter>()},
      {L"_CmdRedraw", Builds<VelaCommandViewViewRedraw>()},
      {L"_CmdRegen",
       [](VelaCommandFactory::Call& call) -> std::unique_ptr<COMMAND::CommandA> {
         // Only the form without parameters goes through a command object; the form with ids works
         // directly and returns null.
         if (call.GetParameters().empty()) return std::make_unique<VelaCommandViewViewRegen>();
         // The instances the ids name, made again at once; ids that all name nothing make nothing again.
         const std::vector<STPIF::Instance*> instances = NamedInstances(call);
         // The test keeps an empty list away from RegenInstances. Unlike the delete and zoom rows,
         // this one does not ask IdsAnswer first, so its parameters have to be integers.
         if (!instances.empty()) RegenInstances(instances);
         return nullptr;
       }},
      {L"_CmdHyperLink",
       [](VelaCommandFactory::Call& call) -> std::unique_ptr<COMMAND::CommandA> {
         // Without an id, the one selected instance answers.
         if (call.GetParameters().empty()) {
           const std::vector<STPIF::Instance*> selected = GetSelectedInstances();
           // With no selection or several instances nothing is added, and the command starts
           // without an id. If #42 alone is selected, the call continues as if 42 had been passed.
           if (selected.size() == 1) {
             call.AddParameter(
                 std::make_unique<PSET::PropertyInt>(nullptr, L"", static_cast<int>(selected.front()->GetId())));
           }
         }
         return std::make_unique<VelaCommandIfcModifyHyperLink>();
       }},
      {L"_CmdPropertyGridNodesExpand", Builds<VelaCommandPropertyGridNodesExpand>()},
      {L"_CmdPropertyGridNodesCollapse", Builds<VelaCommandPropertyGridNodesExpand>()},
      {L"_CmdPropertyGridGroupPropertySelect", Builds<VelaCommandAppPropertyGridGroupPropertySelect>()},
      {L"_CmdPropertyGridGroupPropertySelectNULL", Builds<VelaCommandAppPropertyGridGroupPropertySelectNULL>()},
      {L"_CmdPropertyGridGroupPropertyNew", Builds<VelaCommandAppPropertyGridGroupPropertySelectNew>()},
      {L"_CmdPropertyGridGroupPropertyAddPrimitiveToList",
       Builds<VelaCommandAppPropertyGridGroupPropertySelectAddPrimitiveToList>()},
      {L"_CmdPropertyGridGroupPropertyRemoveFromTheList",
       Builds<VelaCommandAppPropertyGridGroupPropertyRemoveFromTheList>()},
      {L"_CmdPropertyGridGroupPropertyDelete", Builds<VelaCommandAppPropertyGridGroupPropertyDelete>()},
      {L"_CmdPropertyGridGroupPropertyChangeSelectType",
       Builds<VelaCommandAppPropertyGridGroupPropertyChangeSelectType>()},
      {L"_CmdPropertyGridGroupPropertyCopyTypeName",
       [](VelaCommandFactory::Call&) -> std::unique_ptr<COMMAND::CommandA> {
         // This row and the next build the same class; only the string given to the constructor
         // tells them apart.
         return std::make_unique<VelaCommandAppPropertyGridGroupPropertyCopy>(L"TypeName?");
       }},
      {L"_CmdPropertyGridGroupPropertyCopyDescription",
       [](VelaCommandFactory::Call&) -> std::unique_ptr<COMMAND::CommandA> {
         return std::make_unique<VelaCommandAppPropertyGridGroupPropertyCopy>(L"Description?");
       }},
  });
  return factory;
}
