// printf-style formatting with the meaning the Windows wide-string formatter gives its conversions.
#include "LibPlatform/Format.h"

#include <locale.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "LibPlatform/TextConv.h"

namespace PLATFORM {

namespace {

// snprintf under the C locale for this thread only, restoring the thread's locale afterwards.
class CLocaleScope {
 public:
  CLocaleScope() {
    // Made once, on first use, and shared by every thread; it is never freed, so a scope on any
    // thread can rely on it.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    m_old = uselocale(cLocale);
  }
  ~CLocaleScope() { uselocale(m_old); }
  // A copy would put the old locale back a second time, perhaps in the middle of another scope.
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t m_old;
};

// Widens byte by byte without decoding, so it suits only ASCII such as the digits PrintNumber
// gives; other text goes through AppendText.
template <class Ch>
void AppendAscii(std::basic_string<Ch>& out, std::string_view s) {
  for (char c : s) out.push_back(static_cast<Ch>(static_cast<unsigned char>(c)));
}

// Converts between UTF-8 and wide text only when the argument's kind differs from the output's.
// Callers check IsText first, as any kind other than the matching one is read from the other text
// member.
template <class Ch>
void AppendText(std::basic_string<Ch>& out, const FormatArg& a) {
  if constexpr (std::is_same_v<Ch, wchar_t>) {
    if (a.kind == FormatArg::Kind::WText)
      out.append(a.wtext);
    else
      out.append(Utf8ToWide(a.ntext));
  } else {
    if (a.kind == FormatArg::Kind::NText)
      out.append(a.ntext);
    else
      out.append(WideToUtf8(a.wtext));
  }
}

template <class Ch>
void AppendChar(std::basic_string<Ch>& out, char32_t c) {
  if constexpr (std::is_same_v<Ch, wchar_t>) {
    // wchar_t has 32 bits on Linux, so one element holds any code point; the narrow branch may
    // need several bytes for it.
    out.push_back(static_cast<wchar_t>(c));
  } else {
    AppendUtf8(out, c);
  }
}

// How an integer conversion narrows its argument: "h" to 16 bits, "hh" to 8, as the Windows formatter does.
enum class Narrow { kNone, kShort, kChar };

// One parsed conversion, without its argument. A width of -1 means none was given, and conv 0
// means the format ended before a conversion character.
struct Directive {
  std::string flags;
  int width = -1;
  int precision = -1;
  bool hasPrecision = false;
  Narrow narrow = Narrow::kNone;
  char conv = 0;
};
// Pads a field to the directive's width with blanks (left or right), as printf does for %s and %c.
template <class Ch>
void AppendPadded(std::basic_string<Ch>& out, const std::basic_string<Ch>& field, const Directive& directive) {
  const bool left = directive.flags.find('-') != std::string::npos;
  const size_t width = directive.width > 0 ? static_cast<size_t>(directive.width) : 0;
  // Width counts elements of the output, which are bytes in the narrow form: "%5s" with "abc" gets
  // two blanks, but a two-byte letter uses up two places.
  const size_t pad = field.size() < width ? width - field.size() : 0;
  if (!left) out.append(pad, static_cast<Ch>(' '));
  out.append(field);
  if (left) out.append(pad, static_cast<Ch>(' '));
}

// Builds the directive handed to snprintf. The length comes from the caller, not from the format,
// because it must match the type actually passed: flags "-", width 8, precision 3, "ll" and 'd'
// give "%-8.3lld".
std::string NumberDirective(const Directive& directive, const char* length, char conv) {
  std::string s = "%";
  s += directive.flags;
  if (directive.width >= 0) s += std::to_string(directive.width);
  if (directive.hasPrecision) s += "." + std::to_string(directive.precision < 0 ? 0 : directive.precision);
  s += length;
  s += conv;
  return s;
}

// T must be the type the directive names, since snprintf cannot check it. Most numbers fit the
// stack buffer; for a longer one the first call returns the length needed, and a second call fills
// a string with one more place for the terminator, which is then cut off.
template <class T>
std::string PrintNumber(const std::string& directive, T value) {
  CLocaleScope scope;
  char buf[512];
  int n = std::snprintf(buf, sizeof buf, directive.c_str(), value);
  if (n < 0) return {};
  if (static_cast<size_t>(n) < sizeof buf) return std::string(buf, static_cast<size_t>(n));
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), directive.c_str(), value);
  big.resize(static_cast<size_t>(n));
  return big;
}

