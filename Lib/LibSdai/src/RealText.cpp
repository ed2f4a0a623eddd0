// Text of REAL values as exchange files write them.
#include "RealText.h"

#include <charconv>
#include <cstring>

namespace SDAI {

char* WriteReal(char* out, double value) {
  if (!IsWritableReal(value)) {
    *out = '$';
    return out + 1;
  }
  // The shortest round-trip text, in whichever of the fixed and scientific forms is shorter ("1", "0.5",
  // "1.5e-07", "1e+20"); then made into the exchange-file form: a point in the mantissa, capital E.
  char buf[kMaxRealText];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  const char* end = r.ptr;
  const char* e = static_cast<const char*>(std::memchr(buf, 'e', static_cast<std::size_t>(end - buf)));
  const char* mantissaEnd = e != nullptr ? e : end;
  const bool hasPoint = std::memchr(buf, '.', static_cast<std::size_t>(mantissaEnd - buf)) != nullptr;
  const std::size_t mantissa = static_cast<std::size_t>(mantissaEnd - buf);
  std::memcpy(out, buf, mantissa);
  out += mantissa;
  if (!hasPoint) *out++ = '.';
  if (e != nullptr) {
    *out++ = 'E';
    const std::size_t rest = static_cast<std::size_t>(end - (e + 1));
    std::memcpy(out, e + 1, rest);
    out += rest;
  }
  return out;
}

std::string RealToText(double value) {
  char buf[kMaxRealText];
  return std::string(buf, WriteReal(buf, value));
}

void AppendReal(std::string& out, double value) {
  char buf[kMaxRealText];
  out.append(buf, WriteReal(buf, value));
}

}  // namespace SDAI
