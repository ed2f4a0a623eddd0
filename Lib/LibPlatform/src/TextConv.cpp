// Conversions between UTF-8, UTF-16 and wide (UTF-32) text.
#include "LibPlatform/TextConv.h"

#include "LibPlatform/Memory.h"
#include "LibPlatform/ValidUnicode.h"

namespace PLATFORM {

namespace {
// Stands in for input that is no valid character, in both the wide and the UTF-8 readers below.
constexpr char32_t kReplacement = 0xFFFD;

// The surrogate range is excluded along with values past the Unicode limit. A negative wchar_t
// cast to char32_t becomes a huge value and so fails the first test.
bool IsValidCodePoint(char32_t c) { return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The code points of wide text by the rule of ValidUnicode, each handed to take.
template <class Take>
void ForEachCodePoint(std::wstring_view text, Take take) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<char32_t>(text[i]);
    // The bound on i + 1 is tested before text[i + 1] is read, so a high surrogate at the very end
    // falls through to the replacement below.
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(static_cast<char32_t>(text[i + 1]))) {
      // Each half carries ten bits above the 0x10000 base: D83D DE00 gives 0x10000 + (0x3D << 10)
      // + 0x200 = 0x1F600. The extra ++i keeps the low half from being read again as a lone
      // surrogate.
      take(0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00));
      ++i;
      continue;
    }
    take(IsValidCodePoint(c) ? c : kReplacement);
  }
}
}  // namespace

// Stricter than ForEachCodePoint: a surrogate fails here even as half of a proper pair, since
// ValidUnicode would rewrite it.
bool IsValidUnicode(std::wstring_view text) {
  for (const wchar_t w : text) {
    if (!IsValidCodePoint(static_cast<char32_t>(w))) return false;
  }
  return true;
}

std::wstring ValidUnicode(std::wstring_view text) {
  std::wstring out;
  // A pair shrinks to one character and nothing grows, so the reserved size is enough.
  out.reserve(text.size());
  ForEachCodePoint(text, [&out](char32_t c) { out.push_back(static_cast<wchar_t>(c)); });
  return out;
}

void AppendUtf8(std::string& out, char32_t c) {
  // Replacing first means the branches below can't encode a surrogate or a fifth byte. U+20AC
  // takes the three-byte branch and becomes E2 82 AC.
  if (!IsValidCodePoint(c)) c = kReplacement;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

namespace {

// The characters of UTF-8 text by the rule of Utf8ToWide, each handed to put.
template <class Put>
void ForEachUtf8Character(std::string_view text, Put put) {
  // Read as unsigned, because a signed char of 0x80 or more would be negative and pass the ASCII
  // test.
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char b = p[i];
    if (b < 0x80) {
      put(static_cast<wchar_t>(b));
      ++i;
      continue;
    }
    int extra = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    // The lead byte sets the number of continuation bytes and the smallest value that needs this
    // length. C0 80 decodes to 0, below 0x80, and is refused as overlong.
    if ((b & 0xE0) == 0xC0) {
      extra = 1, c = b & 0x1F, minimum = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, c = b & 0x0F, minimum = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, c = b & 0x07, minimum = 0x10000;
    } else {
      put(static_cast<wchar_t>(kReplacement));
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < extra; ++k, ++j) {
      // Text that ends inside a sequence fails here before p[j] is read.
      if (j >= n || (p[j] & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (p[j] & 0x3F);
    }
    // ED A0 80 is well formed but decodes to the surrogate D800, so it is refused as well.
    if (!ok || c < minimum || !IsValidCodePoint(c)) {
      // Resynchronise on the next byte so that one bad byte costs one replacement character.
      put(static_cast<wchar_t>(kReplacement));
      ++i;
      continue;
    }
    put(static_cast<wchar_t>(c));
    i = j;
  }
}

}  // namespace

std::wstring Utf8ToWide(std::string_view text) {
  std::wstring out;
  // Every byte yields at most one character, so the buffer handed to PreferHugePages stays the one
  // that is filled.
  out.reserve(text.size());
  PreferHugePages(out.data(), out.capacity() * sizeof(wchar_t));
  ForEachUtf8Character(text, [&out](wchar_t c) { out.push_back(c); });
  return out;
}

// Runs the same walk as the conversions, so the count matches what they write, replacement
// characters included.
size_t Utf8ToWideLength(std::string_view text) {
  size_t length = 0;
  ForEachUtf8Character(text, [&length](wchar_t) { ++length; });
  return length;
}

// The caller provides room for Utf8ToWideLength(text) characters. No terminator is written; the
// returned pointer stands just past the last character.
wchar_t* Utf8ToWide(std::string_view text, wchar_t* out) {
  ForEachUtf8Character(text, [&out](wchar_t c) { *out++ = c; });
  return out;
}

std::string WideToUtf8(std::wstring_view text) {
  std::string out;
  // Exact for ASCII; other characters take two to four bytes and let the string grow.
  out.reserve(text.size());
  PreferHugePages(out.data(), out.capacity());
  ForEachCodePoint(text, [&out](char32_t c) { AppendUtf8(out, c); });
  return out;
}

std::wstring Utf16ToWide(std::u16string_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF) {
      // A high surrogate without its partner costs one replacement, and the unit after it is then
      // read on its own.
      if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        const char32_t c = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        out.push_back(static_cast<wchar_t>(c));
        ++i;
      } else {
        out.push_back(static_cast<wchar_t>(kReplacement));
      }
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      out.push_back(static_cast<wchar_t>(kReplacement));
    } else {
      out.push_back(static_cast<wchar_t>(u));
    }
  }
  return out;
}

std::u16string WideToUtf16(std::wstring_view text) {
  std::u16string out;
  out.reserve(text.size());
  ForEachCodePoint(text, [&out](char32_t c) {
    if (c >= 0x10000) {
      // The reverse of the joining above: 0x1F600 - 0x10000 = 0xF600, whose upper bits 0x3D and
      // lower ten bits 0x200 give D83D DE00.
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  });
  return out;
}

}  // namespace PLATFORM