// Reads any argument as a signed integer, so that a conversion that doesn't fit its argument still
// has a defined source: a double loses its fraction (3.9 gives 3) and text gives 0.
long long AsSigned(const FormatArg& a) {
  switch (a.kind) {
    case FormatArg::Kind::Int:
      return a.i;
    case FormatArg::Kind::UInt:
      return static_cast<long long>(a.u);
    case FormatArg::Kind::Double:
      return static_cast<long long>(a.d);
    case FormatArg::Kind::Char:
      return static_cast<long long>(a.ch);
    case FormatArg::Kind::Pointer:
      return static_cast<long long>(reinterpret_cast<uintptr_t>(a.p));
    default:
      return 0;
  }
}

unsigned long long AsUnsigned(const FormatArg& a) {
  if (a.kind == FormatArg::Kind::Int) {
    // A negative int shown by %u or %x wraps at the width of its own type, as it does on Windows.
    const unsigned long long v = static_cast<unsigned long long>(a.i);
    // An int of -1 was widened to 64 one-bits; the mask brings it back to ffffffff, while a 64-bit
    // -1 keeps all sixteen digits.
    return a.bits <= 32 ? (v & 0xFFFFFFFFull) : v;
  }
  if (a.kind == FormatArg::Kind::UInt) return a.u;
  return static_cast<unsigned long long>(AsSigned(a));
}

// Unsigned values are converted directly, because through AsSigned those above LLONG_MAX would
// turn negative.
double AsDouble(const FormatArg& a) {
  switch (a.kind) {
    case FormatArg::Kind::Double:
      return a.d;
    case FormatArg::Kind::UInt:
      return static_cast<double>(a.u);
    default:
      return static_cast<double>(AsSigned(a));
  }
}

bool IsText(const FormatArg& a) { return a.kind == FormatArg::Kind::WText || a.kind == FormatArg::Kind::NText; }

// A signed or unsigned value cut to the width that "h" or "hh" names.
long long NarrowSigned(long long v, Narrow narrow) {
  // 70000 under "h" keeps its low 16 bits and becomes 4464.
  if (narrow == Narrow::kShort) return static_cast<short>(v);
  if (narrow == Narrow::kChar) return static_cast<signed char>(v);
  return v;
}
// The unsigned counterpart: -1 under "hh" becomes 255, so "%hhx" shows ff.
unsigned long long NarrowUnsigned(unsigned long long v, Narrow narrow) {
  if (narrow == Narrow::kShort) return static_cast<unsigned short>(v);
  if (narrow == Narrow::kChar) return static_cast<unsigned char>(v);
  return v;
}

