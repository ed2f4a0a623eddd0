// "_CmdOption": the options dialog over the system variables, then the open models and the panes brought in line
// with the new settings.
#pragma once

#include <memory>
#include <vector>

#include "App/VelaCommandFamilies.h"

namespace GL3D {
class Model;
}
namespace STPIF {
class STPHelper;
}
namespace XMLIF {
class Element;
}

// The options dialog's groups, copies the caller owns: every top-level group with children of each definition
// set (the libraries', then the application's); a group of the same name as one taken before adds copies of its
// children to that one. Sorted by caption in the current language.
VELA_EXPORT std::vector<std::unique_ptr<XMLIF::Element>> GetOptionGroups();

// The colours of the current colour settings given to the display model of the STEP model: every mesh of an
// element or a site (openings left out) takes the colour of the representation item it is a copy of, for that
// product. One walk over the meshes.
VELA_EXPORT void RecolourDisplayModel(STPIF::STPHelper& model, GL3D::Model& display);

// Shows the options dialog over GetOptionGroups; then every open IFC model is recoloured in its own display model
// (other databases are passed over), every document's views are updated and the frame's panes take their fonts.
// When "UseAsComExeServer" was turned on, the message RESTART_AS_ADMIN_FOR_COM_EXE_SERVER says to restart the
// program (while message boxes are on).
class VELA_EXPORT VelaCommandManageOption : public VelaCommandManageA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};
