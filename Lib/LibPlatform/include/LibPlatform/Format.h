// printf-style formatting with the meaning the Windows wide-string formatter gives its conversions.
//
// The arguments travel as typed values, so a conversion never reads memory it was not given:
// - %s takes a text of either width and writes it in the width of the format (%S, %hs, %ls alike);
//   %c takes a character; a number given to %s is written as a number and a text given to a number
//   conversion is written as text.
// - A conversion without an argument is copied to the output as it stands (formats read from data files
//   may hold more conversions than the caller passes).
// - Numbers are written in the C locale whatever the process locale is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace PLATFORM {

struct FormatArg {
  enum class Kind { Int, UInt, Double, WText, NText, Char, Pointer };
  Kind kind = Kind::Int;
  int bits = 32;  // width of the original integer type; %u and %x of a negative int wrap at this width
  long long i = 0;
  unsigned long long u = 0;
  double d = 0;
  const void* p = nullptr;
  std::wstring_view wtext;
  std::string_view ntext;
  char32_t ch = 0;
};

inline FormatArg MakeIntArg(long long v, int bits) {
  FormatArg a;
  a.kind = FormatArg::Kind::Int;
  a.i = v;
  a.bits = bits;
  return a;
}
inline FormatArg MakeUIntArg(unsigned long long v, int bits) {
  FormatArg a;
  a.kind = FormatArg::Kind::UInt;
  a.u = v;
  a.bits = bits;
  return a;
}

inline FormatArg MakeFormatArg(bool v) { return MakeIntArg(v ? 1 : 0, 32); }
inline FormatArg MakeFormatArg(short v) { return MakeIntArg(v, 32); }
inline FormatArg MakeFormatArg(unsigned short v) { return MakeUIntArg(v, 32); }
inline FormatArg MakeFormatArg(int v) { return MakeIntArg(v, 32); }
inline FormatArg MakeFormatArg(unsigned int v) { return MakeUIntArg(v, 32); }
inline FormatArg MakeFormatArg(long v) { return MakeIntArg(v, 64); }
inline FormatArg MakeFormatArg(unsigned long v) { return MakeUIntArg(v, 64); }
inline FormatArg MakeFormatArg(long long v) { return MakeIntArg(v, 64); }
inline FormatArg MakeFormatArg(unsigned long long v) { return MakeUIntArg(v, 64); }
inline FormatArg MakeFormatArg(signed char v) { return MakeIntArg(v, 32); }
inline FormatArg MakeFormatArg(unsigned char v) { return MakeUIntArg(v, 32); }
inline FormatArg MakeFormatArg(float v) {
  FormatArg a;
  a.kind = FormatArg::Kind::Double;
  a.d = v;
  return a;
}
inline FormatArg MakeFormatArg(double v) {
  FormatArg a;
  a.kind = FormatArg::Kind::Double;
  a.d = v;
  return a;
}
inline FormatArg MakeFormatArg(long double v) { return MakeFormatArg(static_cast<double>(v)); }
inline FormatArg MakeFormatArg(char v) {
  FormatArg a;
  a.kind = FormatArg::Kind::Char;
  a.ch = static_cast<unsigned char>(v);
  return a;
}
inline FormatArg MakeFormatArg(wchar_t v) {
  FormatArg a;
  a.kind = FormatArg::Kind::Char;
  a.ch = static_cast<char32_t>(v);
  return a;
}
inline FormatArg MakeFormatArg(const wchar_t* v) {
  FormatArg a;
  a.kind = FormatArg::Kind::WText;
  a.wtext = v ? std::wstring_view(v) : std::wstring_view(L"(null)");
  return a;
}
inline FormatArg MakeFormatArg(const char* v) {
  FormatArg a;
  a.kind = FormatArg::Kind::NText;
  a.ntext = v ? std::string_view(v) : std::string_view("(null)");
  return a;
}
inline FormatArg MakeFormatArg(std::wstring_view v) {
  FormatArg a;
  a.kind = FormatArg::Kind::WText;
  a.wtext = v;
  return a;
}
inline FormatArg MakeFormatArg(std::string_view v) {
  FormatArg a;
  a.kind = FormatArg::Kind::NText;
  a.ntext = v;
  return a;
}
inline FormatArg MakeFormatArg(const std::wstring& v) { return MakeFormatArg(std::wstring_view(v)); }
inline FormatArg MakeFormatArg(const std::string& v) { return MakeFormatArg(std::string_view(v)); }
inline FormatArg MakeFormatArg(const void* v) {
  FormatArg a;
  a.kind = FormatArg::Kind::Pointer;
  a.p = v;
  return a;
}
inline FormatArg MakeFormatArg(std::nullptr_t) { return MakeFormatArg(static_cast<const void*>(nullptr)); }
template <class E>
  requires std::is_enum_v<E>
FormatArg MakeFormatArg(E v) {
  using U = std::underlying_type_t<E>;
  if constexpr (std::is_signed_v<U>)
    return MakeIntArg(static_cast<long long>(v), sizeof(U) > 4 ? 64 : 32);
  else
    return MakeUIntArg(static_cast<unsigned long long>(v), sizeof(U) > 4 ? 64 : 32);
}

// The formatter itself: the format's conversions take the arguments in order.
std::wstring FormatText(std::wstring_view format, std::span<const FormatArg> args);
std::string FormatText(std::string_view format, std::span<const FormatArg> args);

// Convenience for code that formats without a CString at hand.
template <class... A>
std::wstring FormatW(std::wstring_view format, const A&... args) {
  using PLATFORM::MakeFormatArg;
  const FormatArg list[] = {MakeFormatArg(args)..., FormatArg{}};
  return FormatText(format, std::span<const FormatArg>(list, sizeof...(A)));
}
template <class... A>
std::string FormatA(std::string_view format, const A&... args) {
  using PLATFORM::MakeFormatArg;
  const FormatArg list[] = {MakeFormatArg(args)..., FormatArg{}};
  return FormatText(format, std::span<const FormatArg>(list, sizeof...(A)));
}

}  // namespace PLATFORM
