// Descriptor of an aggregate type (ARRAY, BAG, SET, LIST): kind, bounds, element flags and element type.
#pragma once

#include <cstdint>
#include <string>

#include "LibSdai/TypeDescriptor.h"

class AggrTypeDescriptor : public TypeDescriptor {
 public:
  // How a bound is given: a number, "?" (no upper limit), or an expression evaluated per instance.
  enum class BoundKind : std::uint8_t { Constant, Infinite, Runtime };

  // ARRAY_TYPE, BAG_TYPE, SET_TYPE or LIST_TYPE (the same as Type()).
  PrimitiveType AggrKind() const { return m_type; }
  const TypeDescriptor* ElementType() const { return m_referent; }
  const TypeDescriptor* AggrElemTypeDescriptor() const { return m_referent; }

  // Bounds as numbers; meaningful when the bound's kind is Constant (an unbounded upper bound reads -1, and
  // an omitted lower bound 0).
  std::int64_t Bound1() const { return m_bound1; }
  std::int64_t Bound2() const { return m_bound2; }
  BoundKind Bound1Kind() const { return m_bound1Kind; }
  BoundKind Bound2Kind() const { return m_bound2Kind; }
  // The source text of a bound given as an expression; empty otherwise.
  const std::string& Bound1Text() const { return m_bound1Text; }
  const std::string& Bound2Text() const { return m_bound2Text; }

  bool UniqueElements() const { return m_unique; }
  bool OptionalElements() const { return m_optional; }

 private:
  friend class SDAI::SchemaBuilder;
  std::int64_t m_bound1 = 0;
  std::int64_t m_bound2 = -1;
  BoundKind m_bound1Kind = BoundKind::Constant;
  BoundKind m_bound2Kind = BoundKind::Infinite;
  std::string m_bound1Text;
  std::string m_bound2Text;
  bool m_unique = false;
  bool m_optional = false;
};
