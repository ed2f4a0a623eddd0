// What the project tree knows of IFC entity types: the attributes of the relationship kinds it follows and
// the icon of an instance by its type.
#pragma once

#include "App/TreeIcon.h"
#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

namespace STPIF {
class Entity;
class Instance;
}  // namespace STPIF

// The attributes of a relationship kind the project tree follows: the relating attribute, the related one
// (empty for a kind whose node never has children) and whether the related attribute holds one instance.
struct IfcRelationshipAttrs {
  const wchar_t* m_relating = L"";
  const wchar_t* m_related = L"";
  bool m_single = false;
};

// The row of the first relationship kind of the table the entity is, or derives from; -1 for any other entity.
VELA_EXPORT int FindIfcRelationshipRow(const STPIF::Entity* entity);
// The attributes of a row (-1: both names empty).
VELA_EXPORT IfcRelationshipAttrs GetIfcRelationshipAttrs(int row);

// The attribute names of the relationship instance's kind; both empty for a kind outside the table. True when
// the kind is in the table.
VELA_EXPORT bool GetIfcRelationShipAttrNames(const STPIF::Instance* relationship, CString& relating, CString& related,
                                             bool& single);

// The icon of the first row of the icon table the entity is, or derives from; TREEICON_OTHER when none is.
VELA_EXPORT TREEICON_ FindIconIndexByEntity(const STPIF::Entity* entity);
