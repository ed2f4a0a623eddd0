// Parameters of an exchange-file instance as they were read, before they meet a schema: a compact tree of
// values whose texts point into the file's bytes (or into an arena once copied).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace SDAI {

class Arena;
class PackedNumbers;

enum class RawKind : std::uint8_t {
  Null,     // $
  Derived,  // *
  Integer,
  Real,
  String,  // text holds the value with its apostrophes, escapes as written
  Binary,  // text holds the digits between the double quotes
  Enum,    // text holds the item between the dots
  Ref,     // #n
  List,    // ( ... ): items, size elements
  Typed,   // NAME( value ): text is the name, items[0] the value
  Packed   // a long list of numbers, or of lists of numbers, inside a value: packed holds it, size its elements
};

struct RawValue {
  RawKind kind = RawKind::Null;
  std::uint32_t size = 0;      // List: element count; String, Binary, Enum, Typed: text length
  const char* text = nullptr;  // see RawKind
  union {
    std::int64_t integer;
    double real;
    std::uint64_t ref;
    const RawValue* items;
    const PackedNumbers* packed;
  };

  RawValue() : integer(0) {}
  std::string_view Text() const { return {text, text == nullptr ? 0 : size}; }
  std::size_t Count() const { return kind == RawKind::List ? size : 0; }
  const RawValue& operator[](std::size_t i) const { return items[i]; }
  const RawValue& Inner() const { return items[0]; }
};

// One instance "#id=NAME(...);" or "#id=(A(...)B(...));" of a data section, or one header entity (id 0).
struct RawInstance {
  std::uint64_t id = 0;
  std::string_view name;  // empty for a complex instance
  bool complex = false;
  // A simple instance: the List of its parameters. A complex instance: a List of Typed parts, each naming an
  // entity and holding the List of that entity's own parameters.
  RawValue params;
  std::uint64_t line = 0;  // newlines between the scanner's start and the instance
  std::size_t offset = 0;  // position of the instance in the scanned text
};

// A deep copy of the value whose texts live in the arena.
RawValue CopyRawValue(const RawValue& value, Arena& arena);

// The exchange-file text of a raw value, as a writer puts it: reals in their shortest form, references as
// "#n", names in capitals.
void AppendRawValue(std::string& out, const RawValue& value);
// Packed numbers as a List of numbers (or of Lists of numbers) built in the arena.
RawValue ExpandPacked(const PackedNumbers& numbers, Arena& arena);
// The exchange-file text of packed numbers: "(1.,2.)" or "((1.,2.),(3.,4.))".
void AppendPackedNumbers(std::string& out, const PackedNumbers& numbers);

}  // namespace SDAI
