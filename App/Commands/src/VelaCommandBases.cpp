// The application's command bases: binding to the main frame's command manager, clearing previews, the
// default preview of a second point, and the action of the IFC edit commands.
#include "App/VelaAppContextIF.h"
#include "App/VelaCommandA.h"
#include "App/VelaCommandAddInA.h"
#include "App/VelaCommandIF.h"
#include "App/VelaCommandIfcModifyA.h"
#include "App/VelaCommandMgr.h"
#include "App/VelaCommandViewView.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaModelChange.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "LibCommand/CommandMgrIFView.h"
#include "LibCommand/QueryKinds.h"

namespace {

// Ties commands to the main frame's command manager and carries IFC edits to the model.
// Constructing a command looks up the manager, and destroying it clears the preview lines. For an
// IFC edit, QueryEnd hands the subclass's Execute to RunIfcEdit, which passes it to ChangeModel
// together with the step that regenerates the touched instances.
COMMAND::CommandMgr* ApplicationCommandMgr() {
  VelaAppContextIF* context = GetVelaAppContext();
  VelaCommandMgr* commandMgr = context ? context->GetVelaCommandMgr() : nullptr;
  GE3D_ASSERT(commandMgr);
  return commandMgr;
}

}  // namespace

VelaCommandIF::VelaCommandIF() : COMMAND::CommandA(ApplicationCommandMgr()) {}
VelaCommandIF::VelaCommandIF(const VelaCommandIF& other) = default;
VelaCommandIF& VelaCommandIF::operator=(const VelaCommandIF& other) = default;

VelaCommandIF::~VelaCommandIF() {
  // A destructor must not throw; the manager clears the rubber bands after every run as well and reports a
  // failure there.
  try {
    m_pCommandMgr->GetView()->SetRubberBands({});
  } catch (...) {
  }
}

VelaCommandAddInA::VelaCommandAddInA() = default;
VelaCommandAddInA::VelaCommandAddInA(const VelaCommandAddInA& other) = default;
VelaCommandAddInA& VelaCommandAddInA::operator=(const VelaCommandAddInA& other) = default;
VelaCommandAddInA::~VelaCommandAddInA() = default;

void VelaCommandA::UpdatePreview(COMMAND::QueryPoint3d* query) {
  // The cast yields null when there is no previous query or it is not a point. A column's point
  // follows its height, a real number, so no line is drawn there; a beam's end point follows its
  // start point and gets one.
  const auto* previous = dynamic_cast<const COMMAND::QueryPoint3d*>(query->GetPrevious());
  if (!previous) return;
  const GE3D::Point3d& from = previous->GetValue();
  const GE3D::Point3d& cursor = query->GetCursor();
  // The check must come before the line is built. When it fails, the rubber bands already shown
  // stay as they are.
  if (!GE3D::Line3d::SanityCheck(from, cursor)) return;
  const GE3D::Line3d line(from, cursor);
  m_pCommandMgr->GetView()->SetRubberBands({&line});
}

VelaCommandIfcModifyA::VelaCommandIfcModifyA() : m_pSTPHelper(GetSTPHelper()) {}
VelaCommandIfcCreateA::VelaCommandIfcCreateA() : m_pSTPHelper(GetSTPHelper()) {}

int RunIfcEdit(const std::function<std::vector<STPIF::Instance*>()>& execute,
               const std::function<void(const std::vector<STPIF::Instance*>&)>& regen) {
  // Calling an empty std::function would throw, so a missing regen is replaced by RegenInstances
  // on the touched instances.
  ChangeModel(
      {{}, execute}, regen ? regen : [](const std::vector<STPIF::Instance*>& touched) { RegenInstances(touched); });
  return 0;
}

int VelaCommandIfcModifyA::QueryEnd() {
  // Execute and Regen are called on this command, so an override such as the delete command's
  // Regen takes effect here.
  return RunIfcEdit([this] { return Execute(); },
                    [this](const std::vector<STPIF::Instance*>& touched) { Regen(touched); });
}

void VelaCommandIfcModifyA::Regen(const std::vector<STPIF::Instance*>& touched) { RegenInstances(touched); }

int VelaCommandIfcCreateA::QueryEnd() {
  return RunIfcEdit([this] { return Execute(); });
}
