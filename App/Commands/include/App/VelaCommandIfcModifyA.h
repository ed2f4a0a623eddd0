// The bases of the commands that edit the current IFC model: those that change or delete instances and those
// that create them. Both hold the model's STEP document, taken when the command is built, and share one action:
// the edit through the change routine (ChangeModel), so that one undo takes the whole command back, a command
// that fails leaves the model, the undo list and the modified flag as they were, and what it returned is meshed
// again (RegenInstances).
#pragma once

#include <functional>
#include <vector>

#include "App/VelaCommandA.h"

namespace STPIF {
class Instance;
class STPHelper;
}  // namespace STPIF

// Changes or deletes instances of the current model.
class VelaCommandIfcModifyA : public VelaCommandA {
 public:
  // Throws VelaException "Open a ifc file." without a current IFC document and "This document is not a IFC
  // file." when it holds no model.
  VelaCommandIfcModifyA();
  // RunIfcEdit of Execute and Regen; 0.
  int QueryEnd() override;
  // The edit itself; returns the instances it touched.
  virtual std::vector<STPIF::Instance*> Execute() = 0;
  // How the display follows what Execute returned: RegenInstances of it.
  virtual void Regen(const std::vector<STPIF::Instance*>& touched);

 protected:
  STPIF::STPHelper* m_pSTPHelper;  // not owned
};

// Creates instances in the current model.
class VelaCommandIfcCreateA : public VelaCommandA {
 public:
  // Throws as VelaCommandIfcModifyA does.
  VelaCommandIfcCreateA();
  // RunIfcEdit of Execute; 0.
  int QueryEnd() override;
  // The creation itself; returns the instances it made or touched.
  virtual std::vector<STPIF::Instance*> Execute() = 0;

 protected:
  STPIF::STPHelper* m_pSTPHelper;  // not owned
};

// The action of both bases: the undo mark, execute, then regen of what it returned (RegenInstances without one),
// the views and the modified flag, all through ChangeModel (what execute throws is taken back and thrown on; an
// execute that returned nothing and recorded nothing leaves no mark and rebuilds nothing). Answers 0.
int RunIfcEdit(const std::function<std::vector<STPIF::Instance*>()>& execute,
               const std::function<void(const std::vector<STPIF::Instance*>&)>& regen = {});
