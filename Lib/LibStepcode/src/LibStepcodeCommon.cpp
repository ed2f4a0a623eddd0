// STEP string escapes: decoding of stored texts and encoding of the program's texts.
#include "LibStepcode/LibStepcodeCommon.h"

#include <algorithm>
#include <cstdint>

#include "Iso8859Pages.h"
#include "LibPlatform/Memory.h"
#include "LibPlatform/TextConv.h"
#include "StepStringValue.h"

namespace STPIF {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The value of `digits` hex digits at `text[at]`, or -1 when the text is shorter or holds another character.
std::int64_t ReadHex(std::string_view text, std::size_t at, std::size_t digits) {
  if (at > text.size() || text.size() - at < digits) return -1;
  std::int64_t value = 0;
  for (std::size_t k = 0; k < digits; ++k) {
    const int d = HexValue(text[at + k]);
    if (d < 0) return -1;
    value = value * 16 + d;
  }
  return value;
}

bool StartsWith(std::string_view text, std::size_t at, std::string_view prefix) {
  return at <= text.size() && text.substr(at, prefix.size()) == prefix;
}

class Decoder {
 public:
  // With stopAt, decoding stops once the text decoded (with the code units waiting for it) holds that many bytes:
  // the first characters of a text of any length are decoded without reading the rest.
  explicit Decoder(std::string_view in, std::size_t stopAt = std::string::npos) : m_in(in), m_stopAt(stopAt) {
    m_out.reserve(std::min(in.size(), stopAt));
  }

  std::string Run() {
    std::size_t i = 0;
    while (i < m_in.size()) {
      if (m_cut || Full(0)) {
        m_cut = true;
        break;
      }
      const char c = m_in[i];
      if (c == '\'') {
        Flush();
        if (m_inString && i + 1 < m_in.size() && m_in[i + 1] == '\'') {
          m_out += '\'';
          i += 2;
          continue;
        }
        m_inString = !m_inString;
        if (m_inString) m_page = 0;
        m_out += '\'';
        ++i;
        continue;
      }
      if (c == '\\') {
        const std::size_t used = Escape(i);
        if (used != 0) {
          i += used;
          continue;
        }
      }
      Flush();
      m_out += c;
      ++i;
    }
    Flush();
    return std::move(m_out);
  }

  // Whether Run stopped before the end of its input.
  bool Cut() const { return m_cut; }

 private:
  // Whether the text decoded reaches stopAt with `more` code units or points to come (each gives a byte or more).
  bool Full(std::size_t more) const { return m_out.size() + m_pending.size() + more >= m_stopAt; }

  // Decodes the escape that starts at the backslash at `at`; returns the characters it spans, 0 for none.
  std::size_t Escape(std::size_t at) {
    if (StartsWith(m_in, at, "\\\\")) {
      Put(U'\\');
      return 2;
    }
    if (StartsWith(m_in, at, "\\X2\\")) return CodeRun(at, 4);
    if (StartsWith(m_in, at, "\\X4\\")) return CodeRun(at, 8);
    if (StartsWith(m_in, at, "\\X\\")) {
      const std::int64_t byte = ReadHex(m_in, at + 3, 2);
      if (byte < 0) return 0;
      // ISO 8859-1: the byte is the code point. NUL is never part of a text (a \X2\ run ends at it).
      if (byte != 0) Put(static_cast<char32_t>(byte));
      return 5;
    }
    if (StartsWith(m_in, at, "\\S\\") && at + 3 < m_in.size()) {
      const auto c = static_cast<unsigned char>(m_in[at + 3]);
      if (c < 0x20 || c > 0x7e) return 0;
      // An apostrophe or backslash after \S\ is written doubled, like any other in a string.
      std::size_t used = 4;
      if (c == '\'' || c == '\\') {
        if (at + 4 >= m_in.size() || m_in[at + 4] != static_cast<char>(c)) return 0;
        used = 5;
      }
      const unsigned byte = c + 0x80u;
      Put(m_page == 0 || byte < 0xA0 ? static_cast<char32_t>(byte) : kIso8859UpperHalf[m_page - 1][byte - 0xA0]);
      return used;
    }
    if (StartsWith(m_in, at, "\\P") && at + 3 < m_in.size() && m_in[at + 2] >= 'A' && m_in[at + 2] <= 'I' &&
        m_in[at + 3] == '\\') {
      m_page = m_in[at + 2] - 'A';
      return 4;
    }
    return 0;
  }

