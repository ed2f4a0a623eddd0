// Regular expressions through PCRE2 with 32-bit code units, which hold a wchar_t each.
#define PCRE2_CODE_UNIT_WIDTH 32
#include "Lib3d/Util/Regex.h"

#include <pcre2.h>

#include <cstdint>

static_assert(sizeof(wchar_t) == sizeof(PCRE2_UCHAR32), "a wide character is one 32-bit code unit");

namespace UTIL {

namespace {

// The bounds of one search: calls of the matcher (backtracking), the depth of its backtracking and the memory
// it may take for that (in KiB). A search of a few megabytes of text that does not backtrack stays far below.
constexpr std::uint32_t kMatchLimit = 20'000'000;
constexpr std::uint32_t kDepthLimit = 100'000;
constexpr std::uint32_t kHeapLimitKiB = 256 * 1024;

CString ErrorText(int code) {
  PCRE2_UCHAR32 buffer[256];
  const int length = pcre2_get_error_message(code, buffer, 256);
  if (length < 0) return L"unknown error";
  return CString(std::wstring(reinterpret_cast<const wchar_t*>(buffer), static_cast<std::size_t>(length)));
}

PCRE2_SPTR32 Units(const CString& text) { return reinterpret_cast<PCRE2_SPTR32>(text.GetString()); }

}  // namespace

struct Regex::Imp {
  pcre2_code* code = nullptr;
  pcre2_match_context* context = nullptr;
  ~Imp() {
    pcre2_match_context_free(context);
    pcre2_code_free(code);
  }
};

Regex::Regex(const CString& pattern, bool caseless) : m_imp(std::make_unique<Imp>()), m_pattern(pattern) {
  // Texts are UTF-32; code units that are no character (lone surrogates, values past U+10FFFF) simply match
  // nothing instead of failing the search.
  std::uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
  if (caseless) options |= PCRE2_CASELESS;
  int error = 0;
  PCRE2_SIZE offset = 0;
  m_imp->code = pcre2_compile(Units(pattern), pattern.GetLength(), options, &error, &offset, nullptr);
  if (!m_imp->code) {
    CString message;
    message.Format(L"[%s]\r\n%s", pattern.GetString(), ErrorText(error).GetString());
    throw message;
  }
  m_imp->context = pcre2_match_context_create(nullptr);
  if (!m_imp->context) throw GE3D::Exception(L"No memory for a regular expression.");
  pcre2_set_match_limit(m_imp->context, kMatchLimit);
  pcre2_set_depth_limit(m_imp->context, kDepthLimit);
  pcre2_set_heap_limit(m_imp->context, kHeapLimitKiB);
}

Regex::~Regex() = default;

std::vector<CString> Regex::Match(const CString& text) const {
  std::vector<CString> result;
  pcre2_match_data* data = pcre2_match_data_create_from_pattern(m_imp->code, nullptr);
  if (!data) throw GE3D::Exception(L"No memory for a regular expression.");
  const std::unique_ptr<pcre2_match_data, void (*)(pcre2_match_data*)> owned(data, pcre2_match_data_free);
  const int found = pcre2_match(m_imp->code, Units(text), text.GetLength(), 0, 0, data, m_imp->context);
  if (found == PCRE2_ERROR_NOMATCH) return result;
  if (found < 0) {
    CString message;
    message.Format(L"[%s]\r\n%s", m_pattern.GetString(), ErrorText(found).GetString());
    throw RegexLimitReached(message);
  }
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
  const std::uint32_t groups = pcre2_get_ovector_count(data);
  std::uint32_t captures = 0;
  pcre2_pattern_info(m_imp->code, PCRE2_INFO_CAPTURECOUNT, &captures);
  const std::wstring_view all = text.View();
  for (std::uint32_t i = 0; i <= captures && i < groups; ++i) {
    const PCRE2_SIZE start = ovector[2 * i];
    const PCRE2_SIZE end = ovector[2 * i + 1];
    result.emplace_back(start == PCRE2_UNSET || end < start ? std::wstring_view() : all.substr(start, end - start));
  }
  return result;
}

bool Regex::Search(const CString& text) const { return !Match(text).empty(); }

std::vector<CString> RegexMatch(const CString& text, const CString& pattern, bool caseless) {
  return Regex(pattern, caseless).Match(text);
}

}  // namespace UTIL
