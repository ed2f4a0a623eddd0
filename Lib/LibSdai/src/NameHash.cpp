// Case conversions of ASCII names.
#include "LibSdai/NameHash.h"

namespace SDAI {

std::string ToLowerAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = LowerAscii(c);
  return r;
}

std::string ToUpperAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = UpperAscii(c);
  return r;
}

// Gives one spelling per name whatever its case: "CARTESIAN_POINT" and "cartesian_point" both
// become "Cartesian_point". An empty name stays empty.
std::string LibrarySpelling(std::string_view s) {
  std::string r = ToLowerAscii(s);
  if (!r.empty()) r[0] = UpperAscii(r[0]);
  return r;
}

}  // namespace SDAI
