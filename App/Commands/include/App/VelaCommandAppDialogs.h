// The commands that open the application's dialogs over its add-ins, panes and models: the add-in manager
// (_CmdAddInManager), the panes (_CmdDispDocPane), the display setting of storeys and element types
// (_CmdDispSetting) and the STEP header of the model (_CmdIfcHeaders).
#pragma once

#include <utility>
#include <vector>

#include "App/VelaCommandFamilies.h"
#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

namespace GL3D {
class Model;
}
namespace STPIF {
class Instance;
class STPHelper;
}  // namespace STPIF

// Shows the add-in manager dialog over the application's add-ins (the dialog itself tells of a changed order).
class VELA_EXPORT VelaCommandManageAddInManager : public VelaCommandManageA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};

// Shows the panes dialog over the main frame's docking panes.
class VELA_EXPORT VelaCommandAppDispDocPane : public VelaCommandAppA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};

// Shows the header dialog over the current model's STEP header.
class VELA_EXPORT VelaCommandIfcHeaders : public VelaCommandIfcA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};

// The display setting's label of a site or storey: its name, or, for one without a name, "#<id>" followed by
// " (elevation <level>)" when it has an elevation, so that storeys without names can be told apart.
VELA_EXPORT CString DisplaySettingStoreyLabel(const STPIF::Instance& structure);
// What the display setting lists of a model: the labels of the sites (in file order), then of the storeys of each
// building in order; and the entity names of the building elements, then of the spaces, present in the model.
struct VELA_EXPORT DisplaySettingNames {
  std::vector<CString> storeys;
  std::vector<CString> types;
};
VELA_EXPORT DisplaySettingNames GetDisplaySettingNames(STPIF::STPHelper& model);

// Applies a display setting to the display model of the model, in one walk over its meshes: the meshes of each site,
// and of each product contained in a storey with its parts (aggregated or nested, and theirs: a roof's slabs, a
// window's members), are shown or hidden by the flag of the storey's label (the first entry of a label counts; a
// label missing counts as hidden); then the meshes of every live instance of a type not shown (subtypes
// included) are hidden, so types only hide.
VELA_EXPORT void ApplyDisplaySetting(STPIF::STPHelper& model, GL3D::Model& display,
                                     const std::vector<std::pair<CString, bool>>& storeys,
                                     const std::vector<std::pair<CString, bool>>& types);

// "_CmdDispSetting": the display setting of the current IFC model; the dialog starts with the flags the model's
// document kept from its last setting (a name new since then shown). After OK the setting is applied, kept by the
// document and the views are updated; any other answer changes nothing. A document without an IFC model:
// VelaException "This document is not a IFC file.".
class VELA_EXPORT VelaCommandAppDisplaySetting : public VelaCommandAppA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};
