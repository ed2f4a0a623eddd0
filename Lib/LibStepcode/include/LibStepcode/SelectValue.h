// Carriers of one typed value each, handed to an aggregate of a SELECT type to replace all of its elements: the
// type name the value is written with ("IfcLabel") and the value.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "LibPlatform/CString.h"

namespace STPIF {

class Instance;

class SelectValueA {
 public:
  explicit SelectValueA(const CString& typeName) : m_typeName(typeName) {}
  virtual ~SelectValueA() = default;
  SelectValueA(const SelectValueA&) = delete;
  SelectValueA& operator=(const SelectValueA&) = delete;

  CString m_typeName;
};

// One carrier class per kind of value: SelectValueT<bool>, ... with the value in m_value.
template <class T>
class SelectValueT : public SelectValueA {
 public:
  SelectValueT(const CString& typeName, T value) : SelectValueA(typeName), m_value(std::move(value)) {}

  T m_value;
};

class SelectValueBool final : public SelectValueT<bool> {
 public:
  using SelectValueT::SelectValueT;
};
class SelectValueInt final : public SelectValueT<int> {
 public:
  using SelectValueT::SelectValueT;
};
// A GE3D::LOGICAL value, 0 to 3.
class SelectValueLogical final : public SelectValueT<int> {
 public:
  using SelectValueT::SelectValueT;
};
class SelectValueReal final : public SelectValueT<double> {
 public:
  using SelectValueT::SelectValueT;
};
class SelectValueStr final : public SelectValueT<CString> {
 public:
  using SelectValueT::SelectValueT;
};
// The enumeration item without its dots.
class SelectValueEnum final : public SelectValueT<CString> {
 public:
  using SelectValueT::SelectValueT;
};
// The instance is not owned.
class SelectValueInst final : public SelectValueT<Instance*> {
 public:
  using SelectValueT::SelectValueT;
};
class SelectValueByte final : public SelectValueT<std::vector<std::uint8_t>> {
 public:
  using SelectValueT::SelectValueT;
};

}  // namespace STPIF
