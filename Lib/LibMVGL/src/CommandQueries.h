// What the OpenGL views do for the running command: its point query follows the cursor, a pick answers it, a
// pick that ends a selection answers the selection query.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/AbstructObject.h"
#include "Lib3d/Ge3d/Point3d.h"

namespace COMMAND {
class CommandMgr;
}

namespace MVGL {

// The manager may be null (no command framework attached): then no query waits.
bool IsQueryPoint3d(COMMAND::CommandMgr* manager);
// While a command runs and waits for a point: the point becomes the query's cursor and the command updates its
// preview.
void UpdatePreview(COMMAND::CommandMgr* manager, const GE3D::Point3d& point);
// The running command's base point; false (point unchanged) when no command runs or it has none.
bool GetBasePoint(COMMAND::CommandMgr* manager, GE3D::Point3d& point);
// Answers a waiting point query through the manager.
void SetQueryPoint3d(COMMAND::CommandMgr* manager, const GE3D::Point3d& point,
                     const std::vector<ABSTRUCT::OBJECT*>& objects);
// A waiting selection query asks its command for the current selection; a result of 0 leaves the query
// unanswered, also when it was answered before. 0 when no selection query waits.
int SetQuerySelectFromPick(COMMAND::CommandMgr* manager);

}  // namespace MVGL
