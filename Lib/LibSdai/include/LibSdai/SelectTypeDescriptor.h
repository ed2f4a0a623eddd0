// Descriptor of a SELECT type: its member types in declaration order, and the members reached through nested
// selects, for reading typed values and checking entity references quickly.
#pragma once

#include <string_view>
#include <vector>

#include "LibSdai/TypeDescriptor.h"

class EntityDescriptor;

class SelectTypeDescriptor : public TypeDescriptor {
 public:
  // The member types as the schema lists them, never sorted.
  const std::vector<const TypeDescriptor*>& Elements() const { return m_elements; }
  // Every type that a value of this select can finally be: nested selects replaced by their members, depth
  // first in declaration order, each type once.
  const std::vector<const TypeDescriptor*>& LeafElements() const { return m_leaves; }
  // The entity types among the leaf elements.
  const std::vector<const EntityDescriptor*>& EntityElements() const { return m_entities; }

  // The leaf element of that name (a typed value "IFCLABEL(...)" names one), case-insensitive, or null.
  const TypeDescriptor* FindLeafElement(std::string_view name) const;
  // Whether an instance of the entity may stand in this select (it is one of the entity members or a
  // subtype of one).
  bool CanHoldEntity(const EntityDescriptor* entity) const;

 private:
  friend class SDAI::SchemaBuilder;
  std::vector<const TypeDescriptor*> m_elements;
  std::vector<const TypeDescriptor*> m_leaves;
  std::vector<const EntityDescriptor*> m_entities;
};
