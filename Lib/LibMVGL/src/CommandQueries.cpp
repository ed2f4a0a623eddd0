// What the OpenGL views do for the running command.
#include "CommandQueries.h"

#include "LibCommand/CommandA.h"
#include "LibCommand/CommandMgr.h"
#include "LibCommand/QueryKinds.h"

namespace MVGL {

bool IsQueryPoint3d(COMMAND::CommandMgr* manager) {
  // A dynamic_cast of a null pointer gives null, so a manager with no current query answers false,
  // just as one waiting for another kind of query does.
  return manager && dynamic_cast<COMMAND::QueryPoint3d*>(manager->GetCurrentQuery()) != nullptr;
}

void UpdatePreview(COMMAND::CommandMgr* manager, const GE3D::Point3d& point) {
  if (manager) manager->SetCursorPoint3d(point);
}

bool GetBasePoint(COMMAND::CommandMgr* manager, GE3D::Point3d& point) {
  COMMAND::CommandA* command = manager ? manager->GetCurrentCommand() : nullptr;
  // Null passes down the chain: no manager gives no command, and no command gives no base, so the
  // single test below covers every case before point is written.
  const GE3D::Point3d* base = command ? command->GetBasePoint() : nullptr;
  if (!base) return false;
  point = *base;
  return true;
}

void SetQueryPoint3d(COMMAND::CommandMgr* manager, const GE3D::Point3d& point,
                     const std::vector<ABSTRUCT::OBJECT*>& objects) {
  if (manager) manager->SetQueryPoint3d(point, objects);
}

int SetQuerySelectFromPick(COMMAND::CommandMgr* manager) { return manager ? manager->SetQuerySelectFromPick() : 0; }

}  // namespace MVGL
