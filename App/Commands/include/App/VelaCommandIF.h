// The root of the application's commands, also the base that add-ins build on: a command bound to the main
// frame's command manager whose destruction clears the view's previews.
#pragma once

#include "App/VelaExport.h"
#include "LibCommand/CommandA.h"

class VELA_EXPORT VelaCommandIF : public COMMAND::CommandA {
 public:
  // Bound to the command manager of the application context, which must have one (assertion "commandMgr"):
  // commands are built while the main frame exists.
  VelaCommandIF();
  VelaCommandIF(const VelaCommandIF& other);
  VelaCommandIF& operator=(const VelaCommandIF& other);
  // Clears the rubber bands of the active view, so that a preview never outlives its command.
  ~VelaCommandIF() override;
};
