// The section view dialog (resource 386): a name, the front and back clipping planes (each on or off with an
// offset), the work plane as three axes and an origin, the view direction negated or not, and orthographic or
// perspective projection. OK hands them to the opener's callback, which creates the view; a VelaException out of
// it is printed and the dialog stays open. Its logic is DlgAddSectionLogic.
#pragma once

#include <array>
#include <memory>

#include "App/DlgAddSectionLogic.h"
#include "App/DlgVelaA.h"
#include "App/VelaExport.h"
#include "LibCtrl/AutoSpin.h"

class wxCheckBox;
class wxRadioButton;
class wxTextCtrl;

class VELA_EXPORT DlgAddSection : public DlgVelaA {
 public:
  static constexpr int kId = 386;
  static constexpr int kIdName = 575;
  static constexpr int kIdFrontOn = 603, kIdFrontEdit = 572, kIdFrontSpin = 592;
  static constexpr int kIdBackOn = 598, kIdBackEdit = 593, kIdBackSpin = 594;
  static constexpr int kIdNegate = 590;
  static constexpr int kIdOrthographic = 588, kIdPerspective = 587;
  static constexpr int kIdCancel = 591;
  static constexpr int kIdOriginLabel = 583;  // the origin column's caption, with the model's length unit
  // The work plane's edits and spins by [row x, y, z][column axis X, Y, Z, origin].
  static constexpr int kIdMatrixEdit[3][4] = {{556, 558, 560, 562}, {413, 417, 419, 421}, {416, 418, 420, 422}};
  static constexpr int kIdMatrixSpin[3][4] = {{619, 616, 613, 604}, {620, 617, 614, 607}, {622, 618, 615, 610}};

  explicit DlgAddSection(DlgAddSectionIF* callback);
  ~DlgAddSection() override;

  // The base's start, the captions, the remembered inputs in the controls, the offsets enabled by their "On".
  bool OnInitDialog() override;
  // OK: the controls' inputs to the logic; the dialog ends with wxID_OK once the callback returned.
  void OnOK();

  DlgAddSectionLogic& GetLogic() { return m_logic; }
  CT::AutoSpin& GetFrontSpin() { return *m_spins[0]; }
  CT::AutoSpin& GetBackSpin() { return *m_spins[1]; }
  CT::AutoSpin& GetMatrixSpin(int row, int column) { return *m_spins[2 + row * 4 + column]; }

 protected:
  void BuildControls() override;

 private:
  // Enables the offset's edit and spin of each plane by its "On".
  void EnableOffsets();
  void ReadControls();

  DlgAddSectionLogic m_logic;
  std::array<std::unique_ptr<CT::AutoEdit>, 14> m_edits;
  std::array<std::unique_ptr<CT::AutoSpin>, 14> m_spins;  // front, back, then the matrix by rows
  wxTextCtrl* m_nameEdit = nullptr;
  wxCheckBox* m_frontOn = nullptr;
  wxCheckBox* m_backOn = nullptr;
  wxCheckBox* m_negate = nullptr;
  wxRadioButton* m_orthographic = nullptr;
  wxRadioButton* m_perspective = nullptr;
};
