// The site, building and storey dialogs: a parent chooser, a name and (building and storey) a number with a spin;
// OK hands them to the opener's callback and closes only after it returned. Their logic is DlgAddSpatialLogic.
#pragma once

#include <memory>

#include "App/DlgAddSpatialLogic.h"
#include "App/DlgVelaA.h"
#include "App/VelaExport.h"
#include "LibCtrl/AutoSpin.h"

class wxChoice;
class wxTextCtrl;

class VELA_EXPORT DlgAddSpatialA : public DlgVelaA {
 public:
  explicit DlgAddSpatialA(DlgAddSpatialLogic logic);
  ~DlgAddSpatialA() override;

  // The base's start, the captions, the remembered inputs, the parent chooser and the spin, then the inputs shown.
  bool OnInitDialog() override;
  // OK: the inputs to the callback, then remembered; the dialog ends with wxID_OK. What the callback throws ends
  // the dialog and reaches the opener through DoModal.
  void OnOK();

  // The file id the callback answered.
  int GetResult() const { return m_logic.m_result; }
  DlgAddSpatialLogic& GetLogic() { return m_logic; }
  CT::AutoSpin& GetSpin() { return m_spin; }
  wxTextCtrl* GetNameEdit() const { return m_nameEdit; }
  wxTextCtrl* GetNumberEdit() const { return m_numberEdit; }
  wxChoice* GetParentChooser() const { return m_parentChooser; }

 protected:
  void BuildControls() override;

 private:
  void SetSpin();

  DlgAddSpatialLogic m_logic;
  CT::AutoEdit m_edit;
  CT::AutoSpin m_spin{&m_edit};
  wxChoice* m_parentChooser = nullptr;
  wxTextCtrl* m_nameEdit = nullptr;
  wxTextCtrl* m_numberEdit = nullptr;
};

class VELA_EXPORT DlgAddSite : public DlgAddSpatialA {
 public:
  DlgAddSite(DlgAddSiteIF* callback, int projectId)
      : DlgAddSpatialA(DlgAddSpatialLogic::ForSite(callback, projectId)) {}
};

class VELA_EXPORT DlgAddBuilding : public DlgAddSpatialA {
 public:
  DlgAddBuilding(DlgAddBuildingIF* callback, int siteId)
      : DlgAddSpatialA(DlgAddSpatialLogic::ForBuilding(callback, siteId)) {}
};

class VELA_EXPORT DlgAddStorey : public DlgAddSpatialA {
 public:
  DlgAddStorey(DlgAddStoreyIF* callback, int buildingId)
      : DlgAddSpatialA(DlgAddSpatialLogic::ForStorey(callback, buildingId)) {}
};
