// The commands that add the spatial structure of an IFC model: a site under a project, a building under a site, a
// storey under a building, a grid on storeys of a building. Each asks the parent's STEP file id (a parameter
// answers it), opens its creation dialog with that parent chosen over a creator that writes the instances when OK
// calls it back, and answers the created instance. The IFC edit action around it makes the whole command one undo
// step; a cancelled dialog (VelaExceptionCanceled) takes back what the creator wrote.
#pragma once

#include <memory>
#include <vector>

#include "App/VelaCommandIfcModifyA.h"

namespace COMMAND {
class QueryInt;
}

class VelaCommandIfcSpatialA : public VelaCommandIfcCreateA {
 public:
  explicit VelaCommandIfcSpatialA(const wchar_t* prompt);
  ~VelaCommandIfcSpatialA() override;

  COMMAND::Query* GetFirstQuery() override;
  // The dialog over the parent id; the instance whose file id the dialog answered.
  std::vector<STPIF::Instance*> Execute() override;

 protected:
  // Shows the dialog over its creator with the parent id; the file id the callback answered. A dialog that does
  // not end with OK: VelaExceptionCanceled.
  virtual int RunDialog(int parentId) = 0;

 private:
  std::unique_ptr<COMMAND::QueryInt> m_query;
};

// _CmdCreateIfcSite: "Input #id of the IfcProject.", DlgAddSite over CmdAddSite.
class VelaCommandIfcSite : public VelaCommandIfcSpatialA {
 public:
  VelaCommandIfcSite();

 protected:
  int RunDialog(int parentId) override;
};

// _CmdCreateIfcBuilding: "Input #id of the IfcSite.", DlgAddBuilding over CmdAddBuilding.
class VelaCommandIfcBuilding : public VelaCommandIfcSpatialA {
 public:
  VelaCommandIfcBuilding();

 protected:
  int RunDialog(int parentId) override;
};

// _CmdCreateIfcBuildingStorey: "Input #id of the IfcBuilding.", DlgAddStorey over CmdAddStorey.
class VelaCommandIfcBuildingStorey : public VelaCommandIfcSpatialA {
 public:
  VelaCommandIfcBuildingStorey();

 protected:
  int RunDialog(int parentId) override;
};

// _CmdCreateIfcGrid: "Input #id of the IfcBuilding.", DlgAddGrid over CmdAddGrid.
class VelaCommandIfcCreateGrid : public VelaCommandIfcSpatialA {
 public:
  VelaCommandIfcCreateGrid();

 protected:
  int RunDialog(int parentId) override;
};
