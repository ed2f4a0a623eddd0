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

// The one decision every delete of the program goes through (the views' Delete key, the project tree's Delete,
// the properties pane's and the explorer's rows): whether the user lets the deletion of the instances go. A
// deletion of plain elements only (IfcElement: each goes with its own openings, placement and shape) goes without
// a question. Any other (a site, building, storey or space with what it contains, a property set, a relation, any
// resource) asks first, with the number of instances that go in all, counted by making the deletion and taking it
// back: "Delete #<id> (<type>)? <n> instances go in all." for one instance, "Delete <k> instances? <n> instances
// go in all." for several. Yes answers true. A deletion that would be refused (an instance others still use)
// throws its refusal (a CString) before the question.
VELA_EXPORT bool AgreeToDeletion(STPIF::STPHelper* model, const std::vector<STPIF::Instance*>& instances);
// The deletion of a client's DeleteInstance (installed with LibComServer::SetComModelDeleter while the program serves
// automation): the deletion routine of the delete command (LIBIFC::DeleteInstances, with the frame's progress), so
// that what only the instance needed goes with it and an instance that others still use is refused as the window
// refuses it (its CString, nothing deleted). No question is asked: a client never waits for a person. Returns the
// instance and the products whose shape changed, for the edit that runs it to mesh them again.
VELA_EXPORT std::vector<STPIF::Instance*> DeleteInstanceForAutomation(STPIF::STPHelper& model,
                                                                      STPIF::Instance& instance);
// Whether every instance of the list is a plain element (a deletion of them asks nothing).
VELA_EXPORT bool ArePlainElements(const std::vector<STPIF::Instance*>& instances);

// While it lives, a delete command's deletion of exactly these instances counts as agreed: the caller asked the
// user already (the properties pane asks before it clears the row's reference).
class VELA_EXPORT DeletionAgreed {
 public:
  explicit DeletionAgreed(std::vector<STPIF::Instance*> instances);
  ~DeletionAgreed();
  DeletionAgreed(const DeletionAgreed&) = delete;
  DeletionAgreed& operator=(const DeletionAgreed&) = delete;
  // Whether the list is the agreed one (in any order).
  static bool Covers(const std::vector<STPIF::Instance*>& instances);

 private:
  std::vector<STPIF::Instance*> m_previous;
};

// "_CmdDelete": the distinct, live instances of the selected, shown meshes of the main 3D view; with nothing
// selected "Select the object to delete in the view." waits for a selection. The deleted instances' meshes go
// with them (the model's listener); only the products whose shape changed are meshed again. Before anything is
// written the deletion is put to AgreeToDeletion (unless DeletionAgreed covers it): a No is VelaExceptionCanceled
// and leaves nothing to undo.
class VELA_EXPORT VelaCommandIfcModifyDelete : public VelaCommandIfcModifyA {
 public:
  // With instances (a tree node's menu names its instance by id) the selection query is answered by them.
  explicit VelaCommandIfcModifyDelete(const std::vector<STPIF::Instance*>& instances = {});
  COMMAND::Query* GetFirstQuery() override { return &m_query; }
  int QueryEnd() override;
  std::vector<STPIF::Instance*> Execute() override;
  void Regen(const std::vector<STPIF::Instance*>& touched) override;

 private:
  // The instances the selection query holds.
  std::vector<STPIF::Instance*> Chosen() const;

  COMMAND::QuerySelect m_query;
  std::vector<STPIF::Instance*> m_reshaped;
};

// "_CmdDeleteUnitTest": the eight self-tests of the delete command, each on a copy of a model of the self-test data
// folder (GetUnitTestDataFolder), made in the self-tests' own folder (OpenUnitTestCopy), that it opens, deletes from
// with RunCmdDelete, checks with assertions and saves; a failed check ends the run. Changes nothing of the current
// model.
class VELA_EXPORT VelaCommandIfcModifyDeleteUnitTest : public VelaCommandIfcModifyA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  std::vector<STPIF::Instance*> Execute() override;
};
