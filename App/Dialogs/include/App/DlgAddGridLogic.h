// What the grid dialog decides, apart from its window: the remembered inputs, the building chooser and the storeys
// of the chosen building, and OK, which hands the inputs to the opener's callback and only then remembers them.
#pragma once

#include <vector>

#include "App/CtIfcInstComboBox.h"
#include "App/DlgCaptions.h"
#include "App/VelaExport.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "LibPlatform/CString.h"

namespace STPIF {
class Instance;
}

// The callback of the grid command: it creates the grid on the storeys inside OK and answers the dialog's result.
class DlgAddGridIF {
 public:
  // xDirections and yDirections: the axes' positions separated by blanks; xLabels and yLabels their labels.
  virtual int DlgAddGridIF_Execute(const std::vector<STPIF::Instance*>& storeys, const GE3D::Point2d& origin,
                                   double angle, const CString& xDirections, const CString& xLabels,
                                   const CString& yDirections, const CString& yLabels, const CString& name) = 0;

 protected:
  ~DlgAddGridIF() = default;
};

class VELA_EXPORT DlgAddGridLogic {
 public:
  // The settings section of the remembered inputs.
  static constexpr const wchar_t* kSection = L"DlgAddGrid0";
  // The spins: origin x and y, and the angle in degrees.
  static constexpr double kOriginMin = -99999999.0, kOriginMax = 99999999.0;
  static constexpr double kAngleMin = -360.0, kAngleMax = 360.0;
  static constexpr int kDigits = 1;
  static constexpr double kStep = 1.0;

  DlgAddGridLogic(DlgAddGridIF* callback, int buildingId);

  static DlgCaptionTable GetCaptionTable();
  // The captions that name the model's length unit: the positions along x and y, and the origin.
  static const std::vector<int> kLengthCaptionIds;

  // The remembered inputs, or the first use's (origin and angle 0, the default positions (fixed in millimetres,
  // given in the current model's length unit), labels and name).
  void ReadRemembered();
  // Fills the building chooser with the model's buildings, preselecting the building id, and lists that
  // building's storeys, all checked (none when no instance has that id). What SetEntityType throws (no
  // building) reaches the caller.
  void FillBuildings();
  // After the user chose a building: its storeys are listed, all checked.
  void BuildingChanged();
  // The live storeys the building's aggregations name, in relation order (the model as it is now: a storey deleted
  // by any road is left out, also where a relation still names it); none when no live instance has that id.
  static std::vector<STPIF::Instance*> StoreysOf(int buildingId);

  // OK with the inputs in the members, inside the application's catch sequence: the chosen building, the checked
  // storeys (none: "There's no IfcBuildingStorey."), the callback, then every input remembered. The callback's
  // references go through the schema's check of a write (a storey deleted since it was listed is refused) and a
  // refusal takes back what it wrote (WriteOrTakeBack). What fails is reported there, nothing is remembered and
  // false answered (the dialog stays open); true once remembered.
  bool Ok();

  CtIfcInstComboBox m_buildings;
  std::vector<STPIF::Instance*> m_storeys;  // the rows of the storey list
  std::vector<bool> m_checked;              // their check marks
  double m_orgX = 0.0;
  double m_orgY = 0.0;
  double m_angle = 0.0;
  CString m_xDirections, m_xLabels, m_yDirections, m_yLabels, m_name;
  int m_buildingId;
  int m_result = -1;  // the callback's answer; -1 until it returned

 private:
  void ListStoreys(int buildingId);

  DlgAddGridIF* m_callback;
};
