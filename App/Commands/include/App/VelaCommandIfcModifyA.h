// The bases of the commands that edit the current IFC model: those that change or delete instances and those
// that create them. Both hold the model's STEP document, taken when the command is built.
#pragma once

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
  // The edit itself; returns the instances it touched.
  virtual std::vector<STPIF::Instance*> Execute() = 0;

 protected:
  STPIF::STPHelper* m_pSTPHelper;  // not owned
};

// Creates instances in the current model.
class VelaCommandIfcCreateA : public VelaCommandA {
 public:
  // Throws as VelaCommandIfcModifyA does.
  VelaCommandIfcCreateA();
  // The creation itself; returns the instances it made or touched.
  virtual std::vector<STPIF::Instance*> Execute() = 0;

 protected:
  STPIF::STPHelper* m_pSTPHelper;  // not owned
};
