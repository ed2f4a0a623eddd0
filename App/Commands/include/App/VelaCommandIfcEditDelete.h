// The delete command (_CmdDelete) and its worker: the instances whose meshes are selected in the main 3D view
// go, with what would otherwise be left referring to them (LIBIFC::DeleteInstances), as one undo step.
#pragma once

#include <vector>

#include "App/VelaCommandIfcModifyA.h"
#include "App/VelaExport.h"
#include "LibCommand/QuerySelect.h"

// Deletes instances of the current model for one command (GetSTPHelper: its VelaException without one).
class VELA_EXPORT CmdDelete {
 public:
  CmdDelete();
  virtual ~CmdDelete();
  CmdDelete(const CmdDelete&) = delete;
  CmdDelete& operator=(const CmdDelete&) = delete;

  // Deletes the instances (LIBIFC::DeleteInstances: their openings, the relations left without them, the
  // placements and shapes only they used), then clears the properties pane, shows "MSG_FINISHED" in the status
  // bar and redraws the active document's views.
  virtual void DeleteInstances(std::vector<STPIF::Instance*> instances);
  // The live products whose shape the deletions changed (an element whose opening went), each once.
  const std::vector<STPIF::Instance*>& GetReshaped() const { return m_reshaped; }

 private:
  STPIF::STPHelper* m_pSTPHelper;  // not owned
  std::vector<STPIF::Instance*> m_reshaped;
};

// "_CmdDelete": the distinct, live instances of the selected, shown meshes of the main 3D view; with nothing
// selected "Select the object to delete in the view." waits for a selection. The deleted instances' meshes go
// with them (the model's listener); only the products whose shape changed are meshed again.
class VELA_EXPORT VelaCommandIfcModifyDelete : public VelaCommandIfcModifyA {
 public:
  // With instances (a tree node's menu names its instance by id) the selection query is answered by them.
  explicit VelaCommandIfcModifyDelete(const std::vector<STPIF::Instance*>& instances = {});
  COMMAND::Query* GetFirstQuery() override { return &m_query; }
  std::vector<STPIF::Instance*> Execute() override;
  void Regen(const std::vector<STPIF::Instance*>& touched) override;

 private:
  COMMAND::QuerySelect m_query;
  std::vector<STPIF::Instance*> m_reshaped;
};

// "_CmdDeleteUnitTest": the eight self-tests of the delete command, each on a copy of a model of the self-test data
// folder (GetUnitTestDataFolder) that it opens, deletes from with RunCmdDelete, checks with assertions and saves; a
// failed check ends the run. Changes nothing of the current model.
class VELA_EXPORT VelaCommandIfcModifyDeleteUnitTest : public VelaCommandIfcModifyA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  std::vector<STPIF::Instance*> Execute() override;
};
