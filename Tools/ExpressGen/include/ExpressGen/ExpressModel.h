// What the schema compiler keeps of an EXPRESS schema: types, entities with their explicit, derived and inverse
// attributes, and the remark that opens the file.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace EXPRESSGEN {

// A type as written in the source: a built-in, a reference to a named type, an aggregate, an enumeration or a
// select.
struct TypeSpec {
  enum class Form { Builtin, Named, Aggregate, Enumeration, Select };
  Form form = Form::Named;
  std::string name;  // the built-in keyword (upper case) or the referenced type's name
  int width = -1;    // STRING(n) and BINARY(n)
  bool fixed = false;
  // Aggregates.
  std::string aggregate;  // "LIST", "SET", "BAG", "ARRAY"
  bool hasBounds = false;
  std::string bound1;  // source text: a number, "?" or an expression
  std::string bound2;
  bool unique = false;
  bool optional = false;
  std::shared_ptr<TypeSpec> element;
  // Enumeration items or select members, in source order.
  std::vector<std::string> items;
};

// A WHERE rule of a defined type that limits its value to a range: "SELF > 0.", "{0 < SELF <= 3}". A bound
// that is open leaves its own value out. Other rules (calls, IN lists, rules on list elements) are not kept.
struct RangeRule {
  std::string label;  // "WR1", "ValidRange"
  bool hasLower = false;
  bool lowerOpen = false;
  double lower = 0.0;
  bool hasUpper = false;
  bool upperOpen = false;
  double upper = 0.0;
};

struct TypeDecl {
  std::string name;
  TypeSpec spec;
  std::vector<RangeRule> ranges;  // in source order
};

struct AttrDecl {
  std::string name;
  std::string redeclaredEntity;  // SELF\Entity.name: the entity; empty otherwise
  bool optional = false;
  bool derived = false;
  TypeSpec type;
};

struct InverseDecl {
  std::string name;
  std::string aggregate;  // "SET", "BAG" or empty for a single reference
  std::string bound1;
  std::string bound2;
  std::string entity;
  std::string attr;
};

struct EntityDecl {
  std::string name;
  bool abstract = false;
  std::vector<std::string> supertypes;
  std::vector<AttrDecl> attrs;  // explicit and derived, in source order
  std::vector<InverseDecl> inverses;
};

struct SchemaDecl {
  std::string name;
  std::string leadingRemark;  // text of the first remark of the file, without its delimiters
  std::vector<TypeDecl> types;
  std::vector<EntityDecl> entities;
};

}  // namespace EXPRESSGEN
