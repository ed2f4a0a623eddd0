// What the application asks of each of its views: the selection state of every mesh or of the meshes of some
// instances, and bringing the view's frame forward.
#pragma once

#include <vector>

#include "App/VelaExport.h"

namespace STPIF {
class Instance;
}

class VELA_EXPORT VelaMVViewIF {
 public:
  virtual ~VelaMVViewIF() = default;
  // Every mesh of the view gets the state.
  virtual void VelaMVViewIF_SetSelectStateAll(int state) = 0;
  // The meshes whose source is one of the instances get the state; no other mesh changes.
  virtual void VelaMVViewIF_SetSelectState(std::vector<STPIF::Instance*> instances, int state) = 0;
  // Brings the view's frame forward, maximized or restored.
  virtual void VelaMVViewIF_ActivateFrame(bool maximize) = 0;
};
