// Entity, attribute, enumeration and select descriptors: lookups by name and the subtype tests.
#include "LibSdai/EntityDescriptor.h"

#include "LibSdai/EnumTypeDescriptor.h"
#include "LibSdai/NameHash.h"
#include "LibSdai/SelectTypeDescriptor.h"

// Descriptor lookups here scan a list in order and compare name hashes first, so the
// case-insensitive text comparison runs just for entries whose hash agrees. Attribute lookup
// starts with the entity's own record, then goes on to the derived attributes and last up the
// supertypes. A miss gives -1 from the functions that return a position and null from those that
// return a descriptor.
int EntityDescriptor::FindAttrSlot(std::string_view name) const {
  const std::uint32_t h = SDAI::NameHash(name);
  for (std::size_t i = 0; i < m_record.size(); ++i) {
    if (m_record[i]->NameHash() == h && SDAI::EqualsNoCase(m_record[i]->Name(), name)) return static_cast<int>(i);
  }
  return -1;
}

const AttrDescriptor* EntityDescriptor::FindAttr(std::string_view name) const {
  const int slot = FindAttrSlot(name);
  if (slot >= 0) return m_record[static_cast<std::size_t>(slot)];
  const std::uint32_t h = SDAI::NameHash(name);
  for (const AttrDescriptor* a : m_derivedAttrs) {
    if (a->NameHash() == h && SDAI::EqualsNoCase(a->Name(), name)) return a;
  }
  // The supertypes are searched depth first in list order, so when several of them know the name,
  // the first one listed decides.
  for (const EntityDescriptor* s : m_supertypes) {
    if (const AttrDescriptor* a = s->FindAttr(name)) return a;
  }
  return nullptr;
}

const Inverse_attribute* EntityDescriptor::FindInverse(std::string_view name) const {
  const std::uint32_t h = SDAI::NameHash(name);
  for (const Inverse_attribute* a : m_inverse) {
    if (a->NameHash() == h && SDAI::EqualsNoCase(a->Name(), name)) return a;
  }
  for (const EntityDescriptor* s : m_supertypes) {
    if (const Inverse_attribute* a = s->FindInverse(name)) return a;
  }
  return nullptr;
}

// On success the result is this descriptor, not the other one. The test for sdaiINSTANCE must come
// before the cast, which is valid just for entity descriptors; a null argument gives null.
const TypeDescriptor* EntityDescriptor::IsA(const TypeDescriptor* other) const {
  if (other == nullptr || other->Type() != sdaiINSTANCE) return nullptr;
  return IsSubtypeOf(static_cast<const EntityDescriptor*>(other)) ? this : nullptr;
}

// The returned pointer points into s, so it lasts until s is changed or destroyed.
const char* EntityDescriptor::TypeString(std::string& s) const {
  s.assign("Entity: ").append(m_name);
  return s.c_str();
}

const std::string& AttrDescriptor::TypeName() const {
  return m_domain->Name().empty() ? m_domain->Description() : m_domain->Name();
}

const std::string& Inverse_attribute::inverted_attr_id_() const { return m_attr->Name(); }

const std::string& Inverse_attribute::inverted_entity_id_() const { return m_entity->Name(); }

int EnumTypeDescriptor::FindElement(std::string_view item) const {
  const std::uint32_t h = SDAI::NameHash(item);
  for (std::size_t i = 0; i < m_elements.size(); ++i) {
    // m_hashes runs parallel to m_elements: index i must mean the same element in both.
    if (m_hashes[i] == h && SDAI::EqualsNoCase(m_elements[i], item)) return static_cast<int>(i);
  }
  return -1;
}

const TypeDescriptor* SelectTypeDescriptor::FindLeafElement(std::string_view name) const {
  const std::uint32_t h = SDAI::NameHash(name);
  for (const TypeDescriptor* t : m_leaves) {
    if (t->NameHash() == h && SDAI::EqualsNoCase(t->Name(), name)) return t;
  }
  return nullptr;
}

bool SelectTypeDescriptor::CanHoldEntity(const EntityDescriptor* entity) const {
  for (const EntityDescriptor* e : m_entities) {
    if (entity->IsSubtypeOf(e)) return true;
  }
  return false;
}
