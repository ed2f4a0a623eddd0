// Layout of the generated schema tables: plain arrays of rows that the schema builder turns into descriptors.
// Tools/ExpressGen writes files in this layout; keep the two in step (kTablesVersion).
#pragma once

#include <cstdint>
#include <memory>

class Schema;

namespace SDAI::Tables {

constexpr int kTablesVersion = 2;

// Type references. Negative: built-in types. From kEntityBase on: entity index + kEntityBase. Otherwise: row of
// the type table.
constexpr std::int32_t kInteger = -1;
constexpr std::int32_t kReal = -2;
constexpr std::int32_t kNumber = -3;
constexpr std::int32_t kBoolean = -4;
constexpr std::int32_t kLogical = -5;
constexpr std::int32_t kString = -6;
constexpr std::int32_t kBinary = -7;
constexpr std::int32_t kEntityBase = 0x40000000;

// Bound values that are not numbers.
constexpr std::int32_t kBoundInfinite = INT32_MIN;     // "?"
constexpr std::int32_t kBoundRuntime = INT32_MIN + 1;  // an expression; its text is in the row

enum Form : std::uint8_t {
  kSimple = 0,       // TYPE x = built-in; referent is the built-in, bound1 the width or -1
  kReference = 1,    // TYPE x = another named type
  kEnumeration = 2,  // items: string offsets lists[first .. first+count)
  kSelect = 3,       // members: type references lists[first .. first+count)
  kArray = 4,
  kBag = 5,
  kSet = 6,
  kList = 7
};

// kNoBounds: the source gave an aggregate without bounds, which means [0:?].
enum TypeFlags : std::uint8_t { kUniqueElements = 1, kOptionalElements = 2, kFixedWidth = 4, kNoBounds = 8 };
enum EntityFlags : std::uint8_t { kAbstract = 1 };
enum RangeFlags : std::uint8_t { kHasLower = 1, kLowerOpen = 2, kHasUpper = 4, kUpperOpen = 8 };
enum AttrFlags : std::uint8_t { kOptional = 1, kDerived = 2 };

// Every name and text is an offset into the schema's string pool ("\0"-separated); offset 0 is the empty text.
struct TypeRow {
  std::uint32_t name;
  std::uint8_t form;
  std::uint8_t flags;
  std::int32_t referent;  // underlying type, element type; unused for enumerations and selects
  std::int32_t bound1;
  std::int32_t bound2;
  std::uint32_t bound1Text;
  std::uint32_t bound2Text;
  std::uint32_t first;
  std::uint32_t count;
};

struct EntityRow {
  std::uint32_t name;
  std::uint8_t flags;
  std::uint32_t superFirst;  // entity indices in lists
  std::uint32_t superCount;
  std::uint32_t attrFirst;  // rows of the attribute table: explicit ones first, then derived ones
  std::uint32_t attrCount;
  std::uint32_t inverseFirst;
  std::uint32_t inverseCount;
};

struct AttrRow {
  std::uint32_t name;
  std::int32_t type;
  std::uint8_t flags;
  std::int32_t redeclares;  // entity index of SELF\Entity.name, or -1
};

struct InverseRow {
  std::uint32_t name;
  std::int32_t entity;  // entity index on the other side
  std::int32_t attr;    // row of the attribute table that points back
  std::uint8_t form;    // 0 for a single reference, kSet or kBag
  std::int32_t bound1;
  std::int32_t bound2;
};

// A WHERE rule of a named type that limits its value to a range ("SELF > 0.", "{0 < SELF <= 3}"): the row of the
// type table, which bounds it has and whether each is open (leaves its own value out), the bounds, the rule's label.
struct RangeRow {
  std::uint32_t type;
  std::uint8_t flags;
  double lower;
  double upper;
  std::uint32_t label;
};

struct SchemaTables {
  int version;
  const char* schemaName;
  const char* strings;
  std::uint32_t stringsSize;
  const TypeRow* types;
  std::uint32_t typeCount;
  std::uint32_t namedTypeCount;  // named types come first, anonymous aggregates after them
  const EntityRow* entities;
  std::uint32_t entityCount;
  const AttrRow* attrs;
  std::uint32_t attrCount;
  const InverseRow* inverses;
  std::uint32_t inverseCount;
  const std::int32_t* lists;
  std::uint32_t listCount;
  const RangeRow* ranges;
  std::uint32_t rangeCount;
};

// Builds the descriptors of the tables. Throws std::runtime_error when a table refers outside itself. The
// generated init functions build each schema once per process and keep it to the end.
std::unique_ptr<Schema> BuildSchema(const SchemaTables& tables);

}  // namespace SDAI::Tables