// A NaN or an infinity as the Windows formatter spells it: "inf", "nan", "-nan(ind)" for the indeterminate value
// that invalid operations give, "nan(snan)" for a signalling NaN; capitals for the capital conversions; padded with
// blanks to the width whatever the flags ask of numbers.
std::string NonFinite(double value, const Directive& directive) {
  std::string text;
  // signbit is used because a comparison with zero is false for every NaN and would lose its sign.
  if (std::signbit(value))
    text = "-";
  else if (directive.flags.find('+') != std::string::npos)
    text = "+";
  else if (directive.flags.find(' ') != std::string::npos)
    text = " ";
  if (std::isinf(value)) {
    text += "inf";
  } else {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // The top bit of the 52-bit fraction tells a quiet NaN from a signalling one; a negative NaN
    // with that bit alone set is the indeterminate value.
    constexpr std::uint64_t kQuiet = std::uint64_t(1) << 51;
    const std::uint64_t payload = bits & ((std::uint64_t(1) << 52) - 1);
    if ((payload & kQuiet) == 0)
      text += "nan(snan)";
    else if (std::signbit(value) && payload == kQuiet)
      text += "nan(ind)";
    else
      text += "nan";
  }
  if (std::isupper(static_cast<unsigned char>(directive.conv))) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  const bool left = directive.flags.find('-') != std::string::npos;
  const std::size_t width = directive.width > 0 ? static_cast<std::size_t>(directive.width) : 0;
  // Blanks go in even under the '0' flag: "%06f" with infinity gives three blanks and "inf".
  if (text.size() < width) text.insert(left ? text.size() : 0, width - text.size(), ' ');
  return text;
}

// Reads the directive that starts just after a '%' at i (flags, width, precision, length) up to its conversion
// character, taking the arguments a '*' asks for. i ends after the conversion character, or at the end of the
// format when it ends inside the directive (conv then stays 0); missing tells that a '*' found no argument.
template <class Ch>
Directive ParseDirective(std::basic_string_view<Ch> fmt, size_t& i, std::span<const FormatArg> args, size_t& next,
                         bool& missing) {
  const size_t n = fmt.size();
  // Reads past the end give 0, which matches no flag, digit or modifier, so the lookahead below
  // needs no bounds checks of its own.
  auto at = [&](size_t k) -> Ch { return k < n ? fmt[k] : static_cast<Ch>(0); };
  auto isDigit = [](Ch c) { return c >= '0' && c <= '9'; };
  Directive directive;
  missing = false;
  while (i < n && (at(i) == '-' || at(i) == '+' || at(i) == ' ' || at(i) == '#' || at(i) == '0')) {
    // Each flag is kept once, which bounds the directive rebuilt later however often the format
    // repeats it.
    if (directive.flags.find(static_cast<char>(at(i))) == std::string::npos)
      directive.flags += static_cast<char>(at(i));
    ++i;
  }
  if (at(i) == '*') {
    ++i;
    if (next < args.size()) {
      long long w = AsSigned(args[next++]);
      // A negative width from an argument means left-aligned: -8 acts as the flag '-' with width
      // 8.
      if (w < 0) {
        if (directive.flags.find('-') == std::string::npos) directive.flags += '-';
        w = -w;
      }
      directive.width = static_cast<int>(w > 4096 ? 4096 : w);
    } else {
      missing = true;
    }
  } else {
    int w = 0;
    bool any = false;
    while (isDigit(at(i))) {
      // Digits past this bound are still consumed but no longer added, so w stays below 1000000
      // and cannot overflow before it is capped at 4096.
      if (w < 100000) w = w * 10 + static_cast<int>(at(i) - '0');
      any = true;
      ++i;
    }
    if (any) directive.width = w > 4096 ? 4096 : w;
  }
  if (at(i) == '.') {
    ++i;
    directive.hasPrecision = true;
    // A point without digits means precision 0, not an absent one.
    directive.precision = 0;
    if (at(i) == '*') {
      ++i;
      if (next < args.size()) {
        long long p = AsSigned(args[next++]);
        // A negative precision from an argument counts as not given, so the conversion's default
        // applies.
        if (p < 0) directive.hasPrecision = false;
        directive.precision = static_cast<int>(p < 0 ? -1 : (p > 4096 ? 4096 : p));
      } else {
        missing = true;
      }
    } else {
      int p = 0;
      while (isDigit(at(i))) {
        if (p < 100000) p = p * 10 + static_cast<int>(at(i) - '0');
        ++i;
      }
      directive.precision = p > 4096 ? 4096 : p;
    }
  }
  // Length modifiers: the argument's own type decides the value, except that "h" and "hh" narrow integers.
  int hs = 0;
  for (;;) {
    const Ch m = at(i);
    if (m == 'h') {
      ++hs;
      ++i;
    } else if (m == 'l' || m == 'w' || m == 'z' || m == 'j' || m == 't' || m == 'L' || m == 'q') {
      ++i;
    } else if (m == 'I') {
      ++i;
      // The digits of "I64" and "I32" belong to the modifier; left in place, the '6' or '3' would
      // be taken for the conversion character.
      if ((at(i) == '6' && at(i + 1) == '4') || (at(i) == '3' && at(i + 1) == '2')) i += 2;
    } else {
      break;
    }
  }
  directive.narrow = hs == 1 ? Narrow::kShort : hs >= 2 ? Narrow::kChar : Narrow::kNone;
  if (i < n) directive.conv = static_cast<char>(fmt[i++]);
  return directive;
}

