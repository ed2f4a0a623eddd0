// printf-style formatting with the meaning the Windows wide-string formatter gives its conversions.
#include "LibPlatform/Format.h"

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdio>
#include <locale.h>

#include "LibPlatform/TextConv.h"

namespace PLATFORM {

namespace {

// snprintf under the C locale for this thread only, restoring the thread's locale afterwards.
class CLocaleScope {
 public:
  CLocaleScope() {
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    m_old = uselocale(cLocale);
  }
  ~CLocaleScope() { uselocale(m_old); }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t m_old;
};

template <class Ch>
void AppendAscii(std::basic_string<Ch>& out, std::string_view s) {
  for (char c : s) out.push_back(static_cast<Ch>(static_cast<unsigned char>(c)));
}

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
    out.push_back(static_cast<wchar_t>(c));
  } else {
    AppendUtf8(out, c);
  }
}

struct Spec {
  std::string flags;
  int width = -1;
  int precision = -1;
  bool hasPrecision = false;
  char conv = 0;
};

// Pads a piece to the spec's width with blanks (left or right), as printf does for %s and %c.
template <class Ch>
void AppendPadded(std::basic_string<Ch>& out, const std::basic_string<Ch>& piece, const Spec& spec) {
  const bool left = spec.flags.find('-') != std::string::npos;
  const size_t width = spec.width > 0 ? static_cast<size_t>(spec.width) : 0;
  const size_t pad = piece.size() < width ? width - piece.size() : 0;
  if (!left) out.append(pad, static_cast<Ch>(' '));
  out.append(piece);
  if (left) out.append(pad, static_cast<Ch>(' '));
}

std::string NumberSpec(const Spec& spec, const char* length, char conv) {
  std::string s = "%";
  s += spec.flags;
  if (spec.width >= 0) s += std::to_string(spec.width);
  if (spec.hasPrecision) s += "." + std::to_string(spec.precision < 0 ? 0 : spec.precision);
  s += length;
  s += conv;
  return s;
}

template <class T>
std::string PrintNumber(const std::string& spec, T value) {
  CLocaleScope scope;
  char buf[512];
  int n = std::snprintf(buf, sizeof buf, spec.c_str(), value);
  if (n < 0) return {};
  if (static_cast<size_t>(n) < sizeof buf) return std::string(buf, static_cast<size_t>(n));
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), spec.c_str(), value);
  big.resize(static_cast<size_t>(n));
  return big;
}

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
    return a.bits <= 32 ? (v & 0xFFFFFFFFull) : v;
  }
  if (a.kind == FormatArg::Kind::UInt) return a.u;
  return static_cast<unsigned long long>(AsSigned(a));
}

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

