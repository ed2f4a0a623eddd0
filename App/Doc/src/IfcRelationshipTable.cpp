// The relationship kinds the project tree follows and the icons of its instance nodes.
#include "App/IfcRelationshipTable.h"

#include <iterator>

#include "LibStepcode/Entity.h"
#include "LibStepcode/Instance.h"

namespace {

// Two constant tables, searched from the top, map an entity type to the relationship kind it
// belongs to and to a tree icon. A lookup gives a row number for the relationship kind, and that
// number then gives the names of the relating and related attributes; GetIfcRelationShipAttrNames
// does both steps for an instance. Matching goes by derivation, so a subtype is served by the row
// of its supertype and the order of rows matters.
struct RelationshipRow {
  const wchar_t* m_entity;
  const wchar_t* m_entity2;  // a second kind with the same attributes, or null
  IfcRelationshipAttrs m_attrs;
};

// First match wins; attribute names are matched without regard to case by the instance layer.
constexpr RelationshipRow kRelationships[] = {
    {L"IfcRelAggregates", nullptr, {L"RelatingObject", L"RelatedObjects", false}},
    {L"IfcRelContainedInSpatialStructure", nullptr, {L"RelatingStructure", L"RelatedElements", false}},
    {L"IfcRelAssociatesMaterial", nullptr, {L"RelatingMaterial", L"RelatedObjects", false}},
    {L"IfcRelDefinesByType", nullptr, {L"RelatingType", L"RelatedObjects", false}},
    {L"IfcRelDefinesByProperties", nullptr, {L"RelatingPropertyDefinition", L"RelatedObjects", false}},
    {L"IfcRelCoversBldgElements", nullptr, {L"RelatingBuildingElement", L"RelatedCoverings", false}},
    {L"IfcRelAssignsToGroup", nullptr, {L"RelatingGroup", L"RelatedObjects", false}},
    {L"IfcRelServicesBuildings", nullptr, {L"RelatingSystem", L"RelatedBuildings", false}},
    {L"IfcRelAssociatesClassification", nullptr, {L"RelatingClassification", L"RelatedObjects", false}},
    {L"IfcRelVoidsElement", nullptr, {L"RelatingBuildingElement", L"RelatedOpeningElement", true}},
    {L"IfcRelFillsElement", nullptr, {L"relatingopeningelement", L"relatedbuildingelement", true}},
    {L"IfcRelSpaceBoundary", nullptr, {L"RelatingSpace", L"", true}},
    {L"IfcRelConnectsPortToElement", nullptr, {L"RelatingPort", L"RelatedElement", true}},
    {L"IfcRelConnectsPorts", nullptr, {L"RelatingPort", L"RelatedPort", true}},
    {L"IfcRelConnectsElements", L"IfcRelConnectsPathElements", {L"RelatingElement", L"RelatedElement", true}},
};

// An icon and the entity type that it stands for, subtypes included.
struct IconRow {
  const wchar_t* m_entity;
  TREEICON_ m_icon;
};

// IfcRelationship has to stay last: it is the supertype of the relationship kinds, so a row for
// one particular kind placed below it would never be reached.
constexpr IconRow kIcons[] = {
    {L"IFCPROJECT", TREEICON_IFCPROJECT},
    {L"IFCSITE", TREEICON_IFCSITE},
    {L"IFCBUILDING", TREEICON_IFCBUILDING},
    {L"IFCBUILDINGSTOREY", TREEICON_IFCBUILDINGSTOREY},
    {L"IFCGRID", TREEICON_IFCGRID},
    {L"IFCCOLUMN", TREEICON_IFCCOLUMN},
    {L"IFCWALL", TREEICON_IFCWALL},
    {L"IFCWALLSTANDARDCASE", TREEICON_IFCWALL},
    {L"IFCWINDOW", TREEICON_IFCWINDOW},
    {L"IFCDOOR", TREEICON_IFCDOOR},
    {L"IFCSPACE", TREEICON_IFCSPACE},
    {L"IFCFOOTING", TREEICON_IFCFOOTING},
    {L"IFCBEAM", TREEICON_IFCBEAM},
    {L"IFCPLATE", TREEICON_IFCPLATE},
    {L"IFCOPENINGELEMENT", TREEICON_IFCOPENINGELEMENT},
    {L"IFCCOVERING", TREEICON_IFCCOVERING},
    {L"IFCREINFORCINGBAR", TREEICON_IFCREINFORCINGBAR},
    {L"IFCFURNISHINGELEMENT", TREEICON_IFCFURNISHINGELEMENT},
    {L"IFCFLOWSEGMENT", TREEICON_IFCFLOWSEGMENT},
    {L"IFCFLOWTERMINAL", TREEICON_IFCFLOWTERMINAL},
    {L"IFCFLOWFITTING", TREEICON_IFCFLOWFITTING},
    {L"IFCSLAB", TREEICON_IFCSLAB},
    {L"IFCSTAIR", TREEICON_IFCSTAIR},
    {L"IFCRAILING", TREEICON_IFCRAILING},
    {L"IFCANNOTATION", TREEICON_IFCANNOTATION},
    {L"IFCROOF", TREEICON_IFCROOF},
    {L"IFCMEMBER", TREEICON_IFCMEMBER},
    {L"IFCMECHANICALFASTENER", TREEICON_IFCMECHANICALFASTENER},
    {L"IfcRelationship", TREEICON_IFCRELATIONSHIP},
};

}  // namespace

// The result is a position in kRelationships, for example 9 for IfcRelVoidsElement, so inserting
// or moving a row changes the numbers; don't store them beyond a run of the program.
int FindIfcRelationshipRow(const STPIF::Entity* entity) {
  if (!entity) return -1;
  for (int row = 0; row < static_cast<int>(std::size(kRelationships)); ++row) {
    const RelationshipRow& r = kRelationships[row];
    // Most rows have no second kind, hence the null test before m_entity2 is used.
    if (entity->IsDerivedFrom(r.m_entity) || (r.m_entity2 && entity->IsDerivedFrom(r.m_entity2))) return row;
  }
  return -1;
}

// Accepts the -1 of FindIfcRelationshipRow as it is: a row outside the table gives
// default-constructed attributes instead of reading past the array.
IfcRelationshipAttrs GetIfcRelationshipAttrs(int row) {
  if (row < 0 || row >= static_cast<int>(std::size(kRelationships))) return IfcRelationshipAttrs{};
  return kRelationships[row].m_attrs;
}

// The three outputs are overwritten even when the answer is false, as for a null relationship or a
// kind without a row, so callers can't keep earlier values in them.
bool GetIfcRelationShipAttrNames(const STPIF::Instance* relationship, CString& relating, CString& related,
                                 bool& single) {
  const int row = relationship ? FindIfcRelationshipRow(relationship->GetEntity()) : -1;
  const IfcRelationshipAttrs attrs = GetIfcRelationshipAttrs(row);
  relating = attrs.m_relating;
  related = attrs.m_related;
  single = attrs.m_single;
  return row >= 0;
}

// An IfcRelAggregates, for example, passes every earlier row and takes TREEICON_IFCRELATIONSHIP
// from the last one; a null entity or a type without a row gets TREEICON_OTHER.
TREEICON_ FindIconIndexByEntity(const STPIF::Entity* entity) {
  if (entity) {
    for (const IconRow& row : kIcons) {
      if (entity->IsDerivedFrom(row.m_entity)) return row.m_icon;
    }
  }
  return TREEICON_OTHER;
}
