// Case-insensitive name hashing and comparison shared by every name lookup of the STEP data-access library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace SDAI {

// ASCII lower case; EXPRESS and Part 21 names are ASCII, other bytes pass unchanged.
constexpr char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// FNV-1a over the lower-cased bytes: "IFCWALL", "IfcWall" and "ifcwall" hash alike.
constexpr std::uint32_t NameHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<unsigned char>(LowerAscii(c));
    h *= 16777619u;
  }
  return h;
}

constexpr bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

std::string ToLowerAscii(std::string_view s);
std::string ToUpperAscii(std::string_view s);
// The library spelling of a schema name: first letter upper case, the rest lower case ("Ifcwallstandardcase").
std::string LibrarySpelling(std::string_view s);

}  // namespace SDAI
