// Descriptor of an ENUMERATION type: its items in declaration order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "LibSdai/TypeDescriptor.h"

class EnumTypeDescriptor : public TypeDescriptor {
 public:
  // The items in declaration order, in upper case as an exchange file writes them (without the dots).
  const std::vector<std::string>& Elements() const { return m_elements; }
  // Index of the item of that name, case-insensitive, or -1.
  int FindElement(std::string_view item) const;

 private:
  friend class SDAI::SchemaBuilder;
  std::vector<std::string> m_elements;
  std::vector<std::uint32_t> m_hashes;
};
