// The factory of the application's commands: finding a row by name, and the parameters of one call.
#include "App/VelaCommandFactory.h"

#include "App/VelaAppContextIF.h"
#include "App/VelaCommandAppEditUndoRedo.h"
#include "App/VelaCommandAppFileExport.h"
#include "App/VelaCommandIfcDialogs.h"
#include "App/VelaCommandPropertyGrid.h"
#include "Lib3d/Pset/Property.h"

VelaCommandFactory::Call::Call(VelaCommandMgr& commandMgr, CString name, std::vector<PSET::Property*> parameters)
    : m_commandMgr(commandMgr), m_name(std::move(name)), m_parameters(std::move(parameters)) {}

VelaCommandFactory::Call::~Call() = default;

void VelaCommandFactory::Call::AddParameter(std::unique_ptr<PSET::Property> parameter) {
  m_parameters.push_back(parameter.get());
  m_added.push_back(std::move(parameter));
}

VelaCommandFactory::VelaCommandFactory(std::vector<Row> rows) : m_rows(std::move(rows)) {}

const VelaCommandFactory::Row* VelaCommandFactory::Find(const CString& name) const {
  for (const Row& row : m_rows) {
    if (row.name.CompareNoCase(name) == 0) return &row;
  }
  return nullptr;
}

namespace {

// The row of a command built without looking at the call.
template <class Command>
VelaCommandFactory::Build Builds() {
  return [](VelaCommandFactory::Call&) -> std::unique_ptr<COMMAND::CommandA> { return std::make_unique<Command>(); };
}

}  // namespace

const VelaCommandFactory& GetVelaCommandFactory() {
  // The rows join as their commands are written; until then their names end as names without a command do.
  static const VelaCommandFactory factory({
      {L"_CmdUndo", Builds<VelaCommandAppEditUndo>()},
      {L"_CmdRedo", Builds<VelaCommandAppEditRedo>()},
      {L"_CmdUndoMark", Builds<VelaCommandAppEditUndoMark>()},
      {L"_CmdExportAsSTL", Builds<VelaCommandAppFileExportSTL>()},
      {L"_CmdExportAsOBJ", Builds<VelaCommandAppFileExportOBJ>()},
      {L"_CmdExportAsFBX", Builds<VelaCommandAppFileExportFBX>()},
      {L"_CmdIFCExplore",
       [](VelaCommandFactory::Call&) -> std::unique_ptr<COMMAND::CommandA> {
         VelaAppContextIF* context = GetVelaAppContext();
         return std::make_unique<VelaCommandIfcExplore>(context ? context->GetPropertiesPaneOwner() : nullptr);
       }},
      {L"_CmdIFCAddInstance", Builds<VelaCommandIfcCreateAddInstance>()},
      {L"_CmdEditSelectAll", Builds<VelaCommandAppEditSelectAll>()},
      {L"_CmdPropertyGridNodesExpand", Builds<VelaCommandPropertyGridNodesExpand>()},
      {L"_CmdPropertyGridNodesCollapse", Builds<VelaCommandPropertyGridNodesExpand>()},
      {L"_CmdPropertyGridGroupPropertyCopyTypeName",
       [](VelaCommandFactory::Call&) -> std::unique_ptr<COMMAND::CommandA> {
         return std::make_unique<VelaCommandAppPropertyGridGroupPropertyCopy>(L"TypeName?");
       }},
      {L"_CmdPropertyGridGroupPropertyCopyDescription",
       [](VelaCommandFactory::Call&) -> std::unique_ptr<COMMAND::CommandA> {
         return std::make_unique<VelaCommandAppPropertyGridGroupPropertyCopy>(L"Description?");
       }},
  });
  return factory;
}
