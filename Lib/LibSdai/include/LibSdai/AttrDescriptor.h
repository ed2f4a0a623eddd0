// Descriptor of an explicit or derived attribute of an entity, with its type facts precomputed so that
// instance code reads them without following defined types.
#pragma once

#include <cstdint>
#include <string>

#include "LibSdai/TypeDescriptor.h"

class EntityDescriptor;

class AttrDescriptor {
 public:
  AttrDescriptor() = default;
  AttrDescriptor(const AttrDescriptor&) = delete;
  AttrDescriptor& operator=(const AttrDescriptor&) = delete;

  // The name as the schema writes it ("GlobalId", "DirectionRatios").
  const std::string& Name() const { return m_name; }
  std::uint32_t NameHash() const { return m_nameHash; }

  // The declared type: a named type, an entity, a built-in or an anonymous aggregate. Never null.
  const TypeDescriptor* DomainType() const { return m_domain; }
  const TypeDescriptor* ReferentType() const { return m_domain; }
  // The declared type with defined types followed (DomainType()->NonRefTypeDescriptor()).
  const TypeDescriptor* NonRefTypeDescriptor() const { return m_domain->NonRefTypeDescriptor(); }
  PrimitiveType NonRefType() const { return m_domain->NonRefType(); }
  PrimitiveType BaseType() const { return m_domain->BaseType(); }
  // The value kind of the declared type, for switching on the storage of a value.
  SDAI::ValueKind Kind() const { return m_kind; }
  bool IsAggrType() const { return m_kind == SDAI::ValueKind::Aggregate; }
  // Name of the declared type, or its description for an anonymous aggregate.
  const std::string& TypeName() const;

  // The entity that declares the attribute.
  const EntityDescriptor* Owner() const { return m_owner; }
  bool Optional() const { return m_optional; }
  // A derived attribute; in an entity's record this marks a slot that a subtype redeclared as DERIVE, written
  // "*" in an exchange file.
  bool Derived() const { return m_derived; }
  // The attribute of a supertype that this one redeclares (SELF\Supertype.Name), or null.
  const AttrDescriptor* Redeclares() const { return m_redeclares; }
  // The attribute that first declared the slot: follows Redeclares() to its end.
  const AttrDescriptor* Origin() const { return m_origin; }
  // Position in the owner's record (EntityDescriptor::Part21Attrs()); -1 for a derived attribute that has no
  // slot. With several supertypes a subtype may place the attribute elsewhere: use its own record.
  int Slot() const { return m_slot; }

 private:
  friend class SDAI::SchemaBuilder;
  std::string m_name;
  std::uint32_t m_nameHash = 0;
  const TypeDescriptor* m_domain = nullptr;
  const EntityDescriptor* m_owner = nullptr;
  const AttrDescriptor* m_redeclares = nullptr;
  const AttrDescriptor* m_origin = this;
  int m_slot = -1;
  SDAI::ValueKind m_kind = SDAI::ValueKind::Unknown;
  bool m_optional = false;
  bool m_derived = false;
};
