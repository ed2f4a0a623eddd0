// Parameters of an exchange-file instance as they were read.
#include "LibSdai/RawValue.h"

#include <charconv>

#include "LibSdai/Arena.h"
#include "LibSdai/RealText.h"

namespace SDAI {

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
      copy.text = nullptr;
      copy.size = 0;
      break;
    case RawKind::Typed: {
      copy.text = arena.CopyText(value.Text()).data();
      auto* inner = static_cast<RawValue*>(arena.Allocate(sizeof(RawValue), alignof(RawValue)));
      ::new (inner) RawValue(CopyRawValue(value.items[0], arena));
      copy.items = inner;
      break;
    }
    case RawKind::List: {
      if (value.size == 0) {
        copy.items = nullptr;
        break;
      }
      auto* items = static_cast<RawValue*>(arena.Allocate(value.size * sizeof(RawValue), alignof(RawValue)));
      for (std::uint32_t i = 0; i < value.size; ++i) ::new (items + i) RawValue(CopyRawValue(value.items[i], arena));
      copy.items = items;
      break;
    }
    default:
      break;
  }
  return copy;
}

namespace {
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
      char buf[24];
      const auto r = std::to_chars(buf, buf + sizeof buf, value.integer);
      out.append(buf, r.ptr);
      break;
    }
    case RawKind::Real:
      AppendReal(out, value.real);
      break;
    case RawKind::String:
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
  }
}

}  // namespace SDAI