template <class Ch>
std::basic_string<Ch> FormatImpl(std::basic_string_view<Ch> fmt, std::span<const FormatArg> args) {
  std::basic_string<Ch> out;
  out.reserve(fmt.size() + 16 * args.size());
  size_t next = 0;
  const size_t n = fmt.size();
  size_t i = 0;
  auto at = [&](size_t k) -> Ch { return k < n ? fmt[k] : static_cast<Ch>(0); };
  auto isDigit = [](Ch c) { return c >= '0' && c <= '9'; };

  while (i < n) {
    const Ch c = fmt[i];
    if (c != '%') {
      out.push_back(c);
      ++i;
      continue;
    }
    const size_t start = i;
    ++i;
    if (at(i) == '%') {
      out.push_back('%');
      ++i;
      continue;
    }
    Spec spec;
    bool missing = false;
    while (i < n && (at(i) == '-' || at(i) == '+' || at(i) == ' ' || at(i) == '#' || at(i) == '0')) {
      if (spec.flags.find(static_cast<char>(at(i))) == std::string::npos) spec.flags += static_cast<char>(at(i));
      ++i;
    }
    if (at(i) == '*') {
      ++i;
      if (next < args.size()) {
        long long w = AsSigned(args[next++]);
        if (w < 0) {
          if (spec.flags.find('-') == std::string::npos) spec.flags += '-';
          w = -w;
        }
        spec.width = static_cast<int>(w > 4096 ? 4096 : w);
      } else {
        missing = true;
      }
    } else {
      int w = 0;
      bool any = false;
      while (isDigit(at(i))) {
        if (w < 100000) w = w * 10 + static_cast<int>(at(i) - '0');
        any = true;
        ++i;
      }
      if (any) spec.width = w > 4096 ? 4096 : w;
    }
    if (at(i) == '.') {
      ++i;
      spec.hasPrecision = true;
      spec.precision = 0;
      if (at(i) == '*') {
        ++i;
        if (next < args.size()) {
          long long p = AsSigned(args[next++]);
          if (p < 0) spec.hasPrecision = false;
          spec.precision = static_cast<int>(p < 0 ? -1 : (p > 4096 ? 4096 : p));
        } else {
          missing = true;
        }
      } else {
        int p = 0;
        while (isDigit(at(i))) {
          if (p < 100000) p = p * 10 + static_cast<int>(at(i) - '0');
          ++i;
        }
        spec.precision = p > 4096 ? 4096 : p;
      }
    }
    // Length modifiers: the argument's own type decides the value, so they are read and passed over.
    for (;;) {
      const Ch m = at(i);
      if (m == 'h' || m == 'l' || m == 'w' || m == 'z' || m == 'j' || m == 't' || m == 'L' || m == 'q') {
        ++i;
      } else if (m == 'I') {
        ++i;
        if ((at(i) == '6' && at(i + 1) == '4') || (at(i) == '3' && at(i + 1) == '2')) i += 2;
      } else {
        break;
      }
    }
    if (i >= n) {
      // A format ending inside a conversion: copy what there is.
      out.append(fmt.substr(start));
      break;
    }
    const Ch conv = fmt[i++];
    spec.conv = static_cast<char>(conv);
    const bool known = std::string_view("diuoxXfFeEgGaAcCsSpn").find(static_cast<char>(conv)) != std::string_view::npos &&
                       conv < 128;
    if (!known) {
      out.append(fmt.substr(start, i - start));
      continue;
    }
    if (conv == 'n') continue;  // never writes through a pointer
    if (missing || next >= args.size()) {
      out.append(fmt.substr(start, i - start));
      continue;
    }
    const FormatArg& a = args[next++];
    switch (conv) {
      case 's':
      case 'S': {
        std::basic_string<Ch> piece;
        if (IsText(a)) {
          AppendText(piece, a);
        } else if (a.kind == FormatArg::Kind::Double) {
          AppendAscii(piece, PrintNumber("%g", a.d));
        } else if (a.kind == FormatArg::Kind::Char) {
          AppendChar(piece, a.ch);
        } else if (a.kind == FormatArg::Kind::UInt) {
          AppendAscii(piece, std::to_string(a.u));
        } else {
          AppendAscii(piece, std::to_string(AsSigned(a)));
        }
        if (spec.hasPrecision && spec.precision >= 0 && piece.size() > static_cast<size_t>(spec.precision))
          piece.resize(static_cast<size_t>(spec.precision));
        AppendPadded(out, piece, spec);
        break;
      }
      case 'c':
      case 'C': {
        std::basic_string<Ch> piece;
        if (IsText(a))
          AppendText(piece, a);
        else
          AppendChar(piece, a.kind == FormatArg::Kind::Char ? a.ch : static_cast<char32_t>(AsSigned(a)));
        AppendPadded(out, piece, spec);
        break;
      }
      case 'd':
      case 'i': {
        if (IsText(a)) {
          std::basic_string<Ch> piece;
          AppendText(piece, a);
          AppendPadded(out, piece, spec);
        } else if (a.kind == FormatArg::Kind::UInt && a.u > static_cast<unsigned long long>(LLONG_MAX)) {
          AppendAscii(out, PrintNumber(NumberSpec(spec, "ll", 'u'), a.u));
        } else {
          long long v = AsSigned(a);
          if (a.kind == FormatArg::Kind::UInt && a.bits <= 32) v = static_cast<int>(static_cast<unsigned>(a.u));
          AppendAscii(out, PrintNumber(NumberSpec(spec, "ll", 'd'), v));
        }
        break;
      }
      case 'u':
      case 'o':
      case 'x':
      case 'X': {
        if (IsText(a)) {
          std::basic_string<Ch> piece;
          AppendText(piece, a);
          AppendPadded(out, piece, spec);
        } else {
          AppendAscii(out, PrintNumber(NumberSpec(spec, "ll", static_cast<char>(conv)), AsUnsigned(a)));
        }
        break;
      }
      case 'p': {
        Spec ps = spec;
        ps.flags.erase(std::remove(ps.flags.begin(), ps.flags.end(), '#'), ps.flags.end());
        ps.flags += '0';
        if (ps.width < 16) ps.width = 16;
        ps.hasPrecision = false;
        AppendAscii(out, PrintNumber(NumberSpec(ps, "ll", 'X'), AsUnsigned(a)));
        break;
      }
      default: {  // floating point
        if (IsText(a)) {
          std::basic_string<Ch> piece;
          AppendText(piece, a);
          AppendPadded(out, piece, spec);
        } else {
          AppendAscii(out, PrintNumber(NumberSpec(spec, "", static_cast<char>(conv)), AsDouble(a)));
        }
        break;
      }
    }
  }
  return out;
}

}  // namespace

std::wstring FormatText(std::wstring_view format, std::span<const FormatArg> args) {
  return FormatImpl<wchar_t>(format, args);
}

std::string FormatText(std::string_view format, std::span<const FormatArg> args) {
  return FormatImpl<char>(format, args);
}

}  // namespace PLATFORM
