// Descriptor of an inverse attribute: the entity on the other side of the relation and its attribute that
// points back, with the aggregate form and bounds of the inverse.
#pragma once

#include <cstdint>
#include <string>

#include "LibSdai/PrimitiveType.h"

class AttrDescriptor;
class EntityDescriptor;

namespace SDAI {
class SchemaBuilder;
}

class Inverse_attribute {
 public:
  Inverse_attribute() = default;
  Inverse_attribute(const Inverse_attribute&) = delete;
  Inverse_attribute& operator=(const Inverse_attribute&) = delete;

  const std::string& Name() const { return m_name; }
  std::uint32_t NameHash() const { return m_nameHash; }
  const EntityDescriptor* Owner() const { return m_owner; }

  // Name of the attribute on the other side that points back ("RelatedObjects").
  const std::string& inverted_attr_id_() const;
  // Name of the entity on the other side, library spelling ("Ifcrelassociates").
  const std::string& inverted_entity_id_() const;
  const EntityDescriptor* InverseEntity() const { return m_entity; }
  const AttrDescriptor* InverseAttribute() const { return m_attr; }

  // SET_TYPE or BAG_TYPE for an aggregate inverse, UNKNOWN_TYPE for a single one.
  PrimitiveType AggrKind() const { return m_aggrKind; }
  bool IsAggregate() const { return m_aggrKind != UNKNOWN_TYPE; }
  std::int64_t Bound1() const { return m_bound1; }
  // -1 when unbounded ("?").
  std::int64_t Bound2() const { return m_bound2; }

 private:
  friend class SDAI::SchemaBuilder;
  std::string m_name;
  std::uint32_t m_nameHash = 0;
  const EntityDescriptor* m_owner = nullptr;
  const EntityDescriptor* m_entity = nullptr;
  const AttrDescriptor* m_attr = nullptr;
  PrimitiveType m_aggrKind = UNKNOWN_TYPE;
  std::int64_t m_bound1 = 0;
  std::int64_t m_bound2 = -1;
};
