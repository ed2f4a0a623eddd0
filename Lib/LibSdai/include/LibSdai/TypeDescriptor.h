// Descriptor of one type of a schema: a built-in type, a defined type, and the base of the enumeration,
// select, aggregate and entity descriptors.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "LibSdai/PrimitiveType.h"

class Schema;

namespace SDAI {
class SchemaBuilder;
class BuiltinTypes;
}  // namespace SDAI

class TypeDescriptor {
 public:
  TypeDescriptor() = default;
  TypeDescriptor(const TypeDescriptor&) = delete;
  TypeDescriptor& operator=(const TypeDescriptor&) = delete;
  virtual ~TypeDescriptor() = default;

  // Library spelling ("Ifclabel", "Cartesian_point", "LOGICAL" for a built-in); empty for an anonymous aggregate.
  const std::string& Name() const { return m_name; }
  // The spelling of the EXPRESS source ("IfcLabel"); empty for anonymous aggregates.
  const std::string& OriginalName() const { return m_originalName; }
  // The spelling of an exchange file ("IFCLABEL"); empty for anonymous aggregates.
  const std::string& UpperName() const { return m_upperName; }
  // Case-insensitive hash of the name (SDAI::NameHash).
  std::uint32_t NameHash() const { return m_nameHash; }
  // The EXPRESS-like text of the type's definition: "LIST [2:3] OF REAL", "SELECT (Ifca, Ifcb)",
  // "ENUMERATION OF (A, B)", "STRING", or the referenced type's name for a defined type over another.
  const std::string& Description() const { return m_description; }
  // Name of the schema that declares the type ("IFC2X3", "HEADER"); empty for the built-in types.
  const std::string& schemaName() const;
  const Schema* OriginatingSchema() const { return m_schema; }

  // The type's own code: a built-in code, sdaiENUMERATION, sdaiSELECT, sdaiINSTANCE, an aggregate code, or
  // REFERENCE_TYPE for a defined type whose underlying type is another named type.
  PrimitiveType Type() const { return m_type; }
  // The code after following defined types to the first that is not a reference.
  PrimitiveType NonRefType() const { return m_nonRef->m_type; }
  // The code the type was declared with, as the published library gives it: the same as Type(), so a defined
  // type over another named type (IfcPositiveLengthMeasure = IfcLengthMeasure) answers REFERENCE_TYPE. Use
  // NonRefType() for the resolved code.
  PrimitiveType FundamentalType() const { return m_type; }
  // The fundamental type, with aggregates followed down to their innermost element type.
  PrimitiveType BaseType() const { return m_base->m_type; }
  SDAI::ValueKind Kind() const { return m_kind; }
  bool IsAggrType() const { return m_kind == SDAI::ValueKind::Aggregate; }

  // The underlying type of a defined type, the element type of an aggregate; null otherwise.
  const TypeDescriptor* ReferentType() const { return m_referent; }
  const TypeDescriptor* NonRefTypeDescriptor() const { return m_nonRef; }
  const TypeDescriptor* BaseTypeDescriptor() const { return m_base; }

  // Text for display: "TYPE Ifclabel = String", "Logical: F, T, U", "Entity: Ifccurve",
  // "SELECT (Ifcmeasurevalue, Ifcsimplevalue, Ifcderivedmeasurevalue)", "LIST [2:3] OF REAL -- Real".
  // Writes into s and returns s.c_str().
  virtual const char* TypeString(std::string& s) const;
  std::string TypeString() const {
    std::string s;
    TypeString(s);
    return s;
  }

  // This type when it is the other type or is defined (directly or through other defined types) as it;
  // entity descriptors answer for their supertypes. Null otherwise.
  virtual const TypeDescriptor* IsA(const TypeDescriptor* other) const;
  // The same test by name, case-insensitive, within this type's schema.
  const TypeDescriptor* IsA(std::string_view otherName) const;

  // Whether the name matches this type's name, case-insensitively.
  bool CurrName(std::string_view name) const;

  // Width of a STRING or BINARY defined type ("STRING(22) FIXED"); -1 when the source gives none.
  std::int32_t Width() const { return m_width; }
  bool FixedWidth() const { return m_fixedWidth; }

  // A WHERE rule of the type's own that keeps its value within a range ("SELF > 0.", "{0 < SELF <= 3}"); an open
  // bound leaves its own value out. Rules of the types it is defined over are theirs (ReferentType).
  struct ValueRange {
    bool hasLower = false;
    bool lowerOpen = false;
    double lower = 0.0;
    bool hasUpper = false;
    bool upperOpen = false;
    double upper = 0.0;
    std::string label;  // "WR1"
    bool Holds(double value) const {
      if (hasLower && (lowerOpen ? !(value > lower) : !(value >= lower))) return false;
      if (hasUpper && (upperOpen ? !(value < upper) : !(value <= upper))) return false;
      return true;
    }
  };
  const std::vector<ValueRange>& Ranges() const { return m_ranges; }

 protected:
  friend class SDAI::SchemaBuilder;
  friend class SDAI::BuiltinTypes;

  std::string m_name;
  std::string m_originalName;
  std::string m_upperName;
  std::string m_description;
  const Schema* m_schema = nullptr;
  const TypeDescriptor* m_referent = nullptr;
  const TypeDescriptor* m_nonRef = this;
  const TypeDescriptor* m_base = this;
  PrimitiveType m_type = UNKNOWN_TYPE;
  SDAI::ValueKind m_kind = SDAI::ValueKind::Unknown;
  std::uint32_t m_nameHash = 0;
  std::int32_t m_width = -1;
  bool m_fixedWidth = false;
  std::vector<ValueRange> m_ranges;
};

namespace SDAI {
// The process-wide descriptors of the built-in types ("INTEGER", "REAL", "NUMBER", "BOOLEAN", "LOGICAL",
// "STRING", "BINARY"); null for any other code.
const TypeDescriptor* BuiltinType(PrimitiveType t);
}  // namespace SDAI

extern const TypeDescriptor* const t_sdaiINTEGER;
extern const TypeDescriptor* const t_sdaiREAL;
extern const TypeDescriptor* const t_sdaiNUMBER;
extern const TypeDescriptor* const t_sdaiBOOLEAN;
extern const TypeDescriptor* const t_sdaiLOGICAL;
extern const TypeDescriptor* const t_sdaiSTRING;
extern const TypeDescriptor* const t_sdaiBINARY;
