// Type descriptors: the built-in types, display texts of types and the defined-type IsA test.
#include "LibSdai/TypeDescriptor.h"

#include "LibSdai/NameHash.h"
#include "LibSdai/Schema.h"

namespace SDAI {

// Folds the general aggregate code and the four specific ones into the single kind Aggregate. A
// REFERENCE_TYPE has no case here and comes out as Unknown, so the kind of a type defined over
// another has to be taken from what it refers to.
ValueKind KindOfPrimitiveType(PrimitiveType t) {
  switch (t) {
    case sdaiINTEGER:
      return ValueKind::Integer;
    case sdaiREAL:
      return ValueKind::Real;
    case sdaiNUMBER:
      return ValueKind::Number;
    case sdaiBOOLEAN:
      return ValueKind::Boolean;
    case sdaiLOGICAL:
      return ValueKind::Logical;
    case sdaiSTRING:
      return ValueKind::String;
    case sdaiBINARY:
      return ValueKind::Binary;
    case sdaiENUMERATION:
      return ValueKind::Enumeration;
    case sdaiSELECT:
      return ValueKind::Select;
    case sdaiINSTANCE:
      return ValueKind::Entity;
    case sdaiAGGR:
    case ARRAY_TYPE:
    case BAG_TYPE:
    case SET_TYPE:
    case LIST_TYPE:
      return ValueKind::Aggregate;
    default:
      return ValueKind::Unknown;
  }
}

// The built-in types belong to no schema; they are made once and live to the end of the process.
class BuiltinTypes {
 public:
  BuiltinTypes() {
    // The names are already in upper case, which lets Set use one literal for the plain, original
    // and upper-case name alike. The slot order is free, because Get searches by type code.
    Set(m_types[0], sdaiINTEGER, "INTEGER");
    Set(m_types[1], sdaiREAL, "REAL");
    Set(m_types[2], sdaiNUMBER, "NUMBER");
    Set(m_types[3], sdaiBOOLEAN, "BOOLEAN");
    Set(m_types[4], sdaiLOGICAL, "LOGICAL");
    Set(m_types[5], sdaiSTRING, "STRING");
    Set(m_types[6], sdaiBINARY, "BINARY");
  }
  // Returns null for a code outside the seven, such as sdaiENUMERATION. The pointer leads into
  // m_types, so it lasts as long as this object.
  const TypeDescriptor* Get(PrimitiveType t) const {
    for (const auto& d : m_types) {
      if (d.Type() == t) return &d;
    }
    return nullptr;
  }

 private:
  static void Set(TypeDescriptor& d, PrimitiveType t, const char* name);
  TypeDescriptor m_types[7];
};

void BuiltinTypes::Set(TypeDescriptor& d, PrimitiveType t, const char* name) {
  d.m_name = name;
  d.m_originalName = name;
  d.m_upperName = name;
  d.m_description = name;
  d.m_nameHash = NameHash(name);
  d.m_type = t;
  d.m_kind = KindOfPrimitiveType(t);
}

const TypeDescriptor* BuiltinType(PrimitiveType t) {
  // Built on the first call, so an initialiser in another source file may call BuiltinType before
  // the globals below have been set.
  static const BuiltinTypes types;
  return types.Get(t);
}

}  // namespace SDAI

// These pointers are filled during static initialisation and read as null before that. Code that
// runs that early has to call SDAI::BuiltinType instead.
const TypeDescriptor* const t_sdaiINTEGER = SDAI::BuiltinType(sdaiINTEGER);
const TypeDescriptor* const t_sdaiREAL = SDAI::BuiltinType(sdaiREAL);
const TypeDescriptor* const t_sdaiNUMBER = SDAI::BuiltinType(sdaiNUMBER);
const TypeDescriptor* const t_sdaiBOOLEAN = SDAI::BuiltinType(sdaiBOOLEAN);
const TypeDescriptor* const t_sdaiLOGICAL = SDAI::BuiltinType(sdaiLOGICAL);
const TypeDescriptor* const t_sdaiSTRING = SDAI::BuiltinType(sdaiSTRING);
const TypeDescriptor* const t_sdaiBINARY = SDAI::BuiltinType(sdaiBINARY);

const std::string& TypeDescriptor::schemaName() const {
  static const std::string kNone;
  return m_schema != nullptr ? m_schema->Name() : kNone;
}

// Builds the text in the caller's string and returns a pointer into it, valid until s changes or
// goes away. A schema type named Length with the code sdaiREAL gives "TYPE Length = Real"; the
// built-in gives "Real".
const char* TypeDescriptor::TypeString(std::string& s) const {
  s.clear();
  // A named type of a schema says which it is; built-ins, selects and entities speak for themselves.
  const bool prefixed = m_schema != nullptr && !m_name.empty();
  auto prefix = [&] {
    if (prefixed) s.append("TYPE ").append(m_name).append(" = ");
  };
  switch (m_type) {
    case REFERENCE_TYPE: {
      prefix();
      s.append(m_description);
      // The nested call clears the string it is given, so it needs one of its own; passing s would
      // wipe the text built so far.
      std::string inner;
      s.append(" -- ").append(m_referent->TypeString(inner));
      break;
    }
    case sdaiINTEGER:
      prefix();
      s.append("Integer");
      break;
    case sdaiREAL:
      prefix();
      s.append("Real");
      break;
    case sdaiNUMBER:
      prefix();
      s.append("Number");
      break;
    case sdaiSTRING:
      prefix();
      s.append("String");
      break;
    case sdaiBINARY:
      prefix();
      s.append("Binary");
      break;
    case sdaiBOOLEAN:
      prefix();
      s.append("Boolean: F, T");
      break;
    case sdaiLOGICAL:
      prefix();
      s.append("Logical: F, T, U");
      break;
    case sdaiENUMERATION:
      prefix();
      s.append(m_description);
      break;
    case sdaiSELECT:
      s.append(m_description);
      break;
    case sdaiINSTANCE:
      s.append("Entity: ").append(m_name);
      break;
    case ARRAY_TYPE:
    case BAG_TYPE:
    case SET_TYPE:
    case LIST_TYPE: {
      prefix();
      s.append(m_description);
      if (m_referent != nullptr) {
        std::string inner;
        s.append(" -- ").append(m_referent->TypeString(inner));
      }
      break;
    }
    default:
      s.append(m_description);
      break;
  }
  return s.c_str();
}

// A match returns this descriptor, not the one that matched. Aggregates use m_referent too, for
// their elements, so the walk goes on only from a REFERENCE_TYPE; otherwise a list would pass for
// its element type.
const TypeDescriptor* TypeDescriptor::IsA(const TypeDescriptor* other) const {
  for (const TypeDescriptor* t = this; t != nullptr; t = t->m_type == REFERENCE_TYPE ? t->m_referent : nullptr) {
    if (t == other) return this;
  }
  return nullptr;
}

const TypeDescriptor* TypeDescriptor::IsA(std::string_view otherName) const {
  // The type's own name is tried first, which is the one test a type without a schema can pass.
  // Any other name is looked up in the schema, entities before defined types, and then compared by
  // descriptor.
  if (CurrName(otherName)) return this;
  if (m_schema == nullptr) return nullptr;
  const TypeDescriptor* other = m_schema->FindEntity(otherName);
  if (other == nullptr) other = m_schema->FindType(otherName);
  return other != nullptr ? IsA(other) : nullptr;
}

bool TypeDescriptor::CurrName(std::string_view name) const { return SDAI::EqualsNoCase(m_name, name); }
