// What the plan and elevation view dialog decides, apart from its window: the kind's names and settings, the
// remembered inputs, the three choosers (interlocked or not) and OK, which hands the inputs to the opener's
// callback and only then remembers them.
#pragma once

#include "App/CtIfcInstComboBox.h"
#include "App/DlgCaptions.h"
#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

// The callback of the plan and elevation view commands: it creates the view inside OK.
class DlgAddPlanIF {
 public:
  // workPlaneName: the display text of the work plane's instance.
  virtual void DlgAddPlanIF_Execute(const CString& workPlaneName, bool upperOn, int upperId, double upperOffset,
                                    int workId, double workOffset, bool lowerOn, int lowerId, double lowerOffset,
                                    bool negate, bool orthographic) = 0;

 protected:
  ~DlgAddPlanIF() = default;
};

class VELA_EXPORT DlgAddPlanLogic {
 public:
  enum Kind { kPlan = 0, kElevation = 1 };
  // The offsets' spins.
  static constexpr double kOffsetMin = -999999.0, kOffsetMax = 999999.0, kOffsetStep = 1.0;
  static constexpr int kOffsetDigits = 1;

  DlgAddPlanLogic(int kind, DlgAddPlanIF* callback);

  int GetKind() const { return m_kind; }
  // "DlgAddPlan" or "DlgAddElevation".
  const wchar_t* GetSection() const;
  // "IDD_ADDPLAN" or "IDD_ADDELEVATION".
  const wchar_t* GetDlgName() const;
  // "IfcBuildingStorey" or "IfcGridAxis".
  const wchar_t* GetEntityType() const;
  DlgCaptionTable GetCaptionTable() const;

  // The remembered inputs, or the first use's: offsets 1200.0, 0.0 and -200.0, interlock on, orthographic; a plan
  // is never negated, an elevation as remembered. Both planes start on.
  void ReadRemembered();
  // Fills the three choosers with the kind's instances, each with its first row selected (what SetEntityType
  // throws reaches the caller).
  void FillChoosers();
  // After the user chose a row in the chooser (0 upper, 1 work, 2 lower): with interlock on, the same row in all
  // three.
  void ChooserChanged(int chooser);
  // OK with the inputs in the members: the ids from the choosers, the work plane's name, the callback. A
  // VelaException out of it is printed and false returned (nothing remembered, the dialog stays open); any other
  // error reaches the caller. Otherwise the inputs are remembered and true returned.
  bool Ok();

  CtIfcInstComboBox m_choosers[3];  // upper, work, lower
  bool m_upperOn = true;
  bool m_lowerOn = true;
  bool m_interlock = true;
  bool m_negate = false;
  int m_viewType = 0;                           // 0 orthographic, 1 perspective
  double m_offsets[3] = {1200.0, 0.0, -200.0};  // upper, work, lower

 private:
  int m_kind;
  DlgAddPlanIF* m_callback;
};