  // A \X2\ run (groups of four hex digits, UTF-16 code units) or a \X4\ run (groups of eight, code points),
  // closed by \X0\. A code unit or point 0 ends the run's characters; the groups after it are dropped. A run
  // without its \X0\ or with a group that is not all hex digits is malformed: 0.
  std::size_t CodeRun(std::size_t at, std::size_t digits) {
    std::size_t p = at + 4;
    std::u16string units;
    std::wstring points;
    bool ended = false;
    for (;;) {
      if (StartsWith(m_in, p, "\\X0\\")) break;
      if (Full(units.size() + points.size())) {
        // A run cut short for a caption is taken as far as it was read.
        m_cut = true;
        break;
      }
      const std::int64_t value = ReadHex(m_in, p, digits);
      if (value < 0) return 0;
      p += digits;
      if (value == 0) ended = true;
      if (ended) continue;
      if (digits == 4) {
        units.push_back(static_cast<char16_t>(value));
      } else {
        // Anything that is not a Unicode scalar value becomes U+FFFD.
        points.push_back(value <= 0x10FFFF ? static_cast<wchar_t>(value) : static_cast<wchar_t>(0xFFFD));
      }
    }
    if (!points.empty()) units = PLATFORM::WideToUtf16(points);
    // Code units of adjacent runs join, so a surrogate pair split over two runs still makes one character.
    m_pending += units;
    if (digits == 8 || m_cut) Flush();
    return m_cut ? p - at : p + 4 - at;
  }

  void Put(char32_t cp) {
    Flush();
    PLATFORM::AppendUtf8(m_out, cp);
  }

  void Flush() {
    if (m_pending.empty()) return;
    m_out += PLATFORM::WideToUtf8(PLATFORM::Utf16ToWide(m_pending));
    m_pending.clear();
  }

  std::string_view m_in;
  std::string m_out;
  std::u16string m_pending;  // code units of \X2\ runs not yet written
  std::size_t m_stopAt;
  bool m_cut = false;
  bool m_inString = false;
  int m_page = 0;  // the ISO 8859 part for \S\, less one
};

}  // namespace

std::string LibStepcodeCommon::DecodeStepString(std::string_view stepText) {
  if (stepText.find_first_of("\\'") == std::string_view::npos) return std::string(stepText);
  return Decoder(stepText).Run();
}

namespace {

// Appends the encoded text (EncodeStepString) to out.
void AppendStepString(std::string& out, std::wstring_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::wstring run;
  const auto flushRun = [&] {
    if (run.empty()) return;
    out += "\\X2\\";
    // Above the basic plane as surrogate pairs; what is not a Unicode scalar value as U+FFFD.
    for (char16_t u : PLATFORM::WideToUtf16(run)) {
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(u >> shift) & 0xF];
    }
    out += "\\X0\\";
    run.clear();
  };
  for (wchar_t ch : text) {
    const auto cp = static_cast<std::uint32_t>(ch);
    if (cp == 0) continue;
    if (cp >= 0x20 && cp <= 0x7e) {
      flushRun();
      out += static_cast<char>(cp);
      if (cp == '\'' || cp == '\\') out += static_cast<char>(cp);
      continue;
    }
    // Control characters and everything outside ASCII: one run for each stretch of them.
    run.push_back(ch);
  }
  flushRun();
}

}  // namespace

std::string LibStepcodeCommon::EncodeStepString(const CString& text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.GetLength()));
  AppendStepString(out, text.View());
  return out;
}

std::string StepStringValue(std::wstring_view text) {
  // Built in one buffer: a text may be many megabytes long.
  std::string out;
  out.reserve(text.size() + 2);
  PLATFORM::PreferHugePages(out.data(), out.capacity());
  out += '\'';
  AppendStepString(out, text);
  out += '\'';
  return out;
}

SDAI_String CStringToSdaiString(const CString& text) { return SDAI_String(StepStringValue(text.View())); }

std::string_view StepStringValueText(std::string_view storedValue, std::string& decoded) {
  if (storedValue.size() <= 2) return {};
  // A text without escapes or apostrophes inside its delimiters is its own UTF-8.
  if (storedValue.front() == '\'' && storedValue.back() == '\'') {
    const std::string_view inner = storedValue.substr(1, storedValue.size() - 2);
    if (inner.find_first_of("\\'") == std::string_view::npos) return inner;
  }
  decoded = LibStepcodeCommon::DecodeStepString(storedValue);
  std::string_view text = decoded;
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') text = text.substr(1, text.size() - 2);
  return text;
}

CString StepStringValueToCString(std::string_view storedValue) {
  std::string decoded;
  return CString(PLATFORM::Utf8ToWide(StepStringValueText(storedValue, decoded)));
}

CString StepStringValueToCString(std::string_view storedValue, std::size_t maxCharacters) {
  if (storedValue.size() <= 2 || maxCharacters == 0) return CString();
  // A character takes at most four bytes of UTF-8: decoding stops once the characters wanted and one more (which
  // a code unit pair cut in two may spoil) are decoded.
  Decoder decoder(storedValue, 4 * (maxCharacters + 2));
  std::string text = decoder.Run();
  // The delimiting apostrophes removed as StepStringValueToCString removes them; a text cut short has only its
  // first.
  if (decoder.Cut()) {
    if (!text.empty() && text.front() == '\'') text.erase(0, 1);
  } else if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') {
    text = text.substr(1, text.size() - 2);
  }
  std::wstring wide = PLATFORM::Utf8ToWide(text);
  if (wide.size() > maxCharacters) wide.resize(maxCharacters);
  return CString(std::move(wide));
}

}  // namespace STPIF
