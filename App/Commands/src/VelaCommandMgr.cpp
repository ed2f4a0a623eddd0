// The application's command manager: the checks of a command name and the run of its command.
#include "App/VelaCommandMgr.h"

#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaAppDefinitions.h"
#include "App/VelaCommandFactory.h"
#include "App/VelaDbDocumentMgr.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Util/Resources.h"
#include "Lib3d/XmlIFXml/XmlIF.h"
#include "LibPlatform/Unattended.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"

VelaCommandMgr::VelaCommandMgr(COMMAND::CommandMgrIFFrm* frame, COMMAND::CommandMgrIFDoc* document,
                               COMMAND::CommandMgrIFView* view, const VelaCommandFactory* factory)
    : COMMAND::CommandMgr(ReadCommandTable(), frame, document, view),
      m_pFactory(factory ? factory : &GetVelaCommandFactory()) {}

VelaCommandMgr::~VelaCommandMgr() = default;

void VelaCommandMgr::SetFactory(const VelaCommandFactory* factory) {
  m_pFactory = factory ? factory : &GetVelaCommandFactory();
}

std::unique_ptr<XMLIF::Element> VelaCommandMgr::ReadCommandTable() {
  RegisterVelaAppResources();
  return XMLIF::ReadFromXmlStr(UTIL::GetText(kCommandTableId).GetString());
}

bool VelaCommandMgr::RunCommand(const CString& name, const std::vector<PSET::Property*>& parameters, Echo echo) {
  VelaAppContextIF* context = GetVelaAppContext();
  // A command would take the focus from the property being edited and lose what was typed into it. A program's
  // call is refused rather than answered as if the command had run: naming the edit by the pane's gate when
  // something was typed, else saying that a property is being edited.
  if (context && context->IsPropertyBeingEdited()) {
    if (!PLATFORM::IsUnattended()) return false;
    context->SettlePaneEdits(nullptr);
    throw VelaException((L"The command \"" + name +
                         L"\" is not run: a property of the properties pane is being edited. End the edit first.")
                            .GetString());
  }
  if (echo == Echo::kPrint) PrintMessage(name);

  const CommandDef* definition = FindCommandDef(name);
  if (!definition) throw VelaNotFoundCommand(name);
  if (definition->GetType() == CommandDef::kTypeDocument && !(context && context->GetActiveVelaMVDoc())) {
    throw VelaCommandNotOpenDocument(name);
  }

  VelaCommandFactory::Call call(*this, GetNameFromAlias(name), parameters);
  const VelaCommandFactory::Row* row = m_pFactory->Find(call.GetName());
  if (!row) {
    CString text;
    text.Format(L"\"%s\" Command", call.GetName().GetString());
    throw VelaNotFoundCommand(text);
  }
  std::unique_ptr<COMMAND::CommandA> command = row->build(call);
  if (!command) return true;
  m_running.push_back(call.GetName());
  // However the command ends, the models it closed (Close All) go once no command runs any more.
  struct PopName {
    std::vector<CString>& running;
    ~PopName() {
      running.pop_back();
      try {
        VelaAppContextIF* context = GetVelaAppContext();
        if (VelaDbDocumentMgr* documents = context ? context->GetVelaDbDocumentMgr() : nullptr)
          documents->ReleaseClosedDocuments();
      } catch (...) {
        // A model's deletion does not fail; the command's own end is what the caller hears of.
      }
    }
  } popName{m_running};
  RunCommandObject(std::move(command), call.GetParameters());
  return !IsLastRunCancelled();
}

std::vector<STPIF::Instance*> getInstFromParam(const std::vector<PSET::Property*>& parameters) {
  STPIF::STPHelper* helper = GetSTPHelper();
  std::vector<STPIF::Instance*> instances;
  instances.reserve(parameters.size());
  for (PSET::Property* parameter : parameters) {
    const auto* id = dynamic_cast<const PSET::PropertyInt*>(parameter);
    GE3D_ASSERT(id);
    STPIF::Instance* instance = helper->FindInstanceById(id->GetValue());
    instances.push_back(instance && !instance->IsDeleted() ? instance : nullptr);
  }
  return instances;
}
