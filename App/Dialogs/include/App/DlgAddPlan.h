// The plan and elevation view dialog (resource 385): the work plane from a chosen storey (plan) or grid axis
// (elevation) with an offset, the upper and lower clipping planes each on or off from a chosen instance with an
// offset, the choosers interlocked or not, the direction negated (elevation only) and the projection. OK hands
// them to the opener's callback, which creates the view; a VelaException out of it is printed and the dialog
// stays open. Its logic is DlgAddPlanLogic.
#pragma once

#include <array>
#include <memory>

#include "App/DlgAddPlanLogic.h"
#include "App/DlgVelaA.h"
#include "App/VelaExport.h"
#include "LibCtrl/AutoSpin.h"

class wxCheckBox;
class wxChoice;
class wxRadioButton;

class VELA_EXPORT DlgAddPlan : public DlgVelaA {
 public:
  static constexpr int kId = 385;
  // Upper, work and lower: chooser, edit, up-down.
  static constexpr int kIdChooser[3] = {537, 561, 549};
  static constexpr int kIdEdit[3] = {538, 564, 551};
  static constexpr int kIdSpin[3] = {539, 568, 553};
  static constexpr int kIdUpperOn = 542, kIdLowerOn = 559;
  static constexpr int kIdInterlock = 582, kIdNegate = 586;
  static constexpr int kIdOrthographic = 548, kIdPerspective = 578;
  static constexpr int kIdCancel = 546;

  DlgAddPlan(int kind, DlgAddPlanIF* callback);
  ~DlgAddPlan() override;

  // The base's start, the kind's captions, the remembered inputs, the spins and choosers, the Negate box shown for
  // an elevation only.
  bool OnInitDialog() override;
  // OK: the controls' inputs to the logic; the dialog ends with wxID_OK once the callback returned.
  void OnOK();

  DlgAddPlanLogic& GetLogic() { return m_logic; }
  CT::AutoSpin& GetSpin(int plane) { return *m_spins[plane]; }

 protected:
  void BuildControls() override;

 private:
  // Enables the upper and lower planes' chooser, edit and up-down by their "On".
  void EnablePlanes();
  void ReadControls();

  DlgAddPlanLogic m_logic;
  std::array<std::unique_ptr<CT::AutoEdit>, 3> m_edits;
  std::array<std::unique_ptr<CT::AutoSpin>, 3> m_spins;
  wxCheckBox* m_upperOn = nullptr;
  wxCheckBox* m_lowerOn = nullptr;
  wxCheckBox* m_interlock = nullptr;
  wxCheckBox* m_negate = nullptr;
  wxRadioButton* m_orthographic = nullptr;
  wxRadioButton* m_perspective = nullptr;
};
