// Type codes of the STEP data-access library: the published PrimitiveType values and the dense value kinds
// that instance code switches on.
#pragma once

#include <cstdint>

// Published codes. The single-bit values may be combined by callers; the values from ARRAY_TYPE on are plain
// numbers, never bits.
enum PrimitiveType {
  sdaiINTEGER = 0x0001,
  sdaiREAL = 0x0002,
  sdaiBOOLEAN = 0x0004,
  sdaiLOGICAL = 0x0008,
  sdaiSTRING = 0x0010,
  sdaiBINARY = 0x0020,
  sdaiENUMERATION = 0x0040,
  sdaiSELECT = 0x0080,
  sdaiINSTANCE = 0x0100,
  sdaiAGGR = 0x0200,
  sdaiNUMBER = 0x0400,
  ARRAY_TYPE = 1025,
  BAG_TYPE = 1026,
  SET_TYPE = 1027,
  LIST_TYPE = 1028,
  GENERIC_TYPE = 1029,
  REFERENCE_TYPE = 1030,
  UNKNOWN_TYPE = 1031
};

// The long names of the same codes.
constexpr PrimitiveType INTEGER_TYPE = sdaiINTEGER;
constexpr PrimitiveType REAL_TYPE = sdaiREAL;
constexpr PrimitiveType BOOLEAN_TYPE = sdaiBOOLEAN;
constexpr PrimitiveType LOGICAL_TYPE = sdaiLOGICAL;
constexpr PrimitiveType STRING_TYPE = sdaiSTRING;
constexpr PrimitiveType BINARY_TYPE = sdaiBINARY;
constexpr PrimitiveType ENUM_TYPE = sdaiENUMERATION;
constexpr PrimitiveType SELECT_TYPE = sdaiSELECT;
constexpr PrimitiveType ENTITY_TYPE = sdaiINSTANCE;
constexpr PrimitiveType AGGREGATE_TYPE = sdaiAGGR;
constexpr PrimitiveType NUMBER_TYPE = sdaiNUMBER;

namespace SDAI {

// What a value of a type is, once defined types are resolved: dense, so that a switch compiles to a jump table.
enum class ValueKind : std::uint8_t {
  Integer,
  Real,
  Number,
  Boolean,
  Logical,
  String,
  Binary,
  Enumeration,
  Select,
  Entity,
  Aggregate,
  Unknown
};

// The value kind of a fundamental type code (aggregate codes all give Aggregate; REFERENCE_TYPE gives Unknown).
ValueKind KindOfPrimitiveType(PrimitiveType t);

}  // namespace SDAI
