// Descriptor of an entity type: supertypes, attributes flattened into exchange-file order, inverse attributes,
// and a constant-time subtype test.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "LibSdai/AttrDescriptor.h"
#include "LibSdai/InverseAttrDescriptor.h"
#include "LibSdai/TypeDescriptor.h"

class EntityDescriptor : public TypeDescriptor {
 public:
  // Position of the entity in its schema's entity list: dense, from 0, usable as an array index.
  int Index() const { return m_index; }
  bool AbstractEntity() const { return m_abstract; }

  // Direct supertypes in declaration order, and direct subtypes in the schema's order.
  const std::vector<const EntityDescriptor*>& Supertypes() const { return m_supertypes; }
  const std::vector<const EntityDescriptor*>& Subtypes() const { return m_subtypes; }

  // Attributes this entity declares itself, in declaration order: explicit ones (redeclarations of a
  // supertype's attribute included), derived ones, inverse ones.
  const std::vector<const AttrDescriptor*>& ExplicitAttr() const { return m_explicit; }
  const std::vector<const AttrDescriptor*>& DerivedAttr() const { return m_derivedAttrs; }
  const std::vector<const Inverse_attribute*>& InverseAttr() const { return m_inverse; }

  // The record of an instance: every explicit attribute in exchange-file order, inherited ones first (each
  // supertype once, in declaration order), then this entity's own. A slot that this entity or a supertype
  // redeclares holds the redeclaring descriptor, so a slot redeclared as DERIVE reads Derived().
  const std::vector<const AttrDescriptor*>& Part21Attrs() const { return m_record; }
  std::size_t AttrCount() const { return m_record.size(); }
  // Slot of the attribute of that name in the record, case-insensitive, or -1.
  int FindAttrSlot(std::string_view name) const;
  // The record's attribute of that name, or else a derived attribute of this entity or a supertype; null
  // when none.
  const AttrDescriptor* FindAttr(std::string_view name) const;
  // Inverse attribute of that name, declared here or in a supertype; null when none.
  const Inverse_attribute* FindInverse(std::string_view name) const;

  // Whether this entity is the other one or a subtype of it, in constant time. False across schemas.
  bool IsSubtypeOf(const EntityDescriptor* other) const {
    if (other == nullptr || other->m_schema != m_schema) return false;
    const unsigned i = static_cast<unsigned>(other->m_index);
    return (m_ancestors[i >> 6] >> (i & 63u)) & 1u;
  }
  const TypeDescriptor* IsA(const TypeDescriptor* other) const override;
  using TypeDescriptor::IsA;
  const char* TypeString(std::string& s) const override;
  using TypeDescriptor::TypeString;

 private:
  friend class SDAI::SchemaBuilder;
  int m_index = -1;
  bool m_abstract = false;
  std::vector<const EntityDescriptor*> m_supertypes;
  std::vector<const EntityDescriptor*> m_subtypes;
  std::vector<const AttrDescriptor*> m_explicit;
  std::vector<const AttrDescriptor*> m_derivedAttrs;
  std::vector<const Inverse_attribute*> m_inverse;
  std::vector<const AttrDescriptor*> m_record;
  // One bit per entity of the schema: set for this entity and all its supertypes. Owned by the schema.
  const std::uint64_t* m_ancestors = nullptr;
};