// Appends the field of one directive with its argument.
template <class Ch>
void RenderDirective(std::basic_string<Ch>& out, const Directive& directive, const FormatArg& a) {
  // Text given to a numeric conversion is shown as text, padded to the width but not cut to the
  // precision.
  auto text = [&] {
    std::basic_string<Ch> field;
    AppendText(field, a);
    AppendPadded(out, field, directive);
  };
  switch (directive.conv) {
    case 's':
    case 'S': {
      std::basic_string<Ch> field;
      // "%s" accepts every kind of argument and writes a number in its plain form, so a mismatch
      // never reads a number as a pointer to text.
      if (IsText(a)) {
        AppendText(field, a);
      } else if (a.kind == FormatArg::Kind::Double) {
        AppendAscii(field, PrintNumber("%g", a.d));
      } else if (a.kind == FormatArg::Kind::Char) {
        AppendChar(field, a.ch);
      } else if (a.kind == FormatArg::Kind::UInt) {
        AppendAscii(field, std::to_string(a.u));
      } else {
        AppendAscii(field, std::to_string(AsSigned(a)));
      }
      // The precision limits the finished field, numbers included, and counts output elements as
      // the width does.
      if (directive.hasPrecision && directive.precision >= 0 && field.size() > static_cast<size_t>(directive.precision))
        field.resize(static_cast<size_t>(directive.precision));
      AppendPadded(out, field, directive);
      return;
    }
    case 'c':
    case 'C': {
      std::basic_string<Ch> field;
      if (IsText(a))
        AppendText(field, a);
      else
        AppendChar(field, a.kind == FormatArg::Kind::Char ? a.ch : static_cast<char32_t>(AsSigned(a)));
      AppendPadded(out, field, directive);
      return;
    }
    case 'd':
    case 'i': {
      if (IsText(a)) {
        text();
      } else if (directive.narrow != Narrow::kNone) {
        // Goes through AsUnsigned first, then takes the sign from the narrowed value: 65535 under
        // "%hd" shows -1.
        const long long v = NarrowSigned(static_cast<long long>(AsUnsigned(a)), directive.narrow);
        AppendAscii(out, PrintNumber(NumberDirective(directive, "ll", 'd'), v));
      } else if (a.kind == FormatArg::Kind::UInt && a.u > static_cast<unsigned long long>(LLONG_MAX)) {
        AppendAscii(out, PrintNumber(NumberDirective(directive, "ll", 'u'), a.u));
      } else {
        long long v = AsSigned(a);
        // A 32-bit unsigned value is read again as an int of the same width: 4294967295 under "%d"
        // shows -1.
        if (a.kind == FormatArg::Kind::UInt && a.bits <= 32) v = static_cast<int>(static_cast<unsigned>(a.u));
        AppendAscii(out, PrintNumber(NumberDirective(directive, "ll", 'd'), v));
      }
      return;
    }
    case 'u':
    case 'o':
    case 'x':
    case 'X':
      if (IsText(a)) {
        text();
      } else {
        AppendAscii(out, PrintNumber(NumberDirective(directive, "ll", directive.conv),
                                     NarrowUnsigned(AsUnsigned(a), directive.narrow)));
      }
      return;
    case 'p': {
      // A pointer is shown as capital hex digits filled with zeros to at least 16 places, without
      // a "0X" in front: 0xABC gives 0000000000000ABC. The precision is dropped because snprintf
      // ignores the '0' flag for integers that have one.
      Directive ps = directive;
      ps.flags.erase(std::remove(ps.flags.begin(), ps.flags.end(), '#'), ps.flags.end());
      ps.flags += '0';
      if (ps.width < 16) ps.width = 16;
      ps.hasPrecision = false;
      AppendAscii(out, PrintNumber(NumberDirective(ps, "ll", 'X'), AsUnsigned(a)));
      return;
    }
    default: {  // floating point
      if (IsText(a)) {
        text();
        return;
      }
      const double v = AsDouble(a);
      // The C library spells these values differently, so only finite ones reach snprintf.
      if (!std::isfinite(v))
        AppendAscii(out, NonFinite(v, directive));
      else
        AppendAscii(out, PrintNumber(NumberDirective(directive, "", directive.conv), v));
      return;
    }
  }
}

