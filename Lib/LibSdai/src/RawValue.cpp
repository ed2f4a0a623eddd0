// Parameters of an exchange-file instance as they were read.
#include "LibSdai/RawValue.h"

#include <charconv>

#include "Arena.h"
#include "LibSdai/PackedNumbers.h"
#include "RealText.h"

namespace SDAI {

// Deep-copies raw parameter values into an arena and turns them back into exchange-file text.
// CopyRawValue and AppendRawValue recurse through typed values and lists, so the nesting of a
// value sets the depth of the call stack. ExpandPacked rebuilds the node form of a packed list,
// and AppendPackedNumbers writes the same text for the packed form as AppendRawValue writes for
// the expanded one.
RawValue CopyRawValue(const RawValue& value, Arena& arena) {
  RawValue copy = value;
  switch (value.kind) {
    case RawKind::String:
    case RawKind::Binary:
    case RawKind::Enum:
      copy.text = arena.CopyText(value.Text()).data();
      break;
    case RawKind::Integer:
    case RawKind::Real:
      // The number itself came over with the assignment of the whole struct; a pointer left here
      // would still lead into the source's text.
      copy.text = nullptr;
      copy.size = 0;
      break;
    case RawKind::Typed: {
      copy.text = arena.CopyText(value.Text()).data();
      // A typed value keeps its type name in text and exactly one inner value in items[0], so a
      // single node is enough.
      auto* inner = static_cast<RawValue*>(arena.Allocate(sizeof(RawValue), alignof(RawValue)));
      ::new (inner) RawValue(CopyRawValue(value.items[0], arena));
      copy.items = inner;
      break;
    }
    case RawKind::List: {
      // An empty list has no item array at all; readers must go by size before touching items.
      if (value.size == 0) {
        copy.items = nullptr;
        break;
      }
      auto* items = static_cast<RawValue*>(arena.Allocate(value.size * sizeof(RawValue), alignof(RawValue)));
      for (std::uint32_t i = 0; i < value.size; ++i) ::new (items + i) RawValue(CopyRawValue(value.items[i], arena));
      copy.items = items;
      break;
    }
    case RawKind::Packed:
      // A lasting block is shared, not copied, so a change made through one value, such as
      // IntegersToReals, shows in the other.
      copy.packed = value.packed->Lasting() ? value.packed : value.packed->Copy(&arena);
      break;
    // The remaining kinds hold nothing outside the struct, so the assignment above has already
    // copied them.
    default:
      break;
  }
  return copy;
}

namespace {
// Changes ASCII letters only, whatever the locale; other bytes pass through.
void AppendUpper(std::string& out, std::string_view text) {
  for (char c : text) out.push_back((c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c);
}
}  // namespace

void AppendRawValue(std::string& out, const RawValue& value) {
  switch (value.kind) {
    case RawKind::Null:
      out.push_back('$');
      break;
    case RawKind::Derived:
      out.push_back('*');
      break;
    case RawKind::Integer: {
      // A 64-bit number takes at most 20 characters with its sign, so the conversion cannot run
      // out of room and its error code is not looked at.
      char buf[24];
      const auto r = std::to_chars(buf, buf + sizeof buf, value.integer);
      out.append(buf, r.ptr);
      break;
    }
    case RawKind::Real:
      AppendReal(out, value.real);
      break;
    case RawKind::String:
      // The text goes out as held, with no apostrophes or escapes added, whereas Binary and Enum
      // get their delimiters back here.
      out.append(value.Text());
      break;
    case RawKind::Binary:
      out.push_back('"');
      out.append(value.Text());
      out.push_back('"');
      break;
    case RawKind::Enum:
      out.push_back('.');
      AppendUpper(out, value.Text());
      out.push_back('.');
      break;
    case RawKind::Ref: {
      char buf[24];
      const auto r = std::to_chars(buf, buf + sizeof buf, value.ref);
      out.push_back('#');
      out.append(buf, r.ptr);
      break;
    }
    case RawKind::Typed:
      AppendUpper(out, value.Text());
      out.push_back('(');
      AppendRawValue(out, value.items[0]);
      out.push_back(')');
      break;
    case RawKind::List:
      out.push_back('(');
      for (std::uint32_t i = 0; i < value.size; ++i) {
        if (i != 0) out.push_back(',');
        AppendRawValue(out, value.items[i]);
      }
      out.push_back(')');
      break;
    case RawKind::Packed:
      AppendPackedNumbers(out, *value.packed);
      break;
  }
}

RawValue ExpandPacked(const PackedNumbers& numbers, Arena& arena) {
  auto list = [&](std::uint32_t begin, std::uint32_t end) {
    RawValue value;
    value.kind = RawKind::List;
    value.size = end - begin;
    // The extra slot keeps the request above zero bytes for an empty range: with begin and end
    // both 3, one slot is allocated and size stays 0.
    auto* items = static_cast<RawValue*>(arena.Allocate((end - begin + 1) * sizeof(RawValue), alignof(RawValue)));
    for (std::uint32_t k = begin; k < end; ++k) {
      RawValue& item = *::new (items + (k - begin)) RawValue();
      if (numbers.Integers()) {
        item.kind = RawKind::Integer;
        item.integer = numbers.Ints()[k];
      } else {
        item.kind = RawKind::Real;
        item.real = numbers.Reals()[k];
      }
    }
    value.items = items;
    return value;
  };
  // Zero rows means a flat list. For ((1,2),(3,4,5)) there are 2 rows and 5 numbers, and row 1
  // covers indices 2 up to but not including 5.
  if (numbers.Rows() == 0) return list(0, numbers.Count());
  RawValue outer;
  outer.kind = RawKind::List;
  outer.size = numbers.Rows();
  auto* rows = static_cast<RawValue*>(arena.Allocate(numbers.Rows() * sizeof(RawValue), alignof(RawValue)));
  for (std::uint32_t r = 0; r < numbers.Rows(); ++r)
    ::new (rows + r) RawValue(list(numbers.RowBegin(r), numbers.RowEnd(r)));
  outer.items = rows;
  return outer;
}

void AppendPackedNumbers(std::string& out, const PackedNumbers& numbers) {
  char buf[24];
  auto number = [&](std::uint32_t k) {
    if (numbers.Integers()) {
      const auto r = std::to_chars(buf, buf + sizeof buf, numbers.Ints()[k]);
      out.append(buf, r.ptr);
    } else {
      AppendReal(out, numbers.Reals()[k]);
    }
  };
  out.push_back('(');
  if (numbers.Rows() == 0) {
    for (std::uint32_t k = 0; k < numbers.Count(); ++k) {
      if (k != 0) out.push_back(',');
      number(k);
    }
  } else {
    for (std::uint32_t r = 0; r < numbers.Rows(); ++r) {
      if (r != 0) out.push_back(',');
      out.push_back('(');
      for (std::uint32_t k = numbers.RowBegin(r); k < numbers.RowEnd(r); ++k) {
        if (k != numbers.RowBegin(r)) out.push_back(',');
        number(k);
      }
      out.push_back(')');
    }
  }
  out.push_back(')');
}

}  // namespace SDAI
