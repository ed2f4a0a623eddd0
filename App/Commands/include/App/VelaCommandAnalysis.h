// The analysis commands of the Misc tables: the collision detection between two groups of entity types and the
// statistics of the display meshes.
#pragma once

#include "App/VelaCommandFamilies.h"
#include "App/VelaExport.h"

// The collision detection's body: the dialog of the two type groups (anything but OK does nothing), the pairs of
// the groups' colliding elements, and their table "Collision Detection" (ShowCollisions).
VELA_EXPORT void RunCollisionDetection();

// _CmdCollisionDetection: RunCollisionDetection.
class VELA_EXPORT VelaCommandCollisionDetection : public VelaCommandAppA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};

// _CmdShowInforAbout3DMeshes: the table of the current document's display meshes.
class VELA_EXPORT VelaCommandDebugShowInforAbout3DMeshes : public VelaCommandAppA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};