// Copies plain text and hands each '%' to ParseDirective, then RenderDirective. Arguments are
// taken strictly from left to right through next: a '*' width first, a '*' precision second, the
// value last. A directive that cannot be rendered is copied as written, so a faulty format shows
// in the output instead of failing.
template <class Ch>
std::basic_string<Ch> FormatImpl(std::basic_string_view<Ch> fmt, std::span<const FormatArg> args) {
  std::basic_string<Ch> out;
  out.reserve(fmt.size() + 16 * args.size());
  size_t next = 0;
  const size_t n = fmt.size();
  size_t i = 0;
  while (i < n) {
    const Ch c = fmt[i];
    if (c != '%') {
      out.push_back(c);
      ++i;
      continue;
    }
    const size_t start = i;
    ++i;
    // Only an immediate "%%" is a literal percent sign; one after flags or a width is an unknown
    // conversion and is copied.
    if (i < n && fmt[i] == '%') {
      out.push_back('%');
      ++i;
      continue;
    }
    bool missing = false;
    const Directive directive = ParseDirective(fmt, i, args, next, missing);
    if (directive.conv == 0) {
      // A format ending inside a conversion: copy what there is.
      out.append(fmt.substr(start));
      break;
    }
    // Tests the original element, because conv was cut to a char: the wide letter U+0164 would
    // otherwise pass as 'd', whose code is 0x64.
    const bool known = static_cast<std::uint32_t>(fmt[i - 1]) < 128 &&
                       std::string_view("diuoxXfFeEgGaAcCsSpn").find(directive.conv) != std::string_view::npos;
    if (!known) {
      out.append(fmt.substr(start, i - start));
      continue;
    }
    // Writes nothing and leaves next where it is, so the following directive gets the argument
    // meant for this one.
    if (directive.conv == 'n') continue;  // never writes through a pointer
    // With the single argument 5, "%d %d" gives "5 %d".
    if (missing || next >= args.size()) {
      out.append(fmt.substr(start, i - start));
      continue;
    }
    RenderDirective(out, directive, args[next++]);
  }
  return out;
}

}  // namespace

// In this wide form widths and precisions count wchar_t elements, one for each code point.
std::wstring FormatText(std::wstring_view format, std::span<const FormatArg> args) {
  return FormatImpl<wchar_t>(format, args);
}

// The narrow form takes and returns UTF-8, so widths and precisions count bytes.
std::string FormatText(std::string_view format, std::span<const FormatArg> args) {
  return FormatImpl<char>(format, args);
}

}  // namespace PLATFORM
