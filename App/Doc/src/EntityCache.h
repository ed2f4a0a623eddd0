// What the project tree asks of an entity type again and again, answered once per type: its relationship kind,
// whether it is a relationship or a project, its icon and its context menu.
#pragma once

#include <unordered_map>

#include "App/IfcRelationshipTable.h"
#include "App/VelaDbDatabaseIfc.h"

namespace STPIF {
class Entity;
}

class VelaDbDatabaseIfc::EntityCache {
 public:
  struct Info {
    bool m_relationship = false;  // derives from IfcRelationship
    bool m_project = false;       // derives from IfcProject
    int m_relationshipRow = -1;   // the row of the relationship table, -1 for a kind the tree does not follow
    TREEICON_ m_icon = TREEICON_OTHER;
    VelaMenuEntries m_menus;  // of the first entry of the IFC context-menu table the type derives from (its list)
  };

  // The answers for the entity type, worked out on first use; the menus are those of the context installed then.
  const Info& Get(const STPIF::Entity* entity);

 private:
  std::unordered_map<const STPIF::Entity*, Info> m_infos;
};
