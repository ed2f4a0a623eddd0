// The application's command manager: the program's command table and the run of a command by name, which every
// button, menu item, typed line and command reaches in the end.
#pragma once

#include <memory>
#include <vector>

#include "App/VelaExport.h"
#include "LibCommand/CommandMgr.h"
#include "LibPlatform/CString.h"

namespace PSET {
class Property;
}
namespace STPIF {
class Instance;
}
namespace XMLIF {
class Element;
}

class VelaCommandFactory;

class VELA_EXPORT VelaCommandMgr : public COMMAND::CommandMgr {
 public:
  // The resource id of the program's command table.
  static constexpr int kCommandTableId = 302;

  // The program's command table over the frame's hosts (not owned), with the application's factory unless
  // another is given (not owned; it must outlive the manager).
  VelaCommandMgr(COMMAND::CommandMgrIFFrm* frame, COMMAND::CommandMgrIFDoc* document, COMMAND::CommandMgrIFView* view,
                 const VelaCommandFactory* factory = nullptr);
  ~VelaCommandMgr() override;

  // Whether the name still has to be echoed to the command pane: a line typed into the pane was printed there
  // when it was entered.
  enum class Echo { kPrint, kAlreadyPrinted };

  // Runs the command of the name (or alias, any letter case) with the parameters to its end or cancellation.
  // Nothing runs and nothing is printed while a property of the properties pane is being edited (for a program's
  // call, PLATFORM::IsUnattended, that is a VelaException: the pane's refusal naming its edit when a value was
  // typed, else a sentence saying that a property is being edited). Otherwise the
  // name is echoed to the command pane (unless it already was), then: a name the table does not hold throws
  // VelaNotFoundCommand(name); a document command without an active document throws VelaCommandNotOpenDocument(name); a
  // name of the table that the factory has no row for throws VelaNotFoundCommand("\"<name>\" Command"). What the
  // command throws reaches the caller after the manager is clean again. The parameters stay the caller's.
  // Returns false when nothing ran (a property being edited) or the command was cancelled, else true.
  bool RunCommand(const CString& name, const std::vector<PSET::Property*>& parameters, Echo echo = Echo::kPrint);

  // The name of the command of the table that runs now (the innermost one when one runs inside another's wait
  // or action); empty when none does.
  CString GetRunningName() const { return m_running.empty() ? CString() : m_running.back(); }

  const VelaCommandFactory& GetFactory() const { return *m_pFactory; }
  // Another factory from now on (not owned; it must outlive its use); null: the application's.
  void SetFactory(const VelaCommandFactory* factory);

  // The program's command table, parsed from its embedded resource.
  static std::unique_ptr<XMLIF::Element> ReadCommandTable();

 private:
  const VelaCommandFactory* m_pFactory;  // not owned
  std::vector<CString> m_running;        // the names of the commands running, the innermost last
};

// The instances of the current model that the parameters name by STEP id, in their order; null for an id that
// names no live instance. Every parameter must be an integer property (assertion "id"); without a current IFC
// model the errors of GetSTPHelper are thrown.
VELA_EXPORT std::vector<STPIF::Instance*> getInstFromParam(const std::vector<PSET::Property*>& parameters);
