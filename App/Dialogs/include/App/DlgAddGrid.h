// The grid dialog (resource 20009): the building and the storeys of it that the new grid is placed on, the axes'
// positions and labels in x and y as texts separated by blanks, the origin, the angle in degrees and the name.
// Choosing another building lists that building's storeys. OK hands the inputs to the opener's callback inside
// the application's catch sequence: what fails there is reported and the dialog stays open. Its logic is
// DlgAddGridLogic.
#pragma once

#include <array>
#include <memory>

#include "App/DlgAddGridLogic.h"
#include "App/DlgVelaA.h"
#include "App/VelaExport.h"
#include "LibCtrl/AutoSpin.h"

class CtIfcCCheckListBox;
class wxTextCtrl;

class VELA_EXPORT DlgAddGrid : public DlgVelaA {
 public:
  static constexpr int kId = 20009;
  static constexpr int kIdBuilding = 515, kIdStoreys = 430;
  static constexpr int kIdName = 507, kIdXDirections = 499, kIdXLabels = 501, kIdYDirections = 500, kIdYLabels = 504;
  // Origin x, origin y and angle: edit and up-down.
  static constexpr int kIdEdit[3] = {509, 412, 527};
  static constexpr int kIdSpin[3] = {510, 518, 528};

  DlgAddGrid(DlgAddGridIF* callback, int buildingId);
  ~DlgAddGrid() override;

  // The base's start, the captions, the remembered inputs, the spins, the building chooser and its storeys.
  bool OnInitDialog() override;
  // OK: the controls' inputs to the logic; the dialog ends with wxID_OK once the callback returned and the inputs
  // are remembered.
  void OnOK();

  // The callback's answer; -1 until it returned.
  int GetResult() const { return m_logic.m_result; }
  DlgAddGridLogic& GetLogic() { return m_logic; }
  CtIfcCCheckListBox* GetStoreyList() const { return m_storeyList; }
  CT::AutoEdit& GetEdit(int field) { return *m_edits[field]; }

 protected:
  void BuildControls() override;

 private:
  void ShowStoreys();
  void ReadControls();
  // The logic's texts in the order of m_texts.
  std::array<CString*, 5> TextMembers();

  DlgAddGridLogic m_logic;
  std::array<std::unique_ptr<CT::AutoEdit>, 3> m_edits;
  std::array<std::unique_ptr<CT::AutoSpin>, 3> m_spins;
  CtIfcCCheckListBox* m_storeyList = nullptr;
  std::array<wxTextCtrl*, 5> m_texts{};  // name, x directions, x labels, y directions, y labels
};
