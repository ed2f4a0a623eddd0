// What the site, building and storey dialogs decide, apart from their windows: the remembered name and number,
// the parent chooser, and OK, which hands the inputs to the opener's callback and only then remembers them.
#pragma once

#include <functional>

#include "App/CtIfcInstComboBox.h"
#include "App/DlgCaptions.h"
#include "App/VelaExport.h"
#include "LibIFC/ModelLengthUnit.h"
#include "LibPlatform/CString.h"

// The callbacks that the creation commands implement; each answers the file id of the instance it created.
class DlgAddSiteIF {
 public:
  virtual int DlgAddSiteIF_Execute(int projectId, const CString& name) = 0;

 protected:
  ~DlgAddSiteIF() = default;
};
class DlgAddBuildingIF {
 public:
  virtual int DlgAddBuildingIF_Execute(int siteId, const CString& name, double groundLevel) = 0;

 protected:
  ~DlgAddBuildingIF() = default;
};
class DlgAddStoreyIF {
 public:
  virtual int DlgAddStoreyIF_Execute(int buildingId, double level, const CString& name) = 0;

 protected:
  ~DlgAddStoreyIF() = default;
};

// One of the three dialogs: its resource, names, settings and spin.
struct DlgAddSpatialKind {
  int resourceId;
  const wchar_t* dlgName;     // GUI-definition name of the dialog
  const wchar_t* section;     // settings section of the remembered inputs
  const wchar_t* parentType;  // entity type of the parent chooser
  const wchar_t* defaultName;
  const wchar_t* numberKey;  // value name of the remembered number; null: the dialog has none
  double defaultNumber;      // millimetres, shown in the model's length unit
  // Control ids: caption labels, chooser, name edit, number edit and its spin (0: none).
  int idParentLabel, idNameLabel, idNumberLabel, idParent, idName, idNumber, idSpin;
  const wchar_t* parentLabelName;
  const wchar_t* nameLabelName;
  const wchar_t* numberLabelName;
};

class VELA_EXPORT DlgAddSpatialLogic {
 public:
  // The range of the ground level and of the storey level in millimetres (a basement lies below 0), shown in the
  // model's length unit; the spin's step is one unit of the model.
  static constexpr double kLevelMinMillimetres = -999999.0;
  static constexpr double kLevelMaxMillimetres = 999999.0;
  static constexpr double kSpinStep = 1.0;

  // The spin of the number in a model of the length unit: the range in that unit, and decimals down to a
  // millimetre, one at least (1 in millimetres, 3 in metres).
  struct NumberSpin {
    double min;
    double max;
    int digits;
    double step;
  };
  static NumberSpin GetNumberSpin(const LIBIFC::ModelLengthUnit& unit);

  static const DlgAddSpatialKind kSite;
  static const DlgAddSpatialKind kBuilding;
  static const DlgAddSpatialKind kStorey;

  // The callback in a common form: (parent id, name, number).
  using Execute = std::function<int(int parentId, const CString& name, double number)>;

  DlgAddSpatialLogic(const DlgAddSpatialKind& kind, int parentId, Execute execute);
  // The three dialogs' logic over their callbacks, each called with its own argument order.
  static DlgAddSpatialLogic ForSite(DlgAddSiteIF* callback, int projectId);
  static DlgAddSpatialLogic ForBuilding(DlgAddBuildingIF* callback, int siteId);
  static DlgAddSpatialLogic ForStorey(DlgAddStoreyIF* callback, int buildingId);

  const DlgAddSpatialKind& GetKind() const { return m_kind; }
  bool HasNumber() const { return m_kind.numberKey != nullptr; }
  // The captions' table of the dialog.
  DlgCaptionTable GetCaptionTable() const;
  // The captions that name the model's length unit: the number's, a length in the model's unit.
  std::vector<int> GetLengthCaptionIds() const;

  // The remembered name (and number), or the defaults (the number's in the current model's length unit).
  void ReadRemembered();
  // Fills the parent chooser with the parent type's instances, preselecting the id given to the constructor
  // (what SetEntityType throws reaches the caller).
  void FillParents();
  // OK with the inputs: the parent id from the chooser, the callback (what it throws reaches the caller and
  // nothing is remembered), then the number and the name remembered. Returns the callback's answer, also kept as
  // the result.
  int Ok(const CString& name, double number);

  CtIfcInstComboBox m_parents;
  CString m_name;
  double m_number = 0.0;
  int m_parentId;
  int m_result = 0;

 private:
  DlgAddSpatialKind m_kind;
  Execute m_execute;
};
